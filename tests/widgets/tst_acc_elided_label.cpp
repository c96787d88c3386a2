/*
 * Checks how a label breaks text into lines, cuts what does not fit, and reports its size. One
 * data-driven test fixes the width at 200 and compares the lines shown with the height, ellipsis
 * and tooltip that go with them. The other feeds the label's own size hint back as the width, with
 * Latin and mixed Arabic text in both directions.
 */
#include "theme/acc_text.h"
#include "theme/acc_theme.h"
#include "widgets/acc_elided_label.h"
#include "widgets/acc_program_look.h"

#include <QtTest>

// The elided label on one line and on up to four.
class TestAccElidedLabel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { accApplyProgramLook(qApp); }
    void lines_data();
    void lines();
    void fitsOnOneLineAtItsSize_data();
    void fitsOnOneLineAtItsSize();
};

// The word counts suit the width of 200: 2 words take one line, 8 take two, 40 overflow two and
// 200 overflow six.
void TestAccElidedLabel::lines_data()
{
    QTest::addColumn<int>("maxLines");
    QTest::addColumn<int>("words"); // of "word "
    QTest::addColumn<int>("shown"); // lines shown at a width of 200
    QTest::addColumn<bool>("elided");
    QTest::newRow("one line, fits") << 1 << 2 << 1 << false;
    QTest::newRow("one line, cut") << 1 << 40 << 1 << true;
    QTest::newRow("two lines, fits on one") << 2 << 2 << 1 << false;
    QTest::newRow("two lines, fits on two") << 2 << 8 << 2 << false;
    QTest::newRow("two lines, cut") << 2 << 40 << 2 << true;
    QTest::newRow("six lines, cut") << 6 << 200 << 6 << true;
    QTest::newRow("asked for nine: six") << 9 << 200 << 6 << true;
}

void TestAccElidedLabel::lines()
{
    QFETCH(int, maxLines);
    QFETCH(int, words);
    QFETCH(int, shown);
    QFETCH(bool, elided);
    AccElidedLabel label(AccText::body);
    label.setMaxLines(maxLines);
    // Trimming drops the last trailing space, so 2 words give "word word" and the joined lines can
    // equal the text.
    label.setText(QStringLiteral("word ").repeated(words).trimmed());
    label.resize(200, 100);
    const QStringList lines = label.shownLines(200);
    QCOMPARE(lines.size(), shown);
    QCOMPARE(label.isElided(), elided);
    // The size check above returns on a mismatch, so there is a last line to read here.
    QCOMPARE(lines.constLast().endsWith(QChar(0x2026)), elided);
    QCOMPARE(label.hasHeightForWidth(), maxLines > 1);
    // The height follows the lines shown, not the limit: 2 words with two lines allowed need one
    // line's height.
    if (maxLines > 1)
        QCOMPARE(label.heightForWidth(200), qCeil(shown * std::max(QFontMetricsF(label.font()).height(),
                                                                   AccText::body.lineSpacing())));
    // Nothing is lost but what the "…" stands for, and each line fits.
    for (const QString &line : lines)
        QVERIFY(QFontMetricsF(label.font()).horizontalAdvance(line) <= 200);
    if (!elided)
        QCOMPARE(lines.join(QLatin1Char(' ')), label.text());
    QCOMPARE(label.toolTip().isEmpty(), !elided);
}

void TestAccElidedLabel::fitsOnOneLineAtItsSize_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("rightToLeft");
    QTest::newRow("Latin") << QStringLiteral("Cash purchases (USD)") << false;
    QTest::newRow("Arabic with a code, left to right") << QStringLiteral("مشتريات نقدية (USD)") << false;
    QTest::newRow("Arabic with a code, right to left") << QStringLiteral("مشتريات نقدية (USD)") << true;
    QTest::newRow("another one") << QStringLiteral("إجمالي المصاريف (IQD)") << true;
}

// A label given the width it asks for shows its text whole on one line.
void TestAccElidedLabel::fitsOnOneLineAtItsSize()
{
    QFETCH(QString, text);
    QFETCH(bool, rightToLeft);
    AccElidedLabel label(AccText::label);
    // With two lines allowed, a hint that is too narrow can show up as a second line.
    label.setMaxLines(2);
    label.setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    label.setText(text);
    QCOMPARE(label.shownLines(label.sizeHint().width()), QStringList{text});
}

QTEST_MAIN(TestAccElidedLabel)
#include "tst_acc_elided_label.moc"
