// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "cli/CommandTable.h"

namespace kavrim::cli {

// A command's arguments parsed against its table entry: the positional arguments in order and
// the options given (a flag with an empty value). Options and positional arguments may mix.
class CommandArgs {
  public:
    // False with a one-line `error` (the usage line appended) for an unknown option, an option
    // without its value, or too few or too many positional arguments.
    bool Parse(const Command& command, const std::vector<std::string>& args, std::string& error);

    const std::vector<std::string>& Positional() const { return positional_; }
    bool Has(const std::string& option) const { return options_.count(option) != 0; }
    std::optional<std::string> Value(const std::string& option) const;

  private:
    std::vector<std::string> positional_;
    std::map<std::string, std::string> options_;
};

}  // namespace kavrim::cli
