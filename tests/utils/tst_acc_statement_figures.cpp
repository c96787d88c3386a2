/*
 * Checks how supplier statement figures are chosen, converted and written. An amount is a value
 * together with a currency, and the currency can differ from the one asked for: when a needed rate
 * is missing, the figure stays in IQD and says so. The amounts table feeds two functions, one for
 * rows and one for the summary, and the name of the data row decides which is called. Other tests
 * cover the text of an amount and how the row list and summary are taken from the answer.
 */
#include "utils/acc_statement_figures.h"

#include <QtTest>

// QTest keeps table values in QVariant, so the enum has to be a known metatype before it can be a
// column.
Q_DECLARE_METATYPE(AccStatementCurrency)

// The amount a row or the summary of a supplier's statement shows in each
// display currency, its text, and the rows and summary read from the answer.
class TestAccStatementFigures : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void amounts_data();
    void amounts();
    void amountText_data();
    void amountText();
    void rowsAndSummary();
};

namespace {

// get_ref() requires the parsed value to be an object. The result is a copy, so it outlives the
// parsed document.
AccJsonObject object(const char *json)
{
    const AccJson parsed = AccJson::parse(json);
    return parsed.get_ref<const AccJsonObject &>();
}

} // namespace

// A statement row's side, or (rows named "summary: …") a summary figure, in
// a display currency: the amount and the currency it stays in.
void TestAccStatementFigures::amounts_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("name");
    QTest::addColumn<AccStatementCurrency>("display");
    QTest::addColumn<double>("value");
    QTest::addColumn<AccStatementCurrency>("currency");

    const auto iqd = AccStatementCurrency::iqd;
    const auto usd = AccStatementCurrency::usd;
    const auto eur = AccStatementCurrency::eur;
    // The row's exchange_rate is IQD per dollar: 10 USD are 10 * 1500 = 15,000 IQD.
    const QString usdRow = QStringLiteral(R"({"debit": 10, "currency_code": "USD", "exchange_rate": 1500})");
    const QString usdRowEur = QStringLiteral(
        R"({"debit": 10, "currency_code": "USD", "exchange_rate": 1500, "eur_rate": 1600})");
    QTest::newRow("USD row in IQD") << usdRow << "debit" << iqd << 15000.0 << iqd;
    QTest::newRow("USD row in USD") << usdRow << "debit" << usd << 10.0 << usd;
    // Other currencies are reached through IQD: 15,000 / 1600 = 9.375 EUR.
    QTest::newRow("USD row in EUR at eur_rate") << usdRowEur << "debit" << eur << 15000.0 / 1600 << eur;
    // Without a usable eur_rate the conversion stops at IQD, and the returned currency reports
    // that.
    QTest::newRow("USD row in EUR without eur_rate stays IQD") << usdRow << "debit" << eur << 15000.0 << iqd;
    QTest::newRow("eur_rate 0 is no rate") << QStringLiteral(
        R"({"debit": 10, "currency_code": "USD", "exchange_rate": 1500, "eur_rate": 0})")
                                            << "debit" << eur << 15000.0 << iqd;
    // An IQD form is enough without a plain figure: 30,000 / 1500 = 20 USD. The rate here is
    // usd_rate, not the row's exchange_rate.
    QTest::newRow("credit_iqd at usd_rate") << QStringLiteral(R"({"credit_iqd": 30000, "usd_rate": 1500})")
                                            << "credit" << usd << 20.0 << usd;
    QTest::newRow("credit_iqd without usd_rate stays IQD")
        << QStringLiteral(R"({"credit_iqd": 30000})") << "credit" << usd << 30000.0 << iqd;
    // A dollar row's running balance: the plain figure in dollars is rounded
    // to cents, so worked back at the row's rate it misses the IQD figure.
    const QString usdBalance = QStringLiteral(
        R"({"balance": 342.57, "balance_iqd": 507000, "currency_code": "USD", "exchange_rate": 1480})");
    // 342.57 * 1480 would give 507,003.6, so balance_iqd must be used and not a product of the
    // rounded figure.
    QTest::newRow("USD balance in IQD") << usdBalance << "balance" << iqd << 507000.0 << iqd;
    QTest::newRow("USD balance in EUR without eur_rate: its IQD figure") << usdBalance << "balance" << eur
                                                                          << 507000.0 << iqd;
    // When the display currency is the row's own, the plain figure is taken as it is, without
    // going through IQD.
    QTest::newRow("USD balance in USD: its own figure") << usdBalance << "balance" << usd << 342.57 << usd;
    // The division also starts from balance_iqd: 507,000 / 1600 = 316.875.
    QTest::newRow("USD balance in EUR at eur_rate") << QStringLiteral(
        R"({"balance": 342.57, "balance_iqd": 507000, "currency_code": "USD", "exchange_rate": 1480, "eur_rate": 1600})")
                                                    << "balance" << eur << 507000.0 / 1600 << eur;
    // Zero needs no rate, so it comes back in the display currency although eur_rate is missing.
    QTest::newRow("plain 0") << QStringLiteral(R"({"debit": 0, "currency_code": "USD", "exchange_rate": 1500})")
                             << "debit" << eur << 0.0 << eur;
    QTest::newRow("absent side") << QStringLiteral(R"({"debit": 5})") << "credit" << iqd << 0.0 << iqd;
    // The figure already in the display currency is preferred to the plain 10 and to 30,000 / 1500
    // = 20.
    QTest::newRow("own form wins") << QStringLiteral(
        R"({"debit": 10, "debit_usd": 7, "debit_iqd": 30000, "usd_rate": 1500, "currency_code": "USD", "exchange_rate": 1500})")
                                   << "debit" << usd << 7.0 << usd;
    QTest::newRow("IQD form in IQD") << QStringLiteral(R"({"balance": 99, "balance_iqd": 12345})") << "balance" << iqd
                                     << 12345.0 << iqd;
    // The row is in IQD, so its plain figure is divided by usd_rate: -148,000 / 1480 = -100. The
    // sign is kept.
    QTest::newRow("IQD row in USD at usd_rate") << QStringLiteral(
        R"({"balance": -148000, "currency_code": "IQD", "usd_rate": 1480})")
                                                << "balance" << usd << -100.0 << usd;
    QTest::newRow("IQD row in USD without rate stays IQD")
        << QStringLiteral(R"({"balance": -148000})") << "balance" << usd << -148000.0 << iqd;
    QTest::newRow("code in lower case with blanks") << QStringLiteral(
        R"({"debit": 10, "currency_code": " usd ", "exchange_rate": 1500})")
                                                    << "debit" << iqd << 15000.0 << iqd;
    // An exchange_rate of 0 acts as 1. Multiplying by it would have wiped out the amount.
    QTest::newRow("rate 0 leaves the amount") << QStringLiteral(
        R"({"debit": 10, "currency_code": "USD", "exchange_rate": 0})")
                                              << "debit" << iqd << 10.0 << iqd;
    QTest::newRow("numbers as text") << QStringLiteral(
        R"({"debit": "10", "currency_code": "USD", "exchange_rate": "1500", "eur_rate": "1600"})")
                                     << "debit" << eur << 15000.0 / 1600 << eur;
    // Text that is no number, null and an array all count as absent, which leaves 0 in the display
    // currency.
    QTest::newRow("unreadable figures are absent") << QStringLiteral(
        R"({"debit": "abc", "debit_usd": null, "debit_iqd": [1], "usd_rate": 1500})")
                                                   << "debit" << usd << 0.0 << usd;
    // The unreadable rate acts as 1, so 10 EUR appear as 10 IQD.
    QTest::newRow("unreadable rate is 1") << QStringLiteral(
        R"({"debit": 10, "currency_code": "EUR", "exchange_rate": "x"})")
                                          << "debit" << iqd << 10.0 << iqd;

    // The summary has no rate to convert with, so an IQD form is returned as IQD whatever is asked
    // for.
    const QString onlyIqd = QStringLiteral(R"({"opening_balance_iqd": 148000})");
    QTest::newRow("summary: only the IQD form, shown in USD, stays IQD")
        << onlyIqd << "opening_balance" << usd << 148000.0 << iqd;
    QTest::newRow("summary: only the IQD form, in IQD") << onlyIqd << "opening_balance" << iqd << 148000.0 << iqd;
    // The form in the display currency is used and the plain 1 is ignored.
    const QString every = QStringLiteral(
        R"({"total_debit": 1, "total_debit_iqd": 296000, "total_debit_usd": 200, "total_debit_eur": 185})");
    QTest::newRow("summary: own USD form") << every << "total_debit" << usd << 200.0 << usd;
    QTest::newRow("summary: own EUR form") << every << "total_debit" << eur << 185.0 << eur;
    QTest::newRow("summary: IQD ignores a USD form") << every << "total_debit" << iqd << 296000.0 << iqd;
    // With no other form present, a plain summary figure is taken to be in the display currency
    // already: 42 is returned as 42 EUR.
    QTest::newRow("summary: plain figure")
        << QStringLiteral(R"({"closing_balance": 42})") << "closing_balance" << eur << 42.0 << eur;
    QTest::newRow("summary: absent") << QStringLiteral("{}") << "total_credit" << usd << 0.0 << usd;
}

void TestAccStatementFigures::amounts()
{
    QFETCH(QString, json);
    QFETCH(QString, name);
    QFETCH(AccStatementCurrency, display);
    QFETCH(double, value);
    QFETCH(AccStatementCurrency, currency);
    // The temporary byte array lasts until the end of this statement, which is enough because
    // object() returns a copy.
    const AccJsonObject figures = object(json.toUtf8().constData());
    // The tag selects the function under test. A new summary case needs this exact prefix, or it
    // is checked as a statement row.
    const bool summary = QByteArray(QTest::currentDataTag()).startsWith("summary: ");
    const AccStatementAmount amount = summary ? accStatementSummaryAmount(figures, name, display)
                                              : accStatementRowAmount(figures, name, display);
    QCOMPARE(amount.value, value);
    QCOMPARE(amount.currency, currency);
}

// Amounts are written in whole units with comma grouping and the currency sign last.
void TestAccStatementFigures::amountText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<AccStatementCurrency>("currency");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("orDash");

    const QString dash = QStringLiteral("—");
    QTest::newRow("IQD") << 15000.0 << AccStatementCurrency::iqd << QStringLiteral("15,000 د.ع")
                         << QStringLiteral("15,000 د.ع");
    // 15,000 / 1600 = 9.375 is rounded to 9.
    QTest::newRow("EUR rounded") << 15000.0 / 1600 << AccStatementCurrency::eur << QStringLiteral("9 €")
                                 << QStringLiteral("9 €");
    // -10.5 becomes -11, and the sign is the minus character U+2212, not a hyphen.
    QTest::newRow("half away from zero") << -10.5 << AccStatementCurrency::usd
                                         << QStringLiteral("\u221211 $") << QStringLiteral("\u221211 $");
    QTest::newRow("millions") << 1234567.49 << AccStatementCurrency::iqd << QStringLiteral("1,234,567 د.ع")
                              << QStringLiteral("1,234,567 د.ع");
    QTest::newRow("exactly 0") << 0.0 << AccStatementCurrency::usd << QStringLiteral("0 $") << dash;
    // The dash depends on the value before rounding: 0.4 is written as "0 $", while an exact 0
    // gives the dash.
    QTest::newRow("near 0 is an amount") << 0.4 << AccStatementCurrency::usd << QStringLiteral("0 $")
                                         << QStringLiteral("0 $");
}

void TestAccStatementFigures::amountText()
{
    QFETCH(double, value);
    QFETCH(AccStatementCurrency, currency);
    QFETCH(QString, text);
    QFETCH(QString, orDash);
    QCOMPARE(accStatementAmountText({value, currency}), text);
    QCOMPARE(accStatementAmountOrDash(AccStatementAmount{value, currency}), orDash);
    // A missing amount gives the same dash as an exact 0.
    QCOMPARE(accStatementAmountOrDash(std::nullopt), QStringLiteral("—"));
}

void TestAccStatementFigures::rowsAndSummary()
{
    // The number 5 is dropped because it is not an object, leaving two rows. The "entries" list is
    // not added when "transactions" is a list.
    QCOMPARE(accStatementRows(object(R"({"transactions": [{"a": 1}, 5, {"b": 2}], "entries": [{"c": 3}]})")).size(), 2);
    // A null "transactions" counts as missing, so the rows come from "entries".
    QCOMPARE(accStatementRows(object(R"({"transactions": null, "entries": [{"c": 3}]})")),
             (QList<AccJsonObject>{object(R"({"c": 3})")}));
    QVERIFY(accStatementRows(object(R"({"summary": {}})")).isEmpty());
    QVERIFY(accStatementRows(object(R"({"transactions": "x"})")).isEmpty());
    QCOMPARE(accStatementSummary(object(R"({"summary": {"total_debit": 5}})")), object(R"({"total_debit": 5})"));
    // A summary that is not an object gives an empty object, from which figures read as absent.
    QVERIFY(accStatementSummary(object(R"({"summary": [1]})")).empty());
}

QTEST_GUILESS_MAIN(TestAccStatementFigures)
#include "tst_acc_statement_figures.moc"
