#pragma once

#include <QColor>
#include <QImage>
#include <QRgb>
#include <QString>
#include <QWidget>
#include <QtTest>

// Colour checks in pictures of widgets (QWidget::grab()).
//
//   const QImage image = window.grab().toImage();
//   ACC_VERIFY_COLOUR(accPixelAt(image, &window, button, {button->width() / 2, 3}), AccColors::primary);

// The colour of the picture at a point of `widget` (device pixels of the grab).
inline QRgb accPixelAt(const QImage &image, const QWidget *window, const QWidget *widget, QPoint point)
{
    const QPoint global = widget->mapTo(window, point);
    const qreal ratio = image.devicePixelRatio();
    return image.pixel(qRound(global.x() * ratio), qRound(global.y() * ratio)) | 0xFF000000u;
}

inline bool accColourNear(QRgb actual, QRgb expected, int tolerance = 6)
{
    return qAbs(qRed(actual) - qRed(expected)) <= tolerance && qAbs(qGreen(actual) - qGreen(expected)) <= tolerance
           && qAbs(qBlue(actual) - qBlue(expected)) <= tolerance;
}

inline QString accColourName(QRgb color)
{
    return QColor::fromRgb(color).name();
}

#define ACC_VERIFY_COLOUR(actual, expected)                                                                  \
    QVERIFY2(accColourNear((actual), (expected)),                                                            \
             qPrintable(QStringLiteral("%1 instead of %2").arg(accColourName(actual), accColourName(expected))))
