#pragma once

#include "printing/acc_pdf_element.h"
#include "printing/acc_pdf_page_format.h"
#include "printing/acc_pdf_style.h"

#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <memory>

class AccPdfShapedText;
class QPainter;

// One thing placed on a laid out page. Positions are points from the page's
// top left corner.
struct AccPdfItem
{
    enum class Kind : quint8 {
        text, // a text; painted
        fill, // a background; painted
        line, // a rule, border or grid line: `rect` is the line itself; painted
        group, // the box of a tagged element (not painted)
        tableRow, // a row of a table; `row` tells which (not painted)
        tableCell, // a cell of a table; `row` and `column` tell which (not painted)
    };

    Kind kind = Kind::text;
    QRectF rect;
    // Texts: where the lines stand (inside `rect`: from where the alignment
    // puts them, their advance wide), the text as printed, its style,
    // direction and alignment. A text in the body that runs over a page
    // break gives one item per line, each with its line's text.
    QRectF textRect;
    QString text;
    AccPdfStyle style;
    Qt::LayoutDirection direction = Qt::LeftToRight;
    AccPdfAlign align = AccPdfAlign::left;
    // Fills and lines.
    QRgb colour = 0xFF000000;
    // Table rows and cells: the body row from 0 in the order added, -1 for
    // the heading row; the column from 0 in the order given.
    int row = -1;
    int column = -1;
    // The tags of the elements the item lies in, innermost first; the
    // document adds "header" and "footer" to the items of those parts.
    QStringList tags;

    std::shared_ptr<const AccPdfShapedText> shaped;
    int firstLine = 0;
    int lineCount = -1; // all

    bool isTagged(const QString &tag) const { return tags.contains(tag); }
};

struct AccPdfPage
{
    QList<AccPdfItem> items;
    QRectF headerRect;
    QRectF bodyRect;
    QRectF footerRect;
};

// A document laid out on its pages: what AccPdfDocument::layout() gives and
// toPdf() paints. Tests read positions from it.
class AccPdfLayout
{
public:
    AccPdfPageFormat format;
    QList<AccPdfPage> pages;

    int pageCount() const { return int(pages.size()); }
    // The items of a page of a kind, or carrying a tag.
    QList<AccPdfItem> items(int page, AccPdfItem::Kind kind) const;
    QList<AccPdfItem> tagged(int page, const QString &tag) const;
    // The texts of a page in the order they were placed.
    QStringList texts(int page) const;

    // Paints a page; the painter's coordinates are points.
    void paintPage(QPainter *painter, int page) const;
};
