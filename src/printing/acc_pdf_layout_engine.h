#pragma once

#include "printing/acc_pdf_element.h"
#include "printing/acc_pdf_layout.h"

#include <QList>
#include <QPointF>
#include <QString>

#include <optional>

// A laid out element: its size and its items, placed from its top left.
struct AccPdfBlock
{
    qreal width = 0;
    qreal height = 0;
    QList<AccPdfItem> items;
};

// A horizontal strip of a laid out element, the unit the body of a document
// is broken into pages by: a table gives one per row (the heading row kept
// with the first), a wrapping row and a text one per line, a plain column the
// strips of its children, a breakable() frame or row the strips of its
// content; anything else is one strip. Items are placed from the strip's
// top and from the left of the width it was laid out in.
//
// Strips inside a breakable frame carry the lines that close the frame when
// a page ends after them (`closing`, drawn along the strip's foot) and open
// it again when a page begins with them (`opening`, along its top). The rows
// of a table that repeats its heading carry that row as their opening, which
// takes `openingHeight` above the strip when a page begins with it.
struct AccPdfSlice
{
    enum class Type : quint8 { content, gap, spacer };
    Type type = Type::content;
    qreal height = 0;
    qreal flex = 0; // spacers
    qreal openingHeight = 0;
    bool keepWithNext = false;
    QList<AccPdfItem> items;
    QList<AccPdfItem> closing;
    QList<AccPdfItem> opening;
};

// How elements are measured and placed (the rules are documented with
// AccPdfElement). Used by AccPdfDocument.
class AccPdfLayoutEngine
{
public:
    // The width the element takes when it may take up to `maxWidth`.
    static qreal preferredWidth(const AccPdfElement &element, qreal maxWidth, Qt::LayoutDirection context);
    // The element laid out `width` wide, `height` high when given, else as
    // high as it needs.
    static AccPdfBlock layout(const AccPdfElement &element, qreal width, Qt::LayoutDirection context,
                              std::optional<qreal> height = std::nullopt);
    // The element laid out `width` wide, as strips.
    static QList<AccPdfSlice> slices(const AccPdfElement &element, qreal width, Qt::LayoutDirection context);

    // `items` moved by `by`, after those of `to`. Items handed over
    // (std::move) are moved there rather than copied: a laid out document
    // holds tens of thousands of them.
    static void appendMoved(QList<AccPdfItem> &to, QList<AccPdfItem> items, QPointF by);
    // `tag` added to the tags of every item.
    static void addTag(QList<AccPdfItem> &items, const QString &tag);
};
