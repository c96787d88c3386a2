#include "screens/modules/cash/acc_exchange_rates_page.h"

#include "l10n/acc_locale_controller.h"
#include "screens/acc_page_context.h"
#include "screens/acc_page_factory.h"
#include "support/acc_page_bench.h"
#include "support/acc_page_test.h"
#include "support/acc_pixels.h"
#include "support/acc_settle.h"
#include "support/acc_standin.h"
#include "support/acc_test_runner.h"
#include "theme/acc_theme.h"
#include "utils/acc_number_format.h"
#include "widgets/acc_action_bar.h"
#include "widgets/acc_busy_button.h"
#include "widgets/acc_empty_state.h"
#include "widgets/acc_number_edit.h"
#include "widgets/acc_page_layout.h"
#include "widgets/acc_program_look.h"
#include "widgets/acc_stat_chip.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

constexpr const char *kRates = "/api/v1/accounting/exchange-rates";

} // namespace

// The exchange rates page against the demo service (USD 1480, EUR 1600 as
// "exchange_currencies"): its cards and previews, what Save refuses and
// sends, a failed save or load, how the cards stand; and its pictures.
class TestAccExchangeRatesPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once, before the first test; qApp already exists because QTEST_MAIN constructs the
    // application first.
    void initTestCase() { accApplyProgramLook(qApp); }
    // Qt Test calls this before every data row too, so rates changed or scripts set in one row
    // don't reach the next.
    void init() { m_bench = accStartPageTest(QDateTime(QDate(2025, 3, 5), QTime(9, 30))); }
    void cleanup()
    {
        if (m_bench)
            QVERIFY(m_bench->settle());
        // The pointer doesn't own the page, so it is cleared before the bench goes and can't
        // outlive what it points to.
        m_page = nullptr;
        accEndPageTest(m_bench);
    }

    void opens()
    {
        open();
        QCOMPARE(m_page->baseCurrency(), QStringLiteral("IQD"));
        QCOMPARE(m_page->rateFields().size(), 2);
        // The field holds the plain number, while the preview below groups its thousands: 1480
        // against 1,480.
        QCOMPARE(m_page->rateFields().at(0)->text(), QStringLiteral("1480"));
        QCOMPARE(m_page->previews().at(0)->text(), accLtrIsolated(QStringLiteral("1 USD = 1,480 IQD")));
        QCOMPARE(m_page->previews().at(1)->text(), accLtrIsolated(QStringLiteral("1 EUR = 1,600 IQD")));
        // The preview follows the typing.
        m_page->rateFields().at(0)->setText(QStringLiteral("1310.5"));
        QCOMPARE(m_page->previews().at(0)->text(), accLtrIsolated(QStringLiteral("1 USD = 1,310.5 IQD")));
        // A comma counts only where it groups thousands: "1,5" is read neither as 1.5 nor as 15,
        // so the preview falls back to the dash, while "1,650" in saveChecksEveryRow() is taken as
        // 1650.
        m_page->rateFields().at(0)->setText(QStringLiteral("1,5"));
        QCOMPARE(m_page->previews().at(0)->text(), QStringLiteral("\u2014"));
        // A blank rate has no equivalent.
        m_page->rateFields().at(0)->clear();
        QCOMPARE(m_page->previews().at(0)->text(), QStringLiteral("\u2014"));
        // The currencies by the program's names, in the interface language.
        QCOMPARE(m_page->names().at(0)->text(), QStringLiteral("US Dollar"));
        QCOMPARE(m_page->names().at(1)->text(), QStringLiteral("Euro"));
        // Nothing is reloaded or settled between the switch and the check, so the open page has to
        // rename its cards at once. The controller is one shared instance, hence the return to
        // English afterwards.
        AccLocaleController::instance()->setLocale(AccLocale::ar);
        QCOMPARE(m_page->names().at(0)->text(), QStringLiteral("دولار أمريكي"));
        AccLocaleController::instance()->setLocale(AccLocale::en);
    }

    // The dollar changed and the euro emptied: only the dollar goes, for
    // the point of sale too; the page loads what the service keeps.
    void saves()
    {
        open();
        m_page->rateFields().at(0)->setText(QStringLiteral("1320"));
        m_page->rateFields().at(1)->clear();
        accRunTask(m_page->actions()->save());
        QVERIFY(m_bench->settle());
        // The whole log is compared: one PATCH, then the reload, in that order. The GET of the
        // first load isn't in it because open() cleared the log.
        QCOMPARE(accRequestLines(*m_bench), QStringList({QStringLiteral("PATCH %1").arg(kRates),
                                                         QStringLiteral("GET %1").arg(kRates)}));
        // A blank euro leaves out both its entry in exchange_rates and pos_eur_rate; it is not
        // sent as zero.
        QCOMPARE(m_bench->standin().requests().at(0).json(),
                 AccJson::parse(R"({"exchange_rates": {"USD": 1320}, "pos_usd_rate": 1320})"));
        QCOMPARE(accSnackText(*m_bench), QStringLiteral("Saved"));
        QCOMPARE(m_page->rateFields().at(0)->text(), QStringLiteral("1320"));
        // The emptied field is filled again from the reload, which shows that the service still
        // holds 1600.
        QCOMPARE(m_page->rateFields().at(1)->text(), QStringLiteral("1600"));
    }

    // Save names the first row whose rate cannot be sent and marks its
    // field, sending nothing; rates that can be sent go as they did.
    void saveChecksEveryRow_data()
    {
        QTest::addColumn<QString>("dollar");
        QTest::addColumn<QString>("euro");
        QTest::addColumn<int>("status");  // the service's answer to the PATCH; 0: not sent
        QTest::addColumn<QString>("told");
        QTest::addColumn<int>("marked"); // the rate field shown invalid; -1: none
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("dollar bad") << "1.2.3" << "1600" << 0 << "Invalid USD rate" << 0 << QByteArray();
        // Zero is refused like malformed text. The dollar is good here, so the mark falls on row
        // 1.
        QTest::newRow("euro 0") << "1490.5" << "0" << 0 << "Invalid EUR rate" << 1 << QByteArray();
        QTest::newRow("euro 1,5") << "1490.5" << "1,5" << 0 << "Invalid EUR rate" << 1 << QByteArray();
        QTest::newRow("both bad: the first") << "0" << "1.2.3" << 0 << "Invalid USD rate" << 0 << QByteArray();
        // A field with only a space counts as blank: the row is left out of the body and doesn't
        // stop the save.
        QTest::newRow("euro blank") << "1490.5" << " " << 200 << "Saved" << -1
                                    << QByteArray(R"({"exchange_rates": {"USD": 1490.5}, "pos_usd_rate": 1490.5})");
        // The grouped "1,650" goes out as the number 1650, and each rate is sent twice, by code
        // and as its point of sale rate.
        QTest::newRow("both good") << "1490.5" << "1,650" << 200 << "Saved" << -1
                                   << QByteArray(R"({"exchange_rates": {"USD": 1490.5, "EUR": 1650}, "pos_usd_rate": 1490.5, "pos_eur_rate": 1650})");
        // Both rates pass the page's own checks, so no field is marked; the service's message is
        // shown as it came.
        QTest::newRow("refused by the service") << "1320" << "1650" << 422 << "سعر الصرف مقفل" << -1
                                                << QByteArray(R"({"exchange_rates": {"USD": 1320, "EUR": 1650}, "pos_usd_rate": 1320, "pos_eur_rate": 1650})");
    }
    void saveChecksEveryRow()
    {
        QFETCH(QString, dollar);
        QFETCH(QString, euro);
        QFETCH(int, status);
        QFETCH(QString, told);
        QFETCH(int, marked);
        QFETCH(QByteArray, body);
        open();
        // Only the PATCH is scripted; the other rows that send are answered by the demo service.
        if (status == 422)
            m_bench->standin().scriptJson("PATCH", kRates, {{"message", "سعر الصرف مقفل"}}, 422);
        m_page->rateFields().at(0)->setText(dollar);
        m_page->rateFields().at(1)->setText(euro);
        accRunTask(m_page->actions()->save());
        QVERIFY(m_bench->settle());
        // Both sides are booleans: a successful save also reloads from the same path, so the test
        // asks whether anything was sent, not how many requests there were.
        QCOMPARE(m_bench->standin().requestsTo(kRates) > 0, status != 0);
        if (status) {
            const AccRecordedRequest sent = m_bench->standin().requests().at(0);
            QCOMPARE(sent.verb, QByteArray("PATCH"));
            QCOMPARE(sent.json(), AccJson::parse(body.toStdString()));
        }
        QCOMPARE(accSnackText(*m_bench), told);
        // With marked at -1 the comparison is false for both rows, so neither field may show an
        // error.
        for (int i = 0; i < 2; ++i)
            QCOMPARE(accFieldHasError(m_page->rateFields().at(i)), i == marked);
        // After a 200 the reload rewrites the fields, so the typed text is expected to stay only
        // when the save was refused, by the page or by the service.
        if (status != 200) {
            QCOMPARE(m_page->rateFields().at(0)->text(), dollar);
            QCOMPARE(m_page->rateFields().at(1)->text(), euro);
        }
        // Holds for every outcome: a refused save must leave the button usable for another try.
        QVERIFY(!m_page->actions()->isSaving());
        QVERIFY(m_page->actions()->saveButton()->isEnabled());
        // Typing in the marked field takes the mark away.
        if (marked >= 0) {
            m_page->rateFields().at(marked)->setText(QStringLiteral("1500"));
            QVERIFY(!accFieldHasError(m_page->rateFields().at(marked)));
        }
    }

    // Without exchange currencies: the dollar and the euro at the point of
    // sale's rates; without codes: the hint in place of the cards.
    void rowsFromTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QStringList>("rates");
        QTest::addColumn<QStringList>("previews");
        // The rate arrives as the string "1310.50": the field keeps that text, while the preview
        // reads it as a number and shows 1,310.5. No euro rate is given, so its field is empty and
        // its preview a dash.
        QTest::newRow("point of sale") << QByteArray(R"({"base_currency": "IQD", "exchange_currencies": [], "pos_usd_rate": "1310.50"})")
                                       << QStringList{"1310.50", ""} << QStringList{accLtrIsolated(QStringLiteral("1 USD = 1,310.5 IQD")), QStringLiteral("\u2014")};
        // The entry has a rate but no code, so it makes no row.
        QTest::newRow("no codes") << QByteArray(R"({"exchange_currencies": [{"name": "x", "rate": 5}]})") << QStringList{}
                                  << QStringList{};
    }
    void rowsFromTheAnswer()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QStringList, rates);
        QFETCH(QStringList, previews);
        // Scripted before open(), because the page's first GET has to receive it.
        m_bench->standin().scriptJson("GET", kRates, AccJson::parse(answer.toStdString()));
        open();
        QStringList shownRates;
        QStringList shownPreviews;
        // Comparing whole lists checks the number of rows along with their texts, and no rows at
        // all is a valid result.
        for (int i = 0; i < m_page->rateFields().size(); ++i) {
            shownRates << m_page->rateFields().at(i)->text();
            shownPreviews << m_page->previews().at(i)->text();
        }
        QCOMPARE(shownRates, rates);
        QCOMPARE(shownPreviews, previews);
        QCOMPARE(m_page->emptyHint()->isVisible(), rates.isEmpty());
    }

    // Two cards side by side from 600 wide; three stack even when wide.
    void cardsStand()
    {
        open();
        QList<QWidget *> cards = m_page->rateCards();
        QCOMPARE(cards.at(0)->y(), cards.at(1)->y());
        QVERIFY(cards.at(0)->x() != cards.at(1)->x());
        QCOMPARE(cards.at(0)->width(), cards.at(1)->width());
        // This changes only what the service will answer next; the page learns of the third
        // currency through the refresh below.
        m_bench->standin().state()["currencies"].push_back(
            {{"code", "TRY"}, {"name", "Türk lirası"}, {"symbol", "₺"}, {"rate", 45}});
        QTest::mouseClick(m_page->refreshButton(), Qt::LeftButton);
        QVERIFY(m_bench->settle());
        // Lets pending layout events run, so that the positions read next are those of the new
        // cards.
        QCoreApplication::processEvents();
        cards = m_page->rateCards();
        QCOMPARE(cards.size(), 3);
        // Equal x with growing y means a single column.
        QCOMPARE(cards.at(0)->x(), cards.at(2)->x());
        QVERIFY(cards.at(0)->y() < cards.at(1)->y() && cards.at(1)->y() < cards.at(2)->y());
    }

    void loadFailure()
    {
        m_bench->standin().scriptJson("GET", kRates, {{"message", "تعذر قراءة الأسعار"}}, 422);
        open();
        QCOMPARE(m_page->frame()->shown(), AccPageLayout::Shown::error);
        QCOMPARE(m_page->frame()->errorState()->message(), QStringLiteral("تعذر قراءة الأسعار"));
        QVERIFY(m_page->refreshButton()->isVisible());
        // With the script gone, the retry gets the demo's two currencies and the same page moves
        // from the error to its body.
        m_bench->standin().clearScripts();
        QTest::mouseClick(m_page->frame()->errorState()->actionButton(), Qt::LeftButton);
        QVERIFY(m_bench->settle());
        QCOMPARE(m_page->frame()->shown(), AccPageLayout::Shown::body);
        QCOMPARE(m_page->rateFields().size(), 2);
    }

    void registeredForItsKey()
    {
        // Goes through the factory, so the test covers the key's registration as well as the type
        // it builds.
        QWidget *page = AccPageFactory::build(AccPageContext{.key = QStringLiteral("exchange_rates"),
                                                             .repositories = AccRepositories::load(m_bench->api())},
                                              m_bench->window());
        QVERIFY(qobject_cast<AccExchangeRatesPage *>(page));
        // The page's load is left to finish before the page is deleted.
        QVERIFY(m_bench->settle());
        delete page;
    }

    void pictures_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<bool>("three");
        QTest::newRow("1366") << QSize(1366, 768) << false;
        QTest::newRow("1024") << QSize(1024, 700) << false;
        QTest::newRow("1024_three") << QSize(1024, 700) << true;
    }
    void pictures()
    {
        ACC_PICTURES_ONLY();
        QFETCH(QSize, window);
        QFETCH(bool, three);
        AccLocaleController::instance()->setLocale(AccLocale::ar);
        // Replaces the bench from init() with one of the row's window size. The old one is
        // destroyed here, while m_page is still null.
        m_bench = std::make_unique<AccPageBench>(AccServiceBenchOptions{.demo = true}, window);
        // Added before the page is hosted, so its first load already brings three cards and no
        // refresh is needed.
        if (three) {
            m_bench->standin().state()["currencies"].push_back(
                {{"code", "TRY"}, {"name", "Türk lirası"}, {"symbol", "₺"}, {"rate", 45}});
        }
        m_page = m_bench->host(new AccExchangeRatesPage(AccRepositories::load(m_bench->api())));
        QVERIFY(m_bench->settle());
        m_page->rateFields().at(0)->setText(QStringLiteral("1310.5"));
        // One page serves both languages, so each row saves two pictures and the switch itself is
        // exercised.
        for (const AccLocale language : {AccLocale(AccLocale::ar), AccLocale(AccLocale::en)}) {
            AccLocaleController::instance()->setLocale(language);
            QVERIFY(accLookSettled(m_bench->window()));
            // The 1024_three row gives names starting with exchange_rates_1024_three_, followed by
            // the language code, so no picture overwrites another.
            QVERIFY(accSavePicture(m_bench->window()->grab().toImage(),
                                   QStringLiteral("exchange_rates_%1%2_%3.png")
                                       .arg(QString::number(window.width()), three ? "_three" : "", language.code())));
        }
    }

private:
    // Expects init() to have made the bench, and leaves the page loaded, or showing its error if
    // the GET was scripted to fail.
    void open()
    {
        m_page = m_bench->host(new AccExchangeRatesPage(AccRepositories::load(m_bench->api())));
        QVERIFY(m_bench->settle());
        QCoreApplication::processEvents();
        // Drops the first load's GET, so that requests().at(0) is the first request the test
        // itself causes.
        m_bench->standin().clearRequests();
    }

    std::unique_ptr<AccPageBench> m_bench;
    // Set by open() and pictures(); it stays null in registeredForItsKey(), which deletes its own
    // page.
    AccExchangeRatesPage *m_page = nullptr;
};

// Supplies main(). The moc include after it is needed because the Q_OBJECT class is defined in
// this source file and not in a header.
QTEST_MAIN(TestAccExchangeRatesPage)
#include "tst_acc_exchange_rates_page.moc"
