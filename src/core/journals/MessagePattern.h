// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace kavrim {

// Message texts are kept whole, with "{}" where a value goes; each "{}" takes the next value in
// order. Spare values are dropped, a "{}" without a value is left out.
std::string FillPattern(std::string_view pattern, std::initializer_list<std::string_view> values);

}  // namespace kavrim
