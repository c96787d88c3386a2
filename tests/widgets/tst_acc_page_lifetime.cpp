#include "data/repositories/acc_repositories.h"
#include "models/acc_purchase.h"
#include "printing/preview/acc_print_preview_page.h"
#include "screens/acc_page_context.h"
#include "screens/modules/cash/acc_cash_page.h"
#include "screens/modules/cash/acc_currency_exchange_page.h"
#include "screens/modules/cash/acc_exchange_rates_page.h"
#include "screens/modules/cash/acc_types_page.h"
#include "screens/modules/cash/acc_voucher_list_page.h"
#include "screens/modules/cash/acc_vouchers_page.h"
#include "screens/modules/debts/acc_debt_accounts_page.h"
#include "screens/modules/debts/acc_debt_statement_page.h"
#include "screens/modules/history/acc_operations_history_page.h"
#include "screens/modules/inventory/acc_inventory_page.h"
#include "screens/modules/inventory/acc_items_page.h"
#include "screens/modules/inventory/acc_movements_page.h"
#include "screens/modules/inventory/acc_stock_count_form_page.h"
#include "screens/modules/inventory/acc_stock_counts_page.h"
#include "screens/modules/inventory/acc_transfers_page.h"
#include "screens/modules/inventory/acc_units_page.h"
#include "screens/modules/payroll/acc_payroll_page.h"
#include "screens/modules/pos/acc_pos_sales_page.h"
#include "screens/modules/production/acc_stock_issue_page.h"
#include "screens/modules/purchases/acc_purchase_form_page.h"
#include "screens/modules/purchases/acc_purchase_reversal_page.h"
#include "screens/modules/purchases/acc_purchases_page.h"
#include "screens/modules/recipes/acc_recipes_page.h"
#include "screens/modules/reports/acc_reports_screen.h"
#include "screens/modules/reports/acc_reports_state.h"
#include "screens/modules/suppliers/acc_suppliers_page.h"
#include "screens/shared/acc_statement_state.h"
#include "support/acc_page_bench.h"
#include "support/acc_sample_list_page.h"
#include "support/acc_scripted_file_dialogs.h"
#include "support/acc_scripted_questions.h"
#include "support/acc_standin.h"
#include "support/acc_standin_history.h"
#include "support/acc_test_runner.h"
#include "theme/acc_theme.h"
#include "widgets/acc_busy_button.h"
#include "widgets/acc_date_field.h"
#include "widgets/acc_excel_button.h"
#include "widgets/acc_list_page.h"
#include "widgets/acc_page_layout.h"
#include "widgets/acc_program_look.h"

#include <QPointer>
#include <QtTest>

#include <algorithm>

// QFETCH and QTest::addColumn carry the case through the meta-type system, which needs this
// declaration at global scope, outside the unnamed namespace below, and ahead of the first use in
// the tests.
Q_DECLARE_METATYPE(AccPageCase)

namespace {

// The case of a page built on AccListPage: `make` builds it and starts its
// first load.
AccPageCase listPageCase(QByteArray path, QByteArray emptyAnswer, std::function<AccListPage *(AccPageBench &)> make)
{
    // The cast is unchecked, so the widget handed to these callbacks has to be an AccListPage
    // itself. A page that merely contains such a list must replace the callbacks with its own.
    const auto list = [](QWidget *page) { return static_cast<AccListPage *>(page); };
    // The callbacks hold copies of what they need, as the case is stored in Qt Test's table and
    // used long after this function has returned. `make` may be passed as `{}` by callers that
    // want just the path and the empty answer; the wrapper then holds an empty function and throws
    // std::bad_function_call if called, so those callers must assign their own `make`.
    return {
        .path = std::move(path),
        .emptyAnswer = std::move(emptyAnswer),
        .make = [make = std::move(make)](AccPageBench &bench) -> QWidget * { return make(bench); },
        .reload = [list](QWidget *page) { list(page)->reload(); },
        .rowCount = [list](QWidget *page) { return int(list(page)->shownIds().size()); },
        .showsError = [list](QWidget *page) { return list(page)->frame()->shown() == AccPageLayout::Shown::error; },
    };
}

// The list page of the kit itself, over the demo's items.
AccPageCase sampleListPage()
{
    return listPageCase("/api/v1/accounting/items", R"({"items": [], "meta": {"total": 0, "page": 1, "last_page": 1}})",
                        [](AccPageBench &bench) {
                            // The typed pointer is kept because `reload` belongs to AccListPage
                            // and is needed on the next line.
                            AccListPage *page = bench.host(accSampleItemsPage(bench.api()));
                            // The tests wait for a request right after `make`, so this page has to
                            // be told to load. Without the call nothing would be held and the wait
                            // would run out.
                            page->reload();
                            return page;
                        });
}

// A page of a whole list (units, warehouses, suppliers); it loads when built.
template <typename Page>
AccPageCase unitsLikePage(const char *path, const char *emptyAnswer)
{
    // `Page` has to derive from AccListPage and be constructible from the repositories alone.
    // Pages with further constructor arguments, such as the items page, go to listPageCase
    // directly with their own lambda.
    return listPageCase(path, emptyAnswer, [](AccPageBench &bench) -> AccListPage * {
        // No reload here: the constructor starts the first load, and a second one would put two
        // requests for the path in flight where the tests expect to hold exactly one.
        return bench.host(new Page(AccRepositories::load(bench.api())));
    });
}

// The expense or the receipt types page: one load asks for the categories,
// then the types; the categories tab stands for the page.
AccPageCase typesPage(bool receipt)
{
    // `false` picks the categories list. The row count, the error check and the reload go through
    // it, which matches the path of the case: it is the categories request that gets held, emptied
    // or refused, while the types are left to the demo.
    const auto list = [](QWidget *page) { return static_cast<AccTypesPage *>(page)->list(false); };
    return {
        .path = receipt ? "/api/v1/accounting/receipt-categories" : "/api/v1/accounting/expense-categories",
        .emptyAnswer = receipt ? R"({"receipt_categories": []})" : R"({"expense_categories": []})",
        .make = [receipt](AccPageBench &bench) -> QWidget * {
            // The same flag picks the path, the key of the empty answer and the side. They must
            // agree, or the script would wait for a request that this page does not send.
            return bench.host(new AccTypesPage(receipt ? AccTypesSide::receipt() : AccTypesSide::expense(),
                                               AccRepositories::load(bench.api())));
        },
        .reload = [list](QWidget *page) { list(page)->reload(); },
        .rowCount = [list](QWidget *page) { return int(list(page)->shownIds().size()); },
        .showsError = [list](QWidget *page) { return list(page)->frame()->shown() == AccPageLayout::Shown::error; },
    };
}

// The stock ledger (its first load asks for the items, then the movements).
AccPageCase movementsPage()
{
    // The base case supplies just the path and the empty answer. Its callbacks would cast the
    // widget straight to AccListPage, which is wrong for a page that holds its list as a part, so
    // `make`, `reload`, `rowCount` and `showsError` are all replaced below. The other cases that
    // pass `{}` follow the same pattern.
    AccPageCase shown = listPageCase("/api/v1/accounting/movements",
                                     R"({"movements": [], "meta": {"total": 0, "page": 1, "last_page": 1}})", {});
    // Inside the callbacks `shown` is the widget and hides the case of the same name; `page` is
    // the cast, not a page.
    const auto page = [](QWidget *shown) { return static_cast<AccMovementsPage *>(shown); };
    // The first load runs with the period the page starts with. That is enough, because the tests
    // expect rows after `reload` and not after `make`.
    shown.make = [](AccPageBench &bench) -> QWidget * {
        return bench.host(new AccMovementsPage(AccRepositories::load(bench.api())));
    };
    // Every date, so that the demo's rows show whatever today is.
    shown.reload = [page](QWidget *shown) { page(shown)->list()->applyFilters({}); };
    // The size of shownIds() stands for the number of rows, so a list that has not loaded or has
    // loaded nothing counts as 0.
    shown.rowCount = [page](QWidget *shown) { return int(page(shown)->list()->shownIds().size()); };
    shown.showsError = [page](QWidget *shown) {
        return page(shown)->list()->frame()->shown() == AccPageLayout::Shown::error;
    };
    // The case is returned complete: path and empty answer from listPageCase, the four callbacks
    // from here.
    return shown;
}

// The voucher journal over every date, so that the demo's vouchers show
// whatever today is.
AccVouchersPage *vouchersOfEveryDate(AccPageBench &bench)
{
    // Building the page already starts a load, and applyFilters below asks again. Callers
    // therefore let the bench settle before they script a reply or press a button.
    auto *page = bench.host(new AccVouchersPage(AccRepositories::load(bench.api())));
    // Both ends of the period must be emptied before applyFilters, which takes the fields as they
    // stand at that moment. Leaving one filled would keep the list bounded on that side.
    page->fromField()->setText(QString());
    page->toField()->setText(QString());
    page->applyFilters();
    return page;
}

// The purchases page, whose list is a part of it.
AccPageCase purchasesPage()
{
    // The key `purchases` and the `meta` block give a well-formed answer with no rows. It has to
    // be one the page accepts, since the tests use it as a success that shows nothing and not as a
    // failure.
    AccPageCase shown = listPageCase("/api/v1/accounting/purchases",
                                     R"({"purchases": [], "meta": {"total": 0, "page": 1, "last_page": 1}})", {});
    const auto list = [](QWidget *page) { return static_cast<AccPurchasesPage *>(page)->list(); };
    shown.make = [](AccPageBench &bench) -> QWidget * {
        // The empty string and the `{}` are the page's remaining arguments, left without content
        // since these tests need just the list.
        return bench.host(new AccPurchasesPage(AccRepositories::load(bench.api()), QString(), {}));
    };
    // The reload goes to the inner list, so it repeats the request for the scripted path without
    // touching the rest of the page.
    shown.reload = [list](QWidget *page) { list(page)->reload(); };
    shown.rowCount = [list](QWidget *page) { return int(list(page)->shownIds().size()); };
    shown.showsError = [list](QWidget *page) { return list(page)->frame()->shown() == AccPageLayout::Shown::error; };
    return shown;
}

// The expenses or the receipts page (its first load reads the dialog's lists,
// then the list).
AccPageCase voucherListPage(bool expense)
{
    // The flag switches the path and the key of the answer together: `true` gives /expenses with
    // `expenses`, `false` gives /receipts with `receipts`. The kind passed to the page below
    // follows the same flag.
    AccPageCase shown = listPageCase(expense ? "/api/v1/accounting/expenses" : "/api/v1/accounting/receipts",
                                     expense ? R"({"expenses": [], "meta": {"total": 0, "page": 1, "last_page": 1}})"
                                             : R"({"receipts": [], "meta": {"total": 0, "page": 1, "last_page": 1}})",
                                     {});
    const auto list = [](QWidget *page) { return static_cast<AccVoucherListPage *>(page)->list(); };
    // The dialog's lists are read first, so the scripted request is not the page's first one. The
    // tests cope because they wait for the reply to be held, or the error to show, and do not
    // count requests.
    shown.make = [expense](AccPageBench &bench) -> QWidget * {
        return bench.host(new AccVoucherListPage(expense ? AccVoucherKind::expense : AccVoucherKind::receipt,
                                                 AccRepositories::load(bench.api()), QString()));
    };
    shown.reload = [list](QWidget *page) { list(page)->reload(); };
    // Rows are those of the voucher list; the lists read for the dialog do not count, so a load
    // that got just that far still reports 0.
    shown.rowCount = [list](QWidget *page) { return int(list(page)->shownIds().size()); };
    shown.showsError = [list](QWidget *page) { return list(page)->frame()->shown() == AccPageLayout::Shown::error; };
    return shown;
}

// The stock counts page, whose list is a part of it.
AccPageCase stockCountsPage()
{
    // This answer has no `meta` block, unlike that of the purchases: the empty list alone is the
    // whole reply.
    AccPageCase shown = listPageCase("/api/v1/accounting/stock-counts", R"({"counts": []})", {});
    const auto list = [](QWidget *page) { return static_cast<AccStockCountsPage *>(page)->list(); };
    shown.make = [](AccPageBench &bench) -> QWidget * {
        return bench.host(new AccStockCountsPage(AccRepositories::load(bench.api()), QString(), {}, {}));
    };
    // Reload, count and error state are all taken from the same inner list, so they describe one
    // and the same load.
    shown.reload = [list](QWidget *page) { list(page)->reload(); };
    shown.rowCount = [list](QWidget *page) { return int(list(page)->shownIds().size()); };
    shown.showsError = [list](QWidget *page) { return list(page)->frame()->shown() == AccPageLayout::Shown::error; };
    return shown;
}

// The transfers page, whose list is a part of it.
AccPageCase transfersPage()
{
    // The path is that of the list. The export and print paths lie below it and have their own
    // rows in the action tables.
    AccPageCase shown = listPageCase("/api/v1/accounting/transfers", R"({"transfers": []})", {});
    const auto list = [](QWidget *page) { return static_cast<AccTransfersPage *>(page)->list(); };
    shown.make = [](AccPageBench &bench) -> QWidget * {
        return bench.host(new AccTransfersPage(AccRepositories::load(bench.api()), QString(), {}));
    };
    shown.reload = [list](QWidget *page) { list(page)->reload(); };
    shown.rowCount = [list](QWidget *page) { return int(list(page)->shownIds().size()); };
    shown.showsError = [list](QWidget *page) { return list(page)->frame()->shown() == AccPageLayout::Shown::error; };
    return shown;
}

// The point-of-sale shifts page, whose list is a part of it; a reload goes
// through its checked period.
AccPageCase posSalesPage()
{
    AccPageCase shown = listPageCase("/api/v1/accounting/pos-sales", R"({"shifts": []})", {});
    // The parameter is called `widget` here, which keeps it apart from both the cast `page` and
    // the case `shown`.
    const auto page = [](QWidget *widget) { return static_cast<AccPosSalesPage *>(widget); };
    shown.make = [](AccPageBench &bench) -> QWidget * {
        return bench.host(new AccPosSalesPage(AccRepositories::load(bench.api()), {}));
    };
    // The other embedded lists are reloaded directly; this one is asked through the page, while
    // the rows and the error are still read from the list.
    shown.reload = [page](QWidget *widget) { page(widget)->load(); };
    shown.rowCount = [page](QWidget *widget) { return int(page(widget)->list()->shownIds().size()); };
    shown.showsError = [page](QWidget *widget) {
        return page(widget)->list()->frame()->shown() == AccPageLayout::Shown::error;
    };
    return shown;
}

// The payroll page, whose list is a part of it.
AccPageCase payrollPage()
{
    // The page's list is filled from the staff endpoint, so that is the path to script. The empty
    // answer carries `currencies` as well as `staff`.
    AccPageCase shown = listPageCase("/api/v1/accounting/staff", R"({"staff": [], "currencies": []})", {});
    const auto list = [](QWidget *page) { return static_cast<AccPayrollPage *>(page)->list(); };
    shown.make = [](AccPageBench &bench) -> QWidget * {
        return bench.host(new AccPayrollPage(AccRepositories::load(bench.api()), QString(), {}));
    };
    shown.reload = [list](QWidget *page) { list(page)->reload(); };
    shown.rowCount = [list](QWidget *page) { return int(list(page)->shownIds().size()); };
    shown.showsError = [list](QWidget *page) { return list(page)->frame()->shown() == AccPageLayout::Shown::error; };
    return shown;
}

// The manufacturing issues page, whose list is a part of it.
AccPageCase manufacturingIssuePage()
{
    // The path has to match the kind given to the page below. The same page class serves waste
    // issues under another path, and a mismatch would leave the script unused and the test
    // waiting.
    AccPageCase shown = listPageCase("/api/v1/accounting/manufacturing-issues", R"({"drafts": []})", {});
    const auto list = [](QWidget *page) { return static_cast<AccStockIssuePage *>(page)->list(); };
    shown.make = [](AccPageBench &bench) -> QWidget * {
        return bench.host(new AccStockIssuePage(AccStockIssuePage::Kind::manufacturing,
                                                AccRepositories::load(bench.api()), QString(), {}));
    };
    shown.reload = [list](QWidget *page) { list(page)->reload(); };
    shown.rowCount = [list](QWidget *page) { return int(list(page)->shownIds().size()); };
    shown.showsError = [list](QWidget *page) { return list(page)->frame()->shown() == AccPageLayout::Shown::error; };
    return shown;
}

// The recipes page, whose list is a part of it.
AccPageCase recipesPage()
{
    // A `meta` with just a total of 0 is enough here; the page numbers found in some of the other
    // empty answers are left out.
    AccPageCase shown = listPageCase("/api/v1/accounting/recipes", R"({"recipes": [], "meta": {"total": 0}})", {});
    const auto list = [](QWidget *page) { return static_cast<AccRecipesPage *>(page)->list(); };
    shown.make = [](AccPageBench &bench) -> QWidget * {
        // std::nullopt and `{}` leave the page's optional arguments unset, so it opens as a plain
        // list.
        return bench.host(new AccRecipesPage(AccRepositories::load(bench.api()), std::nullopt, {}));
    };
    shown.reload = [list](QWidget *page) { list(page)->reload(); };
    shown.rowCount = [list](QWidget *page) { return int(list(page)->shownIds().size()); };
    shown.showsError = [list](QWidget *page) { return list(page)->frame()->shown() == AccPageLayout::Shown::error; };
    return shown;
}

// The waste issues page, whose list is a part of it.
AccPageCase wasteIssuePage()
{
    // The operations history below reads the same path and uses the same empty answer. The two
    // rows differ in the page under test and in the demo data behind it.
    AccPageCase shown = listPageCase("/api/v1/accounting/waste-issues", R"({"drafts": []})", {});
    const auto list = [](QWidget *page) { return static_cast<AccStockIssuePage *>(page)->list(); };
    shown.make = [](AccPageBench &bench) -> QWidget * {
        return bench.host(
            new AccStockIssuePage(AccStockIssuePage::Kind::waste, AccRepositories::load(bench.api()), QString(), {}));
    };
    shown.reload = [list](QWidget *page) { list(page)->reload(); };
    shown.rowCount = [list](QWidget *page) { return int(list(page)->shownIds().size()); };
    shown.showsError = [list](QWidget *page) { return list(page)->frame()->shown() == AccPageLayout::Shown::error; };
    return shown;
}

// The operations history of the waste issues, whose list is a part of it
// (the lookups' lists come before its first load).
AccPageCase operationsHistoryPage()
{
    // This is a different page on the waste issues' path. It needs extra demo data, as the retry
    // and out-of-order tests wait for at least one row once the script is cleared.
    AccPageCase shown = listPageCase("/api/v1/accounting/waste-issues", R"({"drafts": []})", {});
    const auto list = [](QWidget *page) { return static_cast<AccOperationsHistoryPage *>(page)->list(); };
    shown.make = [](AccPageBench &bench) -> QWidget * {
        // Posted waste issues of this month.
        accInstallHistoryDemo(bench.standin());
        // The one kind asked for matches the scripted path. The demo is installed before the page
        // is built, so the data is there whichever load comes to read it.
        return bench.host(new AccOperationsHistoryPage(AccRepositories::load(bench.api()), QString(),
                                                       {AccHistoryKind::waste}, {}));
    };
    shown.reload = [list](QWidget *page) { list(page)->reload(); };
    shown.rowCount = [list](QWidget *page) { return int(list(page)->shownIds().size()); };
    shown.showsError = [list](QWidget *page) { return list(page)->frame()->shown() == AccPageLayout::Shown::error; };
    return shown;
}

// The purchase returns page over the demo's pending return drafts.
AccPageCase purchaseReversalPage()
{
    // Here the error state belongs to the page's own frame(), while the rows come from its list().
    // Reading the error from the list, as the cases above do, would ask a different object.
    const auto page = [](QWidget *shown) { return static_cast<AccPurchaseReversalPage *>(shown); };
    return {
        .path = "/api/v1/accounting/purchases/for-reversal",
        .emptyAnswer = R"({"purchases": []})",
        .make = [](AccPageBench &bench) -> QWidget * {
            // Just the repositories are filled in; the other members of the context keep their
            // defaults.
            AccPageContext context{.repositories = AccRepositories::load(bench.api())};
            return bench.host(new AccPurchaseReversalPage(context));
        },
        .reload = [page](QWidget *shown) { page(shown)->reload(); },
        .rowCount = [page](QWidget *shown) { return int(page(shown)->list()->shownIds().size()); },
        .showsError = [page](QWidget *shown) { return page(shown)->frame()->shown() == AccPageLayout::Shown::error; },
    };
}

// The exchange rates page: its rows are the currency cards. The "empty"
// answer lists one currency, the demo two.
AccPageCase exchangeRatesPage()
{
    // There is no AccListPage behind this page, so the case is written out in full and not derived
    // from listPageCase.
    const auto page = [](QWidget *shown) { return static_cast<AccExchangeRatesPage *>(shown); };
    // The empty answer still yields one card, which the tests can bear. In the out-of-order test
    // the reload shows the demo's 2 currencies; if the late first answer were applied, the count
    // would fall to 1 and the comparison with 2 would fail.
    return {
        .path = "/api/v1/accounting/exchange-rates",
        .emptyAnswer = R"({"base_currency": "IQD", "exchange_currencies": [{"code": "TRY", "rate": 40}]})",
        .make = [](AccPageBench &bench) -> QWidget * {
            return bench.host(new AccExchangeRatesPage(AccRepositories::load(bench.api())));
        },
        .reload = [page](QWidget *shown) { page(shown)->load(); },
        .rowCount = [page](QWidget *shown) { return int(page(shown)->rows().size()); },
        .showsError = [page](QWidget *shown) { return page(shown)->frame()->shown() == AccPageLayout::Shown::error; },
    };
}

// The currency exchange page (its load reads the cash accounts, then the
// rates): its rows are the currencies of the active accounts.
AccPageCase currencyExchangePage()
{
    // The rows are counted through codes(), so the number is that of currencies, not of accounts:
    // two accounts in the same currency need not give two rows.
    const auto page = [](QWidget *shown) { return static_cast<AccCurrencyExchangePage *>(shown); };
    // The cash accounts are scripted because they are read first. While that reply is held the
    // rates have not been asked for, so exactly one request is waiting. The cash accounts page
    // uses the same path and empty answer.
    return {
        .path = "/api/v1/accounting/cash/accounts",
        .emptyAnswer = R"({"accounts": [], "available_currencies": []})",
        .make = [](AccPageBench &bench) -> QWidget * {
            return bench.host(new AccCurrencyExchangePage(AccRepositories::load(bench.api())));
        },
        .reload = [page](QWidget *shown) { page(shown)->load(); },
        .rowCount = [page](QWidget *shown) { return int(page(shown)->codes().size()); },
        .showsError = [page](QWidget *shown) { return page(shown)->frame()->shown() == AccPageLayout::Shown::error; },
    };
}

// The debt statement page: its load reads the active debt accounts, its rows
// are the accounts a statement can be asked for.
AccPageCase debtStatementPage()
{
    // Loading and rows go through the page's state object, but the error is read from the page's
    // frame.
    const auto page = [](QWidget *shown) { return static_cast<AccDebtStatementPage *>(shown); };
    // The path is shared with the debt accounts page. `types` is an object and not a list, so its
    // empty form is `{}`.
    return {
        .path = "/api/v1/accounting/debt-accounts",
        .emptyAnswer = R"({"accounts": [], "types": {}})",
        .make = [](AccPageBench &bench) -> QWidget * {
            return bench.host(new AccDebtStatementPage(AccRepositories::load(bench.api()), QString()));
        },
        .reload = [page](QWidget *shown) { page(shown)->state()->loadList(); },
        .rowCount = [page](QWidget *shown) { return int(page(shown)->state()->parties().size()); },
        .showsError = [page](QWidget *shown) { return page(shown)->frame()->shown() == AccPageLayout::Shown::error; },
    };
}

// The reports page on its first report (today's daily report): its rows are
// the fields of the report shown, none for an empty answer.
AccPageCase reportsScreen()
{
    // Unlike the other cases, this one takes its error from the state and not from a frame, so it
    // reports what the load left behind and not what is drawn.
    const auto state = [](QWidget *shown) { return static_cast<AccReportsScreen *>(shown)->state(); };
    // Before a first report arrives data() is null and the count is 0. An answer of `{}` gives 0
    // as well, since it has no fields, so a late empty answer that got through would show as a
    // drop to 0.
    return {
        .path = "/api/v1/accounting/reports/daily",
        .emptyAnswer = "{}",
        .make = [](AccPageBench &bench) -> QWidget * {
            return bench.host(new AccReportsScreen(AccRepositories::load(bench.api()), QString()));
        },
        .reload = [state](QWidget *shown) { state(shown)->load(); },
        .rowCount = [state](QWidget *shown) { return state(shown)->data() ? int(state(shown)->data()->size()) : 0; },
        .showsError = [state](QWidget *shown) { return state(shown)->error().has_value(); },
    };
}

// A read that a page's action starts (an export, a print's fetch): `start`
// presses it on the page `make` built, once that page has loaded.
struct ActionReadCase
{
    // The path the action is expected to request. The verb is not part of it: the lifetime test
    // uses GET and the double-press test has a column of its own for it.
    QByteArray path;
    // Builds the page and may prepare it further, such as by filling in a form. The tests settle
    // the bench afterwards, so loads may still be running on return.
    std::function<QWidget *(AccPageBench &bench)> make;
    // Must get the very widget that `make` returned, as it is cast back to the page's real class
    // without a check.
    std::function<void(QWidget *page)> start;
};

// Turns callbacks written for one page class into the untyped ones of the case. `Page` has to be
// named at the call, because it cannot be deduced from a lambda passed as a std::function. Naming
// it also lets generic lambdas with an `auto *page` parameter be used for `start`.
template <typename Page>
ActionReadCase actionRead(QByteArray path, std::function<Page *(AccPageBench &bench)> make,
                          std::function<void(Page *page)> start)
{
    // The cast is sound because `make` and `start` share the same `Page`: what one creates is what
    // the other receives.
    return {std::move(path), [make](AccPageBench &bench) -> QWidget * { return make(bench); },
            [start](QWidget *page) { start(static_cast<Page *>(page)); }};
}

// The page's empty answer, held until released.
AccStandinReply heldEmpty(const AccPageCase &page)
{
    // Just the body is set; the status stays at the reply's default, so once released this counts
    // as an ordinary answer.
    AccStandinReply reply;
    reply.body = page.emptyAnswer;
    return reply.heldBack();
}

} // namespace

// Stands after the unnamed namespace because the type has to be complete here, and the macro
// itself belongs at global scope.
Q_DECLARE_METATYPE(ActionReadCase)

// What every page must survive: going away while it loads, answers that
// arrive out of order, and a failure followed by a retry. Each list page
// adds its case to the table.
class TestAccPageLifetime : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this once before the other tests, so the pages in all rows are built under the
    // same look. qApp already exists by then, created by QTEST_MAIN.
    void initTestCase() { accApplyProgramLook(qApp); }

    // Qt Test pairs a slot with its `_data` twin by name and runs the test once for each row. The
    // three page tests share one table, so a page added to cases() is covered by all of them.
    void destroyedWhileLoading_data() { cases(); }
    void destroyedWhileLoading()
    {
        // The name has to match the column added in cases(), since QFETCH looks the value up by
        // it.
        QFETCH(AccPageCase, page);
        // A new bench for each row keeps scripts, held replies and recorded requests of one page
        // from reaching the next.
        AccPageBench bench;
        // Scripted before `make`, which starts the first load. In the other order the demo's
        // answer could arrive first and nothing would be held.
        bench.standin().script("GET", page.path, heldEmpty(page));
        // The QPointer turns null when the page is destroyed, so the variable does not keep a
        // dangling address for the rest of the test.
        QPointer<QWidget> shown = page.make(bench);
        QVERIFY(accWaitUntil([&] { return bench.standin().heldCount() == 1; }));
        delete shown;
        // Its read is aborted with it, and nothing reaches the page.
        QVERIFY(accWaitUntil([&] { return bench.service().client().requestsInFlight() == 0; }));
        // The client's count covers this side of the connection and heldOpen() the other. Both
        // have to reach 0 before the release, or an answer might still find an open connection.
        QVERIFY(accWaitUntil([&] { return bench.standin().heldOpen() == 0; }));
        // The result is the number of held answers that could still be sent. It is 0 here as the
        // page's request is gone, against 1 in answersOutOfOrder, where the page is alive.
        QCOMPARE(bench.standin().releaseHeld(), 0);
    }

    void answersOutOfOrder_data() { cases(); }
    void answersOutOfOrder()
    {
        QFETCH(AccPageCase, page);
        AccPageBench bench;
        // The slow answer is the empty one and the quick one has rows, so applying the slow one by
        // mistake would change the row count and be noticed.
        bench.standin().script("GET", page.path, heldEmpty(page));
        QWidget *shown = page.make(bench);
        QVERIFY(accWaitUntil([&] { return bench.standin().heldCount() == 1; }));
        // Affects new requests only: the reply already held stays held, as the release below
        // expects it. The reload therefore gets the demo's answer while the first load is still
        // open.
        bench.standin().clearScripts();
        page.reload(shown);
        // A count above 0 shows that the second answer has been applied, which puts the first one
        // out of date before it is let go.
        QVERIFY(accWaitUntil([&] { return page.rowCount(shown) > 0; }));
        const int rows = page.rowCount(shown);
        // The first load's empty answer comes last and is dropped.
        QCOMPARE(bench.standin().releaseHeld(), 1);
        // The late answer needs time to reach the page. Comparing straight after the release would
        // pass before it had a chance to do harm.
        QVERIFY(bench.settle());
        QCOMPARE(page.rowCount(shown), rows);
    }

    void errorThenRetry_data() { cases(); }
    void errorThenRetry()
    {
        QFETCH(AccPageCase, page);
        AccPageBench bench;
        // An HTTP 503 with a message in its body, so the failure is an answer from the server and
        // not a broken connection.
        bench.standin().script("GET", page.path, AccStandinReply::json(503, {{"message", "الخدمة مشغولة"}}));
        QWidget *shown = page.make(bench);
        QVERIFY(accWaitUntil([&] { return page.showsError(shown); }));
        // A failed first load must leave no rows behind; this also makes sure that the rows
        // awaited below come from the retry.
        QCOMPARE(page.rowCount(shown), 0);
        bench.standin().clearScripts();
        page.reload(shown);
        // Both conditions are awaited together, since rows alone would not show that the error had
        // given way to the list.
        QVERIFY(accWaitUntil([&] { return page.rowCount(shown) > 0 && !page.showsError(shown); }));
    }

    // The reads of a page's actions belong to the page: they are aborted when
    // it goes, and nothing reaches it.
    void actionReadsEndWithThePage_data()
    {
        // The type has to be the one declared with Q_DECLARE_METATYPE above, and the name the one
        // given to QFETCH in the test.
        QTest::addColumn<ActionReadCase>("read");
        // Captured by value in the lambdas below. The rows are used after this function has
        // returned, so a reference to a local would dangle.
        const auto repositories = [](AccPageBench &bench) { return AccRepositories::load(bench.api()); };
        const auto purchases = [repositories](AccPageBench &bench) {
            return bench.host(new AccPurchasesPage(repositories(bench), QString(), {}));
        };
        const auto transfers = [repositories](AccPageBench &bench) {
            return bench.host(new AccTransfersPage(repositories(bench), QString(), {}));
        };
        // The export is called on the page directly. These rows are about the request it starts;
        // the button is pressed in the table of the double-press test.
        QTest::newRow("purchases export") << actionRead<AccPurchasesPage>(
            "/api/v1/accounting/purchases/export", purchases, [](AccPurchasesPage *page) { page->exportExcel(); });
        QTest::newRow("purchases print") << actionRead<AccPurchasesPage>(
            "/api/v1/accounting/purchases/1", purchases, [](AccPurchasesPage *page) {
                // Printing works on the selected row, so the selection comes first. The id is the
                // same as the last part of the path: changing one means changing the other.
                page->list()->setSelectedId(QStringLiteral("1"));
                page->printSelected();
            });
        QTest::newRow("transfers export") << actionRead<AccTransfersPage>(
            "/api/v1/accounting/transfers/export", transfers, [](AccTransfersPage *page) { page->exportExcel(); });
        QTest::newRow("transfers print") << actionRead<AccTransfersPage>(
            "/api/v1/accounting/transfers/1", transfers, [](AccTransfersPage *page) {
                // As with the purchases, row 1 is selected because the path held for this case
                // ends in 1.
                page->list()->setSelectedId(QStringLiteral("1"));
                page->printSelected();
            });
        QTest::newRow("stock counts export") << actionRead<AccStockCountsPage>(
            "/api/v1/accounting/stock-counts/export",
            [repositories](AccPageBench &bench) {
                return bench.host(new AccStockCountsPage(repositories(bench), QString(), {}, {}));
            },
            [](AccStockCountsPage *page) { page->exportExcel(); });
        // This row goes through the export button, where its neighbours call exportExcel().
        QTest::newRow("units export") << actionRead<AccUnitsPage>(
            "/api/v1/accounting/units/export",
            [repositories](AccPageBench &bench) { return bench.host(new AccUnitsPage(repositories(bench))); },
            [](AccUnitsPage *page) { page->exportButton()->click(); });
        QTest::newRow("suppliers export") << actionRead<AccSuppliersPage>(
            "/api/v1/accounting/suppliers/export",
            [repositories](AccPageBench &bench) { return bench.host(new AccSuppliersPage(repositories(bench))); },
            [](AccSuppliersPage *page) { page->exportExcel(); });
        QTest::newRow("debt accounts export") << actionRead<AccDebtAccountsPage>(
            "/api/v1/accounting/debt-accounts/export",
            [repositories](AccPageBench &bench) { return bench.host(new AccDebtAccountsPage(repositories(bench))); },
            [](AccDebtAccountsPage *page) { page->exportExcel(); });
        QTest::newRow("movements export") << actionRead<AccMovementsPage>(
            "/api/v1/accounting/movements/export",
            [repositories](AccPageBench &bench) { return bench.host(new AccMovementsPage(repositories(bench))); },
            [](AccMovementsPage *page) { page->exportExcel(); });
        QTest::newRow("stock export") << actionRead<AccInventoryPage>(
            "/api/v1/accounting/inventory/export",
            [repositories](AccPageBench &bench) {
                return bench.host(new AccInventoryPage(repositories(bench), QStringLiteral("Demo")));
            },
            [](AccInventoryPage *page) { page->exportExcel(); });
        QTest::newRow("cash accounts export") << actionRead<AccCashPage>(
            "/api/v1/accounting/cash/accounts/export",
            [repositories](AccPageBench &bench) { return bench.host(new AccCashPage(repositories(bench))); },
            [](AccCashPage *page) { page->exportExcel(); });
        // The period is cleared first, so the export starts from a list that has the demo's
        // vouchers in it on whatever day the test runs.
        QTest::newRow("vouchers export") << actionRead<AccVouchersPage>(
            "/api/v1/accounting/vouchers/export", vouchersOfEveryDate,
            [](AccVouchersPage *page) { page->exportExcel(); });
    }
    void actionReadsEndWithThePage()
    {
        QFETCH(ActionReadCase, read);
        AccPageBench bench;
        QPointer<QWidget> page = read.make(bench);
        // The page's own loads have to finish first. Otherwise the in-flight count and the held
        // count below could include them, and the action might start on a list with no rows to
        // select.
        QVERIFY(bench.settle());
        AccStandinReply held;
        // The page is deleted before the release, so this body is not delivered; the same bytes
        // can serve exports and prints alike.
        held.body = "PK";
        bench.standin().script("GET", read.path, held.heldBack());
        read.start(page);
        // The action counts as started once its request is held. The page is deleted at that
        // point, with the read still open.
        QVERIFY(accWaitUntil([&] { return bench.standin().heldCount() == 1; }));
        delete page;
        QVERIFY(accWaitUntil([&] { return bench.service().client().requestsInFlight() == 0; }));
        QVERIFY(accWaitUntil([&] { return bench.standin().heldOpen() == 0; }));
        // As in destroyedWhileLoading: no held answer has a receiver left once the page is gone.
        QCOMPARE(bench.standin().releaseHeld(), 0);
    }

    // Pressed twice, each action starts one task: the second press of a
    // button whose task runs does nothing.
    void aSecondPressStartsOneTask_data()
    {
        QTest::addColumn<ActionReadCase>("press");
        // A path alone does not identify an action: /purchases/1 is deleted in one row and read
        // for printing in another.
        QTest::addColumn<QByteArray>("verb");
        const auto repositories = [](AccPageBench &bench) { return AccRepositories::load(bench.api()); };
        const auto purchases = [repositories](AccPageBench &bench) {
            return bench.host(new AccPurchasesPage(repositories(bench), QString(), {}));
        };
        const auto transfers = [repositories](AccPageBench &bench) {
            return bench.host(new AccTransfersPage(repositories(bench), QString(), {}));
        };
        const auto counts = [repositories](AccPageBench &bench) {
            return bench.host(new AccStockCountsPage(repositories(bench), QString(), {}, {}));
        };
        // Selects the draft `id` and clicks the button of `key`.
        const auto onRow = [](QString id, QString key) {
            // The outer lambda fixes the id and the button, the inner one is generic. It fits any
            // page class whose list() offers setSelectedId and actionButton, so purchases,
            // expenses, transfers and stock counts can share it. Both strings are copied, as the
            // result outlives this call.
            return [id, key](auto *page) {
                page->list()->setSelectedId(id);
                page->list()->actionButton(key)->click();
            };
        };
        // Clicks the button and does not call exportExcel(), because the rule under test is about
        // a second press of the button.
        const auto exportOf = [](auto *page) { page->exportButton()->click(); };
        QTest::newRow("purchases post") << actionRead<AccPurchasesPage>(
            "/api/v1/accounting/purchases/post", purchases, onRow(QStringLiteral("1"), QStringLiteral("post")))
                                        << QByteArray("POST");
        // Same path as the print row below; the verb in the second column tells them apart, both
        // when the reply is scripted and when the requests are counted.
        QTest::newRow("purchases delete") << actionRead<AccPurchasesPage>(
            "/api/v1/accounting/purchases/1", purchases, onRow(QStringLiteral("1"), QStringLiteral("delete")))
                                          << QByteArray("DELETE");
        QTest::newRow("purchases print") << actionRead<AccPurchasesPage>(
            "/api/v1/accounting/purchases/1", purchases, onRow(QStringLiteral("1"), QStringLiteral("print")))
                                         << QByteArray("GET");
        QTest::newRow("purchases export") << actionRead<AccPurchasesPage>("/api/v1/accounting/purchases/export",
                                                                          purchases, exportOf)
                                          << QByteArray("GET");
        // Built through AccExpensesPage, while the page cases use AccVoucherListPage with the
        // expense kind.
        const auto expenses = [repositories](AccPageBench &bench) {
            return bench.host(new AccExpensesPage(repositories(bench), QString()));
        };
        QTest::newRow("expenses post") << actionRead<AccExpensesPage>(
            "/api/v1/accounting/expenses/post", expenses, onRow(QStringLiteral("1"), QStringLiteral("post")))
                                       << QByteArray("POST");
        QTest::newRow("expenses delete") << actionRead<AccExpensesPage>(
            "/api/v1/accounting/expenses/1", expenses, onRow(QStringLiteral("1"), QStringLiteral("delete")))
                                         << QByteArray("DELETE");
        QTest::newRow("expenses export") << actionRead<AccExpensesPage>("/api/v1/accounting/expenses/export",
                                                                        expenses, exportOf)
                                         << QByteArray("GET");
        QTest::newRow("transfers post") << actionRead<AccTransfersPage>(
            "/api/v1/accounting/transfers/post", transfers, onRow(QStringLiteral("1"), QStringLiteral("post")))
                                        << QByteArray("POST");
        QTest::newRow("transfers delete") << actionRead<AccTransfersPage>(
            "/api/v1/accounting/transfers/1", transfers, onRow(QStringLiteral("1"), QStringLiteral("delete")))
                                          << QByteArray("DELETE");
        QTest::newRow("transfers print") << actionRead<AccTransfersPage>(
            "/api/v1/accounting/transfers/1", transfers, onRow(QStringLiteral("1"), QStringLiteral("print")))
                                         << QByteArray("GET");
        QTest::newRow("transfers export") << actionRead<AccTransfersPage>("/api/v1/accounting/transfers/export",
                                                                          transfers, exportOf)
                                          << QByteArray("GET");
        // The draft selected here is count 2, where the rows above use 1.
        QTest::newRow("stock counts post") << actionRead<AccStockCountsPage>(
            "/api/v1/accounting/stock-counts/post", counts, onRow(QStringLiteral("2"), QStringLiteral("post")))
                                           << QByteArray("POST");
        QTest::newRow("stock counts export") << actionRead<AccStockCountsPage>(
            "/api/v1/accounting/stock-counts/export", counts, exportOf)
                                             << QByteArray("GET");
        QTest::newRow("units export") << actionRead<AccUnitsPage>(
            "/api/v1/accounting/units/export",
            [repositories](AccPageBench &bench) { return bench.host(new AccUnitsPage(repositories(bench))); },
            exportOf) << QByteArray("GET");
        QTest::newRow("suppliers export") << actionRead<AccSuppliersPage>(
            "/api/v1/accounting/suppliers/export",
            [repositories](AccPageBench &bench) { return bench.host(new AccSuppliersPage(repositories(bench))); },
            exportOf) << QByteArray("GET");
        QTest::newRow("debt accounts export") << actionRead<AccDebtAccountsPage>(
            "/api/v1/accounting/debt-accounts/export",
            [repositories](AccPageBench &bench) { return bench.host(new AccDebtAccountsPage(repositories(bench))); },
            exportOf) << QByteArray("GET");
        QTest::newRow("movements export") << actionRead<AccMovementsPage>(
            "/api/v1/accounting/movements/export",
            [repositories](AccPageBench &bench) {
                auto *page = bench.host(new AccMovementsPage(repositories(bench)));
                // Every date, so that the demo's rows show whatever today is.
                page->fromField()->setText(QString());
                // As in vouchersOfEveryDate, both fields are emptied before the filters are
                // applied. The load this starts is waited for by the test's settle.
                page->toField()->setText(QString());
                page->applyFilters();
                return page;
            },
            exportOf) << QByteArray("GET");
        QTest::newRow("stock export") << actionRead<AccInventoryPage>(
            "/api/v1/accounting/inventory/export",
            [repositories](AccPageBench &bench) {
                return bench.host(new AccInventoryPage(repositories(bench), QStringLiteral("Demo")));
            },
            exportOf) << QByteArray("GET");
        QTest::newRow("cash accounts export") << actionRead<AccCashPage>(
            "/api/v1/accounting/cash/accounts/export",
            [repositories](AccPageBench &bench) { return bench.host(new AccCashPage(repositories(bench))); },
            exportOf) << QByteArray("GET");
        QTest::newRow("vouchers export") << actionRead<AccVouchersPage>("/api/v1/accounting/vouchers/export",
                                                                        vouchersOfEveryDate, exportOf)
                                         << QByteArray("GET");

        // The purchase returns' buttons on the demo's partial draft (invoice 4).
        const auto returns = [repositories](AccPageBench &bench) {
            AccPageContext context{.repositories = repositories(bench)};
            return bench.host(new AccPurchaseReversalPage(context));
        };
        // Takes a pointer to one of the page's button getters, so a single helper serves the post,
        // delete and print buttons. The getter is called at the press, on the page built for that
        // row.
        const auto onDraft = [](AccBusyButton *(AccPurchaseReversalPage::*button)() const) {
            return [button](AccPurchaseReversalPage *page) {
                // The 4 selected here is the same as in the three paths below, so they have to be
                // changed together.
                page->list()->setSelectedId(QStringLiteral("4"));
                (page->*button)()->click();
            };
        };
        QTest::newRow("purchase returns post") << actionRead<AccPurchaseReversalPage>(
            "/api/v1/accounting/purchases/4/reversal-draft/post", returns,
            onDraft(&AccPurchaseReversalPage::postButton)) << QByteArray("POST");
        QTest::newRow("purchase returns delete") << actionRead<AccPurchaseReversalPage>(
            "/api/v1/accounting/purchases/4/reversal-draft", returns,
            onDraft(&AccPurchaseReversalPage::deleteButton)) << QByteArray("DELETE");
        // Printing reads the invoice itself, while the post and delete rows work on the reversal
        // draft beneath it.
        QTest::newRow("purchase returns print") << actionRead<AccPurchaseReversalPage>(
            "/api/v1/accounting/purchases/4", returns, onDraft(&AccPurchaseReversalPage::printButton))
                                                << QByteArray("GET");

        // The forms' buttons: a new invoice filled in, a stored one, a count.
        const auto newInvoice = [repositories](AccPageBench &bench) {
            // The form reads its warehouses, suppliers and currencies from the server, so it must
            // settle before they are used: first() requires a list that is not empty. The settle
            // result is dropped here, and the test settles again and checks it.
            auto *form = bench.host(new AccPurchaseFormPage(repositories(bench), {}));
            (void)bench.settle();
            AccPurchaseFormState *state = form->state();
            state->setWarehouse(&state->warehouses().first());
            state->setSupplier(&state->suppliers().first());
            state->setCurrency(&state->currencies().first());
            // The invoice gets one line, so that save and post have something to send.
            state->applyAddedLine(AccPurchaseLineDraft(1, QStringLiteral("RICE-01"), QStringLiteral("Rice"), 2, 1000,
                                                       QStringLiteral("KG")));
            return form;
        };
        // Saving posts to the collection's own path, the one that a list of purchases is read from
        // with GET. The final count therefore looks at the verb as well.
        QTest::newRow("purchase form save") << actionRead<AccPurchaseFormPage>(
            "/api/v1/accounting/purchases", newInvoice, [](AccPurchaseFormPage *form) { form->saveButton()->click(); })
                                            << QByteArray("POST");
        QTest::newRow("purchase form post") << actionRead<AccPurchaseFormPage>(
            "/api/v1/accounting/purchases/post", newInvoice,
            [](AccPurchaseFormPage *form) { form->postButton()->click(); }) << QByteArray("POST");
        QTest::newRow("purchase form print") << actionRead<AccPurchaseFormPage>(
            "/api/v1/accounting/purchases/1",
            [repositories](AccPageBench &bench) {
                AccPurchaseFormState::Options options;
                // The demo has to contain purchase 1, as the record found is dereferenced here.
                // Its id is also the last part of the path held for this row.
                options.initialRecord = *bench.standin().collection("purchases").find(1);
                return bench.host(new AccPurchaseFormPage(repositories(bench), std::move(options)));
            },
            [](AccPurchaseFormPage *form) { form->printButton()->click(); }) << QByteArray("GET");
        QTest::newRow("stock count form save") << actionRead<AccStockCountFormPage>(
            "/api/v1/accounting/stock-counts",
            [repositories](AccPageBench &bench) {
                // Same order as for the invoice: build, settle, then pick from the loaded
                // warehouses and add a line. Picking before the settle would call first() on an
                // empty list.
                auto *form = bench.host(new AccStockCountFormPage(repositories(bench), {}));
                (void)bench.settle();
                AccStockCountFormState *state = form->state();
                state->setWarehouse(state->warehouses().first());
                state->placeLine(AccStockCountLineDraft(4, QStringLiteral("TOM-01"), QStringLiteral("Tomatoes"), 14,
                                                        11.25),
                                 std::nullopt);
                return form;
            },
            [](AccStockCountFormPage *form) { form->saveButton()->click(); }) << QByteArray("POST");
    }
    void aSecondPressStartsOneTask()
    {
        QFETCH(ActionReadCase, press);
        QFETCH(QByteArray, verb);
        AccPageBench bench;
        // Created before the page and kept until the end of the test, so that both presses happen
        // while the scripted questions and dialogs are in place.
        AccScriptedQuestions questions;
        AccScriptedFileDialogs dialogs;
        // One cancel is queued for each of the two presses, so an export that gets as far as
        // asking where to save is turned down.
        dialogs.cancelSave();
        dialogs.cancelSave();
        QWidget *page = press.make(bench);
        // Rows must be loaded before the press can select one. It also keeps the set-up's own
        // requests from meeting the reply scripted below.
        QVERIFY(bench.settle());
        AccStandinReply held = AccStandinReply::json(200, AccJson::object());
        // The body follows the kind of request. GET on /purchases/export gets the bytes `PK`; GET
        // on /purchases/1 does not end in /export and keeps the empty JSON object; a POST or
        // DELETE keeps it too.
        held.body = verb == "GET" && press.path.endsWith("/export") ? QByteArray("PK") : held.body;
        bench.standin().script(verb, press.path, held.heldBack());
        press.start(page);
        // The second press is only meaningful while the first task is running. Holding the reply
        // keeps it running for as long as the test needs.
        QVERIFY(accWaitUntil([&] { return bench.standin().heldCount() == 1; }));
        press.start(page);
        // Lets work queued by the second press run before the count is taken, so that a second
        // request has a chance to show.
        QCoreApplication::processEvents();
        QCOMPARE(bench.standin().heldCount(), 1);
        bench.standin().releaseHeld();
        // Once released, the first task can finish and a request that was merely late would be
        // recorded, so the count below is taken after everything has come to rest.
        QVERIFY(bench.settle());
        // The form's set-up may read the same path: only the pressed verb counts.
        const QList<AccRecordedRequest> &sent = bench.standin().requests();
        // For the row `purchase form save` a GET of /purchases is left out and the POST is
        // counted, giving 1. Had the second press started a task as well, the count would be 2.
        QCOMPARE(std::count_if(sent.cbegin(), sent.cend(),
                               [&](const AccRecordedRequest &r) { return r.verb == verb && r.path == press.path; }),
                 1);
        // The print rows can leave a preview open in the bench's window, which is closed before
        // the bench goes. For the other rows the search finds nothing and the loop does not run.
        for (QWidget *preview : bench.window()->findChildren<AccPrintPreviewPage *>())
            static_cast<AccPrintPreviewPage *>(preview)->closePage();
    }

private:
    // Kept out of the private slots on purpose of how Qt Test works: it would run a slot of this
    // name as a test of its own.
    static void cases()
    {
        QTest::addColumn<AccPageCase>("page");
        // Shares the path of the items row below, but shows the sample page and not the program's
        // items page.
        QTest::newRow("list page") << sampleListPage();
        QTest::newRow("units") << unitsLikePage<AccUnitsPage>("/api/v1/accounting/units", R"({"units": []})");
        QTest::newRow("warehouses")
            << unitsLikePage<AccWarehousesPage>("/api/v1/accounting/warehouses", R"({"warehouses": []})");
        QTest::newRow("purchases") << purchasesPage();
        QTest::newRow("movements") << movementsPage();
        // Written out and not made by unitsLikePage because this page takes a second argument. The
        // inventory row has the same reason.
        QTest::newRow("items") << listPageCase("/api/v1/accounting/items", R"({"items": [], "meta": {"total": 0}})",
                                               [](AccPageBench &bench) -> AccListPage * {
                                                   return bench.host(new AccItemsPage(
                                                       AccRepositories::load(bench.api()), QStringLiteral("Demo")));
                                               });
        QTest::newRow("inventory")
            << listPageCase("/api/v1/accounting/inventory", R"({"stock": [], "meta": {"total": 0}})",
                            [](AccPageBench &bench) -> AccListPage * {
                                return bench.host(
                                    new AccInventoryPage(AccRepositories::load(bench.api()), QStringLiteral("Demo")));
                            });
        QTest::newRow("suppliers")
            << unitsLikePage<AccSuppliersPage>("/api/v1/accounting/suppliers", R"({"suppliers": []})");
        QTest::newRow("debt accounts") << unitsLikePage<AccDebtAccountsPage>(
            "/api/v1/accounting/debt-accounts", R"({"accounts": [], "types": {}})");
        QTest::newRow("purchase returns") << purchaseReversalPage();
        QTest::newRow("stock counts") << stockCountsPage();
        QTest::newRow("transfers") << transfersPage();
        QTest::newRow("payroll") << payrollPage();
        QTest::newRow("pos sales") << posSalesPage();
        QTest::newRow("manufacturing issues") << manufacturingIssuePage();
        QTest::newRow("waste issues") << wasteIssuePage();
        QTest::newRow("recipes") << recipesPage();
        QTest::newRow("operations history") << operationsHistoryPage();
        // The two flags read in opposite directions: `true` means expenses for voucherListPage,
        // but receipts for typesPage further down.
        QTest::newRow("expenses") << voucherListPage(true);
        QTest::newRow("receipts") << voucherListPage(false);
        QTest::newRow("cash accounts") << unitsLikePage<AccCashPage>(
            "/api/v1/accounting/cash/accounts", R"({"accounts": [], "available_currencies": []})");
        AccPageCase vouchers = unitsLikePage<AccVouchersPage>("/api/v1/accounting/vouchers", R"({"vouchers": []})");
        // Only the reload is replaced. The base class's applyFilters is named explicitly and given
        // empty filters, so the retry covers all dates and shows the demo's vouchers whatever
        // period the page's own date fields hold.
        vouchers.reload = [](QWidget *page) { static_cast<AccVouchersPage *>(page)->AccListPage::applyFilters({}); };
        QTest::newRow("vouchers") << vouchers;
        QTest::newRow("expense types") << typesPage(false);
        QTest::newRow("receipt types") << typesPage(true);
        // The last four rows are the pages without an AccListPage behind them; their rows are
        // cards, currencies, accounts and report fields.
        QTest::newRow("exchange rates") << exchangeRatesPage();
        QTest::newRow("currency exchange") << currencyExchangePage();
        QTest::newRow("debt statement") << debtStatementPage();
        QTest::newRow("reports") << reportsScreen();
    }
};

// Creates the QApplication that widgets need and runs the test slots. As the class with Q_OBJECT
// lives in a .cpp, its moc output has to be included at the end, after the class is defined.
QTEST_MAIN(TestAccPageLifetime)
#include "tst_acc_page_lifetime.moc"
