#include "l10n/acc_locale_controller.h"
#include "screens/acc_shell_screen.h"
#include "support/acc_page_bench.h"
#include "support/acc_pixels.h"
#include "theme/acc_theme.h"
#include "widgets/acc_data_table.h"
#include "widgets/acc_program_look.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QLineEdit>
#include <QRect>
#include <QScrollBar>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QtTest>

#include <memory>

// The module pages in the shell of the smallest window a user works in (1024
// by 700, less the caption bar), on the demo service, in Arabic and English:
// every control of a page lies inside the widgets around it (a filters card
// that holds the search still holds its fields, Apply and Clear), reachable
// by the mouse, the wheel or Tab, and no column of a list lies under its
// pinned actions. The reports page also at the minimum window, 360 by 640.
class TestAccNarrowWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { accApplyProgramLook(qApp); }
    void cleanup() { AccLocaleController::instance()->setLocale(AccLocale::en); }
    void everyControlIsReachable_data();
    void everyControlIsReachable();
};

namespace {

// The controls of `page` that a widget around them cuts off: each must lie
// inside every ancestor up to the page, a scroll area's content excepted
// (it scrolls into view).
QStringList cutOffControls(QWidget *page)
{
    QStringList cut;
    QList<QWidget *> controls;
    for (QAbstractButton *button : page->findChildren<QAbstractButton *>())
        controls << button;
    for (QLineEdit *edit : page->findChildren<QLineEdit *>())
        controls << edit;
    for (QWidget *control : std::as_const(controls)) {
        if (!control->isVisibleTo(page) || control->width() <= 0)
            continue;
        for (QWidget *child = control; child != page && child->parentWidget(); child = child->parentWidget()) {
            QWidget *parent = child->parentWidget();
            const auto *area = qobject_cast<QAbstractScrollArea *>(parent->parentWidget());
            if (area && area->viewport() == parent)
                continue;
            const QRect inParent(child->mapTo(parent, QPoint(0, 0)), child->size());
            if (!parent->rect().contains(inParent)) {
                cut << QStringLiteral("%1 (%2) outside %3")
                           .arg(control->objectName(),
                                qobject_cast<QAbstractButton *>(control)
                                    ? static_cast<QAbstractButton *>(control)->text()
                                    : static_cast<QLineEdit *>(control)->placeholderText(),
                                parent->objectName().isEmpty() ? QString::fromLatin1(parent->metaObject()->className())
                                                               : parent->objectName());
                break;
            }
        }
    }
    return cut;
}

// The columns of the page's tables shown under a pinned column of actions.
QStringList columnsUnderPinnedActions(QWidget *page)
{
    QStringList under;
    for (AccDataTable *table : page->findChildren<AccDataTable *>()) {
        const int pinned = table->pinnedColumn();
        if (!table->isVisibleTo(page) || pinned < 0 || table->rowCount() == 0)
            continue;
        const QRect actions = table->cellRect(0, pinned);
        // Where the other columns scroll: the viewport less the pinned column.
        QRect scrolling = table->viewport()->rect();
        if (actions.left() <= scrolling.left())
            scrolling.setLeft(actions.right() + 1);
        else
            scrolling.setRight(actions.left() - 1);
        for (int column = 0; column < pinned; ++column) {
            const QRect shown = table->cellRect(0, column);
            // Scrolled out of view, or shown beside the pinned column only.
            if (shown.intersects(scrolling) && shown.intersects(actions))
                under << table->headerText(column);
        }
    }
    return under;
}

} // namespace

void TestAccNarrowWindow::everyControlIsReachable_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QSize>("window");
    for (const char *key : {"receipts", "expenses", "pos_sales", "operations_history", "recipes", "debt_statement",
                            "movements", "waste_issue", "manufacturing_issue", "reports"})
        QTest::addRow("%s_1024", key) << QString::fromLatin1(key) << QSize(1024, 668);
    QTest::newRow("reports_360") << QStringLiteral("reports") << QSize(360, 608);
}

void TestAccNarrowWindow::everyControlIsReachable()
{
    QFETCH(QString, key);
    QFETCH(QSize, window);
    for (const AccLocale language : {AccLocale(AccLocale::ar), AccLocale(AccLocale::en)}) {
        AccLocaleController::instance()->setLocale(language);
        AccPageBench bench({.demo = true});
        AccShellScreen shell(bench.api(), *AccLocaleController::instance(), QStringLiteral("مطعم الديوان"),
                             QStringList{QStringLiteral("acc.manage")});
        shell.resize(window);
        shell.show();
        QVERIFY(QTest::qWaitForWindowExposed(&shell));
        QVERIFY(bench.settle());
        shell.navigateTo(key);
        QWidget *page = shell.hostedPage(key);
        QVERIFY(page);
        QVERIFY(bench.settle());
        QCoreApplication::processEvents();
        const QString tag = QStringLiteral("%1_%2").arg(QString::fromLatin1(QTest::currentDataTag()), language.code());
        QVERIFY(accSavePicture(shell.grab().toImage(), QStringLiteral("narrow_%1.png").arg(tag)));
        const QStringList cut = cutOffControls(page);
        QVERIFY2(cut.isEmpty(), qPrintable(tag + u' ' + cut.join(QStringLiteral("; "))));
        const QStringList under = columnsUnderPinnedActions(page);
        QVERIFY2(under.isEmpty(), qPrintable(tag + u' ' + under.join(QStringLiteral("; "))));
    }
}

QTEST_MAIN(TestAccNarrowWindow)
#include "tst_acc_narrow_window.moc"
