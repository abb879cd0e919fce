// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CommandArgs.h"

namespace kavrim::cli {
namespace {

// Splits a command's arguments into positional ones and options, by the rules its table entry
// gives. The spelling of the argument names carries some of these rules: a leading "[" marks an
// optional one, and "..." at the end of the last lets it repeat. Parse gathers first and counts
// afterwards, keeps the first error it meets and adds the usage line to it.
bool TakesMore(const Command& command) {
    const std::vector<std::string_view>& names = command.arguments;
    return !names.empty() && names.back().ends_with("...");
}

// Optional arguments ("[VALUE]") stand after the required ones.
std::size_t Required(const Command& command) {
    std::size_t required = 0;
    for (const std::string_view name : command.arguments) {
        required += name.starts_with("[") ? 0 : 1;
    }
    return required;
}

std::string Missing(std::string_view name) {
    if (name.ends_with("...")) {
        name.remove_suffix(3);
    }
    return "missing " + std::string(name);
}

}  // namespace

bool CommandArgs::Parse(const Command& command, const std::vector<std::string>& args,
                        std::string& error) {
    positional_.clear();
    options_.clear();
    error.clear();
    for (std::size_t i = 0; i < args.size() && error.empty(); ++i) {
        const std::string& arg = args[i];
        const OptionSpec* option = FindOption(command.options, arg);
        // The size check lets a lone "-" through as a positional argument.
        if (option == nullptr && arg.size() > 1 && arg[0] == '-') {
            error = "unknown option '" + arg + "'";
        } else if (option == nullptr) {
            positional_.push_back(arg);
        } else if (option->value.empty()) {
            options_[arg] = "";
        } else if (i + 1 < args.size()) {
            // The next argument is the value whatever it looks like, even with a leading dash, and
            // the index steps over it. When an option is repeated, the last value stays.
            options_[arg] = args[++i];
        } else {
            error = arg + " needs a value";
        }
    }
    const std::size_t required = Required(command);
    const std::size_t allowed = command.arguments.size();
    if (error.empty() && positional_.size() < required) {
        // Required arguments come first, so the number already given is the index of the first
        // missing one: with none given for "SERIAL", the text is "missing SERIAL".
        error = Missing(command.arguments[positional_.size()]);
    } else if (error.empty() && positional_.size() > allowed && !TakesMore(command)) {
        error = "unexpected '" + positional_[allowed] + "'";
    }
    if (!error.empty()) {
        error += " (usage: " + UsageLine(command) + ")";
        return false;
    }
    return true;
}

std::optional<std::string> CommandArgs::Value(const std::string& option) const {
    const auto it = options_.find(option);
    return it == options_.end() ? std::nullopt : std::optional<std::string>(it->second);
}

}  // namespace kavrim::cli
