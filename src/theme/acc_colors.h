#pragma once

#include <QColor>
#include <QRgb>
#include <QString>

// The colours of the interface, as 32-bit ARGB. Every other place that needs
// one of them takes it from here.
struct AccColors
{
    // Seed of the look: filled buttons, focus borders, text buttons,
    // progress indicators, floating action buttons.
    static constexpr QRgb primary = 0xFFE9252E;
    // Error borders and destructive confirmations.
    static constexpr QRgb error = 0xFFDC2626;
    static constexpr QRgb text = 0xFF1C1C1E;
    // Labels, hints, subtitles.
    static constexpr QRgb mutedText = 0xFF6B7280;
    // Hairline borders and dividers.
    static constexpr QRgb border = 0xFFE5E7EB;
    // The page background behind cards.
    static constexpr QRgb scaffold = 0xFFEEF0F4;
    // Cards, dialogs, inputs, app bars.
    static constexpr QRgb surface = 0xFFFFFFFF;
    static constexpr QRgb snackBar = 0xFF2B2B2E;
    // The soft shadow under cards.
    static constexpr QRgb cardShadow = 0x0A1C1C1E;
    // Sidebar entries.
    static constexpr QRgb sidebarSelected = 0x142B2B2E;
    static constexpr QRgb sidebarHovered = 0xFFF3F4F6;
    // The shell's dock of work sessions.
    static constexpr QRgb workDock = 0xFF2B2B2E;
    // The form kit: read-only fields, the dialog frame's header and footer,
    // total fields, the entry under the mouse in a drop-down list.
    static constexpr QRgb readOnlyFill = 0xFFEEF0F4;
    static constexpr QRgb dialogHeader = 0xFF2B2B2E;
    static constexpr QRgb dialogFooter = 0xFFF8FAFC;
    static constexpr QRgb totalFill = 0xFFFFF7ED;
    static constexpr QRgb listHover = 0xFFF1F5F9;
    // Notices across the top of a screen (an update waiting, a session the
    // service has ended): a pale orange box, its border and its icon.
    static constexpr QRgb noticeFill = 0xFFFFF7ED;
    static constexpr QRgb noticeBorder = 0xFFFED7AA;
    static constexpr QRgb noticeAccent = 0xFFEA580C;
    // Scroll bars: the pale track and the grey handle that moves on it.
    static constexpr QRgb scrollTrack = 0xFFF1F3F6;
    static constexpr QRgb scrollHandle = 0xFFA3A9B3;
    static constexpr QRgb scrollHandleHover = 0xFF6B7280;

    // `argb` with its opacity replaced (0 to 1): the accent colour at 8%.
    static constexpr QRgb withOpacity(QRgb argb, double opacity)
    {
        return (QRgb(opacity * 255 + 0.5) << 24) | (argb & 0x00FFFFFFu);
    }

    static QColor color(QRgb argb) { return QColor::fromRgba(argb); }
    // The colour as a style sheet value: "#rrggbb", or rgba() when translucent.
    static QString css(QRgb argb);
    // The colour `t` of the way (0 to 1) from `from` to `to`, opacity included.
    static QColor mix(QRgb from, QRgb to, qreal t);
};

inline QString AccColors::css(QRgb argb)
{
    if (qAlpha(argb) == 255)
        return QColor::fromRgba(argb).name(QColor::HexRgb);
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(qRed(argb)).arg(qGreen(argb)).arg(qBlue(argb)).arg(qAlpha(argb));
}

inline QColor AccColors::mix(QRgb from, QRgb to, qreal t)
{
    const QColor a = color(from);
    const QColor b = color(to);
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t),
                            float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}
