/*
 * Checks that the icon cache hands back the kept drawing for an equal request, keeps a separate
 * drawing for each differing request, and empties itself when it is full. The cache is static
 * state shared by the tests, so it is cleared before each one, and the absolute counts asserted
 * here depend on that.
 */
#include "theme/acc_icon_cache.h"
#include "theme/acc_icons.h"

#include <QApplication>
#include <QImage>
#include <QTest>

// The kept icon pixmaps: one drawing per glyph, colour, size, mirroring,
// pixel ratio and font family.
class TestAccIconCache : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { AccIconCache::clear(); }
    void drawnOnceAndKept();
    void everyPartOfTheKeyCounts();
    void staysWithinItsCapacity();
};

void TestAccIconCache::drawnOnceAndKept()
{
    const QPixmap first = AccIconCache::pixmap(AccIcons::edit, Qt::red, 17, false, 1.0);
    // The same colour spelled another way must land on the same entry, so the key has to compare
    // colour values.
    const QPixmap again = AccIconCache::pixmap(AccIcons::edit, QColor(255, 0, 0), 17, false, 1.0);
    QCOMPARE(AccIconCache::count(), 1);
    // Equal cache keys mean both pixmaps share one set of pixel data, which equal pixels alone
    // would not prove.
    QCOMPARE(again.cacheKey(), first.cacheKey());
    // The same pixels as drawing it directly.
    QCOMPARE(first.toImage(), accRenderIconPixmap(AccIcons::edit, Qt::red, 17, false, 1.0, {}).toImage());
}

void TestAccIconCache::everyPartOfTheKeyCounts()
{
    const QPixmap plain = AccIconCache::pixmap(AccIcons::undo, Qt::black, 20, false, 1.0);
    const QPixmap mirrored = AccIconCache::pixmap(AccIcons::undo, Qt::black, 20, true, 1.0);
    const QPixmap colour = AccIconCache::pixmap(AccIcons::undo, Qt::blue, 20, false, 1.0);
    const QPixmap size = AccIconCache::pixmap(AccIcons::undo, Qt::black, 24, false, 1.0);
    const QPixmap ratio = AccIconCache::pixmap(AccIcons::undo, Qt::black, 20, false, 2.0);
    const QPixmap family = AccIconCache::pixmap(AccIcons::undo, Qt::black, 20, false, 1.0, QStringLiteral("Noto Sans"));
    QCOMPARE(AccIconCache::count(), 6);
    QVERIFY(mirrored.toImage() != plain.toImage());
    QCOMPARE(mirrored.toImage(), accRenderIconPixmap(AccIcons::undo, Qt::black, 20, true, 1.0, {}).toImage());
    QVERIFY(colour.toImage() != plain.toImage());
    QCOMPARE(size.size(), QSize(24, 24));
    // Size is in logical pixels: 20 at ratio 2.0 gives 40 device pixels a side.
    QCOMPARE(ratio.size(), QSize(40, 40));
    QCOMPARE(ratio.devicePixelRatio(), 2.0);
    QVERIFY(family.toImage() != plain.toImage());
    // A ratio of 0 means the application's.
    AccIconCache::pixmap(AccIcons::undo, Qt::black, 20, false, 0);
    QCOMPARE(AccIconCache::count(), qApp->devicePixelRatio() == 1.0 ? 6 : 7);
}

void TestAccIconCache::staysWithinItsCapacity()
{
    // Full, it starts afresh.
    for (int i = 0; i < AccIconCache::capacity + 10; ++i)
        AccIconCache::pixmap(char16_t(0xe000 + i), Qt::black, 8, false, 1.0);
    // The request after the last free place clears the cache and is stored first, so of capacity +
    // 10 distinct glyphs the final 10 remain.
    QCOMPARE(AccIconCache::count(), 10);
}

QTEST_MAIN(TestAccIconCache)
#include "tst_acc_icon_cache.moc"
