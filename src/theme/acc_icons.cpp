#include "theme/acc_icons.h"

#include "theme/acc_colors.h"
#include "theme/acc_fonts.h"

#include <QGlyphRun>
#include <QGuiApplication>
#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QRawFont>
#include <QResource>
#include <QStyle>
#include <QStyleOption>

#include <utility>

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

// The bundled icon font of `family` ("Material Icons" when empty) at
// `pixelSize`, read where it lies in the program's resources; an invalid
// font for a family not bundled. Icons are drawn with it rather than through
// the font database, which prefers a system font of the same name when one
// is installed (another version of the set, and a compressed one that takes
// longer to open than the whole window to draw).
const QRawFont &bundledIconFont(const QString &family, int pixelSize)
{
    static const QRawFont none;
    static QHash<std::pair<QString, int>, QRawFont> fonts;
    const bool outlined = family == QLatin1String("Material Icons Outlined");
    if (!outlined && !family.isEmpty() && family != QLatin1String("Material Icons"))
        return none;
    auto found = fonts.find({family, pixelSize});
    if (found != fonts.end())
        return *found;
    // The file is opened once for each family; another size is the same face
    // scaled, with the same rendering settings.
    for (auto it = fonts.cbegin(); it != fonts.cend(); ++it) {
        if (it.key().first == family && it->isValid()) {
            QRawFont scaled = *it;
            scaled.setPixelSize(pixelSize);
            return *fonts.insert({family, pixelSize}, scaled);
        }
    }
    const QResource file(outlined ? QStringLiteral(":/fonts/MaterialIconsOutlined-Regular.ttf")
                                  : QStringLiteral(":/fonts/MaterialIcons-Regular.ttf"));
    QByteArray data;
    if (file.isValid() && file.compressionAlgorithm() == QResource::NoCompression)
        data = QByteArray::fromRawData(reinterpret_cast<const char *>(file.data()), file.size());
    else if (file.isValid())
        data = file.uncompressedData();
    return *fonts.insert({family, pixelSize}, QRawFont(data, pixelSize));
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
    {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        if (mirrored) {
            painter.translate(size, 0);
            painter.scale(-1, 1);
        }
        painter.setPen(color);
        const QRawFont &font = bundledIconFont(family, size);
        QGlyphRun run;
        run.setRawFont(font);
        run.setGlyphIndexes(font.glyphIndexesForString(QString(QChar(glyph))));
        if (!font.isValid() || run.glyphIndexes().value(0) == 0) {
            // Another family, or a glyph the bundle lacks: the font database's
            // choice.
            painter.setFont(accIconFont(size, family));
            painter.drawText(QRectF(0, 0, size, size), Qt::AlignCenter, QString(QChar(glyph)));
        } else {
            // Centred in the square as text centred in it: the advance across,
            // the line's ascent and descent down.
            const qreal advance = font.advancesForGlyphIndexes(run.glyphIndexes()).value(0).x();
            run.setPositions({QPointF(0, 0)});
            painter.drawGlyphRun(
                QPointF((size - advance) / 2, (size - font.ascent() - font.descent()) / 2 + font.ascent()), run);
        }
    }
    // A pixmap once painted on keeps its painting machinery (a few kilobytes)
    // for as long as it lives; icons live for the whole run, so they keep a
    // copy of the pixels alone.
    QPixmap kept = pixmap.copy();
    kept.setDevicePixelRatio(pixmap.devicePixelRatio());
    return kept;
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

void accPaintIconPixmap(QWidget *widget, const QRect &rect, const QPixmap &pixmap)
{
    // A painter of its own and the label's own steps: its default alignment,
    // and the style's disabled look.
    QPainter painter(widget);
    QPixmap shown = pixmap;
    if (!widget->isEnabled()) {
        QStyleOption option;
        option.initFrom(widget);
        shown = widget->style()->generatedIconPixmap(QIcon::Disabled, shown, &option);
    }
    widget->style()->drawItemPixmap(
        &painter, rect, int(QStyle::visualAlignment(widget->layoutDirection(), Qt::AlignLeft | Qt::AlignVCenter)),
        shown);
}
