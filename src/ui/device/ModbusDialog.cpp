#include "ui/device/ModbusDialog.h"

#include <QPushButton>
#include <array>

namespace kavrim::ui {
namespace {

constexpr std::array<ControlSpec, 2> kControls = {{
    {ReadWritePage::kWrite, ControlKind::kButton, "Записать (F1)", 481, 352, 90, 13},
    {ReadWritePage::kRead, ControlKind::kButton, "Прочитать (F2)", 573, 352, 90, 13},
}};

}  // namespace

ModbusDialog::ModbusDialog(Engine& engine, QtMessagePoster& poster, QWidget* parent)
    : ReadWritePage(engine, poster, kControls, true, parent) {
    connect(Control<QPushButton>(this, kRead), &QPushButton::clicked, this,
            [this] { GetEngine().ReadDeviceParameters(); });
}

}  // namespace kavrim::ui
