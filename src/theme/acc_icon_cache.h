#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>

// Icon glyphs drawn once and kept, for widgets that paint the same icons over
// and over (table cells, sidebar entries). A pixmap is keyed by everything
// that changes its pixels: glyph, colour, size, mirroring, the device's pixel
// ratio and the icon font family.
//
//   painter.drawPixmap(rect.topLeft(),
//       AccIconCache::pixmap(AccIcons::edit, color, 17, false, painter.device()->devicePixelRatio()));
//
// The cache lives in the interface thread and holds at most `capacity`
// pixmaps; when it is full it starts afresh (the icons of one screen are a few
// dozen, so that is rare and cheap).
class AccIconCache
{
public:
    static constexpr int capacity = 512;

    // The glyph in `color` on a transparent square of `size` logical pixels
    // for a device of pixel ratio `dpr` (0: the application's), flipped left to
    // right when `mirrored`, in the icon font `family` ("Material Icons" when
    // empty).
    static QPixmap pixmap(char16_t glyph, const QColor &color, int size, bool mirrored = false, qreal dpr = 0,
                          const QString &family = {});

    // How many pixmaps are kept; forgets them all.
    static int count();
    static void clear();
};
