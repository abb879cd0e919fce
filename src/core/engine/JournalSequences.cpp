// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/engine/JournalSequences.h"

#include <memory>
#include <span>
#include <vector>

#include "core/engine/DetectorSteps.h"
#include "core/engine/JournalChunks.h"
#include "core/engine/JournalContinuationPlan.h"
#include "core/modbus/DetectorRegisters.h"

namespace kavrim {
namespace {

using namespace detector;

// How one journal is laid out on the detector and told about to the windows.
template <typename ReadState>
struct JournalLayout {
    ReadState EngineRecords::*state;
    JournalIndex oldestIndex;
    std::uint16_t recordBase;
    std::uint16_t registersPerRecord;
    std::uint32_t pageRecords;
    std::uint32_t maxChunk;
    Hook progressHook;
    Hook recordsHook;
};

const JournalLayout<EventJournalReadState> kEventLayout{
    .state = &EngineRecords::eventJournal,
    .oldestIndex = kEventOldest,
    .recordBase = kEventRecordBase,
    .registersPerRecord = kEventRecordRegisters,
    .pageRecords = kEventPageRecords,
    .maxChunk = 15,
    .progressHook = Hook::kEventJournalProgress,
    .recordsHook = Hook::kEventJournalRecords,
};

const JournalLayout<MeJournalReadState> kMeLayout{
    .state = &EngineRecords::meJournal,
    .oldestIndex = kMeOldest,
    .recordBase = kMeRecordBase,
    .registersPerRecord = kMeRecordRegisters,
    .pageRecords = kMePageRecords,
    .maxChunk = 7,
    .progressHook = Hook::kMeJournalProgress,
    .recordsHook = Hook::kMeJournalRecords,
};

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

// Whether the record read at the continuation's anchor is the one read there before.
bool ContinuesFrom(const ModbusJournalRecord& record, const JournalContinuation& before) {
    return before.newestEvent && *before.newestEvent == record;
}

bool ContinuesFrom(const ModbusMeJournalRecord& record, const JournalContinuation& before) {
    return before.newestMeasurement && *before.newestMeasurement == record;
}

// Selects the chunk's page on the detector when it is not the page selected last. The select is
// retried like a missing answer but, unlike the other writes, not repeated on "acknowledge".
bool SelectPage(WorkerContext& context, std::uint32_t page) {
    ModbusAsciiMaster& master = context.Master();
    if (static_cast<std::int64_t>(page) == master.JournalPage()) {
        return true;
    }
    std::uint8_t image[4];
    StoreLe32(image, page);
    const bool ok = master.Transact(context.Unit(), modbus::kWriteMultipleRegisters,
                                    kJournalPageSelect, kJournalPageSelectRegisters, image, nullptr,
                                    /*retry=*/true) == modbus::kResultSuccess;
    if (ok) {
        master.SetJournalPage(static_cast<std::int32_t>(page));
    }
    return ok;
}

template <typename ReadState>
void ReadJournal(WorkerContext& context, const JournalLayout<ReadState>& layout) {
    using Record = std::decay_t<decltype(std::declval<ReadState>().buffer.At(0))>;
    const auto progress = [&] { context.Hooks().Notify(layout.progressHook); };
    const auto state = [&](EngineRecords& records) -> ReadState& { return records.*layout.state; };
    const JournalReadRequest request = context.Locked([&](EngineRecords& records) {
        ReadState& journal = state(records);
        journal.recordsRead = 0;
        journal.recordsToRead = 0;
        journal.status = kJournalReading;
        journal.failure = {};
        journal.continuesArchive = false;
        return records.journalReadRequest;
    });
    progress();

    if (!steps::Identify(context, kMandatory) ||
        (request.readSerialNumber && !steps::ReadSerialNumber(context)) ||
        !steps::ReadJournalIndexes(context, kMandatory)) {
        const bool failed = context.LinkState() == kLinkFailed;
        context.Locked([&](EngineRecords& records) {
            ReadState& journal = state(records);
            if (failed) {
                journal.status = kJournalReadFailed;
                journal.failure = context.Master().LastExchange();
            } else {
                journal.recordsRead = 0;
                journal.recordsToRead = 0;
                journal.status = kJournalNotRead;
            }
        });
        progress();
        return;
    }

    JournalGeometry geometry;
    std::optional<ContinuationPlan> continuation;
    JournalContinuation before;
    const bool usable = context.Locked([&](EngineRecords& records) {
        ReadState& journal = state(records);
        const auto& indexes = records.device.journalIndexes;
        geometry = {indexes[layout.oldestIndex], indexes[layout.oldestIndex + 1],
                    indexes[layout.oldestIndex + 2], layout.pageRecords, layout.maxChunk};
        // An index block that does not describe a ring (a position beyond the capacity, or a
        // capacity no detector has) is a failed read, not something to walk; and the records of
        // the read before belong to a journal that is no more, so they go too.
        const bool described =
            (geometry.capacity == 0 || geometry.IsConsistent()) &&
            journal.buffer.Reset(geometry.oldest, geometry.write, geometry.capacity);
        if (!described) {
            journal.buffer.Clear();
        }
        if (described && records.device.serialNumberValid) {
            for (const JournalContinuation& candidate : request.continuations) {
                if (candidate.serial == records.device.serialNumber) {
                    before = candidate;
                    continuation = PlanContinuation(geometry, candidate, candidate.serial);
                }
            }
        }
        journal.recordsToRead = !described     ? 0
                                : continuation ? continuation->records
                                               : geometry.RecordCount();
        journal.recordsRead = 0;
        journal.status = described ? kJournalReading : kJournalReadFailed;
        if (!described) {
            journal.failure = context.Master().LastExchange();
        }
        return described;
    });
    progress();
    if (!usable) {
        context.EndSequence(kLinkFailed);
        return;
    }

    std::vector<std::uint8_t> image;
    const std::size_t recordBytes = 2u * layout.registersPerRecord;
    // A continuation reads only the newest records; slots below them count as present.
    std::optional<std::uint32_t> newest =
        continuation ? std::optional<std::uint32_t>(continuation->records) : std::nullopt;
    auto planner = std::make_unique<JournalChunkPlanner>(geometry);
    for (;;) {
        std::optional<JournalChunk> chunk = context.Locked([&](EngineRecords& records) {
            const auto& buffer = state(records).buffer;
            return planner->Next([&](std::uint32_t index) {
                return buffer.IsPresent(index) ||
                       (newest && !IsAmongNewest(geometry, index, *newest));
            });
        });
        if (!chunk && newest) {
            // Every new record is there: the ring continues the earlier read when the record at
            // the anchor is the one read there then; otherwise it is read whole after all.
            const bool continues = context.Locked([&](EngineRecords& records) {
                ReadState& journal = state(records);
                const bool same = !continuation->anchor ||
                                  (journal.buffer.IsPresent(*continuation->anchor) &&
                                   ContinuesFrom(journal.buffer.At(*continuation->anchor), before));
                journal.continuesArchive = same;
                if (!same) {
                    journal.recordsToRead = geometry.RecordCount();
                }
                return same;
            });
            if (continues) {
                break;
            }
            progress();
            newest.reset();
            planner = std::make_unique<JournalChunkPlanner>(geometry);
            continue;
        }
        if (!chunk) {
            break;
        }
        bool ok = !context.StopRequested();
        if (ok) {
            ok = SelectPage(context, chunk->lowest - chunk->lowest % layout.pageRecords);
            if (ok) {
                const auto registers =
                    static_cast<std::uint16_t>(chunk->count * layout.registersPerRecord);
                image.resize(chunk->count * recordBytes);
                ok = context.Master().ReadImage(
                         context.Unit(),
                         static_cast<std::uint16_t>(layout.recordBase +
                                                    chunk->lowest % layout.pageRecords),
                         registers, image.data(), /*retry=*/true) == modbus::kResultSuccess;
            }
            if (!ok) {
                context.FailSequence();
            }
        }
        if (!ok) {
            const bool failed = context.LinkState() == kLinkFailed;
            context.Locked([&](EngineRecords& records) {
                ReadState& journal = state(records);
                journal.status = failed ? kJournalReadFailed : kJournalReadFinished;
                if (failed) {
                    journal.failure = context.Master().LastExchange();
                }
            });
            progress();
            return;
        }
        context.Locked([&](EngineRecords& records) {
            ReadState& journal = state(records);
            for (std::uint32_t j = 0; j < chunk->count; ++j) {
                const auto record = DecodeRecord<Record>(
                    std::span<const std::uint8_t>(image).subspan(j * recordBytes, recordBytes));
                if (record) {
                    journal.buffer.Store(chunk->lowest + j, *record);
                }
            }
        });
        context.Hooks().Notify(layout.recordsHook);
        context.Locked([&](EngineRecords& records) { state(records).recordsRead += chunk->count; });
        progress();
    }
    context.Locked([&](EngineRecords& records) { state(records).status = kJournalReadFinished; });
    progress();
    context.EndSequence(kLinkReady);
}

}  // namespace

void RunReadEventJournal(WorkerContext& context) {
    ReadJournal(context, kEventLayout);
}

void RunReadMeasurementJournal(WorkerContext& context) {
    ReadJournal(context, kMeLayout);
}

}  // namespace kavrim
