// SPDX-License-Identifier: GPL-3.0-or-later
#include "PageTest.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTimer>
#include <fstream>

#include "core/settings/HistorySettings.h"
#include "ui/kit/ControlTable.h"
#include "ui/kit/KeyForwarder.h"
#include "ui/kit/QtMessagePoster.h"

namespace kavrim::ui::test {

bool WaitUntil(const std::function<bool()>& condition, int limitMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    // The condition is looked at before the deadline, so a limit of 0 still gives it one chance,
    // and a condition met during the last slice counts.
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        // The event loop runs (and sleeps while nothing happens) for a slice, then the condition
        // is looked at again.
        QEventLoop slice;
        // Ends the slice after about 5 ms even when no event arrives. With the slice as its
        // context, the call is dropped if the loop is gone first.
        QTimer::singleShot(5, &slice, &QEventLoop::quit);
        slice.exec();
    }
    return true;
}

void DeliverPosted() {
    // Twice: a notification reaches its window through one more posted event. Notifications
    // that came while the poster was handing out others wait for its next delivery, within
    // QtMessagePoster::kBurstMs: the loop runs that long once more.
    for (int round = 0; round < 2; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QEventLoop slice;
        QTimer::singleShot(QtMessagePoster::kBurstMs + 1, Qt::PreciseTimer, &slice,
                           &QEventLoop::quit);
        slice.exec();
    }
}

QString Screenshot(QWidget& widget, const QString& name) {
    // Saving a picture creates no folders, so the folder has to exist first; mkpath also succeeds
    // when it is already there.
    QDir().mkpath(QStringLiteral(KAVRIM_TEST_OUTPUT_DIR));
    const QString file = QStringLiteral(KAVRIM_TEST_OUTPUT_DIR "/") + name + ".png";
    EXPECT_TRUE(widget.grab().save(file)) << file.toStdString();
    return file;
}

namespace {

// A control of its own, not a part of a compound one (the line edit of a spin box, the scroll
// buttons of a tab bar), which its owner places as it likes.
bool IsControl(const QWidget* widget) {
    const bool kind = qobject_cast<const QAbstractButton*>(widget) != nullptr ||
                      qobject_cast<const QLabel*>(widget) != nullptr ||
                      qobject_cast<const QComboBox*>(widget) != nullptr ||
                      qobject_cast<const QLineEdit*>(widget) != nullptr ||
                      qobject_cast<const QAbstractItemView*>(widget) != nullptr ||
                      qobject_cast<const QTabBar*>(widget) != nullptr;
    const QWidget* owner = widget->parentWidget();
    const bool part =
        owner != nullptr && (qobject_cast<const QAbstractSpinBox*>(owner) != nullptr ||
                             qobject_cast<const QComboBox*>(owner) != nullptr ||
                             qobject_cast<const QTabBar*>(owner) != nullptr);
    return kind && !part;
}

// Whether some of `control` lies outside what its parents show, up to its window or `root`. What
// a scroll area's viewport hides counts only in a direction in which the area cannot scroll to
// it: from there on the control is as far in sight as the viewport is.
bool ClippedByParents(const QWidget& root, const QWidget& control) {
    QRect own(control.mapTo(control.window(), QPoint(0, 0)), control.size());
    for (const QWidget* parent = control.parentWidget(); parent != nullptr;
         parent = parent->parentWidget()) {
        const QRect shown(parent->mapTo(control.window(), QPoint(0, 0)), parent->size());
        const auto* scroll = qobject_cast<const QAbstractScrollArea*>(parent->parentWidget());
        if (scroll != nullptr && scroll->viewport() == parent) {
            const auto reaches = [](const QScrollBar* bar, Qt::ScrollBarPolicy policy) {
                return policy != Qt::ScrollBarAlwaysOff && bar->maximum() > 0;
            };
            if (reaches(scroll->horizontalScrollBar(), scroll->horizontalScrollBarPolicy()) &&
                own.width() <= shown.width()) {
                own.moveLeft(shown.left());
            }
            if (reaches(scroll->verticalScrollBar(), scroll->verticalScrollBarPolicy()) &&
                own.height() <= shown.height()) {
                own.moveTop(shown.top());
            }
        }
        if (!shown.contains(own)) {
            return true;
        }
        if (parent == &root || parent->isWindow()) {
            break;
        }
    }
    return false;
}

}  // namespace

std::vector<QString> ControlsUnder(const QRect& covering, const QWidget& root, bool withTabs) {
    std::vector<QString> under;
    for (const QWidget* control : root.findChildren<QWidget*>()) {
        const bool input = qobject_cast<const QAbstractButton*>(control) != nullptr ||
                           qobject_cast<const QComboBox*>(control) != nullptr ||
                           qobject_cast<const QLineEdit*>(control) != nullptr ||
                           (withTabs && qobject_cast<const QTabBar*>(control) != nullptr);
        if (input && control->isVisible() && control->window() == root.window() &&
            covering.intersects(QRect(control->mapToGlobal(QPoint(0, 0)), control->size()))) {
            under.push_back(QString::fromLatin1(control->metaObject()->className()) + ' ' +
                            control->objectName());
        }
    }
    return under;
}

std::vector<QString> CutOffTexts(const QWidget& root) {
    std::vector<QString> cut;
    const auto note = [&](const QWidget* control, const QString& text) {
        cut.push_back(control->objectName() + QStringLiteral(": ") + text);
    };
    for (const QWidget* control : root.findChildren<QWidget*>()) {
        if (!control->isVisibleTo(&root) || control->width() == 0 || control->isWindow()) {
            continue;
        }
        if (IsControl(control) && ClippedByParents(root, *control)) {
            const auto* button = qobject_cast<const QAbstractButton*>(control);
            const auto* label = qobject_cast<const QLabel*>(control);
            note(control, button != nullptr  ? button->text()
                          : label != nullptr ? label->text()
                                             : QStringLiteral("(clipped by its parent)"));
            continue;
        }
        if (const auto* button = qobject_cast<const QAbstractButton*>(control)) {
            if (!button->text().isEmpty() && button->sizeHint().width() > button->width()) {
                note(button, button->text());
            }
        } else if (const auto* label = qobject_cast<const QLabel*>(control)) {
            const bool fits = label->wordWrap()
                                  ? label->heightForWidth(label->width()) <= label->height()
                                  : label->sizeHint().width() <= label->width();
            if (!label->text().isEmpty() && !fits) {
                note(label, label->text());
            }
        } else if (const auto* list = qobject_cast<const QAbstractItemView*>(control);
                   list != nullptr && qobject_cast<const QHeaderView*>(control) == nullptr) {
            // The cells in sight, each as wide as its delegate wants it.
            const QAbstractItemModel* model = list->model();
            const int first = std::max(0, list->indexAt(QPoint(1, 1)).row());
            for (int row = first; model != nullptr && row < model->rowCount(); ++row) {
                if (list->visualRect(model->index(row, 0)).top() > list->viewport()->height()) {
                    break;
                }
                for (int column = 0; column < model->columnCount(); ++column) {
                    const QModelIndex cell = model->index(row, column);
                    const QRect place = list->visualRect(cell);
                    QStyleOptionViewItem option;
                    option.initFrom(list);
                    option.rect = place;
                    option.features |= QStyleOptionViewItem::HasDisplay;
                    const QAbstractItemDelegate* delegate = list->itemDelegateForIndex(cell);
                    if (delegate != nullptr && !place.isEmpty() &&
                        delegate->sizeHint(option, cell).width() > place.width()) {
                        note(list, cell.data().toString());
                    }
                }
            }
        } else if (const auto* combo = qobject_cast<const QComboBox*>(control)) {
            // The chosen item in the field beside the arrow.
            QStyleOptionComboBox option;
            option.initFrom(combo);
            option.editable = combo->isEditable();
            option.currentText = combo->currentText();
            const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                               QStyle::SC_ComboBoxEditField, combo);
            if (combo->fontMetrics().horizontalAdvance(combo->currentText()) > field.width()) {
                note(combo, combo->currentText());
            }
        } else if (const auto* tabs = qobject_cast<const QTabBar*>(control)) {
            for (int tab = 0; tab < tabs->count(); ++tab) {
                const int needed = tabs->fontMetrics().horizontalAdvance(tabs->tabText(tab));
                if (tabs->tabRect(tab).width() < needed) {
                    note(tabs, tabs->tabText(tab));
                }
            }
        }
    }
    return cut;
}

PageTest::PageTest(TestHistory testHistory) {
    std::string failure;
    EXPECT_TRUE(sim_.Start(kavrim::test::InProcessSim::DefaultOptions(), &failure)) << failure;
    auto interaction = std::make_unique<ScriptedInteraction>();
    interaction_ = interaction.get();
    // A service history of the test's own, in its folder, so that tests in one process never
    // see each other's recordings; the application context opens it as it is made.
    {
        SettingsStore initial(folder_.Path() / "kavrim-setup.ini");
        HistorySettings history = ReadHistorySettings(initial);
        history.database = (folder_.Path() / "history.sqlite").string();
        history.enabled = testHistory != TestHistory::kOff;
        if (testHistory == TestHistory::kUnusable) {
            // Under a plain file, where no folder can be made.
            std::ofstream(folder_.Path() / "plain-file") << "x";
            history.database = (folder_.Path() / "plain-file" / "history.sqlite").string();
        }
        WriteHistorySettings(initial, history);
        EXPECT_TRUE(initial.Save());
    }
    settings_ = std::make_unique<Settings>(
        std::make_unique<SettingsStore>(folder_.Path() / "kavrim-setup.ini"),
        std::move(interaction));
    settings_->Load();  // the passwords the detector knows
}

PageTest::~PageTest() {
    // The reverse of construction: the window is built on the settings and may be linked to the
    // detector, so it goes first and the detector last.
    window_.reset();
    settings_.reset();
    sim_.Stop();
}

std::unique_ptr<SettingsStore> PageTest::StoredSettings() const {
    // A separate store on the file that settings_ uses, so a test can check what was saved apart
    // from the values in memory.
    return std::make_unique<SettingsStore>(folder_.Path() / "kavrim-setup.ini");
}

void PageTest::RestartSim(const sim::FaultOptions& faults) {
    const std::uint16_t port = sim_.TcpPort();
    sim_.Stop();
    sim::SimOptions options = kavrim::test::InProcessSim::DefaultOptions();
    options.tcpPort = port;
    options.faults = faults;
    std::string failure;
    ASSERT_TRUE(sim_.Start(options, &failure)) << failure;
}

void PageTest::UseTheDetector(bool fastExchange) {
    settings_->link = sim_.TcpLink(fastExchange);
}

CKavrimTekSetupDlg& PageTest::MakeWindow() {
    // The new window is built before the assignment destroys an earlier one, so on a second call
    // both exist for a moment.
    window_ = std::make_unique<CKavrimTekSetupDlg>(*settings_);
    return *window_;
}

void PageTest::StartOn(int tab, bool fastExchange) {
    UseTheDetector(fastExchange);
    MakeWindow();
    // A failed ASSERT leaves only StartOn; the calling test goes on unless it checks for a fatal
    // failure itself.
    ASSERT_TRUE(window_->Initialise());
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    window_->SelectTab(tab);
}

bool PageTest::WaitForIdle() {
    return WaitUntil([&] {
        const std::int32_t link = Engine().LinkState();
        // An idle engine is not enough: a link state from kFirstSequence to kLastSequence still
        // counts as busy.
        return Engine().State() == kEngineIdle && (link < kFirstSequence || link > kLastSequence);
    });
}

// Only the forwarded key is delivered: what the key started is seen before its first
// notification arrives.
void PageTest::Key(Qt::Key key) {
    QWidget* focus = QApplication::focusWidget();
    // Without a focused widget the key goes to the current page.
    QTest::keyClick(focus != nullptr ? focus : &CurrentPage(), key);
    QCoreApplication::sendPostedEvents(window_.get(), ForwardedKeyEvent::EventType());
}

void PageTest::ForwardedKey(int code) {
    // postEvent takes ownership of the event, which is why it is made with new and not deleted
    // here. The next line delivers it before returning.
    QCoreApplication::postEvent(window_.get(), new ForwardedKeyEvent(code));
    QCoreApplication::sendPostedEvents(window_.get(), ForwardedKeyEvent::EventType());
}

void PageTest::Click(int id) {
    // click() needs no mouse position, but does nothing on a disabled button.
    RequireControl<QAbstractButton>(&CurrentPage(), id)->click();
}

}  // namespace kavrim::ui::test
