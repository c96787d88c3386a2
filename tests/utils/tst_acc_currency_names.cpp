/*
 * Checks two sets of helpers: the currency name table, which turns a code and a language into a
 * name, and the functions that index and label rows of cash by currency. A slot with a "_data"
 * partner runs once per row that the partner adds, and reads the row's columns by name; the other
 * two slots hold their cases inline. JSON rows are parsed from text first, so the helpers see the
 * same value types as they would from real input. The slots share no state and can run in any
 * order.
 */
#include "utils/acc_cash_by_currency.h"
#include "utils/acc_currency_names.h"

#include <QtTest>

// The slots need no fixture, since the functions under test are called as statics with their whole
// input in the arguments.
class TestAccCurrencyNames : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void table_data();
    void table();
    void lookup_data();
    void lookup();
    void fromCurrencyRow();
    void cashIndex();
    void cashLabels_data();
    void cashLabels();
};

// The tag is the currency code itself and the last column its position in the table. A currency
// put in the middle moves the index of the rows after it; one added at the end needs index 28 here
// and a count of 29 in table().
void TestAccCurrencyNames::table_data()
{
    QTest::addColumn<QString>("arabic");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("persian");
    QTest::addColumn<QString>("turkish");
    QTest::addColumn<int>("index");

    QTest::newRow("IQD") << QStringLiteral("دينار عراقي") << QStringLiteral("Iraqi Dinar") << QStringLiteral("دینار عراق") << QStringLiteral("Irak Dinarı") << 0;
    QTest::newRow("USD") << QStringLiteral("دولار أمريكي") << QStringLiteral("US Dollar") << QStringLiteral("دلار آمریکا") << QStringLiteral("ABD Doları") << 1;
    // The English and Turkish names are the same word, so this row cannot show a mix-up of those
    // two columns; the other rows do.
    QTest::newRow("EUR") << QStringLiteral("يورو") << QStringLiteral("Euro") << QStringLiteral("یورو") << QStringLiteral("Euro") << 2;
    QTest::newRow("GBP") << QStringLiteral("جنيه إسترليني") << QStringLiteral("British Pound") << QStringLiteral("پوند انگلیس") << QStringLiteral("İngiliz Sterlini") << 3;
    QTest::newRow("TRY") << QStringLiteral("ليرة تركية") << QStringLiteral("Turkish Lira") << QStringLiteral("لیره ترکیه") << QStringLiteral("Türk Lirası") << 4;
    QTest::newRow("AED") << QStringLiteral("درهم إماراتي") << QStringLiteral("UAE Dirham") << QStringLiteral("درهم امارات") << QStringLiteral("BAE Dirhemi") << 5;
    QTest::newRow("SAR") << QStringLiteral("ريال سعودي") << QStringLiteral("Saudi Riyal") << QStringLiteral("ریال سعودی") << QStringLiteral("Suudi Riyali") << 6;
    QTest::newRow("KWD") << QStringLiteral("دينار كويتي") << QStringLiteral("Kuwaiti Dinar") << QStringLiteral("دینار کویت") << QStringLiteral("Kuveyt Dinarı") << 7;
    QTest::newRow("BHD") << QStringLiteral("دينار بحريني") << QStringLiteral("Bahraini Dinar") << QStringLiteral("دینار بحرین") << QStringLiteral("Bahreyn Dinarı") << 8;
    QTest::newRow("OMR") << QStringLiteral("ريال عماني") << QStringLiteral("Omani Rial") << QStringLiteral("ریال عمان") << QStringLiteral("Umman Riyali") << 9;
    QTest::newRow("QAR") << QStringLiteral("ريال قطري") << QStringLiteral("Qatari Riyal") << QStringLiteral("ریال قطر") << QStringLiteral("Katar Riyali") << 10;
    QTest::newRow("JOD") << QStringLiteral("دينار أردني") << QStringLiteral("Jordanian Dinar") << QStringLiteral("دینار اردن") << QStringLiteral("Ürdün Dinarı") << 11;
    QTest::newRow("EGP") << QStringLiteral("جنيه مصري") << QStringLiteral("Egyptian Pound") << QStringLiteral("پوند مصر") << QStringLiteral("Mısır Poundu") << 12;
    QTest::newRow("LBP") << QStringLiteral("ليرة لبنانية") << QStringLiteral("Lebanese Pound") << QStringLiteral("لیره لبنان") << QStringLiteral("Lübnan Lirası") << 13;
    QTest::newRow("SYP") << QStringLiteral("ليرة سورية") << QStringLiteral("Syrian Pound") << QStringLiteral("لیره سوریه") << QStringLiteral("Suriye Lirası") << 14;
    QTest::newRow("IRR") << QStringLiteral("ريال إيراني") << QStringLiteral("Iranian Rial") << QStringLiteral("ریال ایران") << QStringLiteral("İran Riyali") << 15;
    QTest::newRow("AFN") << QStringLiteral("أفغاني") << QStringLiteral("Afghan Afghani") << QStringLiteral("افغانی") << QStringLiteral("Afgan Afganisi") << 16;
    QTest::newRow("PKR") << QStringLiteral("روبية باكستانية") << QStringLiteral("Pakistani Rupee") << QStringLiteral("روپیه پاکستان") << QStringLiteral("Pakistan Rupisi") << 17;
    QTest::newRow("MAD") << QStringLiteral("درهم مغربي") << QStringLiteral("Moroccan Dirham") << QStringLiteral("درهم مراکش") << QStringLiteral("Fas Dirhemi") << 18;
    QTest::newRow("TND") << QStringLiteral("دينار تونسي") << QStringLiteral("Tunisian Dinar") << QStringLiteral("دینار تونس") << QStringLiteral("Tunus Dinarı") << 19;
    QTest::newRow("LYD") << QStringLiteral("دينار ليبي") << QStringLiteral("Libyan Dinar") << QStringLiteral("دینار لیبی") << QStringLiteral("Libya Dinarı") << 20;
    QTest::newRow("DZD") << QStringLiteral("دينار جزائري") << QStringLiteral("Algerian Dinar") << QStringLiteral("دینار الجزایر") << QStringLiteral("Cezayir Dinarı") << 21;
    QTest::newRow("CHF") << QStringLiteral("فرنك سويسري") << QStringLiteral("Swiss Franc") << QStringLiteral("فرانک سوئیس") << QStringLiteral("İsviçre Frangı") << 22;
    QTest::newRow("CAD") << QStringLiteral("دولار كندي") << QStringLiteral("Canadian Dollar") << QStringLiteral("دلار کانادا") << QStringLiteral("Kanada Doları") << 23;
    QTest::newRow("AUD") << QStringLiteral("دولار أسترالي") << QStringLiteral("Australian Dollar") << QStringLiteral("دلار استرالیا") << QStringLiteral("Avustralya Doları") << 24;
    QTest::newRow("CNY") << QStringLiteral("يوان صيني") << QStringLiteral("Chinese Yuan") << QStringLiteral("یوآن چین") << QStringLiteral("Çin Yuanı") << 25;
    QTest::newRow("INR") << QStringLiteral("روبية هندية") << QStringLiteral("Indian Rupee") << QStringLiteral("روپیه هند") << QStringLiteral("Hindistan Rupisi") << 26;
    QTest::newRow("RUB") << QStringLiteral("روبل روسي") << QStringLiteral("Russian Ruble") << QStringLiteral("روبل روسیه") << QStringLiteral("Rus Rublesi") << 27;
}

void TestAccCurrencyNames::table()
{
    // The row's tag serves as input here, so renaming a row changes what is looked up and is not
    // just a change of label.
    const QString code = QString::fromLatin1(QTest::currentDataTag());
    QFETCH(QString, arabic);
    QCOMPARE(AccCurrencyNames::localizedName(code, AccLocale::ar), arabic);
    // Kurdish has no column of its own: the table answers it with the Arabic name, and this line
    // holds it to that.
    QCOMPARE(AccCurrencyNames::localizedName(code, AccLocale::ku), arabic);
    // QTEST fetches the named column of the current row and compares with it, so these three need
    // no QFETCH.
    QTEST(AccCurrencyNames::localizedName(code, AccLocale::en), "english");
    QTEST(AccCurrencyNames::localizedName(code, AccLocale::fa), "persian");
    QTEST(AccCurrencyNames::localizedName(code, AccLocale::tr), "turkish");
    QFETCH(int, index);
    QCOMPARE(AccCurrencyNames::codeAt(index), code); // in the table's order
    // The indexes run from 0 to 27, so the count is 28. This fails when a currency is added to the
    // table without a row here, which the lookups by code alone would not notice.
    QCOMPARE(AccCurrencyNames::count(), 28);
}

// The order of preference under test is the table's name, then the trimmed fallback, then the code
// in capitals, then a dash. The locale travels as an int, a type Qt Test can store without
// registration, and lookup() casts it back.
void TestAccCurrencyNames::lookup_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("locale");
    QTest::addColumn<QString>("fallback");
    QTest::addColumn<QString>("expected");

    // Blanks and letter case do not matter in a code: "usd " is found as USD.
    QTest::newRow("usd in Kurdish is Arabic") << "usd " << int(AccLocale::ku) << QString() << "دولار أمريكي";
    // The fallback is for unknown codes; a known one keeps the table's name even when the caller
    // passes another.
    QTest::newRow("known code ignores fallback") << " eur" << int(AccLocale::en) << "Whatever" << "Euro";
    QTest::newRow("unknown without fallback") << "XYZ" << int(AccLocale::en) << QString() << "XYZ";
    // The code is shown in its tidied form, not as typed: " xyz " comes back as "XYZ".
    QTest::newRow("unknown, small letters") << " xyz " << int(AccLocale::en) << QString() << "XYZ";
    QTest::newRow("unknown with fallback") << "XYZ" << int(AccLocale::ar) << "  Zed coin " << "Zed coin";
    // A fallback of blanks counts as none, so the code is shown and not an empty label.
    QTest::newRow("blank fallback") << "XYZ" << int(AccLocale::ar) << "   " << "XYZ";
    QTest::newRow("nothing at all") << "  " << int(AccLocale::tr) << QString() << "—";
    // The fallback is still used when there is no code at all; the dash is left for when both are
    // blank.
    QTest::newRow("no code, fallback") << "" << int(AccLocale::tr) << "Name" << "Name";
}

void TestAccCurrencyNames::lookup()
{
    QFETCH(QString, code);
    QFETCH(int, locale);
    QFETCH(QString, fallback);
    QTEST(AccCurrencyNames::localizedName(code, AccLocale(static_cast<AccLocale::Value>(locale)), fallback),
          "expected");
}

void TestAccCurrencyNames::fromCurrencyRow()
{
    // " try " is trimmed and raised to TRY, which the table knows, so the row's own name "x" is
    // passed over.
    QCOMPARE(AccCurrencyNames::fromCurrencyRow(accJsonParse(R"({"code":" try ","name":"x"})"), AccLocale::tr),
             QStringLiteral("Türk Lirası"));
    // ABC is not in the table, so the row's name acts as the fallback.
    QCOMPARE(AccCurrencyNames::fromCurrencyRow(accJsonParse(R"({"code":"ABC","name":"Abc money"})"), AccLocale::en),
             QStringLiteral("Abc money"));
    // A numeric code is read as the text "7", and a null name counts as no name, which leaves the
    // code to show.
    QCOMPARE(AccCurrencyNames::fromCurrencyRow(accJsonParse(R"({"code":7,"name":null})"), AccLocale::en),
             QStringLiteral("7"));
    // A value that is not an object gives the dash and must not throw.
    QCOMPARE(AccCurrencyNames::fromCurrencyRow(accJsonParse("[]"), AccLocale::en), QStringLiteral("—"));
}

void TestAccCurrencyNames::cashIndex()
{
    // Of the six elements, three carry a usable code: " usd ", "USD" and "iqd". The number, the
    // row without a code and the row with an empty one are skipped without spoiling the rest.
    const auto index = AccCashByCurrency::index(accJsonParse(
        R"([{"currency_code":" usd ","name":"first"},5,{"name":"no code"},{"currency_code":""},{"currency_code":"USD","name":"second"},{"currency_code":"iqd"}])"));
    // " usd " and "USD" tidy to one key, so three usable rows make two entries.
    QCOMPARE(index.size(), size_t(2));
    const AccJsonObject *usd = AccCashByCurrency::forCode(index, QStringLiteral(" Usd"));
    // QVERIFY leaves the function on failure, so the next line never dereferences a null pointer.
    QVERIFY(usd);
    // With a repeated currency the later row wins.
    QCOMPARE(usd->at("name"), AccJson("second"));
    QVERIFY(AccCashByCurrency::forCode(index, QStringLiteral("IQD")));
    // A blank code finds nothing, just as rows with an empty code were not indexed.
    QVERIFY(!AccCashByCurrency::forCode(index, QStringLiteral("  ")));
    QVERIFY(!AccCashByCurrency::forCode(index, QStringLiteral("EUR")));
    // The index is built from an array; a lone row object gives an empty index, even with a valid
    // code in it.
    QVERIFY(AccCashByCurrency::index(accJsonParse(R"({"currency_code":"USD"})")).empty());
}

// The label joins code and name, while displayLabel is the name alone. An empty byte array in the
// row column stands for a null row pointer, which differs from "{}", an object with no keys.
void TestAccCurrencyNames::cashLabels_data()
{
    QTest::addColumn<QByteArray>("row");
    QTest::addColumn<int>("locale");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("displayLabel");

    QTest::newRow("no row") << QByteArray() << int(AccLocale::en) << "—" << "—";
    // The table's "US Dollar" wins over the row's own "Dollars".
    QTest::newRow("known code") << QByteArray(R"({"currency_code":"usd","name":"Dollars"})") << int(AccLocale::en)
                                << "USD — US Dollar" << "US Dollar";
    QTest::newRow("known code in Arabic") << QByteArray(R"({"currency_code":"IQD"})") << int(AccLocale::ar)
                                          << "IQD — دينار عراقي" << "دينار عراقي";
    QTest::newRow("code key") << QByteArray(R"({"code":"eur"})") << int(AccLocale::fa) << "EUR — یورو" << "یورو";
    // Here the two functions part. With currency_code absent, as in the row above, both use the
    // code key; with it present but blank, the label still moves on to code and displayLabel gives
    // the dash.
    QTest::newRow("blank currency_code falls to code for label only")
        << QByteArray(R"({"currency_code":" ","code":"eur"})") << int(AccLocale::en) << "EUR — Euro" << "—";
    QTest::newRow("unknown code with name") << QByteArray(R"({"currency_code":"abc","name":"Abc money"})")
                                            << int(AccLocale::en) << "ABC — Abc money" << "Abc money";
    // With neither a table name nor a row name the code stands in as the name, so the label
    // repeats it.
    QTest::newRow("unknown code without name") << QByteArray(R"({"currency_code":"abc"})") << int(AccLocale::en)
                                               << "ABC — ABC" << "ABC";
    // Without a code the label drops the separator too and shows just the name.
    QTest::newRow("name only") << QByteArray(R"({"name":"Till"})") << int(AccLocale::en) << "Till" << "Till";
    QTest::newRow("nothing") << QByteArray("{}") << int(AccLocale::en) << "—" << "—";
}

void TestAccCurrencyNames::cashLabels()
{
    QFETCH(QByteArray, row);
    QFETCH(int, locale);
    const AccLocale language(static_cast<AccLocale::Value>(locale));
    // Empty text is not valid JSON, so that row skips the parser and uses a null value.
    const AccJson value = row.isEmpty() ? AccJson() : accJsonParse(row.toStdString());
    // The pointer refers into value, which must stay alive and unchanged through both calls below.
    const AccJsonObject *object = value.is_object() ? &value.get_ref<const AccJsonObject &>() : nullptr;
    QTEST(AccCashByCurrency::label(object, language), "label");
    QTEST(AccCashByCurrency::displayLabel(object, language), "displayLabel");
}

// No window system is needed, so the main function sets up a core application. The moc include
// that follows is required because the class with Q_OBJECT is defined in a source file.
QTEST_GUILESS_MAIN(TestAccCurrencyNames)
#include "tst_acc_currency_names.moc"
