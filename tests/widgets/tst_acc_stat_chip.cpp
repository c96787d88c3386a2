/*
 * Compares a chip's size hints, its height for a width and the pixel rectangles of its parts with
 * a table of expected numbers. Each row sets the compact, icon and direction switches and a width
 * change; geometry() builds a chip from them, checks the hints, then resizes it and checks the
 * parts. The texts are the same for all rows, and the numbers depend on them and on the look
 * applied in initTestCase().
 */
#include "theme/acc_icons.h"
#include "widgets/acc_elided_label.h"
#include "widgets/acc_program_look.h"
#include "widgets/acc_stat_chip.h"

#include <QtTest>

// The chip is three widgets (itself, its caption and its value) and lays
// them out, and its icon, exactly where a row with an icon label and a
// column widget put them.
class TestAccStatChip : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { accApplyProgramLook(qApp); }
    void geometry_data();
    void geometry();
};

void TestAccStatChip::geometry_data()
{
    QTest::addColumn<bool>("compact");
    QTest::addColumn<bool>("icon");
    QTest::addColumn<bool>("rtl");
    QTest::addColumn<int>("widthChange"); // from the size hint's width
    QTest::addColumn<QSize>("hint");
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<int>("height"); // for the width
    QTest::addColumn<QRect>("caption");
    QTest::addColumn<QRect>("value");
    QTest::addColumn<QRect>("iconRect"); // empty: no icon

    // Narrower than its texts the caption takes its second line; the
    // compact column stays 96 wide, centred in a wider chip and overflowing
    // the end margin of a chip at its least width.
    for (const bool rtl : {false, true}) {
        const char *side = rtl ? "rtl" : "ltr";
        // Across, left to right: margin 14, icon 18, gap 8, texts 153, margin 14, in all 207.
        // Right to left mirrors this, so the texts start at 14 and the icon at 14 + 153 + 8 = 175.
        // Down: 10 + 19 + 2 + 27 + 10 = 68, with the icon centred at (68 - 18) / 2 = 25.
        QTest::addRow("icon %s", side) << false << true << rtl << 0 << QSize(207, 68) << QSize(54, 68) << 68
                                       << QRect(rtl ? 14 : 40, 10, 153, 19) << QRect(rtl ? 14 : 40, 31, 153, 27)
                                       << QRect(rtl ? 175 : 14, 25, 18, 18);
        // At 207 - 40 = 167 the texts get 113. The caption's second line adds 19, which moves the
        // value from 31 to 50 and the height from 68 to 87.
        QTest::addRow("icon %s narrower", side) << false << true << rtl << -40 << QSize(207, 68) << QSize(54, 68) << 87
                                                << QRect(rtl ? 14 : 40, 10, 113, 38)
                                                << QRect(rtl ? 14 : 40, 50, 113, 27)
                                                << QRect(rtl ? 135 : 14, 34, 18, 18);
        // Without the icon and its gap the width is 26 less, 181, and equal margins make both
        // directions alike.
        QTest::addRow("no icon %s", side) << false << false << rtl << 0 << QSize(181, 68) << QSize(28, 68) << 68
                                          << QRect(14, 10, 153, 19) << QRect(14, 31, 153, 27) << QRect();
        QTest::addRow("no icon %s narrower", side) << false << false << rtl << -40 << QSize(181, 68) << QSize(28, 68)
                                                   << 87 << QRect(14, 10, 113, 38) << QRect(14, 50, 113, 27) << QRect();
        // The icon is set here too, but a compact chip does not show it, hence the empty
        // rectangle.
        QTest::addRow("compact %s", side) << true << true << rtl << 0 << QSize(112, 66) << QSize(112, 51) << 66
                                          << QRect(8, 6, 96, 31) << QRect(8, 39, 96, 21) << QRect();
        // The width is 152, so the column starts at (152 - 96) / 2 = 28.
        QTest::addRow("compact %s wider", side) << true << true << rtl << 40 << QSize(112, 66) << QSize(112, 51) << 66
                                                << QRect(28, 6, 96, 31) << QRect(28, 39, 96, 21) << QRect();
        // At 108 the column still starts at 8, not at the centred 6, and ends at 104, which leaves
        // 4 of the end margin.
        QTest::addRow("compact %s at its least", side) << true << true << rtl << -4 << QSize(112, 66)
                                                       << QSize(112, 51) << 66 << QRect(8, 6, 96, 31)
                                                       << QRect(8, 39, 96, 21) << QRect();
    }
}

void TestAccStatChip::geometry()
{
    QFETCH(bool, compact);
    QFETCH(bool, icon);
    QFETCH(bool, rtl);
    QFETCH(int, widthChange);
    QFETCH(QSize, hint);
    QFETCH(QSize, minimum);
    QFETCH(int, height);
    QFETCH(QRect, caption);
    QFETCH(QRect, value);
    QFETCH(QRect, iconRect);
    AccStatChip chip;
    chip.setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
    // A zero character stands for no icon.
    chip.setIcon(icon ? AccIcons::payments : char16_t(0));
    chip.setCompact(compact);
    chip.setLabel(QStringLiteral("Cash received from customers"));
    chip.setValue(QStringLiteral("1,250,000 IQD"));
    QCOMPARE(chip.sizeHint(), hint);
    QCOMPARE(chip.minimumSizeHint(), minimum);
    const int width = hint.width() + widthChange;
    QCOMPARE(chip.heightForWidth(width), height);
    chip.resize(width, height);
    chip.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chip));
    // The window system may apply the size late, and the rectangles below are right only at this
    // size.
    QTRY_COMPARE(chip.size(), QSize(width, height));

    // The search is recursive, so the count also rules out nested helper widgets. The caption must
    // come before the value in the list of children.
    const QList<QWidget *> parts = chip.findChildren<QWidget *>();
    QCOMPARE(parts.size(), 2);
    const auto *captionLabel = qobject_cast<AccElidedLabel *>(parts.at(0));
    const auto *valueLabel = qobject_cast<AccElidedLabel *>(parts.at(1));
    QVERIFY(captionLabel && valueLabel);
    QCOMPARE(captionLabel->text(), chip.label());
    QCOMPARE(valueLabel->text(), chip.value());
    QCOMPARE(captionLabel->geometry(), caption);
    QCOMPARE(valueLabel->geometry(), value);
    // Rows without a visible icon carry a null rectangle, so the position is compared only when
    // there is one.
    QCOMPARE(chip.showsIcon(), !iconRect.isNull());
    if (chip.showsIcon())
        QCOMPARE(chip.iconRect(), iconRect);
}

QTEST_MAIN(TestAccStatChip)
#include "tst_acc_stat_chip.moc"
