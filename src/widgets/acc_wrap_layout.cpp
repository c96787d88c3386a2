/*
 * Arranges the visible items either on one row or on wrapped lines. Measuring and placing share
 * one path: heightForWidth() runs arrange() without applying, setGeometry() runs it with applying,
 * so the height promised matches the height used. arrange() asks isSingleRow() and hands over to
 * arrangeRow() or arrangeLines(). Both compute boxes from left to right, and place() mirrors them
 * for right-to-left layouts. Setters that change the arrangement call invalidate() so that it is
 * worked out again.
 */
#include "widgets/acc_wrap_layout.h"

#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace {

// The height of `item` when it is `width` wide.
int wrapHeightAt(const QLayoutItem *item, int width)
{
    return item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
}

} // namespace

AccWrapLayout::AccWrapLayout(int horizontalSpacing, int verticalSpacing, QWidget *parent)
    : QLayout(parent), m_horizontalSpacing(horizontalSpacing), m_verticalSpacing(verticalSpacing)
{
    setContentsMargins(0, 0, 0, 0);
}

AccWrapLayout::~AccWrapLayout()
{
    // The layout owns its items, and QLayout leaves deleting them to the subclass. takeAt()
    // returns null once the list is empty, which ends the loop.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void AccWrapLayout::addItem(QLayoutItem *item)
{
    m_items.append(Entry{item});
}

void AccWrapLayout::addTrailingWidget(QWidget *widget)
{
    // addWidget() comes back through addItem(), which appends, so the last entry is the one to
    // mark.
    addWidget(widget);
    m_items.last().trailing = true;
}

bool AccWrapLayout::isTrailing(const QWidget *widget) const
{
    const Entry *entry = entryOf(widget);
    return entry && entry->trailing;
}

int AccWrapLayout::count() const
{
    return int(m_items.size());
}

QLayoutItem *AccWrapLayout::itemAt(int index) const
{
    // QLayout's callers walk the items until they get null, so an index out of range must be
    // answered rather than asserted.
    return index >= 0 && index < m_items.size() ? m_items.at(index).item : nullptr;
}

QLayoutItem *AccWrapLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    QLayoutItem *item = m_items.takeAt(index).item;
    // The item now belongs to the caller, who may delete it; keeping the pointer would leave it
    // dangling.
    if (item == m_expanding)
        m_expanding = nullptr;
    return item;
}

void AccWrapLayout::setLineAlignment(LineAlignment alignment)
{
    m_lineAlignment = alignment;
    invalidate();
}

void AccWrapLayout::setCentredInLine(bool centred)
{
    m_centredInLine = centred;
    invalidate();
}

void AccWrapLayout::setBottomInLine(bool bottom)
{
    m_bottomInLine = bottom;
    invalidate();
}

int AccWrapLayout::offsetInLine(int lineHeight, int itemHeight) const
{
    if (m_bottomInLine)
        return lineHeight - itemHeight;
    return m_centredInLine ? (lineHeight - itemHeight) / 2 : 0;
}

void AccWrapLayout::setSingleRowFrom(int width)
{
    m_singleRowFrom = width;
    invalidate();
}

void AccWrapLayout::setRowSpacing(int spacing)
{
    m_rowSpacing = spacing;
    invalidate();
}

void AccWrapLayout::setRowGap(QWidget *widget, int gap)
{
    if (Entry *entry = entryOf(widget)) {
        entry->rowGap = gap;
        invalidate();
    }
}

void AccWrapLayout::setExpanding(QWidget *widget)
{
    const Entry *entry = entryOf(widget);
    // A null widget, or one not in this layout, clears the expanding item.
    m_expanding = entry ? entry->item : nullptr;
    invalidate();
}

void AccWrapLayout::setLeadingOnOwnLines(bool ownLines, int gap)
{
    m_leadingOnOwnLines = ownLines;
    m_ownLinesGap = gap;
    invalidate();
}

AccWrapLayout::Entry *AccWrapLayout::entryOf(const QWidget *widget)
{
    // Items without a widget return null from widget(), so a null argument would match them if it
    // were not ruled out.
    for (Entry &entry : m_items)
        if (widget && entry.item->widget() == widget)
            return &entry;
    return nullptr;
}

const AccWrapLayout::Entry *AccWrapLayout::entryOf(const QWidget *widget) const
{
    return const_cast<AccWrapLayout *>(this)->entryOf(widget);
}

QList<const AccWrapLayout::Entry *> AccWrapLayout::visibleEntries() const
{
    // Empty items, such as hidden widgets, take neither room nor spacing. The pointers lead into
    // m_items and hold only until that list changes.
    QList<const Entry *> entries;
    for (const Entry &entry : m_items)
        if (!entry.item->isEmpty())
            entries.append(&entry);
    return entries;
}

int AccWrapLayout::singleRowWidth(const QList<const Entry *> &entries) const
{
    const int spacing = m_rowSpacing >= 0 ? m_rowSpacing : m_horizontalSpacing;
    int width = 0;
    bool first = true;
    bool inTrailing = false;
    for (const Entry *entry : entries) {
        const bool startsTrailing = entry->trailing && !inTrailing;
        inTrailing = inTrailing || entry->trailing;
        // Follows the same gap rule as arrangeRow(); the two must change together, or a row could
        // be judged to fit and then overflow. With spacing 8, leading items of 100 and 60 and a
        // trailing one of 50 need 100 + 8 + 60 + 0 + 50 = 218.
        if (!first)
            width += entry->rowGap >= 0 ? entry->rowGap : startsTrailing ? 0 : spacing;
        else if (startsTrailing && entry->rowGap >= 0)
            width += entry->rowGap;
        first = false;
        width += entry->item == m_expanding ? entry->item->minimumSize().width() : entry->item->sizeHint().width();
    }
    return width;
}

bool AccWrapLayout::isSingleRow(int width) const
{
    if (m_singleRowFrom <= 0 || width < m_singleRowFrom)
        return false;
    const QList<const Entry *> entries = visibleEntries();
    // Only visible items count, so a bar whose trailing items are all hidden wraps at any width.
    const bool hasTrailing = std::any_of(entries.begin(), entries.end(), [](const Entry *e) { return e->trailing; });
    return hasTrailing && singleRowWidth(entries) <= width;
}

int AccWrapLayout::heightForWidth(int width) const
{
    // `width` includes the margins, which arrange() takes off. The height of 0 does not matter, as
    // the arrangement depends on the width alone.
    return arrange(QRect(0, 0, width, 0), false);
}

QSize AccWrapLayout::sizeHint() const
{
    // One line when there is room for it.
    int width = 0;
    int height = 0;
    for (const Entry &entry : m_items) {
        if (entry.item->isEmpty())
            continue;
        const QSize hint = entry.item->sizeHint();
        width += (width > 0 ? m_horizontalSpacing : 0) + hint.width();
        height = std::max(height, hint.height());
    }
    const QMargins margins = contentsMargins();
    return QSize(width + margins.left() + margins.right(), height + margins.top() + margins.bottom());
}

QSize AccWrapLayout::minimumSize() const
{
    QSize size(0, 0); // empty: no size, not an invalid one
    // Everything can wrap, so the width need only hold the widest single item; the height of
    // several lines comes from heightForWidth().
    for (const Entry &entry : m_items)
        if (!entry.item->isEmpty())
            size = size.expandedTo(entry.item->minimumSize());
    const QMargins margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

void AccWrapLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

void AccWrapLayout::place(QLayoutItem *item, const QRect &area, const QRect &box) const
{
    const Qt::LayoutDirection direction = parentWidget() ? parentWidget()->layoutDirection() : Qt::LeftToRight;
    // In an area 300 wide starting at 0, a box at x 0 and 50 wide lands at x 250 when the
    // direction is right to left.
    item->setGeometry(QStyle::visualRect(direction, area, box));
}

int AccWrapLayout::arrange(const QRect &rect, bool apply) const
{
    const QMargins margins = contentsMargins();
    const QRect area = rect.marginsRemoved(margins);
    const QList<const Entry *> entries = visibleEntries();
    // arrangeRow() returns a height but arrangeLines() returns the y below its last line, hence
    // the subtraction.
    const int used = isSingleRow(area.width()) ? arrangeRow(area, entries, apply)
                                               : arrangeLines(area, entries, area.y(), apply) - area.y();
    return used + margins.top() + margins.bottom();
}

int AccWrapLayout::arrangeRow(const QRect &area, const QList<const Entry *> &entries, bool apply) const
{
    const int spacing = m_rowSpacing >= 0 ? m_rowSpacing : m_horizontalSpacing;
    // Widths and the gap before each item; the expanding item or a flexible
    // space before the trailing group takes what is left.
    QList<int> widths;
    QList<int> gaps;
    int fixed = 0;
    int firstTrailing = -1;
    for (int i = 0; i < entries.size(); ++i) {
        const Entry *entry = entries.at(i);
        const bool startsTrailing = entry->trailing && firstTrailing < 0;
        if (startsTrailing)
            firstTrailing = i;
        const int gap = entry->rowGap >= 0 ? entry->rowGap : (i == 0 || startsTrailing) ? 0 : spacing;
        gaps.append(gap);
        // The expanding item counts as 0 here so that `free` becomes its width. In 400, a title
        // followed by a 90 wide button with a gap of 8 gives fixed 98 and free 302.
        const int width = entry->item == m_expanding ? 0 : std::min(entry->item->sizeHint().width(), area.width());
        widths.append(width);
        fixed += gap + width;
    }
    const int free = std::max(0, area.width() - fixed);
    int height = 0;
    for (int i = 0; i < entries.size(); ++i) {
        // Its width has to be set before the height is measured, since wrapped text may grow
        // taller when narrow.
        if (entries.at(i)->item == m_expanding)
            widths[i] = free;
        height = std::max(height, wrapHeightAt(entries.at(i)->item, widths.at(i)));
    }
    if (apply) {
        // The expanding item may be set but hidden; the free width then goes before the trailing
        // group after all.
        const bool expands = m_expanding && std::any_of(entries.begin(), entries.end(),
                                                         [this](const Entry *e) { return e->item == m_expanding; });
        int x = area.x();
        for (int i = 0; i < entries.size(); ++i) {
            if (i == firstTrailing && !expands)
                x += free;
            x += gaps.at(i);
            QLayoutItem *item = entries.at(i)->item;
            // The expanding item fills the height of the row, so the offset in line has no effect
            // on it.
            const int itemHeight = item == m_expanding ? height : std::min(wrapHeightAt(item, widths.at(i)), height);
            const int y = area.y() + offsetInLine(height, itemHeight);
            place(item, area, QRect(x, y, widths.at(i), itemHeight));
            x += widths.at(i);
        }
    }
    return height;
}

int AccWrapLayout::arrangeLines(const QRect &area, const QList<const Entry *> &entries, int top, bool apply) const
{
    // Margins wider than the rect would make the width negative.
    const int available = std::max(area.width(), 0);
    int y = top;
    QList<const Entry *> flowing;
    bool ownLines = false;
    for (const Entry *entry : entries) {
        if (m_leadingOnOwnLines && !entry->trailing) {
            const int height = wrapHeightAt(entry->item, available);
            if (apply)
                place(entry->item, area, QRect(area.x(), y, available, height));
            y += height + m_verticalSpacing;
            ownLines = true;
        } else {
            flowing.append(entry);
        }
    }
    if (ownLines) {
        // The loop added a spacing after the last own line, which m_ownLinesGap replaces. Two
        // leading items 30 high with spacing 8 end at 68, not 76, and a gap of 12 starts the
        // trailing items at 80.
        y -= m_verticalSpacing;
        if (flowing.isEmpty())
            return y;
        y += m_ownLinesGap;
    }

    // Lines of items at their preferred widths.
    struct Line
    {
        QList<QLayoutItem *> items;
        QList<QSize> sizes;
        int width = 0;
        int height = 0;
    };
    QList<Line> lines;
    for (const Entry *entry : flowing) {
        QSize size = entry->item->sizeHint();
        // Capped first, then measured: an item wider than the area gets the height it needs at the
        // narrower width.
        size.setWidth(std::min(size.width(), available));
        size.setHeight(wrapHeightAt(entry->item, size.width()));
        // With 200 available and spacing 8, items of 100 and 80 share a line (188), while a third
        // of 50 would need 246 and opens the next.
        if (lines.isEmpty() || (!lines.last().items.isEmpty()
                                && lines.last().width + m_horizontalSpacing + size.width() > available))
            lines.append(Line{});
        Line &line = lines.last();
        line.width += (line.items.isEmpty() ? 0 : m_horizontalSpacing) + size.width();
        line.height = std::max(line.height, size.height());
        line.items.append(entry->item);
        line.sizes.append(size);
    }
    // Placing waits until the lines are complete, because alignment needs each line's final width
    // and height.
    for (int l = 0; l < lines.size(); ++l) {
        const Line &line = lines.at(l);
        if (l > 0)
            y += m_verticalSpacing;
        if (apply) {
            // Not negative, since each item is capped at the available width and joins a line only
            // if it fits.
            const int slack = available - line.width;
            int x = area.x()
                + (m_lineAlignment == LineAlignment::center ? slack / 2
                   : m_lineAlignment == LineAlignment::end  ? slack
                                                            : 0);
            for (int i = 0; i < line.items.size(); ++i) {
                const QSize size = line.sizes.at(i);
                const int itemY = y + offsetInLine(line.height, size.height());
                place(line.items.at(i), area, QRect(QPoint(x, itemY), size));
                x += size.width() + m_horizontalSpacing;
            }
        }
        y += line.height;
    }
    return y;
}
