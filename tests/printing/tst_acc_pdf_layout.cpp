/*
 * Builds small documents and single elements, lays them out and measures the rectangles, row
 * numbers and texts of the resulting items; no PDF is written. Paging is checked through
 * AccPdfDocument::layout(), whose items carry page coordinates, so margins enter the expected
 * values. Single elements go straight to AccPdfLayoutEngine with a width and a direction, and
 * their items are placed from the top left corner of the block itself. The tests share two text
 * styles, which have to be set before the first of them runs, and a helper that makes tables with
 * predictable cell texts.
 */
#include "printing/acc_pdf_document.h"
#include "printing/acc_pdf_fonts.h"
#include "printing/acc_pdf_layout_engine.h"
#include "printing/acc_pdf_table.h"
#include "printing/acc_pdf_text.h"

#include <QtTest>

// Where the layout puts things: checked on the laid out tree of items.
class TestAccPdfLayout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this slot once before the first test. A slot ending in _data runs before the
    // test of the same name and supplies its rows, and the test then runs once for each row.
    void initTestCase();

    void tableFlowsOverPages();
    void headingRowMovesWithTheFirstRow();
    void columnWidths();
    void fittedColumnHoldsItsHeading();
    void chipsWrapAtTheWidth_data();
    void chipsWrapAtTheWidth();
    void rowBeginsAtTheStartEdge_data();
    void rowBeginsAtTheStartEdge();
    void columnCrossAlignment();
    void mirroredTable();
    void cellAlignment();
    void longTextWraps();
    void textLaidOutAgain_data();
    void textLaidOutAgain();
    void longTextRunsOnToTheNextPage();
    void boxPaddingFillAndBorder();
    void spacerPushesToTheFoot();
    void keepWithNextAndContinuedPages();
    void breakableFrameGoesOnOverTheBreak();
    void breakableFrameKeepsItsLeastHeight();

private:
    // Both styles are default constructed until initTestCase() gives them a font and size 8, so
    // nothing that runs earlier may use them.
    AccPdfStyle m_regular;
    AccPdfStyle m_bold;
    // Slack for places reached by adding and dividing widths, where rounding leaves small
    // differences. QCOMPARE on doubles accepts only a tiny relative difference, and none at all
    // when the expected value is 0, so it serves below for places that must come out exact.
    static constexpr qreal eps = 0.01;

    AccPdfTable numberedTable(int rows, const QList<AccPdfColumn> &columns) const;
    static QList<AccPdfItem> byRow(const AccPdfLayout &layout, AccPdfItem::Kind kind);
};

void TestAccPdfLayout::initTestCase()
{
    m_regular = AccPdfStyle(AccPdfFonts::regular(), 8);
    m_bold = AccPdfStyle(AccPdfFonts::bold(), 8);
}

// Cell texts count from 1 while the row and column numbers of the laid out items count from 0: the
// item with row 0 and column 0 reads "r1c1", and the last cell of 120 rows and 3 columns reads
// "r120c3". The heading row gets "Column 1", "Column 2" and so on.
AccPdfTable TestAccPdfLayout::numberedTable(int rows, const QList<AccPdfColumn> &columns) const
{
    AccPdfTable table(columns);
    // The horizontal padding of 4 is counted again as 2 * 4 in fittedColumnHoldsItsHeading(), so
    // the two have to change together.
    table.setBorder(0.4).setHeaderFill(0xFFE8E8E8).setCellPadding(4).setHeaderPadding(4, 5);
    QStringList titles;
    for (int c = 0; c < columns.size(); ++c)
        titles << QStringLiteral("Column %1").arg(c + 1);
    table.setHeader(titles, m_bold);
    for (int r = 0; r < rows; ++r) {
        QList<AccPdfCell> cells;
        for (int c = 0; c < columns.size(); ++c)
            cells << AccPdfText::ltr(QStringLiteral("r%1c%2").arg(r + 1).arg(c + 1), m_regular);
        table.addRow(cells);
    }
    return table;
}

// Every item of a kind, on every page, in page order.
QList<AccPdfItem> TestAccPdfLayout::byRow(const AccPdfLayout &layout, AccPdfItem::Kind kind)
{
    QList<AccPdfItem> found;
    for (int page = 0; page < layout.pageCount(); ++page)
        found += layout.items(page, kind);
    return found;
}

// Uses a table long enough for three pages or more and follows it from page to page: the rows must
// touch each other, fill each page as far as they can, and come out once each.
void TestAccPdfLayout::tableFlowsOverPages()
{
    AccPdfDocument document(AccPdfPageFormat::a4Portrait(QMarginsF(24, 18, 24, 22)));
    document.setHeader([this](int, int) { return AccPdfText::text(QStringLiteral("Stock list"), m_bold); });
    // The page number handed to this function starts at 1, while the pages of the layout are
    // indexed from 0. The total it receives must already be the final count, although that is
    // known only once the body has been divided into pages.
    document.setFooter([this](int page, int pages) {
        return AccPdf::column({AccPdf::gap(6), AccPdfText::text(QStringLiteral("Page %1 / %2").arg(page).arg(pages),
                                                                  m_regular, AccPdfAlign::center)});
    });
    document.add(numberedTable(120, {AccPdfColumn::fixed(22), AccPdfColumn::relative(1), AccPdfColumn::relative(2)}));
    const AccPdfLayout layout = document.layout();

    const int pages = layout.pageCount();
    QVERIFY2(pages >= 3, qPrintable(QString::number(pages)));
    QList<int> rowsSeen;
    for (int page = 0; page < pages; ++page) {
        const AccPdfPage &p = layout.pages[page];
        // The footer of every page tells its number and the right count.
        const QList<AccPdfItem> footer = layout.tagged(page, QStringLiteral("footer"));
        // The gap above the page number leaves no item of its own under the tag, so the text is
        // the only one found.
        QCOMPARE(footer.size(), 1);
        QCOMPARE(footer.first().text, QStringLiteral("Page %1 / %2").arg(page + 1).arg(pages));
        // 841.89 is the height of A4 in points and 22 the bottom margin, so the footer has to end
        // at 819.89 on each page.
        QVERIFY(qAbs(p.footerRect.bottom() - (841.89 - 22)) < eps);
        QCOMPARE(layout.tagged(page, QStringLiteral("header")).first().text, QStringLiteral("Stock list"));

        // Rows stand one under another inside the body, none cut at its foot.
        qreal lastBottom = p.bodyRect.top();
        for (const AccPdfItem &row : layout.items(page, AccPdfItem::Kind::tableRow)) {
            // lastBottom starts at the top of the body, so this also requires the first row of
            // each page to stand right at the top, with no space left above it.
            QVERIFY(qAbs(row.rect.top() - lastBottom) < eps);
            QVERIFY(row.rect.bottom() <= p.bodyRect.bottom() + eps);
            lastBottom = row.rect.bottom();
            rowsSeen << row.row;
        }
        // A page ends only when the next row would not fit.
        if (page + 1 < pages) {
            // The height is taken from the row that really opens the next page, as rows need not
            // be equally high. The condition around it keeps page + 1 within the layout.
            const qreal nextHeight = layout.items(page + 1, AccPdfItem::Kind::tableRow).first().rect.height();
            QVERIFY(lastBottom + nextHeight > p.bodyRect.bottom());
        }
    }
    // The heading row once, at the top; every row once, in order.
    QList<int> expected{-1};
    // The heading row carries the row number -1 and the body rows count from 0, so the full list
    // is -1, 0, 1 up to 119. A heading repeated on a later page would put a second -1 in rowsSeen,
    // and a lost or doubled row would shift the rest.
    for (int r = 0; r < 120; ++r)
        expected << r;
    QCOMPARE(rowsSeen, expected);
    QCOMPARE(layout.items(0, AccPdfItem::Kind::tableRow).first().row, -1);
    QVERIFY(!layout.texts(1).contains(QStringLiteral("Column 1")));
    QVERIFY(layout.texts(pages - 1).contains(QStringLiteral("r120c3")));
}

void TestAccPdfLayout::headingRowMovesWithTheFirstRow()
{
    // A block that leaves room for the heading row alone: the heading row
    // goes to the next page with the first row.
    const AccPdfPageFormat format = AccPdfPageFormat::a4Portrait(QMarginsF(20, 20, 20, 20));
    const AccPdfTable table = numberedTable(3, {AccPdfColumn::relative(1)});
    // The first slice of a table is its heading row. It is measured at a width of 100 instead of
    // the page width, which gives the right height as long as "Column 1" stays on one line at both
    // widths.
    const qreal tableHeading = AccPdfLayoutEngine::slices(table, 100, Qt::LeftToRight).first().height;
    AccPdfDocument document(format);
    // Leaves the height of the heading row plus 1 point at the foot of the first page. The heading
    // alone would fit there, but the heading with the first body row would not, and this is the
    // case under test.
    document.add(AccPdf::gap(format.contentRect().height() - tableHeading - 1));
    document.add(table);
    const AccPdfLayout layout = document.layout();
    QCOMPARE(layout.pageCount(), 2);
    // With no table row at all on the first page, the heading cannot have been left behind or
    // drawn twice; the second page then starts with row -1 followed by row 0.
    QVERIFY(layout.items(0, AccPdfItem::Kind::tableRow).isEmpty());
    QCOMPARE(layout.items(1, AccPdfItem::Kind::tableRow).first().row, -1);
    QCOMPARE(layout.items(1, AccPdfItem::Kind::tableRow).at(1).row, 0);
}

// Fixed columns take their width first and the relative ones divide the rest by their factors.
// Here 500 - 40 - 18 leaves 442 for a factor sum of 3.45, so the relative columns get about 115.3,
// 256.2 and 70.5.
void TestAccPdfLayout::columnWidths()
{
    const AccPdfTable table = numberedTable(2, {AccPdfColumn::fixed(40), AccPdfColumn::relative(0.9),
                                                AccPdfColumn::relative(2.0), AccPdfColumn::fixed(18),
                                                AccPdfColumn::relative(0.55)});
    const qreal width = 500;
    const AccPdfBlock block = AccPdfLayoutEngine::layout(table, width, Qt::LeftToRight);
    // Keyed by column, so the checks don't depend on the order of the items. Only row 0 is taken,
    // since the heading cells and the second row use the same column numbers and would overwrite
    // its entries.
    QMap<int, QRectF> cells;
    for (const AccPdfItem &item : block.items) {
        if (item.kind == AccPdfItem::Kind::tableCell && item.row == 0)
            cells.insert(item.column, item.rect);
    }
    // Has to come before the lookups: operator[] on a QMap that isn't const inserts an empty
    // rectangle for a missing column instead of failing.
    QCOMPARE(cells.size(), 5);
    QCOMPARE(cells[0].width(), 40.0);
    QCOMPARE(cells[3].width(), 18.0);
    const qreal shared = width - 40 - 18;
    const qreal flexSum = 0.9 + 2.0 + 0.55;
    QVERIFY(qAbs(cells[1].width() - shared * 0.9 / flexSum) < 0.5);
    QVERIFY(qAbs(cells[2].width() - shared * 2.0 / flexSum) < 0.5);
    QVERIFY(qAbs(cells[4].width() - shared * 0.55 / flexSum) < 0.5);
    // The ratio is held to a tighter limit than the single widths, because it shows whether the
    // two columns were given the same share per unit of factor.
    QVERIFY(qAbs(cells[2].width() / cells[1].width() - 2.0 / 0.9) < 0.01);
    // From the left edge, in order, filling the width.
    QCOMPARE(cells[0].left(), 0.0);
    // Each column must begin where the one before it ends; together with the first at 0 and the
    // last ending at the full width, this rules out both gaps and overlaps.
    for (int c = 1; c < 5; ++c)
        QVERIFY(qAbs(cells[c].left() - cells[c - 1].right()) < eps);
    QVERIFY(qAbs(cells[4].right() - width) < eps);
}

// A fitted column keeps its width unless its heading needs more to stand on
// one line; the flexible columns share what is left.
void TestAccPdfLayout::fittedColumnHoldsItsHeading()
{
    const AccPdfTable table =
        numberedTable(1, {AccPdfColumn::fitted(18), AccPdfColumn::fitted(80), AccPdfColumn::relative(1)});
    const qreal width = 500;
    const AccPdfBlock block = AccPdfLayoutEngine::layout(table, width, Qt::RightToLeft);
    QMap<int, QRectF> cells;
    // Keyed by the text itself, which works because numberedTable() writes a different text into
    // each cell.
    QMap<QString, QRectF> texts;
    for (const AccPdfItem &item : block.items) {
        if (item.kind == AccPdfItem::Kind::tableCell && item.row == 0)
            cells.insert(item.column, item.rect);
        if (item.kind == AccPdfItem::Kind::text)
            texts.insert(item.text, item.textRect);
    }
    // The width the heading needs is its text on one line plus the padding of 4 on both sides. It
    // is measured with the bold style, the one numberedTable() gives to the heading.
    const qreal heading =
        AccPdfLayoutEngine::preferredWidth(AccPdfText::text(QStringLiteral("Column 1"), m_bold), width, Qt::LeftToRight)
        + 2 * 4;
    // Guards the test itself: if the heading fitted into 18, the first column would have no reason
    // to grow and the next check would prove nothing.
    QVERIFY(heading > 18);
    QVERIFY(qAbs(cells[0].width() - heading) < eps);
    QCOMPARE(cells[1].width(), 80.0);
    // What the first column gains is taken from the relative one: the width left is 500 less the
    // heading and less the 80 of the second column, whose own heading already fits.
    QVERIFY(qAbs(cells[2].width() - (width - heading - 80)) < eps);
    // One line, as tall as the heading of the wide column.
    QVERIFY(qAbs(texts[QStringLiteral("Column 1")].height() - texts[QStringLiteral("Column 3")].height()) < eps);
}

void TestAccPdfLayout::chipsWrapAtTheWidth_data()
{
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<AccPdfAlign>("gather");
    QTest::newRow("left to right, at the start") << Qt::LeftToRight << AccPdfAlign::start;
    QTest::newRow("right to left, at the start") << Qt::RightToLeft << AccPdfAlign::start;
    // In a right to left context the start is the right edge, so this row alone tells gathering at
    // the left apart from gathering at the start.
    QTest::newRow("right to left, gathered at the left") << Qt::RightToLeft << AccPdfAlign::left;
}

void TestAccPdfLayout::chipsWrapAtTheWidth()
{
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(AccPdfAlign, gather);
    const qreal width = 300;
    const qreal spacing = 4;
    QList<AccPdfElement> chips;
    // The chips differ in a single digit, 0 to 8, and the sums further down use the width of the
    // first chip for all of them, which counts on digits of one width in the bold font.
    for (int i = 0; i < 9; ++i)
        chips << AccPdfText::text(QStringLiteral("Remaining (%1): 1,250 $").arg(i), m_bold)
                     .padding(QMarginsF(8, 0, 0, 0))
                     .tag(QStringLiteral("chip"));
    const AccPdfBlock block
        = AccPdfLayoutEngine::layout(AccPdf::wrap(chips, spacing, 4).mainAlign(gather), width, direction);

    QList<QRectF> boxes;
    for (const AccPdfItem &item : block.items) {
        // The padding puts each chip in a box of its own, which shows up as a group item; the text
        // items inside are passed over so that each chip counts once.
        if (item.kind == AccPdfItem::Kind::group)
            boxes << item.rect;
    }
    QCOMPARE(boxes.size(), 9);
    const qreal chipWidth = boxes.first().width();
    QList<QList<QRectF>> lines;
    for (const QRectF &box : boxes) {
        QVERIFY(box.left() >= -eps && box.right() <= width + eps);
        // A box lying lower than the first box of the current line opens a new line. This relies
        // on the boxes arriving line by line, in the order in which the chips were given.
        if (lines.isEmpty() || box.top() > lines.last().first().top() + eps)
            lines << QList<QRectF>();
        lines.last() << box;
    }
    QVERIFY(lines.size() >= 2);
    const int perLine = int(lines.first().size());
    // As many as fit, and not one more.
    QVERIFY(perLine * chipWidth + (perLine - 1) * spacing <= width + eps);
    // n chips in a line have n - 1 spaces between them, so one chip more adds its own width and
    // one more space. If a chip were 90 wide, three would take 278 and four 372, and a width of
    // 300 would have to give three to a line.
    QVERIFY((perLine + 1) * chipWidth + perLine * spacing > width);
    QVERIFY(lines[1].first().top() >= lines[0].first().bottom() + 4 - eps);
    // The first chip of each line at the start edge (or gathered at the left),
    // the next ones towards the end.
    const QList<QRectF> &first = lines.first();
    // Reads the second chip of the first line, so a change to the chip text or the width has to
    // leave at least two chips there.
    if (direction == Qt::LeftToRight) {
        QCOMPARE(first[0].left(), 0.0);
        QVERIFY(first[1].left() > first[0].right());
    } else {
        QVERIFY(first[1].right() < first[0].left());
        // Looks at each line, as the last may hold fewer chips and so shows best where a line is
        // gathered. Chips run from right to left here, so the last chip of a line is its leftmost
        // one.
        for (const QList<QRectF> &line : lines) {
            if (gather == AccPdfAlign::left)
                QVERIFY(qAbs(line.last().left()) < eps);
            else
                QVERIFY(qAbs(line.first().right() - width) < eps);
        }
    }
}

void TestAccPdfLayout::rowBeginsAtTheStartEdge_data()
{
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::newRow("right to left") << Qt::RightToLeft;
    QTest::newRow("left to right") << Qt::LeftToRight;
}

void TestAccPdfLayout::rowBeginsAtTheStartEdge()
{
    QFETCH(Qt::LayoutDirection, direction);
    // The left and right margins differ, 24 and 30, so that a layout taking one for the other is
    // noticed.
    const AccPdfPageFormat format = AccPdfPageFormat::a4Landscape(QMarginsF(24, 18, 30, 22));
    AccPdfDocument document(format);
    document.setDirection(direction);
    // The same three children are used for both directions, and only the direction of the document
    // decides from which edge they are placed. The gap must keep its 16 points between the two
    // texts either way.
    document.add(AccPdf::row({AccPdfText::text(QStringLiteral("المستودع"), m_bold).tag(QStringLiteral("first")),
                              AccPdf::gap(16), AccPdfText::ltr(QStringLiteral("W-01"), m_regular).tag(QStringLiteral("second"))}));
    const AccPdfLayout layout = document.layout();
    const QRectF first = layout.tagged(0, QStringLiteral("first")).first().rect;
    const QRectF second = layout.tagged(0, QStringLiteral("second")).first().rect;
    if (direction == Qt::RightToLeft) {
        QVERIFY(qAbs(first.right() - (format.size.width() - 30)) < eps);
        QVERIFY(qAbs(second.right() - (first.left() - 16)) < eps);
    } else {
        QVERIFY(qAbs(first.left() - 24) < eps);
        QVERIFY(qAbs(second.left() - (first.right() + 16)) < eps);
    }
    // The text keeps its own direction and alignment in either context.
    QCOMPARE(layout.tagged(0, QStringLiteral("first")).first().direction, Qt::RightToLeft);
}

void TestAccPdfLayout::columnCrossAlignment()
{
    // Gives the box of a short text inside a column 200 wide, so only the alignment and the
    // direction vary between the checks.
    const auto place = [this](AccPdfAlign align, Qt::LayoutDirection direction) {
        const AccPdfElement column
            = AccPdf::column({AccPdfText::ltr(QStringLiteral("2024-05-31"), m_regular)}).crossAlign(align);
        return AccPdfLayoutEngine::layout(column, 200, direction).items.first().rect;
    };
    // Shows that the text box shrinks to its text. A box stretched over all 200 points would begin
    // at 0 and end at 200, and would pass the edge checks below whatever the alignment did.
    const qreal w = place(AccPdfAlign::left, Qt::LeftToRight).width();
    QVERIFY(w > 10 && w < 100);
    QCOMPARE(place(AccPdfAlign::start, Qt::LeftToRight).left(), 0.0);
    QVERIFY(qAbs(place(AccPdfAlign::start, Qt::RightToLeft).right() - 200) < eps);
    // The end edge is opposite to the start edge, so in a right to left context it is the left
    // one.
    QCOMPARE(place(AccPdfAlign::end, Qt::RightToLeft).left(), 0.0);
    QVERIFY(qAbs(place(AccPdfAlign::end, Qt::LeftToRight).right() - 200) < eps);
    QVERIFY(qAbs(place(AccPdfAlign::center, Qt::RightToLeft).center().x() - 100) < eps);
    QCOMPARE(place(AccPdfAlign::stretch, Qt::RightToLeft).width(), 200.0);
}

void TestAccPdfLayout::mirroredTable()
{
    const QList<AccPdfColumn> columns{AccPdfColumn::fixed(22), AccPdfColumn::relative(0.9),
                                      AccPdfColumn::relative(2.0), AccPdfColumn::relative(0.7)};
    const qreal width = 400;
    // Builds a new table on each call, so the mirrored setting of one call does not reach the
    // next. The cells of row 0 are kept by their logical column number, which lets a column be
    // compared with itself in both arrangements.
    const auto cellsOf = [&](bool mirrored, Qt::LayoutDirection direction) {
        AccPdfTable table = numberedTable(1, columns);
        table.setMirrored(mirrored);
        QMap<int, QRectF> cells;
        for (const AccPdfItem &item : AccPdfLayoutEngine::layout(table, width, direction).items) {
            if (item.kind == AccPdfItem::Kind::tableCell && item.row == 0)
                cells.insert(item.column, item.rect);
        }
        return cells;
    };
    const QMap<int, QRectF> ltr = cellsOf(false, Qt::LeftToRight);
    // The context direction does not turn a table around.
    QCOMPARE(cellsOf(false, Qt::RightToLeft), ltr);
    const QMap<int, QRectF> mirrored = cellsOf(true, Qt::LeftToRight);
    // Mirroring reflects a cell about the middle of the table and leaves its width alone: the
    // first column, 0 to 22 in the plain table, has to stand at 378 to 400 in a width of 400.
    for (int c = 0; c < columns.size(); ++c) {
        QVERIFY(qAbs(mirrored[c].left() - (width - ltr[c].right())) < eps);
        QVERIFY(qAbs(mirrored[c].width() - ltr[c].width()) < eps);
    }
    QVERIFY(qAbs(mirrored[0].right() - width) < eps);
}

void TestAccPdfLayout::cellAlignment()
{
    const qreal padding = 4;
    // The first two columns set an alignment for their cells and the third sets none, so there the
    // text decides for itself.
    AccPdfTable table({AccPdfColumn::relative(1, AccPdfAlign::right), AccPdfColumn::relative(1, AccPdfAlign::center),
                       AccPdfColumn::relative(1)});
    table.setCellPadding(padding).setBorder(0.5);
    table.addRow({AccPdfText::text(QStringLiteral("زيت زيتون"), m_regular), AccPdfText::ltr(QStringLiteral("12"), m_regular),
                  AccPdfText::text(QStringLiteral("أرز"), m_regular)});
    table.addRow({AccPdfText::ltr(QStringLiteral("1,234.50"), m_bold), AccPdfText::text(QStringLiteral("كغم"), m_regular),
                  AccPdfText::ltr(QStringLiteral("1,234.50"), m_regular, AccPdfAlign::right)});
    const AccPdfBlock block = AccPdfLayoutEngine::layout(table, 450, Qt::LeftToRight);

    QMap<QPair<int, int>, QRectF> cells;
    QList<AccPdfItem> texts; // row 0 columns 0 to 2, then row 1
    for (const AccPdfItem &item : block.items) {
        if (item.kind == AccPdfItem::Kind::tableCell)
            cells.insert({item.row, item.column}, item.rect);
        if (item.kind == AccPdfItem::Kind::text)
            texts << item;
    }
    // textAt() turns row and column into a list index, three texts to a row, so all six must be
    // there before it is called. The texts also have to arrive row by row.
    QCOMPARE(texts.size(), 6);
    const auto textAt = [&](int row, int column) { return texts.at(row * 3 + column); };
    for (int row = 0; row < 2; ++row) {
        // Right-aligned column: Arabic and digits end at the inner right edge.
        const qreal innerRight = cells[{row, 0}].right() - padding;
        // textRect is the place of the lines themselves, while rect is the box that holds them;
        // alignment is therefore measured on textRect. With 450 points shared by three equal
        // columns, the first inner right edge lies at 146.
        QVERIFY2(qAbs(textAt(row, 0).textRect.right() - innerRight) < 0.05,
                 qPrintable(QStringLiteral("%1 vs %2").arg(textAt(row, 0).textRect.right()).arg(innerRight)));
        // Centred column.
        QVERIFY(qAbs(textAt(row, 1).textRect.center().x() - cells[{row, 1}].center().x()) < 0.05);
        // A column without alignment: the text spans the cell and its own
        // alignment places it (right for Arabic, and as asked).
        QVERIFY(qAbs(textAt(row, 2).textRect.right() - (cells[{row, 2}].right() - padding)) < 0.05);
        // The box of the text is as wide as the cell without its padding, 150 - 8 = 142 points, so
        // the alignment of the text itself has room to act.
        QVERIFY(qAbs(textAt(row, 2).rect.width() - (cells[{row, 2}].width() - 2 * padding)) < eps);
    }
    QCOMPARE(textAt(0, 0).direction, Qt::RightToLeft);
    // Vertically centred by default.
    QVERIFY(qAbs(textAt(1, 0).rect.center().y() - cells[{1, 0}].center().y()) < eps);
}

void TestAccPdfLayout::longTextWraps()
{
    const QString notes = QStringLiteral("Delivered in two parts; the second part arrived late and was checked "
                                         "against the supplier's own list before it was stored.");
    // One short word serves as the ruler: the heights below are counted in multiples of this
    // single line.
    const AccPdfBlock oneLine = AccPdfLayoutEngine::layout(AccPdfText::text(QStringLiteral("x"), m_regular), 120,
                                                           Qt::LeftToRight);
    const AccPdfBlock block = AccPdfLayoutEngine::layout(AccPdfText::text(notes, m_regular), 120, Qt::LeftToRight);
    // Asks for three lines or more, without fixing a number that would depend on the exact widths
    // of the letters.
    QVERIFY(block.height > 3 * oneLine.height - eps);
    QVERIFY(block.items.first().textRect.right() <= 120 + eps);
    // A text never wraps in a box as wide as itself.
    const qreal natural = AccPdfLayoutEngine::preferredWidth(AccPdfText::text(notes, m_regular), 10000, Qt::LeftToRight);
    // Laying the text out at exactly its preferred width is the edge case: a width rounded down by
    // a trifle would push the last word onto a second line. The limit of 10000 used for measuring
    // is there so that nothing wraps at that point.
    const AccPdfBlock exact = AccPdfLayoutEngine::layout(AccPdfText::text(notes, m_regular), natural, Qt::LeftToRight);
    QVERIFY(qAbs(exact.height - oneLine.height) < eps);
    // Line feeds break lines.
    const AccPdfBlock twoLines = AccPdfLayoutEngine::layout(AccPdfText::text(QStringLiteral("a\nb"), m_regular), 300,
                                                            Qt::LeftToRight);
    QVERIFY(qAbs(twoLines.height - 2 * oneLine.height) < eps);
}

namespace {

// What a laid out block shows: each item's place, the place of its lines
// and its text.
QStringList shown(const AccPdfBlock &block)
{
    // Comparing lists of strings lets QCOMPARE report the first entry that differs. The height
    // comes first, then one entry for each item; kind, colour and direction are not part of it.
    QStringList out{QString::number(block.height)};
    for (const AccPdfItem &item : block.items) {
        const auto rect = [](const QRectF &r) {
            // arg() writes a double with six significant digits, so smaller differences go
            // unnoticed: 123.4567 and 123.4571 both become 123.457.
            return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
        };
        out << rect(item.rect) + u' ' + rect(item.textRect) + u' ' + item.text;
    }
    return out;
}

} // namespace

void TestAccPdfLayout::textLaidOutAgain_data()
{
    // The alignment travels as a plain int and is turned back into AccPdfAlign where the test
    // builds its element.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("align");

    const QString notes = QStringLiteral("Delivered in two parts; the second part arrived late and was checked.");
    QTest::newRow("wrapping, left") << notes << int(AccPdfAlign::left);
    QTest::newRow("wrapping, centred") << notes << int(AccPdfAlign::center);
    QTest::newRow("Arabic, right") << QStringLiteral("زيت زيتون بكر ممتاز من المستودع الرئيسي") << int(AccPdfAlign::right);
    // Mixes a bare line feed with a carriage return and line feed, so both kinds of line end pass
    // through the repeated layout.
    QTest::newRow("line feeds") << QStringLiteral("first line\nsecond\r\nthird") << int(AccPdfAlign::end);
}

// A text is shaped once and its lines are kept while a layout holds them: the
// same element laid out again, at its own width, narrower, wider or in a
// document whose header is one element on every page, stands exactly where a
// new element would.
void TestAccPdfLayout::textLaidOutAgain()
{
    QFETCH(QString, text);
    QFETCH(int, align);
    // Makes a new element on each call, which has no earlier layout behind it and so gives the
    // result that the kept element is measured against.
    const auto make = [&] { return AccPdfText::text(text, m_regular, AccPdfAlign(align)); };
    const AccPdfElement kept = make();
    const qreal natural = AccPdfLayoutEngine::preferredWidth(kept, 10000, Qt::LeftToRight);
    QList<AccPdfBlock> held; // the lines of a width stay held while the next ones are made
    // The order matters: the natural width and its third both come back after other widths were
    // used, while their earlier blocks are still held. For a natural width of 240 the sequence is
    // 240, 80, 240, 480, 80. The doubled width leaves spare room, where a wrong alignment would
    // show.
    for (const qreal width : {natural, natural / 3, natural, natural * 2, natural / 3}) {
        held << AccPdfLayoutEngine::layout(kept, width, Qt::RightToLeft);
        QCOMPARE(shown(held.last()), shown(AccPdfLayoutEngine::layout(make(), width, Qt::RightToLeft)));
        // Lays the kept element out a second time at the same width, directly after the first, so
        // that a layout which disturbs what it reuses is caught as well.
        QCOMPARE(shown(AccPdfLayoutEngine::layout(kept, width, Qt::RightToLeft)), shown(held.last()));
    }

    // The header function is the only thing that varies between the two documents; the 120 body
    // lines are the same, so a difference in the result has to come from the header.
    const auto pages = [&](const AccPdfDocument::PagePart &header) {
        AccPdfDocument document;
        document.setHeader(header);
        for (int i = 0; i < 120; ++i)
            document.add(AccPdfText::ltr(QStringLiteral("line %1").arg(i), m_regular));
        return document.layout();
    };
    const AccPdfLayout once = pages([&kept](int, int) { return kept; });
    const AccPdfLayout fresh = pages([&make](int, int) { return make(); });
    // With a single page the shared header would be laid out for one page only, and the comparison
    // would not test its reuse.
    QVERIFY(once.pageCount() > 1);
    QCOMPARE(once.pageCount(), fresh.pageCount());
    for (int page = 0; page < once.pageCount(); ++page) {
        // The texts are compared before the rectangles because the loop below reads b with the
        // indexes of a.
        QCOMPARE(once.texts(page), fresh.texts(page));
        const QList<AccPdfItem> a = once.items(page, AccPdfItem::Kind::text);
        const QList<AccPdfItem> b = fresh.items(page, AccPdfItem::Kind::text);
        for (qsizetype i = 0; i < a.size(); ++i) {
            QCOMPARE(a[i].rect, b[i].rect);
            QCOMPARE(a[i].textRect, b[i].textRect);
        }
    }
}

void TestAccPdfLayout::longTextRunsOnToTheNextPage()
{
    // Notes longer than a page go on between two lines, none lost.
    QStringList lines;
    for (int i = 1; i <= 150; ++i)
        lines << QStringLiteral("Line %1").arg(i);
    AccPdfDocument document(AccPdfPageFormat::a4Portrait(QMarginsF(20, 20, 20, 20)));
    document.add(AccPdfText::text(lines.join(QLatin1Char('\n')), m_regular).tag(QStringLiteral("notes")));
    const AccPdfLayout layout = document.layout();
    QVERIFY(layout.pageCount() >= 2);
    QStringList placed;
    for (int page = 0; page < layout.pageCount(); ++page) {
        for (const AccPdfItem &item : layout.tagged(page, QStringLiteral("notes"))) {
            QVERIFY(item.rect.bottom() <= layout.pages[page].bodyRect.bottom() + eps);
            // Each line comes back as an item of its own. As the 150 texts all differ, the
            // comparison at the end notices a line that is lost, drawn twice or out of order.
            placed << item.text;
        }
    }
    QCOMPARE(placed, lines);
}

void TestAccPdfLayout::boxPaddingFillAndBorder()
{
    const AccPdfElement box = AccPdfText::ltr(QStringLiteral("1,235 IQD"), m_bold)
                                  .padding(QMarginsF(6, 4, 10, 2))
                                  .fill(0xFFF8FAFC)
                                  .border(1.2, 0xFFE5E7EB, AccPdfSide::bottom);
    // The context runs right to left, yet the text has to start 6 points from the left: padding is
    // given for the physical left, top, right and bottom sides and is not mirrored.
    const AccPdfBlock block = AccPdfLayoutEngine::layout(box, 200, Qt::RightToLeft);
    // The items are read by position below: the fill comes first so that it lies under the text,
    // and the border line comes last.
    QCOMPARE(block.items.size(), 3);
    const AccPdfItem &fill = block.items[0];
    const AccPdfItem &text = block.items[1];
    const AccPdfItem &line = block.items[2];
    QCOMPARE(fill.kind, AccPdfItem::Kind::fill);
    QCOMPARE(fill.rect, QRectF(0, 0, 200, block.height));
    QCOMPARE(text.rect.topLeft(), QPointF(6, 4));
    // Only the top and bottom padding, 4 + 2, add to the height of the text; the border of 1.2
    // takes up no room.
    QVERIFY(qAbs(block.height - (text.rect.height() + 6)) < eps);
    QCOMPARE(line.kind, AccPdfItem::Kind::line);
    QCOMPARE(line.colour, QRgb(0xFFE5E7EB));
    // The border is centred on the lower edge of the box, so a line of 1.2 reaches 0.6 points
    // inside and 0.6 outside the block.
    QVERIFY(qAbs(line.rect.center().y() - block.height) < eps);
    QVERIFY(qAbs(line.rect.height() - 1.2) < eps);

    // A fixed width with the content placed at the top right.
    const AccPdfBlock placed = AccPdfLayoutEngine::layout(
        AccPdf::box(AccPdfText::text(QStringLiteral("Systems"), m_bold)).width(138).height(40).align(AccPdfAlign::right),
        300, Qt::LeftToRight);
    QCOMPARE(placed.width, 300.0); // the parent gives the width; width() is what it asks for
    QCOMPARE(AccPdfLayoutEngine::preferredWidth(AccPdf::box(AccPdfText::text(QStringLiteral("Systems"), m_bold)).width(138),
                                                300, Qt::LeftToRight),
             138.0);
    QCOMPARE(placed.height, 40.0);
    // The text is aligned within the 300 points the box was given, not within the 138 it asked
    // for.
    QVERIFY(qAbs(placed.items.first().rect.right() - 300) < eps);
    QCOMPARE(placed.items.first().rect.top(), 0.0);
}

void TestAccPdfLayout::spacerPushesToTheFoot()
{
    // A one-page form: the signatures stand at the foot of the body.
    const AccPdfPageFormat format = AccPdfPageFormat::a4Portrait(QMarginsF(32, 20, 32, 24));
    AccPdfDocument document(format);
    document.add(AccPdfText::text(QStringLiteral("Payment order"), m_bold));
    // The spacer takes up the height the other elements leave free, so whatever is added after it
    // ends at the foot of the body.
    document.add(AccPdf::spacer());
    document.add(AccPdf::row({AccPdfText::text(QStringLiteral("Receiver :"), m_bold, AccPdfAlign::center).expanded(),
                              AccPdf::gap(48),
                              AccPdfText::text(QStringLiteral("Prepared by :"), m_bold, AccPdfAlign::center).expanded()})
                     .tag(QStringLiteral("signatures")));
    const AccPdfLayout layout = document.layout();
    QCOMPARE(layout.pageCount(), 1);
    // The row is the group looked for here, and its bottom must meet the lower margin: 841.89 - 24
    // = 817.89.
    const QRectF signatures = layout.items(0, AccPdfItem::Kind::group).first().rect;
    QVERIFY(qAbs(signatures.bottom() - (format.size.height() - 24)) < eps);
    QCOMPARE(layout.items(0, AccPdfItem::Kind::text).first().rect.top(), 20.0);
    // Side by side, 48 points apart, halves of the width.
    const QList<AccPdfItem> halves = layout.tagged(0, QStringLiteral("signatures"));
    // The tag set on the row is found on the texts inside it, so the first entry is the left half
    // and not the whole row. The content width less the gap of 48, divided by two, gives about
    // 241.6 points.
    QVERIFY(qAbs(halves[0].rect.width() - (format.contentRect().width() - 48) / 2) < eps);
}

void TestAccPdfLayout::keepWithNextAndContinuedPages()
{
    const AccPdfPageFormat format = AccPdfPageFormat::a4Portrait(QMarginsF(20, 20, 20, 20));
    const qreal body = format.contentRect().height();
    const AccPdfElement title = AccPdfText::text(QStringLiteral("Expenses"), m_bold);
    const qreal titleHeight = AccPdfLayoutEngine::layout(title, 100, Qt::LeftToRight).height;

    // A section title does not stay behind alone at the foot of a page.
    AccPdfDocument kept(format);
    // Leaves room for the title and 2 points more. The title would fit by itself, but the gap of 4
    // and the table behind it would not, so keepWithNext() has to move it.
    kept.add(AccPdf::gap(body - titleHeight - 2));
    kept.add(AccPdf::column({title.keepWithNext(), AccPdf::gap(4), numberedTable(2, {AccPdfColumn::relative(1)})}));
    const AccPdfLayout keptLayout = kept.layout();
    QCOMPARE(keptLayout.pageCount(), 2);
    QVERIFY(keptLayout.texts(0).isEmpty());
    QCOMPARE(keptLayout.items(1, AccPdfItem::Kind::text).first().text, QStringLiteral("Expenses"));
    QCOMPARE(keptLayout.items(1, AccPdfItem::Kind::text).first().rect.top(), 20.0);
    // The title must be followed by the heading row of the table on the same page, which means the
    // group moved together and in order.
    QCOMPARE(keptLayout.items(1, AccPdfItem::Kind::tableRow).first().row, -1);

    // A gap that would open a continued page is left out there.
    AccPdfDocument gapped(format);
    // Only 5 points remain on the first page, so the gap of 8 falls on the break. Kept on the
    // second page, it would push the title down to 28; left out, the title stands at the top
    // margin of 20.
    gapped.add(AccPdf::gap(body - 5));
    gapped.add(AccPdf::gap(8));
    gapped.add(title);
    const AccPdfLayout gappedLayout = gapped.layout();
    QCOMPARE(gappedLayout.pageCount(), 2);
    QCOMPARE(gappedLayout.items(1, AccPdfItem::Kind::text).first().rect.top(), 20.0);
}

void TestAccPdfLayout::breakableFrameGoesOnOverTheBreak()
{
    // A framed form whose description runs over the page: the description
    // breaks between its lines beside its label, the frame is closed at the
    // foot of each page and opened at the top of the next, and what follows
    // the frame comes after its last line.
    QStringList lines;
    for (int i = 1; i <= 150; ++i)
        lines << QStringLiteral("Line %1").arg(i);
    const AccPdfPageFormat format = AccPdfPageFormat::a4Portrait(QMarginsF(20, 20, 20, 20));
    const QRectF content = format.contentRect();
    // Thickness shared by the border and the rule. The sorting of lines and the corner checks
    // below depend on it.
    const qreal t = 0.4;
    // The label and the long text stand side by side, and only the text is tagged "lines", so the
    // loop below collects the description without its label.
    const AccPdfElement description =
        AccPdf::row({AccPdfText::ltr(QStringLiteral("Description:"), m_bold), AccPdf::gap(3),
                     AccPdfText::ltr(lines.join(QLatin1Char('\n')), m_regular).tag(QStringLiteral("lines"))})
            .crossAlign(AccPdfAlign::top)
            .padding(6, 5)
            .breakable();
    AccPdfDocument document(format);
    document.add(AccPdf::column({AccPdfText::ltr(QStringLiteral("Amount: 5.00"), m_regular).padding(6, 5),
                                 AccPdf::rule(t), description})
                     .border(t)
                     .breakable()
                     .tag(QStringLiteral("frame")));
    document.add(AccPdfText::ltr(QStringLiteral("Signatures"), m_bold).tag(QStringLiteral("after")));
    const AccPdfLayout layout = document.layout();
    QVERIFY(layout.pageCount() >= 2);

    QStringList placed;
    for (int page = 0; page < layout.pageCount(); ++page) {
        const QRectF body = layout.pages[page].bodyRect;
        QList<AccPdfItem> texts;
        for (const AccPdfItem &item : layout.tagged(page, QStringLiteral("lines"))) {
            QVERIFY(item.rect.bottom() <= body.bottom() + eps);
            placed << item.text;
            texts << item;
        }
        // Each page must carry part of the description; the first and last entries of this list
        // are read further down.
        QVERIFY(!texts.isEmpty());
        // Lines across the width: the top of the frame and its rule on the
        // first page, a line opening it on every later page, a line closing
        // it on every page but the last, the foot under the last line.
        QList<qreal> across;
        // Starting values beyond any place on the page, so the first side line found replaces
        // both. The check that sides is above 0 makes sure they were replaced.
        qreal sideTop = 1e9;
        qreal sideBottom = -1e9;
        int sides = 0;
        for (const AccPdfItem &item : layout.tagged(page, QStringLiteral("frame"))) {
            if (item.kind != AccPdfItem::Kind::line)
                continue;
            // Sorts the lines by shape: one as wide as the content runs across, and one taller
            // than the line thickness is a side. The rule between the amount and the description
            // also spans the full width and is counted among the lines across.
            if (item.rect.width() > content.width() - eps) {
                across << item.rect.center().y();
            } else if (item.rect.height() > t + eps) {
                sideTop = qMin(sideTop, item.rect.top());
                sideBottom = qMax(sideBottom, item.rect.bottom());
                QVERIFY(qAbs(item.rect.center().x() - content.left()) < eps
                        || qAbs(item.rect.center().x() - content.right()) < eps);
                ++sides;
            }
        }
        // The checks below take the first entry as the top line and the last as the foot, so the
        // places must be in order from top to bottom, whatever the order of the items.
        std::sort(across.begin(), across.end());
        QVERIFY(sides > 0);
        const bool first = page == 0;
        const bool last = page == layout.pageCount() - 1;
        QCOMPARE(across.size(), first ? 3 : 2);
        QVERIFY(qAbs(across.first() - body.top()) < eps);
        // At its real corners a side reaches to the outer edge of the line across, half a
        // thickness further. With the body starting at 20, the sides begin at 19.8 on the first
        // page and at 20 on a continued one, where the frame is merely cut. The same holds for the
        // foot, which only the last page really has.
        QVERIFY(qAbs(sideTop - (body.top() - (first ? t / 2 : 0))) < eps);
        const qreal lastLine = texts.last().rect.bottom();
        // The foot of the frame stands under the last line, 5 points of
        // padding below it on the last page, right under it elsewhere.
        QVERIFY2(qAbs(across.last() - (lastLine + (last ? 5 : 0))) < eps,
                 qPrintable(QStringLiteral("%1 %2").arg(across.last()).arg(lastLine)));
        QVERIFY(qAbs(sideBottom - (across.last() + (last ? t / 2 : 0))) < eps);
        // On a continued page the text starts right at the top of the body; the upper padding of 5
        // belongs to the beginning of the frame and is not repeated.
        if (!first)
            QVERIFY(qAbs(texts.first().rect.top() - body.top()) < eps);
    }
    QCOMPARE(placed, lines);

    // The label once, beside the first line; the text after the frame follows
    // the last line.
    const QList<AccPdfItem> firstTexts = layout.items(0, AccPdfItem::Kind::text);
    // The iterator points into firstTexts, so that list has to stay a named variable as long as
    // label is used.
    const auto label = std::find_if(firstTexts.cbegin(), firstTexts.cend(),
                                    [](const AccPdfItem &item) { return item.text == QStringLiteral("Description:"); });
    QVERIFY(label != firstTexts.cend());
    const AccPdfItem firstLine = layout.tagged(0, QStringLiteral("lines")).first();
    QCOMPARE(label->rect.top(), firstLine.rect.top());
    QVERIFY(label->rect.right() < firstLine.rect.left());
    QCOMPARE(layout.texts(0).count(QStringLiteral("Description:")), 1);
    const int lastPage = layout.pageCount() - 1;
    // The text behind the frame must wait for the frame to end, so it is looked for on the last
    // page and below the last line of the description.
    QCOMPARE(layout.tagged(lastPage, QStringLiteral("after")).size(), 1);
    QVERIFY(layout.tagged(lastPage, QStringLiteral("after")).first().rect.top()
            > layout.tagged(lastPage, QStringLiteral("lines")).last().rect.bottom());

    // Without breakable() the same frame is one block: it moves whole and
    // runs over the page.
    AccPdfDocument whole(format);
    whole.add(AccPdf::column({AccPdfText::ltr(lines.join(QLatin1Char('\n')), m_regular).padding(6, 5)}).border(t));
    // The same 150 lines filled two pages or more above, so a count of 1 shows that the block was
    // not divided.
    QCOMPARE(whole.layout().pageCount(), 1);
}

void TestAccPdfLayout::breakableFrameKeepsItsLeastHeight()
{
    // A short description still takes its least height; a long one is as
    // high as its lines and padding; both stand as one block would.
    const AccPdfElement shortFrame = AccPdfText::ltr(QStringLiteral("One\nTwo"), m_regular)
                                         .padding(6, 5)
                                         .minHeight(52)
                                         .border(0.4)
                                         .breakable();
    AccPdfDocument document(AccPdfPageFormat::a4Portrait(QMarginsF(20, 20, 20, 20)));
    document.add(shortFrame.tag(QStringLiteral("short")));
    document.add(AccPdfText::ltr(QStringLiteral("Next"), m_regular).tag(QStringLiteral("next")));
    const AccPdfLayout layout = document.layout();
    const qreal top = layout.pages[0].bodyRect.top();
    // The least height of 52 covers the padding as well, and the border adds nothing to it, so the
    // next text starts exactly 52 points below the top of the body.
    QCOMPARE(layout.tagged(0, QStringLiteral("next")).first().rect.top(), top + 52);
    QCOMPARE(layout.texts(0), (QStringList{QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Next")}));
    // The spare height stays below the text: the first line keeps its place at the left margin
    // plus padding, 20 + 6 = 26, and 5 points under the top.
    QCOMPARE(layout.items(0, AccPdfItem::Kind::text).first().rect.topLeft(), QPointF(26, top + 5));

    // Lays out the same element directly in the engine, with no page around it, to show that both
    // ways agree on the height.
    const AccPdfBlock block = AccPdfLayoutEngine::layout(shortFrame, 300, Qt::LeftToRight);
    QCOMPARE(block.height, 52.0);
}

// Supplies main(), which creates the application object before the test object. The moc file has
// to be included here because the class with Q_OBJECT is declared in a source file and not in a
// header.
QTEST_MAIN(TestAccPdfLayout)
#include "tst_acc_pdf_layout.moc"
