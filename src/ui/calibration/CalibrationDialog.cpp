#include "ui/calibration/CalibrationDialog.h"

#include <array>

namespace kavrim::ui {
namespace {

constexpr std::array<ControlSpec, 1> kControls = {{
    {ReadWritePage::kRead, ControlKind::kButton, "Прочитать (F2)", 573, 352, 90, 13},
}};

}  // namespace

CalibrationDialog::CalibrationDialog(Engine& engine, QtMessagePoster& poster, QWidget* parent)
    : ReadWritePage(engine, poster, kControls, false, parent) {}

}  // namespace kavrim::ui
