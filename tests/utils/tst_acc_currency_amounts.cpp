/*
 * Checks how lists of currency amounts are filtered, given defaults and turned into text. Rows are
 * written as JSON text in the data tables and parsed inside the tests. One group of tests covers
 * the text of a single row, another the choice of rows worth showing and their joining, and the
 * last the row built from a single fallback amount when there is no list. Amounts may arrive as
 * numbers or as text, and those smaller than 0.001 either way count as nothing.
 */
#include "utils/acc_currency_amounts.h"

#include <QtTest>

class TestAccCurrencyAmounts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rowText_data();
    void rowText();
    void parseList();
    void formatList_data();
    void formatList();
    void normalizeRaw_data();
    void normalizeRaw();
};

// The first two characters are invisible marks that open and close a left-to-right isolate, and
// the third is the true minus sign, not the ASCII hyphen. Naming them keeps the expected texts
// readable.
static const QString lri = QString(QChar(0x2066));
static const QString pdi = QString(QChar(0x2069));
static const QString minus = QString(QChar(0x2212));
static const QString dinar = QStringLiteral("د.ع");

static AccJson json(const char *text)
{
    return accJsonParse(text);
}

void TestAccCurrencyAmounts::rowText_data()
{
    QTest::addColumn<QByteArray>("row");
    QTest::addColumn<QString>("expected");

    // The direction decides the sign: a payment of 250 is shown as negative, with the minus ahead
    // of the currency sign.
    QTest::newRow("USD payment") << QByteArray(R"({"currency_code":"USD","amount":250,"direction":"payment"})")
                                 << lri + minus + "$250" + pdi;
    // A receipt is shown as positive even when its amount is -1500, and a symbol that merely
    // repeats the code gives way to the dinar sign.
    QTest::newRow("IQD receipt of a negative amount, symbol IQD")
        << QByteArray(R"({"currency_code":"IQD","currency_symbol":"IQD","amount":-1500,"direction":"receipt"})")
        << lri + "1,500 " + dinar + pdi;
    // The code is trimmed and compared without regard to case, so " eur " still finds the euro
    // sign, and a text amount is read as a number.
    QTest::newRow("EUR before the number") << QByteArray(R"({"currency_code":" eur ","amount":"1234.5"})")
                                           << lri + "€1,234.5" + pdi;
    QTest::newRow("USD ignores the service symbol")
        << QByteArray(R"({"currency_code":"USD","currency_symbol":"US$","amount":3})") << lri + "$3" + pdi;
    // A direction that is neither payment nor receipt leaves the sign to the amount, so -20.5
    // stays negative.
    QTest::newRow("other direction keeps the sign")
        << QByteArray(R"({"currency_code":"TRY","currency_symbol":"₺","amount":-20.5,"direction":"x"})")
        << lri + minus + "20.5 ₺" + pdi;
    QTest::newRow("IQD empty symbol") << QByteArray(R"({"currency_code":"IQD","currency_symbol":"","amount":1000})")
                                      << lri + "1,000 " + dinar + pdi;
    // A dollar sign on a dinar row is not believed; the next row shows that any other symbol sent
    // for the dinar is kept.
    QTest::newRow("IQD dollar symbol") << QByteArray(R"({"currency_code":"IQD","currency_symbol":"$","amount":1000})")
                                       << lri + "1,000 " + dinar + pdi;
    QTest::newRow("IQD own symbol") << QByteArray(R"({"currency_code":"IQD","currency_symbol":"ع.د","amount":1000})")
                                    << lri + "1,000 ع.د" + pdi;
    // Without a symbol the code itself follows the number, and 7.125 is rounded to two decimals as
    // 7.13.
    QTest::newRow("other code without symbol") << QByteArray(R"({"currency_code":"GBP","amount":"7.125"})")
                                               << lri + "7.13 GBP" + pdi;
    // With nothing to follow the number, no trailing space may be left before the closing mark.
    QTest::newRow("no code, no symbol") << QByteArray(R"({"amount":9})") << lri + "9" + pdi;
    // The payment sign is put on the absolute value, so -5 does not turn into +5 by being negated
    // twice. The blanks around the direction are ignored.
    QTest::newRow("payment of negative stays negative")
        << QByteArray(R"({"currency_code":"USD","amount":-5,"direction":" payment "})") << lri + minus + "$5" + pdi;
}

void TestAccCurrencyAmounts::rowText()
{
    QFETCH(QByteArray, row);
    QFETCH(QString, expected);
    // Held in a variable because the next line takes a reference to the object inside it.
    const AccJson value = json(row.constData());
    QCOMPARE(AccCurrencyAmounts::rowText(value.get_ref<const AccJsonObject &>()), expected);
}

void TestAccCurrencyAmounts::parseList()
{
    // An object or null in place of a list gives no rows and raises no error.
    QVERIFY(AccCurrencyAmounts::parseList(json(R"({"amount":5})")).empty());
    QVERIFY(AccCurrencyAmounts::parseList(json("null")).empty());
    // Of the seven elements two survive. 0.001 is just large enough and -2 counts by its size;
    // "-0.0009" is too small, 5, null and "x" are not objects, and "abc" is not a number.
    const auto rows = AccCurrencyAmounts::parseList(
        json(R"([{"amount":0.001,"currency_code":"USD"},{"amount":"-0.0009"},5,null,"x",{"amount":"abc"},{"amount":-2}])"));
    QCOMPARE(rows.size(), size_t(2));
    // The rows that are kept retain their order and their own fields.
    QCOMPARE(rows[0].at("currency_code"), AccJson("USD"));
    QCOMPARE(rows[1].at("amount"), AccJson(-2));
}

void TestAccCurrencyAmounts::formatList_data()
{
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QString>("expected");

    // When no row survives the filter the text is a dash, the same as for input that is not a
    // list.
    QTest::newRow("all below 0.001") << QByteArray(R"([{"amount":0.0009},{"amount":"-0.0005"}])") << "—";
    QTest::newRow("not a list") << QByteArray(R"({"amount":5})") << "—";
    // The separator stands between the isolates, outside both, so each amount keeps its own
    // reading order.
    QTest::newRow("two rows")
        << QByteArray(R"([{"currency_code":"IQD","amount":250000},{"currency_code":"USD","amount":"12.5","direction":"payment"}])")
        << lri + "250,000 " + dinar + pdi + " · " + lri + minus + "$12.5" + pdi;
}

void TestAccCurrencyAmounts::formatList()
{
    QFETCH(QByteArray, list);
    QFETCH(QString, expected);
    QCOMPARE(AccCurrencyAmounts::formatList(json(list.constData()), QStringLiteral(" · ")), expected);
}

void TestAccCurrencyAmounts::normalizeRaw_data()
{
    QTest::addColumn<QByteArray>("raw");
    QTest::addColumn<QByteArray>("fallback");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("symbol");
    QTest::addColumn<QByteArray>("expected");

    // With no code given the dinar and its sign are filled in, and the direction follows from the
    // sign of the amount: 7.5 is a receipt.
    QTest::newRow("empty list, 7.5, no code")
        << QByteArray("[]") << QByteArray("7.5") << QString() << QString()
        << QByteArray(R"([{"currency_code":"IQD","currency_symbol":"د.ع","amount":7.5,"direction":"receipt"}])");
    // A list with a usable row passes through as it is: the fallback is ignored and the missing
    // code, symbol and direction are not added.
    QTest::newRow("list wins") << QByteArray(R"([{"amount":3}])") << QByteArray("7.5") << QString() << QString()
                               << QByteArray(R"([{"amount":3}])");
    QTest::newRow("zero fallback") << QByteArray("null") << QByteArray("0") << QString() << QString() << QByteArray("[]");
    QTest::newRow("tiny fallback") << QByteArray("[]") << QByteArray("0.0009") << QString() << QString()
                                   << QByteArray("[]");
    // The text "20" becomes a floating-point number, so the expected JSON has to say 20.0; a plain
    // 20 would be dumped differently.
    QTest::newRow("text fallback, usd")
        << QByteArray("[]") << QByteArray(R"("20")") << QStringLiteral(" usd ") << QString()
        << QByteArray(R"([{"currency_code":"USD","currency_symbol":"$","amount":20.0,"direction":"receipt"}])");
    // A blank symbol counts as none, so the euro's own sign is used.
    QTest::newRow("EUR") << QByteArray("[]") << QByteArray("4") << QStringLiteral("EUR") << QStringLiteral(" ")
                         << QByteArray(R"([{"currency_code":"EUR","currency_symbol":"€","amount":4.0,"direction":"receipt"}])");
    // A symbol that is not blank is trimmed and wins over the currency's usual sign.
    QTest::newRow("given symbol") << QByteArray("[]") << QByteArray("4") << QStringLiteral("IQD") << QStringLiteral(" ع.د ")
                                  << QByteArray(R"([{"currency_code":"IQD","currency_symbol":"ع.د","amount":4.0,"direction":"receipt"}])");
    // Another currency without a symbol shows its code, never the dinar sign.
    QTest::newRow("other code keeps no symbol")
        << QByteArray("[]") << QByteArray("4") << QStringLiteral("GBP") << QString()
        << QByteArray(R"([{"currency_code":"GBP","currency_symbol":"","amount":4.0,"direction":"receipt"}])");
    // Money out stays negative.
    QTest::newRow("negative fallback")
        << QByteArray("[]") << QByteArray("-4") << QString() << QString()
        << QByteArray(R"([{"currency_code":"IQD","currency_symbol":"د.ع","amount":-4.0,"direction":"payment"}])");
}

void TestAccCurrencyAmounts::normalizeRaw()
{
    QFETCH(QByteArray, raw);
    QFETCH(QByteArray, fallback);
    QFETCH(QString, code);
    QFETCH(QString, symbol);
    QFETCH(QByteArray, expected);
    const auto rows = AccCurrencyAmounts::normalizeRaw(json(raw.constData()), json(fallback.constData()), code, symbol);
    // Starts as an explicit array so that no rows give [] and not null.
    AccJson actual = AccJson::array();
    for (const auto &row : rows)
        actual.push_back(AccJson(row));
    // Comparing the dumped text is stricter than comparing values, for which 4 and 4.0 would be
    // equal. The expected text is parsed and dumped too, so its spacing does not matter.
    QCOMPARE(QByteArray::fromStdString(actual.dump()), QByteArray::fromStdString(json(expected.constData()).dump()));
}

QTEST_GUILESS_MAIN(TestAccCurrencyAmounts)
#include "tst_acc_currency_amounts.moc"
