/*
 * Checks the data object behind the cash account form: an account row becomes text fields, a
 * chosen currency fills blanks, the typed opening balance is parsed, and the result is either the
 * key of the first failed check or a JSON body. Qt Test calls a slot ending in _data first to
 * build a table, then runs the slot of the same name once per row. The tests share no state, since
 * they build their own forms.
 */
#include "screens/modules/cash/acc_cash_account_form.h"

#include <QtTest>

// The cash account form without its window: the fields of an edited account,
// the defaults a chosen currency fills in, the opening balance as typed, the
// order of the checks and the body.
class TestAccCashAccountForm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fieldsOfAnAccount_data();
    void fieldsOfAnAccount();
    void currencyFillsOnlyBlanks();
    void openingBalance_data();
    void openingBalance();
    void checksInOrder();
    void bodies();
};

namespace {

AccJsonObject object(const char *json)
{
    const AccJson value = AccJson::parse(json);
    // The reference points into the local value, so the function hands back a copy. Text that is
    // not a JSON object ends in an exception here.
    return value.get_ref<const AccJsonObject &>();
}

} // namespace

void TestAccCashAccountForm::fieldsOfAnAccount_data()
{
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("opening");
    QTest::addColumn<bool>("isDefault");

    // Written for editing: no grouping, every decimal kept, so that saving it
    // untouched sends the same number.
    QTest::newRow("whole") << R"({"opening_balance": 1500000, "is_default": true})" << "1500000" << true;
    QTest::newRow("2500.5") << R"({"opening_balance": 2500.5})" << "2500.5" << false;
    QTest::newRow("three decimals kept") << R"({"opening_balance": 1234.567})" << "1234.567" << false;
    QTest::newRow("a text as it came") << R"({"opening_balance": "1500.5"})" << "1500.5" << false;
    // The number 1 does not count as true, and neither does the text "true" in the next row. A
    // missing opening balance gives an empty field, not "0".
    QTest::newRow("missing: empty") << R"({"is_default": 1})" << "" << false;
    QTest::newRow("null: empty; default only for true") << R"({"opening_balance": null, "is_default": "true"})"
                                                        << "" << false;
}

void TestAccCashAccountForm::fieldsOfAnAccount()
{
    QFETCH(QString, account);
    QFETCH(QString, opening);
    QFETCH(bool, isDefault);
    AccJsonObject row = object(account.toUtf8().constData());
    // The code is added here and the name is left out, so that every row also shows that a missing
    // name becomes an empty field.
    row["code"] = "CASH-IQD";
    const AccCashAccountForm form = AccCashAccountForm::of(row);
    QCOMPARE(form.code, QStringLiteral("CASH-IQD"));
    QCOMPARE(form.name, QString());
    QCOMPARE(form.opening, opening);
    QCOMPARE(form.isDefault, isDefault);
    // An empty field must still be readable, because it stands for 0.
    const std::optional<double> typed = form.openingBalance();
    QVERIFY(typed);
    // Untouched, the opening goes back as it came.
    const AccJsonObject body = form.body(std::nullopt);
    QCOMPARE(body.at("opening_balance").get<double>(), opening.isEmpty() ? 0.0 : opening.toDouble());

    // Without an account the field starts at "0", unlike an account that has no opening balance,
    // whose field stays empty.
    const AccCashAccountForm fresh = AccCashAccountForm::of(std::nullopt);
    QCOMPARE(fresh.opening, QStringLiteral("0"));
    QVERIFY(!fresh.isDefault);
}

void TestAccCashAccountForm::currencyFillsOnlyBlanks()
{
    AccCashAccountForm form = AccCashAccountForm::of(std::nullopt);
    // The code is trimmed and put in capitals on the way in, so " usd " becomes "USD".
    form.applyCurrency(AccJson::parse(R"({"code": " usd ", "name": "US Dollar", "is_default": false})"));
    QCOMPARE(form.code, QStringLiteral("USD"));
    QCOMPARE(form.name, QStringLiteral("US Dollar"));
    QVERIFY(!form.isDefault);

    // Another currency: what the fields hold stays; a blank field takes it.
    form.name = QStringLiteral("  ");
    // Two spaces count as blank, so the name becomes "Euro", while the code keeps the "USD" of the
    // first currency.
    form.applyCurrency(AccJson::parse(R"({"code": "EUR", "name": "Euro", "is_default": true})"));
    QCOMPARE(form.code, QStringLiteral("USD"));
    QCOMPARE(form.name, QStringLiteral("Euro"));
    QVERIFY(form.isDefault);
    // Nothing switches Default off; a currency without code or name fills nothing.
    form.code.clear();
    // The code was cleared first, so that an empty result proves this currency filled nothing.
    form.applyCurrency(AccJson::parse(R"({"rate": 1, "is_default": false})"));
    QVERIFY(form.isDefault);
    QCOMPARE(form.code, QString());
    form.applyCurrency(AccJson::parse(R"({"code": "IQD", "is_default": 1})"));
    QCOMPARE(form.code, QStringLiteral("IQD"));
}

void TestAccCashAccountForm::openingBalance_data()
{
    QTest::addColumn<QString>("typed");
    // An invalid QVariant is null but QVariant(0.0) is not, which keeps unreadable text apart from
    // a balance of zero.
    QTest::addColumn<QVariant>("value"); // null: unreadable

    QTest::newRow("grouped") << "1,500,000" << QVariant(1500000.0);
    QTest::newRow("negative") << "-250" << QVariant(-250.0);
    QTest::newRow("decimals") << " 2500.5 " << QVariant(2500.5);
    QTest::newRow("empty is 0") << "" << QVariant(0.0);
    QTest::newRow("blanks are 0") << "   " << QVariant(0.0);
    QTest::newRow("two points") << "1.2.3" << QVariant();
    // Simply dropping the comma would read this as 15, so grouping has to be checked and not just
    // removed.
    QTest::newRow("comma not between thousands") << "1,5" << QVariant();
    QTest::newRow("lone minus") << "-" << QVariant();
    QTest::newRow("letters") << "12a" << QVariant();
}

void TestAccCashAccountForm::openingBalance()
{
    QFETCH(QString, typed);
    QFETCH(QVariant, value);
    // Code and name are filled in because their checks come before the opening balance and would
    // hide its result.
    AccCashAccountForm form;
    form.code = QStringLiteral("C");
    form.name = QStringLiteral("N");
    form.opening = typed;
    const std::optional<double> read = form.openingBalance();
    if (value.isNull()) {
        QVERIFY(!read);
        QCOMPARE(form.problemKey(true), std::optional<QString>(QStringLiteral("cash.openingInvalid")));
    } else {
        // Two optionals are compared with plain ==, so the number must match exactly; QCOMPARE on
        // bare doubles is fuzzy.
        QCOMPARE(read, std::optional<double>(value.toDouble()));
        QVERIFY(!form.problemKey(true));
        QCOMPARE(form.body(std::nullopt).at("opening_balance").get<double>(), value.toDouble());
    }
}

void TestAccCashAccountForm::checksInOrder()
{
    // The form starts with everything wrong, and each step mends what was just reported. The next
    // key therefore shows which check follows: currency, code, name, opening balance. A code of
    // one space counts as missing.
    AccCashAccountForm form;
    form.code = QStringLiteral(" ");
    form.name = QString();
    form.opening = QStringLiteral("1.2.3");
    QCOMPARE(form.problemKey(false), std::optional<QString>(QStringLiteral("cash.currencyRequired")));
    QCOMPARE(form.problemKey(true), std::optional<QString>(QStringLiteral("cash.codeRequired")));
    form.code = QStringLiteral("c1");
    QCOMPARE(form.problemKey(true), std::optional<QString>(QStringLiteral("cash.nameRequired")));
    form.name = QStringLiteral("Till");
    QCOMPARE(form.problemKey(true), std::optional<QString>(QStringLiteral("cash.openingInvalid")));
    form.opening = QStringLiteral("0");
    QVERIFY(!form.problemKey(true));
}

void TestAccCashAccountForm::bodies()
{
    // The spaces around code and name must be gone from the body. The bodies are compared as
    // dumped text, so key order counts too, and so does the number's form: "1,500,000" is sent as
    // the double 1500000.0.
    AccCashAccountForm form;
    form.code = QStringLiteral(" cash-eur ");
    form.name = QStringLiteral(" Euro till ");
    form.opening = QStringLiteral("1,500,000");
    form.isDefault = true;
    // A new account: its currency last, the code as typed (not in capitals).
    QCOMPARE(AccJson(form.body(AccJson::parse(R"({"code": "EUR", "name": "Euro"})"))).dump(),
             R"({"code":"cash-eur","name":"Euro till","opening_balance":1500000.0,"is_default":true,)"
             R"("currency_code":"EUR"})");
    // A currency without a code is sent as IQD.
    QCOMPARE(form.body(AccJson::parse(R"({"name": "Dinar"})")).at("currency_code"), AccJson("IQD"));
    // An edit sends no currency.
    QCOMPARE(AccJson(form.body(std::nullopt)).dump(),
             R"({"code":"cash-eur","name":"Euro till","opening_balance":1500000.0,"is_default":true})");
}

// Needs no GUI application, as the form holds plain values and creates no widgets.
QTEST_GUILESS_MAIN(TestAccCashAccountForm)
#include "tst_acc_cash_account_form.moc"
