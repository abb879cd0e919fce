// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliCompletion.h"

#include <algorithm>
#include <map>
#include <set>

#include "cli/CommandTable.h"

namespace kavrim::cli {
namespace {

// "-v, --verbose" is two options.
std::vector<std::string> OptionNames(const OptionSpec& option) {
    std::vector<std::string> names;
    std::string_view rest = option.name;
    while (!rest.empty()) {
        // For "-v, --verbose" the comma is at 2: "-v" is taken and the rest starts at 4. The
        // second search finds nothing, so substr takes all of "--verbose". That case must be
        // tested before adding 2, because npos + 2 wraps round to 1 and the loop would go on with
        // "-verbose".
        const std::size_t comma = rest.find(", ");
        names.emplace_back(rest.substr(0, comma));
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 2);
    }
    return names;
}

// Goes by the placeholder text of the command table, so the spelling there decides whether file
// names are offered. It looks for a substring in capitals: "FILE" and "PROFILE" both count, "file"
// does not.
bool NamesAFile(std::string_view text) {
    return text.find("FILE") != std::string_view::npos ||
           text.find(".ini") != std::string_view::npos;
}

// The set makes the words sorted and free of duplicates; an empty set gives an empty text.
std::string Join(const std::set<std::string>& words) {
    std::string text;
    for (const std::string& word : words) {
        text += (text.empty() ? "" : " ") + word;
    }
    return text;
}

// A case arm: `"journal events"*) candidates="..." ;;`.
std::string Arm(const std::string& pattern, const std::string& body) {
    return "        " + pattern + ") " + body + " ;;\n";
}

// The case arms of one command: what it takes (its options, files for a profile argument) and
// what its options' values are (files, or nothing to offer).
struct CommandArms {
    // Goes into the script's `case $command`, where it sets candidates and files.
    std::string takes;
    // Goes into the earlier case on "$command:$prev", whose arms return before any candidates are
    // worked out.
    std::string values;
};

// Builds both kinds of arm for one command. For the prefix "device write" and an option --serial
// whose value is no file, values becomes `"device write"*:--serial) return ;;` and takes becomes
// `"device write"|"device write "*) candidates="--help --serial" ;;`.
CommandArms ArmsOf(const Command& command, const std::string& prefix) {
    std::set<std::string> options{"--help"};
    CommandArms arms;
    // The star stands outside the quotes, so the arm still matches when arguments follow the
    // command words, as in "device write 5:--serial".
    const std::string pattern = "\"" + prefix + "\"*:";
    for (const OptionSpec& option : command.options) {
        const std::string name(option.name);
        options.insert(name);
        // An option whose value is no file gets an arm that only returns, so that no option names
        // are offered where the value belongs. A flag gets no arm, and completion goes on to the
        // candidates.
        if (!option.value.empty()) {
            arms.values +=
                Arm(pattern + name, NamesAFile(option.value) ? "_filedir; return" : "return");
        }
    }
    const bool fileArgument = std::any_of(command.arguments.begin(), command.arguments.end(),
                                          [](std::string_view a) { return NamesAFile(a); });
    std::string body = "candidates=\"" + Join(options) + "\"";
    if (fileArgument) {
        body += "; files=1";
    }
    // Two patterns, the bare words and the words with a space after them, keep the prefix
    // "journal" from also matching a longer word such as "journals".
    arms.takes = Arm("\"" + prefix + "\"|\"" + prefix + " \"*", body);
    return arms;
}

// The script around the case arms.
std::string ScriptText(const std::string& globalValues, const std::string& valueArms,
                       const std::string& topArm, const std::string& groups,
                       const std::string& commandArms) {
    // The order of the inserted arms matters, because bash runs the first one that matches. The
    // commands' value arms stand before the general --serial, --trace and --tcp arms, so a
    // command's own --serial wins over the link option. In the second case the exact matches for
    // an empty line and for groups stand before the commands' wider patterns.
    return "# bash completion for kavrim-cli, made by kavrim-cli --bash-completion from its\n"
           "# command table\n"
           "\n"
           "# The serial devices a detector can be on, by path and by short name.\n"
           "_kavrim_cli_ports() {\n"
           "    local device\n"
           "    for device in /dev/rfcomm* /dev/ttyUSB* /dev/ttyACM* /dev/serial/by-id/*; do\n"
           "        [ -e \"$device\" ] || continue\n"
           "        printf '%s\\n' \"$device\"\n"
           "        case $device in /dev/serial/*) ;; *) printf '%s\\n' \"${device#/dev/}\" ;; "
           "esac\n"
           "    done\n"
           "}\n"
           "\n"
           "_kavrim_cli() {\n"
           "    local cur prev words cword\n"
           "    _init_completion || return\n"
           "    # The command words typed so far, without the global options and their values.\n"
           "    local i command=\"\"\n"
           "    for ((i = 1; i < cword; i++)); do\n"
           "        case ${words[i]} in\n"
           "            " +
           globalValues +
           ")\n"
           "                [[ -z $command ]] && ((i++)) ;;\n"
           "            -*) ;;\n"
           "            *) command+=\"${command:+ }${words[i]}\" ;;\n"
           "        esac\n"
           "    done\n"
           "    # The value of an option: a file, a serial device, or nothing to offer.\n"
           "    case \"$command:$prev\" in\n" +
           valueArms +
           Arm("*:--serial",
               "COMPREPLY=($(compgen -W \"$(_kavrim_cli_ports)\" -- \"$cur\")); return") +
           Arm("*:--trace", "_filedir; return") + Arm("*:--tcp", "return") +
           "    esac\n"
           "    local candidates=\"\" files=0\n"
           "    case $command in\n" +
           topArm + groups + commandArms +
           "    esac\n"
           "    if [[ $files == 1 && $cur != -* ]]; then\n"
           "        _filedir\n"
           "        return\n"
           "    fi\n"
           "    COMPREPLY=($(compgen -W \"$candidates\" -- \"$cur\"))\n"
           "}\n"
           "complete -F _kavrim_cli kavrim-cli\n";
}
}  // namespace

// Sorts the tables' words by where they can be typed: top holds what may come first, next what may
// follow a run of words, and the arms hold what a whole command takes. Sets, a map and a stable
// sort fix the order, so the same tables give the same script.
std::string BashCompletionScript() {
    std::set<std::string> globalWithValue;
    std::set<std::string> top;
    for (const OptionSpec& option : GlobalOptions()) {
        for (const std::string& name : OptionNames(option)) {
            top.insert(name);
            if (!option.value.empty()) {
                globalWithValue.insert(name);
            }
        }
    }
    // What may follow each run of command words, and what each whole command takes.
    std::map<std::string, std::set<std::string>> next;
    std::vector<const Command*> commands;
    for (const Command& command : Commands()) {
        commands.push_back(&command);
    }
    // Longest command first, so that it wins over its group.
    std::stable_sort(commands.begin(), commands.end(), [](const Command* a, const Command* b) {
        return a->words.size() > b->words.size();
    });
    std::string commandArms;
    std::string valueArms;
    for (const Command* command : commands) {
        std::string prefix;
        // Each word is filed under the words before it, and only then added to the prefix.
        // "journal events export" puts "journal" into top, "events" under "journal" and "export"
        // under "journal events"; the prefix ends as the whole command for ArmsOf.
        for (const std::string_view word : command->words) {
            (prefix.empty() ? top : next[prefix]).insert(std::string(word));
            prefix += prefix.empty() ? "" : " ";
            prefix += word;
        }
        const CommandArms arms = ArmsOf(*command, prefix);
        commandArms += arms.takes;
        valueArms += arms.values;
    }
    std::string groups;
    for (const auto& [prefix, words] : next) {
        // Without a star the pattern fits only the group's exact words. Once a further word is
        // typed, the arm of the command applies instead.
        groups += Arm("\"" + prefix + "\"", "candidates=\"" + Join(words) + " --help\"");
    }
    // Becomes one case pattern such as "--serial|--tcp". The script uses it to step over the value
    // of a global option before the command, so that the host after --tcp is not counted as a
    // command word.
    std::string globalValues;
    for (const std::string& option : globalWithValue) {
        globalValues += globalValues.empty() ? "" : "|";
        globalValues += option;
    }

    return ScriptText(globalValues, valueArms, Arm("\"\"", "candidates=\"" + Join(top) + "\""),
                      groups, commandArms);
}

}  // namespace kavrim::cli
