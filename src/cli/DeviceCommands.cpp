// SPDX-License-Identifier: GPL-3.0-or-later
#include <cerrno>
#include <cstring>
#include <ostream>

#include "cli/DeviceJson.h"
#include "cli/EngineCommands.h"
#include "cli/EngineSession.h"
#include "cli/ExitCode.h"
#include "cli/JsonOutput.h"
#include "core/device/DeviceProfileFromState.h"
#include "core/journals/JournalTime.h"
#include "core/settings/ProfileFile.h"

namespace kavrim::cli {
namespace {

// Reads the detector's parameters; false with the exit code when it did not work.
bool ReadDevice(CommandContext& context, EngineSession& session, DeviceState& state, int& exit) {
    if (!session.Open(context.link, context.trace)) {
        exit = kExitLinkFailed;
        return false;
    }
    const auto outcome = session.Run([](Engine& engine) { return engine.ReadDeviceParameters(); });
    if (outcome != EngineSession::Outcome::kCompleted) {
        exit = session.Report(outcome, "reading the detector");
        return false;
    }
    state = session.GetEngine().CopyDeviceState();
    return true;
}

// Strings are taken out bare because dump() would put them in quotes; null, an item that was not
// valid, becomes "?".
std::string Text(const Json& value) {
    if (value.is_null()) {
        return "?";
    }
    return value.is_string() ? value.get<std::string>() : value.dump();
}

// "key: value" lines; nested objects as "section.key"; times in local time.
void PrintReadable(std::ostream& out, const Json& json, const std::string& prefix = "") {
    for (const auto& [key, value] : json.items()) {
        if (value.is_object()) {
            PrintReadable(out, value, prefix + key + ".");
            continue;
        }
        std::string text = Text(value);
        // The number test leaves an unread time as "?", since get would throw on null.
        if ((key == "clock" || key == "verification_date") && value.is_number()) {
            text = FormatJournalTime(value.get<std::uint32_t>());
        }
        out << prefix << key << ": " << text << '\n';
    }
}

// --json carries the times as ISO 8601: the clock in local time with its offset, the
// verification date as a date.
Json WithIsoTimes(Json json) {
    if (json["clock"].is_number()) {
        json["clock"] = TimeJson(json["clock"].get<std::time_t>());
    }
    if (json["verification_date"].is_number()) {
        json["verification_date"] = IsoDate(json["verification_date"].get<std::time_t>());
    }
    return json;
}

// What was read as a profile in the page's format, every detector group checked and no sensor
// write asked for: written back with "device write", it leaves the detector as it was.
bool SaveReadProfile(CommandContext& context, const std::string& path, const DeviceState& state) {
    ParameterProfile profile;
    profile.wrSensor = false;
    profile.wrModbus = false;
    profile.deviceGroups.fill(true);
    profile.device = DeviceProfileFromState(state);
    if (!SaveProfileFile(path, profile)) {
        PrintError(context.err, "cannot write '" + path + "': " + std::strerror(errno));
        return false;
    }
    return true;
}

}  // namespace

int RunIdentify(CommandContext& context, const CommandArgs& options) {
    EngineSession session(context.err);
    DeviceState state;
    int exit = kExitOk;
    if (!ReadDevice(context, session, state, exit)) {
        return exit;
    }
    const Json json = DeviceStateJson(state, false);
    if (options.Has("--json")) {
        Json identity = Json::object();
        for (const char* key : {"identifier", "firmware_version", "module_firmware_version",
                                "serial_number", "dev_eui"}) {
            identity[key] = json[key];
        }
        PrintJson(context.out, identity);
        return kExitOk;
    }
    for (const char* key : {"identifier", "firmware_version", "module_firmware_version",
                            "serial_number", "dev_eui"}) {
        context.out << key << ": " << Text(json[key]) << '\n';
    }
    return kExitOk;
}

int RunDeviceRead(CommandContext& context, const CommandArgs& options) {
    EngineSession session(context.err);
    DeviceState state;
    int exit = kExitOk;
    if (!ReadDevice(context, session, state, exit)) {
        return exit;
    }
    if (const auto path = options.Value("--save-profile")) {
        if (!SaveReadProfile(context, *path, state)) {
            return kExitFileNotWritten;
        }
    }
    const Json json = DeviceStateJson(state, options.Has("--show-secrets"));
    if (options.Has("--json")) {
        PrintJson(context.out, WithIsoTimes(json));
    } else {
        PrintReadable(context.out, json);
    }
    return kExitOk;
}

}  // namespace kavrim::cli
