/*
 * Checks that a JSON record holds its own copy of what it was built from, and that pagination
 * figures are read leniently but kept within range. Qt Test runs each _data slot first to fill a
 * table, then runs the slot of the same name once per row. The tests parse JSON text, build a
 * record or a pagination block from it, and compare both the typed getters and the JSON written
 * back.
 */
#include "models/acc_json_record.h"
#include "models/acc_pagination_meta.h"

#include <QtTest>

#include <limits>

// A record written the way the service records are.
class AccSampleRecord : public AccJsonModel
{
public:
    using AccJsonModel::AccJsonModel;
    std::optional<qint64> id() const { return asInt(json(), "id"); }
    QString name() const { return asString(json(), "name").value_or(QString()); }
};

static AccJson parsed(const char *jsonText)
{
    return accJsonParse(jsonText);
}

class TstAccJsonModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void recordKeepsItsOwnCopy();
    void recordIsWrittenAsItsObject();
    void recordFromJsonOfAnyValue_data();
    void recordFromJsonOfAnyValue();
    void paginationMetaReadsItsFigures_data();
    void paginationMetaReadsItsFigures();
};

void TstAccJsonModel::recordKeepsItsOwnCopy()
{
    // The id is a text here, so the getter must turn "12" into 12 while the written JSON keeps the
    // quotes.
    AccJson source = parsed(R"({"id": "12", "name": "Rice", "tags": ["a"]})");
    const AccSampleRecord record(source);
    // Both a replaced value and a list grown in place are tried, since a shallow copy could pass
    // the first and still share the list.
    source["name"] = "Changed";
    source["tags"].push_back("b");

    QCOMPARE(record.id(), std::optional<qint64>(12));
    QCOMPARE(record.name(), QStringLiteral("Rice"));
    QCOMPARE(AccJson(record.json()).dump(), std::string(R"({"id":"12","name":"Rice","tags":["a"]})"));

    AccJsonObject copy = record.toJson();
    copy.erase("name");
    QCOMPARE(record.name(), QStringLiteral("Rice"));

    // Starts with another id, 3, so that reading 12 afterwards can only come from the assignment.
    AccSampleRecord other(AccJsonObject{{"id", 3}});
    other = record; // records are values
    QCOMPARE(other.id(), std::optional<qint64>(12));
}

void TstAccJsonModel::recordIsWrittenAsItsObject()
{
    const AccSampleRecord record(parsed(R"({"id": 7, "price": 2.0})"));
    const AccJsonRecord plain = AccJsonRecord::fromJson(parsed(R"({"code": "USD"})"));
    // Records go into the body directly, without a toJson() call, and must nest as plain objects.
    // The real 2.0 must not shrink to 2 on the way.
    const AccJson body = {{"item", record}, {"currency", plain}, {"note", "x"}};

    QCOMPARE(body.dump(), std::string(R"({"item":{"id":7,"price":2.0},"currency":{"code":"USD"},"note":"x"})"));
}

void TstAccJsonModel::recordFromJsonOfAnyValue_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("recordJson");

    QTest::newRow("object keeps key order") << R"({"z": 1, "a": {"b": null}})"
                                            << R"({"z":1,"a":{"b":null}})";
    QTest::newRow("empty object") << "{}" << "{}";
    QTest::newRow("list") << R"([{"a": 1}])" << "{}";
    QTest::newRow("null") << "null" << "{}";
    QTest::newRow("number") << "5" << "{}";
    // A JSON string whose contents look like an object is still a string; it must not be parsed a
    // second time.
    QTest::newRow("text") << R"("{\"a\":1}")" << "{}";
}

void TstAccJsonModel::recordFromJsonOfAnyValue()
{
    QFETCH(QString, json);
    QFETCH(QString, recordJson);

    const AccJsonRecord record = AccJsonRecord::fromJson(accJsonParse(json.toStdString()));
    QCOMPARE(QString::fromStdString(AccJson(record.toJson()).dump()), recordJson);
}

void TstAccJsonModel::paginationMetaReadsItsFigures_data()
{
    QTest::addColumn<QString>("block");
    QTest::addColumn<std::optional<qint64>>("total");
    QTest::addColumn<std::optional<qint64>>("page");
    QTest::addColumn<std::optional<qint64>>("lastPage");

    const std::optional<qint64> none;
    QTest::newRow("numbers") << R"({"total": 120, "page": 2, "last_page": 3})"
                             << std::optional<qint64>(120) << std::optional<qint64>(2)
                             << std::optional<qint64>(3);
    QTest::newRow("texts and reals") << R"({"total": "120", "page": 2.0, "last_page": " 3 "})"
                                     << std::optional<qint64>(120) << std::optional<qint64>(2)
                                     << std::optional<qint64>(3);
    QTest::newRow("without last page") << R"({"total": 0, "page": 1})"
                                       << std::optional<qint64>(0) << std::optional<qint64>(1)
                                       << none;
    // A word, a null and a list each give no figure rather than 0, so a caller can tell "not
    // known" from "none".
    QTest::newRow("unreadable") << R"({"total": "many", "page": null, "last_page": [3]})"
                                << none << none << none;
    QTest::newRow("empty") << "{}" << none << none << none;
    // Figures no list has: pages held within 1 … maxPage, no negative total.
    const std::optional<qint64> most(AccPaginationMeta::maxPage);
    // The two kinds of figure differ here: a negative total is dropped, while pages 0 and -2 are
    // raised to 1.
    QTest::newRow("below range") << R"({"total": -3, "page": 0, "last_page": -2})"
                                 << none << std::optional<qint64>(1) << std::optional<qint64>(1);
    QTest::newRow("above range") << R"({"total": 9223372036854775807, "page": 2147483647, "last_page": 9223372036854775807})"
                                 << std::optional<qint64>(std::numeric_limits<qint64>::max()) << most << most;
    // A real too large for qint64 gives no figure at all. It is not clamped as the integers above
    // are: page -1e300 is none, not 1.
    QTest::newRow("reals out of range") << R"({"total": 1e300, "page": -1e300, "last_page": 1e300})"
                                        << none << none << none;
}

void TstAccJsonModel::paginationMetaReadsItsFigures()
{
    QFETCH(QString, block);
    QFETCH(std::optional<qint64>, total);
    QFETCH(std::optional<qint64>, page);
    QFETCH(std::optional<qint64>, lastPage);

    AccJson source = accJsonParse(block.toStdString());
    // The result of asMap is dereferenced unchecked, so every row's block must be a JSON object.
    const AccPaginationMeta meta = AccPaginationMeta::fromJson(*asMap(source));
    // Changed after the block was read: total() and toJson() below must not see 999.
    source["total"] = 999;

    QCOMPARE(meta.total(), total);
    QCOMPARE(meta.page(), page);
    QCOMPARE(meta.lastPage(), lastPage);
    // toJson() gives back the figures as received, not as corrected: for page 0 the getter says 1
    // but the JSON still says 0.
    QCOMPARE(AccJson(meta.toJson()), accJsonParse(block.toStdString()));
}

QTEST_GUILESS_MAIN(TstAccJsonModel)
#include "tst_acc_json_model.moc"
