/*
 * Pins JsonSnapshot as a value type over a JSON object: equality, hashing, independence from the
 * objects it was made from or handed out, and use as a set key. Equality goes by content, so key
 * order and the integer or real form of a number do not matter, while list order and value types
 * do. Equal snapshots must also hash alike, or the set lookups tested here would fail. One test
 * nests lists very deeply to show that comparing and hashing do not depend on call stack depth.
 */
#include "domain/value_objects/acc_json_snapshot.h"

#include <QSet>
#include <QtTest>

#include <unordered_set>

static JsonSnapshot snapshot(const QString &jsonText)
{
    const AccJson value = accJsonParse(jsonText.toStdString());
    // A wrong table entry is a mistake in the test itself, so it aborts the whole run instead of
    // failing one row.
    if (!value.is_object())
        qFatal("the test table needs an object: %s", qPrintable(jsonText));
    return JsonSnapshot::fromJson(value.get_ref<const AccJsonObject &>());
}

class TstJsonSnapshot : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void equalityAndHash_data();
    void equalityAndHash();
    void snapshotIsImmutable();
    void hashIsStableAndUsableInSets();
    void deeplyNestedValuesCompare();
};

void TstJsonSnapshot::equalityAndHash_data()
{
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<bool>("equal");

    QTest::newRow("same object") << R"({"a": 1, "b": "x"})" << R"({"a": 1, "b": "x"})" << true;
    QTest::newRow("key order ignored") << R"({"a": 1, "b": "x"})" << R"({"b": "x", "a": 1})" << true;
    QTest::newRow("nested key order ignored")
        << R"({"m": {"p": [1, {"q": 1, "r": 2}], "s": null}})"
        << R"({"m": {"s": null, "p": [1, {"r": 2, "q": 1}]}})" << true;
    // A hash taken from the stored number type would differ between 1 and 1.0, so this row also
    // guards hashCode, which is compared whenever equal is true.
    QTest::newRow("integer equals same real") << R"({"a": 1})" << R"({"a": 1.0})" << true;
    // The two zeros have different bit patterns as doubles, so hashing raw bits would break the
    // rule that equal values hash alike.
    QTest::newRow("negative zero equals zero") << R"({"a": -0.0})" << R"({"a": 0})" << true;
    // This is 2^64 - 1, too large for a signed 64-bit integer and not exactly representable as a
    // double.
    QTest::newRow("large unsigned equals itself")
        << R"({"a": 18446744073709551615})" << R"({"a": 18446744073709551615})" << true;
    QTest::newRow("empty objects") << "{}" << "{}" << true;
    QTest::newRow("many keys in another order")
        << R"({"k1":1,"k2":2,"k3":3,"k4":4,"k5":5,"k6":6,"k7":7,"k8":8,"k9":9,"k10":10,"k11":11,"k12":12,"k13":13,"k14":14,"k15":15,"k16":16,"k17":17})"
        << R"({"k17":17,"k16":16,"k15":15,"k14":14,"k13":13,"k12":12,"k11":11,"k10":10,"k9":9,"k8":8,"k7":7,"k6":6,"k5":5,"k4":4,"k3":3,"k2":2,"k1":1})"
        << true;
    // The objects differ only in k1, 1 against 0, which is the first key on the left and the last
    // on the right.
    QTest::newRow("one value differs among many keys")
        << R"({"k1":1,"k2":2,"k3":3,"k4":4,"k5":5,"k6":6,"k7":7,"k8":8,"k9":9,"k10":10,"k11":11,"k12":12,"k13":13,"k14":14,"k15":15,"k16":16,"k17":17})"
        << R"({"k17":17,"k16":16,"k15":15,"k14":14,"k13":13,"k12":12,"k11":11,"k10":10,"k9":9,"k8":8,"k7":7,"k6":6,"k5":5,"k4":4,"k3":3,"k2":2,"k1":0})"
        << false;
    QTest::newRow("different value") << R"({"a": 1})" << R"({"a": 2})" << false;
    QTest::newRow("number and its text") << R"({"a": 1})" << R"({"a": "1"})" << false;
    QTest::newRow("true and 1") << R"({"a": true})" << R"({"a": 1})" << false;
    // A key holding null still counts as a key, so the object is not equal to an empty one.
    QTest::newRow("null and missing") << R"({"a": null})" << "{}" << false;
    QTest::newRow("extra key") << R"({"a": 1})" << R"({"a": 1, "b": 1})" << false;
    QTest::newRow("other key") << R"({"a": 1})" << R"({"b": 1})" << false;
    QTest::newRow("list order matters") << R"({"a": [1, 2]})" << R"({"a": [2, 1]})" << false;
    QTest::newRow("list length") << R"({"a": [1]})" << R"({"a": [1, 1]})" << false;
    QTest::newRow("nested difference") << R"({"a": {"b": {"c": "x"}}})"
                                       << R"({"a": {"b": {"c": "y"}}})" << false;
}

void TstJsonSnapshot::equalityAndHash()
{
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(bool, equal);

    const JsonSnapshot a = snapshot(left);
    const JsonSnapshot b = snapshot(right);
    QCOMPARE(a == b, equal);
    // Comparing in both directions catches an equality that looks only at the keys of its left
    // side, as in the extra key row.
    QCOMPARE(b == a, equal);
    QCOMPARE(a != b, !equal);
    // Hashes are checked only for equal pairs, because different values may legally collide.
    if (equal) {
        QCOMPARE(a.hashCode(), b.hashCode());
        QCOMPARE(qHash(a, 7), qHash(b, 7));
    }
}

void TstJsonSnapshot::snapshotIsImmutable()
{
    const AccJson parsed = accJsonParse(R"({"b": 1, "a": {"c": [1]}})");
    // A separate copy, since the parsed value is const and the test needs an object it can change.
    AccJsonObject source = parsed.get_ref<const AccJsonObject &>();
    const JsonSnapshot snap = JsonSnapshot::fromJson(source);
    const JsonSnapshot before = snap;

    source["b"] = 2;
    // The change is made inside a nested list, so a snapshot that shared inner values with its
    // source would show it.
    source["a"]["c"].push_back(2);
    // The expected text keeps b before a: the snapshot preserves insertion order even though
    // equality ignores it.
    QCOMPARE(AccJson(snap.toJson()).dump(), std::string(R"({"b":1,"a":{"c":[1]}})"));

    // The same check in the other direction: changing the object handed out must not reach the
    // snapshot.
    AccJsonObject copy = snap.toJson();
    copy["b"] = 3;
    copy["a"]["c"] = nullptr;
    QCOMPARE(AccJson(snap.json()).dump(), std::string(R"({"b":1,"a":{"c":[1]}})"));
    QVERIFY(snap == before);
    QCOMPARE(JsonSnapshot(), JsonSnapshot::fromJson(AccJsonObject()));
}

void TstJsonSnapshot::hashIsStableAndUsableInSets()
{
    const JsonSnapshot a = snapshot(R"({"x": [1, {"y": "z"}], "n": 2.5})");
    QCOMPARE(a.hashCode(), a.hashCode());
    QCOMPARE(a.hashCode(), snapshot(R"({"n": 2.5, "x": [1, {"y": "z"}]})").hashCode());

    QSet<JsonSnapshot> set{a, snapshot(R"({"n": 2.5, "x": [1.0, {"y": "z"}]})"), snapshot("{}")};
    // Three go in but two remain, because the second differs from a only in key order and in 1.0
    // for 1.
    QCOMPARE(set.size(), 2);
    std::unordered_set<JsonSnapshot> stdSet{a, snapshot(R"({"n": 2.5, "x": [1, {"y": "z"}]})")};
    QCOMPARE(stdSet.size(), std::size_t(1));
}

void TstJsonSnapshot::deeplyNestedValuesCompare()
{
    // Built in place so that nothing copies it; comparing must not recurse per level.
    const auto build = [](int leaf) {
        AccJsonObject object;
        object.emplace("deep", AccJson::array());
        // This pointer stays valid because each list gets its single child before the pointer
        // moves into it, and outer lists are not touched again.
        AccJson *innermost = &object["deep"];
        for (int i = 0; i < 100000; ++i) {
            innermost->push_back(AccJson::array());
            innermost = &innermost->back();
        }
        innermost->push_back(leaf);
        // Moved, not copied, since copying a value nested 100000 levels deep would itself recurse
        // through the levels.
        return JsonSnapshot::fromJson(std::move(object));
    };
    const JsonSnapshot a = build(1);
    QVERIFY(a == build(1));
    // The two values differ only in the leaf at the very bottom, so the comparison has to walk all
    // the way down to tell them apart.
    QVERIFY(!(a == build(2)));
    QCOMPARE(a.hashCode(), build(1).hashCode());
}

QTEST_GUILESS_MAIN(TstJsonSnapshot)
#include "tst_acc_json_snapshot.moc"
