#include "screens/modules/production/acc_waste_issue_form_page.h"

#include "core/acc_api_client.h"
#include "core/acc_json_coercion.h"
#include "l10n/acc_locale_controller.h"
#include "printing/acc_stock_issue_document.h"
#include "support/acc_form_test_bench.h"
#include "support/acc_issue_test_helpers.h"
#include "support/acc_pixels.h"
#include "support/acc_scripted_file_dialogs.h"
#include "support/acc_scripted_host.h"
#include "support/acc_service_bench.h"
#include "support/acc_standin.h"
#include "support/acc_standin_demo.h"
#include "support/acc_table_clicks.h"
#include "support/acc_test_runner.h"
#include "widgets/acc_busy_button.h"
#include "widgets/acc_data_table.h"
#include "widgets/acc_date_field.h"
#include "widgets/acc_empty_state.h"
#include "widgets/acc_question_dialog.h"
#include "widgets/acc_snack_bar.h"
#include "widgets/acc_value_box.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <chrono>
#include <memory>

using State = AccWasteIssueFormState;

// The waste issue form against the demo service: a new form, leaving it,
// the checks before a save and the bodies sent, the lines, the stock of the
// chosen warehouse, export and print, a draft that cannot be read, the
// view-only form, and pictures.
class TestAccWasteIssueFormPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void newForm();
    void back_data();
    void back();
    void storedTypeGoesBackUnchanged();
    void lineNamesFollowTheLanguage();
    void validation_data();
    void validation();
    void saveFailures();
    void lines();
    void stockOfTheChosenWarehouse();
    void exportAndPrint();
    void draftThatCannotBeRead();
    void notesLeaveTheLinesAlone();
    void viewOnly();
    void lineDialogNamesTheDocument();
    void pictures_data();
    void pictures();

private:
    State *openState(std::optional<qint64> draftId = std::nullopt);
    AccWasteIssueFormPage *openPage(std::optional<qint64> draftId, QSize size = {1100, 700}, bool viewOnly = false,
                                    AccJson record = AccJson());
    void scriptTheftDraft();
    QString snackText() const;

    std::unique_ptr<AccServiceBench> m_bench;
    std::optional<AccRepositories> m_repositories;
    std::unique_ptr<AccScriptedHost> m_host;
    // The page of openState(), its actions run through the scripted host.
    std::unique_ptr<AccWasteIssueFormPage> m_form;
    std::unique_ptr<AccWasteIssueFormPage> m_page;
    int m_closed = 0;
};

namespace {

const QByteArray kIssues = "/api/v1/accounting/waste-issues";
const QByteArray kKitchenStock = "/api/v1/accounting/inventory?warehouse_id=2";

AccJson stockAnswer(std::initializer_list<std::pair<qint64, double>> rows)
{
    AccJson stock = AccJson::array();
    for (const auto &[item, qty] : rows)
        stock.push_back({{"item_id", item}, {"qty", qty}});
    return {{"stock", stock}};
}

AccStockLineDraft typed(qint64 itemId, const char *sku, const char *name, double qty,
                           std::optional<double> available = std::nullopt)
{
    return AccStockLineDraft(itemId, QString::fromUtf8(sku), QString::fromUtf8(name), qty, available);
}

// A stored draft of a type the form does not offer.
const AccJson kTheft = {{"id", 12},
                        {"issue_date", "2024-05-01T00:00:00"},
                        {"waste_type", "theft"},
                        {"notes", nullptr},
                        {"status", "draft"},
                        {"warehouse", {{"id", 2}, {"code", "KITCHEN"}, {"name", "Kitchen"}}},
                        {"lines",
                         {{{"item_id", 3}, {"sku", "CHK-01"}, {"name", "Whole chicken"}, {"qty", 2.5},
                           {"unit_valuation", 6400}}}}};

QString bodyOf(const AccRecordedRequest &request)
{
    return QString::fromStdString(request.json().dump());
}

} // namespace

void TestAccWasteIssueFormPage::initTestCase()
{
    accStartFormBench(m_bench, m_repositories);
}

void TestAccWasteIssueFormPage::init()
{
    accBeginFormTest(*m_bench, QDateTime(QDate(2025, 3, 5), QTime(14, 20, 0)));
    m_host = std::make_unique<AccScriptedHost>();
    m_closed = 0;
    m_bench->standin().clearRequests();
}

void TestAccWasteIssueFormPage::cleanup()
{
    QVERIFY(accCloseFormDialogs(m_page.get()));
    m_bench->standin().releaseHeld();
    QVERIFY(m_bench->settle(10000));
    m_page.reset();
    m_form.reset();
    m_host.reset();
    accEndFormTest();
}

void TestAccWasteIssueFormPage::cleanupTestCase()
{
    accStopFormBench(m_bench, m_repositories);
}

State *TestAccWasteIssueFormPage::openState(std::optional<qint64> draftId)
{
    State::Options options;
    options.draftId = draftId;
    options.host = m_host.get();
    options.onClose = [this] { ++m_closed; };
    m_form = std::make_unique<AccWasteIssueFormPage>(*m_repositories, std::move(options));
    State *state = m_form->state();
    if (!accWaitUntil([state] { return !state->loading() && !state->stockLoading(); }))
        return nullptr;
    return state;
}

AccWasteIssueFormPage *TestAccWasteIssueFormPage::openPage(std::optional<qint64> draftId, QSize size, bool viewOnly,
                                                          AccJson record)
{
    State::Options options;
    options.draftId = draftId;
    options.viewOnly = viewOnly;
    options.initialRecord = std::move(record);
    options.onClose = [this] { ++m_closed; };
    m_page = std::make_unique<AccWasteIssueFormPage>(*m_repositories, std::move(options));
    m_page->resize(size);
    m_page->show();
    if (!QTest::qWaitForWindowExposed(m_page.get()))
        return nullptr;
    State *state = m_page->state();
    if (!accWaitUntil([state] { return !state->loading() && !state->stockLoading(); }))
        return nullptr;
    QCoreApplication::processEvents();
    return m_page.get();
}

// A stored draft's lines take their items' names in a language chosen while
// the form is open, and back.
void TestAccWasteIssueFormPage::lineNamesFollowTheLanguage()
{
    scriptTheftDraft();
    AccWasteIssueFormPage *page = openPage(12);
    QVERIFY(page);
    QCOMPARE(page->state()->lines().at(0).name(), QStringLiteral("Whole chicken"));
    AccLocaleController::instance()->setLocale(AccLocale::ar);
    QCOMPARE(page->state()->lines().at(0).name(), QStringLiteral("دجاج كامل"));
    QCOMPARE(page->state()->lines().at(0).sku(), QStringLiteral("CHK-01"));
    QCOMPARE(page->state()->lines().at(0).qty(), 2.5);
    AccLocaleController::instance()->setLocale(AccLocale::en);
    QCOMPARE(page->state()->lines().at(0).name(), QStringLiteral("Whole chicken"));
}

void TestAccWasteIssueFormPage::scriptTheftDraft()
{
    m_bench->standin().scriptJson("GET", kIssues + "/12", {{"draft", kTheft}});
    m_bench->standin().scriptJson("PATCH", kIssues + "/12", {{"draft", kTheft}});
}

QString TestAccWasteIssueFormPage::snackText() const
{
    const AccSnackBar *bar = AccSnackBar::current(m_page.get());
    return bar ? bar->text() : QString();
}

// A new form: its title, today, "damage", no lines, no Print or Export, a
// total of 0; Back closes it without a request.
void TestAccWasteIssueFormPage::newForm()
{
    AccWasteIssueFormPage *page = openPage(std::nullopt);
    QVERIFY(page);
    QCOMPARE(page->titleLabel()->text(), QStringLiteral("New draft"));
    QCOMPARE(page->dateField()->edit()->text(), QStringLiteral("2025-03-05"));
    QCOMPARE(page->typeSelector()->currentText(), QStringLiteral("Damage"));
    QCOMPARE(page->state()->wasteType(), QStringLiteral("damage"));
    QCOMPARE(page->linesTable()->rowCount(), 0);
    QVERIFY(!page->actionButton(QStringLiteral("print"))->isVisible());
    QVERIFY(!page->actionButton(QStringLiteral("export"))->isVisible());
    QVERIFY(page->actionButton(QStringLiteral("save"))->isVisible());
    QVERIFY(page->linesHeading().totalValue->text().contains(QStringLiteral("0 IQD")));

    m_bench->standin().clearRequests();
    QTest::keyClick(page, Qt::Key_Escape);
    QVERIFY(accWaitUntil([this] { return m_closed == 1; }));
    QVERIFY(m_bench->settle());
    QCOMPARE(accWriteRequests(m_bench->standin()).size(), 0);
}

void TestAccWasteIssueFormPage::back_data()
{
    QTest::addColumn<qint64>("draft");  // 0: a new draft in the kitchen
    QTest::addColumn<double>("qty");    // the line's quantity; 0: untouched
    QTest::addColumn<int>("answer"); // to the discard question: 0 keep editing, 1 discard, -1 dismissed
    QTest::addColumn<QStringList>("writes");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<double>("storedQty"); // the stored draft's line after

    const QStringList none;
    const QStringList patch{QStringLiteral("PATCH ") + QString::fromLatin1(kIssues) + QStringLiteral("/2")};
    QTest::newRow("untouched") << qint64(2) << 0.0 << -1 << none << false << true << 2.75;
    QTest::newRow("changed") << qint64(2) << 1.0 << -1 << patch << false << true << 1.0;
    QTest::newRow("refused, leave") << qint64(2) << 100.0 << 1 << none << true << true << 2.75;
    QTest::newRow("refused, stay") << qint64(2) << 100.0 << 0 << none << true << false << 2.75;
    QTest::newRow("refused, dismissed") << qint64(2) << 100.0 << -1 << none << true << false << 2.75;
    QTest::newRow("new, refused") << qint64(0) << 100.0 << 1 << none << true << true << 0.0;
}

// Back on a stored draft only looked at closes without a request; a change
// is stored first. When the save is refused its reason shows, then the
// discard question: yes leaves (the stored draft as it was), no stays.
void TestAccWasteIssueFormPage::back()
{
    QFETCH(qint64, draft);
    QFETCH(double, qty);
    QFETCH(int, answer);
    QFETCH(QStringList, writes);
    QFETCH(bool, asked);
    QFETCH(bool, closed);
    QFETCH(double, storedQty);
    AccStandinCollection &drafts = m_bench->standin().collection("waste_issues");
    const AccJson before = *drafts.find(2);
    const auto restore = qScopeGuard([&drafts, before] { *drafts.find(2) = before; });

    State *state = openState(draft ? std::optional<qint64>(draft) : std::nullopt);
    QVERIFY(state);
    if (!draft) {
        QVERIFY(accChooseWarehouse(state, "KITCHEN"));
        QVERIFY(accPutWasteLine(state, typed(1, "RICE-01", "Basmati rice", qty), false));
    } else if (qty > 0) {
        state->setSelectedLineIndex(0);
        QVERIFY(accPutWasteLine(state, typed(3, "CHK-01", "Whole chicken", qty), true));
    }
    m_host->answer(answer < 0 ? std::nullopt : std::optional<int>(answer));
    m_bench->standin().clearRequests();
    accRunTask(m_form->leave());
    QVERIFY(m_bench->settle());
    QStringList sent;
    for (const AccRecordedRequest &request : accWriteRequests(m_bench->standin()))
        sent << QString::fromLatin1(request.verb + ' ' + request.target);
    QCOMPARE(sent, writes);
    QCOMPARE(m_host->asked().size(), asked ? 1 : 0);
    if (asked) {
        QCOMPARE(m_host->told().first(), QStringLiteral("A line quantity exceeds the source warehouse stock"));
        QCOMPARE(m_host->asked().first().title, QStringLiteral("Discard your changes?"));
    }
    QCOMPARE(m_closed, closed ? 1 : 0);
    if (!draft)
        return;
    // A line the service valued keeps its valuation through a change.
    const AccJson &line = drafts.find(2)->at("lines").at(0);
    QCOMPARE(asDouble(line, "qty").value_or(-1), storedQty);
    QCOMPARE(asDouble(line, "unit_valuation").value_or(-1), 6400.0);
}

// A stored "theft" draft shows its own type in the menu, as a fifth entry,
// and saved untouched sends it back; a new draft is created with the same
// keys.
void TestAccWasteIssueFormPage::storedTypeGoesBackUnchanged()
{
    scriptTheftDraft();
    AccWasteIssueFormPage *page = openPage(12);
    QVERIFY(page);
    QCOMPARE(page->titleLabel()->text(), QStringLiteral("Edit waste draft"));
    QCOMPARE(page->typeSelector()->currentText(), QStringLiteral("Theft"));
    QCOMPARE(page->typeSelector()->count(), 5);
    QCOMPARE(page->state()->wasteType(), QStringLiteral("theft"));
    AccLocaleController::instance()->setLocale(AccLocale::ar);
    QCOMPARE(page->typeSelector()->currentText(), QStringLiteral("سرقة"));
    AccLocaleController::instance()->setLocale(AccLocale::en);
    // Another choice lets the stored one go from the menu.
    Q_EMIT page->typeSelector()->activated(1);
    QCOMPARE(page->state()->wasteType(), QStringLiteral("spoilage"));
    QCOMPARE(page->typeSelector()->count(), 4);
    QCOMPARE(page->typeSelector()->currentText(), QStringLiteral("Spoilage"));
    page->state()->setWasteType(QStringLiteral("theft"));
    QCOMPARE(page->dateField()->edit()->text(), QStringLiteral("2024-05-01"));
    m_bench->standin().clearRequests();
    accRunTask(page->trigger(QStringLiteral("save")));
    QCOMPARE(m_closed, 1);
    QList<AccRecordedRequest> writes = accWriteRequests(m_bench->standin());
    QCOMPARE(writes.size(), 1);
    QCOMPARE(writes.at(0).verb + ' ' + writes.at(0).target, "PATCH " + kIssues + "/12");
    QCOMPARE(bodyOf(writes.at(0)),
             QStringLiteral(R"({"warehouse_id":2,"issue_date":"2024-05-01","waste_type":"theft","notes":null,)"
                            R"("lines":[{"item_id":3,"qty":2.5,"sku":"CHK-01","name":"Whole chicken"}]})"));

    State *state = openState();
    QVERIFY(state);
    QVERIFY(accChooseWarehouse(state, "KITCHEN"));
    state->setWasteType(QStringLiteral("spoilage"));
    state->setNotesText(QStringLiteral("  Left out overnight "));
    QVERIFY(accPutWasteLine(state, typed(3, "CHK-01", "Whole chicken", 2.5), false));
    m_bench->standin().clearRequests();
    QVERIFY(accRunTask(m_form->trigger(QStringLiteral("save"))));
    writes = accWriteRequests(m_bench->standin());
    QCOMPARE(writes.size(), 1);
    QCOMPARE(writes.at(0).verb + ' ' + writes.at(0).target, "POST " + kIssues);
    QCOMPARE(bodyOf(writes.at(0)),
             QStringLiteral(R"({"warehouse_id":2,"issue_date":"2025-03-05","waste_type":"spoilage",)"
                            R"("notes":"Left out overnight","lines":[{"item_id":3,"qty":2.5,"sku":"CHK-01",)"
                            R"("name":"Whole chicken"}]})"));
}

void TestAccWasteIssueFormPage::validation_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<bool>("warehouse");
    QTest::addColumn<double>("available"); // the kitchen's stock of the item
    QTest::addColumn<QString>("problem");  // empty: saved
    QTest::addColumn<QString>("sent");

    const QString exceeds = QStringLiteral("A line quantity exceeds the source warehouse stock");
    QTest::newRow("within the tolerance") << "2025-03-05" << true << 4.99995 << "" << "2025-03-05";
    QTest::newRow("beyond the tolerance") << "2025-03-05" << true << 4.9998 << exceeds << "";
    QTest::newRow("eight digits") << "20240501" << true << 5.0 << "" << "2024-05-01";
    // The date is tested before the warehouse.
    QTest::newRow("year and month") << "2024-05" << false << 5.0 << "Enter a valid date" << "";
    QTest::newRow("no such day") << "2024-02-30" << false << 5.0 << "Enter a valid date" << "";
    QTest::newRow("no warehouse") << "2025-03-05" << false << 5.0 << "Select warehouse" << "";
}

// The checks in order, the first problem told and nothing sent; a line of 5
// against what the kitchen holds; the date goes out as yyyy-MM-dd.
void TestAccWasteIssueFormPage::validation()
{
    QFETCH(QString, date);
    QFETCH(bool, warehouse);
    QFETCH(double, available);
    QFETCH(QString, problem);
    QFETCH(QString, sent);
    m_bench->standin().scriptJson("GET", kKitchenStock, stockAnswer({{5, available}}));
    State *state = openState();
    QVERIFY(state);
    if (warehouse)
        QVERIFY(accChooseWarehouse(state, "KITCHEN"));
    accPutWasteLine(state, typed(5, "FLR-01", "Flour", 5), false);
    state->setDateText(date);
    m_host->clear();
    m_bench->standin().clearRequests();
    const bool saved = accRunTask(m_form->trigger(QStringLiteral("save")));
    QVERIFY(m_bench->settle());
    QCOMPARE(saved, problem.isEmpty());
    QCOMPARE(m_host->told(), QStringList{problem.isEmpty() ? QStringLiteral("Saved") : problem});
    const QList<AccRecordedRequest> writes = accWriteRequests(m_bench->standin());
    QCOMPARE(writes.size(), problem.isEmpty() ? 1 : 0);
    if (saved)
        QCOMPARE(writes.at(0).json()["issue_date"], AccJson(sent.toStdString()));
}

// A create answered without an id, a refusal and a dropped connection: each
// told, the form kept open and still new.
void TestAccWasteIssueFormPage::saveFailures()
{
    State *state = openState();
    QVERIFY(state);
    QVERIFY(accChooseWarehouse(state, "KITCHEN"));
    QVERIFY(accPutWasteLine(state, typed(1, "RICE-01", "Basmati rice", 1), false));
    AccStandin &standin = m_bench->standin();

    standin.scriptJson("POST", kIssues, {{"draft", {{"issue_date", "2025-03-05"}}}}, 201);
    QVERIFY(!accRunTask(m_form->trigger(QStringLiteral("save"))));
    standin.script("POST", kIssues, AccStandinReply::message(422, QStringLiteral("المستودع مغلق")));
    QVERIFY(!accRunTask(m_form->trigger(QStringLiteral("save"))));
    standin.script("POST", kIssues, AccStandinReply::json(200, AccJson::object()).heldBack());
    m_bench->api().client().setTransferTimeout(std::chrono::milliseconds(300));
    QVERIFY(!accRunTask(m_form->trigger(QStringLiteral("save"))));
    m_bench->api().client().setTransferTimeout(AccApiClient::defaultTransferTimeout);

    QCOMPARE(m_host->told().size(), 3);
    QVERIFY(!m_host->told().contains(QStringLiteral("Saved")));
    QVERIFY(!m_host->told().at(0).isEmpty());
    QCOMPARE(m_host->told().at(1), QStringLiteral("المستودع مغلق"));
    QVERIFY(!m_host->told().at(2).isEmpty());
    QCOMPARE(m_closed, 0);
    QVERIFY(!state->draftId());
    QVERIFY(!m_form->busy());
}

// Add line wants a warehouse; a new line of an item already on a line is
// refused, an edited one may take it; deleting moves the selection.
void TestAccWasteIssueFormPage::lines()
{
    State *state = openState();
    QVERIFY(state);
    accRunTask(state->openAddLine());
    QCOMPARE(m_host->told(), QStringList{QStringLiteral("Select warehouse")});
    QCOMPARE(m_host->opened(), 0);
    QVERIFY(accChooseWarehouse(state, "KITCHEN"));

    QVERIFY(accPutWasteLine(state, typed(1, "RICE-01", "Basmati rice", 1), false));
    QVERIFY(accPutWasteLine(state, typed(2, "OIL-01", "Sunflower oil", 2), false));
    QVERIFY(accPutWasteLine(state, typed(3, "CHK-01", "Whole chicken", 3), false));
    m_host->clear();
    QVERIFY(!accPutWasteLine(state, typed(2, "OIL-01", "Sunflower oil", 9), false));
    QCOMPARE(m_host->told(), QStringList{QStringLiteral("Item already added")});
    QCOMPARE(state->lines().size(), 3);

    // The first line edited to the second's item replaces the first.
    state->setSelectedLineIndex(0);
    QVERIFY(accPutWasteLine(state, typed(2, "OIL-01", "Sunflower oil", 4), true));
    QCOMPARE(state->lines().size(), 3);
    QCOMPARE(state->lines().at(0).itemId(), qint64(2));
    QCOMPARE(state->lines().at(0).qty(), 4.0);
    QCOMPARE(state->totalQty(), 9.0);

    // A line above the selection moves it up; the selected one clears it.
    state->setSelectedLineIndex(2);
    state->deleteLine(0);
    QCOMPARE(state->selectedLineIndex(), 1);
    QCOMPARE(state->lines().at(1).itemId(), qint64(3));
    state->deleteLine(1);
    QCOMPARE(state->selectedLineIndex(), std::nullopt);
    QCOMPARE(state->lines().size(), 1);
    // Lines typed in the form have no valuation: no value yet.
    QCOMPARE(state->totalValue(), 0.0);

    // The keys of the lines table: the arrows walk, Delete removes the
    // selected line, Enter opens it in the line dialog.
    QVERIFY(accPutWasteLine(state, typed(1, "RICE-01", "Basmati rice", 1), false));
    AccDataTable *table = m_form->linesTable();
    QTest::keyClick(table, Qt::Key_Down);
    QCOMPARE(state->selectedLineIndex(), 0);
    QTest::keyClick(table, Qt::Key_Down);
    QCOMPARE(state->selectedLineIndex(), 1);
    QTest::keyClick(table, Qt::Key_Delete);
    QCOMPARE(state->lines().size(), 1);
    QCOMPARE(state->selectedLineIndex(), std::nullopt);
    QTest::keyClick(table, Qt::Key_Up);
    QCOMPARE(state->selectedLineIndex(), 0);
    const int opened = m_host->opened();
    QTest::keyClick(table, Qt::Key_Return);
    QVERIFY(accWaitUntil([this, opened] { return m_host->opened() == opened + 1; }));
}

// A failed stock request tells its text and leaves nothing available (a
// line then fails the test); only the answer for the warehouse still
// chosen applies, and it gives each line its available quantity.
void TestAccWasteIssueFormPage::stockOfTheChosenWarehouse()
{
    AccStandin &standin = m_bench->standin();
    State *state = openState();
    QVERIFY(state);
    standin.script("GET", "/api/v1/accounting/inventory?warehouse_id=1",
                   AccStandinReply::message(500, QStringLiteral("المخزون غير متاح")));
    QVERIFY(accChooseWarehouse(state, "MAIN"));
    QCOMPARE(m_host->told().size(), 1);
    QVERIFY(m_host->told().at(0).contains(QStringLiteral("المخزون غير متاح")));
    QVERIFY(state->availableQtyByItemId().isEmpty());
    QVERIFY(accPutWasteLine(state, typed(1, "RICE-01", "Basmati rice", 1), false));
    QVERIFY(state->lineExceedsAvailable(state->lines().at(0)));

    standin.script("GET", "/api/v1/accounting/inventory?warehouse_id=1",
                   AccStandinReply::json(200, stockAnswer({{1, 999}})).heldBack());
    standin.script("GET", kKitchenStock, AccStandinReply::json(200, stockAnswer({{1, 12.5}})));
    state->setWarehouse(state->warehouses().at(0));
    state->setWarehouse(state->warehouses().at(1));
    QVERIFY(accWaitUntil([state] { return !state->stockLoading(); }));
    QCOMPARE(state->availableQtyByItemId().value(1), 12.5);
    QCOMPARE(state->lines().at(0).availableQty(), std::optional<double>(12.5));
    standin.releaseHeld();
    QVERIFY(m_bench->settle());
    QCOMPARE(state->availableQtyByItemId().value(1), 12.5);
    QCOMPARE(state->lines().at(0).availableQty(), std::optional<double>(12.5));
}

// Export offers the stored draft under its dated name; without a stored
// draft it asks for a save first. Print maps what the form shows: a new
// draft without an id, as a draft; the loaded valuations priced.
void TestAccWasteIssueFormPage::exportAndPrint()
{
    State *fresh = openState();
    QVERIFY(fresh);
    accRunTask(m_form->trigger(QStringLiteral("export")));
    QCOMPARE(m_host->told(), QStringList{QStringLiteral("Save the draft first, then export Excel")});
    const AccStockIssuePrint unsaved = fresh->printRecord();
    QVERIFY(unsaved.id.isEmpty());
    QVERIFY(!unsaved.posted);
    QCOMPARE(unsaved.wasteType, std::optional<QString>(QStringLiteral("damage")));
    // A new draft is the signed-in person's; a stored one names its own creator.
    QCOMPARE(unsaved.createdBy, QStringLiteral("مدير المطعم"));
    State *second = openState(2);
    QVERIFY(second);
    QCOMPARE(second->printRecord().createdBy, QStringLiteral("مدير النظام"));

    scriptTheftDraft();
    AccWasteIssueFormPage *page = openPage(12);
    QVERIFY(page);
    const AccStockIssuePrint printed = page->state()->printRecord();
    QCOMPARE(printed.id, QStringLiteral("12"));
    QCOMPARE(printed.totalValue, 2.5 * 6400);
    QCOMPARE(printed.lines.at(0).value, 2.5 * 6400);
    QCOMPARE(printed.lines.at(0).unitValuation, std::optional<double>(6400.0));
    QVERIFY(page->linesHeading().totalValue->text().contains(QStringLiteral("16,000 IQD")));

    m_bench->standin().script("GET", kIssues + "/export?id=12",
                              accDemoWorkbookReply({QStringLiteral("sku")}, {{QStringLiteral("CHK-01")}}));
    QTemporaryDir folder;
    AccScriptedFileDialogs dialogs;
    dialogs.answerSave(folder.filePath(QStringLiteral("issue")));
    AccBusyButton *exportButton = page->actionButton(QStringLiteral("export"));
    QVERIFY(exportButton->isVisible() && exportButton->isEnabled());
    m_bench->standin().clearRequests();
    QTest::mouseClick(exportButton, Qt::LeftButton);
    QVERIFY(accWaitUntil([&dialogs] { return !dialogs.saveRequests().isEmpty(); }));
    QVERIFY(accWaitUntil([page] { return page->actionButton(QStringLiteral("export"))->isEnabled(); }));
    QCOMPARE(dialogs.saveRequests().first().suggestedName, QStringLiteral("waste-issue-12-2025-03-05_1420.xlsx"));
    QCOMPARE(accRequestsTo(m_bench->standin(), "GET", kIssues + "/export").size(), 1);
    QCOMPARE(accRequestsTo(m_bench->standin(), "GET", kIssues + "/export").at(0).target, kIssues + "/export?id=12");
    QFile written(folder.filePath(QStringLiteral("issue.xlsx")));
    QVERIFY(written.open(QIODevice::ReadOnly));
    QVERIFY(written.readAll().startsWith("PK"));
}

// A stored draft that cannot be read shows the failure with a retry, never
// an empty new draft: Back leaves without a request, the retry reads it.
void TestAccWasteIssueFormPage::draftThatCannotBeRead()
{
    m_bench->standin().script("GET", kIssues + "/12", AccStandinReply::message(500, QStringLiteral("خطأ في الخادم")));
    AccWasteIssueFormPage *page = openPage(12);
    QVERIFY(page);
    QVERIFY(page->state()->errorText());
    QVERIFY(page->errorState()->isVisible());
    QVERIFY(!page->actionButton(QStringLiteral("save"))->isVisible());

    scriptTheftDraft();
    QVERIFY(page->errorState()->actionButton());
    QTest::mouseClick(page->errorState()->actionButton(), Qt::LeftButton);
    QVERIFY(accWaitUntil([page] { return page->state()->ready() && !page->state()->stockLoading(); }));
    QCOMPARE(page->state()->lines().size(), 1);
    QCOMPARE(page->state()->draftId(), std::optional<qint64>(12));
    QCOMPARE(accRequestsTo(m_bench->standin(), "POST", kIssues).size(), 0);

    m_bench->standin().script("GET", kIssues + "/12", AccStandinReply::message(500, QStringLiteral("خطأ في الخادم")));
    page->state()->loadSetup();
    QVERIFY(accWaitUntil([page] { return page->state()->errorText().has_value(); }));
    m_bench->standin().clearRequests();
    QTest::mouseClick(page->backButton(), Qt::LeftButton);
    QVERIFY(accWaitUntil([this] { return m_closed == 1; }));
    QCOMPARE(accWriteRequests(m_bench->standin()).size(), 0);
}

// A keystroke in the notes reaches the state and leaves the lines table as
// it was: no new rows, the chosen line still chosen.
void TestAccWasteIssueFormPage::notesLeaveTheLinesAlone()
{
    scriptTheftDraft();
    AccWasteIssueFormPage *page = openPage(12);
    QVERIFY(page);
    State *state = page->state();
    QVERIFY(!state->lines().isEmpty());
    state->setSelectedLineIndex(0);
    QCoreApplication::processEvents();
    QCOMPARE(accTypingBesideTable(page->notesEdit(), page->linesTable(), 0, QStringLiteral("For lunch")), QString());
    QCOMPARE(state->notesText(), QStringLiteral("For lunch"));
    QCOMPARE(state->selectedLineIndex(), std::optional<int>(0));
}

// The history's view: the record at once, the type's own label, nothing takes
// input; Back closes, Print and Export stay.
void TestAccWasteIssueFormPage::viewOnly()
{
    AccJson record = kTheft;
    record["status"] = "posted";
    AccWasteIssueFormPage *page = openPage(12, {1100, 700}, true, record);
    QVERIFY(page);
    QCOMPARE(page->titleLabel()->text(), QStringLiteral("Waste details"));
    QCOMPARE(page->typeBox()->text(), QStringLiteral("Theft"));
    QCOMPARE(page->warehouseBox()->text(), QStringLiteral("KITCHEN — Kitchen"));
    QVERIFY(page->typeBox()->isVisible());
    QVERIFY(!page->typeSelector()->isVisible());
    QVERIFY(page->notesEdit()->isReadOnly());
    QVERIFY(page->dateField()->edit()->isReadOnly());
    QVERIFY(!page->actionButton(QStringLiteral("save"))->isVisible());
    QVERIFY(page->actionButton(QStringLiteral("print"))->isVisible());
    QVERIFY(page->actionButton(QStringLiteral("export"))->isEnabled());
    QVERIFY(!page->linesHeading().addLine->isVisible());
    QVERIFY(page->state()->printRecord().posted);
    page->state()->tapLine(0);
    QCOMPARE(page->state()->selectedLineIndex(), std::nullopt);
    QVERIFY(!accPutWasteLine(page->state(), typed(1, "RICE-01", "Basmati rice", 1), false));

    m_bench->standin().clearRequests();
    QTest::mouseClick(page->backButton(), Qt::LeftButton);
    QVERIFY(accWaitUntil([this] { return m_closed == 1; }));
    QCOMPARE(accWriteRequests(m_bench->standin()).size(), 0);
}

// The line dialog is titled for the document's lines, not a transfer's.
void TestAccWasteIssueFormPage::lineDialogNamesTheDocument()
{
    AccLocaleController::instance()->setLocale(AccLocale::ar);
    auto *page = openPage(std::nullopt);
    QVERIFY(page);
    QVERIFY(accChooseWarehouse(page->state(), "KITCHEN"));
    QCOMPARE(accLineDialogTitle(page->state(), page->window()), QStringLiteral("بند إتلاف"));
    AccLocaleController::instance()->setLocale(AccLocale::en);
    QCOMPARE(accLineDialogTitle(page->state(), page->window()), QStringLiteral("Waste line"));
}

void TestAccWasteIssueFormPage::pictures_data()
{
    QTest::addColumn<int>("locale");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("kind");
    for (const AccLocale language : {AccLocale(AccLocale::ar), AccLocale(AccLocale::en)}) {
        for (const bool wide : {true, false}) {
            for (const QString &kind : {QStringLiteral("new"), QStringLiteral("stored"), QStringLiteral("viewonly"),
                                        QStringLiteral("leave")}) {
                const QString tag = QStringLiteral("%1_%2_%3")
                                        .arg(language.code(), wide ? QStringLiteral("wide") : QStringLiteral("narrow"),
                                             kind);
                QTest::newRow(qPrintable(tag)) << int(language) << (wide ? QSize(1366, 768) : QSize(1024, 700))
                                               << kind;
            }
        }
    }
    // The stored form after the language changed under it.
    QTest::newRow("switched_to_ar") << int(AccLocale::en) << QSize(1366, 768) << QStringLiteral("switch");
    // The discard question in Persian, whose Discard names what goes.
    QTest::newRow("fa_wide_leave") << int(AccLocale::fa) << QSize(1366, 768) << QStringLiteral("leave");
}

// The form as the user sees it, saved as pictures to be looked at; "leave"
// is Back on a draft whose save is refused: the discard question over it.
void TestAccWasteIssueFormPage::pictures()
{
    ACC_PICTURES_ONLY();
    QFETCH(int, locale);
    QFETCH(QSize, size);
    QFETCH(QString, kind);
    AccLocaleController::instance()->setLocale(AccLocale(static_cast<AccLocale::Value>(locale)));
    AccWasteIssueFormPage *page = nullptr;
    if (kind == u"new") {
        page = openPage(std::nullopt, size);
        QVERIFY(page);
        QVERIFY(accChooseWarehouse(page->state(), "KITCHEN"));
        page->state()->setNotesText(QStringLiteral("Dropped crate"));
        accPutWasteLine(page->state(), typed(1, "RICE-01", "Basmati rice", 4), false);
        accPutWasteLine(page->state(), typed(3, "CHK-01", "Whole chicken", 2.75), false);
        page->state()->tapLine(1);
    } else if (kind == u"viewonly") {
        AccJson record = kTheft;
        record["status"] = "posted";
        record["waste_type"] = "spoilage";
        record["notes"] = "Expired in the walk-in fridge";
        page = openPage(12, size, true, record);
        QVERIFY(page);
    } else {
        // A stored demo draft: its lines with their valuations.
        page = openPage(1, size);
        QVERIFY(page);
    }
    if (kind == u"switch") {
        AccLocaleController::instance()->setLocale(AccLocale::ar);
        page->state()->tapLine(0);
    }
    QPointer<AccQuestionDialog> question;
    if (kind == u"leave") {
        page->state()->setSelectedLineIndex(0);
        QVERIFY(accPutWasteLine(page->state(), typed(2, "OIL-01", "Sunflower oil", 500), true));
        QTest::mouseClick(page->backButton(), Qt::LeftButton);
        QVERIFY(accWaitUntil([&] {
            question = page->findChild<AccQuestionDialog *>();
            return question && question->isVisible();
        }));
        QVERIFY(QTest::qWaitForWindowExposed(question));
    }
    QCoreApplication::processEvents();
    const QString name = QStringLiteral("/waste_issue_form_%1.png").arg(QString::fromLatin1(QTest::currentDataTag()));
    // The alert is a window of its own over the form: its picture holds both.
    QVERIFY((question ? question->grab() : page->grab()).save(accTestOutputFolder() + name));
    if (question) {
        // Keep editing: the form stays.
        QTest::mouseClick(question->buttons().constFirst(), Qt::LeftButton);
        QVERIFY(accWaitUntil([&question] { return !question || !question->isVisible(); }));
        QCOMPARE(m_closed, 0);
    }
}

QTEST_MAIN(TestAccWasteIssueFormPage)
#include "tst_acc_waste_issue_form_page.moc"
