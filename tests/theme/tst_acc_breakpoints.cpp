/*
 * Checks how a width in pixels selects layout measures, and how a sidebar entry is decorated by
 * its state. Most checks are tables: a data function fills rows, and the test of the same name
 * runs once per row, building its subject from the row's values. The last test instead drives a
 * real window through several widths and records what the watcher reports. No state is shared
 * between the tests.
 */
#include "theme/acc_breakpoints.h"
#include "theme/acc_decor.h"

#include <QtTest>
#include <QWidget>

class TestAccBreakpoints : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void measures_data();
    void measures();
    void dialogMaxWidth_data();
    void dialogMaxWidth();
    void dialogMaxHeight_data();
    void dialogMaxHeight();
    void fieldWidth_data();
    void fieldWidth();
    void sidebarItem_data();
    void sidebarItem();
    void watchReportsCrossings();
};

void TestAccBreakpoints::measures_data()
{
    // The type given here must match what the rows stream in, which is why widths are written 0.0
    // and not 0. The names are the keys the test fetches by.
    QTest::addColumn<qreal>("width");
    QTest::addColumn<int>("padding");
    QTest::addColumn<int>("vertical");
    QTest::addColumn<int>("horizontal");
    QTest::addColumn<qreal>("heightOf1000");
    QTest::addColumn<bool>("sidebar");

    QTest::newRow("0") << 0.0 << 12 << 8 << 8 << 940.0 << false;
    QTest::newRow("599") << 599.0 << 12 << 8 << 8 << 940.0 << false;
    QTest::newRow("599.9") << 599.9 << 12 << 8 << 8 << 940.0 << false;
    // The lower bound belongs to the larger size: 599.9 is still narrow, 600.0 already medium.
    QTest::newRow("600 is medium") << 600.0 << 16 << 16 << 16 << 880.0 << false;
    QTest::newRow("899") << 899.0 << 16 << 16 << 16 << 880.0 << false;
    QTest::newRow("900 is wide") << 900.0 << 20 << 16 << 24 << 880.0 << true;
    QTest::newRow("1920") << 1920.0 << 20 << 16 << 24 << 880.0 << true;
}

void TestAccBreakpoints::measures()
{
    QFETCH(qreal, width);
    const AccBreakpoints bp(width);
    QTEST(bp.pagePadding(), "padding");
    QTEST(bp.dialogVerticalInset(), "vertical");
    QTEST(bp.dialogHorizontalInset(), "horizontal");
    // A preferred height of 5000 is far above the limit, so the result is the limit itself: 940 of
    // 1000 when narrow, 880 otherwise.
    QTEST(bp.dialogMaxHeight(5000, 1000), "heightOf1000");
    QTEST(bp.useExpandedSidebar(), "sidebar");
}

void TestAccBreakpoints::dialogMaxWidth_data()
{
    QTest::addColumn<qreal>("width");
    QTest::addColumn<qreal>("preferred");
    QTest::addColumn<qreal>("expected");

    // The inset comes off both sides: 500 - 2 * 8 = 484, less than the preferred 560.
    QTest::newRow("560 at 500") << 500.0 << 560.0 << 484.0;
    QTest::newRow("560 at 1400") << 1400.0 << 560.0 << 560.0;
    QTest::newRow("560 at 600") << 600.0 << 560.0 << 560.0;
    QTest::newRow("700 at 700") << 700.0 << 700.0 << 668.0;
    // Here the insets use up the whole width, 16 - 2 * 8 = 0, and the preferred width comes back
    // unchanged instead of zero or a negative number.
    QTest::newRow("no room at 16") << 16.0 << 560.0 << 560.0;
    QTest::newRow("no room at 0") << 0.0 << 560.0 << 560.0;
}

void TestAccBreakpoints::dialogMaxWidth()
{
    QFETCH(qreal, width);
    QFETCH(qreal, preferred);
    QTEST(AccBreakpoints(width).dialogMaxWidth(preferred), "expected");
}

void TestAccBreakpoints::dialogMaxHeight_data()
{
    QTest::addColumn<qreal>("width");
    QTest::addColumn<qreal>("preferred");
    QTest::addColumn<qreal>("screen");
    QTest::addColumn<qreal>("expected");

    // The limit is a share of the screen's height, chosen by the width: 0.88 * 600 = 528 here,
    // 0.94 * 600 = 564 at width 500.
    QTest::newRow("700 on 600 at 1000") << 1000.0 << 700.0 << 600.0 << 528.0;
    QTest::newRow("400 on 600 at 1000") << 1000.0 << 400.0 << 600.0 << 400.0;
    QTest::newRow("700 on 600 at 500") << 500.0 << 700.0 << 600.0 << 564.0;
}

void TestAccBreakpoints::dialogMaxHeight()
{
    QFETCH(qreal, width);
    QFETCH(qreal, preferred);
    QFETCH(qreal, screen);
    QFETCH(qreal, expected);
    // The comparison is relative, which absorbs rounding in the product but suits only expected
    // values other than zero.
    QVERIFY(qFuzzyCompare(AccBreakpoints(width).dialogMaxHeight(preferred, screen), expected));
}

void TestAccBreakpoints::fieldWidth_data()
{
    QTest::addColumn<qreal>("available");
    QTest::addColumn<qreal>("expected");

    // With no usable space the field falls back to 240. Between that and 600 it takes all the
    // space, and from 600 on it is 240 again.
    QTest::newRow("0") << 0.0 << 240.0;
    QTest::newRow("negative") << -5.0 << 240.0;
    QTest::newRow("120") << 120.0 << 120.0;
    QTest::newRow("300") << 300.0 << 300.0;
    QTest::newRow("599") << 599.0 << 599.0;
    QTest::newRow("600") << 600.0 << 240.0;
    QTest::newRow("800") << 800.0 << 240.0;
}

void TestAccBreakpoints::fieldWidth()
{
    QFETCH(qreal, available);
    QTEST(AccBreakpoints::fieldWidth(available), "expected");
}

void TestAccBreakpoints::sidebarItem_data()
{
    QTest::addColumn<bool>("hovered");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<uint>("fill");
    QTest::addColumn<qreal>("border");

    QTest::newRow("plain") << false << false << 0x00000000u << 0.0;
    QTest::newRow("hovered") << true << false << 0xFFF3F4F6u << 0.0;
    QTest::newRow("selected") << false << true << 0x142B2B2Eu << 1.0;
    // Selection wins over hovering: the row expects the same fill and border as selected alone.
    QTest::newRow("both draws selected") << true << true << 0x142B2B2Eu << 1.0;
}

void TestAccBreakpoints::sidebarItem()
{
    QFETCH(bool, hovered);
    QFETCH(bool, selected);
    QFETCH(uint, fill);
    QFETCH(qreal, border);
    const AccBoxDecoration decoration = AccDecor::sidebarItem(hovered, selected);
    QCOMPARE(uint(decoration.fill), fill);
    QCOMPARE(decoration.borderWidth, border);
    QCOMPARE(decoration.radius, 10.0);
    // The border colour is compared only for decorations that draw a border.
    if (decoration.hasBorder())
        QCOMPARE(uint(decoration.borderColor), 0xFFE5E7EBu);
}

void TestAccBreakpoints::watchReportsCrossings()
{
    QWidget window;
    window.resize(1000, 700);
    auto *child = new QWidget(&window);
    QList<AccBreakpoints::Size> seen;
    // The watch is set on the child, yet only the window is resized below, so the reports must
    // follow the window's width. It starts wide, and neither setting the watch nor showing the
    // window may add an entry.
    AccBreakpoints::watch(child, [&seen](AccBreakpoints bp) { seen << bp.size(); });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.resize(950, 700); // still wide: nothing
    window.resize(700, 700);
    window.resize(650, 700); // still medium: nothing
    window.resize(500, 700);
    // Going from 500 to 1200 skips the medium range, so one report of wide is expected, with no
    // medium before it.
    window.resize(1200, 700);
    QCoreApplication::processEvents();
    const QList<AccBreakpoints::Size> expected{AccBreakpoints::Size::medium, AccBreakpoints::Size::narrow,
                                               AccBreakpoints::Size::wide};
    QCOMPARE(seen, expected);
    QCOMPARE(AccBreakpoints::of(child).width(), 1200.0);
}

QTEST_MAIN(TestAccBreakpoints)
#include "tst_acc_breakpoints.moc"
