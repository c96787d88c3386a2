#include "support/acc_pixels.h"
#include "theme/acc_icons.h"

#include <QApplication>
#include <QFontInfo>
#include <QImage>
#include <QTest>

class TestAccIcons : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void glyphComesFromTheBundledFont();
    void mirroredGlyphIsTheFlippedImage();
};

namespace {
// Horizontal centre of the ink, weighted by opacity.
qreal inkMiddle(const QImage &image)
{
    qreal sum = 0, weight = 0;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y) {
            sum += (x + 0.5) * qAlpha(image.pixel(x, y));
            weight += qAlpha(image.pixel(x, y));
        }
    return weight > 0 ? sum / weight : -1;
}
}

void TestAccIcons::glyphComesFromTheBundledFont()
{
    QCOMPARE(QFontInfo(accIconFont(24)).family(), QStringLiteral("Material Icons"));
    const QImage image = accIconPixmap(AccIcons::logout, Qt::red, 24).toImage();
    QVERIFY(!accInkSpan(image, image.rect(), 0x00000000u).isEmpty());
    // Drawn in the asked colour.
    bool red = false;
    for (int x = 0; x < image.width() && !red; ++x)
        for (int y = 0; y < image.height() && !red; ++y)
            red = qAlpha(image.pixel(x, y)) == 255 && image.pixelColor(x, y).red() == 255 && image.pixelColor(x, y).green() == 0;
    QVERIFY(red);
}

void TestAccIcons::mirroredGlyphIsTheFlippedImage()
{
    const QImage plain = accIconPixmap(AccIcons::logout, Qt::black, 24).toImage();
    const QImage mirrored = accIconPixmap(AccIcons::logout, Qt::black, 24, true).toImage();
    // The door glyph is lopsided: flipped, the middle of its ink moves to the
    // other side of the square.
    const qreal size = plain.width();
    const qreal plainMiddle = inkMiddle(plain);
    QVERIFY(qAbs(plainMiddle - size / 2) > 1);
    QVERIFY(qAbs(inkMiddle(mirrored) - (size - plainMiddle)) < 0.5);
}

QTEST_MAIN(TestAccIcons)
#include "tst_acc_icons.moc"
