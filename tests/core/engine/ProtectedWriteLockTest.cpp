// SPDX-License-Identifier: GPL-3.0-or-later
// The detector is never left unlocked: after every unlock request that went out, whatever its
// answer and wherever a stop comes, the lock follows. Device write and journal clear on a
// scripted detector, stopped after each request in turn.

#include <gtest/gtest.h>

#include "ScriptedWorker.h"
#include "core/engine/ClearJournalsSequence.h"
#include "core/engine/DeviceSequences.h"
#include "core/modbus/DetectorRegisters.h"

namespace kavrim::test {
namespace {

using namespace detector;
using Request = ScriptedWorker::Request;

constexpr Request kAccessRequest{modbus::kWriteMultipleRegisters, kAccess};
constexpr std::uint8_t kIllegalDataValue = 3;  // a wrong password

// Whether request `index` is a write of the access register, and with which flag.
enum class Access { kNone, kUnlock, kLock };
Access AccessOf(const ScriptedWorker& worker, std::size_t index) {
    if (worker.Requests()[index] != kAccessRequest) {
        return Access::kNone;
    }
    return worker.link->Writes()[index].bytes[8] == 1 ? Access::kUnlock : Access::kLock;
}

// Every unlock that went out is followed, later, by a lock; and nothing follows that lock.
void ExpectLockedAfterEveryUnlock(const ScriptedWorker& worker) {
    const std::size_t count = worker.Requests().size();
    bool unlocked = false;
    for (std::size_t i = 0; i < count; ++i) {
        const Access access = AccessOf(worker, i);
        if (access == Access::kUnlock) {
            unlocked = true;
        } else if (access == Access::kLock) {
            unlocked = false;
        }
    }
    EXPECT_FALSE(unlocked) << "an unlock with no lock after it, " << count << " requests";
}

void ScriptDeviceWrite(ScriptedWorker& worker) {
    worker.AnswerIdentification();
    worker.AnswerWrite(kAccess, kAccessRegisters);
    worker.AnswerWrite(kClock, 2);
    worker.AnswerWrite(kCommonBlock, kCommonBlockRegisters);
    worker.AnswerWrite(kAccess, kAccessRegisters);
    worker.context.Locked([](EngineRecords& records) {
        records.deviceWriteRequest = {};
        records.deviceWriteRequest.setClock = true;
        records.deviceWriteRequest.writeCommon = true;
    });
}

void ScriptClearJournals(ScriptedWorker& worker) {
    worker.AnswerIdentification();
    worker.AnswerWrite(kAccess, kAccessRegisters);
    worker.AnswerWrite(kCommand, kCommandRegisters);
    worker.AnswerRead({kCommandClearJournals, 0, 3, 1});
    worker.AnswerRead({kCommandClearJournals, 0, 3, 0});
    worker.AnswerWrite(kAccess, kAccessRegisters);
    worker.context.Locked([](EngineRecords& records) { records.clearJournals = {true, true}; });
}

struct ProtectedSequence {
    const char* name;
    void (*script)(ScriptedWorker&);
    void (*run)(WorkerContext&);
    LinkState linkState;
    std::size_t requests;  // what the whole sequence sends when nothing goes wrong
};

const ProtectedSequence kSequences[] = {
    {"device write", &ScriptDeviceWrite, &RunWriteDeviceParameters, kSeqWriteDeviceParameters, 5},
    {"journal clear", &ScriptClearJournals, &RunClearJournals, kSeqClearJournals, 6},
};

// A stop right after each request of the sequence (the unlock's included, before its answer).
TEST(ProtectedWriteLockTest, AStopAfterAnyRequestLeavesTheDetectorLocked) {
    for (const ProtectedSequence& sequence : kSequences) {
        for (std::size_t stopAt = 0; stopAt < sequence.requests; ++stopAt) {
            SCOPED_TRACE(std::string(sequence.name) + ", stopped after request " +
                         std::to_string(stopAt));
            ScriptedWorker worker;
            sequence.script(worker);
            worker.link->OnWrite([&](std::size_t index) {
                if (index == stopAt) {
                    worker.context.StopEvent().Set();
                }
            });

            worker.Run(sequence.run, sequence.linkState);

            ExpectLockedAfterEveryUnlock(worker);
            EXPECT_EQ(worker.context.LinkState(), kLinkReady);
        }
    }
}

// The unlock's answers are all lost (three attempts), or the detector refuses it: the sequence
// fails, and the lock still goes out in case the detector took the unlock.
TEST(ProtectedWriteLockTest, AnUnlockWithoutAGoodAnswerIsFollowedByTheLock) {
    enum class Answer { kLost, kRefused, kBusy };
    for (const ProtectedSequence& sequence : kSequences) {
        for (const Answer answer : {Answer::kLost, Answer::kRefused, Answer::kBusy}) {
            SCOPED_TRACE(std::string(sequence.name) + ", answer " +
                         std::to_string(static_cast<int>(answer)));
            ScriptedWorker worker;
            worker.AnswerIdentification();
            if (answer == Answer::kLost) {
                for (int attempt = 0; attempt < ModbusMaster::kRetryAttempts; ++attempt) {
                    worker.link->Silence();
                }
            } else {
                worker.AnswerException(
                    modbus::kWriteMultipleRegisters,
                    answer == Answer::kBusy ? modbus::kResultAcknowledge : kIllegalDataValue);
            }
            worker.AnswerWrite(kAccess, kAccessRegisters);
            sequence.script(worker);  // its requests are never reached: only its inputs count
            worker.Run(sequence.run, sequence.linkState);

            EXPECT_EQ(worker.context.LinkState(), kLinkFailed);
            ASSERT_FALSE(worker.Requests().empty());
            EXPECT_EQ(AccessOf(worker, worker.Requests().size() - 1), Access::kLock);
            ExpectLockedAfterEveryUnlock(worker);
        }
    }
}

// A stop before the unlock went out sends no lock either: nothing was unlocked.
TEST(ProtectedWriteLockTest, AStopBeforeTheUnlockSendsNoAccessWrite) {
    for (const ProtectedSequence& sequence : kSequences) {
        SCOPED_TRACE(sequence.name);
        ScriptedWorker worker;
        sequence.script(worker);
        worker.link->OnWrite([&](std::size_t index) {
            if (index == 0) {
                worker.context.StopEvent().Set();  // during the identification
            }
        });
        worker.Run(sequence.run, sequence.linkState);
        for (std::size_t i = 0; i < worker.Requests().size(); ++i) {
            EXPECT_EQ(AccessOf(worker, i), Access::kNone);
        }
    }
}

}  // namespace
}  // namespace kavrim::test
