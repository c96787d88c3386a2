#include "theme/acc_card.h"

#include <QEvent>
#include <QPainter>
#include <QRegion>
#include <QtMath>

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
    const AccBoxDecoration &m_decoration;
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
