// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/sensorproto/ModbusAsciiMaster.h"
#include "core/sensorproto/SensorCommandText.h"
#include "core/sensorproto/SensorExchange.h"

namespace kavrim {

// The sensor commands on the text link: each builds one request (SensorCommandText.h), runs one
// query under the link lock and takes the values out of the answer. Every function returns true
// on success; on failure its outputs are empty or partly filled and must not be stored. The retry
// flag goes to the query (three attempts instead of one). Commands that need an access code or
// values send nothing and fail when one of them is empty.
class SensorCommandSet {
  public:
    explicit SensorCommandSet(ModbusAsciiMaster& master) : master_(master) {}

    // "@RR<code>": the RA answer's rest as one value, or split into read.values values; with
    // read.withError an "@ER<code> 63," answer also succeeds, with reply.error set and the fault
    // flags as the one value.
    bool Read(const SensorRead& read, bool retry, SensorReply& reply);
    // "@WC<code>" or "@CS<code>" (the parameter's write verb) with the access code and
    // write.valuesSent values; the RA answer split into write.valuesAnswered values.
    bool Write(const SensorWrite& write, std::string_view accessCode,
               std::span<const std::string> values, bool retry, SensorReply& reply);

    // "@IRID": the detector's unit number (an empty value fails).
    bool Identify(bool retry, std::uint8_t& unit);
    // "@IWSW 1" / "@IWSW 0": the detector's pass-through to the sensor modules.
    bool SwitchPassThrough(bool on, bool retry);
    // "@MWSW": addresses the module of a channel number (1..); the answer's value is not used.
    bool SelectChannel(std::string_view accessCode, int channel, bool retry);
    // "@MRDF": serial numbers and values of the module's measuring channels.
    bool ReadModuleData(bool retry, ModuleData& data);
    // "@WCL1": the next line of the internal log; fails at its end (an answer that is empty or
    // starts with "@") and when nothing is answered. Any answer line counts as an answer;
    // `answered` (when given) tells whether one came, the end line included.
    bool ReadIntlogLine(std::string_view accessCode, bool retry, IntlogLine& line,
                        bool* answered = nullptr);
    // "@WMMC" with the manufacturer password and "@CSMC" with the calibration password (the
    // access code): factory settings loaded or saved; sent even when the password is empty.
    bool LoadFactorySettings(std::string_view manufacturerPassword, bool retry);
    bool SaveFactorySettings(std::string_view accessCode, bool retry);

  private:
    ModbusAsciiMaster& master_;
};

}  // namespace kavrim
