/*
 * Checks the arithmetic that turns column spans into widths, without creating a widget. The data
 * rows pair spans and an available width with worked results; shares() compares these with what
 * accColumnWidths returns, then passes the same widths on to accTableWidth and
 * accTableScrollsSideways. Dragging is checked as a clamp on one width, and pixel rounding on the
 * output of the sharing step.
 */
#include "widgets/acc_column_widths.h"

#include <QtTest>

// How a table shares its width out over its columns.
class TestAccColumnWidths : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shares_data();
    void shares();
    void dragging_data();
    void dragging();
    void pixelWidthsAddUp();
};

using Spans = QList<AccColumnSpan>;
using Widths = QList<qreal>;

void TestAccColumnWidths::shares_data()
{
    QTest::addColumn<Spans>("columns");
    QTest::addColumn<qreal>("available");
    QTest::addColumn<Widths>("expected");
    QTest::addColumn<qreal>("tableWidth");
    QTest::addColumn<bool>("scrolls");

    // Each span is {preferred, minimum}. The sums are 296 preferred and 208 minimum, and the
    // available width decides which of them matters: at 600 a column grows by 600 / 296, so 36
    // becomes 72.97.
    const Spans three{{36, 32}, {120, 80}, {140, 96}};
    QTest::newRow("room to spare: stretched in proportion")
        << three << 600.0 << Widths{72.97, 243.24, 283.78} << 600.0 << false;
    // The first share, 36 × 250 / 296 = 30.4, is below 32, so that column takes 32 and the
    // remaining 218 is split 120 : 140.
    QTest::newRow("short of room: the first column held at its minimum")
        << three << 250.0 << Widths{32, 100.615, 117.385} << 250.0 << false;
    // First pass: the shares 25.3 and 94.8 fix the first and the third column;
    // second pass: the second column's share is exactly its minimum, not below.
    QTest::newRow("exactly the minimums") << three << 208.0 << Widths{32, 80, 96} << 208.0 << false;
    QTest::newRow("below the minimums: preferred widths, scrolls sideways")
        << three << 200.0 << Widths{36, 120, 140} << 296.0 << true;
    // The second column is already fixed with the reduced figures W = 110, X = 100.
    QTest::newRow("fixes within one pass") << Spans{{10, 50}, {10, 50}, {100, 20}} << 150.0 << Widths{50, 50, 50}
                                           << 150.0 << false;
    // The minimums need 130, more than 100, so each column takes the larger of its two figures.
    QTest::newRow("below the minimums, minimum above preferred")
        << Spans{{10, 50}, {100, 80}} << 100.0 << Widths{50, 100} << 150.0 << true;
    QTest::newRow("no columns") << Spans{} << 300.0 << Widths{} << 300.0 << false;
}

void TestAccColumnWidths::shares()
{
    QFETCH(Spans, columns);
    QFETCH(qreal, available);
    QFETCH(Widths, expected);
    QFETCH(qreal, tableWidth);
    QFETCH(bool, scrolls);

    const Widths widths = accColumnWidths(columns, available);
    QCOMPARE(widths.size(), expected.size());
    for (qsizetype i = 0; i < widths.size(); ++i)
        QVERIFY2(qAbs(widths.at(i) - expected.at(i)) < 0.01,
                 qPrintable(QStringLiteral("column %1: %2 instead of %3").arg(i).arg(widths.at(i)).arg(expected.at(i))));
    QVERIFY(qAbs(accTableWidth(widths, available) - tableWidth) < 0.01);
    QCOMPARE(accTableScrollsSideways(widths, available), scrolls);
}

void TestAccColumnWidths::dragging_data()
{
    QTest::addColumn<qreal>("width");
    QTest::addColumn<qreal>("movement");
    QTest::addColumn<qreal>("minWidth");
    QTest::addColumn<qreal>("expected");

    QTest::newRow("wider, held at 960") << 900.0 << 200.0 << 40.0 << 960.0;
    QTest::newRow("narrower than its minimum stops there") << 120.0 << -200.0 << 80.0 << 80.0;
    QTest::newRow("within the bounds") << 120.0 << 35.0 << 80.0 << 155.0;
    QTest::newRow("a minimum above 960 wins") << 1000.0 << 50.0 << 1000.0 << 1000.0;
}

void TestAccColumnWidths::dragging()
{
    QFETCH(qreal, width);
    QFETCH(qreal, movement);
    QFETCH(qreal, minWidth);
    QFETCH(qreal, expected);
    QCOMPARE(accDraggedColumnWidth(width, movement, minWidth), expected);
}

void TestAccColumnWidths::pixelWidthsAddUp()
{
    // 72.97 + 243.24 + 283.78: the edges 73, 316, 600.
    const QList<int> pixels = accPixelColumnWidths(accColumnWidths({{36, 32}, {120, 80}, {140, 96}}, 600));
    QCOMPARE(pixels, (QList<int>{73, 243, 284}));
    // The running edges 0.4, 0.8 and 1.2 round to 0, 1 and 1, and a width is the difference of
    // neighbouring edges. Rounding each width by itself would give three zeros and lose the pixel.
    QCOMPARE(accPixelColumnWidths({0.4, 0.4, 0.4}), (QList<int>{0, 1, 0}));
}

QTEST_GUILESS_MAIN(TestAccColumnWidths)
#include "tst_acc_column_widths.moc"
