// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/app/CKavrimTekSetupDlg.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTime>
#include <QTimer>
#include <algorithm>
#include <functional>

#include "core/base/Version.h"
#include "core/modbus/LinkFailureText.h"
#include "ui/app/ConnectionDialog.h"
#include "ui/app/PasswordsDlg.h"
#include "ui/app/TimerDlg.h"
#include "ui/calibration/CalibrationDialog.h"
#include "ui/device/ModbusDialog.h"
#include "ui/history/HistoryWindow.h"
#include "ui/journals/JournalDialog.h"
#include "ui/journals/MeJournalDialog.h"
#include "ui/kit/ApplicationIcon.h"
#include "ui/kit/ControlTable.h"
#include "ui/kit/EngineEvent.h"
#include "ui/kit/Interaction.h"
#include "ui/kit/KeyForwarder.h"
#include "ui/kit/ScreenFit.h"
#include "ui/kit/ShownReporter.h"
#include "ui/kit/StringTable.h"
#include "ui/measurements/MeasurementDialog.h"
#include "ui/page/LinkStatusText.h"
#include "ui/sensorproto/TerminalDialog.h"
#include "ui/sensors/SensorDialog.h"

namespace kavrim::ui {
namespace {

using W = CKavrimTekSetupDlg;

// The status line takes three lines between the version and the first button. When the window
// narrows, the stopwatch button gives up some of its distance to "Пароли" so that the status
// line keeps more of its width.
constexpr Resize kStatusResize{0, 100, 60, 0};
constexpr Resize kTimerResize{60, 100, 0, 0};

// "История" stands beside the stopwatch and moves with it.
constexpr std::array<ControlSpec, 7> kControls = {{
    {W::kVersion, ControlKind::kLabel, "version string", 7, 408, 67, 8, kFollowBottom},
    {W::kLinkStatus, ControlKind::kLabel, "", 78, 399, 211, 26, kStatusResize},
    {W::kTimer, ControlKind::kButton, "Таймер", 293, 406, 50, 13, kTimerResize},
    {W::kHistory, ControlKind::kButton, "История", 347, 406, 50, 13, kTimerResize},
    {W::kPasswords, ControlKind::kButton, "Пароли", 427, 406, 100, 13, kFollowBottomRight},
    {W::kConnection, ControlKind::kButton, "Настройка соединения", 529, 406, 100, 13,
     kFollowBottomRight},
    {2, ControlKind::kButton, "Закрыть", 631, 406, 50, 13, kFollowBottomRight},
}};

// The pages in tab order: the caption's string number and how the page is made.
struct TabPage {
    int caption;
    std::function<Page*(Settings&, QWidget*)> make;
};

template <typename P>
Page* Make(Settings& settings, QWidget* parent) {
    return new P(settings, parent);
}

const std::array<TabPage, W::kTabCount> kPages = {{
    {261, Make<MeasurementDialog>},
    {292, Make<SensorDialog>},
    {365, Make<TerminalDialog>},
    {147, Make<ModbusDialog>},
    {206, Make<CalibrationDialog>},
    {257, Make<JournalDialog>},
    {258, Make<MeJournalDialog>},
}};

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
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    SetDialogSize(this, 687, 426);
    BuildControls(this, kControls);
    RequireControl<QLabel>(this, kVersion)->setText(VersionText());
    linkStatus_ = RequireControl<QLabel>(this, kLinkStatus);
    linkStatus_->setWordWrap(true);
    linkStatus_->setProperty(kWorkingControl, true);  // never covered by a window of ours
    linkStatus_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    KeepLinkStatusWhole();
    timerButton_ = RequireControl<QPushButton>(this, kTimer);
    passwordsButton_ = RequireControl<QPushButton>(this, kPasswords);
    connectionButton_ = RequireControl<QPushButton>(this, kConnection);
    closeButton_ = RequireControl<QPushButton>(this, 2);

    const DialogUnits units(font());
    tabBar_ = new QTabBar(this);
    tabBar_->setObjectName(QString::number(kTabs));
    tabBar_->setElideMode(Qt::ElideNone);
    for (const TabPage& page : kPages) {
        tabBar_->addTab(Str(page.caption));
    }
    // Every caption stays whole: the window is never narrower than the tabs.
    tabBar_->setMinimumWidth(tabBar_->sizeHint().width());
    const QRect area = units.Rect(7, 7, 674, 387);
    const QRect header(area.x(), area.y(), area.width(), tabBar_->sizeHint().height());
    const QRect display(area.x(), header.bottom() + 1, area.width(),
                        area.height() - header.height());
    DialogLayout::Of(this)->Add(tabBar_, header, kWiden);
    pagePlace_ = display;
    // Building the six pages out of sight took half the start: they come once the window shows.
    PageAt(0);
    AfterFirstPaint(*this, [this] { BuildPagesFrom(1); });
    FitIntoScreen(this);

    // The first page is the current one from the start; its polling is refused until the
    // engine is idle.
    pages_[0]->SetActive(true);
    connect(tabBar_, &QTabBar::currentChanged, this, &CKavrimTekSetupDlg::SelectTab);
    connect(connectionButton_, &QPushButton::clicked, this,
            &CKavrimTekSetupDlg::RunConnectionDialog);
    connect(passwordsButton_, &QPushButton::clicked, this, &CKavrimTekSetupDlg::RunPasswordsDialog);
    connect(timerButton_, &QPushButton::clicked, this, &CKavrimTekSetupDlg::OpenTimer);
    connect(RequireControl<QPushButton>(this, kHistory), &QPushButton::clicked, this,
            &CKavrimTekSetupDlg::OpenHistory);
    connect(closeButton_, &QPushButton::clicked, this, &CKavrimTekSetupDlg::reject);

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
    // The register and point notifications only tell the status line that the detector
    // answered again.
    subscriber_.Subscribe({kEngineStateChanged, kSequenceEnded, kSensorStateChanged,
                           kDeviceStateChanged, kPointListChanged});
    settings_.CopyLinkToEngine();
    settings_.GetEngine().SetState(kEngineIdle);
    settings_.GetEngine().StartMeasurements();
    initialised_ = true;
    return true;
}

Page* CKavrimTekSetupDlg::PageAt(int tab) {
    const auto at = static_cast<std::size_t>(tab);
    // In the order of the tabs, so that the keyboard goes through them as it always did.
    for (std::size_t next = 0; next <= at; ++next) {
        if (pages_.at(next) == nullptr) {
            pages_[next] = kPages[next].make(settings_, this);
            DialogLayout::Of(this)->Add(pages_[next], pagePlace_, kFill);
            connect(pages_[next], &Page::StatusNoteChanged, this,
                    &CKavrimTekSetupDlg::UpdateLinkStatus);
        }
    }
    return pages_[at];
}

void CKavrimTekSetupDlg::BuildPagesFrom(std::size_t tab) {
    if (tab >= pages_.size()) {
        return;
    }
    PageAt(static_cast<int>(tab));
    QTimer::singleShot(0, this, [this, tab] { BuildPagesFrom(tab + 1); });
}

void CKavrimTekSetupDlg::SelectTab(int tab) {
    if (tab == current_ || tab < 0 || tab >= kTabCount) {
        return;
    }
    PageAt(current_)->SetActive(false);
    current_ = tab;
    if (tabBar_->currentIndex() != tab) {
        tabBar_->setCurrentIndex(tab);
    }
    PageAt(tab)->SetActive(true);
    // The old page's operation has stopped, without a notification.
    UpdateLinkStatus();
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
    // A sensor page's pass-through does not outlive the program (the worker's own cleanup,
    // such as the heater off, runs as it stops).
    engine.LeaveSensorAccess();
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

// Esc closes the program from the main window's own controls, as the close button does, but
// never on the measurements tab (which ignores Esc whatever has the focus), never inside a page
// (the page got the key forwarded) and never while an operation runs.
bool CKavrimTekSetupDlg::EscapeCloses() const {
    if (current_ == kMeasurementsTab ||
        pages_[static_cast<std::size_t>(current_)]->isAncestorOf(QApplication::focusWidget())) {
        return false;
    }
    const std::int32_t state = settings_.GetEngine().State();
    return state == kEngineLinkClosed || state == kEngineIdle;
}

void CKavrimTekSetupDlg::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Escape:
            if (EscapeCloses()) {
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
    switch (notification.code) {
        case kSequenceEnded:
            settings_.GetEngine().CompleteOperation();
            break;
        case kEngineStateChanged:
            ShowPortWarning(notification);
            break;
        case kSensorStateChanged:
            OpenSensorErrors();
            break;
        default:
            break;
    }
    UpdateLinkStatus();
}

void CKavrimTekSetupDlg::ShowPortWarning(const Notification& notification) {
    const bool sensorReadEnded =
        notification.wparam == kEngineReadSensorParameters && notification.lparam == kEngineIdle;
    if (!sensorReadEnded || !reportPortProblems_) {
        return;
    }
    const std::int32_t link = settings_.GetEngine().LinkState();
    if (link == kLinkNoPort || link == kLinkOpenFailed) {
        reportPortProblems_ = false;
        ShowWarning(settings_.Ask(), this, Str(link == kLinkNoPort ? 145 : 146));
    }
}

// What the link does now; under it the failure that nothing answered since, with the time it was
// first seen, and the current page's note.
void CKavrimTekSetupDlg::UpdateLinkStatus() {
    Engine& engine = settings_.GetEngine();
    const LinkState link = engine.LinkState();
    QStringList lines;
    if (link >= kFirstSequence && link <= kLastSequence) {
        lines.push_back(LinkStateText(link));
    }
    if (link == kLinkNoPort || link == kLinkOpenFailed) {
        if (portFailure_ != link) {
            portFailure_ = link;
            portFailureTime_ = QTime::currentTime();
        }
        lines.push_back(FailureText(LinkStateText(link), portFailureTime_));
    } else {
        portFailure_ = kLinkClosed;
        const LinkFailure failure = engine.CopyLinkFailure();
        if (failure.number > forgottenFailures_ &&
            engine.AnsweredExchanges() == failure.answeredBefore) {
            if (failure.number != shownFailure_) {
                shownFailure_ = failure.number;
                failureTime_ = QTime::currentTime();
            }
            lines.push_back(FailureText(QString::fromStdString(LinkFailureText(failure.exchange)),
                                        failureTime_));
        }
    }
    const QString& note = pages_[static_cast<std::size_t>(current_)]->StatusNote();
    if (!note.isEmpty()) {
        lines.push_back(note);
    }
    lines.removeAll(QString());
    linkStatus_->setText(lines.join(QLatin1Char('\n')));
}

// The window never becomes so narrow that the status line cuts what it says.
void CKavrimTekSetupDlg::KeepLinkStatusWhole() {
    linkStatus_->setText(LongestLinkStatus(linkStatus_->fontMetrics()));
    int narrow = 1;
    int wide = linkStatus_->width();
    while (narrow < wide) {
        const int middle = (narrow + wide) / 2;
        if (linkStatus_->heightForWidth(middle) <= linkStatus_->height()) {
            wide = middle;
        } else {
            narrow = middle + 1;
        }
    }
    linkStatus_->setMinimumWidth(wide);
    linkStatus_->clear();
}

QString CKavrimTekSetupDlg::LinkStatus() const {
    return linkStatus_->text();
}

void CKavrimTekSetupDlg::RunConnectionDialog() {
    ConnectionDialog dialog(settings_.link, this);
    const bool changed = settings_.Ask().RunModal(dialog) == QDialog::Accepted;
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
    // A new connection starts clean: what failed on the old one is not this link's.
    forgottenFailures_ = engine.CopyLinkFailure().number;
    engine.ForgetJournals();
    portFailure_ = kLinkClosed;
    engine.SetState(kEngineLinkClosed);
    settings_.CopyLinkToEngine();
    engine.SetState(kEngineIdle);  // the current page restarts its work on the notification
}

void CKavrimTekSetupDlg::RunPasswordsDialog() {
    PasswordsDlg dialog(settings_.passwords, this);
    if (settings_.Ask().RunModal(dialog) == QDialog::Accepted) {
        settings_.passwords = dialog.Entered();
        settings_.SavePasswords();
        settings_.CopyPasswordsToEngine();
    }
}

void CKavrimTekSetupDlg::OpenSensorErrors() {
    if (sensorErrors_ != nullptr || !settings_.GetEngine().CopySensorState().HasValidFault()) {
        return;
    }
    sensorErrors_ = new DevErrorMessageDlg(settings_, this);
    // Just above the main window, left edges together, wholly on the screen; where there is no
    // room above, beside the main window rather than over it, and where there is none beside
    // either, over it where it covers the fewest of its controls. Its frame is not known before
    // the window system has framed it, so it counts with the room a frame takes.
    const QRect free = FreeAreaOf(this);
    const QRect owner = frameGeometry().size() == size()
                            ? QRect(frameGeometry().topLeft(), size() + FrameReserve(this))
                            : frameGeometry();
    // Lower, where that is what keeps it above: it still shows a few lines of faults.
    const QSize reserve = FrameReserve(sensorErrors_);
    const int roomAbove = owner.top() - free.top() - reserve.height();
    const int lowest = 4 * sensorErrors_->fontMetrics().lineSpacing();
    if (!free.isEmpty() && roomAbove < sensorErrors_->height() && roomAbove >= lowest) {
        sensorErrors_->resize(sensorErrors_->width(), roomAbove);
    }
    const QSize frame = sensorErrors_->size() + reserve;
    // move() places a window's frame, framed yet or not.
    sensorErrors_->move(free.isEmpty()
                            ? owner.topLeft()
                            : PlaceAboveOrBeside(owner, frame, free, WorkingControls(this)));
    sensorErrors_->show();
}

void CKavrimTekSetupDlg::OpenHistory() {
    if (history_ != nullptr) {
        history_->raise();
        history_->activateWindow();
        return;
    }
    history_ = new HistoryWindow(settings_, this);
    history_->setAttribute(Qt::WA_DeleteOnClose);
    history_->show();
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
