// The stand-in service as a program, for running the client locally against
// demo data: acc-standin [--port N]. Prints the port it listens on.
#include "support/acc_standin.h"
#include "support/acc_standin_demo.h"
#include "support/acc_standin_history.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port to listen on (0: any free port)."),
                                  QStringLiteral("port"), QStringLiteral("0"));
    parser.addOption(portOption);
    accAddDemoOptions(parser);
    parser.process(app);

    AccStandin standin;
    accInstallDemoData(standin, parser);
    accInstallHistoryDemo(standin);
    const quint16 port = standin.start(quint16(parser.value(portOption).toUInt()));
    if (port == 0) {
        QTextStream(stderr) << "acc-standin: cannot listen\n";
        return 1;
    }
    QTextStream(stdout) << port << Qt::endl;
    return app.exec();
}
