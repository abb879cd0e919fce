#pragma once

#include <QPushButton>
#include <span>

#include "ui/app/Page.h"
#include "ui/kit/ControlTable.h"

namespace kavrim::ui {

// What the two journal pages share: read (F2) and abort (Esc) of their journal, and the states
// in which their commands are enabled.
class JournalPageBase : public Page {
    Q_OBJECT

  public:
    enum : int {
        kList = 1003,
        kThresholdsOnly = 1004,
        kRead = 1006,
        kSave = 1007,
        kAbort = 1020,
        kClear = 1021,
        kProgress = 1022,
        kProgressText = 1023
    };

    struct Journal {
        Operation operation;
        std::int32_t engineState;
        std::int32_t sequence;
        std::uint32_t progressCode;
        std::uint32_t recordsCode;
    };

    // Builds the page's control table, which holds the buttons above.
    JournalPageBase(Settings& settings, const Journal& journal,
                    std::span<const ControlSpec> controls, QWidget* parent);

    void OnKey(int key) override;
    // The read command (button 1006).
    void Read() { StartRead(); }

  protected:
    void Activate() override;
    void Deactivate() override;
    void OnNotification(const Notification& notification) override;

    virtual bool StartRead() = 0;
    virtual void Refresh() {}
    virtual bool HasRows() const { return false; }
    void UpdateControls();

    const Journal journal_;

  private:
    QPushButton* const read_;
    QPushButton* const abort_;
    QPushButton* const clear_;
};

}  // namespace kavrim::ui
