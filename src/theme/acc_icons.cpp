#include "theme/acc_icons.h"

#include "theme/acc_colors.h"
#include "theme/acc_fonts.h"

#include <QGuiApplication>
#include <QPainter>

namespace {

// A transparent square of `size` logical pixels for the screen's pixel density.
QPixmap blankSquare(int size)
{
    const qreal dpr = qApp ? qApp->devicePixelRatio() : 1.0;
    QPixmap pixmap(qRound(size * dpr), qRound(size * dpr));
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

} // namespace

QFont accIconFont(int pixelSize)
{
    accRegisterBundledFonts();
    QFont font(QStringLiteral("Material Icons"));
    font.setPixelSize(pixelSize);
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

QPixmap accIconPixmap(char16_t glyph, QColor color, int size, bool mirrored)
{
    QPixmap pixmap = blankSquare(size);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    if (mirrored) {
        painter.translate(size, 0);
        painter.scale(-1, 1);
    }
    painter.setFont(accIconFont(size));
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
