// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/sensors/SubstanceCatalogue.h"

#include <array>
#include <initializer_list>

#include "core/sensors/Units.h"

namespace kavrim {
namespace {

// Keeps a constant table of substances and their measuring ranges and answers look-ups by index.
// Each public look-up goes through FindSubstance or FindRange, which turn an index out of range
// into a null pointer, and the look-up then replaces that with its fallback. Unit questions are
// passed on: the table gives a unit code or a unit class, and the functions of Units.h turn it
// into a text or a yes or no. Nothing here changes at run time, so the look-ups need no set-up and
// can be called in any order.
struct SubstanceRange {
    std::string_view name;
    int unitCode = kUnitNone;
    RangeLimits limits;
};

// Only the first rangeCount entries of ranges are real; the rest keep an empty name, kUnitNone and
// zero limits, so the array must not be walked to its full size. unitClass is the index of a class
// in the unit tables, 0 to 4.
struct Substance {
    std::string_view formula;
    std::string_view cas;
    int unitClass = 0;
    int rangeCount = 0;
    std::array<SubstanceRange, kMaxRangesPerSubstance> ranges{};
};

// Lets a row list just the ranges it has and counts them itself, so rangeCount can't disagree with
// the list.
constexpr Substance MakeSubstance(std::string_view formula, std::string_view cas, int unitClass,
                                  std::initializer_list<SubstanceRange> ranges) {
    Substance substance{formula, cas, unitClass, 0, {}};
    for (const SubstanceRange& range : ranges) {
        // For H2 the count runs from 0 to 4, filling slots 0 to 3 and leaving slot 4 at its
        // defaults. The table is constexpr, so a row with more than kMaxRangesPerSubstance ranges
        // would index past the array during constant evaluation and stop the build.
        substance.ranges[static_cast<std::size_t>(substance.rangeCount++)] = range;
    }
    return substance;
}

constexpr float kNone = kNoCatalogueThreshold;
constexpr int V = kUnitPercentVolume;
constexpr int MG = kUnitMgPerM3;
constexpr int LEL = kUnitLel;

// Name, unit, {lower, upper, threshold 1, threshold 2}.
constexpr std::array<Substance, kSubstanceCount> kSubstances{{
    MakeSubstance("NO2", "10102-44-0", 1,
                  {{"1", MG, {0, 10, kNone, kNone}},
                   {"2", MG, {0, 32, 2, 10}},
                   {"3", MG, {0, 500, kNone, kNone}}}),
    MakeSubstance("NO", "10102-43-9", 1,
                  {{"1", MG, {0, 5, kNone, kNone}},
                   {"2", MG, {0, 32, 5, 10}},
                   {"3", MG, {0, 1000, kNone, kNone}}}),
    MakeSubstance("NH3", "7664-41-7", 1,
                  {{"1", MG, {0, 10, kNone, kNone}},
                   {"2", MG, {0, 200, 20, 60}},
                   {"3", MG, {0, 1600, kNone, kNone}}}),
    MakeSubstance("H2", "12385-13-6", 0,
                  {{"1", V, {0, 1, kNone, kNone}},
                   {"2", V, {0, 4, 0.4f, 0.8f}},
                   {"3", V, {0, 100, kNone, kNone}},
                   {"4", LEL, {0, 100, 10, 20}}}),
    MakeSubstance("HCl", "7647-01-0", 1, {{"1", MG, {0, 32, 5, 15}}}),
    MakeSubstance("He", "7440-59-7", 3, {{"1", V, {0, 100, kNone, kNone}}}),
    MakeSubstance("O2", "7782-44-7", 2,
                  {{"1", V, {0, 1, kNone, kNone}},
                   {"2", V, {0, 32, 18, 23}},
                   {"3", V, {0, 100, kNone, kNone}},
                   {"O2@H2", V, {0, 1.6f, kNone, kNone}}}),
    MakeSubstance("CH4", "74-82-8", 0,
                  {{"1", V, {0, 1, kNone, kNone}},
                   {"2", V, {0, 5, 0.44f, 0.88f}},
                   {"3", V, {0, 100, kNone, kNone}},
                   {"4", LEL, {0, 114, 10, 20}}}),
    MakeSubstance("CH3OH", "67-56-1", 0, {{"1", MG, {0, 32, 5, 15}}}),
    MakeSubstance("C3H8", "74-98-6", 0,
                  {{"1", V, {0, 1.7f, 0.17f, 0.34f}}, {"4", LEL, {0, 100, 10, 20}}}),
    MakeSubstance("H2S", "7783-06-4", 1,
                  {{"1", MG, {0, 3.2f, kNone, kNone}},
                   {"2", MG, {0, 32, 3, 10}},
                   {"3", MG, {0, 200, kNone, kNone}}}),
    MakeSubstance("SO2", "7446-09-5", 1,
                  {{"1", MG, {0, 3.2f, kNone, kNone}},
                   {"2", MG, {0, 32, 2, 5}},
                   {"3", MG, {0, 320, kNone, kNone}}}),
    MakeSubstance("CH", "74-98-6", 0,
                  {{"1", MG, {0, 3200, 300, 900}},
                   {"2", V, {0, 1, 0.1f, 0.2f}},
                   {"4", LEL, {0, 100, 10, 20}}}),
    MakeSubstance("CO2", "124-38-9", 1,
                  {{"1", MG, {0, 2000, kNone, kNone}},
                   {"2", V, {0, 5, 0.5f, 1.5f}},
                   {"3", V, {0, 100, kNone, kNone}}}),
    MakeSubstance("CO", "630-08-0", 1,
                  {{"1", MG, {0, 10, kNone, kNone}},
                   {"2", MG, {0, 320, 20, 100}},
                   {"3", MG, {0, 3200, kNone, kNone}}}),
    MakeSubstance("H2CO", "50-00-0", 1, {{"1", MG, {0, 32, 0.5f, 1.5f}}}),
    MakeSubstance("Cl2", "7782-50-5", 1,
                  {{"1", MG, {0, 3.2f, kNone, kNone}}, {"2", MG, {0, 32, 1, 5}}}),
    MakeSubstance("C2H5OH", "64-17-5", 0,
                  {{"1", MG, {0, 5000, 1000, 5000}},
                   {"2", V, {0, 1.55f, 0.31f, 0.62f}},
                   {"4", LEL, {0, 50, 10, 20}}}),
    MakeSubstance("C6H14", "110-54-3", 0, {{"1", MG, {0, 5, 0.1f, 0.2f}}}),
    MakeSubstance("C4H10", "106-97-8", 0, {{"1", MG, {0, 5, 0.14f, 0.28f}}}),
    MakeSubstance("i-C4H10", "75-28-5", 0, {{"1", MG, {0, 5, 0.13f, 0.26f}}}),
    MakeSubstance("i-C4H8", "115-11-7", 0, {{"1", MG, {0, 5, 0.2f, 0.4f}}}),
    MakeSubstance("C3H8O", "67-64-1", 0, {{"1", MG, {0, 5, 0.25f, 0.5f}}}),
    MakeSubstance("C6H6", "71-43-2", 0, {{"1", MG, {0, 5, 0.12f, 0.24f}}}),
    MakeSubstance("C7H8", "108-88-3", 0, {{"1", MG, {0, 5, 0.11f, 0.22f}}}),
    MakeSubstance("C8H10", "95-47-6", 0, {{"1", MG, {0, 5, 0.1f, 0.2f}}}),
    MakeSubstance("C4H8O2", "141-78-6", 0, {{"1", MG, {0, 5, 0.22f, 0.44f}}}),
    MakeSubstance("Benzine", "110-54-3", 4, {{"1", LEL, {0, 100, 0.1f, 0.2f}}}),
    MakeSubstance("Kerosene", "110-54-3", 4, {{"1", LEL, {0, 100, 0.07f, 0.14f}}}),
    MakeSubstance("Diesel", "110-54-3", 4, {{"1", LEL, {0, 100, 0.11f, 0.22f}}}),
    MakeSubstance("Oil", "110-54-3", 4, {{"1", LEL, {0, 100, 0.1f, 0.2f}}}),
}};

constexpr std::string_view kUnknown = "?";

// The substance number is the row's position in kSubstances, with NO2 at 0 and O2 at 6, which
// kOxygenSubstance relies on. Inserting or moving a row would change the meaning of the numbers
// that callers hold; a new one belongs at the end, with kSubstanceCount raised.
const Substance* FindSubstance(int substance) {
    if (substance < 0 || substance >= kSubstanceCount) {
        return nullptr;
    }
    return &kSubstances[static_cast<std::size_t>(substance)];
}

// The range is a position in the substance's list, not the number in its name. C3H8 has two ranges
// named "1" and "4": index 1 gives the one named "4", and index 2 gives null. The substance is
// checked first because its rangeCount sets the limit.
const SubstanceRange* FindRange(int substance, int range) {
    const Substance* found = FindSubstance(substance);
    if (found == nullptr || range < 0 || range >= found->rangeCount) {
        return nullptr;
    }
    return &found->ranges[static_cast<std::size_t>(range)];
}

}  // namespace

// The view points into the constant table or at the constant "?", so it stays valid after the
// call.
std::string_view SubstanceFormula(int substance) {
    const Substance* found = FindSubstance(substance);
    return found != nullptr ? found->formula : kUnknown;
}

// A CAS number doesn't identify a row: C3H8 and CH share 74-98-6, so it can't serve as a key back
// to the substance.
std::string_view SubstanceCas(int substance) {
    const Substance* found = FindSubstance(substance);
    return found != nullptr ? found->cas : kUnknown;
}

std::string AnalyteLabel(int substance) {
    std::string label(SubstanceFormula(substance));
    label += " (";
    label += SubstanceCas(substance);
    label += ")";
    return label;
}

// The fallback -1 lies outside the classes 0 to 4, so UnitClassAllows refuses it without a special
// case.
int SubstanceUnitClass(int substance) {
    const Substance* found = FindSubstance(substance);
    return found != nullptr ? found->unitClass : -1;
}

// A count of 0 makes a loop over the ranges of an unknown substance end at once.
int RangeCount(int substance) {
    const Substance* found = FindSubstance(substance);
    return found != nullptr ? found->rangeCount : 0;
}

std::string_view RangeName(int substance, int range) {
    const SubstanceRange* found = FindRange(substance, range);
    return found != nullptr ? found->name : kUnknown;
}

// kUnitNone equals kUnitCount, one past the last real code, so the two text look-ups below get "?"
// from the unit functions without checking the range again.
int RangeUnitCode(int substance, int range) {
    const SubstanceRange* found = FindRange(substance, range);
    return found != nullptr ? found->unitCode : kUnitNone;
}

std::string_view RangeUnitIdentifier(int substance, int range) {
    return UnitIdentifier(RangeUnitCode(substance, range));
}

std::string_view RangeUnitDisplayText(int substance, int range) {
    return UnitDisplayText(RangeUnitCode(substance, range));
}

// An unknown range gives thresholds of 0, not kNoCatalogueThreshold, so it doesn't look like a
// known range without thresholds. Where the difference matters, compare the index with RangeCount
// first.
RangeLimits RangeLimitsOf(int substance, int range) {
    const SubstanceRange* found = FindRange(substance, range);
    return found != nullptr ? found->limits : RangeLimits{};
}

// For O2 (class 2) percent by volume and ppm pass, while mg/m3 is refused. The check goes by the
// substance's class, not by the units its ranges use.
bool UnitAllowed(int substance, int unitCode) {
    return UnitClassAllows(SubstanceUnitClass(substance), unitCode);
}

}  // namespace kavrim
