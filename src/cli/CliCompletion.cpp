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
        const std::size_t comma = rest.find(", ");
        names.emplace_back(rest.substr(0, comma));
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 2);
    }
    return names;
}

bool NamesAFile(std::string_view text) {
    return text.find("FILE") != std::string_view::npos ||
           text.find(".ini") != std::string_view::npos;
}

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

}  // namespace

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
    std::vector<std::string> arms;  // longest command first, so that it wins over its group
    std::vector<const Command*> commands;
    for (const Command& command : Commands()) {
        commands.push_back(&command);
    }
    std::stable_sort(commands.begin(), commands.end(), [](const Command* a, const Command* b) {
        return a->words.size() > b->words.size();
    });
    std::string valueArms;
    for (const Command* command : commands) {
        std::string prefix;
        for (const std::string_view word : command->words) {
            (prefix.empty() ? top : next[prefix]).insert(std::string(word));
            prefix += (prefix.empty() ? "" : " ") + std::string(word);
        }
        std::set<std::string> options;
        std::set<std::string> fileOptions;
        std::set<std::string> valueOptions;
        for (const OptionSpec& option : command->options) {
            options.insert(std::string(option.name));
            if (!option.value.empty()) {
                (NamesAFile(option.value) ? fileOptions : valueOptions)
                    .insert(std::string(option.name));
            }
        }
        options.insert("--help");
        const bool fileArgument = std::any_of(command->arguments.begin(), command->arguments.end(),
                                              [](std::string_view a) { return NamesAFile(a); });
        std::string body = "candidates=\"" + Join(options) + "\"";
        if (fileArgument) {
            body += "; files=1";
        }
        arms.push_back(Arm("\"" + prefix + "\"|\"" + prefix + " \"*", body));
        std::string values;
        for (const std::string& option : fileOptions) {
            values += Arm("\"" + prefix + "\"*:" + option, "_filedir; return");
        }
        for (const std::string& option : valueOptions) {
            values += Arm("\"" + prefix + "\"*:" + option, "return");
        }
        valueArms += values;
    }
    std::string groups;
    for (const auto& [prefix, words] : next) {
        groups += Arm("\"" + prefix + "\"", "candidates=\"" + Join(words) + " --help\"");
    }
    std::string globalValues;
    for (const std::string& option : globalWithValue) {
        globalValues += globalValues.empty() ? "" : "|";
        globalValues += option;
    }

    std::string script =
        "# bash completion for kavrim-cli, made by kavrim-cli --bash-completion from its\n"
        "# command table\n"
        "\n"
        "# The serial devices a detector can be on, by path and by short name.\n"
        "_kavrim_cli_ports() {\n"
        "    local device\n"
        "    for device in /dev/rfcomm* /dev/ttyUSB* /dev/ttyACM* /dev/serial/by-id/*; do\n"
        "        [ -e \"$device\" ] || continue\n"
        "        printf '%s\\n' \"$device\"\n"
        "        case $device in /dev/serial/*) ;; *) printf '%s\\n' \"${device#/dev/}\" ;; esac\n"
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
        Arm("\"\"", "candidates=\"" + Join(top) + "\"") + groups +
        [&] {
            std::string all;
            for (const std::string& arm : arms) {
                all += arm;
            }
            return all;
        }() +
        "    esac\n"
        "    if [[ $files == 1 && $cur != -* ]]; then\n"
        "        _filedir\n"
        "        return\n"
        "    fi\n"
        "    COMPREPLY=($(compgen -W \"$candidates\" -- \"$cur\"))\n"
        "}\n"
        "complete -F _kavrim_cli kavrim-cli\n";
    return script;
}

}  // namespace kavrim::cli
