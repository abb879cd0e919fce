// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/journals/ClearJournalsDlg.h"

#include <QCheckBox>
#include <QPushButton>
#include <array>

#include "ui/kit/ControlTable.h"

namespace kavrim::ui {
namespace {

// Asks which of two journals to clear, with a check box for each. The constructor builds the
// controls from this table and then finds them by id, so an id changed here must change there too.
constexpr std::array<ControlSpec, 5> kControls = {{
    {-1, ControlKind::kLabel, "Выберите журналы для очистки:", 7, 7, 180, 8},
    {ClearJournalsDlg::kEventJournal, ControlKind::kCheckBox, "журнал событий", 14, 22, 0, 0},
    {ClearJournalsDlg::kMeJournal, ControlKind::kCheckBox, "журнал измерений", 14, 36, 0, 0},
    {1, ControlKind::kDefaultButton, "OK", 138, 74, 50, 14},
    {2, ControlKind::kButton, "Отмена", 192, 74, 50, 14},
}};

}  // namespace

// The first initialiser builds the controls and the second relies on them. Members are initialised
// in the order the header declares them, so events_ must stay declared before measurements_.
ClearJournalsDlg::ClearJournalsDlg(bool eventJournal, bool meJournal, QWidget* parent)
    : QDialog(parent),
      events_(RequireControl<QCheckBox>(BuiltFixedDialog(this, 249, 95, kControls), kEventJournal)),
      measurements_(RequireControl<QCheckBox>(this, kMeJournal)) {
    setWindowTitle(QStringLiteral("Очистка журналов"));
    events_->setChecked(eventJournal);
    measurements_->setChecked(meJournal);
    connect(RequireControl<QPushButton>(this, 1), &QPushButton::clicked, this,
            &ClearJournalsDlg::accept);
    connect(RequireControl<QPushButton>(this, 2), &QPushButton::clicked, this, &QDialog::reject);
}

bool ClearJournalsDlg::EventJournal() const {
    return events_->isChecked();
}

bool ClearJournalsDlg::MeJournal() const {
    return measurements_->isChecked();
}

// With both boxes off nothing happens and the dialog stays open, so a caller that gets Accepted
// finds at least one of the two getters true.
void ClearJournalsDlg::accept() {
    if (EventJournal() || MeJournal()) {
        QDialog::accept();
    }
}

}  // namespace kavrim::ui
