#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>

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
// notification hooks do nothing here.
class SensorModbusInterface : private WorkerHooks {
  public:
    SensorModbusInterface();
    // Stops the worker before anything goes away.
    virtual ~SensorModbusInterface();
    SensorModbusInterface(const SensorModbusInterface&) = delete;
    SensorModbusInterface& operator=(const SensorModbusInterface&) = delete;

    std::int32_t LinkState() const { return context_.LinkState(); }
    bool IsIdentified() const { return context_.Identified(); }
    std::uint8_t UnitIdentifier() const { return context_.Unit(); }

    // --- copies, each taken whole under the data lock ---
    DeviceState CopyDeviceState();
    DeviceWriteResult CopyWriteResult();
    SensorState CopySensorState();
    SensorTerminalLog CopyTerminalLog();
    SensorCalibrationLoopMeasurements CopyPoints();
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

    // Empties the terminal log (the terminal page's clear command).
    void ClearTerminalLog();

    // Measurement logging of the polling loop. Open writes the header; false when the file
    // cannot be created.
    bool StartMeasurementLog(const std::string& path);
    void StopMeasurementLog();
    bool IsMeasurementLogOn();

    void SetPasswords(const AccessPasswords& passwords);
    AccessPasswords Passwords();

    // The text link's exchange log (the calibration page's log button).
    bool OpenExchangeLog(const std::string& path);
    void CloseExchangeLog();
    bool IsExchangeLogOn();

  protected:
    // Notification hooks (see NotificationCodes.h): called by worker code.
    void OnSequenceEnded() override {}                                               // hook 0
    void OnSensorStateChanged() override {}                                          // hook 1
    void OnDeviceStateChanged() override {}                                          // hook 2
    void OnDeviceWriteResultChanged() override {}                                    // hook 3
    void OnEventJournalProgress() override {}                                        // hook 4
    void OnEventJournalRecords() override {}                                         // hook 5
    void OnMeJournalProgress() override {}                                           // hook 6
    void OnMeJournalRecords() override {}                                            // hook 7
    virtual void OnUnusedHook8() {}                                                  // hook 8
    virtual void OnUnusedHook9() {}                                                  // hook 9
    void OnPointListChanged() override {}                                            // hook 10
    void OnIntlogChanged(std::uint32_t records) override { (void)records; }          // hook 11
    void OnTerminalExchangeEnded(std::uint32_t entries) override { (void)entries; }  // hook 12

    // --- window thread ---

    // Opens the link named by the settings (the master keeps an open connector, so opening
    // again only marks the link ready). With reset the identification and the device and
    // sensor records start over. Sets the link state; true when the link is usable.
    bool OpenLink(const LinkSettings& settings, bool reset);
    // Over TCP connects the socket now, so that an unreachable detector is known before the
    // first operation; a serial link is open already. False, with errno, when it is not.
    bool ProbeOpenLink();
    // Stops the worker, closes and deletes the connector; link state 0.
    void CloseLinkNow();
    // Runs the sequence of `sequence` on a new worker; stops the previous one first.
    void StartWorker(std::int32_t sequence);
    // Sets the stop event and waits for the worker without a time limit; every wait of the
    // worker ends at once, so this takes at most the few exchanges that must still happen.
    void StopWorker();
    bool HasSequence(std::int32_t sequence) const;
    // Whether the calibration loop runs with a calibration queued. There is no loop yet, so
    // never.
    bool IsLoopBusy() const { return false; }

    // Inputs of the sequences, stored under the data lock before the worker starts.
    void SetDeviceWriteRequest(const DeviceWriteRequest& request);
    void SetClearJournalChoice(bool events, bool measurements);
    void SetTerminalCommand(const std::string& command);
    void SetOperationArgument(std::int32_t argument);
    // The link state while no worker runs.
    void SetLinkState(std::int32_t state) { context_.SetLinkState(state); }
    // Sends the pass-through switch; the worker must not be running.
    bool SendSensorAccessSwitch(bool on);

  private:
    void WorkerBody(std::int32_t sequence);

    WorkerContext context_;
    std::thread worker_;
};

}  // namespace kavrim
