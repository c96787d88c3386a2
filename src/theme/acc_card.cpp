#include "theme/acc_card.h"

#include <QEvent>
#include <QPainter>
#include <QtMath>

namespace {

// The soft shadow of one card, drawn beside it in the same parent.
class AccCardShadow : public QWidget
{
public:
    AccCardShadow(const AccBoxDecoration &decoration, QWidget *parent) : QWidget(parent), m_decoration(decoration)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

    // How far the shadow reaches beyond the card.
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
        m_decoration.paintShadow(&painter, QRectF(rect().adjusted(r, r, -r, -r)));
    }

private:
    const AccBoxDecoration &m_decoration;
};

} // namespace

AccCard::AccCard(QWidget *parent, QRgb color) : QFrame(parent), m_decoration(AccDecor::card(color))
{
    setFrameShape(QFrame::NoFrame);
    setAttribute(Qt::WA_StyledBackground, false);
    setContentsMargins(1, 1, 1, 1); // the border
    placeShadow();
}

AccCard::~AccCard()
{
    delete m_shadow;
}

void AccCard::setColor(QRgb color)
{
    if (m_decoration.fill == color)
        return;
    m_decoration.fill = color;
    update();
}

bool AccCard::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::ParentChange:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ZOrderChange:
        placeShadow();
        break;
    default:
        break;
    }
    return QFrame::event(event);
}

void AccCard::placeShadow()
{
    QWidget *parent = parentWidget();
    if (!parent || !m_decoration.hasShadow()) {
        delete m_shadow;
        return;
    }
    if (m_shadow && m_shadow->parentWidget() != parent)
        delete m_shadow;
    if (!m_shadow)
        m_shadow = new AccCardShadow(m_decoration, parent);
    auto *shadow = static_cast<AccCardShadow *>(m_shadow.data());
    const int r = shadow->reach();
    shadow->setGeometry(geometry().adjusted(-r, -r, r, r));
    shadow->stackUnder(this);
    shadow->setVisible(isVisibleTo(parent));
}

void AccCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    m_decoration.paint(&painter, rect());
}
