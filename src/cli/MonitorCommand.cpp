// SPDX-License-Identifier: GPL-3.0-or-later
#include <ctime>
#include <limits>
#include <ostream>

#include "cli/EngineCommands.h"
#include "cli/EngineSession.h"
#include "cli/ExitCode.h"
#include "core/base/ByteOrder.h"
#include "core/journals/JournalTime.h"
#include "core/measurements/BatteryStateText.h"
#include "core/measurements/ChannelStateText.h"
#include "core/modbus/DetectorLayouts.h"
#include "core/sensors/ConcentrationFormat.h"
#include "core/sensors/SubstanceCatalogue.h"
#include "core/sensors/Units.h"

namespace kavrim::cli {
namespace {

std::string FloatText(std::uint32_t bits) {
    return bits == kAbsentValue ? "-" : FormatConcentration(FloatFromBits(bits));
}

// One poll as a line: time, each polled channel with its reading and state, then the
// environment and the battery.
std::string PollLine(const DeviceState& state) {
    std::string line = FormatJournalTime(static_cast<std::uint32_t>(std::time(nullptr)));
    const int polled = state.commonValid ? PolledChannelCount(state.common) : 0;
    for (int i = 0; i < polled; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        const ChannelRecord& record = state.channelRecords[slot];
        const bool recordValid = state.channelRecordValid[slot];
        line += "  | " + std::to_string(i + 1) + ": ";
        if (recordValid) {
            line += std::string(SubstanceFormula(static_cast<int>(
                        layout::LoadField(record, layout::channel_record::kSubstance)))) +
                    " ";
        }
        const std::uint8_t status = state.channelStatusValid ? state.channelStatus[slot] : 0;
        const bool hasValue = state.channelValuesValid &&
                              (status & (kChannelDisabled | kChannelSensorFaulty)) == 0 &&
                              state.channelValues[slot] != kAbsentValue;
        line += hasValue ? FloatText(state.channelValues[slot]) : "-";
        if (hasValue && recordValid) {
            line += " " + std::string(UnitDisplayText(static_cast<int>(
                              layout::LoadField(record, layout::channel_record::kDisplayUnit))));
        }
        if (const std::string text = ChannelStateText(status); !text.empty()) {
            line += " (" + text + ")";
        }
    }
    if (state.environmentValid) {
        line += "  | " + FloatText(state.temperature) + " град.C, " + FloatText(state.humidity) +
                "%, " + FloatText(state.pressure) + " кПа, " +
                BatteryStateText(state.batteryState, state.batteryCharge) + ", " +
                std::to_string(state.batteryVoltage) + " мВ";
    }
    return line;
}

}  // namespace

int RunMonitor(CommandContext& context, const CommandArgs& options) {
    long count = -1;  // until Ctrl-C
    if (const auto text = options.Value("--count")) {
        const auto number = ParseNumber(*text, std::numeric_limits<std::int32_t>::max());
        if (!number || *number == 0) {
            PrintError(context.err, "--count takes a number above 0, not '" + *text + "'");
            return kExitUsage;
        }
        count = static_cast<long>(*number);
    }
    EngineSession session(context.err);
    if (!session.Open(context.link, context.trace)) {
        return kExitLinkFailed;
    }
    Engine& engine = session.GetEngine();
    if (const auto csv = options.Value("--csv"); csv && !engine.StartMeasurementLog(*csv)) {
        PrintError(context.err, "cannot create '" + *csv + "'");
        return kExitUsage;
    }
    long polls = 0;
    bool listEmptied = false;
    const auto outcome = session.Run([](Engine& e) { return e.StartMeasurements(); },
                                     [&](const Notification& notification) {
                                         if (notification.code != kPointListChanged) {
                                             return true;
                                         }
                                         // The first one is the point list emptied before any poll.
                                         if (!listEmptied) {
                                             listEmptied = true;
                                             return true;
                                         }
                                         context.out << PollLine(engine.CopyDeviceState())
                                                     << std::endl;
                                         return count < 0 || ++polls < count;
                                     });
    engine.StopMeasurementLog();
    return session.Report(outcome, "monitoring");
}

}  // namespace kavrim::cli
