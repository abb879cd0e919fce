// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <string>

#include "core/base/Cp1251.h"
#include "support/TemporaryFolder.h"

namespace kavrim::ui::test {

// The lines of an exported file (Windows-1251, CR LF), without their line ends.
inline QStringList ExportedLines(const std::string& path) {
    QStringList lines =
        QString::fromStdString(Cp1251ToUtf8(kavrim::test::ReadFile(path))).split("\r\n");
    if (!lines.isEmpty() && lines.back().isEmpty()) {
        lines.pop_back();
    }
    return lines;
}

}  // namespace kavrim::ui::test
