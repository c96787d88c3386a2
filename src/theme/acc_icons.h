#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPixmap>

// Icons are glyphs of the bundled Material Icons font, named by code point.
// Glyphs that point somewhere (arrows, the sign-out door) are drawn mirrored
// when asked to, for right-to-left layouts.
struct AccIcons
{
    static constexpr char16_t calculate = 0xea5f;
    static constexpr char16_t language = 0xe894;
    static constexpr char16_t logout = 0xe9ba;
    static constexpr char16_t menu = 0xe5d2;
    static constexpr char16_t close = 0xe5cd;
    static constexpr char16_t minimize = 0xe931;
    static constexpr char16_t maximize = 0xe3c6;  // crop_square
    static constexpr char16_t restore = 0xe3e0;   // filter_none
    static constexpr char16_t refresh = 0xe5d5;
    static constexpr char16_t check = 0xe5ca;
    static constexpr char16_t systemUpdate = 0xe62a;
    static constexpr char16_t errorOutline = 0xe001;
    static constexpr char16_t dashboard = 0xe871;
};

// The icon font at a pixel size ("Material Icons").
QFont accIconFont(int pixelSize);

// The glyph drawn in `color` on a transparent square of `size` logical
// pixels, for the screen's pixel density. `mirrored` flips it left to right.
QPixmap accIconPixmap(char16_t glyph, QColor color, int size = 24, bool mirrored = false);
QIcon accIcon(char16_t glyph, QColor color, int size = 24, bool mirrored = false);
