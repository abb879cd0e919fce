// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/journals/JournalControls.h"

#include <array>

#include "ui/journals/JournalPageBase.h"

namespace kavrim::ui {
namespace {

using J = JournalPageBase;

// The list takes the room; the line under it says what became of the last read. The progress
// bar gives up width to the buttons on its right.
constexpr std::array<ControlSpec, 9> kControls = {{
    {J::kList, ControlKind::kCustom, "", 7, 7, 656, 330, kFill},
    {J::kReadStatus, ControlKind::kLabel, "", 7, 340, 656, 9, kWidenAtBottom},
    {J::kClear, ControlKind::kButton, "Очистить журналы", 7, 352, 90, 13, kFollowBottom},
    {J::kProgress, ControlKind::kProgressBar, "", 239, 354, 80, 9, kWidenAtBottom},
    {J::kProgressText, ControlKind::kLabel, "", 325, 352, 60, 8, kFollowBottomRight},
    {J::kRead, ControlKind::kButton, "Прочитать (F2)", 389, 352, 90, 13, kFollowBottomRight},
    {J::kAbort, ControlKind::kButton, "Прервать (ESC)", 481, 352, 90, 13, kFollowBottomRight},
    {J::kSave, ControlKind::kButton, "Сохранить...", 573, 352, 90, 13, kFollowBottomRight},
    {J::kThresholdsOnly, ControlKind::kCheckBox, "только превышение порогов", 109, 354, 0, 0,
     kFollowBottom},
}};

}  // namespace

std::span<const ControlSpec> JournalControls(bool withThresholdsOnly) {
    return std::span<const ControlSpec>(kControls).first(withThresholdsOnly ? kControls.size()
                                                                            : kControls.size() - 1);
}

FileRequest JournalFile(std::string_view name) {
    return FileRequest{
        QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())),
        QStringLiteral("csv"),
        {QStringLiteral("Comma Separated Files (*.csv)"), QStringLiteral("All Files (*.*)")}};
}

}  // namespace kavrim::ui
