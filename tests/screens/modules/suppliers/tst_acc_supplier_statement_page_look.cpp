/*
 * Builds the page in a bench window for each locale and window size, and writes two PNG images per
 * data row to the test output folder. No image is compared with a reference: the test fails on a
 * page that does not settle, a wrong layout direction, an empty table or a failed save. The locale
 * has to be set before the page is built, and the period before the supplier is chosen. The locale
 * controller is one shared instance, so cleanup() puts English back after each run.
 */
#include "l10n/acc_locale_controller.h"
#include "screens/modules/suppliers/acc_supplier_statement_page.h"
#include "screens/shared/acc_statement_state.h"
#include "support/acc_page_bench.h"
#include "support/acc_pixels.h"
#include "support/acc_settle.h"
#include "theme/acc_theme.h"
#include "utils/acc_dates.h"
#include "widgets/acc_data_table.h"
#include "widgets/acc_date_field.h"
#include "widgets/acc_program_look.h"

#include <QLineEdit>
#include <QtTest>

// Pictures of the supplier statement: the first demo supplier over four
// months with a row selected and the figures in dollars, in Arabic and
// English, wide and narrow; and the page before a supplier is chosen.
class TstAccSupplierStatementPageLook : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { accApplyProgramLook(qApp); }
    void cleanup() { AccLocaleController::instance()->setLocale(AccLocale::en); }

    void pictures_data()
    {
        // The locale travels as its index and is cast back to AccLocale::Value in pictures(), so
        // the two numberings must agree.
        QTest::addColumn<int>("locale");
        QTest::addColumn<QSize>("window");
        for (const AccLocale locale : {AccLocale(AccLocale::ar), AccLocale(AccLocale::en)}) {
            for (const QSize window : {QSize(1280, 800), QSize(560, 900)}) {
                // The tag ends up in both image names, so two rows with the same tag would
                // overwrite each other. A width of 1280 gives wide and 560 gives narrow.
                const QString tag = QStringLiteral("%1_%2").arg(
                    locale.code(), window.width() >= 900 ? QStringLiteral("wide") : QStringLiteral("narrow"));
                QTest::newRow(qPrintable(tag)) << int(locale.index()) << window;
            }
        }
    }

    void pictures()
    {
        QFETCH(int, locale);
        QFETCH(QSize, window);
        const AccLocale language(static_cast<AccLocale::Value>(locale));
        AccLocaleController::instance()->setLocale(language);
        AccPageBench bench({.demo = true}, window);
        auto *page = bench.host(new AccSupplierStatementPage(AccRepositories::load(bench.api()),
                                                             QStringLiteral("مطعم الديوان")));
        QVERIFY(bench.settle());
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        // Lets queued layout and paint events run before the window is grabbed.
        QCoreApplication::processEvents();
        QVERIFY(bench.window()->grab().toImage().save(accTestOutputFolder()
                                                      + QStringLiteral("/supplier_statement_hint_%1.png").arg(tag)));

        // Both dates go in before selectParty(), because choosing a supplier loads the statement
        // for the period held at that moment.
        page->fromField()->edit()->setText(formatIsoDate(QDate::currentDate().addDays(-120)));
        page->toField()->edit()->setText(formatIsoDate(QDate::currentDate()));
        page->state()->selectParty(page->state()->parties().constFirst());
        QVERIFY(bench.settle());
        page->state()->setDisplayCurrency(AccStatementCurrency::usd);
        page->state()->setSelectedRow(2);
        // The chips' change of look runs its course.
        QVERIFY(accLookSettled(bench.window()));
        QCOMPARE(page->layoutDirection(), language.textDirection());
        QVERIFY(page->table()->rowCount() > 0);
        QVERIFY(bench.window()->grab().toImage().save(accTestOutputFolder()
                                                      + QStringLiteral("/supplier_statement_%1.png").arg(tag)));
    }
};

QTEST_MAIN(TstAccSupplierStatementPageLook)
#include "tst_acc_supplier_statement_page_look.moc"
