// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "ui/kit/GridList.h"

namespace kavrim::ui {

// What the device and the sensor parameter grids share: the columns "Название параметра",
// "Значение для записи" (bold) and "Считанное значение", a third, a third and the rest of the
// client width less the vertical scroll bar; the row margin; the values of a group whose write
// switch is off drawn grey.
class ParameterGridList : public GridList {
    Q_OBJECT

  public:
    enum Column : int { kNameColumn, kValueColumn, kReadColumn };

  protected:
    explicit ParameterGridList(QWidget* parent = nullptr);

    // The row's value belongs to a group that is not written.
    virtual bool InUncheckedGroup(int row) const = 0;

    void resizeEvent(QResizeEvent* event) override;

  private:
    void FitColumns();
};

// The mark of a write status: written, failed, or none.
CellImage WriteStatusImage(std::int32_t status);

}  // namespace kavrim::ui
