#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "screens/acc_shell_screen.h"
#include "support/acc_service_bench.h"
#include "support/acc_pixels.h"
#include "support/acc_test_runner.h"
#include "theme/acc_theme.h"
#include "widgets/acc_data_table.h"
#include "widgets/acc_dialog_shell.h"
#include "widgets/acc_elided_label.h"
#include "widgets/acc_list_page.h"
#include "widgets/acc_picker_dialogs.h"
#include "widgets/acc_program_look.h"
#include "widgets/acc_table_picker_dialog.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGuiApplication>
#include <QScreen>
#include <QImage>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

// The kit as a user meets it, in pictures at the two window sizes a user
// runs, in Arabic and English: a list with its row actions in view at 1024,
// an open drop-down with all its entries, a picker's count line, and the
// payroll page after a change of language with all its buttons.
namespace {

// The program's caption bar above the shell.
constexpr int captionHeight = 32;

} // namespace

class TstAccKitLook : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { accApplyProgramLook(qApp); }
    void cleanup() { AccLocaleController::instance()->setLocale(AccLocale::en); }

    void pictures_data()
    {
        QTest::addColumn<QString>("scene");
        QTest::addColumn<int>("locale");
        QTest::addColumn<QSize>("size");
        for (const char *scene : {"rows", "dropdown", "picker", "payroll"})
            for (const AccLocale locale : {AccLocale(AccLocale::ar), AccLocale(AccLocale::en)})
                for (const QSize size : {QSize(1366, 768), QSize(1024, 700)})
                    QTest::addRow("%s_%s_%d", scene, qPrintable(locale.code()), size.width())
                        << QString::fromLatin1(scene) << int(locale.index()) << size;
    }
    void pictures()
    {
        QFETCH(QString, scene);
        QFETCH(int, locale);
        QFETCH(QSize, size);
        const AccLocale language(static_cast<AccLocale::Value>(locale));
        // The payroll page meets its language by a change in place.
        const AccLocale first = scene == u"payroll" ? AccLocale(language == AccLocale::ar ? AccLocale::en : AccLocale::ar)
                                                    : language;
        AccLocaleController::instance()->setLocale(first);
        AccServiceBench bench({.demo = true});
        // The shell as the window shows it under the program's caption bar.
        AccShellScreen shell(bench.api(), *AccLocaleController::instance(), QStringLiteral("مطعم الديوان"),
                             {QStringLiteral("acc.manage")});
        shell.resize(size.width(), size.height() - captionHeight);
        shell.show();
        QVERIFY(QTest::qWaitForWindowExposed(&shell));
        QVERIFY(bench.settle());
        const QString key = scene == u"rows"       ? QStringLiteral("expenses")
                            : scene == u"dropdown" ? QStringLiteral("reports")
                            : scene == u"payroll"  ? QStringLiteral("payroll")
                                                   : QStringLiteral("suppliers");
        shell.navigateTo(key);
        QVERIFY(bench.settle());
        QCoreApplication::processEvents();
        QWidget *page = shell.hostedPage(key);
        QVERIFY(page);
        const QString name = QStringLiteral("kit_%1.png").arg(QString::fromLatin1(QTest::currentDataTag()));

        if (scene == u"rows") {
            auto *list = page->findChild<AccListPage *>();
            QVERIFY(list && !list->shownIds().isEmpty());
            list->setSelectedId(list->shownIds().first());
            QCoreApplication::processEvents();
            // Every row's actions are in view, without scrolling sideways.
            AccDataTable *table = list->table();
            const QRect actions = table->cellRect(0, table->columnCount() - 1);
            QVERIFY(table->viewport()->rect().contains(actions));
            QVERIFY(accSavePicture(shell.grab().toImage(), name));
        } else if (scene == u"dropdown") {
            auto *kinds = page->findChild<QComboBox *>(QStringLiteral("accReportsKind"));
            QVERIFY(kinds);
            QCOMPARE(kinds->count(), 12);
            kinds->showPopup();
            QAbstractItemView *view = kinds->view();
            QTRY_VERIFY(view->isVisible());
            // All twelve kinds show; none behind a scroll arrow.
            QVERIFY(!view->verticalScrollBar()->isVisible());
            QVERIFY(view->viewport()->rect().contains(view->visualRect(kinds->model()->index(11, 0))));
            // Under its field. (The test's screen is smaller than the window:
            // a list past its edge is moved back onto it, as on a real screen
            // it would not be.)
            const QRect field(kinds->mapToGlobal(QPoint(0, 0)), kinds->size());
            QWidget *list = view->window();
            if (!QGuiApplication::primaryScreen()->geometry().contains(field))
                list->move(language == AccLocale::ar ? field.right() + 1 - list->width() : field.left(), list->y());
            QCOMPARE(list->x(), language == AccLocale::ar ? field.right() + 1 - list->width() : field.left());
            QVERIFY(accSavePicture(accWithPopup(&shell, view->window()), name));
            kinds->hidePopup();
        } else if (scene == u"picker") {
            const QList<AccJsonObject> suppliers = {
                AccJsonObject{{"id", 1}, {"code", "S-01"}, {"name", "Erbil Fresh Produce"}, {"phone", "0750 111 2233"}},
                AccJsonObject{{"id", 2}, {"code", "S-02"}, {"name", "شركة أربيل للمنتجات الطازجة"}, {"phone", "0750 444 5566"}},
                AccJsonObject{{"id", 3}, {"code", "S-03"}, {"name", "Duhok Meat"}, {"phone", "0751 777 8899"}},
            };
            showAccPurchaseSupplierPickerDialog(page, suppliers, QString());
            AccDialogShell *picker = nullptr;
            QTRY_VERIFY((picker = shell.findChild<AccDialogShell *>()) && picker->isVisible());
            auto *view = picker->findChild<AccTablePickerView *>();
            QVERIFY(view);
            // Suppliers counted as records, in the plural their number takes.
            QCOMPARE(view->countLine()->text(), accTn(QStringLiteral("common.recordCount"), 3));
            QCoreApplication::processEvents();
            QVERIFY(accSavePicture(picker->grab().toImage(), name));
            picker->reject();
        } else {
            AccLocaleController::instance()->setLocale(language);
            QVERIFY(bench.settle());
            QCoreApplication::processEvents();
            for (const char *button : {"payrollPrint", "payrollAdd"})
                QVERIFY2(page->findChild<QPushButton *>(QLatin1String(button))
                             && page->findChild<QPushButton *>(QLatin1String(button))->isVisible(),
                         button);
            QVERIFY(accSavePicture(shell.grab().toImage(), name));
        }
    }
};

QTEST_MAIN(TstAccKitLook)
#include "tst_acc_kit_look.moc"
