#pragma once

#include <QColor>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRgb>
#include <QString>
#include <QWidget>
#include <QtTest>

// The folder for pictures saved to be looked at: ACC_TEST_OUTPUT (CTest sets
// it to build/<preset>/test-output), else the temporary folder; created when
// missing.
inline QString accTestOutputFolder()
{
    const QString folder = qEnvironmentVariable("ACC_TEST_OUTPUT", QDir::tempPath());
    QDir().mkpath(folder);
    return folder;
}

// Pictures for a look by eye are taken only when ACC_TEST_PICTURES is set.
// CTest runs a test that takes them twice: as itself, without pictures, and as
// <test>_pictures (label "picture") with the variable set and only the test
// functions that take them (see tests/CMakeLists.txt), so that
// `ctest -LE picture` takes none.
inline bool accTakingPictures()
{
    return !qEnvironmentVariableIsEmpty("ACC_TEST_PICTURES");
}

// Saves `image` as `fileName` in accTestOutputFolder() when pictures are taken.
// True when saved or not asked for.
inline bool accSavePicture(const QImage &image, const QString &fileName)
{
    return !accTakingPictures() || image.save(QDir(accTestOutputFolder()).filePath(fileName));
}

// A picture of `window` with `popup` (a window of its own over it, such as a
// drop-down's list) drawn where it stands.
inline QImage accWithPopup(QWidget *window, QWidget *popup)
{
    QImage image = window->grab().toImage();
    QPainter painter(&image);
    painter.drawImage(window->mapFromGlobal(popup->mapToGlobal(QPoint(0, 0))), popup->grab().toImage());
    return image;
}

// The first line of a test function that is there for its pictures: skipped
// when they are not taken.
#define ACC_PICTURES_ONLY() \
    do { \
        if (!accTakingPictures()) \
            QSKIP("takes pictures (ACC_TEST_PICTURES)"); \
    } while (false)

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

#define ACC_VERIFY_COLOUR(actual, expected) \
    QVERIFY2(accColourNear((actual), (expected)), \
             qPrintable(QStringLiteral("%1 instead of %2").arg(accColourName(actual), accColourName(expected))))

// The first and last columns inside `area` holding a pixel that differs from
// `background` by more than `tolerance` (summed over alpha, red, green and
// blue); both -1 when there is none.
struct AccInkSpan
{
    int first = -1;
    int last = -1;
    bool isEmpty() const { return last < 0; }
};

inline AccInkSpan accInkSpan(const QImage &image, const QRect &area, QRgb background, int tolerance = 120)
{
    const auto distance = [background](QRgb c) {
        return qAbs(qAlpha(c) - qAlpha(background)) + qAbs(qRed(c) - qRed(background))
               + qAbs(qGreen(c) - qGreen(background)) + qAbs(qBlue(c) - qBlue(background));
    };
    AccInkSpan span;
    const QRect inside = area & image.rect();
    for (int x = inside.left(); x <= inside.right(); ++x)
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            if (distance(image.pixel(x, y)) > tolerance) {
                if (span.first < 0)
                    span.first = x;
                span.last = x;
                break;
            }
    return span;
}
