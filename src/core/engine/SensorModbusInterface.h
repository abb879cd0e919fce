#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "core/base/CriticalSection.h"
#include "core/base/ManualResetEvent.h"
#include "core/engine/EngineStates.h"
#include "core/measurements/MeasurementLog.h"
#include "core/records/AccessPasswords.h"
#include "core/records/DeviceState.h"
#include "core/records/JournalReadState.h"
#include "core/records/LinkSettings.h"
#include "core/records/MeasurementPoints.h"
#include "core/sensorproto/ModbusAsciiMaster.h"
#include "core/sensorproto/SensorState.h"
#include "core/sensorproto/SensorTerminalLog.h"

namespace kavrim {

struct JournalLayout;

// The operation layer of the engine: the link, the one worker thread and the detector and
// sensor sequences it runs. Every record the worker produces is guarded by the data lock; the
// worker tells the windows about them only through the hooks, which do nothing here.
class SensorModbusInterface {
  public:
    SensorModbusInterface();
    // Stops the worker before anything goes away.
    virtual ~SensorModbusInterface();
    SensorModbusInterface(const SensorModbusInterface&) = delete;
    SensorModbusInterface& operator=(const SensorModbusInterface&) = delete;

    std::int32_t LinkState() const { return linkState_.load(); }
    bool IsIdentified() const { return identified_.load(); }
    std::uint8_t UnitIdentifier() const { return unitIdentifier_.load(); }

    // Everything below is guarded by this lock: take it with a TCsLock, copy, release.
    TCriticalSection& DataLock() { return dataLock_; }
    const DeviceState& Device() const { return device_; }
    const DeviceWriteResult& WriteResult() const { return writeResult_; }
    const SensorState& Sensor() const { return sensor_; }
    const EventJournalReadState& EventJournal() const { return eventJournal_; }
    const MeJournalReadState& MeJournal() const { return meJournal_; }
    const SensorCalibrationLoopMeasurements& Points() const { return points_; }
    const SensorTerminalLog& TerminalLog() const { return terminalLog_; }

    // Copies taken under the data lock, for callers that want the whole record.
    DeviceState CopyDeviceState();
    DeviceWriteResult CopyWriteResult();
    SensorState CopySensorState();
    SensorTerminalLog CopyTerminalLog();
    SensorCalibrationLoopMeasurements CopyPoints();

    // Empties the terminal log (the terminal page's clear command).
    void ClearTerminalLog();

    // Measurement logging of the polling loop. Open writes the header; false when the file
    // cannot be created.
    bool StartMeasurementLog(const std::string& path);
    void StopMeasurementLog();
    bool IsMeasurementLogOn();

    void SetPasswords(const AccessPasswords& passwords);
    AccessPasswords Passwords();

    // The master, for the window thread's own text exchanges (pass-through, channel switch)
    // and the exchange log. Only while no worker runs, or through the link lock.
    ModbusAsciiMaster& Master() { return master_; }

  protected:
    // Notification hooks (see NotificationCodes.h): called by worker code.
    virtual void OnSequenceEnded() {}                                               // hook 0
    virtual void OnSensorStateChanged() {}                                          // hook 1
    virtual void OnDeviceStateChanged() {}                                          // hook 2
    virtual void OnDeviceWriteResultChanged() {}                                    // hook 3
    virtual void OnEventJournalProgress() {}                                        // hook 4
    virtual void OnEventJournalRecords() {}                                         // hook 5
    virtual void OnMeJournalProgress() {}                                           // hook 6
    virtual void OnMeJournalRecords() {}                                            // hook 7
    virtual void OnUnusedHook8() {}                                                 // hook 8
    virtual void OnUnusedHook9() {}                                                 // hook 9
    virtual void OnPointListChanged() {}                                            // hook 10
    virtual void OnIntlogChanged(std::uint32_t records) { (void)records; }          // hook 11
    virtual void OnTerminalExchangeEnded(std::uint32_t entries) { (void)entries; }  // hook 12

    // --- window thread ---

    // Opens the link named by the settings (the master keeps an open connector, so opening
    // again only marks the link ready). With reset the identification and the device and
    // sensor records start over. Sets the link state; true when the link is usable.
    bool OpenLink(const LinkSettings& settings, bool reset);
    // Stops the worker, closes and deletes the connector; link state 0.
    void CloseLinkNow();
    // Runs the sequence of `sequence` on a new worker; stops the previous one first.
    void StartWorker(std::int32_t sequence);
    // Sets the stop event and waits for the worker without a time limit.
    void StopWorker();
    bool HasSequence(std::int32_t sequence) const;

    // Inputs of the sequences, stored under the data lock before the worker starts.
    void SetDeviceWriteRequest(const DeviceWriteRequest& request);
    void SetClearJournalChoice(bool events, bool measurements);
    void SetTerminalCommand(const std::string& command);
    void SetOperationArgument(std::int32_t argument);
    // The link state while no worker runs.
    void SetLinkState(std::int32_t state) { linkState_ = state; }
    // Sends the pass-through switch; the worker must not be running.
    bool SendSensorAccessSwitch(bool on);

  private:
    using Sequence = void (SensorModbusInterface::*)();
    struct SequenceEntry {
        std::int32_t linkState;
        Sequence run;
    };
    static const SequenceEntry kSequences[];
    static Sequence FindSequence(std::int32_t linkState);

    void WorkerBody(std::int32_t sequence);

    // Step frame. A step returns true to go on and false to end the sequence.
    // True when the stop event is set; the link state is then 4.
    bool StopRequested();
    // A mandatory step failed: link state 3, hook 0; false.
    bool FailSequence();
    // The sequence's last words: the link state and hook 0.
    void EndSequence(std::int32_t linkState);

    // One read step: stop check, the exchange without the lock, the store under it, then
    // hook 2 or, for a mandatory step that failed, the end of the sequence.
    template <typename Exchange, typename Store>
    bool ReadStep(bool mandatory, Exchange exchange, Store store);
    // One device write item: stop check, the write, its outcome in the write result and the
    // device state, hooks 2 and 3.
    template <typename Write, typename Store>
    bool WriteStep(std::size_t item, Write write, Store store);

    // Detector steps (DetectorSteps.cpp). Mandatory steps retry and end the sequence on
    // failure; the others store an invalid item and go on.
    bool StepIdentify(bool mandatory);
    bool StepReadFirmwareVersion();
    bool StepReadModuleFirmwareVersion();
    bool StepReadClock(bool mandatory);
    bool StepReadVerificationDate();
    bool StepReadSerialNumber();
    bool StepReadDevEui();
    bool StepReadCommonBlock(bool mandatory);
    bool StepReadCommunicationBlock();
    bool StepReadLoRaWanBlock();
    bool StepReadChannelRecord(int slot);
    bool StepReadChannelRecords();
    bool StepReadJournalIndexes(bool mandatory);
    bool StepReadEnvironment(bool mandatory);
    bool StepReadPosition(bool mandatory);
    bool StepReadChannelStatus(bool mandatory);
    bool StepReadChannelValues(bool mandatory);
    // Device write items (DeviceWriteSteps.cpp): each records written or failed and goes on.
    bool StepWriteModbusAddress(std::uint32_t address);
    bool StepWriteClock();
    bool StepWriteVerificationDate(std::uint32_t date);
    bool StepWriteSerialNumber(const std::string& serial);
    bool StepWriteChannelRecord(int slot, const ChannelRecord& record);
    bool StepWriteCommonBlock(const CommonBlock& block);
    bool StepWriteCommunicationBlock(const CommunicationBlock& block);
    bool StepWriteLoRaWanBlock(const LoRaWanBlock& block);
    // Protected writes: the access register with the device password.
    std::uint8_t AccessWrite(bool unlock, bool retry);
    std::uint8_t ClearJournalsCommand(std::uint8_t mask, bool retry);

    // Sequences, one per link state that an operation starts.
    void RunReadEventJournal();        // 8 (JournalSequences.cpp)
    void RunReadMeasurementJournal();  // 9
    void RunClearJournals();           // 11 (ClearJournalsSequence.cpp)
    void RunReadDeviceParameters();    // 12 (DeviceSequences.cpp)
    void RunMeasurements();            // 13 (MeasurementPolling.cpp)
    void RunWriteDeviceParameters();   // 14 (DeviceSequences.cpp)
    void RunTerminalExchange();        // 23 (TerminalSequence.cpp)

    template <typename ReadState>
    void ReadJournal(ReadState& state, const JournalLayout& layout);
    // The detector part of a device write (also the tail of a sensor write).
    void WriteDeviceItems(const DeviceWriteRequest& request);
    // Builds the measurement point of one poll from the device state (caller holds the lock).
    SensorCalibrationLoopMeasurementsPoint BuildPoint() const;

    // --- link ---
    ModbusAsciiMaster master_;
    std::atomic<std::uint8_t> unitIdentifier_{1};
    std::atomic<bool> identified_{false};
    std::int32_t operationArgument_ = 0;
    std::atomic<std::int32_t> linkState_{kLinkClosed};

    // --- results, requests, journals, logs: guarded by dataLock_ ---
    SensorState sensor_;
    DeviceState device_;
    DeviceWriteRequest deviceWriteRequest_;
    DeviceWriteResult writeResult_;
    EventJournalReadState eventJournal_;
    MeJournalReadState meJournal_;
    bool clearEventJournal_ = false;
    bool clearMeJournal_ = false;
    SensorCalibrationLoopMeasurements points_;
    std::string terminalCommand_;
    SensorTerminalLog terminalLog_;
    MeasurementLog measurementLog_;

    // --- synchronisation ---
    TCriticalSection dataLock_;
    std::thread worker_;
    ManualResetEvent stopEvent_;
    AccessPasswords passwords_;
};

}  // namespace kavrim
