/*
 * Checks how a stock line is written to its JSON line body and read from stored JSON. Two data
 * tables drive the two directions: toJson compares the serialized bytes with a fixed text, and
 * fromJson parses a stored text and compares the fields through their getters. roundTrip feeds the
 * output of one direction straight into the other.
 */
#include "models/acc_stock_line_draft.h"

#include <QTest>

// Gives the record a metatype, which the data table uses to hold it as a column and QFETCH to take
// it out again.
Q_DECLARE_METATYPE(AccStockLineDraft)

// The line record of the stock documents, to the line body and back.
class TstAccStockLineDraft : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void toJson_data();
    void toJson();
    void fromJson_data();
    void fromJson();
    void roundTrip();
};

void TstAccStockLineDraft::toJson_data()
{
    QTest::addColumn<AccStockLineDraft>("line");
    QTest::addColumn<QByteArray>("body");

    // A whole quantity still goes out as a real; the quantity on hand is never sent.
    QTest::newRow("whole quantity")
        << AccStockLineDraft(12, QStringLiteral("F-01"), QStringLiteral("Flour"), 3.0, 40.5)
        << QByteArray(R"({"item_id":12,"qty":3.0,"sku":"F-01","name":"Flour"})");
    // The null sku must go out as "" and not as null or a missing key.
    QTest::newRow("fraction, nothing on hand looked up")
        << AccStockLineDraft(7, QString(), QStringLiteral("طحين"), 0.25, std::nullopt)
        << QByteArray(R"({"item_id":7,"qty":0.25,"sku":"","name":"طحين"})");
}

void TstAccStockLineDraft::toJson()
{
    QFETCH(AccStockLineDraft, line);
    QFETCH(QByteArray, body);
    // Compares text and not parsed values, so the key order item_id, qty, sku, name counts too.
    QCOMPARE(QByteArray::fromStdString(AccJson(line.toJson()).dump()), body);
}

void TstAccStockLineDraft::fromJson_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<AccStockLineDraft>("line");

    // This dash is the name expected when neither the line nor its item gives one.
    const QString dash = QStringLiteral("—");
    // The quantity may be stored as text: "2.5" is read as 2.5.
    QTest::newRow("line keys")
        << QByteArray(R"({"item_id":12,"sku":"F-01","name":"Flour","qty":"2.5"})")
        << AccStockLineDraft(12, QStringLiteral("F-01"), QStringLiteral("Flour"), 2.5,
                                std::nullopt);
    QTest::newRow("nested item")
        << QByteArray(R"({"item":{"id":"8","sku":"S-8","name":"Salt"},"qty":1})")
        << AccStockLineDraft(8, QStringLiteral("S-8"), QStringLiteral("Salt"), 1.0,
                                std::nullopt);
    QTest::newRow("own keys before the item's")
        << QByteArray(R"({"item_id":3,"sku":"A","name":"Own","item":{"id":9,"sku":"B","name":"Item"},"qty":4})")
        << AccStockLineDraft(3, QStringLiteral("A"), QStringLiteral("Own"), 4.0, std::nullopt);
    QTest::newRow("blank name falls back")
        << QByteArray(R"({"item_id":3,"name":"  ","item":{"name":"Item"},"qty":1})")
        << AccStockLineDraft(3, QString(), QStringLiteral("Item"), 1.0, std::nullopt);
    QTest::newRow("nothing readable")
        << QByteArray(R"({"item":"x","qty":"a lot"})")
        << AccStockLineDraft(0, QString(), dash, 0.0, std::nullopt);
    QTest::newRow("not an object")
        << QByteArray("[1,2]") << AccStockLineDraft(0, QString(), dash, 0.0, std::nullopt);
}

void TstAccStockLineDraft::fromJson()
{
    QFETCH(QByteArray, stored);
    QFETCH(AccStockLineDraft, line);
    const AccStockLineDraft read = AccStockLineDraft::fromJson(AccJson::parse(stored.toStdString()));
    QCOMPARE(read.itemId(), line.itemId());
    QCOMPARE(read.sku(), line.sku());
    QCOMPARE(read.name(), line.name());
    QCOMPARE(read.qty(), line.qty());
    QCOMPARE(read.availableQty(), line.availableQty());
}

void TstAccStockLineDraft::roundTrip()
{
    const AccStockLineDraft line(5, QStringLiteral("R-5"), QStringLiteral("Rice a&b"), 1.75,
                                    std::nullopt);
    QCOMPARE(AccStockLineDraft::fromJson(line.toJson()), line);
}

QTEST_GUILESS_MAIN(TstAccStockLineDraft)
#include "tst_acc_stock_line_draft.moc"
