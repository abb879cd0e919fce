// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/calibration/settings/SettingRowTables.h"

namespace kavrim::ui {
namespace {

using P = SensorParameter;
using E = SettingEditor;

// --- electrochemical ---

constexpr SettingItem kAveraging[] = {{"0 - отключ.", "0"}, {"1 - включ.", "1"}};
// The label is only shown; the second string is what gets written, here the number of the gain
// step and not the gain itself.
constexpr SettingItem kElchemGain[] = {
    {"1 - 2.75 тыс", "1"}, {"2 - 3.5 тыс", "2"}, {"3 - 7 тыс", "3"},  {"4 - 14 тыс", "4"},
    {"5 - 35 тыс", "5"},   {"6 - 120 тыс", "6"}, {"7 - 350 тыс", "7"}};
constexpr SettingItem kLoad[] = {
    {"0 - 10 Ом", "0"}, {"1 - 33 Ом", "1"}, {"2 - 50 Ом", "2"}, {"3 - 100 Ом", "3"}};
// The written value is the step, not the percentage. From step 2 on, the percentage is 2 * (step -
// 1): choosing 6% sends "4", and 24% sends "13".
constexpr SettingItem kBias[] = {
    {"0 - 0%", "0"},    {"1 - 1%", "1"},    {"2 - 2%", "2"},    {"3 - 4%", "3"},   {"4 - 6%", "4"},
    {"5 - 8%", "5"},    {"6 - 10%", "6"},   {"7 - 12%", "7"},   {"8 - 14%", "8"},  {"9 - 16%", "9"},
    {"10 - 18%", "10"}, {"11 - 20%", "11"}, {"12 - 22%", "12"}, {"13 - 24%", "13"}};
constexpr SettingItem kBiasSign[] = {{"0 - отрицат.", "0"}, {"1 - положит.", "1"}};
constexpr SettingItem kInternalZero[] = {{"0 - 20%", "0"}, {"1 - 50%", "1"}, {"2 - 67%", "2"}};
constexpr SettingItem kReference[] = {{"0 - внутр.", "0"}, {"1 - внешний", "1"}};
constexpr SettingItem kShorting[] = {{"0 - разомкн.", "0"}, {"1 - замкнут", "1"}};
// The last two modes are the sensor's 6 and 7, not their places in the list.
constexpr SettingItem kMode[] = {{"0 - sleep", "0"},   {"1 - 2-lead cell", "1"},
                                 {"2 - standby", "2"}, {"3 - 3-lead cell", "3"},
                                 {"6 - TIA OFF", "6"}, {"7 - TIA ON", "7"}};

// The rows the electrochemical, oxygen and bridge panels share (each with its own gain list).
constexpr SettingRow AveragingRow() {
    // Read and write codes are separate number ranges: 5 writes the averaging here, but reads the
    // gain in GainRow. In these tables the write code is the read code plus one, except for
    // "НКПР", which reads with 36 and writes with 38.
    return {.label = "Усреднение",
            .shown = P::AV,
            .valueIds = {1042},
            .readId = 1043,
            .readCode = 4,
            .editor = E::kList,
            .editorIds = {1090},
            .items = kAveraging,
            .initialItem = 1,
            .writeId = 1057,
            .writeCode = 5};
}

// `initialItem` is a position in `items`, counted from 0, and not a value: 2 with kElchemGain
// selects "3 - 7 тыс", which is written as "3". The codes are the same for every gain list, so the
// list passed in must hold the values that the sensor family accepts.
constexpr SettingRow GainRow(std::span<const SettingItem> items, int initialItem) {
    return {.label = "Усиление",
            .shown = P::RG,
            .valueIds = {1044},
            .readId = 1045,
            .readCode = 5,
            .editor = E::kList,
            .editorIds = {1053},
            .items = items,
            .initialItem = initialItem,
            .writeId = 1058,
            .writeCode = 6};
}

// Rows follow the screen and not the codes: the shorting transistor (12 and 13) stands before the
// mode (11 and 12). The mode's initial item 5 is the last entry, "7 - TIA ON", and sends "7". Its
// heading takes an extra line, so the twelve rows fill 13 lines, or 208 dialog units. Designated
// initializers must keep the order in which SettingRow declares its fields, or the table does not
// compile.
constexpr SettingRow kElchem[] = {
    AveragingRow(),
    GainRow(kElchemGain, 2),
    {.label = "R нагрузки",
     .shown = P::RL,
     .valueIds = {1046},
     .readId = 1047,
     .readCode = 6,
     .editor = E::kList,
     .editorIds = {1054},
     .items = kLoad,
     .initialItem = 1,
     .writeId = 1059,
     .writeCode = 7},
    {.label = "Смещение между\nW и R",
     .shown = P::BS,
     .valueIds = {1048},
     .readId = 1049,
     .readCode = 7,
     .editor = E::kList,
     .editorIds = {1055},
     .items = kBias,
     .initialItem = 0,
     .writeId = 1060,
     .writeCode = 8},
    {.label = "Знак смещения",
     .shown = P::SB,
     .valueIds = {1050},
     .readId = 1051,
     .readCode = 8,
     .editor = E::kList,
     .editorIds = {1056},
     .items = kBiasSign,
     .initialItem = 1,
     .writeId = 1061,
     .writeCode = 9},
    {.label = "Внутренний ноль\n% от оп. ист.",
     .shown = P::IZ,
     .valueIds = {1062},
     .readId = 1063,
     .readCode = 9,
     .editor = E::kList,
     .editorIds = {1064},
     .items = kInternalZero,
     .initialItem = 1,
     .writeId = 1065,
     .writeCode = 10},
    {.label = "Источник опорного\nнапряжения",
     .shown = P::RS,
     .valueIds = {1066},
     .readId = 1067,
     .readCode = 10,
     .editor = E::kList,
     .editorIds = {1068},
     .items = kReference,
     .initialItem = 0,
     .writeId = 1069,
     .writeCode = 11},
    {.label = "Транзистор замык.\nсенсора",
     .shown = P::FS,
     .valueIds = {1070},
     .readId = 1071,
     .readCode = 12,
     .editor = E::kList,
     .editorIds = {1072},
     .items = kShorting,
     .initialItem = 0,
     .writeId = 1073,
     .writeCode = 13},
    {.label = "Режим",
     .shown = P::MD,
     .valueIds = {1074},
     .readId = 1075,
     .readCode = 11,
     .editor = E::kList,
     .editorIds = {1076},
     .items = kMode,
     .initialItem = 5,
     .writeId = 1077,
     .writeCode = 12,
     .heading = "Параметры температурного датчика"},
    {.label = "Напр. питания, мВ",
     .shown = P::U0,
     .valueIds = {1079},
     .readId = 1080,
     .readCode = 13,
     .editor = E::kEdits,
     .editorIds = {1078},
     .initialTexts = {"2930"},
     .writeId = 1081,
     .writeCode = 14},
    {.label = "Коэф. пересчета",
     .shown = P::KK,
     .valueIds = {1083},
     .readId = 1084,
     .readCode = 14,
     .editor = E::kEdits,
     .editorIds = {1082},
     .initialTexts = {"8.011"},
     .writeId = 1085,
     .writeCode = 15},
    {.label = "Напр. при 0C, мВ",
     .shown = P::UL,
     .valueIds = {1087},
     .readId = 1088,
     .readCode = 15,
     .editor = E::kEdits,
     .editorIds = {1086},
     .initialTexts = {"1560"},
     .writeId = 1089,
     .writeCode = 16},
};

// --- oxygen ---

constexpr SettingItem kOksikGain[] = {{"1 - КУ = 4", "1"},
                                      {"2 - КУ = 6", "2"},
                                      {"3 - КУ = 9", "3"},
                                      {"4 - КУ = 13,5", "4"},
                                      {"5 - КУ = 20,25", "5"}};

// Initial gain item 0 is "1 - КУ = 4", written as "1".
constexpr SettingRow kOksik[] = {
    AveragingRow(),
    GainRow(kOksikGain, 0),
};

// --- optical ---

constexpr SettingRow kOpto[] = {
    {.label = "НКПР",
     .shown = P::LE,
     .valueIds = {1137},
     .readId = 1138,
     .readCode = 36,
     .editor = E::kEdits,
     .editorIds = {1139},
     .initialTexts = {"100"},
     .writeId = 1140,
     .writeCode = 38},
};

// --- heated sensors ---

// The sensor's heater is on with "2" (the same pair the calibration loop switches with).
constexpr SettingItem kHeater[] = {{"0 - отключен", "0"}, {"1 - включен", "2"}};

// Shared by the semiconductor, bridge and power-mode tables. Initial item 1 is "1 - включен" and
// sends "2". The read-back static shows the sensor's text unchanged, so a heater that answers "2"
// appears as 2 and not as the list's label.
constexpr SettingRow HeaterRow() {
    return {.label = "Нагрев",
            .shown = P::WH,
            .valueIds = {1059},
            .readId = 1060,
            .readCode = 17,
            .editor = E::kList,
            .editorIds = {1061},
            .items = kHeater,
            .initialItem = 1,
            .writeId = 1062,
            .writeCode = 18};
}

// `initial` only fills the edit when the panel is built; it is not a reading from the sensor. The
// row keeps the pointer, so pass a string literal or other text with static storage.
constexpr SettingRow HeatingTemperatureRow(const char* initial) {
    return {.label = "Температура\nнагрева",
            .shown = P::TG,
            .valueIds = {1065},
            .readId = 1066,
            .readCode = 22,
            .editor = E::kEdits,
            .editorIds = {1067},
            .initialTexts = {initial},
            .writeId = 1068,
            .writeCode = 23};
}

// The edit has the lowest id of the group, 1073, and the value static the next one, so ids here do
// not follow the order of the controls from left to right.
constexpr SettingRow ResistanceCoefficientRow(const char* initial) {
    return {.label = "КТС",
            .shown = P::KT,
            .valueIds = {1074},
            .readId = 1075,
            .readCode = 24,
            .editor = E::kEdits,
            .editorIds = {1073},
            .initialTexts = {initial},
            .writeId = 1076,
            .writeCode = 25};
}

// Takes no argument, because both tables that use it start from the same 550.
constexpr SettingRow MaximumTemperatureRow() {
    return {.label = "Макс температура\nнагрева",
            .shown = P::MG,
            .valueIds = {1086},
            .readId = 1087,
            .readCode = 27,
            .editor = E::kEdits,
            .editorIds = {1085},
            .initialTexts = {"550"},
            .writeId = 1088,
            .writeCode = 28};
}

// The starting text is a parameter because the two users differ widely: "7600" for semiconductor
// sensors and "24000" for power-mode ones.
constexpr SettingRow MaximumPwmRow(const char* initial) {
    return {.label = "Макс значение\nШИМ",
            .shown = P::MP,
            .valueIds = {1090},
            .readId = 1091,
            .readCode = 28,
            .editor = E::kEdits,
            .editorIds = {1089},
            .initialTexts = {initial},
            .writeId = 1092,
            .writeCode = 29};
}

// The normal temperature row names no editor and no write id, so it gets only a value static and
// "Прочитать", and its write pointer in SettingRowSet stays null. The other rows can all be
// written.
constexpr SettingRow kSemi[] = {
    HeaterRow(),
    HeatingTemperatureRow("400"),
    {.label = "Коэффициент\nальфа",
     .shown = P::A1,
     .valueIds = {1070},
     .readId = 1071,
     .readCode = 23,
     .editor = E::kEdits,
     .editorIds = {1069},
     .initialTexts = {"0.01"},
     .writeId = 1072,
     .writeCode = 24},
    ResistanceCoefficientRow("0.0028"),
    {.label = "Нормальная\nтемпература",
     .shown = P::T0,
     .valueIds = {1078},
     .readId = 1079,
     .readCode = 25},
    {.label = "Нормальная\nвлажность",
     .shown = P::H0,
     .valueIds = {1082},
     .readId = 1083,
     .readCode = 26,
     .editor = E::kEdits,
     .editorIds = {1081},
     .initialTexts = {"60"},
     .writeId = 1084,
     .writeCode = 27},
    MaximumTemperatureRow(),
    MaximumPwmRow("7600"),
};

// The bridge's gain and resolution are written as the item's own text.
constexpr SettingItem kBridgeGain[] = {{"1", "1"}, {"2", "2"}, {"4", "4"}, {"8", "8"}};
constexpr SettingItem kResolution[] = {{"12", "12"}, {"14", "14"}, {"15", "15"}, {"16", "16"}};

// Balancing has no editor: its fixed value "1" is sent on each click, and its button also covers
// the editor column. In the gain row the text and the value are the same, so the third item sends
// "4", the gain itself, where the other gain lists send a step number. The resolution starts at
// item 3, which is "16".
constexpr SettingRow kTCatBrdg[] = {
    HeaterRow(),
    {.label = "Балансировка\nмоста",
     .shown = P::BB,
     .valueIds = {1063},
     .readId = 1064,
     .readCode = 18,
     .writeId = 1159,
     .writeCode = 19,
     .writeText = "Балансировать",
     .fixedValue = "1"},
    GainRow(kBridgeGain, 0),
    {.label = "Разрядность АЦП",
     .shown = P::BR,
     .valueIds = {1046},
     .readId = 1047,
     .readCode = 19,
     .editor = E::kList,
     .editorIds = {1054},
     .items = kResolution,
     .initialItem = 3,
     .writeId = 1065,
     .writeCode = 20},
    {.label = "Длительность цикла\nизмерения, сек",
     .shown = P::DZ,
     .valueIds = {1008},
     .readId = 1009,
     .readCode = 20,
     .editor = E::kEdits,
     .editorIds = {1010},
     .initialTexts = {"1"},
     .writeId = 1011,
     .writeCode = 21},
    {.label = "Время включения\nнагревателя, сек",
     .shown = P::DC,
     .valueIds = {1012},
     .readId = 1013,
     .readCode = 21,
     .editor = E::kEdits,
     .editorIds = {1014},
     .initialTexts = {"1"},
     .writeId = 1015,
     .writeCode = 22},
};

// The stabilization row is one group: a single read code fetches four values and a single write
// code sends four, in the order T1, Tout, T2, Temp. Each position must therefore match across
// valueIds, editorIds, initialTexts and subLabels. With its label line it takes five lines, which
// makes ten for the panel. Ids 1073 to 1076 are skipped in this group because the "КТС" row below
// uses them.
constexpr SettingRow kTCatpwr[] = {
    HeaterRow(),
    HeatingTemperatureRow("450"),
    {.label = "Параметры стабилизации",
     .shown = P::CP,
     .valueIds = {1069, 1070, 1071, 1072},
     .readId = 1077,
     .readCode = 35,
     .editor = E::kEdits,
     .editorIds = {1078, 1079, 1080, 1081},
     .initialTexts = {"100", "10000", "200", "1"},
     .writeId = 1082,
     .writeCode = 36,
     .subLabels = {"T1", "Tout", "T2", "Temp"}},
    ResistanceCoefficientRow("0.0034"),
    MaximumTemperatureRow(),
    MaximumPwmRow("24000"),
};

}  // namespace

// These functions return views and copy nothing. The arrays live as long as the program, which
// lets SettingRowSet keep pointers to single rows. A span takes its length from the array, so
// adding a row to a table needs no change here.
std::span<const SettingRow> ElchemRows() {
    return kElchem;
}
std::span<const SettingRow> OksikRows() {
    return kOksik;
}
std::span<const SettingRow> OptoRows() {
    return kOpto;
}
std::span<const SettingRow> SemiRows() {
    return kSemi;
}
std::span<const SettingRow> TCatBrdgRows() {
    return kTCatBrdg;
}
std::span<const SettingRow> TCatpwrRows() {
    return kTCatpwr;
}

}  // namespace kavrim::ui
