#include "ui/app/CKavrimTekSetupDlg.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>

#include "core/base/Version.h"
#include "ui/app/ConnectionDialog.h"
#include "ui/app/PasswordsDlg.h"
#include "ui/app/TimerDlg.h"
#include "ui/calibration/CalibrationDialog.h"
#include "ui/device/ModbusDialog.h"
#include "ui/journals/JournalDialog.h"
#include "ui/kit/ApplicationIcon.h"
#include "ui/kit/ControlTable.h"
#include "ui/kit/EngineEvent.h"
#include "ui/kit/KeyForwarder.h"
#include "ui/kit/MessageBoxes.h"
#include "ui/kit/StringTable.h"
#include "ui/measurements/MeasurementDialog.h"
#include "ui/sensorproto/TerminalDialog.h"
#include "ui/sensors/SensorDialog.h"

namespace kavrim::ui {
namespace {

constexpr std::array<ControlSpec, 5> kControls = {{
    {CKavrimTekSetupDlg::kVersion, ControlKind::kLabel, "version string", 7, 408, 67, 8},
    {CKavrimTekSetupDlg::kTimer, ControlKind::kButton, "Таймер", 293, 406, 100, 13},
    {CKavrimTekSetupDlg::kPasswords, ControlKind::kButton, "Пароли", 427, 406, 100, 13},
    {CKavrimTekSetupDlg::kConnection, ControlKind::kButton, "Настройка соединения", 529, 406, 100,
     13},
    {2, ControlKind::kButton, "Закрыть", 631, 406, 50, 13},
}};

// Tab captions by their string numbers, in tab order.
constexpr std::array<int, CKavrimTekSetupDlg::kTabCount> kTabCaptions = {261, 292, 365, 147,
                                                                         206, 257, 258};

// Text 130, "версия %d.%02d", with the product version's two halves: (major, minor) and
// (patch, tweak).
QString VersionText() {
    const ProductVersion version = CurrentProductVersion();
    const unsigned high = version.major << 16 | version.minor;
    const unsigned low = version.patch << 16 | version.tweak;
    return QString::asprintf("версия %u.%02u", high, low);
}

}  // namespace

CKavrimTekSetupDlg::CKavrimTekSetupDlg(Settings& settings, QWidget* parent)
    : QDialog(parent),
      settings_(settings),
      subscriber_(this, settings.Poster(), settings.GetEngine()) {
    setWindowTitle(QStringLiteral("Kavrim-TEK Setup"));
    setWindowIcon(ApplicationIcon());
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFont(DialogUnits::DialogFont());
    setFixedSize(DialogSize(this, 687, 426));
    BuildControls(this, kControls);
    Control<QLabel>(this, kVersion)->setText(VersionText());

    const DialogUnits units(font());
    tabBar_ = new QTabBar(this);
    tabBar_->setObjectName(QString::number(kTabs));
    for (const int caption : kTabCaptions) {
        tabBar_->addTab(Str(caption));
    }
    const QRect area = units.Rect(7, 7, 674, 387);
    tabBar_->setGeometry(area.x(), area.y(), area.width(), tabBar_->sizeHint().height());
    const QRect display(area.x(), area.y() + tabBar_->height(), area.width(),
                        area.height() - tabBar_->height());

    Engine& engine = settings.GetEngine();
    QtMessagePoster& poster = settings.Poster();
    pages_ = {new MeasurementDialog(engine, poster, this), new SensorDialog(engine, poster, this),
              new TerminalDialog(engine, poster, this),    new ModbusDialog(engine, poster, this),
              new CalibrationDialog(engine, poster, this), new JournalDialog(engine, poster, this),
              new MeJournalDialog(engine, poster, this)};
    for (Page* page : pages_) {
        page->setGeometry(display);
    }
    // The first page is the current one from the start; its polling is refused until the
    // engine is idle.
    pages_[0]->SetActive(true);
    connect(tabBar_, &QTabBar::currentChanged, this, &CKavrimTekSetupDlg::SelectTab);

    connect(Control<QPushButton>(this, kConnection), &QPushButton::clicked, this,
            &CKavrimTekSetupDlg::RunConnectionDialog);
    connect(Control<QPushButton>(this, kPasswords), &QPushButton::clicked, this,
            &CKavrimTekSetupDlg::RunPasswordsDialog);
    connect(Control<QPushButton>(this, kTimer), &QPushButton::clicked, this,
            &CKavrimTekSetupDlg::OpenTimer);
    connect(Control<QPushButton>(this, 2), &QPushButton::clicked, this,
            &CKavrimTekSetupDlg::reject);

    qApp->installEventFilter(new KeyForwarder(this));
}

CKavrimTekSetupDlg::~CKavrimTekSetupDlg() {
    CloseSequence();
}

bool CKavrimTekSetupDlg::Initialise() {
    if (!settings_.link.IsUsable()) {
        RunConnectionDialog();
        if (!settings_.link.IsUsable()) {
            return false;
        }
    }
    reportPortProblems_ = true;
    settings_.CopyPasswordsToEngine();
    subscriber_.Subscribe({kEngineStateChanged, kSequenceEnded, kSensorStateChanged});
    settings_.CopyLinkToEngine();
    settings_.GetEngine().SetState(kEngineIdle);
    settings_.GetEngine().StartMeasurements();
    initialised_ = true;
    return true;
}

void CKavrimTekSetupDlg::SelectTab(int tab) {
    if (tab == current_ || tab < 0 || tab >= kTabCount) {
        return;
    }
    pages_[static_cast<std::size_t>(current_)]->SetActive(false);
    current_ = tab;
    if (tabBar_->currentIndex() != tab) {
        tabBar_->setCurrentIndex(tab);
    }
    pages_[static_cast<std::size_t>(tab)]->SetActive(true);
}

void CKavrimTekSetupDlg::accept() {}

void CKavrimTekSetupDlg::reject() {
    CloseSequence();
    QDialog::reject();
}

void CKavrimTekSetupDlg::CloseSequence() {
    if (closed_) {
        return;
    }
    closed_ = true;
    subscriber_.UnsubscribeAll();
    Engine& engine = settings_.GetEngine();
    engine.CloseLink();                  // stops the worker and waits for it
    engine.SetState(kEngineLinkClosed);  // posts (previous state, 0)
}

bool CKavrimTekSetupDlg::event(QEvent* event) {
    if (event->type() == EngineEvent::EventType()) {
        OnNotification(static_cast<EngineEvent*>(event)->GetNotification());
        return true;
    }
    if (event->type() == ForwardedKeyEvent::EventType()) {
        ForwardKey(static_cast<ForwardedKeyEvent*>(event)->Key());
        return true;
    }
    return QDialog::event(event);
}

void CKavrimTekSetupDlg::keyPressEvent(QKeyEvent* event) {
    const bool insidePage =
        pages_[static_cast<std::size_t>(current_)]->isAncestorOf(QApplication::focusWidget());
    switch (event->key()) {
        case Qt::Key_Escape:
            // Esc inside a page is that page's business (it got the key forwarded).
            if (!insidePage) {
                reject();
            }
            event->accept();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            event->accept();
            return;
        default:
            QDialog::keyPressEvent(event);
    }
}

void CKavrimTekSetupDlg::ForwardKey(int key) {
    Page* page = pages_[static_cast<std::size_t>(current_)];
    if (page != nullptr && !closed_) {
        page->OnKey(key);
    }
}

void CKavrimTekSetupDlg::OnNotification(const Notification& notification) {
    Engine& engine = settings_.GetEngine();
    switch (notification.code) {
        case kSequenceEnded:
            engine.CompleteOperation();
            break;
        case kEngineStateChanged: {
            const bool sensorReadEnded = notification.wparam == kEngineReadSensorParameters &&
                                         notification.lparam == kEngineIdle;
            if (!sensorReadEnded || !reportPortProblems_) {
                break;
            }
            const std::int32_t link = engine.LinkState();
            if (link == kLinkNoPort || link == kLinkOpenFailed) {
                reportPortProblems_ = false;
                ShowMessage(this, MessageKind::kWarning, Str(link == kLinkNoPort ? 145 : 146));
            }
            break;
        }
        default:
            break;
    }
}

void CKavrimTekSetupDlg::RunConnectionDialog() {
    ConnectionDialog dialog(settings_.link, this);
    const bool changed = dialog.exec() == QDialog::Accepted;
    reportPortProblems_ = true;
    if (!changed) {
        return;
    }
    settings_.link = dialog.Result();
    settings_.SaveConnection();
    // At start-up the main window hands the settings over itself.
    if (initialised_) {
        ApplyLinkSettings();
    }
}

void CKavrimTekSetupDlg::ApplyLinkSettings() {
    Engine& engine = settings_.GetEngine();
    engine.CloseLink();
    engine.SetState(kEngineLinkClosed);
    settings_.CopyLinkToEngine();
    engine.SetState(kEngineIdle);  // the current page restarts its work on the notification
}

void CKavrimTekSetupDlg::RunPasswordsDialog() {
    PasswordsDlg dialog(settings_.passwords, this);
    if (dialog.exec() == QDialog::Accepted) {
        settings_.passwords = dialog.Entered();
        settings_.SavePasswords();
        settings_.CopyPasswordsToEngine();
    }
}

void CKavrimTekSetupDlg::OpenTimer() {
    if (timer_ != nullptr) {
        return;
    }
    timer_ = new TimerDlg(this);
    timer_->move(frameGeometry().topLeft());
    timer_->show();
}

}  // namespace kavrim::ui
