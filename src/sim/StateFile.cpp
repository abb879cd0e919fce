// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/StateFile.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include "sim/StateJson.h"

namespace kavrim::sim {
namespace {

using state::Json;
using state::Problem;

// Builds a DetectorSetup from JSON text or a file. ReadParsed() looks up each top-level key in
// kTopLevelKeys and calls the reader paired with it, which checks the value and stores it; larger
// blocks go to readers in the state namespace. A problem travels back as text, gaining the key and
// then the file path on its way out. The Load functions hand the setup to the detector only after
// the whole state has been read without a problem.
constexpr std::int64_t kMaxModbusAddress = 247;
// The largest unsigned 32-bit number, so a checked date fits the 32-bit field it is cast to.
constexpr std::int64_t kMaxSeconds = 0xFFFFFFFF;
constexpr std::int64_t kMaxClockOffset = 0xFFFFFFFF;
constexpr std::int64_t kMaxClearDurationMs = 600'000;

Problem ReadModbusAddress(const Json& value, DetectorSetup& setup) {
    std::int64_t address = 0;
    // The reader's own message is replaced by one fixed text. The limit of 247 also makes the cast
    // to one byte lossless.
    if (state::IntegerIn(value, 1, kMaxModbusAddress, address)) {
        return std::string("must be 1..247");
    }
    setup.modbusAddress = static_cast<std::uint8_t>(address);
    return std::nullopt;
}

Problem ReadSeed(const Json& value, DetectorSetup& setup) {
    std::int64_t seed = 0;
    // The number is read as a signed 64-bit value, so seeds from 2^63 upwards are refused although
    // the field is unsigned.
    if (Problem problem =
            state::IntegerIn(value, 0, std::numeric_limits<std::int64_t>::max(), seed)) {
        return problem;
    }
    setup.seed = static_cast<std::uint64_t>(seed);
    return std::nullopt;
}

constexpr std::size_t kMaxPasswordLength = 64;

// Shared by the three passwords. The text is read into a local first, so on a problem the optional
// keeps what it had.
Problem ReadPassword(const Json& value, std::optional<std::string>& password) {
    std::string text;
    if (Problem problem = state::TextOf(value, kMaxPasswordLength, text)) {
        return problem;
    }
    password = text;
    return std::nullopt;
}

Problem ReadDevicePassword(const Json& value, DetectorSetup& setup) {
    return ReadPassword(value, setup.devicePassword);
}

Problem ReadCalibrationPassword(const Json& value, DetectorSetup& setup) {
    return ReadPassword(value, setup.calibrationPassword);
}

Problem ReadManufacturerPassword(const Json& value, DetectorSetup& setup) {
    return ReadPassword(value, setup.manufacturerPassword);
}

Problem ReadUnlocked(const Json& value, DetectorSetup& setup) {
    return state::BooleanOf(value, setup.unlocked);
}

Problem ReadFixedTime(const Json& value, DetectorSetup& setup) {
    std::int64_t seconds = 0;
    if (Problem problem = state::IntegerIn(value, 0, kMaxSeconds, seconds)) {
        return problem;
    }
    // Multiplied in 64 bits: the largest value, 4,294,967,295 s, would overflow 32 bits as
    // milliseconds.
    setup.fixedTimeMs = seconds * 1000;
    return std::nullopt;
}

Problem ReadClockOffset(const Json& value, DetectorSetup& setup) {
    // The offset may be negative, which sets it apart from the other times here.
    return state::IntegerIn(value, -kMaxClockOffset, kMaxClockOffset, setup.clockOffsetSeconds);
}

Problem ReadFirmwareVersion(const Json& value, DetectorSetup& setup) {
    return state::TextOf(value, kVersionTextLength, setup.identity.firmwareVersion);
}

Problem ReadModuleFirmwareVersion(const Json& value, DetectorSetup& setup) {
    return state::TextOf(value, kVersionTextLength, setup.identity.moduleFirmwareVersion);
}

Problem ReadSerialNumber(const Json& value, DetectorSetup& setup) {
    return state::TextOf(value, kSerialNumberLength, setup.identity.serialNumber);
}

Problem ReadVerificationDate(const Json& value, DetectorSetup& setup) {
    std::int64_t date = 0;
    if (Problem problem = state::IntegerIn(value, 0, kMaxSeconds, date)) {
        return problem;
    }
    setup.identity.verificationDate = static_cast<std::uint32_t>(date);
    return std::nullopt;
}

Problem ReadDevEui(const Json& value, DetectorSetup& setup) {
    std::vector<std::uint8_t> bytes;
    if (Problem problem = state::HexBytesOf(value, bytes)) {
        return problem;
    }
    // Must come before the copy, since `eui` has a fixed size and a longer input would be written
    // past its end.
    if (bytes.size() != kDevEuiBytes) {
        return std::string("must be 16 hex digits");
    }
    DevEui eui{};
    std::copy(bytes.begin(), bytes.end(), eui.begin());
    setup.identity.devEui = eui;
    return std::nullopt;
}

Problem ReadClearDuration(const Json& value, DetectorSetup& setup) {
    std::int64_t ms = 0;
    if (Problem problem = state::IntegerIn(value, 0, kMaxClearDurationMs, ms)) {
        return problem;
    }
    setup.clearDurationMs = static_cast<std::uint32_t>(ms);
    return std::nullopt;
}

// Every reader has this one signature, including those from the state namespace, so a plain
// function pointer is enough and the table can be constexpr.
struct TopLevelKey {
    const char* key;
    Problem (*read)(const Json& value, DetectorSetup& setup);
};

// A new top-level key needs a reader and a row here; a key without a row is refused by
// ReadParsed(). Keys must be unique, as the search keeps the last match.
constexpr TopLevelKey kTopLevelKeys[] = {
    {"modbus_address", ReadModbusAddress},
    {"seed", ReadSeed},
    {"device_password", ReadDevicePassword},
    {"unlocked", ReadUnlocked},
    {"calibration_password", ReadCalibrationPassword},
    {"manufacturer_password", ReadManufacturerPassword},
    {"fixed_time", ReadFixedTime},
    {"clock_offset", ReadClockOffset},
    {"firmware_version", ReadFirmwareVersion},
    {"module_firmware_version", ReadModuleFirmwareVersion},
    {"serial_number", ReadSerialNumber},
    {"verification_date", ReadVerificationDate},
    {"dev_eui", ReadDevEui},
    {"common", state::ReadCommonBlock},
    {"communication", state::ReadCommunicationBlock},
    {"lorawan", state::ReadLoRaWanBlock},
    {"channels", state::ReadChannels},
    {"environment", state::ReadEnvironment},
    {"position", state::ReadPosition},
    {"event_journal", state::ReadEventJournal},
    {"measurement_journal", state::ReadMeJournal},
    {"clear_duration_ms", ReadClearDuration},
    {"input_registers", state::ReadStoredRegisters},
};

Problem ReadParsed(const Json& json, DetectorSetup& setup) {
    if (!json.is_object()) {
        return std::string("the state must be a JSON object");
    }
    for (const auto& [key, value] : json.items()) {
        if (state::IsComment(key)) {
            continue;
        }
        const TopLevelKey* known = nullptr;
        for (const TopLevelKey& candidate : kTopLevelKeys) {
            known = key == candidate.key ? &candidate : known;
        }
        if (known == nullptr) {
            // Refused rather than ignored, so a misspelt key does not silently leave a default in
            // force.
            return "unknown key '" + key + "'";
        }
        if (Problem problem = known->read(value, setup)) {
            // A list reader's problem starts with its index and is joined directly, giving
            // "channels[2]: ...", while others get a colon, as in "seed: ...". front() needs a
            // text that is not empty.
            return key + (problem->front() == '[' ? "" : ": ") + *problem;
        }
    }
    return std::nullopt;
}

std::optional<std::string> ReadFileText(const std::string& path, std::string& text) {
    // Binary mode keeps the bytes as they are in the file, so offsets in error messages match it.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return "state file '" + path + "': cannot be read";
    }
    std::ostringstream content;
    content << in.rdbuf();
    text = content.str();
    return std::nullopt;
}

}  // namespace

// Reads the text into `setup` without letting an exception out. After a problem the setup may be
// partly filled and should be discarded.
std::optional<std::string> ReadState(std::string_view json, DetectorSetup& setup) {
    // The JSON reader takes a NUL byte for the end of its input and would ignore what follows.
    if (const std::size_t nul = json.find('\0'); nul != std::string_view::npos) {
        return "not valid JSON (a NUL byte at offset " + std::to_string(nul) + ")";
    }
    try {
        // parse_error derives from std::exception and handlers are tried in order, so its handler
        // has to come first to give syntax errors their own message.
        return ReadParsed(Json::parse(json), setup);
    } catch (const Json::parse_error& e) {
        return std::string("not valid JSON (") + e.what() + ")";
    } catch (const std::exception& e) {
        // Every access above checks its type first; this only keeps a surprise from escaping.
        return std::string("unreadable state: ") + e.what();
    }
}

std::optional<std::string> ReadStateFile(const std::string& path, DetectorSetup& setup) {
    std::string text;
    if (std::optional<std::string> problem = ReadFileText(path, text)) {
        // Passed on as it is, because ReadFileText() has already named the file; problems from
        // ReadState() get the path added below.
        return problem;
    }
    if (std::optional<std::string> problem = ReadState(text, setup)) {
        return "state file '" + path + "': " + *problem;
    }
    return std::nullopt;
}

std::optional<std::string> LoadState(std::string_view json, SimDetector& detector) {
    // A fresh setup for each load, so nothing from an earlier state file carries over into it.
    DetectorSetup setup;
    if (std::optional<std::string> problem = ReadState(json, setup)) {
        return problem;
    }
    // Reached only without a problem, so a bad state leaves the detector as it was.
    detector.Configure(setup);
    return std::nullopt;
}

// Same rule as LoadState(): a file that cannot be opened or read as a state returns before
// Configure().
std::optional<std::string> LoadStateFile(const std::string& path, SimDetector& detector) {
    DetectorSetup setup;
    if (std::optional<std::string> problem = ReadStateFile(path, setup)) {
        return problem;
    }
    detector.Configure(setup);
    return std::nullopt;
}

}  // namespace kavrim::sim
