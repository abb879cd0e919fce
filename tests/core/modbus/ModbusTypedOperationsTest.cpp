// SPDX-License-Identifier: GPL-3.0-or-later
// The typed register operations: conversions between registers and values, and the repetition
// of writes while the detector acknowledges.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../CaseName.h"
#include "ModbusTestFrames.h"

namespace kavrim::test {
namespace {

using test::PrintTo;

using namespace modbus;

// Checks the operations that turn registers into 32-bit values, text, raw images and access
// requests, and back again. Each test queues whole RTU answers on the scripted link, calls an
// operation, then looks at its result and at the recorded writes. Answers are used up in the order
// they were queued, and a call that finds none left ends with kResultNoAnswer. The later tests run
// three write operations through one parameterised fixture to pin down when an acknowledge leads
// to another write and when it is handed back to the caller.
constexpr std::uint8_t kUnit = 1;
constexpr std::uint16_t kAddress = 0x0800;

// The data bytes of a function-16 RTU request: after unit, function, address, count and byte
// count, before the CRC.
Bytes WrittenData(const Bytes& frame) {
    // For two registers the frame has 7 + 4 + 2 = 13 bytes and bytes 7 to 10 are returned. A frame
    // under 9 bytes would give a reversed range, so pass only complete function-16 requests.
    return Bytes(frame.begin() + 7, frame.end() - 2);
}

class TypedOperationsTest : public ScriptedMasterTest {
  protected:
    // Runs before each test body, so link_ is already set when the Answer helpers below use it.
    void SetUp() override { UseLink(Framing::kRtu); }

    // Queues the answer and returns; call it before the operation that is to read it. The byte
    // count in the PDU comes from the size of the argument, so pass two bytes per register.
    void AnswerRead(const Bytes& registerBytes) {
        link_->ReplyWhole(RtuFrame(kUnit, ReadAnswerPdu(registerBytes)));
    }
    // A function-16 answer repeats address and count but not the data, so what was written has to
    // be checked in the recorded request.
    void AnswerWriteMultiple(std::uint16_t address, std::uint16_t count) {
        link_->ReplyWhole(RtuFrame(kUnit, EchoPdu(kWriteMultipleRegisters, address, count)));
    }
    // The function goes out with its high bit set, so 0x10 becomes 0x90, followed by the code.
    void AnswerException(std::uint8_t function, std::uint8_t code) {
        link_->ReplyWhole(RtuFrame(kUnit, ExceptionPdu(function, code)));
    }
};

TEST_F(TypedOperationsTest, ReadPairTakesTheFirstRegisterAsTheLowHalf) {
    AnswerRead({0x12, 0x34, 0x56, 0x78});
    std::uint32_t value = 0;

    EXPECT_EQ(master_.ReadPair(kUnit, kAddress, value, false), kResultSuccess);

    // The registers are 0x1234 and 0x5678, each high byte first; the second one becomes the upper
    // 16 bits.
    EXPECT_EQ(value, 0x56781234u);
    // Both halves are asked for in one request with count 2, not in two separate reads.
    EXPECT_EQ(link_->Writes()[0].bytes, RtuFrame(kUnit, EchoPdu(kReadInputRegisters, kAddress, 2)));
}

TEST_F(TypedOperationsTest, FailedReadLeavesTheValueAlone) {
    AnswerException(kReadInputRegisters, 2);
    // Recognisable starting values, so that even a zero or an empty string written on failure
    // would show.
    std::uint32_t value = 0xDEADBEEF;
    std::string text = "before";

    // An exception answer is returned as its own code, here 2.
    EXPECT_EQ(master_.ReadPair(kUnit, kAddress, value, false), 2);
    EXPECT_EQ(master_.ReadText(kUnit, kAddress, text, false), kResultNoAnswer);  // silent now

    EXPECT_EQ(value, 0xDEADBEEFu);
    EXPECT_EQ(text, "before");
}

TEST_F(TypedOperationsTest, WritePairSendsTheLowHalfFirst) {
    AnswerWriteMultiple(kAddress, 2);

    EXPECT_EQ(master_.WritePair(kUnit, kAddress, 0x56781234u, false), kResultSuccess);

    // 0x56781234 is split into the registers 0x1234 and 0x5678, the mirror image of ReadPair.
    EXPECT_EQ(WrittenData(link_->Writes()[0].bytes), Bytes({0x12, 0x34, 0x56, 0x78}));
}

struct TextCase {
    const char* name;
    std::string registerText;  // 16 bytes as the detector holds them
    std::string expected;
};

// The explicit length of 16 keeps the zeros inside the literals; built from a plain literal, the
// string would end at the first one. Bytes above 0x7F are expected back as they are, without
// conversion to another encoding.
const TextCase kTextCases[] = {
    {"CutAtFirstZero", std::string("KT-7 1.04\0junk!!", 16), "KT-7 1.04"},
    {"AllSixteenBytes", "0123456789ABCDEF", "0123456789ABCDEF"},
    {"EmptyWhenFirstByteIsZero", std::string(16, '\0'), ""},
    {"Cp1251BytesKept", std::string("\xC4\xE0\xF2\xF7\xE8\xEA\0\0\0\0\0\0\0\0\0\0", 16),
     "\xC4\xE0\xF2\xF7\xE8\xEA"},
};

class ReadTextTest : public TypedOperationsTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(ReadTextTest, TakesSixteenBytesUpToTheFirstZero) {
    AnswerRead(BytesOf(GetParam().registerText));
    // The old text must be replaced, not appended to; the case with an empty result also shows
    // that success clears it.
    std::string text = "old";

    EXPECT_EQ(master_.ReadText(kUnit, kAddress, text, false), kResultSuccess);
    EXPECT_EQ(text, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Texts, ReadTextTest, ::testing::ValuesIn(kTextCases), CaseName());

TEST_F(TypedOperationsTest, ImagesTravelUnchanged) {
    // Zeros and bytes with the high bit set, in both halves of a register, would reveal swapped
    // bytes, a cut at zero or a sign extension.
    const Bytes image = {0x01, 0x00, 0xFF, 0x7F, 0x80, 0x00};
    AnswerRead(image);
    AnswerWriteMultiple(kAddress, 3);
    // ReadImage receives a bare pointer, so the buffer must already hold two bytes per register,
    // here 6 for 3.
    Bytes readBack(image.size());

    EXPECT_EQ(master_.ReadImage(kUnit, kAddress, 3, readBack.data(), false), kResultSuccess);
    EXPECT_EQ(master_.WriteImage(kUnit, kAddress, 3, image.data(), false), kResultSuccess);

    EXPECT_EQ(readBack, image);
    // Index 1, because the read request was recorded as write 0.
    EXPECT_EQ(WrittenData(link_->Writes()[1].bytes), image);
}

TEST_F(TypedOperationsTest, WriteSingleSendsTheValueHighByteFirst) {
    // A function-6 answer is identical to its request, so the same frame serves as the scripted
    // answer and as the expected write.
    link_->ReplyWhole(RtuFrame(kUnit, EchoPdu(kWriteSingleRegister, kAddress, 0xBEEF)));

    EXPECT_EQ(master_.WriteSingle(kUnit, kAddress, 0xBEEF, false), kResultSuccess);
    EXPECT_EQ(link_->Writes()[0].bytes,
              RtuFrame(kUnit, EchoPdu(kWriteSingleRegister, kAddress, 0xBEEF)));
}

struct AccessCase {
    const char* name;
    bool unlock;
    std::string password;
    // Ten bytes for five registers: the flag 0 or 1 as a full register, high byte first, then
    // exactly eight password bytes, padded with zeros or cut.
    Bytes data;
};

const AccessCase kAccessCases[] = {
    {"UnlockShortPasswordIsZeroPadded", true, "1234", {0, 1, '1', '2', '3', '4', 0, 0, 0, 0}},
    {"LockWithEmptyPassword", false, "", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"EightCharactersFill", true, "abcdefgh", {0, 1, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'}},
    {"LongerPasswordIsCut", true, "abcdefghijk", {0, 1, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'}},
};

class AccessWriteTest : public TypedOperationsTest,
                        public ::testing::WithParamInterface<AccessCase> {};

TEST_P(AccessWriteTest, WritesFiveRegistersToTheAccessRegister) {
    const AccessCase& c = GetParam();
    AnswerWriteMultiple(ModbusMaster::kAccessRegister, 5);

    EXPECT_EQ(master_.AccessWrite(kUnit, c.unlock, c.password, false), kResultSuccess);

    // The first seven bytes are unit, function, register 0x090E, count 5 and byte count 10;
    // WrittenData starts right behind them.
    const Bytes& frame = link_->Writes()[0].bytes;
    EXPECT_EQ(Bytes(frame.begin(), frame.begin() + 7),
              Bytes({kUnit, kWriteMultipleRegisters, 0x09, 0x0E, 0x00, 0x05, 0x0A}));
    EXPECT_EQ(WrittenData(frame), c.data);
}

INSTANTIATE_TEST_SUITE_P(Passwords, AccessWriteTest, ::testing::ValuesIn(kAccessCases), CaseName());

// The write operations that are repeated while the detector acknowledges (exception 5).
struct RepeatedWrite {
    const char* name;
    // Tells the fixture which kind of answer to script; it has to match the function that the
    // write below really uses.
    std::uint8_t function;
    std::function<std::uint8_t(ModbusMaster&)> write;
};

// At namespace scope, so the lambdas below can use it without a capture. Its four bytes fill the
// two registers that WriteImage sends.
const std::uint8_t kImage[4] = {1, 2, 3, 4};

// The arguments are tied to AnswerSuccess: both multiple writes cover two registers at kAddress,
// and the single write sends 7. Change them together, or the echo no longer fits the request.
const RepeatedWrite kRepeatedWrites[] = {
    {"WritePair", kWriteMultipleRegisters,
     [](ModbusMaster& m) { return m.WritePair(kUnit, kAddress, 7, false); }},
    {"WriteImage", kWriteMultipleRegisters,
     [](ModbusMaster& m) { return m.WriteImage(kUnit, kAddress, 2, kImage, false); }},
    {"WriteSingle", kWriteSingleRegister,
     [](ModbusMaster& m) { return m.WriteSingle(kUnit, kAddress, 7, false); }},
};

class AcknowledgeTest : public TypedOperationsTest,
                        public ::testing::WithParamInterface<RepeatedWrite> {
  protected:
    void AnswerSuccess() {
        if (GetParam().function == kWriteSingleRegister) {
            link_->ReplyWhole(RtuFrame(kUnit, EchoPdu(kWriteSingleRegister, kAddress, 7)));
        } else {
            AnswerWriteMultiple(kAddress, 2);
        }
    }
    void AnswerAcknowledge(int times) {
        for (int i = 0; i < times; ++i) {
            AnswerException(GetParam().function, kResultAcknowledge);
        }
    }
};

TEST_P(AcknowledgeTest, WriteIsRepeatedEveryHundredMillisecondsUntilItSucceeds) {
    // Two acknowledges and one success account for the three writes expected below.
    AnswerAcknowledge(2);
    AnswerSuccess();

    EXPECT_EQ(GetParam().write(master_), kResultSuccess);

    // Each answer is read 100 ms after its write; the next write follows 100 ms later.
    EXPECT_EQ(link_->Writes().size(), 3u);
    EXPECT_EQ(link_->Writes()[1].atMs, 200);
    EXPECT_EQ(link_->Writes()[2].atMs, 400);
    // A repetition sends the same request again, byte for byte.
    EXPECT_EQ(link_->Writes()[0].bytes, link_->Writes()[2].bytes);
}

TEST_P(AcknowledgeTest, RepetitionIsBounded) {
    // More acknowledges than the master may use up, so the end comes from its own limit. If the
    // script ran out first, the result would be kResultNoAnswer.
    AnswerAcknowledge(ModbusMaster::kMaxAcknowledgeRepeats + 5);

    EXPECT_EQ(GetParam().write(master_), kResultAcknowledge);
    // The first write is not a repetition, hence the + 1.
    EXPECT_EQ(link_->Writes().size(),
              static_cast<std::size_t>(ModbusMaster::kMaxAcknowledgeRepeats) + 1);
}

TEST_P(AcknowledgeTest, StopEventEndsTheRepetition) {
    ManualResetEvent stop;
    // Gives the master's waits the stop event along with the virtual clock, so that setting the
    // event can cut a wait short.
    master_.SetWorkerTime(WorkerTime(clock_, &stop));
    link_->OnWrite([&stop](std::size_t index) {
        // The index counts from 0, so 2 is the third write.
        if (index == 2) {
            stop.Set();
        }
    });
    // Plenty of acknowledges remain queued, so the writes end because of the stop and not for lack
    // of answers.
    AnswerAcknowledge(10);

    // The stop comes with the third write: its wait for the answer ends at once, and nothing is
    // written again.
    EXPECT_EQ(GetParam().write(master_), kResultNoAnswer);
    EXPECT_EQ(link_->Writes().size(), 3u);
}

TEST_P(AcknowledgeTest, OtherExceptionsAreNotRepeated) {
    // Any code other than 5 would do here; it must come back unchanged after a single write.
    AnswerException(GetParam().function, 4);

    EXPECT_EQ(GetParam().write(master_), 4);
    EXPECT_EQ(link_->Writes().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(WriteOperations, AcknowledgeTest, ::testing::ValuesIn(kRepeatedWrites),
                         CaseName());

TEST_F(TypedOperationsTest, AcknowledgeIsReturnedByTransactAndByTheAccessWrite) {
    AnswerException(kWriteMultipleRegisters, kResultAcknowledge);
    AnswerException(kWriteMultipleRegisters, kResultAcknowledge);

    // Even with attempts enabled by the final true, an exception counts as an answer, so each of
    // the two calls writes once. Repeating on an acknowledge belongs to the other typed writes,
    // not to Transact or AccessWrite.
    EXPECT_EQ(master_.Transact(kUnit, kWriteMultipleRegisters, kAddress, 2, kImage, nullptr, true),
              kResultAcknowledge);
    EXPECT_EQ(master_.AccessWrite(kUnit, true, "1234", true), kResultAcknowledge);
    EXPECT_EQ(link_->Writes().size(), 2u);
}

}  // namespace
}  // namespace kavrim::test
