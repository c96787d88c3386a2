#include "data/repositories/acc_repositories.h"
#include "screens/modules/inventory/acc_inventory_page.h"
#include "screens/modules/inventory/acc_items_page.h"
#include "screens/modules/inventory/acc_units_page.h"
#include "screens/modules/inventory/acc_transfers_page.h"
#include "screens/modules/purchases/acc_purchases_page.h"
#include "screens/modules/inventory/acc_stock_counts_page.h"
#include "screens/modules/inventory/acc_movements_page.h"
#include "screens/modules/suppliers/acc_suppliers_page.h"
#include "screens/modules/purchases/acc_purchase_reversal_catalog.h"
#include "screens/modules/purchases/acc_purchase_reversal_page.h"
#include "support/acc_page_bench.h"
#include "support/acc_sample_list_page.h"
#include "support/acc_standin.h"
#include "support/acc_test_runner.h"
#include "theme/acc_theme.h"
#include "widgets/acc_page_layout.h"

#include <QPointer>
#include <QtTest>

Q_DECLARE_METATYPE(AccPageCase)

namespace {

// The case of a page built on AccListPage: `make` builds it and starts its
// first load.
AccPageCase listPageCase(QByteArray path, QByteArray emptyAnswer, std::function<AccListPage *(AccPageBench &)> make)
{
    const auto list = [](QWidget *page) { return static_cast<AccListPage *>(page); };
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
                            AccListPage *page = bench.host(accSampleItemsPage(bench.api()));
                            page->reload();
                            return page;
                        });
}

// A page of a whole list (units, warehouses, suppliers); it loads when built.
template <typename Page>
AccPageCase unitsLikePage(const char *path, const char *emptyAnswer)
{
    return listPageCase(path, emptyAnswer, [](AccPageBench &bench) -> AccListPage * {
        return bench.host(new Page(AccRepositories::load(bench.api())));
    });
}

// The stock ledger (its first load asks for the items, then the movements).
AccPageCase movementsPage()
{
    AccPageCase shown = listPageCase("/api/v1/accounting/movements",
                                     R"({"movements": [], "meta": {"total": 0, "page": 1, "last_page": 1}})", {});
    const auto page = [](QWidget *shown) { return static_cast<AccMovementsPage *>(shown); };
    shown.make = [](AccPageBench &bench) -> QWidget * {
        return bench.host(new AccMovementsPage(AccRepositories::load(bench.api())));
    };
    // Every date, so that the demo's rows show whatever today is.
    shown.reload = [page](QWidget *shown) { page(shown)->list()->applyFilters({}); };
    shown.rowCount = [page](QWidget *shown) { return int(page(shown)->list()->shownIds().size()); };
    shown.showsError = [page](QWidget *shown) {
        return page(shown)->list()->frame()->shown() == AccPageLayout::Shown::error;
    };
    return shown;
}

// The purchases page, whose list is a part of it.
AccPageCase purchasesPage()
{
    AccPageCase shown = listPageCase("/api/v1/accounting/purchases",
                                     R"({"purchases": [], "meta": {"total": 0, "page": 1, "last_page": 1}})", {});
    const auto list = [](QWidget *page) { return static_cast<AccPurchasesPage *>(page)->list(); };
    shown.make = [](AccPageBench &bench) -> QWidget * {
        return bench.host(new AccPurchasesPage(AccRepositories::load(bench.api()), QString(), {}));
    };
    shown.reload = [list](QWidget *page) { list(page)->reload(); };
    shown.rowCount = [list](QWidget *page) { return int(list(page)->shownIds().size()); };
    shown.showsError = [list](QWidget *page) { return list(page)->frame()->shown() == AccPageLayout::Shown::error; };
    return shown;
}

// The stock counts page, whose list is a part of it.
AccPageCase stockCountsPage()
{
    AccPageCase shown = listPageCase("/api/v1/accounting/stock-counts", R"({"counts": []})", {});
    const auto list = [](QWidget *page) { return static_cast<AccStockCountsPage *>(page)->list(); };
    shown.make = [](AccPageBench &bench) -> QWidget * {
        return bench.host(new AccStockCountsPage(AccRepositories::load(bench.api()), QString(), {}, {}));
    };
    shown.reload = [list](QWidget *page) { list(page)->reload(); };
    shown.rowCount = [list](QWidget *page) { return int(list(page)->shownIds().size()); };
    shown.showsError = [list](QWidget *page) { return list(page)->frame()->shown() == AccPageLayout::Shown::error; };
    return shown;
}

// The transfers page, whose list is a part of it.
AccPageCase transfersPage()
{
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

// The purchase returns page over the demo's pending return drafts.
AccPageCase purchaseReversalPage()
{
    const auto page = [](QWidget *shown) { return static_cast<AccPurchaseReversalPage *>(shown); };
    return {
        .path = "/api/v1/accounting/purchases/for-reversal",
        .emptyAnswer = R"({"purchases": []})",
        .make = [](AccPageBench &bench) -> QWidget * {
            AccPageContext context{.repositories = AccRepositories::load(bench.api())};
            return bench.host(new AccPurchaseReversalPage(context));
        },
        .reload = [page](QWidget *shown) { page(shown)->reload(); },
        .rowCount = [page](QWidget *shown) { return int(page(shown)->catalog()->rows().size()); },
        .showsError = [page](QWidget *shown) { return page(shown)->frame()->shown() == AccPageLayout::Shown::error; },
    };
}

// The page's empty answer, held until released.
AccStandinReply heldEmpty(const AccPageCase &page)
{
    AccStandinReply reply;
    reply.body = page.emptyAnswer;
    return reply.heldBack();
}

} // namespace

// What every page must survive: going away while it loads, answers that
// arrive out of order, and a failure followed by a retry. Each list page
// adds its case to the table.
class TestAccPageLifetime : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { buildAccTheme().apply(qApp); }

    void destroyedWhileLoading_data() { cases(); }
    void destroyedWhileLoading()
    {
        QFETCH(AccPageCase, page);
        AccPageBench bench;
        bench.standin().script("GET", page.path, heldEmpty(page));
        QPointer<QWidget> shown = page.make(bench);
        QVERIFY(accWaitUntil([&] { return bench.standin().heldCount() == 1; }));
        delete shown;
        // Its read is aborted with it, and nothing reaches the page.
        QVERIFY(accWaitUntil([&] { return bench.service().client().requestsInFlight() == 0; }));
        QVERIFY(accWaitUntil([&] { return bench.standin().heldOpen() == 0; }));
        QCOMPARE(bench.standin().releaseHeld(), 0);
    }

    void answersOutOfOrder_data() { cases(); }
    void answersOutOfOrder()
    {
        QFETCH(AccPageCase, page);
        AccPageBench bench;
        bench.standin().script("GET", page.path, heldEmpty(page));
        QWidget *shown = page.make(bench);
        QVERIFY(accWaitUntil([&] { return bench.standin().heldCount() == 1; }));
        bench.standin().clearScripts();
        page.reload(shown);
        QVERIFY(accWaitUntil([&] { return page.rowCount(shown) > 0; }));
        const int rows = page.rowCount(shown);
        // The first load's empty answer comes last and is dropped.
        QCOMPARE(bench.standin().releaseHeld(), 1);
        QVERIFY(bench.settle());
        QCOMPARE(page.rowCount(shown), rows);
    }

    void errorThenRetry_data() { cases(); }
    void errorThenRetry()
    {
        QFETCH(AccPageCase, page);
        AccPageBench bench;
        bench.standin().script("GET", page.path, AccStandinReply::json(503, {{"message", "الخدمة مشغولة"}}));
        QWidget *shown = page.make(bench);
        QVERIFY(accWaitUntil([&] { return page.showsError(shown); }));
        QCOMPARE(page.rowCount(shown), 0);
        bench.standin().clearScripts();
        page.reload(shown);
        QVERIFY(accWaitUntil([&] { return page.rowCount(shown) > 0 && !page.showsError(shown); }));
    }

private:
    static void cases()
    {
        QTest::addColumn<AccPageCase>("page");
        QTest::newRow("list page") << sampleListPage();
        QTest::newRow("units") << unitsLikePage<AccUnitsPage>("/api/v1/accounting/units", R"({"units": []})");
        QTest::newRow("warehouses")
            << unitsLikePage<AccWarehousesPage>("/api/v1/accounting/warehouses", R"({"warehouses": []})");
        QTest::newRow("purchases") << purchasesPage();
        QTest::newRow("movements") << movementsPage();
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
        QTest::newRow("purchase returns") << purchaseReversalPage();
        QTest::newRow("stock counts") << stockCountsPage();
        QTest::newRow("transfers") << transfersPage();
    }
};

QTEST_MAIN(TestAccPageLifetime)
#include "tst_acc_page_lifetime.moc"
