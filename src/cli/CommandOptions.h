#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kavrim::cli {

// A command's own options: flags ("--json") and options with a value ("--csv FILE").
class CommandOptions {
  public:
    struct Accepted {
        std::vector<std::string> flags;
        std::vector<std::string> withValue;
    };

    // False with `error` set for an unknown option, a missing value or a stray argument. With
    // `positional`, words that are not options ("--...") go there in order instead.
    bool Parse(const std::vector<std::string>& args, const Accepted& accepted, std::string& error,
               std::vector<std::string>* positional = nullptr);

    bool Has(const std::string& name) const { return values_.count(name) != 0; }
    std::optional<std::string> Value(const std::string& name) const;

  private:
    std::map<std::string, std::string> values_;
};

}  // namespace kavrim::cli
