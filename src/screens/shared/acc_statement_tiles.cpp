/*
 * Shows summary figures as painted tiles that wrap into fewer columns as the width shrinks.
 * setTiles replaces the child widgets, arrange places them by the current width, and each child
 * paints its own copy of its data. The height follows from the width: heightForWidth counts the
 * lines, sizeHint remembers the height it gave, and arrange asks the layouts again when that
 * height no longer fits. Painting and placing are both worked out left to right and mirrored at
 * the end for right-to-left languages.
 */
#include "screens/shared/acc_statement_tiles.h"

#include "theme/acc_colors.h"
#include "theme/acc_icon_cache.h"
#include "theme/acc_text.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QTextOption>

#include <algorithm>

namespace {

constexpr int kTilesPadding = 8;
constexpr int kIconBox = 26;
constexpr int kTilesIconSize = 14;
constexpr int kTilesGap = 8;
constexpr qreal kTilesRadius = 10;

QFont labelFont()
{
    return AccText::font(9, 700);
}

QFont valueFont()
{
    return AccText::font(11, 900);
}

// One tile, drawn whole.
class TileWidget : public QWidget
{
public:
    TileWidget(AccStatementTiles::Tile tile, QWidget *parent) : QWidget(parent), m_tile(std::move(tile))
    {
        // Both texts may be cut with an ellipsis when painted, so the tooltip carries them in
        // full.
        setToolTip(m_tile.label + QStringLiteral(": ") + m_tile.value);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // A 1-pixel pen is centred on its path, so the half-pixel inset keeps the border inside
        // the widget: at width 100 the path runs from 0.5 to 99.5 and the stroke fills 0 to 100.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath path;
        path.addRoundedRect(box, kTilesRadius, kTilesRadius);
        painter.fillPath(path, AccColors::color(m_tile.fill));
        painter.setPen(QPen(AccColors::color(AccColors::withOpacity(m_tile.accent, 0.20)), 1));
        painter.drawPath(path);

        // Laid out left to right, then mirrored in a right-to-left layout.
        const QRect iconBox(kTilesPadding, (height() - kIconBox) / 2, kIconBox, kIconBox);
        const auto visual = [this](const QRect &r) { return QStyle::visualRect(layoutDirection(), rect(), r); };
        QPainterPath square;
        square.addRoundedRect(QRectF(visual(iconBox)), 8, 8);
        painter.fillPath(square, AccColors::color(AccColors::withOpacity(m_tile.accent, 0.15)));
        const QPixmap icon =
            AccIconCache::pixmap(m_tile.glyph, AccColors::color(m_tile.accent), kTilesIconSize, false, devicePixelRatioF());
        const QRect iconRect(QPoint(0, 0), QSize(kTilesIconSize, kTilesIconSize));
        // Centres the 14-pixel icon in the 26-pixel square, leaving 6 pixels free on each side.
        painter.drawPixmap(iconRect.translated(visual(iconBox).center() - iconRect.center()), icon);

        const int textX = kTilesPadding + kIconBox + kTilesGap;
        // The text starts at 8 + 26 + 8 = 42, so a tile narrower than 50 would give a negative
        // width without the clamp.
        const int textWidth = std::max(0, width() - textX - kTilesPadding);
        const QFontMetrics labelMetrics(labelFont());
        const QFontMetrics valueMetrics(valueFont());
        const int textHeight = labelMetrics.height() + valueMetrics.height();
        const int top = (height() - textHeight) / 2;
        const Qt::Alignment align = Qt::AlignVCenter | Qt::AlignLeading;
        painter.setFont(labelFont());
        painter.setPen(AccColors::color(AccColors::mutedText));
        painter.drawText(visual(QRect(textX, top, textWidth, labelMetrics.height())), align,
                         labelMetrics.elidedText(m_tile.label, Qt::ElideRight, textWidth));
        // The amount reads left to right in every language ("1,217 $").
        painter.setFont(valueFont());
        painter.setPen(AccColors::color(m_tile.accent));
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        // The text direction is forced to left to right, so the side is picked by hand and
        // AlignAbsolute keeps Qt from mirroring it again.
        QTextOption amount((rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignVCenter);
        amount.setTextDirection(Qt::LeftToRight);
        amount.setWrapMode(QTextOption::NoWrap);
        painter.drawText(QRectF(visual(QRect(textX, top + labelMetrics.height(), textWidth, valueMetrics.height()))),
                         valueMetrics.elidedText(m_tile.value, Qt::ElideRight, textWidth), amount);
    }

private:
    AccStatementTiles::Tile m_tile;
};

} // namespace

AccStatementTiles::AccStatementTiles(QWidget *parent) : QWidget(parent)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void AccStatementTiles::setTiles(const QList<Tile> &tiles)
{
    qDeleteAll(m_widgets);
    m_widgets.clear();
    m_tiles = tiles;
    for (const Tile &tile : tiles) {
        auto *widget = new TileWidget(tile, this);
        // A child added to a parent that is already on screen stays hidden until it is shown.
        widget->show();
        m_widgets.append(widget);
    }
    arrange();
    // arrange returns early without tiles, so an emptied list gives up its height only through
    // this call.
    updateGeometry();
}

int AccStatementTiles::columnsFor(int width)
{
    if (width >= oneLineFrom)
        return 4;
    return width >= twoColumnsFrom ? 2 : 1;
}

int AccStatementTiles::tileHeight() const
{
    const int text = QFontMetrics(labelFont()).height() + QFontMetrics(valueFont()).height();
    return 2 * kTilesPadding + std::max(kIconBox, text);
}

int AccStatementTiles::heightForWidth(int width) const
{
    // Also guards the division below: with no tiles, columns would be 0.
    if (m_tiles.isEmpty())
        return 0;
    const int columns = std::min<int>(columnsFor(width), int(m_tiles.size()));
    // Rounds up: 5 tiles in 2 columns give (5 + 1) / 2 = 3 lines, with 2 gaps between them.
    const int lines = int((m_tiles.size() + columns - 1) / columns);
    return lines * tileHeight() + (lines - 1) * spacing;
}

QSize AccStatementTiles::sizeHint() const
{
    // As high as the lines at the width it has (layouts in between do not
    // all ask for a height for a width).
    m_hintedHeight = heightForWidth(width() > 0 ? width() : oneLineFrom);
    return {oneLineFrom, m_hintedHeight};
}

QSize AccStatementTiles::minimumSizeHint() const
{
    // A minimum width of 0 lets a layout narrow the box until its tiles wrap.
    return {0, sizeHint().height()};
}

void AccStatementTiles::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrange();
}

void AccStatementTiles::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The first tile stands at the start of the reading direction.
    if (event->type() == QEvent::LayoutDirectionChange)
        arrange();
}

void AccStatementTiles::arrange()
{
    if (m_widgets.isEmpty())
        return;
    const int columns = columnsFor(width());
    // One line: equal parts of the width; else (width − gaps) / columns each.
    const qreal tileWidth = (width() - (columns - 1) * spacing) / qreal(columns);
    const int height = tileHeight();
    for (int i = 0; i < m_widgets.size(); ++i) {
        const int column = i % columns;
        const int line = i / columns;
        // Both edges are rounded from the exact position, so four columns fill the width and the
        // gaps stay 6: at 725 a tile is 176.75 wide before rounding, and the four run 0 to 177,
        // 183 to 360, 366 to 542 and 548 to 725.
        const int left = int(column * (tileWidth + spacing) + 0.5);
        const int right = int((column + 1) * tileWidth + column * spacing + 0.5);
        const QRect box(left, line * (height + spacing), right - left, height);
        m_widgets.at(i)->setGeometry(QStyle::visualRect(layoutDirection(), rect(), box));
    }
    // A new width may ask for another number of lines than the layouts
    // above were last told (a box laid out narrow first keeps the height of
    // its four lines otherwise, and its rows stand apart from the tiles).
    const int wanted = heightForWidth(width());
    if (wanted != this->height() || wanted != m_hintedHeight)
        updateGeometry();
}
