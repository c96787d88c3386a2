#include "widgets/acc_elided_label.h"

#include "core/acc_text_limits.h"
#include "widgets/acc_accessibility.h"

#include <QFontMetricsF>
#include <QEvent>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The lines of `text` at `width`: wrapped at word boundaries (anywhere in a
// word longer than the line), at most `maxLines`, the last one holding the
// rest of the text cut with "…". `elided` tells whether anything was cut.
QStringList wrappedLines(const QString &source, const QFont &font, Qt::LayoutDirection direction, int width,
                         int maxLines, bool *elided)
{
    const QFontMetricsF metrics(font);
    *elided = false;
    if (width <= 0)
        return {QString()};
    QString text = source;
    for (QChar &c : text)
        if (c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = u' ';
    if (maxLines <= 1 || text.isEmpty()) {
        const QString shown = metrics.elidedText(text, Qt::ElideRight, width);
        *elided = shown != text;
        return {shown};
    }
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(direction);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (int(lines.size()) == maxLines - 1) {
            const QString rest = text.mid(line.textStart()).trimmed();
            const QString shown = metrics.elidedText(rest, Qt::ElideRight, width);
            *elided = shown != rest;
            lines << shown;
            break;
        }
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

} // namespace

AccElidedLabel::AccElidedLabel(const AccTextStyle &style, QWidget *parent)
    : QWidget(parent)
    , m_style(style)
{
    setFont(m_style.font());
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // Read as text, whole even while it is cut.
    accSetAccessibleRole(this, QAccessible::StaticText);
}

void AccElidedLabel::setText(const QString &value)
{
    const QString text = accShownText(value, AccTextKind::note);
    if (text == m_text)
        return;
    m_text = text;
    setAccessibleName(m_text);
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

void AccElidedLabel::setMaxLines(int lines)
{
    lines = std::clamp(lines, 1, 6);
    if (lines == m_maxLines)
        return;
    m_maxLines = lines;
    // Several lines: as high as the lines the text takes at the width given.
    QSizePolicy policy = sizePolicy();
    policy.setVerticalPolicy(m_maxLines > 1 ? QSizePolicy::Preferred : QSizePolicy::Fixed);
    policy.setHeightForWidth(m_maxLines > 1);
    setSizePolicy(policy);
    updateToolTip();
    updateGeometry();
    update();
}

bool AccElidedLabel::isElided() const
{
    if (m_maxLines <= 1)
        return QFontMetricsF(font()).horizontalAdvance(m_text) > width();
    bool elided = false;
    wrappedLines(m_text, font(), layoutDirection(), width(), m_maxLines, &elided);
    return elided;
}

QStringList AccElidedLabel::shownLines(int width) const
{
    bool elided = false;
    return wrappedLines(m_text, font(), layoutDirection(), width, m_maxLines, &elided);
}

qreal AccElidedLabel::lineHeight() const
{
    return std::max(QFontMetricsF(font()).height(), m_style.lineSpacing());
}

int AccElidedLabel::heightForWidth(int width) const
{
    return int(std::ceil(qreal(shownLines(width).size()) * lineHeight()));
}

QSize AccElidedLabel::sizeHint() const
{
    // The text on one line as it is laid out in this direction: right to left,
    // text that mixes scripts can take a pixel more than its plain advance.
    QTextLayout layout(m_text, font());
    QTextOption option;
    option.setTextDirection(layoutDirection());
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    qreal width = QFontMetricsF(font()).horizontalAdvance(m_text);
    if (line.isValid()) {
        line.setLineWidth(std::numeric_limits<int>::max() / 4);
        width = std::max(width, line.naturalTextWidth());
    }
    layout.endLayout();
    return QSize(int(std::ceil(width)), int(std::ceil(lineHeight())));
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
    // Qt::AlignLeft follows the layout direction: right in right-to-left layouts.
    if (m_maxLines <= 1) {
        const QString shown = QFontMetricsF(font()).elidedText(m_text, Qt::ElideRight, width());
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
        return;
    }
    const qreal step = lineHeight();
    const QStringList lines = shownLines(width());
    for (int i = 0; i < lines.size(); ++i)
        painter.drawText(QRectF(0, i * step, width(), step), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         lines.at(i));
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
    if (event->type() == QEvent::LayoutDirectionChange) {
        updateGeometry();
        update();
    }
}
