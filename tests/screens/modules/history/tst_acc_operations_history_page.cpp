#include "screens/modules/history/acc_operations_history_page.h"

#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "support/acc_issue_test_helpers.h"
#include "support/acc_page_bench.h"
#include "support/acc_page_test.h"
#include "support/acc_pixels.h"
#include "support/acc_standin.h"
#include "support/acc_standin_history.h"
#include "support/acc_test_runner.h"
#include "support/acc_typing.h"
#include "theme/acc_theme.h"
#include "utils/acc_clock.h"
#include "widgets/acc_content_card.h"
#include "widgets/acc_data_table.h"
#include "widgets/acc_date_field.h"
#include "widgets/acc_filter_bar.h"
#include "widgets/acc_labeled_field.h"
#include "widgets/acc_list_page.h"
#include "widgets/acc_lookup_field.h"
#include "widgets/acc_page_layout.h"
#include "widgets/acc_page_toolbar.h"
#include "widgets/acc_program_look.h"
#include "widgets/acc_record_count.h"

#include <QDateTime>
#include <QLineEdit>
#include <QPoint>
#include <QRect>
#include <QPushButton>
#include <QTabBar>
#include <QtTest>

#include <memory>
#include <string>

// The operations history against the stand-in service: what it asks for at
// the start and for each kind, the rows it lists, the search and lookups over
// them, the dates, a late answer of another kind, a failed load, pictures.
class TstAccOperationsHistoryPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void start();
    void noKinds();
    void requests_data();
    void requests();
    void listing();
    void search();
    void lookups();
    void dates_data();
    void dates();
    void lateAnswerOfAnotherKind();
    void failedLoad();
    void failedLookupsAskedAgain();
    void rowsStayInReach_data();
    void rowsStayInReach();
    void pictures_data();
    void pictures();

private:
    AccOperationsHistoryPage *makePage(QList<AccHistoryKind> kinds);
    // The requests since the last clearing, in the order sent, each as its verb and target.
    // makePage clears them, so a test sees the page's own requests from the first one on.
    QStringList sent() const { return accRequestLines(*m_bench); }
    // The texts of one column over the rows now shown, so a search or a lookup shortens the list.
    QStringList column(int index) const;
    QStringList headers() const;

    std::unique_ptr<AccPageBench> m_bench;
    // A plain pointer that goes stale with its bench; cleanup sets it to null before the bench is
    // ended.
    AccOperationsHistoryPage *m_page = nullptr;
    QList<bool> m_told;
};

// The kind is a data column of requests, and QtTest carries its columns by metatype.
Q_DECLARE_METATYPE(AccHistoryKind)

namespace {

const QByteArray kBase = "/api/v1/accounting/";
// The order of the tabs. An index in this list is a tab index only on a page that was given all
// the kinds.
const QList<AccHistoryKind> kAll = accHistoryKinds();

// Removes the Unicode direction isolates, which are invisible but would make a comparison with
// plain text fail.
QString plain(QString text)
{
    for (const char16_t mark : {u'\u2066', u'\u2067', u'\u2068', u'\u2069'})
        text.remove(QChar(mark));
    return text;
}

// Purchases of two suppliers and warehouses, a draft and a fully returned one.
AccJson purchases()
{
    // The second purchase carries its supplier's id beside the supplier object and not inside it,
    // and its warehouse has no code. The last two, a draft and a full return, must be missing from
    // the list.
    return AccJson::parse(R"({"purchases": [
        {"id": 1, "invoice_no": "PUR-1", "invoice_date": "2025-03-02", "status": "posted", "total": 1500,
         "supplier": {"id": 1, "name": "Acme"}, "warehouse": {"id": 1, "code": "MAIN", "name": "Main"}},
        {"id": 2, "invoice_no": "PUR-2", "invoice_date": "2025-03-03", "status": "partially_reversed", "total": 900,
         "supplier_id": 2, "supplier": {"name": "Basra Foods"}, "warehouse": {"id": 2, "name": "Kitchen"}},
        {"id": 3, "invoice_no": "PUR-3", "status": "draft", "supplier": {"id": 1}},
        {"id": 4, "invoice_no": "PUR-4", "status": "reversed", "supplier": {"id": 1}}]})");
}

AccJson expenses()
{
    // The second status is in capitals with a trailing blank and must still count as a draft, so
    // EXP-6 is not listed.
    return AccJson::parse(R"({"expenses": [
        {"id": 5, "expense_no": "EXP-5", "payee": "Ali", "amount": 250, "status": "posted",
         "expense_type": {"id": 3, "name": "Gas", "category": {"name": "Fuel"}}},
        {"id": 6, "expense_no": "EXP-6", "amount": 100, "status": "DRAFT "}]})");
}

} // namespace

void TstAccOperationsHistoryPage::initTestCase()
{
    accApplyProgramLook(qApp);
}

void TstAccOperationsHistoryPage::init()
{
    // With the date fixed, the period the page starts with is known: from the first of the month
    // to this day.
    m_bench = accStartPageTest(QDateTime(QDate(2025, 3, 15), QTime(12, 0)));
    m_told.clear();
}

void TstAccOperationsHistoryPage::cleanup()
{
    if (m_bench) {
        // Held answers are released first, since a test that failed midway may leave one pending
        // and the bench could not settle.
        m_bench->standin().releaseHeld();
        QVERIFY(m_bench->settle());
    }
    m_page = nullptr;
    accEndPageTest(m_bench);
}

AccOperationsHistoryPage *TstAccOperationsHistoryPage::makePage(QList<AccHistoryKind> kinds)
{
    // Cleared before the page exists, because its first requests go out as soon as it is hosted
    // and belong to what the tests compare.
    m_bench->standin().clearRequests();
    m_page = m_bench->host(new AccOperationsHistoryPage(
        AccRepositories::load(m_bench->api()), QStringLiteral("Diwan"), std::move(kinds),
        AccFormOpenCallback([this](bool open, const QString &) { m_told.append(open); })));
    // QVERIFY leaves by a plain return, which a function with a result cannot use, so a load that
    // does not end is reported as a warning.
    if (!m_bench->settle())
        qWarning("the first load did not end");
    return m_page;
}

QStringList TstAccOperationsHistoryPage::column(int index) const
{
    QStringList texts;
    AccDataTable *table = m_page->list()->table();
    for (int row = 0; row < table->rowCount(); ++row)
        texts << plain(table->cellAt(row, index).text);
    return texts;
}

QStringList TstAccOperationsHistoryPage::headers() const
{
    QStringList texts;
    // Columns 3 to 6 are the ones whose headers differ from kind to kind.
    for (int i = 3; i <= 6; ++i)
        texts << m_page->list()->table()->headerText(i);
    return texts;
}

// The lookups' lists come first, then this month's documents of the first
// kind allowed; one tab per kind.
void TstAccOperationsHistoryPage::start()
{
    // The kinds are passed with the returns first, yet waste must get the first tab and the first
    // load: the page uses its own order, not the caller's.
    makePage({AccHistoryKind::purchaseReturns, AccHistoryKind::waste});
    QCOMPARE(m_page->fromField()->text(), QStringLiteral("2025-03-01"));
    QCOMPARE(m_page->toField()->text(), QStringLiteral("2025-03-15"));
    QCOMPARE(m_page->kind(), AccHistoryKind::waste);
    QCOMPARE(m_page->tabBar()->count(), 2);
    QCOMPARE(m_page->tabBar()->tabText(0), QStringLiteral("Waste && loss")); // "&" shown, not a shortcut
    QCOMPARE(m_page->tabBar()->tabText(1), QStringLiteral("Purchase returns"));
    // The whole list is compared, so the order counts, and so does the absence of any request for
    // the returns.
    QCOMPARE(sent(), (QStringList{
                             "GET /api/v1/accounting/suppliers?with_balance=1",
                             "GET /api/v1/accounting/warehouses",
                             "GET /api/v1/accounting/expense-types?active_only=1",
                             "GET /api/v1/accounting/waste-issues?status=all&from=2025-03-01&to=2025-03-15",
                         }));
    QVERIFY(!m_page->supplierOptions().isEmpty());
    QVERIFY(!m_page->warehouseOptions().isEmpty());
    QVERIFY(!m_page->expenseTypeOptions().isEmpty());
    // Waste documents have a warehouse but no supplier, and just the lookup that applies is shown.
    QVERIFY(m_page->warehouseBox()->isVisibleTo(m_page));
    QVERIFY(!m_page->supplierBox()->isVisibleTo(m_page));
}

// A user without any kind sees no tab and is told so; nothing is asked.
void TstAccOperationsHistoryPage::noKinds()
{
    makePage({});
    // Not even the lookups' lists are asked for.
    QCOMPARE(sent(), QStringList());
    QVERIFY(!m_page->tabHeader()->isVisibleTo(m_page));
    QVERIFY(!m_page->filterBar()->isVisibleTo(m_page));
    QCOMPARE(m_page->list()->table()->rowCount(), 0);
    QCOMPARE(m_page->list()->table()->emptyText(), QStringLiteral("No document types are available to you"));
}

void TstAccOperationsHistoryPage::requests_data()
{
    QTest::addColumn<AccHistoryKind>("kind");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QStringList>("headers");
    const QString period = QStringLiteral("from=2025-03-01&to=2025-03-15");
    // For "purchases" this gives GET
    // /api/v1/accounting/purchases?status=all&from=2025-03-01&to=2025-03-15.
    const auto all = [&period](const char *path) {
        return QStringLiteral("GET /api/v1/accounting/%1?status=all&%2").arg(QLatin1String(path), period);
    };
    // The cash desk's lists put the status last.
    const auto cash = [&period](const char *path) {
        return QStringLiteral("GET /api/v1/accounting/%1?%2&status=all").arg(QLatin1String(path), period);
    };
    using K = AccHistoryKind;
    QTest::newRow("purchases") << K::purchases << all("purchases")
                               << QStringList{"Supplier", "Warehouse", "Status", "Amount"};
    QTest::newRow("expenses") << K::expenses << cash("expenses") << QStringList{"Payee", "Category", "Status", "Amount"};
    QTest::newRow("receipts") << K::receipts << cash("receipts") << QStringList{"Party", "Type", "Status", "Amount"};
    QTest::newRow("stock counts") << K::stockCounts << all("stock-counts")
                                  << QStringList{"Warehouse", "Type", "Status", "Lines"};
    QTest::newRow("manufacturing") << K::manufacturing << all("manufacturing-issues")
                                   << QStringList{"Warehouse", "Lines", "Status", "Amount"};
    QTest::newRow("waste") << K::waste << all("waste-issues")
                           << QStringList{"Warehouse", "Waste type", "Status", "Lines"};
    // Returns are read from the invoices: another path, with a scope in place of a status.
    QTest::newRow("purchase returns")
        << K::purchaseReturns << "GET /api/v1/accounting/purchases/for-reversal?" + period + "&scope=returned"
        << QStringList{"Supplier", "Warehouse", "Status", "Return value"};
}

// Each kind's tab asks for its own list, the dates kept, and shows its headers.
void TstAccOperationsHistoryPage::requests()
{
    QFETCH(AccHistoryKind, kind);
    QFETCH(QString, target);
    QFETCH(QStringList, headers);
    makePage(kAll);
    // Purchases are already shown after makePage, and choosing the current tab again would send
    // nothing. Clearing in that case would leave no last request to compare.
    if (kind != AccHistoryKind::purchases) {
        m_bench->standin().clearRequests();
        m_page->tabBar()->setCurrentIndex(int(kAll.indexOf(kind)));
        QVERIFY(m_bench->settle());
    }
    QCOMPARE(m_page->kind(), kind);
    // At the start the lookups' requests come first, so the list's own request is the last one in
    // both cases.
    QCOMPARE(sent().constLast(), target);
    // The fetched column of the same name hides the method, hence this->.
    QCOMPARE(this->headers(), headers);
    QVERIFY(m_page->list()->errorText() == std::nullopt);
}

// Drafts and fully returned invoices are not listed; the cells of the rest.
void TstAccOperationsHistoryPage::listing()
{
    m_bench->standin().scriptJson("GET", kBase + "purchases", purchases());
    // The stored total of 0 must not be taken as the return's value. PUR-9 has 2 × 1,500 = 3,000
    // returned out of 6,000, so it carries half of the 600 discount: 3,000 − 300 = 2,700. PUR-10
    // has nothing returned and must not be listed.
    m_bench->standin().scriptJson(
        "GET", kBase + "purchases/for-reversal",
        AccJson::parse(R"({"purchases": [
            {"id": 9, "invoice_no": "PUR-9", "invoice_date": "2025-03-05", "returned_total": 0, "subtotal": 6000,
             "discount": 600, "lines": [{"reversed_qty": 2, "unit_cost": 1500}, {"reversed_qty": 0, "unit_cost": 900}]},
            {"id": 10, "invoice_no": "PUR-10", "lines": [{"reversed_qty": 0, "unit_cost": 900}]}]})"));
    makePage(kAll);
    QCOMPARE(column(2), (QStringList{"PUR-1", "PUR-2"}));
    QCOMPARE(column(3), (QStringList{"Acme", "Basra Foods"}));
    QCOMPARE(column(4), (QStringList{"Main", "Kitchen"}));
    QCOMPARE(column(5), (QStringList{"Posted", "Partially returned"}));
    QCOMPARE(column(6), (QStringList{"1,500 IQD", "900 IQD"}));
    // Purchases show their amount in the dark text colour; a return's amount below is red and has
    // a minus sign.
    QCOMPARE(m_page->list()->table()->cellAt(0, 6).color, QRgb(0xFF1C1C1E));

    m_page->tabBar()->setCurrentIndex(int(kAll.indexOf(AccHistoryKind::purchaseReturns)));
    QVERIFY(m_bench->settle());
    QCOMPARE(column(2), QStringList{"RET-PUR-9"});
    QCOMPARE(column(6), QStringList{"- 2,700 IQD"});
    QCOMPARE(m_page->list()->table()->cellAt(0, 6).color, QRgb(0xFFDC2626));
}

// The search narrows the loaded rows at each key, without a request, lets
// the selection go, and the count follows.
void TstAccOperationsHistoryPage::search()
{
    m_bench->standin().scriptJson("GET", kBase + "purchases", purchases());
    makePage(kAll);
    // This row also matches the search below, so if its selection goes, it is because of the
    // search and not because the row left the list.
    m_page->list()->setSelectedId(QStringLiteral("2"));
    QCOMPARE(m_page->list()->selectedId(), QStringLiteral("2"));
    // Taken after the load, so the comparison at the end shows that none of the searches asked the
    // service.
    const int asked = m_bench->standin().count();
    accTypeText(m_page->list()->frame()->searchField(), QStringLiteral("basra"));
    QCOMPARE(column(2), QStringList{"PUR-2"});
    QCOMPARE(m_page->list()->selectedId(), QString());
    QCOMPARE(m_page->list()->frame()->toolbar()->recordCount()->count(), 1);
    // Matches "Main" of PUR-1 whatever the case. Setting the text in one go has to filter just as
    // typing does.
    m_page->list()->frame()->searchField()->setText(QStringLiteral("MAIN"));
    QCOMPARE(column(2), QStringList{"PUR-1"});
    m_page->list()->frame()->searchField()->setText(QStringLiteral("posted"));
    QCOMPARE(column(2), QStringList()); // the status is not searched
    QCOMPARE(m_bench->standin().count(), asked);
}

// A lookup keeps the rows of its record; another kind clears it and hides
// the lookups that kind has not.
void TstAccOperationsHistoryPage::lookups()
{
    m_bench->standin().scriptJson("GET", kBase + "purchases", purchases());
    m_bench->standin().scriptJson("GET", kBase + "expenses", expenses());
    makePage(kAll);
    // The row of PUR-2 has no warehouse code while the chosen record has one, so the match has to
    // go by the id, 2.
    m_page->chooseWarehouse(AccJson::parse(R"({"id": 2, "code": "KIT", "name": "Kitchen"})").get_ref<const AccJsonObject &>());
    QCOMPARE(column(2), QStringList{"PUR-2"});
    QCOMPARE(m_page->warehouseField()->lineEdit()->text(), QStringLiteral("KIT — Kitchen"));
    // The lookups add up: PUR-1 has this supplier but another warehouse, PUR-2 the warehouse but
    // another supplier, so nothing is left.
    m_page->chooseSupplier(AccJson::parse(R"({"id": 1})").get_ref<const AccJsonObject &>());
    QCOMPARE(column(2), QStringList());
    // One press lets go of both lookups, and both rows come back.
    m_page->clearButton()->click();
    QCOMPARE(column(2), (QStringList{"PUR-1", "PUR-2"}));

    // Chosen so that the change of kind has something to clear.
    m_page->chooseWarehouse(AccJson::parse(R"({"id": 1, "code": "MAIN"})").get_ref<const AccJsonObject &>());
    // Tab 1 is the expenses, as the check of the kind confirms.
    m_page->tabBar()->setCurrentIndex(1);
    QVERIFY(m_bench->settle());
    QCOMPARE(m_page->kind(), AccHistoryKind::expenses);
    QVERIFY(!m_page->warehouseBox()->isVisibleTo(m_page));
    QVERIFY(m_page->typeBox()->isVisibleTo(m_page));
    QCOMPARE(m_page->warehouseField()->lineEdit()->text(), QString());
    QCOMPARE(column(2), QStringList{"EXP-5"});
    QCOMPARE(column(4), QStringList{"Fuel"});
    // The id comes as text here. It differs from the 3 of EXP-5's type, so the row must go.
    m_page->chooseExpenseType(AccJson::parse(R"({"id": "4"})").get_ref<const AccJsonObject &>());
    QCOMPARE(column(2), QStringList());
    // No record means no filter, so the row returns.
    m_page->chooseExpenseType(std::nullopt);
    QCOMPARE(column(2), QStringList{"EXP-5"});
}

void TstAccOperationsHistoryPage::dates_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("target"); // "-": no date, "<": a reversed period; nothing is sent
    QTest::addColumn<int>("enterIn");    // 0: Apply pressed; 1, 2: Enter in the from or the to date
    // Blanks around the date and single digits are accepted on input, but the request has to carry
    // the padded form.
    QTest::newRow("written out") << " 2025-3-1 " << "2025-03-20" << "from=2025-03-01&to=2025-03-20" << 0;
    QTest::newRow("Enter in the from date") << "2025-3-1" << "2025-03-20" << "from=2025-03-01&to=2025-03-20" << 1;
    QTest::newRow("Enter in the to date") << "2025-03-01" << "2025-3-20" << "from=2025-03-01&to=2025-03-20" << 2;
    // An empty field is no error: its parameter is left out, and with both empty just the status
    // is sent.
    QTest::newRow("blank dates left out") << "" << "" << "" << 0;
    QTest::newRow("only a start") << "2025-01-31" << "" << "from=2025-01-31" << 0;
    // Well formed, but February has no 30th, so it must be refused like a text that is no date.
    QTest::newRow("no such day") << "2025-02-30" << "2025-03-01" << "-" << 0;
    QTest::newRow("not a date") << "2025-03-01" << "03/20/2025" << "-" << 0;
    QTest::newRow("end before start, Enter") << "2025-03-20" << "2025-03-01" << "<" << 2;
}

// Apply, or Enter in a date, sends the dates as yyyy-MM-dd; a text that is no
// date sends nothing.
void TstAccOperationsHistoryPage::dates()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, target);
    QFETCH(int, enterIn);
    makePage({AccHistoryKind::waste});
    // Drops the requests of the first load, so that what remains comes from applying the dates.
    m_bench->standin().clearRequests();
    m_page->fromField()->setText(from);
    m_page->toField()->setText(to);
    // The key goes to the line edit inside the date field, the widget that would receive it from a
    // user.
    if (enterIn == 0)
        m_page->applyButton()->click();
    else
        QTest::keyClick((enterIn == 1 ? m_page->fromField() : m_page->toField())->edit(), Qt::Key_Return);
    QVERIFY(m_bench->settle());
    // Both refusals send nothing; they differ in the message, one for an unreadable date and one
    // for an end before the start.
    if (target == u"-" || target == u"<") {
        QCOMPARE(sent(), QStringList());
        QCOMPARE(accSnackText(*m_bench), accT(target == u"-" ? QStringLiteral("common.dateInvalid")
                                                             : QStringLiteral("common.periodReversed")));
        return;
    }
    // An empty target adds no "&". A start alone gives status=all&from=2025-01-31.
    QString query = QStringLiteral("status=all");
    if (!target.isEmpty())
        query += QLatin1Char('&') + target;
    // Compared as a whole list, so a second request from the same key or click would fail here.
    QCOMPARE(sent(), QStringList{"GET /api/v1/accounting/waste-issues?" + query});
}

// The purchases answer comes after the waste tab was chosen: only the waste
// rows show, under the waste headers.
void TstAccOperationsHistoryPage::lateAnswerOfAnotherKind()
{
    AccStandin &standin = m_bench->standin();
    // This answer stays back until releaseHeld, which lets the test choose the order in which the
    // two answers arrive.
    standin.script("GET", kBase + "purchases", AccStandinReply::json(200, purchases()).heldBack());
    standin.scriptJson("GET", kBase + "waste-issues",
                       AccJson::parse(R"({"drafts": [{"id": 7, "reference_no": "W-7", "status": "posted",
                                                       "waste_type": "loss", "lines": [{}]}]})"));
    standin.clearRequests();
    // Hosted directly because makePage waits for the first load to end, and that load cannot end
    // while its answer is held.
    m_page = m_bench->host(new AccOperationsHistoryPage(AccRepositories::load(m_bench->api()), QString(),
                                                        {AccHistoryKind::purchases, AccHistoryKind::waste}, {}));
    // The purchases request must be on its way before the tab changes; otherwise there would be no
    // late answer to test.
    QVERIFY(accWaitUntil([&standin] { return standin.requestsTo(kBase + "purchases") == 1; }));
    m_page->tabBar()->setCurrentIndex(1);
    QVERIFY(accWaitUntil([this] { return !m_page->list()->isLoading(); }));
    // The count of 1 confirms that the purchases answer was still waiting after the waste rows had
    // loaded.
    QCOMPARE(standin.releaseHeld(), 1);
    // Gives the late answer time to reach the page, so that the checks below would see it if it
    // replaced the waste rows.
    QVERIFY(m_bench->settle());
    QCOMPARE(m_page->kind(), AccHistoryKind::waste);
    QCOMPARE(column(2), QStringList{"W-7"});
    QCOMPARE(column(4), QStringList{"Loss"});
    QCOMPARE(headers(), (QStringList{"Warehouse", "Waste type", "Status", "Lines"}));
}

// A failed load shows its text with a retry and none of the earlier rows.
void TstAccOperationsHistoryPage::failedLoad()
{
    m_bench->standin().scriptJson("GET", kBase + "purchases", purchases());
    makePage(kAll);
    QCOMPARE(column(2).size(), 2);
    // From here on the same request fails. Apply sends it again with the dates unchanged.
    m_bench->standin().script("GET", kBase + "purchases", AccStandinReply::message(500, QStringLiteral("Service down")));
    m_page->applyButton()->click();
    QVERIFY(m_bench->settle());
    QCOMPARE(m_page->list()->frame()->shown(), AccPageLayout::Shown::error);
    QVERIFY(m_page->list()->errorText().value_or(QString()).contains(u"Service down"));
    // The two rows loaded before must be gone, since they would otherwise pass for the result of
    // the failed request.
    QCOMPARE(m_page->list()->shownIds(), QStringList());
    // The good answer is put back before the reload, which then has to bring the page from the
    // error back to its rows.
    m_bench->standin().scriptJson("GET", kBase + "purchases", purchases());
    m_page->list()->reload();
    QVERIFY(m_bench->settle());
    QCOMPARE(column(2).size(), 2);
}

// Lookups that could not be read (the session had ended) leave their lists
// empty, and the next load asks for them again: the retry fills them.
void TstAccOperationsHistoryPage::failedLookupsAskedAgain()
{
    // Just the warehouses are refused, yet the expense types must stay empty as well.
    m_bench->standin().script("GET", kBase + "warehouses", AccStandinReply::message(401, QStringLiteral("Expired")));
    makePage({AccHistoryKind::purchases});
    QVERIFY(m_page->warehouseOptions().isEmpty());
    QVERIFY(m_page->expenseTypeOptions().isEmpty());
    m_bench->standin().clearScripts();
    m_bench->standin().clearRequests();
    m_page->list()->reload();
    QVERIFY(m_bench->settle());
    // The first three are compared: all lookups are asked for again, in the order of the first
    // load. What follows them is left open.
    QCOMPARE(sent().mid(0, 3), (QStringList{
                                   "GET /api/v1/accounting/suppliers?with_balance=1",
                                   "GET /api/v1/accounting/warehouses",
                                   "GET /api/v1/accounting/expense-types?active_only=1",
                               }));
    QVERIFY(!m_page->supplierOptions().isEmpty());
    QVERIFY(!m_page->warehouseOptions().isEmpty());
    QVERIFY(!m_page->expenseTypeOptions().isEmpty());
}

// At 1024×700 the tabs and the filters card (with the search and the count)
// leave room for at least eight whole rows of a month of 43 documents.
void TstAccOperationsHistoryPage::rowsStayInReach_data()
{
    QTest::addColumn<int>("locale");
    QTest::newRow("en") << int(AccLocale::en);
    QTest::newRow("ar") << int(AccLocale::ar);
}

void TstAccOperationsHistoryPage::rowsStayInReach()
{
    QFETCH(int, locale);
    // Set before the page is built, so the layout is measured in the language and direction of the
    // row under test.
    AccLocaleController::instance()->setLocale(AccLocale(static_cast<AccLocale::Value>(locale)));
    AccJson rows = AccJson::array();
    // The amounts grow from 1,500 to 64,500, and the numbers give each row its own id.
    for (int id = 1; id <= 43; ++id) {
        rows.push_back({{"id", id}, {"invoice_no", "PUR-" + std::to_string(id)}, {"invoice_date", "2025-03-02"},
                        {"status", "posted"}, {"total", 1500 * id}, {"supplier", {{"id", 1}, {"name", "Acme"}}},
                        {"warehouse", {{"id", 1}, {"code", "MAIN"}, {"name", "Main"}}}});
    }
    m_bench->standin().scriptJson("GET", kBase + "purchases", {{"purchases", rows}});
    // Resized before the page is hosted, so that it is laid out at the size to be measured.
    m_bench->window()->resize(1024, 700);
    makePage(kAll);
    QCoreApplication::processEvents();
    AccDataTable *table = m_page->list()->table();
    QCOMPARE(table->rowCount(), 43);
    // The toolbar takes no height of its own, while the search field and the count that belong to
    // it must still be visible.
    QVERIFY(!m_page->list()->frame()->toolbar()->isVisible());
    QVERIFY(m_page->list()->frame()->searchField()->isVisible());
    QVERIFY(m_page->list()->frame()->toolbar()->recordCount()->isVisible());
    // Whole rows: inside the table's viewport and inside the window.
    const QRect window = m_bench->window()->rect();
    // The viewport's rectangle in window coordinates, so that cells can be compared with both.
    const QRect viewport(table->viewport()->mapTo(m_bench->window(), QPoint(0, 0)), table->viewport()->size());
    int whole = 0;
    for (int row = 0; row < table->rowCount(); ++row) {
        // The cell's position counts from the viewport's corner, so it is shifted by that corner.
        // One column is enough, since the row's height is what matters.
        const QRect cell = table->cellRect(row, 1).translated(viewport.topLeft());
        // Contains is true just for a rectangle that lies wholly inside, so a row cut off at the
        // bottom is not counted.
        if (viewport.contains(cell) && window.contains(cell))
            ++whole;
    }
    QVERIFY2(whole >= 8, qPrintable(QString::number(whole)));
    AccLocaleController::instance()->setLocale(AccLocale::en);
}

void TstAccOperationsHistoryPage::pictures_data()
{
    // Supplies the columns locale, shownIn and size that pictures fetches.
    accAddListPictureRows();
}

// This month's purchases with a supplier chosen, and the expenses, as the
// user sees them; also after the language changed while they showed.
void TstAccOperationsHistoryPage::pictures()
{
    ACC_PICTURES_ONLY();
    QFETCH(int, locale);
    QFETCH(int, shownIn);
    QFETCH(QSize, size);
    // The pictures use the demo's documents in place of the scripted ones, so the date fixed by
    // init is let go before the new bench is made.
    AccClock::set({});
    AccLocaleController::instance()->setLocale(AccLocale(static_cast<AccLocale::Value>(shownIn)));
    m_bench = std::make_unique<AccPageBench>(AccServiceBenchOptions{.demo = true}, size);
    accInstallHistoryDemo(m_bench->standin());
    makePage(kAll);
    // Taking the first entry of an empty list is not allowed, hence the check.
    if (!m_page->supplierOptions().isEmpty())
        m_page->chooseSupplier(m_page->supplierOptions().first());
    // If the chosen supplier has no purchases, value(0) gives an empty id and nothing is selected.
    m_page->list()->setSelectedId(m_page->list()->shownIds().value(0));
    // The language changes while the list is showing, so the first picture shows the page after a
    // live switch; the expenses are then loaded in the new language.
    AccLocaleController::instance()->setLocale(AccLocale(static_cast<AccLocale::Value>(locale)));
    QCoreApplication::processEvents();
    const QString tag = QString::fromLatin1(QTest::currentDataTag());
    QVERIFY(m_bench->window()->grab().save(accTestOutputFolder() + QStringLiteral("/history_purchases_%1.png").arg(tag)));
    m_page->tabBar()->setCurrentIndex(1);
    QVERIFY(m_bench->settle());
    QVERIFY(m_bench->window()->grab().save(accTestOutputFolder() + QStringLiteral("/history_expenses_%1.png").arg(tag)));
}

// The class is declared in this source file, so its moc output has to be included after it.
QTEST_MAIN(TstAccOperationsHistoryPage)
#include "tst_acc_operations_history_page.moc"
