#pragma once

#include "printing/acc_pdf_element.h"
#include "printing/acc_pdf_shaped_text.h"
#include "printing/acc_pdf_table.h"

#include <memory>
#include <optional>

// What an AccPdfElement holds. Read by the layout; made only through
// AccPdfElement, AccPdf, AccPdfText and AccPdfTable.
struct AccPdfNode
{
    using Kind = AccPdfElement::Kind;
    Kind kind = Kind::empty;

    // text
    QString text;
    AccPdfStyle style;
    AccPdfAlign textAlign = AccPdfAlign::left;
    Qt::LayoutDirection textDirection = Qt::LeftToRight;
    // The text shaped and measured once, and the lines last made of it while
    // a layout holds them (a text laid out again at the same width, a page
    // header on every page, takes the same lines).
    mutable std::shared_ptr<AccPdfShapedText::Measured> measured;
    mutable std::weak_ptr<const AccPdfShapedText> lines;

    // gap (its size), rule and vertical rule (thickness, colour, band)
    qreal amount = 0;
    qreal band = 0;
    QRgb colour = 0xFF000000;

    // row, column, wrap
    QList<AccPdfElement> children;
    qreal spacing = 0;
    qreal runSpacing = 0;
    AccPdfAlign mainAlign = AccPdfAlign::start;
    AccPdfAlign crossAlign = AccPdfAlign::center;

    // table
    std::shared_ptr<const AccPdfTable> table;

    // every kind
    qreal flex = 0;
    bool keepWithNext = false;
    bool breakable = false;
    QString tag;
    std::optional<Qt::LayoutDirection> direction;
    QMarginsF padding;
    std::optional<QRgb> fill;
    AccPdfBorder border;
    std::optional<qreal> width;
    std::optional<qreal> height;
    qreal minHeight = 0;
    std::optional<AccPdfAlign> alignH;
    std::optional<AccPdfAlign> alignV;

    // True when the element is more than its content: a box of its own that
    // the body of a document cannot split between pages.
    bool isBoxed() const
    {
        return !padding.isNull() || fill || border.width > 0 || width || height || minHeight > 0 || alignH || alignV;
    }
    // True when the box is no more than padding, a border and a least
    // height: a frame that a breakable() element may break across pages.
    bool isFrame() const { return isBoxed() && !fill && !width && !height && !alignH && !alignV; }
};
