/*
 * Each test, and each data row of pictures(), hosts a fresh reports page on a demo bench, steers
 * it through its state object rather than by clicks, and lets the bench settle before it reads or
 * grabs anything. The images go to the test output folder under names built from the view and a
 * tag for language and width. Few properties are compared: the checks mostly prove that a view was
 * reached and its image written, so the look itself is left to the eye. The locale controller is
 * shared by the tests, so each one sets its language before it builds the page.
 */
#include "l10n/acc_locale_controller.h"
#include "screens/modules/reports/acc_report_kind.h"
#include "screens/modules/reports/acc_reports_screen.h"
#include "screens/modules/reports/acc_reports_state.h"
#include "support/acc_page_bench.h"
#include "support/acc_pixels.h"
#include "support/acc_settle.h"
#include "support/acc_standin.h"
#include "support/acc_test_runner.h"
#include "theme/acc_theme.h"
#include "widgets/acc_data_table.h"
#include "widgets/acc_dialog_shell.h"
#include "widgets/acc_program_look.h"

#include <QtTest>

#include <functional>

// Pictures of the reports page: the filter bar of the daily, purchases and
// debt reports, the failure of a load and every report view, in Arabic and
// English, at a wide and a narrow window; and the page after a change of
// language in place.
class TstAccReportsScreenLook : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { accApplyProgramLook(qApp); }
    // The controller outlives a test, so a test that ends in Arabic, or fails halfway, would
    // otherwise hand its language to the next one.
    void cleanup() { AccLocaleController::instance()->setLocale(AccLocale::en); }

    void pictures_data()
    {
        QTest::addColumn<int>("locale");
        QTest::addColumn<QSize>("window");
        // Two languages by two windows give four rows. The tag is the locale's code and the
        // window's width, so a window of 1366 by 768 gives a tag ending in _1366; two windows of
        // equal width would share a tag and overwrite each other's images.
        for (const AccLocale locale : {AccLocale(AccLocale::ar), AccLocale(AccLocale::en)}) {
            for (const QSize window : {QSize(1366, 768), QSize(1024, 700)}) {
                const QString tag = QStringLiteral("%1_%2").arg(locale.code(), QString::number(window.width()));
                QTest::newRow(qPrintable(tag)) << int(locale.index()) << window;
            }
        }
    }

    void pictures()
    {
        QFETCH(int, locale);
        QFETCH(QSize, window);
        // The row carries the locale as the plain int from index(), so this cast holds only while
        // index() agrees with the values of AccLocale::Value.
        const AccLocale language(static_cast<AccLocale::Value>(locale));
        AccLocaleController::instance()->setLocale(language);
        AccPageBench bench({.demo = true}, window);
        auto *page = bench.host(new AccReportsScreen(AccRepositories::load(bench.api()), QStringLiteral("مطعم الديوان")));
        QVERIFY(bench.settle());
        QCOMPARE(page->layoutDirection(), language.textDirection());
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        // Delivers pending events first, so that a change just made is painted, then grabs the
        // whole bench window. The result of writing the file is returned, so a failed save fails
        // the QVERIFY around the call.
        const auto save = [&bench, &tag](const char *name) {
            QCoreApplication::processEvents();
            return bench.window()->grab().toImage().save(
                accTestOutputFolder() + QStringLiteral("/reports_%1_%2.png").arg(QString::fromLatin1(name), tag));
        };
        QVERIFY(save("daily"));

        page->state()->selectKind(AccReportKind::purchases);
        QVERIFY(bench.settle());
        // The filters are set only after the purchases report has settled. constFirst() needs a
        // supplier list that is not empty.
        page->state()->setPurchasePayment(AccReportsState::paymentCredit);
        page->state()->setSupplier(page->state()->suppliers().constFirst());
        QVERIFY(bench.settle());
        QVERIFY(save("purchases"));

        page->state()->selectKind(AccReportKind::debt);
        QVERIFY(bench.settle());
        QVERIFY(save("debt"));

        // The failing answer has to be in place before the waste report is chosen, because that
        // choice is what starts the load.
        bench.standin().script("GET", "/api/v1/accounting/reports/waste", 500,
                               R"({"message":"تعذّر حساب تقرير الإتلاف، حاول لاحقاً"})");
        page->state()->selectKind(AccReportKind::waste);
        QVERIFY(bench.settle());
        QVERIFY(save("error"));
    }

    // Every report view with the demo's figures, and the lines of a purchase
    // invoice: each report is loaded once and drawn again in place for each
    // language and window.
    void views()
    {
        AccLocaleController::instance()->setLocale(AccLocale::ar);
        AccPageBench bench({.demo = true}, QSize(1366, 768));
        auto *page = bench.host(new AccReportsScreen(AccRepositories::load(bench.api()), QStringLiteral("مطعم الديوان")));
        QVERIFY(bench.settle());
        // Calls `take` with the tag of each language and window.
        const auto eachLook = [&bench](const std::function<bool(const QString &tag)> &take) {
            // Calls `take` four times, once per window within each language. The conditions are
            // read from left to right, so `take` runs only when the bench is idle and the look has
            // settled, and the first failure ends both loops with false.
            for (const AccLocale language : {AccLocale(AccLocale::ar), AccLocale(AccLocale::en)}) {
                AccLocaleController::instance()->setLocale(language);
                for (const QSize window : {QSize(1366, 768), QSize(1024, 700)}) {
                    bench.window()->resize(window);
                    if (!bench.idle() || !accLookSettled(bench.window())
                        || !take(QStringLiteral("%1_%2").arg(language.code(), QString::number(window.width()))))
                        return false;
                }
            }
            return true;
        };
        // The widget is a parameter because the reports are grabbed as the whole window, but the
        // purchase lines as the dialog alone.
        const auto save = [](QWidget *widget, const QString &name, const QString &tag) {
            return widget->grab().toImage().save(accTestOutputFolder()
                                                 + QStringLiteral("/report_view_%1_%2.png").arg(name, tag));
        };
        // Twelve kinds in four looks make 48 images. The kind is chosen outside eachLook, so a
        // change of language or size works on the report already shown.
        for (const AccReportKind kind : {AccReportKind::daily, AccReportKind::sales, AccReportKind::items,
                                         AccReportKind::purchases, AccReportKind::materialQty, AccReportKind::cash,
                                         AccReportKind::hospitality, AccReportKind::debt, AccReportKind::waste,
                                         AccReportKind::expensesByType, AccReportKind::receiptsByType,
                                         AccReportKind::currencyExchange}) {
            page->state()->selectKind(kind);
            QVERIFY(bench.settle());
            QVERIFY(eachLook([&](const QString &tag) { return save(bench.window(), accReportSlug(kind), tag); }));
        }
        // The lines of the first purchase invoice.
        page->state()->selectKind(AccReportKind::purchases);
        // The loop above ended on the currency exchange, so purchases had to be chosen again and
        // settled before its table is looked up by object name.
        QVERIFY(bench.settle());
        auto *invoices = page->findChild<AccDataTable *>(QStringLiteral("accReportInvoices"));
        QVERIFY(invoices);
        // The signal is emitted directly, so opening the first invoice does not depend on where
        // its row lies on the screen.
        Q_EMIT invoices->rowTapped(0);
        QVERIFY(accWaitUntil([&bench] { return bench.window()->findChild<AccDialogShell *>() != nullptr; }));
        auto *lines = bench.window()->findChild<AccDialogShell *>();
        QVERIFY(eachLook([&](const QString &tag) { return save(lines, QStringLiteral("purchase_lines"), tag); }));
        lines->reject();
        // findChild also finds hidden widgets, so this waits until the dialog has left the
        // window's object tree, not merely until it is out of sight. `lines` must not be used
        // after this.
        QVERIFY(accWaitUntil([&bench] { return bench.window()->findChild<AccDialogShell *>() == nullptr; }));
    }

    // A change of language relabels the page in place and keeps its filters.
    void languageChangeInPlace()
    {
        AccLocaleController::instance()->setLocale(AccLocale::en);
        AccPageBench bench({.demo = true}, QSize(1366, 768));
        auto *page = bench.host(new AccReportsScreen(AccRepositories::load(bench.api()), QStringLiteral("Diwan")));
        QVERIFY(bench.settle());
        page->state()->selectKind(AccReportKind::items);
        QVERIFY(bench.settle());
        page->state()->setStation(QStringLiteral("bar"));
        QVERIFY(bench.settle());
        AccLocaleController::instance()->setLocale(AccLocale::ar);
        // Nothing is chosen or loaded anew by the test here: the pending events are delivered and
        // the same page is checked. The station set under English must still be there, while the
        // direction has turned to right to left.
        QCoreApplication::processEvents();
        QCOMPARE(page->state()->station(), std::optional<QString>(QStringLiteral("bar")));
        QCOMPARE(page->layoutDirection(), Qt::RightToLeft);
        QVERIFY(bench.window()->grab().toImage().save(accTestOutputFolder()
                                                      + QStringLiteral("/reports_items_en_to_ar.png")));
    }
};

QTEST_MAIN(TstAccReportsScreenLook)
#include "tst_acc_reports_screen_look.moc"
