// SPDX-License-Identifier: GPL-3.0-or-later
// The settings panels take the room the calibration page has before they scroll: on a laptop's
// window they flow into two columns across the page, on a tall one they stand in one column
// with the graph taking the rest.
#include <QGroupBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <span>

#include "ui/calibration/CalibrationPageFixture.h"
#include "ui/calibration/SettingsPanelSlots.h"
#include "ui/calibration/settings/TabbedSettingsHolder.h"
#include "ui/graph/GraphWnd.h"

namespace kavrim::ui::test {
namespace {

struct Module {
    const char* type;
    bool tabs;  // a settings tab and a PID and log tab
};

// A detector reaches four modules from the calibration page: two detectors.
constexpr Module kFirstModules[] = {
    {"Elchem", false}, {"Oksik", false}, {"Semi", true}, {"TcatPWR", true}};
constexpr Module kSecondModules[] = {{"TcatBrdg", false}, {"OptoDyn", false}};

class SettingsRoom : public CalibrationPageTest {
  protected:
    void OpenWith(std::span<const Module> modules) {
        std::vector<std::pair<int, Json>> table;
        for (std::size_t i = 0; i < modules.size(); ++i) {
            table.push_back({static_cast<int>(i) + 1, {{"type", modules[i].type}}});
        }
        UseModules(table);
        Open();
    }
    SettingsPanel* ShownPanel() {
        for (int slot = 0; slot < kSettingsPanelSlotCount; ++slot) {
            if (!Page().SettingsPanelAt(slot)->isHidden()) {
                return Page().SettingsPanelAt(slot);
            }
        }
        return nullptr;
    }
    // The scroll area of the shown panel (of its shown tab).
    QScrollArea* ShownScroll() {
        DeliverPosted();
        for (QScrollArea* scroll : ShownPanel()->findChildren<QScrollArea*>()) {
            if (scroll->isVisibleTo(ShownPanel())) {
                return scroll;
            }
        }
        return nullptr;
    }
    // How many pixels of the shown panel (of its shown tab) are out of sight.
    int OutOfSight() {
        const QScrollArea* scroll = ShownScroll();
        return scroll->verticalScrollBar()->maximum() + scroll->horizontalScrollBar()->maximum();
    }
    // Whether the group box of that title in the shown panel is wholly in sight.
    bool GroupInSight(const QString& title) {
        const QScrollArea* scroll = ShownScroll();
        for (const QGroupBox* group : scroll->widget()->findChildren<QGroupBox*>()) {
            if (group->title() == title) {
                const QRect place(group->mapTo(scroll->viewport(), QPoint(0, 0)), group->size());
                return scroll->viewport()->rect().contains(place);
            }
        }
        return false;
    }
    void ExpectNothingOverlaps() {
        const QRect graph = Control<QWidget>(C::kGraphPlace)->geometry();
        const QRect settings = Control<QWidget>(C::kDialogPlace)->geometry();
        const QRect calibration = Control<QWidget>(C::kCalibrationPlace)->geometry();
        const QRect reread = Control<QWidget>(C::kReread)->geometry();
        EXPECT_FALSE(graph.intersects(settings));
        EXPECT_FALSE(graph.intersects(calibration));
        EXPECT_FALSE(settings.intersects(calibration));
        EXPECT_FALSE(settings.intersects(reread));
        EXPECT_FALSE(calibration.intersects(reread));
        EXPECT_TRUE(Page().rect().contains(settings.united(calibration).united(graph)));
    }
    // At the window's starting size (a laptop's), every row of every settings panel is in
    // sight; of a PID and log tab, whose two columns are the taller, the whole log group.
    void ExpectEveryRowInSight(std::span<const Module> modules) {
        for (std::size_t i = 0; i < modules.size(); ++i) {
            SCOPED_TRACE(modules[i].type);
            SelectChannel(static_cast<int>(i));
            auto* holder = dynamic_cast<TabbedSettingsHolder*>(ShownPanel());
            ASSERT_EQ(holder != nullptr, modules[i].tabs);
            EXPECT_EQ(OutOfSight(), 0) << Page().SettingsColumns() << " column(s)";
            ExpectNothingOverlaps();
            Screenshot(QStringLiteral("calibration-settings-%1").arg(modules[i].type));
            if (holder != nullptr) {
                holder->Tabs().setCurrentIndex(1);
                EXPECT_TRUE(GroupInSight(QStringLiteral("Лог измерений")));
                EXPECT_LT(OutOfSight(), ShownPanel()->NeededSize(1).height() / 5);
                ExpectNothingOverlaps();
                Screenshot(QStringLiteral("calibration-settings-%1-pid").arg(modules[i].type));
                holder->Tabs().setCurrentIndex(0);
            }
        }
    }
};

TEST_F(SettingsRoom, EveryRowInSightAtTheStartingSize) {
    OpenWith(kFirstModules);
    ExpectEveryRowInSight(kFirstModules);
}

TEST_F(SettingsRoom, EveryRowInSightAtTheStartingSizeForTheOtherTypes) {
    OpenWith(kSecondModules);
    ExpectEveryRowInSight(kSecondModules);
}

TEST_F(SettingsRoom, ATallWindowKeepsOneColumnAndGivesTheGraphTheRest) {
    OpenWith(kFirstModules);  // Elchem in channel 1
    const int startHeight = Control<GraphWnd>(C::kGraphPlace)->height();
    ASSERT_EQ(Page().SettingsColumns(), 2);
    Window().resize(Window().width(), Window().height() + Window().height() / 2);
    DeliverPosted();
    EXPECT_EQ(Page().SettingsColumns(), 1);
    EXPECT_EQ(OutOfSight(), 0);
    EXPECT_GT(Control<GraphWnd>(C::kGraphPlace)->height(), startHeight);
    ExpectNothingOverlaps();
    Screenshot(QStringLiteral("calibration-settings-tall"));
    // And back: two columns again, every row still in sight.
    Window().resize(Window().width(), Window().height() * 2 / 3);
    DeliverPosted();
    EXPECT_EQ(Page().SettingsColumns(), 2);
    EXPECT_EQ(OutOfSight(), 0);
    ExpectNothingOverlaps();
}

}  // namespace
}  // namespace kavrim::ui::test
