// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/sensorproto/SensorCommandText.h"

#include "core/base/NumberText.h"

namespace kavrim {
namespace {

std::string Command(std::string_view verb, SensorParameter parameter) {
    std::string text = "@";
    text += verb;
    text += CodeOf(parameter);
    return text;
}

// "<command> <first>,<second>".
std::string WithArguments(std::string_view command, std::string_view first,
                          std::string_view second) {
    std::string text(command);
    text += ' ';
    text += first;
    text += ',';
    text += second;
    return text;
}

}  // namespace

std::string ReadRequest(SensorParameter parameter) {
    return Command(kReadVerb, parameter);
}

std::string AnswerPrefix(SensorParameter parameter) {
    return Command(kAnswerVerb, parameter);
}

std::string ErrorPrefix(SensorParameter parameter) {
    // The constant brings its own leading space and closing comma, so the text after the full
    // prefix is the fault flags alone.
    return Command(kErrorVerb, parameter) + std::string(kErrorAnswerCode);
}

std::optional<std::string> ProtectedRequest(std::string_view command, std::string_view accessCode,
                                            std::span<const std::string> values) {
    if (accessCode.empty() || values.empty()) {
        return std::nullopt;
    }
    std::string text(command);
    text += ' ';
    text += accessCode;
    for (const std::string& value : values) {
        // An empty value in any position discards the text built so far, so no partial command is
        // returned.
        if (value.empty()) {
            return std::nullopt;
        }
        text += ',';
        text += value;
    }
    return text;
}

std::optional<std::string> ChangeRequest(SensorParameter parameter, std::string_view accessCode,
                                         std::span<const std::string> values) {
    // The verb comes from the parameter table: K0 goes out as "@WCK0", C1 as "@CSC1", and DT,
    // which has no write verb, reaches the empty return.
    switch (InfoOf(parameter).writeVerb) {
        case SensorWriteVerb::kWrite:
            return ProtectedRequest(Command(kWriteVerb, parameter), accessCode, values);
        case SensorWriteVerb::kCalibrate:
            return ProtectedRequest(Command(kCalibrateVerb, parameter), accessCode, values);
        case SensorWriteVerb::kNone:
            break;
    }
    return std::nullopt;
}

std::string PassThroughRequest(bool on) {
    return std::string(kPassThroughRequest) + (on ? " 1" : " 0");
}

std::string ChannelSelectRequest(std::string_view accessCode, int channel) {
    return WithArguments(kChannelSelectRequest, accessCode, std::to_string(channel));
}

std::string FactoryLoadRequest(std::string_view manufacturerPassword) {
    return WithArguments(kFactoryLoadRequest, manufacturerPassword, kTrigger);
}

std::string FactorySaveRequest(std::string_view accessCode) {
    return WithArguments(kFactorySaveRequest, accessCode, kTrigger);
}

std::optional<std::string> IntlogLineRequest(std::string_view accessCode) {
    // Checked here because WithArguments would otherwise build "@WCL1 ,1".
    if (accessCode.empty()) {
        return std::nullopt;
    }
    return WithArguments(kIntlogLineRequest, accessCode, kTrigger);
}

bool SplitFields(std::string_view text, std::span<std::string> out) {
    // Emptied up front, so that after a failed split the fields not reached hold no old text.
    for (std::string& value : out) {
        value.clear();
    }
    if (out.empty()) {
        return false;
    }
    // Cuts all fields but the last. With three outputs, "1, 2,3,4" gives "1", "2" and "3,4".
    for (std::size_t i = 0; i + 1 < out.size(); ++i) {
        const std::size_t comma = text.find(',');
        // Only a comma at the very start fails; in " ,5" the comma is at position 1, so the first
        // field is accepted and trimmed to an empty text.
        if (comma == std::string_view::npos || comma == 0) {
            return false;
        }
        out[i] = std::string(TrimSpace(text.substr(0, comma)));
        text.remove_prefix(comma + 1);
    }
    out.back() = std::string(TrimSpace(text));
    return true;
}

std::optional<std::uint8_t> ParseUnitNumber(std::string_view value) {
    if (value.empty()) {
        return std::nullopt;
    }
    std::uint32_t number = 0;
    for (const char c : value) {
        if (c < '0' || c > '9') {
            break;
        }
        number = number * 10 + static_cast<std::uint32_t>(c - '0');  // wraps; the low 8 bits count
    }
    // Keeps the low 8 bits: "300" gives 300 - 256 = 44. "12A" stops at the letter and gives 12.
    return static_cast<std::uint8_t>(number);
}

ModuleData ParseModuleData(std::string_view value) {
    ModuleData data;
    std::size_t item = 0;
    std::size_t start = 0;
    // start equals the size after a closing comma or for an empty value; substr still accepts that
    // position and yields one empty item.
    while (start <= value.size()) {
        const std::size_t comma = value.find(',', start);
        const std::size_t end = comma == std::string_view::npos ? value.size() : comma;
        const std::string_view text = TrimSpace(value.substr(start, end - start));
        if (item >= 1) {
            // Items 1 and 2 are the serial and value of channel 0, items 3 and 4 those of channel
            // 1. Item 25 gives channel 12, past the arrays, and ends the parsing.
            const std::size_t channel = (item - 1) / 2;
            if (channel >= kModuleDataChannels) {
                break;
            }
            const bool serial = (item - 1) % 2 == 0;
            // A placeholder counts only in its own position: "ND" in a serial's place is stored as
            // text.
            if (!EqualIgnoringAsciiCase(text, serial ? "NS" : "ND")) {
                (serial ? data.serials : data.values)[channel] = std::string(text);
            }
        }
        ++item;
        if (comma == std::string_view::npos) {
            break;
        }
        start = comma + 1;
    }
    return data;
}

std::optional<IntlogLine> SplitIntlogLine(std::string_view line) {
    std::string_view rest = TrimSpace(line);
    if (rest.empty() || rest.front() == '@') {
        return std::nullopt;
    }
    IntlogLine result;
    // Values 1 and 2 end at a ";" after the first character of what is left; without one, the
    // value is all that is left and there is no further value.
    for (std::size_t i = 0; i < 2; ++i) {
        // Searching from position 1 keeps a leading ";" in the value: "5;;7" is cut once, into "5"
        // and ";7".
        const std::size_t cut = rest.find(';', 1);
        if (cut == std::string_view::npos) {
            result.values[i] = std::string(TrimSpace(rest));
            return result.values[0].empty() ? std::nullopt : std::optional(result);
        }
        result.values[i] = std::string(TrimSpace(rest.substr(0, cut)));
        rest.remove_prefix(cut + 1);
    }
    // Without a further ";" find gives npos and substr takes everything left; "1;2;3;4" gives "3"
    // here and drops "4".
    result.values[2] = std::string(TrimSpace(rest.substr(0, rest.find(';', 1))));
    return result.values[0].empty() ? std::nullopt : std::optional(result);
}

}  // namespace kavrim
