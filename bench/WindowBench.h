// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <cstdint>
#include <filesystem>
#include <memory>

#include "ui/kit/Interaction.h"
#include "ui/page/Settings.h"

namespace kavrim::bench {

// What the window benchmarks share: the offscreen platform with a desktop-sized screen, a
// folder of their own for settings and files, and the application context with the stand-in
// detector's link.

// Before the QApplication: the offscreen platform (unless the environment chooses another) with
// one 1920 x 1080 screen, so that the main window opens at its starting size. The screen's file
// goes with the object, once the application has read it.
class OffscreenDesktop {
  public:
    OffscreenDesktop();
    ~OffscreenDesktop();
    OffscreenDesktop(const OffscreenDesktop&) = delete;
    OffscreenDesktop& operator=(const OffscreenDesktop&) = delete;

  private:
    std::filesystem::path screenFile_;
};

// A temporary folder, removed with everything in it.
class BenchFolder {
  public:
    explicit BenchFolder(const char* prefix);
    ~BenchFolder();
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

    bool Ready() const { return !path_.empty(); }
    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// A user who answers every save dialog with `savePath` and closes everything else.
class BenchInteraction final : public ui::Interaction {
  public:
    explicit BenchInteraction(QString savePath = {}) : savePath_(std::move(savePath)) {}

    bool Message(QWidget*, const ui::MessageBox&) override { return false; }
    QString OpenFile(QWidget*, const ui::FileRequest&) override { return {}; }
    QString SaveFile(QWidget*, const ui::FileRequest&) override { return savePath_; }
    int RunModal(QDialog&) override;

  private:
    QString savePath_;
};

// The application context with a settings file in `folder`, the interaction given, and the
// link to the stand-in detector on loopback `port` with fast exchange.
std::unique_ptr<ui::Settings> MakeContext(const BenchFolder& folder, std::uint16_t port,
                                          std::unique_ptr<ui::Interaction> interaction);

// The resident memory of this process in bytes (0 when it cannot be read).
std::uint64_t ResidentBytes();

}  // namespace kavrim::bench
