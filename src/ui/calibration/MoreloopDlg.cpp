// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/calibration/MoreloopDlg.h"

#include <utility>

#include "ui/calibration/panel/CalibrationPageHost.h"
#include "ui/kit/ControlTable.h"
#include "ui/kit/EngineEvent.h"
#include "ui/page/Settings.h"

namespace kavrim::ui {
namespace {

// Each value takes one line per static: its box on the first, then a label, the value and its
// "на график" box on every line.
constexpr int kLineStep = 12;
// Used as the margin above the first line and again below the last one.
constexpr int kTop = 7;
constexpr int kWidth = 332;

// Rows take as many lines as they have statics: rows with 1 and 3 statics make 4 lines, and so a
// dialog height of 2 * 7 + 4 * 12 = 62.
int LineCount(std::span<const MoreloopRow> rows) {
    int lines = 0;
    for (const MoreloopRow& row : rows) {
        lines += row.statics;
    }
    return lines;
}

// Lays the rows out from the top. A first row with 3 statics has its lines at 7, 19 and 31, and
// the next row begins at 43.
std::vector<ControlSpec> DialogControls(std::span<const MoreloopRow> rows) {
    std::vector<ControlSpec> controls;
    int y = kTop;
    for (const MoreloopRow& row : rows) {
        // y moves on only in the loop over the statics, so a row without any would share its line
        // with the next row's box.
        controls.push_back({row.boxId, ControlKind::kCheckBox, row.text, 7, y, 120, 10});
        for (int k = 0; k < row.statics; ++k) {
            const auto i = static_cast<std::size_t>(k);
            controls.push_back({-1, ControlKind::kLabel, row.staticLabels[i], 130, y + 1, 86, 8});
            controls.push_back({row.staticIds[i], ControlKind::kLabel, "", 222, y + 1, 52, 8});
            controls.push_back(
                {row.graphIds[i], ControlKind::kCheckBox, "на график", 276, y, 50, 10});
            y += kLineStep;
        }
    }
    return controls;
}

}  // namespace

MoreloopDlg::MoreloopDlg(Settings& context, CalibrationPageHost* host, MoreloopFamily family,
                         MoreloopChoice& choice, QWidget* parent)
    : QDialog(parent),
      context_(context),
      host_(host),
      family_(family),
      choice_(choice),
      subscriber_(this, context.Poster(), context.GetEngine()) {
    const auto rows = MoreloopSpec(family).rows;
    setObjectName(QString::fromUtf8(MoreloopSpec(family).className));
    setWindowTitle(QStringLiteral("Дополнительные параметры"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    const std::vector<ControlSpec> controls = DialogControls(rows);
    // The controls must exist before the loop below looks them up by id.
    BuiltFixedDialog(this, kWidth, kTop * 2 + LineCount(rows) * kLineStep, controls);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const MoreloopRow& row = rows[i];
        valueBoxes_.push_back(RequireControl<QCheckBox>(this, row.boxId));
        // clicked comes from the user's action and not from setChecked(), so ShowChoice can set
        // the boxes without reporting changes back to the page.
        connect(valueBoxes_.back(), &QCheckBox::clicked, this,
                [this, i](bool checked) { ValueClicked(i, checked); });
        // Starts as all nulls. A row with fewer than 3 statics leaves the rest null, and the code
        // that walks these arrays skips them.
        std::array<QCheckBox*, 3> graph{};
        std::array<QLabel*, 3> statics{};
        for (std::size_t k = 0; k < static_cast<std::size_t>(row.statics); ++k) {
            graph[k] = RequireControl<QCheckBox>(this, row.graphIds[k]);
            statics[k] = RequireControl<QLabel>(this, row.staticIds[k]);
            connect(graph[k], &QCheckBox::clicked, this,
                    [this, i, k](bool checked) { GraphClicked(i, k, checked); });
        }
        graphBoxes_.push_back(graph);
        statics_.push_back(statics);
    }
    ShowChoice();
    subscriber_.Subscribe({kSensorStateChanged});
    // Opening counts as a change: the values ticked earlier come back into the loop and the graph.
    if (host_ != nullptr) {
        host_->ExtrasChanged(true, true);
    }
    RefreshValues();
}

MoreloopDlg::~MoreloopDlg() {
    // Covers deletion without a close, as when the page deletes the dialog. After reject() the
    // page has already been told and is not told again.
    Detach();
}

void MoreloopDlg::reject() {
    // Detaching first takes the values out of the page at once, without waiting for the window's
    // deletion.
    Detach();
    QDialog::reject();
}

void MoreloopDlg::Detach() {
    subscriber_.UnsubscribeAll();
    if (host_ == nullptr) {
        return;
    }
    // host_ is cleared before anyone is told, so a second call, from the destructor or from within
    // the signal, stops at the check above.
    CalibrationPageHost* host = std::exchange(host_, nullptr);
    // Closed must come before ExtrasChanged: the page empties its slot on this signal, and its
    // next request and series have to be built without this dialog.
    emit Closed(family_);
    // Its values leave the loop and the graph with it.
    host->ExtrasChanged(true, true);
}

void MoreloopDlg::ShowChoice() {
    for (std::size_t i = 0; i < valueBoxes_.size(); ++i) {
        // Reads the page's own choice through the reference, so ticks made before an earlier close
        // appear again.
        valueBoxes_[i]->setChecked(choice_.values[i]);
        for (std::size_t k = 0; k < graphBoxes_[i].size(); ++k) {
            if (graphBoxes_[i][k] != nullptr) {
                graphBoxes_[i][k]->setChecked(choice_.graph[i][k]);
            }
        }
    }
}

bool MoreloopDlg::event(QEvent* event) {
    if (event->type() == EngineEvent::EventType()) {
        if (static_cast<EngineEvent*>(event)->GetNotification().code == kSensorStateChanged) {
            RefreshValues();
        }
        // Engine events with other codes are consumed too and do not reach QDialog.
        return true;
    }
    return QDialog::event(event);
}

void MoreloopDlg::RefreshValues() {
    const SensorState state = context_.GetEngine().CopySensorState();
    const auto rows = MoreloopSpec(family_).rows;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Each row supplies its own function that turns the sensor state into texts, one for each
        // static.
        const MoreloopTexts texts = rows[i].read(state);
        for (std::size_t k = 0; k < statics_[i].size(); ++k) {
            if (statics_[i][k] != nullptr) {
                // An invalid value blanks the label, so an old reading does not stay on view as if
                // it were current.
                statics_[i][k]->setText(texts.valid ? QString::fromStdString(texts.texts[k])
                                                    : QString());
            }
        }
    }
}

void MoreloopDlg::ValueClicked(std::size_t row, bool checked) {
    // The choice is stored before the page is told, because the page builds from it. A value box
    // changes what the loop polls, so both the request and the series are renewed.
    choice_.values[row] = checked;
    if (host_ != nullptr) {
        host_->ExtrasChanged(true, true);
    }
}

void MoreloopDlg::GraphClicked(std::size_t row, std::size_t element, bool checked) {
    choice_.graph[row][element] = checked;
    if (host_ != nullptr) {
        // A graph box changes only what is drawn, so the request is left alone and just the series
        // are recomputed.
        host_->ExtrasChanged(false, true);
    }
}

}  // namespace kavrim::ui
