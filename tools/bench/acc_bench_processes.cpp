#include "acc_bench_processes.h"

#include "utils/acc_bench_report.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>

#include <stdexcept>

namespace {

// Covers a whole run, whereas the sign-in probe restarts its own 30-second limit at each stage and
// page.
constexpr int kRunLimitMs = 60'000;

// Runs a program to its end and returns what it reported ("acc-bench <key>
// <value>" lines), with "launched-ns": the moment just before it was started.
QHash<QString, qint64> runReporting(const QString &program, const QProcessEnvironment &environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    // Keeps stderr out of the parsed lines and available for the error message below.
    process.setProcessChannelMode(QProcess::SeparateChannels);
    // Read before start(), so the cost of creating the process counts towards the start-up
    // figures.
    const qint64 launched = accBenchNowNs();
    process.start(program, {});
    // Also false when the program could not be started at all, so that case ends in the same
    // error. After the kill, the second wait lets the child end before its QProcess is destroyed.
    if (!process.waitForFinished(kRunLimitMs)) {
        process.kill();
        process.waitForFinished();
        throw std::runtime_error(QStringLiteral("%1 did not finish").arg(program).toStdString());
    }
    QHash<QString, qint64> reported{{QStringLiteral("launched-ns"), launched}};
    const QByteArray output = process.readAllStandardOutput();
    // Other output is skipped: a line counts only with "acc-bench" as its first word, and the
    // empty piece after the last newline has just one word.
    for (const QByteArray &line : output.split('\n')) {
        const QList<QByteArray> words = line.trimmed().split(' ');
        if (words.size() == 3 && words[0] == "acc-bench")
            reported.insert(QString::fromLatin1(words[1]), words[2].toLongLong());
        // "acc-bench failed sign-in" has three words too, so it has just been stored as "failed"
        // with the value 0; this check then throws. It comes before the exit status check so that
        // the error names the stage, not merely status 2.
        if (words.size() >= 2 && words[0] == "acc-bench" && words[1] == "failed")
            throw std::runtime_error(QStringLiteral("%1: %2").arg(program, QString::fromLatin1(line)).toStdString());
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw std::runtime_error(QStringLiteral("%1 ended with status %2: %3")
                                     .arg(program)
                                     .arg(process.exitCode())
                                     .arg(QString::fromLocal8Bit(process.readAllStandardError().right(2000)))
                                     .toStdString());
    return reported;
}

// Throws on a missing key, since a default of 0 would pass for a measurement.
qint64 value(const QHash<QString, qint64> &reported, const char *key)
{
    const auto found = reported.constFind(QString::fromLatin1(key));
    if (found == reported.constEnd())
        throw std::runtime_error(std::string("a run did not report ") + key);
    return *found;
}

// Launched at 5,000,000,000 ns and reported at 5,120,000,000 ns gives 120.0 ms.
double msSinceLaunch(const QHash<QString, qint64> &reported, const char *key)
{
    return double(value(reported, key) - value(reported, "launched-ns")) / 1e6;
}

// The reported kilobytes are units of 1024 bytes, while the table's megabytes are 10^6 bytes:
// 58,594 becomes about 60.0 MB.
double megabytes(const QHash<QString, qint64> &reported, const char *key)
{
    return double(value(reported, key)) * 1024 / 1e6;
}

// The environment of a measured run: the bench's own, with a preferences
// folder of the run's own, so that nobody's own settings take part.
QProcessEnvironment runEnvironment(const QString &configDir)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configDir);
    // Hooks set in the bench's own environment would otherwise reach every child; callers insert
    // the one they want afterwards.
    environment.remove(QStringLiteral("ACC_BENCH_STARTUP"));
    environment.remove(QStringLiteral("ACC_BENCH_SIGNIN"));
    return environment;
}

// The folder is deleted with the returned object, so the caller has to hold it until its last run
// is over.
QTemporaryDir makeTemporaryDir()
{
    QTemporaryDir dir;
    if (!dir.isValid())
        throw std::runtime_error("cannot make a temporary folder");
    return dir;
}

// acc-standin with the demo data on a free loopback port, for as long as it lives.
class StandinProcess
{
public:
    // Waits for a complete line, so that a port is not read half-written, for at most 200 waits of
    // 50 ms, about 10 seconds. With no line, or one that is not a number, toInt() gives 0 and the
    // constructor throws; m_process is then destroyed, which kills the child.
    explicit StandinProcess(const QString &program)
    {
        m_process.start(program, {});
        for (int i = 0; i < 200 && !m_process.canReadLine(); ++i)
            m_process.waitForReadyRead(50);
        m_port = m_process.readLine().trimmed().toInt();
        if (m_port <= 0)
            throw std::runtime_error("the stand-in service did not start");
    }
    ~StandinProcess()
    {
        // The service runs until it is stopped from outside, so it is killed rather than waited
        // for.
        m_process.kill();
        m_process.waitForFinished();
    }
    int port() const { return m_port; }

private:
    QProcess m_process;
    int m_port = 0;
};

} // namespace

// One run of the program feeds four rows: the same two moments are set against the bare window and
// against the card window.
QList<AccBenchRow> accBenchStartup(const AccBenchPrograms &programs, const AccBenchOptions &options)
{
    const QTemporaryDir config = makeTemporaryDir();
    QProcessEnvironment environment = runEnvironment(config.path());
    environment.insert(QStringLiteral("ACC_BENCH_STARTUP"), QStringLiteral("1"));

    const QString ms = QStringLiteral("ms");
    AccBenchRow firstPaint{QStringLiteral("start-up: first paint"), ms, {}, {}, 150};
    AccBenchRow loginReady{QStringLiteral("start-up: login card ready"), ms, {}, {}, 150};
    AccBenchRow cardFirstPaint{QStringLiteral("start-up: first paint (same card)"), ms, {}, {}, std::nullopt, 1.1};
    AccBenchRow cardReady{QStringLiteral("start-up: login card ready (same card)"), ms, {}, {}, std::nullopt, 1.1};
    accBenchRotate(options,
                   {[&](bool timed) {
                        const auto reported = runReporting(programs.program, environment);
                        if (timed) {
                            for (AccBenchRow *row : {&firstPaint, &cardFirstPaint})
                                row->figure << msSinceLaunch(reported, "first-paint-ns");
                            for (AccBenchRow *row : {&loginReady, &cardReady})
                                row->figure << msSinceLaunch(reported, "login-ready-ns");
                        }
                    },
                    [&](bool timed) {
                        const auto reported = runReporting(programs.bareWindow, environment);
                        if (timed) {
                            firstPaint.baseline << msSinceLaunch(reported, "first-paint-ns");
                            // The bare window has no card to get ready, so its first paint is the
                            // baseline for this row as well.
                            loginReady.baseline << msSinceLaunch(reported, "first-paint-ns");
                        }
                    },
                    [&](bool timed) {
                        const auto reported = runReporting(programs.cardWindow, environment);
                        if (timed) {
                            cardFirstPaint.baseline << msSinceLaunch(reported, "first-paint-ns");
                            cardReady.baseline << msSinceLaunch(reported, "login-ready-ns");
                        }
                    }});
    return {firstPaint, loginReady, cardFirstPaint, cardReady};
}

QList<AccBenchRow> accBenchMemory(const AccBenchPrograms &programs, const AccBenchOptions &options)
{
    // Declared before the runs and destroyed after them, so one service answers every sign-in.
    const StandinProcess standin(programs.standin);
    const QTemporaryDir config = makeTemporaryDir();
    // QFile does not create missing folders. The path is where QSettings looks under
    // XDG_CONFIG_HOME for this organization and application name.
    QDir(config.path()).mkpath(QStringLiteral("Korvane"));
    QFile preferences(config.filePath(QStringLiteral("Korvane/Korvane Accounting.conf")));
    if (!preferences.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write the preferences of the memory runs");
    preferences.write(QStringLiteral("[General]\nkorvane_acc_api_base=http://127.0.0.1:%1\n").arg(standin.port()).toUtf8());
    // Flushes the text to disk before the first child reads it.
    preferences.close();

    const QProcessEnvironment bare = runEnvironment(config.path());
    QProcessEnvironment signIn = bare;
    // The probe splits this at the first colon into login and password.
    signIn.insert(QStringLiteral("ACC_BENCH_SIGNIN"), QStringLiteral("demo:demo1234"));

    const QString mb = QStringLiteral("MB");
    AccBenchRow rss{QStringLiteral("memory: VmRSS at sign-in"), mb, {}, {}, 60};
    AccBenchRow hwm{QStringLiteral("memory: VmHWM at sign-in"), mb, {}, {}, 60};
    AccBenchRow pagesRss{QStringLiteral("memory: VmRSS after ten pages"), mb, {}, {}, 150};
    AccBenchRow pagesHwm{QStringLiteral("memory: VmHWM after ten pages"), mb, {}, {}, 150};
    AccBenchRow cardRss{QStringLiteral("memory: VmRSS at sign-in (same card)"), mb, {}, {}, std::nullopt, 1.3};
    AccBenchRow cardHwm{QStringLiteral("memory: VmHWM at sign-in (same card)"), mb, {}, {}};
    qint64 pages = 0;
    accBenchRotate(options,
                   {[&](bool timed) {
                        const auto reported = runReporting(programs.program, signIn);
                        // Taken from untimed rounds too; the last run's count decides the row
                        // names below.
                        pages = value(reported, "pages");
                        if (timed) {
                            for (AccBenchRow *row : {&rss, &cardRss})
                                row->figure << megabytes(reported, "signed-in-rss-kb");
                            for (AccBenchRow *row : {&hwm, &cardHwm})
                                row->figure << megabytes(reported, "signed-in-hwm-kb");
                            pagesRss.figure << megabytes(reported, "pages-rss-kb");
                            pagesHwm.figure << megabytes(reported, "pages-hwm-kb");
                        }
                    },
                    [&](bool timed) {
                        const auto reported = runReporting(programs.bareWindow, bare);
                        if (timed) {
                            // The bare window reports its memory once, so one sample serves both
                            // the sign-in and the pages row.
                            for (AccBenchRow *row : {&rss, &pagesRss})
                                row->baseline << megabytes(reported, "window-rss-kb");
                            for (AccBenchRow *row : {&hwm, &pagesHwm})
                                row->baseline << megabytes(reported, "window-hwm-kb");
                        }
                    },
                    [&](bool timed) {
                        const auto reported = runReporting(programs.cardWindow, bare);
                        if (timed) {
                            cardRss.baseline << megabytes(reported, "card-rss-kb");
                            cardHwm.baseline << megabytes(reported, "card-hwm-kb");
                        }
                    }});
    // The probe visits fewer pages when the navigation offers fewer than ten; with 7, the rows
    // read "after 7 pages".
    if (pages != 10) {
        pagesRss.name = QStringLiteral("memory: VmRSS after %1 pages").arg(pages);
        pagesHwm.name = QStringLiteral("memory: VmHWM after %1 pages").arg(pages);
    }
    return {rss, hwm, cardRss, cardHwm, pagesRss, pagesHwm};
}
