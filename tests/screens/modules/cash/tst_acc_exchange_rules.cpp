/*
 * Checks the free functions behind the exchange and rates pages with literal JSON and text,
 * without a window or a service. A slot ending in _data lists named rows, and the slot of the same
 * name fetches one row at a time, calls the function and compares the result. The helpers flatten
 * tables, rows and bodies into one text, so a case fits on a line and an unexpected extra entry
 * fails as surely as a wrong one. Pairs are written as "from>to", where an empty side means that
 * nothing is chosen there.
 */
#include "screens/modules/cash/acc_exchange_rules.h"

#include "core/acc_json.h"
#include "core/acc_json_coercion.h"
#include "l10n/acc_locale_controller.h"
#include "utils/acc_number_format.h"

#include <QStringList>
#include <QtTest>

#include <optional>

namespace {

// The result of asMap is dereferenced unchecked, so the text has to be a JSON object, not an array
// or a bare value. The map is returned by value and outlives the parsed JSON.
AccJsonObject object(const char *json)
{
    const AccJson parsed = AccJson::parse(json);
    return *asMap(parsed);
}

QList<AccJsonObject> objects(const char *json)
{
    return mapList(AccJson::parse(json));
}

QString tableText(const AccRateTable &table)
{
    QStringList parts;
    // Seventeen significant digits tell any two doubles apart, so a rate that is off in its last
    // bit fails, while 1600.5 still prints short because the g format drops trailing zeros.
    for (auto entry = table.begin(); entry != table.end(); ++entry)
        parts << entry.key() + QLatin1Char('=') + QString::number(entry.value(), 'g', 17);
    return parts.join(QLatin1Char(' '));
}

// Bars part the fields and semicolons the rows. A row without a rate ends in a bar, as in
// "TRY|TRY|TRY|", and an empty list gives an empty text.
QString rowsText(const QList<AccFxRow> &rows)
{
    QStringList parts;
    for (const AccFxRow &row : rows)
        parts << QStringList{row.code, row.name, row.symbol, row.rateText}.join(QLatin1Char('|'));
    return parts.join(QLatin1Char(';'));
}

QByteArray dump(const AccJson &body)
{
    return QByteArray::fromStdString(body.dump());
}

} // namespace

// The figures of the currency exchange and the exchange rates pages: the
// rate table, the cross rate as the fields show it, the history's figures,
// the default pair, the checks before a post and the rates page's rows,
// preview and body.
class TestAccExchangeRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Sets the one locale under which the expected figures are written. No slot changes it later.
    void initTestCase() { AccLocaleController::instance()->setLocale(AccLocale::en); }

    // Every expected table holds IQD=1, whatever the answer says: the other rates are counted in
    // dinars, so the dinar's own rate cannot move.
    void rateTable_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("table");
        // The separate point of sale field replaces the listed 1310, and it is read as a number
        // although it arrives as text.
        QTest::newRow("point of sale wins") << QByteArray(R"({"currencies": [{"code": "USD", "rate": 1310}], "pos_usd_rate": "1320"})")
                                            << "IQD=1 USD=1320";
        // A zero here is ignored and 1310 stays. A zero inside the currencies list is treated
        // differently: it is kept, as the TRY=0 row shows.
        QTest::newRow("point of sale 0 kept out") << QByteArray(R"({"currencies": [{"code": "USD", "rate": 1310}], "pos_usd_rate": 0})")
                                                  << "IQD=1 USD=1310";
        QTest::newRow("point of sale not a number") << QByteArray(R"({"currencies": [{"code": "USD", "rate": 1310}], "pos_usd_rate": "x"})")
                                                    << "IQD=1 USD=1310";
        // The fallback goes by presence, not by usefulness: 0 is a value, so exchange_rate is not
        // looked at. Only the null of the next row lets it through.
        QTest::newRow("rate 0 hides exchange_rate")
            << QByteArray(R"({"currencies": [{"code": "TRY", "rate": 0, "exchange_rate": 1310}]})") << "IQD=1 TRY=0";
        QTest::newRow("null rate reads exchange_rate")
            << QByteArray(R"({"currencies": [{"code": "try", "rate": null, "exchange_rate": "45.5"}]})") << "IQD=1 TRY=45.5";
        // The point of sale fields alone are enough to create the USD and EUR entries.
        QTest::newRow("no currencies") << QByteArray(R"({"pos_usd_rate": 1480, "pos_eur_rate": "1600.5"})")
                                       << "EUR=1600.5 IQD=1 USD=1480";
        // " usd " is trimmed and raised to USD with 1300, then the second USD entry overwrites it
        // with 1305. The entry with a blank code leaves no trace of its 7.
        QTest::newRow("dinar at 0 stays 1, later entry wins, blank code skipped")
            << QByteArray(R"({"currencies": [{"code": "IQD", "rate": 0}, {"code": " usd ", "rate": 1300},
                                             {"code": "USD", "rate": "1305"}, {"code": " ", "rate": 7}]})")
            << "IQD=1 USD=1305";
    }
    void rateTable()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, table);
        QCOMPARE(tableText(accExchangeRateTable(object(answer.constData()))), table);
    }

    // What the page writes into its rate and amount-in fields.
    void crossRateAsWritten_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<double>("amountOut");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("amountIn");
        // The cross rate is the source's rate divided by the destination's: 1310 / 1 = 1310, and
        // 100 dollars give 131000.
        QTest::newRow("dollars to dinars") << "USD" << "IQD" << 100.0 << "1310" << "131000";
        // The exact rate is 1 / 1310 = 0.00076336, shown as 0.0008. The amount has to come from
        // the exact one: 131000 times the shown text would give 104.8 instead of 100.
        QTest::newRow("dinars to dollars, from the exact rate") << "iqd" << "USD" << 131000.0 << "0.0008" << "100";
        // 1600 / 1310 = 1.2213740, shown with four decimals as 1.2214. A thousand times the exact
        // rate is 1221.37405, which rounds to 1221.3740 and loses its last zero.
        QTest::newRow("euros to dollars") << "EUR" << "USD" << 1000.0 << "1.2214" << "1221.374";
        // 1 / 150000000 is about 0.0000000067. It is written as "0" and not as an empty text,
        // because a cross rate does exist.
        QTest::newRow("a rate below the fourth decimal") << "IQD" << "BTC" << 1.0 << "0" << "0";
        // TRY is in the table, but at 0, and a zero rate counts as none, so both fields stay
        // empty.
        QTest::newRow("a currency without a rate") << "TRY" << "IQD" << 10.0 << "" << "";
    }
    void crossRateAsWritten()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(double, amountOut);
        QFETCH(QString, rate);
        QFETCH(QString, amountIn);
        // One table serves all rows. The dinar is not listed because accExchangeRateTable adds it
        // by itself.
        const AccRateTable table = accExchangeRateTable(
            object(R"({"currencies": [{"code": "USD", "rate": 1310}, {"code": "EUR", "rate": 1600},
                                      {"code": "BTC", "rate": 150000000}, {"code": "TRY", "rate": 0}]})"));
        const std::optional<double> cross = accCrossRate(table, from, to);
        // An empty expected rate stands for no cross rate at all. The BTC row expects "0" and
        // therefore still demands a value.
        QCOMPARE(cross.has_value(), !rate.isEmpty());
        // A missing rate becomes 0 here and in the amount below, and accExchangeInputText writes
        // exact zero as an empty text, so both lines also cover the case without a rate.
        QCOMPARE(accExchangeInputText(cross.value_or(0)), rate);
        QCOMPARE(accExchangeInputText(amountOut * cross.value_or(0)), amountIn.isEmpty() ? QString() : amountIn);
    }

    // Texts for editable fields: empty for zero and below, otherwise at most four decimals and no
    // thousands separators. The history figures further down are for display and do carry
    // separators.
    void inputText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << "";
        QTest::newRow("negative") << -5.0 << "";
        QTest::newRow("within 1e-7 of a whole") << 1310.00000005 << "1310";
        // A product such as an amount times a cross rate can leave a residue like this, and it
        // must not reach the field.
        QTest::newRow("binary noise") << 100.00000000000001 << "100";
        QTest::newRow("four decimals, zeros dropped") << 2.5 << "2.5";
        QTest::newRow("rounded at the fourth") << 1.23456 << "1.2346";
        QTest::newRow("no grouping") << 1250100.5 << "1250100.5";
    }
    void inputText()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(accExchangeInputText(value), text);
    }

    void historyFigures_data()
    {
        QTest::addColumn<QByteArray>("row");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("rate");
        QTest::newRow("dollars to dinars") << QByteArray(R"({"from_amount": 100, "to_amount": 131000})") << "100" << "1,310";
        // Amounts may arrive as text. 1965750.75 / 1500 = 1310.5005, so the implied rate keeps
        // four decimals and gains a separator.
        QTest::newRow("texts") << QByteArray(R"({"from_amount": "1500", "to_amount": "1965750.75"})") << "1,500"
                               << "1,310.5005";
        // Nothing went out, so there is nothing to divide by and the rate is a dash. The amount
        // itself reads "0" here, where an input field would be empty.
        QTest::newRow("nothing out") << QByteArray(R"({"from_amount": 0, "to_amount": 131000})") << "0" << "\u2014";
        // An amount in that is not a number spoils only the rate. The readable amount out is still
        // shown, cut to four decimals.
        QTest::newRow("unreadable in") << QByteArray(R"({"from_amount": 0.00012345, "to_amount": "x"})") << "0.0001"
                                       << "\u2014";
    }
    void historyFigures()
    {
        QFETCH(QByteArray, row);
        QFETCH(QString, from);
        QFETCH(QString, rate);
        const AccJsonObject parsed = object(row.constData());
        QCOMPARE(accExchangeFigureOf(accJsonFind(parsed, "from_amount")), from);
        QCOMPARE(accExchangeImpliedRate(parsed), rate);
    }

    // Only zeros at the end of a fraction go, and the point goes with them when nothing is left
    // behind it: 1,500.000 becomes 1,500. The zeros of the whole part and the grouping comma stay.
    void cleanNoteZeros_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("cleaned");
        QTest::newRow("grouped and rate") << "Paid 1,500.000 at 1310.50" << "Paid 1,500 at 1310.5";
        // The zero in 1.05 stands before the last digit and changes the value, so it stays, while
        // 2.50 loses its last one.
        QTest::newRow("meaningful zero kept") << "fee 1.05 and 2.50" << "fee 1.05 and 2.5";
        QTest::newRow("no figures") << "شراء دولار" << "شراء دولار";
        QTest::newRow("empty") << "" << "";
    }
    void cleanNoteZeros()
    {
        QFETCH(QString, text);
        QFETCH(QString, cleaned);
        QCOMPARE(accCleanNoteZeros(text), cleaned);
    }

    void codesAndDefaultPair_data()
    {
        QTest::addColumn<QByteArray>("accounts");
        QTest::addColumn<QString>("chosen"); // "from>to", either side may be empty
        QTest::addColumn<QString>("codes");
        QTest::addColumn<QString>("pair");
        // The lower case code and the unsorted order are deliberate inputs: the offered codes come
        // out in capitals and ascending, as "EUR IQD USD".
        const QByteArray three = R"([{"currency_code": "usd"}, {"currency_code": "IQD"}, {"currency_code": "EUR"}])";
        // The source takes the first offered code, EUR, and the destination the first one that
        // differs from it, IQD.
        QTest::newRow("nothing chosen") << three << ">" << "EUR IQD USD" << "EUR>IQD";
        QTest::newRow("choice kept") << three << "USD>EUR" << "EUR IQD USD" << "USD>EUR";
        // With USD on both sides the source stays and the destination moves to the first other
        // code, EUR.
        QTest::newRow("same side moves") << three << "USD>USD" << "EUR IQD USD" << "USD>EUR";
        // TRY has no account, so the source falls back to the first code. The destination is still
        // offered and differs from it, so it is left alone.
        QTest::newRow("gone source") << three << "TRY>USD" << "EUR IQD USD" << "EUR>USD";
        // The inactive USD account and the blank code both drop out. With a single code left there
        // is no valid destination, and that side stays empty instead of repeating IQD.
        QTest::newRow("inactive never offered")
            << QByteArray(R"([{"currency_code": "IQD"}, {"currency_code": "USD", "is_active": false}, {"currency_code": ""}])")
            << ">" << "IQD" << "IQD>";
        // Two accounts in one currency offer one code, so the earlier IQD destination is dropped
        // and nothing can replace it.
        QTest::newRow("two of one currency")
            << QByteArray(R"([{"currency_code": "USD"}, {"currency_code": "usd"}])") << "USD>IQD" << "USD" << "USD>";
        QTest::newRow("none") << QByteArray("[]") << "USD>IQD" << "" << ">";
    }
    void codesAndDefaultPair()
    {
        QFETCH(QByteArray, accounts);
        QFETCH(QString, chosen);
        QFETCH(QString, codes);
        QFETCH(QString, pair);
        const QList<AccJsonObject> active = accActiveCashAccounts(objects(accounts.constData()));
        const QStringList offered = accExchangeCodes(active);
        QCOMPARE(offered.join(QLatin1Char(' ')), codes);
        // An unchosen side is nullopt, not an empty code, so ">" becomes a pair with neither side
        // set.
        const auto side = [](const QString &text) { return text.isEmpty() ? std::nullopt : std::optional<QString>(text); };
        const AccExchangePair result
            = accDefaultExchangePair(offered, {side(chosen.section('>', 0, 0)), side(chosen.section('>', 1, 1))});
        QCOMPARE(result.from.value_or(QString()) + QLatin1Char('>') + result.to.value_or(QString()), pair);
    }

    // The inactive 5 is filtered out first, then the first account matching the code in any letter
    // case gives the balance. The later 9 is neither added nor preferred.
    void balance()
    {
        const QList<AccJsonObject> active = accActiveCashAccounts(objects(
            R"([{"currency_code": "USD", "balance": 5, "is_active": false}, {"currency_code": "usd", "balance": "350.5"},
                {"currency_code": "USD", "balance": 9}, {"currency_code": "IQD"}])"));
        QCOMPARE(accExchangeBalance(active, QStringLiteral("Usd")), 350.5);
        // An account without a balance and a currency without an account both read as 0, so the
        // caller cannot tell them apart from this value.
        QCOMPARE(accExchangeBalance(active, QStringLiteral("IQD")), 0.0);
        QCOMPARE(accExchangeBalance(active, QStringLiteral("EUR")), 0.0);
    }

    // Newest date first, and within a day the ids ascend as numbers: the text "9" comes before 10,
    // though as text it would come after. A missing id goes last within its day and a missing date
    // last of all.
    void historyOrder()
    {
        QList<AccJsonObject> rows = objects(
            R"([{"voucher_date": "2025-03-04", "exchange_id": 10}, {"exchange_id": 99},
                {"voucher_date": "2025-03-05", "exchange_id": 10}, {"voucher_date": "2025-03-05", "exchange_id": "9"},
                {"voucher_date": "2025-03-05"}])");
        accSortExchangeHistory(rows);
        QStringList order;
        for (const AccJsonObject &row : rows)
            order << asString(row, "voucher_date").value_or("-") + QLatin1Char('#') + asString(row, "exchange_id").value_or("-");
        QCOMPARE(order, QStringList({"2025-03-05#9", "2025-03-05#10", "2025-03-05#-", "2025-03-04#10", "-#99"}));
    }

    // The first five rows also carry a fault that a later check would catch, which fixes the
    // order: currencies, same currency, amounts, balance, date. Moving a check changes which
    // message the user sees.
    void postChecks_data()
    {
        QTest::addColumn<QString>("pair");
        QTest::addColumn<QString>("amountOut");
        QTest::addColumn<QString>("amountIn");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("notes");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QByteArray>("body");
        // Balance 1,500.5 USD.
        QTest::newRow("no currencies before anything") << ">IQD" << "" << "" << "x" << "" << "" << "currencyExchange.selectCurrencies" << QByteArray();
        QTest::newRow("same currency") << "USD>USD" << "" << "" << "" << "" << "" << "currencyExchange.sameCurrency" << QByteArray();
        QTest::newRow("no amount in") << "USD>IQD" << "100" << "" << "" << "" << "" << "currencyExchange.amountRequired" << QByteArray();
        // A comma is accepted only as a thousands separator: "1,5" is refused, while "1,500" below
        // is read as 1500.
        QTest::newRow("unreadable amount out") << "USD>IQD" << "1,5" << "1965" << "" << "" << "" << "currencyExchange.amountRequired" << QByteArray();
        // This is 0.001 above the balance and is refused, while the next row's excess of 0.00005
        // passes. The tolerance absorbs rounding, not a real overdraft.
        QTest::newRow("balance before the date") << "USD>IQD" << "1500.501" << "1" << "" << "" << "" << "currencyExchange.insufficientBalance" << QByteArray();
        // A date of blanks counts as missing.
        QTest::newRow("no date") << "USD>IQD" << "1500.50005" << "459155" << "" << " " << "" << "movements.dateRequired" << QByteArray();
        // The date is well formed, but February has no 30th day, so the calendar is checked and
        // not just the pattern.
        QTest::newRow("no such day") << "USD>IQD" << "100" << "131000" << "1310" << "2025-02-30" << "" << "common.dateInvalid" << QByteArray();
        // The rate is optional, yet text that cannot be read is refused and not silently dropped.
        QTest::newRow("unreadable rate") << "USD>IQD" << "100" << "131000" << "1,5" << "2025-03-05" << "" << "expenses.rateRequired" << QByteArray();
        // The body carries plain numbers, the date padded from 2025-3-5 to 2025-03-05, and the
        // notes without their outer blanks.
        QTest::newRow("grouped amounts, short date, trimmed notes")
            << "USD>IQD" << "1,500" << "1,965,000" << "1310" << "2025-3-5" << " paid " << ""
            << QByteArray(R"({"from_currency":"USD","to_currency":"IQD","from_amount":1500.0,"to_amount":1965000.0,)"
                          R"("exchange_rate":1310.0,"voucher_date":"2025-03-05","notes":"paid"})");
        // A blank rate leaves the exchange_rate key out, whereas blank notes keep their key with
        // null.
        QTest::newRow("balance plus 0.00005, no rate, no notes")
            << "USD>IQD" << "1500.50005" << "459155" << " " << "2025-03-05" << "  " << ""
            << QByteArray(R"({"from_currency":"USD","to_currency":"IQD","from_amount":1500.50005,"to_amount":459155.0,)"
                          R"("voucher_date":"2025-03-05","notes":null})");
        QTest::newRow("zero rate left out")
            << "USD>IQD" << "1" << "1310" << "0" << "2025-03-05" << "" << ""
            << QByteArray(R"({"from_currency":"USD","to_currency":"IQD","from_amount":1.0,"to_amount":1310.0,)"
                          R"("voucher_date":"2025-03-05","notes":null})");
    }
    void postChecks()
    {
        QFETCH(QString, pair);
        QFETCH(QString, amountOut);
        QFETCH(QString, amountIn);
        QFETCH(QString, rate);
        QFETCH(QString, date);
        QFETCH(QString, notes);
        QFETCH(QString, refusal);
        QFETCH(QByteArray, body);
        const auto side = [](const QString &text) { return text.isEmpty() ? std::nullopt : std::optional<QString>(text); };
        // writtenRate and its text are left at their defaults, so these rows exercise a rate typed
        // by the user.
        const AccExchangeCheck check = accCheckExchange({.pair = {side(pair.section('>', 0, 0)), side(pair.section('>', 1, 1))},
                                                         .fromAmount = amountOut,
                                                         .toAmount = amountIn,
                                                         .rate = rate,
                                                         .date = date,
                                                         .notes = notes,
                                                         .balance = 1500.5});
        QCOMPARE(check.refusalKey, refusal);
        // Refused rows have no expected body and only their key is compared. The literal is parsed
        // and dumped again, so its spacing plays no part.
        if (!body.isEmpty())
            QCOMPARE(dump(check.body), QByteArray::fromStdString(AccJson::parse(body.toStdString()).dump()));
    }

    // While the rate field holds what the page wrote, the exact rate goes
    // out; a typed one goes out as typed.
    void writtenRateSentExactly()
    {
        const double exact = 1.0 / 1310;
        // The balance covers the 131000 going out and the date is valid, so each check below gets
        // as far as the body.
        AccExchangeDraft draft{.pair = {QStringLiteral("IQD"), QStringLiteral("USD")},
                               .fromAmount = QStringLiteral("131000"),
                               .toAmount = QStringLiteral("100"),
                               .rate = QStringLiteral("0.0008"),
                               .date = QStringLiteral("2025-03-05"),
                               .balance = 1250100.5,
                               .writtenRate = exact,
                               .writtenRateText = QStringLiteral("0.0008")};
        QCOMPARE(asDouble(accCheckExchange(draft).body, "exchange_rate"), exact);
        draft.rate = QStringLiteral("0.0009");
        // The text no longer equals writtenRateText, so the stored exact rate is passed over
        // although it is still set.
        QCOMPARE(asDouble(accCheckExchange(draft).body, "exchange_rate"), 0.0009);
        // A cross rate below the fourth decimal shows "0" and still goes out.
        draft.rate = draft.writtenRateText = QStringLiteral("0");
        // A plain zero would be left out of the body, as in postChecks. Here the text matches what
        // was written, so 0.00004 is sent in its place.
        draft.writtenRate = 0.00004;
        QCOMPARE(asDouble(accCheckExchange(draft).body, "exchange_rate"), 0.00004);
    }

    void fxRows_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QString>("base");
        // A missing name and symbol both fall back to the cleaned code, and without either
        // currency field the base is IQD.
        QTest::newRow("code only") << QByteArray(R"({"exchange_currencies": [{"code": " usd", "rate": 1310.0}]})")
                                   << "USD|USD|USD|1310" << "IQD";
        // A rate sent as text keeps its spelling, 1600.50. The stray 7 is skipped, the second TRY
        // stays as a row of its own with an empty rate, and a null base_currency lets
        // default_currency decide.
        QTest::newRow("named, text and fraction, repeats kept")
            << QByteArray(R"({"base_currency": null, "default_currency": "IQD", "exchange_currencies": [
                   {"code": "EUR", "name": "Euro", "symbol": "€", "rate": "1600.50"}, 7,
                   {"code": "TRY", "rate": 45.25}, {"code": "TRY"}]})")
            << "EUR|Euro|€|1600.50;TRY|TRY|TRY|45.25;TRY|TRY|TRY|" << "IQD";
        // An empty list brings up two fixed rows, USD and EUR, filled from the point of sale
        // fields. The next row shows the same pair with empty rates when those are absent.
        QTest::newRow("point of sale rates") << QByteArray(R"({"base_currency": "IQD", "exchange_currencies": [], "pos_usd_rate": 1480, "pos_eur_rate": "1600"})")
                                             << "USD|USD|$|1480;EUR|EUR|€|1600" << "IQD";
        QTest::newRow("nothing") << QByteArray(R"({"default_currency": "USD"})") << "USD|USD|$|;EUR|EUR|€|" << "USD";
        // The list has entries but none with a code, so there are no rows. The fixed USD and EUR
        // pair does not step in here.
        QTest::newRow("no codes") << QByteArray(R"({"exchange_currencies": [{"name": "x", "rate": 1}, {"code": " "}]})") << ""
                                  << "IQD";
    }
    void fxRows()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, rows);
        QFETCH(QString, base);
        const AccJsonObject parsed = object(answer.constData());
        QCOMPARE(rowsText(accFxRows(parsed)), rows);
        QCOMPARE(accFxBaseCurrency(parsed), base);
    }

    void fxPreview_data()
    {
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("preview");
        QTest::newRow("fraction") << "1310.5" << "1 USD = 1,310.5 IQD";
        // The typed text may have blanks and separators. The preview rounds 1310.456 to two
        // decimals, fewer than the four of the history's rate.
        QTest::newRow("two decimals at most") << " 1,310.456 " << "1 USD = 1,310.46 IQD";
        QTest::newRow("empty") << "" << "\u2014";
        QTest::newRow("zero") << "0" << "\u2014";
        QTest::newRow("two points") << "1.2.3" << "\u2014";
    }
    void fxPreview()
    {
        QFETCH(QString, rate);
        QFETCH(QString, preview);
        // A line with figures comes back wrapped by accLtrIsolated and the dash comes back bare,
        // so the data rows can hold plain text.
        QCOMPARE(accFxPreview({.code = QStringLiteral("USD"), .name = {}, .symbol = {}, .rateText = rate}, QStringLiteral("IQD")),
                 preview == QStringLiteral("\u2014") ? preview : accLtrIsolated(preview));
    }

    void fxSaveBody_data()
    {
        QTest::addColumn<QStringList>("rates"); // "CODE=text"
        QTest::addColumn<int>("bad");           // the first row that cannot be sent; -1: none
        QTest::addColumn<QByteArray>("body");   // empty: refused
        // An empty rate is not an error: the euro is missing both from the map and as
        // pos_eur_rate.
        QTest::newRow("euro emptied") << QStringList{"USD=1320", "EUR="} << -1
                                      << QByteArray(R"({"exchange_rates":{"USD":1320},"pos_usd_rate":1320})");
        QTest::newRow("both") << QStringList{"USD=1,320", "EUR= 1600.5 "} << -1
                              << QByteArray(R"({"exchange_rates":{"USD":1320,"EUR":1600.5},"pos_usd_rate":1320,"pos_eur_rate":1600.5})");
        // Only USD and EUR are repeated as pos_ keys, TRY goes into the map alone. The second USD
        // row replaces 1300 in both places.
        QTest::newRow("later row wins, other codes") << QStringList{"TRY=45", "USD=1300", "USD=1310"} << -1
                                                    << QByteArray(R"({"exchange_rates":{"TRY":45,"USD":1310},"pos_usd_rate":1310})");
        // With nothing filled in the result is still a body, holding an empty map, and not a
        // refusal.
        QTest::newRow("all blank") << QStringList{"USD= ", "EUR="} << -1 << QByteArray(R"({"exchange_rates":{}})");
        QTest::newRow("euro 1.2.3") << QStringList{"USD=1320", "EUR=1.2.3"} << 1 << QByteArray();
        // Zero is a bad rate, unlike an empty field, and the reported index counts from 0, so the
        // euro is row 1.
        QTest::newRow("euro 0") << QStringList{"USD=1320", "EUR=0"} << 1 << QByteArray();
        QTest::newRow("comma decimal") << QStringList{"USD=1,5"} << 0 << QByteArray();
        QTest::newRow("both bad: the first") << QStringList{"USD=-1", "EUR=x"} << 0 << QByteArray();
        // The blank row is valid but still counted, so the index is 1. The bad TRY after it is not
        // reported.
        QTest::newRow("after a blank row") << QStringList{"USD=", "EUR=x", "TRY=0"} << 1 << QByteArray();
    }
    void fxSaveBody()
    {
        QFETCH(QStringList, rates);
        QFETCH(int, bad);
        QFETCH(QByteArray, body);
        QList<AccFxRow> rows;
        for (const QString &rate : rates)
            rows.append({.code = rate.section('=', 0, 0), .name = {}, .symbol = {}, .rateText = rate.section('=', 1)});
        QCOMPARE(accFxFirstInvalidRow(rows).value_or(-1), bad);
        const std::optional<AccJsonObject> made = accFxSaveBody(rows);
        // The whole save is refused when one row is bad: the valid USD=1320 beside a bad euro is
        // not sent alone.
        QCOMPARE(made.has_value(), !body.isEmpty());
        if (made)
            QCOMPARE(AccJson(*made), AccJson::parse(body.toStdString()));
    }

    // A code chosen on one side that the other side holds changes places
    // with it.
    void chooseCurrency_data()
    {
        QTest::addColumn<QString>("pair");   // "from>to" before
        QTest::addColumn<QString>("from");   // chosen as the source; empty: not
        QTest::addColumn<QString>("to");     // chosen as the destination; empty: not
        QTest::addColumn<QString>("result");
        // USD is held by the destination, which receives the source's old IQD, so the two sides
        // never end up equal.
        QTest::newRow("source takes the destination's") << "IQD>USD" << "USD" << "" << "USD>IQD";
        QTest::newRow("destination takes the source's") << "IQD>USD" << "" << "IQD" << "USD>IQD";
        QTest::newRow("a free code") << "EUR>IQD" << "USD" << "" << "USD>IQD";
        QTest::newRow("the same code again") << "EUR>IQD" << "" << "IQD" << "EUR>IQD";
        // The swap also carries an empty side: IQD moves to the destination and the source becomes
        // unset.
        QTest::newRow("nothing on the other side") << "IQD>" << "" << "IQD" << ">IQD";
        QTest::newRow("both at once") << "IQD>USD" << "USD" << "IQD" << "USD>IQD";
    }
    void chooseCurrency()
    {
        QFETCH(QString, pair);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, result);
        const auto side = [](const QString &text) { return text.isEmpty() ? std::nullopt : std::optional<QString>(text); };
        const AccExchangePair chosen = accChooseExchangeCurrency(
            {side(pair.section('>', 0, 0)), side(pair.section('>', 1, 1))}, side(from), side(to));
        QCOMPARE(chosen.from.value_or(QString()) + QLatin1Char('>') + chosen.to.value_or(QString()), result);
    }
};

// These rules need no widgets, so a QCoreApplication is enough and the test runs without a
// display.
QTEST_GUILESS_MAIN(TestAccExchangeRules)
#include "tst_acc_exchange_rules.moc"
