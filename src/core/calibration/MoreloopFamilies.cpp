// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/calibration/MoreloopFamilies.h"

namespace kavrim {
namespace {

using R = LoopMeasurementRequest;

// Puts a single value in the first of the three texts and leaves the others empty; the text is
// copied even when the value is not valid.
MoreloopTexts One(const SensorValue& value) {
    return {value.valid, {value.text, {}, {}}};
}
template <std::size_t N>
MoreloopTexts Group(const SensorValueGroup<N>& group) {
    // One valid flag covers the whole group, so its texts count as valid or not together.
    MoreloopTexts texts{group.valid, {}};
    // Stops at the smaller of N and three, so a group of two leaves the last text empty and a
    // larger one cannot run past the array.
    for (std::size_t i = 0; i < N && i < texts.texts.size(); ++i) {
        texts.texts[i] = group.texts[i];
    }
    return texts;
}

// This and the readers below share one signature, so that a row can hold any of them as its plain
// `read` pointer.
MoreloopTexts Converter(const SensorState& s) {
    return One(s.converterValue);
}
MoreloopTexts Ambient(const SensorState& s) {
    return One(s.ambientTemperature);
}
MoreloopTexts Humidity(const SensorState& s) {
    return One(s.ambientHumidity);
}
// Serves two families: the semiconductor row shows only the first text, the CAT and PLT row shows
// the first two.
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

// Rows as the page's dialogs list them; each row's box and statics in the dialog's numbers.
constexpr MoreloopRow kConverterRow = {.boxId = 1030,
                                       .text = "АЦП",
                                       .name = "dv",
                                       .read = Converter,
                                       .statics = 1,
                                       .staticIds = {1034},
                                       .staticLabels = {""},
                                       .field = &R::converterValue,
                                       .graphIds = {1059},
                                       .series = {1},
                                       .initiallyChecked = true};
// Used by two families, so a change here shows in both dialogs.
constexpr MoreloopRow kAmbientRow = {.boxId = 1031,
                                     .text = "Температура среды",
                                     .name = "st",
                                     .read = Ambient,
                                     .statics = 1,
                                     .staticIds = {1035},
                                     .staticLabels = {""},
                                     .field = &R::ambientTemperature,
                                     .graphIds = {1060},
                                     .series = {2},
                                     .initiallyChecked = false};

// Row order matters beyond the layout: a MoreloopChoice refers to rows by position, and the graph
// slots are filled in this order.
constexpr std::array<MoreloopRow, 2> kElchemRows = {kConverterRow, kAmbientRow};

constexpr std::array<MoreloopRow, 1> kBridgeRows = {kConverterRow};

// These rows offer nine series for four graph slots, so the order decides which ones get in: with
// the first three rows fully checked and all slots free, series 3, 4, 5 and 6 are taken and 7 is
// dropped. The heater rows set the single-value switches heaterTemperature and heaterResistance,
// not the CAT and PLT ones.
constexpr std::array<MoreloopRow, 7> kSemiRows = {{
    {.boxId = 1019,
     .text = "Температура нагревателя",
     .name = "th",
     .read = HeaterTemperatures,
     .statics = 1,
     .staticIds = {1075},
     .staticLabels = {""},
     .field = &R::heaterTemperature,
     .graphIds = {1083},
     .series = {3},
     .initiallyChecked = false},
    {.boxId = 1070,
     .text = "Сопротивление датчика",
     .name = "rp",
     .read = SensorResistance,
     .statics = 1,
     .staticIds = {1076},
     .staticLabels = {""},
     .field = &R::sensorResistance,
     .graphIds = {1084},
     .series = {4},
     .initiallyChecked = false},
    {.boxId = 1071,
     .text = "Напряжение на токовом шунте",
     .name = "pv",
     .read = Voltages,
     .statics = 3,
     .staticIds = {1077, 1081, 1082},
     .staticLabels = {"", "- нагревателе", "- чувствительном слое"},
     .field = &R::voltages,
     .graphIds = {1085, 1086, 1087},
     .series = {5, 6, 7},
     .initiallyChecked = false},
    {.boxId = 1072,
     .text = "Сопротивление нагревателя",
     .name = "rh",
     .read = HeaterResistances,
     .statics = 1,
     .staticIds = {1078},
     .staticLabels = {""},
     .field = &R::heaterResistance,
     .graphIds = {1088},
     .series = {8},
     .initiallyChecked = false},
    {.boxId = 1073,
     .text = "Ширина цикла ШИМ",
     .name = "pw",
     .read = PwmWidth,
     .statics = 1,
     .staticIds = {1079},
     .staticLabels = {""},
     .field = &R::pwmWidth,
     .graphIds = {1089},
     .series = {9},
     .initiallyChecked = false},
    kAmbientRow,
    {.boxId = 1074,
     .text = "Влажность среды",
     .name = "sh",
     .read = Humidity,
     .statics = 1,
     .staticIds = {1080},
     .staticLabels = {""},
     .field = &R::ambientHumidity,
     .graphIds = {1090},
     .series = {10},
     .initiallyChecked = false},
}};

// Shares its first two readers with the semiconductor rows but sets the plural switches and uses
// series of its own, 11 to 17. Control numbers are unique only within a family: 1076 is the PLT
// temperature here and the sensor resistance there.
constexpr std::array<MoreloopRow, 3> kTCatpwrRows = {{
    {.boxId = 1019,
     .text = "Температура нагревателей",
     .name = "th2",
     .read = HeaterTemperatures,
     .statics = 2,
     .staticIds = {1075, 1076},
     .staticLabels = {"CAT", "PLT"},
     .field = &R::heaterTemperatures,
     .graphIds = {1083, 1084},
     .series = {11, 12},
     .initiallyChecked = false},
    {.boxId = 1072,
     .text = "Сопротивление нагревателей",
     .name = "rh2",
     .read = HeaterResistances,
     .statics = 2,
     .staticIds = {1078, 1079},
     .staticLabels = {"CAT", "PLT"},
     .field = &R::heaterResistances,
     .graphIds = {1088, 1089},
     .series = {13, 14},
     .initiallyChecked = false},
    {.boxId = 1114,
     .text = "Мощность нагревателей",
     .name = "dw",
     .read = HeaterPowers,
     .statics = 3,
     .staticIds = {1080, 1081, 1082},
     .staticLabels = {"CAT", "PLT", "dP"},
     .field = &R::heaterPowers,
     .graphIds = {1115, 1116, 1117},
     .series = {15, 16, 17},
     .initiallyChecked = false},
}};

// MoreloopSpec indexes this table by the enumerator's value, so the entries must stand in the
// order of MoreloopFamily. Each entry only refers to its rows, which live as long as the program.
const std::array<MoreloopFamilySpec, kMoreloopFamilyCount> kFamilies = {{
    {"MoreloopElchemDlg", kElchemRows},
    {"MoreloopTCatBrdg", kBridgeRows},
    {"MoreloopSemiDlg", kSemiRows},
    {"MoreloopTCatpwr", kTCatpwrRows},
}};

// `series` into the first free slot of `ids`; nothing once all four are taken.
void AddSeries(int series, GraphModel::SlotIds& ids) {
    for (int& slot : ids) {
        if (slot == kNoGraphSeries) {
            slot = series;
            return;
        }
    }
}

}  // namespace

// The index is not checked, so the family must be a real enumerator below kMoreloopFamilyCount.
const MoreloopFamilySpec& MoreloopSpec(MoreloopFamily family) {
    return kFamilies[static_cast<std::size_t>(family)];
}

// Builds one entry per table row in both vectors, which keeps them equally long and in step with
// the rows. The bridge family, with its one checked row of one static, gives values {true} and
// graph {{true, false, false}}.
MoreloopChoice MoreloopChoice::Initial(MoreloopFamily family) {
    MoreloopChoice choice;
    for (const MoreloopRow& row : MoreloopSpec(family).rows) {
        choice.values.push_back(row.initiallyChecked);
        std::array<bool, 3> graph{};
        // Only the entries that have a static follow the row's initial state; the rest of the
        // three stay false.
        for (int i = 0; i < row.statics; ++i) {
            graph[static_cast<std::size_t>(i)] = row.initiallyChecked;
        }
        choice.graph.push_back(graph);
    }
    return choice;
}

void MoreloopChoice::ClearValues() {
    // Keeps the length, so positions still match the rows. With each value false, neither the
    // request nor the graph takes anything from this choice, whatever its graph boxes say.
    values.assign(values.size(), false);
}

bool MoreloopFamilyOf(SensorType type, MoreloopFamily& family) {
    const std::optional<MoreloopFamily> extras = TraitsOf(type).extras;
    // Without extras the caller's `family` is left as it was, so it may be used only after a true
    // result.
    if (extras) {
        family = *extras;
    }
    return extras.has_value();
}

void AddMoreloopFields(MoreloopFamily family, const MoreloopChoice& choice,
                       LoopMeasurementRequest& request) {
    const auto rows = MoreloopSpec(family).rows;
    // Bounded by both lengths, so a default-made choice with no values sets nothing.
    for (std::size_t i = 0; i < rows.size() && i < choice.values.size(); ++i) {
        if (choice.values[i]) {
            // Goes through the row's member pointer and only ever switches on; switches already
            // set in the request, such as concentration, stay.
            request.*(rows[i].field) = true;
        }
    }
}

void AddMoreloopSeries(MoreloopFamily family, const MoreloopChoice& choice,
                       GraphModel::SlotIds& ids) {
    const auto rows = MoreloopSpec(family).rows;
    for (std::size_t i = 0; i < rows.size() && i < choice.values.size(); ++i) {
        // An unchecked value is not polled for this row, so its graph boxes are passed over even
        // when they are checked.
        if (!choice.values[i]) {
            continue;
        }
        for (int k = 0; k < rows[i].statics; ++k) {
            // `graph` is read at the value's own position without a check of its length, so it
            // must have an entry for each value, as Initial makes it.
            if (choice.graph[i][static_cast<std::size_t>(k)]) {
                // With concentration in slot 0 and the three voltage boxes checked, series 5, 6
                // and 7 take slots 1 to 3 and later rows find no room.
                AddSeries(rows[i].series[static_cast<std::size_t>(k)], ids);
            }
        }
    }
}

}  // namespace kavrim
