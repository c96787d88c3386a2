#include "screens/modules/history/acc_operations_history_page.h"

#include "core/acc_json_coercion.h"
#include "l10n/acc_locale_controller.h"
#include "printing/acc_pdf_tools.h"
#include "printing/acc_preview_job.h"
#include "printing/acc_purchase_printer.h"
#include "screens/modules/cash/acc_voucher_form_page.h"
#include "screens/modules/cash/acc_voucher_form_state.h"
#include "screens/modules/inventory/acc_stock_count_form_page.h"
#include "screens/modules/inventory/acc_stock_count_form_state.h"
#include "screens/modules/production/acc_stock_issue_form_page.h"
#include "screens/modules/production/acc_stock_issue_form_state.h"
#include "screens/modules/production/acc_stock_issue_kind.h"
#include "screens/modules/purchases/acc_purchase_form_page.h"
#include "screens/modules/purchases/acc_purchase_form_state.h"
#include "support/acc_issue_test_helpers.h"
#include "support/acc_page_bench.h"
#include "support/acc_page_test.h"
#include "support/acc_pixels.h"
#include "support/acc_standin.h"
#include "support/acc_standin_history.h"
#include "support/acc_table_clicks.h"
#include "support/acc_test_runner.h"
#include "theme/acc_theme.h"
#include "utils/acc_clock.h"
#include "widgets/acc_busy_button.h"
#include "widgets/acc_data_table.h"
#include "widgets/acc_list_page.h"
#include "widgets/acc_program_look.h"

#include <QDate>
#include <QPointer>
#include <QProgressBar>
#include <QTabBar>
#include <QtTest>

#include <memory>

// Documents opened read-only from the operations history, over the demo's
// documents of this month: one fetch per open, each kind's form, what the
// shell hears, the list as it was after closing, a failed fetch, and that
// nothing is written.
class TstAccOperationsHistoryDetail : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void oneFetchPerOpen();
    void forms_data();
    void forms();
    void closingKeepsTheList();
    void failedFetch();
    void leavingWithADocumentOpen();
    void nothingIsWritten();
    void returnTakesItsShareOfTheDiscount();
    void pictures_data();
    void pictures();

private:
    // Fills m_page. A failed check inside it returns from the helper alone, so the calling test
    // still runs its next line with the failure already recorded.
    void makePage(AccHistoryKind kind);
    // Opens the shown row `index` with a double click and waits for its form.
    QWidget *openRow(int index = 0);

    // Replaced for every test in init, and once more for each picture, so requests and documents
    // of one run do not reach the next.
    std::unique_ptr<AccPageBench> m_bench;
    // A guarded pointer, because one test deletes the page itself and the pointer then turns null.
    QPointer<AccOperationsHistoryPage> m_page;
    // The flags from the page's open callback in the order they came: true for a form that opened,
    // false for one that went. An open followed by a close gives {true, false}.
    QList<bool> m_told;
};

// The kind is a data column of forms, and QtTest carries its columns by metatype.
Q_DECLARE_METATYPE(AccHistoryKind)

void TstAccOperationsHistoryDetail::initTestCase()
{
    accApplyProgramLook(qApp);
}

// The locale controller is shared by the whole process and the test object by all its tests, so
// both are put back to a known state here.
void TstAccOperationsHistoryDetail::init()
{
    AccLocaleController::instance()->setLocale(AccLocale::en);
    // No fixed moment is given: the discount test dates its invoice with QDate::currentDate and
    // expects the page to list it in its default period.
    AccClock::set({});
    m_bench = std::make_unique<AccPageBench>();
    // The documents go in before a page is hosted, because the page loads its list as soon as it
    // starts.
    accInstallHistoryDemo(m_bench->standin());
    m_told.clear();
}

void TstAccOperationsHistoryDetail::cleanup()
{
    if (m_bench) {
        // An answer still held back would keep its request pending, so these are released before
        // waiting for the bench to settle.
        m_bench->standin().releaseHeld();
        QVERIFY(m_bench->settle());
    }
    m_bench.reset();
    AccLocaleController::instance()->setLocale(AccLocale::en);
}

// The page on the tab of `kind`, loaded.
void TstAccOperationsHistoryDetail::makePage(AccHistoryKind kind)
{
    // The page gets the full list of kinds, so a kind's position in accHistoryKinds() is also its
    // tab index. The first load is awaited before the tab changes, which keeps the two loads
    // apart.
    m_page = m_bench->host(new AccOperationsHistoryPage(
        AccRepositories::load(m_bench->api()), QStringLiteral("Diwan"), accHistoryKinds(),
        AccFormOpenCallback([this](bool open, const QString &) { m_told.append(open); })));
    QVERIFY2(m_bench->settle(), "the first load did not end");
    m_page->tabBar()->setCurrentIndex(int(accHistoryKinds().indexOf(kind)));
    QVERIFY2(m_bench->settle(), "the kind's load did not end");
    // The tests open a row by index, so a kind without documents stops here and not at a row
    // access later.
    QVERIFY(!m_page->shownRows().isEmpty());
}

// The form appears after the double click returns, as soon as the document is there, so the open
// state is polled. A null result means that no form came in time; callers check for it and then
// settle the bench before they read the form.
QWidget *TstAccOperationsHistoryDetail::openRow(int index)
{
    accDoubleClickTableRow(m_page->list()->table(), index);
    if (!accWaitUntil([this] { return m_page->isFormOpen(); }))
        return nullptr;
    return m_page->form();
}

// Two double clicks in quick succession fetch the document once.
void TstAccOperationsHistoryDetail::oneFetchPerOpen()
{
    makePage(AccHistoryKind::purchases);
    const AccHistoryRow row = m_page->shownRows().first();
    const QByteArray path = "/api/v1/accounting/purchases/" + QByteArray::number(row.id);
    // The answer wraps the row's own record. The fetch has to be still under way for the next
    // checks and for the second double click to prove anything.
    m_bench->standin().script("GET", path, AccStandinReply::json(200, {{"purchase", row.raw}}, 200));
    accDoubleClickTableRow(m_page->list()->table(), 0);
    // There is no wait between the click and these checks: the page must already count as opening,
    // with its bar shown and its tabs locked, before the answer arrives.
    QVERIFY(m_page->isOpeningDetail());
    QVERIFY(m_page->openingBar()->isVisibleTo(m_page));
    QVERIFY(!m_page->tabBar()->isEnabled());
    // This lands while the first fetch is running and must be dropped, without a second request
    // and without a second true to the shell.
    accDoubleClickTableRow(m_page->list()->table(), 0);
    QVERIFY(accWaitUntil([this] { return m_page->isFormOpen(); }));
    QVERIFY(m_bench->settle());
    // Counted after settling, so that a second fetch started late would be seen too.
    QCOMPARE(m_bench->standin().requestsTo(path), 1);
    QCOMPARE(m_told, QList<bool>{true});
    QVERIFY(!m_page->isOpeningDetail());
    QCOMPARE(m_page->detailId(), row.id);
}

void TstAccOperationsHistoryDetail::forms_data()
{
    QTest::addColumn<AccHistoryKind>("kind");
    QTest::addColumn<QByteArray>("fetch"); // the path of the fetch; empty: none
    using K = AccHistoryKind;
    QTest::newRow("purchase") << K::purchases << QByteArray("purchases/");
    // A return has no document of its own here: it is fetched as the invoice it belongs to, by the
    // invoice's id.
    QTest::newRow("purchase return") << K::purchaseReturns << QByteArray("purchases/");
    QTest::newRow("stock count") << K::stockCounts << QByteArray("stock-counts/");
    QTest::newRow("manufacturing issue") << K::manufacturing << QByteArray("manufacturing-issues/");
    QTest::newRow("waste issue") << K::waste << QByteArray("waste-issues/");
    // Expenses and receipts open from the record the list already holds, so no fetch by id is
    // expected.
    QTest::newRow("expense") << K::expenses << QByteArray();
    QTest::newRow("receipt") << K::receipts << QByteArray();
}

// Each kind opens its module's form, view-only, with the document shown.
void TstAccOperationsHistoryDetail::forms()
{
    QFETCH(AccHistoryKind, kind);
    QFETCH(QByteArray, fetch);
    makePage(kind);
    // A return in part, whose view leaves the lines not returned out.
    int index = 0;
    // For other kinds the first condition fails at once and the index stays 0. For returns the
    // search stops at the last row even without a match: with three rows and none partly returned,
    // the index ends at 2.
    while (kind == AccHistoryKind::purchaseReturns && index + 1 < m_page->shownRows().size()
           && m_page->shownRows().at(index).status != u"partially_reversed")
        ++index;
    const AccHistoryRow row = m_page->shownRows().at(index);
    // Drops the requests of the list loads, so that the counts below cover the opening alone.
    m_bench->standin().clearRequests();
    QWidget *form = openRow(index);
    QVERIFY(form);
    QVERIFY(m_bench->settle());
    QCOMPARE(m_page->detailKind(), std::optional<AccHistoryKind>(kind));
    const QByteArray base = "/api/v1/accounting/";
    if (fetch.isEmpty()) {
        // The form may send requests of its own, so the check is not for silence but for the
        // absence of the document's id after a slash in each path.
        for (const AccRecordedRequest &request : m_bench->standin().requests())
            QVERIFY2(!request.path.contains("/" + QByteArray::number(row.id)), request.target.constData());
        QCOMPARE(m_page->detailRecord(), row.raw);
    } else {
        QCOMPARE(m_bench->standin().requestsTo(base + fetch + QByteArray::number(row.id)), 1);
    }
    switch (kind) {
    case AccHistoryKind::purchases:
    case AccHistoryKind::purchaseReturns: {
        // The cast gives null for a form of another class, so the check after it also proves that
        // the right module's form opened.
        auto *purchase = qobject_cast<AccPurchaseFormPage *>(form);
        QVERIFY(purchase);
        QVERIFY(purchase->state()->viewOnly());
        const bool returned = kind == AccHistoryKind::purchaseReturns;
        // Both marks of a return are compared with the flag, so a plain purchase fails if it shows
        // the return view or a RET- number.
        QCOMPARE(purchase->state()->returnView(), returned);
        QCOMPARE(purchase->state()->documentNo().startsWith(u"RET-"), returned);
        // The raw record holds all lines of the invoice. A return of one line out of three must
        // show fewer than three, which is why a partly returned row was looked for above.
        const int lines = int(mapList(row.raw, "lines").size());
        if (returned)
            QVERIFY(purchase->state()->lines().size() < lines); // only the returned lines
        else
            QCOMPARE(int(purchase->state()->lines().size()), lines);
        break;
    }
    case AccHistoryKind::stockCounts: {
        auto *count = qobject_cast<AccStockCountFormPage *>(form);
        QVERIFY(count);
        QVERIFY(count->state()->viewOnly());
        QCOMPARE(count->state()->countId(), std::optional<qint64>(row.id));
        // The button may be absent or merely hidden; both satisfy a view-only count.
        QVERIFY(!count->shortageButton() || !count->shortageButton()->isVisibleTo(count));
        break;
    }
    case AccHistoryKind::manufacturing: {
        auto *issue = qobject_cast<AccStockIssueFormPage *>(form);
        QVERIFY(issue);
        // Manufacturing and waste share one form class, so the kind in its state is what tells
        // them apart.
        QCOMPARE(issue->state()->kind().kind, AccStockIssueKind::manufacturing);
        QVERIFY(issue->state()->viewOnly());
        QVERIFY(issue->actionButton(QStringLiteral("print")));
        break;
    }
    case AccHistoryKind::waste: {
        auto *issue = qobject_cast<AccStockIssueFormPage *>(form);
        QVERIFY(issue);
        QCOMPARE(issue->state()->kind().kind, AccStockIssueKind::waste);
        QVERIFY(issue->state()->viewOnly());
        QVERIFY(issue->actionButton(QStringLiteral("print")));
        break;
    }
    case AccHistoryKind::expenses:
    case AccHistoryKind::receipts: {
        auto *voucher = qobject_cast<AccVoucherFormPage *>(form);
        QVERIFY(voucher);
        QCOMPARE(voucher->kind(), kind == AccHistoryKind::expenses ? AccVoucherKind::expense : AccVoucherKind::receipt);
        // The state is tested for null before it is asked for its mode.
        QVERIFY(voucher->state() && voucher->state()->viewOnly());
        break;
    }
    }
    QCOMPARE(m_told, QList<bool>{true});
}

// Closing shows the list as it was, without a request; Enter opens the same
// document again.
void TstAccOperationsHistoryDetail::closingKeepsTheList()
{
    makePage(AccHistoryKind::waste);
    const QStringList ids = m_page->list()->shownIds();
    // The second row is used because a list that fell back to its first row or to no selection
    // after closing would then be noticed. With fewer than two rows this is empty and the wait for
    // the form fails.
    const QString second = ids.value(1);
    m_page->list()->setSelectedId(second);
    QTest::keyClick(m_page->list()->table(), Qt::Key_Return);
    QVERIFY(accWaitUntil([this] { return m_page->isFormOpen(); }));
    QCOMPARE(QString::number(m_page->detailId()), second);
    QVERIFY(m_bench->settle());
    // Cleared once the opening has settled, so the count of 0 below speaks for the closing alone.
    m_bench->standin().clearRequests();
    auto *form = qobject_cast<AccStockIssueFormPage *>(m_page->form());
    QVERIFY(form);
    form->backButton()->click();
    QVERIFY(accWaitUntil([this] { return !m_page->isFormOpen(); }));
    QVERIFY(m_bench->settle());
    QCOMPARE(m_bench->standin().count(), 0);
    QCOMPARE(m_told, (QList<bool>{true, false}));
    QCOMPARE(m_page->list()->shownIds(), ids);
    QCOMPARE(m_page->list()->selectedId(), second);
    QCOMPARE(m_page->detailKind(), std::nullopt);
    m_page->list()->table()->setFocus();
    QTest::keyClick(m_page->list()->table(), Qt::Key_Return);
    QVERIFY(accWaitUntil([this] { return m_page->isFormOpen(); }));
    QCOMPARE(QString::number(m_page->detailId()), second);

    // Enter without a selection opens nothing.
    QVERIFY(m_bench->settle());
    qobject_cast<AccStockIssueFormPage *>(m_page->form())->backButton()->click();
    QVERIFY(accWaitUntil([this] { return !m_page->isFormOpen(); }));
    // An empty id stands for no selection.
    m_page->list()->setSelectedId(QString());
    m_bench->standin().clearRequests();
    QTest::keyClick(m_page->list()->table(), Qt::Key_Return);
    QVERIFY(m_bench->settle());
    QVERIFY(!m_page->isFormOpen());
    QCOMPARE(m_bench->standin().count(), 0);
}

// A failed fetch shows its text and opens nothing; the shell hears nothing.
void TstAccOperationsHistoryDetail::failedFetch()
{
    makePage(AccHistoryKind::stockCounts);
    const AccHistoryRow row = m_page->shownRows().first();
    m_bench->standin().script("GET", "/api/v1/accounting/stock-counts/" + QByteArray::number(row.id),
                              AccStandinReply::message(500, QStringLiteral("Count store is down")));
    // openRow is not used, because it would wait for a form that must not come.
    accDoubleClickTableRow(m_page->list()->table(), 0);
    QVERIFY(m_bench->settle());
    QVERIFY(accWaitUntil([this] { return !m_page->isOpeningDetail(); }));
    QVERIFY2(accSnackText(*m_bench).contains(u"Count store is down"), qPrintable(accSnackText(*m_bench)));
    QVERIFY(!m_page->isFormOpen());
    // The shell hears of forms that opened, not of attempts, so a failed fetch leaves this empty.
    QCOMPARE(m_told, QList<bool>());
    QVERIFY(m_page->tabBar()->isEnabled());
    QVERIFY(!m_page->openingBar()->isVisibleTo(m_page));

    // A row without an id does not open.
    AccHistoryRow none = row;
    // The copy keeps everything but the id, so the id alone decides. Zero counts as no id, and
    // openDetail has to return before it asks for anything.
    none.id = 0;
    m_bench->standin().clearRequests();
    m_page->openDetail(none);
    QVERIFY(!m_page->isOpeningDetail());
    QCOMPARE(m_bench->standin().count(), 0);
}

// The page going with a document open tells the shell false once.
void TstAccOperationsHistoryDetail::leavingWithADocumentOpen()
{
    makePage(AccHistoryKind::expenses);
    QVERIFY(openRow());
    QVERIFY(m_bench->settle());
    // The document is not closed first, so the false checked below has to come from the page's own
    // end.
    delete m_page.data();
    QVERIFY(m_bench->settle());
    QCOMPARE(m_told, (QList<bool>{true, false}));
}

// Opening and closing every kind sends nothing but reads.
void TstAccOperationsHistoryDetail::nothingIsWritten()
{
    makePage(AccHistoryKind::purchases);
    m_bench->standin().clearRequests();
    for (const AccHistoryKind kind : accHistoryKinds()) {
        m_page->tabBar()->setCurrentIndex(int(accHistoryKinds().indexOf(kind)));
        QVERIFY(m_bench->settle());
        QVERIFY(!m_page->shownRows().isEmpty());
        m_page->openDetail(m_page->shownRows().first());
        QVERIFY(accWaitUntil([this] { return m_page->isFormOpen(); }));
        QVERIFY(m_bench->settle());
        // Closing takes effect at once: the next check runs without a wait.
        m_page->closeDetail();
        QVERIFY(!m_page->isFormOpen());
    }
    QVERIFY(m_bench->settle());
    // The loop over the requests would also pass on an empty record, so a minimum count is
    // required first.
    QVERIFY(m_bench->standin().count() > 7);
    for (const AccRecordedRequest &request : m_bench->standin().requests())
        QCOMPARE(request.verb, QByteArray("GET"));
}

void TstAccOperationsHistoryDetail::pictures_data()
{
    // Supplies the columns locale, shownIn and size that pictures fetches.
    accAddListPictureRows();
}

// A purchase return, a manufacturing issue and an expense shown from the
// history, as the user sees them.
void TstAccOperationsHistoryDetail::pictures()
{
    ACC_PICTURES_ONLY();
    QFETCH(int, locale);
    QFETCH(int, shownIn);
    QFETCH(QSize, size);
    const QString tag = QString::fromLatin1(QTest::currentDataTag());
    const QList<QPair<AccHistoryKind, QString>> kinds{{AccHistoryKind::purchaseReturns, QStringLiteral("return")},
                                                      {AccHistoryKind::manufacturing, QStringLiteral("manufacturing")},
                                                      {AccHistoryKind::expenses, QStringLiteral("expense")}};
    for (const auto &[kind, name] : kinds) {
        // The form is opened in one language and switched to the other afterwards, so the picture
        // also shows whether an open form follows the change.
        AccLocaleController::instance()->setLocale(AccLocale(static_cast<AccLocale::Value>(shownIn)));
        m_bench = std::make_unique<AccPageBench>(AccServiceBenchOptions{.demo = true}, size);
        accInstallHistoryDemo(m_bench->standin());
        makePage(kind);
        QVERIFY(openRow());
        QVERIFY(m_bench->settle());
        AccLocaleController::instance()->setLocale(AccLocale(static_cast<AccLocale::Value>(locale)));
        // Lets pending layout and repaint events run before the window is grabbed.
        QCoreApplication::processEvents();
        QVERIFY(m_bench->window()->grab().save(accTestOutputFolder()
                                               + QStringLiteral("/history_detail_%1_%2.png").arg(name, tag)));
    }
}

// A return of 15,000 from an invoice of 96,500 with 2,500 off carries
// 2,500 × 15,000 ÷ 96,500 = 388.60 of the discount: the list, the read-only
// form and the print all give 388.60 off and 14,611.40.
void TstAccOperationsHistoryDetail::returnTakesItsShareOfTheDiscount()
{
    AccJson source;
    // There is no break, so the last match is kept. Two lines are required because both are
    // overwritten below.
    for (const AccJson &row : m_bench->standin().collection("purchases").rows()) {
        if (asString(row, "status").value_or(QString()) == u"partially_reversed" && mapList(row, "lines").size() >= 2)
            source = row;
    }
    QVERIFY(source.is_object());
    // The copy must not carry the id of the document it came from; the new id is read from what
    // insert returns.
    source.erase("id");
    source["invoice_no"] = "PUR-SHARE";
    source["invoice_date"] = QDate::currentDate().toString(Qt::ISODate).toStdString();
    source["currency_code"] = "IQD";
    source["exchange_rate"] = 1;
    source["subtotal"] = 96500;
    source["discount"] = 2500;
    source["total"] = 94000;
    // Without a stored total, the return's amount has to be worked out from the lines and the
    // discount.
    source.erase("returned_total");
    AccJson &lines = source["lines"];
    lines[0]["qty"] = 10;
    lines[0]["unit_cost"] = 1500;
    lines[0]["line_total"] = 15000;
    lines[0]["reversed_qty"] = 10;
    // The line that stays brings the invoice to 15,000 + 81,500 = 96,500 and has nothing returned,
    // so the return view must leave it out.
    lines[1]["qty"] = 1;
    lines[1]["unit_cost"] = 81500;
    lines[1]["line_total"] = 81500;
    lines[1]["reversed_qty"] = 0;
    // Further demo lines would break the sum. With exactly two lines the range is empty and
    // nothing is erased.
    lines.erase(lines.begin() + 2, lines.end());
    // The source is moved from here, so the reference to its lines must not be used any more. The
    // insert also has to come before makePage, which loads the list.
    const qint64 id = asInt(m_bench->standin().collection("purchases").insert(std::move(source)), "id").value_or(0);

    makePage(AccHistoryKind::purchaseReturns);
    int index = 0;
    while (index < m_page->shownRows().size() && m_page->shownRows().at(index).id != id)
        ++index;
    QVERIFY(index < m_page->shownRows().size());
    QVERIFY2(m_page->shownRows().at(index).amountText.contains(u"14,611.4"),
             qPrintable(m_page->shownRows().at(index).amountText));

    auto *purchase = qobject_cast<AccPurchaseFormPage *>(openRow(index));
    QVERIFY(purchase);
    QVERIFY(m_bench->settle());
    const AccPurchaseFormState *state = purchase->state();
    QCOMPARE(state->subtotal(), 15000.0);
    // The exact share is 388.601…, and QCOMPARE's tolerance for doubles is far smaller than that
    // difference, so the state has to round to two decimals: 15,000 − 388.60 = 14,611.40.
    QCOMPARE(state->discountValueIqd(), 388.6);
    QCOMPARE(state->grandTotal(), 14611.4);
    QCOMPARE(state->discountValueText(), QStringLiteral("388.6"));

    QVERIFY(m_page->detailRecord().is_object());
    const AccJsonObject &record = m_page->detailRecord().get_ref<const AccJsonObject &>();
    AccPurchaseReturn returned{QStringLiteral("2025-03-05"), {}, std::nullopt};
    for (const AccJsonObject &line : mapList(record, "lines")) {
        // Takes the first line with its quantity of 10 and skips the second, whose returned
        // quantity is 0.
        if (const double qty = asDouble(line, "reversed_qty").value_or(0); qty > 0)
            returned.lines.append({line, qty});
    }
    // The printer gets the whole invoice beside the returned lines, because the share of the
    // discount depends on the invoice's subtotal.
    const AccPreviewJob job = AccPurchasePrinter::returnJob(AccLocale::en, QStringLiteral("Sara"), record,
                                                            QStringLiteral("Diwan"), returned);
    // The figures are read back from the written PDF, where they carry two decimals, unlike the
    // form's 388.6.
    const QString words = accPdfWords(accPdfWriteOutput(QStringLiteral("history-return-share.pdf"), job.pdf()));
    QVERIFY2(words.contains(u"388.60") && words.contains(u"14,611.40"), qPrintable(words));
}

// The class is declared in this source file, so its moc output has to be included after it.
QTEST_MAIN(TstAccOperationsHistoryDetail)
#include "tst_acc_operations_history_detail.moc"
