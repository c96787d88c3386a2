#include "screens/modules/inventory/acc_stock_count_form_page.h"

#include "core/acc_json_coercion.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "l10n/acc_localized_name.h"
#include "screens/modules/inventory/acc_stock_count_add_line_dialog.h"
#include "support/acc_line_dialog_probe.h"
#include "support/acc_form_test_bench.h"
#include "support/acc_pixels.h"
#include "support/acc_service_bench.h"
#include "support/acc_table_clicks.h"
#include "support/acc_test_runner.h"
#include "theme/acc_colors.h"
#include "theme/acc_theme.h"
#include "utils/acc_clock.h"
#include "utils/acc_number_format.h"
#include "widgets/acc_busy_button.h"
#include "widgets/acc_confirm.h"
#include "widgets/acc_data_table.h"
#include "widgets/acc_date_field.h"
#include "widgets/acc_dialog_actions.h"
#include "widgets/acc_dialog_shell.h"
#include "widgets/acc_elided_label.h"
#include "widgets/acc_empty_state.h"
#include "widgets/acc_labeled_field.h"
#include "widgets/acc_line_dialog.h"
#include "widgets/acc_lookup_field.h"
#include "widgets/acc_lookup_resolvers.h"
#include "widgets/acc_snack_bar.h"
#include "widgets/acc_value_box.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QtTest>

#include <memory>

// The stock count form against the demo service: the set-up and its
// failures, the type, the warehouse with its system quantities, a stored and
// a posted count, the lines worked through the add-line dialog and the keys,
// the search and the footer.
class TestAccStockCountFormPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void setupRequestsAndReference();
    void layoutByWidth_data();
    void layoutByWidth();
    void noSetup_data();
    void noSetup();
    void countType();
    void warehouseSetsSystemQuantities();
    void systemQuantityFailureAndOrder();
    void storedCount();
    void failedStoredCountRetries_data();
    void failedStoredCountRetries();
    void postedCountIsViewOnly();
    void addingAnItemAlreadyCounted();
    void toolbarAddsEveryLine();
    void printRestsBehindItsQuestion();
    void editingMergesAndReplaces_data();
    void editingMergesAndReplaces();
    void keysAndSearch();
    void removingTheLastLine();
    void notesLeaveTheLinesAlone();
    void footerTotals_data();
    void footerTotals();
    void pictures_data();
    void pictures();

private:
    AccStockCountFormPage *open(QSize size, std::optional<qint64> countId = std::nullopt, bool waitReady = true);
    // Reads through m_page, so it may only be called once a page exists, and it follows the newest
    // page when a test opens a second one.
    AccStockCountFormState *state() const { return m_page->state(); }
    QStringList getPaths() const;
    void chooseWarehouse(const char *code);
    void putLine(qint64 itemId, const char *sku, const char *name, double system, double counted,
                 std::optional<double> valuation = std::nullopt);
    // Adds or edits a line through the dialog: item `sku`, counted `qty`;
    // the dialog opened by the top bar's Add item when `byToolbar`.
    bool throughDialog(std::optional<int> editIndex, const QString &sku, const QString &qty, bool byToolbar = false);
    QString snackText() const;
    QStringList lineSkus() const;

    // Declared before the repositories and the page, so that it is destroyed after them should the
    // test object go away while they still exist.
    std::unique_ptr<AccServiceBench> m_bench;
    // Empty until initTestCase() fills it. Each page is built on these repositories, so they have
    // to outlive the page.
    std::optional<AccRepositories> m_repositories;
    // The page under test. Opening another one replaces and destroys it, which leaves earlier page
    // pointers in the test dangling.
    std::unique_ptr<AccStockCountFormPage> m_page;
    // Counts calls of the page's onClose option. The page does not destroy itself here, so a test
    // can still look at it after pressing Back.
    int m_closed = 0;
    // Titles of the questions asked since init(), in order. They add up within a test, so a second
    // question makes the list two long.
    QStringList m_asked;
    // The choice given to the next question: 1 goes ahead and 0 cancels. init() sets 1, and a test
    // changes it before the step that asks.
    std::optional<int> m_answer;
};

namespace {

// What the note column shows for a line whose counted and system quantities agree.
const QString kDash = QStringLiteral("\u2014");

// Wraps an expected number in the same left-to-right isolation the page puts around its quantities
// and amounts. Comparing with the bare text "125.5" would fail, because the isolation marks are
// part of the cell's text.
QString qty(const QString &text)
{
    return accLtrIsolated(text);
}

} // namespace

void TestAccStockCountFormPage::initTestCase()
{
    accStartFormBench(m_bench, m_repositories);
}

void TestAccStockCountFormPage::init()
{
    // The fixed moment makes the reference and date of a new count predictable: 5 March 2025 at
    // 14:20:00 gives CNT-2025-0305-142000 and 2025-03-05.
    accBeginFormTest(*m_bench, QDateTime(QDate(2025, 3, 5), QTime(14, 20, 0)));
    m_bench->standin().clearRequests();
    m_closed = 0;
    m_asked.clear();
    m_answer = 1;
    // The answerer replies at once in place of a person. It reads m_answer when the question
    // comes, not when it is installed, so a test can switch between accepting and cancelling
    // without installing it again.
    AccQuestionSeam::setAnswerer([this](const AccQuestion &question) {
        m_asked << question.title;
        return m_answer;
    });
}

// The order matters: dialogs are closed while the page that holds them still exists, and requests
// under way are waited for before the page goes, so that no reply of one test runs on into the
// next.
void TestAccStockCountFormPage::cleanup()
{
    QVERIFY(accCloseFormDialogs(m_page.get()));
    QVERIFY(m_bench->settle(10000));
    m_page.reset();
    accEndFormTest();
}

void TestAccStockCountFormPage::cleanupTestCase()
{
    accStopFormBench(m_bench, m_repositories);
}

// Builds, shows and waits for a page, and returns nullptr as soon as one of the waits fails, so
// callers check the result with QVERIFY. Without countId the form starts a new count. Tests that
// expect the set-up to fail pass waitReady as false, since their page stops loading without ever
// becoming ready.
AccStockCountFormPage *TestAccStockCountFormPage::open(QSize size, std::optional<qint64> countId, bool waitReady)
{
    AccStockCountFormState::Options options;
    options.countId = countId;
    options.onClose = [this] { ++m_closed; };
    // The new page is built before the old one is released, because the assignment destroys the
    // earlier page last.
    m_page = std::make_unique<AccStockCountFormPage>(*m_repositories, std::move(options));
    m_page->resize(size);
    m_page->show();
    if (!QTest::qWaitForWindowExposed(m_page.get()))
        return nullptr;
    // Both flags have to fall: a stored count brings its warehouse with it, and the system
    // quantities of that warehouse are requested only after the count has arrived.
    if (!accWaitUntil([this] { return !state()->loading() && !state()->loadingSystemQty(); }))
        return nullptr;
    if (waitReady && !state()->ready())
        return nullptr;
    // Waits for requests still under way after the flags have fallen, so that a test comparing
    // getPaths() right after open() sees the complete list.
    if (!m_bench->settle(5000))
        return nullptr;
    QCoreApplication::processEvents();
    return m_page.get();
}

QStringList TestAccStockCountFormPage::getPaths() const
{
    QStringList paths;
    for (const AccRecordedRequest &request : m_bench->standin().requests()) {
        if (request.verb == "GET")
            paths << QString::fromUtf8(request.target).remove(QStringLiteral("/api/v1/accounting/"));
    }
    return paths;
}

// Sets the warehouse on the state without touching the field. The system quantities arrive later,
// so callers wait for loadingSystemQty() to fall before they read them. A code that no loaded
// warehouse has changes nothing, and the check after it then fails.
void TestAccStockCountFormPage::chooseWarehouse(const char *code)
{
    for (const AccJsonObject &warehouse : state()->warehouses()) {
        if (asString(warehouse, "code") == QLatin1String(code))
            state()->setWarehouse(warehouse);
    }
}

// Puts a line into the state without the dialog and with no edit index, which makes it a new line.
// It needs no warehouse, and the system quantity given stays only until a warehouse is chosen or
// cleared, as that rewrites the quantity of the lines present. Without a valuation the line
// carries no unit value.
void TestAccStockCountFormPage::putLine(qint64 itemId, const char *sku, const char *name, double system,
                                        double counted, std::optional<double> valuation)
{
    state()->placeLine(AccStockCountLineDraft(itemId, QString::fromUtf8(sku), QString::fromUtf8(name), system, counted,
                                              std::nullopt, std::nullopt, std::nullopt, std::nullopt, valuation),
                       std::nullopt);
}

// Fills in and confirms the add-line dialog as a user would. True means that the dialog closed and
// the requests settled, not that a line was added: when the question about a duplicate item is
// cancelled the result is still true, so callers check lineSkus() as well.
bool TestAccStockCountFormPage::throughDialog(std::optional<int> editIndex, const QString &sku, const QString &qtyText,
                                              bool byToolbar)
{
    if (byToolbar)
        QTest::mouseClick(m_page->actionButton(QStringLiteral("addItem")), Qt::LeftButton);
    else
        m_page->openAddLine(editIndex);
    AccStockCountAddLineView *view = nullptr;
    // The dialog opens asynchronously, so the view is looked up again on each try until it is
    // there and visible.
    if (!accWaitUntil([&] {
            view = m_page->findChild<AccStockCountAddLineView *>();
            return view && view->isVisible();
        }))
        return false;
    AccLineDialogProbe<AccStockCountLineDraft, AccStockCountAddLineView>::choose(view->itemField(), sku);
    // Waiting for the SKU alone is not enough. The view may still be loading for the chosen item,
    // and the quantity is typed and confirmed only once that is over.
    if (!accWaitUntil([&] { return view->item() && asString(*view->item(), "sku") == sku && !view->isLoading(); }))
        return false;
    view->countedQtyField()->setText(qtyText);
    auto *shell = qobject_cast<AccDialogShell *>(view->window()) ? qobject_cast<AccDialogShell *>(view->window())
                                                                 : nullptr;
    // The view's window need not be the dialog's frame, so the frames below the page are searched
    // for the one that contains the view, and a match replaces what window() gave.
    for (AccDialogShell *frame : m_page->findChildren<AccDialogShell *>()) {
        if (frame->findChild<AccStockCountAddLineView *>())
            shell = frame;
    }
    if (!shell)
        return false;
    QTest::mouseClick(qobject_cast<AccDialogActions *>(shell->actions())->confirmButton(), Qt::LeftButton);
    // Waits until no add-line view is left below the page. A view still lingering would be found
    // by the next call and taken for the new dialog.
    const bool closed = accWaitUntil([this] { return m_page->findChildren<AccStockCountAddLineView *>().isEmpty(); });
    QCoreApplication::processEvents();
    return closed && m_bench->settle(5000);
}

// The message now shown for the page, or an empty string when there is none, so a missing message
// fails a comparison instead of crashing.
QString TestAccStockCountFormPage::snackText() const
{
    const AccSnackBar *bar = AccSnackBar::current(m_page.get());
    return bar ? bar->text() : QString();
}

// Gives each line as SKU and counted quantity, in list order, such as "RICE-01:6.5". Whole
// quantities come out without decimals, "RICE-01:4", so one comparison covers order, items and
// sums.
QStringList TestAccStockCountFormPage::lineSkus() const
{
    QStringList skus;
    for (const AccStockCountLineDraft &line : state()->lines())
        skus << QStringLiteral("%1:%2").arg(line.sku()).arg(line.countedQty());
    return skus;
}

// ---- set-up -------------------------------------------------------------------------

void TestAccStockCountFormPage::setupRequestsAndReference()
{
    AccStockCountFormPage *page = open(QSize(1100, 700));
    QVERIFY(page);
    // The comparison is exact, so a request added, dropped or reordered during set-up fails here.
    // No inventory request is expected, because a new count has no warehouse yet.
    QCOMPARE(getPaths(), (QStringList{QStringLiteral("warehouses"), QStringLiteral("items?page=1&per_page=200"),
                                      QStringLiteral("stock-counts"), QStringLiteral("manufacturing-issues")}));
    QCOMPARE(page->referenceBox()->text(), QStringLiteral("CNT-2025-0305-142000"));
    QCOMPARE(page->dateField()->edit()->text(), QStringLiteral("2025-03-05"));
    QVERIFY(page->content()->isVisible());
    // A new count: no warehouse yet, no print, nothing to hand over.
    QVERIFY(page->saveButton()->isVisible());
    QVERIFY(page->addItemButton()->isVisible());
    QVERIFY(!page->printButton()->isVisible());
    QVERIFY(!page->shortageButton()->isVisible());
    QVERIFY(page->noLinesBox()->isVisible());
    QVERIFY(!page->lineSearchField()->isVisible());
    // Adding without a warehouse is refused, and no dialog opens.
    QTest::mouseClick(page->noLinesAddButton(), Qt::LeftButton);
    // The refusal comes from the button in the empty list, so the warehouse rule has to hold there
    // and not just in the top bar.
    QCOMPARE(snackText(), QStringLiteral("Select warehouse before adding items"));
    QVERIFY(page->findChildren<AccDialogShell *>().isEmpty());
    // An empty new count closes at once.
    QTest::mouseClick(page->backButton(), Qt::LeftButton);
    QCOMPARE(m_closed, 1);
}

// The widths sit on both sides of the column changes. The inner width is the page less 16: at 736
// three columns of (720 - 24) / 3 = 232 fit, while at 716 the form has gone to two of (700 - 12) /
// 2 = 344. Header and footer change at different widths: 716 already has two header columns but
// still five in the footer.
void TestAccStockCountFormPage::layoutByWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("headerColumns");
    QTest::addColumn<int>("footerColumns");
    QTest::newRow("1100") << 1100 << 3 << 5;
    QTest::newRow("736: three") << 736 << 3 << 5;
    QTest::newRow("716: two") << 716 << 2 << 5;
    QTest::newRow("500") << 500 << 2 << 3;
    QTest::newRow("460: one") << 460 << 1 << 3;
}

void TestAccStockCountFormPage::layoutByWidth()
{
    QFETCH(int, width);
    QFETCH(int, headerColumns);
    QFETCH(int, footerColumns);
    AccStockCountFormPage *page = open(QSize(width, 800));
    QVERIFY(page);
    QCOMPARE(page->headerColumns(), headerColumns);
    QCOMPARE(page->footerColumns(), footerColumns);
    // Each header field takes its share of the width less 16, 12 apart.
    QCOMPARE(page->headerFields().first()->width(), (width - 16 - (headerColumns - 1) * 12) / headerColumns);
    // Fields sharing the first one's y position form the first row. Counting them checks where the
    // fields really lie, which headerColumns() alone would not prove.
    const int top = page->headerFields().first()->y();
    int firstRow = 0;
    for (AccLabeledField *field : page->headerFields())
        firstRow += field->y() == top ? 1 : 0;
    QCOMPARE(firstRow, headerColumns);
}

// Either gap stops the form: a service without warehouses and one without items lead to the same
// message.
void TestAccStockCountFormPage::noSetup_data()
{
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("no warehouse") << QByteArray("/api/v1/accounting/warehouses") << QByteArray(R"({"warehouses":[]})");
    QTest::newRow("no active item") << QByteArray("/api/v1/accounting/items?page=1&per_page=200")
                                    << QByteArray(R"({"items":[],"meta":{"total":0,"page":1,"per_page":200,"last_page":1}})");
}

void TestAccStockCountFormPage::noSetup()
{
    QFETCH(QByteArray, target);
    QFETCH(QByteArray, body);
    m_bench->standin().script("GET", target, 200, body);
    // Loading ends without the form becoming ready, so open() must not wait for that here.
    AccStockCountFormPage *page = open(QSize(900, 600), std::nullopt, false);
    QVERIFY(page);
    QVERIFY(page->errorState()->isVisible());
    QCOMPARE(page->errorState()->message(), QStringLiteral("Add a warehouse and items first"));
    QVERIFY(!page->saveButton()->isVisible());
    QVERIFY(!page->addItemButton()->isVisible());
    // The retry loads again.
    m_bench->standin().clearScripts();
    // The empty reply was dropped just before this click. With the script still in place the retry
    // would load the same gap and the form would never become ready.
    QTest::mouseClick(page->errorState()->actionButton(), Qt::LeftButton);
    QVERIFY(accWaitUntil([this] { return state()->ready(); }));
    QVERIFY(page->content()->isVisible());
}

void TestAccStockCountFormPage::countType()
{
    // The service still allows the opening count: a new count starts as one,
    // with a choice.
    m_bench->standin().scriptJson("GET", "/api/v1/accounting/stock-counts",
                                  AccJson{{"counts", AccJson::array()}, {"opening_count_available", true}});
    AccStockCountFormPage *page = open(QSize(900, 600));
    QVERIFY(page);
    QCOMPARE(state()->countType(), QStringLiteral("opening"));
    QVERIFY(page->typeSelector()->isVisible());
    QCOMPARE(page->typeSelector()->currentText(), QStringLiteral("Opening count"));
    // Setting the index in code does not make a QComboBox emit activated(), which Qt keeps for
    // choices made by the user. The next line emits it by hand, and without it the state would
    // stay at "opening".
    page->typeSelector()->setCurrentIndex(1);
    Q_EMIT page->typeSelector()->activated(1);
    QCOMPARE(state()->countType(), QStringLiteral("periodic"));

    // A stored opening count shows its type read-only although it is allowed.
    AccStockCountFormState::Options options;
    // The record is handed over directly instead of being fetched by id. open() has no parameter
    // for that, so this page is built by hand, and the checks use m_page because the local pointer
    // still names the page just replaced.
    options.initialRecord = AccJson{{"id", 5}, {"count_type", "opening"}, {"status", "draft"}, {"lines", AccJson::array()}};
    m_page = std::make_unique<AccStockCountFormPage>(*m_repositories, std::move(options));
    m_page->resize(900, 600);
    m_page->show();
    QVERIFY(accWaitUntil([this] { return state()->warehouses().size() > 0 && !state()->loadingSystemQty(); }));
    // Both conditions have to hold together: the service still allows an opening count, and yet
    // the type stays fixed because this count is already stored.
    QVERIFY(state()->openingAvailable());
    QVERIFY(state()->typeReadOnly());
    QVERIFY(m_page->typeBox()->isVisible());
    QCOMPARE(m_page->typeBox()->text(), QStringLiteral("Opening count"));

    // Once used: a new count is periodic and read-only; choosing opening is refused.
    m_bench->standin().clearScripts();
    // With the scripts gone the demo service's own reply counts, in which the opening count is no
    // longer available.
    page = open(QSize(900, 600));
    QVERIFY(page);
    QCOMPARE(state()->countType(), QStringLiteral("periodic"));
    QVERIFY(state()->typeReadOnly());
    QVERIFY(page->typeBox()->isVisible());
    QVERIFY(!page->typeSelector()->isVisible());
    QCOMPARE(page->typeBox()->text(), QStringLiteral("Periodic count"));
    // Goes round the hidden selector to show that the state itself refuses the type, keeps
    // "periodic" and explains why.
    state()->chooseCountType(QStringLiteral("opening"));
    QCOMPARE(state()->countType(), QStringLiteral("periodic"));
    QCOMPARE(snackText(), QStringLiteral("Opening count is allowed once — use periodic count"));
}

// ---- warehouse and system quantities ---------------------------------------------------

void TestAccStockCountFormPage::warehouseSetsSystemQuantities()
{
    // Starts without a warehouse and gives the lines invented system quantities, 3 and 4, so that
    // a quantity left unreplaced is noticed.
    AccStockCountFormPage *page = open(QSize(1100, 700));
    QVERIFY(page);
    putLine(1, "RICE-01", "Basmati rice", 3, 10);
    putLine(6, "SUG-01", "Sugar", 4, 2);
    state()->setSelectedLineIndex(1);
    m_bench->standin().clearRequests();
    chooseWarehouse("MAIN");
    // Checked before any waiting: the selection goes as soon as the warehouse is set, not when its
    // quantities arrive.
    QVERIFY(!state()->selectedLineIndex());
    QVERIFY(accWaitUntil([this] { return !state()->loadingSystemQty(); }));
    QCOMPARE(getPaths(), QStringList{QStringLiteral("inventory?warehouse_id=1")});
    // Every line follows; sugar is not held in the main store.
    QCOMPARE(state()->lines().at(0).systemQty(), 125.5);
    QCOMPARE(state()->lines().at(1).systemQty(), 0.0);
    QCOMPARE(page->linesTable()->cellAt(0, 3).text, qty(QStringLiteral("125.5")));
    // Item 7 has no line, and still its quantity is kept. The map covers the items of the
    // warehouse's reply and not just the lines.
    QCOMPARE(state()->systemQtyByItemId().value(7), 240.0);

    // Typing over the warehouse clears it at once and zeroes the lines.
    QLineEdit *edit = page->warehouseField()->lineEdit();
    // The key goes through the real field: one character removed from the end makes the text
    // differ from the chosen warehouse. The checks follow without a wait, so clearing has to
    // happen within the key press and needs no request.
    edit->setFocus();
    edit->end(false);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QVERIFY(!state()->selectedWarehouse());
    QCOMPARE(state()->lines().at(0).systemQty(), 0.0);
    QVERIFY(state()->systemQtyByItemId().isEmpty());
}

void TestAccStockCountFormPage::systemQuantityFailureAndOrder()
{
    AccStockCountFormPage *page = open(QSize(1100, 700));
    QVERIFY(page);
    putLine(1, "RICE-01", "Basmati rice", 0, 10);
    chooseWarehouse("MAIN");
    QVERIFY(accWaitUntil([this] { return !state()->loadingSystemQty(); }));
    QCOMPARE(state()->lines().at(0).systemQty(), 125.5);

    // A failed request keeps the quantities held and says why.
    m_bench->standin().script("GET", "/api/v1/accounting/inventory?warehouse_id=2", 422,
                              R"({"message":"المستودع غير متاح"})");
    chooseWarehouse("KITCHEN");
    QVERIFY(accWaitUntil([this] { return !state()->loadingSystemQty(); }));
    // 125.5 is still the main store's quantity although the kitchen is now chosen. A failed load
    // changes neither the lines nor the map.
    QCOMPARE(state()->lines().at(0).systemQty(), 125.5);
    QCOMPARE(state()->systemQtyByItemId().value(1), 125.5);
    QCOMPARE(snackText(), QStringLiteral("المستودع غير متاح"));

    // The main store answers late, after the kitchen: the kitchen's quantities stay.
    m_bench->standin().clearScripts();
    // This reply is held back until released. Its quantity, 999, occurs nowhere else in the test,
    // so a late overwrite could not be mistaken for a right value.
    m_bench->standin().script("GET", "/api/v1/accounting/inventory?warehouse_id=1",
                              AccStandinReply::json(200, AccJson{{"stock", {{{"item_id", 1}, {"qty", 999}}}}}).heldBack());
    chooseWarehouse("MAIN");
    QVERIFY(accWaitUntil([this] { return m_bench->standin().heldCount() == 1; }));
    chooseWarehouse("KITCHEN");
    // The flag falls while the first reply is still held, so it follows the latest request and
    // does not wait for one that has been overtaken.
    QVERIFY(accWaitUntil([this] { return !state()->loadingSystemQty(); }));
    QCOMPARE(state()->lines().at(0).systemQty(), 12.5);
    // Now the outdated reply arrives. Settling and processing events give it every chance to act
    // before the same quantities are compared again.
    m_bench->standin().releaseHeld();
    QVERIFY(m_bench->settle(5000));
    QCoreApplication::processEvents();
    QCOMPARE(state()->lines().at(0).systemQty(), 12.5);
    QCOMPARE(state()->systemQtyByItemId().value(1), 12.5);
    QCOMPARE(asString(*state()->selectedWarehouse(), "code"), QStringLiteral("KITCHEN"));
}

// ---- stored and posted counts ------------------------------------------------------------

void TestAccStockCountFormPage::storedCount()
{
    // The kitchen's stock moved since the count: the lines keep their own.
    m_bench->standin().scriptJson("GET", "/api/v1/accounting/inventory?warehouse_id=2",
                                  AccJson{{"stock", {{{"item_id", 1}, {"qty", 99}}}}});
    AccStockCountFormPage *page = open(QSize(1100, 700), 2);
    QVERIFY(page);
    // The count is fetched before the inventory, since the warehouse to ask about is known only
    // from the count.
    QCOMPARE(getPaths(), (QStringList{QStringLiteral("warehouses"), QStringLiteral("items?page=1&per_page=200"),
                                      QStringLiteral("stock-counts"), QStringLiteral("stock-counts/2"),
                                      QStringLiteral("inventory?warehouse_id=2"),
                                      QStringLiteral("manufacturing-issues")}));
    QCOMPARE(page->referenceBox()->text(), QStringLiteral("CNT-2026-0310-183000"));
    QCOMPARE(page->dateField()->edit()->text(), QStringLiteral("2026-03-10"));
    QCOMPARE(page->typeBox()->text(), QStringLiteral("Periodic count"));
    QCOMPARE(page->warehouseField()->lineEdit()->text(), accWarehouseNameDisplay(*state()->selectedWarehouse(), AccLocale::en));
    QCOMPARE(asString(*state()->selectedWarehouse(), "code"), QStringLiteral("KITCHEN"));
    QCOMPARE(state()->lines().size(), 3);
    // Two figures for the same item live side by side: the line keeps the 12.5 stored with the
    // count, while the map holds the 99 the warehouse reports now.
    QCOMPARE(state()->lines().at(0).systemQty(), 12.5);
    QCOMPARE(state()->systemQtyByItemId().value(1), 99.0);
    QCOMPARE(state()->lines().at(0).unitValuation(), std::optional<double>(1975));
    QCOMPARE(state()->countId(), std::optional<qint64>(2));
    QVERIFY(!state()->viewOnly());
    QVERIFY(page->printButton()->isVisible());
    QVERIFY(page->shortageButton()->isVisible());
    QCOMPARE(page->shortageButton()->text(), QStringLiteral("Send shortage to manufacturing"));
    // Rice short (grey), oil over (red, with its note and tint), chicken even.
    AccDataTable *table = page->linesTable();
    QCOMPARE(table->columnCount(), 12);
    // The variance is counted less system: 10 - 12.5 = -2.5, written with a true minus sign and
    // not a hyphen.
    QCOMPARE(table->cellAt(0, 5).text, qty(QStringLiteral("\u22122.5")));
    QCOMPARE(table->cellAt(0, 5).color, AccColors::mutedText);
    QCOMPARE(table->cellAt(1, 5).color, AccColors::error);
    QCOMPARE(table->cellAt(1, 10).text, QStringLiteral("Counted exceeds system"));
    QCOMPARE(table->cellAt(2, 10).text, kDash);
    QCOMPARE(table->cellAt(0, 6).text, qty(QStringLiteral("1,900")));
    // The value of the counted stock: 10 counted at the line's unit valuation of 1,975 makes
    // 19,750.
    QCOMPARE(table->cellAt(0, 9).text, qty(QStringLiteral("19,750 IQD")));
    QVERIFY(page->varianceBanner()->isVisible());
    // In Arabic the stored items take their Arabic names, the lines included.
    const QString english = state()->lines().at(0).name();
    // The page stays open while the language changes, so texts already shown have to follow. The
    // English name was read before this, because the line's name is replaced.
    AccLocaleController::instance()->setLocale(AccLocale::ar);
    QCOMPARE(m_page->typeBox()->text(), QStringLiteral("جرد دوري"));
    const std::optional<AccJsonObject> item = accLineItemById(state()->items(), state()->lines().at(0).itemId());
    QVERIFY(item);
    QCOMPARE(state()->lines().at(0).name(), AccLocalizedName::resolve(*item, AccLocale::ar));
    QVERIFY(state()->lines().at(0).name() != english);
    // Only the wording may change with the language; the stored quantity must not be refreshed
    // from the 99 on the way.
    QCOMPARE(state()->lines().at(0).systemQty(), 12.5);
    QCOMPARE(table->cellAt(0, 6).text, qty(QStringLiteral("1,900")));
}

// A refusal carries a text from the service, and a failure has a body that is not JSON. Both have
// to end in the error state.
void TestAccStockCountFormPage::failedStoredCountRetries_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("text");
    QTest::newRow("refused") << 404 << QStringLiteral("الجرد غير موجود");
    QTest::newRow("service failure") << 503 << QString();
}

void TestAccStockCountFormPage::failedStoredCountRetries()
{
    QFETCH(int, status);
    QFETCH(QString, text);
    const QByteArray body = text.isEmpty() ? QByteArray("busy") : QByteArray(R"({"message":")") + text.toUtf8() + "\"}";
    m_bench->standin().script("GET", "/api/v1/accounting/stock-counts/2", status, body);
    // The count never loads, so the form does not become ready and open() is told not to expect
    // it.
    AccStockCountFormPage *page = open(QSize(1000, 640), 2, false);
    QVERIFY(page);
    // Never an empty new count that would be saved as a second one.
    QVERIFY(page->errorState()->isVisible());
    QVERIFY(!page->errorState()->message().isEmpty());
    // The exact text is required only where the service sent one. For the plain "busy" body any
    // message will do, as long as it is not empty.
    if (!text.isEmpty())
        QCOMPARE(page->errorState()->message(), text);
    QVERIFY(!page->saveButton()->isVisible());
    QVERIFY(state()->lines().isEmpty());
    QVERIFY(!state()->countId());
    // The retry fetches the count again.
    m_bench->standin().clearScripts();
    // Emptied so that "stock-counts/2" in the list below can come only from the retry and not from
    // the first, failed load.
    m_bench->standin().clearRequests();
    QTest::mouseClick(page->errorState()->actionButton(), Qt::LeftButton);
    QVERIFY(accWaitUntil([this] { return state()->ready() && !state()->loadingSystemQty(); }));
    QVERIFY(getPaths().contains(QStringLiteral("stock-counts/2")));
    QCOMPARE(state()->lines().size(), 3);
    QCOMPARE(page->referenceBox()->text(), QStringLiteral("CNT-2026-0310-183000"));
}

void TestAccStockCountFormPage::postedCountIsViewOnly()
{
    // One line is short, 10 counted of 12.5, and one is even, 6 of 6, so there is a shortage to
    // hand over although the count is posted.
    AccJson count = AccJson{{"id", 9},
                            {"reference_no", "CNT-2026-0201-080000"},
                            {"count_date", "2026-02-01"},
                            {"count_type", "periodic"},
                            {"status", "posted"},
                            {"warehouse", {{"id", 2}, {"code", "KITCHEN"}, {"name", "Kitchen"}}},
                            {"lines",
                             {{{"item_id", 1}, {"system_qty", 12.5}, {"counted_qty", 10}},
                              {{"item_id", 2}, {"system_qty", 6}, {"counted_qty", 6}}}}};
    m_bench->standin().scriptJson("GET", "/api/v1/accounting/stock-counts/9", AccJson{{"count", count}});
    AccStockCountFormPage *page = open(QSize(1100, 700), 9);
    QVERIFY(page);
    QVERIFY(state()->posted());
    QVERIFY(state()->viewOnly());
    // Print and the hand-over of the shortage only.
    QVERIFY(!page->saveButton()->isVisible());
    QVERIFY(!page->addItemButton()->isVisible());
    QVERIFY(page->printButton()->isVisible());
    QVERIFY(page->shortageButton()->isVisible());
    QVERIFY(!page->linesTable()->hasFocus());
    // Two columns fewer than the 12 of the stored draft, which can still be edited.
    QCOMPARE(page->linesTable()->columnCount(), 10);
    QVERIFY(page->warehouseField()->lineEdit()->isReadOnly());
    QVERIFY(page->dateField()->edit()->isReadOnly());
    QVERIFY(page->notesEdit()->isReadOnly());
    QVERIFY(page->typeBox()->isVisible());
    // Neither keys nor clicks change anything; no dialog opens.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QKeyEvent remove(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    // A line is selected first, so that the keys are turned down because the count is posted and
    // not because there is nothing to act on. On an editable count Enter and Delete are handled
    // even with no selection.
    state()->setSelectedLineIndex(0);
    QVERIFY(!page->onLinesKey(&enter));
    QVERIFY(!page->onLinesKey(&remove));
    page->openAddLine(0);
    page->confirmRemoveLine(0);
    QVERIFY(page->findChildren<AccDialogShell *>().isEmpty());
    QVERIFY(m_asked.isEmpty());
    QCOMPARE(state()->lines().size(), 2);
    // Set on the state directly, past the read-only field, to show that the state keeps a posted
    // count's warehouse as well.
    chooseWarehouse("MAIN");
    QCOMPARE(asString(*state()->selectedWarehouse(), "code"), QStringLiteral("KITCHEN"));
    // Back closes with no request.
    m_bench->standin().clearRequests();
    QTest::mouseClick(page->backButton(), Qt::LeftButton);
    QCOMPARE(m_closed, 1);
    QVERIFY(m_bench->standin().requests().isEmpty());
}

// ---- lines ----------------------------------------------------------------------------

void TestAccStockCountFormPage::addingAnItemAlreadyCounted()
{
    AccStockCountFormPage *page = open(QSize(1100, 700));
    QVERIFY(page);
    chooseWarehouse("MAIN");
    QVERIFY(accWaitUntil([this] { return !state()->loadingSystemQty(); }));
    QVERIFY(throughDialog(std::nullopt, QStringLiteral("RICE-01"), QStringLiteral("4")));
    QVERIFY(throughDialog(std::nullopt, QStringLiteral("OIL-01"), QStringLiteral("2")));
    QCOMPARE(lineSkus(), (QStringList{QStringLiteral("RICE-01:4"), QStringLiteral("OIL-01:2")}));
    QVERIFY(m_asked.isEmpty());
    // The dialog was given just an item and a counted quantity; the system quantity comes from the
    // chosen warehouse.
    QCOMPARE(state()->lines().at(0).systemQty(), 125.5);

    // Cancel drops the new entry.
    m_answer = 0;
    QVERIFY(throughDialog(std::nullopt, QStringLiteral("RICE-01"), QStringLiteral("2.5")));
    // The question came up although the quantity differed, 2.5 against 4: the item decides whether
    // an entry is a duplicate.
    QCOMPARE(m_asked, QStringList{QStringLiteral("Item already in count")});
    QCOMPARE(lineSkus(), (QStringList{QStringLiteral("RICE-01:4"), QStringLiteral("OIL-01:2")}));
    // Add sums into the line already there, which becomes selected.
    m_answer = 1;
    QVERIFY(throughDialog(std::nullopt, QStringLiteral("RICE-01"), QStringLiteral("2.5")));
    // 4 + 2.5 = 6.5 in the first line. Its place in the list stays, and no third line appears.
    QCOMPARE(lineSkus(), (QStringList{QStringLiteral("RICE-01:6.5"), QStringLiteral("OIL-01:2")}));
    QCOMPARE(state()->selectedLineIndex(), std::optional<int>(0));
}

// The top bar's Add item opens the dialog on a new count and on one that
// has lines (it once found its own press busy and did nothing), without
// turning or resting the form's other actions meanwhile; Enter on it does
// the same.
void TestAccStockCountFormPage::toolbarAddsEveryLine()
{
    AccStockCountFormPage *page = open(QSize(1100, 700));
    QVERIFY(page);
    chooseWarehouse("MAIN");
    QVERIFY(accWaitUntil([this] { return !state()->loadingSystemQty(); }));
    // The last argument makes the helper click the real button. The second call does the same with
    // a line already present.
    QVERIFY(throughDialog(std::nullopt, QStringLiteral("RICE-01"), QStringLiteral("4"), true));
    QVERIFY(throughDialog(std::nullopt, QStringLiteral("OIL-01"), QStringLiteral("2"), true));
    QCOMPARE(lineSkus(), (QStringList{QStringLiteral("RICE-01:4"), QStringLiteral("OIL-01:2")}));

    AccBusyButton *add = page->actionButton(QStringLiteral("addItem"));
    add->setFocus();
    QTest::keyClick(add, Qt::Key_Return);
    AccStockCountAddLineView *view = nullptr;
    QVERIFY(accWaitUntil([&] {
        view = page->findChild<AccStockCountAddLineView *>();
        return view && view->isVisible();
    }));
    // These checks run with the dialog still open, as the page must not count as busy during that
    // time. cleanup() closes the dialog.
    QVERIFY(!page->busy());
    QVERIFY(!add->isBusy());
    QVERIFY(page->actionButton(QStringLiteral("save"))->isEnabled());
}

// Print asks what to print first: its button rests (it turns only once
// the choice is made), and the form stays as it is behind the question.
void TestAccStockCountFormPage::printRestsBehindItsQuestion()
{
    AccStockCountFormPage *page = open(QSize(1100, 700), 2);
    QVERIFY(page);
    AccBusyButton *print = page->actionButton(QStringLiteral("print"));
    QVERIFY(print->isVisible());
    QTest::mouseClick(print, Qt::LeftButton);
    QDialog *options = nullptr;
    QVERIFY(accWaitUntil([&] {
        // Takes a visible dialog below the page, whatever its class, and passes over any that
        // exist but are hidden.
        for (QDialog *dialog : page->findChildren<QDialog *>())
            options = dialog->isVisible() ? dialog : options;
        return options;
    }));
    QVERIFY(!print->isBusy());
    QVERIFY(!print->isEnabled());
    // Turning the question down has to bring the button back without anything being printed. Its
    // state is waited for, because it may change only after the dialog has gone.
    options->reject();
    QVERIFY(accWaitUntil([print] { return print->isEnabled(); }));
    QVERIFY(!page->busy());
}

// The dialog enters 5 each time. When the edited line becomes an item another line has, the two
// merge: chicken turned into rice gives 4 + 5 = 9, the chicken line goes and rice stays at index
// 0. Its old quantity of 1 is dropped, not added.
void TestAccStockCountFormPage::editingMergesAndReplaces_data()
{
    QTest::addColumn<int>("edited");
    QTest::addColumn<QString>("sku");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("questions");
    // Lines: rice 4, oil 2, chicken 1.
    QTest::newRow("edited line after the match") << 2 << QStringLiteral("RICE-01")
                                                << QStringList{QStringLiteral("RICE-01:9"), QStringLiteral("OIL-01:2")}
                                                << 0 << 1;
    // Rice becomes chicken: 1 + 5 = 6. Removing the line at index 0 moves chicken from index 2 to
    // 1, so the selection has to be worked out after the removal.
    QTest::newRow("edited line before the match") << 0 << QStringLiteral("CHK-01")
                                                 << QStringList{QStringLiteral("OIL-01:2"), QStringLiteral("CHK-01:6")}
                                                 << 1 << 1;
    // Keeping the item replaces the quantity, 5 and not 2 + 5, and asks nothing, because a line is
    // no duplicate of itself.
    QTest::newRow("same item: in place") << 1 << QStringLiteral("OIL-01")
                                        << QStringList{QStringLiteral("RICE-01:4"), QStringLiteral("OIL-01:5"),
                                                       QStringLiteral("CHK-01:1")}
                                        << 1 << 0;
    // An item no other line has takes over the edited line's place, so the order stays and there
    // is nothing to ask.
    QTest::newRow("another item no line has") << 1 << QStringLiteral("TOM-01")
                                             << QStringList{QStringLiteral("RICE-01:4"), QStringLiteral("TOM-01:5"),
                                                            QStringLiteral("CHK-01:1")}
                                             << 1 << 0;
}

void TestAccStockCountFormPage::editingMergesAndReplaces()
{
    QFETCH(int, edited);
    QFETCH(QString, sku);
    QFETCH(QStringList, lines);
    QFETCH(int, selected);
    QFETCH(int, questions);
    AccStockCountFormPage *page = open(QSize(1100, 700));
    QVERIFY(page);
    chooseWarehouse("MAIN");
    // The lines are added only after the quantities have arrived, since a late reply would
    // overwrite the system quantities given below.
    QVERIFY(accWaitUntil([this] { return !state()->loadingSystemQty(); }));
    putLine(1, "RICE-01", "Basmati rice", 125.5, 4);
    putLine(2, "OIL-01", "Sunflower oil", 48, 2);
    putLine(3, "CHK-01", "Whole chicken", 32, 1);
    QVERIFY(throughDialog(edited, sku, QStringLiteral("5")));
    QCOMPARE(lineSkus(), lines);
    QCOMPARE(state()->selectedLineIndex(), std::optional<int>(selected));
    QCOMPARE(m_asked.size(), questions);
    // The table has to show the same selection as the state, also after a merge has shifted the
    // rows.
    QCOMPARE(page->linesTable()->selectedRows(), QSet<int>{selected});
}

void TestAccStockCountFormPage::keysAndSearch()
{
    AccStockCountFormPage *page = open(QSize(1100, 700));
    QVERIFY(page);
    chooseWarehouse("MAIN");
    QVERIFY(accWaitUntil([this] { return !state()->loadingSystemQty(); }));
    putLine(1, "RICE-01", "Basmati rice", 125.5, 4);
    putLine(2, "OIL-01", "Sunflower oil", 48, 2);
    putLine(3, "CHK-01", "Whole chicken", 32, 1);
    putLine(4, "TOM-01", "Tomatoes", 60, 60);
    AccDataTable *table = page->linesTable();
    table->setFocus();
    // Hands the key straight to the page's handler and returns whether it was handled, a result
    // that a simulated key press would not give.
    const auto press = [page](Qt::Key key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        return page->onLinesKey(&event);
    };
    // Nothing selected: Enter and Delete are handled and do nothing.
    QVERIFY(press(Qt::Key_Return));
    QVERIFY(press(Qt::Key_Delete));
    QVERIFY(page->findChildren<AccDialogShell *>().isEmpty());
    QVERIFY(m_asked.isEmpty());
    QVERIFY(!press(Qt::Key_Backspace));
    // Up from nothing: the last visible line; Down stops at the end.
    QVERIFY(press(Qt::Key_Up));
    QCOMPARE(state()->selectedLineIndex(), std::optional<int>(3));
    QVERIFY(press(Qt::Key_Down));
    QCOMPARE(state()->selectedLineIndex(), std::optional<int>(3));

    // A search hides the selected line (the selection goes) and keeps the
    // numbers of the whole list.
    QTest::keyClicks(page->lineSearchEdit(), QStringLiteral("  T"));
    QCOMPARE(state()->visibleLineIndices(), (QList<int>{0, 3}));
    QVERIFY(state()->selectedLineIndex());
    page->lineSearchEdit()->setText(QStringLiteral("oil"));
    QCOMPARE(state()->visibleLineIndices(), QList<int>{1});
    QVERIFY(!state()->selectedLineIndex());
    QCOMPARE(table->rowCount(), 1);
    // The row shows 2, its place in the whole list, and not 1 for the first visible row.
    QCOMPARE(table->cellAt(0, 0).text, QStringLiteral("2"));
    QVERIFY(page->lineSearchClear()->isVisible());
    QVERIFY(press(Qt::Key_Up));
    // Up picks the last visible line, yet the selection is an index into the whole list, 1 and not
    // row 0.
    QCOMPARE(state()->selectedLineIndex(), std::optional<int>(1));
    // The footer still counts every line.
    QCOMPARE(page->footerValues().at(0)->text(), QStringLiteral("4"));
    // No match.
    page->lineSearchEdit()->setText(QStringLiteral("zzz"));
    QVERIFY(page->noMatchLabel()->isVisible());
    QCOMPARE(page->noMatchLabel()->text(), QStringLiteral("No matching lines"));
    // With no line visible there is nowhere to move, and the key is reported as not handled.
    QVERIFY(!press(Qt::Key_Down));
    // The clear button shows everything again.
    QTest::mouseClick(page->lineSearchClear(), Qt::LeftButton);
    QVERIFY(page->lineSearchEdit()->text().isEmpty());
    QVERIFY(table->isVisible());
    QCOMPARE(table->rowCount(), 4);

    // Delete on a selected line asks, then removes it.
    state()->setSelectedLineIndex(1);
    QVERIFY(press(Qt::Key_Delete));
    // The line goes only after the question has been answered, so the smaller list is waited for.
    QVERIFY(accWaitUntil([this] { return state()->lines().size() == 3; }));
    // Exactly one title: the Delete pressed earlier without a selection asked nothing.
    QCOMPARE(m_asked, QStringList{QStringLiteral("Delete")});
    QCOMPARE(lineSkus().first(), QStringLiteral("RICE-01:4"));
    // The selection is dropped instead of moving on to the line that slid into the removed place.
    QVERIFY(!state()->selectedLineIndex());
}

void TestAccStockCountFormPage::removingTheLastLine()
{
    AccStockCountFormPage *page = open(QSize(1100, 700));
    QVERIFY(page);
    putLine(1, "RICE-01", "Basmati rice", 1, 4);
    state()->setSelectedLineIndex(0);
    QVERIFY(page->linesTable()->isVisible());
    // Cancel keeps it.
    m_answer = 0;
    page->confirmRemoveLine(0);
    // The question may come after the call returns. Checking the list before it was asked would
    // prove nothing about Cancel.
    QVERIFY(accWaitUntil([this] { return m_asked.size() == 1; }));
    QCOMPARE(state()->lines().size(), 1);
    // The question is over: a second one can be asked.
    m_answer = 1;
    // A call made while the first question is still ending has no effect, so it is repeated until
    // a second title is recorded. The loop stops there and asks no third question.
    QVERIFY(accWaitUntil([&] {
        page->confirmRemoveLine(0);
        return m_asked.size() == 2;
    }));
    QVERIFY(accWaitUntil([this] { return state()->lines().isEmpty(); }));
    QVERIFY(!state()->selectedLineIndex());
    QVERIFY(page->noLinesBox()->isVisible());
    QVERIFY(page->noLinesAddButton()->isVisible());
    QVERIFY(!page->lineSearchField()->isVisible());
}

// A keystroke in the notes reaches the state and leaves the lines table as
// it was: no new rows, the chosen line still chosen.
void TestAccStockCountFormPage::notesLeaveTheLinesAlone()
{
    AccStockCountFormPage *page = open(QSize(1100, 700), 2);
    QVERIFY(page);
    QVERIFY(!state()->lines().isEmpty());
    state()->setSelectedLineIndex(0);
    // Lets the table take over the selection before the typing helper looks at row 0.
    QCoreApplication::processEvents();
    // The helper returns an empty text when the table was left alone, and otherwise a text that
    // shows up in the failed comparison.
    QCOMPARE(accTypingBesideTable(page->notesEdit(), page->linesTable(), 0, QStringLiteral("Checked twice")), QString());
    QCOMPARE(state()->notesText(), QStringLiteral("Checked twice"));
    QCOMPARE(state()->selectedLineIndex(), std::optional<int>(0));
}

// Quantity and value are summed separately and may differ in sign. With 9 counted, the quantities
// give -2 + 3 = 1, a surplus, while the values give -2 × 2,000 + 3 × 1,000 = -1,000.
void TestAccStockCountFormPage::footerTotals_data()
{
    QTest::addColumn<double>("secondCounted");
    QTest::addColumn<QString>("variance");
    QTest::addColumn<QRgb>("color");
    QTest::addColumn<QString>("varianceValue");
    // Rice 10 counted of 12 at 2,000; oil counted against 6 at 1,000.
    QTest::newRow("net surplus") << 9.0 << QStringLiteral("1") << QRgb(0xFF10B981) << QStringLiteral("\u22121,000 IQD");
    // -2 + 1 = -1 in quantity, and -4,000 + 1,000 = -3,000 in value.
    QTest::newRow("net shortage") << 7.0 << QStringLiteral("\u22121") << QRgb(AccColors::error)
                                  << QStringLiteral("\u22123,000 IQD");
    // -2 + 2.00005 leaves 0.00005, which counts as even: it shows 0 in the plain text colour. The
    // value, -4,000 + 2,000.05 = -1,999.95, is rounded to a whole amount.
    QTest::newRow("even within 0.0001") << 8.00005 << QStringLiteral("0") << QRgb(AccColors::text)
                                        << QStringLiteral("\u22122,000 IQD");
}

void TestAccStockCountFormPage::footerTotals()
{
    QFETCH(double, secondCounted);
    QFETCH(QString, variance);
    QFETCH(QRgb, color);
    QFETCH(QString, varianceValue);
    AccStockCountFormPage *page = open(QSize(1100, 700));
    QVERIFY(page);
    // No warehouse is chosen in this test, so the system quantities given here stay and the sums
    // can be worked out by hand.
    putLine(1, "RICE-01", "Basmati rice", 12, 10, 2000);
    putLine(2, "OIL-01", "Sunflower oil", 6, secondCounted, 1000);
    // Hidden lines count too.
    page->lineSearchEdit()->setText(QStringLiteral("rice"));
    const QList<AccValueBox *> values = page->footerValues();
    QCOMPARE(values.at(0)->text(), QStringLiteral("2"));
    QCOMPARE(values.at(1)->text(), qty(variance));
    QCOMPARE(values.at(1)->label()->style().color, color);
    // The system value does not depend on what was counted: 12 × 2,000 + 6 × 1,000 = 30,000 in
    // every row.
    QCOMPARE(values.at(2)->text(), qty(QStringLiteral("30,000 IQD")));
    // The counted value: rice is always 10 × 2,000 = 20,000, and oil adds its count at 1,000, so 9
    // gives 29,000. Formatting it with the page's kind of whole amount also covers the row with
    // 8.00005.
    QCOMPARE(values.at(3)->text(), qty(accFormatWholeAmount(20000 + secondCounted * 1000) + QStringLiteral(" IQD")));
    QCOMPARE(values.at(3)->label()->style().color, AccColors::primary);
    QCOMPARE(values.at(4)->text(), qty(varianceValue));
}

// ---- pictures -------------------------------------------------------------------------

void TestAccStockCountFormPage::pictures_data()
{
    QTest::addColumn<int>("locale");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("countId");
    for (const auto &[name, locale] : {std::pair{"en", AccLocale::en}, std::pair{"ar", AccLocale::ar}}) {
        for (const auto &[width, size] : {std::pair{"wide", QSize(1200, 720)}, std::pair{"narrow", QSize(460, 860)}}) {
            for (const auto &[kind, id] : {std::pair{"new", 0}, std::pair{"stored", 2}, std::pair{"posted", 1},
                                           std::pair{"toolbar", -1}}) {
                // The tag, such as "en_wide_new", later becomes part of the picture's file name,
                // so it has to be unique and usable there.
                QTest::addRow("%s_%s_%s", name, width, kind) << int(locale) << size << id;
            }
        }
    }
}

void TestAccStockCountFormPage::pictures()
{
    ACC_PICTURES_ONLY();
    QFETCH(int, locale);
    QFETCH(QSize, size);
    QFETCH(int, countId);
    // Set before the page is built, so that the form is laid out in this language from the start.
    // The locale travels through the data table as an int and is turned back here.
    AccLocaleController::instance()->setLocale(AccLocale(static_cast<AccLocale::Value>(locale)));
    // -1: a new count with two lines added by the top bar's Add item.
    AccStockCountFormPage *page = open(size, countId > 0 ? std::optional<qint64>(countId) : std::nullopt);
    QVERIFY(page);
    // A stored count brings its own warehouse; only new ones need one chosen, without which the
    // toolbar would refuse to add lines.
    if (countId <= 0)
        chooseWarehouse("MAIN");
    QVERIFY(accWaitUntil([this] { return !state()->loadingSystemQty(); }));
    if (countId < 0) {
        QVERIFY(throughDialog(std::nullopt, QStringLiteral("RICE-01"), QStringLiteral("4"), true));
        QVERIFY(throughDialog(std::nullopt, QStringLiteral("OIL-01"), QStringLiteral("2"), true));
        QCOMPARE(state()->lines().size(), 2);
    }
    // Puts a selected row into the stored count's picture.
    if (countId == 2)
        state()->setSelectedLineIndex(0);
    QCoreApplication::processEvents();
    const QString name = QStringLiteral("/stock_count_form_%1.png").arg(QString::fromLatin1(QTest::currentDataTag()));
    // A picture that cannot be written fails the test instead of being missed.
    QVERIFY(page->grab().save(accTestOutputFolder() + name));
}

// Supplies main() with a QApplication, which widgets need. The .moc include after it is required
// because the Q_OBJECT class is defined in this source file; without it the class's meta-object
// code would be missing at link time.
QTEST_MAIN(TestAccStockCountFormPage)
#include "tst_acc_stock_count_form_page.moc"
