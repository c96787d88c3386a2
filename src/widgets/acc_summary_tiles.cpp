/*
 * Paints label and value pairs as rounded tiles in a grid that reflows with the width, and lays
 * one child widget over each tile for screen readers. rectsFor() is the one source of the
 * geometry: painting, the children and tileRects() take their rectangles from it, and
 * heightForWidth() must count lines the same way. setTiles() and resizeEvent() both run
 * updateReadable(), so the children follow the tiles in number, text and place.
 */
#include "widgets/acc_summary_tiles.h"

#include "theme/acc_colors.h"
#include "theme/acc_text.h"
#include "widgets/acc_accessibility.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>

namespace {

constexpr qreal radius = 10;
constexpr int padding = 8;

} // namespace

AccSummaryTiles::AccSummaryTiles(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("accSummaryTiles"));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int AccSummaryTiles::perLine(int width)
{
    if (width >= 720)
        return 5;
    return width >= 420 ? 3 : 2;
}

void AccSummaryTiles::setTiles(QList<Tile> tiles)
{
    // Stored first, because updateReadable() and the height hints below read m_tiles.
    m_tiles = std::move(tiles);
    updateReadable();
    // Another number of tiles can mean another number of lines, and a layout asks for the new
    // height only when told.
    updateGeometry();
    update();
}

// The tiles are painted; each has a clear child over it that a screen
// reader reads as "label: value".
void AccSummaryTiles::updateReadable()
{
    // Children are reused: the surplus goes from the end and the missing are appended, so that
    // child i stands for tile i.
    while (m_readable.size() > m_tiles.size())
        delete m_readable.takeLast();
    while (m_readable.size() < m_tiles.size()) {
        auto *part = new QWidget(this);
        part->setObjectName(QStringLiteral("accSummaryTile"));
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
        accSetAccessibleRole(part, QAccessible::StaticText);
        // A child made after its parent is on screen stays hidden until it is shown.
        part->show();
        m_readable.append(part);
    }
    const QList<QRect> rects = rectsFor(width());
    for (int i = 0; i < m_tiles.size(); ++i) {
        m_readable.at(i)->setAccessibleName(m_tiles.at(i).label + QStringLiteral(": ") + m_tiles.at(i).value);
        m_readable.at(i)->setGeometry(rects.at(i));
    }
}

void AccSummaryTiles::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateReadable();
}

QList<QRect> AccSummaryTiles::rectsFor(int width) const
{
    QList<QRect> rects;
    const int columns = perLine(width);
    // At 500 wide, three columns give (500 − 2 × 6) / 3 = 162.67 each. A width smaller than the
    // gaps gives 0, not a negative size.
    const qreal tileWidth = qMax<qreal>(0, (width - (columns - 1) * gap) / qreal(columns));
    for (int i = 0; i < m_tiles.size(); ++i) {
        const int line = i / columns;
        const int column = i % columns;
        // The first tile stands at the start side.
        const qreal offset = column * (tileWidth + gap);
        const qreal x = layoutDirection() == Qt::RightToLeft ? width - offset - tileWidth : offset;
        // Rounded outwards to whole pixels: at 500 wide the second tile spans 168.67 to 331.33 and
        // becomes 168 to 332.
        rects.append(QRectF(x, line * (tileHeight + gap), tileWidth, tileHeight).toAlignedRect());
    }
    return rects;
}

int AccSummaryTiles::heightForWidth(int width) const
{
    // Division rounded up: 7 tiles at three a line make (7 + 2) / 3 = 3 lines, so 3 × 56 + 2 × 6 =
    // 180 high. Without tiles the height is 0.
    const int lines = (int(m_tiles.size()) + perLine(width) - 1) / perLine(width);
    return lines == 0 ? 0 : lines * tileHeight + (lines - 1) * gap;
}

QSize AccSummaryTiles::sizeHint() const
{
    return {720, heightForWidth(720)};
}

QSize AccSummaryTiles::minimumSizeHint() const
{
    return {160, heightForWidth(160)};
}

void AccSummaryTiles::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QList<QRect> rects = rectsFor(width());
    // The side is already chosen for the direction here; AlignAbsolute keeps Qt from mirroring it
    // again.
    const int flags = Qt::AlignVCenter | Qt::AlignAbsolute
        | (layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft);
    for (int i = 0; i < m_tiles.size(); ++i) {
        const Tile &tile = m_tiles.at(i);
        // Half a pixel inwards, so that the 1-pixel frame covers whole pixels instead of smearing
        // over two.
        const QRectF box = QRectF(rects.at(i)).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath path;
        path.addRoundedRect(box, radius, radius);
        const QRgb fill = tile.highlighted ? AccColors::withOpacity(AccColors::primary, 0.08) : 0xFFF9FAFB;
        const QRgb frame = tile.highlighted ? AccColors::withOpacity(AccColors::primary, 0.35) : AccColors::border;
        painter.fillPath(path, AccColors::color(fill));
        painter.setPen(QPen(AccColors::color(frame), 1));
        painter.drawPath(path);

        const QRectF inner = box.adjusted(padding, 6, -padding, -6);
        const QRectF labelBox(inner.left(), inner.top(), inner.width(), inner.height() / 2);
        const QRectF valueBox(inner.left(), inner.center().y(), inner.width(), inner.height() / 2);
        painter.setFont(AccTextStyle{11, 700, AccColors::mutedText, 0}.font());
        painter.setPen(AccColors::color(AccColors::mutedText));
        painter.drawText(labelBox, flags,
                         painter.fontMetrics().elidedText(tile.label, Qt::ElideRight, int(labelBox.width())));
        // The value shrinks until it fits its tile.
        QFont font = AccTextStyle{tile.highlighted ? 15.0 : 13.0, 800, tile.color, 0}.font();
        const qreal wide = QFontMetricsF(font).horizontalAdvance(tile.value);
        // A value 120 wide in a box of 90 gets the ratio 0.75, so 13 pixels become 9; shrinking
        // stops at 6. A font set in points reports no pixel size, hence the two branches.
        if (wide > valueBox.width() && wide > 0) {
            const qreal ratio = valueBox.width() / wide;
            if (font.pixelSize() > 0)
                font.setPixelSize(qMax(6, int(font.pixelSize() * ratio)));
            else
                font.setPointSizeF(qMax(6.0, font.pointSizeF() * ratio));
        }
        painter.setFont(font);
        painter.setPen(AccColors::color(tile.color));
        painter.drawText(valueBox, flags, tile.value);
    }
}
