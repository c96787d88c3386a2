/*
 * Turns a text style into the forms Qt takes it in: a QFont, style sheet declarations, or a font
 * and palette set on a widget. The font and the declarations follow the same two rules, so that
 * both give the same look: a fractional size goes in points, and weights from 600 up are bold. A
 * change to one must be made in the other.
 */
#include "theme/acc_text.h"

#include "core/acc_text_limits.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPalette>
#include <QWidget>

#include <cmath>

QFont AccText::font(qreal size, int weight)
{
    QFont font(family());
    font.setStyleStrategy(QFont::PreferAntialias);
    // Whole pixel sizes are exact; a size such as 12.5 goes through points
    // (logical pixels are 96 to the inch, points 72).
    if (size == std::floor(size))
        font.setPixelSize(static_cast<int>(size));
    else
        font.setPointSizeF(size * 72.0 / 96.0);
    font.setWeight(weight >= 600 ? QFont::Bold : QFont::Normal);
    return font;
}

QFont AccTextStyle::font() const
{
    return AccText::font(size, weight);
}

QString AccTextStyle::fontCss() const
{
    // 12.5 becomes 9.375pt, as in AccText::font().
    const QString sizeText = size == std::floor(size) ? QStringLiteral("%1px").arg(static_cast<int>(size))
                                                      : QStringLiteral("%1pt").arg(size * 72.0 / 96.0);
    return QStringLiteral("font-family: '%1'; font-size: %2; font-weight: %3;")
        .arg(AccText::family(), sizeText, weight >= 600 ? QStringLiteral("bold") : QStringLiteral("normal"));
}

QString AccTextStyle::css() const
{
    return fontCss() + QStringLiteral(" color: %1;").arg(AccColors::css(color));
}

void AccTextStyle::applyTo(QWidget *widget) const
{
    if (!widget)
        return;
    widget->setFont(font());
    QPalette palette = widget->palette();
    // The disabled group is not touched, so a disabled widget keeps the disabled colours it had.
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(QPalette::Active, role, qcolor());
        palette.setColor(QPalette::Inactive, role, qcolor());
    }
    widget->setPalette(palette);
}

qreal AccTextStyle::lineSpacing() const
{
    // A size of 20 with a line height of 1.2 gives 24 pixels.
    if (lineHeight > 0)
        return size * lineHeight;
    return QFontMetricsF(font()).lineSpacing();
}

QLabel *accStyledLabel(const QString &text, const AccTextStyle &style, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(accShownText(text, AccTextKind::note));
    style.applyTo(label);
    return label;
}
