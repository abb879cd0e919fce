#include "ui/calibration/CalibrationDialog.h"

#include <array>

namespace kavrim::ui {
namespace {

constexpr std::array<ControlSpec, 1> kControls = {{
    {ReadWritePage::kRead, ControlKind::kButton, "Прочитать (F2)", 573, 352, 90, 13,
     kFollowBottomRight},
}};

}  // namespace

CalibrationDialog::CalibrationDialog(Settings& settings, QWidget* parent)
    : ReadWritePage(settings, kControls, parent) {}

}  // namespace kavrim::ui
