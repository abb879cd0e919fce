// SPDX-License-Identifier: GPL-3.0-or-later
// The channel lists of the sensor, terminal and calibration pages offer the detector's own
// channels under their numbers, and an entry that the module selection cannot reach (past the
// fourth channel of the mask the selection reaches module 5 only) says so and cannot be chosen.
#include <QComboBox>
#include <QStandardItemModel>

#include "core/modbus/DetectorBlocks.h"
#include "sim/SimDetector.h"
#include "ui/calibration/CalibrationPageFixture.h"
#include "ui/sensorproto/TerminalDialog.h"
#include "ui/sensors/SensorDialog.h"

namespace kavrim::ui::test {
namespace {

using W = CKavrimTekSetupDlg;

class ChannelListsTest : public CalibrationPageTest {
  protected:
    QComboBox* ListOn(int tab) {
        switch (tab) {
            case W::kSensorTab:
                return RequireControl<QComboBox>(Window().PageAt(tab), SensorDialog::kChannelList);
            case W::kTerminalTab:
                return RequireControl<QComboBox>(Window().PageAt(tab),
                                                 TerminalDialog::kChannelList);
            default:
                return RequireControl<QComboBox>(Window().PageAt(tab), C::kChannel);
        }
    }
    static QStringList Entries(const QComboBox& list) {
        QStringList entries;
        for (int i = 0; i < list.count(); ++i) {
            const auto* model = qobject_cast<const QStandardItemModel*>(list.model());
            const bool enabled = model == nullptr || model->item(i)->isEnabled();
            entries.push_back(list.itemText(i) + (enabled ? "" : " -"));
        }
        return entries;
    }
};

TEST_F(ChannelListsTest, OfferTheDetectorsChannelsAndMarkThoseTheSelectionCannotReach) {
    const struct {
        const char* name;
        std::vector<int> channels;
        QStringList entries;  // " -": cannot be chosen
    } cases[] = {
        {"all seven",
         {1, 2, 3, 4, 5, 6, 7},
         {"1", "2", "3", "4", "5", "6 (недоступен) -", "7 (недоступен) -"}},
        {"every other", {1, 3, 5, 7}, {"1", "3", "5", "7 (недоступен) -"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::pair<int, Json>> modules;
        for (const int channel : c.channels) {
            modules.push_back({channel, {{"type", "Elchem"}}});
        }
        UseModules(modules);
        std::int32_t mask = 0;
        for (const int channel : c.channels) {
            mask |= 1 << (channel - 1);
        }
        ASSERT_TRUE(Sim().WithDetector([mask](sim::SimDetector& detector) {
            SetCommonField(detector.Model().Blocks().Common(), CommonField::kSensorsMask, mask);
        }));
        StartOn(W::kMeasurementsTab);  // the measurements bring the detector's channel mask
        ASSERT_TRUE(WaitUntil([&] { return Engine().CopyDeviceState().commonValid; }));
        for (const int tab : {W::kSensorTab, W::kTerminalTab, W::kCalibrationTab}) {
            Window().SelectTab(tab);
            EXPECT_TRUE(WaitUntil([&] { return Entries(*ListOn(tab)) == c.entries; }))
                << tab << ": " << Entries(*ListOn(tab)).join(", ").toStdString();
            EXPECT_EQ(ListOn(tab)->currentIndex(), 0);
        }
        Window().SelectTab(W::kMeasurementsTab);
    }
}

}  // namespace
}  // namespace kavrim::ui::test
