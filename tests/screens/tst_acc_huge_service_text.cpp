#include "core/acc_json_coercion.h"
#include "core/acc_text_limits.h"
#include "l10n/acc_locale_controller.h"
#include "printing/acc_pdf_reading.h"
#include "printing/acc_purchase_printer.h"
#include "screens/acc_app_update_gate.h"
#include "screens/acc_shell_screen.h"
#include "screens/modules/suppliers/acc_suppliers_page.h"
#include "services/acc_api.h"
#include "support/acc_page_bench.h"
#include "support/acc_service_bench.h"
#include "support/acc_test_runner.h"
#include "theme/acc_theme.h"
#include "widgets/acc_data_table.h"
#include "widgets/acc_elided_label.h"
#include "widgets/acc_program_look.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <memory>

// A service answer with megabytes in one text: the window keeps turning its
// event loop and repaints within a second of the answer, and what it shows of
// the text ends with "…".
class TstAccHugeServiceText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void shownCut_data();
    void shownCut();
    void printedCut();
};

namespace {

// About five megabytes of UTF-8: Arabic letters take two bytes each.
QString hugeText()
{
    static const QString text = QStringLiteral("مطعم ").repeated(5 * 1024 * 1024 / 9);
    return text;
}

std::string hugeUtf8()
{
    return hugeText().toStdString();
}

// The longest time the interface thread went without turning its event loop
// while the beat ran (a timer that should fire every 10 ms).
class Beat
{
public:
    Beat()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
        m_clock.start();
        m_timer.start();
    }
    qint64 longestMs()
    {
        tick();
        return m_longest;
    }

private:
    void tick()
    {
        const qint64 now = m_clock.elapsed();
        m_longest = std::max(m_longest, now - m_last);
        m_last = now;
    }
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

AccJson bootWithName(const std::string &name)
{
    return {{"restaurant", {{"id", 1}, {"name", name}}},
            {"actor", {{"id", 1}, {"name", "Sara"}, {"permissions", {"acc.manage"}}}},
            {"permissions", {"acc.manage"}},
            {"summary", {{"items", 1}, {"warehouses", 1}, {"suppliers", 1}, {"stock_lines", 1}}}};
}

AccJson updateWithVersion(const std::string &version)
{
    return {{"update_available", true}, {"phase", "grace"},  {"latest_version", version},
            {"download_url", "https://downloads.example.com/setup.exe"}, {"seconds_remaining", 3600}};
}

// The texts a window shows in its labels and table cells.
QStringList shownTexts(const QWidget *window)
{
    QStringList texts;
    for (const AccElidedLabel *label : window->findChildren<AccElidedLabel *>())
        texts << label->text();
    for (const QLabel *label : window->findChildren<QLabel *>())
        texts << label->text();
    for (const AccDataTable *table : window->findChildren<AccDataTable *>()) {
        for (int row = 0; row < table->rowCount(); ++row) {
            for (int column = 0; column < table->columnCount(); ++column)
                texts << table->cellAt(row, column).text;
        }
    }
    return texts;
}

// The one shown text that holds the start of the huge text.
QString shownHugeText(const QWidget *window)
{
    const QString start = hugeText().left(20);
    for (const QString &text : shownTexts(window)) {
        if (text.contains(start))
            return text;
    }
    return QString();
}

} // namespace

void TstAccHugeServiceText::initTestCase()
{
    accApplyProgramLook(qApp);
}

void TstAccHugeServiceText::init()
{
    AccLocaleController::instance()->setLocale(AccLocale::ar);
}

void TstAccHugeServiceText::shownCut_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<int>("page"); // 0: the shell and its dashboard, 1: the suppliers page

    QTest::newRow("restaurant name in the boot summary") << QByteArray("/api/v1/accounting/bootstrap") << 0;
    QTest::newRow("latest version in the update check") << QByteArray("/api/v1/app-updates/check") << 0;
    QTest::newRow("supplier name in a list row") << QByteArray() << 1;
}

namespace {

// Opens the page of `page` (0: the shell and its dashboard, 1: the suppliers
// page) with about five megabytes of text in the answer to `path`: under the
// key the page shows, or with `shown` false under a key it ignores. Returns
// the longest time the interface thread went without turning its event loop,
// from the start until the answer is shown and the window painted, and leaves
// the start of the huge text as the window shows it in `text` and, when asked,
// the time a new layout and paint of the window then takes in `repaintMs`.
qint64 openWithHugeText(const QByteArray &path, int page, bool shown, QString *text, qint64 *repaintMs = nullptr)
{
    AccPageBench bench(AccServiceBenchOptions{.demo = true}, QSize(1280, 800));
    AccStandin &standin = bench.standin();
    const std::string huge = hugeUtf8();
    const auto padded = [&](AccJson value) {
        if (!shown)
            value["padding"] = huge;
        return value;
    };
    if (path.endsWith("bootstrap"))
        standin.scriptJson("GET", path, padded(bootWithName(shown ? huge : "Diwan")));
    else if (path.endsWith("check"))
        standin.scriptJson("GET", path, padded(updateWithVersion(shown ? huge : "9.0.0")));
    else
        standin.collection("suppliers").insert(padded({{"name", shown ? huge : "Padded"}, {"code", "HUGE"}, {"balance", 0}}));

    Beat beat;
    QWidget *window = nullptr;
    std::unique_ptr<AccShellScreen> shell;
    if (page == 0) {
        shell = std::make_unique<AccShellScreen>(bench.api(), *AccLocaleController::instance(), QStringLiteral("Diwan"),
                                                 QStringList{QStringLiteral("acc.manage")});
        shell->resize(1280, 800);
        shell->show();
        window = shell.get();
    } else {
        window = bench.host(new AccSuppliersPage(AccRepositories::load(bench.api())));
    }
    if (!bench.settle())
        return -1;
    if (shown && !accWaitUntil([window] { return !shownHugeText(window).isEmpty(); }, 10000))
        return -1;
    window->window()->grab();
    *text = shown ? shownHugeText(window) : QString();
    if (repaintMs) {
        // A new layout and paint of the whole window once the text is shown.
        QElapsedTimer repaint;
        repaint.start();
        window->window()->resize(window->window()->size() - QSize(1, 1));
        window->window()->grab();
        *repaintMs = repaint.elapsed();
    }
    return beat.longestMs();
}

} // namespace

void TstAccHugeServiceText::shownCut()
{
    QFETCH(QByteArray, path);
    QFETCH(int, page);

    // Reading five megabytes takes its time whether the text is shown or not;
    // showing it adds little (uncut, it froze the window for minutes). Each
    // way is timed twice, in turn, and the shorter time counts; the sanitiser
    // build on a busy machine still swings by a second or more, so the margin
    // is two seconds or twice the reading, whichever is longer.
    qint64 reading = -1;
    qint64 showing = -1;
    QString text;
    for (int round = 0; round < 2; ++round) {
        QString ignored;
        const qint64 read = openWithHugeText(path, page, false, &ignored);
        QVERIFY(read >= 0);
        qint64 repaintMs = -1;
        const qint64 shown = openWithHugeText(path, page, true, &text, &repaintMs);
        QVERIFY(shown >= 0);
        // Uncut, a repaint took minutes; the sanitiser build on a machine
        // busy with other builds took up to two seconds.
        QVERIFY2(repaintMs < 5000, qPrintable(QString::number(repaintMs)));
        reading = round == 0 ? read : std::min(reading, read);
        showing = round == 0 ? shown : std::min(showing, shown);
    }
    QVERIFY2(showing - reading < std::max<qint64>(2000, 2 * reading), qPrintable(QStringLiteral("%1 ms, against %2 ms with the text not shown")
                                                      .arg(showing)
                                                      .arg(reading)));

    // The text around it (the dashboard's subtitle, the update's sentence) may
    // go on after the cut value.
    QVERIFY(text.contains(QChar(0x2026)));
    QVERIFY(accCharacterCount(text) <= kAccShownNoteCharacters + 200);
}

void TstAccHugeServiceText::printedCut()
{
    const AccJson record = {{"id", 57}, {"invoice_no", "PUR-57"}, {"invoice_date", "2026-06-01"},
                            {"notes", hugeUtf8()}, {"lines", AccJson::array()}};
    const AccJsonObject &invoice = record.get_ref<const AccJsonObject &>();
    QElapsedTimer clock;
    clock.start();
    const AccPreviewJob job = AccPurchasePrinter::invoiceJob(AccLocale::ar, QStringLiteral("Sara"), invoice,
                                                                QStringLiteral("Diwan"));
    const AccPdfLayout layout = job.document().layout();
    const QByteArray pdf = job.pdf();
    // Uncut, the layout of the notes alone took minutes; cut, the whole
    // document takes about a second in the sanitiser build under the load of
    // the whole suite.
    QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(!pdf.isEmpty());
    const QString notes = accPdfTaggedText(layout, QStringLiteral("notes")).section(QLatin1Char('|'), 0, 0);
    QVERIFY(notes.endsWith(QChar(0x2026)));
    QVERIFY(accCharacterCount(notes) <= kAccShownNoteCharacters + 1);
}

QTEST_MAIN(TstAccHugeServiceText)
#include "tst_acc_huge_service_text.moc"
