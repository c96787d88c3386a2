#include "screens/modules/production/acc_stock_issue_page.h"

#include "core/acc_json_coercion.h"
#include "domain/mappers/acc_dto_mappers.h"
#include "domain/repositories/acc_inventory_repository.h"
#include "l10n/acc_locale_controller.h"
#include "models/acc_stock_count.h"
#include "printing/preview/acc_print_preview_page.h"
#include "screens/acc_shell_screen.h"
#include "screens/modules/inventory/acc_stock_count_form_page.h"
#include "screens/modules/inventory/acc_stock_count_form_state.h"
#include "screens/modules/inventory/acc_stock_counts_page.h"
#include "screens/modules/production/acc_issue_form_support.h"
#include "screens/modules/production/acc_stock_issue_form_page.h"
#include "screens/modules/production/acc_stock_issue_form_state.h"
#include "screens/modules/production/acc_stock_issue_kind.h"
#include "screens/shared/acc_warehouse_stock.h"
#include "services/acc_api.h"
#include "support/acc_issue_test_helpers.h"
#include "support/acc_page_bench.h"
#include "support/acc_page_test.h"
#include "support/acc_pixels.h"
#include "support/acc_scripted_file_dialogs.h"
#include "support/acc_scripted_questions.h"
#include "support/acc_test_runner.h"
#include "utils/acc_clock.h"
#include "widgets/acc_data_table.h"
#include "widgets/acc_excel_button.h"
#include "widgets/acc_list_page.h"
#include "widgets/acc_page_layout.h"
#include "widgets/acc_page_toolbar.h"
#include "widgets/acc_program_look.h"
#include "widgets/acc_record_count.h"

#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <vector>

using Kind = AccStockIssuePage::Kind;

// The lists of stock issue drafts against the demo service, each check that
// both kinds share once for each (the selection across reloads, posting,
// deleting, printing, a failed load, the empty list, pictures), and what
// each kind does alone: the manufacturing list's cells, keys, form and the
// draft handed over from a stock count; the waste list's cells, export,
// form and the stock its posting lowers.
class TstAccStockIssuePage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void manufacturingCells();
    void wasteCells();
    void emptyList_data();
    void emptyList();
    void tapsAndKeys_data();
    void tapsAndKeys();
    void manufacturingKeys();
    void selectionFollowsTheDraft_data();
    void selectionFollowsTheDraft();
    void posting_data();
    void posting();
    void deleting_data();
    void deleting();
    void printing_data();
    void printing();
    void failedLoads_data();
    void failedLoads();
    void wasteExporting();
    void manufacturingFormInPlace();
    void wasteFormInPlace();
    void initialDraft_data();
    void initialDraft();
    void laterDraftIds();
    void shortageHandOver();
    void wastePostingLowersTheStock();
    void pictures_data();
    void pictures();

private:
    AccStockIssuePage *makePage(Kind kind, std::optional<qint64> initialDraftId = std::nullopt);
    QString message() const { return accSnackText(*m_bench); }
    QStringList requests() const { return accRequestLines(*m_bench); }
    void select(qint64 id) { m_page->list()->setSelectedId(QString::number(id)); }
    QStringList columnTexts(int column) const;
    QPushButton *button(const QString &key) const { return m_page->list()->actionButton(key); }
    // The form shown in place of the list when it is of `kind`, else null.
    AccStockIssueFormPage *formOf(AccStockIssueKind kind) const
    {
        auto *form = qobject_cast<AccStockIssueFormPage *>(m_page->form());
        return form && form->state()->kind().kind == kind ? form : nullptr;
    }
    AccStockIssueFormPage *manufacturingForm() const { return formOf(AccStockIssueKind::manufacturing); }
    AccStockIssueFormPage *wasteForm() const { return formOf(AccStockIssueKind::waste); }
    // A waste draft of its own, the seventh of the demo.
    qint64 addWasteDraft();

    std::unique_ptr<AccPageBench> m_bench;
    AccStockIssuePage *m_page = nullptr;
    QList<bool> m_told; // onFormOpenChanged
    int m_consumed = 0;
    std::unique_ptr<AccScriptedQuestions> m_questions; // the confirm button unless told otherwise
};

namespace {

const QString kManufacturingList = QStringLiteral("/api/v1/accounting/manufacturing-issues");
const QString kWasteList = QStringLiteral("/api/v1/accounting/waste-issues");

QString listPath(Kind kind)
{
    return kind == Kind::waste ? kWasteList : kManufacturingList;
}

QString plain(QString text)
{
    return text.remove(QChar(0x2066)).remove(QChar(0x2067)).remove(QChar(0x2068)).remove(QChar(0x2069));
}

// A list answer of drafts with these ids (a waste draft with its type).
AccJson draftsOf(Kind kind, std::initializer_list<AccJson> ids)
{
    AccJson rows = AccJson::array();
    for (const AccJson &id : ids) {
        AccJson row = {{"id", id}, {"issue_date", "2025-03-05"}};
        if (kind == Kind::waste)
            row["waste_type"] = "loss";
        rows.push_back(row);
    }
    return {{"drafts", rows}};
}

// A row for each kind in the column "kind"; with `flag`, a column of that
// name holding `manufacturing` and `waste` on their rows.
void addKindRows(const char *flag = nullptr, bool manufacturing = false, bool waste = false)
{
    QTest::addColumn<int>("kind");
    if (!flag) {
        QTest::newRow("manufacturing") << int(Kind::manufacturing);
        QTest::newRow("waste") << int(Kind::waste);
        return;
    }
    QTest::addColumn<bool>(flag);
    QTest::newRow("manufacturing") << int(Kind::manufacturing) << manufacturing;
    QTest::newRow("waste") << int(Kind::waste) << waste;
}

} // namespace

void TstAccStockIssuePage::initTestCase()
{
    accApplyProgramLook(qApp);
}

void TstAccStockIssuePage::init()
{
    AccLocaleController::instance()->setLocale(AccLocale::en);
    m_bench = std::make_unique<AccPageBench>();
    m_told.clear();
    m_consumed = 0;
    m_questions = std::make_unique<AccScriptedQuestions>();
}

void TstAccStockIssuePage::cleanup()
{
    if (m_bench) {
        m_bench->standin().releaseHeld();
        QVERIFY(m_bench->settle());
    }
    m_bench.reset();
    m_page = nullptr;
    m_questions.reset();
    AccClock::set({});
}

AccStockIssuePage *TstAccStockIssuePage::makePage(Kind kind, std::optional<qint64> initialDraftId)
{
    const AccRepositories repositories = AccRepositories::load(m_bench->api());
    m_page = m_bench->host(new AccStockIssuePage(
        kind, repositories, QStringLiteral("Diwan"),
        AccFormOpenCallback([this](bool open, const QString &) { m_told.append(open); }), initialDraftId,
        [this] { ++m_consumed; }));
    if (!m_bench->settle())
        qWarning("the first load did not end");
    return m_page;
}

QStringList TstAccStockIssuePage::columnTexts(int column) const
{
    QStringList texts;
    AccDataTable *table = m_page->list()->table();
    for (int row = 0; row < table->rowCount(); ++row)
        texts << plain(table->cellAt(row, column).text);
    return texts;
}

qint64 TstAccStockIssuePage::addWasteDraft()
{
    AccJson &draft = m_bench->standin().collection("waste_issues").insert(
        {{"issue_date", "2026-03-08"},
         {"warehouse_id", 2},
         {"waste_type", "damage"},
         {"notes", "Dropped tray"},
         {"status", "draft"},
         {"lines", {{{"item_id", 4}, {"sku", "TOM-01"}, {"name", "Tomatoes"}, {"qty", 1.5}, {"unit_valuation", 1250}}}}});
    return draft["id"].get<qint64>();
}

// One GET without a query; dates as sent when they do not read, warehouses
// as "code — name", no quantity as 0, no positive value as "—", notes
// trimmed (a shortage note as it stands).
void TstAccStockIssuePage::manufacturingCells()
{
    const AccJson rows = AccJson::array({
        {{"id", 7}, {"issue_date", "2025-03-05T10:00:00"}, {"warehouse", {{"code", "W1"}, {"name", "Main"}}},
         {"source_ref", " CNT-1 "}, {"line_count", 2}, {"total_qty", "3.5"}, {"total_value", 1250.4},
         {"notes", "  عجز من جرد CNT-1 "}, {"created_by_name", "Omar"}},
        {{"id", 8}, {"issue_date", "12/06/2026"}, {"total_value", 0}, {"notes", "   "}},
        {{"id", 9}, {"issue_date", ""}, {"warehouse", {{"code", "W2"}}}, {"total_qty", "x"}, {"total_value", -5},
         {"source_ref", "manual"}},
    });
    m_bench->standin().scriptJson("GET", kManufacturingList.toLatin1(), {{"drafts", rows}});
    m_bench->standin().clearRequests();
    makePage(Kind::manufacturing);
    QCOMPARE(requests(), QStringList{"GET " + kManufacturingList});
    QCOMPARE(columnTexts(0), (QStringList{"1", "2", "3"}));
    QCOMPARE(columnTexts(1), (QStringList{"2025-03-05", "2026-06-12", "—"}));
    QCOMPARE(columnTexts(2), (QStringList{"W1 — Main", "—", "W2"}));
    QCOMPARE(columnTexts(3), (QStringList{"CNT-1", "—", "Manual"})); // a count's reference; the code by its label
    QCOMPARE(columnTexts(4), (QStringList{"2", "—", "—"}));
    QCOMPARE(columnTexts(5), (QStringList{"3.5", "0", "0"}));
    QCOMPARE(columnTexts(6), (QStringList{"1,250 IQD", "—", "—"}));
    QCOMPARE(columnTexts(7), (QStringList{"عجز من جرد CNT-1", "—", "—"}));
    QCOMPARE(columnTexts(8), (QStringList{"Omar", "—", "—"}));
}

// One GET without a query; the types by the page's own rule, dates without
// conversion, no quantity as 0, no positive value as "—".
void TstAccStockIssuePage::wasteCells()
{
    const AccJson rows = AccJson::array({
        {{"id", 1}, {"issue_date", "2025-03-05T10:00:00Z"}, {"waste_type", "damage"},
         {"warehouse", {{"code", "W1"}, {"name", "Main"}}}, {"line_count", 2}, {"total_qty", "3.5"},
         {"total_value", 1250.4}, {"notes", "  Broken jars "}},
        {{"id", 2}, {"issue_date", "2025-03-06"}, {"waste_type", "spoilage"}, {"total_value", 0}},
        // No number for the value: the lines' worth, as the print shows it.
        {{"id", 3}, {"waste_type", "loss"}, {"total_value", "abc"},
         {"lines", {{{"qty", 4}, {"unit_valuation", 900}}, {{"qty", 1}, {"line_value", "x"}}}}},
        {{"id", 4}, {"waste_type", "other"}},
        {{"id", 5}, {"waste_type", "theft"}},
        {{"id", 6}, {"waste_type", " Damage "}},
        {{"id", 7}},
        {{"id", 8}, {"waste_type", "water_damage"}},
    });
    m_bench->standin().scriptJson("GET", kWasteList.toLatin1(), {{"drafts", rows}});
    m_bench->standin().clearRequests();
    makePage(Kind::waste);
    QCOMPARE(requests(), QStringList{"GET " + kWasteList});
    QCOMPARE(columnTexts(1).mid(0, 3), (QStringList{"2025-03-05", "2025-03-06", "—"}));
    // Every type through its label, an unknown one made readable.
    QCOMPARE(columnTexts(2),
             (QStringList{"Damage", "Spoilage", "Loss", "Other", "Theft", "Damage", "—", "Water damage"}));
    AccLocaleController::instance()->setLocale(AccLocale::ar);
    QCOMPARE(columnTexts(2).mid(4, 2), (QStringList{"سرقة", "تلف"}));
    AccLocaleController::instance()->setLocale(AccLocale::en);
    QCOMPARE(columnTexts(3).mid(0, 2), (QStringList{"W1 — Main", "—"}));
    QCOMPARE(columnTexts(4).mid(0, 2), (QStringList{"2", "—"}));
    QCOMPARE(columnTexts(5).mid(0, 3), (QStringList{"3.5", "0", "0"}));
    QCOMPARE(columnTexts(6).mid(0, 4), (QStringList{"1,250 IQD", "—", "3,600 IQD", "—"}));
    QCOMPARE(columnTexts(7).mid(0, 2), (QStringList{"Broken jars", "—"}));
    QCOMPARE(m_page->list()->frame()->toolbar()->recordCount()->count(), 8);
}

void TstAccStockIssuePage::emptyList_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("emptyText");
    QTest::addColumn<bool>("exports");
    QTest::newRow("manufacturing") << int(Kind::manufacturing)
                                   << QStringLiteral("No drafts — create a new issue or send count shortage from "
                                                     "stock count")
                                   << false;
    QTest::newRow("waste") << int(Kind::waste) << QStringLiteral("No drafts — create a new one") << true;
}

// An empty list: its text, the count 0, every action resting (Export too,
// on the list that has it).
void TstAccStockIssuePage::emptyList()
{
    QFETCH(int, kind);
    QFETCH(QString, emptyText);
    QFETCH(bool, exports);
    m_bench->standin().scriptJson("GET", listPath(Kind(kind)).toLatin1(), {{"drafts", AccJson::array()}});
    makePage(Kind(kind));
    QCOMPARE(m_page->list()->table()->rowCount(), 0);
    QCOMPARE(m_page->list()->table()->emptyText(), emptyText);
    QCOMPARE(m_page->list()->frame()->toolbar()->recordCount()->count(), 0);
    for (const QString &key : {QStringLiteral("post"), QStringLiteral("open"), QStringLiteral("print"),
                               QStringLiteral("delete")})
        QVERIFY2(!button(key)->isEnabled(), qPrintable(key));
    QCOMPARE(m_page->exportButton() != nullptr, exports);
    if (exports)
        QVERIFY(!m_page->exportButton()->isEnabled());
}

void TstAccStockIssuePage::tapsAndKeys_data()
{
    addKindRows("keys", true, false);
}

// A tap selects and a tap on the selected row lets it go; Down takes the
// first row where the table has keys (manufacturing), nothing where it has
// none (waste).
void TstAccStockIssuePage::tapsAndKeys()
{
    QFETCH(int, kind);
    QFETCH(bool, keys);
    m_bench->standin().scriptJson("GET", listPath(Kind(kind)).toLatin1(), draftsOf(Kind(kind), {7, 8}));
    makePage(Kind(kind));
    AccDataTable *table = m_page->list()->table();
    Q_EMIT table->rowPressed(0);
    QCOMPARE(m_page->list()->selectedId(), QStringLiteral("7"));
    for (const QString &key : {QStringLiteral("post"), QStringLiteral("open"), QStringLiteral("print"),
                               QStringLiteral("delete")})
        QVERIFY2(button(key)->isEnabled(), qPrintable(key));
    Q_EMIT table->rowPressed(0);
    QVERIFY(m_page->list()->selectedId().isEmpty());
    QVERIFY(!button(QStringLiteral("post"))->isEnabled());
    QVERIFY(!button(QStringLiteral("open"))->isEnabled());
    table->setFocus();
    QTest::keyClick(table, Qt::Key_Down);
    QCOMPARE(m_page->list()->selectedId(), keys ? QStringLiteral("7") : QString());
}

// Nothing selected: the row actions rest and Enter opens nothing; Down
// takes the first row, Up the last, Down on the last stays; a tap on the
// selected row lets it go.
void TstAccStockIssuePage::manufacturingKeys()
{
    makePage(Kind::manufacturing);
    AccDataTable *table = m_page->list()->table();
    QCOMPARE(table->rowCount(), 3);
    for (const QString &key : {QStringLiteral("post"), QStringLiteral("open"), QStringLiteral("print"),
                               QStringLiteral("delete")})
        QVERIFY2(!button(key)->isEnabled(), qPrintable(key));
    table->setFocus();
    QTest::keyClick(table, Qt::Key_Return);
    QVERIFY(!m_page->isFormOpen());
    QTest::keyClick(table, Qt::Key_Down);
    QCOMPARE(m_page->list()->selectedId(), QStringLiteral("1"));
    QVERIFY(button(QStringLiteral("post"))->isEnabled());
    m_page->list()->setSelectedId(QString());
    QTest::keyClick(table, Qt::Key_Up);
    QCOMPARE(m_page->list()->selectedId(), QStringLiteral("3"));
    QTest::keyClick(table, Qt::Key_Down);
    QCOMPARE(m_page->list()->selectedId(), QStringLiteral("3"));
    Q_EMIT table->rowPressed(2);
    QVERIFY(m_page->list()->selectedId().isEmpty());
}

void TstAccStockIssuePage::selectionFollowsTheDraft_data()
{
    addKindRows();
}

// The selection is the draft, not the row: a reload that moves draft 7 keeps
// it; one that drops it lets it go. A row without a readable id is never
// selected, and no action run on it asks, sends or opens anything.
void TstAccStockIssuePage::selectionFollowsTheDraft()
{
    QFETCH(int, kind);
    AccStandin &standin = m_bench->standin();
    const QByteArray list = listPath(Kind(kind)).toLatin1();
    standin.scriptJson("GET", list, draftsOf(Kind(kind), {7, 8}));
    makePage(Kind(kind));
    select(7);
    standin.scriptJson("GET", list, draftsOf(Kind(kind), {5, 8, 7}));
    accRunTask(m_page->list()->reloaded());
    QCOMPARE(m_page->list()->selectedId(), QStringLiteral("7"));
    QCOMPARE(m_page->selectedRow()->json().at("id"), AccJson(7));
    standin.scriptJson("GET", list, draftsOf(Kind(kind), {5, 8}));
    accRunTask(m_page->list()->reloaded());
    QVERIFY(m_page->list()->selectedId().isEmpty());

    standin.scriptJson("GET", list, draftsOf(Kind(kind), {"none", 8}));
    accRunTask(m_page->list()->reloaded());
    Q_EMIT m_page->list()->table()->rowPressed(0);
    QVERIFY(m_page->list()->selectedId().isEmpty());
    Q_EMIT m_page->list()->table()->rowDoubleTapped(0);
    QVERIFY(!m_page->isFormOpen());
    const std::optional<AccStockIssueRow> idless = m_page->list()->rowAt<AccStockIssueRow>(0);
    QVERIFY(idless);
    standin.clearRequests();
    for (const QString &key : {QStringLiteral("open"), QStringLiteral("post"), QStringLiteral("print"),
                               QStringLiteral("delete")})
        accRunTask(m_page->list()->triggerOn(key, *idless));
    QVERIFY(!m_page->isFormOpen());
    QVERIFY(requests().isEmpty());
    QVERIFY(m_questions->asked().isEmpty());
}

void TstAccStockIssuePage::posting_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<qint64>("draft");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("serviceMessage");
    QTest::addColumn<QString>("posted");
    QTest::addColumn<int>("rowsAfter");
    QTest::newRow("manufacturing") << int(Kind::manufacturing) << qint64(2) << QStringLiteral("Post issue?")
                                   << QStringLiteral("تم ترحيل الإخراج للتصنيع")
                                   << QStringLiteral("Manufacturing issue posted") << 2;
    QTest::newRow("waste") << int(Kind::waste) << qint64(7) << QStringLiteral("Post waste?")
                           << QStringLiteral("تم ترحيل الإتلاف وخصم الكميات")
                           << QStringLiteral("Waste posted and stock deducted") << 6;
}

// Cancel or a dismissed question sends nothing; yes posts the draft as the
// service holds it once, tells the answer's message (else the label), lets
// the selection go and reloads; a lost connection shows its text and Post
// can be pressed again.
void TstAccStockIssuePage::posting()
{
    QFETCH(int, kind);
    QFETCH(qint64, draft);
    QFETCH(QString, title);
    QFETCH(QString, serviceMessage);
    QFETCH(QString, posted);
    QFETCH(int, rowsAfter);
    AccStandin &standin = m_bench->standin();
    if (Kind(kind) == Kind::waste)
        QCOMPARE(addWasteDraft(), draft);
    const QString list = listPath(Kind(kind));
    makePage(Kind(kind));
    select(draft);
    standin.clearRequests();
    for (const std::optional<int> answer : {std::optional<int>(0), std::optional<int>()}) {
        m_questions->answer(answer);
        accRunTask(m_page->postSelected());
    }
    QVERIFY(requests().isEmpty());
    QCOMPARE(m_questions->asked().size(), 2);
    QCOMPARE(m_questions->asked().first().title, title);
    QVERIFY(!m_questions->asked().first().destructive);

    m_questions->answer(1);
    accRunTask(m_page->postSelected());
    QVERIFY(accWaitUntil([this] { return !m_page->list()->isLoading(); }));
    QCOMPARE(requests(), (QStringList{"POST " + list + "/" + QString::number(draft) + "/post", "GET " + list}));
    QCOMPARE(standin.requests().first().body, QByteArray("{}"));
    QCOMPARE(message(), serviceMessage);
    QVERIFY(m_page->list()->selectedId().isEmpty());
    QCOMPARE(m_page->list()->table()->rowCount(), rowsAfter);

    select(1);
    standin.scriptJson("POST", (list + QStringLiteral("/1/post")).toLatin1(), AccJson::object());
    accRunTask(m_page->postSelected());
    QVERIFY(accWaitUntil([this] { return !m_page->list()->isLoading(); }));
    QCOMPARE(message(), posted);

    select(3);
    standin.stop();
    accRunTask(m_page->postSelected());
    QVERIFY(!message().isEmpty());
    QVERIFY(message() != posted);
    QCOMPARE(m_page->list()->selectedId(), QStringLiteral("3"));
    QVERIFY(button(QStringLiteral("post"))->isEnabled());
}

void TstAccStockIssuePage::deleting_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<qint64>("draft");
    QTest::addColumn<int>("rowsAfter");
    QTest::newRow("manufacturing") << int(Kind::manufacturing) << qint64(3) << 2;
    QTest::newRow("waste") << int(Kind::waste) << qint64(7) << 6;
}

// Delete asks in red, deletes the one draft, tells, lets the selection go
// and reloads; a lost connection shows its text.
void TstAccStockIssuePage::deleting()
{
    QFETCH(int, kind);
    QFETCH(qint64, draft);
    QFETCH(int, rowsAfter);
    if (Kind(kind) == Kind::waste)
        QCOMPARE(addWasteDraft(), draft);
    const QString list = listPath(Kind(kind));
    makePage(Kind(kind));
    select(draft);
    m_bench->standin().clearRequests();
    accRunTask(m_page->deleteSelected());
    QVERIFY(accWaitUntil([this] { return !m_page->list()->isLoading(); }));
    QCOMPARE(m_questions->asked().size(), 1);
    QCOMPARE(m_questions->asked().first().title, QStringLiteral("Delete draft?"));
    QVERIFY(m_questions->asked().first().destructive);
    QCOMPARE(requests(), (QStringList{"DELETE " + list + "/" + QString::number(draft), "GET " + list}));
    QCOMPARE(message(), QStringLiteral("Draft deleted"));
    QVERIFY(m_page->list()->selectedId().isEmpty());
    QCOMPARE(m_page->list()->table()->rowCount(), rowsAfter);

    select(2);
    m_bench->standin().stop();
    accRunTask(m_page->deleteSelected());
    QVERIFY(!message().isEmpty());
    QVERIFY(message() != QStringLiteral("Draft deleted"));
    QVERIFY(button(QStringLiteral("delete"))->isEnabled());
}

void TstAccStockIssuePage::printing_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<qint64>("draft");
    QTest::addColumn<QString>("jobName");
    QTest::newRow("manufacturing") << int(Kind::manufacturing) << qint64(1)
                                   << QStringLiteral("MFG-CNT-2026-0301-170000");
    QTest::newRow("waste") << int(Kind::waste) << qint64(7) << QStringLiteral("WASTE-7");
}

// Print fetches the whole draft and hands it to the kind's printer's
// preview, resting while it shows; a failed fetch shows its text.
void TstAccStockIssuePage::printing()
{
    QFETCH(int, kind);
    QFETCH(qint64, draft);
    QFETCH(QString, jobName);
    if (Kind(kind) == Kind::waste)
        QCOMPARE(addWasteDraft(), draft);
    const QString fetched = listPath(Kind(kind)) + "/" + QString::number(draft);
    makePage(Kind(kind));
    select(draft);
    m_bench->standin().clearRequests();
    QCoro::Task<> job = m_page->printSelected();
    QPointer<AccPrintPreviewPage> preview;
    QVERIFY(accWaitUntil([&] { return bool(preview = AccPrintPreviewPage::current(m_bench->window())); }));
    QCOMPARE(requests(), QStringList{"GET " + fetched});
    QCOMPARE(preview->jobName(), jobName);
    QVERIFY(!button(QStringLiteral("print"))->isEnabled());
    preview->closePage();
    accRunTask(std::move(job));
    QVERIFY(button(QStringLiteral("print"))->isEnabled());

    m_bench->standin().script("GET", fetched.toLatin1(), AccStandinReply::message(404, QStringLiteral("Not there")));
    accRunTask(m_page->printSelected());
    QCOMPARE(message(), QStringLiteral("Not there"));
    QVERIFY(button(QStringLiteral("print"))->isEnabled());
}

void TstAccStockIssuePage::failedLoads_data()
{
    addKindRows("keepsRows", false, true);
}

// A failed reload of the waste list keeps the rows, their count and Export,
// and tells why; one of the manufacturing list (every load its first)
// shows the error with a retry. A failed first load shows it on both.
void TstAccStockIssuePage::failedLoads()
{
    QFETCH(int, kind);
    QFETCH(bool, keepsRows);
    const QByteArray list = listPath(Kind(kind)).toLatin1();
    makePage(Kind(kind));
    const int rows = m_page->list()->table()->rowCount();
    QCOMPARE(rows, keepsRows ? 6 : 3);
    m_bench->standin().script("GET", list, AccStandinReply::message(500, QStringLiteral("down")));
    accRunTask(m_page->list()->reloaded());
    if (keepsRows) {
        QCOMPARE(m_page->list()->table()->rowCount(), 6);
        QCOMPARE(m_page->list()->frame()->toolbar()->recordCount()->count(), 6);
        QVERIFY(m_page->exportButton()->isEnabled());
        QCOMPARE(message(), QStringLiteral("[500] down"));
    } else {
        QCOMPARE(m_page->list()->frame()->shown(), AccPageLayout::Shown::error);
    }

    m_bench = std::make_unique<AccPageBench>();
    m_bench->standin().script("GET", list, AccStandinReply::message(500, QStringLiteral("down")));
    makePage(Kind(kind));
    QCOMPARE(m_page->list()->frame()->shown(), AccPageLayout::Shown::error);
}

void TstAccStockIssuePage::wasteExporting()
{
    AccClock::set([] { return QDateTime(QDate(2025, 3, 5), QTime(14, 20)); });
    QTemporaryDir folder;
    AccScriptedFileDialogs dialogs;
    dialogs.answerSave(folder.filePath(QStringLiteral("list")));
    makePage(Kind::waste);
    QVERIFY(m_page->exportButton()->isEnabled());
    m_bench->standin().clearRequests();
    accRunTask(m_page->exportExcel());
    QCOMPARE(requests(), QStringList{"GET " + kWasteList + "/export"});
    QCOMPARE(dialogs.saveRequests().first().suggestedName, QStringLiteral("waste-issues-2025-03-05_1420.xlsx"));
    QFile written(folder.filePath(QStringLiteral("list.xlsx")));
    QVERIFY(written.open(QIODevice::ReadOnly));
    QVERIFY(written.readAll().startsWith("PK"));
}

// The shell hears true when the form opens and false when it closes; the
// list reloads; Enter opens the selected draft; the page going tells false.
void TstAccStockIssuePage::manufacturingFormInPlace()
{
    makePage(Kind::manufacturing);
    QTest::mouseClick(m_page->list()->frame()->toolbar()->addButton(), Qt::LeftButton);
    QVERIFY(m_page->isFormOpen());
    QCOMPARE(m_told, QList<bool>{true});
    AccStockIssueFormPage *form = manufacturingForm();
    QVERIFY(form);
    QVERIFY(form->state()->createMode());
    QVERIFY(accWaitUntil([form] { return !form->state()->loading(); }));
    QVERIFY(m_bench->settle());
    m_bench->standin().clearRequests();
    QTest::mouseClick(form->backButton(), Qt::LeftButton);
    QVERIFY(!m_page->isFormOpen());
    QCOMPARE(m_told, (QList<bool>{true, false}));
    QVERIFY(m_bench->settle());
    QCOMPARE(requests(), QStringList{"GET " + kManufacturingList});

    select(2);
    m_page->list()->table()->setFocus();
    QTest::keyClick(m_page->list()->table(), Qt::Key_Return);
    QVERIFY(m_page->isFormOpen());
    QCOMPARE(manufacturingForm()->state()->draftId(), std::optional<qint64>(2));
    delete m_page;
    m_page = nullptr;
    QCOMPARE(m_told, (QList<bool>{true, false, true, false}));
}

// The shell hears true when the form opens and false when it closes; a new
// draft saved in the form shows in the reloaded list and a double tap opens
// it; the page going tells false.
void TstAccStockIssuePage::wasteFormInPlace()
{
    makePage(Kind::waste);
    QTest::mouseClick(m_page->list()->frame()->toolbar()->addButton(), Qt::LeftButton);
    QVERIFY(m_page->isFormOpen());
    QCOMPARE(m_told, QList<bool>{true});
    QVERIFY(wasteForm());
    AccStockIssueFormState *state = wasteForm()->state();
    QVERIFY(!state->draftId());
    QVERIFY(accWaitUntil([state] { return state->ready(); }));
    state->setWarehouse(state->warehouses().at(1));
    QVERIFY(accWaitUntil([state] { return !state->stockLoading(); }));
    QVERIFY(accPutWasteLine(state, AccStockLineDraft(4, QStringLiteral("TOM-01"), QStringLiteral("Tomatoes"), 2, 14), false));
    accRunTask(wasteForm()->trigger(QStringLiteral("save")));
    QVERIFY(!m_page->isFormOpen());
    QCOMPARE(m_told, (QList<bool>{true, false}));
    QVERIFY(accWaitUntil([this] { return !m_page->list()->isLoading() && m_page->list()->table()->rowCount() == 7; }));

    qint64 newest = 0;
    for (const AccJson &row : m_bench->standin().collection("waste_issues").rows())
        newest = std::max<qint64>(newest, row.value("id", AccJson(0)).get<qint64>());
    // The list runs by date, so the new draft's row is found by its id.
    AccDataTable *table = m_page->list()->table();
    int newRow = -1;
    for (int row = 0; row < table->rowCount() && newRow < 0; ++row) {
        Q_EMIT table->rowPressed(row);
        if (m_page->list()->selectedId() == QString::number(newest))
            newRow = row;
    }
    QVERIFY(newRow >= 0);
    Q_EMIT table->rowDoubleTapped(newRow);
    QVERIFY(m_page->isFormOpen());
    // The stored draft's id is the form's once the draft is read.
    QVERIFY(accWaitUntil([this] { return wasteForm()->state()->ready(); }));
    QCOMPARE(wasteForm()->state()->draftId(), std::optional<qint64>(newest));
    delete m_page;
    m_page = nullptr;
    QCOMPARE(m_told, (QList<bool>{true, false, true, false}));
}

void TstAccStockIssuePage::initialDraft_data()
{
    QTest::addColumn<bool>("listFails");
    QTest::newRow("after the list") << false;
    QTest::newRow("after a failed list") << true;
}

// A manufacturing draft handed over opens once the first load has ended,
// however it ended, and the shell is told once.
void TstAccStockIssuePage::initialDraft()
{
    QFETCH(bool, listFails);
    if (listFails) {
        m_bench->standin().script("GET", kManufacturingList.toLatin1(),
                                  AccStandinReply::message(500, QStringLiteral("down")));
    }
    makePage(Kind::manufacturing, 1);
    QVERIFY(m_page->isFormOpen());
    QCOMPARE(manufacturingForm()->state()->draftId(), std::optional<qint64>(1));
    QCOMPARE(m_consumed, 1);
    QCOMPARE(m_told, QList<bool>{true});
    QCOMPARE(m_page->list()->errorText().has_value(), listFails);
}

// A new, different id opens at once; none or the same id changes nothing.
void TstAccStockIssuePage::laterDraftIds()
{
    makePage(Kind::manufacturing, 1);
    QCOMPARE(m_consumed, 1);
    m_page->setInitialDraftId(1);
    m_page->setInitialDraftId(std::nullopt);
    QCOMPARE(m_consumed, 1);
    QCOMPARE(manufacturingForm()->state()->draftId(), std::optional<qint64>(1));
    m_page->setInitialDraftId(2);
    QCOMPARE(m_consumed, 2);
    QVERIFY(m_page->isFormOpen());
    QCOMPARE(manufacturingForm()->state()->draftId(), std::optional<qint64>(2));
}

// A count's shortage sent from the stock count form, in the shell: the
// manufacturing list shows with the draft the service made of it open in
// the form, its note hidden and its count as the source; the shell's
// pending id is cleared.
void TstAccStockIssuePage::shortageHandOver()
{
    AccShellScreen shell(m_bench->api(), *AccLocaleController::instance(), QStringLiteral("Diwan"),
                         QStringList{QStringLiteral("acc.manage")});
    shell.resize(1280, 760);
    shell.show();
    QVERIFY(m_bench->settle());
    shell.navigateTo(QStringLiteral("stock_counts"));
    auto *counts = qobject_cast<AccStockCountsPage *>(shell.hostedPage(QStringLiteral("stock_counts")));
    QVERIFY(counts);
    QVERIFY(m_bench->settle());
    counts->editRow(AccStockCount(AccJson{{"id", 2}}));
    auto *count = qobject_cast<AccStockCountFormPage *>(counts->form());
    QVERIFY(count);
    QVERIFY(accWaitUntil([count] { return count->state()->ready() && !count->state()->loadingSystemQty(); }));
    QVERIFY(m_bench->settle());
    QTest::mouseClick(count->shortageButton(), Qt::LeftButton);
    QVERIFY(accWaitUntil([&shell] { return shell.currentKey() == QLatin1String("manufacturing_issue"); }));
    auto *page = qobject_cast<AccStockIssuePage *>(shell.hostedPage(QStringLiteral("manufacturing_issue")));
    QVERIFY(page);
    QCOMPARE(page->kind(), Kind::manufacturing);
    QVERIFY(accWaitUntil([page] { return page->isFormOpen(); }));
    auto *form = qobject_cast<AccStockIssueFormPage *>(page->form());
    QVERIFY(form);
    const AccStockIssueFormState *state = form->state();
    QVERIFY(accWaitUntil([state] { return !state->loading() && !state->fillingValuations(); }));
    QVERIFY(m_bench->settle());
    qint64 made = 0;
    for (const AccJson &draft : m_bench->standin().collection("manufacturing_issues").rows()) {
        if (draft.value("source_ref", AccJson()) == AccJson("CNT-2026-0310-183000"))
            made = draft.value("id", qint64(0));
    }
    QVERIFY(made > 0);
    QCOMPARE(state->draftId(), std::optional<qint64>(made));
    QCOMPARE(state->notesText(), QString());
    QCOMPARE(state->sourceText(), QStringLiteral("CNT-2026-0310-183000"));
    QCOMPARE(state->lines().size(), 1);
    QCOMPARE(state->lines().at(0).countedQty(), std::optional<double>(10));
    QCOMPARE(shell.work().pendingManufacturingDraftId(), std::nullopt);
}

// Posting a demo waste draft takes its quantity off the item's stock (as
// the inventory reads it) and adds a "waste" row to the ledger, in the name
// of the person who posted it.
void TstAccStockIssuePage::wastePostingLowersTheStock()
{
    const auto kitchenTomatoes = [this] {
        const AccRepositories repositories = AccRepositories::load(m_bench->api());
        const QList<AccJsonObject> rows =
            accEntityObjects(accRunTask(repositories.inventory().listInventory(2)));
        return accStockQuantities(rows).value(4, -1);
    };
    const auto wasteRows = [this] {
        int count = 0;
        for (const AccJson &row : m_bench->standin().collection("movements").rows()) {
            if (row.value("movement_type", AccJson()) == AccJson("waste"))
                ++count;
        }
        return count;
    };
    const int wasteRowsBefore = wasteRows();
    QCOMPARE(kitchenTomatoes(), 14.0);
    makePage(Kind::waste);
    select(1); // 1.5 oil and 2 tomatoes in the kitchen
    accRunTask(m_page->postSelected());
    QVERIFY(accWaitUntil([this] { return !m_page->list()->isLoading(); }));
    QCOMPARE(kitchenTomatoes(), 12.0);
    QCOMPARE(wasteRows(), wasteRowsBefore + 2);
    // The ledger names who posted: the signed-in person.
    const std::vector<AccJson> &movements = m_bench->standin().collection("movements").rows();
    QVERIFY(movements.size() >= 2);
    for (auto row = movements.end() - 2; row != movements.end(); ++row)
        QCOMPARE(row->value("created_by_name", AccJson()), AccJson("مدير المطعم"));
}

void TstAccStockIssuePage::pictures_data()
{
    accAddListPictureRows({QStringLiteral("manufacturing_issue_page"), QStringLiteral("waste_issue_page")});
}

// Each list with a selected row, as the user sees it; also after the
// language changed while it showed.
void TstAccStockIssuePage::pictures()
{
    ACC_PICTURES_ONLY();
    QFETCH(int, locale);
    QFETCH(int, shownIn);
    QFETCH(QSize, size);
    QFETCH(QString, page);
    const Kind kind = page.startsWith(QLatin1String("waste")) ? Kind::waste : Kind::manufacturing;
    AccLocaleController::instance()->setLocale(AccLocale(static_cast<AccLocale::Value>(shownIn)));
    m_bench = std::make_unique<AccPageBench>(AccServiceBenchOptions{.demo = true}, size);
    makePage(kind);
    select(kind == Kind::waste ? 2 : 1);
    AccLocaleController::instance()->setLocale(AccLocale(static_cast<AccLocale::Value>(locale)));
    QCoreApplication::processEvents();
    const QString name = QStringLiteral("/%1.png").arg(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(m_bench->window()->grab().save(accTestOutputFolder() + name));
}

QTEST_MAIN(TstAccStockIssuePage)
#include "tst_acc_stock_issue_page.moc"
