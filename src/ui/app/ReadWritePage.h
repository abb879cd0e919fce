#pragma once

#include <span>

#include "ui/kit/ControlTable.h"
#include "ui/kit/Page.h"

namespace kavrim::ui {

// A page whose F1 presses its write button (1007) and whose F2 presses its read button (1006),
// as the parameter pages and the calibration page do.
class ReadWritePage : public Page {
    Q_OBJECT

  public:
    enum : int { kRead = 1006, kWrite = 1007 };

    ReadWritePage(Engine& engine, QtMessagePoster& poster, std::span<const ControlSpec> controls,
                  bool writes, QWidget* parent);

    void OnKey(int key) override;

  private:
    bool writes_;
};

}  // namespace kavrim::ui
