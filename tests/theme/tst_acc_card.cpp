#include "support/acc_pixels.h"
#include "theme/acc_card.h"
#include "theme/acc_theme.h"
#include "widgets/acc_filled_box.h"
#include "widgets/acc_program_look.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QtTest>

#include <algorithm>
#include <cstdlib>

// A card's soft shadow shows on any parent, also one that paints its own
// background, and moves with the card.
class TestAccCard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { accApplyProgramLook(qApp); }
    void shadowShowsOnAPaintedParentAndFollowsTheCard();
    void largeCardLooksAsDrawnWhole();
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

// A card as tall as a page is painted in parts (its shadow from a picture of
// a small one's, its straight middle as plain boxes): the page looks as if
// the shadow and the card were drawn whole, with no seam between the parts.
void TestAccCard::largeCardLooksAsDrawnWhole()
{
    AccFilledBox page(AccColors::scaffold);
    page.resize(700, 560);
    auto *card = new AccCard(&page);
    card->setGeometry(37, 41, 611, 467);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    const QImage shown = page.grab().toImage().convertToFormat(QImage::Format_ARGB32);

    QImage whole(page.size(), QImage::Format_ARGB32);
    whole.fill(AccColors::color(AccColors::scaffold));
    {
        QPainter painter(&whole);
        const AccBoxDecoration &look = card->decoration();
        look.paintShadow(&painter, QRectF(card->geometry()));
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(QPen(AccColors::color(look.borderColor), look.borderWidth));
        painter.setBrush(AccColors::color(look.fill));
        const qreal inset = look.borderWidth / 2;
        const QRectF box = QRectF(card->geometry()).adjusted(inset, inset, -inset, -inset);
        painter.drawRoundedRect(box, look.radius - inset, look.radius - inset);
    }

    int worst = 0;
    QPoint where;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb a = shown.pixel(x, y), b = whole.pixel(x, y);
            const int difference = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                             std::abs(qBlue(a) - qBlue(b))});
            if (difference > worst) {
                worst = difference;
                where = QPoint(x, y);
            }
        }
    QVERIFY2(worst <= 2, qPrintable(QStringLiteral("off by %1 at %2,%3").arg(worst).arg(where.x()).arg(where.y())));
}

QTEST_MAIN(TestAccCard)
#include "tst_acc_card.moc"
