/*
 * Declares two journal tabs that supply their own set-up values and the call that starts their
 * read, and leave the keys, buttons and notifications to JournalPageBase.
 */
#pragma once

#include "ui/journals/JournalPageBase.h"

namespace kavrim::ui {

// The event journal tab.
class JournalDialog final : public JournalPageBase {
    Q_OBJECT

  public:
    explicit JournalDialog(Settings& settings, QWidget* parent = nullptr);

  protected:
    bool StartRead() override;
};

// The measurement journal tab.
class MeJournalDialog final : public JournalPageBase {
    Q_OBJECT

  public:
    explicit MeJournalDialog(Settings& settings, QWidget* parent = nullptr);

  protected:
    bool StartRead() override;
};

}  // namespace kavrim::ui
