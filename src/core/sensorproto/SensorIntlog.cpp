// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/sensorproto/SensorIntlog.h"

#include "core/base/NumberText.h"

namespace kavrim {

// Keeps a log line's three texts and converts the non-empty ones to numbers.
SensorIntlogRecord MakeIntlogRecord(const IntlogLine& line) {
    SensorIntlogRecord record;
    for (std::size_t i = 0; i < record.texts.size(); ++i) {
        record.texts[i] = line.values[i];
        // An empty text keeps value 0 with hasValue false; a text without a number also gives 0,
        // but with hasValue true.
        if (!line.values[i].empty()) {
            record.values[i] = LeadingFloat(line.values[i]);
            record.hasValue[i] = true;
        }
    }
    return record;
}

}  // namespace kavrim
