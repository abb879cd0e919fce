// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace kavrim::sim {

// The answer line to a text command, without CR LF; nullopt: the detector stays silent.
using TextAnswer = std::optional<std::string>;

// The detector's text commands: "@" + command, then optionally a space and the arguments
// ("@MWSW 1234,3"). Lines are link bytes (Windows-1251).
class TextCommandTable {
  public:
    // Receives the arguments: everything after the first space, empty when there is none.
    using Handler = std::function<TextAnswer(std::string_view arguments)>;

    // `command` is the text after '@' up to the first space, e.g. "IRID". A second handler for
    // the same command replaces the first.
    void Add(std::string command, Handler handler);

    // Receives every line that no handler takes (the sensor modules behind the detector).
    void SetFallback(std::function<TextAnswer(std::string_view line)> fallback) {
        fallback_ = std::move(fallback);
    }

    // The answer to one line; lines without '@' get none, unknown commands the fallback's.
    TextAnswer Answer(std::string_view line) const;

  private:
    std::map<std::string, Handler, std::less<>> handlers_;
    std::function<TextAnswer(std::string_view line)> fallback_;
};

}  // namespace kavrim::sim
