/*
 * Builds sixteen module pages one at a time over the demo data, checks them and takes their
 * pictures: 32 data rows, two pictures a row. `pictures_data` pairs a page key with a window size,
 * and `pictures` hosts that page on a fresh bench, then takes the same widget through Arabic and
 * English. The language lives in the shared locale controller, so it is set before the page is
 * built and put back after the row.
 */
#include "data/repositories/acc_repositories.h"
#include "l10n/acc_locale_controller.h"
#include "screens/acc_page_context.h"
#include "screens/acc_page_factory.h"
#include "support/acc_page_bench.h"
#include "support/acc_pixels.h"
#include "theme/acc_theme.h"
#include "widgets/acc_program_look.h"

#include <QAbstractButton>
#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QtTest>

// Pictures of the module pages on the demo service at the two window sizes
// a user runs, built in Arabic and then switched to English in place. Every
// button shown lies inside the window, in both languages.
class TstAccModulePagesLook : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { accApplyProgramLook(qApp); }
    // Runs after a failed row too, which may have stopped while the shared controller was still on
    // Arabic.
    void cleanup() { AccLocaleController::instance()->setLocale(AccLocale::en); }

    void pictures_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QSize>("window");
        for (const char *key : {"purchases", "purchase_reversal", "supplier_statement", "suppliers", "inventory",
                                "items", "units", "warehouses", "transfers", "stock_counts", "movements", "debt_accounts",
                                "debt_statement", "expense_types", "receipt_types", "manufacturing_issue"}) {
            // One key makes two rows, such as `purchases_1366` and `purchases_1024`; the tag also
            // goes into the picture's file name.
            QTest::addRow("%s_1366", key) << QString::fromLatin1(key) << QSize(1366, 768);
            QTest::addRow("%s_1024", key) << QString::fromLatin1(key) << QSize(1024, 700);
        }
    }

    void pictures()
    {
        QFETCH(QString, key);
        QFETCH(QSize, window);
        AccLocaleController::instance()->setLocale(AccLocale::ar);
        AccPageBench bench({.demo = true}, window);
        AccPageContext context{.key = key, .repositories = AccRepositories::load(bench.api()),
                               .restaurantName = QStringLiteral("Diwan")};
        QWidget *page = bench.host(AccPageFactory::build(context, nullptr));
        QVERIFY(bench.settle());
        for (const AccLocale language : {AccLocale(AccLocale::ar), AccLocale(AccLocale::en)}) {
            AccLocaleController::instance()->setLocale(language);
            // Delivers the posted layout work of the language change before the geometry below is
            // read.
            QCoreApplication::processEvents();
            QCOMPARE(page->layoutDirection(), language.textDirection());
            const QRect shown = bench.window()->rect();
            for (QAbstractButton *button : page->findChildren<QAbstractButton *>()) {
                if (!button->isVisible() || button->text().isEmpty())
                    continue;
                // In window coordinates: in a window 1366 wide, a button 100 wide at x 1300 ends
                // at 1399, past the last column 1365, and fails.
                const QRect at(button->mapTo(bench.window(), QPoint(0, 0)), button->size());
                QVERIFY2(shown.contains(at), qPrintable(button->text()));
            }
            const QImage image = bench.window()->grab().toImage();
            QVERIFY(image.save(accTestOutputFolder()
                               + QStringLiteral("/module_%1_%2.png")
                                     .arg(QString::fromLatin1(QTest::currentDataTag()), language.code())));
        }
    }
};

QTEST_MAIN(TstAccModulePagesLook)
#include "tst_acc_module_pages_look.moc"
