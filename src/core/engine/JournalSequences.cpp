// Reading the detector's journals: the index block, then chunks of records, newest first.
#include <span>

#include "core/engine/JournalChunks.h"
#include "core/engine/SensorModbusInterface.h"
#include "core/modbus/DetectorRegisters.h"

namespace kavrim {

using namespace detector;

// How one journal is laid out on the detector and told about to the windows.
struct JournalLayout {
    JournalIndex oldestIndex;
    std::uint16_t recordBase;
    std::uint16_t registersPerRecord;
    std::uint32_t pageRecords;
    std::uint32_t maxChunk;
    void (SensorModbusInterface::*progressHook)();
    void (SensorModbusInterface::*recordsHook)();
};

namespace {

template <typename Record>
std::optional<Record> DecodeRecord(std::span<const std::uint8_t> image);

template <>
std::optional<ModbusJournalRecord> DecodeRecord(std::span<const std::uint8_t> image) {
    return DecodeJournalRecord(image);
}

template <>
std::optional<ModbusMeJournalRecord> DecodeRecord(std::span<const std::uint8_t> image) {
    return DecodeMeJournalRecord(image);
}

}  // namespace

template <typename ReadState>
void SensorModbusInterface::ReadJournal(ReadState& state, const JournalLayout& layout) {
    using Record = std::decay_t<decltype(state.buffer.At(0))>;
    const auto progress = [&] { (this->*layout.progressHook)(); };
    {
        TCsLock lock(dataLock_);
        state.recordsRead = 0;
        state.recordsToRead = 0;
        state.status = kJournalReading;
    }
    progress();

    if (!StepIdentify(true) || !StepReadJournalIndexes(true)) {
        {
            TCsLock lock(dataLock_);
            if (LinkState() == kLinkFailed) {
                state.status = kJournalReadFailed;
            } else {
                state.recordsRead = 0;
                state.recordsToRead = 0;
                state.status = kJournalNotRead;
            }
        }
        progress();
        return;
    }

    JournalGeometry geometry;
    bool usable = false;
    {
        TCsLock lock(dataLock_);
        const auto& indexes = device_.journalIndexes;
        geometry = {indexes[layout.oldestIndex], indexes[layout.oldestIndex + 1],
                    indexes[layout.oldestIndex + 2], layout.pageRecords, layout.maxChunk};
        // An index block that does not describe a ring (a position beyond the capacity, or a
        // capacity no detector has) is a failed read, not something to walk.
        usable = (geometry.capacity == 0 || geometry.IsConsistent()) &&
                 state.buffer.Reset(geometry.oldest, geometry.write, geometry.capacity);
        state.recordsToRead = usable ? geometry.RecordCount() : 0;
        state.recordsRead = 0;
        state.status = usable ? kJournalReading : kJournalReadFailed;
    }
    progress();
    if (!usable) {
        linkState_ = kLinkFailed;
        OnSequenceEnded();
        return;
    }

    JournalChunkPlanner planner(geometry);
    std::vector<std::uint8_t> image;
    const std::size_t recordBytes = 2u * layout.registersPerRecord;
    for (;;) {
        std::optional<JournalChunk> chunk;
        {
            TCsLock lock(dataLock_);
            chunk =
                planner.Next([&](std::uint32_t index) { return state.buffer.IsPresent(index); });
        }
        if (!chunk) {
            break;
        }
        bool ok = !StopRequested();
        if (ok) {
            const std::uint32_t page = chunk->lowest - chunk->lowest % layout.pageRecords;
            if (static_cast<std::int64_t>(page) != master_.JournalPage()) {
                std::uint8_t pageImage[4];
                StoreLe32(pageImage, page);
                ok = master_.WriteImage(UnitIdentifier(), kJournalPageSelect,
                                        kJournalPageSelectRegisters, pageImage, true) == 0;
                if (ok) {
                    master_.SetJournalPage(static_cast<std::int32_t>(page));
                }
            }
            if (ok) {
                const auto registers =
                    static_cast<std::uint16_t>(chunk->count * layout.registersPerRecord);
                image.resize(chunk->count * recordBytes);
                ok = master_.ReadImage(UnitIdentifier(),
                                       static_cast<std::uint16_t>(
                                           layout.recordBase + chunk->lowest % layout.pageRecords),
                                       registers, image.data(), true) == 0;
            }
            if (!ok) {
                FailSequence();
            }
        }
        if (!ok) {
            {
                TCsLock lock(dataLock_);
                state.status =
                    LinkState() == kLinkFailed ? kJournalReadFailed : kJournalReadFinished;
            }
            progress();
            return;
        }
        {
            TCsLock lock(dataLock_);
            for (std::uint32_t j = 0; j < chunk->count; ++j) {
                const auto record = DecodeRecord<Record>(
                    std::span<const std::uint8_t>(image).subspan(j * recordBytes, recordBytes));
                if (record) {
                    state.buffer.Store(chunk->lowest + j, *record);
                }
            }
        }
        (this->*layout.recordsHook)();
        {
            TCsLock lock(dataLock_);
            state.recordsRead += chunk->count;
        }
        progress();
    }
    {
        TCsLock lock(dataLock_);
        state.status = kJournalReadFinished;
    }
    progress();
    EndSequence(kLinkReady);
}

void SensorModbusInterface::RunReadEventJournal() {
    static const JournalLayout kEventLayout{kEventOldest,
                                            kEventRecordBase,
                                            kEventRecordRegisters,
                                            kEventPageRecords,
                                            15,
                                            &SensorModbusInterface::OnEventJournalProgress,
                                            &SensorModbusInterface::OnEventJournalRecords};
    ReadJournal(eventJournal_, kEventLayout);
}

void SensorModbusInterface::RunReadMeasurementJournal() {
    static const JournalLayout kMeLayout{kMeOldest,
                                         kMeRecordBase,
                                         kMeRecordRegisters,
                                         kMePageRecords,
                                         7,
                                         &SensorModbusInterface::OnMeJournalProgress,
                                         &SensorModbusInterface::OnMeJournalRecords};
    ReadJournal(meJournal_, kMeLayout);
}

}  // namespace kavrim
