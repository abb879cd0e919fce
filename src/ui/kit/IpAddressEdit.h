// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineEdit>
#include <cstdint>

namespace kavrim::ui {

// An IPv4 address entry: four dotted numbers 0..255. The value has the first octet in the most
// significant byte; an empty or incomplete entry is 0.
class IpAddressEdit final : public QLineEdit {
    Q_OBJECT

  public:
    explicit IpAddressEdit(QWidget* parent = nullptr);

    std::uint32_t Address() const;
    void SetAddress(std::uint32_t address);
    void ClearAddress() { clear(); }

    static QString AddressText(std::uint32_t address);
    // 0 for a text that is not four dotted numbers 0..255.
    static std::uint32_t ParseAddress(const QString& text);
};

}  // namespace kavrim::ui
