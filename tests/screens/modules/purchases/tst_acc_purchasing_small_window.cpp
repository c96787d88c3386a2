/*
 * Runs purchasing screens inside a real shell widget sized to a small window and measures whether
 * enough of each table stays in view. One demo bench serves the whole class, while each test
 * builds its own shell through makeShell() and, for invoices, fills a form through openInvoice().
 * Both helpers return null on failure, which the tests check before going on. Work on the bench is
 * asynchronous, so navigation and selections are followed by a settle before state is read or a
 * picture is taken.
 */
#include "core/acc_json_coercion.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "models/acc_purchase_line_draft.h"
#include "screens/acc_shell_screen.h"
#include "screens/modules/purchases/acc_purchase_form_page.h"
#include "screens/modules/purchases/acc_purchase_form_state.h"
#include "screens/modules/purchases/acc_purchase_reversal_form_view.h"
#include "screens/modules/purchases/acc_purchase_reversal_page.h"
#include "screens/modules/purchases/acc_purchases_page.h"
#include "screens/modules/suppliers/acc_supplier_statement_page.h"
#include "screens/shared/acc_statement_state.h"
#include "support/acc_pixels.h"
#include "support/acc_service_bench.h"
#include "support/acc_settle.h"
#include "support/acc_table_clicks.h"
#include "support/acc_test_runner.h"
#include "theme/acc_theme.h"
#include "utils/acc_dates.h"
#include "utils/acc_number_format.h"
#include "widgets/acc_data_table.h"
#include "widgets/acc_date_field.h"
#include "widgets/acc_number_edit.h"
#include "widgets/acc_program_look.h"
#include "widgets/acc_question_dialog.h"
#include "widgets/acc_snack_bar.h"

#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QRegion>
#include <QScrollArea>
#include <QScrollBar>
#include <QSize>
#include <QtTest>

#include <memory>

namespace {

// The shell of a 1024 by 700 window: what its caption bar leaves.
constexpr QSize kSmallShell{1024, 668};

// The whole rows of `table` the user sees, whatever scrolls around it.
int rowsInView(const AccDataTable *table)
{
    // visibleRegion() is clipped by the parent widgets, so a table partly scrolled out of an outer
    // scroll area counts only for the part still showing.
    const QRect shown = table->viewport()->visibleRegion().boundingRect();
    // Integer division drops a cut-off row: 350 pixels shown with rows of 40 give 8. This measures
    // room for rows, not rows filled with data. A row height of zero gives 0 instead of a division
    // by zero.
    return table->bodyRowHeight() > 0 ? shown.height() / table->bodyRowHeight() : 0;
}

} // namespace

// Purchasing at the smallest window a user runs, in Arabic and in English:
// the supplier statement, the purchase invoice and the return form keep at
// least eight rows or lines in view; a message holding a date reads in order
// and stays clear of the form's footer.
class TstAccPurchasingSmallWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void keepsEightRowsInView_data();
    void keepsEightRowsInView();
    void messageWithADate();
    void discountPictures_data();
    void discountPictures();

private:
    std::unique_ptr<AccShellScreen> makeShell(AccLocale language, QSize size = kSmallShell);
    // The invoice form of a new purchase with `lines` lines, in the shell.
    AccPurchaseFormPage *openInvoice(AccShellScreen &shell, int lines);

    // Shared by all tests and alive from initTestCase() to cleanupTestCase(). The shells are built
    // on its api, and as locals of the tests they are gone before it is reset.
    std::unique_ptr<AccServiceBench> m_bench;
};

void TstAccPurchasingSmallWindow::initTestCase()
{
    accApplyProgramLook(qApp);
    m_bench = std::make_unique<AccServiceBench>(AccServiceBenchOptions{.demo = true});
}

void TstAccPurchasingSmallWindow::cleanupTestCase()
{
    m_bench.reset();
}

void TstAccPurchasingSmallWindow::cleanup()
{
    AccLocaleController::instance()->setLocale(AccLocale::en);
}

// Sets the locale first, so the shell is built in the language under test, then shows it and waits
// for the first loads. Returns null if the bench does not settle. QVERIFY cannot be used here
// because it returns without a value, so callers must check the pointer.
std::unique_ptr<AccShellScreen> TstAccPurchasingSmallWindow::makeShell(AccLocale language, QSize size)
{
    AccLocaleController::instance()->setLocale(language);
    auto shell = std::make_unique<AccShellScreen>(m_bench->api(), *AccLocaleController::instance(),
                                                  QStringLiteral("مطعم الديوان"), QStringList{"acc.manage"});
    shell->resize(size);
    shell->show();
    if (!m_bench->settle())
        return nullptr;
    return shell;
}

// Goes through the purchases page as hosted by the shell, opens its form and fills in warehouse,
// supplier, currency and lines. The form is found as a child of that page, so the caller must not
// delete it and must keep the shell alive while using it.
AccPurchaseFormPage *TstAccPurchasingSmallWindow::openInvoice(AccShellScreen &shell, int lines)
{
    shell.navigateTo(QStringLiteral("purchases"));
    auto *page = qobject_cast<AccPurchasesPage *>(shell.hostedPage(QStringLiteral("purchases")));
    if (!page || !m_bench->settle())
        return nullptr;
    page->openForm();
    auto *form = page->findChild<AccPurchaseFormPage *>();
    // The order matters: the form must exist, the bench must settle, and only then is loading()
    // meaningful. The lists read below come from that load, and constFirst() needs them to hold at
    // least one entry.
    if (!form || !m_bench->settle() || form->state()->loading())
        return nullptr;
    AccPurchaseFormState *state = form->state();
    state->setWarehouse(&state->warehouses().constFirst());
    state->setSupplier(&state->suppliers().constFirst());
    // Selects the entry whose code is USD; if there is none, the currency stays as the form set
    // it.
    for (const AccJsonObject &currency : state->currencies()) {
        if (asString(currency, "code") == QLatin1String("USD"))
            state->setCurrency(&currency);
    }
    // The same item is added each time with a growing quantity and price: the first line is 1 at
    // 14600, and the twelfth is 12 at 14600 + 1460 * 11 = 30660.
    for (int i = 0; i < lines; ++i)
        state->applyAddedLine(AccPurchaseLineDraft(1, QStringLiteral("RICE-01"), QStringLiteral("Rice basmati"),
                                                   i + 1, 14600 + 1460 * i, QStringLiteral("KG")));
    QCoreApplication::processEvents();
    return form;
}

void TstAccPurchasingSmallWindow::keepsEightRowsInView_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("language");
    // Three keys in two languages make six rows. The key picks the branch in the test and, for the
    // statement and the reversal, is also the name the shell navigates to.
    for (const char *key : {"supplier_statement", "purchases", "purchase_reversal"}) {
        for (const AccLocale language : {AccLocale(AccLocale::ar), AccLocale(AccLocale::en)})
            QTest::addRow("%s_%s", key, qPrintable(language.code()))
                << QString::fromLatin1(key) << int(language.index());
    }
}

void TstAccPurchasingSmallWindow::keepsEightRowsInView()
{
    QFETCH(QString, key);
    QFETCH(int, language);
    const auto shell = makeShell(AccLocale(static_cast<AccLocale::Value>(language)));
    QVERIFY(shell);
    const AccDataTable *table = nullptr;
    if (key == u"supplier_statement") {
        shell->navigateTo(key);
        auto *page = qobject_cast<AccSupplierStatementPage *>(shell->hostedPage(key));
        QVERIFY(page);
        QVERIFY(m_bench->settle());
        // The period runs from 120 days ago to today, counted from the current date, so the test
        // does not depend on a fixed calendar day.
        page->fromField()->edit()->setText(formatIsoDate(QDate::currentDate().addDays(-120)));
        page->toField()->edit()->setText(formatIsoDate(QDate::currentDate()));
        page->state()->selectParty(page->state()->parties().constFirst());
        QVERIFY(m_bench->settle());
        page->state()->setSelectedRow(2);
        table = page->table();
        // The page scrolls as a whole on a short window: down to the rows.
        auto *pageScroll = page->findChild<QScrollArea *>(QStringLiteral("accStatementPageScroll"));
        QVERIFY(pageScroll);
        // Pending layout work has to run first, since the scroll bar's maximum read on the next
        // line depends on the content's final height.
        QCoreApplication::processEvents();
        pageScroll->verticalScrollBar()->setValue(pageScroll->verticalScrollBar()->maximum());
    } else if (key == u"purchases") {
        AccPurchaseFormPage *form = openInvoice(*shell, 12);
        QVERIFY(form);
        form->state()->setSelectedLineIndex(1);
        table = form->linesTable();
    } else {
        shell->navigateTo(key);
        auto *page = qobject_cast<AccPurchaseReversalPage *>(shell->hostedPage(key));
        QVERIFY(page);
        QVERIFY(m_bench->settle());
        // The double click below needs a row 0, so an empty catalogue fails here with a clear
        // cause rather than later in the wait for the form.
        QVERIFY(page->catalogTable()->rowCount() > 0);
        accDoubleClickTableRow(page->catalogTable(), 0);
        QVERIFY(accWaitUntil([page] { return page->showsForm(); }));
        QVERIFY(m_bench->settle());
        table = page->formView()->linesTable();
    }
    QCoreApplication::processEvents();
    QVERIFY(table->isVisible());
    // The count is passed as the failure message, so a failing row reports how many rows did fit.
    QVERIFY2(rowsInView(table) >= 8, qPrintable(QString::number(rowsInView(table))));
    QVERIFY(accSavePicture(shell->grab().toImage(),
                           QStringLiteral("purchasing_1024x700_%1.png").arg(QString::fromLatin1(QTest::currentDataTag()))));
}

// An Arabic message holding a date and a format code keeps them in order,
// and rises above the invoice's footer instead of covering its fields.
void TstAccPurchasingSmallWindow::messageWithADate()
{
    const auto shell = makeShell(AccLocale::ar);
    QVERIFY(shell);
    AccPurchaseFormPage *form = openInvoice(*shell, 3);
    QVERIFY(form);
    const QString text = QStringLiteral("تاريخ الاستحقاق 2026-06-01 قبل تاريخ الفاتورة؛ اكتب التاريخ بالصيغة YYYY-MM-DD");
    AccSnackBar *bar = showAccSnackBar(form, text);
    QVERIFY(bar);
    // The bar hands back the message as given; the direction marks checked below are only in the
    // label's text.
    QCOMPARE(bar->text(), text);
    const QString shown = bar->findChild<QLabel *>()->text();
    // U+200E is the invisible left-to-right mark. Without one on each side, the parts of a
    // hyphenated date can be reordered inside a right-to-left sentence. The U+2060 word joiners
    // expected after the hyphens of the format code are what forbid a line break there.
    const QChar mark(0x200E);
    QVERIFY(shown.contains(mark + QStringLiteral("2026-06-01") + mark));
    // The format code is one run that never breaks at its hyphens.
    QVERIFY(shown.contains(mark + QStringLiteral("YYYY-\u2060MM-\u2060DD") + mark));
    QWidget *footer = form->footer();
    // geometry() is relative to the bar's parent, so the footer is mapped into that same widget
    // before the two rectangles are compared.
    const QRect footerArea(footer->mapTo(bar->parentWidget(), QPoint(0, 0)), footer->size());
    QVERIFY(!bar->geometry().intersects(footerArea));
    QVERIFY(accSavePicture(shell->grab().toImage(), QStringLiteral("purchasing_1024x700_snack_ar.png")));
}

void TstAccPurchasingSmallWindow::discountPictures_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QSize>("size");
    for (const AccLocale language : {AccLocale(AccLocale::ar), AccLocale(AccLocale::en)}) {
        // Both shell sizes are 32 pixels lower than the window in their tag: 768 leaves 736, and
        // 700 leaves 668.
        QTest::addRow("1366x768_%s", qPrintable(language.code())) << int(language.index()) << QSize(1366, 736);
        QTest::addRow("1024x700_%s", qPrintable(language.code())) << int(language.index()) << kSmallShell;
    }
}

// A 65.98 USD invoice with a 10 % discount, then the question a discount of
// the whole subtotal asks on Save (answered Cancel).
void TstAccPurchasingSmallWindow::discountPictures()
{
    ACC_PICTURES_ONLY();
    QFETCH(int, language);
    QFETCH(QSize, size);
    const auto shell = makeShell(AccLocale(static_cast<AccLocale::Value>(language)), size);
    QVERIFY(shell);
    AccPurchaseFormPage *form = openInvoice(*shell, 0);
    QVERIFY(form);
    AccPurchaseFormState *state = form->state();
    // Line prices are given in the base amount and divided by this rate: 14.6 * 1460 = 21316
    // counts as 14.6 USD. Two of those plus one at 36.78 make the subtotal of 65.98.
    state->setText(AccPurchaseFormState::Text::rate, QStringLiteral("1460"));
    state->applyAddedLine(AccPurchaseLineDraft(1, QStringLiteral("RICE-01"), QStringLiteral("Rice basmati"), 2,
                                               14.6 * 1460, QStringLiteral("KG")));
    state->applyAddedLine(AccPurchaseLineDraft(2, QStringLiteral("OIL-01"), QStringLiteral("Sunflower oil"), 1,
                                               36.78 * 1460, QStringLiteral("L")));
    form->discountPercentEdit()->setText(QStringLiteral("10"));
    // Ten percent of 65.98 is 6.598, which the value field shows rounded as 6.6. Typing the
    // percentage must therefore update the value field without a further step.
    QCOMPARE(form->discountValueEdit()->text(), QStringLiteral("6.6"));
    QCoreApplication::processEvents();
    const QString tag = QString::fromLatin1(QTest::currentDataTag());
    QVERIFY(accSavePicture(shell->grab().toImage(), QStringLiteral("purchasing_%1_discount.png").arg(tag)));

    // This equals the subtotal, so the invoice would come to zero, which is the case that makes
    // Save ask first.
    form->discountValueEdit()->setText(QStringLiteral("65.98"));
    QTest::mouseClick(form->saveButton(), Qt::LeftButton);
    AccQuestionDialog *dialog = nullptr;
    // The lambda stores what it finds in the outer pointer, so the dialog is ready for use once
    // the wait succeeds. Being found is not enough; it must also be visible.
    QVERIFY(accWaitUntil([&] { return (dialog = shell->findChild<AccQuestionDialog *>()) && dialog->isVisible(); }));
    // The question is a window of its own over the shell; its picture holds both.
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    QVERIFY(accLookSettled(dialog));
    QVERIFY(accSavePicture(dialog->grab().toImage(), QStringLiteral("purchasing_%1_free_invoice.png").arg(tag)));
    QTest::mouseClick(dialog->buttons().at(0), Qt::LeftButton);
    // Waits until the dialog is no longer a child of the shell, which is stricter than its being
    // hidden.
    QVERIFY(accWaitUntil([&] { return !shell->findChild<AccQuestionDialog *>(); }));
}

QTEST_MAIN(TstAccPurchasingSmallWindow)
#include "tst_acc_purchasing_small_window.moc"
