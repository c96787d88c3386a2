#include "l10n/acc_locale_controller.h"
#include "models/acc_pagination_meta.h"
#include "support/acc_page_bench.h"
#include "support/acc_pixels.h"
#include "support/acc_sample_list_page.h"
#include "support/acc_standin.h"
#include "support/acc_test_runner.h"
#include "support/acc_typing.h"
#include "theme/acc_theme.h"
#include "widgets/acc_empty_state.h"
#include "widgets/acc_page_layout.h"
#include "widgets/acc_page_toolbar.h"
#include "widgets/acc_program_look.h"
#include "widgets/acc_record_count.h"
#include "widgets/acc_pagination_bar.h"
#include "widgets/acc_snack_bar.h"

#include <QLineEdit>
#include <QPushButton>
#include <QUrlQuery>
#include <QtTest>

#include <algorithm>
#include <limits>
#include <memory>

namespace {

constexpr const char *kItems = "/api/v1/accounting/items";

// The items route's answer with one made-up row.
AccJson oneItem(const char *sku)
{
    // Id 900 is none of the demo items' ids, so this row shows up as "900" in shownIds() if its
    // answer is ever taken.
    return {{"items", {{{"id", 900}, {"sku", sku}, {"name", sku}}}},
            {"meta", {{"total", 1}, {"page", 1}, {"last_page", 1}}}};
}

} // namespace

// The list page against the demo items: only the latest load counts, a failed
// page move keeps the page shown, a failed search clears it, selection follows
// the row's id, the keyboard moves and opens rows; and its pictures.
class TestAccListPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { accApplyProgramLook(qApp); }
    void init()
    {
        AccLocaleController::instance()->setLocale(AccLocale::en);
        m_bench = std::make_unique<AccPageBench>();
        m_opened.clear();
        // The page reports an opened row through this callback. An item without an id would be
        // recorded as 0, which no expected list contains.
        m_page = m_bench->host(accSampleItemsPage(m_bench->api(), [this](const AccItem &item) {
            m_opened.append(item.id().value_or(0));
        }));
    }
    void cleanup()
    {
        m_bench.reset();
        AccLocaleController::instance()->setLocale(AccLocale::en);
    }

    void firstLoadShowsPageOne()
    {
        QVERIFY(loadAndSettle());
        QCOMPARE(m_page->shownIds(), QStringList({"1", "2", "3"}));
        QCOMPARE(m_page->pagination()->page(), 1);
        // Eleven items at three per page make four pages: 3 + 3 + 3 + 2.
        QCOMPARE(m_page->pagination()->lastPage(), 4);
        QCOMPARE(m_page->frame()->toolbar()->recordCount()->count(), 11);
        QCOMPARE(m_page->shownQuery()->page, 1);
    }

    // Search "rice" answers late; "oil", typed after it, answers first: the
    // late answer is dropped.
    void lateAnswerIsDropped()
    {
        QVERIFY(loadAndSettle());
        AccStandinReply late = AccStandinReply::json(200, oneItem("LATE"), 600);
        // The script names the full target of the "rice" search, so the "oil" request does not
        // match it and gets the demo items.
        m_bench->standin().script("GET", "/api/v1/accounting/items?q=rice&page=1&per_page=3", late);
        m_page->setSearch(QStringLiteral("rice"));
        // Set without waiting in between, so that the second search begins while the first is
        // still unanswered.
        m_page->setSearch(QStringLiteral("oil"));
        QVERIFY(m_bench->settle());
        QCOMPARE(m_page->shownQuery()->search, QStringLiteral("oil"));
        QCOMPARE(m_page->shownIds(), QStringList({"2", "10"}));
        // The first load, "rice" and "oil". Three requests show that "rice" was really asked and
        // its answer dropped, not that the request was skipped.
        QCOMPARE(m_bench->standin().requestsTo(kItems), 3);
    }

    // A failed move to page 2 keeps page 1's rows and number and tells why.
    void failedPageMoveKeepsThePage()
    {
        QVERIFY(loadAndSettle());
        m_bench->standin().script("GET", "/api/v1/accounting/items?page=2&per_page=3",
                                  AccStandinReply::json(503, {{"message", "Service is busy"}}));
        QTest::mouseClick(m_page->pagination()->nextButton(), Qt::LeftButton);
        // While the move is under way the bar shows it as loading and the old rows stay on view;
        // the page does not switch to another state.
        QVERIFY(m_page->pagination()->isLoading());
        QCOMPARE(m_page->frame()->shown(), AccPageLayout::Shown::body);
        QVERIFY(m_bench->settle());
        QCOMPARE(m_page->shownIds(), QStringList({"1", "2", "3"}));
        QCOMPARE(m_page->pagination()->page(), 1);
        // The query goes back to page 1 along with the bar. If it stayed at 2, a later reload
        // would ask for a page that is not the one on show.
        QCOMPARE(m_page->query().page, 1);
        QVERIFY(!m_page->pagination()->isLoading());
        QCOMPARE(m_page->frame()->shown(), AccPageLayout::Shown::body);
        QVERIFY(AccSnackBar::current(m_page));
        QCOMPARE(AccSnackBar::current(m_page)->text(), QStringLiteral("[503] Service is busy"));

        // The next move that works replaces rows and number together.
        m_bench->standin().clearScripts();
        // Goes from page 1 straight to page 3, since the failed move left the page where it was.
        m_page->goToPage(3);
        QVERIFY(m_bench->settle());
        QCOMPARE(m_page->shownIds(), QStringList({"7", "9", "10"}));
        QCOMPARE(m_page->pagination()->page(), 3);
    }

    // A failed search clears the rows and offers a retry; the search field
    // keeps what was typed; the retry loads that search.
    void failedSearchShowsTheError()
    {
        QVERIFY(loadAndSettle());
        m_bench->standin().script("GET", "/api/v1/accounting/items?q=sugar&page=1&per_page=3",
                                  AccStandinReply::json(500, {{"message", "Search is down"}}));
        // Typed into the field itself and not handed to setSearch(), so the way from the field to
        // the query is covered as well.
        accTypeText(m_page->frame()->searchField(), QStringLiteral("sugar"));
        QVERIFY(accWaitUntil([&] { return m_page->errorText().has_value(); }));
        QCOMPARE(m_page->frame()->shown(), AccPageLayout::Shown::error);
        QCOMPARE(m_page->frame()->errorState()->message(), QStringLiteral("[500] Search is down"));
        QVERIFY(m_page->shownIds().isEmpty());
        QCOMPARE(m_page->table()->rowCount(), 0);
        QVERIFY(!m_page->pagination()->isVisible());
        QCOMPARE(m_page->frame()->searchField()->text(), QStringLiteral("sugar"));
        // Unlike a failed page move, a failed search stays in the query; Retry depends on that to
        // ask for "sugar" again.
        QCOMPARE(m_page->query().search, QStringLiteral("sugar"));

        // Without this the retry would meet the scripted 500 once more.
        m_bench->standin().clearScripts();
        QTest::mouseClick(m_page->frame()->errorState()->actionButton(), Qt::LeftButton);
        QVERIFY(m_bench->settle());
        QCOMPARE(m_page->frame()->shown(), AccPageLayout::Shown::body);
        QCOMPARE(m_page->shownIds(), QStringList({"6"}));
    }

    // A message shown while a reload brings the pagination bar back moves
    // above the bar once it appears, instead of covering it.
    void snackBarRisesAboveAPagerThatAppears()
    {
        QVERIFY(loadAndSettle());
        // Nothing matches "zzz", so the pagination bar is hidden and the message below is placed
        // without it.
        m_page->setSearch(QStringLiteral("zzz"));
        QVERIFY(m_bench->settle());
        QVERIFY(!m_page->pagination()->isVisible());
        // The text is long on purpose: the message has to be tall enough to reach into the area
        // the pagination bar takes later.
        AccSnackBar *bar = showAccSnackBar(m_page, QStringLiteral("60 items were imported. 2 rows were skipped: "
                                                                 "row 14 has no code and row 40 repeats RICE-01; "
                                                                 "fix them and import those rows again."));
        QVERIFY(bar);
        // A copy of the first position, taken before the reload moves the message.
        const QRect first = bar->geometry();

        m_page->setSearch(QString());
        QVERIFY(m_bench->settle());
        // Lets the pending layout work and the move that follows it take place before positions
        // are read.
        QCoreApplication::processEvents();
        const QWidget *pager = m_page->pagination();
        QVERIFY(pager->isVisible());
        // The same message has to move; a new one in its place would not do.
        QCOMPARE(AccSnackBar::current(m_page), bar);
        // geometry() is relative to the parent widget, so the pager's area is mapped into the
        // coordinates of the message's parent before the two are compared.
        const QRect pagerArea(pager->mapTo(bar->parentWidget(), QPoint(0, 0)), pager->size());
        QVERIFY(first.intersects(pagerArea)); // where it stood, the bar would cover the pager
        // QRect::bottom() is the last row inside the rectangle, top + height - 1. A message at 100
        // with height 40 ends at 139, so a pager starting at 140 passes and one starting at 139
        // fails.
        QVERIFY2(bar->geometry().bottom() < pagerArea.top(),
                 qPrintable(QStringLiteral("bar %1-%2, pager from %3")
                                .arg(bar->geometry().top())
                                .arg(bar->geometry().bottom())
                                .arg(pagerArea.top())));
    }

    // When the service has forgotten the session (401), the failure card
    // offers the sign-in beside Retry; any other failure does not.
    void forgottenSessionOffersTheSignIn()
    {
        QVERIFY(loadAndSettle());
        QObject shell;
        int signIns = 0;
        // The action is set for the class, not for one card, and it holds a reference to the local
        // signIns. It therefore has to be taken away again at the end of the test.
        AccEmptyState::setSignInAction(&shell, [&signIns] { ++signIns; });
        AccEmptyState *card = m_page->frame()->errorState();
        m_bench->standin().script("GET", "/api/v1/accounting/items?q=sugar&page=1&per_page=3",
                                  AccStandinReply::json(401, {{"message", "Unauthenticated."}}));
        accTypeText(m_page->frame()->searchField(), QStringLiteral("sugar"));
        QVERIFY(accWaitUntil([&] { return m_page->errorText().has_value(); }));
        QVERIFY(card->message().contains(QStringLiteral("Your session has ended. Sign in again to go on; your open work is kept.")));
        QVERIFY(card->actionButton()->isVisible());
        QVERIFY(card->signInButton()->isVisible());
        QCOMPARE(card->signInButton()->text(), QStringLiteral("Sign in"));
        QTest::mouseClick(card->signInButton(), Qt::LeftButton);
        QCOMPARE(signIns, 1);

        // Answers the same target as the 401 did, because Retry repeats the search unchanged.
        m_bench->standin().script("GET", "/api/v1/accounting/items?q=sugar&page=1&per_page=3",
                                  AccStandinReply::json(500, {{"message", "Search is down"}}));
        QTest::mouseClick(card->actionButton(), Qt::LeftButton);
        QVERIFY(m_bench->settle());
        QCOMPARE(card->message(), QStringLiteral("[500] Search is down"));
        QVERIFY(card->actionButton()->isVisible());
        // The card is reused from one failure to the next, so the sign-in button must be hidden
        // again and not merely left unshown at first.
        QVERIFY(!card->signInButton()->isVisible());
        AccEmptyState::setSignInAction(nullptr, {});
    }

    // The selected row keeps its selection by id when a reload moves it, and
    // loses it when the row is gone; Up/Down move it, Enter opens it.
    void selectionFollowsTheId()
    {
        QVERIFY(loadAndSettle());
        AccDataTable *table = m_page->table();
        table->setFocus();
        // Nothing is selected after the load: the first Down selects row 0 (id 1), the second row
        // 1 (id 2).
        QTest::keyClick(table, Qt::Key_Down);
        QTest::keyClick(table, Qt::Key_Down);
        QCOMPARE(m_page->selectedId(), QStringLiteral("2"));
        QTest::keyClick(table, Qt::Key_Return);
        QCOMPARE(m_opened, QList<qint64>({2}));

        // A new item at the head of the list moves item 2 down a row.
        AccStandinCollection &items = m_bench->standin().collection("items");
        items.insert({{"sku", "NEW-01"}, {"name", "Salt"}, {"name_ar", "ملح"}, {"is_active", true}});
        // Brings the last element to the front and keeps the order of the others: 1, 2, 3, ..., 13
        // becomes 13, 1, 2, 3, ... The inserted item has id 13.
        std::rotate(items.rows().begin(), items.rows().end() - 1, items.rows().end());
        m_page->reload();
        QVERIFY(m_bench->settle());
        QCOMPARE(m_page->shownIds(), QStringList({"13", "1", "2"}));
        QCOMPARE(m_page->selectedId(), QStringLiteral("2"));
        // These are row positions, not ids. Item 2 stood at position 1 and now stands at position
        // 2, behind 13 and 1.
        QCOMPARE(table->selectedRows(), QSet<int>({2}));

        items.remove(2);
        m_page->reload();
        QVERIFY(m_bench->settle());
        QCOMPARE(m_page->shownIds(), QStringList({"13", "1", "3"}));
        // Item 3 now stands where the selected row was. A selection kept by position would have
        // passed to it.
        QCOMPARE(m_page->selectedId(), QString());
        QVERIFY(table->selectedRows().isEmpty());
    }

    // Moving to another page of the list keeps the table's shape: a column
    // that fits its content never narrows from page to page (it widens for a
    // longer text).
    void anotherPageKeepsTheColumnWidths()
    {
        auto *page = m_bench->host(new AccListPage);
        // The name column starts at 40, which is also its least width, so any greater width comes
        // from fitting its texts. The SKU column has a fixed starting width for contrast.
        page->setUp<AccItem>({
            .columns = {{.label = QStringLiteral("Name"), .width = 40, .minWidth = 40, .fitContent = true,
                         .cell = [](int, const AccItem &item) { return accTextCell(item.name().value_or(QString())); }},
                        {.label = QStringLiteral("SKU"), .width = 300,
                         .cell = [](int, const AccItem &item) { return accTextCell(item.sku().value_or(QString())); }}},
            .load = [api = &m_bench->api()](AccListQuery query) {
                // The page size is fixed at three and the search is left out, as this test changes
                // nothing but the page number. The two member pointers say where the rows and the
                // paging figures are in the result.
                return accListAnswer(api->listItemsPaged({.page = query.page, .perPage = 3}),
                                     &AccItemsListResult::items, &AccItemsListResult::meta);
            },
            .rowId = [](const AccItem &item) { return QString::number(item.id().value_or(0)); },
        });
        page->reload();
        QVERIFY(m_bench->settle());
        qreal widest = page->table()->columnWidths().at(0);
        // The order goes back to pages already seen, so a page with shorter names follows one with
        // longer names at some point unless their widths agree.
        for (const int number : {2, 3, 1, 2}) {
            page->goToPage(number);
            QVERIFY(m_bench->settle());
            const qreal width = page->table()->columnWidths().at(0);
            QVERIFY2(width >= widest, qPrintable(QStringLiteral("page %1: %2 < %3").arg(number).arg(width).arg(widest)));
            // The bound rises with each page: after widths of 120 and 150, a later 130 fails even
            // though it exceeds the first.
            widest = width;
        }
    }

    // Whatever paging figures an answer carries, the page shows its rows and
    // a bar of sane numbers, and the page it asks for next lies within them.
    void hostilePagingFigures_data()
    {
        // Kept as raw JSON text, so that a row can hold figures no C++ integer takes, or words in
        // place of numbers.
        QTest::addColumn<QByteArray>("figures"); // members of "meta"
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("lastPage");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<bool>("bar"); // one page of no known total has none
        // The highest page number the page accepts; larger figures are brought down to it.
        constexpr int most = int(AccPaginationMeta::maxPage);
        const auto row = [](const char *tag, const char *figures, int page, int lastPage, qint64 count = 1,
                            bool bar = true) {
            QTest::newRow(tag) << QByteArray(figures) << page << lastPage << count << bar;
        };
        // Zero is raised to page 1 of 1. The total is a usable number here, so the bar stays.
        row("0", R"("total": 1, "page": 0, "last_page": 0)", 1, 1);
        // A total of -5 counts as not known: the count falls back to the one row received, and a
        // single page then has no bar.
        row("negative", R"("total": -5, "page": -3, "last_page": -7)", 1, 1, 1, false);
        row("2^31-1", R"("total": 1, "page": 2147483647, "last_page": 2147483647)", most, most);
        // The total keeps its full 64-bit value, while the page numbers are capped at the highest
        // page.
        row("2^63-1", R"("total": 9223372036854775807, "page": 9223372036854775807, "last_page": 9223372036854775807)",
            most, most, std::numeric_limits<qint64>::max());
        row("1e300", R"("total": 1e300, "page": 1e300, "last_page": 1e300)", 1, 1, 1, false);
        row("text", R"("total": "many", "page": "last", "last_page": "x")", 1, 1, 1, false);
        row("absent", R"("total": 1)", 1, 1);
        // The page is limited by the last page as well: 2147483647 of 12 becomes 12 of 12.
        row("page past the last", R"("total": 1, "page": 2147483647, "last_page": 12)", 12, 12);
        row("within a huge last page", R"("total": 1, "page": 5, "last_page": 2147483647)", 5, most);
    }
    void hostilePagingFigures()
    {
        QFETCH(QByteArray, figures);
        QFETCH(int, page);
        QFETCH(int, lastPage);
        QFETCH(qint64, count);
        QFETCH(bool, bar);
        // The figures are pasted between the braces of "meta". The row "absent" sends "meta":
        // {"total": 1}, without any page numbers.
        m_bench->standin().script("GET", kItems, 200,
                                  R"({"items": [{"id": 900, "sku": "ODD", "name": "Odd"}], "meta": {)" + figures + "}}");
        QVERIFY(loadAndSettle());
        QCOMPARE(m_page->frame()->shown(), AccPageLayout::Shown::body);
        QCOMPARE(m_page->shownIds(), QStringList({"900"}));
        QCOMPARE(m_page->frame()->toolbar()->recordCount()->count(), count);
        AccPaginationBar *pages = m_page->pagination();
        QCOMPARE(pages->page(), page);
        QCOMPARE(pages->lastPage(), lastPage);
        // The query must hold the corrected page too, since the next request is built from it.
        QCOMPARE(m_page->query().page, page);
        QCOMPARE(pages->isVisible(), bar);
        // The number of entries must not grow with the last page; without a limit, a huge last
        // page would mean as many buttons.
        QVERIFY(pages->shownEntries().size() <= 7);
        for (const int entry : pages->shownEntries())
            QVERIFY(entry == AccPaginationBar::ellipsis || (entry >= 1 && entry <= lastPage));
        // Grabbing paints the bar, so its drawing is run with these figures as well.
        QVERIFY(!pages->grab().isNull());

        // The next request: a step when one is enabled, else a reload.
        if (pages->nextButton()->isEnabled())
            QTest::mouseClick(pages->nextButton(), Qt::LeftButton);
        else if (pages->previousButton()->isEnabled())
            QTest::mouseClick(pages->previousButton(), Qt::LeftButton);
        else
            m_page->reload();
        QVERIFY(m_bench->settle());
        const AccRecordedRequest &asked = m_bench->standin().last();
        QCOMPARE(asked.path, QByteArray(kItems));
        // toInt() gives 0 both for "0" and for text it cannot read; the flag tells a missing or
        // oversized page number from a real one.
        bool read = false;
        const int askedPage = QUrlQuery(QString::fromLatin1(asked.query)).queryItemValue(QStringLiteral("page")).toInt(&read);
        QVERIFY(read);
        // On page 5 of a huge last page the step forward asks for 6; with a single page the reload
        // asks for 1 again.
        QVERIFY2(askedPage >= 1 && askedPage <= lastPage, asked.target.constData());
    }

    void pictures_data()
    {
        QTest::addColumn<int>("locale");
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QString>("state");
        // Two languages, two window sizes and four states make 16 rows, and so 16 pictures.
        for (const AccLocale locale : {AccLocale(AccLocale::ar), AccLocale(AccLocale::en)})
            for (const QSize window : {QSize(1280, 760), QSize(420, 760)})
                for (const char *state : {"list", "two", "empty", "error"}) {
                    const QString tag = QStringLiteral("%1_%2_%3").arg(QLatin1String(state), locale.code(),
                                                                      window.width() >= 900 ? QStringLiteral("wide")
                                                                                            : QStringLiteral("narrow"));
                    QTest::newRow(qPrintable(tag)) << int(locale.index()) << window << QString::fromLatin1(state);
                }
    }
    void pictures()
    {
        ACC_PICTURES_ONLY();
        QFETCH(int, locale);
        QFETCH(QSize, window);
        QFETCH(QString, state);
        // Undoes the int the data row stored with index().
        const AccLocale language(static_cast<AccLocale::Value>(locale));
        AccLocaleController::instance()->setLocale(language);
        m_bench->window()->resize(window);
        const bool ar = language == AccLocale::ar;
        // Scripted before the first load, so the page goes straight to its failure card without
        // having shown any rows.
        if (state == QLatin1String("error"))
            m_bench->standin().script(
                "GET", kItems,
                AccStandinReply::json(503, {{"message", ar ? "الخادم مشغول حاليًا، حاول مرة أخرى بعد قليل"
                                                           : "The service is busy right now; try again shortly"}}));
        // Passes for the "error" state too, because it asks whether loading has ended and not
        // whether it succeeded.
        QVERIFY(loadAndSettle());
        if (state == QLatin1String("empty")) {
            m_page->setSearch(QStringLiteral("zzz"));
            // Written as well as the search set above, so that the picture shows the field with
            // the text that led to this state.
            m_page->frame()->searchField()->setText(QStringLiteral("zzz"));
            QVERIFY(m_bench->settle());
            QCOMPARE(m_page->table()->rowCount(), 0);
        } else if (state == QLatin1String("list")) {
            m_page->setSelectedId(QStringLiteral("2"));
        } else if (state == QLatin1String("two")) {
            // Two rows: the count reads "سجلان" in Arabic, without the number.
            m_page->setSearch(QStringLiteral("oil"));
            m_page->frame()->searchField()->setText(QStringLiteral("oil"));
            QVERIFY(m_bench->settle());
            QCOMPARE(m_page->frame()->toolbar()->recordCount()->count(), 2);
            QCOMPARE(m_page->frame()->toolbar()->recordCount()->text(),
                     ar ? QStringLiteral("سجلان") : QStringLiteral("2 records"));
        }
        QCoreApplication::processEvents();
        // Arabic must turn the whole page right to left, not just translate its texts.
        QCOMPARE(m_page->layoutDirection(), language.textDirection());
        const QImage image = m_bench->window()->grab().toImage();
        // The data tag is part of the file name, which keeps the rows from writing over each
        // other's pictures.
        const QString name = QStringLiteral("/list_page_%1.png").arg(QString::fromLatin1(QTest::currentDataTag()));
        QVERIFY(image.save(accTestOutputFolder() + name));
    }

private:
    // Reloads and waits for the bench to settle. True means that loading has ended, even with a
    // failure, so callers check the rows or the state themselves.
    bool loadAndSettle()
    {
        m_page->reload();
        return m_bench->settle() && !m_page->isLoading();
    }

    std::unique_ptr<AccPageBench> m_bench;
    AccListPage *m_page = nullptr;
    // Ids of the rows opened during the current test, in the order they were opened.
    QList<qint64> m_opened;
};

QTEST_MAIN(TestAccListPage)
#include "tst_acc_list_page.moc"
