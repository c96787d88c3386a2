#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QtTest>

// Tests wait on what they mean (QTRY_*, a signal spy, the stand-in idle, the
// event loop drained, an animation or a timer of the program done), never on
// time: a fixed wait is too short on a slow machine and wasted on a fast one,
// and a wait that proves something does not happen proves nothing when the
// machine was slow. This check finds the fixed waits in the tests.

namespace TstAccFixedWaits {

// A wait for a span of time: QTest::qWait(...) (not qWaitFor, qWaitForWindow...),
// QTest::qSleep, QThread::sleep/msleep/usleep, std::this_thread::sleep_for/until,
// and the C library's sleep, usleep and nanosleep.
const QRegularExpression &fixedWait()
{
    static const QRegularExpression wait(QStringLiteral(
        R"(\bqWait\s*\(|\bqSleep\s*\(|\b(?:msleep|usleep|nanosleep|sleep_for|sleep_until)\s*\(|(?<![\w.>:])sleep\s*\(|::sleep\s*\()"));
    return wait;
}

// `text` without its comments and the contents of its string and character
// literals, line breaks kept (so that a line number still holds).
QString code(const QString &text)
{
    QString out;
    out.reserve(text.size());
    enum class In { code, lineComment, blockComment, string, character } in = In::code;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const QChar next = i + 1 < text.size() ? text.at(i + 1) : QChar();
        switch (in) {
        case In::code:
            if (c == u'/' && next == u'/') {
                in = In::lineComment;
                ++i;
            } else if (c == u'/' && next == u'*') {
                in = In::blockComment;
                ++i;
            } else if (c == u'"' && i > 0 && text.at(i - 1) == u'R') {
                // A raw string: R"delimiter( ... )delimiter".
                const qsizetype open = text.indexOf(u'(', i);
                const QString end = u')' + text.mid(i + 1, open - i - 1) + u'"';
                const qsizetype close = open < 0 ? -1 : text.indexOf(end, open);
                const qsizetype last = close < 0 ? text.size() - 1 : close + end.size() - 1;
                out += QStringLiteral("\"\"");
                out += QString(text.mid(i, last - i + 1).count(u'\n'), u'\n');
                i = last;
            } else {
                if (c == u'"')
                    in = In::string;
                else if (c == u'\'')
                    in = In::character;
                out += c;
            }
            break;
        case In::lineComment:
            if (c == u'\n') {
                in = In::code;
                out += c;
            }
            break;
        case In::blockComment:
            if (c == u'*' && next == u'/') {
                in = In::code;
                ++i;
            } else if (c == u'\n') {
                out += c;
            }
            break;
        case In::string:
        case In::character:
            if (c == u'\\') {
                ++i;
            } else if ((in == In::string && c == u'"') || (in == In::character && c == u'\'')) {
                in = In::code;
                out += c;
            } else if (c == u'\n') {
                out += c;
            }
            break;
        }
    }
    return out;
}

// The lines of `text` that wait for a fixed time, as "<line>: <text>".
QStringList waitsIn(const QString &text)
{
    QStringList found;
    const QStringList lines = text.split(u'\n');
    const QStringList stripped = code(text).split(u'\n');
    for (qsizetype i = 0; i < stripped.size() && i < lines.size(); ++i) {
        if (stripped.at(i).contains(fixedWait()))
            found << QStringLiteral("%1: %2").arg(i + 1).arg(lines.at(i).trimmed());
    }
    return found;
}

// Waits that are still here by intent, as "<file from tests/>: <the line's
// text>", each with the reason. None is: time is the subject of no test that
// sleeps. An entry whose wait is gone fails the check.
const QStringList &allowed()
{
    static const QStringList all;
    return all;
}

} // namespace TstAccFixedWaits

using namespace TstAccFixedWaits;

class TstAccFixedWaitsCheck : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void findsFixedWaits_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("waits");
        QTest::newRow("qWait of a number") << "    QTest::qWait(50);" << true;
        QTest::newRow("qWait of a sum") << "QTest::qWait(AccFilterChip::animationMs + 100);" << true;
        QTest::newRow("qWait spaced") << "QTest::qWait (wait);" << true;
        QTest::newRow("qSleep") << "QTest::qSleep(10);" << true;
        QTest::newRow("thread msleep") << "QThread::msleep(5);" << true;
        QTest::newRow("thread sleep") << "QThread::sleep(1);" << true;
        QTest::newRow("sleep_for") << "std::this_thread::sleep_for(std::chrono::milliseconds(5));" << true;
        QTest::newRow("sleep_until") << "std::this_thread::sleep_until(then);" << true;
        QTest::newRow("C usleep") << "usleep(1000);" << true;
        QTest::newRow("C sleep") << "  sleep(1);" << true;
        QTest::newRow("window exposed") << "QVERIFY(QTest::qWaitForWindowExposed(window));" << false;
        QTest::newRow("qWaitFor") << "return QTest::qWaitFor([focus] { return focus->hasFocus(); });" << false;
        QTest::newRow("QTRY") << "QTRY_VERIFY(!page->isLoading());" << false;
        QTest::newRow("spy wait") << "QVERIFY(taps.wait());" << false;
        QTest::newRow("a name ending in sleep") << "page->onSleep(1); noSleep(2); x.sleep(3);" << false;
        QTest::newRow("in a comment") << "accDrainEvents(); // not QTest::qWait(50)" << false;
        QTest::newRow("in a block comment") << "/* QTest::qWait(50);\n msleep(3); */ settle();" << false;
        QTest::newRow("in a string") << "const char *rule = \"QTest::qWait(50)\"; QCOMPARE(a, '\"');" << false;
        QTest::newRow("in a raw string") << "auto j = R\"x(\"a\" QTest::qWait(5) )\" )x\"; j += 1;" << false;
        QTest::newRow("after a raw string") << "R\"(\"x\")\"; msleep(5);" << true;
        QTest::newRow("after a string") << "name(\"x\\\"y\"); QTest::qWait(1);" << true;
    }
    void findsFixedWaits()
    {
        QFETCH(QString, text);
        QFETCH(bool, waits);
        QCOMPARE(!waitsIn(text).isEmpty(), waits);
    }

    void linesAreNumbered()
    {
        const QString text = QStringLiteral("/* a\n b */\nint x;\n  QTest::qWait(5);\n");
        QCOMPARE(waitsIn(text), QStringList{QStringLiteral("4: QTest::qWait(5);")});
    }

    void testsHaveNoFixedWaits()
    {
        const QString root = qEnvironmentVariable("ACC_TESTS_DIR");
        QVERIFY2(QFileInfo(root + QStringLiteral("/support/acc_test_runner.h")).exists(),
                 "ACC_TESTS_DIR does not name the tests folder");
        const QDir base(root);
        QStringList found; // "<file>: <text>", as the allowed are written
        QStringList unexpected; // "<file>:<line>: <text>"
        QDirIterator files(root, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString file = base.relativeFilePath(files.next());
            QFile source(files.filePath());
            QVERIFY2(source.open(QIODevice::ReadOnly), qPrintable(file));
            for (const QString &wait : waitsIn(QString::fromUtf8(source.readAll()))) {
                found << file + QStringLiteral(": ") + wait.section(QStringLiteral(": "), 1);
                if (!allowed().contains(found.constLast()))
                    unexpected << file + QLatin1Char(':') + wait;
            }
        }
        QStringList gone;
        for (const QString &entry : allowed())
            if (!found.contains(entry))
                gone << entry;
        QVERIFY2(unexpected.isEmpty(), qPrintable(QStringLiteral("fixed waits in tests (wait on a condition instead: "
                                                                 "QTRY_*, a signal spy, bench.idle(), "
                                                                 "accDrainEvents(), accLookSettled()):\n")
                                                  + unexpected.join(u'\n')));
        QVERIFY2(gone.isEmpty(), qPrintable(QStringLiteral("allowed waits that are gone: take them off the list:\n")
                                            + gone.join(u'\n')));
    }
};

QTEST_GUILESS_MAIN(TstAccFixedWaitsCheck)
#include "tst_acc_fixed_waits.moc"
