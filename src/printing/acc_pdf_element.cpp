/*
 * Builds the immutable tree that a printed document is described with. An element is a handle on a
 * shared const node: the makers fill a new node, and the modifiers copy the node, change the copy
 * and return a new element. A modifier therefore has no effect unless its result is used. No sizes
 * are computed here; lengths and factors are only stored, most of them raised to zero when
 * negative, for the layout to read through node().
 */
#include "printing/acc_pdf_element.h"

#include "core/acc_text_limits.h"
#include "printing/acc_pdf_node.h"

namespace {

// All empty elements share this one node, so making one allocates nothing after the first.
std::shared_ptr<const AccPdfNode> emptyNode()
{
    static const auto node = std::make_shared<const AccPdfNode>();
    return node;
}

// The common part of row, column and wrap. Alignments keep the node's defaults, which column()
// then changes; a negative spacing becomes 0, so children are never pulled over each other by it.
AccPdfNode container(AccPdfElement::Kind kind, const QList<AccPdfElement> &children, qreal spacing)
{
    AccPdfNode node;
    node.kind = kind;
    node.children = children;
    node.spacing = qMax<qreal>(0, spacing);
    return node;
}

} // namespace

// Never null, so the readers and changed() follow the pointer without a check.
AccPdfElement::AccPdfElement() : m_node(emptyNode()) {}

// The node must not be null. Once it is held here it is only reachable as const.
AccPdfElement::AccPdfElement(std::shared_ptr<const AccPdfNode> node) : m_node(std::move(node)) {}

// Copies this node alone: the children are handles, so the tree below stays shared with the
// original. The kind is copied too, so an empty element stays empty whatever modifier is put on
// it.
AccPdfElement AccPdfElement::changed(const std::function<void(AccPdfNode &)> &change) const
{
    auto node = std::make_shared<AccPdfNode>(*m_node);
    change(*node);
    return AccPdfElement(std::move(node));
}

// text() later returns what was stored here, which can be shorter than the string the caller
// passed.
AccPdfElement AccPdfElement::makeText(const QString &text, const AccPdfStyle &style, AccPdfAlign align,
                                      Qt::LayoutDirection direction)
{
    auto node = std::make_shared<AccPdfNode>();
    node->kind = Kind::text;
    // Every printed text comes through here: one past what a page can hold
    // (a service value of megabytes) is printed cut, not shaped whole.
    node->text = accShownText(text, AccTextKind::note);
    node->style = style;
    node->textAlign = align;
    node->textDirection = direction;
    return AccPdfElement(std::move(node));
}

// Writes the same factor that spacer() sets, so calling it on a spacer replaces the spacer's own.
AccPdfElement AccPdfElement::expanded(qreal flex) const
{
    return changed([flex](AccPdfNode &n) { n.flex = qMax<qreal>(0, flex); });
}

AccPdfElement AccPdfElement::width(qreal points) const
{
    return changed([points](AccPdfNode &n) { n.width = qMax<qreal>(0, points); });
}

AccPdfElement AccPdfElement::height(qreal points) const
{
    return changed([points](AccPdfNode &n) { n.height = qMax<qreal>(0, points); });
}

AccPdfElement AccPdfElement::minHeight(qreal points) const
{
    return changed([points](AccPdfNode &n) { n.minHeight = qMax<qreal>(0, points); });
}

AccPdfElement AccPdfElement::padding(qreal all) const
{
    return padding(QMarginsF(all, all, all, all));
}

// padding(8, 2) gives left 8, top 2, right 8 and bottom 2.
AccPdfElement AccPdfElement::padding(qreal horizontal, qreal vertical) const
{
    return padding(QMarginsF(horizontal, vertical, horizontal, vertical));
}

// Replaces the earlier padding as a whole: padding(4).padding(8, 2) leaves 2 at the top, not 6.
AccPdfElement AccPdfElement::padding(const QMarginsF &margins) const
{
    return changed([margins](AccPdfNode &n) { n.padding = margins; });
}

AccPdfElement AccPdfElement::fill(QRgb colour) const
{
    return changed([colour](AccPdfNode &n) { n.fill = colour; });
}

// An element has one border, so a second call replaces width, colour and sides together. Lines of
// different widths need a box() around the element, each with its own border.
AccPdfElement AccPdfElement::border(qreal width, QRgb colour, AccPdfSides sides) const
{
    return changed([=](AccPdfNode &n) { n.border = AccPdfBorder{qMax<qreal>(0, width), colour, sides}; });
}

// Sets both axes every time: align(center) after an earlier vertical choice puts the content back
// at the top.
AccPdfElement AccPdfElement::align(AccPdfAlign horizontal, AccPdfAlign vertical) const
{
    return changed([=](AccPdfNode &n) {
        n.alignH = horizontal;
        n.alignV = vertical;
    });
}

// The direction for the context only; a text's own textDirection is a separate field and stays.
AccPdfElement AccPdfElement::direction(Qt::LayoutDirection direction) const
{
    return changed([direction](AccPdfNode &n) { n.direction = direction; });
}

AccPdfElement AccPdfElement::mainAlign(AccPdfAlign align) const
{
    return changed([align](AccPdfNode &n) { n.mainAlign = align; });
}

AccPdfElement AccPdfElement::crossAlign(AccPdfAlign align) const
{
    return changed([align](AccPdfNode &n) { n.crossAlign = align; });
}

// No modifier takes this back; use the element from before the call where it is not wanted.
AccPdfElement AccPdfElement::keepWithNext() const
{
    return changed([](AccPdfNode &n) { n.keepWithNext = true; });
}

AccPdfElement AccPdfElement::breakable() const
{
    return changed([](AccPdfNode &n) { n.breakable = true; });
}

// Holds one name, and a later call replaces it.
AccPdfElement AccPdfElement::tag(const QString &name) const
{
    return changed([name](AccPdfNode &n) { n.tag = name; });
}

AccPdfElement::Kind AccPdfElement::kind() const
{
    return m_node->kind;
}

QString AccPdfElement::text() const
{
    return m_node->text;
}

AccPdfStyle AccPdfElement::style() const
{
    return m_node->style;
}

AccPdfAlign AccPdfElement::textAlign() const
{
    return m_node->textAlign;
}

Qt::LayoutDirection AccPdfElement::textDirection() const
{
    return m_node->textDirection;
}

// A copy of the list: changing it leaves the element as it was.
QList<AccPdfElement> AccPdfElement::children() const
{
    return m_node->children;
}

AccPdfAlign AccPdfElement::mainAlignment() const
{
    return m_node->mainAlign;
}

AccPdfAlign AccPdfElement::crossAlignment() const
{
    return m_node->crossAlign;
}

AccPdfElement AccPdf::row(const QList<AccPdfElement> &children, qreal spacing)
{
    return AccPdfElement(std::make_shared<AccPdfNode>(container(AccPdfElement::Kind::row, children, spacing)));
}

// Stretch is set here because the shared default is not meant for columns; crossAlign() on the
// result still overrides it.
AccPdfElement AccPdf::column(const QList<AccPdfElement> &children, qreal spacing)
{
    AccPdfNode node = container(AccPdfElement::Kind::column, children, spacing);
    node.crossAlign = AccPdfAlign::stretch;
    return AccPdfElement(std::make_shared<AccPdfNode>(std::move(node)));
}

AccPdfElement AccPdf::wrap(const QList<AccPdfElement> &children, qreal spacing, qreal runSpacing)
{
    AccPdfNode node = container(AccPdfElement::Kind::wrap, children, spacing);
    node.runSpacing = qMax<qreal>(0, runSpacing);
    return AccPdfElement(std::make_shared<AccPdfNode>(std::move(node)));
}

AccPdfElement AccPdf::gap(qreal points)
{
    auto node = std::make_shared<AccPdfNode>();
    node->kind = AccPdfElement::Kind::gap;
    node->amount = qMax<qreal>(0, points);
    return AccPdfElement(std::move(node));
}

// A factor of 0 makes a spacer that gets no share of the room left on a page.
AccPdfElement AccPdf::spacer(qreal flex)
{
    auto node = std::make_shared<AccPdfNode>();
    node->kind = AccPdfElement::Kind::spacer;
    node->flex = qMax<qreal>(0, flex);
    return AccPdfElement(std::move(node));
}

// The band is never thinner than the line: a thickness of 0.5 with band 16 keeps 16, and with the
// default band of 0 it becomes 0.5.
AccPdfElement AccPdf::rule(qreal thickness, QRgb colour, qreal band)
{
    auto node = std::make_shared<AccPdfNode>();
    node->kind = AccPdfElement::Kind::rule;
    node->amount = qMax<qreal>(0, thickness);
    node->band = qMax(node->amount, band);
    node->colour = colour;
    return AccPdfElement(std::move(node));
}

AccPdfElement AccPdf::verticalRule(qreal thickness, QRgb colour)
{
    auto node = std::make_shared<AccPdfNode>();
    node->kind = AccPdfElement::Kind::verticalRule;
    node->amount = qMax<qreal>(0, thickness);
    node->colour = colour;
    return AccPdfElement(std::move(node));
}

// As modifiers replace each other, this is also how an element gets a second padding or border. A
// box around an empty child is a column, so isEmpty() is false for it.
AccPdfElement AccPdf::box(const AccPdfElement &child)
{
    // A column of one child is a box that any modifier can be put on without
    // changing the child itself.
    return column({child});
}
