#include "theme/acc_icons.h"

#include "theme/acc_colors.h"
#include "theme/acc_fonts.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>

namespace {

qreal screenRatio()
{
    return qApp ? qApp->devicePixelRatio() : 1.0;
}

// A transparent square of `size` logical pixels for a device of pixel ratio `dpr`.
QPixmap blankSquare(int size, qreal dpr = screenRatio())
{
    QPixmap pixmap(qRound(size * dpr), qRound(size * dpr));
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

} // namespace

QString accIconFamily(AccIconStyle style)
{
    return style == AccIconStyle::outlined ? QStringLiteral("Material Icons Outlined") : QStringLiteral("Material Icons");
}

QFont accIconFont(int pixelSize, const QString &family)
{
    accRegisterBundledFonts();
    QFont font(family.isEmpty() ? QStringLiteral("Material Icons") : family);
    font.setPixelSize(pixelSize);
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

QPixmap accIconPixmap(char16_t glyph, QColor color, int size, bool mirrored)
{
    return accRenderIconPixmap(glyph, color, size, mirrored, screenRatio(), {});
}

QPixmap accRenderIconPixmap(char16_t glyph, QColor color, int size, bool mirrored, qreal dpr, const QString &family)
{
    QPixmap pixmap = blankSquare(size, dpr > 0 ? dpr : screenRatio());
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    if (mirrored) {
        painter.translate(size, 0);
        painter.scale(-1, 1);
    }
    painter.setFont(accIconFont(size, family));
    painter.setPen(color);
    painter.drawText(QRectF(0, 0, size, size), Qt::AlignCenter, QString(QChar(glyph)));
    return pixmap;
}

QIcon accIcon(char16_t glyph, QColor color, int size, bool mirrored)
{
    return QIcon(accIconPixmap(glyph, color, size, mirrored));
}

QPixmap accAppMarkPixmap(int size, qreal radius, int glyphSize)
{
    QPixmap pixmap = blankSquare(size);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(AccColors::color(AccColors::primary));
    painter.drawRoundedRect(QRectF(0, 0, size, size), radius, radius);
    const int inset = (size - glyphSize) / 2;
    painter.drawPixmap(inset, inset, accIconPixmap(AccIcons::calculate, Qt::white, glyphSize));
    return pixmap;
}

QLabel *accIconLabel(char16_t glyph, QRgb color, int size, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setPixmap(accIconPixmap(glyph, AccColors::color(color), size));
    label->setFixedSize(size, size);
    return label;
}
