#pragma once

#include <QMarginsF>
#include <QRectF>
#include <QSizeF>

// The page of a document: its size and margins in points. QMarginsF takes the
// margins in the order left, top, right, bottom.
//
//   AccPdfPageFormat::a4Landscape(QMarginsF(24, 18, 24, 22))
struct AccPdfPageFormat
{
    static constexpr qreal a4Width = 595.28;
    static constexpr qreal a4Height = 841.89;
    // 2 cm, the margin of the preview's own page format.
    static constexpr qreal defaultMargin = 56.69;

    QSizeF size{a4Width, a4Height};
    QMarginsF margins{defaultMargin, defaultMargin, defaultMargin, defaultMargin};

    static AccPdfPageFormat a4Portrait(const QMarginsF &margins = defaultMargins())
    {
        return AccPdfPageFormat{QSizeF(a4Width, a4Height), margins};
    }
    static AccPdfPageFormat a4Landscape(const QMarginsF &margins = defaultMargins())
    {
        return AccPdfPageFormat{QSizeF(a4Height, a4Width), margins};
    }
    static QMarginsF defaultMargins() { return {defaultMargin, defaultMargin, defaultMargin, defaultMargin}; }

    bool isLandscape() const { return size.width() > size.height(); }
    // The page less its margins.
    QRectF contentRect() const { return QRectF(QPointF(0, 0), size).marginsRemoved(margins); }
};
