// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <cstdint>

#include "core/base/CriticalSection.h"
#include "core/base/ManualResetEvent.h"
#include "core/base/WorkerTime.h"
#include "core/engine/EngineFiles.h"
#include "core/engine/EngineRecords.h"
#include "core/engine/EngineStates.h"
#include "core/engine/NotificationCodes.h"
#include "core/sensorproto/ModbusAsciiMaster.h"

namespace kavrim {

// The notification hooks through which worker code tells the windows (NotificationCodes.h).
class WorkerHooks {
  public:
    // Posts the hook's notification with `value` as its wparam (the record or entry count of
    // hooks 11 and 12; 0 for the others).
    void Notify(Hook hook, std::uint32_t value = 0) { Deliver(hook, value); }

  protected:
    ~WorkerHooks() = default;

  private:
    virtual void Deliver(Hook hook, std::uint32_t value) = 0;
};

// What a worker sequence works with: the master and the link state, the worker's time with its
// stop event, the data lock and the records it guards, and the hooks. The sequence modules get
// it and nothing else; the operation layer owns it.
class WorkerContext {
  public:
    explicit WorkerContext(WorkerHooks& hooks);
    WorkerContext(const WorkerContext&) = delete;
    WorkerContext& operator=(const WorkerContext&) = delete;

    ModbusAsciiMaster& Master() { return master_; }
    const ModbusAsciiMaster& Master() const { return master_; }
    const WorkerTime& Time() const { return time_; }
    WorkerHooks& Hooks() { return hooks_; }
    ManualResetEvent& StopEvent() { return stopEvent_; }
    // Every wait of the worker and of its link on this clock from now on (tests give a
    // virtual one); only while no worker runs.
    void UseClock(Clock& clock);
    // Runs `exchange` with waits that a stop does not cut short: for the few exchanges that
    // must happen even on the way out, such as locking the detector again.
    template <typename Exchange>
    void DespiteStop(Exchange exchange) {
        master_.SetWorkerTime(WorkerTime(time_.GetClock()));
        exchange();
        master_.SetWorkerTime(time_);
    }

    // The records, only under the data lock: `Locked` runs `access` while holding it.
    TCriticalSection& DataLock() { return dataLock_; }
    EngineRecords& Records() { return records_; }
    template <typename Access>
    decltype(auto) Locked(Access access) {
        TCsLock lock(dataLock_);
        return access(records_);
    }
    template <typename Access>
    decltype(auto) Locked(Access access) const {
        TCsLock lock(dataLock_);
        return access(records_);
    }
    // The files, only under their own lock, never while holding the data lock.
    template <typename Access>
    decltype(auto) WithFiles(Access access) {
        TCsLock lock(filesLock_);
        return access(files_);
    }
    template <typename Access>
    decltype(auto) WithFiles(Access access) const {
        TCsLock lock(filesLock_);
        return access(files_);
    }

    kavrim::LinkState LinkState() const { return linkState_.load(); }
    void SetLinkState(kavrim::LinkState state) { linkState_ = state; }
    // The detector's unit identifier of every Modbus request, and whether the last
    // identification succeeded.
    std::uint8_t Unit() const { return unit_.load(); }
    void SetUnit(std::uint8_t unit) { unit_ = unit; }
    bool Identified() const { return identified_.load(); }
    void SetIdentified(bool identified) { identified_ = identified; }
    // Whether the reads that may fail without ending their sequence are retried as the
    // mandatory ones are: always (the reads before a write from the command line; off by
    // default), or in the running sequence (one whose values a write is built from).
    bool RetryEveryRead() const { return retryEveryRead_.load() || sequenceRetriesReads_.load(); }
    void SetRetryEveryRead(bool retry) { retryEveryRead_ = retry; }
    void SetSequenceRetriesReads(bool retry) { sequenceRetriesReads_ = retry; }

    // The step frame. True when the stop event is set; the link state is then 4 (ready).
    bool StopRequested();
    // A mandatory step failed: the exchange it failed in kept as the link failure, link state
    // 3, hook 0; returns false to end the sequence. A step
    // whose exchange a stop cut short ends as stopped instead: link state 4, no hook.
    bool FailSequence();
    // The sequence's last words: the link state (a failed one keeps the last exchange as the
    // link failure) and hook 0.
    void EndSequence(kavrim::LinkState linkState);

  private:
    WorkerHooks& hooks_;
    ManualResetEvent stopEvent_;
    WorkerTime time_;
    ModbusAsciiMaster master_;
    mutable TCriticalSection dataLock_;
    EngineRecords records_;
    mutable TCriticalSection filesLock_;
    EngineFiles files_;
    std::atomic<kavrim::LinkState> linkState_{kLinkClosed};
    std::atomic<std::uint8_t> unit_{1};
    std::atomic<bool> identified_{false};
    std::atomic<bool> retryEveryRead_{false};
    std::atomic<bool> sequenceRetriesReads_{false};
};

}  // namespace kavrim
