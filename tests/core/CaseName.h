// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ostream>
#include <string>
#include <string_view>

namespace kavrim::test {

// Names each instance of a parameterised test after the `name` field of its case.
struct CaseName {
    template <typename ParamInfo>
    std::string operator()(const ParamInfo& param) const {
        return param.param.name;
    }
};

// Prints a case by its name, so that test lists show the name instead of the case's bytes. A
// test file brings it next to its case types with `using test::PrintTo;`.
template <typename Case>
requires requires(const Case& c) {
    std::string_view(c.name);
}
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

}  // namespace kavrim::test
