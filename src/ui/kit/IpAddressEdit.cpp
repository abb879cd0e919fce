// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/IpAddressEdit.h"

#include <QRegularExpressionValidator>
#include <QStringList>

namespace kavrim::ui {

// Converts between the typed dotted text and a 32-bit number; Address and SetAddress go through
// the static ParseAddress and AddressText. The validator restrains typing but not setText, so
// ParseAddress checks the text itself.
IpAddressEdit::IpAddressEdit(QWidget* parent) : QLineEdit(parent) {
    const QString octet = QStringLiteral("(25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9]?[0-9])");
    // One to four octets with an optional last dot match, so a half-typed "192.168." is accepted
    // while Address still reads it as 0.
    setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("^%1(\\.%1){0,3}\\.?$").arg(octet)), this));
}

std::uint32_t IpAddressEdit::Address() const {
    return ParseAddress(text());
}

void IpAddressEdit::SetAddress(std::uint32_t address) {
    setText(AddressText(address));
}

QString IpAddressEdit::AddressText(std::uint32_t address) {
    return QStringLiteral("%1.%2.%3.%4")
        .arg(address >> 24)
        .arg((address >> 16) & 0xFF)
        .arg((address >> 8) & 0xFF)
        .arg(address & 0xFF);
}

std::uint32_t IpAddressEdit::ParseAddress(const QString& text) {
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 4) {
        return 0;
    }
    std::uint32_t address = 0;
    for (const QString& part : parts) {
        bool ok = false;
        const uint value = part.toUInt(&ok);
        if (!ok || value > 255 || part.isEmpty()) {
            return 0;
        }
        address = address << 8 | value;
    }
    return address;
}

}  // namespace kavrim::ui
