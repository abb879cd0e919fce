// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "core/sensorproto/TerminalCommand.h"
#include "ui/page/Page.h"

namespace kavrim::ui {

class TerminalListCtrl;

// The terminal tab: raw text commands to the detector or, with "Проброс на МСМ", to the sensor
// module of the channel set with "Установить"; every exchange is listed from the engine's
// terminal log, which can be cleared and saved as "tlog.csv". The up and down arrows walk the
// commands sent, whichever control has the focus. The function keys do nothing here.
class TerminalDialog final : public Page {
    Q_OBJECT

  public:
    enum : int {
        kSend = 1,
        kClear = 2,
        kChannelList = 1005,
        kSave = 1007,
        kPassThrough = 1017,
        kSetChannel = 1018,
        kLogList = 1141,
        kCommandEdit = 1142,
    };

    explicit TerminalDialog(Settings& settings, QWidget* parent = nullptr);

    TerminalListCtrl* LogList() const { return list_; }
    QLineEdit* CommandEdit() const { return edit_; }
    bool PassThroughActive() const { return passThrough_; }

  protected:
    void Activate() override;
    void Deactivate() override;
    void OnNotification(const Notification& notification) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    // The detector's channels in the channel list, as far as the engine knows its mask.
    void ShowDetectorChannels();
    void Send();
    void Clear();
    void Save();
    void OnPassThrough(bool checked);
    void SetChannel();
    void RefreshList();
    void UpdateControls();

    TerminalListCtrl* const list_;
    QLineEdit* const edit_;
    QCheckBox* const passThroughBox_;
    QComboBox* const channelList_;
    QPushButton* const setChannel_;
    QPushButton* const send_;
    QPushButton* const clear_;
    QPushButton* const save_;
    bool passThrough_ = false;
    TerminalHistory history_;
};

}  // namespace kavrim::ui
