// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/sensorproto/SensorWriteCodes.h"

#include <array>

#include "core/base/NumberText.h"

namespace kavrim {
namespace {

using P = SensorParameter;
using Kind = SensorWriteKind;

// One count serves for both the values sent and the values answered, so a code where they differ,
// such as 33 with one out and two back, is spelled out in the table.
constexpr SensorWriteCode Plain(std::int32_t code, P parameter, std::uint8_t values = 1) {
    return {code, Kind::kPlain, {parameter, values, values, true}};
}

// The row at index i must hold code i + 1, because the lookup goes by position. No row may send
// more than five values, as the plan copies that many out of the request's array of five.
constexpr std::array<SensorWriteCode, kLastSensorWriteCode> kWriteCodes = {{
    Plain(1, P::V1),
    Plain(2, P::V2),
    Plain(3, P::C1),
    Plain(4, P::C2),
    Plain(5, P::AV),
    Plain(6, P::RG),
    Plain(7, P::RL),
    Plain(8, P::BS),
    Plain(9, P::SB),
    Plain(10, P::IZ),
    Plain(11, P::RS),
    Plain(12, P::MD),
    Plain(13, P::FS),
    Plain(14, P::U0),
    Plain(15, P::KK),
    Plain(16, P::UL),
    {17, Kind::kCoefficients, {P::K0, 1, 1, true}},
    {18, Kind::kHeating, {P::WH, 1, 1, true}},
    Plain(19, P::BB),
    Plain(20, P::BR),
    Plain(21, P::DZ),
    Plain(22, P::DC),
    {23, Kind::kHeatingTemperature, {P::TG, 1, 1, true}},
    Plain(24, P::A1),
    Plain(25, P::KT),
    Plain(26, P::T0),
    Plain(27, P::H0),
    Plain(28, P::MG),
    Plain(29, P::MP),
    Plain(30, P::PI, 3),
    Plain(31, P::S1),
    Plain(32, P::S2),
    {33, Kind::kPlain, {P::R0, 1, 2, true}},  // semiconductor: R measured, R(t=20)
    Plain(34, P::LP, 4),
    {35, Kind::kPlain, {P::R0, 1, 4, true}},  // power mode: CAT and PLT, measured and t=20
    Plain(36, P::CP, 4),
    {37, Kind::kLogStart, {P::LS, 2, 2, false}},
    {38, Kind::kLowerExplosiveLimit, {P::LE, 1, 1, true}},
    {39, Kind::kChannelSelection, {P::LS, 1, 1, false}},
}};

// The array size is fixed, so a dropped row would leave a zeroed last element; its code 0 is not
// 39 and the check fails at compile time.
constexpr bool InCodeOrder() {
    for (std::size_t i = 0; i < kWriteCodes.size(); ++i) {
        if (kWriteCodes[i].code != static_cast<std::int32_t>(i) + kFirstSensorWriteCode) {
            return false;
        }
    }
    return true;
}
static_assert(InCodeOrder(), "kWriteCodes must list the codes 1..39 in order");

// The highest position accepted: 1000 still passes and gives index 999. The bound also keeps the
// later narrowing to 32 bits within range.
constexpr std::int64_t kNoChannelPosition = 1000;

}  // namespace

const SensorWriteCode* FindSensorWriteCode(std::int32_t code) {
    if (code < kFirstSensorWriteCode || code > kLastSensorWriteCode) {
        return nullptr;
    }
    // Points into the constant table, so the pointer stays valid for the whole run and is not to
    // be freed.
    return &kWriteCodes[static_cast<std::size_t>(code - kFirstSensorWriteCode)];
}

std::vector<PlannedSensorWrite> PlanSensorWrites(const SensorWriteRequest& request) {
    const SensorWriteCode* entry = FindSensorWriteCode(request.code);
    if (entry == nullptr) {
        return {};
    }
    switch (entry->kind) {
        case Kind::kChannelSelection:
            return {};
        case Kind::kCoefficients: {
            std::vector<PlannedSensorWrite> plan;
            for (int n = 0; n < 5; ++n) {
                // Each write starts as a copy of the K0 row, so the five differ only in their
                // parameter.
                SensorWrite write = entry->write;
                write.parameter = *CoefficientParameter(n);
                plan.push_back({write, {request.values[static_cast<std::size_t>(n)]}});
            }
            return plan;
        }
        case Kind::kLowerExplosiveLimit:
            return {{entry->write, {LowerExplosiveLimitText(request.values[0])}}};
        case Kind::kPlain:
        case Kind::kHeating:
        case Kind::kHeatingTemperature:
        case Kind::kLogStart:
            break;
    }
    const auto first = request.values.begin();
    // Takes only as many texts as the row sends, empty ones included: code 30 takes the first
    // three of five and ignores the rest.
    return {{entry->write, std::vector<std::string>(first, first + entry->write.valuesSent)}};
}

bool WriteEmptiesIntlog(SensorWriteKind kind, const SensorReply& reply) {
    switch (kind) {
        case Kind::kHeating:
            // The emptiness test must come first, since front() needs a value. An answer without
            // values leaves the log alone, as does a first value of 0.
            return !reply.values.empty() && LeadingInteger(reply.values.front()) != 0;
        case Kind::kHeatingTemperature:
            return true;
        default:
            return false;
    }
}

std::string LowerExplosiveLimitText(std::string_view text) {
    return FormatFixed(LeadingDouble(text), 1);
}

std::int32_t ChannelSelectionIndex(const SensorWriteRequest& request) {
    const std::int64_t position = LeadingInteger(request.values[0]);
    // Positions that no channel has select none of the counted ones (channel 5).
    if (position < 1 || position > kNoChannelPosition) {
        return -1;
    }
    return static_cast<std::int32_t>(position - 1);
}

}  // namespace kavrim
