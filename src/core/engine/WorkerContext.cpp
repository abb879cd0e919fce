// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/engine/WorkerContext.h"

namespace kavrim {

WorkerContext::WorkerContext(WorkerHooks& hooks)
    : hooks_(hooks), time_(SteadyClock::Instance(), &stopEvent_) {
    master_.SetWorkerTime(time_);
}

void WorkerContext::UseClock(Clock& clock) {
    // The master keeps its own worker time, so it must be given the new one too, or its waits
    // would stay on the old clock.
    time_ = WorkerTime(clock, &stopEvent_);
    master_.SetWorkerTime(time_);
}

bool WorkerContext::StopRequested() {
    if (stopEvent_.IsSet()) {
        linkState_ = kLinkReady;
        return true;
    }
    return false;
}

bool WorkerContext::FailSequence() {
    if (StopRequested()) {
        return false;
    }
    EndSequence(kLinkFailed);
    return false;
}

void WorkerContext::EndSequence(kavrim::LinkState linkState) {
    if (linkState == kLinkFailed) {
        Locked([&](EngineRecords& records) {
            records.linkFailure = {records.linkFailure.number + 1, master_.LastExchange(),
                                   master_.AnsweredExchanges()};
        });
    }
    linkState_ = linkState;
    hooks_.Notify(Hook::kSequenceEnded);
}

}  // namespace kavrim
