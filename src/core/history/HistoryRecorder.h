// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/engine/Engine.h"
#include "core/history/HistoryRecords.h"
#include "core/history/HistoryWriter.h"

namespace kavrim {

class SecretProtection;

struct HistoryRecorderOptions {
    std::string technician;
    // Protects the passwords and keys of the parameter snapshots (null: they are left out).
    const SecretProtection* secrets = nullptr;
    // The wall clock; time(nullptr) when empty.
    std::function<HistoryTime()> clock;
};

// The service history's recorder: listens to the engine as a window does (the operations'
// starts through OperationObserver, their ends and the loop's points through notifications, all
// on the window thread), copies the records it needs under the data lock and hands recordings
// to the writer's thread. Nothing of it runs on the worker, and it sends nothing to the
// detector: what it records is what the operations read and wrote anyway.
//
// Operations that do not read the serial number (the journal pages' reads, the sensor
// operations, a clear) are recorded under the serial that a read of this link saw before, as
// long as the link and the detector's address stay the same.
class HistoryRecorder final : public OperationObserver {
  public:
    // How long after a calibration a read may bring its as-left concentration.
    static constexpr std::chrono::seconds kAsLeftWindow{120};

    HistoryRecorder(Engine& engine, HistoryWriter& writer, HistoryRecorderOptions options = {});
    ~HistoryRecorder() override;
    HistoryRecorder(const HistoryRecorder&) = delete;
    HistoryRecorder& operator=(const HistoryRecorder&) = delete;

    // The notification codes the recorder is to be subscribed to.
    static std::span<const std::uint32_t> Codes();
    // Every notification of those codes, on the window thread, in the order posted.
    void OnNotification(const Notification& notification);

    void OnOperationStarting(Operation operation) override;
    void OnOperationStarted(Operation operation, bool started) override;

    // The records the last journal read added to the archive, once the writer has run its
    // recording (after HistoryWriter::Flush); nullopt when it was not recorded.
    struct JournalAddition {
        HistoryJournal journal = HistoryJournal::kEvents;
        std::vector<ArchivedEvent> events;
        std::vector<ArchivedMeasurement> measurements;
    };
    std::optional<JournalAddition> LastJournalAddition();
    // The serial number the recorder holds for the detector on the link; empty when none.
    std::string KnownSerial() const;
    // Why the last operation was not recorded (no serial number known); empty otherwise.
    std::string LastSkipped() const { return skipped_; }

  private:
    struct KnownDetector {
        std::string serial;
        std::uint8_t unit = 0;
        LinkSettings link;
        std::array<ChannelRecord, detector::kChannelSlots> channels{};
        std::array<bool, detector::kChannelSlots> channelValid{};
        // The journals' record counts as the last read of them found them.
        std::optional<std::uint32_t> eventRecords;
        std::optional<std::uint32_t> measurementRecords;
    };
    struct PendingCalibration {
        std::string point;
        SensorWriteRequest request;
        std::int32_t channelIndex = 0;
        SensorState before;
        bool queued = false;  // handed to the running cyclic loop
        HistoryTime time = 0;
    };
    struct AwaitingAsLeft {
        std::shared_ptr<std::optional<std::int64_t>> id;  // set by the writer
        std::string point;
        CalibrationSide side;
        HistoryTime deadline = 0;
    };

    HistoryTime Now() const;
    void OnEngineStateChanged(const Notification& notification);
    void OnSequenceEnded();
    void OnPointListChanged();
    // The running operation's results, once: at its end, or before the next one starts.
    void Harvest();
    void HarvestDeviceRead();
    template <typename ReadState>
    void HarvestJournal(HistoryJournal journal);
    void HarvestClear();
    void HarvestDeviceWrite();
    void HarvestSensorRead(bool fresh);
    void HarvestCalibration();
    void HarvestFactory(bool save);
    // The as-left concentration (and the point's other values) from a read after a calibration.
    void CompleteAsLeft(const SensorState& state);
    // The serial of the detector whose records these are: read now, or known for the link.
    std::string SerialFor(const DeviceState& state);
    void RememberDetector(const DeviceState& state);
    std::string SensorSerial(std::int32_t channelIndex) const;
    void RecordSensorSeen(const std::string& serial, std::int32_t channelIndex,
                          const SensorState& sensor, const DeviceState& device);

    Engine& engine_;
    HistoryWriter& writer_;
    HistoryRecorderOptions options_;
    std::optional<Operation> running_;
    std::optional<KnownDetector> known_;
    SensorState beforeStart_;
    std::vector<SensorRead> sensorReads_;
    std::optional<PendingCalibration> pending_;
    std::optional<AwaitingAsLeft> awaiting_;
    std::map<std::int32_t, std::string> moduleSerials_;  // by channel index
    std::string skipped_;

    // Shared with the writer's recordings, which may run after the recorder is gone.
    struct AdditionSlot {
        std::mutex mutex;
        std::optional<JournalAddition> addition;
    };
    std::shared_ptr<AdditionSlot> addition_ = std::make_shared<AdditionSlot>();
};

}  // namespace kavrim
