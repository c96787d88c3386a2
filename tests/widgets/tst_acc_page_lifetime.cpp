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

// The list page of the kit itself, over the demo's items.
AccPageCase sampleListPage()
{
    const auto list = [](QWidget *page) { return static_cast<AccListPage *>(page); };
    return {
        .path = "/api/v1/accounting/items",
        .emptyAnswer = R"({"items": [], "meta": {"total": 0, "page": 1, "last_page": 1}})",
        .make = [](AccPageBench &bench) -> QWidget * {
            AccListPage *page = bench.host(accSampleItemsPage(bench.api()));
            page->reload();
            return page;
        },
        .reload = [list](QWidget *page) { list(page)->reload(); },
        .rowCount = [list](QWidget *page) { return int(list(page)->shownIds().size()); },
        .showsError = [list](QWidget *page) { return list(page)->frame()->shown() == AccPageLayout::Shown::error; },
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
    }
};

QTEST_MAIN(TestAccPageLifetime)
#include "tst_acc_page_lifetime.moc"
