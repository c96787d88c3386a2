/*
 * Formats a list of amounts into one string and paints it, wrapped and cut to a number of lines.
 * The setters that change the text or its size go through rebuild(), which formats again and asks
 * for a new layout. Both the height and the painting are taken from lines(), so the space asked
 * for fits what is drawn.
 */
#include "widgets/acc_currency_amount_text.h"

#include "utils/acc_currency_amounts.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QStringList>
#include <QTextLayout>

#include <cmath>

AccCurrencyAmountText::AccCurrencyAmountText(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    rebuild();
}

void AccCurrencyAmountText::setAmounts(const AccJson &amounts)
{
    m_amounts = amounts;
    rebuild();
}

void AccCurrencyAmountText::setTextStyle(const AccTextStyle &style)
{
    m_style = style;
    setFont(style.font());
    rebuild();
}

void AccCurrencyAmountText::setTextAlign(Qt::Alignment align)
{
    // The alignment changes neither the text nor its size, so a repaint is enough.
    m_align = align;
    update();
}

void AccCurrencyAmountText::setMaxLines(int lines)
{
    // At least one line, because lines() takes the last of the lines it shows.
    m_maxLines = qMax(1, lines);
    rebuild();
}

void AccCurrencyAmountText::setSeparator(const QString &separator)
{
    m_separator = separator;
    rebuild();
}

void AccCurrencyAmountText::rebuild()
{
    setFont(m_style.font());
    m_text = AccCurrencyAmounts::formatList(m_amounts, m_separator);
    updateGeometry();
    update();
}

QStringList AccCurrencyAmountText::lines(int width) const
{
    width = qMax(1, width);
    QStringList all;
    for (const QString &paragraph : m_text.split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, font());
        QTextOption option;
        option.setTextDirection(Qt::LeftToRight);
        // Breaks inside a word when a single amount is wider than the line.
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            // textStart() counts from the start of the paragraph, which has a layout of its own.
            all << paragraph.mid(line.textStart(), line.textLength());
        }
        layout.endLayout();
    }
    if (all.size() <= m_maxLines)
        return all;
    // More than fits: the last line shown ends with an ellipsis.
    QStringList shown = all.mid(0, m_maxLines);
    const QFontMetrics metrics(font());
    const QString ellipsis(QChar(0x2026));
    QString last = shown.last();
    // Trailing spaces go too, so the ellipsis follows a visible character. In a very narrow width
    // the text may be used up, leaving the ellipsis alone.
    while (!last.isEmpty() && (last.back().isSpace() || metrics.horizontalAdvance(last + ellipsis) > width))
        last.chop(1);
    shown.last() = last + ellipsis;
    return shown;
}

int AccCurrencyAmountText::heightForWidth(int width) const
{
    const int count = qMax(1, static_cast<int>(lines(width).size()));
    // Rounded up once for all lines: two lines of 15.4 give 30.8, so 31.
    return static_cast<int>(std::ceil(count * QFontMetricsF(font()).lineSpacing()));
}

QSize AccCurrencyAmountText::sizeHint() const
{
    const QFontMetrics metrics(font());
    int widest = 0;
    for (const QString &paragraph : m_text.split(QLatin1Char('\n')))
        widest = qMax(widest, metrics.horizontalAdvance(paragraph));
    // The spare pixel keeps the widest paragraph from wrapping when its real width lies a fraction
    // above the whole-number advance.
    return {widest + 1, heightForWidth(widest + 1)};
}

QSize AccCurrencyAmountText::minimumSizeHint() const
{
    // A width of 0 lets a layout squeeze the text, which then wraps or ends in an ellipsis.
    return {0, QFontMetrics(font()).height()};
}

void AccCurrencyAmountText::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(m_style.qcolor());
    painter.setLayoutDirection(Qt::LeftToRight);
    const QStringList shown = lines(width());
    const qreal spacing = QFontMetricsF(font()).lineSpacing();
    const qreal total = shown.size() * spacing;
    qreal y = 0;
    if (m_align & Qt::AlignVCenter)
        y = (height() - total) / 2.0;
    else if (m_align & Qt::AlignBottom)
        y = height() - total;
    // Leading and trailing follow the page's direction; the text itself
    // always runs left to right.
    Qt::Alignment horizontal = QStyle::visualAlignment(layoutDirection(), m_align) & Qt::AlignHorizontal_Mask;
    for (const QString &line : shown) {
        const QRectF box(0, y, width(), spacing);
        // The alignment was already turned into left or right above; AlignAbsolute keeps it from
        // being mirrored again.
        painter.drawText(box, int(horizontal | Qt::AlignVCenter | Qt::AlignAbsolute) | Qt::TextForceLeftToRight, line);
        y += spacing;
    }
}
