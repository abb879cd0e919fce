// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/DetectorModel.h"

#include "core/modbus/DetectorRegisters.h"
#include "sim/EventJournalFiller.h"
#include "sim/IdentityRegisters.h"
#include "sim/MeJournalFiller.h"
#include "sim/SimDetector.h"

namespace kavrim::sim {
namespace {

constexpr std::uint16_t kMaxModbusAddress = 247;

DetectorTime MakeTime(const DetectorSetup& setup) {
    DetectorTime time;
    if (setup.fixedTimeMs) {
        time.Freeze(*setup.fixedTimeMs);
    }
    return time;
}

}  // namespace

// Members initialise in the order the header declares them, not the order listed here, so time_,
// blocks_ and readings_ must stay declared ahead of the parts that receive them. The journals are
// filled in the body because their generators need the finished channels and environment.
DetectorModel::DetectorModel(const DetectorSetup& setup, DetectorSettings& settings)
    : settings_(settings),
      seed_(setup.seed),
      identity_(setup.identity),
      time_(MakeTime(setup)),
      access_(ResolveDevicePassword(setup.devicePassword), setup.unlocked),
      clock_(time_, setup.clockOffsetSeconds),
      blocks_(setup.seed, setup.common, setup.communication, setup.lorawan),
      readings_(setup.seed),
      channels_(setup.channels, blocks_, readings_, time_),
      environment_(setup.seed, blocks_, time_, setup.environment, setup.position),
      events_(ModbusJournalRecord::kImageSize),
      measurements_(ModbusMeJournalRecord::kImageSize),
      journalRegisters_(events_, measurements_),
      command_(setup.clearDurationMs, [this](std::uint8_t mask) { ClearJournals(mask); }),
      modules_(channels_.Channels(), setup.seed,
               ResolveModulePasswords(setup.calibrationPassword, setup.manufacturerPassword),
               settings_, blocks_, readings_, environment_, time_) {
    FillJournals(setup);
}

void DetectorModel::FillJournals(const DetectorSetup& setup) {
    // Read once, so that both journals are generated for the same instant.
    const std::int64_t now = time_.NowSeconds();
    const auto fill = [](JournalRing& ring, const JournalSetup& journal, auto make) {
        // The state file checks its journals; a ring that is not one stays empty.
        if (IsRing(journal)) {
            // RecordCount runs only after the ring check, so it never sees a zero capacity. With
            // capacity 12288, oldest 12188 and write 200 it gives 100 + 200 = 300 records.
            ring.Assign(journal.capacity, journal.oldest, journal.write,
                        make(RecordCount(journal)));
        }
    };
    fill(events_, setup.eventJournal, [&](std::uint32_t records) {
        return FillEventJournal(records, EventJournalSources{blocks_, channels_, seed_, now});
    });
    fill(measurements_, setup.meJournal, [&](std::uint32_t records) {
        return FillMeJournal(records, MeJournalSources{channels_, readings_, environment_, now,
                                                       blocks_.Get(CommonField::kStorePeriod)});
    });
}

void DetectorModel::ClearJournals(std::uint8_t mask) {
    // The bits are tested independently, so one mask can clear both journals, and a mask with
    // neither bit changes nothing.
    if ((mask & detector::kJournalMaskEvents) != 0) {
        events_.Clear();
    }
    if ((mask & detector::kJournalMaskMeasurements) != 0) {
        measurements_.Clear();
    }
}

void DetectorModel::InstallAddressRegister(RegisterBank& bank) {
    // The answer still goes out from the old address (the responder frames it with the unit
    // of the request); every request after it must use the new one.
    bank.MapHolding(detector::kModbusAddress, 1,
                    access_.Protect([this](std::uint16_t, std::span<const std::uint16_t> values) {
                        // The length is checked first because values[0] must not be read from an
                        // empty span.
                        if (values.size() != 1) {
                            return kExceptionIllegalValue;
                        }
                        // Address 0 is the Modbus broadcast address, so no device may take it. The
                        // upper limit of 247 also makes the narrowing cast below lossless.
                        if (values[0] < 1 || values[0] > kMaxModbusAddress) {
                            return kExceptionIllegalValue;
                        }
                        settings_.modbusAddress = static_cast<std::uint8_t>(values[0]);
                        return std::uint8_t{0};
                    }));
}

// The address handler captures this, so the model must outlive the bank's use of it.
void DetectorModel::Install(RegisterBank& bank) {
    clock_.Install(bank, access_);
    access_.Install(bank);
    InstallIdentity(bank, access_, identity_, seed_);
    InstallAddressRegister(bank);
    blocks_.Install(bank, access_);
    channels_.Install(bank, access_);
    environment_.Install(bank);
    journalRegisters_.Install(bank);
    command_.Install(bank, access_);
}

}  // namespace kavrim::sim
