// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QImage>
#include <QTimer>
#include <cstdint>
#include <functional>

#include "ui/kit/TCommonTextDraw.h"

class QPushButton;

namespace kavrim::ui {

// "Таймер": a stopwatch with a large minutes:seconds display. Nothing to do with the detector.
class TimerDlg final : public QDialog {
    Q_OBJECT

  public:
    enum : int { kDisplay = 1163, kStart = 1164, kStop = 1165, kReset = 1166 };
    static constexpr int kTimerPeriodMs = 500;

    // `tick` is the system tick counter in milliseconds (tests give their own).
    explicit TimerDlg(QWidget* parent = nullptr, std::function<std::uint32_t()> tick = {});

    const QString& Text() const { return text_; }
    bool Running() const { return running_; }
    const QImage& Surface() const { return surface_; }
    // What the window timer does every 500 ms.
    void OnTimer();

    void accept() override {}  // Enter: ignored

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void Start();
    void Stop();
    void Reset();
    void UpdateButtons();
    void Draw();

    QPushButton* const start_;
    QPushButton* const stop_;
    std::function<std::uint32_t()> tick_;
    bool running_ = false;
    std::uint32_t startTick_ = 0;
    std::uint32_t currentTick_ = 0;
    QRect display_;
    QImage surface_;
    QString text_;
    TCommonTextDraw textDraw_{200};
    QTimer timer_;
};

}  // namespace kavrim::ui
