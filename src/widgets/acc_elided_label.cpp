#include "widgets/acc_elided_label.h"

#include <QFontMetricsF>
#include <QEvent>
#include <QPainter>

#include <cmath>

AccElidedLabel::AccElidedLabel(const AccTextStyle &style, QWidget *parent)
    : QWidget(parent)
    , m_style(style)
{
    setFont(m_style.font());
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

void AccElidedLabel::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    updateToolTip();
    updateGeometry();
    update();
}

void AccElidedLabel::setStyle(const AccTextStyle &style)
{
    m_style = style;
    setFont(m_style.font());
    updateToolTip();
    updateGeometry();
    update();
}

bool AccElidedLabel::isElided() const
{
    return QFontMetricsF(font()).horizontalAdvance(m_text) > width();
}

QSize AccElidedLabel::sizeHint() const
{
    const QFontMetricsF metrics(font());
    const qreal lineHeight = std::max(metrics.height(), m_style.lineSpacing());
    return QSize(int(std::ceil(metrics.horizontalAdvance(m_text))), int(std::ceil(lineHeight)));
}

QSize AccElidedLabel::minimumSizeHint() const
{
    return QSize(0, sizeHint().height());
}

void AccElidedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(m_style.qcolor());
    const QString shown = QFontMetricsF(font()).elidedText(m_text, Qt::ElideRight, width());
    // Qt::AlignLeft follows the layout direction: right in right-to-left layouts.
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}

void AccElidedLabel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateToolTip();
}

void AccElidedLabel::updateToolTip()
{
    // Marked as rich text with the text escaped: shown as it stands, never as markup.
    setToolTip(isElided() ? QStringLiteral("<qt>%1</qt>").arg(m_text.toHtmlEscaped()) : QString());
}

void AccElidedLabel::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange)
        update();
}
