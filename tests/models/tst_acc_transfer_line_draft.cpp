/*
 * Covers both JSON directions of a transfer line. The rows of toJson_data pair a record with the
 * exact body it must produce, and the rows of fromJson_data pair a stored text with the record it
 * must give, including nested, partly blank and unreadable input. The test methods run once per
 * row, while roundTrip has no table and compares a whole record after writing and reading it.
 */
#include "models/acc_transfer_line_draft.h"

#include <QTest>

// QtTest passes the table values through this metatype, so it stands before the class that fetches
// them.
Q_DECLARE_METATYPE(AccTransferLineDraft)

// The line record of the stock documents, to the line body and back.
class TstAccTransferLineDraft : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void toJson_data();
    void toJson();
    void fromJson_data();
    void fromJson();
    void roundTrip();
};

void TstAccTransferLineDraft::toJson_data()
{
    QTest::addColumn<AccTransferLineDraft>("line");
    QTest::addColumn<QByteArray>("body");

    // A whole quantity still goes out as a real; the quantity on hand is never sent.
    QTest::newRow("whole quantity")
        << AccTransferLineDraft(12, QStringLiteral("F-01"), QStringLiteral("Flour"), 3.0, 40.5)
        << QByteArray(R"({"item_id":12,"qty":3.0,"sku":"F-01","name":"Flour"})");
    QTest::newRow("fraction, nothing on hand looked up")
        << AccTransferLineDraft(7, QString(), QStringLiteral("طحين"), 0.25, std::nullopt)
        << QByteArray(R"({"item_id":7,"qty":0.25,"sku":"","name":"طحين"})");
}

void TstAccTransferLineDraft::toJson()
{
    QFETCH(AccTransferLineDraft, line);
    QFETCH(QByteArray, body);
    // A dump that differs in key order or writes 3 for 3.0 fails here, even if it parses to the
    // same values.
    QCOMPARE(QByteArray::fromStdString(AccJson(line.toJson()).dump()), body);
}

void TstAccTransferLineDraft::fromJson_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<AccTransferLineDraft>("line");

    const QString dash = QStringLiteral("—");
    QTest::newRow("line keys")
        << QByteArray(R"({"item_id":12,"sku":"F-01","name":"Flour","qty":"2.5"})")
        << AccTransferLineDraft(12, QStringLiteral("F-01"), QStringLiteral("Flour"), 2.5,
                                std::nullopt);
    // With no keys of its own the line takes id, sku and name from the nested item, and the text
    // "8" becomes the number 8.
    QTest::newRow("nested item")
        << QByteArray(R"({"item":{"id":"8","sku":"S-8","name":"Salt"},"qty":1})")
        << AccTransferLineDraft(8, QStringLiteral("S-8"), QStringLiteral("Salt"), 1.0,
                                std::nullopt);
    QTest::newRow("own keys before the item's")
        << QByteArray(R"({"item_id":3,"sku":"A","name":"Own","item":{"id":9,"sku":"B","name":"Item"},"qty":4})")
        << AccTransferLineDraft(3, QStringLiteral("A"), QStringLiteral("Own"), 4.0, std::nullopt);
    // Two spaces count as no name, so the item's "Item" is used; item_id 3 still comes from the
    // line.
    QTest::newRow("blank name falls back")
        << QByteArray(R"({"item_id":3,"name":"  ","item":{"name":"Item"},"qty":1})")
        << AccTransferLineDraft(3, QString(), QStringLiteral("Item"), 1.0, std::nullopt);
    // Unreadable parts give defaults and not an error: id 0, an empty sku, the dash and quantity
    // 0.
    QTest::newRow("nothing readable")
        << QByteArray(R"({"item":"x","qty":"a lot"})")
        << AccTransferLineDraft(0, QString(), dash, 0.0, std::nullopt);
    QTest::newRow("not an object")
        << QByteArray("[1,2]") << AccTransferLineDraft(0, QString(), dash, 0.0, std::nullopt);
}

void TstAccTransferLineDraft::fromJson()
{
    QFETCH(QByteArray, stored);
    QFETCH(AccTransferLineDraft, line);
    const AccTransferLineDraft read = AccTransferLineDraft::fromJson(AccJson::parse(stored.toStdString()));
    QCOMPARE(read.itemId(), line.itemId());
    QCOMPARE(read.sku(), line.sku());
    QCOMPARE(read.name(), line.name());
    QCOMPARE(read.qty(), line.qty());
    QCOMPARE(read.availableQty(), line.availableQty());
}

void TstAccTransferLineDraft::roundTrip()
{
    const AccTransferLineDraft line(5, QStringLiteral("R-5"), QStringLiteral("Rice a&b"), 1.75,
                                    std::nullopt);
    QCOMPARE(AccTransferLineDraft::fromJson(line.toJson()), line);
}

QTEST_GUILESS_MAIN(TstAccTransferLineDraft)
#include "tst_acc_transfer_line_draft.moc"
