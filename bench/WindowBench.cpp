// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowBench.h"

#include <stdlib.h>
#include <unistd.h>

#include <QByteArray>
#include <QDialog>
#include <fstream>

#include "core/settings/SettingsStore.h"

namespace kavrim::bench {

// Gives the window benchmarks controlled surroundings: an offscreen screen, a temporary folder,
// canned dialog answers, a loopback link and a memory reading. The platform must be chosen before
// the QApplication is constructed, since Qt reads QT_QPA_PLATFORM then. The folder must exist
// before the settings context, whose store is a file inside it.
OffscreenDesktop::OffscreenDesktop() {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && platform != "offscreen") {
        return;
    }
    // Set first, so the platform is still offscreen when the screen file cannot be opened.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    screenFile_ = std::filesystem::temp_directory_path() /
                  ("kavrim-bench-screen-" + std::to_string(::getpid()) + ".json");
    std::ofstream screen(screenFile_);
    screen << R"({"screens": [{"name": "desktop", "width": 1920, "height": 1080}]})";
    if (screen.good()) {
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QByteArray(screenFile_.c_str()));
    }
}

OffscreenDesktop::~OffscreenDesktop() {
    std::error_code ignored;
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove(screenFile_, ignored);
}

BenchFolder::BenchFolder(const char* prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / prefix).string() + ".XXXXXX";
    // mkdtemp writes the chosen name over the X's in place; on failure path_ stays empty and
    // Ready() returns false.
    if (mkdtemp(pattern.data()) != nullptr) {
        path_ = pattern;
    }
}

BenchFolder::~BenchFolder() {
    std::error_code ignored;
    if (!path_.empty()) {
        std::filesystem::remove_all(path_, ignored);
    }
}

int BenchInteraction::RunModal(QDialog& dialog) {
    // Rejected without exec(), so no modal event loop waits for a user.
    dialog.reject();
    return QDialog::Rejected;
}

std::unique_ptr<ui::Settings> MakeContext(const BenchFolder& folder, std::uint16_t port,
                                          std::unique_ptr<ui::Interaction> interaction) {
    auto settings = std::make_unique<ui::Settings>(
        std::make_unique<SettingsStore>(folder.Path() / "kavrim-setup.ini"),
        std::move(interaction));
    settings->Load();
    // Set after Load(), so these link values stand whatever was loaded.
    settings->link.type = LinkSettings::kTcp;
    settings->link.ipv4 = 0x7F000001;  // 127.0.0.1
    settings->link.tcpPort = port;
    settings->link.fastExchange = true;
    return settings;
}

std::uint64_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::uint64_t size = 0;
    std::uint64_t resident = 0;
    if (!(statm >> size >> resident)) {
        return 0;
    }
    // statm counts pages: 2560 resident pages of 4096 bytes give 10,485,760 bytes.
    return resident * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
}

}  // namespace kavrim::bench
