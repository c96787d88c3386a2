// The baseline of the start-up and memory figures: a bare Qt window of the
// program's size, in a process of its own. It reports its first paint and
// its memory the way the program does under the bench, then quits.
#include "utils/acc_bench_report.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowFlag(Qt::FramelessWindowHint);
    window.resize(1280, 800);
    window.setAutoFillBackground(true);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(0xF3, 0xF3, 0xF3));
    window.setPalette(palette);
    AccBenchPaintProbe probe(window, nullptr, [] {
        accBenchReportMemory("window");
        QCoreApplication::quit();
    });
    window.installEventFilter(&probe);
    window.showMaximized();
    return app.exec();
}
