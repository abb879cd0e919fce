// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string_view>

#include "core/base/CoreDumps.h"
#include "core/base/Version.h"
#include "ui/app/CKavrimTekSetupDlg.h"
#include "ui/app/Diagnostics.h"
#include "ui/app/SetupCommandLine.h"
#include "ui/app/SignalCloser.h"
#include "ui/kit/ApplicationIcon.h"
#include "ui/kit/QtTranslations.h"
#include "ui/kit/ShownReporter.h"
#include "ui/page/Settings.h"

namespace {

constexpr int kExitUsage = 1;
constexpr int kExitNoDisplay = 2;

constexpr const char* kNoDisplay =
    "kavrim-setup: no display to open the window on (DISPLAY and WAYLAND_DISPLAY are not set);\n"
    "run it in a desktop session, or use kavrim-cli in a terminal\n";

// A display that is named but cannot be reached makes Qt end the program with a fatal message
// and a core dump; this ends it with the message and the exit code of no display instead.
QtMessageHandler g_previousHandler = nullptr;

void ExitOnFatalStartup(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type != QtFatalMsg) {
        if (g_previousHandler != nullptr) {
            g_previousHandler(type, context, text);
        }
        return;
    }
    std::fprintf(stderr, "kavrim-setup: cannot start the window system: %s\n",
                 text.toLocal8Bit().constData());
    std::_Exit(kExitNoDisplay);
}

}  // namespace

int main(int argc, char** argv) {
    kavrim::KeepSecretsOutOfCoreDumps();  // the passwords and keys of the settings
    // Before the application object, which needs a display.
    const kavrim::ui::SetupCommandLine commandLine =
        kavrim::ui::ParseSetupCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    switch (commandLine.action) {
        case kavrim::ui::SetupCommandLine::Action::kHelp:
            kavrim::ui::PrintSetupHelp(std::cout);
            return 0;
        case kavrim::ui::SetupCommandLine::Action::kVersion:
            std::cout << "kavrim-setup " << kavrim::ProductVersionText() << '\n';
            return 0;
        case kavrim::ui::SetupCommandLine::Action::kManPage:
            kavrim::WriteManPage(std::cout, kavrim::ui::SetupManPage(),
                                 std::string(kavrim::ProductVersionText()));
            return 0;
        case kavrim::ui::SetupCommandLine::Action::kUsageError:
            std::cerr << "kavrim-setup: " << commandLine.error << '\n'
                      << kavrim::ui::SetupUsageLine() << '\n';
            return kExitUsage;
        case kavrim::ui::SetupCommandLine::Action::kRun:
            break;
    }
    if (!kavrim::ui::HasWindowSystem()) {
        std::fputs(kNoDisplay, stderr);
        return kExitNoDisplay;
    }
    g_previousHandler = qInstallMessageHandler(ExitOnFatalStartup);
    QApplication application(argc, argv);
    qInstallMessageHandler(g_previousHandler);
    QApplication::setOrganizationName(QStringLiteral("Kavrim"));
    QApplication::setApplicationName(QStringLiteral("Kavrim-TEK Setup"));
    QApplication::setDesktopFileName(QStringLiteral("kavrim-setup"));
    QApplication::setWindowIcon(kavrim::ui::ApplicationIcon());

    std::unique_ptr<kavrim::LinkTrace> trace;  // outlives the engine, which writes to it
    kavrim::ui::Settings settings;
    settings.Load();
    trace = kavrim::ui::StartDiagnostics(settings);
    kavrim::ui::InstallQtTranslations(application);
    kavrim::ui::CKavrimTekSetupDlg mainWindow(settings);
    if (!mainWindow.Initialise()) {
        return 0;  // no usable link was given
    }
    // Start-up timing: the benchmark waits for this line.
    if (commandLine.reportShown) {
        kavrim::ui::ReportWhenShown(mainWindow);
    }
    const kavrim::ui::SignalCloser closer([&mainWindow] { mainWindow.reject(); });
    mainWindow.exec();
    return 0;
}
