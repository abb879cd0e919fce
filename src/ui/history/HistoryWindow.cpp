// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/history/HistoryWindow.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>
#include <chrono>

#include "core/base/Version.h"
#include "core/history/ServiceHistory.h"
#include "core/history/VerificationDue.h"
#include "ui/history/ArchivedJournalTab.h"
#include "ui/history/CalibrationsTab.h"
#include "ui/history/CertificateCommands.h"
#include "ui/history/DetectorCardTab.h"
#include "ui/history/HistoryGrid.h"
#include "ui/history/HistoryTexts.h"
#include "ui/history/HistoryWatch.h"
#include "ui/history/SensitivityTab.h"
#include "ui/history/SensorsTab.h"
#include "ui/kit/ApplicationIcon.h"
#include "ui/kit/ControlTable.h"
#include "ui/kit/ScreenFit.h"
#include "ui/page/Settings.h"

namespace kavrim::ui {
namespace {

// The file the program records into, or with the history off the one its settings name.
std::filesystem::path HistoryFileOf(Settings& settings, const HistorySettings& history) {
    if (settings.History() != nullptr) {
        return settings.History()->File();
    }
    // An empty database setting stands for the default path.
    return history.database.empty() ? ServiceHistory::DefaultPath()
                                    : std::filesystem::path(history.database);
}

// Whole seconds, the unit MomentText passes to fromSecsSinceEpoch; the cast drops the fraction.
HistoryTime Now() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// One hit in the serial, the firmware or the devEui is enough, anywhere in the text and in either
// case: "a1" finds "00A1". The filter is compared as given, so callers trim it first.
bool Matches(const HistoryDetector& detector, const QString& filter) {
    if (filter.isEmpty()) {
        return true;
    }
    return FromUtf8(detector.serial).contains(filter, Qt::CaseInsensitive) ||
           FromUtf8(detector.firmware).contains(filter, Qt::CaseInsensitive) ||
           FromUtf8(detector.devEui).contains(filter, Qt::CaseInsensitive);
}

}  // namespace

// Builds the window, then takes the first look at the file. The settings object is kept by
// reference and must outlive the window, while the history settings are copied once, so a change
// to them shows only in a window opened later. historySettings_ has to stay declared before
// watch_, whose file is worked out from it.
HistoryWindow::HistoryWindow(Settings& settings, QWidget* parent)
    : QDialog(parent),
      settings_(settings),
      historySettings_(ReadHistorySettings(settings.Store())),
      watch_(new HistoryWatch(HistoryFileOf(settings, historySettings_), this)),
      filter_(new QLineEdit(this)),
      detectors_(new HistoryList(this)),
      tabs_(new QTabWidget(this)),
      card_(new DetectorCardTab(tabs_)),
      sensors_(new SensorsTab(tabs_)),
      calibrations_(new CalibrationsTab(tabs_)),
      events_(new ArchivedJournalTab(HistoryJournal::kEvents, settings.Ask(), tabs_)),
      measurements_(new ArchivedJournalTab(HistoryJournal::kMeasurements, settings.Ask(), tabs_)),
      sensitivity_(new SensitivityTab(tabs_)),
      status_(new QLabel(this)) {
    setWindowTitle(QStringLiteral("История"));
    setWindowIcon(ApplicationIcon());
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setModal(false);
    filter_->setObjectName(QString::number(kFilter));
    detectors_->setObjectName(QString::number(kDetectors));
    tabs_->setObjectName(QString::number(kTabs));
    status_->setObjectName(QString::number(kStatus));
    filter_->setPlaceholderText(QStringLiteral("Поиск по серийному номеру"));
    filter_->setClearButtonEnabled(true);

    const QString moment = QStringLiteral("00.00.0000 00:00:00");
    // The samples only set the starting widths, before there are rows to measure. The last column
    // has an empty sample, so its title alone decides.
    detectors_->SetColumns(
        {FittedColumn(*detectors_, QStringLiteral("Серийный номер"), QStringLiteral("00000000")),
         FittedColumn(*detectors_, QStringLiteral("Версия ПО"), QStringLiteral("00.00")),
         FittedColumn(*detectors_, QStringLiteral("Последнее подключение"), moment),
         FittedColumn(*detectors_, QStringLiteral("Дата поверки"), QStringLiteral("00.00.0000")),
         FittedColumn(*detectors_, QStringLiteral("Следующая поверка"), QString())});
    detectors_->SetEmptyText(QStringLiteral("История пока пуста."));
    detectors_->SetColourHook([this](int row, int) {
        CellColours colours;
        // Item data is a place in all_. A negative value becomes a huge index in the cast, so the
        // single comparison below rejects it along with places beyond the end, as can happen
        // between a change of all_ and the refill of the rows.
        const auto index = static_cast<std::size_t>(detectors_->ItemData(row));
        if (index < all_.size()) {
            colours.background = DueColour(
                VerificationDueOf(all_[index], historySettings_.verificationIntervalDays, Now())
                    .state);
        }
        return colours;
    });

    tabs_->addTab(card_, QStringLiteral("Газоанализатор"));
    tabs_->addTab(sensors_, QStringLiteral("Сенсоры"));
    tabs_->addTab(calibrations_, QStringLiteral("Калибровки"));
    tabs_->addTab(events_, QStringLiteral("Журнал событий"));
    tabs_->addTab(measurements_, QStringLiteral("Журнал измерений"));
    tabs_->addTab(sensitivity_, QStringLiteral("Чувствительность"));
    // Titles are never shortened; when they do not all fit, the tab bar scrolls.
    tabs_->tabBar()->setElideMode(Qt::ElideNone);
    tabs_->tabBar()->setUsesScrollButtons(true);

    // The detectors above, the chosen one's card below: both lists have many columns and take
    // the window's whole width.
    auto* upper = new QWidget(this);
    auto* upperLayout = new QVBoxLayout(upper);
    upperLayout->setContentsMargins(0, 0, 0, 0);
    auto* filterRow = new QHBoxLayout;
    filterRow->addWidget(new QLabel(QStringLiteral("Газоанализаторы:"), upper));
    filterRow->addWidget(filter_, 1);
    upperLayout->addLayout(filterRow);
    upperLayout->addWidget(detectors_, 1);
    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(upper);
    splitter->addWidget(tabs_);
    // Extra height is shared one to three: of 400 more pixels the list gets about 100 and the tabs
    // 300.
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 3);
    splitter->setChildrenCollapsible(false);

    auto* close = new QPushButton(QStringLiteral("Закрыть"), this);
    close->setObjectName(QStringLiteral("2"));
    // Otherwise Enter in the filter field could press this button and close the window, although
    // accept() ignores the key.
    close->setAutoDefault(false);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(status_, 1);
    bottom->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(splitter, 1);
    layout->addLayout(bottom);

    connect(close, &QPushButton::clicked, this, &HistoryWindow::reject);
    connect(filter_, &QLineEdit::textChanged, this, &HistoryWindow::FillDetectors);
    // Follows the selection and not mouse clicks, so the keyboard and ChooseItem lead to the same
    // slot. FillDetectors blocks this signal while it refills the list.
    connect(detectors_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &HistoryWindow::OnDetectorChosen);
    connect(watch_, &HistoryWatch::Changed, this, &HistoryWindow::Refresh);
    connect(calibrations_, &CalibrationsTab::CertificateRequested, this,
            &HistoryWindow::OnCertificate);

    resize(DialogSize(this, 620, 400));
    setMinimumSize(DialogSize(this, 400, 260));
    FitIntoScreen(this);
    // Must come after the connections: the first successful look emits Changed at once, and that
    // runs Refresh and fills the window. When the file cannot be opened no signal comes, so the
    // status is written separately here.
    watch_->Poll();
    ShowStatus();
}

HistoryWindow::~HistoryWindow() = default;

// The order matters. The rows carry places in all_, so the list is refilled right after all_ is
// replaced, before anything reads a row. The refill is silent, so the card has to be redrawn here
// even when the same detector stays chosen; it may have new records.
void HistoryWindow::Refresh() {
    ServiceHistory* history = watch_->History();
    all_ = history != nullptr ? history->Detectors() : std::vector<HistoryDetector>{};
    FillDetectors();
    // Tried at each refresh until a detector has been chosen, since the connected one may enter
    // the history only later.
    if (!connectedChosen_) {
        ChooseConnected();
    }
    ShowCard();
    ShowStatus();
}

// Rebuilds the rows from all_ and the filter without reading the file. It runs at each change of
// the filter text and from Refresh, and leaves chosen_ and the card alone.
void HistoryWindow::FillDetectors() {
    std::vector<GridRow> rows;
    const QString filter = filter_->text().trimmed();
    // Taken once, so that all due dates of one fill are judged against the same moment.
    const HistoryTime now = Now();
    for (std::size_t i = 0; i < all_.size(); ++i) {
        const HistoryDetector& detector = all_[i];
        if (!Matches(detector, filter)) {
            continue;
        }
        // The item data is the place in all_, not the row: with three detectors and a filter that
        // matches only the last, row 0 carries 2.
        rows.push_back(
            {{FromUtf8(detector.serial), FromUtf8(detector.firmware), MomentText(detector.lastSeen),
              VerificationText(detector.verificationDate),
              DueText(VerificationDueOf(detector, historySettings_.verificationIntervalDays, now))},
             static_cast<std::int64_t>(i)});
    }
    // The rows' item data is the place in all_; the chosen detector is found again by serial.
    const QSignalBlocker quiet(detectors_->selectionModel());
    detectors_->ClearRows();
    detectors_->AppendRows(std::move(rows));
    for (int row = 0; row < detectors_->RowCount(); ++row) {
        // When the filter hides the chosen detector no row is selected, but chosen_ stays, and the
        // row is selected again once the filter lets it through.
        if (all_[static_cast<std::size_t>(detectors_->ItemData(row))].serial == chosen_) {
            detectors_->selectRow(row);
        }
    }
    detectors_->FitColumns();
}

bool HistoryWindow::ChooseDetector(const std::string& serial) {
    const auto known = std::find_if(all_.begin(), all_.end(),
                                    [&](const HistoryDetector& d) { return d.serial == serial; });
    if (known == all_.end()) {
        return false;
    }
    // Clearing the field runs FillDetectors before clear() returns, so the row exists by the time
    // ChooseItem looks for it.
    if (!Matches(*known, filter_->text().trimmed())) {
        filter_->clear();
    }
    // The distance from the start of all_ is the item data FillDetectors gave the row. Selecting
    // it reaches OnDetectorChosen through the selection signal, and that sets chosen_ and draws
    // the card.
    ChooseItem(*detectors_, known - all_.begin());
    return true;
}

void HistoryWindow::ChooseConnected() {
    // The detector the recorder knows on the link, else the one the last device read saw.
    std::string serial;
    if (settings_.History() != nullptr) {
        serial = settings_.History()->Recorder().KnownSerial();
    }
    if (serial.empty()) {
        // A copy of the state, so the serial and its validity flag are read from the same
        // snapshot.
        const DeviceState state = settings_.GetEngine().CopyDeviceState();
        if (state.serialNumberValid) {
            serial = state.serialNumber;
        }
    }
    // The flag is set only on success. A serial the history does not hold yet leaves it false, and
    // the next Refresh tries again.
    if (!serial.empty() && ChooseDetector(serial)) {
        connectedChosen_ = true;
    }
}

void HistoryWindow::OnDetectorChosen() {
    const std::int64_t item = ChosenItem(*detectors_);
    if (item < 0 || static_cast<std::size_t>(item) >= all_.size()) {
        return;  // a filter that hides it keeps the card
    }
    // The serial is kept and not the place, because places in all_ can shift when the history is
    // read again.
    chosen_ = all_[static_cast<std::size_t>(item)].serial;
    // Once the user has chosen, a later read of the connected detector does not take over.
    connectedChosen_ = true;
    ShowCard();
}

// Reads the chosen detector's card afresh and hands its parts to the tabs. With no open file, no
// choice or no card found, all six tabs are emptied, so nothing of the detector shown before
// remains.
void HistoryWindow::ShowCard() {
    ServiceHistory* history = watch_->History();
    const std::optional<DetectorCard> card =
        history != nullptr && !chosen_.empty() ? history->Card(chosen_) : std::nullopt;
    if (!card) {
        card_->Clear();
        sensors_->Show({});
        calibrations_->Show({});
        events_->Clear();
        measurements_->Clear();
        sensitivity_->Show({});
        return;
    }
    card_->Show(*card, historySettings_.verificationIntervalDays, Now());
    sensors_->Show(card->sensors);
    calibrations_->Show(card->calibrations);
    // The journal tabs get the open history and the serial besides the archive part of the card;
    // the other tabs work from the card's data alone.
    events_->Show(*history, chosen_, card->archive);
    measurements_->Show(*history, chosen_, card->archive);
    sensitivity_->Show(card->sensitivity);
}

// Without an open history or a chosen detector it returns none silently; the message appears only
// when the history was asked and gave no certificate for the day.
std::optional<Certificate> HistoryWindow::MakeCertificate(const CalendarDate& day) {
    ServiceHistory* history = watch_->History();
    if (history == nullptr || chosen_.empty()) {
        return std::nullopt;
    }
    std::string error;
    std::optional<Certificate> certificate = CertificateFromHistory(
        *history, chosen_, day, historySettings_.calibrationIntervalDays, error);
    if (!certificate) {
        ShowError(settings_.Ask(), this,
                  QStringLiteral("В истории нет калибровок этого газоанализатора за ") +
                      DateText(day) + QLatin1Char('.'));
        return std::nullopt;
    }
    // The program's name and version are filled in here, after the certificate has been built from
    // the history.
    certificate->tool = "Kavrim-TEK Setup";
    certificate->toolVersion = std::string(ProductVersionText());
    return certificate;
}

void HistoryWindow::OnCertificate(const CalendarDate& day, bool print) {
    const std::optional<Certificate> certificate = MakeCertificate(day);
    // MakeCertificate has already told the user about a day without calibrations, so nothing more
    // is said here.
    if (!certificate) {
        return;
    }
    if (print) {
        PrintCertificate(settings_.Ask(), this, *certificate);
    } else {
        SaveCertificate(settings_.Ask(), this, *certificate);
    }
}

void HistoryWindow::ShowStatus() {
    // The file's name only: a long folder would widen the window; the tool tip has it all.
    const QString file = QString::fromStdString(watch_->File().filename().string());
    QString text = watch_->Problem().isEmpty() ? QStringLiteral("Файл истории: ") + file
                                               : QStringLiteral("История недоступна.");
    // Recording and reading are independent: with recording off an existing file is still shown,
    // and the note explains why nothing new appears from this program.
    if (!historySettings_.enabled) {
        text += QStringLiteral(" (запись истории выключена)");
    }
    status_->setText(text);
    // The tool tip gives the full path, or the reason for the failure when the text says only that
    // the history is unavailable.
    status_->setToolTip(watch_->Problem().isEmpty()
                            ? QString::fromStdString(watch_->File().string())
                            : watch_->Problem());
}

}  // namespace kavrim::ui
