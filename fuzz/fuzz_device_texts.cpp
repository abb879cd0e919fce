// SPDX-License-Identifier: GPL-3.0-or-later
// The detector's register images other than journal records, as the read steps store them in
// the DeviceState (parameter blocks, channel records, journal indexes, identity texts, clock and
// dates, status, channel values, environment, position), through to every text they become: the
// JSON of kavrim-cli, the device page's read column, the measurement log line, and the profile
// saved from what was read.
//
// One input: a byte of valid flags, a byte of more flags, then the images in the order of the
// record; whatever the input leaves out reads as zero.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FuzzInput.h"
#include "cli/DeviceJson.h"
#include "core/device/DeviceGridText.h"
#include "core/device/DeviceParameterCatalogue.h"
#include "core/device/DeviceProfileFromState.h"
#include "core/device/HexBytes.h"
#include "core/engine/MeasurementPolling.h"
#include "core/measurements/MeasurementLog.h"

namespace {

using kavrim::fuzz::FuzzInput;

template <typename Container>
void Fill(FuzzInput& input, Container& bytes) {
    for (auto& byte : bytes) {
        byte = input.Byte();
    }
}

std::uint32_t Word(FuzzInput& input) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        value = value << 8 | input.Byte();
    }
    return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kavrim;
    FuzzInput input(data, size);
    const std::uint8_t valid = input.Byte();
    const std::uint8_t more = input.Byte();
    DeviceState state;
    state.identifierValid = (valid & 0x01) != 0;
    state.clockValid = (valid & 0x02) != 0;
    state.verificationDateValid = (valid & 0x04) != 0;
    state.firmwareVersionValid = state.moduleFirmwareVersionValid = (valid & 0x08) != 0;
    state.serialNumberValid = state.devEuiValid = (valid & 0x10) != 0;
    state.commonValid = (valid & 0x20) != 0;
    state.communicationValid = (valid & 0x40) != 0;
    state.lorawanValid = (valid & 0x80) != 0;
    state.journalIndexesValid = (more & 0x01) != 0;
    state.environmentValid = (more & 0x02) != 0;
    state.positionValid = (more & 0x04) != 0;
    state.channelStatusValid = (more & 0x08) != 0;
    state.channelValuesValid = (more & 0x10) != 0;
    state.channelRecordValid.fill((more & 0x20) != 0);

    state.identifier = Word(input);
    state.clock = Word(input);
    state.verificationDate = Word(input);
    state.firmwareVersion = input.Text(16);
    state.moduleFirmwareVersion = input.Text(16);
    state.serialNumber = input.Text(8);
    // The read step keeps the DevEUI as hexadecimal digits, or empty when the detector has none.
    std::array<std::uint8_t, 8> devEui{};
    Fill(input, devEui);
    state.devEui = (more & 0x40) != 0 ? HexBytesText(devEui) : std::string();
    Fill(input, state.common);
    Fill(input, state.communication);
    Fill(input, state.lorawan);
    for (auto& record : state.channelRecords) {
        Fill(input, record);
    }
    for (auto& index : state.journalIndexes) {
        index = Word(input);
    }
    state.temperature = Word(input);
    state.humidity = Word(input);
    state.pressure = Word(input);
    state.batteryState = static_cast<std::int32_t>(Word(input));
    state.batteryCharge = static_cast<std::int32_t>(Word(input));
    state.batteryVoltage = Word(input);
    state.batteryTemperature = static_cast<std::int32_t>(Word(input));
    state.latitude = Word(input);
    state.longitude = Word(input);
    state.glonass = static_cast<std::int32_t>(Word(input));
    Fill(input, state.channelStatus);
    for (auto& value : state.channelValues) {
        value = Word(input);
    }

    // Every text is valid JSON output, whatever the numbers hold.
    const std::string json = cli::DeviceStateJson(state, true).dump();
    KAVRIM_FUZZ_ASSERT(!json.empty());
    for (int row = 0; row < kDeviceCatalogueRowCount; ++row) {
        (void)ReadValueText(row, state);
    }
    (void)DevEuiText(state);
    const SensorCalibrationLoopMeasurementsPoint point = BuildMeasurementPoint(state);
    // The battery voltage the log shows is the register's, never the float's rounding of it.
    KAVRIM_FUZZ_ASSERT(!point.valid[kPointBatteryVoltage] ||
                       static_cast<double>(point.Float(kPointBatteryVoltage)) ==
                           static_cast<double>(state.batteryVoltage));
    if (IsLoggedMeasurement(point)) {
        const std::string line = FormatMeasurementLogLine(0, point);
        KAVRIM_FUZZ_ASSERT(line.find('\n') == std::string::npos);
        KAVRIM_FUZZ_ASSERT(line.find("nan") == std::string::npos);
        KAVRIM_FUZZ_ASSERT(line.find("inf") == std::string::npos);
    }
    (void)DeviceProfileFromState(state);
    return 0;
}
