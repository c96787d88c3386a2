/*
 * Turns a tree of nodes into placed items, either as one block of a given width or as a list of
 * strips that can be parted at page breaks. Preferred widths are worked out first; from them rows,
 * columns, wraps and tables settle the width of their children, and laying those out yields the
 * heights. Each step produces items relative to its own top left corner, and the parent shifts
 * them into place, so coordinates become final only at the outermost caller. Slicing falls back on
 * block layout for nodes that cannot be split. Text measurements and shaped lines are kept on the
 * nodes, which lets the repeated passes over one text share work.
 */
#include "printing/acc_pdf_layout_engine.h"

#include "printing/acc_pdf_node.h"
#include "printing/acc_pdf_shaped_text.h"

#include <algorithm>
#include <numeric>

namespace {

using Kind = AccPdfElement::Kind;
using Direction = Qt::LayoutDirection;

// In points. Sums of fractional widths and heights rarely come out exactly equal, so differences
// below this count as none when lines are filled, heights compared and table edges merged.
constexpr qreal tolerance = 0.001;

bool isRtl(Direction direction)
{
    return direction == Qt::RightToLeft;
}

// The offset of content `free` points narrower than its box, on the
// horizontal axis.
qreal offsetH(AccPdfAlign align, qreal free, Direction direction)
{
    // Content wider than its box leaves a negative remainder; clamped to 0, it then starts at the
    // box's left edge in both directions and runs over on the right.
    free = qMax<qreal>(0, free);
    switch (align) {
    case AccPdfAlign::left:
        return 0;
    case AccPdfAlign::right:
        return free;
    case AccPdfAlign::center:
        return free / 2;
    case AccPdfAlign::end:
    case AccPdfAlign::bottom:
        // `end` is the left side in right-to-left text. With 30 points free, `end` gives 0 there
        // and `start` gives 30; left to right it is the other way round.
        return isRtl(direction) ? 0 : free;
    default: // start, top, stretch
        return isRtl(direction) ? free : 0;
    }
}

// The same on the vertical axis.
qreal offsetV(AccPdfAlign align, qreal free)
{
    free = qMax<qreal>(0, free);
    switch (align) {
    case AccPdfAlign::center:
        return free / 2;
    case AccPdfAlign::end:
    case AccPdfAlign::bottom:
    // The horizontal names count here too: `right` acts as the far end, while `left`, `start`,
    // `top` and `stretch` fall through to 0.
    case AccPdfAlign::right:
        return free;
    default:
        return 0;
    }
}

// Where the first child of a row or a line stands, counted from the start
// edge, when `leftover` points are left.
qreal mainStart(AccPdfAlign align, qreal leftover, Direction direction)
{
    // The result is a distance from the start edge, not an x, so `start` and `end` need no look at
    // the direction but `left` and `right` do. With 40 points left over in a right-to-left row,
    // `left` gives 40: the children begin 40 points in from the right edge.
    leftover = qMax<qreal>(0, leftover);
    switch (align) {
    case AccPdfAlign::end:
    case AccPdfAlign::bottom:
        return leftover;
    case AccPdfAlign::center:
        return leftover / 2;
    case AccPdfAlign::left:
        return isRtl(direction) ? leftover : 0;
    case AccPdfAlign::right:
        return isRtl(direction) ? 0 : leftover;
    default:
        return 0;
    }
}

// The x of a child `width` wide that starts `fromStart` points from the start
// edge of a box `boxWidth` wide.
qreal startToX(qreal fromStart, qreal width, qreal boxWidth, Direction direction)
{
    // In a right-to-left box 200 wide, a child 50 wide that starts 10 from the start edge gets x =
    // 200 - 10 - 50 = 140.
    return isRtl(direction) ? boxWidth - fromStart - width : fromStart;
}

void moveItems(QList<AccPdfItem> &items, QPointF by)
{
    // Nothing to move: a list shared with others (a table's heading repeated
    // on its rows) stays shared.
    if (by.isNull())
        return;
    for (AccPdfItem &item : items) {
        item.rect.translate(by);
        item.textRect.translate(by);
    }
}

void appendMoved(QList<AccPdfItem> &to, QList<AccPdfItem> items, QPointF by)
{
    moveItems(items, by);
    // An empty target without room of its own takes over the whole list instead of copying item by
    // item, which also keeps an unmoved shared list shared. A target that has reserved enough
    // space keeps its buffer and is filled below.
    if (to.isEmpty() && to.capacity() < items.size()) {
        to = std::move(items);
        return;
    }
    // Growing to at least twice the old capacity keeps a long run of small appends from
    // reallocating each time, which reserving the exact size would cause.
    const qsizetype needed = to.size() + items.size();
    if (to.capacity() < needed)
        to.reserve(qMax(needed, 2 * to.capacity()));
    for (AccPdfItem &item : items)
        to.append(std::move(item));
}

void addTag(QList<AccPdfItem> &items, const QString &tag)
{
    if (tag.isEmpty())
        return;
    // Items that shared their tags share them again with the tag added: one
    // list for a whole table rather than one for each of its items.
    QStringList before;
    QStringList after;
    // `before` starts as an empty list, which an untagged first item would match; without this
    // flag that item would be given the equally empty `after` and miss the tag.
    bool first = true;
    for (AccPdfItem &item : items) {
        if (first || item.tags.constData() != before.constData() || item.tags.size() != before.size()) {
            // Holding a copy, not just the address, keeps the old list alive while items are
            // reassigned, so its address cannot be reused by another list and mistaken for it. The
            // new tag goes at the end, which gives innermost first as long as inner nodes are
            // tagged before outer ones.
            before = item.tags;
            after = item.tags;
            after << tag;
            first = false;
        }
        item.tags = after;
    }
}

AccPdfItem shapeItem(AccPdfItem::Kind kind, const QRectF &rect, QRgb colour)
{
    AccPdfItem item;
    item.kind = kind;
    item.rect = rect;
    item.colour = colour;
    return item;
}

// Lines along the sides of `box`, centred on its edges.
void addBorder(QList<AccPdfItem> &items, const QRectF &box, const AccPdfBorder &border)
{
    const qreal t = border.width;
    if (t <= 0)
        return;
    // Half of each line lies outside the box and takes no room in the layout. Lines are longer
    // than their side by one thickness so that the corners are filled: for a box 100 wide with t =
    // 2, the top line runs from x = -1 to 101.
    const auto line = [&](const QRectF &rect) { items << shapeItem(AccPdfItem::Kind::line, rect, border.colour); };
    if (border.sides & AccPdfSide::top)
        line(QRectF(box.left() - t / 2, box.top() - t / 2, box.width() + t, t));
    if (border.sides & AccPdfSide::bottom)
        line(QRectF(box.left() - t / 2, box.bottom() - t / 2, box.width() + t, t));
    if (border.sides & AccPdfSide::left)
        line(QRectF(box.left() - t / 2, box.top() - t / 2, t, box.height() + t));
    if (border.sides & AccPdfSide::right)
        line(QRectF(box.right() - t / 2, box.top() - t / 2, t, box.height() + t));
}

qreal paddingH(const AccPdfNode &n)
{
    return n.padding.left() + n.padding.right();
}

qreal paddingV(const AccPdfNode &n)
{
    return n.padding.top() + n.padding.bottom();
}

bool isVisible(const AccPdfElement &e)
{
    return e.kind() != Kind::empty;
}

bool isSpace(const AccPdfNode &n)
{
    // These two take up room but have no items, so the callers size them on their own instead of
    // laying them out.
    return n.kind == Kind::gap || n.kind == Kind::spacer;
}

// Empty children are dropped here, so no spacing is counted around them. The pointers lead into
// the node tree and must not outlive it.
QList<const AccPdfNode *> visibleChildren(const AccPdfNode &n)
{
    QList<const AccPdfNode *> kids;
    for (const AccPdfElement &child : n.children) {
        if (isVisible(child))
            kids << &child.node();
    }
    return kids;
}

AccPdfShapedText::Measured &measured(const AccPdfNode &n)
{
    // The measurement does not depend on a width, so it is made once per node at first need and
    // serves both the natural width and each later shaping.
    if (!n.measured)
        n.measured = std::make_shared<AccPdfShapedText::Measured>(n.text, n.style, n.textDirection);
    return *n.measured;
}

qreal naturalWidth(const AccPdfNode &n)
{
    return measured(n).naturalWidth();
}

// Declared ahead because containers call back into these for their children.
qreal preferred(const AccPdfNode &n, qreal maxWidth, Direction context);
AccPdfBlock layoutNode(const AccPdfNode &n, qreal width, Direction context, std::optional<qreal> height);
QList<AccPdfSlice> tableSlices(const AccPdfNode &n, qreal width, Direction direction);

// The width a child takes along a row before the flexible ones share the rest.
qreal rowChildWidth(const AccPdfNode &child, qreal maxWidth, Direction direction)
{
    // A gap has no preferred width (corePreferred gives 0 for it), so its amount is read directly.
    // It is not cut down to `maxWidth`, unlike other children.
    if (child.kind == Kind::gap)
        return child.amount;
    return preferred(child, maxWidth, direction);
}

qreal corePreferred(const AccPdfNode &n, qreal maxWidth, Direction direction)
{
    switch (n.kind) {
    case Kind::text:
        return qMin(naturalWidth(n), maxWidth);
    case Kind::verticalRule:
        return qMin(n.amount, maxWidth);
    case Kind::rule:
    // These fill whatever width they are offered, so they have no narrower size of their own.
    case Kind::wrap:
    case Kind::table:
        return maxWidth;
    case Kind::row: {
        const QList<const AccPdfNode *> kids = visibleChildren(n);
        qreal used = 0;
        for (int i = 0; i < kids.size(); ++i) {
            // One flexible child is enough to make the row claim the full width, since that child
            // takes up all the space the others leave.
            if (kids[i]->flex > 0)
                return maxWidth;
            if (i > 0)
                used += n.spacing;
            // Each child is offered only what the earlier ones left. With maxWidth 100, spacing 10
            // and texts 60 and 50 wide, the first takes 60, the second is held to 30, and the row
            // needs 100.
            used += rowChildWidth(*kids[i], qMax<qreal>(0, maxWidth - used), direction);
        }
        return qMin(used, maxWidth);
    }
    case Kind::column: {
        qreal widest = 0;
        for (const AccPdfNode *kid : visibleChildren(n)) {
            // A gap's amount is a height inside a column, so it must not count towards the width.
            if (!isSpace(*kid))
                widest = qMax(widest, preferred(*kid, maxWidth, direction));
        }
        return widest;
    }
    default:
        return 0;
    }
}

qreal preferred(const AccPdfNode &n, qreal maxWidth, Direction context)
{
    maxWidth = qMax<qreal>(0, maxWidth);
    if (n.kind == Kind::empty)
        return 0;
    // A set width is the outer width, padding included, and wins over the content, but never
    // exceeds what is offered.
    if (n.width)
        return qMin(*n.width, maxWidth);
    const Direction direction = n.direction.value_or(context);
    // Padding comes off the offer before the content is asked and goes back on afterwards. With
    // maxWidth 100, padding 5 + 5 and a text 95 wide, the content is held to 90 and the result is
    // 100.
    const qreal core = corePreferred(n, qMax<qreal>(0, maxWidth - paddingH(n)), direction);
    return qMin(maxWidth, core + paddingH(n));
}

std::shared_ptr<const AccPdfShapedText> shape(const AccPdfNode &n, qreal width)
{
    std::shared_ptr<const AccPdfShapedText> lines = n.lines.lock();
    // The node holds its lines weakly: they last only while an item or another caller holds them.
    // A second layout at exactly the same width, such as slicing a row's child that was just laid
    // out as a block, then reuses them; another width shapes the text anew.
    if (!lines || lines->width() != width) {
        lines = std::make_shared<const AccPdfShapedText>(n.text, n.style, n.textAlign, n.textDirection, width,
                                                         measured(n));
        n.lines = lines;
    }
    return lines;
}

AccPdfItem textItem(const AccPdfNode &n, const std::shared_ptr<const AccPdfShapedText> &shaped)
{
    AccPdfItem item;
    item.kind = AccPdfItem::Kind::text;
    item.text = n.text;
    item.style = n.style;
    item.direction = n.textDirection;
    item.align = n.textAlign;
    item.colour = n.style.colour;
    item.shaped = shaped;
    return item;
}

AccPdfBlock layoutText(const AccPdfNode &n, qreal width)
{
    const auto shaped = shape(n, width);
    AccPdfItem item = textItem(n, shaped);
    // The item's rect spans the full width given, whereas textRect covers just where the lines
    // stand. The default line range of the item stands for all lines.
    item.rect = QRectF(0, 0, width, shaped->height());
    item.textRect = shaped->textRect();
    return AccPdfBlock{width, shaped->height(), {item}};
}

// A text of several lines as one strip per line.
QList<AccPdfSlice> textSlices(const AccPdfNode &n, qreal width)
{
    const auto shaped = shape(n, width);
    QList<AccPdfSlice> out;
    for (int i = 0; i < shaped->lineCount(); ++i) {
        const AccPdfShapedText::Line &line = shaped->line(i);
        AccPdfItem item = textItem(n, shaped);
        item.text = line.text;
        item.rect = QRectF(0, 0, width, line.box.height());
        // Line boxes are measured from the top of the whole text; taking off the box's top makes
        // each strip start at 0. The strips share one shaped text, and firstLine with lineCount
        // picks the line that this one draws.
        item.textRect = line.textRect.translated(0, -line.box.top());
        item.firstLine = i;
        item.lineCount = 1;
        AccPdfSlice slice;
        slice.height = line.box.height();
        slice.items << item;
        out << slice;
    }
    return out;
}

// The children of a row with their widths and where each stands, counted
// from the start edge.
struct RowPlan
{
    QList<const AccPdfNode *> kids;
    QList<qreal> widths;
    QList<qreal> fromStart;
};

RowPlan planRow(const AccPdfNode &n, qreal width, Direction direction)
{
    RowPlan plan;
    plan.kids = visibleChildren(n);
    const QList<const AccPdfNode *> &kids = plan.kids;
    const int count = int(kids.size());
    // Spacing between the children is set aside before anything else, so the widths below share
    // only what really remains.
    const qreal spacing = n.spacing * qMax(0, count - 1);
    QList<qreal> &widths = plan.widths;
    widths = QList<qreal>(count, 0);
    qreal flexSum = 0;
    qreal fixedUsed = 0;
    for (int i = 0; i < count; ++i) {
        if (kids[i]->flex > 0) {
            flexSum += kids[i]->flex;
        } else {
            // Children without flex are served in order, each limited to what is still left; in a
            // narrow row the last ones shrink first, down to 0.
            widths[i] = rowChildWidth(*kids[i], qMax<qreal>(0, width - spacing - fixedUsed), direction);
            fixedUsed += widths[i];
        }
    }
    // In a row 300 wide with spacing 20 in all and 80 used by fixed children, 200 is free; flex 1
    // and 3 get 50 and 150. The division is reached only for a child with flex above 0, so flexSum
    // cannot be 0 there.
    const qreal free = qMax<qreal>(0, width - spacing - fixedUsed);
    for (int i = 0; i < count; ++i) {
        if (kids[i]->flex > 0)
            widths[i] = free * kids[i]->flex / flexSum;
    }
    const qreal used = spacing + std::accumulate(widths.cbegin(), widths.cend(), qreal(0));
    // Flexible children use up all the free width, so the main alignment shows only in a row that
    // has none.
    qreal fromStart = mainStart(n.mainAlign, width - used, direction);
    for (int i = 0; i < count; ++i) {
        plan.fromStart << fromStart;
        fromStart += widths[i] + n.spacing;
    }
    return plan;
}

// The children of a row laid out at their widths; spaces are empty.
QList<AccPdfBlock> rowBlocks(const RowPlan &plan, Direction direction)
{
    QList<AccPdfBlock> blocks;
    for (int i = 0; i < plan.kids.size(); ++i) {
        // A space still gets a block, with its width and no height, so that indexes into the
        // blocks match those of the plan.
        if (isSpace(*plan.kids[i]))
            blocks << AccPdfBlock{plan.widths[i], 0, {}};
        else
            blocks << layoutNode(*plan.kids[i], plan.widths[i], direction, std::nullopt);
    }
    return blocks;
}

AccPdfBlock layoutRow(const AccPdfNode &n, qreal width, Direction direction, std::optional<qreal> height)
{
    const RowPlan plan = planRow(n, width, direction);
    const QList<const AccPdfNode *> &kids = plan.kids;
    const QList<qreal> &widths = plan.widths;
    const int count = int(kids.size());
    QList<AccPdfBlock> blocks = rowBlocks(plan, direction);
    qreal rowHeight = 0;
    for (const AccPdfBlock &block : blocks)
        rowHeight = qMax(rowHeight, block.height);
    // A height given from outside replaces the tallest child's, even when it is smaller.
    if (height)
        rowHeight = *height;
    for (int i = 0; i < count; ++i) {
        // The row's height is known only after a first pass, so children that must fill it are
        // laid out again with it. A 12 point text with a fill beside a 30 point column comes back
        // 30 high, its fill covering the full row. A vertical rule needs this whatever the
        // alignment, because without a height its line has no length.
        const bool stretched = (n.crossAlign == AccPdfAlign::stretch && !isSpace(*kids[i]))
                               || kids[i]->kind == Kind::verticalRule;
        if (stretched && qAbs(blocks[i].height - rowHeight) > tolerance)
            blocks[i] = layoutNode(*kids[i], widths[i], direction, rowHeight);
    }

    AccPdfBlock out{width, rowHeight, {}};
    for (int i = 0; i < count; ++i) {
        // The plan keeps the children in the order given; mirroring for right-to-left rows happens
        // only here.
        const qreal x = startToX(plan.fromStart[i], widths[i], width, direction);
        const qreal y = offsetV(n.crossAlign, rowHeight - blocks[i].height);
        // Only the item list is moved out; the block's height stays readable.
        appendMoved(out.items, std::move(blocks[i].items), QPointF(x, y));
    }
    return out;
}

// The width of a child of a column.
qreal columnChildWidth(const AccPdfNode &column, const AccPdfNode &child, qreal width, Direction direction)
{
    if (isSpace(child))
        return width;
    // A stretching column gives its full width to children that have no width of their own; a set
    // width is still respected.
    if (column.crossAlign == AccPdfAlign::stretch && !child.width)
        return width;
    return preferred(child, width, direction);
}

AccPdfBlock layoutColumn(const AccPdfNode &n, qreal width, Direction direction, std::optional<qreal> height)
{
    const QList<const AccPdfNode *> kids = visibleChildren(n);
    const int count = int(kids.size());
    QList<qreal> widths(count, 0);
    QList<AccPdfBlock> blocks(count);
    qreal flexSum = 0;
    qreal fixedHeight = n.spacing * qMax(0, count - 1);
    for (int i = 0; i < count; ++i) {
        const AccPdfNode &kid = *kids[i];
        widths[i] = columnChildWidth(n, kid, width, direction);
        if (kid.kind == Kind::gap)
            blocks[i] = AccPdfBlock{width, kid.amount, {}};
        else if (kid.kind == Kind::spacer)
            blocks[i] = AccPdfBlock{width, 0, {}};
        else
            blocks[i] = layoutNode(kid, widths[i], direction, std::nullopt);
        // Flexible children are laid out at their natural height too, because that result stands
        // when the column has no height to share out.
        if (kid.flex > 0)
            flexSum += kid.flex;
        else
            fixedHeight += blocks[i].height;
    }
    if (height && flexSum > 0) {
        // Only a column of known height has space to share. At height 200 with 120 taken by fixed
        // children and spacing, two children of flex 1 get 40 each.
        const qreal free = qMax<qreal>(0, *height - fixedHeight);
        for (int i = 0; i < count; ++i) {
            const AccPdfNode &kid = *kids[i];
            if (kid.flex <= 0)
                continue;
            // The share is handed over as a fixed height and replaces the natural one, even for
            // content that is taller.
            const qreal share = free * kid.flex / flexSum;
            blocks[i] = kid.kind == Kind::spacer ? AccPdfBlock{width, share, {}}
                                                 : layoutNode(kid, widths[i], direction, share);
        }
    }
    qreal total = n.spacing * qMax(0, count - 1);
    for (const AccPdfBlock &block : blocks)
        total += block.height;

    AccPdfBlock out{width, height.value_or(total), {}};
    // The main alignment applies only with a given height and no flexible child; otherwise there
    // is nothing left to shift. Content taller than the height starts at the top.
    qreal y = height && flexSum <= 0 ? offsetV(n.mainAlign, *height - total) : 0;
    for (int i = 0; i < count; ++i) {
        const qreal x = offsetH(n.crossAlign, width - widths[i], direction);
        appendMoved(out.items, std::move(blocks[i].items), QPointF(x, y));
        y += blocks[i].height + n.spacing;
    }
    return out;
}

// The lines of a wrapping row, each laid out `width` wide.
QList<AccPdfBlock> wrapLines(const AccPdfNode &n, qreal width, Direction direction)
{
    struct Line
    {
        QList<const AccPdfNode *> kids;
        QList<qreal> widths;
        qreal used = 0;
    };
    QList<Line> lines;
    for (const AccPdfNode *kid : visibleChildren(n)) {
        // A spacer has no width of its own and the lines share out no free space, so it is
        // dropped, and no spacing is counted for it.
        if (kid->kind == Kind::spacer)
            continue;
        const qreal w = kid->kind == Kind::gap ? kid->amount : preferred(*kid, width, direction);
        // In a width of 100 with spacing 10, children of 60 and 30 fill the first line exactly (60
        // + 10 + 30), and a third of 20 starts the next. The tolerance keeps an exact fit from
        // breaking over a rounding error.
        if (lines.isEmpty() || (!lines.last().kids.isEmpty() && lines.last().used + n.spacing + w > width + tolerance))
            lines << Line();
        Line &line = lines.last();
        line.used += (line.kids.isEmpty() ? 0 : n.spacing) + w;
        line.kids << kid;
        line.widths << w;
    }
    QList<AccPdfBlock> out;
    for (const Line &line : lines) {
        QList<AccPdfBlock> blocks;
        qreal lineHeight = 0;
        for (int i = 0; i < line.kids.size(); ++i) {
            const AccPdfNode &kid = *line.kids[i];
            blocks << (kid.kind == Kind::gap ? AccPdfBlock{line.widths[i], 0, {}}
                                             : layoutNode(kid, line.widths[i], direction, std::nullopt));
            lineHeight = qMax(lineHeight, blocks.last().height);
        }
        AccPdfBlock block{width, lineHeight, {}};
        // Each line is aligned by its own leftover width, and below by its own height, so lines do
        // not line up as columns.
        qreal fromStart = mainStart(n.mainAlign, width - line.used, direction);
        for (int i = 0; i < blocks.size(); ++i) {
            const qreal x = startToX(fromStart, line.widths[i], width, direction);
            const qreal y = offsetV(n.crossAlign, lineHeight - blocks[i].height);
            appendMoved(block.items, std::move(blocks[i].items), QPointF(x, y));
            fromStart += line.widths[i] + n.spacing;
        }
        out << block;
    }
    return out;
}

// Strips stacked into one block.
AccPdfBlock stack(QList<AccPdfSlice> slices, qreal width)
{
    AccPdfBlock out{width, 0, {}};
    for (AccPdfSlice &slice : slices) {
        // Only the strips' items are taken. Openings and closings belong to page breaks, so a
        // table stacked into one block shows its heading once.
        appendMoved(out.items, std::move(slice.items), QPointF(0, out.height));
        out.height += slice.height;
    }
    return out;
}

AccPdfSlice gapSlice(qreal height)
{
    AccPdfSlice slice;
    // The type tells blank space apart from content for whoever places the strips on pages.
    slice.type = AccPdfSlice::Type::gap;
    slice.height = height;
    return slice;
}

QList<AccPdfSlice> wrapSlices(const AccPdfNode &n, qreal width, Direction direction)
{
    QList<AccPdfSlice> out;
    for (const AccPdfBlock &line : wrapLines(n, width, direction)) {
        // The run spacing stands as a strip of its own between lines, never before the first or
        // after the last.
        if (!out.isEmpty() && n.runSpacing > 0)
            out << gapSlice(n.runSpacing);
        AccPdfSlice slice;
        slice.height = line.height;
        slice.items = line.items;
        out << slice;
    }
    return out;
}

AccPdfBlock layoutCore(const AccPdfNode &n, qreal width, Direction direction, std::optional<qreal> height)
{
    switch (n.kind) {
    case Kind::text:
        return layoutText(n, width);
    case Kind::gap:
        return AccPdfBlock{width, n.amount, {}};
    case Kind::spacer:
        return AccPdfBlock{width, height.value_or(0), {}};
    case Kind::rule: {
        AccPdfBlock out{width, n.band, {}};
        // The band is the height the rule takes up and the amount its thickness, centred in it:
        // band 9 and amount 1 put the line at y = 4.
        out.items << shapeItem(AccPdfItem::Kind::line, QRectF(0, (n.band - n.amount) / 2, width, n.amount), n.colour);
        return out;
    }
    case Kind::verticalRule: {
        // Without a height this comes out 0 high; layoutRow supplies the height in its second
        // pass.
        AccPdfBlock out{width, height.value_or(0), {}};
        out.items << shapeItem(AccPdfItem::Kind::line, QRectF((width - n.amount) / 2, 0, n.amount, out.height),
                               n.colour);
        return out;
    }
    case Kind::row:
        return layoutRow(n, width, direction, height);
    case Kind::column:
        return layoutColumn(n, width, direction, height);
    case Kind::wrap:
        return stack(wrapSlices(n, width, direction), width);
    case Kind::table:
        return stack(tableSlices(n, width, direction), width);
    default:
        return AccPdfBlock{0, 0, {}};
    }
}

AccPdfBlock layoutNode(const AccPdfNode &n, qreal width, Direction context, std::optional<qreal> height)
{
    if (n.kind == Kind::empty)
        return AccPdfBlock{};
    const Direction direction = n.direction.value_or(context);
    // A height passed by the parent, such as a stretched row's or a column's share, goes before
    // the node's own. Both include the padding.
    const std::optional<qreal> outerHeight = height ? height : n.height;
    const qreal innerWidth = qMax<qreal>(0, width - paddingH(n));
    const AccPdfAlign alignH = n.alignH.value_or(AccPdfAlign::stretch);
    const AccPdfAlign alignV = n.alignV.value_or(AccPdfAlign::stretch);
    // Unless it stretches, the content is laid out at its preferred width and then placed within
    // the inner width by the alignment.
    const qreal coreWidth = alignH == AccPdfAlign::stretch ? innerWidth : corePreferred(n, innerWidth, direction);
    std::optional<qreal> coreHeight;
    // The content learns of the height only when it is to fill it; otherwise it keeps its natural
    // height and is aligned inside the box.
    if (outerHeight && alignV == AccPdfAlign::stretch)
        coreHeight = qMax<qreal>(0, *outerHeight - paddingV(n));
    AccPdfBlock core = layoutCore(n, coreWidth, direction, coreHeight);

    // The minimum counts only when no height is set: content 20 high with padding 4 + 4 and a
    // minimum of 40 gives 40, but a set height of 30 stays 30.
    const qreal fullHeight = outerHeight ? *outerHeight : qMax(core.height + paddingV(n), n.minHeight);
    const QPointF at(n.padding.left() + offsetH(alignH, innerWidth - core.width, direction),
                     n.padding.top() + offsetV(alignV, fullHeight - paddingV(n) - core.height));
    const QRectF box(0, 0, width, fullHeight);
    AccPdfBlock out{width, fullHeight, {}};
    // Items are painted in list order, so the fill has to come first, then the content, then the
    // border over both.
    if (n.fill)
        out.items << shapeItem(AccPdfItem::Kind::fill, box, *n.fill);
    appendMoved(out.items, std::move(core.items), at);
    addBorder(out.items, box, n.border);
    if (!n.tag.isEmpty()) {
        // The content is tagged before the group is added, since the group gets the tag itself and
        // would otherwise carry it twice.
        addTag(out.items, n.tag);
        AccPdfItem group = shapeItem(AccPdfItem::Kind::group, box, 0);
        group.tags << n.tag;
        out.items << group;
    }
    return out;
}

// ---- tables ---------------------------------------------------------------

struct TableGeometry
{
    // Indexed by column in the order given, also in a mirrored table, where the first column has
    // the largest x.
    QList<qreal> widths;
    QList<qreal> lefts;
    qreal left = 0;
    qreal right = 0;
    QList<qreal> edges; // every vertical line's x, once
};

// The width of fixed column `c`: its own, or for a column that fits its
// heading, the heading's on one line where that is wider.
qreal fixedColumnWidth(const AccPdfTable &table, int c, qreal width, Direction direction)
{
    qreal fixed = table.columns()[c].fixedWidth;
    if (table.columns()[c].fitsHeading && table.header()) {
        // A heading row with fewer cells than columns yields a default cell here. The heading is
        // measured against the whole table's width so that it is not squeezed to the column: a
        // column of 40 whose heading needs 52 plus padding 3 + 3 becomes 58.
        const AccPdfCell heading = table.header()->cells.value(c);
        const QMarginsF padding = heading.padding.value_or(table.headerPadding());
        fixed = qMax(fixed, preferred(heading.content.node(), width, direction) + padding.left() + padding.right());
    }
    return fixed;
}

TableGeometry tableGeometry(const AccPdfTable &table, qreal width, Direction direction)
{
    TableGeometry g;
    QList<qreal> fixed;
    qreal fixedSum = 0;
    qreal flexSum = 0;
    for (int c = 0; c < table.columns().size(); ++c) {
        const AccPdfColumn &column = table.columns()[c];
        fixed << (column.fixedWidth > 0 ? fixedColumnWidth(table, c, width, direction) : 0);
        if (column.fixedWidth > 0)
            fixedSum += fixed.last();
        else
            flexSum += qMax<qreal>(0, column.flex);
    }
    // Columns without a fixed width share the rest by flex: at width 500 with 100 fixed, flex 1
    // and 3 give 100 and 300. If the fixed columns alone need more than the width, the flexible
    // ones become 0 wide and the table runs past its width.
    const qreal free = qMax<qreal>(0, width - fixedSum);
    qreal x = 0;
    for (int c = 0; c < table.columns().size(); ++c) {
        const AccPdfColumn &column = table.columns()[c];
        const qreal w = column.fixedWidth > 0 ? fixed[c]
                        : flexSum > 0         ? free * qMax<qreal>(0, column.flex) / flexSum
                                              : 0;
        g.widths << w;
        // At width 300, mirrored columns of 100 and 50 stand at x = 200 and 150; the table then
        // spans 150 to 300.
        g.lefts << (table.isMirrored() ? width - x - w : x);
        x += w;
    }
    g.left = table.isMirrored() ? width - x : 0;
    g.right = table.isMirrored() ? width : x;
    for (int i = 0; i < g.widths.size(); ++i)
        g.edges << g.lefts[i] << g.lefts[i] + g.widths[i];
    // Neighbouring columns both report the edge between them. Sorting puts such pairs side by
    // side, as std::unique drops only adjacent duplicates; left in, the line would be drawn twice.
    std::sort(g.edges.begin(), g.edges.end());
    g.edges.erase(std::unique(g.edges.begin(), g.edges.end(),
                              [](qreal a, qreal b) { return qAbs(a - b) < tolerance; }),
                  g.edges.end());
    return g;
}

AccPdfSlice tableRowSlice(const AccPdfTable &table, const TableGeometry &g, const AccPdfTable::Row &row, int index,
                          Direction direction)
{
    const bool heading = index < 0;
    const int columnCount = int(table.columns().size());
    struct Cell
    {
        AccPdfCell cell;
        QMarginsF padding;
        AccPdfAlign align;
        AccPdfBlock content;
    };
    QList<Cell> cells;
    cells.reserve(columnCount);
    qreal rowHeight = 0;
    for (int c = 0; c < columnCount; ++c) {
        Cell cell;
        // Missing cells become default ones, so each column still gets its box; cells beyond the
        // last column are ignored.
        cell.cell = row.cells.value(c);
        cell.padding = cell.cell.padding.value_or(heading ? table.headerPadding() : table.cellPadding());
        // The cell's own alignment goes first. A heading cell without one is centred and does not
        // look at its column's alignment.
        cell.align = cell.cell.align.value_or(
            heading ? AccPdfAlign::center : table.columns()[c].align.value_or(AccPdfAlign::stretch));
        const qreal inner = qMax<qreal>(0, g.widths[c] - cell.padding.left() - cell.padding.right());
        const AccPdfNode &content = cell.cell.content.node();
        const qreal contentWidth = cell.align == AccPdfAlign::stretch ? inner : preferred(content, inner, direction);
        cell.content = layoutNode(content, contentWidth, direction, std::nullopt);
        // All cells are laid out before anything is placed, because backgrounds and vertical
        // alignment need the height of the tallest one.
        rowHeight = qMax(rowHeight, cell.content.height + cell.padding.top() + cell.padding.bottom());
        cells << std::move(cell);
    }

    AccPdfSlice slice;
    slice.height = rowHeight;
    QList<AccPdfItem> &items = slice.items;
    items.reserve(3 + 3 * columnCount + g.edges.size());
    AccPdfItem rowItem = shapeItem(AccPdfItem::Kind::tableRow, QRectF(g.left, 0, g.right - g.left, rowHeight), 0);
    rowItem.row = heading ? -1 : index;
    items << rowItem;
    // The row's backgrounds under all of its cells, then their contents:
    // the contents of a row are drawn one after another.
    for (int c = 0; c < columnCount; ++c) {
        // The cell's fill goes before the row's, and the row's before the table's heading fill,
        // which applies to the heading only.
        const std::optional<QRgb> fill = cells[c].cell.fill
                                             ? cells[c].cell.fill
                                             : (row.fill ? row.fill : (heading ? table.headerFill() : std::nullopt));
        if (fill)
            items << shapeItem(AccPdfItem::Kind::fill, QRectF(g.lefts[c], 0, g.widths[c], rowHeight), *fill);
    }
    for (int c = 0; c < columnCount; ++c) {
        Cell &cell = cells[c];
        const QRectF box(g.lefts[c], 0, g.widths[c], rowHeight);
        const QRectF inner = box.marginsRemoved(cell.padding);
        const AccPdfAlign verticalAlign
            = cell.cell.verticalAlign.value_or(heading ? AccPdfAlign::center : table.verticalAlign());
        const QPointF at(inner.left() + offsetH(cell.align, inner.width() - cell.content.width, direction),
                         inner.top() + offsetV(verticalAlign, inner.height() - cell.content.height));
        appendMoved(items, std::move(cell.content.items), at);
        // The unpainted box of the cell follows its contents and gives the cell's full area,
        // padding included.
        AccPdfItem cellItem = shapeItem(AccPdfItem::Kind::tableCell, box, 0);
        cellItem.row = rowItem.row;
        cellItem.column = c;
        items << cellItem;
    }
    const qreal t = table.borderWidth();
    if (t > 0) {
        const QRgb colour = table.borderColour();
        const qreal span = g.right - g.left + t;
        // Lines are centred on the row's edges, so the bottom line of one row and the top line of
        // the next fall on the same place. Drawing both in each row keeps the grid closed wherever
        // a page break parts the rows.
        items << shapeItem(AccPdfItem::Kind::line, QRectF(g.left - t / 2, -t / 2, span, t), colour);
        items << shapeItem(AccPdfItem::Kind::line, QRectF(g.left - t / 2, rowHeight - t / 2, span, t), colour);
        for (const qreal x : g.edges)
            items << shapeItem(AccPdfItem::Kind::line, QRectF(x - t / 2, 0, t, rowHeight), colour);
    }
    return slice;
}

QList<AccPdfSlice> tableSlices(const AccPdfNode &n, qreal width, Direction direction)
{
    const AccPdfTable &table = *n.table;
    QList<AccPdfSlice> out;
    if (table.columns().isEmpty())
        return out;
    const TableGeometry geometry = tableGeometry(table, width, direction);
    const int count = int(table.rows().size());
    out.reserve(count + 1);
    if (table.header()) {
        out << tableRowSlice(table, geometry, *table.header(), -1, direction);
        addTag(out.last().items, table.tagName());
        // Keeps a heading from standing alone at the foot of a page; with no rows there is nothing
        // to keep it with.
        out.last().keepWithNext = count > 0;
    }
    // Every row after the first opens a page with the heading row again (one
    // list of items that all of them share).
    const bool repeat = table.header() && table.headerOnEveryPage();
    // Taken after the heading was tagged, so the repeated headings carry the table's tag as well.
    const QList<AccPdfItem> heading = repeat ? out.first().items : QList<AccPdfItem>();
    const qreal headingHeight = repeat ? out.first().height : 0;
    // The first and the last rows kept together, so that a break leaves
    // enough of them on either side.
    const int kept = table.rowsKeptAtBreak();
    for (int i = 0; i < count; ++i) {
        AccPdfSlice slice = tableRowSlice(table, geometry, table.rows()[i], i, direction);
        addTag(slice.items, table.tagName());
        // With 10 rows and 2 kept, rows 0 and 8 are tied to their next ones, so rows 0 and 1 stay
        // together, as do 8 and 9. A value of 0 or 1 ties none, and the last row is never tied to
        // what follows the table.
        slice.keepWithNext = i < count - 1 && (i < kept - 1 || i >= count - kept);
        // The first row needs no repeated heading, as the heading strip is kept with it.
        if (repeat && i > 0) {
            slice.opening = heading;
            slice.openingHeight = headingHeight;
        }
        out << std::move(slice);
    }
    return out;
}

QList<AccPdfSlice> sliceNode(const AccPdfNode &n, qreal width, Direction context);

void moveSlice(AccPdfSlice &slice, QPointF by)
{
    // The three lists move together, so the parts shown at a page break stay in line with the
    // strip's content.
    moveItems(slice.items, by);
    moveItems(slice.closing, by);
    moveItems(slice.opening, by);
}

// A breakable row: the strips of its tallest child, the other children
// beside the first of them. None when that child stands in one strip.
QList<AccPdfSlice> breakableRowSlices(const AccPdfNode &n, qreal width, Direction direction)
{
    const RowPlan plan = planRow(n, width, direction);
    QList<AccPdfBlock> blocks = rowBlocks(plan, direction);
    int tallest = -1;
    for (int i = 0; i < blocks.size(); ++i) {
        // Of children equally tall within the tolerance, the first wins.
        if (!isSpace(*plan.kids[i]) && (tallest < 0 || blocks[i].height > blocks[tallest].height + tolerance))
            tallest = i;
    }
    if (tallest < 0)
        return {};
    // The blocks are still held at this point, so texts already shaped at this width are reused.
    // Fewer than two strips means that nothing can be split, and the empty result sends the caller
    // to the ordinary layout.
    QList<AccPdfSlice> out = sliceNode(*plan.kids[tallest], plan.widths[tallest], direction);
    if (out.size() < 2)
        return {};
    const auto xOf = [&](int i) { return startToX(plan.fromStart[i], plan.widths[i], width, direction); };
    for (AccPdfSlice &slice : out)
        moveSlice(slice, QPointF(xOf(tallest), 0));
    AccPdfSlice &first = out.first();
    // The other children are not split: the first strip grows to hold the tallest of them. A 12
    // point first line beside a 40 point picture makes that strip 40 high, and the second line
    // follows below it.
    qreal height = first.height;
    for (int i = 0; i < blocks.size(); ++i) {
        if (i != tallest)
            height = qMax(height, blocks[i].height);
    }
    moveSlice(first, QPointF(0, offsetV(n.crossAlign, height - first.height)));
    for (int i = 0; i < blocks.size(); ++i) {
        if (i != tallest)
            appendMoved(first.items, std::move(blocks[i].items),
                        QPointF(xOf(i), offsetV(n.crossAlign, height - blocks[i].height)));
    }
    first.height = height;
    // The tallest child may begin with a gap or a spacer; now that the strip holds the siblings
    // too, it must count as content of a fixed height.
    first.type = AccPdfSlice::Type::content;
    first.flex = 0;
    return out;
}

// A breakable frame: the strips of its content inside its padding, each with
// its share of the border. The top line stands over the first strip and the
// foot line under the last; every other strip carries them as the lines that
// close and open the frame at a page break. None when the content stands in
// one strip.
QList<AccPdfSlice> frameSlices(const AccPdfNode &n, qreal width, Direction context)
{
    // The copy is stripped of what is applied to the finished strips, here or in sliceNode. Left
    // on it, the padding would be counted twice and the tag added twice.
    AccPdfNode content = n;
    content.padding = QMarginsF();
    content.border = AccPdfBorder();
    content.minHeight = 0;
    content.tag.clear();
    content.keepWithNext = false;
    QList<AccPdfSlice> out = sliceNode(content, qMax<qreal>(0, width - paddingH(n)), context);
    if (out.size() < 2)
        return {};
    qreal total = 0;
    for (AccPdfSlice &slice : out) {
        // Gaps and spacers inside the frame are part of it: its sides run
        // past them and a page keeps them.
        slice.type = AccPdfSlice::Type::content;
        slice.flex = 0;
        moveSlice(slice, QPointF(n.padding.left(), 0));
        total += slice.height;
    }
    // The top padding pushes the first strip's items down and makes it taller; the bottom padding
    // only adds height to the last one.
    moveSlice(out.first(), QPointF(0, n.padding.top()));
    out.first().height += n.padding.top();
    out.last().height += n.padding.bottom();
    total += paddingV(n);
    // What is missing to the minimum goes to the last strip. Three strips of 12 with padding 5 + 5
    // make 46; a minimum of 60 adds 14, so the last strip is 12 + 5 + 14 = 31 high.
    if (total < n.minHeight)
        out.last().height += n.minHeight - total;

    const AccPdfBorder &border = n.border;
    const qreal t = border.width;
    if (t <= 0)
        return out;
    const auto line = [&border](const QRectF &rect) { return shapeItem(AccPdfItem::Kind::line, rect, border.colour); };
    for (int i = 0; i < out.size(); ++i) {
        AccPdfSlice &slice = out[i];
        const bool first = i == 0;
        const bool last = i == out.size() - 1;
        // The sides reach half a thickness past the frame's outer ends to fill the corners.
        // Between strips they stop at the strip's edge, where the next strip's sides carry on.
        const qreal top = first ? -t / 2 : 0;
        const qreal bottom = last ? slice.height + t / 2 : slice.height;
        if (border.sides & AccPdfSide::left)
            slice.items << line(QRectF(-t / 2, top, t, bottom - top));
        if (border.sides & AccPdfSide::right)
            slice.items << line(QRectF(width - t / 2, top, t, bottom - top));
        if (border.sides & AccPdfSide::top)
            (first ? slice.items : slice.opening) << line(QRectF(-t / 2, -t / 2, width + t, t));
        if (border.sides & AccPdfSide::bottom)
            (last ? slice.items : slice.closing) << line(QRectF(-t / 2, slice.height - t / 2, width + t, t));
    }
    return out;
}

QList<AccPdfSlice> sliceNode(const AccPdfNode &n, qreal width, Direction context)
{
    const Direction direction = n.direction.value_or(context);
    QList<AccPdfSlice> out;
    // The frame gets the outer context because its copied node still holds its own direction and
    // settles it again; the row takes the settled direction.
    if (n.breakable && n.isFrame())
        out = frameSlices(n, width, context);
    else if (n.breakable && n.kind == Kind::row && !n.isBoxed())
        out = breakableRowSlices(n, width, direction);
    // An empty result means the node was not breakable or stood in one strip, and it goes through
    // the ordinary cases below.
    if (!out.isEmpty()) {
        for (AccPdfSlice &slice : out) {
            addTag(slice.items, n.tag);
            addTag(slice.closing, n.tag);
            addTag(slice.opening, n.tag);
        }
        if (n.keepWithNext)
            out.last().keepWithNext = true;
        return out;
    }
    // A boxed node stays in one piece here, since layoutNode draws its box around the whole
    // content.
    const bool splittable = !n.isBoxed()
                            && (n.kind == Kind::column || n.kind == Kind::table || n.kind == Kind::wrap
                                || n.kind == Kind::text);
    if (n.kind == Kind::empty) {
        return out;
    } else if (n.kind == Kind::gap) {
        out << gapSlice(n.amount);
    } else if (n.kind == Kind::spacer) {
        AccPdfSlice slice;
        slice.type = AccPdfSlice::Type::spacer;
        slice.flex = n.flex;
        out << slice;
    } else if (!splittable) {
        // layoutNode has already tagged these items, so the tagging below leaves this case out.
        const AccPdfBlock block = layoutNode(n, width, context, std::nullopt);
        AccPdfSlice slice;
        slice.height = block.height;
        slice.items = block.items;
        out << slice;
    } else {
        if (n.kind == Kind::text) {
            out = textSlices(n, width);
        } else if (n.kind == Kind::table) {
            out = tableSlices(n, width, direction);
        } else if (n.kind == Kind::wrap) {
            out = wrapSlices(n, width, direction);
        } else {
            bool first = true;
            for (const AccPdfNode *kid : visibleChildren(n)) {
                // Spacing becomes strips of its own, so a page break may fall between two
                // children.
                if (!first && n.spacing > 0)
                    out << gapSlice(n.spacing);
                first = false;
                // Children are sliced at the same widths and offsets that layoutColumn uses, so a
                // column looks alike whether it is split or not.
                const qreal w = columnChildWidth(n, *kid, width, direction);
                QList<AccPdfSlice> part = sliceNode(*kid, w, direction);
                const qreal x = offsetH(n.crossAlign, width - w, direction);
                for (AccPdfSlice &slice : part)
                    moveSlice(slice, QPointF(x, 0));
                out += part;
            }
        }
        // Openings and closings are tagged too, so what is repeated at a break is found by the
        // same tag. A node split this way gets no group item of its own, as it has no single box.
        for (AccPdfSlice &slice : out) {
            addTag(slice.items, n.tag);
            addTag(slice.closing, n.tag);
            addTag(slice.opening, n.tag);
        }
    }
    // Only the last strip is tied to what follows; the node's own strips may still part. The flag
    // is only ever set here, so a tie made by a child remains.
    if (n.keepWithNext && !out.isEmpty())
        out.last().keepWithNext = true;
    return out;
}

} // namespace

// The width the element would take when offered `maxWidth`, padding included and never more than
// the offer. `context` is the direction used where the element sets none.
qreal AccPdfLayoutEngine::preferredWidth(const AccPdfElement &element, qreal maxWidth, Qt::LayoutDirection context)
{
    return preferred(element.node(), maxWidth, context);
}

// Lays the element out in one piece from (0, 0). Without a `height` it takes its own set height,
// or else that of its content; with one, the block has exactly that height even if the content is
// taller.
AccPdfBlock AccPdfLayoutEngine::layout(const AccPdfElement &element, qreal width, Qt::LayoutDirection context,
                                       std::optional<qreal> height)
{
    return layoutNode(element.node(), width, context, height);
}

// The strips run from top to bottom, each with items counted from its own top, so the caller has
// to add up the heights while placing them.
QList<AccPdfSlice> AccPdfLayoutEngine::slices(const AccPdfElement &element, qreal width, Qt::LayoutDirection context)
{
    return sliceNode(element.node(), width, context);
}

// The leading `::` in the body picks the file's own function; without it the name would mean this
// method, which would call itself without end. The same holds for addTag.
void AccPdfLayoutEngine::appendMoved(QList<AccPdfItem> &to, QList<AccPdfItem> items, QPointF by)
{
    ::appendMoved(to, std::move(items), by);
}

void AccPdfLayoutEngine::addTag(QList<AccPdfItem> &items, const QString &tag)
{
    ::addTag(items, tag);
}
