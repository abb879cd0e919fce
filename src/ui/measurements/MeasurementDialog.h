#pragma once

#include "ui/app/Page.h"

namespace kavrim::ui {

// The first tab: live readings. While it is the current tab the engine polls the detector; F2
// restarts the polling when the engine is idle.
class MeasurementDialog final : public Page {
    Q_OBJECT

  public:
    explicit MeasurementDialog(Settings& settings, QWidget* parent = nullptr);

    void OnKey(int key) override;

  protected:
    void Activate() override;
    void Deactivate() override;
};

}  // namespace kavrim::ui
