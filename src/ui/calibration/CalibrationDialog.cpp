// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/calibration/CalibrationDialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QTimer>
#include <QToolButton>

#include "ui/calibration/CalibrationPanelSlots.h"
#include "ui/calibration/CalibrationPlaces.h"
#include "ui/calibration/MoreloopDlg.h"
#include "ui/calibration/SensorTextBox.h"
#include "ui/calibration/SettingsPanelSlots.h"
#include "ui/graph/GraphWnd.h"
#include "ui/kit/ChannelChoice.h"
#include "ui/kit/ControlTable.h"
#include "ui/kit/DialogLayout.h"
#include "ui/kit/Interaction.h"
#include "ui/kit/ScreenFit.h"
#include "ui/kit/StringTable.h"
#include "ui/page/Settings.h"

namespace kavrim::ui {
namespace {

using C = CalibrationDialog;

// The graph takes the new room. The calibration panels' place, under the graph only, moves with
// its bottom edge; the settings panels' place, under the buttons left of the graph as well, keeps
// its top and takes the new height: a lower page makes it scroll sooner, never moves it over
// those buttons. After these rules the page arranges the three for the panels it shows
// (ArrangePlaces).
constexpr Resize kPlaceResize{0, 0, 0, 100};
constexpr Resize kCalibrationPlaceResize{0, 100, 100, 0};

// A row holds the id, the kind, the text, then x, y, width and height, and for some a resize rule.
// The id -1 is for captions that no code looks up; the widgets of kCustom rows come from
// MakeControl. The array size has to follow the number of rows: too small does not compile, too
// large leaves blank rows at the end.
constexpr std::array<ControlSpec, 25> kControls = {{
    {-1, ControlKind::kLabel, "Канал", 7, 10, 24, 8},
    {C::kChannel, ControlKind::kComboList, "", 33, 8, 36, 13},
    {C::kSensorProps, ControlKind::kCustom, "sensor props place", 75, 4, 159, 22},
    {C::kPollingGroup, ControlKind::kCustom, "Опрос", 7, 30, 227, 114},
    {-1, ControlKind::kLabel, "Период", 14, 45, 30, 8},
    {C::kPollingPeriod, ControlKind::kComboList, "", 82, 43, 56, 13},
    {C::kConcentration, ControlKind::kCheckBox, "Концентрация", 14, 64, 62, 10},
    {C::kConcentrationBox, ControlKind::kCustom, "", 82, 58, 92, 22},
    {C::kConcentrationOnGraph, ControlKind::kCheckBox, "на график", 178, 64, 50, 10},
    {C::kCyclic, ControlKind::kCheckBox, "Цикл. режим", 14, 88, 60, 10},
    {C::kCyclePeriod, ControlKind::kComboList, "", 82, 86, 56, 13},
    {C::kHeatingLabel, ControlKind::kLabel, "нагр.", 14, 107, 24, 8},
    {C::kHeatingDown, ControlKind::kCustom, "-", 82, 105, 18, 13},
    {C::kHeatingValue, ControlKind::kLabel, "", 102, 107, 36, 8},
    {C::kHeatingUp, ControlKind::kCustom, "+", 140, 105, 18, 13},
    {C::kMore, ControlKind::kButton, "Еще...", 14, 122, 60, 14},
    {C::kToFile, ControlKind::kCustom, "В файл", 82, 122, 56, 14},
    {-1, ControlKind::kLabel, "Заводские настройки", 7, 152, 90, 8},
    {C::kFactoryLoad, ControlKind::kButton, "Загрузить", 7, 163, 56, 14},
    {C::kFactorySave, ControlKind::kButton, "Сохранить", 66, 163, 56, 14},
    {C::kExchangeLog, ControlKind::kButton, "Лог", 160, 163, 74, 14},
    {C::kGraphPlace, ControlKind::kCustom, "graph place", 240, 4, 423, 176, kFill},
    // Down to the page's bottom edge: the tallest settings panels need the room.
    {C::kDialogPlace, ControlKind::kCustom, "dialog place", 7, 186, 320, 179, kPlaceResize},
    {C::kCalibrationPlace, ControlKind::kCustom, "calibration dialog place", 335, 186, 328, 160,
     kCalibrationPlaceResize},
    {C::kReread, ControlKind::kButton, "Перечитать все (F2)", 573, 352, 90, 13, kFollowBottomRight},
}};

// Panels lie on each other in their place; the layout fits the shown one to it.
QWidget* MakePlace(QWidget* parent) {
    // The constructor puts all panels of a place into cell (0, 0) of this grid and casts the
    // layout back to QGridLayout with static_cast, so the layout class cannot change here alone.
    auto* place = new QWidget(parent);
    auto* layout = new QGridLayout(place);
    layout->setContentsMargins(0, 0, 0, 0);
    return place;
}

// Creates the widgets for the kCustom rows of the table. The constructor asks for them by id with
// a fixed class, so the class made here and the one in RequireControl have to agree. The parent
// given owns the new widget.
QWidget* MakeControl(int id, QWidget* parent) {
    switch (id) {
        case C::kSensorProps:
        case C::kConcentrationBox:
            return new SensorTextBox(parent);
        case C::kPollingGroup:
            return new QGroupBox(QStringLiteral("Опрос"), parent);
        case C::kToFile: {
            auto* button = new QPushButton(QStringLiteral("В файл"), parent);
            button->setCheckable(true);
            return button;
        }
        case C::kGraphPlace:
            return new GraphWnd(parent);
        case C::kHeatingDown:
        case C::kHeatingUp: {
            // A small square button: a push button will not be narrower than a word.
            auto* button = new QToolButton(parent);
            button->setText(id == C::kHeatingDown ? QStringLiteral("-") : QStringLiteral("+"));
            return button;
        }
        case C::kDialogPlace:
        case C::kCalibrationPlace:
            return MakePlace(parent);
        default:
            // An id without a case of its own has no special widget.
            return nullptr;
    }
}

const CustomControls kMakeControl = MakeControl;

// The graph keeps this height at least when the panels move up beside it.
constexpr int kGraphMinimumUnits = 64;

// 500 becomes "500 мс" and 2000 becomes "2 сек". The division drops the remainder, so 1500 would
// read "1 сек": periods from a second up have to be whole seconds to be shown right.
QString PeriodText(int ms) {
    return ms < 1000 ? QStringLiteral("%1 мс").arg(ms) : QStringLiteral("%1 сек").arg(ms / 1000);
}

const FileRequest kLoopFile{
    QStringLiteral("looplog.csv"),
    QStringLiteral("csv"),
    {QStringLiteral("CSV files (*.csv)"), QStringLiteral("All files (*.*)")}};

const FileRequest kExchangeLogFile{
    QStringLiteral("log.txt"),
    QStringLiteral("txt"),
    {QStringLiteral("Text files (*.txt)"), QStringLiteral("All files (*.*)")}};

}  // namespace

// The base class builds the widgets from kControls before the members are initialised, which is
// why RequireControl can find them in the initialiser list. The start values set below send no
// request: clicked and activated are not emitted when code changes a box, and the connections are
// made last anyway.
CalibrationDialog::CalibrationDialog(Settings& settings, QWidget* parent)
    : ReadWritePage(settings, kControls, parent, kMakeControl),
      channel_(RequireControl<QComboBox>(this, kChannel)),
      sensorProps_(RequireControl<SensorTextBox>(this, kSensorProps)),
      concentrationBox_(RequireControl<SensorTextBox>(this, kConcentrationBox)),
      graph_(RequireControl<GraphWnd>(this, kGraphPlace)),
      dialogPlace_(RequireControl<QWidget>(this, kDialogPlace)),
      calibrationPlace_(RequireControl<QWidget>(this, kCalibrationPlace)),
      pollingPeriod_(RequireControl<QComboBox>(this, kPollingPeriod)),
      concentration_(RequireControl<QCheckBox>(this, kConcentration)),
      concentrationOnGraph_(RequireControl<QCheckBox>(this, kConcentrationOnGraph)),
      cyclic_(RequireControl<QCheckBox>(this, kCyclic)),
      cyclePeriod_(RequireControl<QComboBox>(this, kCyclePeriod)),
      heatingLabel_(RequireControl<QLabel>(this, kHeatingLabel)),
      heatingDown_(RequireControl<QToolButton>(this, kHeatingDown)),
      heatingValue_(RequireControl<QLabel>(this, kHeatingValue)),
      heatingUp_(RequireControl<QToolButton>(this, kHeatingUp)),
      more_(RequireControl<QPushButton>(this, kMore)),
      toFile_(RequireControl<QPushButton>(this, kToFile)),
      factoryLoad_(RequireControl<QPushButton>(this, kFactoryLoad)),
      factorySave_(RequireControl<QPushButton>(this, kFactorySave)),
      exchangeLog_(RequireControl<QPushButton>(this, kExchangeLog)) {
    // The frame lies under the controls it frames.
    RequireControl<QWidget>(this, kPollingGroup)->lower();
    ShowChannels(*channel_, std::nullopt);
    for (int ms : kPollingPeriodsMs) {
        pollingPeriod_->addItem(PeriodText(ms));
    }
    for (int ms : kCyclePeriodsMs) {
        cyclePeriod_->addItem(PeriodText(ms));
    }
    // An index into kPollingPeriodsMs, not a time: the third period is the one chosen at start.
    pollingPeriod_->setCurrentIndex(2);
    cyclePeriod_->setCurrentIndex(0);
    concentration_->setChecked(true);
    concentrationOnGraph_->setChecked(true);
    heatingValue_->setAlignment(Qt::AlignCenter);
    // The choice of extras is kept here for each family, apart from the windows, so it exists
    // before a window is opened and outlives its closing.
    for (int family = 0; family < kMoreloopFamilyCount; ++family) {
        extrasChoices_[static_cast<std::size_t>(family)] =
            MoreloopChoice::Initial(static_cast<MoreloopFamily>(family));
    }

    auto* dialogLayout = static_cast<QGridLayout*>(dialogPlace_->layout());
    // The panels of all slots are built once and stay for the life of the page. ShowPanels then
    // merely hides one and shows another, so a panel keeps its contents when the sensor type
    // changes.
    for (int slot = 0; slot < kSettingsPanelSlotCount; ++slot) {
        auto& panel = settingsPanels_[static_cast<std::size_t>(slot)];
        panel = MakeSettingsPanel(slot, settings, this, dialogPlace_);
        dialogLayout->addWidget(panel.get(), 0, 0);
    }
    auto* calibrationLayout = static_cast<QGridLayout*>(calibrationPlace_->layout());
    for (int slot = 0; slot < kCalibrationPanelSlotCount; ++slot) {
        auto& panel = calibrationPanels_[static_cast<std::size_t>(slot)];
        panel = MakeCalibrationPanel(slot, settings, this, calibrationPlace_);
        // The alignment keeps a calibration panel at its own size in the top left corner. The
        // settings panels are added without one and fill their place.
        calibrationLayout->addWidget(panel.get(), 0, 0, Qt::AlignLeft | Qt::AlignTop);
    }
    // A start state with series 0 alone; Activate has the series worked out from the boxes.
    graph_->SetSeries({0, kNoGraphSeries, kNoGraphSeries, kNoGraphSeries}, -1);
    ShowHeating();
    exchangeLog_->setText(Str(205));
    DialogLayout::Of(this)->SetArrangement([this](const QRect& page) { ArrangePlaces(page); });

    connect(ReadButton(), &QPushButton::clicked, this, &CalibrationDialog::Reread);
    connect(channel_, &QComboBox::activated, this, &CalibrationDialog::OnChannelChanged);
    connect(pollingPeriod_, &QComboBox::activated, this, &CalibrationDialog::SendLoopRequest);
    connect(cyclePeriod_, &QComboBox::activated, this, &CalibrationDialog::SendLoopRequest);
    connect(concentration_, &QCheckBox::clicked, this, &CalibrationDialog::OnConcentration);
    connect(concentrationOnGraph_, &QCheckBox::clicked, this, &CalibrationDialog::RecomputeSeries);
    connect(cyclic_, &QCheckBox::clicked, this, &CalibrationDialog::OnCyclic);
    // Both buttons go through AdjustHeating, where the sign of the step picks the limit to test.
    connect(heatingDown_, &QToolButton::clicked, this, [this] { AdjustHeating(-kHeatingStepMs); });
    connect(heatingUp_, &QToolButton::clicked, this, [this] { AdjustHeating(kHeatingStepMs); });
    connect(more_, &QPushButton::clicked, this, &CalibrationDialog::OnMore);
    connect(toFile_, &QPushButton::clicked, this, &CalibrationDialog::OnToFile);
    connect(factoryLoad_, &QPushButton::clicked, this, &CalibrationDialog::OnFactoryLoad);
    connect(factorySave_, &QPushButton::clicked, this, &CalibrationDialog::OnFactorySave);
    connect(exchangeLog_, &QPushButton::clicked, this, &CalibrationDialog::OnExchangeLog);
    UpdateControlStates();
}

CalibrationDialog::~CalibrationDialog() {
    // The extras dialogs tell their host when they go: before the page stops being one.
    closing_ = true;
    // Deleting a null pointer does nothing, so a family without an open window needs no test. With
    // closing_ set, RunOnceLater queues nothing that these dialogs may still ask for.
    for (auto& dialog : extras_) {
        delete dialog.data();
    }
}

// at() throws for a slot out of range, and a negative one turns into a huge index and throws too.
SettingsPanel* CalibrationDialog::SettingsPanelAt(int slot) const {
    return settingsPanels_.at(static_cast<std::size_t>(slot)).get();
}

LivePanel* CalibrationDialog::CalibrationPanelAt(int slot) const {
    return calibrationPanels_.at(static_cast<std::size_t>(slot)).get();
}

// Null while the family has no window, so callers have to test the result.
MoreloopDlg* CalibrationDialog::Extras(MoreloopFamily family) const {
    return extras_[static_cast<std::size_t>(family)].data();
}

const MoreloopChoice& CalibrationDialog::ExtrasChoice(MoreloopFamily family) const {
    return extrasChoices_[static_cast<std::size_t>(family)];
}

QString CalibrationDialog::SensorText() const {
    return sensorProps_->Text();
}

QString CalibrationDialog::ConcentrationText() const {
    return concentrationBox_->Text();
}

// --- the host's calls, each at the next turn of the event loop ---

void CalibrationDialog::ResendLoopRequest() {
    QueueRequest();
}

// The two flags are independent, and each kind of work has its own queued mark: several changes in
// one turn of the event loop end in one request and one new set of series.
void CalibrationDialog::ExtrasChanged(bool rebuildRequest, bool recomputeSeries) {
    if (rebuildRequest) {
        QueueRequest();
    }
    if (recomputeSeries) {
        QueueSeries();
    }
}

void CalibrationDialog::PidPanelActivated() {
    // The box and the choices of all families are cleared before the request and the series are
    // made, so that both start from the emptied state. A window that is open is told to show its
    // choice again, or it would go on showing values no longer chosen.
    QTimer::singleShot(0, this, [this] {
        concentration_->setChecked(false);
        for (std::size_t family = 0; family < extrasChoices_.size(); ++family) {
            extrasChoices_[family].ClearValues();
            if (extras_[family] != nullptr) {
                extras_[family]->ShowChoice();
            }
        }
        SendLoopRequest();
        RecomputeSeries();
    });
}

void CalibrationDialog::ShowIntlogGraph() {
    QTimer::singleShot(0, this, [this] {
        // Tested when the timer fires, not when it is set: two calls in the same turn both get
        // here, and the second finds the window of the first.
        if (closing_ || intlogGraph_ != nullptr) {
            return;
        }
        // The page is the parent and Deactivate closes the window, so it does not stay behind when
        // the user leaves the page.
        intlogGraph_ = new IntlogGraphFrame(Context(), this);
        intlogGraph_->setAttribute(Qt::WA_DeleteOnClose);
        // At the page's place on the screen, as far as the screen has room for it.
        const QRect free = FreeAreaOf(this);
        const QPoint page = mapToGlobal(QPoint(0, 0));
        // The frame is added to the size because the area has to hold the title bar and borders as
        // well. Without a known free area the window goes to the page's corner as it is.
        intlogGraph_->move(
            free.isEmpty()
                ? page
                : InsideArea(page, intlogGraph_->size() + FrameReserve(intlogGraph_), free));
        intlogGraph_->show();
    });
}

void CalibrationDialog::QueueRequest() {
    RunOnceLater(requestQueued_, &CalibrationDialog::SendLoopRequest);
}

void CalibrationDialog::QueueSeries() {
    RunOnceLater(seriesQueued_, &CalibrationDialog::RecomputeSeries);
}

// Runs a step at the next turn of the event loop, once for however many calls come before it. The
// timer keeps a reference to the flag, so the flag has to be a member of the page and never a
// local variable. The page is the timer's context: if it is destroyed first, the step does not
// run.
void CalibrationDialog::RunOnceLater(bool& queued, void (CalibrationDialog::*step)()) {
    if (closing_ || queued) {
        return;
    }
    queued = true;
    QTimer::singleShot(0, this, [this, &queued, step] {
        // Cleared before the step runs, so that a call made from within the step is queued anew
        // and not lost.
        queued = false;
        (this->*step)();
    });
}

// --- activation ---

void CalibrationDialog::Activate() {
    // The page first shows what the engine already holds, then subscribes, and asks for access to
    // the sensor last, so that the notifications of the re-read find it listening.
    UpdateControlStates();
    // With false the extras windows are left alone: the state held now may be that of an earlier
    // reading.
    OnSensorStateChanged(false);
    RecomputeSeries();
    TakePoints();
    Subscriber().Subscribe(
        {kEngineStateChanged, kSequenceEnded, kSensorStateChanged, kPointListChanged});
    access_ = GetEngine().StartSensorAccess();
    // With access the re-read starts, and its state changes bring the controls up to date through
    // OnNotification. Without it no such change is to be expected from here, so they are set at
    // once.
    if (access_) {
        Reread();
    } else {
        UpdateControlStates();
    }
}

// Undoes Activate and leaves nothing running for a page out of sight. The loop is stopped first,
// before its file and the sensor access are taken away; the panels and windows follow.
void CalibrationDialog::Deactivate() {
    SetStatusNote({});
    Engine& engine = GetEngine();
    engine.StopOperation();  // also ends the loop
    engine.CloseExchangeLog();
    engine.StopLoopFile();
    engine.StopSensorAccess();
    access_ = false;
    for (auto& panel : settingsPanels_) {
        panel->setEnabled(false);
        panel->hide();
    }
    for (auto& panel : calibrationPanels_) {
        panel->setEnabled(false);
        panel->hide();
    }
    // Back to "none", so that the next ShowPanels sees a change even for the same sensor and shows
    // the panels hidden above. Without this they would stay hidden.
    shownSettingsType_ = kNoType;
    shownCalibrationType_ = kNoType;
    // Has to be asked before the windows are closed, as afterwards the answer would be no.
    // OnNotification uses it after a re-read to open the extras again.
    reopenExtras_ = AnyExtrasOpen();
    CloseAllExtras();
    if (intlogGraph_ != nullptr) {
        intlogGraph_->close();
    }
    // The log was closed above, so the button goes back to the caption it got in the constructor.
    exchangeLog_->setText(Str(205));
}

// While the page is disabled for a re-read, the status line tells how far it has come.
void CalibrationDialog::ShowRereadProgress() {
    // Any other state clears the note, so the text goes away when the re-read ends, however it
    // ends.
    if (GetEngine().State() != kEngineRereadSensor) {
        SetStatusNote({});
        return;
    }
    // Taken as one copy inside WithRecords, so that both numbers belong together. 3 of 10 is
    // shown; 10 of 10 gives an empty note, and so does 0 of 0 before a count exists.
    const SensorReadProgress progress = GetEngine().WithRecords(
        [](const EngineRecords& records) { return records.rereadProgress; });
    // A count that is complete belongs to the re-read before this one, until this one counts.
    SetStatusNote(progress.done >= progress.total
                      ? QString()
                      : QStringLiteral("Чтение: %1 из %2").arg(progress.done).arg(progress.total));
}

void CalibrationDialog::OnNotification(const Notification& notification) {
    // A notification that arrives when the page is not active must not start a loop or a re-read.
    if (!IsActive()) {
        return;
    }
    switch (notification.code) {
        case kEngineStateChanged: {
            // The state left and the state entered. What follows depends mostly on the one left,
            // since that tells which operation has just ended.
            const auto previous = static_cast<std::int32_t>(notification.wparam);
            const auto next = static_cast<std::int32_t>(notification.lparam);
            UpdateControlStates();
            ShowRereadProgress();
            // A finished re-read is where the loop starts. The extras are opened before the
            // request is sent, in the order in which a user would do it.
            if (previous == kEngineRereadSensor && next == kEngineIdle) {
                if (reopenExtras_) {
                    OnMore();
                }
                SendLoopRequest();
            } else if ((previous == kEngineReadSensorValue ||
                        previous == kEngineWriteSensorValue) &&
                       next == kEngineIdle) {
                // A single read or write of a value takes the engine out of the loop, so the
                // request is sent again once it is idle.
                SendLoopRequest();
            } else if (previous == kEngineLoadFactorySettings ||
                       previous == kEngineSaveFactorySettings) {
                // Factory settings concern the whole sensor, so all of it is read again and the
                // loop follows from the end of that re-read. The next state is not looked at here;
                // Reread itself asks whether the engine can start.
                Reread();
            }
            break;
        }
        case kSequenceEnded:
            // The re-read has brought the detector's channels.
            ShowChannels(*channel_, GetEngine().WithRecords([](const EngineRecords& records) {
                return ChannelMaskOf(records.device);
            }));
            // A calibration the running loop has sent frees the factory buttons.
            UpdateControlStates();
            break;
        case kSensorStateChanged:
            // Here the type may really have changed, so windows of other families are closed,
            // unlike on activation.
            OnSensorStateChanged(true);
            ShowRereadProgress();
            break;
        case kPointListChanged:
            // Points that come in a burst are drawn once.
            RunOnceLater(pointsQueued_, &CalibrationDialog::TakePoints);
            // A loop file line that could not be written closed the file; the loop goes on
            // without it, the box says so and the user is told once.
            if (toFile_->isChecked() && GetEngine().LoopFileError()) {
                // The box is unticked before the message, so the next point notification does not
                // come in here again. The request is then sent anew with the box off.
                toFile_->setChecked(false);
                SendLoopRequest();
                ShowError(Ask(), this, Str(254));
            }
            break;
        default:
            break;
    }
}

// --- the sensor ---

void CalibrationDialog::OnSensorStateChanged(bool closeOtherExtras) {
    // One copy serves the whole method, so the texts and the panels shown belong to the same state
    // even if the engine changes it meanwhile.
    const SensorState state = GetEngine().CopySensorState();
    sensorProps_->SetText(state.sensorType.valid ? QString::fromStdString(state.sensorType.text)
                                                 : QString());
    concentrationBox_->SetText(
        state.concentration.valid ? QString::fromStdString(state.concentration.text) : QString());
    const SensorType type = state.Type();
    // Done before the test below, so the panels follow the type also when the extras are to be
    // left alone.
    ShowPanels(type);
    // While a re-read has not yet brought the type (F2, another channel, the factory settings),
    // the extras window of the type the sensor had stays where the user put it.
    if (!closeOtherExtras || !state.sensorType.valid) {
        return;
    }
    // Has a meaning only when MoreloopFamilyOf returns true. For a type without a family the loop
    // closes the windows of all families.
    MoreloopFamily own{};
    const bool hasFamily = MoreloopFamilyOf(type, own);
    for (int family = 0; family < kMoreloopFamilyCount; ++family) {
        const auto which = static_cast<MoreloopFamily>(family);
        if (!hasFamily || which != own) {
            CloseExtras(which);
        }
    }
}

// Swaps the two panels for those of the given type. The shown types are kept instead of the slots,
// and a call with the same type changes no panel, so it can be made on each sensor state change.
void CalibrationDialog::ShowPanels(SensorType type) {
    const int typeIndex = static_cast<int>(type);
    // The shown type starts as "none", which a sensor without a known type matches: such a
    // sensor first shows no settings panel at all.
    if (typeIndex != shownSettingsType_) {
        // "None" (12) shares the empty panel's slot, which is hidden at start anyway.
        const int old = SettingsPanelSlot(static_cast<SensorType>(shownSettingsType_));
        // The old panel is hidden before the new one is shown, and the order matters: two types
        // can share a slot, and hiding last would then hide the panel just shown.
        settingsPanels_[static_cast<std::size_t>(old)]->setEnabled(false);
        settingsPanels_[static_cast<std::size_t>(old)]->hide();
        const int slot = SettingsPanelSlot(type);
        settingsPanels_[static_cast<std::size_t>(slot)]->setEnabled(true);
        settingsPanels_[static_cast<std::size_t>(slot)]->show();
        shownSettingsType_ = typeIndex;
    }
    if (typeIndex != shownCalibrationType_) {
        const int old = CalibrationPanelSlot(static_cast<SensorType>(shownCalibrationType_));
        // A negative slot means that the type has no calibration panel, so there is nothing to
        // hide or to show. The settings side has a slot for each type and needs no such test.
        if (old >= 0) {
            calibrationPanels_[static_cast<std::size_t>(old)]->setEnabled(false);
            calibrationPanels_[static_cast<std::size_t>(old)]->hide();
        }
        const int slot = CalibrationPanelSlot(type);
        if (slot >= 0) {
            calibrationPanels_[static_cast<std::size_t>(slot)]->setEnabled(true);
            calibrationPanels_[static_cast<std::size_t>(slot)]->show();
        }
        shownCalibrationType_ = typeIndex;
    }
    // A change of panel does not resize the page, so the layout would not arrange the places by
    // itself.
    ArrangePlaces(contentsRect());
}

// Collects the places the resize rules give and the sizes the shown panels need, lets
// ArrangeCalibrationPlaces decide, and applies the result. It runs from the layout and from
// ShowPanels. It starts from the rules and not from the present geometry, so repeated calls do not
// add up.
void CalibrationDialog::ArrangePlaces(const QRect& page) {
    const DialogLayout* layout = DialogLayout::Of(this);
    const DialogUnits units(font());
    CalibrationPlacesInput input;
    input.graph = layout->RulePlace(graph_, page.size());
    input.settings = layout->RulePlace(dialogPlace_, page.size());
    input.calibration = layout->RulePlace(calibrationPlace_, page.size());
    input.reread = layout->RulePlace(ReadButton(), page.size());
    input.gap = units.Y(6);
    input.graphMinimum = units.Y(kGraphMinimumUnits);
    SettingsPanel* settings = nullptr;
    // Finds the settings panel that is not hidden, or leaves null. isHidden tells whether the
    // panel itself was hidden; isVisible would also be false while the page is off the screen, and
    // the panel would be missed.
    for (const auto& panel : settingsPanels_) {
        settings = panel->isHidden() ? settings : panel.get();
    }
    if (settings != nullptr) {
        // Both widths are offered, as the number of columns is settled together with the places.
        input.settingsOneColumn = settings->NeededSize(1);
        input.settingsTwoColumns = settings->NeededSize(2);
    }
    const int calibrationSlot =
        CalibrationPanelSlot(static_cast<SensorType>(shownCalibrationType_));
    // Without a calibration panel the size in the input keeps its default.
    if (calibrationSlot >= 0) {
        input.calibrationPanel =
            calibrationPanels_[static_cast<std::size_t>(calibrationSlot)]->sizeHint();
    }
    const CalibrationPlaces places = ArrangeCalibrationPlaces(input);
    // The columns are set before the geometry, so the panel is already in its new form when its
    // place gets the new size.
    if (settings != nullptr) {
        settings->SetColumns(places.settingsColumns);
    }
    settingsColumns_ = places.settingsColumns;
    // The places were worked out from the page's size alone and so count from (0, 0). They are
    // moved to the page's corner at the end: with the corner at (9, 9), a place at x = 300 goes to
    // 309.
    const QPoint origin = page.topLeft();
    graph_->setGeometry(places.graph.translated(origin));
    dialogPlace_->setGeometry(places.settings.translated(origin));
    calibrationPlace_->setGeometry(places.calibration.translated(origin));
}

// The one way to start a re-read, used on activation, by the button, by a change of channel and
// after the factory settings. It does nothing when the engine cannot start one now.
void CalibrationDialog::Reread() {
    if (!GetEngine().CanStart(Operation::kRereadSensor)) {
        return;
    }
    if (!access_) {
        // Access that failed on activation is tried again here, so the button also serves as a
        // retry. If it fails again the controls are set to match and nothing is read.
        access_ = GetEngine().StartSensorAccess();
        if (!access_) {
            UpdateControlStates();
            return;
        }
    }
    // The engine gets the index of the chosen row, not its text, as in the factory calls below.
    GetEngine().RereadSensor(channel_->currentIndex());
}

// --- the controls ---

void CalibrationDialog::OnChannelChanged() {
    Reread();
}

void CalibrationDialog::OnConcentration() {
    // The box bears both on what the loop asks for and on what the graph draws, so both are
    // renewed. The box for the graph alone renews just the series.
    SendLoopRequest();
    RecomputeSeries();
}

void CalibrationDialog::OnCyclic() {
    UpdateControlStates();
    SendLoopRequest();
}

// Keeps heatingMs_ within the limit on both sides, given a limit that is a multiple of the step.
// With a limit of 20 and a step of 5, say, -15 still goes down to -20 and -20 stays; 15 goes up to
// 20 and 20 stays. At the limit the request is sent all the same.
void CalibrationDialog::AdjustHeating(int step) {
    if (step < 0 && heatingMs_ >= -kHeatingLimitMs + kHeatingStepMs) {
        heatingMs_ += step;
    } else if (step > 0 && heatingMs_ < kHeatingLimitMs) {
        heatingMs_ += step;
    }
    ShowHeating();
    SendLoopRequest();
}

void CalibrationDialog::ShowHeating() {
    // The plus sign is always written, so zero reads "+0 мс".
    heatingValue_->setText(QString::asprintf("%+d мс", heatingMs_));
}

void CalibrationDialog::OnToFile(bool checked) {
    if (checked) {
        // A cancelled choice unticks the box again and leaves loopFile_ as it was. Setting the box
        // from code emits no clicked, so this does not call the method a second time.
        const QString path = Ask().SaveFile(this, kLoopFile);
        if (path.isEmpty()) {
            toFile_->setChecked(false);
        } else {
            loopFile_ = path;
        }
    }
    // Sent in all three cases: with a new file, after a cancelled choice and when the box is
    // turned off.
    SendLoopRequest();
    // The loop runs on without a file it cannot create: the box must not say it writes.
    const bool looping = GetEngine().State() == kEngineCalibrationLoop;
    // A file that is not open counts as a failure only while the loop runs. Without a loop the box
    // stays ticked.
    if (toFile_->isChecked() && looping && !GetEngine().IsLoopFileOpen()) {
        toFile_->setChecked(false);
        ShowError(Ask(), this, Str(254));
    }
}

void CalibrationDialog::OnExchangeLog() {
    Engine& engine = GetEngine();
    // One button turns the log on and off. Turning it off needs no question, and a cancelled file
    // choice leaves it off without a message.
    if (engine.IsExchangeLogOn()) {
        engine.CloseExchangeLog();
    } else {
        const QString path = Ask().SaveFile(this, kExchangeLogFile);
        // A file that cannot be created leaves the log off, and says so.
        if (!path.isEmpty() && !engine.OpenExchangeLog(path.toStdString())) {
            ShowError(Ask(), this, Str(254));
        }
    }
    UpdateControlStates();
    // Moves the keyboard focus from the button to the page, so that the space bar does not press
    // the button again.
    setFocus();
}

void CalibrationDialog::OnFactoryLoad() {
    // Returns without waiting for a result: OnNotification sees the engine leave the loading state
    // and reads the sensor again.
    GetEngine().LoadFactorySettings(channel_->currentIndex());
}

void CalibrationDialog::OnFactorySave() {
    // Saving replaces the stored factory settings, so unlike loading it asks first; a refusal
    // changes nothing.
    if (Confirm(Ask(), this, Str(400))) {
        GetEngine().SaveFactorySettings(channel_->currentIndex());
    }
}

}  // namespace kavrim::ui
