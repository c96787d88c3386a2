#include "theme/acc_card.h"

#include <QEvent>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QString>
#include <QTransform>
#include <QtMath>

#include <algorithm>

namespace {

// The soft shadow of one box, drawn beside it in the same parent.
class AccShadowSibling : public QWidget
{
public:
    AccShadowSibling(const AccBoxDecoration &decoration, QWidget *parent) : QWidget(parent), m_decoration(decoration)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

    // How far the shadow reaches beyond the box.
    int reach() const
    {
        const qreal offset = qMax(qAbs(m_decoration.shadowOffset.x()), qAbs(m_decoration.shadowOffset.y()));
        return qCeil(m_decoration.shadowBlur / 2 + offset) + 1;
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        if (paintTiles(&painter))
            return;
        const int r = reach();
        const QRect box = rect().adjusted(r, r, -r, -r);
        // An opaque box covers the shadow under it but for its rounded
        // corners: only the band round it is filled.
        if (qAlpha(m_decoration.fill) == 255) {
            const int corner = qCeil(m_decoration.radius);
            painter.setClipRegion(QRegion(rect()) - QRegion(box.adjusted(corner, corner, -corner, -corner)));
        }
        m_decoration.paintShadow(&painter, QRectF(box));
    }

private:
    // How far from a side of this widget the shadow's corners reach.
    int cornerReach() const { return 2 * reach() + qCeil(m_decoration.radius) + 2; }
    static constexpr int tileLength = 128;

    // The shadow of a box of any size from a picture of the shadow of a small
    // one: its corners as they are, its sides repeated along the box. Drawn at
    // its own size a picture is copied pixel by pixel, while a shape as tall
    // as a page is filled line by line, which the raster engine spreads over
    // threads at a cost above the work itself. Under an opaque box only, whose
    // inside hides where the shadow is even; false, painting nothing, when
    // the box is translucent, too small or not drawn at its own pixel size.
    bool paintTiles(QPainter *painter)
    {
        const int corner = cornerReach();
        const int w = width(), h = height();
        if (qAlpha(m_decoration.fill) != 255 || w < 2 * corner || h < 2 * corner
            || painter->deviceTransform().type() > QTransform::TxTranslate || devicePixelRatioF() != 1)
            return false;
        const int side = 2 * corner + tileLength;
        if (m_tiles.isNull())
            m_tiles = tilesOf(side);
        const auto copy = [&](int x, int y, int width, int height, int fromX, int fromY) {
            painter->drawImage(QRect(x, y, width, height), m_tiles, QRect(fromX, fromY, width, height));
        };
        const int far = side - corner;
        copy(0, 0, corner, corner, 0, 0);
        copy(w - corner, 0, corner, corner, far, 0);
        copy(0, h - corner, corner, corner, 0, far);
        copy(w - corner, h - corner, corner, corner, far, far);
        for (int x = corner; x < w - corner; x += tileLength) {
            const int length = std::min(tileLength, w - corner - x);
            copy(x, 0, length, corner, corner, 0);
            copy(x, h - corner, length, corner, corner, far);
        }
        for (int y = corner; y < h - corner; y += tileLength) {
            const int length = std::min(tileLength, h - corner - y);
            copy(0, y, corner, length, 0, corner);
            copy(w - corner, y, corner, length, far, corner);
        }
        return true;
    }

    // The picture of the shadow of a box `side` wide and high, shared by
    // every shadow of the same look.
    QImage tilesOf(int side) const
    {
        static QHash<QString, QImage> made;
        const AccBoxDecoration &d = m_decoration;
        const QString key = QStringLiteral("%1 %2 %3 %4 %5 %6")
                                .arg(d.shadowColor)
                                .arg(d.shadowBlur)
                                .arg(d.shadowOffset.x())
                                .arg(d.shadowOffset.y())
                                .arg(d.radius)
                                .arg(side);
        QImage &tiles = made[key];
        if (tiles.isNull()) {
            tiles = QImage(side, side, QImage::Format_ARGB32_Premultiplied);
            tiles.fill(Qt::transparent);
            QPainter painter(&tiles);
            const int r = reach();
            d.paintShadow(&painter, QRectF(r, r, side - 2 * r, side - 2 * r));
        }
        return tiles;
    }

    const AccBoxDecoration &m_decoration;
    QImage m_tiles; // the small box's shadow, made when first needed
};

} // namespace

AccBoxShadow::AccBoxShadow(QWidget *box, const AccBoxDecoration &decoration)
    : m_box(box), m_decoration(decoration)
{
    m_box->installEventFilter(this);
    place();
}

AccBoxShadow::~AccBoxShadow()
{
    delete m_shadow;
}

void AccBoxShadow::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    place();
}

bool AccBoxShadow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_box) {
        switch (event->type()) {
        case QEvent::ParentChange:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ZOrderChange:
            place();
            break;
        default:
            break;
        }
    }
    return false;
}

void AccBoxShadow::place()
{
    QWidget *parent = m_box->parentWidget();
    if (!parent || !m_enabled || !m_decoration.hasShadow()) {
        delete m_shadow;
        return;
    }
    if (m_shadow && m_shadow->parentWidget() != parent)
        delete m_shadow;
    if (!m_shadow)
        m_shadow = new AccShadowSibling(m_decoration, parent);
    auto *shadow = static_cast<AccShadowSibling *>(m_shadow.data());
    const int r = shadow->reach();
    shadow->setGeometry(m_box->geometry().adjusted(-r, -r, r, r));
    shadow->stackUnder(m_box);
    shadow->setVisible(m_box->isVisibleTo(parent));
}

AccCard::AccCard(QWidget *parent, QRgb color) : QFrame(parent), m_decoration(AccDecor::card(color))
{
    setFrameShape(QFrame::NoFrame);
    setAttribute(Qt::WA_StyledBackground, false);
    setContentsMargins(1, 1, 1, 1); // the border
    m_shadow = std::make_unique<AccBoxShadow>(this, m_decoration);
}

AccCard::~AccCard() = default;

void AccCard::setColor(QRgb color)
{
    if (m_decoration.fill == color)
        return;
    m_decoration.fill = color;
    update();
}

void AccCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    m_decoration.paint(&painter, rect());
}
