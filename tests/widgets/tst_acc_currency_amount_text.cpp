/*
 * Checks how a list of currency amounts is broken into lines for a given width, and what an empty
 * list shows. One JSON sample with three amounts is laid out under varying separators, line limits
 * and widths, and the resulting count and closing ellipsis are compared.
 */
#include "theme/acc_theme.h"
#include "widgets/acc_currency_amount_text.h"
#include "widgets/acc_program_look.h"

#include <QApplication>
#include <QtTest>

class TestAccCurrencyAmountText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { accApplyProgramLook(qApp); }
    void lines_data();
    void lines();
    void emptyShowsDash();
};

namespace {

// The amounts come both as numbers and as a string, so the "$99.5" check below also covers reading
// "99.5" from text.
const char *threeRows = R"([{"currency_code":"IQD","amount":1250000},{"currency_code":"USD","amount":"99.5","direction":"payment"},{"currency_code":"EUR","amount":10}])";

} // namespace

void TestAccCurrencyAmountText::lines_data()
{
    QTest::addColumn<QString>("separator");
    QTest::addColumn<int>("maxLines");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("expectedLines");
    QTest::addColumn<bool>("elided");

    QTest::newRow("wide, one line") << " · " << 2 << 2000 << 1 << false;
    QTest::newRow("line breaks, four lines") << "\n" << 4 << 2000 << 3 << false;
    // Three amounts but two lines allowed: the last line shown has to end in "…" to tell that
    // something is left out.
    QTest::newRow("line breaks, two lines") << "\n" << 2 << 2000 << 2 << true;
    QTest::newRow("narrow, wraps and cuts") << " · " << 2 << 60 << 2 << true;
    QTest::newRow("one line only") << " · " << 1 << 120 << 1 << true;
}

void TestAccCurrencyAmountText::lines()
{
    QFETCH(QString, separator);
    QFETCH(int, maxLines);
    QFETCH(int, width);
    QFETCH(int, expectedLines);
    QFETCH(bool, elided);

    AccCurrencyAmountText text;
    text.setSeparator(separator);
    text.setMaxLines(maxLines);
    text.setAmounts(accJsonParse(threeRows));
    QVERIFY(text.text().contains(QStringLiteral("$99.5")));
    const QStringList shown = text.lines(width);
    QCOMPARE(shown.size(), expectedLines);
    // Safe to call last() here, as every data row expects at least one line and the size was
    // compared just before.
    QCOMPARE(shown.last().endsWith(QChar(0x2026)), elided);
    // The same lines whatever the direction of the page.
    text.setLayoutDirection(Qt::RightToLeft);
    QCOMPARE(text.lines(width), shown);
    QCOMPARE(text.heightForWidth(width) > 0, true);
}

void TestAccCurrencyAmountText::emptyShowsDash()
{
    AccCurrencyAmountText text;
    // A zero amount counts as nothing to show, so a list that is not empty still gives the dash.
    text.setAmounts(accJsonParse(R"([{"amount":0}])"));
    QCOMPARE(text.text(), QStringLiteral("—"));
    QCOMPARE(text.lines(200), QStringList{QStringLiteral("—")});
}

QTEST_MAIN(TestAccCurrencyAmountText)
#include "tst_acc_currency_amount_text.moc"
