#pragma once

#include "theme/acc_colors.h"

#include <QColor>
#include <QFont>
#include <QString>

class QLabel;
class QWidget;

// A text style: size in logical pixels, nominal weight (100 to 900), colour
// and line height as a multiple of the size (0: the font's own).
struct AccTextStyle
{
    qreal size = 12;
    int weight = 400;
    QRgb color = AccColors::text;
    qreal lineHeight = 0;

    // The bundled family has Regular and Bold only: weights of 600 and more
    // are set in Bold, lighter ones in Regular.
    QFont font() const;
    QColor qcolor() const { return AccColors::color(color); }
    // The style as style sheet declarations (font and colour).
    QString css() const;
    // The font alone as style sheet declarations.
    QString fontCss() const;
    // Sets the widget's font and its text colours.
    void applyTo(QWidget *widget) const;
    // The distance between two baselines in pixels for this style.
    qreal lineSpacing() const;

    AccTextStyle withColor(QRgb argb) const
    {
        AccTextStyle copy = *this;
        copy.color = argb;
        return copy;
    }
};

// The named text styles of the interface, all in Noto Kufi Arabic.
struct AccText
{
    static QString family() { return QStringLiteral("Noto Kufi Arabic"); }
    // The family at `size` logical pixels and the nominal `weight`.
    static QFont font(qreal size, int weight);

    static constexpr AccTextStyle pageTitle{20, 900, AccColors::text, 1.2};
    static constexpr AccTextStyle pageSubtitle{12, 600, AccColors::mutedText, 1.45};
    static constexpr AccTextStyle section{13, 800, AccColors::text, 0};
    static constexpr AccTextStyle label{11, 700, AccColors::mutedText, 0};
    static constexpr AccTextStyle body{12, 600, AccColors::text, 0};
};

// A label showing `text` as plain text in `style`.
QLabel *accStyledLabel(const QString &text, const AccTextStyle &style, QWidget *parent = nullptr);
