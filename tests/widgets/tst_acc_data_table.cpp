#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "support/acc_pixels.h"
#include "support/acc_screen_reader_ear.h"
#include "support/acc_settle.h"
#include "support/acc_test_runner.h"
#include "theme/acc_icons.h"
#include "theme/acc_theme.h"
#include "widgets/acc_data_table.h"
#include "widgets/acc_program_look.h"
#include "widgets/acc_table_cell_painter.h"
#include "widgets/acc_table_model.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtTest>

#include <memory>
#include <utility>

// The list table: widths and dragging, row backgrounds, taps, actions, the
// keyboard, the empty table, language changes, ten thousand rows, its model
// under Qt's model checks and what a screen reader reads of it.
class TestAccDataTable : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void widthsFollowTheViewport_data();
    void widthsFollowTheViewport();
    void draggingAColumn();
    void userWidthsStayUntilTheColumnCountChanges();
    void rightToLeftHandleAndDrag();
    void handleShowsRedLine();
    void rowBackgrounds_data();
    void rowBackgrounds();
    void tapsWithBothSignals();
    void tapWithOnlyTheTapSignal();
    void aPressIsReportedAtOnce();
    void actionsStayInViewAtTheEndEdge_data();
    void actionsStayInViewAtTheEndEdge();
    void theColumnsScrollBesideThePinnedOne_data();
    void theColumnsScrollBesideThePinnedOne();
    void aCutTextKeepsItsEllipsisAtItsCutEnd_data();
    void aCutTextKeepsItsEllipsisAtItsCutEnd();
    void anotherPageKeepsTheColumnWidths();
    void actionsAndCheckBoxesAreNotRowTaps();
    void aLabelledActionFitsItsLabelInEveryLanguage();
    void keyboardNavigation();
    void pageKeysMoveThroughTheRows_data();
    void pageKeysMoveThroughTheRows();
    void aReadingCursorMovesItself();
    void scrollToRowInsideAScrollArea();
    void emptyTableShowsItsMessage();
    void longTextsAreCutAndShownWhole();
    void keyColumnsShowTheirWholeContent_data();
    void keyColumnsShowTheirWholeContent();
    void statusColumnFitsItsLongestStateInTheLanguage();
    void rowsOfAnotherTypeShowEmptyCells();
    void cellsFollowTheLanguage();
    void tenThousandRows();
    void laterRowsWidenTheirColumnFromTheEventLoop();
    void modelFollowsQtRules();
    void screenReadersReadTheCells();
    void rowActionsByKeyboard_data();
    void rowActionsByKeyboard();
};

namespace {

struct Item
{
    QString name;
};

QList<Item> items(int count)
{
    QList<Item> rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i)
        rows.append({QStringLiteral("item %1").arg(i + 1)});
    return rows;
}

// Columns of the given preferred and minimum widths, each showing the name.
QList<AccTableColumn<Item>> columns(const QList<AccColumnSpan> &spans)
{
    QList<AccTableColumn<Item>> list;
    for (const AccColumnSpan &span : spans)
        list.append({.label = QStringLiteral("Column"), .width = span.width, .minWidth = span.minWidth,
                     .cell = [](int, const Item &item) { return accTextCell(item.name); }});
    return list;
}

// Columns whose cells stay empty, so pixels show the row backgrounds.
QList<AccTableColumn<Item>> blankColumns()
{
    return {{.label = QStringLiteral("A"), .width = 100, .cell = [](int, const Item &) { return AccTableCell{}; }},
            {.label = QStringLiteral("B"), .width = 100, .cell = [](int, const Item &) { return AccTableCell{}; }}};
}

bool showAndWait(QWidget *widget)
{
    widget->show();
    return QTest::qWaitForWindowExposed(widget);
}

// Sets the table up and shows it; without its card the viewport is as wide as the table.
bool showTable(AccDataTable *table, const QList<AccTableColumn<Item>> &columns, int rows, QSize size,
               bool embedded = true)
{
    table->setEmbedded(embedded);
    table->setColumns(columns);
    table->setRows(items(rows));
    table->resize(size);
    return showAndWait(table);
}

// A double click as a mouse makes it: press, release, double click, release.
void doubleClick(QWidget *widget, const QPoint &pos)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, pos);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, pos);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, pos);
}

// `top` laid over `base`.
QRgb over(QRgb base, QRgb top)
{
    const qreal a = qAlpha(top) / 255.0;
    const auto mix = [a](int b, int t) { return qRound(b + (t - b) * a); };
    return qRgb(mix(qRed(base), qRed(top)), mix(qGreen(base), qGreen(top)), mix(qBlue(base), qBlue(top)));
}

QRgb overWhite(QRgb color)
{
    return over(0xFFFFFFFF, color);
}

QPoint rowPoint(AccDataTable *table, int row)
{
    return QPoint(table->columnViewportPosition(1) + 3, table->rowViewportPosition(row) + 2);
}

} // namespace

void TestAccDataTable::initTestCase()
{
    accApplyProgramLook(qApp);
    AccLocaleController::instance()->setLocale(AccLocale::en);
    QApplication::setLayoutDirection(Qt::LeftToRight);
}

void TestAccDataTable::widthsFollowTheViewport_data()
{
    QTest::addColumn<int>("available");
    QTest::addColumn<QList<int>>("pixels");
    QTest::addColumn<int>("scrollRange");

    QTest::newRow("600: stretched") << 600 << QList<int>{73, 243, 284} << 0;
    QTest::newRow("250: first at its minimum") << 250 << QList<int>{32, 101, 117} << 0;
    QTest::newRow("208: the minimums") << 208 << QList<int>{32, 80, 96} << 0;
    QTest::newRow("200: preferred, 296 wide, scrolls") << 200 << QList<int>{36, 120, 140} << 96;
}

void TestAccDataTable::widthsFollowTheViewport()
{
    QFETCH(int, available);
    QFETCH(QList<int>, pixels);
    QFETCH(int, scrollRange);

    AccDataTable table;
    QVERIFY(showTable(&table, columns({{36, 32}, {120, 80}, {140, 96}}), 3, QSize(available, 200)));
    QCOMPARE(table.viewport()->width(), available);
    QCOMPARE(table.availableWidth(), qreal(available));
    for (int column = 0; column < 3; ++column)
        QCOMPARE(table.columnWidth(column), pixels.at(column));
    QCOMPARE(table.horizontalScrollBar()->maximum(), scrollRange);
    QCOMPARE(table.horizontalScrollBar()->isVisible(), scrollRange > 0);

    // Resizing shares the width out again.
    table.resize(600, 200);
    QTRY_COMPARE(table.columnWidth(0), 73);
    QVERIFY(!table.widthsSetByUser());
}

void TestAccDataTable::draggingAColumn()
{
    AccDataTable table;
    QVERIFY(showTable(&table, columns({{900, 40}, {300, 40}}), 3, QSize(1200, 200)));
    QCOMPARE(table.columnWidth(0), 900);
    QWidget *viewport = table.viewport();
    const int y = table.rowViewportPosition(1) + 5; // the handle runs down the whole table, not only the header
    QSignalSpy taps(&table, &AccDataTable::rowTapped);

    // 200 pixels wider: held at 960.
    int edge = table.trailingEdge(0);
    QCOMPARE(edge, 900);
    QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(edge, y));
    QTest::mouseMove(viewport, QPoint(edge + 100, y));
    QTest::mouseMove(viewport, QPoint(edge + 200, y));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(edge + 200, y));
    QCOMPARE(table.columnWidths().at(0), 960.0);
    QCOMPARE(table.columnWidth(0), 960);
    QCOMPARE(table.columnWidths().at(1), 300.0); // only the dragged column changes
    QVERIFY(table.widthsSetByUser());
    QTRY_COMPARE(table.horizontalScrollBar()->maximum(), 60); // 1260 in 1200: scrolls

    // Narrower than its minimum: stops at the minimum.
    edge = table.trailingEdge(0);
    QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(edge - 2, y));
    QTest::mouseMove(viewport, QPoint(600, y));
    QTest::mouseMove(viewport, QPoint(5, y));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(5, y));
    QCOMPARE(table.columnWidths().at(0), 40.0);

    // A drag is no tap.
    QCOMPARE(taps.size(), 0);
}

void TestAccDataTable::userWidthsStayUntilTheColumnCountChanges()
{
    AccDataTable table;
    QVERIFY(showTable(&table, columns({{100, 40}, {100, 40}}), 3, QSize(400, 200)));
    QCOMPARE(table.columnWidth(0), 200);

    QWidget *header = table.horizontalHeader()->viewport();
    const int edge = table.trailingEdge(0);
    QTest::mousePress(header, Qt::LeftButton, {}, QPoint(edge, 10));
    QTest::mouseMove(header, QPoint(edge - 80, 10));
    QTest::mouseRelease(header, Qt::LeftButton, {}, QPoint(edge - 80, 10));
    QCOMPARE(table.columnWidths(), (QList<qreal>{120, 200}));

    // A wider window changes no width; the grid sits at the start side.
    table.resize(700, 200);
    QTRY_COMPARE(table.viewport()->width(), 700);
    QCOMPARE(table.columnWidths(), (QList<qreal>{120, 200}));
    QCOMPARE(table.columnViewportPosition(0), 0);
    // New rows and columns of the same count keep them too.
    table.setRows(items(5));
    table.setColumns(columns({{50, 40}, {50, 40}}));
    QCOMPARE(table.columnWidths(), (QList<qreal>{120, 200}));
    QVERIFY(table.widthsSetByUser());

    // Adding a column resets the widths; so does removing one.
    table.setColumns(columns({{100, 40}, {100, 40}, {100, 40}}));
    QVERIFY(!table.widthsSetByUser());
    QCOMPARE(table.columnWidth(0) + table.columnWidth(1) + table.columnWidth(2), 700);
    table.setColumns(columns({{100, 40}, {300, 40}}));
    QVERIFY(!table.widthsSetByUser());
    QCOMPARE(table.columnWidths(), (QList<qreal>{175, 525}));
}

void TestAccDataTable::rightToLeftHandleAndDrag()
{
    AccDataTable table;
    table.setLayoutDirection(Qt::RightToLeft);
    QVERIFY(showTable(&table, columns({{100, 40}, {100, 40}}), 3, QSize(400, 200)));

    // The first column is at the right; its handle on its left edge.
    QCOMPARE(table.columnViewportPosition(0) + table.columnWidth(0), 400);
    const int edge = table.trailingEdge(0);
    QCOMPARE(edge, table.columnViewportPosition(0));
    QCOMPARE(edge, 200);

    // Dragging it to the left widens it.
    QWidget *viewport = table.viewport();
    const int y = table.rowViewportPosition(0) + 5;
    QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(edge, y));
    QTest::mouseMove(viewport, QPoint(edge - 50, y));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(edge - 50, y));
    QCOMPARE(table.columnWidths().at(0), 250.0);
    QCOMPARE(table.columnViewportPosition(0), 150);

    // Dragged narrower (to the right), the grid keeps to the start side: the right.
    const int start = table.trailingEdge(0);
    QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(start, y));
    QTest::mouseMove(viewport, QPoint(start + 150, y));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(start + 150, y));
    QCOMPARE(table.columnWidths(), (QList<qreal>{100, 200}));
    QCOMPARE(table.columnViewportPosition(0) + table.columnWidth(0), 400);
    QCOMPARE(table.columnViewportPosition(1), 100);
}

void TestAccDataTable::handleShowsRedLine()
{
    AccDataTable table;
    QVERIFY(showTable(&table, blankColumns(), 3, QSize(200, 200), false));
    const int edge = table.trailingEdge(0);
    const int y = table.rowViewportPosition(2) + 10;

    QImage image = table.grab().toImage();
    ACC_VERIFY_COLOUR(accPixelAt(image, &table, table.viewport(), {edge - 1, y}), AccColors::border);
    QTest::mouseMove(table.viewport(), QPoint(edge + 3, y));
    QCOMPARE(table.viewport()->cursor().shape(), Qt::SplitHCursor);
    QVERIFY(accLookSettled(&table)); // the line fades in
    image = table.grab().toImage();
    ACC_VERIFY_COLOUR(accPixelAt(image, &table, table.viewport(), {edge - 1, y}), AccColors::primary);
    ACC_VERIFY_COLOUR(accPixelAt(image, &table, table.horizontalHeader()->viewport(), {edge - 1, 20}),
                      AccColors::primary);
    ACC_VERIFY_COLOUR(accPixelAt(image, &table, table.viewport(), {edge + 3, y}), 0xFFFFFFFF);

    // Off the handle the line fades out again.
    QTest::mouseMove(table.viewport(), QPoint(40, y));
    QCOMPARE(table.viewport()->cursor().shape(), Qt::ArrowCursor);
    QVERIFY(accLookSettled(&table));
    image = table.grab().toImage();
    ACC_VERIFY_COLOUR(accPixelAt(image, &table, table.viewport(), {edge - 1, y}), AccColors::border);
}

void TestAccDataTable::rowBackgrounds_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("active");
    QTest::addColumn<bool>("hovered");
    QTest::addColumn<bool>("decorated");
    QTest::addColumn<QRgb>("fill");
    QTest::addColumn<QRgb>("border"); // 0: none

    const QRgb decoration = 0x1FDC2626; // the forms' error tint, red at 12 %
    QTest::newRow("even row: none") << 0 << false << false << false << false << 0xFFFFFFFFu << 0u;
    QTest::newRow("odd row: stripe") << 1 << false << false << false << false << 0xFFF8FAFCu << 0u;
    QTest::newRow("hovered even row") << 2 << false << false << true << false << 0xFFF1F5F9u << 0u;
    QTest::newRow("hovered odd row") << 1 << false << false << true << false << 0xFFF1F5F9u << 0u;
    QTest::newRow("active") << 1 << false << true << false << false << overWhite(0x0A2B2B2E) << 0u;
    // Selected: the accent's tint and outline, never the greys of hover and stripe.
    QTest::newRow("selected wins over active") << 2 << true << true << false << false << overWhite(0x1AE9252E)
                                               << over(overWhite(0x1AE9252E), 0x66E9252E);
    QTest::newRow("selected wins over hovered") << 3 << true << false << true << false << overWhite(0x1AE9252E)
                                                << over(overWhite(0x1AE9252E), 0x66E9252E);
    QTest::newRow("decorated odd row: no stripe") << 1 << false << false << false << true << overWhite(decoration)
                                                  << 0u;
    QTest::newRow("decorated and hovered: red hover") << 1 << false << false << true << true
                                                      << overWhite(0x29DC2626) << 0u;
    // The border is drawn over the fill.
    QTest::newRow("decorated and active") << 2 << false << true << false << true << overWhite(0x2EDC2626)
                                          << over(overWhite(0x2EDC2626), 0x59DC2626);
    QTest::newRow("decorated and selected") << 2 << true << true << false << true << overWhite(0x38DC2626)
                                            << over(overWhite(0x38DC2626), 0x73DC2626);
}

void TestAccDataTable::rowBackgrounds()
{
    QFETCH(int, row);
    QFETCH(bool, selected);
    QFETCH(bool, active);
    QFETCH(bool, hovered);
    QFETCH(bool, decorated);
    QFETCH(QRgb, fill);
    QFETCH(QRgb, border);

    AccDataTable table; // in its card: white behind the rows
    table.setColumns(blankColumns());
    table.setRows(items(5));
    if (selected)
        table.setSelectedRows({row});
    if (active)
        table.setActiveRow(row);
    if (decorated)
        table.setRowDecoration<Item>([row](int i, const Item &) {
            return i == row ? QColor::fromRgba(0x1FDC2626) : QColor();
        });
    table.resize(240, 260);
    QVERIFY(showAndWait(&table));
    if (hovered) {
        QTest::mouseMove(table.viewport(), rowPoint(&table, row) + QPoint(20, 8));
        QTRY_COMPARE(table.hoveredRow(), row);
    }
    const QImage image = table.grab().toImage();
    ACC_VERIFY_COLOUR(accPixelAt(image, &table, table.viewport(), rowPoint(&table, row)), fill);
    const QPoint top(rowPoint(&table, row).x(), table.rowViewportPosition(row));
    if (border)
        ACC_VERIFY_COLOUR(accPixelAt(image, &table, table.viewport(), top), border);
    else if (row > 0)
        ACC_VERIFY_COLOUR(accPixelAt(image, &table, table.viewport(), top), fill);
}

void TestAccDataTable::tapsWithBothSignals()
{
    AccDataTable table;
    QVERIFY(showTable(&table, blankColumns(), 4, QSize(240, 200), false));
    QSignalSpy taps(&table, &AccDataTable::rowTapped);
    QSignalSpy doubleTaps(&table, &AccDataTable::rowDoubleTapped);

    // One click: one tap, once the double-click interval has passed.
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, rowPoint(&table, 2) + QPoint(20, 8));
    QCOMPARE(taps.size(), 0);
    QVERIFY(taps.wait());
    QCOMPARE(taps.size(), 1);
    QCOMPARE(taps.at(0).at(0).toInt(), 2);
    QCOMPARE(doubleTaps.size(), 0);

    // A double click: one double tap and no tap.
    taps.clear();
    doubleClick(table.viewport(), rowPoint(&table, 1) + QPoint(20, 8));
    QCOMPARE(doubleTaps.size(), 1);
    QCOMPARE(doubleTaps.at(0).at(0).toInt(), 1);
    QTRY_VERIFY(!table.tapPending());
    QVERIFY(accDrainEvents());
    QCOMPARE(taps.size(), 0);
    QCOMPARE(doubleTaps.size(), 1);

    // Below the last row: nothing.
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, QPoint(20, table.viewport()->height() - 3));
    QTRY_VERIFY(!table.tapPending());
    QVERIFY(accDrainEvents());
    QCOMPARE(taps.size(), 0);
}

void TestAccDataTable::tapWithOnlyTheTapSignal()
{
    AccDataTable table;
    QVERIFY(showTable(&table, blankColumns(), 4, QSize(240, 200), false));
    QSignalSpy taps(&table, &AccDataTable::rowTapped);
    // Without a double-tap listener a click is a tap at once, and a double
    // click is two taps.
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, rowPoint(&table, 3) + QPoint(20, 8));
    QCOMPARE(taps.size(), 1);
    doubleClick(table.viewport(), rowPoint(&table, 0) + QPoint(20, 8));
    QCOMPARE(taps.size(), 3);
    QCOMPARE(taps.at(2).at(0).toInt(), 0);
}

// The press of a click is reported at once, also while the table waits to
// tell a click from a double click; the second press of a double click is
// the double tap alone.
void TestAccDataTable::aPressIsReportedAtOnce()
{
    AccDataTable table;
    QVERIFY(showTable(&table, blankColumns(), 4, QSize(240, 200), false));
    QSignalSpy presses(&table, &AccDataTable::rowPressed);
    QSignalSpy taps(&table, &AccDataTable::rowTapped);
    QSignalSpy doubleTaps(&table, &AccDataTable::rowDoubleTapped);

    QTest::mousePress(table.viewport(), Qt::LeftButton, {}, rowPoint(&table, 2) + QPoint(20, 8));
    QCOMPARE(presses.size(), 1);
    QCOMPARE(presses.at(0).at(0).toInt(), 2);
    QTest::mouseRelease(table.viewport(), Qt::LeftButton, {}, rowPoint(&table, 2) + QPoint(20, 8));
    QCOMPARE(taps.size(), 0);
    QVERIFY(taps.wait());

    presses.clear();
    doubleClick(table.viewport(), rowPoint(&table, 1) + QPoint(20, 8));
    QCOMPARE(presses.size(), 1);
    QCOMPARE(doubleTaps.size(), 1);
}

// A row's action buttons stay reachable when the table scrolls sideways:
// the last column of actions stays at the end edge (left in right-to-left
// layout), drawn over the columns that slide under it, and a press there is
// that row's action. Scrolled to the end, it stands in its own place.
void TestAccDataTable::actionsStayInViewAtTheEndEdge_data()
{
    QTest::addColumn<bool>("rightToLeft");
    QTest::newRow("left to right") << false;
    QTest::newRow("right to left") << true;
}

void TestAccDataTable::actionsStayInViewAtTheEndEdge()
{
    QFETCH(bool, rightToLeft);
    AccDataTable table;
    table.setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    QList<AccTableColumn<Item>> wide = columns({{300, 300}, {300, 300}, {300, 300}});
    wide.append({.label = QStringLiteral("Actions"), .align = AccAlign::center, .width = 80, .minWidth = 80,
                 .resizable = false, .cell = [](int, const Item &) {
                     return accActionsCell({{QStringLiteral("delete"), AccIcons::deleteBin, AccColors::error,
                                             QStringLiteral("Delete")}});
                 }});
    QVERIFY(showTable(&table, wide, 5, QSize(500, 300)));
    QSignalSpy actions(&table, &AccDataTable::actionTriggered);
    const int last = 3;
    QCOMPARE(table.pinnedColumn(), last);
    const QRect cell = table.cellRect(2, last);
    QCOMPARE(cell.width(), table.columnWidth(last));
    QCOMPARE(rightToLeft ? cell.left() : cell.right(), rightToLeft ? 0 : table.viewport()->width() - 1);
    // Drawn there, over the column beneath: the delete glyph's red.
    const QImage image = table.viewport()->grab().toImage();
    bool red = false;
    for (int x = cell.left(); x <= cell.right() && !red; ++x)
        red = qRed(image.pixel(x, cell.center().y())) > 180 && qGreen(image.pixel(x, cell.center().y())) < 90;
    QVERIFY(red);

    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(actions.size(), 1);
    QCOMPARE(actions.at(0), (QList<QVariant>{2, QStringLiteral("delete")}));

    // Scrolled to the end the column is in its own place.
    table.horizontalScrollBar()->setValue(table.horizontalScrollBar()->maximum());
    QCOMPARE(table.pinnedColumn(), -1);
    // Wide enough for all: nothing to pin.
    table.horizontalScrollBar()->setValue(0);
    table.resize(1200, 300);
    QTRY_COMPARE(table.pinnedColumn(), -1);
}

// The pinned column's room is kept: the columns scroll beside it, never
// under it. A figure next to it is cut there and shows "…" (and itself whole
// as the tooltip), its heading too; scrolled on, it shows whole beside the
// pinned column. The column pins when any row has buttons, not only the first.
void TestAccDataTable::theColumnsScrollBesideThePinnedOne_data()
{
    QTest::addColumn<bool>("rightToLeft");
    QTest::newRow("left to right") << false;
    QTest::newRow("right to left") << true;
}

void TestAccDataTable::theColumnsScrollBesideThePinnedOne()
{
    QFETCH(bool, rightToLeft);
    const QString amount = QStringLiteral("40,000 IQD");
    AccDataTable table;
    table.setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    QList<AccTableColumn<Item>> list = columns({{260, 260}});
    list.append({.label = QStringLiteral("Amount"), .align = AccAlign::end, .width = 150, .minWidth = 150,
                 .cell = [amount](int, const Item &) { return accTextCell(amount); }});
    list.append({.label = QStringLiteral("Actions"), .align = AccAlign::center, .width = 80, .minWidth = 80,
                 .resizable = false, .cell = [](int index, const Item &) {
                     // The first row is posted: no buttons.
                     return index == 0 ? AccTableCell{}
                                       : accActionsCell({{QStringLiteral("delete"), AccIcons::deleteBin,
                                                          AccColors::error, QStringLiteral("Delete")}});
                 }});
    // 260 + 150 + 80 in 400: the amount column's end lies under the pinned one.
    QVERIFY(showTable(&table, list, 4, QSize(400, 300)));
    const int pinned = 2;
    QCOMPARE(table.pinnedColumn(), pinned);
    const QRect actions = table.cellRect(1, pinned);
    const QRect shown = table.cellRect(1, 1);
    QVERIFY2(!shown.intersects(actions), qPrintable(QStringLiteral("%1 %2").arg(shown.x()).arg(actions.x())));
    QCOMPARE(rightToLeft ? shown.left() : shown.right() + 1, rightToLeft ? actions.right() + 1 : actions.left());
    QVERIFY(shown.width() < table.columnWidth(1));

    const auto toolTipAt = [&table](const QPoint &pos, QWidget *owner) {
        QToolTip::hideText();
        if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }))
            return QStringLiteral("(still shown)");
        QHelpEvent help(QEvent::ToolTip, pos, owner->mapToGlobal(pos));
        QApplication::sendEvent(owner, &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    table.viewport()->repaint();
    table.horizontalHeader()->viewport()->repaint();
    QCOMPARE(toolTipAt(shown.center(), table.viewport()), QStringLiteral("<qt>%1</qt>").arg(amount));
    QCOMPARE(toolTipAt(QPoint(shown.center().x(), 10), table.horizontalHeader()->viewport()),
             QStringLiteral("<qt>Amount</qt>"));

    // Scrolled to the end: the amount whole beside the actions, no tooltip.
    table.horizontalScrollBar()->setValue(table.horizontalScrollBar()->maximum());
    QCoreApplication::processEvents();
    table.viewport()->repaint();
    const QRect whole = table.cellRect(1, 1);
    QCOMPARE(whole.width(), table.columnWidth(1));
    QVERIFY(!whole.intersects(table.cellRect(1, pinned)));
    QCOMPARE(toolTipAt(whole.center(), table.viewport()), QString());
    QToolTip::hideText();
}

// A text cut in a table of the other reading direction keeps "…" at the end
// it was cut at: an Arabic name in a left-to-right table on its left, a
// Latin one in a right-to-left table on its right. (The cut text is laid
// out in its own direction, inside isolate marks.)
void TestAccDataTable::aCutTextKeepsItsEllipsisAtItsCutEnd_data()
{
    QTest::addColumn<bool>("rightToLeft");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("ellipsisOnTheLeft");
    QTest::newRow("Arabic in a left-to-right table")
        << false << QStringLiteral("شركة أربيل للمنتجات الطازجة والتجارة العامة") << true;
    QTest::newRow("Latin in a right-to-left table")
        << true << QStringLiteral("Erbil Fresh Produce Trading Company") << false;
}

void TestAccDataTable::aCutTextKeepsItsEllipsisAtItsCutEnd()
{
    QFETCH(bool, rightToLeft);
    QFETCH(QString, name);
    QFETCH(bool, ellipsisOnTheLeft);
    AccTableCellPainter painter;
    painter.setDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    const QFont font = AccTableCellPainter::font(12, 600);
    QImage image(160, 30, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter paint(&image);
    painter.paintText(&paint, QRect(0, 0, 160, 30), name, font, Qt::black, 1, AccAlign::start, 1);
    paint.end();
    QVERIFY(painter.isElided(1, 160));
    // Where the "…" stands: three dots in a row, alone between blanks, at
    // one end of the ink.
    int leftInk = -1, rightInk = -1;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (qGray(image.pixel(x, y)) < 128) {
                leftInk = leftInk < 0 ? x : leftInk;
                rightInk = x;
            }
    QVERIFY(leftInk >= 0);
    const QFontMetrics metrics(font);
    const int dots = metrics.horizontalAdvance(QChar(0x2026));
    // The ellipsis' ink is low: the rows above its middle are empty there.
    const auto lowOnly = [&](int from, int to) {
        for (int x = from; x <= to; ++x)
            for (int y = 0; y < image.height() / 2 - 2; ++y)
                if (qGray(image.pixel(x, y)) < 128)
                    return false;
        return true;
    };
    QCOMPARE(lowOnly(leftInk, leftInk + dots - 2), ellipsisOnTheLeft);
    QCOMPARE(lowOnly(rightInk - dots + 2, rightInk), !ellipsisOnTheLeft);
}

// Another page of the same list keeps the columns' widths, though its
// texts are shorter; new columns measure again.
void TestAccDataTable::anotherPageKeepsTheColumnWidths()
{
    AccDataTable table;
    const QList<AccTableColumn<Item>> fitted{
        {.label = QStringLiteral("Code"), .width = 40, .minWidth = 40, .fitContent = true,
         .cell = [](int, const Item &item) { return accTextCell(item.name); }},
        {.label = QStringLiteral("Name"), .width = 200, .cell = [](int, const Item &item) { return accTextCell(item.name); }},
    };
    table.setColumns(fitted);
    table.setRows(QList<Item>{{QStringLiteral("PUR-2026-0601-101500")}});
    table.resize(600, 300);
    QVERIFY(showAndWait(&table));
    const qreal first = table.columnWidths().at(0);
    table.keepContentWidths();
    table.setRows(QList<Item>{{QStringLiteral("P-1")}});
    QCOMPARE(table.columnWidths().at(0), first);
    // Not told: the table fits the new rows.
    table.setRows(QList<Item>{{QStringLiteral("P-2")}});
    QVERIFY(table.columnWidths().at(0) < first);
}

void TestAccDataTable::actionsAndCheckBoxesAreNotRowTaps()
{
    struct Line
    {
        bool checked;
        bool enabled;
        bool busy;
    };
    AccDataTable table;
    table.setColumns(QList<AccTableColumn<Line>>{
        {.label = QStringLiteral("Pick"), .align = AccAlign::center, .width = 60,
         .cell = [](int, const Line &l) { return accCheckBoxCell(l.checked, l.enabled); }},
        {.label = QStringLiteral("Actions"), .align = AccAlign::center, .width = 120,
         .cell =
             [](int, const Line &l) {
                 return accActionsCell({{QStringLiteral("edit"), AccIcons::edit, AccColors::mutedText,
                                         QStringLiteral("Edit")},
                                        {QStringLiteral("delete"), AccIcons::deleteBin, AccColors::error,
                                         QStringLiteral("Delete"), l.enabled, l.busy}});
             }},
    });
    table.setRows(QList<Line>{{false, true, false}, {true, false, false}, {false, true, true}});
    table.resize(200, 200);
    QVERIFY(showAndWait(&table));
    QSignalSpy taps(&table, &AccDataTable::rowTapped);
    QSignalSpy actions(&table, &AccDataTable::actionTriggered);
    QSignalSpy checks(&table, &AccDataTable::checkToggled);

    AccTableCellPainter geometry;
    geometry.setDirection(table.layoutDirection());
    const auto content = [&](int row, int column) {
        return table.visualRect(table.model()->index(row, column)).adjusted(8, 4, -8, -5);
    };
    const auto click = [&](const QPoint &pos) { QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, pos); };

    // Row 0: the check box asks to be ticked; edit and delete report their keys.
    click(geometry.checkBoxRect(content(0, 0), AccAlign::center).center());
    click(geometry.actionRect(content(0, 1), table.cellAt(0, 1), AccAlign::center, 0).center());
    click(geometry.actionRect(content(0, 1), table.cellAt(0, 1), AccAlign::center, 1).center());
    QCOMPARE(checks.size(), 1);
    QCOMPARE(checks.at(0), (QList<QVariant>{0, 0, true}));
    QCOMPARE(actions.size(), 2);
    QCOMPARE(actions.at(0), (QList<QVariant>{0, QStringLiteral("edit")}));
    QCOMPARE(actions.at(1), (QList<QVariant>{0, QStringLiteral("delete")}));
    // Row 1: a disabled check box and a disabled action take no click;
    // row 2: nor does a busy one.
    click(geometry.checkBoxRect(content(1, 0), AccAlign::center).center());
    click(geometry.actionRect(content(1, 1), table.cellAt(1, 1), AccAlign::center, 1).center());
    click(geometry.actionRect(content(2, 1), table.cellAt(2, 1), AccAlign::center, 1).center());
    QCOMPARE(checks.size(), 1);
    QCOMPARE(actions.size(), 2);
    QCOMPARE(taps.size(), 0);
    // Beside the buttons the row takes the tap.
    click(QPoint(table.columnViewportPosition(1) + 12, table.rowViewportPosition(2) + 4));
    QCOMPARE(taps.size(), 1);

    // The action's tooltip.
    const QPoint edit = geometry.actionRect(content(0, 1), table.cellAt(0, 1), AccAlign::center, 0).center();
    QHelpEvent help(QEvent::ToolTip, edit, table.viewport()->mapToGlobal(edit));
    QApplication::sendEvent(table.viewport(), &help);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QStringLiteral("<qt>Edit</qt>"));
    QToolTip::hideText();
}

// A labelled action is as wide as its label in the language: its column
// fits it, the whole button takes the click, a resting or turning one none,
// and without a tooltip its label names it to screen readers.
void TestAccDataTable::aLabelledActionFitsItsLabelInEveryLanguage()
{
    struct Line
    {
        bool enabled;
        bool busy;
    };
    const auto post = [](const Line &l) {
        return accActionsCell({{.key = QStringLiteral("post"), .glyph = AccIcons::publish, .color = AccColors::primary,
                                .enabled = l.enabled, .busy = l.busy, .label = accT(QStringLiteral("posSales.post"))}});
    };
    AccDataTable table;
    table.setColumns(QList<AccTableColumn<Line>>{
        {.label = QStringLiteral("Name"), .width = 400,
         .cell = [](int, const Line &) { return accTextCell(QStringLiteral("name")); }},
        {.label = QStringLiteral("Actions"), .align = AccAlign::center, .width = 40, .fitContent = true,
         .resizable = false, .cell = [post](int, const Line &l) { return post(l); },
         .possibleCells = [post] { return QList<AccTableCell>{post({true, false})}; }},
    });
    table.setRows(QList<Line>{{true, false}, {false, false}, {true, true}});
    table.resize(360, 200);
    QVERIFY(showAndWait(&table));
    QSignalSpy actions(&table, &AccDataTable::actionTriggered);
    QSignalSpy taps(&table, &AccDataTable::rowTapped);
    const auto content = [&](int row) {
        return table.visualRect(table.model()->index(row, 1)).adjusted(8, 4, -8, -5);
    };
    const auto click = [&](int x, int row) {
        QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, QPoint(x, content(row).center().y()));
    };

    for (const AccLocale::Value locale : {AccLocale::en, AccLocale::ar, AccLocale::ku, AccLocale::fa, AccLocale::tr}) {
        AccLocaleController::instance()->setLocale(AccLocale(locale));
        QCoreApplication::processEvents();
        const QString code = AccLocale(locale).code();
        const QString label = accT(QStringLiteral("posSales.post"));
        QCOMPARE(table.cellAt(0, 1).actions.first().label, label);
        AccTableCellPainter geometry;
        geometry.setDirection(table.layoutDirection());
        const QRect button = geometry.actionRect(content(0), table.cellAt(0, 1), AccAlign::center, 0);
        const QFont font = AccTableCellPainter::font(AccTableCellPainter::labeledTextSize,
                                                     AccTableCellPainter::labeledTextWeight);
        QVERIFY2(button.width() > AccTableCellPainter::naturalTextWidth(label, font) + AccTableCellPainter::labeledGlyph,
                 qPrintable(code));
        QVERIFY2(button.left() >= content(0).left() && button.right() <= content(0).right(),
                 qPrintable(QStringLiteral("%1: %2 in %3").arg(code).arg(button.width()).arg(content(0).width())));

        // Both ends take the click; the resting and the turning one none.
        actions.clear();
        click(button.left() + 2, 0);
        click(button.right() - 2, 0);
        click(button.center().x(), 1);
        click(button.center().x(), 2);
        QCOMPARE(actions.size(), 2);
        QCOMPARE(actions.at(0), (QList<QVariant>{0, QStringLiteral("post")}));
        QCOMPARE(taps.size(), 0);
        QCOMPARE(QAccessible::queryAccessibleInterface(&table)->tableInterface()->cellAt(0, 1)->text(QAccessible::Name),
                 label);
    }
    AccLocaleController::instance()->setLocale(AccLocale::en);
    QApplication::setLayoutDirection(Qt::LeftToRight);
}

void TestAccDataTable::keyboardNavigation()
{
    AccDataTable table;
    table.setColumns(blankColumns());
    table.setRows(items(3));
    QSignalSpy requested(&table, &AccDataTable::activeRowRequested);
    QSignalSpy opened(&table, &AccDataTable::activeRowOpened);
    const auto lastRequest = [&] { return requested.isEmpty() ? -2 : requested.last().at(0).toInt(); };

    // Off by default: keys pass on.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(&table, &down);
    QVERIFY(!down.isAccepted());
    QCOMPARE(table.focusPolicy(), Qt::NoFocus);

    table.setKeyboardNavigation(true);
    QCOMPARE(table.focusPolicy(), Qt::StrongFocus);
    QTest::keyClick(&table, Qt::Key_Down); // from none: the first row
    QCOMPARE(lastRequest(), 0);
    QTest::keyClick(&table, Qt::Key_Up); // from none: the last row
    QCOMPARE(lastRequest(), 2);
    table.setActiveRow(2);
    QTest::keyClick(&table, Qt::Key_Down); // held at the last row
    QCOMPARE(lastRequest(), 2);
    table.setActiveRow(0);
    QTest::keyClick(&table, Qt::Key_Up); // held at the first row
    QCOMPARE(lastRequest(), 0);
    QTest::keyClick(&table, Qt::Key_Down);
    QCOMPARE(lastRequest(), 1);
    QCOMPARE(requested.size(), 5);

    QTest::keyClick(&table, Qt::Key_Return);
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened.at(0).at(0).toInt(), 0);
    table.setActiveRow(-1);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(&table, &enter);
    QVERIFY(enter.isAccepted()); // taken also without an active row
    QCOMPARE(opened.size(), 1);

    // A held-down arrow moves on; a held-down Enter and other keys pass on.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(&table, &repeat);
    QVERIFY(repeat.isAccepted());
    QCOMPARE(requested.size(), 6);
    QKeyEvent heldEnter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(&table, &heldEnter);
    QVERIFY(!heldEnter.isAccepted());
    QKeyEvent other(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(&table, &other);
    QVERIFY(!other.isAccepted());
    // Right and Left, on a row without buttons.
    table.setActiveRow(1);
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(&table, &right);
    QVERIFY(!right.isAccepted());
    table.setActiveRow(-1);
    QCOMPARE(requested.size(), 6);
    QCOMPARE(opened.size(), 1);

    // A click gives the table the keyboard.
    table.resize(240, 200);
    QVERIFY(showAndWait(&table));
    table.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&table));
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, rowPoint(&table, 1) + QPoint(20, 8));
    QVERIFY(table.hasFocus());
}

void TestAccDataTable::pageKeysMoveThroughTheRows_data()
{
    QTest::addColumn<bool>("inScrollArea");
    QTest::addColumn<int>("active");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("pages"); // the row asked for: active + pages × the rows in sight
    QTest::addColumn<int>("requested"); // or this row, when not -1
    QTest::newRow("Home") << false << 20 << int(Qt::Key_Home) << 0 << 0;
    QTest::newRow("End") << false << 20 << int(Qt::Key_End) << 0 << 39;
    QTest::newRow("PageDown") << false << 20 << int(Qt::Key_PageDown) << 1 << -1;
    QTest::newRow("PageUp") << false << 20 << int(Qt::Key_PageUp) << -1 << -1;
    QTest::newRow("PageDown from none") << false << -1 << int(Qt::Key_PageDown) << 1 << -1;
    QTest::newRow("PageDown held at the last") << false << 37 << int(Qt::Key_PageDown) << 0 << 39;
    QTest::newRow("PageUp held at the first") << false << 2 << int(Qt::Key_PageUp) << 0 << 0;
    QTest::newRow("PageDown in a scroll area") << true << 20 << int(Qt::Key_PageDown) << 1 << -1;
}

// Home and End ask for the first and the last row, PageDown and PageUp for
// the row a page further (the rows in sight of the table, or of the scroll
// area around a table as high as its rows), held within the rows.
void TestAccDataTable::pageKeysMoveThroughTheRows()
{
    QFETCH(bool, inScrollArea);
    QFETCH(int, active);
    QFETCH(int, key);
    QFETCH(int, pages);
    QFETCH(int, requested);
    QScrollArea area;
    std::unique_ptr<AccDataTable> alone;
    AccDataTable *table = inScrollArea ? new AccDataTable : (alone = std::make_unique<AccDataTable>()).get();
    table->setKeyboardNavigation(true);
    table->setColumns(blankColumns());
    table->setRows(items(40));
    if (inScrollArea) {
        area.setWidgetResizable(true);
        area.setWidget(table);
        area.resize(240, 200);
        QVERIFY(showAndWait(&area));
    } else {
        table->setScrollable(true);
        table->resize(240, 200);
        QVERIFY(showAndWait(table));
    }
    const int sight = (inScrollArea ? area.viewport()->height() : table->viewport()->height()) / table->bodyRowHeight();
    QVERIFY(sight >= 3 && sight < 10);
    table->setActiveRow(active);
    QSignalSpy asked(table, &AccDataTable::activeRowRequested);
    QTest::keyClick(table, Qt::Key(key));
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.at(0).at(0).toInt(), requested >= 0 ? requested : (active < 0 ? -1 : active) + pages * sight);
}

// A table that only shows moves its own cursor: the focused cell follows.
void TestAccDataTable::aReadingCursorMovesItself()
{
    AccDataTable table;
    table.setReadingCursor();
    QVERIFY(showTable(&table, columns({{120, 40}}), 3, QSize(240, 200)));
    table.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&table));
    table.setFocus();
    QCOMPARE(table.focusPolicy(), Qt::StrongFocus);
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(&table);
    QTest::keyClick(&table, Qt::Key_Down);
    QCOMPARE(table.activeRow(), 0);
    QCOMPARE(face->focusChild()->text(QAccessible::Name), QStringLiteral("item 1"));
    QTest::keyClick(&table, Qt::Key_End);
    QCOMPARE(table.activeRow(), 2);
    QCOMPARE(face->focusChild()->text(QAccessible::Name), QStringLiteral("item 3"));
}

void TestAccDataTable::scrollToRowInsideAScrollArea()
{
    QScrollArea area;
    area.setWidgetResizable(true);
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->addSpacing(200);
    auto *table = new AccDataTable(content);
    table->setColumns(blankColumns());
    table->setRows(items(100));
    layout->addWidget(table);
    area.setWidget(content);
    area.resize(400, 300);
    QVERIFY(showAndWait(&area));
    QCOMPARE(table->height(), 2 + 34 + 100 * 32); // the page scrolls it
    QCOMPARE(table->verticalScrollBar()->maximum(), 0);

    const auto visible = [&](int row) {
        const QPoint top = table->viewport()->mapTo(area.viewport(), QPoint(0, table->rowViewportPosition(row)));
        return top.y() >= 0 && top.y() + table->rowHeight(row) <= area.viewport()->height();
    };
    QVERIFY(!visible(80));
    table->scrollToRow(80);
    QVERIFY(visible(80));
    // Moving down by one moves the view by one row: the row ends at the bottom.
    const int before = area.verticalScrollBar()->value();
    table->scrollToRow(81);
    QVERIFY(visible(81));
    QCOMPARE(area.verticalScrollBar()->value(), before + 32);
    table->scrollToRow(3);
    QVERIFY(visible(3));

    // The wheel over a table that does not scroll itself is left to the page
    // (Qt hands an ignored wheel event on to the parents).
    const QPoint over(20, table->rowViewportPosition(5));
    QWheelEvent wheel(over, table->viewport()->mapToGlobal(over), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(table->viewport(), &wheel);
    QVERIFY(!wheel.isAccepted());

    // A table scrolling its own rows moves its own scroll bar.
    AccDataTable own;
    own.setScrollable(true);
    own.setColumns(blankColumns());
    own.setRows(items(100));
    own.resize(300, 200);
    QVERIFY(showAndWait(&own));
    own.scrollToRow(50);
    const int top = own.rowViewportPosition(50);
    QVERIFY(top >= 0 && top + 32 <= own.viewport()->height());
    QCOMPARE(top + 32, own.viewport()->height());
    // New rows keep the scroll position.
    const int position = own.verticalScrollBar()->value();
    own.setRows(items(100));
    QCOMPARE(own.verticalScrollBar()->value(), position);
    // Switching scrolling off and on starts at the top again.
    own.setScrollable(false);
    own.setScrollable(true);
    QCOMPARE(own.verticalScrollBar()->value(), 0);
}

void TestAccDataTable::emptyTableShowsItsMessage()
{
    AccDataTable table;
    table.setColumns(blankColumns());
    table.setEmptyText(QStringLiteral("Nothing here yet"));
    table.setRows(QList<Item>{});
    table.resize(300, 10);
    table.resize(300, table.sizeHint().height());
    QVERIFY(showAndWait(&table));
    QVERIFY(table.horizontalHeader()->isHidden());
    QVERIFY(!table.horizontalScrollBar()->isVisible());
    const QImage image = table.grab().toImage();
    const QRect inside = table.viewport()->geometry();
    // The icon (grey ink in the middle, 32 pixels below the top) and the text under it.
    const AccInkSpan icon = accInkSpan(image, QRect(inside.left(), inside.top() + 32, inside.width(), 40), 0xFFFFFFFF, 60);
    QVERIFY(!icon.isEmpty());
    QVERIFY(qAbs((icon.first + icon.last) / 2 - inside.center().x()) <= 2);
    const AccInkSpan text = accInkSpan(image, QRect(inside.left(), inside.top() + 82, inside.width(), 20), 0xFFFFFFFF);
    QVERIFY(!text.isEmpty());
    QVERIFY(table.height() >= 2 + 32 + 40 + 10 + 19 + 32);

    // Rows bring the header back.
    table.setRows(items(2));
    QVERIFY(!table.horizontalHeader()->isHidden());
    QCOMPARE(table.sizeHint().height(), 2 + 34 + 2 * 32);
}

void TestAccDataTable::longTextsAreCutAndShownWhole()
{
    const QString longName = QStringLiteral("Large cardboard box for long storage in the store");
    const QString huge = QString(200000, QChar(u'x')) + QStringLiteral("<b>end</b>");
    AccDataTable table;
    table.setColumns(QList<AccTableColumn<Item>>{
        {.label = QStringLiteral("Name"), .width = 100, .cell = [](int, const Item &i) { return accTextCell(i.name); }},
        {.label = QStringLiteral("Notes"), .width = 100,
         .cell = [](int, const Item &i) { return accTextCell(i.name + QLatin1Char(' ') + i.name).withLines(2); }},
    });
    table.setRows(QList<Item>{{longName}, {QStringLiteral("Box")}, {huge}});
    table.resize(302, 400);
    QElapsedTimer timer;
    timer.start();
    QVERIFY(showAndWait(&table));
    table.repaint();
    QVERIFY2(timer.elapsed() < 3000, "a huge text is not laid out whole");

    // A column of two lines makes every row as high as two lines need.
    QVERIFY(table.bodyRowHeight() > 32 + 16);
    QCOMPARE(table.rowHeight(1), table.bodyRowHeight());

    const auto toolTipAt = [&](int row, int column) {
        QToolTip::hideText();
        if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }))
            return QStringLiteral("(still shown)");
        const QPoint pos = table.visualRect(table.model()->index(row, column)).center();
        QHelpEvent help(QEvent::ToolTip, pos, table.viewport()->mapToGlobal(pos));
        QApplication::sendEvent(table.viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    QCOMPARE(toolTipAt(0, 0), QStringLiteral("<qt>%1</qt>").arg(longName)); // cut: shown whole
    QCOMPARE(toolTipAt(1, 0), QString());                                    // fits: no tooltip
    QVERIFY(!toolTipAt(0, 1).isEmpty());                                     // two lines, still cut
    const QString hugeTip = toolTipAt(2, 0);
    QVERIFY(hugeTip.size() < 1100);
    QVERIFY(hugeTip.endsWith(QStringLiteral("…</qt>")));
    QToolTip::hideText();
}

void TestAccDataTable::keyColumnsShowTheirWholeContent_data()
{
    QTest::addColumn<int>("available");
    QTest::addColumn<bool>("scrolls");
    QTest::addColumn<bool>("nameCut");

    QTest::newRow("1200: all whole") << 1200 << false << false;
    QTest::newRow("700: the name is cut") << 700 << false << true;
    QTest::newRow("300: scrolls sideways") << 300 << true << true;
}

// A reference, a date, a status and a quantity show whole at every width:
// the name column gives way and cuts its text, and when even the key columns
// do not fit the table scrolls sideways.
void TestAccDataTable::keyColumnsShowTheirWholeContent()
{
    QFETCH(int, available);
    QFETCH(bool, scrolls);
    QFETCH(bool, nameCut);

    AccDataTable table;
    table.setColumns(QList<AccTableColumn<Item>>{
        {.label = QStringLiteral("Reference"), .width = 60, .fitContent = true,
         .cell = [](int i, const Item &) { return accTextCell(QStringLiteral("TRF-2026-1214-15301%1").arg(i), AccColors::primary, 800); }},
        {.label = QStringLiteral("Date"), .width = 50, .fitContent = true,
         .cell = [](int, const Item &) { return accTextCell(QStringLiteral("2026-12-14")); }},
        {.label = QStringLiteral("Name"), .width = 200, .minWidth = 60,
         .cell = [](int, const Item &) { return accTextCell(QStringLiteral("Large cardboard box for the dry store")); }},
        {.label = QStringLiteral("Status"), .align = AccAlign::center, .width = 40, .fitContent = true,
         .cell = [](int, const Item &) { return accPillCell(QStringLiteral("Posted to stock"), 0xFF10B981); }},
        {.label = QStringLiteral("Quantity on hand"), .align = AccAlign::end, .width = 40, .fitContent = true,
         .cell = [](int, const Item &) { return accTextCell(QStringLiteral("1,234,567.25")); }},
    });
    table.setRows(items(3));
    table.setEmbedded(true);
    table.resize(available, 300);
    QVERIFY(showAndWait(&table));
    QTRY_COMPARE(table.availableWidth(), qreal(table.viewport()->width()));
    QCOMPARE(table.horizontalScrollBar()->maximum() > 0, scrolls);

    const auto cut = [&](int row, int column) {
        const QModelIndex index = table.model()->index(row, column);
        table.scrollTo(index);
        table.repaint();
        // A tip being hidden stays visible a moment: wait until it is gone.
        QToolTip::hideText();
        if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000))
            return true;
        const QPoint pos = table.visualRect(index).center();
        QHelpEvent help(QEvent::ToolTip, pos, table.viewport()->mapToGlobal(pos));
        QApplication::sendEvent(table.viewport(), &help);
        const bool shown = QToolTip::isVisible();
        QToolTip::hideText();
        return shown;
    };
    for (int row = 0; row < 3; ++row) {
        for (const int column : {0, 1, 3, 4})
            QVERIFY2(!cut(row, column), qPrintable(QStringLiteral("row %1, column %2").arg(row).arg(column)));
        QCOMPARE(cut(row, 2), nameCut);
    }
    // The headers of the key columns fit too.
    const QFontMetricsF header(AccTableCellPainter::font(10.5, 800));
    QVERIFY(table.columnWidth(4) > header.horizontalAdvance(QStringLiteral("Quantity on hand")) + 16);
}

// A status column is as wide as its longest state in the current language,
// though the rows show only the short one: a list of drafts is as wide as one
// with a posted row, and the width follows a change of language.
void TestAccDataTable::statusColumnFitsItsLongestStateInTheLanguage()
{
    const auto pill = [](const char *key) { return accPillCell(accT(QString::fromLatin1(key)), 0xFF10B981); };
    AccDataTable table;
    table.setColumns(QList<AccTableColumn<Item>>{
        {.labelKey = QStringLiteral("common.status"), .align = AccAlign::center, .width = 40, .fitContent = true,
         .cell = [pill](int, const Item &) { return pill("transfers.statusDraft"); },
         .possibleCells = [pill] { return QList<AccTableCell>{pill("transfers.statusDraft"),
                                                              pill("transfers.statusPosted")}; }},
        {.label = QStringLiteral("Name"), .width = 400, .minWidth = 40,
         .cell = [](int, const Item &item) { return accTextCell(item.name); }},
    });
    table.setRows(items(3));
    table.resize(320, 200);
    QVERIFY(showAndWait(&table));

    for (const AccLocale::Value locale : {AccLocale::tr, AccLocale::ku, AccLocale::fa, AccLocale::en}) {
        AccLocaleController::instance()->setLocale(AccLocale(locale));
        QCoreApplication::processEvents();
        const int posted = AccTableCellPainter::naturalWidth(pill("transfers.statusPosted"));
        QVERIFY2(table.columnWidths().at(0) >= posted,
                 qPrintable(QStringLiteral("%1: %2 < %3").arg(AccLocale(locale).code()).arg(table.columnWidths().at(0))
                                .arg(posted)));
        QCOMPARE(table.cellAt(0, 0).text, accT(QStringLiteral("transfers.statusDraft")));
    }
    QApplication::setLayoutDirection(Qt::LeftToRight);
}

void TestAccDataTable::rowsOfAnotherTypeShowEmptyCells()
{
    AccDataTable table;
    table.setColumns(columns({{100, 40}}));
    table.setRows(QList<int>{1, 2});
    QCOMPARE(table.rowCount(), 2);
    QCOMPARE(table.cellAt(0, 0).kind, AccCellKind::empty);
    QCOMPARE(table.rowData<Item>(0), nullptr);
    QCOMPARE(*table.rowData<int>(1), 2);
    table.resize(200, 150);
    QVERIFY(showAndWait(&table));
    table.repaint();
}

void TestAccDataTable::cellsFollowTheLanguage()
{
    int calls = 0;
    AccDataTable table;
    table.setColumns(QList<AccTableColumn<Item>>{
        {.labelKey = QStringLiteral("common.status"), .width = 100,
         .cell =
             [&calls](int, const Item &) {
                 ++calls;
                 return accStatusChip(true, accT(QStringLiteral("common.active")),
                                      accT(QStringLiteral("common.inactive")));
             }},
    });
    table.setRows(items(4));
    QCOMPARE(calls, 4); // once per row
    QCOMPARE(table.cellAt(0, 0).text, QStringLiteral("Active"));
    QCOMPARE(table.headerText(0), QStringLiteral("Status"));
    QCOMPARE(table.cellAt(0, 0).color, 0xFF10B981u);
    QCOMPARE(table.cellAt(0, 0).background, 0x1F10B981u);

    table.resize(200, 200);
    QVERIFY(showAndWait(&table));
    table.repaint();
    QCOMPARE(calls, 4); // painting runs no cell function

    AccLocaleController::instance()->setLocale(AccLocale::ar);
    QCOMPARE(calls, 8);
    QCOMPARE(table.cellAt(0, 0).text, QStringLiteral("نشط"));
    QCOMPARE(table.headerText(0), QStringLiteral("الحالة"));
    QCOMPARE(table.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("الحالة"));
    AccLocaleController::instance()->setLocale(AccLocale::en);
    QApplication::setLayoutDirection(Qt::LeftToRight);
    QCOMPARE(table.cellAt(0, 0).text, QStringLiteral("Active"));
    QCOMPARE(accStatusChip(false, QStringLiteral("a"), QStringLiteral("b")).text, QStringLiteral("b"));
    QCOMPARE(accStatusChip(false, QStringLiteral("a"), QStringLiteral("b")).color, AccColors::mutedText);
}

void TestAccDataTable::tenThousandRows()
{
    int calls = 0;
    AccDataTable table;
    table.setScrollable(true);
    table.setColumns(QList<AccTableColumn<Item>>{
        {.label = QStringLiteral("#"), .width = 60,
         .cell = [&calls](int i, const Item &) {
             ++calls;
             return accTextCell(QString::number(i + 1));
         }},
        {.label = QStringLiteral("Name"), .width = 200, .cell = [](int, const Item &) { return AccTableCell{}; }},
    });
    table.resize(400, 300);
    QVERIFY(showAndWait(&table));
    const qsizetype widgets = table.findChildren<QWidget *>().size();

    QElapsedTimer timer;
    timer.start();
    table.setRows(items(10000));
    const qint64 setRowsMs = timer.elapsed();
    QCOMPARE(table.rowCount(), 10000);
    QCOMPARE(table.findChildren<QWidget *>().size(), widgets); // no widget per row or cell
    // Only the first screens' cells are made before they are shown.
    QVERIFY2(calls <= 100, qPrintable(QString::number(calls)));
    QCOMPARE(table.cellAt(9999, 0).text, QStringLiteral("10000"));

    timer.restart();
    table.scrollToRow(9999);
    QCoreApplication::processEvents();
    const QImage image = table.grab().toImage();
    const qint64 paintMs = timer.elapsed();
    qInfo("10000 rows: set in %lld ms, scrolled and painted in %lld ms", setRowsMs, paintMs);
    QVERIFY2(calls <= 200, qPrintable(QString::number(calls)));
    // The last row (odd: striped) ends at the bottom and is painted, the one above it is white.
    const int last = table.rowViewportPosition(9999);
    QCOMPARE(last + 32, table.viewport()->height());
    const int x = table.columnViewportPosition(1) + 3;
    ACC_VERIFY_COLOUR(accPixelAt(image, &table, table.viewport(), {x, last + 2}), 0xFFF8FAFC);
    ACC_VERIFY_COLOUR(accPixelAt(image, &table, table.viewport(), {x, last - 30}), 0xFFFFFFFF);
    const AccInkSpan number = accInkSpan(image, QRect(table.viewport()->mapTo(&table, QPoint(0, last)), QSize(60, 31)),
                                         0xFFF8FAFC);
    QVERIFY(!number.isEmpty());
}

// A column that fits its content measures the rows made first at once and
// the others from the event loop: the first paint makes only the first rows'
// cells, and a long code far down widens its column once the loop has run,
// to what measuring all rows at once gives.
void TestAccDataTable::laterRowsWidenTheirColumnFromTheEventLoop()
{
    const QString longCode = QStringLiteral("PUR-2026-0601-101500-00042");
    const QList<AccTableColumn<Item>> fitted{
        {.label = QStringLiteral("Code"), .width = 40, .minWidth = 40, .fitContent = true,
         .cell = [](int, const Item &item) { return accTextCell(item.name); }},
        {.label = QStringLiteral("Name"), .width = 200, .cell = [](int, const Item &item) { return accTextCell(item.name); }},
    };
    // The same rows with the long code first, where it is measured at once.
    QList<Item> upfront = items(20000);
    upfront[0].name = longCode;
    AccDataTable alone;
    alone.setScrollable(true);
    alone.setColumns(fitted);
    alone.setRows(upfront);
    alone.resize(500, 300);
    QVERIFY(showAndWait(&alone));
    QVERIFY(accWaitUntil([&] { return !alone.measuring(); }));

    AccDataTable table;
    table.setScrollable(true);
    table.setColumns(fitted);
    table.resize(500, 300);
    QVERIFY(showAndWait(&table));
    const auto *model = static_cast<const AccTableModelBase *>(table.model());
    QList<Item> rows = items(20000);
    rows[15000].name = longCode;
    table.setRows(rows);
    const qreal first = table.columnWidths().at(0);
    QVERIFY(first < alone.columnWidths().at(0));
    QVERIFY(table.measuring());
    table.repaint();
    QVERIFY2(model->madeCells() <= 2 * 100, qPrintable(QString::number(model->madeCells())));

    QVERIFY(accWaitUntil([&] { return !table.measuring(); }));
    QCOMPARE(table.columnWidths().at(0), alone.columnWidths().at(0));
    QVERIFY2(model->madeCells() <= 2 * 100, qPrintable(QString::number(model->madeCells())));

    // New rows stop the measuring of the old ones: their long code widens nothing.
    table.setRows(items(20000));
    QVERIFY(accWaitUntil([&] { return !table.measuring(); }));
    const qreal shortRows = table.columnWidths().at(0);
    table.setRows(rows);
    table.setRows(items(20000));
    QVERIFY(accWaitUntil([&] { return !table.measuring(); }));
    QCOMPARE(table.columnWidths().at(0), shortRows);
}

namespace {

// A text, a status pill, a check box and two actions.
QList<AccTableColumn<Item>> mixedColumns()
{
    return {
        {.label = QStringLiteral("Name"), .width = 160, .cell = [](int, const Item &item) { return accTextCell(item.name); }},
        {.label = QStringLiteral("Status"), .align = AccAlign::center, .width = 90,
         .cell = [](int i, const Item &) {
             return accStatusChip(i % 2 == 0, QStringLiteral("Active"), QStringLiteral("Inactive"));
         }},
        {.label = QStringLiteral("Pick"), .width = 40, .cell = [](int i, const Item &) { return accCheckBoxCell(i == 1); }},
        {.label = QStringLiteral("Actions"), .align = AccAlign::center, .width = 80,
         .cell = [](int, const Item &) {
             return accActionsCell({{QStringLiteral("edit"), AccIcons::edit, AccColors::mutedText, QStringLiteral("Edit")},
                                    {QStringLiteral("delete"), AccIcons::deleteBin, AccColors::error,
                                     QStringLiteral("Delete")}});
         }},
    };
}

} // namespace

// Qt's own checks of a model run over every change a page makes (new rows,
// fewer rows, other columns, decorations, a change of language), and the
// roles tell each cell as the table paints it.
void TestAccDataTable::modelFollowsQtRules()
{
    AccDataTable table;
    QAbstractItemModelTester tester(table.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    table.setColumns(mixedColumns());
    table.setRows(items(5));
    table.setSelectedRow(3);
    table.setRowDecoration<Item>([](int i, const Item &) { return i == 2 ? QColor(Qt::red) : QColor(); });
    table.setRows(items(2));
    table.setRows(QList<Item>{});
    table.setRows(items(3));
    table.setColumns(columns({{100, 40}}));
    table.setColumns(mixedColumns());
    AccLocaleController::instance()->setLocale(AccLocale::ar);
    AccLocaleController::instance()->setLocale(AccLocale::en);
    QApplication::setLayoutDirection(Qt::LeftToRight);

    const QAbstractItemModel *model = table.model();
    QCOMPARE(model->rowCount(), 3);
    QCOMPARE(model->columnCount(), 4);
    QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Status"));
    QCOMPARE(model->data(model->index(1, 0)).toString(), QStringLiteral("item 2"));
    QCOMPARE(model->data(model->index(1, 1), AccTableChipRole).toString(), QStringLiteral("Inactive"));
    QCOMPARE(model->data(model->index(1, 1), Qt::ForegroundRole).value<QColor>(), QColor::fromRgba(AccColors::mutedText));
    QCOMPARE(model->data(model->index(1, 2), Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QCOMPARE(model->data(model->index(0, 2), Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    QCOMPARE(model->data(model->index(0, 3), AccTableActionsRole).toStringList(),
             (QStringList{QStringLiteral("edit"), QStringLiteral("delete")}));
    QCOMPARE(model->data(model->index(0, 3), AccTableCellRole).value<AccTableCell>(), table.cellAt(0, 3));
    QCOMPARE(model->data(model->index(2, 0), AccTableDecorationRole).value<QColor>(), QColor(Qt::red));
    QVERIFY(!model->data(model->index(1, 0), AccTableDecorationRole).value<QColor>().isValid());

    // The typed model stands on its own too.
    AccTableModel<Item> typed;
    QAbstractItemModelTester typedTester(&typed, QAbstractItemModelTester::FailureReportingMode::QtTest);
    typed.setColumns(mixedColumns());
    typed.setRows(items(4));
    QCOMPARE(typed.row(3)->name, QStringLiteral("item 4"));
    QCOMPARE(typed.row(4), nullptr);
    QCOMPARE(typed.data(typed.index(3, 0)).toString(), QStringLiteral("item 4"));
    typed.setRows(items(1));
    QCOMPARE(typed.rowCount(), 1);
}

// A screen reader reads the table through the model: its size, the names of
// its columns and rows, each cell's text, and the rows the page selected.
void TestAccDataTable::screenReadersReadTheCells()
{
    AccDataTable table;
    QVERIFY(showTable(&table, mixedColumns(), 3, QSize(500, 200)));
    table.setSelectedRow(2);

    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&table);
    QVERIFY(accessible);
    QAccessibleTableInterface *grid = accessible->tableInterface();
    QVERIFY(grid);
    QCOMPARE(grid->rowCount(), 3);
    QCOMPARE(grid->columnCount(), 4);
    QCOMPARE(grid->columnDescription(0), QStringLiteral("Name"));
    QCOMPARE(grid->rowDescription(1), QStringLiteral("2"));
    QAccessibleInterface *cell = grid->cellAt(1, 0);
    QVERIFY(cell);
    QCOMPARE(cell->text(QAccessible::Name), QStringLiteral("item 2"));
    QCOMPARE(grid->cellAt(0, 1)->text(QAccessible::Name), QStringLiteral("Active"));
    QCOMPARE(grid->cellAt(0, 3)->text(QAccessible::Name), QStringLiteral("Edit, Delete"));
    QCOMPARE(grid->selectedRows(), QList<int>{2});
    QVERIFY(grid->isRowSelected(2));
    QVERIFY(!grid->isRowSelected(1));
}

namespace {

// A name, an edit and a delete button (row 1: the delete refused, row 2:
// the delete under way), and a print button in a last column of its own.
QList<AccTableColumn<Item>> actionColumns()
{
    return {
        {.label = QStringLiteral("Name"), .width = 160, .cell = [](int, const Item &item) { return accTextCell(item.name); }},
        {.label = QStringLiteral("Actions"), .width = 80,
         .cell = [](int i, const Item &) {
             AccTableAction remove{QStringLiteral("delete"), AccIcons::deleteBin, AccColors::error, QStringLiteral("Delete")};
             remove.enabled = i != 1;
             remove.busy = i == 2;
             return accActionsCell({{QStringLiteral("edit"), AccIcons::edit, AccColors::mutedText, QStringLiteral("Edit")},
                                    remove});
         }},
        {.label = QStringLiteral("Print"), .width = 60,
         .cell = [](int, const Item &) {
             return accActionsCell({{QStringLiteral("print"), AccIcons::print, AccColors::mutedText, QStringLiteral("Print")}});
         }},
    };
}

} // namespace

void TestAccDataTable::rowActionsByKeyboard_data()
{
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::newRow("left to right") << Qt::LeftToRight;
    QTest::newRow("right to left") << Qt::RightToLeft;
}

// Right and Left (forward and back in reading order) go through the active
// row's buttons across its cells; Enter and Space press the one the keyboard
// is on, never a refused or busy one; Up and Down go back to the rows. A
// screen reader is offered the same buttons as the cell's actions.
void TestAccDataTable::rowActionsByKeyboard()
{
    QFETCH(Qt::LayoutDirection, direction);
    AccDataTable table;
    table.setLayoutDirection(direction);
    table.setKeyboardNavigation(true);
    QVERIFY(showTable(&table, actionColumns(), 3, QSize(400, 200)));
    table.setFocus();
    QSignalSpy triggered(&table, &AccDataTable::actionTriggered);
    QSignalSpy opened(&table, &AccDataTable::activeRowOpened);
    const Qt::Key forward = direction == Qt::LeftToRight ? Qt::Key_Right : Qt::Key_Left;
    const Qt::Key back = direction == Qt::LeftToRight ? Qt::Key_Left : Qt::Key_Right;
    const auto on = [&table] { return std::pair{table.keyboardActionColumn(), table.keyboardAction()}; };
    const auto last = [&triggered] {
        return triggered.isEmpty() ? QString() : QStringLiteral("%1:%2").arg(triggered.last().at(0).toInt()).arg(triggered.last().at(1).toString());
    };

    // No active row: the arrows pass on.
    QKeyEvent early(QEvent::KeyPress, forward, Qt::NoModifier);
    QApplication::sendEvent(&table, &early);
    QVERIFY(!early.isAccepted());

    table.setActiveRow(0);
    QTest::keyClick(&table, forward);
    QCOMPARE(on(), (std::pair{1, 0}));
    QTest::keyClick(&table, Qt::Key_Return);
    QCOMPARE(last(), QStringLiteral("0:edit"));
    QTest::keyClick(&table, forward);
    QTest::keyClick(&table, Qt::Key_Space);
    QCOMPARE(last(), QStringLiteral("0:delete"));
    QTest::keyClick(&table, forward); // into the next cell
    QCOMPARE(on(), (std::pair{2, 0}));
    QTest::keyClick(&table, forward); // held at the last button
    QCOMPARE(on(), (std::pair{2, 0}));
    QTest::keyClick(&table, Qt::Key_Enter);
    QCOMPARE(last(), QStringLiteral("0:print"));
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(&table, back); // back past the first: the row
    QCOMPARE(on(), (std::pair{-1, -1}));
    QTest::keyClick(&table, Qt::Key_Return);
    QCOMPARE(opened.size(), 1);
    QCOMPARE(triggered.size(), 3);

    // A refused or a busy button is reached but not pressed.
    for (const int row : {1, 2}) {
        table.setActiveRow(row);
        QCOMPARE(on(), (std::pair{-1, -1})); // another row starts at the row
        QTest::keyClick(&table, forward);
        QTest::keyClick(&table, forward);
        QCOMPARE(on(), (std::pair{1, 1}));
        QTest::keyClick(&table, Qt::Key_Return);
        QCOMPARE(triggered.size(), 3);
        QCOMPARE(opened.size(), 1);
    }
    // New rows keep the keyboard on its button while the row has it.
    table.setRows(items(3));
    QCOMPARE(on(), (std::pair{1, 1}));
    QTest::keyClick(&table, Qt::Key_Up);
    QCOMPARE(on(), (std::pair{-1, -1}));

    // The screen reader's actions: the buttons a press acts on, by their names.
    table.setActiveRow(0);
    QAccessibleTableInterface *grid = QAccessible::queryAccessibleInterface(&table)->tableInterface();
    QVERIFY(grid);
    QAccessibleActionInterface *row0 = grid->cellAt(0, 1)->actionInterface();
    QVERIFY(row0);
    QCOMPARE(row0->actionNames(), (QStringList{QStringLiteral("Edit"), QStringLiteral("Delete")}));
    QCOMPARE(grid->cellAt(1, 1)->actionInterface()->actionNames(), QStringList{QStringLiteral("Edit")});
    QCOMPARE(grid->cellAt(0, 0)->actionInterface()->actionNames(), QStringList());
    row0->doAction(QStringLiteral("Delete"));
    QCOMPARE(last(), QStringLiteral("0:delete"));
    grid->cellAt(1, 1)->actionInterface()->doAction(QStringLiteral("Delete"));
    QCOMPARE(triggered.size(), 4);
    // The button the keyboard is on has the focus, as a button of its cell
    // named by its own name; a screen reader hears each button as the
    // keyboard moves, and the row's cell when it comes back.
    table.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&table));
    table.setFocus();
    AccScreenReaderEar ear;
    QTest::keyClick(&table, forward);
    QAccessibleInterface *focused = QAccessible::queryAccessibleInterface(&table)->focusChild();
    QVERIFY(focused);
    QCOMPARE(focused->role(), QAccessible::Button);
    QCOMPARE(focused->text(QAccessible::Name), QStringLiteral("Edit"));
    QVERIFY(focused->state().focused);
    QCOMPARE(focused->parent(), grid->cellAt(0, 1));
    QCOMPARE(focused->parent()->tableCellInterface()->columnHeaderCells().value(0)->text(QAccessible::Name),
             QStringLiteral("Actions"));
    QVERIFY(!grid->cellAt(0, 1)->state().focused);
    QCOMPARE(grid->cellAt(0, 1)->childCount(), 2);
    QTest::keyClick(&table, forward);
    QTest::keyClick(&table, forward);
    QTest::keyClick(&table, back);
    QTest::keyClick(&table, back);
    QTest::keyClick(&table, back);
    QCOMPARE(ear.focusNames(), (QStringList{QStringLiteral("Edit"), QStringLiteral("Delete"), QStringLiteral("Print"),
                                            QStringLiteral("Delete"), QStringLiteral("Edit"), QStringLiteral("item 1")}));
    QCOMPARE(ear.heard().constLast().role, QAccessible::Cell);
    // Up at the first row, from a button: the row again.
    QTest::keyClick(&table, forward);
    ear.clear();
    QTest::keyClick(&table, Qt::Key_Up);
    QCOMPARE(ear.focusNames(), QStringList{QStringLiteral("item 1")});
    // A button's press, as a screen reader asks for it.
    QTest::keyClick(&table, forward);
    QAccessibleInterface *edit = QAccessible::queryAccessibleInterface(&table)->focusChild();
    edit->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(last(), QStringLiteral("0:edit"));
}

QTEST_MAIN(TestAccDataTable)
#include "tst_acc_data_table.moc"
