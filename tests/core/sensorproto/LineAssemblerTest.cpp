// SPDX-License-Identifier: GPL-3.0-or-later
// Recognising one answer line in the bytes of an attempt.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../CaseName.h"
#include "core/sensorproto/LineAssembler.h"

namespace kavrim::test {
namespace {

using test::PrintTo;

// Feeds pieces of bytes to a LineAssembler and checks when it reports a finished line and what
// text it then gives. Each case appends its pieces in order to a fresh assembler over its own
// storage, then asks for the line. A line counts only while CR LF are the last bytes held, so the
// same bytes can stop being a line when more arrive.
struct LineCase {
    const char* name;
    std::vector<std::string> pieces;
    bool hasLine;
    std::string line;  // with hasLine
};

// The limit is 256 bytes with CR LF included: 254 characters plus 2 just fit, while after 255
// characters only the CR finds room and the line never ends.
const std::vector<LineCase> kLineCases = {
    {"CrLfAloneIsNoLine", {"\r\n"}, false, ""},
    {"OneCharacterIsALine", {"x\r\n"}, true, "x"},
    {"PiecesAreJoined", {"@RA", "AV 1", "\r", "\n"}, true, "@RAAV 1"},
    {"LineFeedAloneDoesNotEndALine", {"@RAAV 1\n"}, false, ""},
    {"CarriageReturnAloneDoesNotEndALine", {"@RAAV 1\r"}, false, ""},
    {"BytesAfterCrLfHideTheLine", {"@RAXX 1\r\n", "@RA"}, false, ""},
    {"TwoLinesFormOne", {"@RAXX 1\r\n@RAAV 2\r\n"}, true, "@RAXX 1\r\n@RAAV 2"},
    {"ZeroByteCutsTheText", {std::string("@RAAV 1\0junk\r\n", 14)}, true, "@RAAV 1"},
    {"ZeroFirstGivesAnEmptyText", {std::string("\0@RAAV\r\n", 8)}, true, ""},
    {"Longest", {std::string(254, 'a') + "\r\n"}, true, std::string(254, 'a')},
    {"OneTooLongNeverEnds", {std::string(255, 'a') + "\r\n"}, false, ""},
    {"OneTooLongInPieces", {std::string(200, 'a'), std::string(55, 'a'), "\r\n"}, false, ""},
};

class LineAssemblerTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineAssemblerTest, RecognisesTheLine) {
    std::vector<std::uint8_t> storage;
    LineAssembler assembler(storage);
    for (const std::string& piece : GetParam().pieces) {
        assembler.Append(reinterpret_cast<const std::uint8_t*>(piece.data()), piece.size());
    }

    EXPECT_LE(assembler.Held(), LineAssembler::kCapacity);
    EXPECT_EQ(assembler.HasLine(), GetParam().hasLine);
    EXPECT_EQ(assembler.Line(), GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(Lines, LineAssemblerTest, ::testing::ValuesIn(kLineCases), CaseName());

TEST(LineAssemblerCapacityTest, HoldsAtMost256BytesWhateverIsOffered) {
    std::vector<std::uint8_t> storage;
    LineAssembler assembler(storage);
    const std::vector<std::uint8_t> flood(1000, 'x');

    // Of the 1000 bytes offered 256 are kept, and the surplus is dropped without an error.
    assembler.Append(flood.data(), flood.size());
    EXPECT_EQ(assembler.Held(), LineAssembler::kCapacity);
    EXPECT_EQ(assembler.Room(), 0u);

    std::uint8_t* tail = assembler.BeginAppend();
    (void)tail;
    // With no room left, the 50 must be cut to 0, or Held would count bytes beyond the store.
    assembler.Commit(50);  // a read that claims more than there was room for
    EXPECT_EQ(assembler.Held(), LineAssembler::kCapacity);
}

}  // namespace
}  // namespace kavrim::test
