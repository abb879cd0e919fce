// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/settings/PolyProfiles.h"
#include "ui/kit/NotificationSubscriber.h"

namespace kavrim::ui {

class Settings;

// "Параметры полинома термокоррекции": the sensor's thermal-correction coefficients K0..K4, read
// and written through the engine, and the named coefficient profiles of one list of the settings
// store (the electrochemical or the oxygen list, as the panel that opens it says). A modeless
// popup; it deletes itself when closed.
class IntdlgElchemPoly final : public QDialog {
    Q_OBJECT

  public:
    enum : int {
        kRead = 1098,
        kWrite = 1156,
        kSave = 1158,
        kProfile = 1015,
        kFirstValue = 1146,  // K0's static; K0's edit is 1147, K1's static 1148, ...
    };

    IntdlgElchemPoly(Settings& settings, PolyProfileList list, QWidget* parent);

    PolyProfileList List() const { return list_; }
    QLineEdit* Edit(int coefficient) const { return edits_[static_cast<std::size_t>(coefficient)]; }
    QComboBox* Profiles() const { return profiles_; }

    // Enter does nothing: the dialog stays until it is closed (Esc, the close box).
    void accept() override {}

  protected:
    bool event(QEvent* event) override;

  private:
    void UpdateButtons();
    void ShowValues();
    // Fills the profile list from `profiles_` and selects the last item of that name, or the
    // last item; then loads the selected profile into the edits.
    void FillProfiles(const std::string& selected = {});
    void LoadSelectedProfile();
    // The five trimmed edit texts; none when any is empty.
    std::optional<std::array<std::string, 5>> Coefficients() const;
    void Read();
    void Write();
    void Save();

    Settings& settings_;
    const PolyProfileList list_;
    NotificationSubscriber subscriber_;
    std::array<QLabel*, 5> values_{};
    std::array<QLineEdit*, 5> edits_{};
    QPushButton* read_;
    QPushButton* write_;
    QPushButton* save_;
    QComboBox* profiles_;
    std::vector<LmpPolyProfile> stored_;
};

}  // namespace kavrim::ui
