#include "support/acc_pixels.h"
#include "theme/acc_card.h"
#include "theme/acc_theme.h"
#include "widgets/acc_filled_box.h"

#include <QApplication>
#include <QtTest>

// A card's soft shadow shows on any parent, also one that paints its own
// background, and moves with the card.
class TestAccCard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { buildAccTheme().apply(qApp); }
    void shadowShowsOnAPaintedParentAndFollowsTheCard();
};

void TestAccCard::shadowShowsOnAPaintedParentAndFollowsTheCard()
{
    AccFilledBox page(AccColors::scaffold);
    page.resize(300, 200);
    auto *card = new AccCard(&page);
    card->setGeometry(40, 40, 120, 60);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));

    // Just below the card's bottom edge (the shadow falls 2 pixels down).
    const auto belowCard = [&page, card] {
        const QImage image = page.grab().toImage();
        return image.pixel(card->geometry().center().x(), card->geometry().bottom() + 2) | 0xFF000000u;
    };
    const QRgb shaded = belowCard();
    QVERIFY2(qGray(shaded) < qGray(AccColors::scaffold), qPrintable(accColourName(shaded)));

    const QRect old = card->geometry();
    card->move(140, 100);
    QCoreApplication::processEvents();
    QVERIFY(qGray(belowCard()) < qGray(AccColors::scaffold));
    const QImage image = page.grab().toImage();
    ACC_VERIFY_COLOUR(image.pixel(old.center().x(), old.bottom() + 2), AccColors::scaffold);
}

QTEST_MAIN(TestAccCard)
#include "tst_acc_card.moc"
