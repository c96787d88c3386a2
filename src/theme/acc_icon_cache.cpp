/*
 * Looks up each requested icon in one shared hash and draws it through accRenderIconPixmap only on
 * a miss.
 */
#include "theme/acc_icon_cache.h"

#include "theme/acc_icons.h"

#include <QGuiApplication>
#include <QHash>

namespace {

struct IconKey
{
    char16_t glyph;
    QRgb color;
    int size;
    bool mirrored;
    qreal dpr;
    QString family;

    bool operator==(const IconKey &other) const = default;
};

// Equal keys must hash equally, so a field added here must also take part in the comparison.
size_t qHash(const IconKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.glyph, key.color, key.size, key.mirrored, key.dpr, key.family);
}

QHash<IconKey, QPixmap> &store()
{
    static QHash<IconKey, QPixmap> pixmaps;
    return pixmaps;
}

} // namespace

QPixmap AccIconCache::pixmap(char16_t glyph, const QColor &color, int size, bool mirrored, qreal dpr,
                             const QString &family)
{
    // Resolved before the key is built, so a request with 0 and one naming the application's ratio
    // share an entry.
    if (dpr <= 0)
        dpr = qApp ? qApp->devicePixelRatio() : 1.0;
    const IconKey key{glyph, color.rgba(), size, mirrored, dpr, family};
    auto &pixmaps = store();
    const auto found = pixmaps.constFind(key);
    if (found != pixmaps.constEnd())
        return *found;
    // Only a miss gets here: with 512 kept, the next new icon empties the store and count() is
    // then 1. Pixmaps already handed out stay valid, being implicitly shared.
    if (pixmaps.size() >= capacity)
        pixmaps.clear();
    const QPixmap drawn = accRenderIconPixmap(glyph, color, size, mirrored, dpr, family);
    pixmaps.insert(key, drawn);
    return drawn;
}

int AccIconCache::count()
{
    return int(store().size());
}

void AccIconCache::clear()
{
    store().clear();
}
