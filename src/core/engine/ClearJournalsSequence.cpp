// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/engine/ClearJournalsSequence.h"

#include <array>

#include "core/engine/DetectorSteps.h"
#include "core/engine/DeviceWriteSteps.h"
#include "core/modbus/DetectorLayouts.h"
#include "core/modbus/DetectorRegisters.h"

namespace kavrim {
namespace {

using namespace detector;

constexpr std::int64_t kCommandPollIntervalMs = 100;

bool ClearCommandRunning(std::span<const std::uint8_t> image) {
    namespace fields = layout::command_register;
    return layout::LoadField(image, fields::kCode) == kCommandClearJournals &&
           layout::LoadField(image, fields::kExecuting) == 1;
}

enum class PollOutcome { kDone, kFailed, kStopped };

// Reads the command register every 100 ms until it no longer reports the clear command at work.
PollOutcome WaitUntilCleared(WorkerContext& context) {
    for (int reads = 1;; ++reads) {
        if (context.Time().WaitOrStop(kCommandPollIntervalMs)) {
            return PollOutcome::kStopped;
        }
        std::array<std::uint8_t, layout::command_register::kSize> image{};
        const bool read =
            context.Master().ReadImage(context.Unit(), kCommand, kCommandRegisters, image.data(),
                                       /*retry=*/true) == modbus::kResultSuccess;
        if (!read) {
            return context.StopRequested() ? PollOutcome::kStopped : PollOutcome::kFailed;
        }
        if (!ClearCommandRunning(image)) {
            return PollOutcome::kDone;
        }
        if (reads >= kMaxClearCommandReads) {
            return PollOutcome::kFailed;
        }
    }
}

}  // namespace

void RunClearJournals(WorkerContext& context) {
    const ClearJournalChoice choice =
        context.Locked([](const EngineRecords& records) { return records.clearJournals; });
    const auto mask =
        static_cast<std::uint8_t>((choice.events ? kJournalMaskEvents : 0) |
                                  (choice.measurements ? kJournalMaskMeasurements : 0));
    if (!steps::Identify(context, kMandatory) || context.StopRequested()) {
        return;
    }
    if (!steps::UnlockDetector(context)) {
        context.FailSequence();
        return;
    }
    if (steps::ClearJournalsCommand(context, mask, /*retry=*/true) != modbus::kResultSuccess) {
        context.DespiteStop([&] { steps::LockDetector(context); });
        context.FailSequence();
        return;
    }
    const PollOutcome outcome = WaitUntilCleared(context);
    // The detector was unlocked for the command: it is locked again whatever happened since,
    // a stop included.
    context.DespiteStop([&] { steps::LockDetector(context); });
    if (outcome == PollOutcome::kFailed) {
        context.FailSequence();
        return;
    }
    // The detector took the command, so the journals it had are gone (or going, when stopped
    // meanwhile): the engine's copies of them go too, and the journal pages hear of it.
    context.Locked([&](EngineRecords& records) {
        if (choice.events) {
            records.eventJournal.Clear();
        }
        if (choice.measurements) {
            records.meJournal.Clear();
        }
    });
    if (choice.events) {
        context.Hooks().Notify(Hook::kEventJournalProgress);
        context.Hooks().Notify(Hook::kEventJournalRecords);
    }
    if (choice.measurements) {
        context.Hooks().Notify(Hook::kMeJournalProgress);
        context.Hooks().Notify(Hook::kMeJournalRecords);
    }
    if (outcome == PollOutcome::kStopped) {
        context.SetLinkState(kLinkReady);  // stopped: the window thread sets the engine state
        return;
    }
    context.EndSequence(kLinkReady);
}

}  // namespace kavrim
