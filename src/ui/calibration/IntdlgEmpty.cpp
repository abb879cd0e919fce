// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/calibration/IntdlgEmpty.h"

#include <QLabel>
#include <QVBoxLayout>

namespace kavrim::ui {

// Fills the panel with a single label held by a layout, so the text stays centred whatever size
// the page gives the panel.
IntdlgEmpty::IntdlgEmpty(Settings& context, CalibrationPageHost* host, QWidget* parent)
    : SettingsPanel(context, host, parent) {
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(QStringLiteral("Настройки отсутствуют"), this);
    text->setObjectName(QStringLiteral("empty"));
    text->setAlignment(Qt::AlignCenter);
    layout->addWidget(text);
}

}  // namespace kavrim::ui
