// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/sensorproto/TerminalDialog.h"

#include <QKeyEvent>
#include <array>

#include "core/base/Cp1251.h"
#include "ui/kit/ChannelChoice.h"
#include "ui/kit/ControlTable.h"
#include "ui/kit/Interaction.h"
#include "ui/kit/StringTable.h"
#include "ui/page/Settings.h"
#include "ui/sensorproto/TerminalListCtrl.h"

namespace kavrim::ui {
namespace {

using D = TerminalDialog;

// The constructor fetches the entries with an id by that id; -1 marks labels that no code here
// looks up. An entry removed from the table therefore needs its RequireControl removed too.
constexpr std::array<ControlSpec, 10> kControls = {{
    {D::kPassThrough, ControlKind::kCheckBox, "Проброс на МСМ", 16, 16, 71, 10},
    {-1, ControlKind::kLabel, "Канал", 119, 16, 0, 0},
    {D::kChannelList, ControlKind::kComboList, "", 148, 14, 30, 13},
    {D::kSetChannel, ControlKind::kButton, "Установить", 182, 14, 50, 13},
    {D::kLogList, ControlKind::kCustom, "", 7, 33, 656, 316, Resize{0, 0, 100, 100}},
    {-1, ControlKind::kLabel, "@", 11, 354, 0, 0, kFollowBottom},
    {D::kCommandEdit, ControlKind::kUpperCaseEdit, "", 22, 352, 155, 13, kFollowBottom},
    {D::kSend, ControlKind::kDefaultButton, "Отправить", 182, 352, 50, 13, kFollowBottom},
    {D::kClear, ControlKind::kButton, "Очистить", 560, 352, 50, 13, kFollowBottomRight},
    {D::kSave, ControlKind::kButton, "Сохранить", 613, 352, 50, 13, kFollowBottomRight},
}};

// The log list is the table's one kCustom entry, so it is the one id that gets a widget here.
QWidget* MakeList(int id, QWidget* parent) {
    return id == D::kLogList ? new TerminalListCtrl(parent) : nullptr;
}

// The name is built from pointer and length, so it does not depend on a terminating null.
const FileRequest kLogFile{
    QString::fromUtf8(kTerminalLogFileName.data(),
                      static_cast<qsizetype>(kTerminalLogFileName.size())),
    QStringLiteral("csv"),
    {QStringLiteral("Comma Separated Files (*.csv)"), QStringLiteral("All Files (*.*)")}};

// Releases count as well as presses, so that a control which never got an arrow's press does not
// get its release either.
bool IsHistoryKey(const QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) {
        return false;
    }
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Up || key == Qt::Key_Down;
}

}  // namespace

TerminalDialog::TerminalDialog(Settings& settings, QWidget* parent)
    : Page(settings, parent),
      list_((BuildControls(this, kControls, MakeList),
             RequireControl<TerminalListCtrl>(this, kLogList))),
      edit_(RequireControl<QLineEdit>(this, kCommandEdit)),
      passThroughBox_(RequireControl<QCheckBox>(this, kPassThrough)),
      channelList_(RequireControl<QComboBox>(this, kChannelList)),
      setChannel_(RequireControl<QPushButton>(this, kSetChannel)),
      send_(RequireControl<QPushButton>(this, kSend)),
      clear_(RequireControl<QPushButton>(this, kClear)),
      save_(RequireControl<QPushButton>(this, kSave)) {
    ShowChannels(*channelList_, std::nullopt);
    // The page sees the arrow keys before any of its controls does.
    for (QWidget* control : findChildren<QWidget*>()) {
        control->installEventFilter(this);
    }
    installEventFilter(this);

    connect(send_, &QPushButton::clicked, this, [this] { Send(); });
    connect(clear_, &QPushButton::clicked, this, [this] { Clear(); });
    connect(save_, &QPushButton::clicked, this, [this] { Save(); });
    connect(passThroughBox_, &QCheckBox::clicked, this, &TerminalDialog::OnPassThrough);
    connect(setChannel_, &QPushButton::clicked, this, [this] { SetChannel(); });
    connect(channelList_, &QComboBox::activated, this, [this] { edit_->setFocus(); });
    UpdateControls();
}

void TerminalDialog::Activate() {
    history_.Restart();
    UpdateControls();
    RefreshList();
    Subscriber().Subscribe({kEngineStateChanged, kTerminalExchangeEnded});
    passThroughBox_->setChecked(false);
    ShowDetectorChannels();
    channelList_->setCurrentIndex(0);
    edit_->setFocus();
}

void TerminalDialog::ShowDetectorChannels() {
    ShowChannels(*channelList_, GetEngine().WithRecords([](const EngineRecords& records) {
        return ChannelMaskOf(records.device);
    }));
}

void TerminalDialog::Deactivate() {
    GetEngine().StopOperation();
    // Sensor access is given back only if this page started it.
    if (passThrough_) {
        GetEngine().StopSensorAccess();
    }
    passThrough_ = false;
}

void TerminalDialog::OnNotification(const Notification& notification) {
    if (!IsActive()) {
        return;
    }
    // The log is copied only when an exchange has ended; the controls are updated for either
    // notification.
    if (notification.code == kTerminalExchangeEnded) {
        RefreshList();
    }
    UpdateControls();
}

bool TerminalDialog::eventFilter(QObject* watched, QEvent* event) {
    if (!IsHistoryKey(event)) {
        return Page::eventFilter(watched, event);
    }
    const auto* key = static_cast<const QKeyEvent*>(event);
    // Releases and auto-repeats are swallowed without moving, so holding Up steps back by one
    // command, not through the whole history.
    if (event->type() == QEvent::KeyPress && !key->isAutoRepeat()) {
        if (key->key() == Qt::Key_Up) {
            history_.Older();
        } else {
            history_.Newer();
        }
        edit_->setText(QString::fromStdString(history_.Shown()));
    }
    return true;  // no control, the list included, gets the arrows
}

// Enter that no control of the page took (the command edit passes it on) sends, as the page's
// default button does; the main window would swallow it.
void TerminalDialog::keyPressEvent(QKeyEvent* event) {
    // Qt reports the main key as Key_Return and the keypad's as Key_Enter.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Send();
        event->accept();
        return;
    }
    Page::keyPressEvent(event);
}

void TerminalDialog::Send() {
    const std::string command = TerminalCommandToSend(edit_->text().toStdString());
    // The engine's answer decides. If it refuses, the text stays in the edit for another try and
    // the history does not grow. The history gets the command as UTF-8, not the converted bytes,
    // because the arrow keys put it back into the edit.
    if (!command.empty() && GetEngine().SendTerminalCommand(Utf8ToCp1251(command))) {
        edit_->clear();
        UpdateControls();
        history_.Add(command);
    }
    edit_->setFocus();
}

void TerminalDialog::Clear() {
    // Rows and log must be emptied together, because ShowLog takes the row count as the number of
    // records already shown. With 5 rows left over from a cleared log, the first 5 new exchanges
    // would never appear.
    list_->ClearRows();
    GetEngine().ClearTerminalLog();  // posts hook 12 with 0 after the lock
    edit_->setFocus();
}

void TerminalDialog::Save() {
    // The copy fixes what is saved at the moment of the click; exchanges that end while the file
    // name is being chosen are not in the file. An empty log asks for no name.
    const SensorTerminalLog log = GetEngine().CopyTerminalLog();
    if (!log.empty()) {
        const QString path = Ask().SaveFile(this, kLogFile);
        // An empty path means no file was chosen and ends without a message.
        if (!path.isEmpty() && !SaveTerminalLogCsv(path.toStdString(), log)) {
            ShowError(Ask(), this, Str(254));  // "Сохранение файла не удалось."
        }
    }
    edit_->setFocus();
}

void TerminalDialog::OnPassThrough(bool checked) {
    // A running operation is stopped before the pass-through changes in either direction.
    GetEngine().StopOperation();
    if (checked) {
        // The flag takes the engine's answer, and a failed start unchecks the box again, so box
        // and flag agree afterwards.
        passThrough_ = GetEngine().StartSensorAccess();
        if (!passThrough_) {
            passThroughBox_->setChecked(false);
        }
    } else {
        GetEngine().StopSensorAccess();
        passThrough_ = false;
    }
    UpdateControls();
    edit_->setFocus();
}

void TerminalDialog::SetChannel() {
    const LinkSettings& link = GetEngine().Link();
    // On other link types the button sends nothing and just returns the focus to the command edit.
    if (link.type == LinkSettings::kSerial || link.type == LinkSettings::kTcp) {
        // The answer is not used.
        (void)GetEngine().SwitchSensorChannel(channelList_->currentIndex());
    }
    UpdateControls();
    edit_->setFocus();
}

void TerminalDialog::RefreshList() {
    list_->ShowLog(GetEngine().CopyTerminalLog());
}

void TerminalDialog::UpdateControls() {
    const std::int32_t state = GetEngine().State();
    // Choosing a channel needs the pass-through, and is locked while parameters are being written
    // to a sensor or to the detector.
    const bool channelFree = passThrough_ && state != kEngineWriteSensorParameters &&
                             state != kEngineWriteDeviceParameters;
    channelList_->setEnabled(channelFree);
    setChannel_->setEnabled(channelFree);
    const bool idle = MayStart(Operation::kSendTerminalCommand);
    send_->setEnabled(idle);
    clear_->setEnabled(idle);
}

}  // namespace kavrim::ui
