// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/sensorproto/SensorReadCodes.h"

#include <array>

namespace kavrim {
namespace {

using P = SensorParameter;

// A read as one value, or with `values` values; `withError`: the error answer is taken.
constexpr SensorRead One(P parameter) {
    // The last member, false, means that an error answer is not taken for this read.
    return {parameter, 1, false};
}
constexpr SensorRead Many(P parameter, std::uint8_t values) {
    return {parameter, values, false};
}
// The default of one value suits ST or SH; the TcatPWR list passes 2 for TH and RH and 3 for DW.
constexpr SensorRead Checked(P parameter, std::uint8_t values = 1) {
    return {parameter, values, true};
}

// Five slots because the largest entry, code 16, reads K0 to K4. Only the first count slots belong
// to the entry.
struct ReadCode {
    std::array<SensorRead, 5> reads;
    std::size_t count;
};

// Fills all five slots with the same read, but the count of 1 means that ReadsOfReadCode hands out
// only the first, so the command is not repeated.
constexpr ReadCode Single(SensorRead read) {
    return {{read, read, read, read, read}, 1};
}

// By read code, from 0.
constexpr std::array<ReadCode, kLastSensorReadCode + 1> kReadCodes = {{
    Single(One(P::V1)),  // 0
    Single(One(P::V2)),
    Single(One(P::C1)),
    Single(One(P::C2)),
    Single(One(P::AV)),
    Single(One(P::RG)),  // 5
    Single(One(P::RL)),
    Single(One(P::BS)),
    Single(One(P::SB)),
    Single(One(P::IZ)),
    Single(One(P::RS)),  // 10
    Single(One(P::MD)),
    Single(One(P::FS)),
    Single(One(P::U0)),
    Single(One(P::KK)),
    Single(One(P::UL)),  // 15
    {{One(P::K0), One(P::K1), One(P::K2), One(P::K3), One(P::K4)}, 5},
    Single(One(P::WH)),
    Single(One(P::BB)),
    Single(One(P::BR)),
    Single(One(P::DZ)),  // 20
    Single(One(P::DC)),
    Single(One(P::TG)),
    Single(One(P::A1)),
    Single(One(P::KT)),
    Single(One(P::T0)),  // 25
    Single(One(P::H0)),
    Single(One(P::MG)),
    Single(One(P::MP)),
    Single(Many(P::PI, 3)),
    Single(One(P::S1)),  // 30
    Single(One(P::S2)),
    Single(One(P::R0)),
    Single(Many(P::LP, 4)),
    Single(Many(P::R0, 2)),
    Single(Many(P::CP, 4)),  // 35
    Single(One(P::LE)),
}};

constexpr std::array kParameterReads = {One(P::CA), One(P::KS), One(P::UT), One(P::V1),
                                        One(P::C1), One(P::V2), One(P::C2)};

// Short names for the coefficient reads, which the Elchem and Oksik lists share; each coefficient
// is a command of its own.
constexpr SensorRead kK0 = One(P::K0), kK1 = One(P::K1), kK2 = One(P::K2), kK3 = One(P::K3),
                     kK4 = One(P::K4);

// Settings come first, then the calibration points, then the measured values. ST is the only read
// here that takes the error answer.
constexpr std::array kElchemReads = {
    One(P::AV), One(P::RG), One(P::RL), One(P::BS), One(P::SB), One(P::IZ),
    One(P::RS), One(P::MD), One(P::FS), One(P::U0), One(P::KK), One(P::UL),
    kK0,        kK1,        kK2,        kK3,        kK4,        One(P::C1),
    One(P::C2), One(P::V1), One(P::V2), One(P::DT), One(P::DV), Checked(P::ST),
};

// The Elchem list in the same order without the ten settings from RL to UL.
constexpr std::array kOksikReads = {
    One(P::AV), One(P::RG), kK0,        kK1,        kK2,        kK3,        kK4,
    One(P::C1), One(P::C2), One(P::V1), One(P::V2), One(P::DT), One(P::DV), Checked(P::ST),
};

// The point signals are S1 and S2 here, not V1 and V2, and R0, TH and RH are read in their
// one-value form. PV and PW are the measured values read without the error answer.
constexpr std::array kSemiReads = {
    One(P::WH),     One(P::TG),     One(P::A1),     One(P::KT),     One(P::T0),     One(P::H0),
    One(P::MG),     One(P::MP),     Many(P::PI, 3), One(P::C1),     One(P::C2),     One(P::S1),
    One(P::S2),     One(P::R0),     Many(P::LP, 4), Checked(P::DT), Checked(P::ST), Checked(P::TH),
    Checked(P::RP), Many(P::PV, 3), Checked(P::RH), One(P::PW),     Checked(P::SH),
};

// The point signals are V1 and V2 as for Elchem, and no read in this list takes the error answer.
constexpr std::array kTcatBrdgReads = {
    One(P::WH), One(P::BB), One(P::RG), One(P::BR), One(P::DZ), One(P::DC),
    One(P::C1), One(P::C2), One(P::V1), One(P::V2), One(P::DT), One(P::DV),
};

// TH, RH and R0 are read as two values here, unlike in the Semi list, because this type reports
// CAT and PLT separately.
constexpr std::array kTcatPwrReads = {
    One(P::WH),        One(P::TG),        One(P::KT),     One(P::MG),     One(P::MP),
    Many(P::CP, 4),    Many(P::PI, 3),    One(P::C1),     One(P::C2),     One(P::S1),
    One(P::S2),        Many(P::R0, 2),    Many(P::LP, 4), Checked(P::DT), Checked(P::TH, 2),
    Checked(P::RH, 2), Checked(P::DW, 3),
};

}  // namespace

std::span<const SensorRead> ReadsOfReadCode(std::int32_t code) {
    // The code is signed, so both ends are tested before it becomes an index. Codes -1 and 37 give
    // an empty span, and a loop over it sends nothing.
    if (code < 0 || code > kLastSensorReadCode) {
        return {};
    }
    // Must stay a reference: the returned span points into the entry, and a local copy would be
    // gone after the return.
    const ReadCode& entry = kReadCodes[static_cast<std::size_t>(code)];
    // Cuts off the filler slots. Code 16 gives five reads, K0 to K4; code 34 gives one read, R0
    // with two values.
    return std::span<const SensorRead>(entry.reads).first(entry.count);
}

std::span<const SensorRead> SensorParameterReads() {
    return kParameterReads;
}

// The lists differ in length, so they are returned as spans over the constant arrays, which stay
// valid for the whole run.
std::span<const SensorRead> RereadReads(SensorType type) {
    switch (type) {
        case SensorType::Elchem:
            return kElchemReads;
        case SensorType::Oksik:
            return kOksikReads;
        case SensorType::Semi:
            return kSemiReads;
        case SensorType::TcatBrdg:
            return kTcatBrdgReads;
        case SensorType::TcatPWR:
            return kTcatPwrReads;
        // Any type without a list, Other included, gets an empty span, so the caller needs no
        // special case.
        default:
            return {};
    }
}

}  // namespace kavrim
