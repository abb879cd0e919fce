// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/calibration/panel/SettingsPanel.h"

#include <QStyle>

#include "ui/calibration/panel/ScrolledContent.h"

namespace kavrim::ui {

// Measures and arranges a panel's controls in columns once FlowContent has been called; until then
// SetColumns does nothing and NeededSize falls back on the size hint.
SettingsPanel::SettingsPanel(Settings& context, CalibrationPageHost* host, QWidget* parent)
    : LivePanel(context, host, parent) {}

SettingsPanel::~SettingsPanel() = default;

QSize SettingsPanel::NeededSize(int columns) const {
    if (flow_ == nullptr) {
        return sizeHint();
    }
    // The scroll area keeps room for its scroll bar beside the content.
    const QSize content = flow_->Size(columns);
    return {content.width() + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this),
            content.height()};
}

void SettingsPanel::SetColumns(int columns) {
    if (flow_ != nullptr && flow_->Columns() != columns) {
        flow_->Apply(columns);
        // Another number of columns changes the content's least width, so the scroll area's
        // minimum must be worked out again after the flow is applied.
        KeepContentWidth(flow_->Content());
    }
}

void SettingsPanel::FlowContent(QWidget* content) {
    flow_ = std::make_unique<ColumnFlow>(content);
}

}  // namespace kavrim::ui
