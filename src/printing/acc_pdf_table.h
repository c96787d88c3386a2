#pragma once

#include "printing/acc_pdf_element.h"

#include <QList>
#include <QMarginsF>
#include <QStringList>

#include <optional>

// A column of an AccPdfTable: a fixed width in points, or a relative width
// that shares what the fixed columns leave by its factor; and where the cells
// of the column place their content (unset: stretched across the cell, so a
// text follows its own alignment).
struct AccPdfColumn
{
    qreal fixedWidth = 0;
    qreal flex = 1;
    std::optional<AccPdfAlign> align;
    // A fixed width that grows to hold the heading on one line.
    bool fitsHeading = false;

    static AccPdfColumn fixed(qreal points, std::optional<AccPdfAlign> align = std::nullopt)
    {
        return AccPdfColumn{points, 0, align};
    }
    // A fixed width, wider where the heading needs it: a narrow number
    // column whose heading is "#" in one language and a word in another
    // («ردیف»), which would otherwise break inside the word.
    static AccPdfColumn fitted(qreal points, std::optional<AccPdfAlign> align = std::nullopt)
    {
        return AccPdfColumn{points, 0, align, true};
    }
    static AccPdfColumn relative(qreal flex, std::optional<AccPdfAlign> align = std::nullopt)
    {
        return AccPdfColumn{0, flex, align};
    }
};

// One cell: its content and what it changes of the table's defaults.
struct AccPdfCell
{
    AccPdfElement content;
    std::optional<AccPdfAlign> align;
    std::optional<AccPdfAlign> verticalAlign;
    std::optional<QRgb> fill;
    std::optional<QMarginsF> padding;

    AccPdfCell() = default;
    AccPdfCell(AccPdfElement content) : content(std::move(content)) {} // NOLINT: a cell is its content

    AccPdfCell withAlign(AccPdfAlign horizontal) const
    {
        AccPdfCell copy = *this;
        copy.align = horizontal;
        return copy;
    }
    AccPdfCell withFill(QRgb colour) const
    {
        AccPdfCell copy = *this;
        copy.fill = colour;
        return copy;
    }
    AccPdfCell withPadding(const QMarginsF &margins) const
    {
        AccPdfCell copy = *this;
        copy.padding = margins;
        return copy;
    }
};

// A table of a document. It fills the width it is given; its columns stand
// from the left edge in the order given, in every language and direction,
// unless the table is mirrored (the first column then stands at the right
// edge). In the body of a document a table breaks between rows only: a row is
// never split, and the heading row stands at the top of the table, always on
// the page of the first row; once only, unless the table repeats it at the
// top of every page it goes on to (setHeaderOnEveryPage), so that each page
// holds a block of the table under its own heading. setRowsKeptAtBreak(2)
// leaves at least two rows on each side of a break: no row stands alone at
// the foot of a page or at the top of the next.
//
//   AccPdfTable table({AccPdfColumn::fixed(22, AccPdfAlign::center),
//                      AccPdfColumn::relative(0.9, AccPdfAlign::center),
//                      AccPdfColumn::relative(2.0, AccPdfAlign::right)});
//   table.setBorder(0.4).setHeaderFill(0xFFE8E8E8).setHeaderPadding(4, 5).setCellPadding(4);
//   table.setHeader({labels.colNo(), labels.colSku(), labels.colName()}, bold8);
//   for (...)
//       table.addRow({AccPdfText::ltr(number, regular8), AccPdfText::ltr(sku, regular8),
//                     AccPdfText::text(name, regular8)});
//   document.add(table);
//
// Cells: the content is placed inside the cell's padding by the cell's (else
// the column's) alignment, and vertically by the cell's (else the table's)
// vertical alignment, centre by default. Heading cells are centred unless the
// cell says otherwise. A cell missing at the end of a row is empty.
class AccPdfTable
{
public:
    explicit AccPdfTable(QList<AccPdfColumn> columns);

    // Lines around every cell and around the table, centred on the edges.
    AccPdfTable &setBorder(qreal width, QRgb colour = 0xFF000000);
    AccPdfTable &setCellPadding(qreal all);
    AccPdfTable &setCellPadding(qreal horizontal, qreal vertical);
    AccPdfTable &setCellPadding(const QMarginsF &margins);
    AccPdfTable &setHeaderPadding(qreal horizontal, qreal vertical);
    AccPdfTable &setHeaderPadding(const QMarginsF &margins);
    AccPdfTable &setHeaderFill(QRgb colour);
    AccPdfTable &setVerticalAlign(AccPdfAlign align);
    // The first column at the right edge and the others to its left.
    AccPdfTable &setMirrored(bool mirrored = true);
    AccPdfTable &setTag(const QString &name);
    // The heading row again at the top of each page the table goes on to.
    AccPdfTable &setHeaderOnEveryPage(bool repeat = true);
    // A page break leaves at least `rows` body rows on either side of it (a
    // table of fewer than twice as many rows moves whole).
    AccPdfTable &setRowsKeptAtBreak(int rows);

    AccPdfTable &setHeader(const QList<AccPdfCell> &cells);
    // Heading cells of `titles`, each AccPdfText::text(title, style, centre).
    AccPdfTable &setHeader(const QStringList &titles, const AccPdfStyle &style);
    // A row; `fill` is the background of its cells (a cell's own fill wins).
    AccPdfTable &addRow(const QList<AccPdfCell> &cells, std::optional<QRgb> fill = std::nullopt);

    operator AccPdfElement() const; // NOLINT: a table is an element of the document
    AccPdfElement element() const { return *this; }

    struct Row
    {
        QList<AccPdfCell> cells;
        std::optional<QRgb> fill;
    };

    const QList<AccPdfColumn> &columns() const { return m_columns; }
    const std::optional<Row> &header() const { return m_header; }
    const QList<Row> &rows() const { return m_rows; }
    qreal borderWidth() const { return m_borderWidth; }
    QRgb borderColour() const { return m_borderColour; }
    QMarginsF cellPadding() const { return m_cellPadding; }
    QMarginsF headerPadding() const { return m_headerPadding; }
    std::optional<QRgb> headerFill() const { return m_headerFill; }
    AccPdfAlign verticalAlign() const { return m_verticalAlign; }
    bool isMirrored() const { return m_mirrored; }
    QString tagName() const { return m_tag; }
    bool headerOnEveryPage() const { return m_headerOnEveryPage; }
    int rowsKeptAtBreak() const { return m_rowsKeptAtBreak; }

private:
    QList<AccPdfColumn> m_columns;
    std::optional<Row> m_header;
    QList<Row> m_rows;
    qreal m_borderWidth = 0;
    QRgb m_borderColour = 0xFF000000;
    QMarginsF m_cellPadding;
    QMarginsF m_headerPadding;
    bool m_headerPaddingSet = false;
    std::optional<QRgb> m_headerFill;
    AccPdfAlign m_verticalAlign = AccPdfAlign::center;
    bool m_mirrored = false;
    bool m_headerOnEveryPage = false;
    int m_rowsKeptAtBreak = 1;
    QString m_tag;
};
