#include "ui/sensors/SensorDialog.h"

#include <array>

namespace kavrim::ui {
namespace {

constexpr std::array<ControlSpec, 7> kControls = {{
    {-1, ControlKind::kLabel, "Канал", 7, 15, 0, 0},
    {1005, ControlKind::kComboList, "", 36, 13, 40, 13},
    {1003, ControlKind::kListView, "", 7, 33, 432, 315, {0, 0, 67, 100}},
    {1004, ControlKind::kListView, "", 447, 33, 216, 315, {67, 0, 33, 100}},
    {1008, ControlKind::kButton, "Загрузить профиль", 7, 352, 90, 13, kFollowBottom},
    {ReadWritePage::kWrite, ControlKind::kButton, "Записать (F1)", 481, 352, 90, 13,
     kFollowBottomRight},
    {ReadWritePage::kRead, ControlKind::kButton, "Прочитать (F2)", 573, 352, 90, 13,
     kFollowBottomRight},
}};

}  // namespace

SensorDialog::SensorDialog(Settings& settings, QWidget* parent)
    : ReadWritePage(settings, kControls, parent) {}

}  // namespace kavrim::ui
