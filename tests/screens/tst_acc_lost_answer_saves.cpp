#include "core/acc_json_coercion.h"
#include "data/repositories/acc_repositories.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "models/acc_json_record.h"
#include "models/acc_purchase_line_draft.h"
#include "models/acc_recipe_line_draft.h"
#include "models/acc_stock_count_line_draft.h"
#include "models/acc_stock_line_draft.h"
#include "screens/modules/cash/acc_cash_account_form_dialog.h"
#include "screens/modules/cash/acc_currency_exchange_page.h"
#include "screens/modules/cash/acc_type_category_field.h"
#include "screens/modules/cash/acc_type_form_dialog.h"
#include "screens/modules/cash/acc_type_forms.h"
#include "screens/modules/cash/acc_types_side.h"
#include "screens/modules/cash/acc_voucher_form_dialog.h"
#include "screens/modules/cash/acc_voucher_list_page.h"
#include "screens/modules/cash/acc_voucher_setup.h"
#include "screens/modules/debts/acc_debt_account_form_dialog.h"
#include "screens/modules/debts/acc_debt_accounts_page.h"
#include "screens/modules/inventory/acc_item_form_dialog.h"
#include "screens/modules/inventory/acc_items_page.h"
#include "screens/modules/inventory/acc_stock_count_form_page.h"
#include "screens/modules/inventory/acc_transfer_form_page.h"
#include "screens/modules/inventory/acc_unit_form_dialog.h"
#include "screens/modules/inventory/acc_units_page.h"
#include "screens/modules/payroll/acc_payroll_end_dialog.h"
#include "screens/modules/payroll/acc_payroll_page.h"
#include "screens/modules/payroll/acc_payroll_staff_detail_page.h"
#include "screens/modules/payroll/acc_payroll_staff_dialog.h"
#include "screens/modules/payroll/acc_payroll_tx_dialog.h"
#include "screens/modules/production/acc_stock_issue_form_page.h"
#include "screens/modules/production/acc_stock_issue_form_state.h"
#include "screens/modules/production/acc_stock_issue_kind.h"
#include "screens/modules/purchases/acc_purchase_form_page.h"
#include "screens/modules/recipes/acc_recipe_form_page.h"
#include "screens/modules/suppliers/acc_supplier_form_dialog.h"
#include "screens/modules/suppliers/acc_suppliers_page.h"
#include "support/acc_issue_test_helpers.h"
#include "support/acc_page_bench.h"
#include "support/acc_pixels.h"
#include "support/acc_scripted_host.h"
#include "support/acc_scripted_questions.h"
#include "support/acc_standin.h"
#include "support/acc_test_runner.h"
#include "support/acc_typing.h"
#include "theme/acc_theme.h"
#include "utils/acc_number_format.h"
#include "widgets/acc_action_bar.h"
#include "widgets/acc_busy_button.h"
#include "widgets/acc_date_field.h"
#include "widgets/acc_dialog_actions.h"
#include "widgets/acc_dialog_shell.h"
#include "widgets/acc_info_pill.h"
#include "widgets/acc_list_page.h"
#include "widgets/acc_lookup_field.h"
#include "widgets/acc_number_edit.h"
#include "widgets/acc_page_layout.h"
#include "widgets/acc_page_toolbar.h"
#include "widgets/acc_program_look.h"
#include "widgets/acc_question_dialog.h"
#include "widgets/acc_snack_bar.h"
#include "widgets/acc_summary_tiles.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QtTest>

#include <functional>
#include <memory>
#include <optional>

// Every create path, and two changes, when the answer of a save is lost:
// the stand-in stores the write and loses its answer, or drops it unstored;
// the user presses Save, then Save again while the form still offers it.
// The service then holds exactly one record, the form shows it (it is the
// stored record, or has closed as after a save) and, where the record has a
// number, the user is told it.
namespace {

// The demo service, the repositories over it and a host that records what
// the forms tell; questions are answered yes.
struct Bench
{
    // Declared first because the repositories below are built from its api(); members are
    // destroyed in reverse order, so it also outlives them.
    AccPageBench page;
    AccRepositories repositories = AccRepositories::load(page.api());
    AccScriptedHost host;
    AccScriptedQuestions questions;

    AccStandin &standin() { return page.standin(); }
    QWidget *window() const { return page.window(); }
};

// One form as the test drives it.
struct Form
{
    // Starts a press of Save.
    std::function<void()> press;
    // A press runs.
    std::function<bool()> busy;
    // The form still offers Save (a dialog still open, a form not left).
    std::function<bool()> offersSave;
    // The number the user knows the stored record by ("": none to tell).
    std::function<QString()> number = [] { return QString(); };
    // What the form has told, latest last.
    std::function<QStringList()> told = [] { return QStringList(); };
    // Checked once the case has ended: the form shows the stored figures.
    std::function<bool()> showsStored = [] { return true; };
};

using Open = std::function<Form(Bench &bench)>;
using Count = std::function<qsizetype(AccStandin &standin)>;

// Builds a counter that reads the collection afresh at each call, so one Count serves both before
// and after the save. The lambda keeps the pointer and not the text, so pass a string literal or
// something that lives as long as the Count.
Count rowsOf(const char *collection)
{
    return [collection](AccStandin &standin) { return qsizetype(standin.collection(collection).rows().size()); };
}

// Finds the first row with the given code. The result points into the list passed in: use it, or
// copy the row, before that list is changed, moved or destroyed.
const AccJsonObject *byCode(const QList<AccJsonObject> &rows, const char *code)
{
    for (const AccJsonObject &row : rows) {
        // A row without a code yields an empty optional, which equals no text, so such a row is
        // skipped.
        if (asString(row, "code") == QLatin1String(code))
            return &row;
    }
    // Null means no such code. Callers that dereference the result at once, as the stock count
    // does with MAIN, rely on the demo data holding it.
    return nullptr;
}

// "Saved as <number>." in the interface language.
QString savedAsText(const QString &number)
{
    // The number is isolated here because the result is compared with the told text as a whole; a
    // bare number would not match a message that carries the isolation marks.
    return accT(QStringLiteral("common.savedAs"), {{QStringLiteral("number"), accLtrIsolated(number)}});
}

// The last row of `collection`'s `key`.
QString lastOf(AccStandin &standin, const char *collection, const char *key)
{
    // Takes the last row as the newest. No rows, or a row without the key, gives an empty string,
    // which the save test reads as "no number to tell" and then skips its check of the message.
    const std::vector<AccJson> &rows = standin.collection(collection).rows();
    return rows.empty() ? QString() : asString(rows.back(), key).value_or(QString());
}

// Waits for a visible dialog of the given type below the window and returns it. Most openers use
// the result without a check, so a dialog that does not appear stops the test right there.
template <typename Dialog>
Dialog *shownDialog(QWidget *window)
{
    // Declared outside the lambda so that the dialog found by the last poll is still at hand after
    // the wait.
    Dialog *found = nullptr;
    accWaitUntil([&] {
        // Hidden dialogs are passed over, as a closed one can still be a child of the window until
        // it is deleted. With several visible, the last in the child order is taken.
        for (Dialog *dialog : window->findChildren<Dialog *>()) {
            if (dialog->isVisible())
                found = dialog;
        }
        return found != nullptr;
    });
    // Null when the wait ended without a visible dialog; the result of the wait itself is not
    // looked at.
    return found;
}

// A form page placed in the window, its host the bench's.
template <typename Page>
Form formPage(Page *page, std::shared_ptr<bool> closed, Bench &bench)
{
    // The openers fill in the page's state before they call this, so the page enters the window
    // with its lines already placed.
    bench.page.host(page);
    // The callbacks can run after the page has closed and been deleted. The guarded pointer turns
    // null then, and they report "not busy" and "no Save offered" instead of touching a dead page.
    const QPointer<Page> guard(page);
    // A plain pointer into the bench, so the Form must not be used after its Bench is gone.
    AccScriptedHost *host = &bench.host;
    // Save counts as no longer offered as soon as the close flag is set, even if the page object
    // still exists at that moment.
    return {.press = [guard] { if (guard) guard->trigger(QStringLiteral("save")); },
            .busy = [guard] { return guard && guard->busy(); },
            .offersSave = [guard, closed] { return guard && !*closed; },
            .told = [host] { return host->told(); }};
}

// ---- the document forms ----------------------------------------------------------------------

Form openPurchase(Bench &bench)
{
    // The flag is shared between the page's onClose and the form's offersSave. It has to live on
    // the heap, as both run after this function has returned.
    auto closed = std::make_shared<bool>(false);
    AccPurchaseFormState::Options options;
    options.host = &bench.host;
    options.onClose = [closed] { *closed = true; };
    auto *page = new AccPurchaseFormPage(bench.repositories, std::move(options));
    AccPurchaseFormState *state = page->state();
    // The warehouses, suppliers and currencies searched below come from the state, so they are
    // looked up only once it has finished loading.
    accWaitUntil([state] { return !state->loading(); });
    state->setWarehouse(byCode(state->warehouses(), "MAIN"));
    state->setSupplier(AccPurchaseFormState::findById(state->suppliers(), 2));
    state->setCurrency(byCode(state->currencies(), "IQD"));
    state->applyAddedLine(AccPurchaseLineDraft(1, QStringLiteral("RICE-01"), QStringLiteral("Rice"), 2, 14800,
                                               QStringLiteral("KG")));
    Form form = formPage(page, closed, bench);
    // The number is read here, before any Save, and kept by value. The test therefore expects the
    // stored purchase to be announced under the number the form held when it was filled in.
    form.number = [number = state->documentNo()] { return number; };
    return form;
}

// Fills a transfer from MAIN to KITCHEN with one line. Stock is loaded apart from the rest of the
// form, which is why this opener waits twice.
Form openTransfer(Bench &bench)
{
    auto closed = std::make_shared<bool>(false);
    AccTransferFormState::Options options;
    options.host = &bench.host;
    options.onClose = [closed] { *closed = true; };
    auto *page = new AccTransferFormPage(bench.repositories, std::move(options));
    AccTransferFormState *state = page->state();
    // Both loads must be over: the first for the warehouse lists, the second so that no earlier
    // stock load is still running when the warehouses change.
    accWaitUntil([state] { return !state->loading() && !state->stockLoading(); });
    state->setFromWarehouse(byCode(state->warehouses(), "MAIN"));
    state->setToWarehouse(byCode(state->warehouses(), "KITCHEN"));
    // Choosing warehouses can start another stock load. The line below reads the available
    // quantity of item 1, and would get 0 or an outdated figure if it ran too soon.
    accWaitUntil([state] { return !state->stockLoading(); });
    state->applyLineFromDialog(AccStockLineDraft(1, QStringLiteral("RICE-01"), QStringLiteral("Basmati rice"), 1,
                                                    state->availableQtyByItemId().value(1, 0)),
                               std::nullopt, std::nullopt);
    Form form = formPage(page, closed, bench);
    // Kept by value before the save, as with the purchase number.
    form.number = [number = state->referenceNo()] { return number; };
    return form;
}

// Fills a stock count of MAIN with one line. As the document number is taken before the save, the
// test can look for it in the "Saved as" message even after the page has closed.
Form openStockCount(Bench &bench)
{
    auto closed = std::make_shared<bool>(false);
    AccStockCountFormState::Options options;
    options.host = &bench.host;
    options.onClose = [closed] { *closed = true; };
    auto *page = new AccStockCountFormPage(bench.repositories, std::move(options));
    AccStockCountFormState *state = page->state();
    accWaitUntil([state] { return !state->loading(); });
    // This setter takes the row itself and not a pointer, so MAIN has to be among the loaded
    // warehouses.
    state->setWarehouse(*byCode(state->warehouses(), "MAIN"));
    state->placeLine(AccStockCountLineDraft(1, QStringLiteral("RICE-01"), QStringLiteral("Basmati rice"), 3, 10),
                     std::nullopt);
    Form form = formPage(page, closed, bench);
    form.number = [number = state->referenceNo()] { return number; };
    return form;
}

// Fills a new recipe for a menu item that has none. No number is set on the form, so the test
// checks no "Saved as" message here and relies on the record count and the recipe id.
Form openRecipe(Bench &bench)
{
    auto closed = std::make_shared<bool>(false);
    AccRecipeFormState::Options options;
    options.host = &bench.host;
    options.defaultYieldUnit = QStringLiteral("kg");
    options.onClose = [closed] { *closed = true; };
    auto *page = new AccRecipeFormPage(bench.repositories, std::move(options));
    AccRecipeFormState *state = page->state();
    accWaitUntil([state] { return !state->loading(); });
    // A menu item has one recipe: the new one is for an item without.
    const QSet<qint64> withRecipe = state->menuItemsWithRecipe();
    // Takes the first free item: with items 1, 2 and 3 and recipes for 1 and 2, item 3 is chosen.
    // If all of them had recipes, the menu item would stay unset.
    for (const AccJsonObject &item : state->menuItems()) {
        if (!withRecipe.contains(asInt(item, "id").value_or(0))) {
            state->setMenuItem(item);
            break;
        }
    }
    state->putLine(AccRecipeLineDraft::ingredient(1, QStringLiteral("RICE-01"), QStringLiteral("Rice"), 1, 100),
                   std::nullopt);
    // The recipe stays open: it is the stored recipe, and Save changes it.
    Form form = formPage(page, closed, bench);
    // The id is what turns the next Save into a change of the stored recipe. The state is captured
    // without a guard, so this check depends on the page staying open.
    form.showsStored = [state] { return state->recipeId().has_value(); };
    return form;
}

// Fills a manufacturing draft in KITCHEN with one line of flour. Like the recipe it ends up with
// an id and no number, so the id is the sign that the form holds the stored record.
Form openManufacturing(Bench &bench)
{
    auto closed = std::make_shared<bool>(false);
    AccStockIssueFormState::Options options;
    options.host = &bench.host;
    options.onClose = [closed] { *closed = true; };
    auto *page = new AccStockIssueFormPage(AccStockIssueKind::manufacturing, bench.repositories, std::move(options));
    AccStockIssueFormState *state = page->state();
    accWaitUntil([state] { return state->ready(); });
    // The outcome is kept but not checked: QVERIFY leaves its function with a plain return, which
    // a function that returns a Form cannot do.
    [[maybe_unused]] const bool chosen = accChooseWarehouse(state, "KITCHEN");
    state->putLine(AccStockLineDraft(5, QStringLiteral("FLR-01"), QStringLiteral("Flour"), 1, std::nullopt),
                   std::nullopt);
    // Adding a line goes on after putLine has returned. Without this wait, Save could be pressed
    // on a draft with no line, or while the line is still being added.
    accWaitUntil([state] { return !state->lines().isEmpty() && !state->addingLine(); });
    // The draft stays open: it is the stored draft, and Save changes it.
    Form form = formPage(page, closed, bench);
    // Empty until the form knows its stored draft, so after a lost answer this holds only if the
    // form has found the draft or saved it.
    form.showsStored = [state] { return state->draftId().has_value(); };
    return form;
}

// Fills a waste issue in KITCHEN with one line. The form keeps the default number and showsStored,
// so this path is judged by the record count and by whether Save is still offered.
Form openWaste(Bench &bench)
{
    auto closed = std::make_shared<bool>(false);
    AccStockIssueFormState::Options options;
    options.host = &bench.host;
    options.onClose = [closed] { *closed = true; };
    auto *page = new AccStockIssueFormPage(AccStockIssueKind::waste, bench.repositories, std::move(options));
    AccStockIssueFormState *state = page->state();
    accWaitUntil([state] { return !state->loading(); });
    [[maybe_unused]] const bool chosen = accChooseWarehouse(state, "KITCHEN");
    // The available quantity of item 3 is read from the state after the warehouse has been chosen,
    // with 0 when the item has no entry.
    accPutWasteLine(state,
                    AccStockLineDraft(3, QStringLiteral("CHK-01"), QStringLiteral("Whole chicken"), 1,
                                      state->availableQtyByItemId().value(3, 0)),
                    false);
    return formPage(page, closed, bench);
}

// Waits for a dialog's result and stores it. Both arguments are taken by value, so they live in
// the coroutine until the dialog ends, long after the opener that started it has returned.
QCoro::Task<> keepShown(QCoro::Task<bool> dialog, std::shared_ptr<bool> into)
{
    *into = co_await std::move(dialog);
}

// ---- the vouchers ----------------------------------------------------------------------------

QCoro::Task<> keepSaved(QCoro::Task<std::optional<AccVoucherSaved>> dialog,
                        std::shared_ptr<std::optional<AccVoucherSaved>> into)
{
    // Nothing is written until the dialog has ended. Up to then the shared optional stays empty,
    // which the voucher form reads as "nothing told yet".
    std::optional<AccVoucherSaved> saved = co_await std::move(dialog);
    *into = std::move(saved);
}

// Opens the voucher dialog for a receipt or an expense and fills in a general voucher of 33
// dinars. Setup is loaded first and handed to the dialog, so type and currency must be copied out
// before the options are moved.
Form openVoucher(Bench &bench, AccVoucherKind kind)
{
    AccVoucherFormState::Options options;
    options.kind = kind;
    options.setup = accRunTask(AccVoucherSetup::load(bench.repositories, kind));
    options.host = &bench.host;
    // value(0) gives an empty object instead of failing when the setup has no types.
    const AccJsonObject type = options.setup.types.value(0);
    const AccJsonObject *dinars = byCode(options.setup.currencies, "IQD");
    // A copy, because the pointer above leads into options.setup, which is moved into the dialog
    // two statements further down.
    const AccJsonObject currency = dinars ? *dinars : AccJsonObject();
    auto saved = std::make_shared<std::optional<AccVoucherSaved>>();
    keepSaved(accOpenVoucherFormDialog(bench.window(), bench.repositories, std::move(options)), saved);
    const QPointer<AccVoucherFormDialog> dialog = shownDialog<AccVoucherFormDialog>(bench.window());
    AccVoucherFormState *state = dialog->state();
    state->setMode(AccVoucherPartyMode::general);
    state->setType(&type);
    state->setCurrency(&currency);
    state->setText(AccVoucherFormState::Text::amount, QStringLiteral("33"));
    // The kind decides where the record is looked up: an expense in "expenses" under "expense_no",
    // a receipt in "receipts" under "receipt_no". Both are literals, so the callbacks can keep the
    // pointers.
    const char *collection = kind == AccVoucherKind::expense ? "expenses" : "receipts";
    const char *numberKey = kind == AccVoucherKind::expense ? "expense_no" : "receipt_no";
    AccStandin *standin = &bench.standin();
    // Unlike the document forms, the number is read when asked for, from the last stored row. It
    // therefore means something only after a write was stored; the test uses it in that case
    // alone.
    return {.press = [dialog] { if (dialog) dialog->save(); },
            .busy = [dialog] { return dialog && dialog->busy(); },
            .offersSave = [dialog] { return dialog && dialog->isVisible(); },
            .number = [standin, collection, numberKey] { return lastOf(*standin, collection, numberKey); },
            // Once closed, the list tells what the dialog ended with.
            .told = [saved] {
                // Empty while the dialog is open or when it ended without a message, so the test
                // has to poll for the text and not read it once.
                return *saved && !(*saved)->told.isEmpty() ? QStringList{(*saved)->told} : QStringList();
            }};
}

// ---- the master records ----------------------------------------------------------------------

// A dialog saved by its own Save.
template <typename Dialog>
Form dialogForm(QPointer<Dialog> dialog)
{
    // Works for a dialog class with save() and isSaving(). Closing the dialog is the sign of a
    // finished save, and a deleted dialog answers like a closed one. Number, messages and
    // showsStored keep their defaults unless the caller replaces them.
    return {.press = [dialog] { if (dialog) dialog->save(); },
            .busy = [dialog] { return dialog && dialog->isSaving(); },
            .offersSave = [dialog] { return dialog && dialog->isVisible(); }};
}

// Opens the item form from the items page and fills in code, name and unit. The page has to have
// both its list and its setup before the form is opened.
Form openItem(Bench &bench)
{
    auto *page = bench.page.host(new AccItemsPage(bench.repositories, QStringLiteral("Diwan")));
    accWaitUntil([page] { return !page->isLoading() && page->isSetupLoaded(); });
    page->openForm();
    const QPointer<AccItemFormDialog> dialog = shownDialog<AccItemFormDialog>(bench.window());
    dialog->skuField()->setText(QStringLiteral("COLA-09"));
    dialog->nameEnField()->setText(QStringLiteral("Cola can"));
    dialog->unitField()->lineEdit()->setText(QStringLiteral("KG"));
    // Setting the text of the line edit only changes what is shown; submit() makes the lookup
    // field act on it.
    dialog->unitField()->submit();
    return dialogForm(dialog);
}

// Opens the unit form by a click on the toolbar's add button, so the way from the button to the
// dialog is covered too.
Form openUnit(Bench &bench)
{
    auto *page = bench.page.host(new AccUnitsPage(bench.repositories));
    accWaitUntil([page] { return !page->isLoading(); });
    page->frame()->toolbar()->addButton()->click();
    const QPointer<AccUnitFormDialog> dialog = shownDialog<AccUnitFormDialog>(bench.window());
    dialog->codeField()->setText(QStringLiteral("tbsp"));
    dialog->nameEnField()->setText(QStringLiteral("Tablespoon"));
    return dialogForm(dialog);
}

// Opens the expense category form without its page. AccTypeForms gets the window, and a callback
// that has nothing to do, as there is no list to reload.
Form openCategory(Bench &bench)
{
    const AccTypesSide &side = AccTypesSide::expense();
    auto *forms = new AccTypeForms(bench.window(), side, bench.repositories, [] { return accDone(); });
    QList<AccJsonObject> categories;
    for (const AccJson &row : bench.standin().collection("expense_categories").rows())
        categories.append(row.get_ref<const AccJsonObject &>());
    // The lists are set before the form opens. The types are left empty, since only a category is
    // entered.
    forms->setLists(categories, {});
    forms->openCategoryForm(std::nullopt);
    const QPointer<AccTypeFormDialog> dialog = shownDialog<AccTypeFormDialog>(bench.window());
    dialog->codeField()->setText(QStringLiteral("PKG"));
    dialog->nameEnField()->setText(QStringLiteral("Packaging"));
    return dialogForm(dialog);
}

// Opens the expense type form in the same way as the category form, but with both lists filled and
// with the category entered through the keyboard, as a user would.
Form openType(Bench &bench)
{
    const AccTypesSide &side = AccTypesSide::expense();
    auto *forms = new AccTypeForms(bench.window(), side, bench.repositories, [] { return accDone(); });
    QList<AccJsonObject> categories;
    QList<AccJsonObject> types;
    for (const AccJson &row : bench.standin().collection("expense_categories").rows())
        categories.append(row.get_ref<const AccJsonObject &>());
    for (const AccJson &row : bench.standin().collection("expense_types").rows())
        types.append(row.get_ref<const AccJsonObject &>());
    forms->setLists(categories, types);
    forms->openTypeForm(std::nullopt);
    const QPointer<AccTypeFormDialog> dialog = shownDialog<AccTypeFormDialog>(bench.window());
    dialog->codeField()->setText(QStringLiteral("EX-20"));
    dialog->nameEnField()->setText(QStringLiteral("Napkins"));
    QLineEdit *category = dialog->categoryField()->lookup()->lineEdit();
    category->setFocus();
    // Over whatever the field shows: typing keeps what stands in it.
    category->selectAll();
    // Removes the selected text. Without it "Maintenance" could be joined to whatever the field
    // held and would then match no category.
    QTest::keyClick(category, Qt::Key_Delete);
    accTypeText(category, QStringLiteral("Maintenance"));
    QTest::keyClick(category, Qt::Key_Return);
    return dialogForm(dialog);
}

// A cash account in euros, the one currency without an account.
Form openCashAccount(Bench &bench)
{
    // Gives the coroutine a place to write the dialog's result. The form itself is judged by its
    // visibility and by the record count.
    auto outcome = std::make_shared<bool>(false);
    keepShown(showAccCashAccountFormDialog(bench.window(), bench.repositories, std::nullopt), outcome);
    const QPointer<AccCashAccountFormDialog> dialog = shownDialog<AccCashAccountFormDialog>(bench.window());
    // The fields are filled in only after the dialog has left its loading phase. The wait also
    // ends if the dialog goes away.
    accWaitUntil([dialog] { return !dialog || dialog->phase() != AccCashAccountFormDialog::Phase::loading; }, 20000);
    dialog->codeField()->setText(QStringLiteral("CASH-EUR"));
    dialog->nameField()->setText(QStringLiteral("Euro till"));
    return dialogForm(dialog);
}

// Opens the debt account form from its page and fills in a name, the one field this path sets
// before Save.
Form openDebtAccount(Bench &bench)
{
    auto *page = bench.page.host(new AccDebtAccountsPage(bench.repositories));
    accWaitUntil([page] { return !page->isLoading(); });
    page->add();
    const QPointer<AccDebtAccountFormDialog> dialog = shownDialog<AccDebtAccountFormDialog>(bench.window());
    dialog->nameField()->setText(QStringLiteral("Hawre Aziz"));
    return dialogForm(dialog);
}

// The supplier dialog only gathers the fields; the page saves them once it
// has closed. A user who is told nothing was stored adds the supplier again.
Form openSupplier(Bench &bench)
{
    // The page is what lasts from one press to the next here, so the callbacks guard the page and
    // not a dialog.
    auto *page = bench.page.host(new AccSuppliersPage(bench.repositories));
    accWaitUntil([page] { return !page->isLoading(); });
    const QPointer<AccSuppliersPage> guard(page);
    QWidget *window = bench.window();
    AccStandin *standin = &bench.standin();
    // One press stands for the whole round of opening the dialog, filling it in and confirming. A
    // running save and the loading of the list both count as busy, so the test goes on only when
    // the page is at rest.
    return {.press =
                [guard, window, standin] {
                    if (!guard)
                        return;
                    // Noted before the dialog opens so that the wait at the end can tell a new
                    // request from earlier ones. If the path had one request so far, that wait
                    // ends at the second. Without it, busy() could be asked before the save had
                    // begun and look finished.
                    const int sent = standin->requestsTo("/api/v1/accounting/suppliers");
                    guard->add();
                    AccSupplierFormDialog *fields = nullptr;
                    accWaitUntil([&] {
                        // The fields sit inside a general dialog shell, so the visible shell is
                        // searched for first and its content second. A shell left over from an
                        // earlier press is hidden and passed over.
                        for (AccDialogShell *dialog : window->findChildren<AccDialogShell *>()) {
                            if (dialog->isVisible() && (fields = dialog->findChild<AccSupplierFormDialog *>()))
                                return true;
                        }
                        return false;
                    });
                    fields->nameField()->setText(QStringLiteral("Soran Foods"));
                    fields->phoneField()->setText(QStringLiteral("07501114455"));
                    auto *shell = qobject_cast<AccDialogShell *>(fields->window());
                    // The confirm button belongs to the shell around the fields, which is reached
                    // as the window the fields are in.
                    qobject_cast<AccDialogActions *>(shell->actions())->confirmButton()->click();
                    // The page saves once the dialog has closed.
                    accWaitUntil([&] { return standin->requestsTo("/api/v1/accounting/suppliers") > sent; });
                },
            .busy = [guard] { return guard && (guard->isRunning(QStringLiteral("save")) || guard->isLoading()); },
            .offersSave = [standin] {
                // With no dialog left open, the store itself decides: after a dropped write the
                // name is missing and the supplier is entered again, after a stored one it is
                // there and the second press is left out. The name must match the one typed above.
                for (const AccJson &row : standin->collection("suppliers").rows()) {
                    if (asString(row, "name") == QStringLiteral("Soran Foods"))
                        return false;
                }
                return true;
            }};
}

// Opens the employee form from the payroll page, once its list has loaded, and fills in name and
// salary.
Form openStaff(Bench &bench)
{
    auto *page = bench.page.host(new AccPayrollPage(bench.repositories, QStringLiteral("Diwan"), {}));
    accWaitUntil([page] { return !page->list()->isLoading(); });
    page->addStaff();
    const QPointer<AccPayrollStaffDialog> dialog = shownDialog<AccPayrollStaffDialog>(bench.window());
    dialog->nameField()->setText(QStringLiteral("Rawa Omar"));
    // Entered as text with grouping commas, so the form has to read the figure the way it is
    // written for people.
    dialog->salaryField()->setText(QStringLiteral("1,250,000"));
    return dialogForm(dialog);
}

// ---- the payroll's changes --------------------------------------------------------------------

AccPayrollStaffDetailPage *staffDetail(Bench &bench, qint64 id)
{
    // Shows an employee's page for March 2025 and returns once it has loaded. Callers read rows
    // and tiles right away, so the wait belongs here.
    auto *page = bench.page.host(new AccPayrollStaffDetailPage(
        bench.repositories,
        {.staffId = id, .periodYear = 2025, .periodMonth = 3, .restaurantName = QStringLiteral("Diwan")}));
    accWaitUntil([page] { return !page->isLoading(); });
    return page;
}

// A salary payment of 100 $ to Daniel: the page then shows one entry more
// and less left to pay.
Form openPayment(Bench &bench)
{
    AccPayrollStaffDetailPage *page = staffDetail(bench, 5);
    // Row count and tile text are taken before the payment dialog opens; read any later, they
    // could already include the payment.
    const qsizetype entries = page->transactionRows().size();
    const QString left = page->tiles()->tiles().last().value;
    page->trigger(QStringLiteral("payment"));
    const QPointer<AccPayrollTxDialog> dialog = shownDialog<AccPayrollTxDialog>(bench.window());
    dialog->amountField()->setText(QStringLiteral("100"));
    dialog->dateField()->setText(QStringLiteral("2025-04-02"));
    Form form = dialogForm(dialog);
    const QPointer<AccPayrollStaffDetailPage> guard(page);
    // With 3 entries before, the page must show 4 and a different text in the last tile. While the
    // page reloads this is false, so the test polls it.
    form.showsStored = [guard, entries, left] {
        return guard && !guard->isLoading() && guard->transactionRows().size() == entries + 1
               && guard->tiles()->tiles().last().value != left;
    };
    return form;
}

// The end of employee 1's work: the page then shows him no longer active.
Form openEnd(Bench &bench)
{
    // This changes an existing employee and adds no row, so the table counts it with ended(1) and
    // not with rowsOf.
    AccPayrollStaffDetailPage *page = staffDetail(bench, 1);
    page->trigger(QStringLiteral("end"));
    const QPointer<AccPayrollEndDialog> dialog = shownDialog<AccPayrollEndDialog>(bench.window());
    dialog->terminatedChoice()->click();
    dialog->dateField()->setText(QStringLiteral("2025-03-14"));
    Form form = dialogForm(dialog);
    const QPointer<AccPayrollStaffDetailPage> guard(page);
    // The label is compared with the English word, which relies on init() having set the language
    // to English.
    form.showsStored = [guard] {
        return guard && !guard->isLoading() && guard->statusPill()->label() != QStringLiteral("Active");
    };
    return form;
}

// Turns a change into a count, so the test body can treat it like a new record: 0 while the
// employee is still employed or not found, 1 once terminated. Before the save it must be 0, or the
// expected rise by one could not happen.
Count ended(qint64 id)
{
    return [id](AccStandin &standin) {
        const AccJson *staff = standin.collection("staff").find(id);
        return qsizetype(staff && asString(*staff, "employment_status") == QStringLiteral("terminated") ? 1 : 0);
    };
}

// ---- the currency exchange -------------------------------------------------------------------

Form openExchange(Bench &bench)
{
    auto *page = bench.page.host(new AccCurrencyExchangePage(bench.repositories));
    // An exchange needs two currencies, so the page must have at least two codes, and no earlier
    // post may still be running.
    accWaitUntil([page] { return page->codes().size() >= 2 && !page->actions()->isRunning(QStringLiteral("post")); });
    page->fromAmountField()->setText(QStringLiteral("131000"));
    const QPointer<AccCurrencyExchangePage> guard(page);
    // The page stays in place after an exchange, so the amount field is the sign: filled means
    // Save is still offered, empty means the exchange went through.
    return {.press = [guard] { if (guard) guard->actions()->post(); },
            .busy = [guard] { return guard && guard->actions()->isRunning(QStringLiteral("post")); },
            // The fields are cleared once the exchange is stored.
            .offersSave = [guard] { return guard && !guard->fromAmountField()->text().isEmpty(); }};
}

} // namespace

// QTest keeps column values in QVariant, so both function types must be known to the meta type
// system. The macro has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Open)
Q_DECLARE_METATYPE(Count)

class TestAccLostAnswerSaves : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { accApplyProgramLook(qApp); }
    // Runs before each data row. The expected texts are English, and pictures() switches the
    // language, so it is set anew every time.
    void init() { AccLocaleController::instance()->setLocale(AccLocale::en); }

    // Lists the paths once and turns each into two rows, one per way of losing the save. A new
    // form needs an opener, a counter and one line in this table.
    void onePressStoresOnce_data()
    {
        QTest::addColumn<Open>("open");
        QTest::addColumn<Count>("count");
        QTest::addColumn<bool>("stored"); // the write is stored (its answer lost), else dropped
        const QList<std::tuple<const char *, Open, Count>> paths = {
            {"purchase", openPurchase, rowsOf("purchases")},
            {"receipt", [](Bench &bench) { return openVoucher(bench, AccVoucherKind::receipt); }, rowsOf("receipts")},
            {"expense", [](Bench &bench) { return openVoucher(bench, AccVoucherKind::expense); }, rowsOf("expenses")},
            {"transfer", openTransfer, rowsOf("transfers")},
            {"stock count", openStockCount, rowsOf("stock_counts")},
            {"recipe", openRecipe, rowsOf("recipes")},
            {"manufacturing issue", openManufacturing, rowsOf("manufacturing_issues")},
            {"waste issue", openWaste, rowsOf("waste_issues")},
            {"item", openItem, rowsOf("items")},
            {"unit", openUnit, rowsOf("units")},
            {"expense category", openCategory, rowsOf("expense_categories")},
            {"expense type", openType, rowsOf("expense_types")},
            {"cash account", openCashAccount, rowsOf("cash_accounts")},
            {"debt account", openDebtAccount, rowsOf("debt_accounts")},
            {"supplier", openSupplier, rowsOf("suppliers")},
            {"employee", openStaff, rowsOf("staff")},
            {"salary payment", openPayment, rowsOf("staff_transactions")},
            {"end of employment", openEnd, ended(1)},
            {"currency exchange", openExchange, rowsOf("currency_exchanges")},
        };
        // "unit", for example, becomes "unit, answer lost" with true and "unit, dropped" with
        // false; the 19 paths make 38 rows.
        for (const auto &[name, open, count] : paths) {
            const QString path = QLatin1String(name);
            QTest::newRow(qPrintable(path + QStringLiteral(", answer lost"))) << open << count << true;
            QTest::newRow(qPrintable(path + QStringLiteral(", dropped"))) << open << count << false;
        }
    }
    // Runs one path with one kind of fault. Both kinds must end at one record more than before;
    // they differ in which press is allowed to add it.
    void onePressStoresOnce()
    {
        QFETCH(Open, open);
        QFETCH(Count, count);
        QFETCH(bool, stored);
        // Declared before the form, whose callbacks hold pointers into it, so that it is destroyed
        // after them.
        Bench bench;
        Form form = open(bench);
        // Requests started by opening the form must be over before the count is taken and the
        // fault is armed.
        QVERIFY(bench.page.settle());
        AccStandin &standin = bench.standin();
        const qsizetype before = count(standin);
        if (stored)
            standin.loseNextWriteAnswer();
        else
            standin.dropNextWrite();

        form.press();
        // busy() covers the save and whatever the form does to find out how it ended, so the count
        // below is not taken halfway.
        QVERIFY(accWaitUntil([&] { return !form.busy(); }, 20000));
        QVERIFY(bench.page.settle());
        // With 4 records before, a lost answer must give 5 and a dropped write 4. A form that
        // repeated the write by itself would already show up here.
        QCOMPARE(count(standin), before + (stored ? 1 : 0));
        const QString number = form.number();
        // Only a stored write has a number to announce. Forms that leave number at its default
        // give an empty text and skip this check.
        if (stored && !number.isEmpty()) {
            // (A dialog hands its text on once it has closed.)
            QVERIFY2(accWaitUntil([&] { return form.told().contains(savedAsText(number)); }),
                     qPrintable(form.told().join(QLatin1Char('|'))));
        }
        // Nothing was stored, so the form must not behave as if it had saved; the user needs it to
        // try again.
        if (!stored)
            QVERIFY(form.offersSave());

        // Save again, as a user does while the form offers it.
        if (form.offersSave()) {
            // No fault is armed this time. A dropped record is now stored for the first time,
            // while a recipe or draft that was found stored must be changed and not added again.
            form.press();
            QVERIFY(accWaitUntil([&] { return !form.busy(); }, 20000));
            QVERIFY(bench.page.settle());
        }
        // Same figure in both cases: 4 before gives 5, whether the first press stored the record
        // or the second one did.
        QCOMPARE(count(standin), before + 1);
        // Polled, as a page may still be reloading. Forms that keep the default pass at once.
        QVERIFY(accWaitUntil([&] { return form.showsStored(); }, 20000));
        QVERIFY(bench.questions.asked().size() <= 2);
        // Dialogs that are still open are closed, and their last requests awaited, before the
        // bench is destroyed.
        for (QDialog *dialog : bench.window()->findChildren<QDialog *>())
            dialog->reject();
        QVERIFY(bench.page.settle());
    }

    // What the user reads, in Arabic and English at both sizes: a receipt
    // found stored after its answer was lost ("Saved as RCV-…" over the
    // list), the same receipt entered again and lost, two found (told over
    // the dialog), and the question its next Save asks.
    void pictures_data()
    {
        // The language travels as a number and is turned back into an AccLocale in the test body.
        QTest::addColumn<int>("locale");
        QTest::addColumn<QSize>("size");
        for (const AccLocale language : {AccLocale(AccLocale::ar), AccLocale(AccLocale::en)}) {
            for (const QSize size : {QSize(1366, 768), QSize(1024, 700)}) {
                // Two languages by two sizes give four rows, named by language code and width. The
                // same pair goes into the picture names, so the rows do not overwrite each other's
                // files.
                QTest::newRow(qPrintable(QStringLiteral("%1_%2").arg(language.code()).arg(size.width())))
                    << int(language) << size;
            }
        }
    }
    void pictures()
    {
        ACC_PICTURES_ONLY();
        QFETCH(int, locale);
        QFETCH(QSize, size);
        const AccLocale language = AccLocale(static_cast<AccLocale::Value>(locale));
        AccLocaleController::instance()->setLocale(language);
        // Built directly and not through Bench, because the window size differs from row to row
        // and the scripted answers have to be removed halfway.
        AccPageBench bench({.demo = true}, size);
        const AccRepositories repositories = AccRepositories::load(bench.api());
        auto *page =
            bench.host(new AccVoucherListPage(AccVoucherKind::receipt, repositories, QStringLiteral("مطعم الديوان")));
        QVERIFY(bench.settle());
        // Held by pointer so that it can be dropped later in the test, when a real question has to
        // stay on the screen.
        auto questions = std::make_unique<AccScriptedQuestions>();
        questions->answer(0); // print later
        const QString tag = QStringLiteral("%1_%2").arg(language.code()).arg(size.width());
        // Opens and fills in the same receipt at each call; the equal figures are what later makes
        // two stored receipts impossible to tell apart. Returns null when no dialog appears, and
        // the caller checks for that.
        const auto enterReceipt = [&]() -> AccVoucherFormDialog * {
            page->addVoucher();
            AccVoucherFormDialog *dialog = shownDialog<AccVoucherFormDialog>(bench.window());
            if (!dialog)
                return nullptr;
            AccVoucherFormState *state = dialog->state();
            const AccJsonObject type = state->setup().types.value(0);
            const AccJsonObject currency = *byCode(state->setup().currencies, "IQD");
            state->setMode(AccVoucherPartyMode::general);
            state->setType(&type);
            state->setCurrency(&currency);
            state->setText(AccVoucherFormState::Text::amount, QStringLiteral("33"));
            return dialog;
        };

        AccVoucherFormDialog *dialog = enterReceipt();
        QVERIFY(dialog);
        // Armed after the form has been filled in, so the fault meets the save and not an earlier
        // write.
        bench.standin().loseNextWriteAnswer();
        dialog->save();
        // Called on the spot: it waits until the dialog is gone and only then reads the number of
        // the last receipt, since the new row has to be stored by that time.
        const QString number = [&] {
            accWaitUntil([&] { return !bench.window()->findChild<AccVoucherFormDialog *>(); });
            return lastOf(bench.standin(), "receipts", "receipt_no");
        }();
        // The message must carry the exact number, and the list must have finished loading, or the
        // picture would show it half filled.
        QVERIFY(accWaitUntil([&] {
            AccSnackBar *bar = AccSnackBar::current(bench.window());
            return bar && bar->text() == savedAsText(number) && !page->list()->isLoading();
        }));
        QVERIFY(bench.settle());
        QVERIFY(accSavePicture(bench.window()->grab().toImage(),
                               QStringLiteral("lost_answer_saved_as_%1.png").arg(tag)));

        // The same receipt again, its answer lost: two receipts hold its figures.
        dialog = enterReceipt();
        QVERIFY(dialog);
        bench.standin().loseNextWriteAnswer();
        dialog->save();
        // The dialog is expected to stay open this time, so the wait is for the end of the save
        // and not for the dialog to go away.
        QVERIFY(accWaitUntil([&] { return !dialog->busy(); }, 20000));
        QVERIFY(bench.settle());
        // The receipt from the first round and the one just stored have the same figures, so the
        // form cannot tell which is its own and must leave the outcome open instead of naming a
        // number.
        QVERIFY(dialog->runner()->isUnsure(QStringLiteral("save")));
        // Looked up on the dialog and not on the window: the message has to appear where the user
        // still is.
        QVERIFY(AccSnackBar::current(dialog));
        QVERIFY(accSavePicture(dialog->grab().toImage(), QStringLiteral("lost_answer_two_found_%1.png").arg(tag)));

        // Its next Save asks first, naming both.
        questions.reset();
        // The scripted answers were dropped just above, so the question raised by this Save stays
        // open and can be pictured.
        dialog->save();
        QPointer<AccQuestionDialog> asked;
        QVERIFY(accWaitUntil([&] {
            // Takes a visible question and otherwise keeps the one found earlier; the guarded
            // pointer turns null if that one is deleted in the meantime.
            for (AccQuestionDialog *shown : bench.window()->findChildren<AccQuestionDialog *>())
                asked = shown->isVisible() ? shown : asked.data();
            return asked && asked->isVisible();
        }));
        // The question is pictured only once the window system has shown it.
        QVERIFY(QTest::qWaitForWindowExposed(asked));
        QVERIFY(accSavePicture(asked->grab().toImage(), QStringLiteral("lost_answer_may_be_stored_%1.png").arg(tag)));
        // Turning the question down ends the save that waits for it. The wait that follows lets
        // the save finish before its dialog is closed.
        asked->reject();
        QVERIFY(accWaitUntil([&] { return !dialog->runner()->isRunning(QStringLiteral("save")); }));
        dialog->reject();
        QVERIFY(bench.settle());
    }
};

// The test class is declared in a .cpp file, so its generated moc code has to be included at the
// end of the same file.
QTEST_MAIN(TestAccLostAnswerSaves)
#include "tst_acc_lost_answer_saves.moc"
