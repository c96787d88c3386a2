/*
 * Builds a dialog out of form controls, opens it over a page, checks where its parts land and
 * saves a picture of it. A second test does the same with a confirmation question, which a timer
 * grabs and dismisses while the task waits for an answer. The texts come from one table for each
 * language, so the same layout code serves both. The language has to be set before any widget is
 * built, and it goes back to English after each test. The pictures land in the test output folder
 * under names made from the data row or the language.
 */
#include "l10n/acc_locale_controller.h"
#include "support/acc_pixels.h"
#include "support/acc_test_runner.h"
#include "theme/acc_icons.h"
#include "theme/acc_spinner.h"
#include "theme/acc_theme.h"
#include "utils/acc_number_format.h"
#include "widgets/acc_confirm.h"
#include "widgets/acc_dialog_header.h"
#include "widgets/acc_form_kit.h"
#include "widgets/acc_program_look.h"
#include "widgets/acc_question_dialog.h"
#include "widgets/acc_search_select.h"

#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

// Every builder of the form kit in one dialog, with the list of a select
// open, in Arabic and English on a wide and a narrow window; saved as
// pictures under ACC_TEST_OUTPUT to be looked at.
class TestAccFormGallery : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void gallery_data();
    void gallery();
    void alert_data();
    void alert();
};

namespace {

// textsFor() fills this by position, so the order of the members is the order of the texts there.
// A member added or moved here has to be added or moved in both languages; nearly all of them are
// QString, so the compiler does not notice two that are swapped.
struct GalleryTexts
{
    QString title, currency, currencyHint, invoiceNo, date, qty, reference, warehouse, warehouseName, kind, full,
        partial, subtotal, grandTotal, total, stock, onHand, lastPrice, average, cancel, save, note, supplierRef;
    QStringList currencies;
};

// Arabic has its own table; any other locale gets the English one.
GalleryTexts textsFor(AccLocale locale)
{
    if (locale == AccLocale::ar)
        return {QStringLiteral("فاتورة شراء"), QStringLiteral("العملة"), QStringLiteral("ابحث عن عملة…"),
                QStringLiteral("رقم الفاتورة"), QStringLiteral("التاريخ"), QStringLiteral("الكمية"),
                QStringLiteral("رقم المرجع"), QStringLiteral("المخزن"), QStringLiteral("المخزن الرئيسي"),
                QStringLiteral("نوع الإرجاع"), QStringLiteral("إرجاع كامل"), QStringLiteral("إرجاع جزئي"),
                QStringLiteral("المجموع الفرعي"), QStringLiteral("الإجمالي النهائي"), QStringLiteral("الإجمالي"),
                QStringLiteral("رصيد المخزن"), QStringLiteral("الكمية المتوفرة"), QStringLiteral("آخر سعر شراء"),
                QStringLiteral("متوسط الكلفة"), QStringLiteral("إلغاء"), QStringLiteral("حفظ"),
                QStringLiteral("ملاحظة"), QStringLiteral("مرجع المورد"),
                {QStringLiteral("دينار عراقي (IQD)"), QStringLiteral("دولار أمريكي (USD)"),
                 QStringLiteral("يورو (EUR)"), QStringLiteral("ليرة تركية (TRY)")}};
    return {QStringLiteral("Purchase invoice"), QStringLiteral("Currency"), QStringLiteral("Search currency…"),
            QStringLiteral("Invoice no."), QStringLiteral("Date"), QStringLiteral("Quantity"),
            QStringLiteral("Reference"), QStringLiteral("Warehouse"), QStringLiteral("Main store"),
            QStringLiteral("Return kind"), QStringLiteral("Full return"), QStringLiteral("Partial return"),
            QStringLiteral("Subtotal"), QStringLiteral("Grand total"), QStringLiteral("Total"),
            QStringLiteral("Warehouse stock"), QStringLiteral("On hand"), QStringLiteral("Last purchase price"),
            QStringLiteral("Average cost"), QStringLiteral("Cancel"), QStringLiteral("Save"), QStringLiteral("Note"),
            QStringLiteral("Supplier ref."),
            {QStringLiteral("Iraqi Dinar (IQD)"), QStringLiteral("US Dollar (USD)"), QStringLiteral("Euro (EUR)"),
             QStringLiteral("Turkish Lira (TRY)")}};
}

} // namespace

void TestAccFormGallery::initTestCase()
{
    accApplyProgramLook(qApp);
}

void TestAccFormGallery::cleanup()
{
    // QtTest runs cleanup() after a failed test as well, so an Arabic row cannot leave its
    // language to the next one.
    AccLocaleController::instance()->setLocale(AccLocale::en);
}

void TestAccFormGallery::gallery_data()
{
    // The locale travels as an int and is cast back to AccLocale::Value in the test.
    QTest::addColumn<int>("locale");
    QTest::addColumn<QSize>("window");
    // The two widths lie on either side of 900, where gallery() changes from two columns to one,
    // so both layouts are run in both languages.
    QTest::newRow("ar_wide") << int(AccLocale::ar) << QSize(1280, 800);
    QTest::newRow("en_wide") << int(AccLocale::en) << QSize(1280, 800);
    QTest::newRow("ar_narrow") << int(AccLocale::ar) << QSize(480, 800);
    QTest::newRow("en_narrow") << int(AccLocale::en) << QSize(480, 800);
}

void TestAccFormGallery::gallery()
{
    QFETCH(int, locale);
    QFETCH(QSize, window);
    const AccLocale language(static_cast<AccLocale::Value>(locale));
    AccLocaleController::instance()->setLocale(language);
    const GalleryTexts t = textsFor(language);

    // Lives on the stack, so it and whatever is still parented to it go when the test returns,
    // also after a failed check.
    QWidget page;
    page.resize(window);
    auto *pageLayout = new QVBoxLayout(&page);
    pageLayout->addWidget(new QLabel(QStringLiteral("Page behind the dialog"), &page));
    pageLayout->addStretch(1);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));

    auto *body = new QWidget;
    auto *grid = new QGridLayout(body);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(10);
    std::vector<AccJson> currencies;
    for (const QString &name : t.currencies)
        currencies.emplace_back(name.toStdString());
    auto *select = new AccSearchSelect(currencies, {}, std::nullopt, {}, t.currencyHint);
    auto *warehouseEdit = new QLineEdit;
    AccFormKit::inlineInputDecoration(warehouseEdit);
    warehouseEdit->setText(t.warehouseName);
    auto *qty = AccFormKit::inlineNumberField();
    qty->setValue(12.5);
    AccTotalField *total = AccFormKit::inlineTotalField(true, QStringLiteral("IQD"));
    total->edit()->setValue(1250000);
    const bool wide = window.width() >= 900;
    // The amount comes first and the currency sign after it on both forms. The sign is in Arabic
    // script even on the English one, so number and sign are passed on as one piece of
    // mixed-direction text.
    const auto amount = [](double value) { return accLtrIsolated(accFormatAmount(value) + QStringLiteral(" د.ع")); };
    QWidget *invoiceNo =
        AccFormKit::labeledField(t.invoiceNo, AccFormKit::inlineTextField(nullptr, QStringLiteral("PUR-…")));
    QWidget *currency = AccFormKit::labeledField(t.currency, select);
    // The two fields under the select, which its open list covers.
    QWidget *note = AccFormKit::labeledField(t.note, AccFormKit::inlineTextField(nullptr, t.note));
    QWidget *supplierRef =
        AccFormKit::labeledField(t.supplierRef, AccFormKit::inlineTextField(nullptr, t.supplierRef));
    QWidget *date = AccFormKit::labeledField(t.date, AccFormKit::dateField(QStringLiteral("2024-03-07")));
    QWidget *quantity = AccFormKit::labeledField(t.qty, qty);
    // The order depends on the number of columns, to keep note and supplierRef under the select.
    // With two columns the select is cell 1, at row 0 and column 1, and the two are cells 3 and 5,
    // in rows 1 and 2 of that column. With one column they are cells 2 and 3, right after the
    // select.
    QList<QWidget *> cells = wide ? QList<QWidget *>{invoiceNo, currency, date, note, quantity, supplierRef}
                                  : QList<QWidget *>{invoiceNo, currency, note, supplierRef, date, quantity};
    cells << AccFormKit::labeledField(t.reference, AccFormKit::readOnlyValueBox(QStringLiteral("REF-000123")))
          << AccFormKit::labeledField(
                 t.warehouse, AccFormKit::fieldShell({warehouseEdit, AccFormKit::suffixIconButton(
                                                                            AccIcons::search, [] {}, AccColors::primary)}))
          << AccFormKit::labeledField(
                 t.kind,
                 AccFormKit::dualChoiceSelector(true, {{true, t.full}, {false, t.partial}}, [](const QVariant &) {}),
                 true)
          << AccFormKit::labeledField(t.total, total)
          << AccFormKit::labeledField(t.subtotal, AccFormKit::amountValueBox(amount(1187500)))
          << AccFormKit::labeledField(t.grandTotal, AccFormKit::amountValueBox(amount(1250000), true));
    const int columns = wide ? 2 : 1;
    // Fills the grid row by row: with two columns, cell 5 goes to row 5 / 2 = 2 and column 5 % 2 =
    // 1.
    for (int i = 0; i < cells.size(); ++i)
        grid->addWidget(cells.at(i), i / columns, i % columns);
    // Goes into the first free row and spans all the columns. The division rounds up, so that a
    // half-filled last row would not be used again: 12 cells in two columns give (12 + 2 - 1) / 2
    // = 6, after rows 0 to 5, and in one column they give row 12.
    grid->addWidget(AccFormKit::statPanel(t.stock, {AccFormKit::statRow(t.onHand, QStringLiteral("48.5")),
                                                       AccFormKit::statRow(t.lastPrice, accFormatAmount(12500)),
                                                       AccFormKit::statRow(t.average, accFormatAmount(11875.5), true)}),
                    int(cells.size() + columns - 1) / columns, 0, 1, columns);

    // Both functions do nothing but have to be there: a button without one is disabled and would
    // appear so in the picture.
    auto *actions = AccFormKit::dialogActions(t.cancel, t.save, [] {}, [] {});
    // The QPointer turns null if the shell goes away before the end of the test, and the delete
    // there then does nothing.
    QPointer<AccDialogShell> shell = AccFormKit::dialogShell(&page, t.title, AccIcons::shoppingCart, body, actions,
                                                                [] {}, 760, true, 720);
    shell->open();
    QVERIFY(QTest::qWaitForWindowActive(shell));
    // Lets pending layout work run before positions are compared and the list is opened.
    QCoreApplication::processEvents();
    // Whether the dialog can be dragged follows from the window's width: it can at 1280 and cannot
    // at 480.
    QCOMPARE(shell->isDraggable(), wide);
    QCOMPARE(shell->layoutDirection(), language.textDirection());
    select->openList();
    QTRY_VERIFY(select->isListOpen());
    QCOMPARE(select->shownLabels(), t.currencies);

    // The panel lies inside the window; the list hangs below the select,
    // above the fields under it, inside the dialog.
    const QRect panel = shell->panel()->geometry();
    QVERIFY(shell->rect().contains(panel));
    // mapTo() needs the shell to be an ancestor of the list. The open list is thus a widget inside
    // the dialog, not a window of its own, and gets into the grab of the shell.
    const QRect list(select->list()->mapTo(shell, QPoint()), select->list()->size());
    QVERIFY(shell->rect().contains(list));
    // The list starts listOffset below the top edge of the select, give or take 2 pixels.
    QVERIFY(qAbs(list.top() - (select->mapTo(shell, QPoint()).y() + AccSearchSelect::listOffset)) <= 2);
    // The header in reading order: the spinner and the close button at the end.
    AccDialogHeader *header = shell->header();
    const bool rtl = language.textDirection() == Qt::RightToLeft;
    // One comparison serves both directions: right to left the centre must lie in the left half,
    // left to right it must not.
    QCOMPARE(header->spinner()->geometry().center().x() < header->width() / 2, rtl);
    QCOMPARE(header->closeButton()->geometry().center().x() < header->width() / 2, rtl);

    // Grabbed while the list is still open, so that the picture shows it lying over the fields
    // below the select.
    const QImage image = shell->grab().toImage();
    QVERIFY(!image.isNull());
    // The row's tag makes the name, form_gallery_ar_wide.png for one, so the rows do not overwrite
    // each other's pictures.
    const QString name = QStringLiteral("/form_gallery_%1.png").arg(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(image.save(accTestOutputFolder() + name));
    delete shell.data();
}

void TestAccFormGallery::alert_data()
{
    QTest::addColumn<int>("locale");
    QTest::newRow("ar") << int(AccLocale::ar);
    QTest::newRow("en") << int(AccLocale::en);
}

void TestAccFormGallery::alert()
{
    QFETCH(int, locale);
    const AccLocale language(static_cast<AccLocale::Value>(locale));
    AccLocaleController::instance()->setLocale(language);
    const bool ar = language == AccLocale::ar;
    QWidget page;
    page.resize(900, 600);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QImage image;
    // Queued before the question is asked, because accRunTask() returns only once it is answered.
    // A failed QVERIFY leaves only this lambda; `image` then stays null, which the check after the
    // task reports.
    QTimer::singleShot(0, &page, [&] {
        auto *dialog = page.findChild<AccQuestionDialog *>();
        QVERIFY(dialog);
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        image = dialog->grab().toImage();
        // Ends the question so that the task can finish. The answer is not looked at; the picture
        // is all this test is after.
        dialog->reject();
    });
    accRunTask(accConfirm(&page, ar ? QStringLiteral("حذف السند؟") : QStringLiteral("Delete the voucher?"),
                          ar ? QStringLiteral("لا يمكن التراجع عن هذا الإجراء.") : QStringLiteral("This cannot be undone."),
                          ar ? QStringLiteral("إلغاء") : QStringLiteral("Cancel"),
                          ar ? QStringLiteral("حذف") : QStringLiteral("Delete"), true),
               5000);
    QVERIFY(!image.isNull());
    // The language's code in the name keeps the pictures of the two rows apart.
    QVERIFY(image.save(accTestOutputFolder() + QStringLiteral("/confirm_%1.png").arg(language.code())));
}

QTEST_MAIN(TestAccFormGallery)
#include "tst_acc_form_gallery.moc"
