#include "support/acc_pixels.h"
#include "theme/acc_icons.h"
#include "theme/acc_theme.h"
#include "widgets/acc_program_look.h"

#include <QApplication>
#include <QPushButton>
#include <QtTest>

// A button with an icon keeps icon and text together in its middle, in both
// directions (Qt's style sheets split them apart right to left unless the
// alignment is stated).
class TestAccButtonContent : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { accApplyProgramLook(qApp); }
    void iconAndTextStayCentred_data();
    void iconAndTextStayCentred();
};

void TestAccButtonContent::iconAndTextStayCentred_data()
{
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<AccButtonKind>("kind");
    QTest::newRow("rtl filled") << Qt::RightToLeft << AccButtonKind::filled;
    QTest::newRow("rtl outlined") << Qt::RightToLeft << AccButtonKind::outlined;
    QTest::newRow("ltr filled") << Qt::LeftToRight << AccButtonKind::filled;
    QTest::newRow("ltr outlined") << Qt::LeftToRight << AccButtonKind::outlined;
}

void TestAccButtonContent::iconAndTextStayCentred()
{
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(AccButtonKind, kind);
    QApplication::setLayoutDirection(direction);
    // On a white page, as on the screens.
    QWidget page;
    page.setAutoFillBackground(true);
    page.setPalette(QPalette(Qt::white));
    page.resize(420, 60);
    QPushButton button(QStringLiteral("تحميل التحديث"), &page);
    accSetButtonKind(&button, kind);
    const QColor glyph = kind == AccButtonKind::filled ? QColor(Qt::white) : QColor(Qt::black);
    button.setIcon(accIcon(AccIcons::download, glyph, 18));
    button.setIconSize(QSize(18, 18));
    button.setGeometry(10, 10, 400, AccTheme::buttonHeight);
    // The content alone: the ring of a focused button is ink of its own.
    button.setFocusPolicy(Qt::NoFocus);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    const QImage image = page.grab(button.geometry()).toImage();

    // The columns holding the icon's and the text's ink, inside the border.
    const AccInkSpan ink = accInkSpan(image, image.rect().adjusted(4, 4, -4, -4), image.pixel(6, image.height() / 2));
    const int first = ink.first, last = ink.last;
    QVERIFY(last > first);
    QVERIFY2(last - first < image.width() / 2, qPrintable(QStringLiteral("ink from %1 to %2").arg(first).arg(last)));
    QVERIFY2(qAbs((first + last) / 2 - image.width() / 2) <= 3,
             qPrintable(QStringLiteral("ink from %1 to %2").arg(first).arg(last)));
}

QTEST_MAIN(TestAccButtonContent)
#include "tst_acc_button_content.moc"
