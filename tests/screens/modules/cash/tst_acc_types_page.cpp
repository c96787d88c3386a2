#include "core/acc_json_coercion.h"
#include "data/repositories/acc_repositories.h"
#include "l10n/acc_locale_controller.h"
#include "models/acc_json_record.h"
#include "screens/acc_page_factory.h"
#include "screens/modules/cash/acc_type_category_field.h"
#include "screens/modules/cash/acc_type_form_dialog.h"
#include "screens/modules/cash/acc_type_forms.h"
#include "screens/modules/cash/acc_types_page.h"
#include "support/acc_page_bench.h"
#include "support/acc_pixels.h"
#include "support/acc_scripted_file_dialogs.h"
#include "support/acc_scripted_questions.h"
#include "support/acc_typing.h"
#include "theme/acc_theme.h"
#include "widgets/acc_data_table.h"
#include "widgets/acc_empty_state.h"
#include "widgets/acc_excel_button.h"
#include "widgets/acc_list_page.h"
#include "widgets/acc_lookup_field.h"
#include "widgets/acc_page_layout.h"
#include "widgets/acc_page_toolbar.h"
#include "widgets/acc_program_look.h"
#include "widgets/acc_record_count.h"
#include "widgets/acc_sheet_actions.h"
#include "widgets/acc_snack_bar.h"
#include "widgets/acc_table_picker_dialog.h"

#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTabBar>
#include <QtTest>

#include <chrono>
#include <memory>
#include <optional>

// The expense and receipt types pages against the demo service: one load of
// both lists, the counts and filters of each tab, the delete gate, and their
// pictures.
class TstAccTypesPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls this once, before the first test, so the look is applied to the application a
    // single time and shared by all benches.
    void initTestCase() { accApplyProgramLook(qApp); }
    // QtTest calls init() and cleanup() around every test function and again around each of its
    // data rows, so no row sees the scripts or requests of the one before.
    void init();
    void cleanup();

    void theShellBuildsBothPages();
    void oneLoadAsksForBothLists_data();
    void oneLoadAsksForBothLists();
    void aStaleLoadChangesNothing();
    void failedLoads_data();
    void failedLoads();
    void filtersNarrowTheTables();
    void blockedRowsSayWhy();
    void deletesRunOnTheirRows_data();
    void deletesRunOnTheirRows();
    void spreadsheetsActOnTheTabShown_data();
    void spreadsheetsActOnTheTabShown();
    void addOpensTheFormOfTheTab();
    void pictures_data();
    void pictures();

private:
    AccTypesPage *openPage(bool receipt);
    // In this class a flag named types picks the tab: false is the categories list, true is the
    // types list. The tab index follows the same order, 0 and 1.
    QStringList shownCodes(bool types) const;
    QStringList targets() const;
    void enter(QLineEdit *field, const QString &text);
    QString snackText() const;
    int requests(QByteArrayView verb, QByteArrayView path) const;

    std::unique_ptr<AccPageBench> m_bench;
    // A borrowed pointer to the page last hosted on the bench. It is null until a test opens a
    // page, and the helpers that read it don't check for that.
    AccTypesPage *m_page = nullptr;
    std::unique_ptr<AccScriptedQuestions> m_questions;
};

void TstAccTypesPage::init()
{
    // The expected texts are English, and pictures() leaves the application in whichever language
    // it drew last, so the language is set again for every run.
    AccLocaleController::instance()->setLocale(AccLocale::en);
    m_bench = std::make_unique<AccPageBench>();
    m_questions = std::make_unique<AccScriptedQuestions>(); // yes to every question
}

void TstAccTypesPage::cleanup()
{
    m_questions.reset();
    // A test may end, or fail half way, with a reply still held back. Letting it go first allows
    // the request to finish, so that settle() has nothing left that can't end.
    m_bench->standin().releaseHeld();
    QVERIFY(m_bench->settle());
    // Cleared before the bench goes, so the pointer doesn't outlast the page hosted there.
    m_page = nullptr;
    m_bench.reset();
}

// Hosts a page of the chosen side and waits until neither list is loading. It returns null when
// the wait runs out, which is why callers wrap it in QVERIFY. Only the request record is emptied
// here: scripts placed before the call still apply to the first load, and failedLoads() depends on
// that.
AccTypesPage *TstAccTypesPage::openPage(bool receipt)
{
    m_bench->standin().clearRequests();
    m_page = m_bench->host(new AccTypesPage(receipt ? AccTypesSide::receipt() : AccTypesSide::expense(),
                                            AccRepositories::load(m_bench->api())));
    if (!accWaitUntil([this] { return !m_page->list(false)->isLoading() && !m_page->list(true)->isLoading(); }))
        return nullptr;
    return m_page;
}

// Reads the codes from the table's rows in the order shown, so filters count. A record without a
// code adds an empty string, which keeps the size of the list equal to the number of rows.
QStringList TstAccTypesPage::shownCodes(bool types) const
{
    QStringList codes;
    AccDataTable *table = m_page->list(types)->table();
    for (int row = 0; row < table->rowCount(); ++row)
        codes << asString(table->rowData<AccJsonRecord>(row)->json(), "code").value_or(QString());
    return codes;
}

// Lists the recorded requests in order as verb and target, query included, for example "GET
// /api/v1/accounting/expense-types?active_only=0". Comparing the whole list checks the order as
// well as the number.
QStringList TstAccTypesPage::targets() const
{
    QStringList list;
    for (const AccRecordedRequest &request : m_bench->standin().requests())
        list << QString::fromLatin1(request.verb + ' ' + request.target);
    return list;
}

// Replaces the field's text the way a user does. Key presses make a QLineEdit report an edit,
// which setText() would not do through textEdited, and Return then submits the text. Selecting all
// and pressing Delete first keeps an earlier choice from being mixed with the new text.
void TstAccTypesPage::enter(QLineEdit *field, const QString &text)
{
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    accTypeText(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

// Gives the text of the page's current snack bar, or an empty string when there is none, so a wait
// can simply poll for text.
QString TstAccTypesPage::snackText() const
{
    const AccSnackBar *bar = AccSnackBar::current(m_page);
    return bar ? bar->text() : QString();
}

// Counts requests whose verb and path both match exactly. Unlike targets() it compares the path,
// so it suits a single question such as whether row 1 was deleted.
int TstAccTypesPage::requests(QByteArrayView verb, QByteArrayView path) const
{
    int count = 0;
    for (const AccRecordedRequest &request : m_bench->standin().requests())
        count += request.verb == verb && request.path == path ? 1 : 0;
    return count;
}

void TstAccTypesPage::theShellBuildsBothPages()
{
    QWidget host;
    const AccRepositories repositories = AccRepositories::load(m_bench->api());
    for (const char *key : {"expense_types", "receipt_types"}) {
        // The cast gives null for a page of another class, so the check below covers both a key
        // the factory doesn't build and one it builds as something else.
        auto *page = qobject_cast<AccTypesPage *>(
            AccPageFactory::build({.key = QString::fromLatin1(key), .repositories = repositories}, &host));
        QVERIFY(page);
        // Both sides are booleans: for "expense_types" each must be false, for "receipt_types"
        // each must be true.
        QCOMPARE(page->side().kind() == AccTypesSide::Kind::receipt, QByteArray(key) == "receipt_types");
    }
    // Waits while the host widget and the repositories still exist, so that work the new pages
    // have begun can end before they are destroyed.
    QVERIFY(m_bench->settle());
}

void TstAccTypesPage::oneLoadAsksForBothLists_data()
{
    QTest::addColumn<bool>("receipt");
    QTest::addColumn<QString>("area");
    QTest::newRow("expense") << false << QStringLiteral("expense");
    QTest::newRow("receipt") << true << QStringLiteral("receipt");
}

void TstAccTypesPage::oneLoadAsksForBothLists()
{
    QFETCH(bool, receipt);
    QFETCH(QString, area);
    QVERIFY(openPage(receipt));
    // The categories come first and the types second. With area "expense" the list is
    // expense-categories, then expense-types with active_only=0.
    QCOMPARE(targets(), (QStringList{"GET /api/v1/accounting/" + area + "-categories",
                                     "GET /api/v1/accounting/" + area + "-types?active_only=0"}));
    QCOMPARE(m_page->list(false)->shownIds().size(), 3);
    QCOMPARE(m_page->list(true)->shownIds().size(), 10);
    QCOMPARE(m_page->tabs()->tabText(1), receipt ? QStringLiteral("Receipt types") : QStringLiteral("Expense types"));
    // Switching tabs asks nothing.
    m_page->tabs()->setCurrentIndex(1);
    QCOMPARE(m_bench->standin().count(), 2);
    // A reload asks for both again, one after the other.
    m_bench->standin().clearRequests();
    // The record was emptied just before, so the count of 2 below belongs to this reload alone and
    // not to the first load.
    accRunTask(m_page->reloadBoth());
    QVERIFY(accWaitUntil([this] { return !m_page->list(true)->isLoading(); }));
    QCOMPARE(m_bench->standin().count(), 2);
}

// A load overtaken by a later one leaves both tabs and the lookups with
// the later answer.
void TstAccTypesPage::aStaleLoadChangesNothing()
{
    AccStandin &standin = m_bench->standin();
    // The first load's categories answer is an empty list, held back. If it were ever used, the
    // categories would drop to 0, which makes a late overwrite easy to see.
    standin.script("GET", "/api/v1/accounting/expense-categories",
                   AccStandinReply::json(200, {{"expense_categories", AccJson::array()}}).heldBack());
    // openPage() can't be used here: it waits for both lists to finish loading, and the held reply
    // keeps the first load open.
    m_page = m_bench->host(new AccTypesPage(AccTypesSide::expense(), AccRepositories::load(m_bench->api())));
    QVERIFY(accWaitUntil([&] { return standin.heldCount() == 1; }));
    // Without this the second load would get the held, empty answer too. Clearing the scripts
    // doesn't drop the reply already waiting, as the releaseHeld() below still finds it.
    standin.clearScripts();
    accRunTask(m_page->reloadBoth());
    QVERIFY(accWaitUntil([this] { return m_page->list(false)->shownIds().size() == 3 && !m_page->list(true)->isLoading(); }));
    // The old answer arrives only now, after the newer load has filled both tabs. The result of 1
    // shows that it really was still waiting.
    QCOMPARE(standin.releaseHeld(), 1);
    QVERIFY(m_bench->settle());
    QCOMPARE(m_page->list(false)->shownIds().size(), 3);
    QCOMPARE(m_page->list(true)->shownIds().size(), 10);
    // The search field and the form helper are given the categories as well, so they are checked
    // apart from the tables: a stale answer could spoil them while the tabs look right.
    QCOMPARE(m_page->categorySearch()->rows().size(), 3);
    QCOMPARE(m_page->forms()->categories().size(), 3);
}

void TstAccTypesPage::failedLoads_data()
{
    QTest::addColumn<int>("categoriesStatus"); // 0: no answer
    QTest::addColumn<int>("typesStatus");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("requests");
    QTest::newRow("categories refused") << 422 << 200 << QStringLiteral("categories down") << 2;
    // When both fail, the categories' message is the one expected. The count of 2 shows that a
    // refusal of the first request doesn't stop the second.
    QTest::newRow("both refused") << 422 << 422 << QStringLiteral("categories down") << 2;
    QTest::newRow("types refused") << 200 << 422 << QStringLiteral("types down") << 2;
    // The types are not asked for; the failure's own text shows.
    QTest::newRow("no answer for categories") << 0 << 200 << QString() << 1;
}

void TstAccTypesPage::failedLoads()
{
    QFETCH(int, categoriesStatus);
    QFETCH(int, typesStatus);
    QFETCH(QString, error);
    QFETCH(int, requests);
    AccStandin &standin = m_bench->standin();
    if (categoriesStatus == 0) {
        // The reply is held and not released during the test, so only the client's timeout can end
        // the request. A short one of 200 ms keeps the test quick.
        m_bench->api().client().setTransferTimeout(std::chrono::milliseconds(200));
        standin.script("GET", "/api/v1/accounting/expense-categories",
                       AccStandinReply::message(200, QString()).heldBack());
    } else if (categoriesStatus != 200) {
        standin.script("GET", "/api/v1/accounting/expense-categories",
                       AccStandinReply::message(categoriesStatus, QStringLiteral("categories down")));
    }
    if (typesStatus != 200)
        standin.script("GET", "/api/v1/accounting/expense-types?active_only=0",
                       AccStandinReply::message(typesStatus, QStringLiteral("types down")));
    // This succeeds even when the load fails, because openPage() waits for loading to end and not
    // for rows to arrive.
    QVERIFY(openPage(false));
    QCOMPARE(standin.count(), requests);
    // One failure shows on both tabs. In the row "types refused" the categories were answered with
    // 200, yet their list must read "types down" too.
    for (const bool types : {false, true}) {
        const QString shown = m_page->list(types)->errorText().value_or(QString());
        // An empty expected text means the client words the failure itself. Its wording isn't
        // fixed here, only that there is some and that it isn't the types' message.
        if (error.isEmpty())
            QVERIFY(!shown.isEmpty() && shown != QStringLiteral("types down"));
        else
            QCOMPARE(shown, error);
    }
}

void TstAccTypesPage::filtersNarrowTheTables()
{
    QVERIFY(openPage(false));
    // The categories search: a code in other case and Enter; one letter less
    // drops the choice and shows all, the text kept as typed.
    QLineEdit *search = m_page->categorySearch()->lineEdit();
    // "maint" picks the category with the code MAINT, and the field then holds its full label. The
    // Backspace below starts from that label, "MAINT — Maintenance".
    enter(search, QStringLiteral("maint"));
    QCOMPARE(shownCodes(false), QStringList{QStringLiteral("MAINT")});
    // Moves the cursor to the end without selecting, so Backspace takes away one letter and not a
    // selected text.
    search->end(false);
    QTest::keyClick(search, Qt::Key_Backspace);
    QCOMPARE(search->text(), QStringLiteral("MAINT — Maintenanc"));
    QCOMPARE(shownCodes(false).size(), 3);

    // The types tab: a category, then a type of another category leaves nothing.
    m_page->tabs()->setCurrentIndex(1);
    enter(m_page->typeCategoryFilter()->lookup()->lineEdit(), QStringLiteral("staff"));
    QCOMPARE(shownCodes(true), (QStringList{"EX-04", "EX-07"}));
    // Both filters apply together: the category "staff" leaves EX-04 and EX-07, and EX-01 is
    // neither of them, so no row remains.
    enter(m_page->typeSearch()->lineEdit(), QStringLiteral("ex-01"));
    QCOMPARE(shownCodes(true), QStringList());
    QCOMPARE(m_page->list(true)->table()->emptyText(), QStringLiteral("No types. Add a category first."));
    // The count follows the filtered rows and not the 10 loaded, and the export is off while no
    // row is shown.
    QCOMPARE(m_page->list(true)->frame()->toolbar()->recordCount()->count(), 0);
    QVERIFY(!m_page->sheets(true)->exportButton()->isEnabled());
    // ... and a switch of tab.
    m_page->tabs()->setCurrentIndex(0);
    // Each tab keeps its own filters and count: the empty types table doesn't touch the 3
    // categories, and coming back finds the types still filtered.
    QCOMPARE(m_page->list(false)->frame()->toolbar()->recordCount()->count(), 3);
    m_page->tabs()->setCurrentIndex(1);
    QCOMPARE(shownCodes(true), QStringList());
    // The choices survive a reload.
    accRunTask(m_page->reloadBoth());
    QVERIFY(accWaitUntil([this] { return !m_page->list(true)->isLoading(); }));
    QCOMPARE(shownCodes(true), QStringList());
    // All 3 categories show, since the Backspace above dropped that tab's only choice and the
    // reload doesn't bring it back.
    QCOMPARE(shownCodes(false).size(), 3);

    // Text found in two categories opens the picker with it.
    enter(search, QStringLiteral("costs"));
    AccTablePickerView *picker = nullptr;
    // The picker may open only after Return has been handled, so the test polls for it. The lambda
    // also stores the widget found, for the checks that follow.
    QVERIFY(accWaitUntil([&] { return (picker = m_bench->window()->findChild<AccTablePickerView *>()) != nullptr; }));
    QCOMPARE(picker->query(), QStringLiteral("costs"));
    QTest::keyClick(picker->searchField(), Qt::Key_Escape);
}

// A bin whose row may not go says why and sends nothing; a row without the
// gate may go.
void TstAccTypesPage::blockedRowsSayWhy()
{
    QVERIFY(openPage(false));
    // Opening the page has already sent its two GETs. They are dropped so that the count of 0 at
    // the end speaks for the deletes alone.
    m_bench->standin().clearRequests();
    // Finds a row by its id, using its place among the shown ids as the row number, and returns a
    // copy of the record. An id that isn't shown gives a record around an empty object.
    const auto rowOf = [this](qint64 id) {
        for (const QString &shown : m_page->list(true)->shownIds()) {
            if (shown == QString::number(id))
                return *m_page->list(true)->rowAt<AccJsonRecord>(int(m_page->list(true)->shownIds().indexOf(shown)));
        }
        return AccJsonRecord(AccJson::object());
    };
    accRunTask(m_page->list(true)->deleteRow(rowOf(7).json()));
    const AccSnackBar *bar = AccSnackBar::current(m_page->list(true));
    QVERIFY(bar);
    // Row 7's reason is expected in Arabic although init() set English, so this text doesn't
    // follow the language of the program. Row 8 below gets the program's own English sentence
    // instead.
    QCOMPARE(bar->text(), QStringLiteral("مستخدم في سندات صرف"));
    accRunTask(m_page->list(true)->deleteRow(rowOf(8).json()));
    QCOMPARE(AccSnackBar::current(m_page->list(true))->text(), QStringLiteral("Cannot delete type"));
    QCOMPARE(m_bench->standin().count(), 0);
}

void TstAccTypesPage::deletesRunOnTheirRows_data()
{
    QTest::addColumn<bool>("receipt");
    QTest::addColumn<QString>("firstName");
    QTest::newRow("expense") << false << QStringLiteral("Generator power");
    QTest::newRow("receipt") << true << QStringLiteral("Catering orders");
}

// Cancel and a click outside send nothing; a confirmed delete keeps its row
// busy until its own request and reload have ended, also while a second
// delete comes and goes, then says so and the row is gone.
void TstAccTypesPage::deletesRunOnTheirRows()
{
    QFETCH(bool, receipt);
    QFETCH(QString, firstName);
    const QByteArray types = receipt ? "/api/v1/accounting/receipt-types" : "/api/v1/accounting/expense-types";
    AccStandin &standin = m_bench->standin();
    QVERIFY(openPage(receipt));
    m_page->tabs()->setCurrentIndex(1);
    AccListPage *list = m_page->list(true);
    AccDataTable *table = list->table();
    // The row's action buttons sit in the last column. The index is taken from the column count,
    // so it holds if columns are added before it.
    const int actions = table->columnCount() - 1;

    // Answer 0 is Cancel, and an empty optional is a question closed without a button. Both must
    // leave the row as it was.
    for (const std::optional<int> answer : {std::optional<int>(0), std::optional<int>()}) {
        m_questions->answer(answer);
        Q_EMIT table->actionTriggered(0, QStringLiteral("delete"));
    }
    QVERIFY(accWaitUntil([this] { return m_questions->asked().size() == 2; }));
    // Gives a delete wrongly started after either answer a chance to run before the count is
    // checked.
    QCoreApplication::processEvents();
    QCOMPARE(requests("DELETE", types + "/1"), 0);
    QCOMPARE(m_questions->asked().first().text, QStringLiteral("Delete this type?\n") + firstName);
    QVERIFY(!list->isDeleting(1));

    m_questions->answer(1);
    standin.script("DELETE", types + "/1", AccStandinReply::json(200, {{"message", "تم الحذف"}}).heldBack());
    Q_EMIT table->actionTriggered(0, QStringLiteral("delete"));
    QVERIFY(accWaitUntil([&] { return standin.heldCount() == 1; }));
    QVERIFY(list->isDeleting(1));
    // While the delete runs, action 1 shows as busy and action 0 can't be used.
    QVERIFY(table->cellAt(0, actions).actions.at(1).busy);
    QVERIFY(!table->cellAt(0, actions).actions.at(0).enabled);

    // The second row's delete ends, with its reload, while the first runs on.
    Q_EMIT table->actionTriggered(1, QStringLiteral("delete"));
    // Waits for all of it: the request was sent, row 2 is no longer marked, and the reload has
    // ended. Checking the marks alone could pass before the delete had begun.
    QVERIFY(accWaitUntil([&] { return requests("DELETE", types + "/2") == 1 && !list->isDeleting(2) && !list->isLoading(); }));
    // Of 10 types 9 remain. The reload has replaced the rows, yet id 1 is still first and still
    // marked as being deleted, so the mark has to survive a new set of rows.
    QCOMPARE(list->shownIds().size(), 9);
    QCOMPARE(list->shownIds().first(), QStringLiteral("1"));
    QVERIFY(list->isDeleting(1));
    QVERIFY(!table->cellAt(0, actions).actions.at(0).enabled);
    QVERIFY(!table->cellAt(0, actions).actions.at(1).enabled);

    standin.collection(receipt ? "receipt_types" : "expense_types").remove(1);
    QCOMPARE(standin.releaseHeld(), 1);
    QVERIFY(accWaitUntil([&] { return !list->isDeleting(1) && !list->isLoading(); }));
    QCOMPARE(snackText(), QStringLiteral("Type deleted"));
    QCOMPARE(list->shownIds().size(), 8);
    QVERIFY(!list->shownIds().contains(QStringLiteral("1")));
}

void TstAccTypesPage::spreadsheetsActOnTheTabShown_data()
{
    QTest::addColumn<bool>("receipt");
    QTest::addColumn<bool>("types");
    QTest::addColumn<QString>("stem");
    QTest::newRow("expense categories") << false << false << QStringLiteral("expense-categories");
    QTest::newRow("expense types") << false << true << QStringLiteral("expense-types");
    QTest::newRow("receipt types") << true << true << QStringLiteral("receipt-types");
}

// The template and the export of the tab shown, by their names (".xlsx"
// added to a bare path); an import with five problems shows the message and
// the first three, then reloads both lists.
void TstAccTypesPage::spreadsheetsActOnTheTabShown()
{
    QFETCH(bool, receipt);
    QFETCH(bool, types);
    QFETCH(QString, stem);
    // The stem serves three times: in the service path here, in the suggested file names, and in
    // the pattern for the export's name.
    const QByteArray base = "/api/v1/accounting/" + stem.toLatin1();
    QTemporaryDir dir;
    // Supplies the answers to the file dialogs and records what was asked. Each answer is given
    // before the click that needs it.
    AccScriptedFileDialogs dialogs;
    QVERIFY(openPage(receipt));
    m_page->tabs()->setCurrentIndex(types ? 1 : 0);
    AccSheetActions *sheets = m_page->sheets(types);

    dialogs.answerSave(dir.filePath(QStringLiteral("template.xlsx")));
    sheets->templateButton()->click();
    // Not being busy is also true before the click takes effect, so the wait asks for the recorded
    // save request as well.
    QVERIFY(accWaitUntil([&] { return dialogs.saveRequests().size() == 1 && !sheets->templateButton()->isBusy(); }));
    QCOMPARE(dialogs.saveRequests().at(0).suggestedName, stem + QStringLiteral("-import-template.xlsx"));
    QCOMPARE(requests("GET", base + "/import-template"), 1);

    dialogs.answerSave(dir.filePath(QStringLiteral("list")));
    sheets->exportButton()->click();
    QVERIFY(accWaitUntil([&] { return dialogs.saveRequests().size() == 2 && !sheets->exportButton()->isBusy(); }));
    // The export's name carries a time stamp, so it is matched by shape: the stem, a date as four,
    // two and two digits, an underscore, four more digits and ".xlsx".
    QVERIFY(QRegularExpression(QStringLiteral("^%1-\\d{4}-\\d{2}-\\d{2}_\\d{4}\\.xlsx$").arg(stem))
                .match(dialogs.saveRequests().at(1).suggestedName)
                .hasMatch());
    QFile saved(dir.filePath(QStringLiteral("list.xlsx")));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // An .xlsx file is a ZIP archive, and those begin with "PK". This shows that content was
    // written, not just an empty file.
    QVERIFY(saved.readAll().startsWith("PK"));

    QFile workbook(dir.filePath(QStringLiteral("in.xlsx")));
    QVERIFY(workbook.open(QIODevice::WriteOnly));
    workbook.write("PK\x03\x04");
    // Closing writes the buffered bytes to disk, so the import reads the complete file.
    workbook.close();
    m_bench->standin().clearRequests();
    dialogs.answerOpen(workbook.fileName());
    sheets->importButton()->click();
    // The message alone doesn't mark the end. The wait also needs three requests, the POST and two
    // GETs, and both lists at rest, or targets() could be read too early.
    QVERIFY(accWaitUntil([&] {
        return !snackText().isEmpty() && m_bench->standin().count() == 3 && !m_page->list(false)->isLoading()
               && !m_page->list(true)->isLoading();
    }));
    QCOMPARE(snackText(), QStringLiteral("تم استيراد 0 صفوف\nالسطر 2: الرمز مطلوب\nالسطر 3: الرمز مطلوب\nالسطر 4: الرمز مطلوب"));
    const QString side = receipt ? QStringLiteral("receipt") : QStringLiteral("expense");
    QCOMPARE(targets(), (QStringList{"POST " + QString::fromLatin1(base) + "/import",
                                     "GET /api/v1/accounting/" + side + "-categories",
                                     "GET /api/v1/accounting/" + side + "-types?active_only=0"}));
}

void TstAccTypesPage::addOpensTheFormOfTheTab()
{
    QVERIFY(openPage(true));
    for (const bool types : {false, true}) {
        m_page->tabs()->setCurrentIndex(types ? 1 : 0);
        // The form's task is kept in a variable while its dialog is open, and is run to its end
        // only after the dialog has been rejected.
        auto form = types ? m_page->forms()->openTypeForm() : m_page->forms()->openCategoryForm();
        AccTypeFormDialog *dialog = nullptr;
        QVERIFY(accWaitUntil([&] { return (dialog = m_bench->window()->findChild<AccTypeFormDialog *>()) != nullptr; }));
        QCOMPARE(dialog->kind(), types ? AccTypeFormDialog::Kind::type : AccTypeFormDialog::Kind::category);
        QCOMPARE(dialog->title(), types ? QStringLiteral("New type") : QStringLiteral("New category"));
        dialog->reject();
        accRunTask(std::move(form));
        // The old dialog has to be gone before the next turn, or findChild() could return the
        // category form when the type form is expected.
        QVERIFY(accWaitUntil([this] { return !m_bench->window()->findChild<AccTypeFormDialog *>(); }));
    }
}

void TstAccTypesPage::pictures_data()
{
    QTest::addColumn<int>("locale");
    QTest::addColumn<int>("tab");
    QTest::addColumn<QSize>("window");
    // Two languages, two tabs and two window sizes give eight rows. The language travels as an int
    // and is cast back in pictures().
    for (const AccLocale language : {AccLocale::ar, AccLocale::en}) {
        const QByteArray code = language.code().toLatin1();
        for (const int tab : {0, 1}) {
            QTest::addRow("%s_tab%d_wide", code.constData(), tab) << int(language) << tab << QSize(1366, 768);
            QTest::addRow("%s_tab%d_narrow", code.constData(), tab) << int(language) << tab << QSize(1024, 700);
        }
    }
}

void TstAccTypesPage::pictures()
{
    ACC_PICTURES_ONLY();
    QFETCH(int, locale);
    QFETCH(int, tab);
    QFETCH(QSize, window);
    // Opened in the other language, then turned in place.
    const AccLocale language(static_cast<AccLocale::Value>(locale));
    AccLocaleController::instance()->setLocale(language == AccLocale::ar ? AccLocale::en : AccLocale::ar);
    m_bench->window()->resize(window);
    QVERIFY(openPage(false));
    m_page->tabs()->setCurrentIndex(tab);
    AccLocaleController::instance()->setLocale(language);
    // Lets the events raised by the change of language be handled, so that the picture shows the
    // page after it has turned.
    QCoreApplication::processEvents();
    const QImage image = m_bench->window()->grab().toImage();
    // The data tag is different for each row, so no picture overwrites another.
    const QString name = QStringLiteral("types_page_%1.png").arg(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(accSavePicture(image, name));
}

// Creates the QApplication and runs the slots. The .moc file is included below because a class
// with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TstAccTypesPage)
#include "tst_acc_types_page.moc"
