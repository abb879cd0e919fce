// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QListWidget>
#include <cstdint>

#include "ui/kit/NotificationSubscriber.h"

namespace kavrim::ui {

class Settings;

// "Ошибки сенсора": the faults the sensor of the selected channel reports, one line per fault
// bit in bit order. The main window opens it on the first valid error answer; from then on it
// follows every sensor state change itself until the user closes it, and stays open (empty)
// when the faults clear. The list is rebuilt only when the fault mask changes.
class DevErrorMessageDlg final : public QDialog {
    Q_OBJECT

  public:
    enum : int { kList = 1118 };

    DevErrorMessageDlg(Settings& context, QWidget* parent);

    QListWidget* List() const { return list_; }
    // How many times the list has been rebuilt.
    int Rebuilds() const { return rebuilds_; }
    void Refresh();

    void accept() override {}  // Enter does nothing

  protected:
    bool event(QEvent* event) override;

  private:
    Settings& context_;
    NotificationSubscriber subscriber_;
    QListWidget* const list_;
    std::uint32_t shownMask_ = 0;
    int rebuilds_ = 0;
};

}  // namespace kavrim::ui
