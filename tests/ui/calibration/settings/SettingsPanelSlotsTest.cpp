// SPDX-License-Identifier: GPL-3.0-or-later
// The calibration page's slot table hands each sensor family its own settings panel.

#include <gtest/gtest.h>

#include "ui/PageTest.h"
#include "ui/calibration/SettingsPanelSlots.h"

namespace kavrim::ui::test {
namespace {

class SettingsPanelSlotsTest : public PageTest {};

// Two pairs of types share a class: OptoDyn and MIPEX both get IntdlgOpto, SemiCycl and Other both
// get IntdlgEmpty.
TEST_F(SettingsPanelSlotsTest, EachFamilyGetsItsPanel) {
    struct Case {
        SensorType type;
        const char* panel;
    };
    const Case cases[] = {
        {SensorType::Elchem, "kavrim::ui::IntdlgElchem"},
        {SensorType::Oksik, "kavrim::ui::IntdlgOksik"},
        {SensorType::TcatBrdg, "kavrim::ui::IntdlgTCatBrdg"},
        {SensorType::Semi, "kavrim::ui::IntdlgSelectSemi"},
        {SensorType::TcatPWR, "kavrim::ui::IntdlgSelectTCatpwr"},
        {SensorType::OptoDyn, "kavrim::ui::IntdlgOpto"},
        {SensorType::MIPEX, "kavrim::ui::IntdlgOpto"},
        {SensorType::SemiCycl, "kavrim::ui::IntdlgEmpty"},
        {SensorType::Other, "kavrim::ui::IntdlgEmpty"},
    };
    // Declared before the loop so that the parent widget outlives every panel made on it.
    QWidget place;
    for (const Case& c : cases) {
        const auto panel = MakeSettingsPanel(SettingsPanelSlot(c.type), Context(), nullptr, &place);
        // The meta-object names the object's real class behind the base type, with its namespace,
        // so the table spells the names out in full.
        EXPECT_STREQ(panel->metaObject()->className(), c.panel) << static_cast<int>(c.type);
        // A new panel must be neither enabled nor live until its host activates it.
        EXPECT_FALSE(panel->isEnabled());
        EXPECT_FALSE(panel->IsLive());
    }
}

}  // namespace
}  // namespace kavrim::ui::test
