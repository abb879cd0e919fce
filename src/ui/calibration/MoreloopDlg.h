// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <vector>

#include "core/calibration/MoreloopFamilies.h"
#include "ui/kit/NotificationSubscriber.h"

namespace kavrim::ui {

class CalibrationPageHost;
class Settings;

// "Дополнительные параметры": the extra values of one sensor family, which of them the loop
// polls and which the page draws. It sends nothing itself: each change of a box tells the page,
// which builds its loop request and its graph series from the choice (kept by the page while the
// dialog is closed). Closing it tells the page, which then leaves its values out; the window
// deletes itself afterwards.
class MoreloopDlg final : public QDialog {
    Q_OBJECT

  public:
    // `choice` outlives the dialog (the page's). Posts ExtrasChanged(true, true) at once.
    MoreloopDlg(Settings& context, CalibrationPageHost* host, MoreloopFamily family,
                MoreloopChoice& choice, QWidget* parent);
    ~MoreloopDlg() override;

    MoreloopFamily Family() const { return family_; }
    // Shows the choice again after the page changed it.
    void ShowChoice();

    void accept() override {}  // Enter does nothing
    // Esc and the close box: the page forgets the dialog at once, the window goes later.
    void reject() override;

  signals:
    void Closed(MoreloopFamily family);

  protected:
    bool event(QEvent* event) override;

  private:
    // Ends the dialog's part in the page: no more notifications, the page told once.
    void Detach();
    void RefreshValues();
    void ValueClicked(std::size_t row, bool checked);
    void GraphClicked(std::size_t row, std::size_t element, bool checked);

    Settings& context_;
    CalibrationPageHost* host_;
    MoreloopFamily family_;
    MoreloopChoice& choice_;
    NotificationSubscriber subscriber_;
    std::vector<QCheckBox*> valueBoxes_;
    std::vector<std::array<QCheckBox*, 3>> graphBoxes_;
    std::vector<std::array<QLabel*, 3>> statics_;
};

}  // namespace kavrim::ui
