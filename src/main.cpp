#include "theme/acc_fonts.h"
#include "utils/acc_desktop_url_opener.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Korvane"));
    QApplication::setApplicationName(QStringLiteral("Korvane Accounting"));
    QApplication::setApplicationVersion(QStringLiteral(ACC_APP_VERSION));
    accRegisterBundledFonts();
    accInstallDesktopUrlOpener();

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Korvane Accounting"));
    auto *label = new QLabel(QStringLiteral("Korvane Accounting"), &window);
    label->setAlignment(Qt::AlignCenter);
    window.setCentralWidget(label);
    window.resize(1280, 800);
    window.showMaximized();
    return app.exec();
}
