#include "l10n/acc_locale_controller.h"
#include "support/acc_text_order.h"
#include "theme/acc_theme.h"
#include "widgets/acc_program_look.h"
#include "widgets/acc_snack_bar.h"

#include <QGuiApplication>
#include <QLabel>
#include <QStringList>
#include <QtTest>

#include <memory>

// A message takes its own paragraph direction, whatever the interface's: a
// service's Arabic message in the English interface reads right to left with
// its words and figures in their order, an English one in the Arabic
// interface left to right.
class TestAccSnackBar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { accApplyProgramLook(qApp); }
    void cleanup() { AccLocaleController::instance()->setLocale(AccLocale::en); }
    void aMessageReadsInItsOwnDirection_data();
    void aMessageReadsInItsOwnDirection();
};

void TestAccSnackBar::aMessageReadsInItsOwnDirection_data()
{
    QTest::addColumn<AccLocale>("interface");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("direction");
    QTest::addColumn<QStringList>("words"); // in reading order

    QTest::newRow("Arabic message, English interface")
        << AccLocale(AccLocale::en) << QStringLiteral("تم ترحيل 2 فاتورة إلى الصندوق") << int(Qt::RightToLeft)
        << QStringList{QStringLiteral("تم"), QStringLiteral("ترحيل"), QStringLiteral("2"), QStringLiteral("فاتورة"),
                       QStringLiteral("الصندوق")};
    QTest::newRow("Arabic message with a date, Turkish interface")
        << AccLocale(AccLocale::tr) << QStringLiteral("الفترة 2026-06-01 مغلقة") << int(Qt::RightToLeft)
        << QStringList{QStringLiteral("الفترة"), QStringLiteral("2026"), QStringLiteral("مغلقة")};
    QTest::newRow("English message, Arabic interface")
        << AccLocale(AccLocale::ar) << QStringLiteral("Posted 2 invoices to the cash desk") << int(Qt::LeftToRight)
        << QStringList{QStringLiteral("Posted"), QStringLiteral("2"), QStringLiteral("invoices"),
                       QStringLiteral("cash")};
}

void TestAccSnackBar::aMessageReadsInItsOwnDirection()
{
    QFETCH(AccLocale, interface);
    QFETCH(QString, message);
    QFETCH(int, direction);
    QFETCH(QStringList, words);
    AccLocaleController::instance()->setLocale(interface);
    QCOMPARE(QGuiApplication::layoutDirection(), interface.textDirection());

    auto window = std::make_unique<QWidget>();
    window->resize(800, 600);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    AccSnackBar *bar = showAccSnackBar(window.get(), message);
    QVERIFY(bar);
    QCOMPARE(bar->text(), message);
    QCOMPARE(int(bar->label()->layoutDirection()), direction);
    // The line reads as a label lays it out: each word after the one before
    // it, in the message's direction.
    const QString shown = bar->label()->text();
    QCOMPARE(int(shown.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight), direction);
    for (qsizetype i = 1; i < words.size(); ++i) {
        const qreal before = accLaidOutX(shown, words.at(i - 1), bar->label()->font());
        const qreal after = accLaidOutX(shown, words.at(i), bar->label()->font());
        QVERIFY2(direction == Qt::RightToLeft ? before > after : before < after,
                 qPrintable(words.at(i - 1) + u' ' + words.at(i)));
    }
}

QTEST_MAIN(TestAccSnackBar)
#include "tst_acc_snack_bar.moc"
