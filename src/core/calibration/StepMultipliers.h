// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace kavrim {

// The multipliers by which an axis step or a time-label spacing grows: 1, 2, ..., 9, 10, 20, ...,
// 90, 100, 200, ...; each decade goes in steps of its first value.
class StepMultipliers {
  public:
    double Value() const { return digit_ * decade_; }
    void Advance() {
        if (++digit_ == 10) {
            digit_ = 1;
            decade_ *= 10;
        }
    }

  private:
    int digit_ = 1;
    double decade_ = 1;
};

}  // namespace kavrim
