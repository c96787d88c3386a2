#include "screens/modules/inventory/acc_transfer_form_page.h"

#include "core/acc_json_coercion.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "screens/shared/acc_transfer_add_line_dialog.h"
#include "support/acc_form_test_bench.h"
#include "support/acc_pixels.h"
#include "support/acc_service_bench.h"
#include "support/acc_table_clicks.h"
#include "theme/acc_theme.h"
#include "utils/acc_clock.h"
#include "widgets/acc_busy_button.h"
#include "widgets/acc_confirm.h"
#include "widgets/acc_data_table.h"
#include "widgets/acc_date_field.h"
#include "widgets/acc_dialog_shell.h"
#include "widgets/acc_elided_label.h"
#include "widgets/acc_empty_state.h"
#include "widgets/acc_lookup_field.h"
#include "widgets/acc_lookup_resolvers.h"
#include "widgets/acc_snack_bar.h"
#include "widgets/acc_table_picker_dialog.h"
#include "widgets/acc_value_box.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

using Text = AccTransferFormState::Text;

// The transfer form against the demo service: set-up, the two warehouses,
// the stock of the source and its test, saving and leaving, the lines block
// with its search, keys and line dialog, view-only, and pictures.
class TestAccTransferFormPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs initTestCase and cleanupTestCase once for the class, and init and cleanup
    // around every test, once per row where there is a table. A slot ending in _data is no test
    // itself: it fills the rows that its namesake reads with QFETCH.
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void setupNeedsTwoWarehousesAndAnItem();
    void warehouseChoices();
    void stockTest_data();
    void stockTest();
    void sourceChangeKeepsTheLines();
    void onlyTheCurrentSourceStockApplies();
    void failedStockShowsItsTextWithARetry();
    void saveBodies();
    void dateIsCheckedAndNormalised_data();
    void dateIsCheckedAndNormalised();
    void back_data();
    void back();
    void savingRestsTheLines();
    void postedTransferIsViewOnly();
    void duplicatesChangeNothing();
    void searchAndKeys();
    void notesLeaveTheLinesAlone();
    void deleteAsksThenHighlightsTheNextLine();
    void lineDialogAddsThroughTheForm();
    void pictures_data();
    void pictures();

private:
    // The pointer is borrowed from m_page and dies with the next open() or with cleanup(). Null
    // means the window or the loading timed out, so callers check it before they go on.
    AccTransferFormPage *open(std::optional<qint64> transferId = std::nullopt, QSize size = {1100, 700});
    // Both warehouses chosen by code, the stock of the source loaded.
    void chooseWarehouses(const char *from, const char *to);
    // Puts the line in through the state, past the dialog. Call it after chooseWarehouses() when
    // the test is about stock, because the available quantity is read at this moment.
    void addLine(qint64 itemId, const char *sku, const char *name, double qty);
    // Gives the address of an element in the state's own list, so it must not be kept beyond the
    // page.
    const AccJsonObject *warehouse(const char *code) const;
    QString snackText() const;
    QList<AccRecordedRequest> requestsTo(const QByteArray &verb, const QByteArray &path) const;

    // Members are destroyed in reverse order, so a page still open at the end goes before the
    // repositories it was built on, and those go before the bench.
    std::unique_ptr<AccServiceBench> m_bench;
    std::optional<AccRepositories> m_repositories;
    std::unique_ptr<AccTransferFormPage> m_page;
    // Holds "saved" and "close" in the order the page's callbacks ran.
    QStringList m_calls;
};

namespace {

// A create goes to this path; an update goes to the same path with the id added, as in "/1".
const QByteArray kTransfers = "/api/v1/accounting/transfers";

// Builds an inventory reply: {{1, 10}} becomes {"stock":[{"item_id":1,"qty":10.0}]}. To say that a
// warehouse does not stock an item, leave the item out; the form then counts it as 0.
AccJson stockAnswer(std::initializer_list<std::pair<qint64, double>> rows)
{
    // Starting from an explicit array keeps "stock" a list even when no rows are given.
    AccJson stock = AccJson::array();
    for (const auto &[item, qty] : rows)
        stock.push_back({{"item_id", item}, {"qty", qty}});
    return {{"stock", stock}};
}

} // namespace

void TestAccTransferFormPage::initTestCase()
{
    accStartFormBench(m_bench, m_repositories);
}

void TestAccTransferFormPage::init()
{
    // The new form takes its number and its date from this moment: 5 March 2025, 14:20:00 gives
    // TRF-2025-0305-142000 and 2025-03-05. Changing it means changing those expected texts too.
    accBeginFormTest(*m_bench, QDateTime(QDate(2025, 3, 5), QTime(14, 20, 0)));
    // One test object serves every test, so entries left by the last one would upset the checks
    // that count the callbacks.
    m_calls.clear();
}

void TestAccTransferFormPage::cleanup()
{
    // The order matters. Dialogs are closed while the page still exists, replies still held are
    // let go so that no request is left waiting, and the page is destroyed only once the bench has
    // settled, so no late reply comes for a page that is gone.
    QVERIFY(accCloseFormDialogs(m_page.get()));
    m_bench->standin().releaseHeld();
    QVERIFY(m_bench->settle(10000));
    m_page.reset();
    accEndFormTest();
}

void TestAccTransferFormPage::cleanupTestCase()
{
    accStopFormBench(m_bench, m_repositories);
}

AccTransferFormPage *TestAccTransferFormPage::open(std::optional<qint64> transferId, QSize size)
{
    AccTransferFormState::Options options;
    options.transferId = transferId;
    // The callbacks only note that they were called. Nothing closes the page, so a test can still
    // inspect it after the form has asked to be left.
    options.onSaved = [this] { m_calls << QStringLiteral("saved"); };
    options.onClose = [this] { m_calls << QStringLiteral("close"); };
    // The new page is built first and the assignment then destroys the old one. A test that opens
    // twice must therefore fetch its page and state pointers again.
    m_page = std::make_unique<AccTransferFormPage>(*m_repositories, std::move(options));
    m_page->resize(size);
    m_page->show();
    // The page has to be really on screen: isVisible() is false for a child of a hidden window,
    // and the key tests need the focus.
    if (!QTest::qWaitForWindowExposed(m_page.get()))
        return nullptr;
    AccTransferFormState *state = m_page->state();
    // Waits for the stock as well as for the form's own data, so that a stored transfer, which
    // comes with its source, is ready for use too.
    if (!accWaitUntil([state] { return !state->loading() && !state->stockLoading(); }))
        return nullptr;
    // Lets updates still queued after the last state change reach the widgets before the caller
    // looks at them.
    QCoreApplication::processEvents();
    return m_page.get();
}

const AccJsonObject *TestAccTransferFormPage::warehouse(const char *code) const
{
    // Searches by code, so tests need not know ids. An unknown code gives null, and
    // setToWarehouse() takes null as no destination, so a misspelt code shows up only in later
    // checks.
    for (const AccJsonObject &row : m_page->state()->warehouses()) {
        if (asString(row, "code") == QLatin1String(code))
            return &row;
    }
    return nullptr;
}

void TestAccTransferFormPage::chooseWarehouses(const char *from, const char *to)
{
    AccTransferFormState *state = m_page->state();
    // The source goes first. A destination equal to the present source is refused, so with MAIN as
    // the source, asking for MAIN as the destination before moving the source would lose that
    // choice.
    state->setFromWarehouse(warehouse(from));
    state->setToWarehouse(warehouse(to));
    // Choosing a source starts a stock request, and lines added before it ends would carry no
    // available quantity. A failed check in this helper marks the test as failed but by default
    // returns only from the helper.
    QVERIFY(accWaitUntil([state] { return !state->stockLoading(); }));
}

void TestAccTransferFormPage::addLine(qint64 itemId, const char *sku, const char *name, double qty)
{
    AccTransferFormState *state = m_page->state();
    // Without usable stock the quantity stays unset, which is not the same as 0: unset means not
    // tested, 0 means the source has none. With stock for item 1 only, item 6 gets 0.
    const std::optional<double> available =
        state->stockCheckActive() ? std::optional<double>(state->availableQtyByItemId().value(itemId, 0)) : std::nullopt;
    // The last two arguments name the line being edited and its index; leaving both empty makes
    // this an addition.
    QVERIFY(state->applyLineFromDialog(AccStockLineDraft(itemId, QString::fromUtf8(sku), QString::fromUtf8(name), qty,
                                                            available),
                                       std::nullopt, std::nullopt));
}

QString TestAccTransferFormPage::snackText() const
{
    const AccSnackBar *bar = AccSnackBar::current(m_page.get());
    // No bar reads as an empty text, so a comparison with an expected message fails cleanly
    // instead of following a null pointer.
    return bar ? bar->text() : QString();
}

QList<AccRecordedRequest> TestAccTransferFormPage::requestsTo(const QByteArray &verb, const QByteArray &path) const
{
    // Looks through all requests recorded since the last clearRequests(). The path must match as a
    // whole, so an update sent to kTransfers + "/1" is not found under kTransfers.
    QList<AccRecordedRequest> found;
    for (const AccRecordedRequest &request : m_bench->standin().requests()) {
        if (request.verb == verb && request.path == path)
            found << request;
    }
    return found;
}

// One warehouse gives "transfers.noSetup" with a retry; two and an item give
// an empty editor numbered by the clock.
void TestAccTransferFormPage::setupNeedsTwoWarehousesAndAnItem()
{
    AccStandin &standin = m_bench->standin();
    // Only the warehouses are cut down to one; the items still come from the demo data, so the
    // missing second warehouse alone causes the set-up message.
    standin.scriptJson("GET", "/api/v1/accounting/warehouses",
                       {{"warehouses", {{{"id", 1}, {"code", "MAIN"}, {"name", "Main store"}}}}});
    // Empties the record so that the list compared below holds just what opening the page asks
    // for.
    standin.clearRequests();
    AccTransferFormPage *page = open();
    QVERIFY(page);
    QCOMPARE(page->state()->loadError(), accT(QStringLiteral("transfers.noSetup")));
    QVERIFY(page->errorState()->isVisible());
    QVERIFY(!page->saveButton()->isVisible());
    QVERIFY(!page->addItemButton()->isVisible());
    QStringList targets;
    for (const AccRecordedRequest &request : standin.requests())
        targets << QString::fromUtf8(request.target);
    // The whole list is compared, so order counts and an extra request fails the test. No stock is
    // asked for, since no source has been chosen.
    QCOMPARE(targets, (QStringList{QStringLiteral("/api/v1/accounting/warehouses"),
                                   QStringLiteral("/api/v1/accounting/items?page=1&per_page=200")}));

    // With the script gone the demo service answers again, so the same page can recover through
    // its retry button without being opened anew.
    standin.clearScripts();
    QPushButton *retry = page->errorState()->findChild<QPushButton *>();
    QVERIFY(retry);
    QTest::mouseClick(retry, Qt::LeftButton);
    QVERIFY(accWaitUntil([page] { return !page->state()->loading(); }));
    QVERIFY(!page->state()->loadError());
    QVERIFY(page->content()->isVisible());
    QCOMPARE(page->referenceBox()->label()->text(), QStringLiteral("TRF-2025-0305-142000"));
    QCOMPARE(page->dateField()->edit()->text(), QStringLiteral("2025-03-05"));
    QVERIFY(page->state()->lines().isEmpty());
    // With no lines the box takes the place of the search field, which would have nothing to
    // search.
    QVERIFY(page->noLinesBox()->isVisible());
    QVERIFY(!page->lineSearchEdit()->isVisible());
    QVERIFY(page->saveButton()->isVisible());
}

// A destination equal to the source is refused and the field shows the old
// one; a source equal to the destination drops the destination silently.
void TestAccTransferFormPage::warehouseChoices()
{
    AccTransferFormPage *page = open();
    QVERIFY(page);
    AccTransferFormState *state = page->state();
    chooseWarehouses("MAIN", "KITCHEN");

    // The source chosen in the destination's table: refused, the field keeps
    // the destination.
    QTest::mouseClick(page->toField()->tableButton(), Qt::LeftButton);
    // The picker opens some time after the click, so it is looked for again on each turn of the
    // wait and must also be visible before it is used.
    AccTablePickerView *picker = nullptr;
    QVERIFY(accWaitUntil([&] {
        picker = page->findChild<AccTablePickerView *>();
        return picker && picker->isVisible();
    }));
    // Filtering down to one row makes row 0 certain to be MAIN; without it the double click could
    // choose another warehouse.
    picker->searchField()->setText(QStringLiteral("MAIN"));
    QVERIFY(accWaitUntil([picker] { return picker->table()->rowCount() == 1; }));
    accDoubleClickTableRow(picker->table(), 0);
    // Waits until the field is done with the picker, by which time the choice has been tested and
    // refused.
    QVERIFY(accWaitUntil([page] { return !page->toField()->isPicking(); }));
    QCOMPARE(snackText(), accT(QStringLiteral("transfers.sameWarehouse")));
    QCOMPARE(asString(*state->toWarehouse(), "code"), QStringLiteral("KITCHEN"));
    // The state kept its destination, but that does not prove the field did: it has to show the
    // old name again and not the one just picked.
    QCOMPARE(page->toField()->lineEdit()->text(), accWarehouseNameDisplay(*warehouse("KITCHEN"), AccLocale::en));

    // The source becomes the destination: the destination goes, no message.
    showAccSnackBar(page, QStringLiteral("-"));
    state->setFromWarehouse(warehouse("KITCHEN"));
    QVERIFY(!state->toWarehouse());
    // The bar was given a marker text before the change. Finding the marker still there proves
    // that dropping the destination put up no message of its own.
    QCOMPARE(snackText(), QStringLiteral("-"));
    QVERIFY(page->toField()->lineEdit()->text().isEmpty());
}

void TestAccTransferFormPage::stockTest_data()
{
    QTest::addColumn<double>("qty");
    QTest::addColumn<bool>("exceeds");
    // The limit itself still passes: 10 + 0.0001 is 10.0001, while 10.0002 is over the stock by
    // twice the tolerance.
    QTest::newRow("10.0001 of 10 passes") << 10.0001 << false;
    QTest::newRow("10.0002 of 10 exceeds") << 10.0002 << true;
    // Any real quantity is too much here: 0.5 against a stock of 0.
    QTest::newRow("an unstocked item exceeds") << 0.5 << true;
}

// The tolerance of 0.0001; an item the source does not stock has 0.
void TestAccTransferFormPage::stockTest()
{
    QFETCH(double, qty);
    QFETCH(bool, exceeds);
    // Scripted before the page opens, because the request goes out as soon as MAIN, whose id is 1,
    // becomes the source.
    m_bench->standin().scriptJson("GET", "/api/v1/accounting/inventory?warehouse_id=1", stockAnswer({{1, 10}}));
    AccTransferFormPage *page = open();
    QVERIFY(page);
    chooseWarehouses("MAIN", "KITCHEN");
    // The row's tag decides which item is used, so the tag must go on starting with these words.
    // Item 6 is not in the scripted stock, and addLine() gives it 0.
    const bool unstocked = QByteArray(QTest::currentDataTag()).startsWith("an unstocked");
    addLine(unstocked ? 6 : 1, unstocked ? "SUG-01" : "RICE-01", "x", qty);
    AccTransferFormState *state = page->state();
    QCOMPARE(state->hasStockWarnings(), exceeds);
    m_bench->standin().clearRequests();
    const bool saved = accRunTask(page->trigger(QStringLiteral("save")));
    QCOMPARE(saved, !exceeds);
    // The refusal comes before anything is sent, so an exceeding line leaves no POST in the
    // record.
    QCOMPARE(requestsTo("POST", kTransfers).size(), exceeds ? 0 : 1);
    if (exceeds)
        QCOMPARE(snackText(), accT(QStringLiteral("transfers.qtyExceedsAvailable")));
}

// A new source keeps every line, sets what it holds of each (0 when
// unstocked), clears the highlight and shows the warning, red row, banner
// and Note column.
void TestAccTransferFormPage::sourceChangeKeepsTheLines()
{
    AccTransferFormPage *page = open();
    QVERIFY(page);
    AccTransferFormState *state = page->state();
    chooseWarehouses("MAIN", "BAR");
    addLine(1, "RICE-01", "Basmati rice", 10);
    addLine(4, "TOM-01", "Tomatoes", 3);
    addLine(5, "FLR-01", "Flour", 20);
    state->setSelectedLineIndex(1);
    QVERIFY(!page->stockWarningBanner()->isVisible());
    QCOMPARE(page->linesTable()->columnCount(), 6);

    // Rice needs 10 of 12.5 and tomatoes 3 of 14, so both fit; flour needs 20 and is not listed,
    // so it alone exceeds. Item 2 is in the reply but on no line and must have no effect.
    m_bench->standin().scriptJson("GET", "/api/v1/accounting/inventory?warehouse_id=2",
                                  stockAnswer({{1, 12.5}, {4, 14}, {2, 6}}));
    state->setFromWarehouse(warehouse("KITCHEN"));
    // Checked before the new stock is awaited: the highlight goes with the change of source
    // itself.
    QVERIFY(!state->selectedLineIndex());
    QVERIFY(accWaitUntil([state] { return state->stockCheckActive(); }));
    QCoreApplication::processEvents();
    QCOMPARE(state->lines().size(), 3);
    // The kitchen holds 12.5 rice, 14 tomatoes and no flour.
    QCOMPARE(state->lines().at(0).availableQty(), std::optional<double>(12.5));
    QCOMPARE(state->lines().at(1).availableQty(), std::optional<double>(14));
    QCOMPARE(state->lines().at(2).availableQty(), std::optional<double>(0));
    // The quantity is kept as entered, not cut down to the stock; the user decides what to do
    // about the warning.
    QCOMPARE(state->lines().at(2).qty(), 20.0);
    QCOMPARE(snackText(), accT(QStringLiteral("transfers.stockWarningOnWarehouseChange")));
    QVERIFY(page->stockWarningBanner()->isVisible());
    AccDataTable *table = page->linesTable();
    // The Note column goes in at index 5, before the actions, which stay last. Code that needs the
    // actions must therefore count back from columnCount() and not use a fixed index.
    QCOMPARE(table->columnCount(), 7);
    QCOMPARE(table->headerText(5), accT(QStringLiteral("transfers.colLineNote")));
    QCOMPARE(table->cellAt(2, 5).text, accT(QStringLiteral("transfers.lineExceedsNote")));
    QCOMPARE(table->cellAt(0, 5).text, QStringLiteral("\u2014"));

    // Back within the stock: the warning goes with its column.
    state->setFromWarehouse(warehouse("MAIN"));
    QVERIFY(accWaitUntil([state] { return state->stockCheckActive(); }));
    QCoreApplication::processEvents();
    QVERIFY(!page->stockWarningBanner()->isVisible());
    QCOMPARE(table->columnCount(), 6);
}

// The first source's answer comes last: only the second one's quantities
// apply, and the lines are not tested while they are awaited.
void TestAccTransferFormPage::onlyTheCurrentSourceStockApplies()
{
    AccStandin &standin = m_bench->standin();
    AccTransferFormPage *page = open();
    QVERIFY(page);
    AccTransferFormState *state = page->state();
    chooseWarehouses("MAIN", "BAR");
    addLine(1, "RICE-01", "Basmati rice", 50);

    // Both replies are held so that the two requests are open at once, which is the case under
    // test.
    standin.script("GET", "/api/v1/accounting/inventory?warehouse_id=1",
                   AccStandinReply::json(200, stockAnswer({{1, 999}})).heldBack());
    standin.script("GET", "/api/v1/accounting/inventory?warehouse_id=2",
                   AccStandinReply::json(200, stockAnswer({{1, 12.5}})).heldBack());
    // MAIN is already the source, yet choosing it again asks for its stock again; the wait for two
    // held replies relies on that.
    state->setFromWarehouse(warehouse("MAIN"));
    state->setFromWarehouse(warehouse("KITCHEN"));
    QVERIFY(accWaitUntil([&standin] { return standin.heldCount() == 2; }));
    // While the new stock is on its way the old quantities no longer count, so not even a line of
    // 50 gives a warning.
    QVERIFY(!state->stockCheckActive());
    QVERIFY(!state->hasStockWarnings());
    standin.releaseHeld();
    QVERIFY(accWaitUntil([state] { return state->stockCheckActive(); }));
    // Leaves time for both replies to be dealt with, so a late 999 from MAIN would show in the
    // checks below.
    QVERIFY(m_bench->settle());
    QCOMPARE(state->availableQtyByItemId().value(1), 12.5);
    // The quantities tell the two replies apart: 50 fits in 999 but not in 12.5, so a warning can
    // come only from the kitchen's stock.
    QCOMPARE(state->lines().at(0).availableQty(), std::optional<double>(12.5));
    QVERIFY(state->hasStockWarnings());
}

// A failed stock request shows its text with a retry; the lines keep their
// quantities and a save is refused with that text until the stock came.
void TestAccTransferFormPage::failedStockShowsItsTextWithARetry()
{
    AccStandin &standin = m_bench->standin();
    AccTransferFormPage *page = open();
    QVERIFY(page);
    AccTransferFormState *state = page->state();
    chooseWarehouses("MAIN", "KITCHEN");
    addLine(1, "RICE-01", "Basmati rice", 4);
    standin.script("GET", "/api/v1/accounting/inventory?warehouse_id=2",
                   AccStandinReply::message(500, QStringLiteral("المخزون غير متاح")));
    // KITCHEN is still the destination, so it is freed before it becomes the source. MAIN can be
    // the destination only after that, as it would be refused while it is the source.
    state->setToWarehouse(nullptr);
    state->setFromWarehouse(warehouse("KITCHEN"));
    state->setToWarehouse(warehouse("MAIN"));
    QVERIFY(accWaitUntil([state] { return !state->stockLoading(); }));
    QCoreApplication::processEvents();
    QVERIFY(state->stockError().value_or(QString()).contains(QStringLiteral("المخزون غير متاح")));
    QVERIFY(page->stockErrorBanner()->isVisible());
    // Without stock there is nothing to test the lines against, so no line is called exceeding.
    // The save is stopped by the missing stock itself.
    QVERIFY(!state->hasStockWarnings());
    QCOMPARE(state->lines().at(0).qty(), 4.0);
    standin.clearRequests();
    QVERIFY(!accRunTask(page->trigger(QStringLiteral("save"))));
    QCOMPARE(snackText(), *state->stockError());
    QCOMPARE(requestsTo("POST", kTransfers).size(), 0);

    // Brings back the normal reply for the kitchen, so the retry asks for the same warehouse again
    // and succeeds.
    standin.clearScripts();
    QTest::mouseClick(page->stockRetryButton(), Qt::LeftButton);
    QVERIFY(accWaitUntil([state] { return state->stockCheckActive(); }));
    QCoreApplication::processEvents();
    QVERIFY(!page->stockErrorBanner()->isVisible());
    QVERIFY(!state->stockError());
}

// The bodies of a create and of an update, keys in order.
void TestAccTransferFormPage::saveBodies()
{
    AccStandin &standin = m_bench->standin();
    AccTransferFormPage *page = open();
    QVERIFY(page);
    AccTransferFormState *state = page->state();
    chooseWarehouses("MAIN", "KITCHEN");
    addLine(3, "CHK-01", "Whole chicken", 2.5);
    addLine(1, "RICE-01", "Basmati rice", 10);
    // Notes of blanks only count as no notes: the body below has null and not three spaces.
    page->notesEdit()->setText(QStringLiteral("   "));
    standin.clearRequests();
    QVERIFY(accRunTask(page->trigger(QStringLiteral("save"))));
    QList<AccRecordedRequest> posts = requestsTo("POST", kTransfers);
    QCOMPARE(posts.size(), 1);
    // The body is compared as text, so the order of the keys and the form of the numbers count
    // too: a quantity of 10 is written as 10.0. The lines keep the order they were added in, item
    // 3 before item 1.
    QCOMPARE(QString::fromStdString(posts.first().json().dump()),
             QStringLiteral(R"({"reference_no":"TRF-2025-0305-142000","from_warehouse_id":1,"to_warehouse_id":2,)"
                            R"("transfer_date":"2025-03-05","notes":null,"lines":[{"item_id":3,"qty":2.5},)"
                            R"({"item_id":1,"qty":10.0}],"post":false})"));
    // "saved" has to come before "close", so the owner hears of the new data before the form goes.
    QCOMPARE(m_calls, (QStringList{QStringLiteral("saved"), QStringLiteral("close")}));

    // The stored draft opens with its own number and saves by PATCH, without "post".
    m_calls.clear();
    // This destroys the first page, so both page and state are set again before further use.
    page = open(1);
    QVERIFY(page);
    state = page->state();
    QCOMPARE(state->editingTransferId(), std::optional<qint64>(1));
    QCOMPARE(state->lines().size(), 2);
    QCOMPARE(state->lines().at(0).sku(), QStringLiteral("RICE-01"));
    QCOMPARE(state->lines().at(0).name(), QStringLiteral("Basmati rice"));
    standin.clearRequests();
    QVERIFY(accRunTask(page->trigger(QStringLiteral("save"))));
    const QList<AccRecordedRequest> patches = requestsTo("PATCH", kTransfers + "/1");
    QCOMPARE(patches.size(), 1);
    const AccJson body = patches.first().json();
    QVERIFY(!body.contains("post"));
    // Nothing was edited, so the stored notes must come back unchanged, Arabic letters and dash
    // included.
    QCOMPARE(QString::fromStdString(body["notes"].get<std::string>()), QStringLiteral("للمطبخ — وجبة الغداء"));
    QCOMPARE(body["lines"].dump(), std::string(R"([{"item_id":1,"qty":10.0},{"item_id":3,"qty":5.0}])"));
}

void TestAccTransferFormPage::dateIsCheckedAndNormalised_data()
{
    QTest::addColumn<QString>("typed");
    // An empty text here means that the save must be refused and nothing sent.
    QTest::addColumn<QString>("sent");
    QTest::newRow("short month and day") << QStringLiteral("2025-3-5") << QStringLiteral("2025-03-05");
    QTest::newRow("short day") << QStringLiteral("2025-12-6") << QStringLiteral("2025-12-06");
    QTest::newRow("30 February") << QStringLiteral("2025-02-30") << QString();
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("month 13") << QStringLiteral("2025-13-01") << QString();
    // The dashes are required; eight digits in a row are not taken as a date, although they could
    // be read as one.
    QTest::newRow("no dashes") << QStringLiteral("20250305") << QString();
}

void TestAccTransferFormPage::dateIsCheckedAndNormalised()
{
    QFETCH(QString, typed);
    QFETCH(QString, sent);
    AccTransferFormPage *page = open();
    QVERIFY(page);
    chooseWarehouses("MAIN", "KITCHEN");
    addLine(1, "RICE-01", "Basmati rice", 1);
    // Set as text without leaving the field, so it is the save that has to check and rewrite the
    // date: 2025-3-5 goes out as 2025-03-05.
    page->dateField()->edit()->setText(typed);
    m_bench->standin().clearRequests();
    QCOMPARE(accRunTask(page->trigger(QStringLiteral("save"))), !sent.isEmpty());
    const QList<AccRecordedRequest> posts = requestsTo("POST", kTransfers);
    if (sent.isEmpty()) {
        QVERIFY(posts.isEmpty());
        // A blank date is required; a date that is no calendar date says so.
        QCOMPARE(snackText(), typed.isEmpty() ? accT(QStringLiteral("transfers.dateRequired"))
                                              : accT(QStringLiteral("common.dateInvalid")));
    } else {
        QCOMPARE(posts.size(), 1);
        QCOMPARE(QString::fromStdString(posts.first().json()["transfer_date"].get<std::string>()), sent);
    }
}

void TestAccTransferFormPage::back_data()
{
    QTest::addColumn<int>("transfer");   // 0: a new one
    QTest::addColumn<bool>("withLine");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QByteArray>("sent"); // the request Back sends, empty for none
    QTest::addColumn<bool>("closes");
    // Back saves a form that has lines and may still be changed, and then leaves. A new form
    // without lines has nothing worth keeping and closes without a request.
    QTest::newRow("new without lines") << 0 << false << false << QByteArray() << true;
    QTest::newRow("new with a line") << 0 << true << false << QByteArray("POST") << true;
    // The stored draft is sent even though nothing was changed.
    QTest::newRow("unchanged stored draft") << 1 << false << false << QByteArray("PATCH") << true;
    // When the server refuses, the form stays open with its contents, so nothing the user entered
    // is lost.
    QTest::newRow("refused save stays") << 1 << false << true << QByteArray("PATCH") << false;
    QTest::newRow("posted transfer") << 2 << false << false << QByteArray() << true;
}

void TestAccTransferFormPage::back()
{
    QFETCH(int, transfer);
    QFETCH(bool, withLine);
    QFETCH(bool, refused);
    QFETCH(QByteArray, sent);
    QFETCH(bool, closes);
    AccStandin &standin = m_bench->standin();
    AccTransferFormPage *page = open(transfer ? std::optional<qint64>(transfer) : std::nullopt);
    QVERIFY(page);
    if (withLine) {
        chooseWarehouses("MAIN", "KITCHEN");
        addLine(1, "RICE-01", "Basmati rice", 1);
    }
    if (refused)
        standin.script("PATCH", kTransfers + "/1", AccStandinReply::message(422, QStringLiteral("التحويل مقفل")));
    const QString date = page->dateField()->edit()->text();
    standin.clearRequests();
    QTest::mouseClick(page->backButton(), Qt::LeftButton);
    // For a row that closes, this waits for the first callback; for one that stays, it waits until
    // the page is idle with none.
    QVERIFY(accWaitUntil([this, closes] { return !m_page->busy() && (m_calls.size() > 0) == closes; }));
    QVERIFY(m_bench->settle());
    QCOMPARE(m_calls.contains(QStringLiteral("close")), closes);
    // Counts every request, not just those to the transfers, so a stray reload after leaving would
    // fail as well.
    QCOMPARE(standin.count(), sent.isEmpty() ? 0 : 1);
    if (!sent.isEmpty())
        QCOMPARE(standin.last().verb, sent);
    if (refused) {
        QCOMPARE(snackText(), QStringLiteral("التحويل مقفل"));
        // The stored draft has two lines, and a refused save must leave both in place.
        QCOMPARE(page->state()->lines().size(), 2);
        QCOMPARE(page->dateField()->edit()->text(), date);
        QVERIFY(page->saveButton()->isEnabled());
    }
}

// While a save runs the lines rest: no bin, no Add item, Back and a removal
// ask nothing; once the save has failed they work again, the lines as they were.
void TestAccTransferFormPage::savingRestsTheLines()
{
    AccStandin &standin = m_bench->standin();
    AccTransferFormPage *page = open();
    QVERIFY(page);
    chooseWarehouses("MAIN", "KITCHEN");
    addLine(1, "RICE-01", "Basmati rice", 1);
    // The refusal is prepared but held, which keeps the form in the middle of its save until
    // releaseHeld().
    standin.script("POST", kTransfers, AccStandinReply::message(422, QStringLiteral("التحويل مرفوض")).heldBack());
    int asked = 0;
    // Answers yes, which is 1, to any question. If a removal wrongly got through, the line would
    // really go and the count would show it.
    AccQuestionSeam::setAnswerer([&asked](const AccQuestion &) {
        ++asked;
        return std::optional<int>(1);
    });
    QTest::mouseClick(page->saveButton(), Qt::LeftButton);
    QVERIFY(accWaitUntil([&standin] { return standin.heldCount() == 1; }));
    AccDataTable *table = page->linesTable();
    // The actions are the last column. With no stock warning there are 6 columns, so this is 5.
    const int actions = table->columnCount() - 1;
    QVERIFY(page->busy());
    QVERIFY(!page->backButton()->isEnabled());
    QVERIFY(!page->addItemButton()->isEnabled());
    QVERIFY(!table->cellAt(0, actions).actions.first().enabled);
    // Both are called directly, since disabled widgets could not start them. This shows that the
    // methods themselves turn the call away during a save and do not rely on the buttons.
    accRunTask(page->removeLine(0));
    accRunTask(page->leave());
    QCOMPARE(asked, 0);

    standin.releaseHeld();
    QVERIFY(accWaitUntil([page] { return !page->busy(); }));
    QCOMPARE(snackText(), QStringLiteral("التحويل مرفوض"));
    // A refused save calls neither callback, and the form stays as it is.
    QVERIFY(m_calls.isEmpty());
    QCOMPARE(page->state()->lines().size(), 1);
    QVERIFY(page->addItemButton()->isEnabled());
    QVERIFY(table->cellAt(0, actions).actions.first().enabled);
}

// A posted transfer shows everything and changes nothing: no save, add,
// bins, dialog or key action.
void TestAccTransferFormPage::postedTransferIsViewOnly()
{
    AccTransferFormPage *page = open(2);
    QVERIFY(page);
    AccTransferFormState *state = page->state();
    QVERIFY(state->viewOnly());
    // Stored with its time: the field holds its date.
    QCOMPARE(page->dateField()->edit()->text(), QStringLiteral("2025-03-05"));
    QCOMPARE(page->referenceBox()->label()->text(), QStringLiteral("TRF-2025-0305-142000"));
    QVERIFY(!page->saveButton()->isVisible());
    QVERIFY(!page->addItemButton()->isVisible());
    QVERIFY(page->dateField()->edit()->isReadOnly());
    QVERIFY(page->fromField()->lineEdit()->isReadOnly());
    QVERIFY(page->notesEdit()->isReadOnly());
    QCOMPARE(state->lines().size(), 1);
    // The bin is still in its column, but it is disabled.
    QVERIFY(!page->linesTable()->cellAt(0, page->linesTable()->columnCount() - 1).actions.first().enabled);

    int asked = 0;
    AccQuestionSeam::setAnswerer([&asked](const AccQuestion &) {
        ++asked;
        return std::optional<int>(1);
    });
    // A line is highlighted and the table has the focus, so Delete and Return have something to
    // act on; otherwise the test would pass without proving anything.
    state->setSelectedLineIndex(0);
    page->linesTable()->setFocus();
    QTest::keyClick(page->linesTable(), Qt::Key_Delete);
    QTest::keyClick(page->linesTable(), Qt::Key_Return);
    // The two tasks are run past the hidden button and the disabled bin, and must end without a
    // dialog or a question.
    accRunTask(state->openAddLine());
    accRunTask(page->removeLine(0));
    QCOMPARE(asked, 0);
    QVERIFY(page->findChildren<AccDialogShell *>().isEmpty());
    QCOMPARE(state->lines().size(), 1);
    QVERIFY(!accRunTask(page->trigger(QStringLiteral("save"))));
}

// An item added twice, or a line changed to another line's item, changes
// nothing; a line changed keeping its item is replaced in place.
void TestAccTransferFormPage::duplicatesChangeNothing()
{
    AccTransferFormPage *page = open();
    QVERIFY(page);
    AccTransferFormState *state = page->state();
    chooseWarehouses("MAIN", "KITCHEN");
    addLine(1, "RICE-01", "Basmati rice", 1);
    addLine(2, "OIL-01", "Sunflower oil", 2);
    // A copy of the lines, to be compared as a whole after each refused change.
    const QList<AccStockLineDraft> before = state->lines();

    // The quantity is 7 where the stored rice line has 1, so a line wrongly replaced or merged
    // would differ from the copy.
    const AccStockLineDraft rice(1, QStringLiteral("RICE-01"), QStringLiteral("Basmati rice"), 7, 125.5);
    QVERIFY(!state->applyLineFromDialog(rice, std::nullopt, std::nullopt));
    QCOMPARE(snackText(), accT(QStringLiteral("transfers.itemDuplicate")));
    QCOMPARE(state->lines(), before);
    showAccSnackBar(page, QStringLiteral("-"));
    QVERIFY(!state->applyLineFromDialog(rice, before.at(1), 1));
    QCOMPARE(snackText(), accT(QStringLiteral("transfers.itemDuplicate")));
    QCOMPARE(state->lines(), before);

    const AccStockLineDraft moreOil(2, QStringLiteral("OIL-01"), QStringLiteral("Sunflower oil"), 9, 48);
    QVERIFY(state->applyLineFromDialog(moreOil, before.at(1), 1));
    QCOMPARE(state->lines().at(1), moreOil);
    // A changed line keeps its place and becomes the highlighted one.
    QCOMPARE(state->selectedLineIndex(), std::optional<int>(1));
}

// The search "aB" keeps the whole list's numbers and drops a hidden
// highlight; Up with none selects the last visible line.
void TestAccTransferFormPage::searchAndKeys()
{
    AccTransferFormPage *page = open();
    QVERIFY(page);
    AccTransferFormState *state = page->state();
    chooseWarehouses("MAIN", "KITCHEN");
    // The names are picked for the search: Kebab and Cabbage contain "ab", Sunflower oil and Flour
    // do not.
    addLine(1, "KEB-01", "Kebab meat", 1);
    addLine(2, "OIL-01", "Sunflower oil", 2);
    addLine(7, "CAB-01", "Cabbage", 3);
    addLine(5, "FLR-01", "Flour", 4);
    // Each added line takes the highlight, so it now rests on Flour at index 3, a line the search
    // will hide.
    QCOMPARE(state->selectedLineIndex(), std::optional<int>(3));

    QTest::keyClicks(page->lineSearchEdit(), QStringLiteral("aB"));
    QCoreApplication::processEvents();
    QCOMPARE(state->visibleLineIndices(), (QList<int>{0, 2}));
    QVERIFY(!state->selectedLineIndex());
    AccDataTable *table = page->linesTable();
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(table->cellAt(0, 0).text, QStringLiteral("1"));
    QCOMPARE(table->cellAt(1, 0).text, QStringLiteral("3"));
    QVERIFY(page->lineSearchClear()->isVisible());
    // The count is of all lines and does not shrink with the search.
    QCOMPARE(page->lineCountBox()->label()->text(), QStringLiteral("4"));

    table->setFocus();
    QTest::keyClick(table, Qt::Key_Up);
    QCOMPARE(state->selectedLineIndex(), std::optional<int>(2));
    QTest::keyClick(table, Qt::Key_Down);
    QCOMPARE(state->selectedLineIndex(), std::optional<int>(2));
    QTest::keyClick(table, Qt::Key_Up);
    QCOMPARE(state->selectedLineIndex(), std::optional<int>(0));
    QTest::keyClick(table, Qt::Key_Up);
    QCOMPARE(state->selectedLineIndex(), std::optional<int>(0));

    // Nothing matches, then the clear button shows every line again.
    page->lineSearchEdit()->setText(QStringLiteral("zzz"));
    QCoreApplication::processEvents();
    QVERIFY(page->noMatchLabel()->isVisible());
    // Clearing the search brings back all four rows and puts the table in place of the no-match
    // text.
    page->lineSearchClear()->trigger();
    QCoreApplication::processEvents();
    QCOMPARE(table->rowCount(), 4);
    QVERIFY(table->isVisible());
}

// A keystroke in the notes reaches the state and leaves the lines table as
// it was: no new rows, the chosen line still chosen.
void TestAccTransferFormPage::notesLeaveTheLinesAlone()
{
    AccTransferFormPage *page = open();
    QVERIFY(page);
    AccTransferFormState *state = page->state();
    chooseWarehouses("MAIN", "KITCHEN");
    addLine(1, "KEB-01", "Kebab meat", 1);
    addLine(2, "OIL-01", "Sunflower oil", 2);
    addLine(7, "CAB-01", "Cabbage", 3);
    QVERIFY(state->lines().size() > 1);
    state->setSelectedLineIndex(1);
    QCoreApplication::processEvents();
    // The helper gives back an empty text when the table was left alone. Comparing it, instead of
    // only testing it, puts its words into the failure report.
    QCOMPARE(accTypingBesideTable(page->notesEdit(), page->linesTable(), 1, QStringLiteral("For lunch")), QString());
    QCOMPARE(state->text(AccTransferFormState::Text::notes), QStringLiteral("For lunch"));
    QCOMPARE(state->selectedLineIndex(), std::optional<int>(1));
}

// Delete asks with the line's name; after a yes the next line is highlighted.
void TestAccTransferFormPage::deleteAsksThenHighlightsTheNextLine()
{
    AccTransferFormPage *page = open();
    QVERIFY(page);
    AccTransferFormState *state = page->state();
    chooseWarehouses("MAIN", "KITCHEN");
    addLine(1, "RICE-01", "Basmati rice", 1);
    addLine(2, "OIL-01", "Sunflower oil", 2);
    addLine(4, "TOM-01", "Tomatoes", 3);
    QStringList asked;
    int answer = 0;
    // The answer is captured by reference, so the test can switch from no (0) to yes (1) later
    // without setting a new answerer.
    AccQuestionSeam::setAnswerer([&](const AccQuestion &question) {
        asked << question.text;
        return std::optional<int>(answer);
    });
    state->setSelectedLineIndex(1);
    AccDataTable *table = page->linesTable();
    table->setFocus();
    QTest::keyClick(table, Qt::Key_Delete);
    QVERIFY(accWaitUntil([page] { return !page->linesBusy(); }));
    // Comparing the whole list also proves that the question was asked just once.
    QCOMPARE(asked, QStringList{accT(QStringLiteral("transfers.deleteLineConfirm"),
                                     {{QStringLiteral("name"), QStringLiteral("Sunflower oil")}})});
    QCOMPARE(state->lines().size(), 3);

    answer = 1;
    QTest::keyClick(table, Qt::Key_Delete);
    QVERIFY(accWaitUntil([state] { return state->lines().size() == 2; }));
    QCOMPARE(state->lines().at(1).sku(), QStringLiteral("TOM-01"));
    QCOMPARE(state->selectedLineIndex(), std::optional<int>(1));
    QTest::keyClick(table, Qt::Key_Delete);
    QVERIFY(accWaitUntil([state] { return state->lines().size() == 1; }));
    QVERIFY(!state->selectedLineIndex());
}

// Add item without both warehouses only tells why; with them the shared line
// dialog opens, and the line it gives is appended and highlighted.
void TestAccTransferFormPage::lineDialogAddsThroughTheForm()
{
    AccTransferFormPage *page = open();
    QVERIFY(page);
    AccTransferFormState *state = page->state();
    QTest::mouseClick(page->addItemButton(), Qt::LeftButton);
    QCOMPARE(snackText(), accT(QStringLiteral("transfers.selectWarehousesFirst")));
    QVERIFY(page->findChildren<AccDialogShell *>().isEmpty());

    chooseWarehouses("MAIN", "KITCHEN");
    // The empty box has its own add button, and it leads to the same dialog as the one in the top
    // bar.
    QTest::mouseClick(page->noLinesAddButton(), Qt::LeftButton);
    AccTransferAddLineView *view = nullptr;
    QVERIFY(accWaitUntil([&] {
        view = page->findChild<AccTransferAddLineView *>();
        return view && view->isVisible();
    }));
    QLineEdit *item = view->itemField()->lineEdit();
    // Typing the code and pressing Return picks the item without opening a table.
    QTest::keyClicks(item, QStringLiteral("RICE-01"));
    QTest::keyClick(item, Qt::Key_Return);
    view->qtyField()->setText(QStringLiteral("2.5"));
    AccDialogShell *shell = page->findChild<AccDialogShell *>();
    QVERIFY(shell);
    QPushButton *confirm = nullptr;
    // The button is found by its translated label, so the test follows the text in use; if no
    // button has it, confirm stays null and the next check fails.
    for (QPushButton *button : shell->findChildren<QPushButton *>()) {
        if (button->text() == accT(QStringLiteral("common.save")))
            confirm = button;
    }
    QVERIFY(confirm);
    QTest::mouseClick(confirm, Qt::LeftButton);
    // Also waits for linesBusy() to end, because the line can be in the list before the dialog's
    // task has finished.
    QVERIFY(accWaitUntil([state, page] { return state->lines().size() == 1 && !page->linesBusy(); }));
    QCOMPARE(state->lines().at(0).itemId(), 1);
    QCOMPARE(state->lines().at(0).qty(), 2.5);
    // The dialog filled this in from the source's stock; the test never gave it the number.
    QCOMPARE(state->lines().at(0).availableQty(), std::optional<double>(125.5));
    QCOMPARE(state->selectedLineIndex(), std::optional<int>(0));

    // With a line there the top bar's Add item opens the dialog again; it
    // neither turns while the dialog waits nor locks the form.
    QTest::mouseClick(page->addItemButton(), Qt::LeftButton);
    QVERIFY(accWaitUntil([&] {
        view = page->findChild<AccTransferAddLineView *>();
        return view && view->isVisible();
    }));
    // The dialog is left open on purpose of the checks here, and cleanup() closes it.
    QVERIFY(!page->addItemButton()->isBusy());
    QVERIFY(!page->busy());
    QVERIFY(page->backButton()->isEnabled());
}

void TestAccTransferFormPage::pictures_data()
{
    QTest::addColumn<int>("locale");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("kind");
    // Each language gives 2 widths times 3 kinds plus 2 window sizes, so 8 rows, and 16 in all.
    // The tag also becomes the picture's file name, so two rows with one tag would overwrite each
    // other.
    for (const AccLocale language : {AccLocale(AccLocale::ar), AccLocale(AccLocale::en)}) {
        for (const bool wide : {true, false}) {
            for (const QString &kind : {QStringLiteral("new"), QStringLiteral("exceeding"), QStringLiteral("posted")}) {
                const QString tag = QStringLiteral("%1_%2_%3")
                                        .arg(language.code(), wide ? QStringLiteral("wide") : QStringLiteral("narrow"),
                                             kind);
                // The language travels as an int column and is turned back into a locale by the
                // test.
                QTest::newRow(qPrintable(tag)) << int(language) << (wide ? QSize(1100, 640) : QSize(440, 760)) << kind;
            }
        }
        // The window sizes the form is used at.
        for (const QSize size : {QSize(1366, 768), QSize(1024, 700)}) {
            const QString tag = QStringLiteral("%1_%2x%3_exceeding").arg(language.code()).arg(size.width()).arg(size.height());
            QTest::newRow(qPrintable(tag)) << int(language) << size << QStringLiteral("exceeding");
        }
    }
}

// The form as the user sees it, saved as pictures to be looked at.
void TestAccTransferFormPage::pictures()
{
    ACC_PICTURES_ONLY();
    QFETCH(int, locale);
    QFETCH(QSize, size);
    QFETCH(QString, kind);
    // Set before the page is built, so that its texts and layout are in the row's language from
    // the start.
    AccLocaleController::instance()->setLocale(AccLocale(static_cast<AccLocale::Value>(locale)));
    AccTransferFormPage *page = open(kind == u"posted" ? std::optional<qint64>(2) : std::nullopt, size);
    QVERIFY(page);
    if (kind == u"exceeding") {
        chooseWarehouses("KITCHEN", "MAIN");
        const AccLocale language = AccLocaleController::instance()->locale();
        const bool arabic = language == AccLocale::ar;
        addLine(1, "RICE-01", arabic ? "رز بسمتي" : "Basmati rice", 10);
        addLine(3, "CHK-01", arabic ? "دجاج كامل" : "Whole chicken", 12.75);
        addLine(2, "OIL-01", arabic ? "زيت زهرة الشمس" : "Sunflower oil", 1250);
        page->notesEdit()->setText(arabic ? QStringLiteral("للمطبخ") : QStringLiteral("For the kitchen"));
        // Adding leaves the highlight on the last line; it is moved to the first so the picture
        // shows it there.
        page->state()->setSelectedLineIndex(0);
    }
    QCoreApplication::processEvents();
    const QString name = QStringLiteral("/transfer_form_%1.png").arg(QString::fromLatin1(QTest::currentDataTag()));
    // save() is false when the file cannot be written, so a missing output folder fails the test.
    QVERIFY(page->grab().save(accTestOutputFolder() + name));
}

// Supplies main() with an application object and runs the class. The .moc file is included below
// because a class with Q_OBJECT declared in a .cpp file needs its generated code in the same unit.
QTEST_MAIN(TestAccTransferFormPage)
#include "tst_acc_transfer_form_page.moc"
