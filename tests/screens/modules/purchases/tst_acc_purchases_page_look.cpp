/*
 * Drives the purchases list inside a hosted window and saves two screenshots for each data row,
 * one before and one after asking for page 2. A row sets the locale, builds the page on its own
 * demo bench and waits for the bench to settle before grabbing the window. Besides pagination
 * visibility and layout direction, only the waits and the saving are checked; the pixels are not
 * compared with a reference.
 */
#include "screens/modules/purchases/acc_purchases_page.h"

#include "l10n/acc_locale_controller.h"
#include "support/acc_page_bench.h"
#include "support/acc_pixels.h"
#include "support/acc_standin.h"
#include "theme/acc_theme.h"
#include "widgets/acc_list_page.h"
#include "widgets/acc_pagination_bar.h"
#include "widgets/acc_program_look.h"

#include <QtTest>

// Pictures of the purchases list on the demo's second page, with a row
// selected and the pagination bar, in Arabic and English, wide and narrow.
class TstAccPurchasesPageLook : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { accApplyProgramLook(qApp); }
    // Runs after every data row, also after one that failed, so the Arabic rows never leave their
    // locale set in the shared controller.
    void cleanup() { AccLocaleController::instance()->setLocale(AccLocale::en); }

    void pictures_data()
    {
        QTest::addColumn<int>("locale");
        QTest::addColumn<QSize>("window");
        for (const AccLocale locale : {AccLocale(AccLocale::ar), AccLocale(AccLocale::en)})
            for (const QSize window : {QSize(1280, 760), QSize(420, 760)}) {
                // The tag names the row and ends the picture's file name, so it must differ for
                // every row. A width of 1280 passes the 900 mark and gives "wide"; 420 gives
                // "narrow".
                const QString tag = QStringLiteral("%1_%2").arg(locale.code(), window.width() >= 900
                                                                                  ? QStringLiteral("wide")
                                                                                  : QStringLiteral("narrow"));
                QTest::newRow(qPrintable(tag)) << int(locale.index()) << window;
            }
    }

    void pictures()
    {
        QFETCH(int, locale);
        QFETCH(QSize, window);
        const AccLocale language(static_cast<AccLocale::Value>(locale));
        // The locale is set before the page is built, so the page is constructed in the language
        // under test.
        AccLocaleController::instance()->setLocale(language);
        AccPageBench bench({.demo = true}, window);
        auto *page = bench.host(new AccPurchasesPage(AccRepositories::load(bench.api()), QString(), {}));
        QVERIFY(bench.settle());
        // The first page, the row of the dollar draft selected.
        page->list()->setSelectedId(QStringLiteral("1"));
        QCoreApplication::processEvents();
        QVERIFY(page->list()->pagination()->isVisible());
        QCOMPARE(page->layoutDirection(), language.textDirection());
        const QImage first = bench.window()->grab().toImage();
        QVERIFY(first.save(accTestOutputFolder() + QStringLiteral("/purchases_page_%1.png")
                                                       .arg(QString::fromLatin1(QTest::currentDataTag()))));
        // The second page, numbered on from 51.
        Q_EMIT page->list()->pagination()->pageRequested(2);
        QVERIFY(bench.settle());
        QCoreApplication::processEvents();
        const QImage second = bench.window()->grab().toImage();
        QVERIFY(second.save(accTestOutputFolder() + QStringLiteral("/purchases_page_2_%1.png")
                                                        .arg(QString::fromLatin1(QTest::currentDataTag()))));
    }
};

QTEST_MAIN(TstAccPurchasesPageLook)
#include "tst_acc_purchases_page_look.moc"
