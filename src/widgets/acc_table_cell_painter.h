#pragma once

#include "widgets/acc_table_cell.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QRect>
#include <QString>

#include <memory>

class QPainter;
class QTextLayout;

// The sizes of a table's look, normal or compact (logical pixels).
struct AccTableMetrics
{
    bool compact = false;

    int cellPaddingX() const { return compact ? 6 : 8; }
    int headerPaddingY() const { return compact ? 4 : 6; }
    int bodyPaddingY() const { return compact ? 2 : 4; }
    // The header row and a body row of one line of text, each with its
    // 1-pixel line at the bottom.
    int headerHeight() const { return compact ? 30 : 34; }
    int bodyRowHeight() const { return compact ? 28 : 32; }
    qreal headerTextSize() const { return compact ? 10 : 10.5; }
};

// The background of body row `row`: its fill and, for a selected row or a
// decorated active one, a 1-pixel border round the row (invalid colours:
// none). In this order: without a decoration, selected the accent at 10 %
// with a border at 40 %, active 0x0A2B2B2E, hovered 0xFFF1F5F9, odd rows 0xFFF8FAFC,
// else none; with a decoration, red 0xFFDC2626 at 22 % with a border at 45 %
// when selected, at 18 % with a border at 35 % when active, at 16 % when
// hovered, else the decoration itself (no stripes).
struct AccRowLook
{
    QColor fill;
    QColor border;
};
AccRowLook accRowLook(int row, bool selected, bool active, bool hovered, const QColor &decoration);

// Draws what AccTableCell describes and tells what a point of a cell hits.
//
// Every text is laid out once for its cell and width and kept, so painting a
// cell again only draws glyphs. Texts are keyed by the caller (row and
// column, see key()); the caller clears the painter whenever the texts behind
// the keys change. At most `layoutCapacity` layouts are kept: when full, the
// painter starts afresh (a screen shows a few hundred cells).
class AccTableCellPainter
{
public:
    static constexpr int actionSize = 28;
    static constexpr int actionGlyph = 17;
    static constexpr int actionGap = 2;
    // A labelled action: its padding at each side, its glyph, the gap after
    // the glyph and its text (size and weight).
    static constexpr int labeledPadding = 8;
    static constexpr int labeledGlyph = 15;
    static constexpr int labeledGap = 4;
    static constexpr qreal labeledTextSize = 11;
    static constexpr int labeledTextWeight = 700;
    static constexpr int spinnerSize = 16;
    static constexpr int checkGlyph = 20;
    static constexpr int checkArea = 28;
    static constexpr int pillPaddingX = 8;
    static constexpr int pillPaddingY = 2;
    static constexpr int pillGlyph = 12;
    static constexpr int pillGlyphGap = 4;
    static constexpr int layoutCapacity = 4000;

    AccTableCellPainter();
    ~AccTableCellPainter();

    // The key of a cell; header cells use row -1, other texts -2 and below.
    static quint64 key(int row, int column)
    {
        return (quint64(quint32(row + 8)) << 32) | quint32(column);
    }
    // The interface font at `size` and `weight` (kept once made).
    static QFont font(qreal size, int weight);
    // The width `cell` needs to show whole on one line, without its cell's
    // padding (whole pixels, rounded up).
    static int naturalWidth(const AccTableCell &cell);
    // The same for a text in `font`.
    static int naturalTextWidth(const QString &text, const QFont &font);
    // The width of one action button (actionSize, or a labelled one's
    // padding, glyph and label) and of all of a cell's with the gaps.
    static int actionWidth(const AccTableAction &action);
    static int actionsWidth(const AccTableCell &cell);

    // Texts follow this direction (start and end, a leading neutral character).
    void setDirection(Qt::LayoutDirection direction);
    Qt::LayoutDirection direction() const { return m_direction; }
    // Forgets every layout.
    void clear();
    int layoutCount() const { return int(m_layouts.size()); }

    // Draws `cell` into `content` (its cell less the padding). `hoveredAction`
    // is the index of the action under the pointer (-1: none) and
    // `spinnerStep` the frame of busy actions' spinners.
    void paint(QPainter *painter, const QRect &content, const AccTableCell &cell, AccAlign align, quint64 key,
               int hoveredAction = -1, int spinnerStep = 0);

    // Draws `text` in `box`: at most `lines` lines, the last cut with "…",
    // placed by `align` across and centred from top to bottom. `lineHeight`
    // spaces the lines (0: the font's own).
    void paintText(QPainter *painter, const QRect &box, const QString &text, const QFont &font, const QColor &color,
                   int lines, AccAlign align, quint64 key, qreal lineHeight = 0);
    // The height `text` takes at `width` with those settings.
    qreal textHeight(const QString &text, const QFont &font, int width, int lines, AccAlign align, quint64 key,
                     qreal lineHeight = 0);
    // Whether the text last drawn under `key` at `width` was cut.
    bool isElided(quint64 key, int width) const;

    // The action of an actions cell at `pos` (-1: none) and its button's rect.
    int actionAt(const QRect &content, const AccTableCell &cell, AccAlign align, const QPoint &pos) const;
    QRect actionRect(const QRect &content, const AccTableCell &cell, AccAlign align, int index) const;
    // The click area of a check box cell.
    QRect checkBoxRect(const QRect &content, AccAlign align) const;

private:
    struct Layout
    {
        std::shared_ptr<QTextLayout> layout;
        int width = 0;
        bool elided = false;
        qreal height = 0;
        qreal naturalWidth = 0;
    };

    const Layout &layoutFor(quint64 key, const QString &text, const QFont &font, int width, int lines,
                            Qt::Alignment alignment, qreal lineHeight);
    Layout makeLayout(const QString &text, const QFont &font, int width, int lines, Qt::Alignment alignment,
                      qreal lineHeight, bool *overflows) const;
    // Where a block `width` wide starts in `box` for `align`, in this direction.
    int placeX(const QRect &box, int width, AccAlign align) const;

    void paintPill(QPainter *painter, const QRect &content, const AccTableCell &cell, AccAlign align, quint64 key);
    void paintActions(QPainter *painter, const QRect &content, const AccTableCell &cell, AccAlign align,
                      int hoveredAction, int spinnerStep);
    void paintLabeledAction(QPainter *painter, const QRect &button, const AccTableAction &action, bool hovered) const;
    void paintCheckBox(QPainter *painter, const QRect &content, const AccTableCell &cell, AccAlign align);

    Qt::LayoutDirection m_direction = Qt::LeftToRight;
    QHash<quint64, Layout> m_layouts;
};
