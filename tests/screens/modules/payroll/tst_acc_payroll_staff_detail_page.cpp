/*
 * Checks the page of one employee's pay period: its figures, its transaction lines, and the
 * actions that change or print it. init() adds two dollar transactions for employee 5 and open()
 * hosts the page for March 2025; actions are then started by key through trigger(), filled in
 * through the dialog they open, and followed in the request log and in the counters m_saved and
 * m_closed. A change that succeeds raises m_saved and loads the page again, so tests wait for the
 * counter before they read requests or figures. Some checks need no page and work directly on the
 * tile widget or on the static function that writes a transaction's line.
 */
#include "screens/modules/payroll/acc_payroll_staff_detail_page.h"

#include "core/acc_json_coercion.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "printing/preview/acc_print_preview_page.h"
#include "screens/modules/payroll/acc_payroll_end_dialog.h"
#include "screens/modules/payroll/acc_payroll_staff_dialog.h"
#include "screens/modules/payroll/acc_payroll_tx_dialog.h"
#include "support/acc_layout_probe.h"
#include "support/acc_page_bench.h"
#include "support/acc_page_test.h"
#include "support/acc_pixels.h"
#include "support/acc_scripted_questions.h"
#include "support/acc_settle.h"
#include "support/acc_standin.h"
#include "support/acc_test_runner.h"
#include "support/acc_text_order.h"
#include "theme/acc_theme.h"
#include "utils/acc_number_format.h"
#include "widgets/acc_busy_button.h"
#include "widgets/acc_date_field.h"
#include "widgets/acc_form_body.h"
#include "widgets/acc_info_pill.h"
#include "widgets/acc_number_edit.h"
#include "widgets/acc_print_period_dialog.h"
#include "widgets/acc_program_look.h"
#include "widgets/acc_question_dialog.h"
#include "widgets/acc_record_count.h"
#include "widgets/acc_summary_tiles.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QtTest>

#include <memory>

namespace {

// Demo staff: 1 أحمد كريم (IQD, employed), 2 هيمن رشيد (resigned), 3 Layla
// Hassan (terminated), 4 سارا علي (no job title), 5 Daniel Yousif (USD 1200).
constexpr const char *kLoad5 = "GET /api/v1/accounting/staff/5?year=2025&month=3";
// The actions that rest together while one change is being sent. "print" is left out because it
// changes nothing and stays usable meanwhile.
const QStringList kChanges = {QStringLiteral("end"), QStringLiteral("advance"), QStringLiteral("deduction"),
                              QStringLiteral("payment"), QStringLiteral("reactivate"), QStringLiteral("edit")};

// A transaction of employee 5 in March 2025, in the service's form. It serves both as an entry of
// the demo collection and as part of a scripted reply.
AccJson tx(const char *type, double amount, const char *currency, const char *date)
{
    // The dinar amount is derived from this rate: 600 USD become 600 × 1480 = 888,000, and dinars
    // keep their amount.
    const double rate = QByteArray(currency) == "USD" ? 1480.0 : 1.0;
    return {{"staff_id", 5},        {"entry_type", type},          {"amount", amount},
            {"currency_code", currency}, {"exchange_rate", rate},   {"amount_iqd", amount * rate},
            {"entry_date", date},   {"notes", ""},                  {"period_year", 2025},
            {"period_month", 3}};
}

// Parsing and writing again removes differences of spacing, so bodies compare as plain text. The
// order of the keys and the form of numbers, such as 100.0, still count.
QString dumped(const QByteArray &body)
{
    return QString::fromStdString(AccJson::parse(body).dump());
}

} // namespace

// One employee's pay period against the demo service.
class TestAccPayrollStaffDetailPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { accApplyProgramLook(qApp); }
    void init();
    void cleanup();
    void showsThePeriod();
    void tilesPerLine_data();
    void tilesPerLine();
    void states_data();
    void states();
    void transactionLines_data();
    void transactionLines();
    void transactionLineOfTheOtherDirection_data();
    void transactionLineOfTheOtherDirection();
    void transactionRows();
    void manyTransactionsInOnePass();
    void paymentIsBookedToThePeriod();
    void separatedTakesNoTransaction();
    void endReactivateEdit();
    void slowChangeKeepsTheButtonsResting();
    void statementOfTheChosenPeriod();
    void answerWithoutStaff();
    void pictures_data();
    void pictures();

private:
    void open(qint64 id, QSize window = {1280, 800});
    // The dialog of `Dialog` once it shows.
    template <typename Dialog>
    Dialog *dialog()
    {
        // Stays null if no such dialog appears before the wait gives up, so callers verify the
        // result before using it.
        Dialog *found = nullptr;
        accWaitUntil([&] { return (found = m_bench->window()->findChild<Dialog *>()) && found->isVisible(); });
        return found;
    }
    QStringList requests() { return accRequestLines(*m_bench); }

    std::unique_ptr<AccPageBench> m_bench;
    // Answers the yes-or-no questions the page asks, in place of a user. It exists before any page
    // does, and a test sets its answer before triggering the action that asks.
    std::unique_ptr<AccScriptedQuestions> m_questions;
    AccPayrollStaffDetailPage *m_page = nullptr;
    // Counts calls of onSaved. Tests wait for an exact value, so an extra or a missing call shows
    // up as well.
    int m_saved = 0;
    int m_closed = 0;
};

void TestAccPayrollStaffDetailPage::init()
{
    m_bench = accStartPageTest(QDateTime(QDate(2025, 3, 15), QTime(10, 0)));
    m_questions = std::make_unique<AccScriptedQuestions>();
    // The counters belong to the one test object that runs all tests, so they start from 0 here.
    m_saved = 0;
    m_closed = 0;
    AccStandinCollection &entries = m_bench->standin().collection("staff_transactions");
    // These two entries give employee 5 the figures that showsThePeriod() and
    // paymentIsBookedToThePeriod() count on: 600 paid and 25 deducted.
    entries.insert(tx("payment", 600, "USD", "2025-03-01"));
    entries.insert(tx("deduction", 25, "USD", "2025-03-10"));
}

void TestAccPayrollStaffDetailPage::cleanup()
{
    if (m_bench) {
        // A failed test can leave an action waiting on its dialog or preview. Both are closed
        // first, so that settling afterwards can reach an end.
        for (QDialog *dialog : m_bench->window()->findChildren<QDialog *>())
            dialog->reject();
        for (AccPrintPreviewPage *preview : m_bench->window()->findChildren<AccPrintPreviewPage *>())
            preview->closePage();
        QVERIFY(m_bench->settle());
        QCoreApplication::processEvents();
    }
    m_page = nullptr;
    // Let go only after settling, so a question asked by an action still finishing would find its
    // answers.
    m_questions.reset();
    accEndPageTest(m_bench);
}

void TestAccPayrollStaffDetailPage::open(qint64 id, QSize window)
{
    m_bench->window()->resize(window);
    // The page reports back only through these two callbacks. They capture this, which outlives
    // the page, and change nothing but the counters.
    m_page = m_bench->host(new AccPayrollStaffDetailPage(
        AccRepositories::load(m_bench->api()),
        {.staffId = id, .periodYear = 2025, .periodMonth = 3, .restaurantName = QStringLiteral("Demo"),
         .onClose = [this] { ++m_closed; }, .onSaved = [this] { ++m_saved; }}));
    // After both waits the reply is on the page, or its error is, as in answerWithoutStaff().
    // Tests read the labels right after this.
    QVERIFY(m_bench->settle());
    QTRY_VERIFY(!m_page->isLoading());
}

void TestAccPayrollStaffDetailPage::showsThePeriod()
{
    open(5);
    // The whole log is compared, so a second load on opening would fail here.
    QCOMPARE(requests(), QStringList{kLoad5});
    QCOMPARE(m_page->titleLabel()->text(), QStringLiteral("Daniel Yousif"));
    QVERIFY(m_page->periodLabel()->text().contains(QStringLiteral("Pay period: ")));
    QVERIFY(m_page->periodLabel()->text().contains(QStringLiteral("3/2025")));
    QCOMPARE(m_page->statusPill()->label(), QStringLiteral("Active"));
    // The service's figures, in the salary's dollars: 1200 due, 25 deducted, 600 paid.
    QStringList values;
    // Values are gathered in tile order, and that order is part of the check.
    for (const AccSummaryTiles::Tile &tile : m_page->tiles()->tiles())
        values << tile.value;
    // The last tile is what remains: 1200 - 25 - 600 = 575. The isolates around each value are
    // expected too, as they keep the dollar sign on its side of the number in a right-to-left
    // interface.
    QCOMPARE(values, (QStringList{accLtrIsolated(QStringLiteral("1,200 $")), accLtrIsolated(QStringLiteral("0 $")),
                                  accLtrIsolated(QStringLiteral("25 $")), accLtrIsolated(QStringLiteral("600 $")),
                                  accLtrIsolated(QStringLiteral("575 $"))}));
    QVERIFY(m_page->tiles()->tiles().last().highlighted);
    QCOMPARE(m_page->recordCount()->count(), 2);
    // The button is found by its object name, which must stay as it is for this test and for the
    // list page's.
    QTest::mouseClick(m_page->findChild<QPushButton *>(QStringLiteral("payrollBack")), Qt::LeftButton);
    QCOMPARE(m_closed, 1);
}

void TestAccPayrollStaffDetailPage::tilesPerLine_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QList<int>>("lineOf");
    // Each list gives, for tile 0 to 4, the line it stands on, counted from 0.
    QTest::newRow("800: one line") << 800 << QList<int>{0, 0, 0, 0, 0};
    QTest::newRow("600: three, then two") << 600 << QList<int>{0, 0, 0, 1, 1};
    QTest::newRow("400: two a line") << 400 << QList<int>{0, 0, 1, 1, 2};
}

void TestAccPayrollStaffDetailPage::tilesPerLine()
{
    QFETCH(int, width);
    QFETCH(QList<int>, lineOf);
    AccSummaryTiles tiles;
    // Five tiles, as many as the page shows. Their texts do not matter, since only the places are
    // checked.
    tiles.setTiles(QList<AccSummaryTiles::Tile>(5, {QStringLiteral("x"), QStringLiteral("1 $"), 0xFF000000}));
    // The height has to follow from the width, because fewer tiles in a line means more lines.
    tiles.resize(width, tiles.heightForWidth(width));
    const QList<QRect> rects = tiles.tileRects();
    const int perLine = AccSummaryTiles::perLine(width);
    for (int i = 0; i < rects.size(); ++i) {
        QCOMPARE(rects.at(i).top() / (AccSummaryTiles::tileHeight + AccSummaryTiles::gap), lineOf.at(i));
        // The gaps of a line are taken off before the rest is shared: three tiles at width 600 get
        // (600 - 2 gaps) / 3 each. One pixel of difference is allowed for widths that do not
        // divide evenly.
        QVERIFY(qAbs(rects.at(i).width() - (width - (perLine - 1) * AccSummaryTiles::gap) / perLine) <= 1);
    }
}

void TestAccPayrollStaffDetailPage::states_data()
{
    QTest::addColumn<QByteArray>("staff");
    QTest::addColumn<QString>("pill");
    QTest::addColumn<bool>("employed");
    QTest::addColumn<QString>("meta");
    QTest::addColumn<QString>("notes");
    QTest::newRow("employed") << QByteArray(R"({"id":5,"name":"A","is_employed":true,"job_title":"Chef","hire_date":"2024-01-02"})")
                              << "Active" << true << "Job title: Chef  ·  Hire date: 2024-01-02" << "";
    // Only a JSON true counts as employed. The number 1 and the text "true" leave the pill at
    // Active, which follows employment_status, but offer none of the actions for employed staff.
    QTest::newRow("is_employed 1") << QByteArray(R"({"id":5,"name":"A","is_employed":1})") << "Active" << false << "" << "";
    QTest::newRow("is_employed text") << QByteArray(R"({"id":5,"name":"A","is_employed":"true"})") << "Active" << false << "" << "";
    // Pill and buttons come from different fields, so they can disagree: the status reads Active
    // while the page offers reactivation.
    QTest::newRow("active but not employed")
        << QByteArray(R"({"id":5,"name":"A","employment_status":"active","is_employed":false})") << "Active" << false << "" << "";
    // For separated staff the line under the name gives the end date, and the separation notes get
    // a label of their own.
    QTest::newRow("resigned")
        << QByteArray(R"({"id":5,"name":"A","employment_status":"resigned","is_employed":false,"end_date":"2025-01-31","separation_notes":"moved"})")
        << "Resigned" << false << "Separated since 2025-01-31" << "moved";
    // An unknown status is shown as Terminated. Without an end date the line under the name stays
    // empty.
    QTest::newRow("terminated") << QByteArray(R"({"id":5,"name":"A","employment_status":"fired","is_employed":false})")
                                << "Terminated" << false << "" << "";
}

void TestAccPayrollStaffDetailPage::states()
{
    QFETCH(QByteArray, staff);
    QFETCH(QString, pill);
    QFETCH(bool, employed);
    QFETCH(QString, meta);
    QFETCH(QString, notes);
    // Scripted for the exact path of employee 5's first load, so it must come before open().
    m_bench->standin().scriptJson("GET", kLoad5 + 4, {{"staff", AccJson::parse(staff)}, {"transactions", AccJson::array()}});
    open(5);
    QCOMPARE(m_page->statusPill()->label(), pill);
    for (const QString &key : {QStringLiteral("end"), QStringLiteral("advance"), QStringLiteral("deduction"), QStringLiteral("payment")})
        QCOMPARE(m_page->button(key)->isVisible(), employed);
    // Reactivation is offered exactly when the four actions above are not.
    QCOMPARE(m_page->button(QStringLiteral("reactivate"))->isVisible(), !employed);
    // Edit and Print stay whatever the state.
    QVERIFY(m_page->button(QStringLiteral("edit"))->isVisible() && m_page->button(QStringLiteral("edit"))->isEnabled());
    QVERIFY(m_page->button(QStringLiteral("print"))->isVisible() && m_page->button(QStringLiteral("print"))->isEnabled());
    // The label puts left-to-right marks (U+200E) between its parts to hold dates and texts in
    // order; the expected texts are written without them.
    QCOMPARE(m_page->metaLabel()->text().remove(QChar(0x200E)), meta);
    QCOMPARE(m_page->notesLabel()->text(), notes);
    QCOMPARE(m_page->notesLabel()->isVisible(), !notes.isEmpty());
    // No transactions: the empty text and a count of 0.
    QVERIFY(m_page->emptyLabel()->isVisible());
    QCOMPARE(m_page->emptyLabel()->text(), QStringLiteral("No transactions this period"));
    QCOMPARE(m_page->recordCount()->count(), 0);
}

void TestAccPayrollStaffDetailPage::transactionLines_data()
{
    QTest::addColumn<QByteArray>("tx");
    QTest::addColumn<QString>("line");
    // The code is matched in lower case too. For dinars the rate and the converted amount would
    // only repeat what the row already says.
    QTest::newRow("IQD hides rate and IQD amount")
        << QByteArray(R"({"entry_date":"2025-03-02","currency_code":"iqd","exchange_rate":1,"amount_iqd":5000,"notes":"cash"})")
        << "2025-03-02 · cash";
    // The rate keeps its decimals, while the converted amount is grouped, even when it arrives as
    // text: "148050" becomes 148,050.
    QTest::newRow("USD with both")
        << QByteArray(R"({"entry_date":"2025-03-02","currency_code":"USD","exchange_rate":1480.5,"amount_iqd":"148050"})")
        << "2025-03-02 · Exchange rate: 1480.5 · Amount in IQD: 148,050 د.ع";
    // A part without a value is left out together with its separator, and a note of blanks counts
    // as no note.
    QTest::newRow("USD without a rate")
        << QByteArray(R"({"entry_date":"2025-03-02","currency_code":"USD","amount_iqd":148000,"notes":" "})")
        << "2025-03-02 · Amount in IQD: 148,000 د.ع";
}

void TestAccPayrollStaffDetailPage::transactionLines()
{
    QFETCH(QByteArray, tx);
    QFETCH(QString, line);
    // The line is written by a static function, so no page is opened. The parsed value is a
    // temporary that lives to the end of this statement, which keeps the reference into it valid
    // during the call.
    QString shown = AccPayrollStaffDetailPage::txSubtitle(AccJson::parse(tx).get_ref<const AccJsonObject &>());
    // Without the direction marks and embeddings that keep each part's order.
    shown.remove(QRegularExpression(QStringLiteral("[\\x{200E}\\x{200F}\\x{202A}-\\x{202C}\\x{2060}]")));
    QCOMPARE(shown, line);
}

// A note in the other script than the interface's keeps its own order: its
// words read as written, and the date stays at the line's start.
void TestAccPayrollStaffDetailPage::transactionLineOfTheOtherDirection_data()
{
    QTest::addColumn<AccLocale>("interface");
    QTest::addColumn<QString>("notes");
    QTest::addColumn<QStringList>("words"); // the note's, in reading order
    QTest::newRow("Arabic note, English interface")
        << AccLocale(AccLocale::en) << QStringLiteral("سلفة شهر 6 دفعة أولى")
        << QStringList{QStringLiteral("سلفة"), QStringLiteral("شهر"), QStringLiteral("6"), QStringLiteral("دفعة")};
    QTest::newRow("English note, Arabic interface")
        << AccLocale(AccLocale::ar) << QStringLiteral("Advance for June, part 2")
        << QStringList{QStringLiteral("Advance"), QStringLiteral("June"), QStringLiteral("part"), QStringLiteral("2")};
    QTest::newRow("Kurdish note, Turkish interface")
        << AccLocale(AccLocale::tr) << QStringLiteral("پێشەکی مانگی 6")
        << QStringList{QStringLiteral("پێشەکی"), QStringLiteral("مانگی"), QStringLiteral("6")};
}

void TestAccPayrollStaffDetailPage::transactionLineOfTheOtherDirection()
{
    QFETCH(AccLocale, interface);
    QFETCH(QString, notes);
    QFETCH(QStringList, words);
    // Set before the line is built, because the marks put into it depend on the interface's
    // direction.
    AccLocaleController::instance()->setLocale(interface);
    // Copied out of the parsed temporary, both to outlive this statement and to take the note
    // added next.
    AccJsonObject tx = AccJson::parse(R"({"entry_date": "2025-03-02", "currency_code": "IQD"})")
                           .get_ref<const AccJsonObject &>();
    tx["notes"] = notes.toStdString();
    const QString line = AccPayrollStaffDetailPage::txSubtitle(tx);
    const bool rightToLeft = interface.isRightToLeft();
    // The line as a whole must read in the interface's direction even though the note in it runs
    // the other way.
    QCOMPARE(line.isRightToLeft(), rightToLeft);
    const bool noteRightToLeft = notes.isRightToLeft();
    // Order is checked by where the laid-out text stands, not by the characters' order in the
    // string, which would be the same however the line is displayed.
    const qreal date = accLaidOutX(line, QStringLiteral("2025"));
    for (qsizetype i = 0; i < words.size(); ++i) {
        const qreal word = accLaidOutX(line, words.at(i));
        // The date first, from the interface's start edge.
        QVERIFY2(rightToLeft ? date > word : date < word, qPrintable(words.at(i)));
        // The first word has no word before it to compare with.
        if (i == 0)
            continue;
        // Neighbours are compared in the note's own direction. In the Arabic note under an English
        // interface, each word stands to the left of the one before it, although the date stands
        // to the left of them all.
        const qreal before = accLaidOutX(line, words.at(i - 1));
        QVERIFY2(noteRightToLeft ? before > word : before < word, qPrintable(words.at(i - 1) + u' ' + words.at(i)));
    }
}

void TestAccPayrollStaffDetailPage::transactionRows()
{
    // An unknown type shows made readable in a grey chip; a remaining figure sent
    // as text counts as its number.
    m_bench->standin().scriptJson(
        "GET", kLoad5 + 4,
        AccJson::parse(R"({"staff":{"id":5,"name":"A","is_employed":true,"salary_currency":"IQD","summary":{"remaining":"1250"}},
                          "transactions":[{"entry_type":"night_bonus","amount":"2500","currency_code":"IQD","entry_date":"2025-03-03"},
                                          {"entry_type":"advance","amount":10,"currency_code":"USD","currency_symbol":"$","entry_date":"2025-03-04"}]})"));
    open(5);
    // Rows keep the order of the reply, so the first is the unknown type and the last the advance.
    const QList<QWidget *> rows = m_page->transactionRows();
    QCOMPARE(rows.size(), 2);
    QCOMPARE(m_page->recordCount()->count(), 2);
    QVERIFY(!m_page->emptyLabel()->isVisible());
    auto *chip = rows.first()->findChild<AccInfoPill *>(QStringLiteral("payrollTxChip"));
    QCOMPARE(chip->label(), QStringLiteral("Night bonus"));
    // The amount is sent as the text "2500" and still comes out grouped, with the dinar sign.
    QCOMPARE(rows.first()->findChild<QLabel *>(QStringLiteral("payrollTxAmount"))->text(),
             accLtrIsolated(QStringLiteral("2,500 د.ع")));
    QCOMPARE(rows.last()->findChild<AccInfoPill *>(QStringLiteral("payrollTxChip"))->label(), QStringLiteral("Advance"));
    QCOMPARE(rows.last()->findChild<QLabel *>(QStringLiteral("payrollTxAmount"))->text(), accLtrIsolated(QStringLiteral("10 $")));
    QCOMPARE(m_page->tiles()->tiles().last().value, accLtrIsolated(QStringLiteral("1,250 د.ع")));
}

// A change of language redraws a period of many transactions at once: the
// list is laid out a few times, not once per row.
void TestAccPayrollStaffDetailPage::manyTransactionsInOnePass()
{
    AccJson transactions = AccJson::array();
    // Amounts run from 10 to 309, so the rows differ while type, currency and date are the same.
    for (int day = 0; day < 300; ++day)
        transactions.push_back(tx("advance", 10 + day, "USD", "2025-03-04"));
    m_bench->standin().scriptJson(
        "GET", kLoad5 + 4,
        {{"staff", {{"id", 5}, {"name", "A"}, {"is_employed", true}, {"salary_currency", "USD"}}},
         {"transactions", transactions}});
    open(5);
    QCOMPARE(m_page->transactionRows().size(), 300);
    // The probe is attached after open(), so it counts only the layout passes caused by the change
    // of language. It watches the layout that holds the rows, not the rows' own.
    AccLayoutProbe *probe = accLayoutProbe(m_page->transactionRows().first()->parentWidget()->layout());
    AccLocaleController::instance()->setLocale(AccLocale::ar);
    QCoreApplication::processEvents();
    // The rows are fetched afresh after the change, since they may have been rebuilt; pointers
    // from before it should not be used.
    QCOMPARE(m_page->transactionRows().size(), 300);
    QCOMPARE(m_page->transactionRows().first()->findChild<AccInfoPill *>(QStringLiteral("payrollTxChip"))->label(),
             accT(QStringLiteral("payroll.txAdvance")));
    // The limit is a small fixed number on purpose. One pass per row would come to 300.
    QVERIFY2(probe->passes() <= 6, QByteArray::number(probe->passes()).constData());
}

void TestAccPayrollStaffDetailPage::paymentIsBookedToThePeriod()
{
    open(5);
    m_bench->standin().clearRequests();
    auto running = m_page->trigger(QStringLiteral("payment"));
    auto *form = dialog<AccPayrollTxDialog>();
    QVERIFY(form);
    QCOMPARE(form->title(), QStringLiteral("Pay salary"));
    // The employee is paid in dollars, so the dialog proposes the dollar rate by itself and the
    // test leaves it alone.
    QCOMPARE(form->rateField()->text(), QStringLiteral("1480.0"));
    form->amountField()->setText(QStringLiteral("100"));
    // The date lies in April while the page shows March. The body below keeps both: the entry is
    // dated 2025-04-02 but booked to period 2025/3.
    form->dateField()->setText(QStringLiteral("2025-04-02"));
    form->save();
    // The counter rises once the service has accepted the payment. The wait that follows covers
    // the reload, which brings the new figures.
    QVERIFY(accWaitUntil([this] { return m_saved == 1; }));
    QVERIFY(m_bench->settle());
    // The page loads its own figures again after a change and does not work them out itself.
    QCOMPARE(requests(), (QStringList{QStringLiteral("POST /api/v1/accounting/staff/5/transactions"), kLoad5}));
    QCOMPARE(dumped(m_bench->standin().requests().first().body),
             QStringLiteral(R"({"entry_type":"payment","amount":100.0,"currency_code":"USD","exchange_rate":1480.0,"entry_date":"2025-04-02","period_year":2025,"period_month":3})"));
    // The service's new figures: 700 paid, 475 left.
    QCOMPARE(m_page->tiles()->tiles().last().value, accLtrIsolated(QStringLiteral("475 $")));
    QCOMPARE(m_saved, 1);
}

void TestAccPayrollStaffDetailPage::separatedTakesNoTransaction()
{
    // Employee 2 has resigned, so the advance button is hidden. Triggering the action by key shows
    // that the action itself refuses, not just its button.
    open(2);
    m_bench->standin().clearRequests();
    auto running = m_page->trigger(QStringLiteral("advance"));
    // Read without waiting: the refusal comes before trigger() returns, with no dialog opened and
    // nothing sent.
    QCOMPARE(accSnackText(*m_bench), QStringLiteral("No transactions for separated staff"));
    QVERIFY(!m_bench->window()->findChild<AccPayrollTxDialog *>());
    QVERIFY(requests().isEmpty());
}

void TestAccPayrollStaffDetailPage::endReactivateEdit()
{
    // End employee 1's work.
    open(1);
    m_bench->standin().clearRequests();
    // The returned value is held in a variable while the action runs on; the test follows it
    // through the dialog and the counter.
    auto ending = m_page->trigger(QStringLiteral("end"));
    auto *end = dialog<AccPayrollEndDialog>();
    QVERIFY(end);
    // The choice is made explicitly, and the body below must carry it as "terminated". The empty
    // notes are left out of that body.
    end->terminatedChoice()->click();
    end->dateField()->setText(QStringLiteral("2025-03-14"));
    end->save();
    QVERIFY(accWaitUntil([this] { return m_saved == 1; }));
    QVERIFY(m_bench->settle());
    QCOMPARE(requests(), (QStringList{QStringLiteral("POST /api/v1/accounting/staff/1/end-employment"),
                                      QStringLiteral("GET /api/v1/accounting/staff/1?year=2025&month=3")}));
    QCOMPARE(dumped(m_bench->standin().requests().first().body),
             QStringLiteral(R"({"employment_status":"terminated","end_date":"2025-03-14"})"));
    // The buttons follow from the reloaded record, so this holds only after the wait above.
    QVERIFY(m_page->button(QStringLiteral("reactivate"))->isVisible());

    // Back to work, after the question; a no sends nothing.
    m_bench->standin().clearRequests();
    // The answer is set before the action asks. 0 picks no and 1 picks yes.
    m_questions->answer(0);
    auto refused = m_page->trigger(QStringLiteral("reactivate"));
    QVERIFY(m_bench->settle());
    QVERIFY(requests().isEmpty());
    m_questions->answer(1);
    auto reactivating = m_page->trigger(QStringLiteral("reactivate"));
    // Going from 1 to 2 also shows that the refused attempt did not count as a save.
    QVERIFY(accWaitUntil([this] { return m_saved == 2; }));
    QCOMPARE(m_questions->asked().last().text, QStringLiteral("Return this employee to active?"));
    // Only the first request is compared here, as the reload may or may not have gone out by now.
    QCOMPARE(requests().first(), QStringLiteral("POST /api/v1/accounting/staff/1/reactivate"));
    QCOMPARE(dumped(m_bench->standin().requests().first().body), QStringLiteral("{}"));

    // The edit sends the change body.
    m_bench->standin().clearRequests();
    auto editing = m_page->trigger(QStringLiteral("edit"));
    auto *edit = dialog<AccPayrollStaffDialog>();
    QVERIFY(edit);
    QCOMPARE(edit->nameField()->text(), QStringLiteral("أحمد كريم"));
    // An emptied field goes out as null, so the service clears the stored phone. This differs from
    // adding an employee, where empty fields are left out.
    edit->phoneField()->clear();
    edit->save();
    QVERIFY(accWaitUntil([this] { return m_saved == 3; }));
    QCOMPARE(requests().first(), QStringLiteral("PATCH /api/v1/accounting/staff/1"));
    QCOMPARE(dumped(m_bench->standin().requests().first().body),
             QStringLiteral(R"({"name":"أحمد كريم","phone":null,"monthly_salary":1500000.0,"salary_currency":"IQD","job_title":"رئيس الطهاة","hire_date":"2022-03-01"})"));
}

void TestAccPayrollStaffDetailPage::slowChangeKeepsTheButtonsResting()
{
    open(5);
    // The reply is held until releaseHeld(), which keeps the change in flight for as long as the
    // checks below need.
    m_bench->standin().script("POST", "/api/v1/accounting/staff/5/transactions",
                              AccStandinReply::json(201, {{"ok", true}}).heldBack());
    auto running = m_page->trigger(QStringLiteral("advance"));
    auto *form = dialog<AccPayrollTxDialog>();
    QVERIFY(form);
    form->amountField()->setText(QStringLiteral("50"));
    form->save();
    // Waiting for the held request makes sure that the change has really been sent before the
    // buttons are examined.
    QVERIFY(accWaitUntil([this] { return m_bench->standin().heldCount() == 1; }));
    // All changes rest, not only the advance, so two of them cannot overlap on one employee.
    for (const QString &key : kChanges)
        QVERIFY2(!m_page->button(key)->isEnabled(), qPrintable(key));
    QVERIFY(m_page->button(QStringLiteral("print"))->isEnabled());
    m_bench->standin().releaseHeld();
    QVERIFY(accWaitUntil([this] { return m_saved == 1; }));
    QVERIFY(m_bench->settle());
    // The buttons come back a little after the save is counted, so this is polled and not read
    // once.
    QTRY_VERIFY(m_page->button(QStringLiteral("advance"))->isEnabled());
    QVERIFY(m_page->button(QStringLiteral("edit"))->isEnabled());
}

void TestAccPayrollStaffDetailPage::statementOfTheChosenPeriod()
{
    open(5);
    m_bench->standin().clearRequests();
    auto running = m_page->trigger(QStringLiteral("print"));
    AccPrintPeriodView *view = nullptr;
    // Only the view's existence is awaited, since it sits inside a question dialog that is looked
    // up separately below.
    QVERIFY(accWaitUntil([&] { return (view = m_bench->window()->findChild<AccPrintPeriodView *>()); }));
    // The pay period's month is proposed; the dates confirmed go.
    QCOMPARE(view->period(), (std::optional<AccPrintPeriod>(AccPrintPeriod{QStringLiteral("2025-03-01"), QStringLiteral("2025-03-31")})));
    // Both dates are changed from the proposal, and the new range crosses a month. The request
    // below can therefore only come from the fields, not from the page's period.
    view->fromField()->setText(QStringLiteral("2025-02-15"));
    view->toField()->setText(QStringLiteral("2025-03-10"));
    auto *question = m_bench->window()->findChild<AccQuestionDialog *>();
    // The last button is the one that confirms; the buttons before it would not start the report.
    question->buttons().constLast()->click();
    QTRY_VERIFY(AccPrintPreviewPage::current(m_bench->window()));
    QCOMPARE(requests(), QStringList{QStringLiteral("GET /api/v1/accounting/staff/5/report?from=2025-02-15&to=2025-03-10")});
    QCOMPARE(AccPrintPreviewPage::current(m_bench->window())->jobName(), QStringLiteral("payroll-staff-5"));
    // Printing counts as running until its preview is closed, not merely until the report has
    // arrived.
    QVERIFY(m_page->isRunning(QStringLiteral("print")));
    AccPrintPreviewPage::current(m_bench->window())->closePage();
    QTRY_VERIFY(!m_page->isRunning(QStringLiteral("print")));
}

void TestAccPayrollStaffDetailPage::answerWithoutStaff()
{
    // The reply succeeds but has no "staff" entry. The page must treat this as an error and not
    // show an empty employee.
    m_bench->standin().scriptJson("GET", kLoad5 + 4, {{"transactions", AccJson::array()}});
    open(5);
    QCOMPARE(m_page->errorText(), std::optional<QString>(QStringLiteral("The service sent no employee record")));
    // The body is hidden along with the error, so no figures or actions are offered for a record
    // that did not arrive.
    QVERIFY(!m_page->body()->content()->isVisible());
    // With the script gone, the next load gets the demo's record. It has to clear the error and
    // fill the same page again.
    m_bench->standin().clearScripts();
    auto retry = m_page->load();
    QVERIFY(m_bench->settle());
    QTRY_VERIFY(!m_page->errorText());
    QCOMPARE(m_page->titleLabel()->text(), QStringLiteral("Daniel Yousif"));
}

void TestAccPayrollStaffDetailPage::pictures_data()
{
    QTest::addColumn<int>("locale");
    QTest::addColumn<QSize>("window");
    QTest::addColumn<int>("staff");
    QTest::addColumn<bool>("switched");
    // Ten pictures: two employees, two languages and two sizes make eight, and each language adds
    // one switched while open.
    for (const auto &[tag, locale] : {std::pair{"ar", AccLocale::ar}, std::pair{"en", AccLocale::en}}) {
        for (const auto &[size, window] : {std::pair{"wide", QSize(1366, 768)}, std::pair{"narrow", QSize(1024, 700)}}) {
            for (const auto &[who, id] : {std::pair{"employed", 5}, std::pair{"separated", 2}})
                QTest::newRow(qPrintable(QStringLiteral("%1_%2_%3").arg(QLatin1String(who), QLatin1String(tag), QLatin1String(size))))
                    << int(locale) << window << id << false;
        }
        QTest::newRow(qPrintable(QStringLiteral("employed_%1_switched").arg(QLatin1String(tag))))
            << int(locale) << QSize(1366, 768) << 5 << true;
    }
}

void TestAccPayrollStaffDetailPage::pictures()
{
    ACC_PICTURES_ONLY();
    QFETCH(int, locale);
    QFETCH(QSize, window);
    QFETCH(int, staff);
    QFETCH(bool, switched);
    const AccLocale shown(static_cast<AccLocale::Value>(locale));
    // A switched picture starts in the other language and changes once loaded, so it shows a page
    // redrawn in place and not one built in that language.
    AccLocaleController::instance()->setLocale(switched ? AccLocale(shown == AccLocale::ar ? AccLocale::en : AccLocale::ar) : shown);
    // tx() books this to employee 5, so it appears in the pictures of the employed one and not in
    // those of employee 2. The Arabic note lets the English pictures show a line of mixed
    // direction.
    AccJson note = tx("advance", 150000, "IQD", "2025-03-12");
    note["notes"] = "سلفة طارئة";
    note["currency_symbol"] = "د.ع";
    // Added to the demo data before open(), so the first load already brings it.
    m_bench->standin().collection("staff_transactions").insert(note);
    open(staff, window);
    if (switched)
        AccLocaleController::instance()->setLocale(shown);
    // Grabbed only once the window's look has settled, or the picture could show a half-finished
    // redraw.
    QVERIFY(accLookSettled(m_bench->window()));
    const QString name = QStringLiteral("/payroll_detail_%1.png").arg(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(m_bench->window()->grab().save(accTestOutputFolder() + name));
}

// The generated moc code is included after the class because the class is defined here and not in
// a header.
QTEST_MAIN(TestAccPayrollStaffDetailPage)
#include "tst_acc_payroll_staff_detail_page.moc"
