// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/app/TimerDlg.h"

#include <QPainter>
#include <QPushButton>
#include <array>
#include <chrono>

#include "ui/kit/ControlTable.h"

namespace kavrim::ui {
namespace {

constexpr std::array<ControlSpec, 4> kControls = {{
    {TimerDlg::kDisplay, ControlKind::kHiddenLabel, "text place", 7, 7, 201, 67},
    {TimerDlg::kStart, ControlKind::kButton, "Старт", 30, 88, 50, 13},
    {TimerDlg::kStop, ControlKind::kButton, "Стоп", 83, 88, 50, 13},
    {TimerDlg::kReset, ControlKind::kButton, "Сброс", 136, 88, 50, 13},
}};

// Cut to 32 bits, the count wraps after about 49.7 days. steady_clock keeps changes of the wall
// clock out of the measured time.
std::uint32_t SystemTick() {
    using namespace std::chrono;
    return static_cast<std::uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace

// The controls are built inside the initialiser of start_, which is declared before stop_ and so
// runs first; with the members in the other order stop_ would be looked up before it exists.
TimerDlg::TimerDlg(QWidget* parent, std::function<std::uint32_t()> tick)
    : QDialog(parent),
      start_(RequireControl<QPushButton>(BuiltFixedDialog(this, 215, 108, kControls), kStart)),
      stop_(RequireControl<QPushButton>(this, kStop)),
      tick_(tick ? std::move(tick) : SystemTick) {
    setWindowTitle(QStringLiteral("Таймер"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    // Closing deletes the dialog, so it has to be created with new, and a plain pointer to it
    // dangles after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    // The hidden label only reserves a place: its rectangle gives the size of surface_ and the
    // spot where paintEvent copies it.
    display_ = RequireControl<QWidget>(this, kDisplay)->geometry();
    surface_ = QImage(display_.size(), QImage::Format_RGB32);
    startTick_ = currentTick_ = tick_();

    connect(start_, &QPushButton::clicked, this, &TimerDlg::Start);
    connect(stop_, &QPushButton::clicked, this, &TimerDlg::Stop);
    connect(RequireControl<QPushButton>(this, kReset), &QPushButton::clicked, this,
            &TimerDlg::Reset);
    connect(&timer_, &QTimer::timeout, this, &TimerDlg::OnTimer);
    UpdateButtons();
    Draw();
}

// Counts from zero each time; a start after a stop does not continue the stopped time.
void TimerDlg::Start() {
    running_ = true;
    startTick_ = currentTick_ = tick_();
    UpdateButtons();
    Draw();
    timer_.start(kTimerPeriodMs);
}

void TimerDlg::Stop() {
    running_ = false;
    // Takes the moment of the stop itself, as the last timer tick may be up to about 500 ms old.
    currentTick_ = tick_();
    UpdateButtons();
    Draw();
    timer_.stop();
}

// Leaves running_ and the timer alone: a running watch goes on from 00:00, a stopped one stays at
// 00:00.
void TimerDlg::Reset() {
    startTick_ = currentTick_ = tick_();
    Draw();
}

void TimerDlg::OnTimer() {
    if (running_) {
        currentTick_ = tick_();
        Draw();
    }
}

void TimerDlg::UpdateButtons() {
    start_->setEnabled(!running_);
    stop_->setEnabled(running_);
}

void TimerDlg::Draw() {
    // Unsigned arithmetic: the tick counter may wrap between start and now.
    const std::uint32_t seconds = (currentTick_ - startTick_) / 1000;
    // Minutes are not carried into hours: 65000 ms shows 01:05, and 6000 seconds show 100:00.
    text_ = QString::asprintf("%02u:%02u", seconds / 60, seconds % 60);
    QPainter painter(&surface_);
    const QPalette& colours = palette();
    painter.setPen(colours.color(QPalette::WindowText));
    painter.setBrush(colours.color(QPalette::Button));
    // A one-pixel pen draws the right and bottom edges one pixel beyond the rectangle's size, so
    // it is shrunk by one to keep the border inside the image.
    painter.drawRect(surface_.rect().adjusted(0, 0, -1, -1));
    textDraw_.Draw(painter, surface_.rect().adjusted(1, 1, -1, -1), text_,
                   colours.color(QPalette::WindowText));
    painter.end();
    // Only asks for a repaint of the display's area; paintEvent later copies the finished image
    // there.
    update(display_);
}

void TimerDlg::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter painter(this);
    painter.drawImage(display_.topLeft(), surface_);
}

}  // namespace kavrim::ui
