// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace kavrim {

// How much a sequence needs one of its steps: a mandatory step retries its exchange and, when it
// still fails, ends the sequence (link state 3, hook 0); an optional one stores an invalid item
// and lets the sequence go on.
enum class StepNeed : bool { kOptional = false, kMandatory = true };

inline constexpr StepNeed kOptional = StepNeed::kOptional;
inline constexpr StepNeed kMandatory = StepNeed::kMandatory;

constexpr bool IsMandatory(StepNeed need) {
    return need == StepNeed::kMandatory;
}

}  // namespace kavrim
