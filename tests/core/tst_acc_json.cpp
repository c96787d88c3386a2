/*
 * Checks accJsonParse and accJsonParseSome against tables of documents, covering nesting, number
 * kinds, escapes, encoding, repeated keys and partial reading. Each data slot fills a table of
 * input bytes and expected results, and its partner slot parses one row at a time. A refused
 * document shows up as a discarded value, which the tests check before writing anything back.
 * Results are mostly compared as compact text, so member order counts as well as content.
 */
#include "core/acc_json.h"
#include "core/acc_json_some.h"

#include <QtTest>

#include <string>

// With no inner text the innermost list is empty, so nested(2) is "[[]]" and the nesting is
// exactly depth. A negative depth would become a huge size in the cast.
static std::string nested(int depth, const std::string &inner = std::string())
{
    return std::string(std::size_t(depth), '[') + inner + std::string(std::size_t(depth), ']');
}

class TstAccJson : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs the slots by name: the one ending in _data runs first, then its partner runs
    // once per row.
    void parseLimitsNesting_data();
    void parseLimitsNesting();
    void readsTheValues_data();
    void readsTheValues();
    void keyGivenTwiceKeepsItsPlace();
    void someKeepsOnlyTheMembersAsked_data();
    void someKeepsOnlyTheMembersAsked();
};

void TstAccJson::parseLimitsNesting_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("accepted");

    const int max = kAccJsonMaxDepth;
    QTest::newRow("lists at the limit") << QByteArray::fromStdString(nested(max)) << true;
    QTest::newRow("lists past the limit") << QByteArray::fromStdString(nested(max + 1)) << false;
    QTest::newRow("far past the limit") << QByteArray::fromStdString(nested(100000)) << false;
    // The loop includes max, so it opens max + 1 objects; with a limit of 2 the text would be
    // {"a":{"a":{"a":1}}}, one level too many.
    const std::string objects = [&] {
        std::string text;
        for (int i = 0; i <= max; ++i)
            text += "{\"a\":";
        return text + "1" + std::string(std::size_t(max + 1), '}');
    }();
    QTest::newRow("objects past the limit") << QByteArray::fromStdString(objects) << false;
    // Only one real list is open here, so a depth count that ignored quotes would wrongly refuse
    // the row.
    QTest::newRow("brackets inside text do not count")
        << QByteArray::fromStdString(std::string("[\"").append(2000, '[').append("\"]")) << true;
    // If the escaped quote were taken as the end of the text, the 2000 braces after it would count
    // as nesting.
    QTest::newRow("escaped quote keeps the text open")
        << QByteArray::fromStdString(std::string("[\"\\\"").append(2000, '{').append("\"]")) << true;
    QTest::newRow("not JSON") << QByteArray("{\"a\": ") << false;
}

void TstAccJson::parseLimitsNesting()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, accepted);

    const AccJson value = accJsonParse(bytes.toStdString());
    QCOMPARE(!value.is_discarded(), accepted);
}

// Each document, and how it reads: the value written back in its compact
// form (a real keeps its ".0"), with the kind of each number, or "refused".
void TstAccJson::readsTheValues_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");

    // Taking the bytes as a QByteArray lets a row carry a zero byte with an explicit length; a
    // plain literal ends at its first zero.
    const auto row = [](const char *name, const QByteArray &bytes, const char *expected) {
        QTest::newRow(name) << bytes << QString::fromUtf8(expected);
    };
    row("object in order", R"( {"b": 1, "a": [true, false, null], "c": {}} )", R"({"b":1u,"a":[true,false,null],"c":{}})");
    // -0 is expected as a signed integer, hence "0" with neither "u" nor a sign, while 7.0 stays a
    // real.
    row("integer, negative, real", "[7, -7, 7.0, -0, 0.5e1, 1E2]", "[7u,-7,7.0,0,5.0,100.0]");
    row("largest integers", "[18446744073709551615, -9223372036854775808]", "[18446744073709551615u,-9223372036854775808]");
    row("past 64 bits is a real", "[18446744073709551616, -9223372036854775809]",
        "[1.8446744073709552e+19,-9.223372036854776e+18]");
    row("beyond a double", "[1e400]", "refused");
    row("beyond a double, negative", "[-1.5e309]", "refused");
    // Too small a number becomes zero and keeps its sign, unlike one too large, which is refused.
    row("below a double's step", "[1e-400, -0.00001e-330]", "[0.0,-0.0]");
    row("smallest step", "[5e-324]", "[5e-324]");
    row("escapes", R"(["\"\\\/\b\f\n\r\t\u0041\u00e9\u20AC\ud83d\ude00"])",
        "[\"\\\"\\\\/\\b\\f\\n\\r\\tA\\u00e9\\u20ac\\ud83d\\ude00\"]");
    row("escaped zero", R"(["a\u0000b"])", "[\"a\\u0000b\"]");
    row("byte order mark", "\xEF\xBB\xBF[1]", "[1u]");
    // The length 11 covers "[1]", the zero byte and "garbage"; without it the bytes after the zero
    // would never reach the parser.
    row("zero byte ends the document", QByteArray("[1]\0garbage", 11), "[1u]");
    // The row name is decoded text, where broken UTF-8 gets replaced, but the row's data keeps the
    // raw bytes. The byte order mark is refused here when incomplete or after a space.
    for (const char *refused : {"", " ", "[1,]", "{\"a\":1,}", "[01]", "[1.]", "[.5]", "[+1]", "[-]", "[1e]", "[1e+]",
                                "[NaN]", "[Infinity]", "[0x10]", "[tru]", "[nulll]", "[1] [2]", "// c\n[1]",
                                "{\"a\" 1}", "{1:2}", "[\"\\x\"]", "[\"\\u12G4\"]", "[\"\\ud83d\"]",
                                "[\"\\ud83d\\u0041\"]", "[\"\\ude00\"]", "[\"a\tb\"]", "[\"\xC3\"]",
                                "[\"\xED\xA0\x80\"]", "[\"\xC0\xAF\"]", "[\"\xF4\x90\x80\x80\"]", "\xEF\xBB[1]",
                                " \xEF\xBB\xBF[1]", "[\"a"})
        QTest::newRow(qPrintable(QStringLiteral("refused: ") + QString::fromUtf8(refused))) << QByteArray(refused)
                                                                                           << QStringLiteral("refused");
}

// A value written back, with "u" after an unsigned integer.
static std::string written(const AccJson &value)
{
    if (value.is_number_unsigned())
        return value.dump() + "u";
    if (value.is_array()) {
        std::string text = "[";
        for (const AccJson &item : value) {
            // The opening bracket alone has length 1, so a comma is added only from the second
            // item on.
            if (text.size() > 1)
                text += ',';
            text += written(item);
        }
        return text + "]";
    }
    if (value.is_object()) {
        std::string text = "{";
        // Walking the object by reference follows its stored order, so a reordered member changes
        // the text.
        for (const auto &[key, member] : value.get_ref<const AccJsonObject &>()) {
            if (text.size() > 1)
                text += ',';
            text += AccJson(key).dump();
            text += ':';
            text += written(member);
        }
        return text + "}";
    }
    return value.dump(-1, ' ', true);
}

void TstAccJson::readsTheValues()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);

    // Passing the size keeps bytes after a zero in view, so the parser itself has to stop there.
    const AccJson value = accJsonParse(std::string_view(bytes.constData(), size_t(bytes.size())));
    QCOMPARE(value.is_discarded() ? QStringLiteral("refused") : QString::fromStdString(written(value)), expected);
}

// Of a key given twice the first place and the last value count, in a small
// object and in one large enough to be read through an index.
void TstAccJson::keyGivenTwiceKeepsItsPlace()
{
    QCOMPARE(QString::fromStdString(accJsonParse(R"({"a":1,"b":2,"a":{"c":3}})").dump()),
             QStringLiteral(R"({"a":{"c":3},"b":2})"));

    // Builds k0 to k999, then repeats the first and last keys with new values. The size must stay
    // 1000, k0 must stay in front, and k500 shows that an unrepeated member is untouched.
    std::string large = "{";
    for (int i = 0; i < 1000; ++i)
        large += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    large += "\"k0\":\"again\",\"k999\":[]}";
    const AccJson value = accJsonParse(large);
    QCOMPARE(value.size(), size_t(1000));
    QCOMPARE(value.begin().key(), std::string("k0"));
    QCOMPARE(value.at("k0"), AccJson("again"));
    QCOMPARE(value.at("k999"), AccJson::array());
    QCOMPARE(value.at("k500"), AccJson(500));
}

void TstAccJson::someKeepsOnlyTheMembersAsked_data()
{
    // The depth is the level whose members are filtered, counting the outermost value as 1.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("depth");
    QTest::addColumn<QString>("expected");
    // Keeps the members named "en" or "n".
    QTest::newRow("records") << QByteArray(R"({"a":{"ar":"x","en":"A","tr":"y"},"b":{"fa":"z"}})") << 2
                             << R"({"a":{"en":"A"},"b":{}})";
    // The outer "ar" is at level 1 and stays; inside it "ar" goes and "en" stays, and the "ar" at
    // level 3 is left alone.
    QTest::newRow("other depths whole") << QByteArray(R"({"ar":{"ar":1,"en":{"ar":2}}})") << 2
                                        << R"({"ar":{"en":{"ar":2}}})";
    QTest::newRow("top level") << QByteArray(R"({"n":[1,{"m":2}],"m":3})") << 1 << R"({"n":[1,{"m":2}]})";
    // The list takes level 1, so the object inside it is at level 2 and loses "x".
    QTest::newRow("lists pass through") << QByteArray(R"([{"en":1,"x":2}])") << 2 << R"([{"en":1}])";
    QTest::newRow("key given twice") << QByteArray(R"({"a":{"en":"1","ar":"2","en":"3"}})") << 2
                                     << R"({"a":{"en":"3"}})";
    // A member left out is still read: what accJsonParse refuses stays refused.
    QTest::newRow("bad text left out") << QByteArray(R"({"a":{"ar":"\q"}})") << 2 << "refused";
    QTest::newRow("bad UTF-8 left out") << QByteArray("{\"a\":{\"ar\":\"\xC3\"}}") << 2 << "refused";
    QTest::newRow("bad number left out") << QByteArray(R"({"a":{"ar":01}})") << 2 << "refused";
    QTest::newRow("cut short") << QByteArray(R"({"a":{"ar":"x")") << 2 << "refused";
    // The 300 is not derived from kAccJsonMaxDepth, so raising that constant far enough would call
    // for a deeper value here.
    QTest::newRow("too deep left out") << (R"({"a":{"ar":)" + QByteArray::fromStdString(nested(300)) + "}}")
                                       << 2 << "refused";
}

void TstAccJson::someKeepsOnlyTheMembersAsked()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, depth);
    QFETCH(QString, expected);

    const auto keep = [](std::string_view key) { return key == "en" || key == "n"; };
    const AccJson value = accJsonParseSome(std::string_view(bytes.constData(), size_t(bytes.size())), depth, keep);
    // Plain dump is enough here, as number kinds are not compared and no "u" is expected.
    QCOMPARE(value.is_discarded() ? QStringLiteral("refused") : QString::fromStdString(value.dump()), expected);
}

QTEST_GUILESS_MAIN(TstAccJson)
#include "tst_acc_json.moc"
