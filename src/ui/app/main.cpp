#include <QApplication>

#include "ui/app/CKavrimTekSetupDlg.h"
#include "ui/app/Settings.h"
#include "ui/app/SignalCloser.h"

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
    const kavrim::ui::SignalCloser closer([&mainWindow] { mainWindow.reject(); });
    mainWindow.exec();
    return 0;
}
