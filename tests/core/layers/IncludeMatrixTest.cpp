// SPDX-License-Identifier: GPL-3.0-or-later
// The layers of src/ hold by this test, not by discipline: every #include "..." of a source file
// must name a folder that the including folder may stand on.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace kavrim::test {
namespace {

namespace fs = std::filesystem;

// Which folders each folder of src/ may include from (its own always). A folder of the core is
// "core/<name>"; the three programs are "cli", "sim" and "ui" (with all their subfolders).
const std::map<std::string, std::set<std::string>>& AllowedIncludes() {
    static const std::set<std::string> kCore = {
        "core/base",     "core/transport",    "core/modbus",      "core/sensorproto",
        "core/records",  "core/sensors",      "core/device",      "core/settings",
        "core/journals", "core/measurements", "core/calibration", "core/engine",
        "core/history"};
    static const std::map<std::string, std::set<std::string>> kAllowed = [] {
        std::map<std::string, std::set<std::string>> allowed = {
            {"core/base", {}},
            {"core/transport", {"core/base"}},
            {"core/modbus", {"core/base", "core/transport"}},
            {"core/sensorproto", {"core/base", "core/transport", "core/modbus", "core/sensors"}},
            {"core/records", {"core/base", "core/modbus"}},
            {"core/sensors", {"core/base"}},
            {"core/device", {"core/base", "core/modbus", "core/records", "core/sensors"}},
            {"core/settings",
             {"core/base", "core/modbus", "core/sensorproto", "core/records", "core/sensors",
              "core/device"}},
            {"core/journals",
             {"core/base", "core/modbus", "core/records", "core/sensors", "core/device"}},
            {"core/measurements", {"core/base", "core/modbus", "core/records", "core/sensors"}},
            {"core/calibration", {"core/base", "core/records", "core/sensorproto", "core/sensors"}},
            {"core/engine",
             {"core/base", "core/transport", "core/modbus", "core/sensorproto", "core/records",
              "core/measurements", "core/journals", "core/settings", "core/calibration"}},
            // The service history stands on everything below the windows: its recorder listens
            // to the engine as a window does.
            {"core/history",
             {"core/base", "core/transport", "core/modbus", "core/sensorproto", "core/records",
              "core/sensors", "core/device", "core/settings", "core/journals", "core/measurements",
              "core/calibration", "core/engine"}},
            {"cli", kCore},
        };
        // The window program, bottom to top: the widgets kit, the graph, the page base with the
        // application context, the pages (the calibration page above its settings panels, both
        // above the panels' base), and the composition root ui/app that makes the pages and the
        // main window and that nothing includes.
        const auto ui = [&](std::set<std::string> windowFolders) {
            windowFolders.insert(kCore.begin(), kCore.end());
            return windowFolders;
        };
        const std::set<std::string> kPageBase = {"ui/kit", "ui/page", "ui/graph"};
        allowed["ui/kit"] = ui({});
        allowed["ui/graph"] = ui({"ui/kit"});
        allowed["ui/page"] = ui({"ui/kit"});
        allowed["ui/calibration/panel"] = ui({"ui/kit", "ui/page"});
        allowed["ui/calibration/settings"] =
            ui({"ui/kit", "ui/page", "ui/graph", "ui/calibration/panel"});
        allowed["ui/calibration"] = ui(
            {"ui/kit", "ui/page", "ui/graph", "ui/calibration/panel", "ui/calibration/settings"});
        for (const char* page :
             {"ui/device", "ui/journals", "ui/measurements", "ui/sensorproto", "ui/sensors"}) {
            allowed[page] = ui(kPageBase);
        }
        // The history window shows the archived journals in the journal pages' lists.
        allowed["ui/history"] = ui({"ui/kit", "ui/page", "ui/graph", "ui/journals"});
        std::set<std::string> root;
        for (const auto& [folder, unused] : allowed) {
            if (folder.rfind("ui/", 0) == 0) {
                root.insert(folder);
            }
        }
        allowed["ui/app"] = ui(root);
        // The stand-in detector knows the wire and the detector's own data, not the tool's
        // engine.
        std::set<std::string> sim = kCore;
        sim.erase("core/engine");
        sim.erase("core/history");
        allowed["sim"] = sim;
        return allowed;
    }();
    return kAllowed;
}

// "core/engine/Engine.h" -> "core/engine"; "ui/calibration/settings/IntlogPanel.h" ->
// "ui/calibration/settings" (every folder of the window program is a layer of its own);
// "sim/sensor/X.h" -> "sim"; "" for a file of src/.
std::string FolderOf(const std::string& path) {
    const std::size_t first = path.find('/');
    if (first == std::string::npos) {
        return {};
    }
    const std::string top = path.substr(0, first);
    if (top == "ui") {
        return path.substr(0, path.rfind('/'));
    }
    if (top != "core") {
        return top;
    }
    const std::size_t second = path.find('/', first + 1);
    return second == std::string::npos ? std::string() : path.substr(0, second);
}

// The file named by a line `#include "..."`; empty for any other line.
std::string QuotedInclude(const std::string& line) {
    std::size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos || line[at] != '#') {
        return {};
    }
    at = line.find_first_not_of(" \t", at + 1);
    if (at == std::string::npos || line.compare(at, 7, "include") != 0) {
        return {};
    }
    at = line.find_first_not_of(" \t", at + 7);
    if (at == std::string::npos || line[at] != '"') {
        return {};
    }
    const std::size_t end = line.find('"', at + 1);
    return end == std::string::npos ? std::string() : line.substr(at + 1, end - at - 1);
}

struct Violation {
    std::string file;
    int line;
    std::string included;
};

// Every quoted include of the files under `src` that leaves its folder for one it may not use,
// and every include that names no known folder at all.
std::vector<Violation> FindViolations(const fs::path& src) {
    std::vector<Violation> violations;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(src)) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) {
            continue;
        }
        const std::string file = fs::relative(entry.path(), src).generic_string();
        const std::string from = FolderOf(file);
        const auto allowed = AllowedIncludes().find(from);
        std::ifstream in(entry.path());
        int number = 0;
        for (std::string line; std::getline(in, line);) {
            ++number;
            const std::string included = QuotedInclude(line);
            if (included.empty()) {
                continue;
            }
            const std::string to = FolderOf(included);
            if (to == from) {
                continue;
            }
            const bool known = allowed != AllowedIncludes().end();
            if (!known || allowed->second.count(to) == 0) {
                violations.push_back({file, number, included});
            }
        }
    }
    return violations;
}

TEST(IncludeMatrixTest, EveryIncludeOfSrcStaysWithinTheLayers) {
    const fs::path src = fs::path(KAVRIM_TEST_DATA_DIR) / ".." / ".." / "src";
    ASSERT_TRUE(fs::is_directory(src / "core")) << src;
    const std::vector<Violation> violations = FindViolations(src);
    for (const Violation& v : violations) {
        ADD_FAILURE() << v.file << ":" << v.line << " includes \"" << v.included
                      << "\", which its folder may not stand on";
    }
}

// No two folders stand on each other, directly or through others: the table is an order.
TEST(IncludeMatrixTest, NoFolderStandsOnItself) {
    for (const auto& [start, unused] : AllowedIncludes()) {
        std::set<std::string> reached;
        std::vector<std::string> open = {start};
        while (!open.empty()) {
            const std::string folder = open.back();
            open.pop_back();
            const auto allowed = AllowedIncludes().find(folder);
            if (allowed == AllowedIncludes().end()) {
                continue;
            }
            for (const std::string& below : allowed->second) {
                EXPECT_NE(below, start) << start << " stands on itself through " << folder;
                if (below != start && reached.insert(below).second) {
                    open.push_back(below);
                }
            }
        }
    }
}

// The composition root is the top of the window program: no other folder includes it.
TEST(IncludeMatrixTest, NothingIncludesTheCompositionRoot) {
    for (const auto& [folder, allowed] : AllowedIncludes()) {
        if (folder != "ui/app") {
            EXPECT_EQ(allowed.count("ui/app"), 0u) << folder << " may include ui/app";
        }
    }
}

TEST(IncludeMatrixTest, NoFolderOfTheCoreStandsOnAProgram) {
    for (const auto& [folder, allowed] : AllowedIncludes()) {
        if (FolderOf(folder + "/x.h").rfind("core/", 0) != 0) {
            continue;
        }
        for (const std::string& to : allowed) {
            EXPECT_EQ(to.rfind("core/", 0), 0u) << folder << " may include " << to;
        }
    }
}

}  // namespace
}  // namespace kavrim::test
