// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/sensorproto/SensorCommandSet.h"

namespace kavrim {
namespace {

// The answer's rest as `count` values: the whole rest for one, the field split for more.
bool TakeValues(const std::string& rest, std::size_t count, SensorReply& reply) {
    // A count of 0 is taken as 1, so front() is always valid. The size set here also tells
    // SplitFields how many fields to look for.
    reply.values.assign(count == 0 ? 1 : count, std::string());
    if (reply.values.size() == 1) {
        reply.values.front() = rest;
        return true;
    }
    return SplitFields(rest, reply.values);
}

}  // namespace

bool SensorCommandSet::Read(const SensorRead& read, bool retry, SensorReply& reply) {
    // Cleared first so that a reused reply does not carry the error flag or values of an earlier
    // command.
    reply = SensorReply();
    const std::string request = ReadRequest(read.parameter);
    std::string rest;
    if (read.withError) {
        if (!master_.QueryTextOrError(request, AnswerPrefix(read.parameter),
                                      ErrorPrefix(read.parameter), rest, reply.error, retry)) {
            return false;
        }
        // Fault flags are not split: they become the single value even for a parameter read with
        // three values, such as DW.
        if (reply.error) {
            reply.values = {rest};
            return true;
        }
    } else if (!master_.QueryText(request, AnswerPrefix(read.parameter), rest, retry)) {
        return false;
    }
    return TakeValues(rest, read.values, reply);
}

bool SensorCommandSet::Write(const SensorWrite& write, std::string_view accessCode,
                             std::span<const std::string> values, bool retry, SensorReply& reply) {
    reply = SensorReply();
    // A wrong number of values is refused before anything is sent.
    if (values.size() != write.valuesSent) {
        return false;
    }
    const std::optional<std::string> request = ChangeRequest(write.parameter, accessCode, values);
    std::string rest;
    // The request is tested first, so a read-only parameter or an empty argument ends here without
    // a query and without dereferencing an empty optional.
    if (!request || !master_.QueryText(*request, AnswerPrefix(write.parameter), rest, retry)) {
        return false;
    }
    return TakeValues(rest, write.valuesAnswered, reply);
}

bool SensorCommandSet::Identify(bool retry, std::uint8_t& unit) {
    std::string value;
    if (!master_.QueryText(kIdentifyRequest, kIdentifyAnswer, value, retry)) {
        return false;
    }
    // On failure the caller's unit keeps its old value; it is assigned only after the number has
    // been parsed.
    const std::optional<std::uint8_t> number = ParseUnitNumber(value);
    if (!number) {
        return false;
    }
    unit = *number;
    return true;
}

bool SensorCommandSet::SwitchPassThrough(bool on, bool retry) {
    std::string ignored;
    return master_.QueryText(PassThroughRequest(on), kPassThroughAnswer, ignored, retry);
}

bool SensorCommandSet::SelectChannel(std::string_view accessCode, int channel, bool retry) {
    std::string ignored;
    return master_.QueryText(ChannelSelectRequest(accessCode, channel), kChannelSelectAnswer,
                             ignored, retry);
}

bool SensorCommandSet::ReadModuleData(bool retry, ModuleData& data) {
    std::string rest;
    if (!master_.QueryText(kModuleDataRequest, kModuleDataAnswer, rest, retry)) {
        data = ModuleData();
        return false;
    }
    data = ParseModuleData(rest);
    return true;
}

bool SensorCommandSet::ReadIntlogLine(std::string_view accessCode, bool retry, IntlogLine& line,
                                      bool* answered) {
    line = IntlogLine();
    const std::optional<std::string> request = IntlogLineRequest(accessCode);
    // Without an access code there is no request, the query is skipped and `answered` becomes
    // false.
    std::string text;
    // An empty prefix takes every answer line.
    const bool ok = request && master_.QueryText(*request, "", text, retry);
    if (answered != nullptr) {
        *answered = ok;
    }
    if (!ok) {
        return false;
    }
    // `answered` is already set here, so false from the method with `answered` true means the end
    // of the log, not a silent link.
    const std::optional<IntlogLine> split = SplitIntlogLine(text);
    if (!split) {
        return false;
    }
    line = *split;
    return true;
}

// Loading and saving expect the same answer prefix, so the answer does not show which of the two
// was done.
bool SensorCommandSet::LoadFactorySettings(std::string_view manufacturerPassword, bool retry) {
    std::string ignored;
    return master_.QueryText(FactoryLoadRequest(manufacturerPassword), kFactoryAnswer, ignored,
                             retry);
}

bool SensorCommandSet::SaveFactorySettings(std::string_view accessCode, bool retry) {
    std::string ignored;
    return master_.QueryText(FactorySaveRequest(accessCode), kFactoryAnswer, ignored, retry);
}

}  // namespace kavrim
