// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "ScriptedWorker.h"
#include "core/modbus/DetectorBlocks.h"

namespace kavrim::test {

// A scripted worker whose detector's common block is known (channel mask 0b1101) and whose
// sensor commands carry the calibration password "cal".
class SensorWorker : public ScriptedWorker {
  public:
    static constexpr const char* kCalibrationPassword = "cal";

    SensorWorker() {
        context.Locked([](EngineRecords& records) {
            SetCommonField(records.device.common, CommonField::kSensorsMask, 0b1101);
            records.device.commonValid = true;
            records.passwords.calibration = kCalibrationPassword;
            records.passwords.manufacturer = "man";
        });
    }

    // The text lines written, without CR LF; Modbus requests as "modbus".
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        for (const auto& write : link->Writes()) {
            const std::string text(write.bytes.begin(), write.bytes.end());
            lines.push_back(text.starts_with("@") ? text.substr(0, text.size() - 2) : "modbus");
        }
        return lines;
    }
    std::int64_t TimeOf(std::size_t write) const { return link->Writes().at(write).atMs; }
};

}  // namespace kavrim::test
