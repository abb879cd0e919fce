// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/history/SnapshotRows.h"

#include "core/base/IniFile.h"
#include "core/device/DeviceGridText.h"
#include "core/device/DeviceParameterCatalogue.h"
#include "core/device/VerificationDate.h"
#include "core/settings/ProfileFile.h"
#include "core/settings/ProfileIo.h"

namespace kavrim {

// Renders a stored profile as the rows of the device parameter grid. The text is parsed as an INI
// file into a parameter profile, and the device catalogue then sets the order and number of rows.
// Serial number and verification date come from the detector record, not from the profile.
std::vector<SnapshotRow> SnapshotRows(const std::string& profileText,
                                      const HistoryDetector& detector) {
    IniFile ini(profileText);
    const ProfileFileValues values(ini);
    const ParameterProfile profile = ReadParameterProfile(values);
    const DeviceIdentification identification;  // the two identity rows come from the detector
    std::vector<SnapshotRow> rows;
    const auto catalogue = DeviceCatalogue();
    rows.reserve(catalogue.size());
    // The counter includes group rows, because ValueToWriteText is given the position in the whole
    // catalogue.
    for (std::size_t number = 0; number < catalogue.size(); ++number) {
        const DeviceCatalogueRow& row = catalogue[number];
        SnapshotRow shown{std::string(row.label), {}, row.kind == DeviceRowKind::kGroup};
        switch (row.kind) {
            case DeviceRowKind::kGroup:
                break;
            case DeviceRowKind::kSerialNumber:
                shown.value = detector.serial;
                break;
            case DeviceRowKind::kVerificationDate:
                // Without a date the row is still shown, with an empty value.
                if (detector.verificationDate) {
                    shown.value = VerificationDateText(*detector.verificationDate);
                }
                break;
            default:
                shown.value =
                    ValueToWriteText(static_cast<int>(number), profile.device, identification);
                break;
        }
        rows.push_back(std::move(shown));
    }
    return rows;
}

}  // namespace kavrim
