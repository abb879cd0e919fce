// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/sensor/SensorModule.h"

#include <cstdio>

#include "core/base/NumberText.h"
#include "core/modbus/DetectorLayouts.h"
#include "core/sensorproto/SensorCommandText.h"
#include "core/sensors/SubstanceCatalogue.h"
#include "core/sensors/Units.h"
#include "sim/SeededRandom.h"

namespace kavrim::sim {
namespace {

using P = SensorParameter;

// Simulates one sensor module as a text protocol: a command line comes in, and an answer line or
// silence goes out. Settings and calibration points are held as text in settings_, which reads
// return, writes replace, and the heater and calibration code parse back into numbers. The
// constructor fills them from the channel record, the type's defaults, a computed two-point
// calibration and the setup, then starts the heater and log from the result. Answer splits each
// line, checks it and hands it to Read, Write, Calibrate or ModuleData. The heater keeps its own
// state, so a change to its settings must be followed by ApplyHeater.
constexpr double kDefaultUpperLimit = 100;
// The sensing element's signal: a zero of 900..1100 counts, about 20000 counts over the range.
constexpr double kZeroSignal = 900;
constexpr double kZeroSpread = 200;
constexpr double kFullScaleSignal = 20000;
constexpr double kBridgeDriftMin = 30;
constexpr double kBridgeDriftSpread = 40;
// The set point of a heater that has none of its own (the bridge sensor).
constexpr double kBridgeHeaterSetPoint = 450;
constexpr int kFaultTextDigits = 16;
constexpr std::uint32_t kDivisionByZeroFault = 1u << 12;

// Empty pieces are kept, so the result has at least one element: empty text gives one empty piece,
// and "1,,3" gives three pieces.
std::vector<std::string> SplitArguments(std::string_view text) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        // Without a further comma the count is npos - start, which substr cuts to the end of the
        // text.
        pieces.emplace_back(TrimSpace(text.substr(start, comma - start)));
        if (comma == std::string_view::npos) {
            return pieces;
        }
        start = comma + 1;
    }
}

std::string Join(const std::vector<std::string>& values) {
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i) {
        text += (i > 0 ? "," : "") + values[i];
    }
    return text;
}

// "@RA<code> <values>".
std::string AnswerLine(SensorParameter parameter, const std::string& values) {
    return AnswerPrefix(parameter) + " " + values;
}

// 16 binary digits, or 32 when a higher bit is set; the last digit is bit 0.
std::string FaultText(std::uint32_t flags) {
    const int digits = flags > 0xFFFFu ? 32 : kFaultTextDigits;
    std::string text(static_cast<std::size_t>(digits), '0');
    for (int bit = 0; bit < digits; ++bit) {
        if ((flags >> bit & 1u) != 0) {
            // Bit 12 lands at index 16 - 1 - 12 = 3, which gives "0001000000000000".
            text[static_cast<std::size_t>(digits - 1 - bit)] = '1';
        }
    }
    return text;
}

// Seed and channel alone fix the serial, so a restart with the same seed repeats it. Channel 3
// with a remainder of 42 gives "K300042".
std::string DefaultSerial(int channel, std::uint64_t seed) {
    char text[16];
    std::snprintf(
        text, sizeof text, "K%d%05u", channel,
        static_cast<unsigned>(MixBits(seed ^ static_cast<std::uint64_t>(channel)) % 100000));
    return text;
}

}  // namespace

// The steps build on each other: the type comes before its defaults, the transfer before the
// calibration points, and all settings before the heater and the log. A type byte above
// SensorType::Other counts as Other.
SensorModule::SensorModule(const ModuleSetup& setup, int channel, const ChannelRecord& record,
                           std::uint64_t seed, const ModuleSurroundings& start)
    : setup_(setup),
      typeText_(setup.typeText.value_or(std::string(SensorTypeText(static_cast<SensorType>(
          std::min<int>(layout::LoadField(record, layout::channel_record::kSensorType),
                        static_cast<int>(SensorType::Other))))))),
      channel_(channel),
      seed_(seed),
      serial_(setup.serial.value_or(DefaultSerial(channel, seed))) {
    // The kind follows the type text, not the record's byte, so a text from the setup also decides
    // the defaults, the heater and the commands answered.
    kind_ = &KindOf(SensorTypeFromText(typeText_));
    const std::optional<float> upper =
        layout::LoadFloatField(record, layout::channel_record::kUpperLimit);
    // gain_ divides by this limit, so a missing, zero, negative or NaN limit is replaced by 100.
    upperLimit_ = upper && *upper > 0 ? *upper : kDefaultUpperLimit;
    const auto which = static_cast<std::uint64_t>(channel);
    // The last argument keeps the draws apart: 1 for the zero, 2 for the drift. The same seed and
    // channel repeat both.
    zero_ = kZeroSignal + kZeroSpread * HashUnit(seed, which, 1);
    gain_ = kFullScaleSignal / upperLimit_;
    drift_ = kind_->type == SensorType::TcatBrdg
                 ? kBridgeDriftMin + kBridgeDriftSpread * HashUnit(seed, which, 2)
                 : 0;

    settings_[P::CA] =
        std::string(SubstanceCas(layout::LoadField(record, layout::channel_record::kSubstance)));
    settings_[P::UT] =
        std::string(UnitIdentifier(layout::LoadField(record, layout::channel_record::kUnit)));
    for (const auto& [parameter, value] : kind_->defaults) {
        settings_[parameter] = std::string(value);
    }
    // Calibrated at the factory on zero gas and on a gas at half the range.
    const double span = upperLimit_ / 2;
    settings_[P::C1] = "0";
    settings_[P::C2] = FormatFixed(span, 1);
    settings_[PointSignal(1)] = FormatFixed(zero_ + drift_, 0);
    // With a limit of 100, a zero of 1000 and no drift, gain_ is 200 and span 50: the points
    // become 0 at 1000 counts and 50.0 at 11000.
    settings_[PointSignal(2)] = FormatFixed(zero_ + drift_ + gain_ * span, 0);
    // The setup's values come last so that they win over the record, the type's defaults and the
    // computed calibration.
    for (const auto& [parameter, value] : setup.values) {
        settings_[parameter] = value;
    }
    faults_ = setup.faults;
    if (kind_->heated) {
        const double setPoint = Answers(*kind_, P::TG) ? Number(P::TG) : kBridgeHeaterSetPoint;
        heater_.Start(Number(P::WH) != 0, setPoint, start.nowMs, start.ambient);
    }
    // Copied after the setup's values, so a factory restore returns to the starting state until a
    // save replaces this copy.
    factory_ = settings_;
    // Given lines are used even for a type that keeps no internal log; Answer makes the same
    // exception.
    if (setup.intlogLines) {
        log_.Replace(*setup.intlogLines);
    } else if (kind_->intlog) {
        StartLog(start);
    }
}

// Looks up with find rather than operator[], so asking for a missing setting does not create an
// empty one.
std::string SensorModule::Setting(SensorParameter parameter) const {
    const auto it = settings_.find(parameter);
    return it != settings_.end() ? it->second : std::string();
}

void SensorModule::SetFault(SensorParameter parameter, std::uint32_t flags) {
    if (flags == 0) {
        faults_.erase(parameter);
    } else {
        faults_[parameter] = flags;
    }
}

// An index past the stored values reads as 0, so callers need not check how many there are.
double SensorModule::Number(SensorParameter parameter, std::size_t index) const {
    const std::vector<std::string> values = Values(parameter);
    return index < values.size() ? LeadingDouble(values[index]) : 0;
}

std::vector<std::string> SensorModule::Values(SensorParameter parameter) const {
    return SplitArguments(Setting(parameter));
}

// Semiconductor types keep their point signals under S1/S2, the others under V1/V2. Point 1 pairs
// with C1, and any other number is taken as point 2, which pairs with C2.
SensorParameter SensorModule::PointSignal(int point) const {
    if (kind_->semiconductorPoints) {
        return point == 1 ? P::S1 : P::S2;
    }
    return point == 1 ? P::V1 : P::V2;
}

// Brings the heater in line with the stored WH and TG. Call it after settings_ has changed, since
// it reads the new values from there.
void SensorModule::ApplyHeater(const ModuleSurroundings& now) {
    if (!kind_->heated) {
        return;
    }
    const double setPoint = Answers(*kind_, P::TG) ? Number(P::TG) : kBridgeHeaterSetPoint;
    heater_.Switch(Number(P::WH) != 0, setPoint, now.nowMs, now.ambient);
}

// Parses and checks in stages, and a line that fails one gets silence without changing a setting.
// Commands with a fixed name are matched first, then the remaining ones are split into a verb and
// a parameter code.
TextAnswer SensorModule::Answer(std::string_view line, const ModuleSurroundings& now,
                                const ModulePasswords& passwords) {
    if (line.size() < 5 || line.front() != '@') {
        return std::nullopt;
    }
    const std::size_t space = line.find(' ');
    // "@WCWH pw,1" gives the command "WCWH", split below into verb "WC" and code "WH", with the
    // arguments "pw" and "1".
    const std::string_view command =
        line.substr(1, space == std::string_view::npos ? space : space - 1);
    const std::string_view arguments =
        space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
    if (command.size() != 4) {
        return std::nullopt;
    }
    // Comes before the type and access checks, so every four-character command gets nonsense and
    // none is carried out: "@WCWH" is answered with "?HWCW #~#".
    if (setup_.garbage) {
        return "?" + std::string(command.rbegin(), command.rend()) + " #~#";
    }
    const std::string_view verb = command.substr(0, 2);
    const std::string_view code = command.substr(2);
    const std::vector<std::string> args = SplitArguments(arguments);
    const auto accessOk = [&](const std::string& password) {
        // The space is tested because absent arguments still split into one empty piece, which
        // would equal an empty password.
        return space != std::string_view::npos && !args.empty() && args.front() == password;
    };

    if ("@" + std::string(command) == kModuleDataRequest) {
        return ModuleData(now);
    }
    if ("@" + std::string(command) == kIntlogLineRequest) {
        if (!kind_->intlog && !setup_.intlogLines) {
            return std::nullopt;
        }
        // NextLine is called only after the access code matches, so a refused request takes no
        // line from the log.
        return accessOk(passwords.calibration) ? TextAnswer(log_.NextLine()) : std::nullopt;
    }
    if ("@" + std::string(command) == kFactorySaveRequest) {
        if (!accessOk(passwords.calibration)) {
            return std::nullopt;
        }
        factory_ = settings_;
        return std::string(kFactoryAnswer) + " 1";
    }
    if ("@" + std::string(command) == kFactoryLoadRequest) {
        if (!accessOk(passwords.manufacturer)) {
            return std::nullopt;
        }
        settings_ = factory_;
        // The restored settings may hold another heater switch or set point, which the heater does
        // not see by itself.
        ApplyHeater(now);
        return std::string(kFactoryAnswer) + " 1";
    }

    const std::optional<SensorParameter> parameter = FindSensorParameter(code);
    if (!parameter || !Answers(*kind_, *parameter)) {
        return std::nullopt;
    }
    const SensorParameterInfo& info = InfoOf(*parameter);
    if (verb == kReadVerb) {
        return info.readable ? Read(*parameter, now) : std::nullopt;
    }
    // Each parameter is changed by one verb only: a calibration value sent with the write verb
    // gets no answer, and the reverse holds too.
    const bool write = verb == kWriteVerb && info.writeVerb == SensorWriteVerb::kWrite;
    const bool calibrate = verb == kCalibrateVerb && info.writeVerb == SensorWriteVerb::kCalibrate;
    // The access code counts as an argument, so a parameter with one value needs exactly two.
    if (!(write || calibrate) || !accessOk(passwords.calibration) ||
        args.size() != 1u + info.writeValues) {
        return std::nullopt;
    }
    const std::vector<std::string> values(args.begin() + 1, args.end());
    return write ? Write(*parameter, values, now) : Calibrate(*parameter, values.front(), now);
}

// Faults take precedence over values. Configured flags and a failed calibration are combined in
// one error answer, but only for parameters that have such an answer; the others still report
// their value.
TextAnswer SensorModule::Read(SensorParameter parameter, const ModuleSurroundings& now) {
    std::uint32_t faults = 0;
    if (const auto it = faults_.find(parameter); it != faults_.end()) {
        faults = it->second;
    }
    if (parameter == P::DT && !Concentration(Signal(now))) {
        faults |= kDivisionByZeroFault;
    }
    if (faults != 0 && InfoOf(parameter).errorAnswer) {
        return ErrorPrefix(parameter) + FaultText(faults);
    }
    if (parameter == P::KS) {
        return AnswerLine(parameter, typeText_);
    }
    const std::vector<std::string> measured = Measure(parameter, now);
    // Measure returns nothing for a parameter that is stored rather than sensed, and the setting
    // is sent instead.
    return AnswerLine(parameter, measured.empty() ? Setting(parameter) : Join(measured));
}

// All values are taken or none: one refused value leaves the whole setting as it was. The answer
// quotes the stored text, so the caller sees which happened.
TextAnswer SensorModule::Write(SensorParameter parameter, const std::vector<std::string>& values,
                               const ModuleSurroundings& now) {
    bool accepted = true;
    for (std::size_t i = 0; i < values.size(); ++i) {
        accepted = accepted && AcceptsValue(parameter, i, values[i]);
    }
    if (accepted) {
        // Stored before ApplyHeater and StartLog run, because the heater set point is read back
        // from settings_.
        settings_[parameter] = Join(values);
        if (parameter == P::WH || parameter == P::TG) {
            ApplyHeater(now);
        }
        // A new heating temperature starts a new log on a semiconductor sensor; the power-mode
        // sensor starts one with "@WCLS".
        if ((parameter == P::TG && kind_->type == SensorType::Semi) || parameter == P::LS) {
            StartLog(now);
        }
    }
    return AnswerLine(parameter, Setting(parameter));
}

// Here the value is a reference, not the result: the module measures its own side and stores that.
// Text that is not a number leaves C1, C2 and R0 unchanged, while BB ignores the value.
TextAnswer SensorModule::Calibrate(SensorParameter parameter, const std::string& value,
                                   const ModuleSurroundings& now) {
    const std::optional<double> reference = ParseDouble(value);
    switch (parameter) {
        case P::C1:
        case P::C2: {
            if (reference) {
                settings_[parameter] = value;
                // The point's concentration and its signal must change together, as the
                // calibration line runs through both. At a gas of 50, a zero of 1000, a gain of
                // 200 and full warmth, C2 is paired with 11000.
                settings_[PointSignal(parameter == P::C1 ? 1 : 2)] = FormatFixed(Signal(now), 0);
            }
            return AnswerLine(parameter, Setting(parameter));
        }
        case P::BB:
            // Stores the opposite of the drift, so a drift of 35 counts gives "-35".
            settings_[P::BB] = FormatFixed(-drift_, 0);
            return AnswerLine(parameter, Setting(P::BB));
        case P::R0: {
            if (!reference) {
                return AnswerLine(parameter, Setting(P::R0));
            }
            // The reference is the temperature at which the resistance is measured, and R0 is kept
            // for 20 degrees. With KT 0.004 at 45 degrees the factor is 1.1, so 110 ohms becomes
            // 100.000.
            const double factor = 1 + Number(P::KT) * (*reference - 20);
            const auto toTwenty = [&](double measured) {
                return FormatFixed(factor != 0 ? measured / factor : measured, 3);
            };
            if (kind_->heaterValues == 1) {
                const double measured = SensorResistance(now);
                settings_[P::R0] = toTwenty(measured);
                return AnswerLine(parameter, FormatFixed(measured, 3) + "," + Setting(P::R0));
            }
            // One temperature serves both elements, so their resistances belong to the same
            // moment. The answer lists the two measured values, then the two reduced to 20
            // degrees.
            const double temperature = heater_.TemperatureAt(now.nowMs, now.ambient);
            const double cat = HeaterResistance(temperature, 0);
            const double plt = HeaterResistance(temperature, 1);
            settings_[P::R0] = toTwenty(cat) + "," + toTwenty(plt);
            return AnswerLine(
                parameter, FormatFixed(cat, 3) + "," + FormatFixed(plt, 3) + "," + Setting(P::R0));
        }
        default:
            return std::nullopt;
    }
}

// Needs no access code and ignores the fault flags. Without a usable calibration line the
// concentration reads "ND"; the remaining channels of the answer are filled with "NS,ND".
TextAnswer SensorModule::ModuleData(const ModuleSurroundings& now) {
    const std::optional<double> concentration = Concentration(Signal(now));
    std::string text = std::string(kModuleDataAnswer) + " 1," + serial_ + "," +
                       (concentration ? FormatFixed(*concentration, 3) : std::string("ND"));
    for (std::size_t i = 1; i < kModuleDataChannels; ++i) {
        text += ",NS,ND";
    }
    return text;
}

}  // namespace kavrim::sim
