// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRadioButton>
#include <array>

#include "ui/calibration/panel/LivePanel.h"

namespace kavrim::ui {

// "Калибровка" of a heated sensor: a radio choice between the point panel ("Концентрация") and
// the heater's temperature panel ("По температуре"). Only the chosen one is shown and enabled,
// and only while the holder is; the choice stays when the holder is hidden.
class CalibSelectHolder : public LivePanel {
    Q_OBJECT

  public:
    enum : int { kConcentration = 1093, kTemperature = 1094, kPlace = 1095 };

    int Choice() const { return choice_; }
    LivePanel* Child(int index) const { return children_[static_cast<std::size_t>(index)]; }

  protected:
    // `makeChildren` puts the two panels into the place widget it is given.
    template <typename Points, typename Temperature>
    static CalibSelectHolder* Build(CalibSelectHolder* holder) {
        QWidget* place = holder->Place();
        holder->Adopt(new Points(holder->Context(), holder->Host(), place),
                      new Temperature(holder->Context(), holder->Host(), place));
        return holder;
    }

    CalibSelectHolder(Settings& context, CalibrationPageHost* host, QWidget* parent);

    void BecomeLive() override;
    void EndLive() override;

  private:
    QWidget* Place() const;
    void Adopt(LivePanel* points, LivePanel* temperature);
    void Choose(int choice);
    void ShowChosen();

    std::array<QRadioButton*, 2> radios_{};
    std::array<LivePanel*, 2> children_{};
    int choice_ = 0;
};

class CalibIntdlgSelectSemi final : public CalibSelectHolder {
    Q_OBJECT

  public:
    CalibIntdlgSelectSemi(Settings& context, CalibrationPageHost* host, QWidget* parent);
};

class CalibIntdlgSelectTCatpwr final : public CalibSelectHolder {
    Q_OBJECT

  public:
    CalibIntdlgSelectTCatpwr(Settings& context, CalibrationPageHost* host, QWidget* parent);
};

}  // namespace kavrim::ui
