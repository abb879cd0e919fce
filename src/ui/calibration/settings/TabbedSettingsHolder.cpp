// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/calibration/settings/TabbedSettingsHolder.h"

#include <QStyle>
#include <QTabBar>
#include <QVBoxLayout>

#include "ui/calibration/settings/IntlogPanel.h"
#include "ui/calibration/settings/SensorSettingsPanels.h"
#include "ui/kit/StringTable.h"

namespace kavrim::ui {

TabbedSettingsHolder::TabbedSettingsHolder(Settings& context, CalibrationPageHost* host,
                                           QWidget* parent, SettingsPanel* settingsPanel,
                                           SettingsPanel* pidPanel)
    : SettingsPanel(context, host, parent),
      tabs_(new QTabWidget(this)),
      settings_(settingsPanel),
      pid_(pidPanel) {
    tabs_->setObjectName(QString::number(kTabs));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tabs_);
    // The tab widget shows the page of the selected tab and hides the other.
    tabs_->addTab(settings_, Str(165));
    tabs_->addTab(pid_, Str(166));
    tabs_->setCurrentIndex(0);
    // The index is -1 when no tab is left, and widget() then returns null, hence the check. Focus
    // goes to the page so that the keyboard works in it at once.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
        if (QWidget* page = tabs_->widget(index)) {
            page->setFocus();
        }
    });
    resize(sizeHint());
}

QSize TabbedSettingsHolder::NeededSize(int columns) const {
    const QSize pages = settings_->NeededSize(columns).expandedTo(pid_->NeededSize(columns));
    // The tab bar above the page and the page's frame round it.
    const int frame = 2 * tabs_->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, tabs_);
    return pages + QSize(frame + 4, tabs_->tabBar()->sizeHint().height() + frame + 4);
}

void TabbedSettingsHolder::SetColumns(int columns) {
    settings_->SetColumns(columns);
    pid_->SetColumns(columns);
}

// Both panels are created without a parent, because addTab makes them children of the tab widget,
// which then deletes them.
IntdlgSelectSemi::IntdlgSelectSemi(Settings& context, CalibrationPageHost* host, QWidget* parent)
    : TabbedSettingsHolder(context, host, parent, new IntdlgSemi(context, host, nullptr),
                           new IntdlgSemiLog(context, host, nullptr)) {}

IntdlgSelectTCatpwr::IntdlgSelectTCatpwr(Settings& context, CalibrationPageHost* host,
                                         QWidget* parent)
    : TabbedSettingsHolder(context, host, parent, new IntdlgTCatpwr(context, host, nullptr),
                           new IntdlgTCatpwrLog(context, host, nullptr)) {}

}  // namespace kavrim::ui
