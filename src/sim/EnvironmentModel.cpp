// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/EnvironmentModel.h"

#include <cmath>
#include <numbers>

#include "core/base/ByteOrder.h"
#include "core/modbus/DetectorLayouts.h"
#include "core/modbus/DetectorRegisters.h"
#include "sim/ItemAccess.h"
#include "sim/SeededRandom.h"

namespace kavrim::sim {
namespace {

constexpr double kDay = 86400;

// The battery's cycle: a working day down, a few hours on the charger, an hour full.
constexpr double kBatteryCycle = 15 * 3600;
// Shares of the 15-hour cycle: 0.8 is 12 hours of discharge and 0.16 is 2 h 24 min of charging,
// which leaves 0.04, or 36 minutes, at full charge.
constexpr double kDischargeShare = 0.8;
constexpr double kChargeShare = 0.16;
constexpr double kFullCharge = 100;
constexpr double kChargeAtStart = 97;
constexpr double kChargeAtEnd = 7;

enum BatteryState : std::uint8_t { kBatteryLevel = 0, kBatteryCharging = 1, kBatteryFull = 2 };

// Somewhere in the city centre; a few metres of wander.
constexpr double kLatitude = 55.7512;
constexpr double kLongitude = 37.6184;
// Amplitude in degrees; 0.0004 of latitude is about 44 m to either side of the centre.
constexpr double kWander = 0.0004;
// The fix changes system every quarter of an hour or so.
constexpr double kFixPeriod = 900;

}  // namespace

// The blocks and the time are held by reference and must outlive this object; the patches are
// owned.
EnvironmentModel::EnvironmentModel(std::uint64_t seed, const ParameterBlocks& blocks,
                                   const DetectorTime& time, BlockPatches environment,
                                   BlockPatches position)
    : seed_(seed),
      blocks_(blocks),
      time_(time),
      environmentPatches_(std::move(environment)),
      positionPatches_(std::move(position)) {}

// A sine between -1 and 1 whose phase comes from the seed. Each quantity passes its own `which`,
// otherwise two of them with the same period would move in step.
double EnvironmentModel::Wave(double seconds, double period, std::uint64_t which) const {
    const double phase = 2 * std::numbers::pi * HashUnit(seed_ ^ 0xE1F0ull, which, 0);
    return std::sin(2 * std::numbers::pi * seconds / period + phase);
}

double EnvironmentModel::Noise(double seconds, std::uint64_t which) const {
    // Dropping the fraction keeps the noise constant within a second. The cast goes through a
    // signed type because converting a negative double straight to an unsigned one is undefined.
    const auto second = static_cast<std::uint64_t>(static_cast<std::int64_t>(seconds));
    return 2 * HashUnit(seed_ ^ 0xE1F1ull, which, second) - 1;
}

EnvironmentImage EnvironmentModel::EnvironmentAt(double seconds) const {
    const float temperature =
        static_cast<float>(21.5 + 2.5 * Wave(seconds, kDay, 0) + 0.1 * Noise(seconds, 0));
    const float humidity =
        static_cast<float>(48 + 12 * Wave(seconds, kDay / 2, 1) + 0.5 * Noise(seconds, 1));
    const float pressure =
        static_cast<float>(100.9 + 0.6 * Wave(seconds, 3 * kDay, 2) + 0.02 * Noise(seconds, 2));

    // The seed shifts the starting point, so detectors with different seeds are at different
    // stages of the cycle at the same moment.
    const double offset = kBatteryCycle * HashUnit(seed_ ^ 0xBA77ull, 0, 0);
    const double cycle = std::fmod(seconds + offset, kBatteryCycle) / kBatteryCycle;
    std::uint8_t state = kBatteryLevel;
    double charge = 0;
    if (cycle < kDischargeShare) {
        // Linear in the cycle: at 0.4, halfway through the discharge, the charge is 97 - 90 * 0.4
        // / 0.8 = 52.
        charge = kChargeAtStart - (kChargeAtStart - kChargeAtEnd) * cycle / kDischargeShare;
    } else if (cycle < kDischargeShare + kChargeShare) {
        state = kBatteryCharging;
        charge =
            kChargeAtEnd + (kFullCharge - kChargeAtEnd) * (cycle - kDischargeShare) / kChargeShare;
    } else {
        state = kBatteryFull;
        charge = kFullCharge;
    }
    const bool charging = state == kBatteryCharging;
    // Follows the charge, with a step of 100 while charging: 52 % on discharge gives 3300 + 468 =
    // 3768, and a full battery gives 4200.
    const auto voltage = static_cast<std::uint32_t>(3300 + 9 * charge + (charging ? 100 : 0));
    const auto batteryTemperature = static_cast<std::int32_t>(
        std::lround(245 + 15 * Wave(seconds, kDay, 3) + (charging ? 60 : 0)));

    using namespace layout::environment_block;
    EnvironmentImage image{};
    layout::StoreField(image, kTemperature, BitsFromFloat(temperature));
    layout::StoreField(image, kHumidity, BitsFromFloat(humidity));
    layout::StoreField(image, kPressure, BitsFromFloat(pressure));
    layout::StoreField(image, kBatteryState, state);
    layout::StoreField(image, kBatteryCharge, static_cast<std::uint32_t>(std::lround(charge)));
    layout::StoreField(image, kBatteryVoltage, voltage);
    layout::StoreField(image, kBatteryTemperature, static_cast<std::uint32_t>(batteryTemperature));
    // Patches must come last to override computed fields. The other fields are not recalculated: a
    // fixed charge leaves the voltage following the cycle.
    ApplyPatches(image, environmentPatches_);
    return image;
}

Position EnvironmentModel::ReceiverAt(double seconds) const {
    Position position;
    // The default Position means no fix: all-ones coordinates and no satellites.
    if (blocks_.Get(CommonField::kGnssEnable) == 0) {
        return position;
    }
    // The two periods differ, so the path is a closed curve rather than a line; it repeats every
    // 12000 s.
    position.latitude =
        BitsFromFloat(static_cast<float>(kLatitude + kWander * Wave(seconds, 2400, 4)));
    position.longitude =
        BitsFromFloat(static_cast<float>(kLongitude + kWander * Wave(seconds, 3000, 5)));
    // Numbers the 900-second spans, so system and satellite count hold still within one: seconds
    // 1800 to 2699 all give 2. Neighbouring spans can draw the same system.
    const auto fixSpan =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(seconds / kFixPeriod));
    position.glonass = HashUnit(seed_ ^ 0x6105ull, fixSpan, 0) < 0.6;
    // Gives 6 to 12 satellites; a hash of 0.5 gives 6 + 3 = 9.
    position.satellites = 6 + static_cast<std::uint32_t>(7 * HashUnit(seed_, fixSpan, 1));
    return position;
}

PositionImage EnvironmentModel::PositionImageAt(double seconds) const {
    const Position position = ReceiverAt(seconds);
    namespace fields = layout::position_block;
    PositionImage image{};
    layout::StoreField(image, fields::kLatitude, position.latitude);
    layout::StoreField(image, fields::kLongitude, position.longitude);
    layout::StoreField(image, fields::kGlonass, position.glonass ? 1 : 0);
    layout::StoreField(image, fields::kReserved, position.satellites);
    ApplyPatches(image, positionPatches_);
    return image;
}

Position EnvironmentModel::PositionAt(double seconds) const {
    namespace fields = layout::position_block;
    // Read back from the patched image, so callers get the same position as the registers show,
    // including one fixed by the setup while the receiver is off.
    const PositionImage image = PositionImageAt(seconds);
    return Position{layout::LoadField(image, fields::kLatitude),
                    layout::LoadField(image, fields::kLongitude),
                    layout::LoadField(image, fields::kGlonass) != 0,
                    layout::LoadField(image, fields::kReserved)};
}

void EnvironmentModel::Install(RegisterBank& bank) {
    using namespace detector;
    bank.MapInput(kEnvironment, kEnvironmentRegisters,
                  [this](std::uint16_t address, std::span<std::uint16_t> out) {
                      // One time is taken per read, so all registers of an answer belong to the
                      // same second, while separate reads may not.
                      const auto now = static_cast<double>(time_.NowSeconds());
                      ServeImage(EnvironmentAt(now), kEnvironment, address, out);
                      return std::uint8_t{0};
                  });
    bank.MapInput(kPosition, kPositionRegisters,
                  [this](std::uint16_t address, std::span<std::uint16_t> out) {
                      const auto now = static_cast<double>(time_.NowSeconds());
                      ServeImage(PositionImageAt(now), kPosition, address, out);
                      return std::uint8_t{0};
                  });
}

}  // namespace kavrim::sim
