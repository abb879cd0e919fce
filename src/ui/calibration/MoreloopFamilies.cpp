// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/calibration/MoreloopFamilies.h"

namespace kavrim::ui {
namespace {

using R = LoopMeasurementRequest;

// Describes the extra values a sensor family can add to the measurement loop and turns the ticked
// ones into request flags and graph series. Each row of the tables ties a function that takes
// texts out of SensorState to a request flag and to series numbers. MoreloopFamilyOf picks the
// family, MoreloopChoice::Initial makes the ticks for it, and the two Add functions walk rows and
// ticks by the same index. A choice therefore belongs to the family it was made for, and the order
// of a table's rows is part of its meaning.
MoreloopTexts One(const SensorValue& value) {
    return {value.valid, {value.text, {}, {}}};
}
template <std::size_t N>
MoreloopTexts Group(const SensorValueGroup<N>& group) {
    // Copies no more than the smaller of the group and the text array, so a shorter group leaves
    // the remaining texts empty and a longer one is cut.
    MoreloopTexts texts{group.valid, {}};
    for (std::size_t i = 0; i < N && i < texts.texts.size(); ++i) {
        texts.texts[i] = group.texts[i];
    }
    return texts;
}

MoreloopTexts Converter(const SensorState& s) {
    return One(s.converterValue);
}
MoreloopTexts Ambient(const SensorState& s) {
    return One(s.ambientTemperature);
}
MoreloopTexts Humidity(const SensorState& s) {
    return One(s.ambientHumidity);
}
MoreloopTexts HeaterTemperatures(const SensorState& s) {
    return Group(s.heaterTemperatures);
}
MoreloopTexts SensorResistance(const SensorState& s) {
    return One(s.sensorResistance);
}
MoreloopTexts Voltages(const SensorState& s) {
    return Group(s.voltages);
}
MoreloopTexts HeaterResistances(const SensorState& s) {
    return Group(s.heaterResistances);
}
MoreloopTexts PwmWidth(const SensorState& s) {
    return One(s.pwmWidth);
}
MoreloopTexts HeaterPowers(const SensorState& s) {
    return Group(s.heaterPowers);
}

constexpr std::array<MoreloopRow, 2> kElchemRows = {{
    {1030, "АЦП", Converter, 1, {1034}, {""}, &R::converterValue, {1059}, {1}, true},
    {1031,
     "Температура среды",
     Ambient,
     1,
     {1035},
     {""},
     &R::ambientTemperature,
     {1060},
     {2},
     false},
}};

constexpr std::array<MoreloopRow, 1> kBridgeRows = {{
    {1030, "АЦП", Converter, 1, {1034}, {""}, &R::converterValue, {1059}, {1}, true},
}};

// The voltages row shows three texts, each with its own series, under a single request flag. The
// heater rows show one text and use the singular flags, whereas kTCatpwrRows takes the same two
// functions with two texts and the plural flags.
constexpr std::array<MoreloopRow, 7> kSemiRows = {{
    {1019,
     "Температура нагревателя",
     HeaterTemperatures,
     1,
     {1075},
     {""},
     &R::heaterTemperature,
     {1083},
     {3},
     false},
    {1070,
     "Сопротивление датчика",
     SensorResistance,
     1,
     {1076},
     {""},
     &R::sensorResistance,
     {1084},
     {4},
     false},
    {1071,
     "Напряжение на токовом шунте",
     Voltages,
     3,
     {1077, 1081, 1082},
     {"", "- нагревателе", "- чувствительном слое"},
     &R::voltages,
     {1085, 1086, 1087},
     {5, 6, 7},
     false},
    {1072,
     "Сопротивление нагревателя",
     HeaterResistances,
     1,
     {1078},
     {""},
     &R::heaterResistance,
     {1088},
     {8},
     false},
    {1073, "Ширина цикла ШИМ", PwmWidth, 1, {1079}, {""}, &R::pwmWidth, {1089}, {9}, false},
    {1031,
     "Температура среды",
     Ambient,
     1,
     {1035},
     {""},
     &R::ambientTemperature,
     {1060},
     {2},
     false},
    {1074, "Влажность среды", Humidity, 1, {1080}, {""}, &R::ambientHumidity, {1090}, {10}, false},
}};

constexpr std::array<MoreloopRow, 3> kTCatpwrRows = {{
    {1019,
     "Температура нагревателей",
     HeaterTemperatures,
     2,
     {1075, 1076},
     {"CAT", "PLT"},
     &R::heaterTemperatures,
     {1083, 1084},
     {11, 12},
     false},
    {1072,
     "Сопротивление нагревателей",
     HeaterResistances,
     2,
     {1078, 1079},
     {"CAT", "PLT"},
     &R::heaterResistances,
     {1088, 1089},
     {13, 14},
     false},
    {1114,
     "Мощность нагревателей",
     HeaterPowers,
     3,
     {1080, 1081, 1082},
     {"CAT", "PLT", "dP"},
     &R::heaterPowers,
     {1115, 1116, 1117},
     {15, 16, 17},
     false},
}};

// Indexed by the numeric value of MoreloopFamily, so the entries must stay in the order of that
// enum.
const std::array<MoreloopFamilySpec, kMoreloopFamilyCount> kFamilies = {{
    {"MoreloopElchemDlg", kElchemRows},
    {"MoreloopTCatBrdg", kBridgeRows},
    {"MoreloopSemiDlg", kSemiRows},
    {"MoreloopTCatpwr", kTCatpwrRows},
}};

}  // namespace

const MoreloopFamilySpec& MoreloopSpec(MoreloopFamily family) {
    return kFamilies[static_cast<std::size_t>(family)];
}

// Builds one tick per row and one set of three graph ticks per row. For kElchem that gives values
// {true, false} and a first graph entry of {true, false, false}: entries past the row's statics
// stay false.
MoreloopChoice MoreloopChoice::Initial(MoreloopFamily family) {
    MoreloopChoice choice;
    for (const MoreloopRow& row : MoreloopSpec(family).rows) {
        choice.values.push_back(row.initiallyChecked);
        std::array<bool, 3> graph{};
        for (int i = 0; i < row.statics; ++i) {
            graph[static_cast<std::size_t>(i)] = row.initiallyChecked;
        }
        choice.graph.push_back(graph);
    }
    return choice;
}

// Unticks the rows but keeps their number and the graph ticks, so a row ticked again brings back
// the series chosen for it before.
void MoreloopChoice::ClearValues() {
    values.assign(values.size(), false);
}

// Leaves `family` untouched when it returns false, so the caller must test the result before using
// it.
bool MoreloopFamilyOf(SensorType type, MoreloopFamily& family) {
    switch (type) {
        case SensorType::Elchem:
        case SensorType::Oksik:
            family = MoreloopFamily::kElchem;
            return true;
        case SensorType::TcatBrdg:
            family = MoreloopFamily::kTCatBrdg;
            return true;
        case SensorType::Semi:
            family = MoreloopFamily::kSemi;
            return true;
        case SensorType::TcatPWR:
            family = MoreloopFamily::kTCatpwr;
            return true;
        default:
            return false;
    }
}

// Only ever sets flags, so whatever the request already asks for stays. A choice with no entries
// adds nothing.
void AddMoreloopFields(MoreloopFamily family, const MoreloopChoice& choice,
                       LoopMeasurementRequest& request) {
    const auto rows = MoreloopSpec(family).rows;
    for (std::size_t i = 0; i < rows.size() && i < choice.values.size(); ++i) {
        if (choice.values[i]) {
            request.*(rows[i].field) = true;
        }
    }
}

// Puts each ticked series into the first free slot, in row order, and leaves occupied slots alone.
// Once no slot is free, further series are dropped without notice. `choice.graph` must have an
// entry for each entry of `choice.values`, as Initial makes it.
void AddMoreloopSeries(MoreloopFamily family, const MoreloopChoice& choice,
                       GraphModel::SlotIds& ids) {
    const auto rows = MoreloopSpec(family).rows;
    for (std::size_t i = 0; i < rows.size() && i < choice.values.size(); ++i) {
        // A row that is not being measured gives no series, even if its graph ticks are still set.
        if (!choice.values[i]) {
            continue;
        }
        for (int k = 0; k < rows[i].statics; ++k) {
            if (!choice.graph[i][static_cast<std::size_t>(k)]) {
                continue;
            }
            for (int& slot : ids) {
                if (slot == kNoGraphSeries) {
                    slot = rows[i].series[static_cast<std::size_t>(k)];
                    // Without this break one series would fill all the free slots.
                    break;
                }
            }
        }
    }
}

}  // namespace kavrim::ui
