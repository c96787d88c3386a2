// The performance bench: acc-bench [--iterations N] [--smoke] [--only groups].
// Measures the start-up, a list page, a PDF report and the memory of the
// program, each beside a baseline of the same run, and prints one table. scripts/bench
// builds the release configuration and runs it under a virtual X server.
#include "acc_bench.h"
#include "acc_bench_list.h"
#include "acc_bench_pdf.h"
#include "acc_bench_processes.h"

#include "l10n/acc_locale_controller.h"
#include "theme/acc_theme.h"
#include "widgets/acc_program_look.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>

#include <exception>

namespace {

QString beside(const QString &relative)
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + u'/' + relative);
}

// Qt's offscreen platform says on every table it cannot pass size hints on;
// everything else is shown as usual.
QtMessageHandler standardMessages = nullptr;

void quietMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (!message.contains(QLatin1String("propagateSizeHints")))
        standardMessages(type, context, message);
}

} // namespace

int main(int argc, char *argv[])
{
    // The bench paints its own figures offscreen, and reads and writes
    // preferences of its own (those of the processes it starts are theirs,
    // see acc_bench_processes.cpp); they get its display as it came.
    standardMessages = qInstallMessageHandler(quietMessages);
    const QTemporaryDir preferences;
    qputenv("XDG_CONFIG_HOME", preferences.path().toLocal8Bit());
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (platform.isNull())
        qunsetenv("QT_QPA_PLATFORM");
    else
        qputenv("QT_QPA_PLATFORM", platform);
    QApplication::setOrganizationName(QStringLiteral("Korvane"));
    QApplication::setApplicationName(QStringLiteral("Korvane Accounting"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Measures the program, each figure beside a baseline."));
    parser.addHelpOption();
    const QCommandLineOption iterationsOption(QStringLiteral("iterations"),
                                              QStringLiteral("Samples of each figure and baseline (default 15)."),
                                              QStringLiteral("N"), QStringLiteral("15"));
    const QCommandLineOption smokeOption(QStringLiteral("smoke"),
                                         QStringLiteral("Run each pair once and judge no figure."));
    const QCommandLineOption onlyOption(
        QStringLiteral("only"),
        QStringLiteral("Measure only these groups of figures, comma-separated: startup, list, pdf, memory."),
        QStringLiteral("groups"));
    parser.addOptions({iterationsOption, smokeOption, onlyOption});
    parser.process(app);
    const QStringList groups{QStringLiteral("startup"), QStringLiteral("list"), QStringLiteral("pdf"),
                             QStringLiteral("memory")};
    const QStringList only = parser.isSet(onlyOption) ? parser.value(onlyOption).split(u',') : groups;
    for (const QString &group : only) {
        if (!groups.contains(group)) {
            QTextStream(stderr) << "acc-bench: --only takes startup, list, pdf or memory, not " << group << '\n';
            return 64;
        }
    }

    AccBenchOptions options;
    options.smoke = parser.isSet(smokeOption);
    bool number = false;
    options.iterations = parser.value(iterationsOption).toInt(&number);
    if (!number || options.iterations < 1) {
        QTextStream(stderr) << "acc-bench: --iterations takes a number of at least 1\n";
        return 64;
    }

    const AccBenchPrograms programs{beside(QStringLiteral("korvane-accounting-bench")),
                                    beside(QStringLiteral("acc-bench-window")),
                                    beside(QStringLiteral("acc-bench-card")),
                                    beside(QStringLiteral("../standin/acc-standin"))};
    const bool startsPrograms = only.contains(QStringLiteral("startup")) || only.contains(QStringLiteral("memory"));
    for (const QString &program : {programs.program, programs.bareWindow, programs.cardWindow, programs.standin}) {
        if (startsPrograms && !QFileInfo(program).isExecutable()) {
            QTextStream(stderr) << "acc-bench: " << program << " is not built\n";
            return 1;
        }
    }

    try {
        AccLocaleController::instance();
        accApplyProgramLook(&app);
        QList<AccBenchRow> rows;
        if (only.contains(QStringLiteral("startup")))
            rows += accBenchStartup(programs, options);
        if (only.contains(QStringLiteral("list")))
            rows += accBenchListPage(options);
        if (only.contains(QStringLiteral("pdf")))
            rows += accBenchPdf(options);
        if (only.contains(QStringLiteral("memory")))
            rows += accBenchMemory(programs, options);
        QTextStream(stdout) << accBenchTable(rows, options);
    } catch (const std::exception &error) {
        QTextStream(stderr) << "acc-bench: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
