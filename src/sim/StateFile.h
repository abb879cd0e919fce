// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "sim/DetectorSetup.h"
#include "sim/SimDetector.h"

namespace kavrim::sim {

// The state file: what a detector starts with, as one JSON object. Every key is optional; what
// the file does not name keeps the fresh detector's value (DetectorSetup's defaults). Keys that
// start with "_" are comments; any other unknown key, and any value out of its range, is an error
// named in one line. The schema is the help text below, which kavrim-sim --help prints.
inline constexpr std::string_view kStateFileHelp =
    R"(State file (--state FILE): one JSON object; every key is optional, "_..." keys are comments.
  "modbus_address"     1..247 (--address beats it)
  "seed"               0..; keys, journals and readings follow it (default 1; --seed beats it)
  "device_password"    text; its first 8 characters unlock protected writes. Without it:
                       $KAVRIM_SIM_DEVICE_PASSWORD, else the tool's default device password
  "unlocked"           true: protected writes are taken without an unlock
  "calibration_password", "manufacturer_password"
                       texts the sensor modules check as the access code of "@WC"/"@CS"/"@WCL1"
                       commands and of "@WMMC". Without them: $KAVRIM_SIM_CALIBRATION_PASSWORD
                       and $KAVRIM_SIM_MANUFACTURER_PASSWORD, else the tool's defaults
  "fixed_time"         seconds since 1970: the detector's time stands still there
  "clock_offset"       seconds the detector's clock runs ahead of its time (negative: behind)
  "firmware_version", "module_firmware_version"   texts, at most 16 characters
  "serial_number"      text, at most 8 characters
  "verification_date"  seconds since 1970 of the date
  "dev_eui"            16 hex digits; all zeros: the detector has none
  "common", "communication", "lorawan"
                       {"<key>": value}: fields of the parameter blocks by the tool's profile
                       keys ("SensorsMask", "Timezone", "WiFiSsid", "LoRaAppKey", ...): numbers,
                       texts, hex digits for EUIs and keys
  "channels"           [{"channel": 1..8, ...}]: "substance" (0..30) and "range" make a new
                       record from the catalogue; "unit", "display_unit", "sensor_type"
                       (0..255), "enabled", "autocalibration" (true/false), "lower_limit",
                       "upper_limit", "upper_threshold_1", "upper_threshold_2",
                       "lower_threshold_1", "lower_threshold_2" (numbers; null: none) change
                       it; "faulty": true gives the channel a faulty sensor; "module" (channels
                       1..7) sets up the sensor module behind the pass-through, present in
                       every channel of SensorsMask:
                         "type"             type text ("Elchem", "Oksik", "Semi", "TcatBrdg",
                                            "TcatPWR", "OptoDyn", ... or any other text); default:
                                            the catalogue text of the record's sensor type
                         "present"          false: no module (nothing answers)
                         "serial"           text, at most 16 characters
                         "values"           {"<code>": value}: settings and calibration points
                                            ("PI": "100,50,0", "C2": 25, "WH": 0, ...)
                         "faults"           {"<code>": flags}: DT, ST, TH, RP, RH, SH or DW reads
                                            answer "@ER<code> 63,<flags>" (number or binary text)
                         "intlog_records"   records of the generated internal log (default 20)
                         "intlog_lines"     [texts]: the internal log as it is, header first
                         "garbage"          true: every command gets a senseless answer
                         "answer_delay_ms"  every answer goes out this late (0..60000)
  "environment"        fixes fields: "temperature", "humidity", "pressure" (numbers; null:
                       none), "battery_state" (0..5), "battery_charge" (%), "battery_voltage"
                       (mV), "battery_temperature" (tenths of a degree)
  "position"           fixes fields: "latitude", "longitude" (numbers; null: no fix),
                       "glonass" (true/false), "satellites"
  "event_journal", "measurement_journal"
                       {"capacity": N, "oldest": O, "write": W}: records O..W-1, wrapping at N;
                       {"capacity": N, "records": K}: K records from index 0, or with
                       "write": W the K records before W. Capacity 1..1048576 (default 12288
                       and 32768); the records are generated. A fresh detector has 300 event
                       and 400 measurement records, wrapped past the end of the ring
  "clear_duration_ms"  how long a journal clear keeps its execution flag (default 300)
  "input_registers"    [{"address": A, <content>, "registers": N, "writable": true}]: blocks
                       stored as they are, replacing what the detector serves at A; content
                       from one of "text" (wire order), "u16" (value or list), "u32" (value or
                       list, low register first) or "hex" (bytes in wire order); addresses are
                       numbers or "0x..." texts; "registers" zero-pads; "writable" takes writes
Example:
  {"modbus_address": 17, "fixed_time": 1718000000, "common": {"SensorsMask": 15},
   "channels": [{"channel": 2, "enabled": false}, {"channel": 3, "faulty": true},
                {"channel": 4, "module": {"type": "TcatPWR", "faults": {"DW": 5}}}],
   "event_journal": {"capacity": 1010, "oldest": 1000, "write": 5},
   "measurement_journal": {"records": 40}}
)";

// Reads the state into `setup`, over what it holds. Returns one line describing the first
// problem, or nothing when the whole state was taken (a partly read setup is not to be used).
std::optional<std::string> ReadState(std::string_view json, DetectorSetup& setup);
std::optional<std::string> ReadStateFile(const std::string& path, DetectorSetup& setup);

// A fresh detector's setup with the state read over it, then the detector configured from it.
std::optional<std::string> LoadState(std::string_view json, SimDetector& detector);
std::optional<std::string> LoadStateFile(const std::string& path, SimDetector& detector);

}  // namespace kavrim::sim
