#pragma once

#include "printing/acc_pdf_style.h"

#include <QFlags>
#include <QList>
#include <QMarginsF>
#include <QRgb>
#include <QString>

#include <functional>
#include <memory>

// The elements a printed document is described with. A printer builds a tree of
// elements, hands it to AccPdfDocument and never computes a position itself:
//
//   AccPdf::column({
//       AccPdf::row({
//           AccPdf::column({AccPdfText::text(brand, bold10), AccPdf::gap(4), AccPdfText::text(title, bold12)})
//               .crossAlign(AccPdfAlign::start)
//               .expanded(),
//           AccPdf::column({AccPdfText::ltr(printedAt, regular7),
//                           AccPdfText::labelValueInline(labels.metaUser(), regular7, user)})
//               .crossAlign(AccPdfAlign::end),
//       }).crossAlign(AccPdfAlign::top),
//       AccPdf::gap(6),
//       AccPdfText::text(filterLine, regular7),
//       AccPdf::rule(0.5, 0xFF000000, 16),
//   });
//
// Units are points (1/72 inch); colours are 0xAARRGGBB. Texts are made by
// AccPdfText only (it applies the text rules); tables by AccPdfTable.
//
// Sizing. Every element is given a width by its parent and takes the height
// it needs:
// - a text is as wide as its longest line and wraps at word boundaries when
//   given less; a row without flexible children is as wide as its children;
//   a column is as wide as its widest child; rules, wrapping rows and tables
//   fill the width they are given;
// - in a row, children take their own width in order and flexible children
//   (expanded(), spacer()) share what is left by their factors; the row is as
//   high as its highest child;
// - in a column, children are stacked; a stretched column (the default) gives
//   each child its whole width; flexible children share the height only when
//   the column's height is fixed (height(), a row that stretches it). In the
//   body of a document a spacer takes what its page has left instead (see
//   AccPdfDocument).
//
// Direction. Rows, wrapping rows and the start/end alignments follow the
// direction of their context: a row in a right-to-left context begins at the
// right edge. The document sets the context of its header, body and footer;
// direction() sets it for an element and everything inside it. A text keeps
// its own direction (from its script) in every context. Tables ignore the
// context: see AccPdfTable.
//
// Modifiers return a changed copy; elements are immutable and cheap to copy.

// Where content stands on one axis:
// - left, right: fixed sides of the horizontal axis;
// - start, end: on the horizontal axis the reading start and end of the
//   context direction (the right and the left in a right-to-left context);
//   on the vertical axis the top and the bottom;
// - top, bottom: the same as start and end, for the vertical axis;
// - center; stretch: fills the axis (stands at the start where it cannot).
enum class AccPdfAlign : quint8 { start, center, end, left, right, top, bottom, stretch };

// The sides of a box that a border is drawn on.
enum class AccPdfSide : quint8 { left = 1, top = 2, right = 4, bottom = 8 };
Q_DECLARE_FLAGS(AccPdfSides, AccPdfSide)
Q_DECLARE_OPERATORS_FOR_FLAGS(AccPdfSides)
inline constexpr AccPdfSides accPdfAllSides{0xF};

// A line along some sides of a box, centred on the box's edges.
struct AccPdfBorder
{
    qreal width = 0;
    QRgb colour = 0xFF000000;
    AccPdfSides sides = accPdfAllSides;
};

struct AccPdfNode;
class AccPdfText;
class AccPdfTable;

class AccPdfElement
{
public:
    enum class Kind : quint8 { empty, text, gap, spacer, rule, verticalRule, row, column, wrap, table };

    // An empty element: it takes no room and rows and columns skip it, so
    // `condition ? element : AccPdfElement()` leaves nothing behind.
    AccPdfElement();

    // ---- modifiers --------------------------------------------------------
    // Flexible in a row (width) or a column (height): shares the room that is
    // left with the other flexible children, by `flex`.
    AccPdfElement expanded(qreal flex = 1) const;
    // A fixed outer width or height, and a least outer height.
    AccPdfElement width(qreal points) const;
    AccPdfElement height(qreal points) const;
    AccPdfElement minHeight(qreal points) const;
    // Space inside the element's edges, around its content (physical sides).
    AccPdfElement padding(qreal all) const;
    AccPdfElement padding(qreal horizontal, qreal vertical) const;
    AccPdfElement padding(const QMarginsF &margins) const;
    // A background over the whole element, padding included.
    AccPdfElement fill(QRgb colour) const;
    // A line along the element's edges.
    AccPdfElement border(qreal width, QRgb colour = 0xFF000000, AccPdfSides sides = accPdfAllSides) const;
    // Places the content inside the element when the element is larger than
    // its content (a fixed width or height, a stretched parent): by default
    // the content is stretched across and stands at the top.
    AccPdfElement align(AccPdfAlign horizontal, AccPdfAlign vertical = AccPdfAlign::top) const;
    // The direction of the element's context and everything inside it.
    AccPdfElement direction(Qt::LayoutDirection direction) const;
    // Rows, columns and wrapping rows: where the children stand along the
    // main axis when there is room left over (default start), and across it
    // (rows and wrapping rows default to center, columns to stretch).
    AccPdfElement mainAlign(AccPdfAlign align) const;
    AccPdfElement crossAlign(AccPdfAlign align) const;
    // In the body of a document: never the last thing on a page while what
    // follows it moves to the next page (a section title before its table).
    AccPdfElement keepWithNext() const;
    // In the body of a document: may go on over a page break where it would
    // otherwise move whole to the next page (see AccPdfDocument). A box
    // (padding, border and least height only) breaks where its content
    // breaks, its border closed at the foot of the page and opened again at
    // the top of the next; a row breaks between the strips of its tallest
    // child, its other children standing beside the first strip. Anywhere
    // else, and outside a document's body, it changes nothing.
    AccPdfElement breakable() const;
    // A name that the laid out items of this element carry (AccPdfItem::tags),
    // so that tests can find them.
    AccPdfElement tag(const QString &name) const;

    // ---- reading ----------------------------------------------------------
    Kind kind() const;
    bool isEmpty() const { return kind() == Kind::empty; }
    // Texts: what is shown, how, where and in which direction.
    QString text() const;
    AccPdfStyle style() const;
    AccPdfAlign textAlign() const;
    Qt::LayoutDirection textDirection() const;
    // Rows, columns and wrapping rows.
    QList<AccPdfElement> children() const;
    AccPdfAlign mainAlignment() const;
    AccPdfAlign crossAlignment() const;

    const AccPdfNode &node() const { return *m_node; }

private:
    friend class AccPdf;
    friend class AccPdfText;
    friend class AccPdfTable;
    explicit AccPdfElement(std::shared_ptr<const AccPdfNode> node);
    AccPdfElement changed(const std::function<void(AccPdfNode &)> &change) const;
    static AccPdfElement makeText(const QString &text, const AccPdfStyle &style, AccPdfAlign align,
                                  Qt::LayoutDirection direction);

    std::shared_ptr<const AccPdfNode> m_node;
};

// The element makers.
class AccPdf
{
public:
    // Children side by side, from the start edge of the context, `spacing`
    // points apart; vertically centred unless crossAlign() says otherwise.
    static AccPdfElement row(const QList<AccPdfElement> &children, qreal spacing = 0);
    // Children one under another, `spacing` points apart, stretched to the
    // column's width unless crossAlign() says otherwise.
    static AccPdfElement column(const QList<AccPdfElement> &children, qreal spacing = 0);
    // Children side by side from the start edge, going on in a new line when
    // the width runs out (summary chips); lines `runSpacing` apart. It fills
    // its width: mainAlign() gathers each line at the start (default), centre
    // or end.
    static AccPdfElement wrap(const QList<AccPdfElement> &children, qreal spacing = 0, qreal runSpacing = 0);
    // A fixed space: a width in a row, a height anywhere else.
    static AccPdfElement gap(qreal points);
    // A flexible space (see expanded()).
    static AccPdfElement spacer(qreal flex = 1);
    // A horizontal line across the width, `thickness` high, in the middle of
    // a band `band` points high (the thickness when smaller).
    static AccPdfElement rule(qreal thickness, QRgb colour = 0xFF000000, qreal band = 0);
    // A vertical line as high as the row it stands in.
    static AccPdfElement verticalRule(qreal thickness, QRgb colour = 0xFF000000);
    // `child` as a box, to be given padding, fill, border, size or align().
    static AccPdfElement box(const AccPdfElement &child);
};
