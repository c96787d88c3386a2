#pragma once

// Material Icons glyphs the report chips use beside those of AccIcons.
struct AccReportGlyphs
{
    static constexpr char16_t hourglassEmpty = 0xe88b;
    static constexpr char16_t category = 0xe574;
    static constexpr char16_t list = 0xe896;
    static constexpr char16_t schedule = 0xe8b5;
    static constexpr char16_t numbers = 0xeac7;
    static constexpr char16_t celebration = 0xea65;
    static constexpr char16_t scale = 0xeb5f;
};
