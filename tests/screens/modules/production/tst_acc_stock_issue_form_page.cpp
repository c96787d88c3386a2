#include "screens/modules/production/acc_stock_issue_form_page.h"

#include "core/acc_api_client.h"
#include "core/acc_json_coercion.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "models/acc_manufacturing_issue_draft.h"
#include "printing/acc_manufacturing_issue_printer.h"
#include "printing/acc_pdf_reading.h"
#include "printing/acc_stock_issue_document.h"
#include "screens/modules/production/acc_stock_issue_form_state.h"
#include "screens/modules/production/acc_stock_issue_kind.h"
#include "services/acc_api.h"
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
#include "utils/acc_number_format.h"
#include "widgets/acc_action.h"
#include "widgets/acc_busy_button.h"
#include "widgets/acc_confirm.h"
#include "widgets/acc_data_table.h"
#include "widgets/acc_date_field.h"
#include "widgets/acc_empty_state.h"
#include "widgets/acc_lookup_field.h"
#include "widgets/acc_question_dialog.h"
#include "widgets/acc_record_count.h"
#include "widgets/acc_snack_bar.h"
#include "widgets/acc_value_box.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <chrono>
#include <memory>

using State = AccStockIssueFormState;
using Kind = AccStockIssueKind;
Q_DECLARE_METATYPE(AccStockIssueKind)

// The stock issue form of both kinds against the demo service. What both
// kinds do alike runs as a row of each kind: the checks before a save, the
// lines' names in the language of the moment, the stock of the chosen
// warehouse, typing the notes beside the lines, the line dialog's title and
// the pictures. Then each kind's own: manufacturing (new lines and their
// valuations, the bodies sent, a draft made from a count's shortage,
// posting, deleting, printing, the view-only form, estimates) and waste (a
// new form, leaving it, a stored type, save failures, the lines, export and
// print, a draft that cannot be read, the view-only form).
class TestAccStockIssueFormPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    // ---- both kinds ----------------------------------------------------------------
    void validation_data();
    void validation();
    void lineNamesFollowTheLanguage_data();
    void lineNamesFollowTheLanguage();
    void stockOfTheChosenWarehouse_data();
    void stockOfTheChosenWarehouse();
    void notesLeaveTheLinesAlone_data();
    void notesLeaveTheLinesAlone();
    void lineDialogNamesTheDocument_data();
    void lineDialogNamesTheDocument();
    void pictures_data();
    void pictures();

    // ---- manufacturing ---------------------------------------------------------------
    void newLines();
    void saveBodies();
    void createAnswerWithoutId();
    void shortageDraft();
    void post_data();
    void post();
    void postCutOffLeavesTheButtonsEnabled();
    void deleteAsksThenCloses();
    void printRecord();
    void manufacturingViewOnly();
    void estimatesUntilStored();

    // ---- waste -----------------------------------------------------------------------
    void newForm();
    void back_data();
    void back();
    void storedTypeGoesBackUnchanged();
    void typeMenuNamesEachKindOnce_data();
    void typeMenuNamesEachKindOnce();
    void saveFailures();
    void wasteLines();
    void exportAndPrint();
    void draftThatCannotBeRead();
    void wasteViewOnly();

private:
    // A state over the scripted host (its page not shown), its set-up loaded.
    State *openState(Kind kind, std::optional<qint64> draftId = std::nullopt);
    AccStockIssueFormPage *openPage(Kind kind, std::optional<qint64> draftId, QSize size = {1100, 700},
                                    bool viewOnly = false, AccJson record = AccJson());
    // A stored waste draft (12) of a type the form does not offer.
    void scriptTheftDraft();
    QString snackText() const;
    // How many times the form closed.
    qsizetype closes() const { return m_calls.count(QStringLiteral("close")); }

    std::unique_ptr<AccServiceBench> m_bench;
    std::optional<AccRepositories> m_repositories;
    std::unique_ptr<AccScriptedHost> m_host;
    // The page of a state test, its actions run through the scripted host.
    std::unique_ptr<AccStockIssueFormPage> m_form;
    std::unique_ptr<AccStockIssueFormPage> m_page;
    // "saved" and "close", as the form called them.
    QStringList m_calls;
};

namespace {

const QByteArray kManufacturingIssues = "/api/v1/accounting/manufacturing-issues";
const QByteArray kWasteIssues = "/api/v1/accounting/waste-issues";
const QByteArray kStats = "/api/v1/accounting/purchases/item-stats";
const QByteArray kKitchenStock = "/api/v1/accounting/inventory?warehouse_id=2";

AccJson stockAnswer(std::initializer_list<std::pair<qint64, double>> rows)
{
    AccJson stock = AccJson::array();
    for (const auto &[item, qty] : rows)
        stock.push_back({{"item_id", item}, {"qty", qty}});
    return {{"stock", stock}};
}

AccJson statsAnswer(AccJson valuation, AccJson month, AccJson last, AccJson avgCost)
{
    return {{"stats",
             {{"unit_valuation", valuation}, {"avg_purchase_price_month", month}, {"last_purchase_price", last},
              {"avg_cost", avgCost}}}};
}

// Keeps what `task` gives in `into` once it has ended.
QCoro::Task<> keep(QCoro::Task<bool> task, bool *into)
{
    *into = co_await std::move(task);
}

AccStockLineDraft typed(qint64 itemId, const char *sku, const char *name, double qty,
                        std::optional<double> available = std::nullopt)
{
    return AccStockLineDraft(itemId, QString::fromUtf8(sku), QString::fromUtf8(name), qty, available);
}

// A stored waste draft of a type the form does not offer.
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

void TestAccStockIssueFormPage::initTestCase()
{
    accStartFormBench(m_bench, m_repositories);
}

void TestAccStockIssueFormPage::init()
{
    accBeginFormTest(*m_bench, QDateTime(QDate(2025, 3, 5), QTime(14, 20, 0)));
    m_host = std::make_unique<AccScriptedHost>();
    m_calls.clear();
    m_bench->standin().clearRequests();
}

void TestAccStockIssueFormPage::cleanup()
{
    QVERIFY(accCloseFormDialogs(m_page.get()));
    m_bench->standin().releaseHeld();
    QVERIFY(m_bench->settle(10000));
    m_bench->api().client().setTransferTimeout(AccApiClient::defaultTransferTimeout);
    m_page.reset();
    m_form.reset();
    m_host.reset();
    accEndFormTest();
}

void TestAccStockIssueFormPage::cleanupTestCase()
{
    accStopFormBench(m_bench, m_repositories);
}

State *TestAccStockIssueFormPage::openState(Kind kind, std::optional<qint64> draftId)
{
    State::Options options;
    options.draftId = draftId;
    options.host = m_host.get();
    options.onSaved = [this] { m_calls << QStringLiteral("saved"); };
    options.onClose = [this] { m_calls << QStringLiteral("close"); };
    m_form = std::make_unique<AccStockIssueFormPage>(kind, *m_repositories, std::move(options));
    State *state = m_form->state();
    if (!accWaitUntil([state] { return !state->loading() && !state->stockLoading() && !state->fillingValuations(); }))
        return nullptr;
    return state;
}

AccStockIssueFormPage *TestAccStockIssueFormPage::openPage(Kind kind, std::optional<qint64> draftId, QSize size,
                                                          bool viewOnly, AccJson record)
{
    State::Options options;
    options.draftId = draftId;
    options.viewOnly = viewOnly;
    options.initialRecord = std::move(record);
    options.onSaved = [this] { m_calls << QStringLiteral("saved"); };
    options.onClose = [this] { m_calls << QStringLiteral("close"); };
    m_page = std::make_unique<AccStockIssueFormPage>(kind, *m_repositories, std::move(options));
    m_page->resize(size);
    m_page->show();
    if (!QTest::qWaitForWindowExposed(m_page.get()))
        return nullptr;
    State *state = m_page->state();
    if (!accWaitUntil([state] { return !state->loading() && !state->stockLoading() && !state->fillingValuations(); }))
        return nullptr;
    QCoreApplication::processEvents();
    return m_page.get();
}

void TestAccStockIssueFormPage::scriptTheftDraft()
{
    m_bench->standin().scriptJson("GET", kWasteIssues + "/12", {{"draft", kTheft}});
    m_bench->standin().scriptJson("PATCH", kWasteIssues + "/12", {{"draft", kTheft}});
}

QString TestAccStockIssueFormPage::snackText() const
{
    const AccSnackBar *bar = AccSnackBar::current(m_page.get());
    return bar ? bar->text() : QString();
}

// ---- both kinds ----------------------------------------------------------------------

void TestAccStockIssueFormPage::validation_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("date");
    QTest::addColumn<bool>("warehouse");
    QTest::addColumn<qint64>("itemId");
    QTest::addColumn<double>("qty");       // below 0: no line
    QTest::addColumn<double>("available"); // the kitchen's stock of item 5
    QTest::addColumn<QString>("problem");  // empty: saved, the date sent as "sent"
    QTest::addColumn<QString>("sent");

    const QString today = QStringLiteral("2025-03-05");
    const QString invalid = QStringLiteral("Enter a valid date");
    const QString exceeds = QStringLiteral("A line quantity exceeds the source warehouse stock");
    const Kind m = Kind::manufacturing;
    QTest::newRow("manufacturing: year and month") << m << "2025-03" << true << qint64(5) << 1.0 << 5.0 << invalid << "";
    QTest::newRow("manufacturing: no such day") << m << "2025-02-30" << true << qint64(5) << 1.0 << 5.0 << invalid << "";
    QTest::newRow("manufacturing: no warehouse") << m << today << false << qint64(5) << 1.0 << 5.0 << "Select warehouse"
                                                 << "";
    QTest::newRow("manufacturing: no lines") << m << today << true << qint64(5) << -1.0 << 5.0 << "No lines" << "";
    QTest::newRow("manufacturing: zero quantity") << m << today << true << qint64(5) << 0.0 << 5.0 << "Invalid quantity"
                                                  << "";
    QTest::newRow("manufacturing: within the tolerance") << m << today << true << qint64(5) << 5.00005 << 5.0 << ""
                                                         << today;
    QTest::newRow("manufacturing: above the stock") << m << today << true << qint64(5) << 5.001 << 5.0 << exceeds << "";
    QTest::newRow("manufacturing: no stock of the item") << m << today << true << qint64(6) << 0.5 << 5.0 << exceeds
                                                         << "";
    QTest::newRow("manufacturing: compact date") << m << "20250305" << true << qint64(5) << 1.0 << 5.0 << "" << today;
    QTest::newRow("manufacturing: one-digit month and day") << m << "2025-3-5" << true << qint64(5) << 1.0 << 5.0 << ""
                                                            << today;
    // A waste line of 5 against what the kitchen holds; no check of a
    // quantity above 0, and the date is tested before the warehouse.
    const Kind w = Kind::waste;
    QTest::newRow("waste: within the tolerance") << w << today << true << qint64(5) << 5.0 << 4.99995 << "" << today;
    QTest::newRow("waste: beyond the tolerance") << w << today << true << qint64(5) << 5.0 << 4.9998 << exceeds << "";
    QTest::newRow("waste: eight digits") << w << "20240501" << true << qint64(5) << 5.0 << 5.0 << "" << "2024-05-01";
    QTest::newRow("waste: year and month") << w << "2024-05" << false << qint64(5) << 5.0 << 5.0 << invalid << "";
    QTest::newRow("waste: no such day") << w << "2024-02-30" << false << qint64(5) << 5.0 << 5.0 << invalid << "";
    QTest::newRow("waste: no warehouse") << w << today << false << qint64(5) << 5.0 << 5.0 << "Select warehouse" << "";
}

// The checks in order, the first problem told and nothing sent; a date goes
// out as yyyy-MM-dd.
void TestAccStockIssueFormPage::validation()
{
    QFETCH(Kind, kind);
    QFETCH(QString, date);
    QFETCH(bool, warehouse);
    QFETCH(qint64, itemId);
    QFETCH(double, qty);
    QFETCH(double, available);
    QFETCH(QString, problem);
    QFETCH(QString, sent);
    m_bench->standin().scriptJson("GET", kKitchenStock, stockAnswer({{5, available}}));
    State *state = openState(kind);
    QVERIFY(state);
    if (warehouse)
        QVERIFY(accChooseWarehouse(state, "KITCHEN"));
    if (qty >= 0) {
        bool put = false;
        keep(state->putLine(typed(itemId, "SK", "Item", qty), std::nullopt), &put);
        QVERIFY(accWaitUntil([&put] { return put; }));
    }
    state->setDateText(date);
    m_host->clear();
    m_bench->standin().clearRequests();
    bool saved = false;
    keep(m_form->trigger(QStringLiteral("save")), &saved);
    QVERIFY(accWaitUntil([this] { return !m_form->busy(); }));
    QVERIFY(m_bench->settle());
    QCOMPARE(saved, problem.isEmpty());
    QCOMPARE(m_host->told(), QStringList{problem.isEmpty() ? QStringLiteral("Saved") : problem});
    const QList<AccRecordedRequest> writes = accWriteRequests(m_bench->standin());
    QCOMPARE(writes.size(), problem.isEmpty() ? 1 : 0);
    if (saved)
        QCOMPARE(writes.at(0).json()["issue_date"], AccJson(sent.toStdString()));
}

void TestAccStockIssueFormPage::lineNamesFollowTheLanguage_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<qint64>("draft");
    QTest::addColumn<QString>("english"); // the first line's name
    QTest::addColumn<QString>("arabic");
    QTest::addColumn<QString>("sku");
    QTest::addColumn<double>("qty");
    QTest::newRow("manufacturing") << Kind::manufacturing << qint64(1) << "Basmati rice" << "رز بسمتي" << "RICE-01"
                                   << 2.5;
    QTest::newRow("waste") << Kind::waste << qint64(12) << "Whole chicken" << "دجاج كامل" << "CHK-01" << 2.5;
}

// A stored draft's lines take their items' names in a language chosen while
// the form is open, and back; their other parts stay.
void TestAccStockIssueFormPage::lineNamesFollowTheLanguage()
{
    QFETCH(Kind, kind);
    QFETCH(qint64, draft);
    QFETCH(QString, english);
    QFETCH(QString, arabic);
    QFETCH(QString, sku);
    QFETCH(double, qty);
    if (kind == Kind::waste)
        scriptTheftDraft();
    AccStockIssueFormPage *page = openPage(kind, draft);
    QVERIFY(page);
    QVERIFY(!page->state()->lines().isEmpty());
    const auto first = [page] { return page->state()->lines().at(0); };
    QCOMPARE(first().name(), english);
    AccLocaleController::instance()->setLocale(AccLocale::ar);
    QVERIFY2(first().name() != english
                 && std::any_of(first().name().cbegin(), first().name().cend(),
                                [](QChar c) { return c.script() == QChar::Script_Arabic; }),
             qPrintable(first().name()));
    QCOMPARE(first().name(), arabic);
    QCOMPARE(first().sku(), sku);
    QCOMPARE(first().qty(), qty);
    AccLocaleController::instance()->setLocale(AccLocale::en);
    QCOMPARE(first().name(), english);
}

void TestAccStockIssueFormPage::stockOfTheChosenWarehouse_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<bool>("linesCarryStock"); // a line is put and takes its item's stock
    QTest::newRow("manufacturing") << Kind::manufacturing << false;
    QTest::newRow("waste") << Kind::waste << true;
}

// A failed stock request tells its text and leaves nothing available (a
// line then fails the test); only the answer for the warehouse still chosen
// applies, and (waste) it gives each line its available quantity.
void TestAccStockIssueFormPage::stockOfTheChosenWarehouse()
{
    QFETCH(Kind, kind);
    QFETCH(bool, linesCarryStock);
    AccStandin &standin = m_bench->standin();
    State *state = openState(kind);
    QVERIFY(state);
    standin.script("GET", "/api/v1/accounting/inventory?warehouse_id=1",
                   AccStandinReply::message(500, QStringLiteral("المخزون غير متاح")));
    QVERIFY(accChooseWarehouse(state, "MAIN"));
    QCOMPARE(m_host->told().size(), 1);
    QVERIFY(m_host->told().at(0).contains(QStringLiteral("المخزون غير متاح")));
    QVERIFY(state->availableQtyByItemId().isEmpty());
    if (linesCarryStock) {
        QVERIFY(accPutWasteLine(state, typed(1, "RICE-01", "Basmati rice", 1), false));
        QVERIFY(state->lineExceedsAvailable(state->lines().at(0)));
    }

    standin.script("GET", "/api/v1/accounting/inventory?warehouse_id=1",
                   AccStandinReply::json(200, stockAnswer({{1, 999}})).heldBack());
    standin.script("GET", kKitchenStock, AccStandinReply::json(200, stockAnswer({{1, 12.5}})));
    state->setWarehouse(state->warehouses().at(0));
    state->setWarehouse(state->warehouses().at(1));
    QVERIFY(accWaitUntil([state] { return !state->stockLoading(); }));
    QCOMPARE(state->availableQtyByItemId().value(1), 12.5);
    if (linesCarryStock)
        QCOMPARE(state->lines().at(0).availableQty(), std::optional<double>(12.5));
    standin.releaseHeld();
    QVERIFY(m_bench->settle());
    QCOMPARE(state->availableQtyByItemId().value(1), 12.5);
    if (linesCarryStock)
        QCOMPARE(state->lines().at(0).availableQty(), std::optional<double>(12.5));
}

void TestAccStockIssueFormPage::notesLeaveTheLinesAlone_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<qint64>("draft");
    QTest::addColumn<int>("line"); // the line chosen before typing
    QTest::newRow("manufacturing") << Kind::manufacturing << qint64(1) << 1;
    QTest::newRow("waste") << Kind::waste << qint64(12) << 0;
}

// A keystroke in the notes reaches the state and leaves the lines table as
// it was: no new rows, the chosen line still chosen.
void TestAccStockIssueFormPage::notesLeaveTheLinesAlone()
{
    QFETCH(Kind, kind);
    QFETCH(qint64, draft);
    QFETCH(int, line);
    if (kind == Kind::waste)
        scriptTheftDraft();
    AccStockIssueFormPage *page = openPage(kind, draft);
    QVERIFY(page);
    State *state = page->state();
    QVERIFY(state->lines().size() > line);
    state->setSelectedLineIndex(line);
    QCoreApplication::processEvents();
    QCOMPARE(accTypingBesideTable(page->notesEdit(), page->linesTable(), line, QStringLiteral("For lunch")),
             QString());
    QCOMPARE(state->notesText(), QStringLiteral("For lunch"));
    QCOMPARE(state->selectedLineIndex(), std::optional<int>(line));
}

void TestAccStockIssueFormPage::lineDialogNamesTheDocument_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("arabic");
    QTest::addColumn<QString>("english");
    QTest::newRow("manufacturing") << Kind::manufacturing << "بند إخراج للتصنيع" << "Manufacturing issue line";
    QTest::newRow("waste") << Kind::waste << "بند إتلاف" << "Waste line";
}

// The line dialog is titled for the document's lines, not a transfer's.
void TestAccStockIssueFormPage::lineDialogNamesTheDocument()
{
    QFETCH(Kind, kind);
    QFETCH(QString, arabic);
    QFETCH(QString, english);
    AccLocaleController::instance()->setLocale(AccLocale::ar);
    auto *page = openPage(kind, std::nullopt);
    QVERIFY(page);
    QVERIFY(accChooseWarehouse(page->state(), "KITCHEN"));
    QCOMPARE(accLineDialogTitle(page->state(), page->window()), arabic);
    AccLocaleController::instance()->setLocale(AccLocale::en);
    QCOMPARE(accLineDialogTitle(page->state(), page->window()), english);
}

void TestAccStockIssueFormPage::pictures_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("locale");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("scene");
    const QList<std::pair<Kind, QStringList>> kinds = {
        {Kind::manufacturing, {QStringLiteral("new"), QStringLiteral("shortage"), QStringLiteral("viewonly")}},
        {Kind::waste, {QStringLiteral("new"), QStringLiteral("stored"), QStringLiteral("viewonly"),
                       QStringLiteral("leave")}}};
    for (const auto &[kind, scenes] : kinds) {
        const QString prefix =
            kind == Kind::waste ? QStringLiteral("waste_issue_form") : QStringLiteral("manufacturing_issue_form");
        for (const AccLocale language : {AccLocale(AccLocale::ar), AccLocale(AccLocale::en)}) {
            for (const bool wide : {true, false}) {
                for (const QString &scene : scenes) {
                    const QString tag =
                        QStringLiteral("%1_%2_%3_%4")
                            .arg(prefix, language.code(), wide ? QStringLiteral("wide") : QStringLiteral("narrow"),
                                 scene);
                    QTest::newRow(qPrintable(tag)) << kind << int(language)
                                                   << (wide ? QSize(1366, 768) : QSize(1024, 700)) << scene;
                }
            }
        }
    }
    // The stored waste form after the language changed under it.
    QTest::newRow("waste_issue_form_switched_to_ar") << Kind::waste << int(AccLocale::en) << QSize(1366, 768)
                                                     << QStringLiteral("switch");
    // One line, counted in Arabic words.
    QTest::newRow("manufacturing_issue_form_ar_wide_one") << Kind::manufacturing << int(AccLocale::ar)
                                                          << QSize(1366, 768) << QStringLiteral("one");
    // The discard question in Persian, whose Discard names what goes.
    QTest::newRow("waste_issue_form_fa_wide_leave") << Kind::waste << int(AccLocale::fa) << QSize(1366, 768)
                                                    << QStringLiteral("leave");
}

// The form as the user sees it, saved as pictures to be looked at; a waste
// "leave" is Back on a draft whose save is refused: the discard question
// over it.
void TestAccStockIssueFormPage::pictures()
{
    ACC_PICTURES_ONLY();
    QFETCH(Kind, kind);
    QFETCH(int, locale);
    QFETCH(QSize, size);
    QFETCH(QString, scene);
    AccLocaleController::instance()->setLocale(AccLocale(static_cast<AccLocale::Value>(locale)));
    AccStockIssueFormPage *page = nullptr;
    if (scene == u"new" || scene == u"one") {
        page = openPage(kind, std::nullopt, size);
        QVERIFY(page);
        QVERIFY(accChooseWarehouse(page->state(), "KITCHEN"));
        if (kind == Kind::waste)
            page->state()->setNotesText(QStringLiteral("Dropped crate"));
        page->state()->putLine(typed(1, "RICE-01", "Basmati rice", 4), std::nullopt);
        QVERIFY(accWaitUntil([page] { return page->state()->lines().size() == 1; }));
        if (scene == u"new") {
            page->state()->putLine(typed(3, "CHK-01", "Whole chicken", 2.75), std::nullopt);
            QVERIFY(accWaitUntil([page] { return page->state()->lines().size() == 2; }));
        }
        page->state()->tapLine(scene == u"new" ? 1 : 0);
    } else if (scene == u"viewonly" && kind == Kind::manufacturing) {
        const AccJson record = {{"id", 1},
                                {"issue_date", "2026-03-01"},
                                {"notes", "Lunch prep"},
                                {"source_ref", "manual"},
                                {"status", "posted"},
                                {"total_value", 9000},
                                {"warehouse",
                                 {{"id", 2}, {"code", "KITCHEN"}, {"name", "Kitchen"}, {"name_en", "Kitchen"},
                                  {"name_ar", "مخزن المطبخ"}}},
                                {"lines",
                                 {{{"item_id", 1}, {"sku", "RICE-01"}, {"name", "Basmati rice"}, {"qty", 3},
                                   {"unit_valuation", 2000}},
                                  {{"item_id", 3}, {"sku", "CHK-01"}, {"name", "Whole chicken"}, {"qty", 0.5}}}}};
        page = openPage(kind, 1, size, true, record);
        QVERIFY(page);
    } else if (scene == u"viewonly") {
        AccJson record = kTheft;
        record["status"] = "posted";
        record["waste_type"] = "spoilage";
        record["notes"] = "Expired in the walk-in fridge";
        page = openPage(kind, 12, size, true, record);
        QVERIFY(page);
    } else {
        // A stored demo draft (manufacturing: made from a count's shortage):
        // its lines with their valuations.
        page = openPage(kind, 1, size);
        QVERIFY(page);
    }
    if (scene == u"switch") {
        AccLocaleController::instance()->setLocale(AccLocale::ar);
        page->state()->tapLine(0);
    }
    QPointer<AccQuestionDialog> question;
    if (scene == u"leave") {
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
    const QString name = QStringLiteral("/%1.png").arg(QString::fromLatin1(QTest::currentDataTag()));
    // The alert is a window of its own over the form: its picture holds both.
    QVERIFY((question ? question->grab() : page->grab()).save(accTestOutputFolder() + name));
    if (question) {
        // Keep editing: the form stays.
        QTest::mouseClick(question->buttons().constFirst(), Qt::LeftButton);
        QVERIFY(accWaitUntil([&question] { return !question || !question->isVisible(); }));
        QCOMPARE(closes(), 0);
    }
}

// ---- manufacturing ---------------------------------------------------------------------

// Add line wants a warehouse; a new line's valuation is the first figure
// above 0 of the item's statistics as of the form's date; an item already
// on a line is refused.
void TestAccStockIssueFormPage::newLines()
{
    State *state = openState(Kind::manufacturing);
    QVERIFY(state);
    QVERIFY(state->createMode());
    QCOMPARE(state->dateText(), QStringLiteral("2025-03-05"));
    state->openAddLine();
    QCOMPARE(m_host->told(), QStringList{QStringLiteral("Select warehouse")});
    QCOMPARE(m_host->opened(), 0);

    QVERIFY(accChooseWarehouse(state, "KITCHEN"));
    m_bench->standin().scriptJson("GET", kStats + "?item_id=5&warehouse_id=2&as_of_date=2025-03-05",
                                  statsAnswer(0, nullptr, "1187.5", 900));
    m_bench->standin().clearRequests();
    bool put = false;
    keep(state->putLine(typed(5, "FLR-01", "Flour", 2.5), std::nullopt), &put);
    QVERIFY(accWaitUntil([state] { return !state->addingLine(); }));
    QVERIFY(put);
    QCOMPARE(accRequestsTo(m_bench->standin(), "GET", kStats).size(), 1);
    QCOMPARE(state->lines().size(), 1);
    QCOMPARE(state->lines().at(0).unitValuation(), std::optional<double>(1187.5));
    QCOMPARE(state->lines().at(0).systemQty(), std::nullopt);
    QCOMPARE(state->totalValue(), 2.5 * 1187.5);
    // Counted as lines beside their heading; one in Arabic in words.
    QCOMPARE(m_form->lineCount()->text(), QStringLiteral("1 line"));
    AccLocaleController::instance()->setLocale(AccLocale::ar);
    QCOMPARE(m_form->lineCount()->text(), QStringLiteral("بند واحد"));
    AccLocaleController::instance()->setLocale(AccLocale::en);

    m_host->clear();
    state->putLine(typed(5, "FLR-01", "Flour", 1), std::nullopt);
    QCOMPARE(m_host->told(), QStringList{QStringLiteral("Item already added")});
    QCOMPARE(state->lines().size(), 1);
}

// The first save creates the draft with exactly the form's body (no system
// or counted quantity for typed lines); later saves change it.
void TestAccStockIssueFormPage::saveBodies()
{
    State *state = openState(Kind::manufacturing);
    QVERIFY(state);
    QVERIFY(accChooseWarehouse(state, "KITCHEN"));
    m_bench->standin().scriptJson("GET", kStats + "?item_id=5&warehouse_id=2&as_of_date=2025-03-05",
                                  statsAnswer(nullptr, 0, 1187.5, 900));
    state->putLine(typed(5, "FLR-01", "Flour", 2.5), std::nullopt);
    QVERIFY(accWaitUntil([state] { return state->lines().size() == 1; }));
    m_bench->standin().clearRequests();
    m_form->trigger(QStringLiteral("save"));
    QVERIFY(accWaitUntil([this] { return !m_form->busy(); }));
    QVERIFY(m_bench->settle());
    const QList<AccRecordedRequest> writes = accWriteRequests(m_bench->standin());
    QCOMPARE(writes.size(), 1);
    QCOMPARE(writes.at(0).verb, QByteArray("POST"));
    QCOMPARE(writes.at(0).target, kManufacturingIssues);
    QCOMPARE(QString::fromStdString(writes.at(0).json().dump()),
             QStringLiteral(R"({"warehouse_id":2,"issue_date":"2025-03-05","notes":null,"lines":[{"item_id":5,)"
                            R"("sku":"FLR-01","name":"Flour","qty":2.5,"unit_valuation":1187.5}]})"));
    const std::optional<qint64> id = state->draftId();
    QVERIFY(id);
    QVERIFY(!state->createMode());
    QCOMPARE(state->sourceText(), QStringLiteral("Manual")); // the code "manual" by its label

    state->setNotesText(QStringLiteral("  For the grill  "));
    m_bench->standin().clearRequests();
    m_form->trigger(QStringLiteral("save"));
    QVERIFY(accWaitUntil([this] { return !m_form->busy(); }));
    QVERIFY(m_bench->settle());
    const QList<AccRecordedRequest> later = accWriteRequests(m_bench->standin());
    QCOMPARE(later.size(), 1);
    QCOMPARE(later.at(0).verb, QByteArray("PATCH"));
    QCOMPARE(later.at(0).target, kManufacturingIssues + "/" + QByteArray::number(*id));
    QCOMPARE(later.at(0).json()["notes"], AccJson("For the grill"));
}

// An answer to a create without the draft's id is a failure: told, no id
// taken, so a second save creates again rather than losing the draft.
void TestAccStockIssueFormPage::createAnswerWithoutId()
{
    State *state = openState(Kind::manufacturing);
    QVERIFY(state);
    QVERIFY(accChooseWarehouse(state, "KITCHEN"));
    state->putLine(typed(1, "RICE-01", "Basmati rice", 1), std::nullopt);
    QVERIFY(accWaitUntil([state] { return state->lines().size() == 1; }));
    m_bench->standin().scriptJson("POST", kManufacturingIssues, {{"draft", {{"issue_date", "2025-03-05"}}}}, 201);
    m_host->clear();
    bool saved = true;
    keep(m_form->trigger(QStringLiteral("save")), &saved);
    QVERIFY(accWaitUntil([this] { return !m_form->busy(); }));
    QVERIFY(!saved);
    QVERIFY(state->createMode());
    QCOMPARE(m_host->told().size(), 1);
    QVERIFY(m_host->told().at(0) != QStringLiteral("Saved"));
    QVERIFY(!m_host->told().at(0).isEmpty());
}

// A draft made from a count's shortage: the service's note hidden (and sent
// back untouched, never as null, until notes are typed), the warehouse
// read-only in the current language, its source, and the valuations
// its lines lack fetched one after the other, in line order. An edited line
// keeps its valuation and its count quantities.
void TestAccStockIssueFormPage::shortageDraft()
{
    AccStandin &standin = m_bench->standin();
    const QString note = QStringLiteral("عجز من جرد CNT-2026-0301-170000");
    standin.scriptJson("GET", kManufacturingIssues + "/1",
                       {{"draft",
                         {{"id", 1},
                          {"issue_date", "2026-03-01T08:00:00"},
                          {"notes", note.toStdString()},
                          {"source_ref", "CNT-2026-0301-170000"},
                          {"warehouse",
                           {{"id", 2}, {"code", "KITCHEN"}, {"name", "Kitchen"}, {"name_en", "Kitchen"}, {"name_ar", "المطبخ"}}},
                          {"total_value", 9000},
                          {"lines",
                           {{{"item_id", 1}, {"sku", "RICE-01"}, {"name", "Basmati rice"}, {"qty", 2.5},
                             {"system_qty", 12.5}, {"counted_qty", 10}, {"unit_valuation", 1975}},
                            {{"item_id", 3}, {"sku", "CHK-01"}, {"qty", 1.25}, {"system_qty", 8},
                             {"counted_qty", 6.75}},
                            {{"item_id", 4}, {"sku", "TOM-01"}, {"qty", 1}, {"unit_valuation", 0}}}}}}});
    const QByteArray chicken = kStats + "?item_id=3&warehouse_id=2&as_of_date=2026-03-01";
    const QByteArray tomatoes = kStats + "?item_id=4&warehouse_id=2&as_of_date=2026-03-01";
    standin.script("GET", chicken, AccStandinReply::json(200, statsAnswer(6400, 0, 0, 0)).heldBack());
    standin.script("GET", tomatoes, AccStandinReply::json(200, statsAnswer(nullptr, 1250, 0, 0)).heldBack());

    State::Options options;
    options.draftId = 1;
    options.host = m_host.get();
    m_form = std::make_unique<AccStockIssueFormPage>(Kind::manufacturing, *m_repositories, std::move(options));
    State *state = m_form->state();
    // One valuation at a time: the tomatoes are asked only once the chicken's came.
    QVERIFY(accWaitUntil([&standin] { return standin.heldCount() == 1; }));
    QCOMPARE(state->notesText(), QString());
    QCOMPARE(state->warehouseText(), QStringLiteral("KITCHEN — Kitchen"));
    QCOMPARE(state->sourceText(), QStringLiteral("CNT-2026-0301-170000"));
    QCOMPARE(state->dateText(), QStringLiteral("2026-03-01"));
    QCOMPARE(state->lines().at(1).name(), QStringLiteral("Whole chicken"));
    QCOMPARE(accRequestsTo(m_bench->standin(), "GET", kStats).size(), 1);
    QCOMPARE(accRequestsTo(m_bench->standin(), "GET", kStats).at(0).target, chicken);
    standin.releaseHeld();
    QVERIFY(accWaitUntil([&standin] { return standin.heldCount() == 1; }));
    QCOMPARE(accRequestsTo(m_bench->standin(), "GET", kStats).at(1).target, tomatoes);
    standin.releaseHeld();
    QVERIFY(accWaitUntil([state] { return !state->fillingValuations() && !state->stockLoading(); }));
    QCOMPARE(state->lines().at(1).unitValuation(), std::optional<double>(6400));
    QCOMPARE(state->lines().at(2).unitValuation(), std::optional<double>(1250));
    QCOMPARE(state->totalValue(), 2.5 * 1975 + 1.25 * 6400 + 1250);

    // Another item chosen for the rice line keeps its valuation and counts.
    standin.clearRequests();
    state->putLine(typed(2, "OIL-01", "Sunflower oil", 2), 0);
    QCOMPARE(accRequestsTo(m_bench->standin(), "GET", kStats).size(), 0);
    const AccStockIssueLineDraft edited = state->lines().at(0);
    QCOMPARE(edited.itemId(), qint64(2));
    QCOMPARE(edited.unitValuation(), std::optional<double>(1975));
    QCOMPARE(edited.systemQty(), std::optional<double>(12.5));
    QCOMPARE(edited.countedQty(), std::optional<double>(10));

    // Saved without typing notes: the service's note goes back as it came.
    standin.scriptJson("GET", "/api/v1/accounting/inventory?warehouse_id=2",
                       stockAnswer({{1, 50}, {2, 50}, {3, 50}, {4, 50}}));
    state->reloadAvailableQty();
    QVERIFY(accWaitUntil([state] { return !state->stockLoading(); }));
    standin.clearRequests();
    m_form->trigger(QStringLiteral("save"));
    QVERIFY(accWaitUntil([this] { return !m_form->busy(); }));
    QVERIFY(m_bench->settle());
    const QList<AccRecordedRequest> writes = accWriteRequests(standin);
    QCOMPARE(writes.size(), 1);
    QCOMPARE(writes.at(0).verb, QByteArray("PATCH"));
    QCOMPARE(writes.at(0).json()["notes"], AccJson(note.toStdString()));

    // Typed notes take the service's place; the warehouse shows its name in
    // the language of the moment.
    state->setNotesText(QStringLiteral("Spilled in the walk-in"));
    standin.clearRequests();
    m_form->trigger(QStringLiteral("save"));
    QVERIFY(accWaitUntil([this] { return !m_form->busy(); }));
    QVERIFY(m_bench->settle());
    QCOMPARE(accWriteRequests(standin).at(0).json()["notes"], AccJson("Spilled in the walk-in"));
    AccLocaleController::instance()->setLocale(AccLocale::ar);
    // The set-up's warehouse of that id, with all its names.
    QCOMPARE(state->warehouseText(), QStringLiteral("KITCHEN — مخزن المطبخ"));
    AccLocaleController::instance()->setLocale(AccLocale::en);
}

void TestAccStockIssueFormPage::post_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QByteArray>("answer"); // the post's answer; empty: the demo's
    QTest::addColumn<QStringList>("told");
    QTest::addColumn<QStringList>("calls");

    const QStringList both = {QStringLiteral("saved"), QStringLiteral("close")};
    QTest::newRow("cancelled") << false << true << QByteArray() << QStringList() << QStringList();
    QTest::newRow("posted, the service's message")
        << true << true << QByteArray() << QStringList{QStringLiteral("Saved"), QStringLiteral("تم ترحيل الإخراج للتصنيع")}
        << both;
    QTest::newRow("posted, no message") << true << true << QByteArray("{}")
                                        << QStringList{QStringLiteral("Saved"), QStringLiteral("Manufacturing issue posted")}
                                        << both;
    QTest::newRow("refused") << true << true << QByteArray(R"({"message":"Stock is short"})")
                             << QStringList{QStringLiteral("Saved"), QStringLiteral("Stock is short")} << QStringList();
    QTest::newRow("invalid") << true << false << QByteArray()
                             << QStringList{QStringLiteral("A line quantity exceeds the source warehouse stock")} << QStringList();
}

// Post asks, saves, posts, tells and closes; a refused question or a failed
// check sends nothing; a refused post leaves the saved draft open.
void TestAccStockIssueFormPage::post()
{
    QFETCH(bool, confirm);
    QFETCH(bool, valid);
    QFETCH(QByteArray, answer);
    QFETCH(QStringList, told);
    QFETCH(QStringList, calls);
    // A draft of its own for each case: a posted one cannot be posted again.
    AccStandin &standin = m_bench->standin();
    const qint64 id = standin.collection("manufacturing_issues")
                          .insert({{"issue_date", "2025-03-01"},
                                   {"warehouse_id", 1},
                                   {"source_ref", "manual"},
                                   {"notes", nullptr},
                                   {"status", "draft"},
                                   {"lines",
                                    {{{"item_id", 2}, {"sku", "OIL-01"}, {"name", "Sunflower oil"}, {"qty", 1},
                                      {"unit_valuation", 3450}}}}})["id"]
                          .get<qint64>();
    const QByteArray path = kManufacturingIssues + '/' + QByteArray::number(id);
    State *state = openState(Kind::manufacturing, id);
    QVERIFY(state);
    if (!valid) {
        state->putLine(typed(1, "RICE-01", "Basmati rice", 100000), std::nullopt);
        QVERIFY(accWaitUntil([state] { return state->lines().size() == 2; }));
    }
    if (!answer.isEmpty())
        standin.script("POST", path + "/post", answer.contains("message") ? 422 : 200, answer);
    m_host->clear();
    m_host->answer(confirm ? 1 : 0);
    standin.clearRequests();
    accRunTask(m_form->trigger(QStringLiteral("post")));
    QVERIFY(m_bench->settle());
    QCOMPARE(m_host->asked().size(), 1);
    QCOMPARE(m_host->asked().at(0).title, QStringLiteral("Post issue?"));
    QCOMPARE(m_host->told(), told);
    QCOMPARE(m_calls, calls);
    QStringList writes;
    for (const AccRecordedRequest &request : accWriteRequests(standin))
        writes << QString::fromUtf8(request.verb + ' ' + request.target);
    QStringList expected;
    if (confirm && valid) {
        expected << QStringLiteral("PATCH ") + QString::fromUtf8(path)
                 << QStringLiteral("POST ") + QString::fromUtf8(path) + QStringLiteral("/post");
        QCOMPARE(accWriteRequests(standin).at(1).body, QByteArray("{}"));
    }
    QCOMPARE(writes, expected);
}

// A save cut off (the connection lost) ends the post: its text is told and
// every button can be pressed again.
void TestAccStockIssueFormPage::postCutOffLeavesTheButtonsEnabled()
{
    AccStockIssueFormPage *page = openPage(Kind::manufacturing, 2);
    QVERIFY(page);
    m_bench->api().client().setTransferTimeout(std::chrono::milliseconds(300));
    m_bench->standin().script("PATCH", kManufacturingIssues + "/2", AccStandinReply::json(200, AccJson::object()).heldBack());
    AccQuestionSeam::setAnswerer([](const AccQuestion &) { return 1; });
    QTest::mouseClick(page->actionButton(QStringLiteral("post")), Qt::LeftButton);
    QVERIFY(accWaitUntil([page] { return page->runner()->isRunning(QStringLiteral("post")); }));
    QVERIFY(accWaitUntil([page] { return !page->runner()->isRunning(QStringLiteral("post")); }, 10000));
    QCoreApplication::processEvents();
    QVERIFY(!snackText().isEmpty());
    QCOMPARE(accRequestsTo(m_bench->standin(), "POST", kManufacturingIssues + "/2/post").size(), 0);
    for (const QString &key : {QStringLiteral("save"), QStringLiteral("post"), QStringLiteral("print"),
                               QStringLiteral("delete")})
        QVERIFY2(page->actionButton(key)->isEnabled(), qPrintable(key));
    QVERIFY(page->backButton()->isEnabled());
    QVERIFY(page->addLineButton()->isEnabled());
    QVERIFY(!page->notesEdit()->isReadOnly());
    QVERIFY(m_calls.isEmpty());
}

// Delete asks (destructive), deletes the draft, tells and closes.
void TestAccStockIssueFormPage::deleteAsksThenCloses()
{
    State *state = openState(Kind::manufacturing, 3);
    QVERIFY(state);
    m_host->clear();
    m_bench->standin().clearRequests();
    m_form->trigger(QStringLiteral("delete"));
    QVERIFY(accWaitUntil([this] { return !m_calls.isEmpty(); }));
    QCOMPARE(m_host->asked().size(), 1);
    QVERIFY(m_host->asked().at(0).destructive);
    QCOMPARE(m_host->told(), QStringList{QStringLiteral("Draft deleted")});
    QCOMPARE(m_calls, QStringList{QStringLiteral("close")});
    const QList<AccRecordedRequest> writes = accWriteRequests(m_bench->standin());
    QCOMPARE(writes.size(), 1);
    QCOMPARE(writes.at(0).verb + ' ' + writes.at(0).target, "DELETE " + kManufacturingIssues + "/3");
}

// What print shows: the form while unsaved, then the last saved draft,
// whatever was typed since.
void TestAccStockIssueFormPage::printRecord()
{
    State *state = openState(Kind::manufacturing);
    QVERIFY(state);
    QVERIFY(accChooseWarehouse(state, "KITCHEN"));
    state->putLine(typed(1, "RICE-01", "Basmati rice", 2), std::nullopt);
    QVERIFY(accWaitUntil([state] { return state->lines().size() == 1; }));
    const AccStockIssuePrint unsaved = state->printRecord();
    QCOMPARE(unsaved.sourceRef, QStringLiteral("manual"));
    QVERIFY(!unsaved.posted);
    QVERIFY(unsaved.id.isEmpty());
    QCOMPARE(unsaved.lines.size(), 1);
    // The valuation the form read is printed as its estimate, as it shows it.
    QVERIFY(unsaved.lines.at(0).estimated);
    QVERIFY(unsaved.totalEstimated);

    m_form->trigger(QStringLiteral("save"));
    QVERIFY(accWaitUntil([this] { return !m_form->busy(); }));
    state->setNotesText(QStringLiteral("not saved"));
    state->putLine(typed(2, "OIL-01", "Sunflower oil", 1), std::nullopt);
    QVERIFY(accWaitUntil([state] { return state->lines().size() == 2; }));
    const AccStockIssuePrint saved = state->printRecord();
    QCOMPARE(saved.id, QString::number(*state->draftId()));
    QVERIFY(saved.notes.isEmpty());
    QCOMPARE(saved.lines.size(), 1);
}

// The history's view: the record at once, nothing fetched, nothing to
// change or select; Print stays.
void TestAccStockIssueFormPage::manufacturingViewOnly()
{
    const AccJson record = {{"id", 9},
                            {"issue_date", "2026-03-01"},
                            {"notes", "Posted from the lunch prep"},
                            {"source_ref", "manual"},
                            {"status", "posted"},
                            {"warehouse", {{"id", 2}, {"code", "KITCHEN"}, {"name", "Kitchen"}}},
                            {"lines", {{{"item_id", 1}, {"sku", "RICE-01"}, {"name", "Basmati rice"}, {"qty", 3}}}}};
    AccStockIssueFormPage *page = openPage(Kind::manufacturing, 9, {1100, 700}, true, record);
    QVERIFY(page);
    QVERIFY(m_bench->settle());
    QCOMPARE(m_bench->standin().requests().size(), 0);
    QCOMPARE(page->titleLabel()->text(), QStringLiteral("Manufacturing issue"));
    QVERIFY(!page->actionButton(QStringLiteral("save"))->isVisible());
    QVERIFY(!page->actionButton(QStringLiteral("post"))->isVisible());
    QVERIFY(!page->actionButton(QStringLiteral("delete"))->isVisible());
    QVERIFY(page->actionButton(QStringLiteral("print"))->isVisible());
    QVERIFY(!page->addLineButton()->isVisible());
    QCOMPARE(page->warehouseBox()->text(), QStringLiteral("KITCHEN — Kitchen"));
    QVERIFY(page->notesEdit()->isReadOnly());
    QCOMPARE(page->notesEdit()->text(), QStringLiteral("Posted from the lunch prep"));
    page->state()->tapLine(0);
    QCOMPARE(page->state()->selectedLineIndex(), std::nullopt);
}

// One figure for one document. The count's shortage draft stores the rice's
// valuation (2.5 × 1,975) but not the chicken's: the list shows 4,938. The
// form reads the chicken's month average (1.25 × 6,400) and shows it, and
// the total 12,938, marked as estimates; its print shows the same figures
// marked the same way. A save stores the estimate: the marks go and the list
// shows 12,938.
void TestAccStockIssueFormPage::estimatesUntilStored()
{
    AccStandin &standin = m_bench->standin();
    AccStandinCollection &drafts = standin.collection("manufacturing_issues");
    const AccJson stored = *drafts.find(1);
    // The demo's shortage draft as the service made it (another case may
    // have saved it), and stock enough to save it.
    AccJson &draft = *drafts.find(1);
    draft["warehouse_id"] = 2;
    draft.erase("total_value");
    draft["lines"] = AccJson::parse(R"([
        {"item_id": 1, "sku": "RICE-01", "name": "Basmati rice", "qty": 2.5, "system_qty": 12.5, "counted_qty": 10,
         "unit_valuation": 1975},
        {"item_id": 3, "sku": "CHK-01", "name": "Whole chicken", "qty": 1.25, "system_qty": 8, "counted_qty": 6.75}])");
    standin.scriptJson("GET", "/api/v1/accounting/inventory?warehouse_id=2", stockAnswer({{1, 50}, {3, 50}}));
    const auto listedValue = [this] {
        for (const AccManufacturingIssueDraft &draft : accRunTask(m_bench->api().listManufacturingIssueDrafts())) {
            if (asInt(draft.json(), "id") == 1)
                return asDouble(draft.json(), "total_value").value_or(-1);
        }
        return -1.0;
    };
    QCOMPARE(listedValue(), 4937.5);

    AccStockIssueFormPage *page = openPage(Kind::manufacturing, 1);
    QVERIFY(page);
    State *state = page->state();
    QVERIFY(!state->lines().at(0).valuationEstimated());
    QVERIFY(state->lines().at(1).valuationEstimated());
    QVERIFY(state->valueEstimated());
    QCOMPARE(state->totalValue(), 12937.5);
    const auto plain = [](QString text) { return text.remove(accLtrIsolate).remove(accPopIsolate); };
    QCOMPARE(plain(page->totalValueLabel()->text()), QStringLiteral("Total value: \u2248 12,938 IQD"));
    QCOMPARE(plain(page->linesTable()->cellAt(0, 6).text), QStringLiteral("1,975"));
    QCOMPARE(plain(page->linesTable()->cellAt(1, 6).text), QStringLiteral("\u2248 6,400"));
    QCOMPARE(plain(page->linesTable()->cellAt(1, 7).text), QStringLiteral("\u2248 8,000 IQD"));
    QVERIFY(page->estimateNote()->isVisible());

    // The print: the stored draft with the form's estimate in its place, marked.
    const AccStockIssuePrint printed = state->printRecord();
    QCOMPARE(printed.lines.at(1).unitValuation, std::optional<double>(6400));
    QVERIFY(printed.lines.at(1).estimated);
    QVERIFY(!printed.lines.at(0).estimated);
    QCOMPARE(printed.totalValue, 12937.5);
    QVERIFY(printed.totalEstimated);
    const AccPdfLayout layout =
        AccManufacturingIssuePrinter::job(printed, AccLocale::en, QStringLiteral("Sara"), QStringLiteral("Diwan"))
            .document()
            .layout();
    QCOMPARE(accPdfTaggedText(layout, QStringLiteral("totals")),
             QStringLiteral("Lines:|2|Total qty:|3.75|Total value:|\u2248 12,938|IQD"));
    QCOMPARE(accPdfTableRows(layout, QStringLiteral("lines")).at(1).section(QLatin1Char('|'), 6),
             QStringLiteral("\u2248 6,400|\u2248 8,000"));
    QCOMPARE(accPdfTaggedText(layout, QStringLiteral("estimate")),
             QStringLiteral("\u2248 Estimate from the month\u2019s average price, stored when the draft is saved"));

    // Saved: the valuation is stored, no figure is an estimate any more.
    QVERIFY(accRunTask(page->trigger(QStringLiteral("save"))));
    QVERIFY(m_bench->settle());
    QVERIFY(!state->valueEstimated());
    QCOMPARE(state->totalValue(), 12937.5);
    QCOMPARE(plain(page->totalValueLabel()->text()), QStringLiteral("Total value: 12,938 IQD"));
    QVERIFY(!page->estimateNote()->isVisible());
    QVERIFY(!state->printRecord().totalEstimated);
    QCOMPARE(listedValue(), 12937.5);
    *drafts.find(1) = stored;
}

// ---- waste -------------------------------------------------------------------------------

// A new form: its title, today, "damage", no lines, no Print or Export, a
// total of 0; Back closes it without a request.
void TestAccStockIssueFormPage::newForm()
{
    AccStockIssueFormPage *page = openPage(Kind::waste, std::nullopt);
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
    QVERIFY(accWaitUntil([this] { return closes() == 1; }));
    QVERIFY(m_bench->settle());
    QCOMPARE(accWriteRequests(m_bench->standin()).size(), 0);
}

void TestAccStockIssueFormPage::back_data()
{
    QTest::addColumn<qint64>("draft");  // 0: a new draft in the kitchen
    QTest::addColumn<double>("qty");    // the line's quantity; 0: untouched
    QTest::addColumn<int>("answer"); // to the discard question: 0 keep editing, 1 discard, -1 dismissed
    QTest::addColumn<QStringList>("writes");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<double>("storedQty"); // the stored draft's line after

    const QStringList none;
    const QStringList patch{QStringLiteral("PATCH ") + QString::fromLatin1(kWasteIssues) + QStringLiteral("/2")};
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
void TestAccStockIssueFormPage::back()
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

    State *state = openState(Kind::waste, draft ? std::optional<qint64>(draft) : std::nullopt);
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
    QCOMPARE(closes(), closed ? 1 : 0);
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
void TestAccStockIssueFormPage::storedTypeGoesBackUnchanged()
{
    scriptTheftDraft();
    AccStockIssueFormPage *page = openPage(Kind::waste, 12);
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
    QCOMPARE(closes(), 1);
    QList<AccRecordedRequest> writes = accWriteRequests(m_bench->standin());
    QCOMPARE(writes.size(), 1);
    QCOMPARE(writes.at(0).verb + ' ' + writes.at(0).target, "PATCH " + kWasteIssues + "/12");
    QCOMPARE(bodyOf(writes.at(0)),
             QStringLiteral(R"({"warehouse_id":2,"issue_date":"2024-05-01","waste_type":"theft","notes":null,)"
                            R"("lines":[{"item_id":3,"qty":2.5,"sku":"CHK-01","name":"Whole chicken"}]})"));

    State *state = openState(Kind::waste);
    QVERIFY(state);
    QVERIFY(accChooseWarehouse(state, "KITCHEN"));
    state->setWasteType(QStringLiteral("spoilage"));
    state->setNotesText(QStringLiteral("  Left out overnight "));
    QVERIFY(accPutWasteLine(state, typed(3, "CHK-01", "Whole chicken", 2.5), false));
    m_bench->standin().clearRequests();
    QVERIFY(accRunTask(m_form->trigger(QStringLiteral("save"))));
    writes = accWriteRequests(m_bench->standin());
    QCOMPARE(writes.size(), 1);
    QCOMPARE(writes.at(0).verb + ' ' + writes.at(0).target, "POST " + kWasteIssues);
    QCOMPARE(bodyOf(writes.at(0)),
             QStringLiteral(R"({"warehouse_id":2,"issue_date":"2025-03-05","waste_type":"spoilage",)"
                            R"("notes":"Left out overnight","lines":[{"item_id":3,"qty":2.5,"sku":"CHK-01",)"
                            R"("name":"Whole chicken"}]})"));
}

void TestAccStockIssueFormPage::typeMenuNamesEachKindOnce_data()
{
    QTest::addColumn<int>("locale");
    for (const AccLocale language : AccLocale::all())
        QTest::newRow(qPrintable(language.code())) << int(language);
}

// The type menu of a stored theft draft offers its five kinds, each in words
// of its own: no entry names another's kind (loss once read «فقد / سرقة»
// beside «سرقة»). The open menu is a picture in each language.
void TestAccStockIssueFormPage::typeMenuNamesEachKindOnce()
{
    QFETCH(int, locale);
    const AccLocale language(static_cast<AccLocale::Value>(locale));
    AccLocaleController::instance()->setLocale(language);
    scriptTheftDraft();
    AccStockIssueFormPage *page = openPage(Kind::waste, 12, QSize(1024, 700));
    QVERIFY(page);
    QComboBox *menu = page->typeSelector();
    QCOMPARE(menu->count(), 5);
    for (int i = 0; i < menu->count(); ++i) {
        const QString kind = menu->itemText(i);
        QVERIFY(!kind.trimmed().isEmpty());
        for (int j = 0; j < menu->count(); ++j)
            QVERIFY2(i == j || !kind.contains(menu->itemText(j)), qPrintable(kind + QStringLiteral(" / ") + menu->itemText(j)));
    }
    QCOMPARE(menu->currentText(), AccL10n(language).t(QStringLiteral("wasteIssue.typeTheft")));

    menu->showPopup();
    QAbstractItemView *view = menu->view();
    QTRY_VERIFY(view->isVisible());
    QCoreApplication::processEvents();
    QVERIFY(accSavePicture(accWithPopup(page, view->window()),
                           QStringLiteral("waste_issue_form_%1_type_menu.png").arg(language.code())));
    menu->hidePopup();
}

// A create answered without an id, a refusal and a dropped connection: each
// told, the form kept open and still new.
void TestAccStockIssueFormPage::saveFailures()
{
    State *state = openState(Kind::waste);
    QVERIFY(state);
    QVERIFY(accChooseWarehouse(state, "KITCHEN"));
    QVERIFY(accPutWasteLine(state, typed(1, "RICE-01", "Basmati rice", 1), false));
    AccStandin &standin = m_bench->standin();

    standin.scriptJson("POST", kWasteIssues, {{"draft", {{"issue_date", "2025-03-05"}}}}, 201);
    QVERIFY(!accRunTask(m_form->trigger(QStringLiteral("save"))));
    standin.script("POST", kWasteIssues, AccStandinReply::message(422, QStringLiteral("المستودع مغلق")));
    QVERIFY(!accRunTask(m_form->trigger(QStringLiteral("save"))));
    standin.script("POST", kWasteIssues, AccStandinReply::json(200, AccJson::object()).heldBack());
    m_bench->api().client().setTransferTimeout(std::chrono::milliseconds(300));
    QVERIFY(!accRunTask(m_form->trigger(QStringLiteral("save"))));
    m_bench->api().client().setTransferTimeout(AccApiClient::defaultTransferTimeout);

    QCOMPARE(m_host->told().size(), 3);
    QVERIFY(!m_host->told().contains(QStringLiteral("Saved")));
    QVERIFY(!m_host->told().at(0).isEmpty());
    QCOMPARE(m_host->told().at(1), QStringLiteral("المستودع مغلق"));
    QVERIFY(!m_host->told().at(2).isEmpty());
    QCOMPARE(closes(), 0);
    QVERIFY(!state->draftId());
    QVERIFY(!m_form->busy());
}

// Add line wants a warehouse; a new line of an item already on a line is
// refused, an edited one may take it; deleting moves the selection.
void TestAccStockIssueFormPage::wasteLines()
{
    State *state = openState(Kind::waste);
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

// Export offers the stored draft under its dated name; without a stored
// draft it asks for a save first. Print maps what the form shows: a new
// draft without an id, as a draft; the loaded valuations priced.
void TestAccStockIssueFormPage::exportAndPrint()
{
    State *fresh = openState(Kind::waste);
    QVERIFY(fresh);
    accRunTask(m_form->trigger(QStringLiteral("export")));
    QCOMPARE(m_host->told(), QStringList{QStringLiteral("Save the draft first, then export Excel")});
    const AccStockIssuePrint unsaved = fresh->printRecord();
    QVERIFY(unsaved.id.isEmpty());
    QVERIFY(!unsaved.posted);
    QCOMPARE(unsaved.wasteType, std::optional<QString>(QStringLiteral("damage")));
    // A new draft is the signed-in person's; a stored one names its own creator.
    QCOMPARE(unsaved.createdBy, QStringLiteral("مدير المطعم"));
    State *second = openState(Kind::waste, 2);
    QVERIFY(second);
    QCOMPARE(second->printRecord().createdBy, QStringLiteral("مدير النظام"));

    scriptTheftDraft();
    AccStockIssueFormPage *page = openPage(Kind::waste, 12);
    QVERIFY(page);
    const AccStockIssuePrint printed = page->state()->printRecord();
    QCOMPARE(printed.id, QStringLiteral("12"));
    QCOMPARE(printed.totalValue, 2.5 * 6400);
    QCOMPARE(printed.lines.at(0).value, 2.5 * 6400);
    QCOMPARE(printed.lines.at(0).unitValuation, std::optional<double>(6400.0));
    QVERIFY(page->linesHeading().totalValue->text().contains(QStringLiteral("16,000 IQD")));

    m_bench->standin().script("GET", kWasteIssues + "/export?id=12",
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
    QCOMPARE(accRequestsTo(m_bench->standin(), "GET", kWasteIssues + "/export").size(), 1);
    QCOMPARE(accRequestsTo(m_bench->standin(), "GET", kWasteIssues + "/export").at(0).target, kWasteIssues + "/export?id=12");
    QFile written(folder.filePath(QStringLiteral("issue.xlsx")));
    QVERIFY(written.open(QIODevice::ReadOnly));
    QVERIFY(written.readAll().startsWith("PK"));
}

// A stored draft that cannot be read shows the failure with a retry, never
// an empty new draft: Back leaves without a request, the retry reads it.
void TestAccStockIssueFormPage::draftThatCannotBeRead()
{
    m_bench->standin().script("GET", kWasteIssues + "/12", AccStandinReply::message(500, QStringLiteral("خطأ في الخادم")));
    AccStockIssueFormPage *page = openPage(Kind::waste, 12);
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
    QCOMPARE(accRequestsTo(m_bench->standin(), "POST", kWasteIssues).size(), 0);

    m_bench->standin().script("GET", kWasteIssues + "/12", AccStandinReply::message(500, QStringLiteral("خطأ في الخادم")));
    page->state()->loadSetup();
    QVERIFY(accWaitUntil([page] { return page->state()->errorText().has_value(); }));
    m_bench->standin().clearRequests();
    QTest::mouseClick(page->backButton(), Qt::LeftButton);
    QVERIFY(accWaitUntil([this] { return closes() == 1; }));
    QCOMPARE(accWriteRequests(m_bench->standin()).size(), 0);
}

// The history's view: the record at once, the type's own label, nothing takes
// input; Back closes, Print and Export stay.
void TestAccStockIssueFormPage::wasteViewOnly()
{
    AccJson record = kTheft;
    record["status"] = "posted";
    AccStockIssueFormPage *page = openPage(Kind::waste, 12, {1100, 700}, true, record);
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
    QVERIFY(accWaitUntil([this] { return closes() == 1; }));
    QCOMPARE(accWriteRequests(m_bench->standin()).size(), 0);
}

QTEST_MAIN(TestAccStockIssueFormPage)
#include "tst_acc_stock_issue_form_page.moc"
