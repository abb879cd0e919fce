// SPDX-License-Identifier: GPL-3.0-or-later
// Journal reading and clearing on a scripted detector, where a detector can be made to answer
// what the stand-in detector never would: an index block that describes no ring, a page select
// acknowledged for ever, a clear command that runs up to the limit of the poll.

#include <gtest/gtest.h>

#include "ScriptedWorker.h"
#include "core/engine/ClearJournalsSequence.h"
#include "core/engine/JournalSequences.h"
#include "core/modbus/DetectorLayouts.h"
#include "core/modbus/DetectorRegisters.h"

namespace kavrim::test {
namespace {

using namespace detector;
using Request = ScriptedWorker::Request;

// The journal index block with the event journal's oldest index, write position and capacity
// (the measurement journal empty).
Bytes IndexBlock(std::uint32_t oldest, std::uint32_t write, std::uint32_t capacity) {
    namespace fields = layout::journal_index_block;
    Bytes image(fields::kSize, 0);
    layout::StoreField(image, fields::kEventOldest, oldest);
    layout::StoreField(image, fields::kEventWrite, write);
    layout::StoreField(image, fields::kEventCapacity, capacity);
    layout::StoreField(image, fields::kMeCapacity, 1);
    return image;
}

// `count` event records with times 1, 2, ...
Bytes EventRecords(std::uint32_t count) {
    Bytes image;
    for (std::uint32_t i = 0; i < count; ++i) {
        const auto record = EncodeJournalRecord({i + 1, 21, 0, 0});
        image.insert(image.end(), record.begin(), record.end());
    }
    return image;
}

std::uint32_t PresentEventRecords(WorkerContext& context) {
    return context.Locked([](const EngineRecords& records) {
        const EventJournalBuffer& buffer = records.eventJournal.buffer;
        std::uint32_t present = 0;
        for (std::uint32_t index = 0; index < buffer.Capacity(); ++index) {
            present += buffer.IsPresent(index) ? 1 : 0;
        }
        return present;
    });
}

// Reads the event journal of 3 records in a ring of 10.
void ReadThreeRecords(ScriptedWorker& worker) {
    worker.AnswerIdentification();
    worker.AnswerRead(IndexBlock(0, 3, 10));
    worker.AnswerWrite(kJournalPageSelect, kJournalPageSelectRegisters);
    worker.AnswerRead(EventRecords(3));
    worker.Run(&RunReadEventJournal, kSeqReadEventJournal);
    ASSERT_EQ(worker.context.LinkState(), kLinkReady);
    ASSERT_EQ(PresentEventRecords(worker.context), 3u);
}

TEST(JournalReadFaultsTest, AnIndexBlockThatDescribesNoRingLeavesNoRecordsOfTheReadBefore) {
    ScriptedWorker worker;
    ReadThreeRecords(worker);
    worker.hooks.hooks.clear();

    worker.AnswerIdentification();
    worker.AnswerRead(IndexBlock(0, 20, 10));  // a write position beyond the capacity
    worker.Run(&RunReadEventJournal, kSeqReadEventJournal);

    EXPECT_EQ(worker.context.LinkState(), kLinkFailed);
    EXPECT_EQ(worker.hooks.hooks, (std::vector<int>{4, 2, 2, 4, 0}));
    EXPECT_EQ(PresentEventRecords(worker.context), 0u);
    EXPECT_FALSE(worker.context.Locked(
        [](const EngineRecords& records) { return records.eventJournal.buffer.IsValid(); }));
    EXPECT_EQ(worker.context.Locked(
                  [](const EngineRecords& records) { return records.eventJournal.Progress(); }),
              (JournalProgress{0, 0, kJournalReadFailed}));
}

// The page select is not one of the writes that are asked again while the detector
// acknowledges: one answer 5 fails the read.
TEST(JournalReadFaultsTest, APageSelectAnsweredWithAcknowledgeFailsTheReadAtOnce) {
    ScriptedWorker worker;
    worker.AnswerIdentification();
    worker.AnswerRead(IndexBlock(0, 3, 10));
    for (int i = 0; i < 10; ++i) {
        worker.AnswerException(modbus::kWriteMultipleRegisters, modbus::kResultAcknowledge);
    }

    worker.Run(&RunReadEventJournal, kSeqReadEventJournal);

    EXPECT_EQ(worker.context.LinkState(), kLinkFailed);
    EXPECT_EQ(worker.Requests(),
              (std::vector<Request>{{0, 0},
                                    {modbus::kReadInputRegisters, kJournalIndexes},
                                    {modbus::kWriteMultipleRegisters, kJournalPageSelect}}));
    EXPECT_EQ(worker.context.Locked([](const EngineRecords& records) {
        return records.eventJournal.Progress().status;
    }),
              kJournalReadFailed);
}

// The command register: clear journals with both, executing or done.
Bytes CommandRegister(bool executing) {
    return {kCommandClearJournals, 0, 3, static_cast<std::uint8_t>(executing ? 1 : 0)};
}

// Identification, unlock and the command, then the command register executing `busyReads`
// times and, unless `finishes` is false, done after that; the lock.
void ScriptClear(ScriptedWorker& worker, int busyReads, bool finishes) {
    worker.AnswerIdentification();
    worker.AnswerWrite(kAccess, kAccessRegisters);
    worker.AnswerWrite(kCommand, kCommandRegisters);
    for (int i = 0; i < busyReads; ++i) {
        worker.AnswerRead(CommandRegister(true));
    }
    if (finishes) {
        worker.AnswerRead(CommandRegister(false));
    }
    worker.AnswerWrite(kAccess, kAccessRegisters);
    worker.context.Locked([](EngineRecords& records) { records.clearJournals = {true, true}; });
}

std::size_t CommandReads(const ScriptedWorker& worker) {
    const std::vector<Request> requests = worker.Requests();
    return static_cast<std::size_t>(std::count(requests.begin(), requests.end(),
                                               Request{modbus::kReadInputRegisters, kCommand}));
}

// However many reads the poll is allowed, the last of them counts: a command reported done by
// it has succeeded.
TEST(ClearJournalsFaultsTest, TheLastAllowedPollThatReportsTheCommandDoneSucceeds) {
    std::size_t allowed = 0;
    {
        ScriptedWorker endless;
        ScriptClear(endless, kMaxClearCommandReads + 10, false);
        endless.Run(&RunClearJournals, kSeqClearJournals);
        EXPECT_EQ(endless.context.LinkState(), kLinkFailed);
        allowed = CommandReads(endless);
        EXPECT_EQ(endless.Requests().back(), (Request{modbus::kWriteMultipleRegisters, kAccess}));
    }
    ASSERT_GT(allowed, 0u);

    ScriptedWorker worker;
    ScriptClear(worker, static_cast<int>(allowed) - 1, true);
    worker.Run(&RunClearJournals, kSeqClearJournals);

    EXPECT_EQ(CommandReads(worker), allowed);
    EXPECT_EQ(worker.context.LinkState(), kLinkReady);
    EXPECT_EQ(worker.hooks.hooks.back(), 0);
}

// Stopped while the detector erases: the detector is locked again, the journals it had are gone
// from the engine's copies too, and the journal pages hear of it; no hook 0, as for every stop.
TEST(ClearJournalsFaultsTest, AStopDuringThePollStillLocksAndEmptiesTheCopies) {
    ScriptedWorker worker;
    ReadThreeRecords(worker);
    worker.hooks.hooks.clear();
    const std::size_t before = worker.link->Writes().size();
    ScriptClear(worker, 10, true);
    worker.link->OnWrite([&](std::size_t index) {
        if (index == before + 4) {  // the second read of the command register
            worker.context.StopEvent().Set();
        }
    });

    worker.Run(&RunClearJournals, kSeqClearJournals);

    const std::vector<Request> requests = worker.Requests();
    EXPECT_EQ(CommandReads(worker), 2u);
    EXPECT_EQ(requests.back(), (Request{modbus::kWriteMultipleRegisters, kAccess}));
    EXPECT_EQ(worker.link->Writes().back().bytes[8], 0) << "the lock, not an unlock";
    EXPECT_EQ(worker.context.LinkState(), kLinkReady);
    EXPECT_EQ(worker.hooks.hooks, (std::vector<int>{2, 4, 5, 6, 7}));
    EXPECT_EQ(PresentEventRecords(worker.context), 0u);
    EXPECT_EQ(worker.context.Locked(
                  [](const EngineRecords& records) { return records.eventJournal.Progress(); }),
              JournalProgress{});
}

}  // namespace
}  // namespace kavrim::test
