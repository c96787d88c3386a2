/*
 * Gathers the columns, heading, rows and look of a table; nothing is measured or drawn here. The
 * setters change the table in place and return it, so that calls can be chained, and the shorter
 * forms of the padding and heading setters end in the fullest one. The conversion to an element
 * puts a copy of the table in a node.
 */
#include "printing/acc_pdf_table.h"

#include "printing/acc_pdf_node.h"
#include "printing/acc_pdf_text.h"

AccPdfTable::AccPdfTable(QList<AccPdfColumn> columns) : m_columns(std::move(columns)) {}

AccPdfTable &AccPdfTable::setBorder(qreal width, QRgb colour)
{
    m_borderWidth = qMax<qreal>(0, width);
    m_borderColour = colour;
    return *this;
}

AccPdfTable &AccPdfTable::setCellPadding(qreal all)
{
    return setCellPadding(QMarginsF(all, all, all, all));
}

AccPdfTable &AccPdfTable::setCellPadding(qreal horizontal, qreal vertical)
{
    return setCellPadding(QMarginsF(horizontal, vertical, horizontal, vertical));
}

AccPdfTable &AccPdfTable::setCellPadding(const QMarginsF &margins)
{
    m_cellPadding = margins;
    // The heading follows the cell padding until it is given its own, so setHeaderPadding(4, 5)
    // and setCellPadding(4) give the same table in either order.
    if (!m_headerPaddingSet)
        m_headerPadding = margins;
    return *this;
}

AccPdfTable &AccPdfTable::setHeaderPadding(qreal horizontal, qreal vertical)
{
    return setHeaderPadding(QMarginsF(horizontal, vertical, horizontal, vertical));
}

AccPdfTable &AccPdfTable::setHeaderPadding(const QMarginsF &margins)
{
    m_headerPadding = margins;
    m_headerPaddingSet = true;
    return *this;
}

AccPdfTable &AccPdfTable::setHeaderFill(QRgb colour)
{
    m_headerFill = colour;
    return *this;
}

AccPdfTable &AccPdfTable::setVerticalAlign(AccPdfAlign align)
{
    m_verticalAlign = align;
    return *this;
}

AccPdfTable &AccPdfTable::setMirrored(bool mirrored)
{
    m_mirrored = mirrored;
    return *this;
}

AccPdfTable &AccPdfTable::setTag(const QString &name)
{
    m_tag = name;
    return *this;
}

AccPdfTable &AccPdfTable::setHeaderOnEveryPage(bool repeat)
{
    m_headerOnEveryPage = repeat;
    return *this;
}

AccPdfTable &AccPdfTable::setRowsKeptAtBreak(int rows)
{
    // At least one row is kept: zero and negative counts become 1, the default.
    m_rowsKeptAtBreak = qMax(1, rows);
    return *this;
}

AccPdfTable &AccPdfTable::setHeader(const QList<AccPdfCell> &cells)
{
    m_header = Row{cells, std::nullopt};
    return *this;
}

AccPdfTable &AccPdfTable::setHeader(const QStringList &titles, const AccPdfStyle &style)
{
    QList<AccPdfCell> cells;
    for (const QString &title : titles)
        cells << AccPdfCell(AccPdfText::text(title, style, AccPdfAlign::center));
    return setHeader(cells);
}

AccPdfTable &AccPdfTable::addRow(const QList<AccPdfCell> &cells, std::optional<QRgb> fill)
{
    m_rows << Row{cells, fill};
    return *this;
}

AccPdfTable::operator AccPdfElement() const
{
    auto node = std::make_shared<AccPdfNode>();
    node->kind = AccPdfElement::Kind::table;
    // A const copy: rows added to the table later do not reach an element already made.
    node->table = std::make_shared<const AccPdfTable>(*this);
    return AccPdfElement(std::move(node));
}
