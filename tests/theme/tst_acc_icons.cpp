/*
 * Checks that icons really come from the two bundled icon fonts and are drawn in the asked colour,
 * style, direction and pixel ratio. The font set-up runs once, before the other tests, because
 * they look the families up in the application's font database. Glyph coverage is tested against a
 * fixed list, the code points found by scanning the source folder, and the navigation table. The
 * drawing tests then measure the opacity of the pixels or compare whole images with text drawn by
 * QPainter.
 */
#include "screens/acc_shell_navigation.h"
#include "support/acc_pixels.h"
#include "theme/acc_fonts.h"
#include "theme/acc_icon_cache.h"
#include "theme/acc_icons.h"

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTest>

class TestAccIcons : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void glyphComesFromTheBundledFont();
    void bothStylesHoldEveryGlyphTheProgramDraws_data();
    void bothStylesHoldEveryGlyphTheProgramDraws();
    void outlinedGlyphIsTheOutline();
    void mirroredGlyphIsTheFlippedImage();
    void drawnAsTheFontDatabaseDrawsIt_data();
    void drawnAsTheFontDatabaseDrawsIt();
};

namespace {
// Horizontal centre of the ink, weighted by opacity.
qreal inkMiddle(const QImage &image)
{
    qreal sum = 0, weight = 0;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y) {
            // The half moves from a column's left edge to its centre. A single opaque pixel in
            // column 3 gives 3.5, and flipped in an image 24 wide it sits in column 20 and gives
            // 20.5, so the two middles add up to the width.
            sum += (x + 0.5) * qAlpha(image.pixel(x, y));
            weight += qAlpha(image.pixel(x, y));
        }
    // A fully transparent image has no middle; -1 lies outside any image and also avoids dividing
    // by zero.
    return weight > 0 ? sum / weight : -1;
}
}

// As the program starts: the system's font configuration read ahead on a
// thread of its own, the font database filled on another (each asked twice,
// done once), then the interface's fonts registered, which waits for both:
// the families the interface is set in are there.
void TestAccIcons::initTestCase()
{
    accReadFontConfigurationInBackground();
    accReadFontConfigurationInBackground();
    const AccFontDatabaseFill fill;
    const AccFontDatabaseFill again;
    accRegisterInterfaceFonts();
    const QStringList families = QFontDatabase::families();
    QVERIFY(families.contains(QStringLiteral("Noto Kufi Arabic")));
    QVERIFY(families.contains(QStringLiteral("Noto Sans")));
}

void TestAccIcons::glyphComesFromTheBundledFont()
{
    // QFontInfo tells which font was actually matched, while QFont::family() would only repeat the
    // request, even when another font stands in for it.
    QCOMPARE(QFontInfo(accIconFont(24)).family(), QStringLiteral("Material Icons"));
    const QImage image = accIconPixmap(AccIcons::logout, Qt::red, 24).toImage();
    QVERIFY(!accInkSpan(image, image.rect(), 0x00000000u).isEmpty());
    // Drawn in the asked colour.
    bool red = false;
    // Edge pixels are antialiased and only partly opaque, so the search wants one fully opaque
    // pixel of pure red. It stops at the first one found.
    for (int x = 0; x < image.width() && !red; ++x)
        for (int y = 0; y < image.height() && !red; ++y)
            red = qAlpha(image.pixel(x, y)) == 255 && image.pixelColor(x, y).red() == 255 && image.pixelColor(x, y).green() == 0;
    QVERIFY(red);
}

void TestAccIcons::bothStylesHoldEveryGlyphTheProgramDraws_data()
{
    QTest::addColumn<AccIconStyle>("style");
    QTest::addColumn<QString>("family");
    QTest::newRow("filled") << AccIconStyle::filled << QStringLiteral("Material Icons");
    QTest::newRow("outlined") << AccIconStyle::outlined << QStringLiteral("Material Icons Outlined");
}

// Every code point of the private use area written in the sources: the icons
// the program draws, which the bundled fonts are cut down to
// (tools/fonts/subset_icons.py).
static QList<char16_t> iconsInTheSources()
{
    // Exactly four hex digits between word boundaries: 0xE14C matches, while 0x00000000u does not,
    // because more digits follow the first four.
    static const QRegularExpression literal(QStringLiteral("\\b0[xX]([0-9a-fA-F]{4})\\b"));
    QList<char16_t> found;
    QDirIterator files(qEnvironmentVariable("ACC_SOURCE_DIR"), {QStringLiteral("*.h"), QStringLiteral("*.cpp")},
                       QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        for (const QRegularExpressionMatch &match : literal.globalMatch(QString::fromUtf8(file.readAll()))) {
            // Four hex digits are at most 0xFFFF, so the narrowing to char16_t loses nothing.
            const auto value = char16_t(match.captured(1).toUInt(nullptr, 16));
            // The private use area runs from U+E000 to U+F8FF, so the upper bound is exclusive.
            // Skipping repeats makes the list's size a count of distinct glyphs, which the caller
            // compares with its own list.
            if (value >= 0xE000 && value < 0xF900 && !found.contains(value))
                found << value;
        }
    }
    return found;
}

// Both families come from the bundle, on every platform, and map the code
// points the program names (the two styles share them), AccIcons' and every
// other one the sources write.
void TestAccIcons::bothStylesHoldEveryGlyphTheProgramDraws()
{
    QFETCH(AccIconStyle, style);
    QFETCH(QString, family);
    // Registration comes first, since the lookups in the lines after it can only find families the
    // font database already knows.
    QVERIFY(accRegisterBundledFonts().contains(family));
    QVERIFY(QFontDatabase::families().contains(family));
    QCOMPARE(accIconFamily(style), family);
    const QFont font = accIconFont(24, family);
    QCOMPARE(QFontInfo(font).family(), family);
    const QFontMetrics metrics(font);
    // These are named by constant, so renaming or removing one in AccIcons breaks the build here
    // instead of silently shrinking the test.
    const QList<char16_t> glyphs = {
        AccIcons::calculate, AccIcons::language, AccIcons::logout, AccIcons::menu, AccIcons::close,
        AccIcons::minimize, AccIcons::maximize, AccIcons::restore, AccIcons::refresh, AccIcons::check,
        AccIcons::checkCircle, AccIcons::systemUpdate, AccIcons::errorOutline, AccIcons::dashboard,
        AccIcons::spaceDashboard, AccIcons::shoppingCart, AccIcons::undo, AccIcons::receiptLong, AccIcons::payments,
        AccIcons::requestQuote, AccIcons::accountBalance, AccIcons::history, AccIcons::inventory2,
        AccIcons::straighten, AccIcons::label, AccIcons::currencyExchange, AccIcons::warehouse,
        AccIcons::localShipping, AccIcons::badge, AccIcons::swapHoriz, AccIcons::factCheck, AccIcons::output,
        AccIcons::deleteSweep, AccIcons::timeline, AccIcons::accountBalanceWallet, AccIcons::pointOfSale,
        AccIcons::groups, AccIcons::analytics, AccIcons::info, AccIcons::systemUpdateAlt, AccIcons::download,
        AccIcons::inbox, AccIcons::checklist, AccIcons::arrowUpward, AccIcons::doubleArrowUp};
    for (const char16_t glyph : glyphs)
        QVERIFY2(metrics.inFontUcs4(glyph), qPrintable(QString::number(glyph, 16)));
    const QList<char16_t> written = iconsInTheSources();
    // A wrong folder would yield few or no code points, and the loop below would then pass without
    // testing anything. The sources must therefore give more distinct glyphs than the fixed list
    // holds.
    QVERIFY2(written.size() > glyphs.size(), "ACC_SOURCE_DIR does not name the source folder");
    for (const char16_t glyph : written) {
        QVERIFY2(metrics.inFontUcs4(glyph), qPrintable(QString::number(glyph, 16)));
        // A font may map a code point to an empty shape, so being in the font is not enough: the
        // glyph is also drawn and must leave ink on the transparent ground.
        const QImage image = AccIconCache::pixmap(glyph, Qt::black, 20, false, 1.0, family).toImage();
        QVERIFY2(!accInkSpan(image, image.rect(), 0x00000000u).isEmpty(), qPrintable(QString::number(glyph, 16)));
    }
    // Each navigation entry picks its own style, so its icon is drawn in the family that style
    // leads to, not in the one of the current data row.
    for (const AccShellNavigation::Nav &nav : AccShellNavigation::table()) {
        const QImage image =
            AccIconCache::pixmap(nav.icon, Qt::black, 20, false, 1.0, accIconFamily(nav.iconStyle)).toImage();
        QVERIFY2(!accInkSpan(image, image.rect(), 0x00000000u).isEmpty(), qPrintable(nav.key));
    }
}

// The outlined cart is the filled one's outline: the same size, less ink.
void TestAccIcons::outlinedGlyphIsTheOutline()
{
    const QImage filled = accIconPixmap(AccIcons::shoppingCart, Qt::black, 48).toImage();
    const QImage outlined =
        accRenderIconPixmap(AccIcons::shoppingCart, Qt::black, 48, false, 1.0, accIconFamily(AccIconStyle::outlined))
            .toImage();
    // Sums opacity, so antialiased edge pixels count in part. A fully opaque 48 by 48 image would
    // give 48 * 48 * 255 = 587,520.
    const auto ink = [](const QImage &image) {
        qint64 sum = 0;
        for (int x = 0; x < image.width(); ++x)
            for (int y = 0; y < image.height(); ++y)
                sum += qAlpha(image.pixel(x, y));
        return sum;
    };
    const AccInkSpan filledSpan = accInkSpan(filled, filled.rect(), 0x00000000u);
    const AccInkSpan outlinedSpan = accInkSpan(outlined, outlined.rect(), 0x00000000u);
    // Both ends of the span may differ by up to two pixels, which leaves room for edges that round
    // differently in the two fonts.
    QVERIFY(qAbs(filledSpan.first - outlinedSpan.first) <= 2);
    QVERIFY(qAbs(filledSpan.last - outlinedSpan.last) <= 2);
    // The outline must have less than four fifths of the filled glyph's ink. This fails when both
    // calls end up with the same style, as the sums would then be equal.
    QVERIFY2(ink(outlined) < ink(filled) * 0.8, qPrintable(QStringLiteral("%1 / %2").arg(ink(outlined)).arg(ink(filled))));
}

void TestAccIcons::mirroredGlyphIsTheFlippedImage()
{
    const QImage plain = accIconPixmap(AccIcons::logout, Qt::black, 24).toImage();
    const QImage mirrored = accIconPixmap(AccIcons::logout, Qt::black, 24, true).toImage();
    // The door glyph is lopsided: flipped, the middle of its ink moves to the
    // other side of the square.
    const qreal size = plain.width();
    const qreal plainMiddle = inkMiddle(plain);
    // Guards the next check: a glyph whose ink is centred would pass it even if nothing had been
    // flipped.
    QVERIFY(qAbs(plainMiddle - size / 2) > 1);
    // In an image 24 wide, ink centred at 10.5 must move to 13.5 once mirrored. Half a pixel is
    // allowed for antialiasing.
    QVERIFY(qAbs(inkMiddle(mirrored) - (size - plainMiddle)) < 0.5);
}

void TestAccIcons::drawnAsTheFontDatabaseDrawsIt_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("mirrored");
    QTest::addColumn<qreal>("dpr");
    // Each family gets four plain sizes, one mirrored row and one at double ratio, so there are
    // twelve rows, each run over all the glyphs of the test.
    for (const QString &family : {QStringLiteral("Material Icons"), QStringLiteral("Material Icons Outlined")}) {
        for (const int size : {14, 18, 20, 24}) {
            QTest::addRow("%s %d", qPrintable(family), size) << family << size << false << 1.0;
        }
        QTest::addRow("%s mirrored", qPrintable(family)) << family << 20 << true << 1.0;
        QTest::addRow("%s at 2x", qPrintable(family)) << family << 20 << false << 2.0;
    }
}

// The icons are drawn from the bundled font itself: pixel for pixel what
// centred text in the same family draws, in both styles, mirrored and on a
// dense screen.
void TestAccIcons::drawnAsTheFontDatabaseDrawsIt()
{
    QFETCH(QString, family);
    QFETCH(int, size);
    QFETCH(bool, mirrored);
    QFETCH(qreal, dpr);
    const QList<char16_t> glyphs = {AccIcons::close, AccIcons::minimize, AccIcons::maximize, AccIcons::logout,
                                    AccIcons::shoppingCart, AccIcons::language, AccIcons::calculate};
    for (const char16_t glyph : glyphs) {
        // The pixmap is allocated in device pixels, 20 at ratio 2.0 being 40. With the ratio set
        // before painting starts, the painter still works in logical units from 0 to 20.
        QPixmap expected(qRound(size * dpr), qRound(size * dpr));
        expected.setDevicePixelRatio(dpr);
        // A new pixmap's content is undefined, so it must be cleared or the comparison would read
        // leftover pixels.
        expected.fill(Qt::transparent);
        {
            // The painter lives in a block of its own so that it has finished with the pixmap
            // before the image is read from it.
            QPainter painter(&expected);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setRenderHint(QPainter::TextAntialiasing);
            if (mirrored) {
                // Together the two calls map x to size - x, so at size 20 a point at 5 lands on
                // 15. In the opposite order the glyph would fall left of the pixmap and vanish.
                painter.translate(size, 0);
                painter.scale(-1, 1);
            }
            painter.setFont(accIconFont(size, family));
            painter.setPen(Qt::darkBlue);
            painter.drawText(QRectF(0, 0, size, size), Qt::AlignCenter, QString(QChar(glyph)));
        }
        const QImage drawn = accRenderIconPixmap(glyph, Qt::darkBlue, size, mirrored, dpr, family).toImage();
        // Two blank images would also compare equal, so the drawing must first be shown to hold
        // ink.
        QVERIFY2(!accInkSpan(drawn, drawn.rect(), 0x00000000u).isEmpty(), qPrintable(QString::number(glyph, 16)));
        QCOMPARE(drawn, expected.toImage());
    }
}

QTEST_MAIN(TestAccIcons)
#include "tst_acc_icons.moc"
