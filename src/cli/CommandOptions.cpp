/*
 * Turns a command's words into a map from option name to value, which Has and Value then query; a
 * Parse that fails leaves the options stored up to then in the map.
 */
#include "cli/CommandOptions.h"

#include <algorithm>

namespace kavrim::cli {
namespace {

bool Contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

bool CommandOptions::Parse(const std::vector<std::string>& args, const Accepted& accepted,
                           std::string& error, std::vector<std::string>* positional) {
    values_.clear();
    if (positional != nullptr) {
        positional->clear();
    }
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (Contains(accepted.flags, arg)) {
            // The key's presence is what Has tests, so a flag needs no value.
            values_[arg] = "";
        } else if (Contains(accepted.withValue, arg)) {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return false;
            }
            // The next word is taken whatever it looks like: "--csv --json" stores "--json" as the
            // value of --csv.
            values_[arg] = args[++i];
        } else if (positional != nullptr && !arg.starts_with("--")) {
            positional->push_back(arg);
        } else {
            error = "unexpected '" + arg + "'";
            return false;
        }
    }
    return true;
}

std::optional<std::string> CommandOptions::Value(const std::string& name) const {
    const auto it = values_.find(name);
    return it == values_.end() ? std::nullopt : std::optional<std::string>(it->second);
}

}  // namespace kavrim::cli
