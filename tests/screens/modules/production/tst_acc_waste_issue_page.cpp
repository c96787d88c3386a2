#include "screens/modules/production/acc_waste_issue_page.h"

#include "core/acc_json_coercion.h"
#include "domain/mappers/acc_dto_mappers.h"
#include "domain/repositories/acc_inventory_repository.h"
#include "l10n/acc_locale_controller.h"
#include "models/acc_waste_issue_draft.h"
#include "printing/preview/acc_print_preview_page.h"
#include "screens/modules/production/acc_issue_form_support.h"
#include "screens/modules/production/acc_waste_issue_form_page.h"
#include "screens/shared/acc_warehouse_stock.h"
#include "services/acc_api.h"
#include "support/acc_issue_test_helpers.h"
#include "support/acc_page_bench.h"
#include "support/acc_page_test.h"
#include "support/acc_pixels.h"
#include "support/acc_scripted_file_dialogs.h"
#include "support/acc_scripted_questions.h"
#include "support/acc_test_runner.h"
#include "theme/acc_theme.h"
#include "utils/acc_clock.h"
#include "widgets/acc_data_table.h"
#include "widgets/acc_list_page.h"
#include "widgets/acc_page_layout.h"
#include "widgets/acc_page_toolbar.h"
#include "widgets/acc_program_look.h"
#include "widgets/acc_record_count.h"

#include <algorithm>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <vector>

// The waste issues list against the demo service: the request and the
// cells, the empty list, the selection, posting, deleting, printing,
// export, a failed reload, the form in place, posting end to end, and
// pictures.
class TstAccWasteIssuePage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cells();
    void emptyList();
    void selection();
    void posting();
    void deleting();
    void printing();
    void exporting();
    void failedReloadKeepsTheRows();
    void formInPlace();
    void postingLowersTheStock();
    void pictures_data();
    void pictures();

private:
    AccWasteIssuePage *makePage();
    QString message() const { return accSnackText(*m_bench); }
    QStringList requests() const { return accRequestLines(*m_bench); }
    void select(qint64 id) { m_page->list()->setSelectedId(QString::number(id)); }
    QStringList columnTexts(int column) const;
    QPushButton *button(const QString &key) const { return m_page->list()->actionButton(key); }
    // A draft of its own, the seventh of the demo.
    qint64 addDraft();

    std::unique_ptr<AccPageBench> m_bench;
    AccWasteIssuePage *m_page = nullptr;
    QList<bool> m_told; // onFormOpenChanged
    std::unique_ptr<AccScriptedQuestions> m_questions;
};

namespace {

const QString kList = QStringLiteral("/api/v1/accounting/waste-issues");

QString plain(QString text)
{
    return text.remove(QChar(0x2066)).remove(QChar(0x2067)).remove(QChar(0x2068)).remove(QChar(0x2069));
}

AccJson listOf(std::initializer_list<qint64> ids)
{
    AccJson rows = AccJson::array();
    for (const qint64 id : ids)
        rows.push_back({{"id", id}, {"issue_date", "2025-03-05"}, {"waste_type", "loss"}});
    return {{"drafts", rows}};
}

} // namespace

void TstAccWasteIssuePage::initTestCase()
{
    accApplyProgramLook(qApp);
}

void TstAccWasteIssuePage::init()
{
    AccLocaleController::instance()->setLocale(AccLocale::en);
    m_bench = std::make_unique<AccPageBench>();
    m_told.clear();
    m_questions = std::make_unique<AccScriptedQuestions>();
}

void TstAccWasteIssuePage::cleanup()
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

AccWasteIssuePage *TstAccWasteIssuePage::makePage()
{
    const AccRepositories repositories = AccRepositories::load(m_bench->api());
    m_page = m_bench->host(new AccWasteIssuePage(
        repositories, QStringLiteral("Diwan"),
        AccFormOpenCallback([this](bool open, const QString &) { m_told.append(open); })));
    if (!m_bench->settle())
        qWarning("the first load did not end");
    return m_page;
}

QStringList TstAccWasteIssuePage::columnTexts(int column) const
{
    QStringList texts;
    AccDataTable *table = m_page->list()->table();
    for (int row = 0; row < table->rowCount(); ++row)
        texts << plain(table->cellAt(row, column).text);
    return texts;
}

qint64 TstAccWasteIssuePage::addDraft()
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

// One GET without a query; the types by the page's own rule, dates without
// conversion, no quantity as 0, no positive value as "—".
void TstAccWasteIssuePage::cells()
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
    m_bench->standin().scriptJson("GET", kList.toLatin1(), {{"drafts", rows}});
    m_bench->standin().clearRequests();
    makePage();
    QCOMPARE(requests(), QStringList{"GET " + kList});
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

// An empty list: its text, the count 0, every action resting.
void TstAccWasteIssuePage::emptyList()
{
    m_bench->standin().scriptJson("GET", kList.toLatin1(), {{"drafts", AccJson::array()}});
    makePage();
    QCOMPARE(m_page->list()->table()->rowCount(), 0);
    QCOMPARE(m_page->list()->table()->emptyText(), QStringLiteral("No drafts — create a new one"));
    QCOMPARE(m_page->list()->frame()->toolbar()->recordCount()->count(), 0);
    for (const QString &key : {QStringLiteral("post"), QStringLiteral("open"), QStringLiteral("print"),
                               QStringLiteral("delete")})
        QVERIFY2(!button(key)->isEnabled(), qPrintable(key));
    QVERIFY(!m_page->exportButton()->isEnabled());
}

// A tap selects and a tap on the selected row lets it go; the table has no
// keys; the selection is the draft, kept across a reload that moves it and
// let go when it is gone.
void TstAccWasteIssuePage::selection()
{
    AccStandin &standin = m_bench->standin();
    standin.scriptJson("GET", kList.toLatin1(), listOf({7, 8}));
    makePage();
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
    QVERIFY(m_page->list()->selectedId().isEmpty());

    select(7);
    standin.scriptJson("GET", kList.toLatin1(), listOf({5, 8, 7}));
    accRunTask(m_page->list()->reloaded());
    QCOMPARE(m_page->list()->selectedId(), QStringLiteral("7"));
    QCOMPARE(m_page->selectedRow()->json().at("id"), AccJson(7));
    standin.scriptJson("GET", kList.toLatin1(), listOf({5, 8}));
    accRunTask(m_page->list()->reloaded());
    QVERIFY(m_page->list()->selectedId().isEmpty());
}

// Cancel or a dismissed question sends nothing; yes posts the draft once,
// tells the answer's message (else the label), lets the selection go and
// reloads; a lost connection shows its text.
void TstAccWasteIssuePage::posting()
{
    AccStandin &standin = m_bench->standin();
    const qint64 id = addDraft();
    QCOMPARE(id, qint64(7));
    makePage();
    select(7);
    standin.clearRequests();
    for (const std::optional<int> answer : {std::optional<int>(0), std::optional<int>()}) {
        m_questions->answer(answer);
        accRunTask(m_page->postSelected());
    }
    QVERIFY(requests().isEmpty());
    QCOMPARE(m_questions->asked().size(), 2);
    QCOMPARE(m_questions->asked().first().title, QStringLiteral("Post waste?"));
    QVERIFY(!m_questions->asked().first().destructive);

    m_questions->answer(1);
    accRunTask(m_page->postSelected());
    QVERIFY(accWaitUntil([this] { return !m_page->list()->isLoading(); }));
    QCOMPARE(requests(), (QStringList{"POST " + kList + "/7/post", "GET " + kList}));
    QCOMPARE(standin.requests().first().body, QByteArray("{}"));
    QCOMPARE(message(), QStringLiteral("تم ترحيل الإتلاف وخصم الكميات"));
    QVERIFY(m_page->list()->selectedId().isEmpty());
    QCOMPARE(m_page->list()->table()->rowCount(), 6);

    select(1);
    standin.scriptJson("POST", (kList + QStringLiteral("/1/post")).toLatin1(), AccJson::object());
    accRunTask(m_page->postSelected());
    QVERIFY(accWaitUntil([this] { return !m_page->list()->isLoading(); }));
    QCOMPARE(message(), QStringLiteral("Waste posted and stock deducted"));

    select(3);
    standin.stop();
    accRunTask(m_page->postSelected());
    QVERIFY(!message().isEmpty());
    QVERIFY(message() != QStringLiteral("Waste posted and stock deducted"));
    QCOMPARE(m_page->list()->selectedId(), QStringLiteral("3"));
    QVERIFY(button(QStringLiteral("post"))->isEnabled());
}

// Delete asks in red, deletes the one draft, tells and reloads; a lost
// connection shows its text.
void TstAccWasteIssuePage::deleting()
{
    addDraft();
    makePage();
    select(7);
    m_bench->standin().clearRequests();
    accRunTask(m_page->deleteSelected());
    QVERIFY(accWaitUntil([this] { return !m_page->list()->isLoading(); }));
    QCOMPARE(m_questions->asked().size(), 1);
    QCOMPARE(m_questions->asked().first().title, QStringLiteral("Delete draft?"));
    QVERIFY(m_questions->asked().first().destructive);
    QCOMPARE(requests(), (QStringList{"DELETE " + kList + "/7", "GET " + kList}));
    QCOMPARE(message(), QStringLiteral("Draft deleted"));
    QVERIFY(m_page->list()->selectedId().isEmpty());
    QCOMPARE(m_page->list()->table()->rowCount(), 6);

    select(2);
    m_bench->standin().stop();
    accRunTask(m_page->deleteSelected());
    QVERIFY(!message().isEmpty());
    QVERIFY(message() != QStringLiteral("Draft deleted"));
    QVERIFY(button(QStringLiteral("delete"))->isEnabled());
}

// Print fetches the whole draft and hands it to the printer's preview; a
// failed fetch shows its text.
void TstAccWasteIssuePage::printing()
{
    addDraft();
    makePage();
    select(7);
    m_bench->standin().clearRequests();
    QCoro::Task<> job = m_page->printSelected();
    QPointer<AccPrintPreviewPage> preview;
    QVERIFY(accWaitUntil([&] { return bool(preview = AccPrintPreviewPage::current(m_bench->window())); }));
    QCOMPARE(requests(), QStringList{"GET " + kList + "/7"});
    QCOMPARE(preview->jobName(), QStringLiteral("WASTE-7"));
    preview->closePage();
    accRunTask(std::move(job));
    QVERIFY(button(QStringLiteral("print"))->isEnabled());

    m_bench->standin().script("GET", (kList + QStringLiteral("/7")).toLatin1(),
                              AccStandinReply::message(404, QStringLiteral("Not there")));
    accRunTask(m_page->printSelected());
    QCOMPARE(message(), QStringLiteral("Not there"));
}

void TstAccWasteIssuePage::exporting()
{
    AccClock::set([] { return QDateTime(QDate(2025, 3, 5), QTime(14, 20)); });
    QTemporaryDir folder;
    AccScriptedFileDialogs dialogs;
    dialogs.answerSave(folder.filePath(QStringLiteral("list")));
    makePage();
    QVERIFY(m_page->exportButton()->isEnabled());
    m_bench->standin().clearRequests();
    accRunTask(m_page->exportExcel());
    QCOMPARE(requests(), QStringList{"GET " + kList + "/export"});
    QCOMPARE(dialogs.saveRequests().first().suggestedName, QStringLiteral("waste-issues-2025-03-05_1420.xlsx"));
    QFile written(folder.filePath(QStringLiteral("list.xlsx")));
    QVERIFY(written.open(QIODevice::ReadOnly));
    QVERIFY(written.readAll().startsWith("PK"));
}

// A failed reload keeps the rows, their count and Export, and tells why; a
// failed first load shows the error with a retry.
void TstAccWasteIssuePage::failedReloadKeepsTheRows()
{
    makePage();
    QCOMPARE(m_page->list()->table()->rowCount(), 6);
    m_bench->standin().script("GET", kList.toLatin1(), AccStandinReply::message(500, QStringLiteral("down")));
    accRunTask(m_page->list()->reloaded());
    QCOMPARE(m_page->list()->table()->rowCount(), 6);
    QCOMPARE(m_page->list()->frame()->toolbar()->recordCount()->count(), 6);
    QVERIFY(m_page->exportButton()->isEnabled());
    QCOMPARE(message(), QStringLiteral("[500] down"));

    m_bench = std::make_unique<AccPageBench>();
    m_bench->standin().script("GET", kList.toLatin1(), AccStandinReply::message(500, QStringLiteral("down")));
    makePage();
    QCOMPARE(m_page->list()->frame()->shown(), AccPageLayout::Shown::error);
}

// The shell hears true when the form opens and false when it closes; a new
// draft saved in the form shows in the reloaded list; the page going tells
// false.
void TstAccWasteIssuePage::formInPlace()
{
    makePage();
    QTest::mouseClick(m_page->list()->frame()->toolbar()->addButton(), Qt::LeftButton);
    QVERIFY(m_page->isFormOpen());
    QCOMPARE(m_told, QList<bool>{true});
    AccWasteIssueFormState *state = m_page->form()->state();
    QVERIFY(!state->draftId());
    QVERIFY(accWaitUntil([state] { return state->ready(); }));
    state->setWarehouse(state->warehouses().at(1));
    QVERIFY(accWaitUntil([state] { return !state->stockLoading(); }));
    QVERIFY(accPutWasteLine(state, AccStockLineDraft(4, QStringLiteral("TOM-01"), QStringLiteral("Tomatoes"), 2, 14), false));
    accRunTask(m_page->form()->trigger(QStringLiteral("save")));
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
    QVERIFY(accWaitUntil([this] { return m_page->form()->state()->ready(); }));
    QCOMPARE(m_page->form()->state()->draftId(), std::optional<qint64>(newest));
    delete m_page;
    m_page = nullptr;
    QCOMPARE(m_told, (QList<bool>{true, false, true, false}));
}

// Posting a demo draft takes its quantity off the item's stock (as the
// inventory reads it) and adds a "waste" row to the ledger, in the name of
// the person who posted it.
void TstAccWasteIssuePage::postingLowersTheStock()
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
    makePage();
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

void TstAccWasteIssuePage::pictures_data()
{
    accAddListPictureRows();
}

// The list with a selected row, as the user sees it; also after the
// language changed while it showed.
void TstAccWasteIssuePage::pictures()
{
    ACC_PICTURES_ONLY();
    QFETCH(int, locale);
    QFETCH(int, shownIn);
    QFETCH(QSize, size);
    AccLocaleController::instance()->setLocale(AccLocale(static_cast<AccLocale::Value>(shownIn)));
    m_bench = std::make_unique<AccPageBench>(AccServiceBenchOptions{.demo = true}, size);
    makePage();
    select(2);
    AccLocaleController::instance()->setLocale(AccLocale(static_cast<AccLocale::Value>(locale)));
    QCoreApplication::processEvents();
    const QString name = QStringLiteral("/waste_issue_page_%1.png").arg(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(m_bench->window()->grab().save(accTestOutputFolder() + name));
}

QTEST_MAIN(TstAccWasteIssuePage)
#include "tst_acc_waste_issue_page.moc"
