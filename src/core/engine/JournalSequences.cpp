// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/engine/JournalSequences.h"

#include <memory>
#include <optional>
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

// Lets ReadJournal pick the decoder by the buffer's record type. There is no general body, so a
// new journal type needs its own specialization. An empty result means the image gave no record,
// and its slot is not stored.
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
ReadState& StateOf(EngineRecords& records, const JournalLayout<ReadState>& layout) {
    return records.*layout.state;
}

// The read starts from nothing: no counts, no failure. Returns what the window asked of it.
template <typename ReadState>
JournalReadRequest StartRead(WorkerContext& context, const JournalLayout<ReadState>& layout) {
    JournalReadRequest request = context.Locked([&](EngineRecords& records) {
        ReadState& journal = StateOf(records, layout);
        journal.recordsRead = 0;
        journal.recordsToRead = 0;
        journal.status = kJournalReading;
        journal.failure = {};
        journal.continuesArchive = false;
        return records.journalReadRequest;
    });
    context.Hooks().Notify(layout.progressHook);
    return request;
}

// The read ends before its last record: failed when the link failed, with the exchange it failed
// in; otherwise a stop came, and the status is `stoppedStatus`.
template <typename ReadState>
void EndEarly(WorkerContext& context, const JournalLayout<ReadState>& layout,
              std::int32_t stoppedStatus) {
    const bool failed = context.LinkState() == kLinkFailed;
    context.Locked([&](EngineRecords& records) {
        ReadState& journal = StateOf(records, layout);
        journal.status = failed ? kJournalReadFailed : stoppedStatus;
        if (failed) {
            journal.failure = context.Master().LastExchange();
        }
    });
    context.Hooks().Notify(layout.progressHook);
}

// What the index block makes of the read: the ring, and, for a detector read before, how the
// read continues that one.
struct ReadPlan {
    JournalGeometry geometry;
    std::optional<ContinuationPlan> continuation;
    JournalContinuation before;
};

// The plan of the read, the buffer made the ring's; nothing when the index block describes no
// ring (a position beyond the capacity, or a capacity no detector has): that is a failed read,
// not something to walk, and the records of the read before belong to a journal that is no more,
// so they go too.
template <typename ReadState>
std::optional<ReadPlan> TakePlan(WorkerContext& context, const JournalLayout<ReadState>& layout,
                                 const JournalReadRequest& request) {
    std::optional<ReadPlan> plan = context.Locked([&](EngineRecords& records) {
        ReadState& journal = StateOf(records, layout);
        const auto& indexes = records.device.journalIndexes;
        ReadPlan taken;
        taken.geometry = {indexes[layout.oldestIndex], indexes[layout.oldestIndex + 1],
                          indexes[layout.oldestIndex + 2], layout.pageRecords, layout.maxChunk};
        const JournalGeometry& geometry = taken.geometry;
        const bool described =
            (geometry.capacity == 0 || geometry.IsConsistent()) &&
            journal.buffer.Reset(geometry.oldest, geometry.write, geometry.capacity);
        journal.recordsRead = 0;
        if (!described) {
            journal.buffer.Clear();
            journal.recordsToRead = 0;
            journal.status = kJournalReadFailed;
            journal.failure = context.Master().LastExchange();
            return std::optional<ReadPlan>();
        }
        for (const JournalContinuation& candidate : request.continuations) {
            if (records.device.serialNumberValid &&
                candidate.serial == records.device.serialNumber) {
                taken.before = candidate;
                taken.continuation = PlanContinuation(geometry, candidate, candidate.serial);
            }
        }
        journal.recordsToRead =
            taken.continuation ? taken.continuation->records : geometry.RecordCount();
        journal.status = kJournalReading;
        return std::optional<ReadPlan>(taken);
    });
    context.Hooks().Notify(layout.progressHook);
    return plan;
}

// The next run of records the buffer lacks; nothing once it has them all. With `newest`, only
// the newest that many count: the slots below them are taken as present.
template <typename ReadState>
std::optional<JournalChunk> NextChunk(WorkerContext& context,
                                      const JournalLayout<ReadState>& layout,
                                      JournalChunkPlanner& planner, const JournalGeometry& geometry,
                                      const std::optional<std::uint32_t>& newest) {
    return context.Locked([&](EngineRecords& records) {
        const auto& buffer = StateOf(records, layout).buffer;
        return planner.Next([&](std::uint32_t index) {
            return buffer.IsPresent(index) || (newest && !IsAmongNewest(geometry, index, *newest));
        });
    });
}

// Every new record is there: the ring continues the earlier read when the record at the anchor
// is the one read there then; otherwise it is to be read whole after all.
template <typename ReadState>
bool ContinuesEarlierRead(WorkerContext& context, const JournalLayout<ReadState>& layout,
                          const ReadPlan& plan) {
    return context.Locked([&](EngineRecords& records) {
        ReadState& journal = StateOf(records, layout);
        const std::optional<std::uint32_t>& anchor = plan.continuation->anchor;
        const bool same = !anchor || (journal.buffer.IsPresent(*anchor) &&
                                      ContinuesFrom(journal.buffer.At(*anchor), plan.before));
        journal.continuesArchive = same;
        if (!same) {
            journal.recordsToRead = plan.geometry.RecordCount();
        }
        return same;
    });
}

// The chunk's records from the detector into `image`: its page selected, then one read. False
// when a stop came first or an exchange failed (the sequence then ends as failed).
template <typename ReadState>
bool FetchChunk(WorkerContext& context, const JournalLayout<ReadState>& layout,
                const JournalChunk& chunk, std::vector<std::uint8_t>& image) {
    if (context.StopRequested()) {
        return false;
    }
    const std::uint32_t inPage = chunk.lowest % layout.pageRecords;
    const auto registers = static_cast<std::uint16_t>(chunk.count * layout.registersPerRecord);
    image.resize(2u * registers);
    const bool ok = SelectPage(context, chunk.lowest - inPage) &&
                    context.Master().ReadImage(
                        context.Unit(), static_cast<std::uint16_t>(layout.recordBase + inPage),
                        registers, image.data(),
                        /*retry=*/true) == modbus::kResultSuccess;
    if (!ok) {
        context.FailSequence();
    }
    return ok;
}

// The chunk's records into the buffer (a record that does not decode stays missing), then its
// count; the windows hear of both.
template <typename ReadState>
void StoreChunk(WorkerContext& context, const JournalLayout<ReadState>& layout,
                const JournalChunk& chunk, const std::vector<std::uint8_t>& image) {
    using Record = std::decay_t<decltype(std::declval<ReadState>().buffer.At(0))>;
    const std::size_t recordBytes = 2u * layout.registersPerRecord;
    context.Locked([&](EngineRecords& records) {
        ReadState& journal = StateOf(records, layout);
        for (std::uint32_t j = 0; j < chunk.count; ++j) {
            const auto record = DecodeRecord<Record>(
                std::span<const std::uint8_t>(image).subspan(j * recordBytes, recordBytes));
            if (record) {
                journal.buffer.Store(chunk.lowest + j, *record);
            }
        }
    });
    context.Hooks().Notify(layout.recordsHook);
    context.Locked(
        [&](EngineRecords& records) { StateOf(records, layout).recordsRead += chunk.count; });
    context.Hooks().Notify(layout.progressHook);
}

// A journal read: the counters reset; the detector identified (its serial number read when the
// window keeps an archive) and its journal indexes read; the plan taken from them; then chunk
// after chunk of the records the buffer lacks: for a continuation only the newest, and the whole
// ring after all when the anchor record is not the one read before.
template <typename ReadState>
void ReadJournal(WorkerContext& context, const JournalLayout<ReadState>& layout) {
    const JournalReadRequest request = StartRead(context, layout);
    if (!steps::Identify(context, kMandatory) ||
        (request.readSerialNumber && !steps::ReadSerialNumber(context)) ||
        !steps::ReadJournalIndexes(context, kMandatory)) {
        EndEarly(context, layout, kJournalNotRead);
        return;
    }
    const std::optional<ReadPlan> plan = TakePlan(context, layout, request);
    if (!plan) {
        context.EndSequence(kLinkFailed);
        return;
    }
    std::optional<std::uint32_t> newest;
    if (plan->continuation) {
        newest = plan->continuation->records;
    }
    auto planner = std::make_unique<JournalChunkPlanner>(plan->geometry);
    std::vector<std::uint8_t> image;
    for (;;) {
        const std::optional<JournalChunk> chunk =
            NextChunk(context, layout, *planner, plan->geometry, newest);
        if (!chunk && newest) {
            if (ContinuesEarlierRead(context, layout, *plan)) {
                break;
            }
            context.Hooks().Notify(layout.progressHook);
            newest.reset();
            planner = std::make_unique<JournalChunkPlanner>(plan->geometry);
            continue;
        }
        if (!chunk) {
            break;
        }
        if (!FetchChunk(context, layout, *chunk, image)) {
            EndEarly(context, layout, kJournalReadFinished);
            return;
        }
        StoreChunk(context, layout, *chunk, image);
    }
    context.Locked(
        [&](EngineRecords& records) { StateOf(records, layout).status = kJournalReadFinished; });
    context.Hooks().Notify(layout.progressHook);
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
