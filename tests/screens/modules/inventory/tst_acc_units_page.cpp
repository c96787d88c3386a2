#include "core/acc_json_coercion.h"
#include "data/repositories/acc_repositories.h"
#include "l10n/acc_locale_controller.h"
#include "screens/modules/inventory/acc_unit_form_dialog.h"
#include "screens/acc_page_factory.h"
#include "screens/modules/inventory/acc_units_page.h"
#include "support/acc_page_bench.h"
#include "support/acc_pixels.h"
#include "support/acc_scripted_file_dialogs.h"
#include "support/acc_scripted_questions.h"
#include "support/acc_typing.h"
#include "theme/acc_theme.h"
#include "widgets/acc_confirm.h"
#include "widgets/acc_dialog_actions.h"
#include "widgets/acc_excel_button.h"
#include "widgets/acc_page_layout.h"
#include "widgets/acc_page_toolbar.h"
#include "widgets/acc_program_look.h"
#include "widgets/acc_record_count.h"
#include "widgets/acc_snack_bar.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// The units and warehouses pages against the demo service: the local search,
// saving through the dialog, the delete guard and the deletion, and the
// spreadsheet actions; and their pictures.
class TstAccUnitsPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { accApplyProgramLook(qApp); }
    void init();
    void cleanup();

    void theShellBuildsBothPages();
    void rowsAreNeverSelected();
    void searchIsLocal_data();
    void searchIsLocal();
    void aSavedRowIsShownAfterAReload();
    void deleteGuard_data();
    void deleteGuard();
    void deletionRunsOnItsRow();
    void refusedDeletionShowsWhy();
    void spreadsheets_data();
    void spreadsheets();
    void buttonsRestWhileLoading();
    void pictures_data();
    void pictures();

private:
    // Returns null when the first load does not end in time, so callers wrap it in QVERIFY.
    AccUnitsPage *openPage(bool warehouses);
    QStringList shownCodes() const;
    QString snackText() const;
    int requests(QByteArrayView verb, QByteArrayView path) const;

    std::unique_ptr<AccPageBench> m_bench;
    // Not owned here: the page is handed to the bench's host() when it is created, and the tests
    // do not delete it.
    AccUnitsPage *m_page = nullptr;
    // Made anew for each test, so asked() starts empty and its size can be compared with fixed
    // numbers.
    std::unique_ptr<AccScriptedQuestions> m_questions;
};

namespace {

// These are the list paths. Tests append "/5", "/import" and the like to reach a single row or a
// spreadsheet action.
const QByteArray kUnits = "/api/v1/accounting/units";
const QByteArray kWarehouses = "/api/v1/accounting/warehouses";

} // namespace

void TstAccUnitsPage::init()
{
    // The messages are compared as English text, and pictures() may have left another language
    // set.
    AccLocaleController::instance()->setLocale(AccLocale::en);
    m_bench = std::make_unique<AccPageBench>();
    m_questions = std::make_unique<AccScriptedQuestions>(); // yes to every question
}

void TstAccUnitsPage::cleanup()
{
    m_questions.reset();
    // A held reply would keep its request open, so it is released before waiting for the bench to
    // settle.
    m_bench->standin().releaseHeld();
    QVERIFY(m_bench->settle());
    // Cleared before the bench goes, so that no pointer to a hosted page is left for the next
    // test.
    m_page = nullptr;
    m_bench.reset();
}

AccUnitsPage *TstAccUnitsPage::openPage(bool warehouses)
{
    const AccRepositories repositories = AccRepositories::load(m_bench->api());
    // Both branches give an AccUnitsPage pointer, since the warehouses page derives from the units
    // page. The tests can therefore treat the two alike.
    m_page = warehouses ? m_bench->host(new AccWarehousesPage(repositories))
                        : m_bench->host(new AccUnitsPage(repositories));
    if (!accWaitUntil([this] { return !m_page->isLoading(); }))
        return nullptr;
    return m_page;
}

QStringList TstAccUnitsPage::shownCodes() const
{
    QStringList codes;
    AccDataTable *table = m_page->table();
    // Codes come in table order, and a row without a code still adds an empty string. Positions in
    // this list are therefore valid table row numbers, which the deletion tests rely on.
    for (int row = 0; row < table->rowCount(); ++row)
        codes << asString(table->rowData<AccJsonRecord>(row)->json(), "code").value_or(QString());
    return codes;
}

QString TstAccUnitsPage::snackText() const
{
    const AccSnackBar *bar = AccSnackBar::current(m_page);
    return bar ? bar->text() : QString();
}

int TstAccUnitsPage::requests(QByteArrayView verb, QByteArrayView path) const
{
    int count = 0;
    // The path must match exactly, so counting kUnits leaves out requests to a single unit or to
    // its import and export.
    for (const AccRecordedRequest &request : m_bench->standin().requests())
        count += request.verb == verb && request.path == path ? 1 : 0;
    return count;
}

void TstAccUnitsPage::theShellBuildsBothPages()
{
    QWidget host;
    const AccRepositories repositories = AccRepositories::load(m_bench->api());
    QWidget *units = AccPageFactory::build({.key = QStringLiteral("units"), .repositories = repositories}, &host);
    QWidget *warehouses =
        AccPageFactory::build({.key = QStringLiteral("warehouses"), .repositories = repositories}, &host);
    // A warehouses page would also pass the cast to AccUnitsPage, so the second half is needed to
    // prove that the plain page was built.
    QVERIFY(qobject_cast<AccUnitsPage *>(units) && !qobject_cast<AccWarehousesPage *>(units));
    QVERIFY(qobject_cast<AccWarehousesPage *>(warehouses));
    QCOMPARE(units->parent(), &host);
    // Waits while the local host and its pages still exist, so requests they started end before
    // the pages are destroyed.
    QVERIFY(m_bench->settle());
}

// Rows act only through their buttons: a click or the arrow keys select none.
void TstAccUnitsPage::rowsAreNeverSelected()
{
    QVERIFY(openPage(false));
    AccDataTable *table = m_page->table();
    // Aims at a data cell of the first row, away from the action buttons in column 4, so the click
    // is a plain click on a row.
    const QRect first = table->visualRect(table->model()->index(0, 2));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, first.center());
    QTest::keyClick(table, Qt::Key_Down);
    QCoreApplication::processEvents();
    // The page and the table are asked separately, so a selection kept in just one of them would
    // also be noticed.
    QVERIFY(m_page->selectedId().isEmpty());
    QVERIFY(table->selectedRows().isEmpty());
    QVERIFY(!m_bench->window()->findChild<AccUnitFormDialog *>());
}

void TstAccUnitsPage::searchIsLocal_data()
{
    QTest::addColumn<bool>("warehouses");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("codes");

    // The rows cover a code in another case, a name in another language, a department and an
    // English name. "zzz" matches nothing and so leads to the checks for an empty result.
    QTest::newRow("a code in lower case") << false << QStringLiteral("kg") << QStringList{"KG"};
    QTest::newRow("an Arabic name") << false << QStringLiteral("لتر") << QStringList{"L"};
    QTest::newRow("nothing") << false << QStringLiteral("zzz") << QStringList{};
    QTest::newRow("a department") << true << QStringLiteral("المطبخ") << QStringList{"KITCHEN"};
    QTest::newRow("a warehouse's English name") << true << QStringLiteral("drinks") << QStringList{"BAR"};
}

void TstAccUnitsPage::searchIsLocal()
{
    QFETCH(bool, warehouses);
    QFETCH(QString, search);
    QFETCH(QStringList, codes);
    QVERIFY(openPage(warehouses));
    const QStringList all = shownCodes();
    // The demo data holds three warehouses and six units; the full list is kept to compare with
    // once the search is cleared.
    QCOMPARE(all.size(), warehouses ? 3 : 6);
    // Taken after the load, so any growth by the end must come from the search.
    const int before = m_bench->standin().count();

    QLineEdit *field = m_page->frame()->searchField();
    field->setFocus();
    accTypeText(field, search);
    // Compared without waiting: the filter must have been applied by the time the typing returns.
    QCOMPARE(shownCodes(), codes);
    QCOMPARE(m_page->frame()->toolbar()->recordCount()->count(), codes.size());
    // Export follows the rows shown, so a search without a match turns it off, while import and
    // the template do not depend on them.
    QCOMPARE(m_page->exportButton()->isEnabled(), !codes.isEmpty());
    QVERIFY(m_page->importButton()->isEnabled() && m_page->templateButton()->isEnabled());
    // A search without a match says so, not the empty list's hint.
    if (codes.isEmpty())
        QCOMPARE(m_page->table()->emptyText(), QStringLiteral("No records match the search"));

    field->clear();
    QCOMPARE(shownCodes(), all);
    QVERIFY(m_page->exportButton()->isEnabled());
    // Gives a late request time to arrive, so the count below cannot pass just because it was read
    // too early.
    QVERIFY(m_bench->settle());
    QCOMPARE(m_bench->standin().count(), before); // not one request
}

// Add, save, and the page shows "Saved" and the new row after a reload.
void TstAccUnitsPage::aSavedRowIsShownAfterAReload()
{
    QVERIFY(openPage(false));
    // The first load is already counted here, so the reload after saving must bring the number to
    // exactly one more.
    const int loads = requests("GET", kUnits);
    m_page->frame()->toolbar()->addButton()->click();
    AccUnitFormDialog *dialog = nullptr;
    // The dialog may appear a moment after the click, so the lookup is repeated, and the condition
    // stores the pointer as it tests it.
    QVERIFY(accWaitUntil([&] { return (dialog = m_bench->window()->findChild<AccUnitFormDialog *>()) != nullptr; }));
    accTypeText(dialog->codeField(), QStringLiteral("tbsp"));
    accTypeText(dialog->nameEnField(), QStringLiteral("Tablespoon"));
    dialog->actionsRow()->confirmButton()->click();
    // The request is counted when it reaches the service, before the page has its rows. Waiting
    // for the end of loading as well makes the checks below read the new list.
    QVERIFY(accWaitUntil([&] { return requests("GET", kUnits) == loads + 1 && !m_page->isLoading(); }));
    QCOMPARE(snackText(), QStringLiteral("Saved"));
    QVERIFY(shownCodes().contains(QStringLiteral("TBSP")));
    // Six demo units and the new one.
    QCOMPARE(m_page->state().units().size(), 7); // the duplicate test knows it now
    QVERIFY(m_page->state().isCodeDuplicate(QStringLiteral("tbsp"), std::nullopt));
}

// An empty change leaves the demo row as it is. In a change, null removes the key and any other
// value replaces it.
void TstAccUnitsPage::deleteGuard_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QByteArray>("change"); // the row's flags as the service sends them
    QTest::addColumn<QString>("text");      // the tooltip and the message

    QTest::newRow("a reason") << QStringLiteral("KG") << QByteArray() << QStringLiteral("الوحدة مستخدمة في أصناف المخزون");
    // Without the flag the unit counts as not deletable, and with no reason given the general text
    // is shown.
    QTest::newRow("no can_delete") << QStringLiteral("L") << QByteArray(R"({"can_delete": null})")
                                   << QStringLiteral("Cannot delete unit");
    // The number 1 is not the boolean true, so it does not permit deletion. The reason is just a
    // blank and is passed over in favour of the general text.
    QTest::newRow("the number 1") << QStringLiteral("L") << QByteArray(R"({"can_delete": 1, "delete_block_reason": " "})")
                                  << QStringLiteral("Cannot delete unit");
}

void TstAccUnitsPage::deleteGuard()
{
    QFETCH(QString, code);
    QFETCH(QByteArray, change);
    QFETCH(QString, text);
    const AccJson flags = change.isEmpty() ? AccJson::object() : AccJson::parse(change.toStdString());
    // The rows are changed by reference in the service's own collection, and before openPage(), so
    // the page loads them already altered.
    for (AccJson &row : m_bench->standin().collection("units").rows()) {
        if (row["code"] != code.toStdString() || flags.empty())
            continue;
        // Removed first, so that a null in the flags leaves the key absent instead of present with
        // a null value.
        row.erase("can_delete");
        for (const auto &[key, value] : flags.items()) {
            if (!value.is_null())
                row[key] = value;
        }
    }
    QVERIFY(openPage(false));
    const int index = int(shownCodes().indexOf(code));
    // Column 4 holds the units' actions: edit at 0, delete at 1. The warehouses table has them in
    // column 5.
    const AccTableCell cell = m_page->table()->cellAt(index, 4);
    QCOMPARE(cell.actions.at(1).tooltip, text);
    m_bench->standin().clearRequests();
    // Raises the table's signal directly, as if the button had been pressed. This shows that the
    // page's handler guards the deletion too, and not just the look of the button.
    QMetaObject::invokeMethod(m_page->table(), "actionTriggered", Q_ARG(int, index), Q_ARG(QString, QStringLiteral("delete")));
    QCoreApplication::processEvents();
    QCOMPARE(snackText(), text);
    // The guard must answer before the question: nothing is asked and nothing is sent.
    QVERIFY(m_questions->asked().isEmpty());
    QCOMPARE(m_bench->standin().count(), 0);
}

// A confirmed deletion: the row's bin spins and its buttons rest until the
// answer; then the message and a reload. A dismissed question deletes nothing.
void TstAccUnitsPage::deletionRunsOnItsRow()
{
    QVERIFY(openPage(false));
    // Found by code, not fixed, because the row depends on the table's order. The unit's id is 5,
    // as used in the paths below.
    const int gram = int(shownCodes().indexOf(QStringLiteral("G")));
    m_questions->answer(std::nullopt); // dismissed
    Q_EMIT m_page->table()->actionTriggered(gram, QStringLiteral("delete"));
    QVERIFY(accWaitUntil([this] { return m_questions->asked().size() == 1; }));
    // Lets the page handle the dismissed answer before the absence of a request is checked.
    QCoreApplication::processEvents();
    QCOMPARE(m_bench->api().client().requestsInFlight(), 0);
    QCOMPARE(requests("DELETE", kUnits + "/5"), 0);
    QCOMPARE(m_questions->asked().first().title, QStringLiteral("Delete"));
    QCOMPARE(m_questions->asked().first().text, QStringLiteral("Delete this unit?\nGram"));

    // Picks the choice at index 1, which here confirms the deletion, in contrast to the empty
    // answer above.
    m_questions->answer(1);
    // Must be scripted before the signal. Holding the reply keeps the row in its deleting state
    // while the checks run.
    m_bench->standin().script("DELETE", kUnits + "/5",
                              AccStandinReply::message(200, QStringLiteral("تم حذف الوحدة")).heldBack());
    Q_EMIT m_page->table()->actionTriggered(gram, QStringLiteral("delete"));
    QVERIFY(accWaitUntil([this] { return m_bench->standin().heldCount() == 1; }));
    QVERIFY(m_page->isDeleting(5));
    const AccTableCell busy = m_page->table()->cellAt(gram, 4);
    QVERIFY(busy.actions.at(1).busy);
    QVERIFY(!busy.actions.at(0).enabled);
    // Needs a row below "G", so that unit must not be last in the list.
    QVERIFY(m_page->table()->cellAt(gram + 1, 4).actions.at(0).enabled); // the other rows stay usable
    // A second press on the busy row asks nothing and sends nothing.
    Q_EMIT m_page->table()->actionTriggered(gram, QStringLiteral("delete"));
    Q_EMIT m_page->table()->actionTriggered(gram, QStringLiteral("edit"));
    QCoreApplication::processEvents();
    // One question was dismissed and one confirmed, so the two presses on the busy row have added
    // none.
    QCOMPARE(m_questions->asked().size(), 2);
    QVERIFY(!m_bench->window()->findChild<AccUnitFormDialog *>());

    // The scripted reply takes the place of a real deletion, so the test removes the row itself.
    // It does so before the release, because the page reloads as soon as the answer arrives.
    m_bench->standin().collection("units").remove(5);
    QCOMPARE(m_bench->standin().releaseHeld(), 1);
    // Deleting ends before the reload has brought the new rows, so both must be over before the
    // codes are read.
    QVERIFY(accWaitUntil([this] { return !m_page->isDeleting(5) && !m_page->isLoading(); }));
    QCOMPARE(snackText(), QStringLiteral("Unit deleted"));
    QVERIFY(!shownCodes().contains(QStringLiteral("G")));
}

void TstAccUnitsPage::refusedDeletionShowsWhy()
{
    // A warehouse nothing uses yet (the demo's three all hold stock).
    const qint64 spare = m_bench->standin().collection("warehouses").insert(
        {{"code", "SPARE"}, {"name", "Spare room"}, {"is_active", true}, {"sort_order", 4}, {"can_delete", true}})["id"].get<qint64>();
    QVERIFY(openPage(true));
    // Three demo warehouses and the spare one. Its sort_order of 4 puts it last, at row 3, which
    // the calls below use.
    QCOMPARE(shownCodes().size(), 4);
    // The service has changed its mind since the list was loaded.
    AccJson *row = m_bench->standin().collection("warehouses").find(spare);
    (*row)["can_delete"] = false;
    (*row)["delete_block_reason"] = "في المستودع رصيد";
    const int loads = requests("GET", kWarehouses);
    // The page still holds the flags it loaded, so the button is enabled and the request goes out.
    // That way the refusal comes from the service and not from the local guard.
    QVERIFY(m_page->table()->cellAt(3, 5).actions.at(1).enabled);
    Q_EMIT m_page->table()->actionTriggered(3, QStringLiteral("delete"));
    QVERIFY(accWaitUntil([this] { return snackText() == QStringLiteral("في المستودع رصيد"); }));
    QVERIFY(!m_page->isDeleting(spare));
    // The count was taken after the first load, so equality means the refusal caused no new one.
    QCOMPARE(requests("GET", kWarehouses), loads); // not reloaded
    QCOMPARE(shownCodes().size(), 4);
    // The row must be usable again after the refusal; with no reload it also keeps its old flag,
    // so the button stays enabled.
    QVERIFY(m_page->table()->cellAt(3, 5).actions.at(1).enabled);
}

void TstAccUnitsPage::spreadsheets_data()
{
    QTest::addColumn<bool>("warehouses");
    QTest::newRow("units") << false;
    QTest::newRow("warehouses") << true;
}

void TstAccUnitsPage::spreadsheets()
{
    QFETCH(bool, warehouses);
    // Declared at the top so that the folder outlives the file operations below; it is removed
    // when the test ends.
    QTemporaryDir dir;
    AccScriptedFileDialogs dialogs;
    QVERIFY(openPage(warehouses));
    const QString area = warehouses ? QStringLiteral("warehouses") : QStringLiteral("units");
    const QByteArray list = warehouses ? kWarehouses : kUnits;

    // The answer is queued before the click, because the file dialog takes it as soon as it opens.
    dialogs.answerSave(dir.filePath(QStringLiteral("template.xlsx")));
    m_page->templateButton()->click();
    // The message appears once the template has been handled, so waiting for it makes the request
    // count below final.
    QVERIFY(accWaitUntil([&] { return dialogs.saveRequests().size() == 1 && !snackText().isEmpty(); }));
    QCOMPARE(dialogs.saveRequests().at(0).suggestedName, area + QStringLiteral("-import-template.xlsx"));
    QCOMPARE(requests("GET", list + "/import-template"), 1);

    dialogs.answerSave(dir.filePath(QStringLiteral("export.xlsx")));
    m_page->exportButton()->click();
    QVERIFY(accWaitUntil([&] { return dialogs.saveRequests().size() == 2; }));
    // The name is the area, a date of four, two and two digits, an underscore, four digits and the
    // extension. The actual digits depend on the clock, so just the pattern is checked.
    QVERIFY(QRegularExpression(QStringLiteral("^%1-\\d{4}-\\d{2}-\\d{2}_\\d{4}\\.xlsx$").arg(area))
                .match(dialogs.saveRequests().at(1).suggestedName)
                .hasMatch());
    // The save dialog is answered before the writing ends. Reading the file while the button is
    // still busy could find it missing or incomplete.
    QVERIFY(accWaitUntil([&] { return !m_page->exportButton()->isBusy(); }));
    QFile saved(dir.filePath(QStringLiteral("export.xlsx")));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // An xlsx workbook is a ZIP archive, and those begin with the letters PK.
    QVERIFY(saved.readAll().startsWith("PK"));

    // An empty file is refused before it is sent, and says why.
    QFile empty(dir.filePath(QStringLiteral("empty.xlsx")));
    // Opening for writing and closing at once leaves a file of zero bytes.
    QVERIFY(empty.open(QIODevice::WriteOnly));
    empty.close();
    dialogs.answerOpen(empty.fileName());
    m_page->importButton()->click();
    QVERIFY(accWaitUntil([&] { return snackText() == QStringLiteral("The chosen file is empty; choose a file with data"); }));
    QCOMPARE(requests("POST", list + "/import"), 0);
    QVERIFY(m_page->importButton()->isEnabled());

    QFile workbook(dir.filePath(QStringLiteral("in.xlsx")));
    QVERIFY(workbook.open(QIODevice::WriteOnly));
    // Four bytes of a ZIP signature are not a real workbook, but they are enough to pass the check
    // for an empty file and reach the service.
    workbook.write("PK\x03\x04");
    workbook.close();
    // Counted after the refused import, so the one extra load awaited below belongs to the
    // accepted one.
    const int loads = requests("GET", list);
    dialogs.answerOpen(workbook.fileName());
    m_page->importButton()->click();
    QVERIFY(accWaitUntil([&] { return requests("GET", list) == loads + 1 && !m_page->isLoading(); }));
    QCOMPARE(requests("POST", list + "/import"), 1);
}

// While a load runs the three spreadsheet buttons rest; the export also
// while the list is empty.
void TstAccUnitsPage::buttonsRestWhileLoading()
{
    // Scripted before the page exists, because hosting it starts the load. openPage() cannot be
    // used here: it waits for the load to end, which a held reply prevents.
    m_bench->standin().script("GET", kUnits, AccStandinReply::json(200, {{"units", AccJson::array()}}).heldBack());
    const AccRepositories repositories = AccRepositories::load(m_bench->api());
    m_page = m_bench->host(new AccUnitsPage(repositories));
    QVERIFY(accWaitUntil([this] { return m_bench->standin().heldCount() == 1; }));
    QVERIFY(m_page->isLoading());
    for (AccExcelButton *button : {m_page->templateButton(), m_page->importButton(), m_page->exportButton()})
        QVERIFY(!button->isEnabled());
    m_bench->standin().releaseHeld();
    QVERIFY(accWaitUntil([this] { return !m_page->isLoading(); }));
    QVERIFY(m_page->templateButton()->isEnabled() && m_page->importButton()->isEnabled());
    // Loading is over, but the reply held no units, so there is still nothing to export.
    QVERIFY(!m_page->exportButton()->isEnabled());
    QCOMPARE(m_page->frame()->toolbar()->recordCount()->count(), 0);
    // With no search typed, the empty table shows the hint on how to begin, not the text about a
    // search without a match.
    QCOMPARE(m_page->table()->emptyText(), QStringLiteral("No units yet. Click «New unit» to start."));
}

void TstAccUnitsPage::pictures_data()
{
    QTest::addColumn<int>("locale");
    QTest::addColumn<bool>("warehouses");
    QTest::addColumn<QSize>("window");
    // Two languages, two pages and two window widths give eight pictures, each named by its row's
    // tag.
    for (const AccLocale language : {AccLocale::ar, AccLocale::en}) {
        const QByteArray code = language.code().toLatin1();
        for (const bool warehouses : {false, true}) {
            const char *name = warehouses ? "warehouses" : "units";
            QTest::addRow("%s_%s_wide", name, code.constData()) << int(language) << warehouses << QSize(1280, 800);
            QTest::addRow("%s_%s_narrow", name, code.constData()) << int(language) << warehouses << QSize(390, 760);
        }
    }
}

void TstAccUnitsPage::pictures()
{
    ACC_PICTURES_ONLY();
    QFETCH(int, locale);
    QFETCH(bool, warehouses);
    QFETCH(QSize, window);
    // Language and size are set before the page is created, so it is built and laid out under
    // them.
    AccLocaleController::instance()->setLocale(AccLocale(static_cast<AccLocale::Value>(locale)));
    m_bench->window()->resize(window);
    QVERIFY(openPage(warehouses));
    // Lets pending layout and painting finish before the whole window is captured.
    QCoreApplication::processEvents();
    const QImage image = m_bench->window()->grab().toImage();
    const QString name = QStringLiteral("units_page_%1.png").arg(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(image.save(QDir(accTestOutputFolder()).filePath(name)));
}

QTEST_MAIN(TstAccUnitsPage)
#include "tst_acc_units_page.moc"
