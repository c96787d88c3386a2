#pragma once

#include <QList>
#include <QRgb>
#include <QString>
#include <QWidget>

// A page's summary figures as tiles (a pay period's, a shift's), lined up by the
// width they have: five a line from 720 on, three from 420 on, else two;
// each tile (width − (per line − 1) × 6) / per line wide, 6 apart both ways.
// A value too wide for its tile is drawn smaller. The highlighted tile is
// tinted in the accent and its value larger.
class AccSummaryTiles : public QWidget
{
    Q_OBJECT

public:
    static constexpr int gap = 6;
    static constexpr int tileHeight = 56;

    struct Tile
    {
        QString label;
        QString value;
        QRgb color;
        bool highlighted = false;
    };

    explicit AccSummaryTiles(QWidget *parent = nullptr);

    static int perLine(int width);
    void setTiles(QList<Tile> tiles);
    const QList<Tile> &tiles() const { return m_tiles; }
    // Where each tile stands at the present width.
    QList<QRect> tileRects() const { return rectsFor(width()); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QList<QRect> rectsFor(int width) const;
    void updateReadable();

    QList<Tile> m_tiles;
    QList<QWidget *> m_readable;
};
