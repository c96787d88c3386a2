#include "core/acc_json.h"

#include <QtTest>

#include <string>

static std::string nested(int depth, const std::string &inner = std::string())
{
    return std::string(std::size_t(depth), '[') + inner + std::string(std::size_t(depth), ']');
}

class TstAccJson : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parseLimitsNesting_data();
    void parseLimitsNesting();
};

void TstAccJson::parseLimitsNesting_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("accepted");

    const int max = kAccJsonMaxDepth;
    QTest::newRow("lists at the limit") << QByteArray::fromStdString(nested(max)) << true;
    QTest::newRow("lists past the limit") << QByteArray::fromStdString(nested(max + 1)) << false;
    QTest::newRow("far past the limit") << QByteArray::fromStdString(nested(100000)) << false;
    const std::string objects = [&] {
        std::string text;
        for (int i = 0; i <= max; ++i)
            text += "{\"a\":";
        return text + "1" + std::string(std::size_t(max + 1), '}');
    }();
    QTest::newRow("objects past the limit") << QByteArray::fromStdString(objects) << false;
    QTest::newRow("brackets inside text do not count")
        << QByteArray::fromStdString("[\"" + std::string(2000, '[') + "\"]") << true;
    QTest::newRow("escaped quote keeps the text open")
        << QByteArray::fromStdString("[\"\\\"" + std::string(2000, '{') + "\"]") << true;
    QTest::newRow("not JSON") << QByteArray("{\"a\": ") << false;
}

void TstAccJson::parseLimitsNesting()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, accepted);

    const AccJson value = accJsonParse(bytes.toStdString());
    QCOMPARE(!value.is_discarded(), accepted);
}

QTEST_GUILESS_MAIN(TstAccJson)
#include "tst_acc_json.moc"
