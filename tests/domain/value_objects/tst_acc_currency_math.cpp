/*
 * Pins the currency arithmetic around IQD, the base whose rate is 1. The tables cover how a rate
 * is chosen from typed text, stored JSON or a currency object, and how amounts are then converted
 * with it. A rate that is missing, unreadable, zero or negative ends up as 1 when it is chosen,
 * and leaves the amount unchanged when it is handed straight to a conversion. Each table feeds the
 * test slot of the same name.
 */
#include "domain/value_objects/acc_currency_math.h"

#include <QtTest>

#include <limits>

// Takes any JSON value, not just objects, so a table can supply a bare number, a quoted text, a
// list or null as the stored rate.
static AccJson parsed(const QString &jsonText)
{
    return accJsonParse(jsonText.toStdString());
}

class TstCurrencyMath : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void isIqd_data();
    void isIqd();
    void effectiveRate_data();
    void effectiveRate();
    void conversionsBothWays_data();
    void conversionsBothWays();
    void listRowDisplayAmount_data();
    void listRowDisplayAmount();
    void rateFromCurrencyMap_data();
    void rateFromCurrencyMap();
};

void TstCurrencyMath::isIqd_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("expected");

    QTest::newRow("IQD") << "IQD" << true;
    QTest::newRow("small letters") << "iqd" << true;
    QTest::newRow("mixed") << "Iqd" << true;
    // The currency check ignores case but not blanks. Reading a currency object differs: its table
    // expects the code " iqd " to count as IQD.
    QTest::newRow("blank around is not trimmed") << " IQD" << false;
    QTest::newRow("USD") << "USD" << false;
    QTest::newRow("empty") << "" << false;
}

void TstCurrencyMath::isIqd()
{
    QFETCH(QString, code);
    QFETCH(bool, expected);
    QCOMPARE(CurrencyMath::isIqd(code), expected);
}

void TstCurrencyMath::effectiveRate_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("storedJson");
    // Optional, so that no typed text at all stays distinct from typed but empty text; both must
    // fall to the stored rate.
    QTest::addColumn<std::optional<QString>>("rateText");
    QTest::addColumn<double>("expected");

    const std::optional<QString> noText;
    const auto typed = [](const char *text) { return std::optional<QString>(QString::fromUtf8(text)); };
    QTest::newRow("typed rate wins") << "usd" << "1460" << typed("1500") << 1500.0;
    QTest::newRow("typed rate trimmed") << "USD" << "1460" << typed(" 1500.5 ") << 1500.5;
    // A typed text is used only if it reads as a number above zero. Here "abc" does not, so the
    // stored 1460 is expected; "0", "-5" and "1,5" below take the same path.
    QTest::newRow("typed letters fall to stored") << "usd" << "1460" << typed("abc") << 1460.0;
    QTest::newRow("typed zero falls to stored") << "usd" << "1460" << typed("0") << 1460.0;
    QTest::newRow("typed negative falls to stored") << "usd" << "1460" << typed("-5") << 1460.0;
    QTest::newRow("typed decimal comma falls to stored") << "usd" << "1460" << typed("1,5") << 1460.0;
    QTest::newRow("typed empty falls to stored") << "usd" << "1460" << typed("") << 1460.0;
    QTest::newRow("stored real") << "EUR" << "1600.25" << noText << 1600.25;
    QTest::newRow("stored as text") << "usd" << "\"1460\"" << noText << 1460.0;
    QTest::newRow("stored as text with blanks") << "usd" << "\" 1460 \"" << noText << 1460.0;
    // With no typed rate to use, an unusable stored one leaves 1 as the last resort, which keeps
    // later divisions by the rate harmless.
    QTest::newRow("stored zero") << "usd" << "0" << noText << 1.0;
    QTest::newRow("stored negative") << "usd" << "-1460" << noText << 1.0;
    QTest::newRow("stored zero text") << "usd" << "\"0\"" << noText << 1.0;
    QTest::newRow("stored letters") << "usd" << "\"abc\"" << noText << 1.0;
    QTest::newRow("stored hex text is not a rate") << "usd" << "\"0x10\"" << noText << 1.0;
    // The text null parses to a JSON null, which stands for a currency with no stored rate.
    QTest::newRow("stored absent") << "usd" << "null" << noText << 1.0;
    QTest::newRow("stored absent, typed rate") << "usd" << "null" << typed("1300") << 1300.0;
    QTest::newRow("stored boolean") << "usd" << "true" << noText << 1.0;
    QTest::newRow("stored list") << "usd" << "[1460]" << noText << 1.0;
    // The currency is decisive here: both rates are valid, yet IQD must still give 1.
    QTest::newRow("IQD whatever the rates") << "iqd" << "1460" << typed("1500") << 1.0;
    QTest::newRow("IQD with nothing") << "IQD" << "null" << noText << 1.0;
}

void TstCurrencyMath::effectiveRate()
{
    QFETCH(QString, code);
    QFETCH(QString, storedJson);
    QFETCH(std::optional<QString>, rateText);
    QFETCH(double, expected);

    QCOMPARE(CurrencyMath::effectiveRate(code, parsed(storedJson), rateText), expected);
}

void TstCurrencyMath::conversionsBothWays_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<double>("iqd");
    QTest::addColumn<double>("rate");
    QTest::addColumn<double>("display");

    // NaN compares false with every number, so a guard written as rate <= 0 would let it through;
    // its row catches that.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // 146000 IQD at 1460 IQD per dollar is 146000 / 1460 = 100, and 100 * 1460 leads back to
    // 146000.
    QTest::newRow("USD") << "USD" << 146000.0 << 1460.0 << 100.0;
    QTest::newRow("small letters") << "usd" << 2920.0 << 1460.0 << 2.0;
    QTest::newRow("negative amount") << "EUR" << -3200.0 << 1600.0 << -2.0;
    QTest::newRow("fractional rate") << "TRY" << 45.0 << 45.0 << 1.0;
    // With an unusable rate both directions must hand the amount back unchanged, so iqd and
    // display hold the same number in this row and the next two.
    QTest::newRow("rate zero") << "USD" << 146000.0 << 0.0 << 146000.0;
    QTest::newRow("rate negative") << "USD" << 146000.0 << -1460.0 << 146000.0;
    QTest::newRow("rate not a number") << "USD" << 146000.0 << nan << 146000.0;
    QTest::newRow("IQD") << "IQD" << 146000.0 << 1460.0 << 146000.0;
    QTest::newRow("IQD small letters") << "iqd" << 5000.0 << 1460.0 << 5000.0;
}

void TstCurrencyMath::conversionsBothWays()
{
    QFETCH(QString, code);
    QFETCH(double, iqd);
    QFETCH(double, rate);
    QFETCH(double, display);

    // QCOMPARE on doubles allows a tiny relative difference, so rounding in the division or
    // multiplication does not fail a row.
    QCOMPARE(CurrencyMath::iqdToDisplay(code, iqd, rate), display);
    QCOMPARE(CurrencyMath::displayToIqd(code, display, rate), iqd);
}

void TstCurrencyMath::listRowDisplayAmount_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<double>("amount");
    QTest::addColumn<double>("rate");
    QTest::addColumn<double>("expected");

    // The amount is divided only once it reaches ten times the rate. 14600 is exactly 10 * 1460
    // and becomes 10, while 14599 two rows below stays as it is.
    QTest::newRow("ten times the rate") << "USD" << 14600.0 << 1460.0 << 10.0;
    QTest::newRow("large amount") << "USD" << 146000.0 << 1460.0 << 100.0;
    QTest::newRow("just under ten times") << "USD" << 14599.0 << 1460.0 << 14599.0;
    // The threshold looks at the signed amount, not its size: -146000 is far beyond ten rates in
    // magnitude but is left alone.
    QTest::newRow("negative") << "USD" << -146000.0 << 1460.0 << -146000.0;
    QTest::newRow("rate zero") << "USD" << 146000.0 << 0.0 << 146000.0;
    QTest::newRow("IQD") << "IQD" << 146000.0 << 1460.0 << 146000.0;
}

void TstCurrencyMath::listRowDisplayAmount()
{
    QFETCH(QString, code);
    QFETCH(double, amount);
    QFETCH(double, rate);
    QFETCH(double, expected);

    QCOMPARE(CurrencyMath::listRowDisplayAmount(code, amount, rate), expected);
}

void TstCurrencyMath::rateFromCurrencyMap_data()
{
    QTest::addColumn<QString>("currency");
    QTest::addColumn<double>("expected");

    // A null exchange_rate must not hide the rate beside it.
    QTest::newRow("null exchange_rate, rate 1600")
        << R"({"code": "EUR", "exchange_rate": null, "rate": 1600})" << 1600.0;
    // Both keys hold usable rates here, so this row fixes the precedence of exchange_rate.
    QTest::newRow("exchange_rate wins over rate")
        << R"({"code": "EUR", "exchange_rate": 1610, "rate": 1600})" << 1610.0;
    QTest::newRow("only rate") << R"({"code": "USD", "rate": "1460"})" << 1460.0;
    QTest::newRow("only exchange_rate") << R"({"code": "USD", "exchange_rate": 1460.5})" << 1460.5;
    // Only null lets the lookup move on to rate. A zero counts as present, is then unusable, and
    // gives 1 although 1460 stands beside it.
    QTest::newRow("zero exchange_rate does not fall to rate")
        << R"({"code": "USD", "exchange_rate": 0, "rate": 1460})" << 1.0;
    QTest::newRow("no rate") << R"({"code": "USD"})" << 1.0;
    QTest::newRow("IQD with padded small code") << R"({"code": " iqd ", "rate": 1460})" << 1.0;
    // A missing code, or a numeric one as in the next row, is not taken for IQD, so the rate still
    // applies.
    QTest::newRow("no code") << R"({"rate": 1460})" << 1460.0;
    QTest::newRow("numeric code") << R"({"code": 840, "rate": 1460})" << 1460.0;
}

void TstCurrencyMath::rateFromCurrencyMap()
{
    QFETCH(QString, currency);
    QFETCH(double, expected);

    // The reference from get_ref points into this value, so it must be a named local that lives
    // through the call. get_ref throws if the text was not an object.
    const AccJson value = parsed(currency);
    QCOMPARE(CurrencyMath::rateFromCurrencyMap(value.get_ref<const AccJsonObject &>()), expected);
}

QTEST_GUILESS_MAIN(TstCurrencyMath)
#include "tst_acc_currency_math.moc"
