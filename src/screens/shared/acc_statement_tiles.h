#pragma once

#include <QList>
#include <QRgb>
#include <QString>
#include <QWidget>

// The summary figures under an account statement: one tile per figure, each
// a rounded box of its fill with a faint border in its accent, an icon in a
// small tinted square at the start, and the label (bold 9, grey) above the
// value (900, 11, in the accent), both one line cut with "…".
//
// From 720 pixels wide the tiles share one line in equal parts, 6 apart;
// narrower they stand in two columns from 420, else in one, wrapped 6 apart.
//
//   auto *tiles = new AccStatementTiles(this);
//   tiles->setTiles({{label, AccIcons::history, 0xFFF8FAFC, 0xFF475569, amountText}, ...});
class AccStatementTiles : public QWidget
{
    Q_OBJECT

public:
    static constexpr int oneLineFrom = 720;
    static constexpr int twoColumnsFrom = 420;
    static constexpr int spacing = 6;

    struct Tile
    {
        QString label;
        char16_t glyph = 0;
        QRgb fill = 0;
        QRgb accent = 0;
        QString value;
    };

    explicit AccStatementTiles(QWidget *parent = nullptr);

    void setTiles(const QList<Tile> &tiles);
    const QList<Tile> &tiles() const { return m_tiles; }
    // The tile widgets, in order (their geometry is the layout's).
    QList<QWidget *> tileWidgets() const { return m_widgets; }
    // Tiles a line at `width`.
    static int columnsFor(int width);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void arrange();
    int tileHeight() const;

    QList<Tile> m_tiles;
    QList<QWidget *> m_widgets;
    // The height the last size hint gave: the layouts above hold it until
    // told that it changed.
    mutable int m_hintedHeight = -1;
};
