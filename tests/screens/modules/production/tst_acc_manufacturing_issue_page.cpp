#include "screens/modules/production/acc_manufacturing_issue_page.h"

#include "core/acc_json_coercion.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "printing/preview/acc_print_preview_page.h"
#include "models/acc_manufacturing_issue_draft.h"
#include "models/acc_stock_count.h"
#include "screens/modules/production/acc_manufacturing_issue_form_page.h"
#include "screens/acc_shell_screen.h"
#include "screens/modules/inventory/acc_stock_count_form_page.h"
#include "screens/modules/inventory/acc_stock_count_form_state.h"
#include "screens/modules/inventory/acc_stock_counts_page.h"
#include "services/acc_api.h"
#include "support/acc_issue_test_helpers.h"
#include "support/acc_page_bench.h"
#include "support/acc_page_test.h"
#include "support/acc_pixels.h"
#include "support/acc_scripted_questions.h"
#include "support/acc_test_runner.h"
#include "theme/acc_theme.h"
#include "utils/acc_clock.h"
#include "widgets/acc_busy_button.h"
#include "widgets/acc_confirm.h"
#include "widgets/acc_data_table.h"
#include "widgets/acc_list_page.h"
#include "widgets/acc_page_layout.h"
#include "widgets/acc_page_toolbar.h"
#include "widgets/acc_program_look.h"

#include <QPointer>
#include <QPushButton>
#include <QtTest>

#include <memory>

// The manufacturing issues list against the demo service: the request, the
// cells, the selection and its keys, posting, deleting, printing, the form in
// place, the draft handed over from a stock count, and pictures.
class TstAccManufacturingIssuePage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void loadsWithoutQueryAndShowsTheCells();
    void selectionAndKeys();
    void selectionFollowsTheDraft();
    void posting();
    void deleting();
    void printing();
    void formInPlace();
    void initialDraft_data();
    void initialDraft();
    void laterDraftIds();
    void shortageHandOver();
    void pictures_data();
    void pictures();

private:
    AccManufacturingIssuePage *makePage(std::optional<qint64> initialDraftId = std::nullopt);
    QString message() const { return accSnackText(*m_bench); }
    QStringList requests() const { return accRequestLines(*m_bench); }
    void select(qint64 id) { m_page->list()->setSelectedId(QString::number(id)); }
    QStringList columnTexts(int column) const;
    QPushButton *button(const QString &key) const { return m_page->list()->actionButton(key); }

    std::unique_ptr<AccPageBench> m_bench;
    AccManufacturingIssuePage *m_page = nullptr;
    QList<bool> m_told; // onFormOpenChanged
    int m_consumed = 0;
    std::unique_ptr<AccScriptedQuestions> m_questions; // the confirm button unless told otherwise
};

namespace {

const QString kList = QStringLiteral("/api/v1/accounting/manufacturing-issues");

QString plain(QString text)
{
    return text.remove(QChar(0x2066)).remove(QChar(0x2067)).remove(QChar(0x2068)).remove(QChar(0x2069));
}

} // namespace

void TstAccManufacturingIssuePage::initTestCase()
{
    accApplyProgramLook(qApp);
}

void TstAccManufacturingIssuePage::init()
{
    AccLocaleController::instance()->setLocale(AccLocale::en);
    m_bench = std::make_unique<AccPageBench>();
    m_told.clear();
    m_consumed = 0;
    m_questions = std::make_unique<AccScriptedQuestions>();
}

void TstAccManufacturingIssuePage::cleanup()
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

AccManufacturingIssuePage *TstAccManufacturingIssuePage::makePage(std::optional<qint64> initialDraftId)
{
    const AccRepositories repositories = AccRepositories::load(m_bench->api());
    m_page = m_bench->host(new AccManufacturingIssuePage(
        repositories, QStringLiteral("Diwan"), initialDraftId, [this] { ++m_consumed; },
        AccFormOpenCallback([this](bool open, const QString &) { m_told.append(open); })));
    if (!m_bench->settle())
        qWarning("the first load did not end");
    return m_page;
}

QStringList TstAccManufacturingIssuePage::columnTexts(int column) const
{
    QStringList texts;
    AccDataTable *table = m_page->list()->table();
    for (int row = 0; row < table->rowCount(); ++row)
        texts << plain(table->cellAt(row, column).text);
    return texts;
}

// One GET without a query; dates as sent when they do not read, warehouses
// as "code — name", no quantity as 0, no positive value as "—", notes
// trimmed (a shortage note as it stands).
void TstAccManufacturingIssuePage::loadsWithoutQueryAndShowsTheCells()
{
    const AccJson rows = AccJson::array({
        {{"id", 7}, {"issue_date", "2025-03-05T10:00:00"}, {"warehouse", {{"code", "W1"}, {"name", "Main"}}},
         {"source_ref", " CNT-1 "}, {"line_count", 2}, {"total_qty", "3.5"}, {"total_value", 1250.4},
         {"notes", "  عجز من جرد CNT-1 "}, {"created_by_name", "Omar"}},
        {{"id", 8}, {"issue_date", "12/06/2026"}, {"total_value", 0}, {"notes", "   "}},
        {{"id", 9}, {"issue_date", ""}, {"warehouse", {{"code", "W2"}}}, {"total_qty", "x"}, {"total_value", -5},
         {"source_ref", "manual"}},
    });
    m_bench->standin().scriptJson("GET", kList.toLatin1(), {{"drafts", rows}});
    m_bench->standin().clearRequests();
    makePage();
    QCOMPARE(requests(), QStringList{"GET " + kList});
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

// Nothing selected: the row actions rest and Enter opens nothing; Down
// takes the first row, Up the last, Down on the last stays; a tap on the
// selected row lets it go.
void TstAccManufacturingIssuePage::selectionAndKeys()
{
    makePage();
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

// The selection is the draft, not the row: a reload that moves draft 7 keeps
// it; one that drops it lets it go. A row without a readable id is never
// selected.
void TstAccManufacturingIssuePage::selectionFollowsTheDraft()
{
    AccStandin &standin = m_bench->standin();
    const auto answer = [](std::initializer_list<AccJson> ids) {
        AccJson rows = AccJson::array();
        for (const AccJson &id : ids)
            rows.push_back({{"id", id}, {"issue_date", "2025-03-05"}});
        return AccJson{{"drafts", rows}};
    };
    standin.scriptJson("GET", kList.toLatin1(), answer({7, 8}));
    makePage();
    select(7);
    standin.scriptJson("GET", kList.toLatin1(), answer({5, 8, 7}));
    accRunTask(m_page->list()->reloaded());
    QCOMPARE(m_page->list()->selectedId(), QStringLiteral("7"));
    QCOMPARE(m_page->selectedRow()->json().at("id"), AccJson(7));
    standin.scriptJson("GET", kList.toLatin1(), answer({5, 8}));
    accRunTask(m_page->list()->reloaded());
    QVERIFY(m_page->list()->selectedId().isEmpty());

    standin.scriptJson("GET", kList.toLatin1(), answer({"none", 8}));
    accRunTask(m_page->list()->reloaded());
    Q_EMIT m_page->list()->table()->rowPressed(0);
    QVERIFY(m_page->list()->selectedId().isEmpty());
    Q_EMIT m_page->list()->table()->rowDoubleTapped(0);
    QVERIFY(!m_page->isFormOpen());
    // Run on that row, no action asks, sends or opens anything.
    const std::optional<AccManufacturingIssueDraft> idless = m_page->list()->rowAt<AccManufacturingIssueDraft>(0);
    QVERIFY(idless);
    standin.clearRequests();
    for (const QString &key : {QStringLiteral("open"), QStringLiteral("post"), QStringLiteral("print"),
                               QStringLiteral("delete")})
        accRunTask(m_page->list()->triggerOn(key, *idless));
    QVERIFY(!m_page->isFormOpen());
    QVERIFY(requests().isEmpty());
    QVERIFY(m_questions->asked().isEmpty());
}

// Post asks, sends the draft as the service holds it once, tells the
// answer's message (or the label), lets the selection go and reloads; a
// lost connection shows its text and Post can be pressed again.
void TstAccManufacturingIssuePage::posting()
{
    AccStandin &standin = m_bench->standin();
    makePage();
    select(2);
    m_questions->answer(0);
    standin.clearRequests();
    accRunTask(m_page->postSelected());
    QVERIFY(requests().isEmpty());
    QCOMPARE(m_questions->asked().size(), 1);
    QCOMPARE(m_questions->asked().first().title, QStringLiteral("Post issue?"));
    QVERIFY(!m_questions->asked().first().destructive);

    m_questions->answer(1);
    accRunTask(m_page->postSelected());
    QVERIFY(accWaitUntil([this] { return !m_page->list()->isLoading(); }));
    QCOMPARE(requests(), (QStringList{"POST " + kList + "/2/post", "GET " + kList}));
    QCOMPARE(standin.requests().first().body, QByteArray("{}"));
    QCOMPARE(message(), QStringLiteral("تم ترحيل الإخراج للتصنيع"));
    QVERIFY(m_page->list()->selectedId().isEmpty());
    QCOMPARE(m_page->list()->table()->rowCount(), 2);

    select(1);
    standin.scriptJson("POST", (kList + QStringLiteral("/1/post")).toLatin1(), AccJson::object());
    accRunTask(m_page->postSelected());
    QVERIFY(accWaitUntil([this] { return !m_page->list()->isLoading(); }));
    QCOMPARE(message(), QStringLiteral("Manufacturing issue posted"));

    select(3);
    standin.stop();
    accRunTask(m_page->postSelected());
    QVERIFY(!message().isEmpty());
    QVERIFY(message() != QStringLiteral("Manufacturing issue posted"));
    QCOMPARE(m_page->list()->selectedId(), QStringLiteral("3"));
    QVERIFY(button(QStringLiteral("post"))->isEnabled());
}

// Delete asks in red, deletes the one draft, tells and reloads.
void TstAccManufacturingIssuePage::deleting()
{
    makePage();
    select(3);
    m_bench->standin().clearRequests();
    accRunTask(m_page->deleteSelected());
    QVERIFY(accWaitUntil([this] { return !m_page->list()->isLoading(); }));
    QCOMPARE(m_questions->asked().size(), 1);
    QCOMPARE(m_questions->asked().first().title, QStringLiteral("Delete draft?"));
    QVERIFY(m_questions->asked().first().destructive);
    QCOMPARE(requests(), (QStringList{"DELETE " + kList + "/3", "GET " + kList}));
    QCOMPARE(message(), QStringLiteral("Draft deleted"));
    QCOMPARE(m_page->list()->table()->rowCount(), 2);
}

// Print fetches the whole draft and hands it to the printer's preview; a
// failed fetch shows its text.
void TstAccManufacturingIssuePage::printing()
{
    makePage();
    select(1);
    m_bench->standin().clearRequests();
    QCoro::Task<> job = m_page->printSelected();
    QPointer<AccPrintPreviewPage> preview;
    QVERIFY(accWaitUntil([&] { return bool(preview = AccPrintPreviewPage::current(m_bench->window())); }));
    QCOMPARE(requests(), QStringList{"GET " + kList + "/1"});
    QCOMPARE(preview->jobName(), QStringLiteral("MFG-CNT-2026-0301-170000"));
    QVERIFY(!button(QStringLiteral("print"))->isEnabled());
    preview->closePage();
    accRunTask(std::move(job));
    QVERIFY(button(QStringLiteral("print"))->isEnabled());

    m_bench->standin().script("GET", (kList + QStringLiteral("/1")).toLatin1(),
                              AccStandinReply::message(404, QStringLiteral("Not there")));
    accRunTask(m_page->printSelected());
    QCOMPARE(message(), QStringLiteral("Not there"));
    QVERIFY(button(QStringLiteral("print"))->isEnabled());
}

// The shell hears true when the form opens and false when it closes; the
// list reloads; the page going tells false.
void TstAccManufacturingIssuePage::formInPlace()
{
    makePage();
    QTest::mouseClick(m_page->list()->frame()->toolbar()->addButton(), Qt::LeftButton);
    QVERIFY(m_page->isFormOpen());
    QCOMPARE(m_told, QList<bool>{true});
    AccManufacturingIssueFormPage *form = m_page->form();
    QVERIFY(form->state()->createMode());
    QVERIFY(accWaitUntil([form] { return !form->state()->loading(); }));
    QVERIFY(m_bench->settle());
    m_bench->standin().clearRequests();
    QTest::mouseClick(form->backButton(), Qt::LeftButton);
    QVERIFY(!m_page->isFormOpen());
    QCOMPARE(m_told, (QList<bool>{true, false}));
    QVERIFY(m_bench->settle());
    QCOMPARE(requests(), QStringList{"GET " + kList});

    select(2);
    m_page->list()->table()->setFocus();
    QTest::keyClick(m_page->list()->table(), Qt::Key_Return);
    QVERIFY(m_page->isFormOpen());
    QCOMPARE(m_page->form()->state()->draftId(), std::optional<qint64>(2));
    delete m_page;
    m_page = nullptr;
    QCOMPARE(m_told, (QList<bool>{true, false, true, false}));
}

void TstAccManufacturingIssuePage::initialDraft_data()
{
    QTest::addColumn<bool>("listFails");
    QTest::newRow("after the list") << false;
    QTest::newRow("after a failed list") << true;
}

// A draft handed over opens once the first load has ended, however it
// ended, and the shell is told once.
void TstAccManufacturingIssuePage::initialDraft()
{
    QFETCH(bool, listFails);
    if (listFails)
        m_bench->standin().script("GET", kList.toLatin1(), AccStandinReply::message(500, QStringLiteral("down")));
    makePage(1);
    QVERIFY(m_page->isFormOpen());
    QCOMPARE(m_page->form()->state()->draftId(), std::optional<qint64>(1));
    QCOMPARE(m_consumed, 1);
    QCOMPARE(m_told, QList<bool>{true});
    QCOMPARE(m_page->list()->errorText().has_value(), listFails);
}

// A new, different id opens at once; none or the same id changes nothing.
void TstAccManufacturingIssuePage::laterDraftIds()
{
    makePage(1);
    QCOMPARE(m_consumed, 1);
    m_page->setInitialDraftId(1);
    m_page->setInitialDraftId(std::nullopt);
    QCOMPARE(m_consumed, 1);
    QCOMPARE(m_page->form()->state()->draftId(), std::optional<qint64>(1));
    m_page->setInitialDraftId(2);
    QCOMPARE(m_consumed, 2);
    QVERIFY(m_page->isFormOpen());
    QCOMPARE(m_page->form()->state()->draftId(), std::optional<qint64>(2));
}

// A count's shortage sent from the stock count form, in the shell: this page
// shows with the draft the service made of it open in the form, its note
// hidden and its count as the source; the shell's pending id is cleared.
void TstAccManufacturingIssuePage::shortageHandOver()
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
    auto *page = qobject_cast<AccManufacturingIssuePage *>(shell.hostedPage(QStringLiteral("manufacturing_issue")));
    QVERIFY(page);
    QVERIFY(accWaitUntil([page] { return page->isFormOpen(); }));
    const AccManufacturingIssueFormState *state = page->form()->state();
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

void TstAccManufacturingIssuePage::pictures_data()
{
    accAddListPictureRows();
}

// The list with a selected row, as the user sees it; also after the
// language changed while it showed.
void TstAccManufacturingIssuePage::pictures()
{
    ACC_PICTURES_ONLY();
    QFETCH(int, locale);
    QFETCH(int, shownIn);
    QFETCH(QSize, size);
    AccLocaleController::instance()->setLocale(AccLocale(static_cast<AccLocale::Value>(shownIn)));
    m_bench = std::make_unique<AccPageBench>(AccServiceBenchOptions{.demo = true}, size);
    makePage();
    select(1);
    AccLocaleController::instance()->setLocale(AccLocale(static_cast<AccLocale::Value>(locale)));
    QCoreApplication::processEvents();
    const QString name = QStringLiteral("/manufacturing_issue_page_%1.png").arg(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(m_bench->window()->grab().save(accTestOutputFolder() + name));
}

QTEST_MAIN(TstAccManufacturingIssuePage)
#include "tst_acc_manufacturing_issue_page.moc"
