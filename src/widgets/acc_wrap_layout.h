#pragma once

#include <QLayout>
#include <QList>

// Lays its widgets out in a row at their preferred sizes, from the reading
// direction's start edge (the right in right-to-left layouts), and wraps to
// a new line when the next one does not fit. Each line is as high as its
// tallest item; the layout is as high as its lines (height for width).
//
//   auto *actions = new AccWrapLayout(8, 8);
//   actions->addWidget(print);
//   actions->addWidget(share);
//
// Lines can sit at the start, in the middle or at the end of the width
// (setLineAlignment), and items lower than their line in its middle
// (setCentredInLine).
//
// Split in two groups, it is the adaptive bar of the page kit: the items
// added with addTrailingWidget() form the trailing group. From a width of
// setSingleRowFrom() on, with a trailing group that fits, everything stands on
// one row: the leading items, a flexible space (or the expanding item, see
// setExpanding) and the trailing items. Narrower, everything wraps as above.
//
//   auto *bar = new AccWrapLayout(8, 8, card);
//   bar->setCentredInLine(true);
//   bar->setSingleRowFrom(720);
//   bar->addWidget(post);
//   bar->addWidget(print);
//   bar->addTrailingWidget(count);
//   bar->addTrailingWidget(add);
//
// In the single row, items of one group are `rowSpacing` apart unless an
// item has a gap of its own before it (setRowGap); the first trailing item
// follows the flexible space without a gap unless it has one of its own.
class AccWrapLayout : public QLayout
{
public:
    enum class LineAlignment { start, center, end };

    explicit AccWrapLayout(int horizontalSpacing = 8, int verticalSpacing = 8, QWidget *parent = nullptr);
    ~AccWrapLayout() override;

    void addItem(QLayoutItem *item) override;
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;

    // Where wrapped lines sit across the width (start by default).
    void setLineAlignment(LineAlignment alignment);
    LineAlignment lineAlignment() const { return m_lineAlignment; }
    // Items lower than their line sit in its middle (else at its top).
    void setCentredInLine(bool centred);
    // Items lower than their line sit at its bottom (a row of labelled fields
    // and buttons lined up at their bottom edges).
    void setBottomInLine(bool bottom);

    // The trailing group (see above).
    void addTrailingWidget(QWidget *widget);
    bool isTrailing(const QWidget *widget) const;
    // One row from this width on (0, the default: always wrap).
    void setSingleRowFrom(int width);
    int singleRowFrom() const { return m_singleRowFrom; }
    // The gap between two items of a group in the single row (the horizontal
    // spacing unless set).
    void setRowSpacing(int spacing);
    // A gap of this item's own before it in the single row (-1: the usual one).
    void setRowGap(QWidget *widget, int gap);
    // The item that takes the free width of the single row instead of a
    // flexible space (a title), or none.
    void setExpanding(QWidget *widget);
    // When wrapped, the leading items stand each on a line of its own at the
    // full width, `gap` above the trailing items (which wrap as usual).
    void setLeadingOnOwnLines(bool ownLines, int gap = 0);

    // Whether the layout stands on one row at `width` (the contents width).
    bool isSingleRow(int width) const;

    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect &rect) override;

private:
    struct Entry
    {
        QLayoutItem *item = nullptr;
        bool trailing = false;
        int rowGap = -1;
    };

    Entry *entryOf(const QWidget *widget);
    const Entry *entryOf(const QWidget *widget) const;
    QList<const Entry *> visibleEntries() const;
    // The width the single row needs (the expanding item at its minimum).
    int singleRowWidth(const QList<const Entry *> &entries) const;
    // Places the items inside `rect` (only measures when `apply` is false)
    // and returns the height used.
    int arrange(const QRect &rect, bool apply) const;
    int arrangeRow(const QRect &area, const QList<const Entry *> &entries, bool apply) const;
    int arrangeLines(const QRect &area, const QList<const Entry *> &entries, int top, bool apply) const;
    void place(QLayoutItem *item, const QRect &area, const QRect &box) const;
    // Where an item `itemHeight` high stands below the top of its line.
    int offsetInLine(int lineHeight, int itemHeight) const;

    QList<Entry> m_items;
    int m_horizontalSpacing;
    int m_verticalSpacing;
    LineAlignment m_lineAlignment = LineAlignment::start;
    bool m_centredInLine = false;
    bool m_bottomInLine = false;
    int m_singleRowFrom = 0;
    int m_rowSpacing = -1;
    QLayoutItem *m_expanding = nullptr;
    bool m_leadingOnOwnLines = false;
    int m_ownLinesGap = 0;
};
