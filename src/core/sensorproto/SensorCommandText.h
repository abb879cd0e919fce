// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/sensorproto/SensorParameters.h"

namespace kavrim {

// The command lines of the text protocol and the reading of their answers, without the link.
// A request is "@", a two-letter verb, a two-character code and, with arguments, one space and
// the arguments separated by commas. The link adds and removes CR LF.

// Verbs of the parameter commands.
inline constexpr std::string_view kReadVerb = "RR";
inline constexpr std::string_view kAnswerVerb = "RA";
inline constexpr std::string_view kWriteVerb = "WC";
inline constexpr std::string_view kCalibrateVerb = "CS";
inline constexpr std::string_view kErrorVerb = "ER";
// What follows the code in an error answer, before the fault flags.
inline constexpr std::string_view kErrorAnswerCode = " 63,";

// The detector's own commands and the service commands of the modules.
inline constexpr std::string_view kIdentifyRequest = "@IRID";
inline constexpr std::string_view kIdentifyAnswer = "@IAID";
inline constexpr std::string_view kPassThroughRequest = "@IWSW";
inline constexpr std::string_view kPassThroughAnswer = "@IASW";
inline constexpr std::string_view kChannelSelectRequest = "@MWSW";
inline constexpr std::string_view kChannelSelectAnswer = "@RASW";
inline constexpr std::string_view kModuleDataRequest = "@MRDF";
inline constexpr std::string_view kModuleDataAnswer = "@MADF";
inline constexpr std::string_view kIntlogLineRequest = "@WCL1";
inline constexpr std::string_view kFactoryLoadRequest = "@WMMC";
inline constexpr std::string_view kFactorySaveRequest = "@CSMC";
inline constexpr std::string_view kFactoryAnswer = "@RAMC";
// The one argument of the trigger commands ("@WCL1", "@WMMC", "@CSMC", "@CSBB").
inline constexpr std::string_view kTrigger = "1";

// "@RRDT", "@RRK3".
std::string ReadRequest(SensorParameter parameter);
// "@RADT": the answer to a read, a write and a calibration alike.
std::string AnswerPrefix(SensorParameter parameter);
// "@ERDT 63,".
std::string ErrorPrefix(SensorParameter parameter);

// "<command> <access code>,<value>,<value>...". Nothing when the access code or any value is
// empty, or there is no value: such a command is never sent.
std::optional<std::string> ProtectedRequest(std::string_view command, std::string_view accessCode,
                                            std::span<const std::string> values);
// The "@WC" or "@CS" command of the parameter (its write verb) with the access code and values;
// nothing for a read-only parameter or when ProtectedRequest gives nothing.
std::optional<std::string> ChangeRequest(SensorParameter parameter, std::string_view accessCode,
                                         std::span<const std::string> values);

// "@IWSW 1" / "@IWSW 0".
std::string PassThroughRequest(bool on);
// "@MWSW <access code>,<channel>": sent even with an empty access code.
std::string ChannelSelectRequest(std::string_view accessCode, int channel);
// "@WMMC <manufacturer password>,1" and "@CSMC <access code>,1": sent even when empty.
std::string FactoryLoadRequest(std::string_view manufacturerPassword);
std::string FactorySaveRequest(std::string_view accessCode);
// "@WCL1 <access code>,1"; nothing with an empty access code.
std::optional<std::string> IntlogLineRequest(std::string_view accessCode);

// The field split of an answer of out.size() values (the rest after the prefix, trimmed). For
// every value but the last: the first comma of the remaining text; none, or at its very start,
// fails the split; else the value is the text before it, trimmed, and the remaining text starts
// after it. The last value is all the rest, trimmed, commas included. On failure the values
// found so far are kept and the others emptied.
bool SplitFields(std::string_view text, std::span<std::string> out);

// "@IRID": the detector's unit number from the leading decimal digits of the value (none gives
// 0), as 8 bits; nothing for an empty value.
std::optional<std::uint8_t> ParseUnitNumber(std::string_view value);

// "@MRDF": serial numbers and values of up to twelve measuring channels of the module. An
// absent item ("NS", "ND" in any letter case, or missing) is empty.
inline constexpr std::size_t kModuleDataChannels = 12;
struct ModuleData {
    std::array<std::string, kModuleDataChannels> serials;
    std::array<std::string, kModuleDataChannels> values;
};
// The rest of the answer is split at every comma; the first item is skipped, then pairs.
ModuleData ParseModuleData(std::string_view value);

// One line of the sensor's internal log ("@WCL1"): up to three values cut at semicolons.
struct IntlogLine {
    std::array<std::string, 3> values;
};
// The whole answer line. Nothing when, trimmed, it is empty or starts with "@" (the end of the
// log). A ";" counts only after the first character of the text it cuts; value 3 ends at the
// next such ";" (the rest is dropped); each value is trimmed.
std::optional<IntlogLine> SplitIntlogLine(std::string_view line);

}  // namespace kavrim
