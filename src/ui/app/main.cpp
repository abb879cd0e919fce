#include <QApplication>
#include <cstdio>
#include <string_view>

#include "core/base/Version.h"
#include "ui/app/CKavrimTekSetupDlg.h"
#include "ui/app/Diagnostics.h"
#include "ui/app/SignalCloser.h"
#include "ui/kit/ApplicationIcon.h"
#include "ui/kit/ShownReporter.h"
#include "ui/page/Settings.h"

int main(int argc, char** argv) {
    // Before the application object, which needs a display.
    if (argc == 2 && std::string_view(argv[1]) == "--version") {
        const std::string_view version = kavrim::ProductVersionText();
        std::printf("kavrim-setup %.*s\n", static_cast<int>(version.size()), version.data());
        return 0;
    }
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Kavrim"));
    QApplication::setApplicationName(QStringLiteral("Kavrim-TEK Setup"));
    QApplication::setDesktopFileName(QStringLiteral("kavrim-setup"));
    QApplication::setWindowIcon(kavrim::ui::ApplicationIcon());

    std::unique_ptr<kavrim::LinkTrace> trace;  // outlives the engine, which writes to it
    kavrim::ui::Settings settings;
    settings.Load();
    trace = kavrim::ui::StartDiagnostics(settings);
    kavrim::ui::CKavrimTekSetupDlg mainWindow(settings);
    if (!mainWindow.Initialise()) {
        return 0;  // no usable link was given
    }
    // Start-up timing: the benchmark waits for this line.
    if (QApplication::arguments().contains(QStringLiteral("--report-shown"))) {
        kavrim::ui::ReportWhenShown(mainWindow);
    }
    const kavrim::ui::SignalCloser closer([&mainWindow] { mainWindow.reject(); });
    mainWindow.exec();
    return 0;
}
