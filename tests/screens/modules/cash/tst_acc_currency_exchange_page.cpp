#include "screens/modules/cash/acc_currency_exchange_page.h"

#include "core/acc_json_coercion.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "screens/acc_page_context.h"
#include "screens/acc_page_factory.h"
#include "support/acc_page_bench.h"
#include "support/acc_page_test.h"
#include "support/acc_pixels.h"
#include "support/acc_scripted_questions.h"
#include "support/acc_settle.h"
#include "support/acc_standin.h"
#include "support/acc_test_runner.h"
#include "theme/acc_theme.h"
#include "widgets/acc_action_bar.h"
#include "widgets/acc_busy_button.h"
#include "widgets/acc_data_table.h"
#include "widgets/acc_date_field.h"
#include "widgets/acc_empty_state.h"
#include "widgets/acc_labeled_field.h"
#include "widgets/acc_number_edit.h"
#include "widgets/acc_page_layout.h"
#include "widgets/acc_program_look.h"
#include "widgets/acc_question_dialog.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QScrollArea>
#include <QSet>
#include <QSize>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

constexpr const char *kExchange = "/api/v1/accounting/cash/exchange";
constexpr const char *kReport = "/api/v1/accounting/reports/currency-exchange";
// What the page sends when it loads, in this order. The report's day is the one init() sets on the
// clock.
const QByteArray kLoad[] = {"GET /api/v1/accounting/cash/accounts", "GET /api/v1/accounting/exchange-rates",
                            "GET /api/v1/accounting/reports/currency-exchange?from=2025-03-05&to=2025-03-05"};

// The expected lines as QString, the type accRequestLines() is compared in; index 2 is the history
// of today.
QString line(int index)
{
    return QString::fromLatin1(kLoad[index]);
}

// Removes the invisible direction marks round numbers and codes, so that expected texts can be
// written plainly. The text is taken by value because remove() changes it in place.
QString plain(QString text)
{
    return text.remove(QChar(0x2066)).remove(QChar(0x2069));
}

} // namespace

// The currency exchange page against the demo service, its dollar at 1310
// (IQD 1,250,100.5 and USD 350.5): what it loads and proposes, how the
// amounts and the rate follow each other, what Post checks and sends, the
// history and its period, the states without two currencies or after a
// failure; and its pictures.
class TestAccCurrencyExchangePage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { accApplyProgramLook(qApp); }
    void init()
    {
        // The fixed day makes the proposed date and the periods behind Today and This month
        // predictable.
        m_bench = accStartPageTest(QDateTime(QDate(2025, 3, 5), QTime(9, 30)));
        // Answers the page's confirmations; a test that sets no answer gets its exchange posted.
        m_questions = std::make_unique<AccScriptedQuestions>();
        // By reference, so the rate changes in the service's own state. It has to happen before
        // the page loads its rates.
        for (AccJson &currency : m_bench->standin().state()["currencies"]) {
            if (currency["code"] == "USD")
                currency["rate"] = 1310;
        }
    }
    void cleanup()
    {
        // The bench settles while the page and the scripted answers still exist, so that late
        // answers find them.
        if (m_bench)
            QVERIFY(m_bench->settle());
        m_page = nullptr;
        m_questions.reset();
        accEndPageTest(m_bench);
    }

    void opens()
    {
        open();
        // The order counts too: accounts, rates, then today's history.
        QCOMPARE(m_loaded, QList<QByteArray>(std::begin(kLoad), std::end(kLoad)));
        QCOMPARE(m_page->codes(), QStringList({"IQD", "USD"}));
        QCOMPARE(m_page->pair(), (AccExchangePair{QStringLiteral("IQD"), QStringLiteral("USD")}));
        QCOMPARE(m_page->dateField()->text(), QStringLiteral("2025-03-05"));
        // Each side offers every code.
        QCOMPARE(items(m_page->fromBox()), QStringList({"IQD", "USD"}));
        QCOMPARE(items(m_page->toBox()), QStringList({"IQD", "USD"}));
        // 1 / 1310 is 0.00076…, shown with four decimals. The field shows a rounded figure;
        // postSendsTheExactRate checks what is sent.
        QCOMPARE(m_page->rateField()->text(), QStringLiteral("0.0008"));
        // This page shows the dinar balance exactly, unlike the cash page, which rounds it to 250.
        QCOMPARE(plain(m_page->balanceLabel()->text()), QStringLiteral("Available balance: 1,250,100.5 IQD"));
        QCOMPARE(m_page->frame()->shown(), AccPageLayout::Shown::body);
    }

    // With dinars and dollars alone the exchange goes either way: the
    // dollar chosen as the source takes the dinar's place, and 100 USD go
    // out as dollars.
    void dollarsToDinars()
    {
        open();
        choose(m_page->fromBox(), QStringLiteral("USD"));
        // The dollar was the destination. Choosing it as the source moves the dinar over to the
        // other side.
        QCOMPARE(m_page->pair(), (AccExchangePair{QStringLiteral("USD"), QStringLiteral("IQD")}));
        QCOMPARE(m_page->toBox()->currentText(), QStringLiteral("IQD"));
        QCOMPARE(m_page->rateField()->text(), QStringLiteral("1310"));
        m_page->fromAmountField()->setText(QStringLiteral("100"));
        // 100 × 1310.
        QCOMPARE(m_page->toAmountField()->text(), QStringLiteral("131000"));
        accRunTask(m_page->actions()->post());
        QVERIFY(m_bench->settle());
        // The log was emptied after the load, so the first request is the post; the page's reload
        // comes after it.
        const AccRecordedRequest posted = m_bench->standin().requests().at(0);
        QCOMPARE(posted.verb + ' ' + posted.path, QByteArray("POST ") + kExchange);
        // Written with decimals because dump() prints 100.0 and 100 differently: the amounts have
        // to go out as floating-point numbers. Empty notes go out as null.
        AccJson expected = {{"from_currency", "USD"}, {"to_currency", "IQD"}, {"from_amount", 100.0},
                            {"to_amount", 131000.0}, {"exchange_rate", 1310.0}, {"voucher_date", "2025-03-05"},
                            {"notes", nullptr}};
        QCOMPARE(posted.json().dump(), expected.dump());
    }

    // Both sides list every code; a code chosen on one side that the other
    // holds changes places with it, so one code is never on both sides.
    void choicesNeverShareACode_data()
    {
        QTest::addColumn<bool>("euro");      // a euro account beside the dinar and dollar ones
        QTest::addColumn<QString>("choices"); // "from:USD to:IQD …", in order
        QTest::addColumn<QString>("pair");    // after each choice, "from>to"
        QTest::newRow("two: source takes the destination's") << false << "from:USD" << "USD>IQD";
        QTest::newRow("two: destination takes the source's") << false << "to:IQD" << "USD>IQD";
        // From IQD>USD: the source becomes USD and they swap, the source becomes IQD and they swap
        // back, then the destination becomes IQD and they swap again.
        QTest::newRow("two: back and forth") << false << "from:USD from:IQD to:IQD" << "USD>IQD IQD>USD USD>IQD";
        QTest::newRow("two: the same code again") << false << "from:IQD to:USD" << "IQD>USD IQD>USD";
        // The euro is on neither side, so it replaces the dinar and the dollar stays as the
        // source.
        QTest::newRow("three: a free code") << true << "from:USD to:EUR" << "USD>IQD USD>EUR";
        QTest::newRow("three: the other side's") << true << "to:EUR from:EUR" << "IQD>EUR EUR>IQD";
    }
    void choicesNeverShareACode()
    {
        QFETCH(bool, euro);
        QFETCH(QString, choices);
        QFETCH(QString, pair);
        // Added before open(), since the page reads the accounts when it loads.
        if (euro) {
            m_bench->standin().collection("cash_accounts").insert(
                {{"code", "CASH-EUR"}, {"currency_code", "EUR"}, {"balance", 40}, {"is_active", true}});
        }
        open();
        // The euro account is inserted last and still expected first: the codes are listed
        // alphabetically.
        const QStringList codes = euro ? QStringList{"EUR", "IQD", "USD"} : QStringList{"IQD", "USD"};
        const QStringList steps = choices.split(QLatin1Char(' '));
        const QStringList pairs = pair.split(QLatin1Char(' '));
        for (int i = 0; i < steps.size(); ++i) {
            const bool from = steps.at(i).startsWith(QLatin1String("from:"));
            // The part after the colon is the code, so "from:USD" picks USD in the source box.
            choose(from ? m_page->fromBox() : m_page->toBox(), steps.at(i).section(QLatin1Char(':'), 1));
            // Checked after every step: a choice must not take a code out of either list.
            QCOMPARE(items(m_page->fromBox()), codes);
            QCOMPARE(items(m_page->toBox()), codes);
            const QString shown = m_page->fromBox()->currentText() + QLatin1Char('>') + m_page->toBox()->currentText();
            QCOMPARE(shown, pairs.at(i));
            // The drop-downs agreed above; the pair the page works with has to be two different
            // codes as well.
            QVERIFY(m_page->pair().from != m_page->pair().to);
        }
    }

    void fieldsFollowEachOther()
    {
        open();
        m_page->chooseCurrencies(QStringLiteral("USD"), QStringLiteral("IQD"));
        QCOMPARE(m_page->rateField()->text(), QStringLiteral("1310"));
        QCOMPARE(plain(m_page->balanceLabel()->text()), QStringLiteral("Available balance: 350.5 USD"));
        m_page->fromAmountField()->setText(QStringLiteral("100"));
        QCOMPARE(m_page->toAmountField()->text(), QStringLiteral("131000"));
        // A typed rate carries the amount in until the amount out changes.
        m_page->rateField()->setText(QStringLiteral("1300"));
        // 100 × 1300, the typed rate instead of the service's 1310.
        QCOMPARE(m_page->toAmountField()->text(), QStringLiteral("130000"));
        m_page->toAmountField()->setText(QStringLiteral("129000"));
        // 129000 for 100 would be 1290, but typing the amount in leaves the rate as it was.
        QCOMPARE(m_page->rateField()->text(), QStringLiteral("1300"));
        m_page->fromAmountField()->setText(QStringLiteral("10"));
        // The new amount out brings the service's rate back, so 10 × 1310 = 13100.
        QCOMPARE(m_page->rateField()->text(), QStringLiteral("1310"));
        QCOMPARE(m_page->toAmountField()->text(), QStringLiteral("13100"));

        m_page->chooseCurrencies(QStringLiteral("IQD"), QStringLiteral("USD"));
        QCOMPARE(m_page->rateField()->text(), QStringLiteral("0.0008"));
        m_page->fromAmountField()->setText(QStringLiteral("131000"));
        // 131000 / 1310 is exactly 100. The displayed 0.0008 would give 104.8, so the amount comes
        // from the exact rate.
        QCOMPARE(m_page->toAmountField()->text(), QStringLiteral("100"));
    }

    // Dinars to dollars: the exact 1/1310 goes out, not the 0.0008 shown;
    // then the amounts and notes clear, the rest stays, and the page loads
    // the new balances.
    void postSendsTheExactRate()
    {
        open();
        // Typed with a thousands separator, which has to be read as 131000.
        m_page->fromAmountField()->setText(QStringLiteral("131,000"));
        // Notes of blanks alone are sent as null, like empty ones.
        m_page->notesField()->setText(QStringLiteral("  "));
        accRunTask(m_page->actions()->post());
        QVERIFY(m_bench->settle());
        QCOMPARE(m_questions->asked().size(), 1);
        QCOMPARE(m_questions->asked().first().title, QStringLiteral("Confirm exchange?"));
        // Just the end is compared: the amounts and codes the user is asked to confirm, after a
        // blank line.
        QVERIFY(plain(m_questions->asked().first().text).endsWith(QStringLiteral("\n\n131,000 IQD  \u2192  100 USD")));

        const AccRecordedRequest posted = m_bench->standin().requests().at(0);
        QCOMPARE(posted.verb + ' ' + posted.path, QByteArray("POST ") + kExchange);
        // The rate is computed here as the page should have it, so a post built from the rounded
        // 0.0008 would differ.
        AccJson expected = {{"from_currency", "IQD"}, {"to_currency", "USD"}, {"from_amount", 131000.0},
                            {"to_amount", 100.0}, {"exchange_rate", 1.0 / 1310}, {"voucher_date", "2025-03-05"},
                            {"notes", nullptr}};
        QCOMPARE(posted.json().dump(), expected.dump());
        QCOMPARE(accSnackText(*m_bench), QStringLiteral("تم تصريف العملة بنجاح"));
        // Leaves out the post itself; after it comes the same load as on opening, in the same
        // order.
        QCOMPARE(accRequestLines(*m_bench).mid(1), QStringList({line(0), line(1), line(2)}));
        QCOMPARE(m_page->fromAmountField()->text(), QString());
        QCOMPARE(m_page->toAmountField()->text(), QString());
        QCOMPARE(m_page->rateField()->text(), QStringLiteral("0.0008"));
        QCOMPARE(m_page->pair(), (AccExchangePair{QStringLiteral("IQD"), QStringLiteral("USD")}));
        // 1,250,100.5 − 131,000 = 1,119,100.5, which the page can know only from the reload.
        QCOMPARE(plain(m_page->balanceLabel()->text()), QStringLiteral("Available balance: 1,119,100.5 IQD"));
    }

    void postStopsKeepingTheForm_data()
    {
        QTest::addColumn<QString>("amountOut");
        QTest::addColumn<QString>("rate"); // typed after the amount; "-": left as written
        QTest::addColumn<QString>("date");
        QTest::addColumn<int>("answer");   // the confirmation's answer: 1 yes, 0 cancel
        QTest::addColumn<int>("status");   // the service's answer to the post; 0: not sent
        QTest::addColumn<QString>("told");
        // The dollar account holds 350.5, so 351 is just beyond it.
        QTest::newRow("beyond the balance") << "351" << "-" << "2025-03-05" << 1 << 0 << "Insufficient source balance";
        QTest::newRow("rate 1,5") << "100" << "1,5" << "2025-03-05" << 1 << 0 << "Enter a valid exchange rate";
        QTest::newRow("no such day") << "100" << "-" << "2025-02-30" << 1 << 0 << "Enter a valid date";
        // A cancelled question leaves no message, hence the empty text.
        QTest::newRow("cancelled") << "100" << "-" << "2025-03-05" << 0 << 0 << "";
        QTest::newRow("refused by the service") << "100" << "-" << "2025-03-05" << 1 << 422 << "الصندوق مقفل";
    }
    void postStopsKeepingTheForm()
    {
        QFETCH(QString, amountOut);
        QFETCH(QString, rate);
        QFETCH(QString, date);
        QFETCH(int, answer);
        QFETCH(int, status);
        QFETCH(QString, told);
        open();
        // Scripted for every row, but reached only by the one that gets as far as sending.
        m_bench->standin().scriptJson("POST", kExchange, {{"message", "الصندوق مقفل"}}, 422);
        m_questions->answer(answer);
        m_page->chooseCurrencies(QStringLiteral("USD"), QStringLiteral("IQD"));
        m_page->fromAmountField()->setText(amountOut);
        if (rate != QLatin1String("-"))
            m_page->rateField()->setText(rate);
        m_page->dateField()->setText(date);
        m_page->notesField()->setText(QStringLiteral("note"));
        // Taken just before the post, since a typed rate can change the amount in; the form must
        // show the same texts afterwards.
        const QString amountIn = m_page->toAmountField()->text();
        const QString rateText = m_page->rateField()->text();
        accRunTask(m_page->actions()->post());
        QVERIFY(m_bench->settle());
        QCOMPARE(m_bench->standin().requestsTo(kExchange), status ? 1 : 0);
        // The total equals the posts alone, so a stop of any kind loads nothing again.
        QCOMPARE(m_bench->standin().count(), status ? 1 : 0); // no reload
        QCOMPARE(accSnackText(*m_bench), told);
        QCOMPARE(m_page->fromAmountField()->text(), amountOut);
        QCOMPARE(m_page->toAmountField()->text(), amountIn);
        QCOMPARE(m_page->rateField()->text(), rateText);
        QCOMPARE(m_page->dateField()->text(), date);
        QCOMPARE(m_page->notesField()->text(), QStringLiteral("note"));
        // The page has to be ready for another try after each of these stops.
        QVERIFY(!m_page->actions()->isPosting());
        QVERIFY(m_page->actions()->postButton()->isEnabled());
    }

    // A Post whose write went unstored, then one whose outcome is unknown:
    // the message says nothing was stored and sends the user to no Save (the
    // page has none), and the next Post asks under Post's own name. Each is a
    // picture in Arabic and English.
    void lostPostNamesNoSave_data()
    {
        QTest::addColumn<int>("locale");
        QTest::newRow("ar") << int(AccLocale::ar);
        QTest::newRow("en") << int(AccLocale::en);
    }
    void lostPostNamesNoSave()
    {
        QFETCH(int, locale);
        const AccLocale language(static_cast<AccLocale::Value>(locale));
        AccLocaleController::instance()->setLocale(language);
        // Looks up the same keys as the page, so the checks hold in both languages without texts
        // written here.
        const AccL10n words(language);
        const QString save = words.t(QStringLiteral("common.save"));
        const QString post = words.t(QStringLiteral("currencyExchange.post"));
        m_bench->window()->resize(1366, 768);
        openInShell();
        m_page->chooseCurrencies(QStringLiteral("USD"), QStringLiteral("IQD"));
        m_page->fromAmountField()->setText(QStringLiteral("100"));
        AccStandin &standin = m_bench->standin();

        // The next write is received, and so counted below, but not stored.
        standin.dropNextWrite();
        accRunTask(m_page->actions()->post());
        QVERIFY(m_bench->settle());
        QCOMPARE(standin.requestsTo(kExchange), 1);
        const QString told = accSnackText(*m_bench);
        QCOMPARE(told, words.t(QStringLiteral("common.lostNotStored")));
        // Messages name a button between these quotes; the Save button must not be named this way,
        // as the page has none.
        QVERIFY2(!told.contains(u'«' + save + u'»'), qPrintable(told));
        // The form keeps its amount, so the user can post again without typing.
        QCOMPARE(m_page->fromAmountField()->text(), QStringLiteral("100"));
        QVERIFY(settleLayout());
        QVERIFY(accSavePicture(m_bench->window()->grab().toImage(),
                               QStringLiteral("currency_exchange_lost_post_%1.png").arg(language.code())));

        // Its answer lost and the exchanges unreadable: it may be done.
        standin.loseNextWriteAnswer();
        // With the report failing, the page cannot look up whether the exchange went through, and
        // the outcome stays unknown.
        standin.script("GET", kReport, 500, R"({"message": "down"})");
        accRunTask(m_page->actions()->post());
        QVERIFY(m_bench->settle());
        QCOMPARE(standin.requestsTo(kExchange), 2);
        // This state makes the next Post ask first. It outlasts the refresh below, even though
        // that load succeeds.
        QVERIFY(m_page->actions()->runner()->isUnsure(QStringLiteral("post")));
        standin.clearScripts();
        QTest::mouseClick(m_page->findChild<QToolButton *>(QStringLiteral("accExchangeRefresh")), Qt::LeftButton);
        QVERIFY(m_bench->settle());
        // Earlier confirmations are forgotten, so that the one question counted below is the one
        // about the unsure post.
        m_questions->clearAsked();
        m_questions->answer(0);
        accRunTask(m_page->actions()->post());
        QVERIFY(m_bench->settle());
        // Still the two posts from before: the cancelled question let no third one out.
        QCOMPARE(standin.requestsTo(kExchange), 2);
        QCOMPARE(m_questions->asked().size(), 1);
        const AccQuestion asked = m_questions->asked().first();
        QCOMPARE(asked.title, post);
        // The answer is the position in this list, so 0 is cancel and 1 is post.
        QCOMPARE(asked.choices, (QStringList{words.t(QStringLiteral("common.cancel")), post}));
        QVERIFY2(!asked.text.contains(save, Qt::CaseInsensitive), qPrintable(asked.text));
        // What follows is for the picture alone and needs the real dialog.
        if (!accTakingPictures())
            return;

        // The question as it shows over the page.
        m_questions.reset();
        // A click and not accRunTask, because the post now waits for the dialog, which this test
        // has yet to find and close.
        QTest::mouseClick(m_page->actions()->postButton(), Qt::LeftButton);
        // Turns null by itself if the dialog is deleted while the test still waits.
        QPointer<AccQuestionDialog> shown;
        QVERIFY(accWaitUntil([&] {
            for (AccQuestionDialog *dialog : m_bench->window()->findChildren<AccQuestionDialog *>())
                shown = dialog->isVisible() ? dialog : shown.data();
            return shown && shown->isVisible();
        }));
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        QVERIFY(accSavePicture(shown->grab().toImage(),
                               QStringLiteral("currency_exchange_lost_post_question_%1.png").arg(language.code())));
        // Rejecting counts as cancel: the post ends, and the number of requests stays at 2.
        shown->reject();
        QVERIFY(accWaitUntil([this] { return !m_page->actions()->isPosting(); }));
        QCOMPARE(standin.requestsTo(kExchange), 2);
    }

    void history()
    {
        open();
        // The rows come with the earlier day first and exchange 10 before 9, one amount as text
        // and one of zero.
        m_bench->standin().scriptJson("GET", kReport, AccJson::parse(R"({"pairs": [
            {"voucher_date": "2025-03-04", "exchange_id": 8, "from_amount": 0, "from_currency": "USD",
             "to_amount": 5, "to_currency": "IQD", "notes": null},
            {"voucher_date": "2025-03-05", "exchange_id": 10, "from_amount": "1500", "from_currency": "USD",
             "to_amount": 1965750, "to_currency": "IQD", "notes": " Paid 1,500.000 at 1310.50 "},
            {"voucher_date": "2025-03-05", "exchange_id": 9, "from_amount": 131000, "from_currency": "IQD",
             "to_amount": 100, "to_currency": "USD"}]})"));
        QTest::mouseClick(m_page->thisMonthButton(), Qt::LeftButton);
        QVERIFY(m_bench->settle());
        // From the first of the fixed month up to today, not to the end of the month.
        QCOMPARE(accRequestLines(*m_bench),
                 QStringList({QStringLiteral("GET %1?from=2025-03-01&to=2025-03-05").arg(kReport)}));
        QCOMPARE(m_page->historyFromField()->text(), QStringLiteral("2025-03-01"));
        QCOMPARE(m_page->historyToField()->text(), QStringLiteral("2025-03-05"));
        QCOMPARE(m_page->historyStack()->currentWidget(), static_cast<QWidget *>(m_page->historyTable()));
        // The later day comes first, and in it exchange 9 before 10. The rate is the amount in
        // over the amount out: 100 / 131000, shown as 0.0008; missing notes show a dash.
        QCOMPARE(cells(0), QStringList({"2025-03-05", "131,000 IQD", "100 USD", "0.0008", "\u2014"}));
        // 1965750 / 1500 = 1310.5. In the notes, the blanks round the text and the needless zeros
        // are gone, so 1,500.000 reads 1,500.
        QCOMPARE(cells(1), QStringList({"2025-03-05", "1,500 USD", "1,965,750 IQD", "1,310.5", "Paid 1,500 at 1310.5"}));
        // An amount out of 0 gives no rate, so a dash stands there instead of a division by zero.
        QCOMPARE(cells(2), QStringList({"2025-03-04", "0 USD", "5 IQD", "\u2014", "\u2014"}));
    }

    void historyPeriod()
    {
        open();
        // A date emptied is left out; one that is no date sends nothing.
        m_page->historyFromField()->setText(QString());
        // A date without its leading zeros is accepted; the request and the field both get the
        // full form, checked below.
        m_page->historyToField()->setText(QStringLiteral("2025-3-4"));
        QTest::mouseClick(m_page->applyButton(), Qt::LeftButton);
        QVERIFY(m_bench->settle());
        QCOMPARE(accRequestLines(*m_bench), QStringList({QStringLiteral("GET %1?to=2025-03-04").arg(kReport)}));
        QCOMPARE(m_page->historyToField()->text(), QStringLiteral("2025-03-04"));
        m_bench->standin().clearRequests();
        // There is no month 13, so the page must refuse it before sending anything.
        m_page->historyFromField()->setText(QStringLiteral("2025-13-01"));
        QTest::mouseClick(m_page->applyButton(), Qt::LeftButton);
        QVERIFY(m_bench->settle());
        QCOMPARE(m_bench->standin().count(), 0);
        QCOMPARE(accSnackText(*m_bench), QStringLiteral("Enter a valid date"));
        // A period whose end is before its start is refused too.
        m_bench->standin().clearRequests();
        m_page->historyFromField()->setText(QStringLiteral("2028-02-01"));
        m_page->historyToField()->setText(QStringLiteral("2028-01-15"));
        QTest::mouseClick(m_page->applyButton(), Qt::LeftButton);
        QVERIFY(m_bench->settle());
        QCOMPARE(m_bench->standin().count(), 0);
        QCOMPARE(accSnackText(*m_bench), QStringLiteral("The end date is before the start date"));
        // Today sets both fields itself, so the refused period left in them does not matter.
        QTest::mouseClick(m_page->todayButton(), Qt::LeftButton);
        QVERIFY(m_bench->settle());
        QCOMPARE(accRequestLines(*m_bench), QStringList({line(2)}));
    }

    // "pairs" that is not a list fails the history alone; Retry loads it again.
    void historyFailure()
    {
        open();
        // The inner braces make an object, {"id": 1}, where the page expects a list.
        m_bench->standin().scriptJson("GET", kReport, {{"pairs", {{"id", 1}}}});
        QTest::mouseClick(m_page->applyButton(), Qt::LeftButton);
        QVERIFY(m_bench->settle());
        QCOMPARE(m_page->historyStack()->currentWidget(), static_cast<QWidget *>(m_page->historyError()));
        QVERIFY(m_page->historyError()->message().contains(QStringLiteral("pairs")));
        // The page around the history stays in use, and Post stays enabled.
        QCOMPARE(m_page->frame()->shown(), AccPageLayout::Shown::body);
        QVERIFY(m_page->actions()->postButton()->isEnabled());
        m_bench->standin().clearScripts();
        QTest::mouseClick(m_page->historyError()->actionButton(), Qt::LeftButton);
        QVERIFY(m_bench->settle());
        // The retry button repeats the history's load and, once it succeeds, gives the place back
        // to the table.
        QCOMPARE(m_page->historyStack()->currentWidget(), static_cast<QWidget *>(m_page->historyTable()));
    }

    void needsTwoCurrencies()
    {
        AccStandinCollection &accounts = m_bench->standin().collection("cash_accounts");
        // A second dinar account: two active accounts in one currency are still not enough. The
        // page goes by currency_code, whatever the account's own code says.
        accounts.insert({{"code", "CASH-USD2"}, {"currency_code", "IQD"}, {"balance", 5}, {"is_active", true}});
        // Set before open(), so the page loads with the dollar account inactive.
        accounts.rows().at(1)["is_active"] = false; // the dollar account
        open();
        // One entry for the two dinar accounts and none for the inactive dollar.
        QCOMPARE(m_page->codes(), QStringList({"IQD"}));
        QVERIFY(m_page->needTwoState()->isVisible());
        QCOMPARE(m_page->needTwoState()->message(), QStringLiteral("Two active vaults with different currencies are required"));
        QCOMPARE(m_page->needTwoState()->actionButton()->text(), QStringLiteral("Refresh"));
        // Changed in the service while the page is open; its refresh button has to pick it up and
        // bring the form back.
        accounts.rows().at(1)["is_active"] = true;
        QTest::mouseClick(m_page->needTwoState()->actionButton(), Qt::LeftButton);
        QVERIFY(m_bench->settle());
        QVERIFY(m_page->form()->isVisible());
    }

    void loadFailure()
    {
        // Scripted before open(), so the first load fails. Rates the page cannot read take the
        // whole page to its error state, unlike a failing history.
        m_bench->standin().scriptJson("GET", "/api/v1/accounting/exchange-rates", {{"message", "تعذر قراءة الأسعار"}}, 422);
        open();
        QCOMPARE(m_page->frame()->shown(), AccPageLayout::Shown::error);
        QCOMPARE(m_page->frame()->errorState()->message(), QStringLiteral("تعذر قراءة الأسعار"));
        m_bench->standin().clearScripts();
        QTest::mouseClick(m_page->frame()->errorState()->actionButton(), Qt::LeftButton);
        QVERIFY(m_bench->settle());
        QCOMPARE(m_page->frame()->shown(), AccPageLayout::Shown::body);
    }

    void registeredForItsKey()
    {
        QWidget *page = AccPageFactory::build(AccPageContext{.key = QStringLiteral("currency_exchange"),
                                                             .repositories = AccRepositories::load(m_bench->api())},
                                              m_bench->window());
        QVERIFY(qobject_cast<AccCurrencyExchangePage *>(page));
        // The load the page has begun has to end before the page is deleted.
        QVERIFY(m_bench->settle());
        delete page;
    }

    // The page where the shell puts it, resized as a user sizes the window:
    // the fields stand in the columns their width gives, Post is whole and
    // the history's five period controls lie in the page above the table,
    // whatever the order of the resizes and of the history's load.
    void layoutFollowsTheWindow_data()
    {
        QTest::addColumn<QList<QSize>>("windows"); // in order
        // Sizes are counted from 1, so 2 means after the second one.
        QTest::addColumn<int>("rowsAfter");        // five history rows load after this many sizes; -1: none
        QTest::addColumn<int>("columns");
        const QSize wide(1366, 768);
        const QSize small(1024, 700);
        QTest::newRow("wide, then small") << QList<QSize>{wide, small} << -1 << 2;
        QTest::newRow("small, then wide") << QList<QSize>{small, wide} << -1 << 6;
        QTest::newRow("wide after five rows") << QList<QSize>{small, wide} << 2 << 6;
        // The rows arrive at the first size, so the page is narrowed and widened again with them
        // in the table.
        QTest::newRow("wide, small, wide with five rows") << QList<QSize>{wide, small, wide} << 1 << 6;
        QTest::newRow("small with five rows") << QList<QSize>{wide, small} << 1 << 2;
    }
    void layoutFollowsTheWindow()
    {
        QFETCH(QList<QSize>, windows);
        QFETCH(int, rowsAfter);
        QFETCH(int, columns);
        AccJson rows = AccJson::array();
        for (int i = 0; i < 5; ++i) {
            rows.push_back({{"voucher_date", "2025-03-05"}, {"exchange_id", i + 1}, {"from_amount", 100},
                            {"from_currency", "USD"}, {"to_amount", 131000}, {"to_currency", "IQD"}});
        }
        // The first size is set before the page exists, so it is laid out at that size from the
        // start and not resized to it.
        m_bench->window()->resize(windows.first());
        openInShell();
        for (int i = 1; i <= int(windows.size()); ++i) {
            // The first size already holds; later ones are applied here, one per round.
            if (i > 1)
                m_bench->window()->resize(windows.at(i - 1));
            QVERIFY(settleLayout());
            // With -1 this is never met, and the history stays as the demo gives it.
            if (i == rowsAfter) {
                m_bench->standin().scriptJson("GET", kReport, {{"pairs", rows}});
                QTest::mouseClick(m_page->applyButton(), Qt::LeftButton);
                QVERIFY(m_bench->settle());
                QCOMPARE(m_page->history().size(), 5);
                QVERIFY(settleLayout());
            }
        }
        const QRect page = m_page->rect();
        const auto inPage = [this](const QWidget *widget) {
            return QRect(widget->mapTo(m_page, QPoint(0, 0)), widget->size());
        };

        // The distinct top edges of the fields, which is the number of lines they stand in.
        QSet<int> lines;
        for (const QWidget *field : m_page->fieldBoxes()) {
            lines.insert(inPage(field).top());
            QVERIFY2(page.contains(inPage(field)), qPrintable(field->objectName()));
        }
        // Six fields in 2 columns make 3 lines, in 6 columns a single one.
        QCOMPARE(int(lines.size()), 6 / columns);
        QVERIFY(m_page->rateField()->width() >= 100);

        const QPushButton *post = m_page->actions()->postButton();
        QCOMPARE(post->text(), QStringLiteral("Post exchange"));
        // At least the width its text asks for, so the label is not cut.
        QVERIFY(post->width() >= post->sizeHint().width());
        QVERIFY(page.contains(inPage(post)));

        const QRect table = inPage(m_page->historyTable());
        const QList<const QWidget *> filters{m_page->historyFromField(), m_page->historyToField(),
                                             m_page->todayButton(), m_page->thisMonthButton(),
                                             m_page->applyButton()};
        for (const QWidget *control : filters) {
            QVERIFY2(control->width() >= control->minimumSizeHint().width(), qPrintable(control->objectName()));
            // Shown, or brought into view by the form's scrolling, and then
            // whole, inside the page and above the table.
            m_page->formScroll()->ensureWidgetVisible(const_cast<QWidget *>(control), 0, 0);
            QCoreApplication::processEvents();
            // The visible part has to equal the whole control: if the scroll area cut off an edge,
            // the region would be smaller.
            QCOMPARE(control->visibleRegion().boundingRect(), control->rect());
            QVERIFY(page.contains(inPage(control)));
            QVERIFY(inPage(control).bottom() < table.top());
        }
    }

    void pictures_data()
    {
        QTest::addColumn<QList<QSize>>("windows"); // in order; a picture after each
        QTest::newRow("1366") << QList<QSize>{QSize(1366, 768), QSize(1024, 700), QSize(1366, 768)};
        QTest::newRow("1024") << QList<QSize>{QSize(1024, 700), QSize(1366, 768)};
        QTest::newRow("560") << QList<QSize>{QSize(560, 700)};
    }
    void pictures()
    {
        ACC_PICTURES_ONLY();
        QFETCH(QList<QSize>, windows);
        // The demo's history is of the real today.
        AccClock::set({});
        AccLocaleController::instance()->setLocale(AccLocale::ar);
        m_bench = std::make_unique<AccPageBench>(AccServiceBenchOptions{.demo = true}, windows.first());
        openInShell();
        m_page->chooseCurrencies(QStringLiteral("USD"), QStringLiteral("IQD"));
        m_page->fromAmountField()->setText(QStringLiteral("100"));
        m_page->notesField()->setText(QStringLiteral("شراء دينار للصندوق"));
        QTest::mouseClick(m_page->thisMonthButton(), Qt::LeftButton);
        QVERIFY(m_bench->settle());
        QString name = QStringLiteral("currency_exchange");
        for (const QSize &window : windows) {
            m_bench->window()->resize(window);
            // The name grows by each width in turn, so the last picture of the first row is
            // currency_exchange_1366_1024_1366 and the language. A width seen twice gives two
            // files.
            name += QLatin1Char('_') + QString::number(window.width());
            for (const AccLocale language : {AccLocale(AccLocale::ar), AccLocale(AccLocale::en)}) {
                AccLocaleController::instance()->setLocale(language);
                // Both the resize and the language change have to be drawn before the grab.
                QVERIFY(settleLayout());
                QVERIFY(accSavePicture(m_bench->window()->grab().toImage(),
                                       QStringLiteral("%1_%2.png").arg(name, language.code())));
            }
        }
    }

private:
    // The page beside the shell's side panel (248 wide) and under its top
    // bar, so that it has the width a user's window gives it.
    void openInShell()
    {
        auto *shell = new QWidget;
        auto *grid = new QGridLayout(shell);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setSpacing(0);
        auto *side = new QWidget(shell);
        side->setFixedWidth(248);
        auto *top = new QWidget(shell);
        top->setFixedHeight(60);
        m_page = new AccCurrencyExchangePage(AccRepositories::load(m_bench->api()));
        // The side panel spans both rows; the top bar and the page share the second column.
        grid->addWidget(side, 0, 0, 2, 1);
        grid->addWidget(top, 0, 1);
        grid->addWidget(m_page, 1, 1);
        // The bench hosts the shell, not the page, so a resize of the window reaches the page
        // through this grid.
        m_bench->host(shell);
        QVERIFY(m_bench->settle());
        QVERIFY(settleLayout());
        m_bench->standin().clearRequests();
    }

    // The page has followed the window and the language.
    [[nodiscard]] bool settleLayout() const { return accLookSettled(m_bench->window()); }

    void open()
    {
        m_page = m_bench->host(new AccCurrencyExchangePage(AccRepositories::load(m_bench->api())));
        QVERIFY(m_bench->settle());
        // Kept before the log is emptied, since opens() compares what the load sent.
        for (const QString &line : accRequestLines(*m_bench))
            m_loaded << line.toLatin1();
        m_bench->standin().clearRequests();
    }

    // Picks `code` in a drop-down as a click on its item does.
    static void choose(QComboBox *box, const QString &code)
    {
        // findText gives -1 for a code the box does not offer, and the check names that code.
        const int index = box->findText(code);
        QVERIFY2(index >= 0, qPrintable(code));
        box->setCurrentIndex(index);
        // setCurrentIndex does not emit activated, which Qt sends for a user's choice, so it is
        // emitted here.
        Q_EMIT box->activated(index);
    }

    static QStringList items(const QComboBox *box)
    {
        QStringList list;
        for (int i = 0; i < box->count(); ++i)
            list << box->itemText(i);
        return list;
    }

    // One history row as the table displays it, from the first column to the last, without
    // direction marks.
    QStringList cells(int row) const
    {
        const QAbstractItemModel *model = m_page->historyTable()->model();
        QStringList texts;
        for (int column = 0; column < model->columnCount(); ++column)
            texts << plain(model->index(row, column).data().toString());
        return texts;
    }

    std::unique_ptr<AccPageBench> m_bench;
    // Held by pointer so that a test can drop it midway and let the real question dialog show.
    std::unique_ptr<AccScriptedQuestions> m_questions;
    AccCurrencyExchangePage *m_page = nullptr;
    // Grows with each open() and is not emptied between tests. opens() compares it as a whole, so
    // that test has to stay the first to fill it.
    QList<QByteArray> m_loaded;
};

// The page is made of widgets, so a full QApplication is needed here.
QTEST_MAIN(TestAccCurrencyExchangePage)
#include "tst_acc_currency_exchange_page.moc"
