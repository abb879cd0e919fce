// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/base/Clock.h"
#include "core/base/CriticalSection.h"
#include "core/engine/EngineRecords.h"
#include "core/engine/EngineStates.h"
#include "core/engine/WorkerContext.h"
#include "core/records/LinkSettings.h"

namespace kavrim {

// The operation layer of the engine: the link, the one worker thread and the sequence it runs.
// The worker works on a WorkerContext (master, time with the stop event, data lock and records,
// hooks); the sequences are modules of the sequence table. Windows get the records only as
// copies taken under the data lock, or through WithRecords; nothing hands out a reference. The
// engine above delivers the notifications of the hooks.
class SensorModbusInterface : private WorkerHooks {
  public:
    SensorModbusInterface();
    // Stops the worker before anything goes away.
    virtual ~SensorModbusInterface();
    SensorModbusInterface(const SensorModbusInterface&) = delete;
    SensorModbusInterface& operator=(const SensorModbusInterface&) = delete;

    // Every wait of the worker and of its link on `clock` from now on (tests and benchmarks run
    // the worker on a clock of their own); only while no worker runs.
    void UseClock(Clock& clock) { context_.UseClock(clock); }

    kavrim::LinkState LinkState() const { return context_.LinkState(); }
    bool IsIdentified() const { return context_.Identified(); }
    std::uint8_t UnitIdentifier() const { return context_.Unit(); }
    // How many exchanges the detector has answered so far (see LinkFailure).
    std::uint64_t AnsweredExchanges() const { return context_.Master().AnsweredExchanges(); }
    LinkFailure CopyLinkFailure();

    // --- copies, each taken whole under the data lock ---
    DeviceState CopyDeviceState();
    DeviceWriteResult CopyWriteResult();
    SensorState CopySensorState();
    SensorTerminalLog CopyTerminalLog();
    SensorCalibrationLoopMeasurements CopyPoints();
    // The last (at most) `count` points, oldest first.
    std::vector<SensorCalibrationLoopMeasurementsPoint> CopyLastPoints(std::size_t count);
    // The sensor's internal log from record `from` (0: all of it) on.
    SensorIntlog CopyIntlog(std::size_t from = 0);
    JournalProgress CopyEventJournalProgress();
    JournalProgress CopyMeJournalProgress();
    // The journal records after those a window has taken, at most `max`: a journal page appends
    // them on each notification instead of copying the whole journal again.
    JournalSlice<ModbusJournalRecord> CopyEventJournalRecords(const JournalCursor& taken,
                                                              std::uint32_t max);
    JournalSlice<ModbusMeJournalRecord> CopyMeJournalRecords(const JournalCursor& taken,
                                                             std::uint32_t max);
    // Runs `read` on the records under the data lock and returns what it returns, which must
    // be a value: a reader takes what it needs and cannot keep the records.
    template <typename Read>
    auto WithRecords(Read read) {
        using Result = std::invoke_result_t<Read, const EngineRecords&>;
        static_assert(!std::is_reference_v<Result> && !std::is_pointer_v<Result>,
                      "a reader returns a copy, not a way into the records");
        TCsLock lock(context_.DataLock());
        return read(std::as_const(context_.Records()));
    }

    // Empties the copies of both journals (another detector's, after a change of connection);
    // hooks 4 to 7, so that a journal page shows it.
    void ForgetJournals();

    // Empties the terminal log (the terminal page's clear command).
    void ClearTerminalLog();

    // --- the calibration loop (window thread) ---

    // The loop runs with a point calibration queued: the operations that would stop it wait.
    bool IsLoopBusy() const;
    // Empties the point list; hook 10.
    void ClearPoints();
    // The loop stops writing its file, which is closed (the calibration page is left).
    void StopLoopFile();
    bool IsLoopFileOpen() const;
    // The error number of a loop file write that failed (the file is then closed and the loop
    // goes on without it); nothing while all is well.
    std::optional<int> LoopFileError() const;

    // Measurement logging of the polling loop. Open writes the header; false when the file
    // cannot be created.
    [[nodiscard]] bool StartMeasurementLog(const std::string& path);
    void StopMeasurementLog();
    bool IsMeasurementLogOn();
    // As LoopFileError, for the measurement log.
    std::optional<int> MeasurementLogError();

    void SetPasswords(const AccessPasswords& passwords);
    AccessPasswords Passwords();

    // The link trace (or null): every frame and line of the link, seen on the thread that
    // exchanges. Set it while no worker runs.
    void SetLinkObserver(LinkObserver* observer) { context_.Master().SetObserver(observer); }

    // The text link's exchange log (the calibration page's log button).
    [[nodiscard]] bool OpenExchangeLog(const std::string& path);
    void CloseExchangeLog();
    bool IsExchangeLogOn();

  protected:
    // Tells the windows (worker code does it through the context).
    using WorkerHooks::Notify;

    // --- window thread ---

    // Opens the link named by the settings (the master keeps an open connector, so opening
    // again only marks the link ready). With reset the identification and the device and
    // sensor records start over (the sensor's not when it is kept). Sets the link state; true
    // when the link is usable.
    [[nodiscard]] bool OpenLink(const LinkSettings& settings, bool reset,
                                bool keepSensorState = false);
    // Over TCP connects the socket now, so that an unreachable detector is known before the
    // first operation; a serial link is open already. False, with errno, when it is not.
    [[nodiscard]] bool ProbeOpenLink();
    // Stops the worker, closes and deletes the connector; link state 0.
    void CloseLinkNow();
    // Runs the sequence of `sequence` on a new worker; stops the previous one first.
    void StartWorker(kavrim::LinkState sequence);
    // Sets the stop event and waits for the worker without a time limit; every wait of the
    // worker ends at once, so this takes at most the few exchanges that must still happen.
    void StopWorker();
    bool HasSequence(kavrim::LinkState sequence) const;

    // Inputs of the sequences, stored under the data lock before the worker starts.
    void SetDeviceWriteRequest(const DeviceWriteRequest& request);
    void SetClearJournalChoice(bool events, bool measurements);
    void SetJournalReadRequest(const JournalReadRequest& request);
    void SetTerminalCommand(const std::string& command);
    void SetOperationArgument(std::int32_t argument);
    void SetSensorReads(std::vector<SensorRead> reads);
    void SetSensorWriteRequest(const SensorWriteRequest& request);
    void SetSensorWrite(const SensorWriteRecord& record, const DeviceWriteRequest& request);

    // The calibration loop's side of SetLoopRequest and WriteSensorValue.
    // A request that asks for something, handed to the loop: only with the link ready (3, 4) or
    // the loop running (19). It becomes the live request, drops a queued calibration and opens
    // or closes the loop file as it asks. False when refused.
    bool TakeLoopRequest(const LoopMeasurementRequest& request);
    // TakeLoopRequest, and the loop started when it does not run.
    bool OfferLoopRequest(const LoopMeasurementRequest& request);
    // An empty request: the loop stopped, the request kept, no calibration queued, the file
    // closed.
    void StopLoop(const LoopMeasurementRequest& request);
    // A C1 or C2 calibration for the next measuring moment of the running cyclic loop; posts
    // hook 0. False, and nothing queued, when no cyclic loop runs.
    bool QueueCalibration(const SensorWriteRequest& request);
    // The link state while no worker runs.
    void SetLinkState(kavrim::LinkState state) { context_.SetLinkState(state); }
    // The reads that may fail without ending their sequence get the master's retries too (for a
    // caller that writes from what it reads and shows no grid); only while no worker runs.
    void SetRetryEveryRead(bool retry) { context_.SetRetryEveryRead(retry); }
    // Sends the pass-through switch; the worker must not be running.
    bool SendSensorAccessSwitch(bool on);
    // Whether a switch-on of this program went out and no switch-off has followed it.
    bool SensorAccessMayBeOn() const { return sensorAccessMayBeOn_; }
    // "@MWSW" with the calibration password to the module of channel index `index` (the
    // position among the channels of the detector's channel mask), once, the answer unused.
    // Nothing is sent while the detector's common block is not known. May run beside a worker:
    // the link lock puts it between the worker's exchanges.
    bool SendChannelSelection(std::int32_t index);

  private:
    void WorkerBody(kavrim::LinkState sequence);

    WorkerContext context_;
    std::thread worker_;
    bool sensorAccessMayBeOn_ = false;  // the window thread's only
};

}  // namespace kavrim
