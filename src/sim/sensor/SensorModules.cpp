// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/sensor/SensorModules.h"

#include <cmath>
#include <cstdlib>
#include <utility>

#include "core/base/ByteOrder.h"
#include "core/base/DefaultsFile.h"
#include "sim/SimDetector.h"

namespace kavrim::sim {
namespace {

// Connects the detector's pass-through to the sensor modules of its channels. For each text line,
// Addressed finds the module from the detector's live settings and channel mask, SurroundingsOf
// gathers time, air and gas for that moment, and the module forms the answer. The answer's delay
// is kept aside until TakeAnswerDelayMs collects it, so it must be taken before the next line
// arrives. The detector's models are held by reference and must outlive this object.
constexpr double kAirTemperature = 21;  // when the detector has no air values
constexpr double kAirHumidity = 45;

// A configured password wins even when it is empty, whereas an empty environment variable counts
// as not set.
std::string Resolve(const std::optional<std::string>& configured, const char* variable,
                    const char* key) {
    if (configured) {
        return *configured;
    }
    if (const char* fromEnvironment = std::getenv(variable);
        fromEnvironment != nullptr && *fromEnvironment != '\0') {
        return fromEnvironment;
    }
    return Defaults().ReadString("Words", key, "");
}

// Reads four little-endian bytes at the offset as a float. NaN and infinity mean no usable value
// and give the fallback.
double FloatOr(const EnvironmentImage& image, std::size_t offset, double fallback) {
    const float value = FloatFromBits(LoadLe32(image.data() + offset));
    return std::isfinite(value) ? value : fallback;
}

}  // namespace

ModulePasswords ResolveModulePasswords(const std::optional<std::string>& calibration,
                                       const std::optional<std::string>& manufacturer) {
    return {Resolve(calibration, kCalibrationPasswordVariable, "St"),
            Resolve(manufacturer, kManufacturerPasswordVariable, "Wr")};
}

// The references must be bound before the loop, since SurroundingsOf already uses them. Each
// channel gets a module object even if its setup says none is present; Addressed filters those
// out.
SensorModules::SensorModules(const ChannelSetups& channels, std::uint64_t seed,
                             ModulePasswords passwords, const DetectorSettings& settings,
                             const ParameterBlocks& blocks, const ReadingModel& readings,
                             const EnvironmentModel& environment, const DetectorTime& time)
    : records_(channels),
      passwords_(std::move(passwords)),
      settings_(settings),
      blocks_(blocks),
      readings_(readings),
      environment_(environment),
      time_(time) {
    for (int channel = 1; channel <= kModuleChannels; ++channel) {
        const ChannelSetup& setup = channels[static_cast<std::size_t>(channel - 1)];
        modules_[static_cast<std::size_t>(channel - 1)] = std::make_unique<SensorModule>(
            setup.module, channel, setup.record, seed, SurroundingsOf(channel));
    }
}

// Built anew on each call, so a module sees the gas and air of the present moment. A channel
// outside 1..7 gets the air values and a gas of 0.
ModuleSurroundings SensorModules::SurroundingsOf(int channel) const {
    const std::int64_t nowMs = time_.NowMs();
    const double seconds = static_cast<double>(nowMs) / 1000.0;
    const EnvironmentImage air = environment_.EnvironmentAt(seconds);
    ModuleSurroundings surroundings;
    surroundings.nowMs = nowMs;
    surroundings.ambient = FloatOr(air, 0, kAirTemperature);
    surroundings.humidity = FloatOr(air, 4, kAirHumidity);
    if (channel >= 1 && channel <= kModuleChannels) {
        // Channels count from 1 but records and readings from 0. The record is read live, although
        // the module took its type and limits from it at construction.
        surroundings.gas = readings_.Concentration(
            records_[static_cast<std::size_t>(channel - 1)].record, channel - 1, seconds);
    }
    return surroundings;
}

SensorModule* SensorModules::ModuleOf(int channel) {
    if (channel < 1 || channel > kModuleChannels) {
        return nullptr;
    }
    return modules_[static_cast<std::size_t>(channel - 1)].get();
}

SensorModule* SensorModules::Addressed() {
    if (!settings_.passThrough || !settings_.selectedChannel) {
        return nullptr;
    }
    const int channel = *settings_.selectedChannel;
    SensorModule* module = ModuleOf(channel);
    // ModuleOf has ruled out channels outside 1..7 before the shift, so it stays within 0..6.
    // Channel 3 is bit 2: a mask of binary 101 admits channels 1 and 3.
    if (module == nullptr || !module->Present() ||
        (blocks_.SensorsMask() >> (channel - 1) & 1u) == 0) {
        return nullptr;
    }
    return module;
}

TextAnswer SensorModules::Answer(std::string_view line) {
    // Cleared first so that a line without an answer does not inherit the delay of the previous
    // one.
    answerDelayMs_ = 0;
    SensorModule* module = Addressed();
    if (module == nullptr) {
        return std::nullopt;
    }
    TextAnswer answer =
        module->Answer(line, SurroundingsOf(*settings_.selectedChannel), passwords_);
    if (answer) {
        answerDelayMs_ = module->AnswerDelayMs();
    }
    return answer;
}

std::uint32_t SensorModules::TakeAnswerDelayMs() {
    // Reading also clears the delay, so it applies to one answer and a second call returns 0.
    return std::exchange(answerDelayMs_, 0u);
}

}  // namespace kavrim::sim
