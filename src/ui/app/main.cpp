#include <QApplication>

#include "ui/app/CKavrimTekSetupDlg.h"
#include "ui/app/Settings.h"
#include "ui/app/SignalCloser.h"
#include "ui/kit/ShownReporter.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Kavrim"));
    QApplication::setApplicationName(QStringLiteral("Kavrim-TEK Setup"));

    kavrim::ui::Settings settings;
    settings.Load();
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
