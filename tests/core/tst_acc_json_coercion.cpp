/*
 * Checks how JSON values of each kind are read as integers, reals, booleans, text, maps and lists.
 * The table tests come in pairs: a _data slot adds rows, and Qt Test runs the slot of the same
 * name once per row, which fetches the columns by name, parses the JSON text with parsed() and
 * compares the result. A row marked unreadable expects an empty optional, and its expected column
 * is then a mere placeholder. The tests without a table cover lookups by key, the identity and
 * copying of objects, and values built in code. The tests share no state, so each can run alone.
 */
#include "core/acc_json_coercion.h"

#include <QtTest>

#include <limits>

// Every row gives the value as JSON text, so that the table shows exactly what
// the service sends (7 and 7.0 are different values).
static AccJson parsed(const QString &jsonText)
{
    // toStdString() gives UTF-8, the encoding JSON text is parsed in, so rows with Arabic letters
    // arrive unchanged.
    const AccJson value = accJsonParse(jsonText.toStdString());
    // A typo in a row must not pass for an unreadable value, so a parse failure ends the whole
    // program instead of failing one row.
    if (value.is_discarded())
        qFatal("bad JSON in the test table: %s", qPrintable(jsonText));
    return value;
}

class TstAccJsonCoercion : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void asIntReadsEveryKind_data();
    void asIntReadsEveryKind();
    void asDoubleReadsEveryKind_data();
    void asDoubleReadsEveryKind();
    void asBoolReadsEveryKind_data();
    void asBoolReadsEveryKind();
    void asStringReadsEveryKind_data();
    void asStringReadsEveryKind();
    void keyFormsReadMissingAndNullAsNone();
    void asBoolWithKeyReadsTheKeyNotAFallback();
    void asMapHandsBackTheSameObject();
    void mapListKeepsOnlyObjectsAsCopies();
    void stringListKeepsEveryElement_data();
    void stringListKeepsEveryElement();
    void nonFiniteRealsReadAsNone();
    void deeplyNestedValuesDoNotExhaustTheStack();
};

void TstAccJsonCoercion::asIntReadsEveryKind_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<qint64>("expected");

    // These are 2^63 - 1 and -2^63. The rows below read both ends as text and then go one step
    // beyond each.
    const qint64 max = std::numeric_limits<qint64>::max();
    const qint64 min = std::numeric_limits<qint64>::min();
    QTest::newRow("integer") << "7" << true << qint64(7);
    QTest::newRow("negative integer") << "-7" << true << qint64(-7);
    // A JSON real loses its fraction, but text must be a whole number as written: 4.9 gives 4,
    // while the text "4.2" further down gives nothing.
    QTest::newRow("real truncates") << "4.9" << true << qint64(4);
    QTest::newRow("negative real truncates toward zero") << "-2.9" << true << qint64(-2);
    QTest::newRow("real with exponent") << "1.5e3" << true << qint64(1500);
    // The escaped quotes belong to the JSON, so this row is a JSON string and not a number.
    QTest::newRow("text with blanks") << "\" 42 \"" << true << qint64(42);
    // The doubled backslashes leave \t, \n and \r as JSON escapes for the parser to turn into
    // control characters. Raw ones are not allowed inside a JSON string.
    QTest::newRow("text with tabs and newlines") << "\"\\t\\n5\\r\"" << true << qint64(5);
    QTest::newRow("text with plus") << "\"+12\"" << true << qint64(12);
    QTest::newRow("text with minus") << "\"-12\"" << true << qint64(-12);
    // A reader that guesses the base from the prefix, as strtoll does with base 0, would take this
    // for octal and return 8.
    QTest::newRow("leading zero is decimal") << "\"010\"" << true << qint64(10);
    QTest::newRow("hex") << "\"0x1F\"" << true << qint64(31);
    QTest::newRow("hex capital X, small digits") << "\"0X1f\"" << true << qint64(31);
    QTest::newRow("negative hex") << "\"-0x1F\"" << true << qint64(-31);
    QTest::newRow("largest") << "\"9223372036854775807\"" << true << max;
    // The magnitude 2^63 does not fit a positive qint64, so reading the digits first and negating
    // afterwards would overflow on this row.
    QTest::newRow("smallest") << "\"-9223372036854775808\"" << true << min;
    QTest::newRow("largest hex") << "\"0x7FFFFFFFFFFFFFFF\"" << true << max;
    QTest::newRow("text fraction") << "\"4.2\"" << false << qint64(0);
    QTest::newRow("text exponent") << "\"1e3\"" << false << qint64(0);
    QTest::newRow("empty text") << "\"\"" << false << qint64(0);
    QTest::newRow("blank text") << "\"   \"" << false << qint64(0);
    QTest::newRow("letters") << "\"abc\"" << false << qint64(0);
    QTest::newRow("digits then letters") << "\"12abc\"" << false << qint64(0);
    QTest::newRow("blank inside") << "\"1 2\"" << false << qint64(0);
    QTest::newRow("sign and blank") << "\"- 5\"" << false << qint64(0);
    QTest::newRow("two signs") << "\"+-5\"" << false << qint64(0);
    QTest::newRow("hex prefix only") << "\"0x\"" << false << qint64(0);
    QTest::newRow("hex with bad digit") << "\"0x1G\"" << false << qint64(0);
    // These are the Unicode digits for 1 and 2. Only ASCII digits count, so the result must be
    // empty and not 12.
    QTest::newRow("Arabic-Indic digits") << "\"\u0661\u0662\"" << false << qint64(0);
    QTest::newRow("text above range") << "\"9223372036854775808\"" << false << qint64(0);
    QTest::newRow("text below range") << "\"-9223372036854775809\"" << false << qint64(0);
    // This is 2^63, one above the largest value. Taking the 64 bits as they stand would return the
    // smallest value instead of nothing.
    QTest::newRow("hex above range") << "\"0x8000000000000000\"" << false << qint64(0);
    // As 2^64 - 1 this fits only an unsigned 64-bit number, and a plain cast to qint64 would turn
    // it into -1.
    QTest::newRow("unsigned above range") << "18446744073709551615" << false << qint64(0);
    QTest::newRow("real above range") << "1e300" << false << qint64(0);
    // Booleans do not count as 1 and 0 here, although asBool reads numbers in the other direction.
    QTest::newRow("true") << "true" << false << qint64(0);
    QTest::newRow("false") << "false" << false << qint64(0);
    QTest::newRow("null") << "null" << false << qint64(0);
    QTest::newRow("list") << "[1]" << false << qint64(0);
    QTest::newRow("object") << "{\"a\":1}" << false << qint64(0);
}

void TstAccJsonCoercion::asIntReadsEveryKind()
{
    QFETCH(QString, json);
    QFETCH(bool, readable);
    QFETCH(qint64, expected);

    const auto result = asInt(parsed(json));
    QCOMPARE(result.has_value(), readable);
    // The row's expected value counts only when there is a result, and reading an empty optional
    // would be undefined behaviour.
    if (readable)
        QCOMPARE(*result, expected);
}

void TstAccJsonCoercion::asDoubleReadsEveryKind_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<double>("expected");

    QTest::newRow("text integer") << "\"3\"" << true << 3.0;
    QTest::newRow("integer") << "3" << true << 3.0;
    QTest::newRow("real") << "7.25" << true << 7.25;
    QTest::newRow("negative real") << "-0.125" << true << -0.125;
    QTest::newRow("text with blanks") << "\" 2.5 \"" << true << 2.5;
    QTest::newRow("text with sign") << "\"+7\"" << true << 7.0;
    // QCOMPARE allows doubles a tiny relative difference, so a result that differs from the
    // literal in its last bit still passes.
    QTest::newRow("text exponent") << "\"-1.5E-2\"" << true << -0.015;
    QTest::newRow("text exponent with plus") << "\"2e+3\"" << true << 2000.0;
    QTest::newRow("text starting with point") << "\".5\"" << true << 0.5;
    QTest::newRow("text ending with point") << "\"5.\"" << true << 5.0;
    QTest::newRow("text with leading zeros") << "\"007.50\"" << true << 7.5;
    // A double cannot hold 2^64 - 1 exactly. The parsed number and the literal both round to 2^64,
    // so they compare equal.
    QTest::newRow("large unsigned") << "18446744073709551615" << true << 18446744073709551615.0;
    // The comma is neither a decimal point nor a digit separator, so neither 1.5 nor 15 may come
    // out.
    QTest::newRow("decimal comma") << "\"1,5\"" << false << 0.0;
    QTest::newRow("letters") << "\"abc\"" << false << 0.0;
    QTest::newRow("number then letters") << "\"12kg\"" << false << 0.0;
    QTest::newRow("empty text") << "\"\"" << false << 0.0;
    QTest::newRow("point only") << "\".\"" << false << 0.0;
    QTest::newRow("exponent without digits") << "\"1e\"" << false << 0.0;
    QTest::newRow("exponent only") << "\"e5\"" << false << 0.0;
    // The C function strtod accepts hex, NaN and Infinity. These three rows demand that such texts
    // are refused, even though asInt does read hex.
    QTest::newRow("hex text") << "\"0x10\"" << false << 0.0;
    QTest::newRow("NaN text") << "\"NaN\"" << false << 0.0;
    QTest::newRow("Infinity text") << "\"Infinity\"" << false << 0.0;
    // The largest double is about 1.8e308. Beyond it the answer must be nothing, not infinity.
    QTest::newRow("text beyond double range") << "\"1e400\"" << false << 0.0;
    QTest::newRow("true") << "true" << false << 0.0;
    QTest::newRow("null") << "null" << false << 0.0;
    QTest::newRow("list") << "[1.5]" << false << 0.0;
    QTest::newRow("object") << "{}" << false << 0.0;
}

void TstAccJsonCoercion::asDoubleReadsEveryKind()
{
    QFETCH(QString, json);
    QFETCH(bool, readable);
    QFETCH(double, expected);

    const auto result = asDouble(parsed(json));
    QCOMPARE(result.has_value(), readable);
    if (readable)
        QCOMPARE(*result, expected);
}

void TstAccJsonCoercion::asBoolReadsEveryKind_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<bool>("fallback");
    QTest::addColumn<bool>("expected");

    // Each case is added with both fallbacks. A row with a fixed result proves that the fallback
    // is ignored, and a row expecting `fallback` proves that it is handed back.
    for (const bool fallback : {false, true}) {
        const auto row = [fallback](const char *name, const char *json, bool expected) {
            QTest::addRow("%s, fallback %s", name, fallback ? "true" : "false")
                << QString::fromUtf8(json) << fallback << expected;
        };
        row("true", "true", true);
        row("false", "false", false);
        row("integer 2", "2", true);
        row("integer -1", "-1", true);
        row("integer 0", "0", false);
        row("real 0.0", "0.0", false);
        row("real 0.5", "0.5", true);
        row("text Yes and blank", "\"Yes \"", true);
        row("text TRUE", "\"TRUE\"", true);
        row("text 1", "\" 1\"", true);
        row("text No", "\"No\"", false);
        row("text False", "\"False\"", false);
        row("text 0", "\"0\"", false);
        // Text is matched as a word and not as a number: the number 2 reads as true and 0.0 as
        // false, but the texts "2" and "0.0" both give the fallback.
        row("other word", "\"maybe\"", fallback);
        row("text 2", "\"2\"", fallback);
        row("text 0.0", "\"0.0\"", fallback);
        row("empty text", "\"\"", fallback);
        row("null", "null", fallback);
        row("list", "[true]", fallback);
        row("object", "{}", fallback);
    }
}

void TstAccJsonCoercion::asBoolReadsEveryKind()
{
    QFETCH(QString, json);
    QFETCH(bool, fallback);
    QFETCH(bool, expected);

    // The value is read directly and then as a member of an object, and both ways must agree for
    // each kind, null included.
    QCOMPARE(asBool(parsed(json), fallback), expected);
    const AccJsonObject row{{"flag", parsed(json)}};
    QCOMPARE(asBool(row, "flag", fallback), expected);
    // The call without a fallback is compared on the false rows alone, which fixes the default:
    // null, lists and unknown words read as false.
    if (!fallback)
        QCOMPARE(asBool(parsed(json)), expected);
}

void TstAccJsonCoercion::asStringReadsEveryKind_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<QString>("expected");

    QTest::newRow("integer") << "7" << true << "7";
    QTest::newRow("negative integer") << "-12" << true << "-12";
    QTest::newRow("large unsigned") << "18446744073709551615" << true << "18446744073709551615";
    // The parser keeps 7 and 7.0 as different kinds of number, and the text must show which one it
    // was.
    QTest::newRow("whole real keeps its decimal") << "7.0" << true << "7.0";
    QTest::newRow("twelve as real") << "12.0" << true << "12.0";
    QTest::newRow("half") << "0.5" << true << "0.5";
    QTest::newRow("real") << "123.456" << true << "123.456";
    QTest::newRow("negative real") << "-3.25" << true << "-3.25";
    QTest::newRow("negative zero") << "-0.0" << true << "-0.0";
    QTest::newRow("shortest form") << "0.1" << true << "0.1";
    // The next four rows fix where plain digits give way to an exponent: 1e20 is still written out
    // and 1e21 is not, 0.000001 is still written out and 1.5e-7 is not. The exponent form of a
    // whole number gets no ".0".
    QTest::newRow("large real in digits") << "1e20" << true << "100000000000000000000.0";
    QTest::newRow("larger real with exponent") << "1e21" << true << "1e+21";
    QTest::newRow("small real in digits") << "0.000001" << true << "0.000001";
    QTest::newRow("smaller real with exponent") << "1.5e-7" << true << "1.5e-7";
    QTest::newRow("text kept untrimmed") << "\"  a b  \"" << true << "  a b  ";
    // Empty text is a value and null is none, so this row is readable and the last one is not,
    // though both carry an empty expected text.
    QTest::newRow("empty text") << "\"\"" << true << "";
    QTest::newRow("Arabic text") << "\"\u0631\u0632\"" << true << "\u0631\u0632";
    QTest::newRow("true") << "true" << true << "true";
    QTest::newRow("false") << "false" << true << "false";
    // Lists and objects come out as compact JSON without the blanks of the input. A null inside a
    // list is written as null, unlike a null at the top.
    QTest::newRow("list") << "[1, 2.0, \"x\", null]" << true << "[1,2.0,\"x\",null]";
    // Sorted keys would put "a" first. The text must follow the order of the document.
    QTest::newRow("object keeps key order") << "{\"b\": 1, \"a\": [true]}" << true
                                            << "{\"b\":1,\"a\":[true]}";
    QTest::newRow("null") << "null" << false << "";
}

void TstAccJsonCoercion::asStringReadsEveryKind()
{
    QFETCH(QString, json);
    QFETCH(bool, readable);
    QFETCH(QString, expected);

    const auto result = asString(parsed(json));
    QCOMPARE(result.has_value(), readable);
    if (readable)
        QCOMPARE(*result, expected);
}

void TstAccJsonCoercion::keyFormsReadMissingAndNullAsNone()
{
    const AccJson row = parsed(R"({"id": "12", "rate": "1.5", "name": 7.0, "on": "yes",
                                   "rows": [{"a": 1}], "tags": [1], "gone": null})");
    // The reference points into `row`, which must outlive it. asMap cannot return null here
    // because the text above is an object.
    const AccJsonObject &object = *asMap(row);

    QCOMPARE(asInt(object, "id"), std::optional<qint64>(12));
    QCOMPARE(asInt(row, "id"), std::optional<qint64>(12));
    QCOMPARE(asDouble(object, "rate"), std::optional<double>(1.5));
    QCOMPARE(asString(object, "name"), std::optional<QString>(QStringLiteral("7.0")));
    QCOMPARE(asBool(object, "on"), true);
    QCOMPARE(mapList(object, "rows").size(), 1);
    QCOMPARE(stringList(row, "tags"), QStringList{QStringLiteral("1")});
    // The key exists but holds a list, so it is no map, while mapList above reads the same key.
    QVERIFY(asMap(object, "rows") == nullptr);

    // One key is absent and the other holds null, and every reader must treat them alike. asBool
    // gets true as fallback, since a plain false could also come from its default.
    for (const char *key : {"missing", "gone"}) {
        QVERIFY(!asInt(object, key));
        QVERIFY(!asDouble(object, key));
        QVERIFY(!asString(object, key));
        QVERIFY(!asMap(object, key));
        QCOMPARE(asBool(object, key, true), true);
        QVERIFY(mapList(object, key).isEmpty());
        QVERIFY(stringList(object, key).isEmpty());
    }
    // a value that is not an object has no keys
    const AccJson list = parsed(R"([{"id": 1}])");
    // The object inside the list does have an "id", but a lookup must not reach into the elements.
    QVERIFY(!asInt(list, "id"));
    QVERIFY(!asString(AccJson(), "id"));
    // reading never inserts
    QCOMPARE(object.size(), std::size_t(7));
}

void TstAccJsonCoercion::asBoolWithKeyReadsTheKeyNotAFallback()
{
    const AccJson row = parsed(R"({"is_active": false, "is_default": "no"})");
    // A string literal converts to bool more readily than to a string class. If overload
    // resolution took the key as the fallback, the call would read the whole object, find no
    // boolean in it and return true, so both keys hold values that read as false.
    QCOMPARE(asBool(row, "is_active"), false);
    QCOMPARE(asBool(row, "is_default"), false);
    QCOMPARE(asBool(*asMap(row), "is_active"), false);
    QCOMPARE(asBool(row, "missing", true), true);
}

void TstAccJsonCoercion::asMapHandsBackTheSameObject()
{
    AccJson value = parsed(R"({"supplier": {"id": 1}, "n": 3})");

    // The pointer must lead into `value` itself. The key added through it has to show up there,
    // which a copy would not give.
    AccJsonObject *map = asMap(value);
    QVERIFY(map != nullptr);
    (*map)["added"] = 5;
    QCOMPARE(value["added"].get<int>(), 5);

    const AccJsonObject *supplier = asMap(value, "supplier");
    QVERIFY(supplier != nullptr);
    // Addresses are compared, not contents, so an equal copy of the supplier would fail.
    QCOMPARE(supplier, &value["supplier"].get_ref<const AccJsonObject &>());

    QVERIFY(asMap(value["n"]) == nullptr);
    const AccJson list = parsed("[]");
    const AccJson null;
    // Text that looks like an object stays text and is not parsed a second time.
    const AccJson text = parsed("\"{}\"");
    QVERIFY(asMap(list) == nullptr);
    QVERIFY(asMap(null) == nullptr);
    QVERIFY(asMap(text) == nullptr);
}

void TstAccJsonCoercion::mapListKeepsOnlyObjectsAsCopies()
{
    AccJson value = parsed(R"([{"a": 1, "b": 2}, 3, null, "x", [{"c": 1}], {"d": 4}])");

    // Of the six elements, only those at index 0 and 5 are objects. The object inside the nested
    // list is not pulled out, so the size is 2 and not 3.
    QList<AccJsonObject> maps = mapList(value);
    QCOMPARE(maps.size(), 2);
    QCOMPARE(AccJson(maps[0]).dump(), std::string(R"({"a":1,"b":2})"));
    QCOMPARE(AccJson(maps[1]).dump(), std::string(R"({"d":4})"));

    // Independence is checked both ways: a change to the copy leaves the source at 1, and a change
    // to the source leaves the copy at 4.
    maps[0]["a"] = 99;
    QCOMPARE(value[0]["a"].get<int>(), 1);
    value[5]["d"] = 0;
    QCOMPARE(maps[1]["d"].get<int>(), 4);

    // A lone object is not wrapped into a list of one.
    QVERIFY(mapList(parsed("{\"a\": 1}")).isEmpty());
    QVERIFY(mapList(parsed("\"[]\"")).isEmpty());
    QVERIFY(mapList(AccJson()).isEmpty());
}

void TstAccJsonCoercion::stringListKeepsEveryElement_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QStringList>("expected");

    // A null element becomes the text "null" instead of being dropped, so the result keeps the
    // length and positions of the list. asString on a bare null gives nothing.
    QTest::newRow("number and null") << "[1, null]" << QStringList{"1", "null"};
    QTest::newRow("every kind") << R"([1.0, " x ", true, [1], {"k": "v"}])"
                                << QStringList{"1.0", " x ", "true", "[1]", "{\"k\":\"v\"}"};
    QTest::newRow("empty list") << "[]" << QStringList{};
    QTest::newRow("object") << R"({"a": "b"})" << QStringList{};
    // Text is not split at commas: anything but a list gives an empty result.
    QTest::newRow("text") << R"("a,b")" << QStringList{};
    QTest::newRow("null") << "null" << QStringList{};
}

void TstAccJsonCoercion::stringListKeepsEveryElement()
{
    QFETCH(QString, json);
    QFETCH(QStringList, expected);

    QCOMPARE(stringList(parsed(json)), expected);
}

void TstAccJsonCoercion::nonFiniteRealsReadAsNone()
{
    // The reader refuses such numbers in text, but a value built in code can hold them.
    for (const double real : {std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity(),
                              std::numeric_limits<double>::quiet_NaN()}) {
        QVERIFY(!asDouble(AccJson(real)));
        // Converting infinity or NaN to an integer is undefined behaviour in C++, so asInt has to
        // refuse them before any cast.
        QVERIFY(!asInt(AccJson(real)));
    }
}

void TstAccJsonCoercion::deeplyNestedValuesDoNotExhaustTheStack()
{
    // The reader refuses such documents; a value built in code is still written safely.
    constexpr int depth = 100000;
    AccJson value = AccJson::array();
    // Points at the deepest array so far, so each step adds one level without walking down again.
    // The outer array counts as the first level, hence the loop from 1: a depth of 3 would give
    // [[[]]].
    AccJson *innermost = &value;
    for (int i = 1; i < depth; ++i) {
        innermost->push_back(AccJson::array());
        innermost = &innermost->back();
    }

    // A writer that calls itself for each level would need 100000 nested calls here and could run
    // out of stack.
    const auto rendered = asString(value);
    QVERIFY(rendered.has_value());
    QCOMPARE(*rendered, QString(depth, u'[') + QString(depth, u']'));
    // The outer array has a single element, itself 99999 levels deep, so rendering elements must
    // cope with depth as well.
    QCOMPARE(stringList(value).size(), 1);
}

// Runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TstAccJsonCoercion)
#include "tst_acc_json_coercion.moc"
