#include "screens/modules/pos/acc_pos_sales_page.h"

#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "screens/modules/pos/acc_pos_shift_detail_page.h"
#include "screens/modules/pos/acc_pos_values.h"
#include "support/acc_page_bench.h"
#include "support/acc_page_test.h"
#include "support/acc_pixels.h"
#include "support/acc_scripted_file_dialogs.h"
#include "support/acc_scripted_questions.h"
#include "support/acc_settle.h"
#include "support/acc_standin.h"
#include "support/acc_table_clicks.h"
#include "support/acc_test_runner.h"
#include "theme/acc_theme.h"
#include "widgets/acc_busy_button.h"
#include "widgets/acc_data_table.h"
#include "widgets/acc_date_field.h"
#include "widgets/acc_excel_button.h"
#include "widgets/acc_list_page.h"
#include "widgets/acc_page_layout.h"
#include "widgets/acc_program_look.h"
#include "widgets/acc_stat_chip.h"
#include "widgets/acc_table_cell.h"
#include "widgets/acc_table_cell_painter.h"

#include <QPoint>
#include <QPushButton>
#include <QRect>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWidget>
#include <QtTest>

#include <memory>

namespace {

// Path used when scripting replies; posts are scripted on this path plus "/post". The request
// lines compared in the tests are spelled out in full instead, so a wrong path cannot match
// itself.
const QByteArray kList = "/api/v1/accounting/pos-sales";
// The request the page makes for its default period. Both dates equal the day init gives the
// bench, so changing that day means changing this line too.
const QString kToday = QStringLiteral("GET /api/v1/accounting/pos-sales?status=all&from=2025-03-05&to=2025-03-05");

// Removes the direction isolates U+2066 to U+2069 and the left-to-right mark U+200E. They are
// invisible but count in a string comparison, so without this a cell that looks right would differ
// from the expected text.
QString plain(QString text)
{
    for (const QChar mark : {QChar(0x2066), QChar(0x2067), QChar(0x2068), QChar(0x2069), QChar(0x200E)})
        text.remove(mark);
    return text;
}

// Builds one shift whose figures agree with each other: the order count is pending plus posted,
// and each total is its count times 1000. For example, 1 pending and 1 posted give 2 orders, 1000
// pending and 1000 posted.
AccJson shiftRow(const char *date, int pending, int posted, const char *start = "08:00", const char *end = "22:00")
{
    return {{"shift_date", date},       {"pos_shift_start", start}, {"pos_shift_end", end},
            {"pending_count", pending}, {"posted_count", posted},   {"order_count", pending + posted},
            {"cash_count", pending},    {"pending_total", pending * 1000}, {"posted_total", posted * 1000}};
}

} // namespace

// The shifts of a period against the stand-in: the period and its checks,
// the cells, posting one, some or all, selection, export and the detail.
class TstAccPosSalesPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this once before the first test, so each page is built with the program's look
    // already applied; the tests that compare positions and button widths measure that look.
    void initTestCase() { accApplyProgramLook(qApp); }
    void init();
    void cleanup();
    void periodIsCheckedBeforeItIsSent();
    void emptyPeriod();
    void cells_data();
    void cells();
    void hours();
    void postingOneShift();
    void postingAllInThePeriod();
    void batchThatPostsNothingKeepsTheSelection();
    void onlyALonePostSpins();
    void selectionFollowsTheLoads();
    void tableStaysPutWhileTicking_data();
    void tableStaysPutWhileTicking();
    void exporting();
    void detailInPlace();
    void pictures_data();
    void pictures();

private:
    // Builds the page, hosts it in a window of the given size and returns once its first load has
    // ended. The default size serves the tests that do not measure layout.
    AccPosSalesPage *makePage(QSize window = {1280, 800});
    QStringList requests() { return accRequestLines(*m_bench); }
    QString message() { return accSnackText(*m_bench); }
    AccDataTable *table() { return m_page->list()->table(); }
    // Text of a cell without its direction marks. Columns are counted as shown, so in selection
    // mode the check box column in front moves the others up by one.
    QString cellText(int row, int column) { return plain(table()->cellAt(row, column).text); }
    // Replaces the stored shifts. A page that is already open keeps its rows until it loads again.
    void useShifts(const QList<AccJson> &shifts);

    std::unique_ptr<AccPageBench> m_bench;
    std::unique_ptr<AccScriptedQuestions> m_questions;
    // Set by makePage and cleared in cleanup, which does not delete the page. It is still null
    // while the page's constructor runs.
    AccPosSalesPage *m_page = nullptr;
    // Each value the page passed to its open/closed callback, in order: true when a detail opens,
    // false when it closes.
    QList<bool> m_told;
    // One entry beside each in m_told: whether the detail was already there when the page reported
    // true. It stays false when the callback comes first.
    QList<bool> m_detailShownWhenTold;
    QList<AccJson> m_demo; // the demo's shifts, dated from the real calendar
};

void TstAccPosSalesPage::init()
{
    // The fixed time makes "today" 2025-03-05 for the page, and 14:20 ends up in the suggested
    // export name.
    m_bench = accStartPageTest(QDateTime(QDate(2025, 3, 5), QTime(14, 20)));
    m_questions = std::make_unique<AccScriptedQuestions>();
    m_told.clear();
    m_detailShownWhenTold.clear();
    m_demo.clear();
    for (const AccJson &shift : m_bench->standin().collection("pos_shifts").rows())
        m_demo.append(shift);
    // The shifts of March 2025: the 3rd, 1st and 2nd pending, the 4th posted.
    useShifts({shiftRow("2025-03-03", 2, 0), shiftRow("2025-03-01", 1, 1), shiftRow("2025-03-02", 3, 0),
               shiftRow("2025-03-04", 0, 5)});
}

void TstAccPosSalesPage::cleanup()
{
    if (m_bench) {
        // Replies still held back are let go first, because the bench cannot settle while a
        // request waits for its answer.
        m_bench->standin().releaseHeld();
        QVERIFY(m_bench->settle());
    }
    // Cleared before the bench ends, so the callback that comes from the page's destructor finds
    // no stale pointer here.
    m_page = nullptr;
    m_questions.reset();
    accEndPageTest(m_bench);
}

// Empties the collection and inserts the given shifts in order; an empty list leaves the service
// with no shifts at all.
void TstAccPosSalesPage::useShifts(const QList<AccJson> &shifts)
{
    AccStandinCollection &stored = m_bench->standin().collection("pos_shifts");
    stored.rows().clear();
    for (const AccJson &shift : shifts)
        stored.insert(shift);
}

AccPosSalesPage *TstAccPosSalesPage::makePage(QSize window)
{
    // Resized before the page is hosted, so the first layout already has the tested width.
    m_bench->window()->resize(window);
    m_page = m_bench->host(new AccPosSalesPage(AccRepositories::load(m_bench->api()),
                                               AccFormOpenCallback([this](bool open, const QString &) {
                                                   // The detail is looked up only when open is true. On
                                                   // false the page may be in the middle of its
                                                   // destruction, and the short circuit keeps it from
                                                   // being touched; the m_page test covers a call made
                                                   // before host has returned.
                                                   m_told.append(open);
                                                   // (false also comes from the page's destructor)
                                                   m_detailShownWhenTold.append(open && m_page && m_page->detail());
                                               })));
    // Only warns, since the QVERIFY macros return without a value and cannot be used in a function
    // that returns the page.
    if (!m_bench->settle())
        qWarning("the first load did not end");
    return m_page;
}

// Today in both fields and in the first request; a blank from-date sends no
// "from"; a text that is no date sends nothing; "2025-3-1" goes as a date.
void TstAccPosSalesPage::periodIsCheckedBeforeItIsSent()
{
    makePage();
    QCOMPARE(m_page->fromField()->text(), QStringLiteral("2025-03-05"));
    QCOMPARE(m_page->toField()->text(), QStringLiteral("2025-03-05"));
    QCOMPARE(requests(), QStringList{kToday});

    m_bench->standin().clearRequests();
    m_page->fromField()->setText(QString());
    // A date without leading zeros is accepted, sent as 2025-03-03 and written back to the field
    // in that form.
    m_page->toField()->setText(QStringLiteral("2025-3-3"));
    QTest::mouseClick(m_page->applyButton(), Qt::LeftButton);
    QVERIFY(m_bench->settle());
    QCOMPARE(requests(), QStringList{"GET /api/v1/accounting/pos-sales?status=all&to=2025-03-03"});
    QCOMPARE(m_page->toField()->text(), QStringLiteral("2025-03-03"));
    // With no lower bound, the shifts up to the 3rd come back: the 1st, 2nd and 3rd. The one of
    // the 4th falls outside.
    QCOMPARE(m_page->shifts().size(), 3);

    m_bench->standin().clearRequests();
    // Well formed but not a day in the calendar. Both Apply and the export must refuse it, and the
    // three shifts loaded before stay in the list.
    m_page->fromField()->setText(QStringLiteral("2025-02-30"));
    QTest::mouseClick(m_page->applyButton(), Qt::LeftButton);
    accRunTask(m_page->exportExcel());
    QVERIFY(m_bench->settle());
    QVERIFY(requests().isEmpty());
    QCOMPARE(message(), accT(QStringLiteral("common.dateInvalid")));
    QCOMPARE(m_page->shifts().size(), 3);

    // The month runs from its first day to today, not to its last day, and replaces the bad text
    // left in the from field.
    QTest::mouseClick(m_page->monthButton(), Qt::LeftButton);
    QVERIFY(m_bench->settle());
    QCOMPARE(requests(), QStringList{"GET /api/v1/accounting/pos-sales?status=all&from=2025-03-01&to=2025-03-05"});
    QTest::mouseClick(m_page->todayButton(), Qt::LeftButton);
    QVERIFY(m_bench->settle());
    QCOMPARE(requests().last(), kToday);
}

void TstAccPosSalesPage::emptyPeriod()
{
    useShifts({});
    makePage();
    QCOMPARE(table()->rowCount(), 0);
    QCOMPARE(table()->emptyText(), accT(QStringLiteral("posSales.emptyPeriod")));
    // Export and Post all need something to work on, while Select stays available even with no
    // rows.
    QVERIFY(!m_page->exportButton()->isEnabled());
    QVERIFY(!m_page->postAllButton()->isEnabled());
    QVERIFY(m_page->selectButton()->isEnabled());
}

// Each row is one shift as the service might send it, with the status, colour, Post action and
// pending amount it must give. Counts decide the status and whether the shift can be posted; the
// amount is worked out apart from them.
void TstAccPosSalesPage::cells_data()
{
    QTest::addColumn<QByteArray>("shift");
    QTest::addColumn<QString>("status");
    QTest::addColumn<quint32>("color");
    QTest::addColumn<bool>("postable");
    QTest::addColumn<QString>("pending");
    QTest::newRow("posted") << QByteArray(R"({"pending_count": 0, "posted_count": 3})") << "Posted"
                            << quint32(accPosGreen) << false << "—";
    // A shift without any invoices counts as Pending, yet offers no Post because nothing is
    // pending.
    QTest::newRow("none either way") << QByteArray(R"({"pending_count": 0, "posted_count": 0})") << "Pending"
                                     << quint32(accPosAmber) << false << "—";
    QTest::newRow("partial") << QByteArray(R"({"pending_count": 2, "posted_count": 3, "pending_total": 1500})")
                             << "Partially posted" << quint32(accPosBlue) << true << "1,500 د.ع";
    // A count sent as text is read as a number, so "4" makes the shift postable. The zero total
    // still shows as a dash, which shows that the amount does not decide whether Post is offered.
    QTest::newRow("count as text") << QByteArray(R"({"pending_count": "4", "posted_count": 0, "pending_total": 0})")
                                   << "Pending" << quint32(accPosAmber) << true << "—";
    // "x" is treated as 0 pending, and with 1 posted the shift reads as Posted.
    QTest::newRow("count unreadable") << QByteArray(R"({"pending_count": "x", "posted_count": 1})") << "Posted"
                                      << quint32(accPosGreen) << false << "—";
    // A negative pending count is neither postable nor taken as fully posted: the status stays
    // Pending even with 1 invoice posted.
    QTest::newRow("negative count") << QByteArray(R"({"pending_count": -2, "posted_count": 1})") << "Pending"
                                    << quint32(accPosAmber) << false << "—";
    // When amounts per currency are present, the total of 99 is ignored. Each amount is shown in
    // its own currency in the order received, whether it came as text or as a number.
    QTest::newRow("rows win over the total")
        << QByteArray(R"({"pending_count": 1, "pending_total": 99,
                          "pending_by_currency": [{"currency_code": "USD", "amount": "12.5"}, {"currency_code": "IQD", "amount": 3000}]})")
        << "Pending" << quint32(accPosAmber) << true << "$12.5 · 3,000 د.ع";
}

void TstAccPosSalesPage::cells()
{
    QFETCH(QByteArray, shift);
    QFETCH(QString, status);
    QFETCH(quint32, color);
    QFETCH(bool, postable);
    QFETCH(QString, pending);
    AccJson row = AccJson::parse(shift.constData());
    row["shift_date"] = "2025-03-05";
    // The reply is scripted so that the odd values reach the page just as written, and it must be
    // in place before makePage starts the first load.
    m_bench->standin().scriptJson("GET", kList, {{"shifts", {row}}});
    makePage();
    QCOMPARE(cellText(0, 0), QStringLiteral("1"));
    QCOMPARE(cellText(0, 1), QStringLiteral("2025-03-05"));
    QCOMPARE(cellText(0, 3), status);
    QCOMPARE(table()->cellAt(0, 3).color, QRgb(color));
    QCOMPARE(cellText(0, 4), QStringLiteral("0")); // no "order_count"
    QCOMPARE(cellText(0, 6), pending);
    // A shift that can be posted has a button in the last column; the others have a plain dash
    // there.
    QCOMPARE(table()->cellAt(0, 8).kind, postable ? AccCellKind::actions : AccCellKind::text);
    if (!postable)
        QCOMPARE(cellText(0, 8), QStringLiteral("—"));
    QCOMPARE(m_page->postAllButton()->isEnabled(), postable);
    // Selection mode puts a check box column in front, which moves the actions from column 8 to
    // column 9. The box is enabled only for a shift that could be posted.
    m_page->toggleSelectionMode();
    QCOMPARE(table()->cellAt(0, 0).kind, AccCellKind::checkBox);
    QCOMPARE(table()->cellAt(0, 0).enabled, postable);
    QCOMPARE(m_page->actionsColumn(), 9);
}

void TstAccPosSalesPage::hours()
{
    useShifts({shiftRow("2025-03-05", 1, 0, "08:05", "23:30"),
               AccJson{{"shift_date", "2025-03-04"}, {"pending_count", 1}}});
    m_page = makePage();
    // The period opens on today alone, so it is widened to take in the shift of the 4th.
    m_page->fromField()->setText(QStringLiteral("2025-03-01"));
    m_page->load();
    QVERIFY(m_bench->settle());
    QCOMPARE(cellText(0, 2), QStringLiteral("8:05 AM — 11:30 PM"));
    QCOMPARE(cellText(1, 2), QStringLiteral("— — —"));
    // No load follows the change of language: the rows already in the table must give the hours in
    // the new one.
    AccLocaleController::instance()->setLocale(AccLocale::ar);
    QCOMPARE(cellText(0, 2), QStringLiteral("8:05 ص — 11:30 م"));
}

// The question names the count and the hours; the body holds the date
// alone; the service's text shows and the period loads again.
void TstAccPosSalesPage::postingOneShift()
{
    useShifts({shiftRow("2025-03-05", 2, 1, "08:05", "23:30")});
    makePage();
    m_bench->standin().clearRequests();
    // Answer 0 declines the question, and nothing may be sent; answer 1 further down confirms it.
    m_questions->answer(0);
    const AccJsonObject shift = *m_page->list()->rowAt<AccJsonObject>(0);
    accRunTask(m_page->postShift(shift));
    // The question counts the 2 pending invoices, not the 3 orders of the shift, and writes 08:05
    // and 23:30 on a 12-hour clock.
    QCOMPARE(m_questions->asked().first().text,
             QStringLiteral("Post 2 invoices for shift 2025-03-05 (8:05 AM — 11:30 PM) to cash?"));
    QVERIFY(requests().isEmpty());

    m_questions->answer(1);
    // This time the post starts from a real click on the middle of the actions cell, so the button
    // itself is tested and not just the task behind it.
    QTest::mouseClick(table()->viewport(), Qt::LeftButton, {},
                      table()->visualRect(table()->model()->index(0, m_page->actionsColumn())).center());
    QVERIFY(accWaitUntil([this] { return !m_page->isPosting(); }));
    QVERIFY(m_bench->settle());
    QCOMPARE(requests(), (QStringList{"POST /api/v1/accounting/pos-sales/post", kToday}));
    QCOMPARE(m_bench->standin().requests().first().json(), AccJson({{"date", "2025-03-05"}}));
    QCOMPARE(message(), QStringLiteral("تم ترحيل 2 فاتورة إلى الصندوق"));
    QCOMPARE(cellText(0, 3), QStringLiteral("Posted"));
    QCOMPARE(cellText(0, m_page->actionsColumn()), QStringLiteral("—"));
    QVERIFY(m_page->postingDate().isEmpty());
    // Posted already: told, nothing asked or sent.
    m_questions->clearAsked();
    m_bench->standin().clearRequests();
    // The row is read again because the reload replaced it; it now has no pending invoices.
    accRunTask(m_page->postShift(*m_page->list()->rowAt<AccJsonObject>(0)));
    QVERIFY(m_questions->asked().isEmpty());
    QVERIFY(requests().isEmpty());
    QCOMPARE(message(), accT(QStringLiteral("posSales.alreadyPosted")));
}

void TstAccPosSalesPage::postingAllInThePeriod()
{
    makePage();
    m_page->fromField()->setText(QStringLiteral("2025-03-01"));
    m_page->load();
    QVERIFY(m_bench->settle());
    m_bench->standin().clearRequests();
    // The scripted count is 6 invoices, but the message below says 3 shifts: the page counts the
    // dates it sent, not the invoices in the reply.
    m_bench->standin().scriptJson("POST", kList + "/post", {{"posted_count", 6}});
    accRunTask(m_page->postAllInPeriod());
    QCOMPARE(m_questions->asked().first().title, QStringLiteral("Post all"));
    QCOMPARE(m_questions->asked().first().text,
             QStringLiteral("Post 6 invoices from 3 shifts in the selected period to cash?"));
    QVERIFY(m_bench->settle());
    QCOMPARE(requests().first(), QStringLiteral("POST /api/v1/accounting/pos-sales/post"));
    // The dates go out in calendar order although the table lists the 3rd first, and the posted
    // shift of the 4th is left out.
    QCOMPARE(m_bench->standin().requests().first().json(),
             AccJson({{"dates", {"2025-03-01", "2025-03-02", "2025-03-03"}}}));
    QCOMPARE(message(), QStringLiteral("Posted 3 shifts to cash"));
    QCOMPARE(requests().size(), 2); // and the period again

    // A refusal shows its text, whatever it is.
    m_bench->standin().script("POST", kList + "/post", AccStandinReply::message(422, QStringLiteral("الفترة مقفلة")));
    accRunTask(m_page->postAllInPeriod());
    QCOMPARE(message(), QStringLiteral("الفترة مقفلة"));
    // With the service stopped there is no text of its own to show. The page must still give a
    // message, and one that differs from the refusal before it.
    m_bench->standin().stop();
    accRunTask(m_page->postAllInPeriod());
    QVERIFY(!message().isEmpty() && message() != QStringLiteral("الفترة مقفلة"));
    // A failed post has to end the posting state too, or the buttons would stay disabled.
    QVERIFY(!m_page->isPosting());
    QVERIFY(m_page->postAllButton()->isEnabled());
}

void TstAccPosSalesPage::batchThatPostsNothingKeepsTheSelection()
{
    makePage();
    m_page->fromField()->setText(QStringLiteral("2025-03-01"));
    m_page->load();
    QVERIFY(m_bench->settle());
    m_page->toggleSelectionMode();
    QVERIFY(accClickTableRow(table(), 0)); // the 3rd
    QVERIFY(accClickTableRow(table(), 3)); // the 4th, posted: not chosen
    QCOMPARE(m_page->selectedDates(), QStringList{"2025-03-03"});
    QVERIFY(m_page->postSelectedButton()->isVisible());
    QCOMPARE(m_page->postSelectedButton()->text(), QStringLiteral("Post selected (1)"));
    m_bench->standin().clearRequests();
    // A successful reply with a count of 0 is not a completed post: its message shows, the period
    // is not loaded again and the choice stays for another try.
    m_bench->standin().scriptJson("POST", kList + "/post", {{"posted_count", 0}, {"message", "Nothing to post"}});
    accRunTask(m_page->postSelectedShifts());
    QCOMPARE(m_questions->asked().last().text, QStringLiteral("Post 2 invoices from the 1 shift selected to cash?"));
    QVERIFY(m_bench->settle());
    QCOMPARE(message(), QStringLiteral("Nothing to post"));
    QCOMPARE(requests(), QStringList{"POST /api/v1/accounting/pos-sales/post"});
    QVERIFY(m_page->isSelecting());
    QCOMPARE(m_page->selectedDates(), QStringList{"2025-03-03"});

    // Taken: selection mode ends and the period loads again.
    m_bench->standin().scriptJson("POST", kList + "/post", {{"posted_count", 2}});
    accRunTask(m_page->postSelectedShifts());
    QVERIFY(m_bench->settle());
    QCOMPARE(message(), QStringLiteral("Posted 1 shift to cash"));
    QVERIFY(!m_page->isSelecting());
    QVERIFY(m_page->selectedDates().isEmpty());
    // Counted since the requests were cleared: the post that did nothing, the second post and the
    // load after it.
    QCOMPARE(requests().size(), 3);
}

void TstAccPosSalesPage::onlyALonePostSpins()
{
    makePage();
    m_page->fromField()->setText(QStringLiteral("2025-03-01"));
    m_page->load();
    QVERIFY(m_bench->settle());
    // Rows whose Post button shows as busy. Rows with a dash have no action and are skipped before
    // their action list is read.
    const auto busyRows = [this] {
        QList<int> rows;
        for (int row = 0; row < table()->rowCount(); ++row) {
            const AccTableCell cell = table()->cellAt(row, m_page->actionsColumn());
            if (cell.kind == AccCellKind::actions && cell.actions.first().busy)
                rows << row;
        }
        return rows;
    };
    // Number of rows whose Post can be clicked; it must be 0 during any post, so that a second one
    // cannot start beside it.
    const auto enabledRows = [this] {
        int enabled = 0;
        for (int row = 0; row < table()->rowCount(); ++row) {
            const AccTableCell cell = table()->cellAt(row, m_page->actionsColumn());
            enabled += cell.kind == AccCellKind::actions && cell.actions.first().enabled ? 1 : 0;
        }
        return enabled;
    };
    // The reply is held back so that the page stays in its posting state while the checks run.
    m_bench->standin().script("POST", kList + "/post", AccStandinReply::json(200, {{"posted_count", 1}}).heldBack());
    // Called without accRunTask, which would wait for the end of a post whose reply is still held.
    m_page->postShift(*m_page->list()->rowAt<AccJsonObject>(2)); // the 2nd
    QVERIFY(accWaitUntil([this] { return m_page->postingDate() == QStringLiteral("2025-03-02"); }));
    QCOMPARE(busyRows(), QList<int>{2});
    QCOMPARE(enabledRows(), 0);
    QVERIFY(!m_page->postAllButton()->isEnabled());
    QVERIFY(!m_page->selectButton()->isEnabled());
    QVERIFY(accWaitUntil([this] { return requests().count(QStringLiteral("POST /api/v1/accounting/pos-sales/post")) == 1; }));
    m_bench->standin().releaseHeld();
    QVERIFY(accWaitUntil([this] { return !m_page->isPosting(); }));
    QVERIFY(m_bench->settle());
    QVERIFY(busyRows().isEmpty());

    m_page->postAllInPeriod();
    // A post of the whole period shows its progress on the Post all button. No single date is
    // being posted, so no row may spin.
    QVERIFY(accWaitUntil([this] { return m_page->postAllButton()->isBusy(); }));
    QVERIFY(m_page->postingDate().isEmpty());
    QVERIFY(busyRows().isEmpty());
    QCOMPARE(enabledRows(), 0);
    // Released once the service has it.
    QVERIFY(accWaitUntil([this] { return requests().count(QStringLiteral("POST /api/v1/accounting/pos-sales/post")) == 2; }));
    m_bench->standin().releaseHeld();
    QVERIFY(accWaitUntil([this] { return !m_page->isPosting(); }));
}

// The highlight and the chosen dates follow the shifts by date.
void TstAccPosSalesPage::selectionFollowsTheLoads()
{
    makePage();
    m_page->fromField()->setText(QStringLiteral("2025-03-01"));
    m_page->load();
    QVERIFY(m_bench->settle());
    QVERIFY(accClickTableRow(table(), 2));
    QCOMPARE(m_page->list()->selectedId(), QStringLiteral("2025-03-02"));
    // The next answer lists the shifts in another order, without the 3rd.
    m_bench->standin().scriptJson("GET", kList, {{"shifts", {shiftRow("2025-03-02", 3, 0), shiftRow("2025-03-01", 1, 1)}}});
    m_page->load();
    QVERIFY(m_bench->settle());
    QCOMPARE(m_page->list()->selectedId(), QStringLiteral("2025-03-02"));
    // The 2nd was in row 2 and is now in row 0. A highlight kept by row number would be lost or
    // sit on another shift.
    QCOMPARE(table()->selectedRows(), QSet<int>{0});

    m_bench->standin().scriptJson("GET", kList, {{"shifts", {shiftRow("2025-03-03", 2, 0), shiftRow("2025-03-01", 1, 1),
                                                             shiftRow("2025-03-02", 3, 0)}}});
    m_page->load();
    QVERIFY(m_bench->settle());
    m_page->toggleSelectionMode();
    // The two kinds of choice do not mix: entering selection mode drops the highlighted row.
    QVERIFY(m_page->list()->selectedId().isEmpty());
    QVERIFY(accClickTableRow(table(), 0));
    QVERIFY(accClickTableRow(table(), 2));
    QCOMPARE(m_page->selectedDates(), (QStringList{"2025-03-03", "2025-03-02"}));
    QCOMPARE(table()->selectedRows(), (QSet<int>{0, 2}));
    QCOMPARE(m_page->selectionChip()->label(), QStringLiteral("2 shifts selected"));
    // The chip's value is the number of pending invoices in the chosen shifts: 2 of the 3rd and 3
    // of the 2nd.
    QCOMPARE(m_page->selectionChip()->value(), QStringLiteral("5"));
    // A click on a chosen row lets it go; a check box chooses too.
    QVERIFY(accClickTableRow(table(), 2));
    QCOMPARE(m_page->selectedDates(), QStringList{"2025-03-03"});
    const QPoint box = table()->visualRect(table()->model()->index(2, 0)).center();
    QTest::mouseClick(table()->viewport(), Qt::LeftButton, {}, box);
    QCOMPARE(m_page->selectedDates(), (QStringList{"2025-03-03", "2025-03-02"}));

    // The 3rd is missing from this answer, so it leaves the choice, while the 2nd stays chosen
    // although its row number changed.
    m_bench->standin().scriptJson("GET", kList, {{"shifts", {shiftRow("2025-03-02", 3, 0)}}});
    m_page->load();
    QVERIFY(m_bench->settle());
    QCOMPARE(m_page->selectedDates(), QStringList{"2025-03-02"});
    QCOMPARE(m_page->selectionChip()->label(), QStringLiteral("1 shift selected"));
    // A double click in selection mode opens nothing.
    accDoubleClickTableRow(table(), 0);
    // The table may still be holding the tap to tell a single click from a double one; checking
    // earlier could miss a detail that opens late.
    QTRY_VERIFY(!table()->tapPending());
    QVERIFY(m_bench->idle());
    QVERIFY(!m_page->detail());
    QVERIFY(m_told.isEmpty());
    // Leaving selection mode lets the chosen dates go.
    m_page->toggleSelectionMode();
    QVERIFY(m_page->selectedDates().isEmpty());
    QVERIFY(!m_page->selectionChip()->isVisible());
}

// Both languages at both widths: Arabic mirrors the layout and has labels of other lengths, and
// the narrow window leaves the least room for the toolbar and the Post column.
void TstAccPosSalesPage::tableStaysPutWhileTicking_data()
{
    QTest::addColumn<int>("locale");
    QTest::addColumn<QSize>("window");
    for (const auto &[tag, locale] : {std::pair{"en", AccLocale::en}, std::pair{"ar", AccLocale::ar}}) {
        for (const auto &[size, window] : {std::pair{"wide", QSize(1366, 768)}, std::pair{"narrow", QSize(1024, 700)}})
            QTest::newRow(qPrintable(QStringLiteral("%1_%2").arg(QLatin1String(tag), QLatin1String(size))))
                << int(locale) << window;
    }
}

// Post selected and the chip have their place from the start of selection
// mode, so ticking one shift and then another moves the table not a pixel
// and a click at a fixed point ticks the row under it. Each row's Post, a
// labelled button, sits whole in its column.
void TstAccPosSalesPage::tableStaysPutWhileTicking()
{
    QFETCH(int, locale);
    QFETCH(QSize, window);
    AccLocaleController::instance()->setLocale(AccLocale(static_cast<AccLocale::Value>(locale)));
    makePage(window);
    m_page->fromField()->setText(QStringLiteral("2025-03-01"));
    m_page->load();
    QVERIFY(m_bench->settle());
    QWidget *top = m_bench->window();

    const AccTableCell post = table()->cellAt(0, m_page->actionsColumn());
    QCOMPARE(post.actions.first().label, accT(QStringLiteral("posSales.post")));
    AccTableCellPainter geometry;
    // The painter is given the table's direction, so the button's place is worked out for the
    // mirrored layout as well.
    geometry.setDirection(table()->layoutDirection());
    const QRect cell = table()->visualRect(table()->model()->index(0, m_page->actionsColumn()));
    // The cell is reduced by the margins around its content before the button is placed, but the
    // check below is against the whole cell.
    const QRect button = geometry.actionRect(cell.adjusted(8, 4, -8, -5), post, AccAlign::center, 0);
    QVERIFY2(button.left() >= cell.left() && button.right() <= cell.right(),
             qPrintable(QStringLiteral("%1 wide in %2").arg(button.width()).arg(cell.width())));

    m_page->toggleSelectionMode();
    QVERIFY(accLookSettled(top));
    QVERIFY(m_page->postSelectedButton()->isVisible());
    // With nothing chosen the button is disabled rather than hidden, so it already takes up its
    // space.
    QVERIFY(!m_page->postSelectedButton()->isEnabled());
    const auto tableTop = [&] { return table()->viewport()->mapTo(top, QPoint(0, 0)); };
    const auto rowPoint = [&](int row) {
        return table()->viewport()->mapTo(top, table()->visualRect(table()->model()->index(row, 1)).center());
    };
    // Clicks whatever widget lies at a point of the window, as a user's mouse would, then waits
    // until the expected number of dates is chosen and the layout is at rest.
    const auto clickAt = [&](const QPoint &point, int chosen) {
        QWidget *under = top->childAt(point);
        QVERIFY(under);
        QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(top, point));
        QVERIFY(accWaitUntil([&] { return m_page->selectedDates().size() == chosen && !table()->tapPending(); }));
        QVERIFY(accLookSettled(top));
    };
    const QPoint before = tableTop();
    // Both points are taken before the first tick and not worked out again. If the first tick
    // moved the table, the second click would land on another row and the chosen dates would
    // differ.
    const QPoint first = rowPoint(0);
    const QPoint second = rowPoint(2);
    clickAt(first, 1);
    QCOMPARE(tableTop(), before);
    QVERIFY(m_page->postSelectedButton()->isEnabled());
    clickAt(second, 2);
    QCOMPARE(tableTop(), before);
    QCOMPARE(m_page->selectedDates(), (QStringList{"2025-03-03", "2025-03-02"}));
    AccLocaleController::instance()->setLocale(AccLocale::en);
}

void TstAccPosSalesPage::exporting()
{
    QTemporaryDir folder;
    AccScriptedFileDialogs dialogs;
    // The chosen names have no extension; the page adds .xlsx, as the file opened below shows. Two
    // answers are given, one for each export.
    dialogs.answerSave(folder.filePath(QStringLiteral("shifts")));
    dialogs.answerSave(folder.filePath(QStringLiteral("shifts2")));
    AccLocaleController::instance()->setLocale(AccLocale::ar);
    useShifts({shiftRow("2025-03-05", 1, 0)});
    makePage();
    m_bench->standin().clearRequests();
    // The export reads the fields as they stand, without Apply, and turns this text into
    // 2025-03-01.
    m_page->fromField()->setText(QStringLiteral("2025-3-1"));
    QVERIFY(m_page->exportButton()->isEnabled());
    accRunTask(m_page->exportExcel());
    QCOMPARE(requests(), QStringList{"GET /api/v1/accounting/pos-sales/export?from=2025-03-01&to=2025-03-05&locale=ar"});
    QCOMPARE(dialogs.saveRequests().first().suggestedName, QStringLiteral("pos-sales-2025-03-05_1420.xlsx"));
    QFile written(folder.filePath(QStringLiteral("shifts.xlsx")));
    QVERIFY(written.open(QIODevice::ReadOnly));
    // An .xlsx file is a ZIP archive and begins with these two letters, so this tells a saved
    // workbook from an empty file or an error text.
    QVERIFY(written.readAll().startsWith("PK"));

    m_bench->standin().clearRequests();
    m_page->fromField()->setText(QString());
    accRunTask(m_page->exportExcel());
    QCOMPARE(requests(), QStringList{"GET /api/v1/accounting/pos-sales/export?to=2025-03-05&locale=ar"});
}

// A double click opens the shift after the shell heard true; Back tells
// false and loads the period again.
void TstAccPosSalesPage::detailInPlace()
{
    useShifts({shiftRow("2025-03-05", 2, 0)});
    makePage();
    m_bench->standin().clearRequests();
    accDoubleClickTableRow(table(), 0);
    QVERIFY(accWaitUntil([this] { return m_page->detail(); }));
    QCOMPARE(m_told, QList<bool>{true});
    // False here means that the page reported the opening before the detail existed, which is the
    // order the shell relies on.
    QCOMPARE(m_detailShownWhenTold, QList<bool>{false});
    QCOMPARE(accPosText(m_page->detail()->shift(), "shift_date"), QStringLiteral("2025-03-05"));
    // The detail is filled from the row already loaded, so opening it asks the service for
    // nothing.
    QVERIFY(requests().isEmpty());
    QTest::mouseClick(m_page->detail()->backButton(), Qt::LeftButton);
    QVERIFY(m_bench->settle());
    QCOMPARE(m_told, (QList<bool>{true, false}));
    QVERIFY(!m_page->isFormOpen());
    QCOMPARE(requests(), QStringList{kToday});

    // A post from the detail loads the list and goes back.
    accDoubleClickTableRow(table(), 0);
    QVERIFY(accWaitUntil([this] { return m_page->detail(); }));
    // Cleared after the detail is open, so the first request recorded is the post made from it.
    m_bench->standin().clearRequests();
    accRunTask(m_page->detail()->post());
    QVERIFY(accWaitUntil([this] { return !m_page->isFormOpen(); }));
    QVERIFY(m_bench->settle());
    QCOMPARE(requests().first(), QStringLiteral("POST /api/v1/accounting/pos-sales/post"));
    QCOMPARE(cellText(0, 3), QStringLiteral("Posted"));
    QCOMPARE(m_told, (QList<bool>{true, false, true, false}));
}

// Seven pictures per language: list, one ticked and two ticked at both widths, and one where the
// language changes while the page is open. A row name such as select1_ar_narrow also names the
// picture file.
void TstAccPosSalesPage::pictures_data()
{
    QTest::addColumn<int>("locale");
    QTest::addColumn<QSize>("window");
    QTest::addColumn<int>("ticked"); // -1: not in selection mode
    QTest::addColumn<bool>("switched");
    for (const auto &[tag, locale] : {std::pair{"ar", AccLocale::ar}, std::pair{"en", AccLocale::en}}) {
        for (const auto &[size, window] : {std::pair{"wide", QSize(1366, 768)}, std::pair{"narrow", QSize(1024, 700)}}) {
            for (const auto &[mode, ticked] : {std::pair{"list", -1}, std::pair{"select1", 1}, std::pair{"select2", 2}}) {
                QTest::newRow(qPrintable(QStringLiteral("%1_%2_%3").arg(QLatin1String(mode), QLatin1String(tag),
                                                                       QLatin1String(size))))
                    << int(locale) << window << ticked << false;
            }
        }
        QTest::newRow(qPrintable(QStringLiteral("select2_%1_switched").arg(QLatin1String(tag))))
            << int(locale) << QSize(1366, 768) << 2 << true;
    }
}

void TstAccPosSalesPage::pictures()
{
    ACC_PICTURES_ONLY();
    QFETCH(int, locale);
    QFETCH(QSize, window);
    QFETCH(int, ticked);
    QFETCH(bool, switched);
    const AccLocale shown(static_cast<AccLocale::Value>(locale));
    // A switched picture starts in the other language and changes to the wanted one just before
    // the grab, so any text or layout that did not follow the change can be seen.
    AccLocaleController::instance()->setLocale(switched ? AccLocale(shown == AccLocale::ar ? AccLocale::en : AccLocale::ar) : shown);
    // The demo's shifts of the last days (the stand-in's own calendar).
    useShifts(m_demo);
    makePage(window);
    // The demo's dates follow the real calendar and not the bench's fixed day, so the period is
    // set from the system date: six days back to today, seven days in all.
    m_page->fromField()->setText(QDate::currentDate().addDays(-6).toString(Qt::ISODate));
    m_page->toField()->setText(QDate::currentDate().toString(Qt::ISODate));
    m_page->load();
    QVERIFY(m_bench->settle());
    if (ticked >= 0) {
        m_page->toggleSelectionMode();
        for (int row = 0; row < ticked; ++row)
            QVERIFY(accClickTableRow(table(), row));
    } else {
        // Outside selection mode one row is clicked, so the plain list picture includes the
        // highlight.
        QVERIFY(accClickTableRow(table(), 1));
    }
    if (switched)
        AccLocaleController::instance()->setLocale(shown);
    // The picture is taken only when the look has come to rest; a grab in the middle of a change
    // would differ from run to run.
    QVERIFY(accLookSettled(m_bench->window()));
    const QString name = QStringLiteral("/pos_sales_%1.png").arg(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(m_bench->window()->grab().save(accTestOutputFolder() + name));
}

QTEST_MAIN(TstAccPosSalesPage)
#include "tst_acc_pos_sales_page.moc"
