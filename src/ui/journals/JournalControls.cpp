// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/journals/JournalControls.h"

#include <array>

#include "ui/journals/JournalPageBase.h"

namespace kavrim::ui {
namespace {

using J = JournalPageBase;

// The list takes the room. Under it a line says what became of the last read (an error can
// take the whole width), and a line of its own shows how far the read has come: the bar takes
// that line's width, so it stays usable on a narrow screen instead of giving its width up to
// the buttons beside it.
constexpr std::array<ControlSpec, 9> kControls = {{
    {J::kList, ControlKind::kCustom, "", 7, 7, 656, 318, kFill},
    {J::kReadStatus, ControlKind::kLabel, "", 7, 328, 656, 9, kWidenAtBottom},
    {J::kClear, ControlKind::kButton, "Очистить журналы", 7, 352, 90, 13, kFollowBottom},
    {J::kProgress, ControlKind::kProgressBar, "", 7, 340, 592, 9, kWidenAtBottom},
    {J::kProgressText, ControlKind::kLabel, "", 605, 340, 58, 8, kFollowBottomRight},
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
