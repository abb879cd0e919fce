// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/engine/WorkerContext.h"

namespace kavrim {

WorkerContext::WorkerContext(WorkerHooks& hooks)
    : hooks_(hooks), time_(SteadyClock::Instance(), &stopEvent_) {
    master_.SetWorkerTime(time_);
}

void WorkerContext::UseClock(Clock& clock) {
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
    linkState_ = kLinkFailed;
    hooks_.Notify(Hook::kSequenceEnded);
    return false;
}

void WorkerContext::EndSequence(kavrim::LinkState linkState) {
    linkState_ = linkState;
    hooks_.Notify(Hook::kSequenceEnded);
}

}  // namespace kavrim
