// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string>

#include "core/engine/EngineStates.h"
#include "core/engine/NotificationCodes.h"
#include "core/engine/NotificationMap.h"
#include "core/engine/OperationObserver.h"
#include "core/engine/OperationTable.h"
#include "core/engine/SensorModbusInterface.h"
#include "core/records/LinkSettings.h"

namespace kavrim {

// The one object through which every window reaches the detector: the notification map and the
// operation layer in one, plus the engine state and the link settings. Operations are called
// on the window thread; each returns true when it started. Every operation starts as its row of
// the operation table says (OperationTable.h).
class Engine : public NotificationMap, public SensorModbusInterface {
  public:
    // Starts with the configured default passwords, whoever constructs it.
    explicit Engine(MessagePoster* poster = nullptr);
    ~Engine() override;

    EngineState State() const { return engineState_; }
    // The main window's own transitions (link closed, settings applied); posts 4024.
    void SetState(EngineState state);

    const LinkSettings& Link() const { return link_; }
    void SetLinkSettings(const LinkSettings& settings) { link_ = settings; }

    // Whether `operation` would start now: the engine state accepts it (and, in the calibration
    // loop, the loop is not busy) and its sequence exists. Pages enable their commands by it.
    bool CanStart(Operation operation) const;

    // The observer (or null) of every operation's start; set on the window thread.
    void SetOperationObserver(OperationObserver* observer) { observer_ = observer; }

    // --- operations ---
    // A journal read as the journal pages run it: the whole ring.
    bool ReadEventJournal();
    bool ReadMeasurementJournal();
    // With the serial number read first, and only what follows a continuation (kavrim-cli's
    // --new).
    bool ReadEventJournal(const JournalReadRequest& request);
    bool ReadMeasurementJournal(const JournalReadRequest& request);
    // Refused without a notification when neither journal is chosen.
    bool ClearJournals(bool eventJournal, bool measurementJournal);
    bool ReadDeviceParameters();
    bool WriteDeviceParameters(const DeviceWriteRequest& request);
    bool StartMeasurements();
    bool SendTerminalCommand(const std::string& command);
    // Sensor operations. `channel` is the channel index (the position among the channels of
    // the detector's channel mask, from 0); the operations without one use the channel that
    // the last of these, or SetSensorChannel, named.
    bool ReadSensorParameters(std::int32_t channel);
    // The sensor part (the analyte code and unit items) and then the detector part, as a
    // device write does it.
    bool WriteSensorParameters(std::int32_t channel, const SensorWriteRecord& sensorWrite,
                               const DeviceWriteRequest& deviceWrite);
    bool RereadSensor(std::int32_t channel);
    bool ReadSensorValue(std::int32_t readCode);
    // The same sequence with reads of one's own choosing (kavrim-cli reads any parameter of the
    // command set, not only those with a read code).
    bool ReadSensorValues(std::vector<SensorRead> reads);
    // While the cyclic calibration loop runs, a C1 or C2 calibration (codes 3, 4) is queued for
    // its next measuring moment instead: the loop goes on and no engine state changes.
    bool WriteSensorValue(const SensorWriteRequest& request);
    bool StartSensorLog();
    bool LoadFactorySettings(std::int32_t channel);
    bool SaveFactorySettings(std::int32_t channel);
    // The calibration loop: started by a request that asks for something, changed from its
    // next cycle on by the next one (nothing else happens, nothing is posted), stopped by an
    // empty one (engine state 1, the point list emptied).
    bool SetLoopRequest(const LoopMeasurementRequest& request);
    // The channel index of the operations that name none, without starting anything (a page
    // that shows one channel; kavrim-cli).
    void SetSensorChannel(std::int32_t channel) { SetOperationArgument(channel); }

    // Engine state 1 and the worker stopped; nothing is posted.
    void StopOperation();
    // A page's abort command: when the operation runs with its sequence, stop it, back to idle,
    // and post 4024 (operation, 1). False when that operation is not running.
    bool AbortOperation(EngineState engineState, kavrim::LinkState sequence);
    // The main window's answer to 4124: back to idle once a sequence has ended.
    void CompleteOperation();
    // Stops the worker and closes the link (link state 0). The engine state is the caller's.
    void CloseLink();
    // Pass-through to the sensor modules on or off; no notification.
    [[nodiscard]] bool StartSensorAccess();
    void StopSensorAccess();
    // On the way out: the pass-through off when this program switched it on and has not
    // switched it off since (the window program's close; Ctrl-C in kavrim-cli).
    void LeaveSensorAccess();
    using SensorModbusInterface::SetRetryEveryRead;
    // Opens the link without touching the records (the terminal page's channel switch).
    [[nodiscard]] bool OpenLinkWithoutReset();
    // The terminal page's channel switch: "@MWSW" to the module of channel index `index`, sent
    // at once (beside a running terminal exchange, not stopping it), the answer unused; the
    // link is opened first unless it is open. False when the link cannot be opened, the
    // detector's common block was never read (nothing is sent) or no answer came.
    bool SwitchSensorChannel(std::int32_t index);
    // Opens the link without touching the records and, over TCP, connects now, so that a
    // detector that cannot be reached is known before the first operation. False, with errno
    // saying why, when it cannot be opened or reached.
    [[nodiscard]] bool ProbeLink();

  private:
    // What a start needs besides the table: how to store the operation's inputs, how to hand
    // them to the running sequence (true when it took them), and what a refusal leaves behind.
    struct StartActions {
        std::function<void()> storeInputs;
        std::function<bool()> handOver;
        std::function<void()> refused;
    };

    void Deliver(Hook hook, std::uint32_t value) override { Post(HookCode(hook), value, 0); }
    void PostState(EngineState previous, EngineState next) {
        Post(kEngineStateChanged, static_cast<std::uint32_t>(previous), next);
    }
    // Starts `operation` as its row says: refused unless accepted; offered to the running
    // sequence; stops what runs; opens the link; stores the inputs; starts the sequence.
    bool Start(Operation operation, const StartActions& actions = {});
    bool StartAsPlanned(const OperationRow& row, const StartPlan& plan,
                        const StartActions& actions);

    LinkSettings link_;
    EngineState engineState_ = kEngineLinkClosed;
    OperationObserver* observer_ = nullptr;
};

}  // namespace kavrim
