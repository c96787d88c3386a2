/*
 * Checks the query string built from key and value pairs: their order, the escaping of values, and
 * the empty result when there are no pairs. Each row holds a list of QueryPair, which the test
 * feeds one by one to the text or the integer form of add() before comparing the whole string.
 */
#include "core/acc_query.h"

#include <QtTest>

// A pair to add: a text value, or an integer value when `text` is null.
struct QueryPair
{
    QString key;
    QString text;
    qint64 number = 0;
};
// Needed so that a table column can hold the whole list of pairs.
Q_DECLARE_METATYPE(QList<QueryPair>)

class TstAccQuery : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void writesPairsInOrder_data()
    {
        QTest::addColumn<QList<QueryPair>>("pairs");
        QTest::addColumn<QString>("expected");

        const auto text = [](const char *key, const QString &value) { return QueryPair{QString::fromUtf8(key), value}; };
        const auto number = [](const char *key, qint64 value) {
            return QueryPair{QString::fromUtf8(key), QString(), value};
        };

        QTest::newRow("no pair, no question mark") << QList<QueryPair>{} << QString();
        QTest::newRow("integers in decimal, in order")
            << QList<QueryPair>{number("page", 3), number("per_page", 50), number("delta", -7)}
            << QStringLiteral("?page=3&per_page=50&delta=-7");
        QTest::newRow("blank is plus, ampersand escaped")
            << QList<QueryPair>{text("search", QStringLiteral("a&b c"))} << QStringLiteral("?search=a%26b+c");
        // A plus in the value must become %2B, because a bare plus already stands for a blank.
        QTest::newRow("reserved characters escaped")
            << QList<QueryPair>{text("q", QStringLiteral("1+1=2%/#?"))} << QStringLiteral("?q=1%2B1%3D2%25%2F%23%3F");
        QTest::newRow("unreserved characters kept")
            << QList<QueryPair>{text("from", QStringLiteral("2025-03-01")), text("t", QStringLiteral("A_z.9~"))}
            << QStringLiteral("?from=2025-03-01&t=A_z.9~");
        QTest::newRow("Arabic as UTF-8 bytes")
            << QList<QueryPair>{text("q", QStringLiteral("رز أبيض"))}
            << QStringLiteral("?q=%D8%B1%D8%B2+%D8%A3%D8%A8%D9%8A%D8%B6");
        // QString("") is empty but not null, so the test takes the text branch. With QString() the
        // pair would count as a number and give ?q=0.
        QTest::newRow("empty value kept") << QList<QueryPair>{text("q", QString(""))} << QStringLiteral("?q=");
        // Keys are not escaped, unlike values: the brackets stay as they are.
        QTest::newRow("keys as they stand")
            << QList<QueryPair>{text("ids[]", QStringLiteral("1")), number("with_balance", 1)}
            << QStringLiteral("?ids[]=1&with_balance=1");
    }
    void writesPairsInOrder()
    {
        QFETCH(QList<QueryPair>, pairs);
        QFETCH(QString, expected);
        AccQuery query;
        for (const QueryPair &pair : pairs) {
            if (pair.text.isNull())
                query.add(pair.key, pair.number);
            else
                query.add(pair.key, pair.text);
        }
        QCOMPARE(query.toString(), expected);
        // isEmpty() must depend on whether a pair was added, not on its value: the pair with an
        // empty value still counts.
        QCOMPARE(query.isEmpty(), pairs.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TstAccQuery)
#include "tst_acc_query.moc"
