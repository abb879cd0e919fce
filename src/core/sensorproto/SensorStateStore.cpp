// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/sensorproto/SensorStateStore.h"

#include <array>
#include <span>

#include "core/base/NumberText.h"
#include "core/sensorproto/SensorStateFields.h"

namespace kavrim {
namespace {

using Slots = std::span<const std::size_t>;

// Four entries are enough for the largest field.
constexpr std::array<std::size_t, 4> kInOrder = {0, 1, 2, 3};
// R0 read as two values: R CAT(t=20), R PLT(t=20).
constexpr std::array<std::size_t, 2> kReferenceRead2 = {0, 2};
// R0 calibration answers: measured first, then t=20.
constexpr std::array<std::size_t, 2> kReferenceCalibration2 = {1, 0};
// Values a, b, c, d are stored as c, a, d, b.
constexpr std::array<std::size_t, 4> kReferenceCalibration4 = {1, 3, 0, 2};

// The field emptied, then value i in text slots[i]; valid.
void Fill(const SensorFieldRef& field, const std::vector<std::string>& values, Slots slots) {
    // Emptied first so that a shorter answer leaves no old text behind.
    field.Clear();
    for (std::size_t i = 0; i < values.size() && i < slots.size(); ++i) {
        if (slots[i] < field.texts.size()) {
            field.texts[slots[i]] = values[i];
        }
    }
    field.SetValid(true);
}

}  // namespace

// Chosen by the count the read asked for, not by the number of values received.
Slots ReadTextSlots(const SensorRead& read) {
    if (read.parameter == SensorParameter::R0 && read.values == 2) {
        return kReferenceRead2;
    }
    return kInOrder;
}

Slots WriteTextSlots(const SensorWrite& write) {
    if (write.parameter == SensorParameter::R0) {
        if (write.valuesAnswered == 2) {
            return kReferenceCalibration2;
        }
        if (write.valuesAnswered == 4) {
            return kReferenceCalibration4;
        }
    }
    return kInOrder;
}

void StoreRead(SensorState& state, const SensorRead& read, bool ok, const SensorReply& reply) {
    const SensorFieldRef value = ValueFieldOf(state, read.parameter);
    const SensorFieldRef fault = FaultFieldOf(state, read.parameter);
    // An error answer without an error field or without values falls through and clears the value.
    if (ok && reply.error && fault.Exists() && !reply.values.empty()) {
        value.Clear();
        Fill(fault, {reply.values.front()}, kInOrder);
        return;
    }
    fault.Clear();
    if (ok && !reply.error) {
        Fill(value, reply.values, ReadTextSlots(read));
    } else {
        value.Clear();
    }
}

void BeginWrite(SensorState& state, const SensorWrite& write) {
    if (write.storesAnswer) {
        ValueFieldOf(state, write.parameter).Clear();
    }
}

void StoreWrite(SensorState& state, const SensorWrite& write, bool ok, const SensorReply& reply) {
    if (!write.storesAnswer) {
        return;
    }
    const SensorFieldRef field = ValueFieldOf(state, write.parameter);
    if (!ok) {
        // Only the flag changes here; BeginWrite has already emptied the texts.
        field.SetValid(false);
        return;
    }
    // LE is stored reformatted, not as sent. The check for values protects front().
    if (write.parameter == SensorParameter::LE && !reply.values.empty()) {
        Fill(field, {FormatFixed(LeadingDouble(reply.values.front()), 1)}, kInOrder);
        return;
    }
    Fill(field, reply.values, WriteTextSlots(write));
}

}  // namespace kavrim
