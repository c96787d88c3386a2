/*
 * Drives the payroll list page against a demo service inside a page bench, and checks both what
 * the page shows and the exact requests it sends. init() builds a fresh bench dated 2025-03-15
 * 10:00, open() hosts the page and waits for its first load, and cleanup() closes what a test left
 * open before the bench is ended. Replies come from the demo data unless a test scripts its own,
 * which has to happen before the load meant to receive it. Tests that look at later traffic clear
 * the request log first, so the comparison covers just the step in question.
 */
#include "screens/modules/payroll/acc_payroll_page.h"

#include "core/acc_json_coercion.h"
#include "l10n/acc_locale_controller.h"
#include "printing/preview/acc_print_preview_page.h"
#include "screens/acc_page_context.h"
#include "screens/acc_page_factory.h"
#include "screens/modules/payroll/acc_payroll_staff_detail_page.h"
#include "screens/modules/payroll/acc_payroll_staff_dialog.h"
#include "support/acc_page_bench.h"
#include "support/acc_page_test.h"
#include "support/acc_pixels.h"
#include "support/acc_scripted_file_dialogs.h"
#include "support/acc_settle.h"
#include "support/acc_standin.h"
#include "support/acc_test_runner.h"
#include "theme/acc_theme.h"
#include "utils/acc_number_format.h"
#include "widgets/acc_data_table.h"
#include "widgets/acc_dual_choice_selector.h"
#include "widgets/acc_excel_button.h"
#include "widgets/acc_form_open_callback.h"
#include "widgets/acc_number_edit.h"
#include "widgets/acc_page_layout.h"
#include "widgets/acc_program_look.h"
#include "widgets/acc_snack_bar.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Written as a whole request line so that it compares directly with requests(). scriptRows() skips
// the four characters of "GET " to get the bare path. The year and month follow from the date set
// in init().
constexpr const char *kList = "GET /api/v1/accounting/staff?status=active&year=2025&month=3";

// Column indexes, the row number first.
enum Column { number, name, job, status, salary, hired, remaining };

} // namespace

// The payroll page against the demo service.
class TestAccPayrollPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { accApplyProgramLook(qApp); }
    void init();
    void cleanup();
    void firstLoad();
    void filters();
    void cells_data();
    void cells();
    void emptyList();
    void selectionFollowsTheId();
    void addEmployee();
    void exportCarriesThePeriod();
    void printMonth();
    void detailInPlace();
    void registeredForItsKey();
    void pictures_data();
    void pictures();

private:
    void open(QSize window = {1280, 800});
    QStringList requests() { return accRequestLines(*m_bench); }
    QString cellText(int row, int column) const { return m_page->list()->table()->cellAt(row, column).text; }
    void scriptRows(const char *rows);

    // Built anew by init() for each test and data row, so scripts and demo changes of one test do
    // not reach the next.
    std::unique_ptr<AccPageBench> m_bench;
    // Set by open() and null outside a test that called it; registeredForItsKey() never sets it.
    AccPayrollPage *m_page = nullptr;
    // One entry per call of the page's form callback, in order: true when a detail opens, false
    // when it closes. m_shown grows in the same call, so equal indexes belong together.
    QList<bool> m_told;
    QList<AccFormOpenCallback::Shown> m_shown;
};

void TestAccPayrollPage::init()
{
    // The tests lean on this date: the page opens on year 2025 and month 3, a new employee's hire
    // date is 2025-03-15, and the export name ends in _1000.
    m_bench = accStartPageTest(QDateTime(QDate(2025, 3, 15), QTime(10, 0)));
    // Qt Test runs all slots and data rows on one object, so members outlive a test and have to be
    // emptied here.
    m_told.clear();
    m_shown.clear();
}

void TestAccPayrollPage::cleanup()
{
    if (m_bench) {
        // cleanup() also runs after a test that stopped midway, so a dialog or preview may still
        // be up with an action waiting on it. Closing them comes before settling, because such an
        // action ends only once its window does.
        for (QDialog *dialog : m_bench->window()->findChildren<QDialog *>())
            dialog->reject();
        for (AccPrintPreviewPage *preview : m_bench->window()->findChildren<AccPrintPreviewPage *>())
            preview->closePage();
        QVERIFY(m_bench->settle());
        QCoreApplication::processEvents();
    }
    // Forgotten before the bench that hosts the page is ended, so the member does not point at a
    // page that is gone.
    m_page = nullptr;
    accEndPageTest(m_bench);
}

void TestAccPayrollPage::open(QSize window)
{
    // Sized before the page is hosted, so the page gets its first layout at the size under test.
    m_bench->window()->resize(window);
    // The callback only records what it is told. It captures this, which is sound because the test
    // object outlives the page.
    m_page = m_bench->host(new AccPayrollPage(AccRepositories::load(m_bench->api()), QStringLiteral("Demo"),
                                              AccFormOpenCallback(AccFormOpenCallback::ShownReport(
                                                  [this](bool open, const QString &, AccFormOpenCallback::Shown shown) {
                                                      m_told << open;
                                                      m_shown << shown;
                                                  }))));
    // Settling and the list's loading flag are waited for separately. After both, the rows can be
    // read without further waiting, which the tests do right after open().
    QVERIFY(m_bench->settle());
    QTRY_VERIFY(!m_page->list()->isLoading());
}

void TestAccPayrollPage::scriptRows(const char *rows)
{
    // Answers only the request of the opening filters; another status, year or month still gets
    // the demo's reply. With both currency entries null, an amount's symbol comes from the row
    // itself or from the page's own defaults, which is what cells_data() expects.
    m_bench->standin().scriptJson("GET", QByteArray(kList + 4),
                                  {{"staff", AccJson::parse(rows)}, {"currency_symbol", nullptr}, {"currencies", nullptr}});
}

void TestAccPayrollPage::firstLoad()
{
    open();
    // Comparing the whole log, and not just looking for the line, also proves that opening the
    // page loads once.
    QCOMPARE(requests(), QStringList{kList});
    // The demo's three employees at work, in the service's order.
    QCOMPARE(m_page->list()->shownIds(), (QStringList{QStringLiteral("1"), QStringLiteral("4"), QStringLiteral("5")}));
    // Five years beginning two before the clock's 2025.
    QCOMPARE(m_page->yearBox()->count(), 5);
    QCOMPARE(m_page->yearBox()->itemText(0), QStringLiteral("2023"));
    QCOMPARE(m_page->monthBox()->currentText(), QStringLiteral("3"));
}

void TestAccPayrollPage::filters()
{
    open();
    m_bench->standin().clearRequests();
    AccDualChoiceSelector *segments = m_page->statusSelector();
    QTest::mouseClick(segments, Qt::LeftButton, {}, segments->segmentRect(1).center());
    QVERIFY(m_bench->settle());
    // The second click lands on the segment already chosen. The single request compared below
    // shows that it loads nothing, unlike the month box further down.
    QTest::mouseClick(segments, Qt::LeftButton, {}, segments->segmentRect(1).center());
    QVERIFY(m_bench->settle());
    QCOMPARE(requests(), QStringList{QStringLiteral("GET /api/v1/accounting/staff?status=separated&year=2025&month=3")});
    QCOMPARE(m_page->list()->shownIds(), (QStringList{QStringLiteral("2"), QStringLiteral("3")}));
    // The month shown, chosen again, loads again; so does another year.
    m_bench->standin().clearRequests();
    // Index 2 is month 3, the one already shown. QComboBox emits activated() for a repeated choice
    // too, where currentIndexChanged() would stay silent, so this stands for a user picking the
    // same month again.
    Q_EMIT m_page->monthBox()->activated(2);
    QVERIFY(m_bench->settle());
    // Emitting the signal does not move the box's own index. The year 2026 checked below therefore
    // has to come from the index handed over with the signal.
    Q_EMIT m_page->yearBox()->activated(m_page->yearBox()->findData(2026));
    QVERIFY(m_bench->settle());
    QCOMPARE(requests(), (QStringList{QStringLiteral("GET /api/v1/accounting/staff?status=separated&year=2025&month=3"),
                                      QStringLiteral("GET /api/v1/accounting/staff?status=separated&year=2026&month=3")}));
    QCOMPARE(m_page->year(), 2026);
}

void TestAccPayrollPage::cells_data()
{
    QTest::addColumn<QByteArray>("row");
    QTest::addColumn<QStringList>("texts"); // job, status, salary, hired, remaining
    const QString dash = accDash;
    // Missing fields: texts become a dash, the status counts as active and both amounts are 0 in
    // dinars.
    QTest::newRow("bare") << QByteArray(R"({"id":1,"name":"A"})")
                          << QStringList{dash, QStringLiteral("Active"), QStringLiteral("0 د.ع"), dash, QStringLiteral("0 د.ع")};
    // A number sent as text counts as that number, so "1500" is shown as 1,500.
    QTest::newRow("numeric text")
        << QByteArray(R"({"id":1,"name":"A","job_title":"Chef","employment_status":"resigned","monthly_salary":"1500","hire_date":"2024-01-02","summary":{"remaining":1234567}})")
        << QStringList{QStringLiteral("Chef"), QStringLiteral("Resigned"), QStringLiteral("1,500 د.ع"),
                       QStringLiteral("2024-01-02"), QStringLiteral("1,234,567 د.ع")};
    // An unknown status falls to Terminated and a salary of "abc" to 0. The code "usd" is matched
    // in lower case too, and 250.6 is rounded to 251.
    QTest::newRow("unreadable, usd") << QByteArray(R"({"id":1,"name":"A","employment_status":"gone","monthly_salary":"abc","salary_currency":"usd","summary":{"remaining":"250.6"}})")
                                     << QStringList{dash, QStringLiteral("Terminated"), QStringLiteral("0 $"), dash,
                                                    QStringLiteral("251 $")};
    // EUR has no symbol of its own here, so the salary falls back to the dinar sign, while the
    // remaining amount takes the symbol sent in its summary.
    QTest::newRow("unmatched code, own symbols")
        << QByteArray(R"({"id":1,"name":"A","monthly_salary":900,"salary_currency":"EUR","summary":{"remaining":100,"currency_symbol":"€"}})")
        << QStringList{dash, QStringLiteral("Active"), QStringLiteral("900 د.ع"), dash, QStringLiteral("100 €")};
}

void TestAccPayrollPage::cells()
{
    QFETCH(QByteArray, row);
    QFETCH(QStringList, texts);
    // Scripted before open(), whose first load is the one that must receive the row. The joined
    // bytes are a temporary that lives to the end of this statement, long enough because
    // scriptRows() parses them at once.
    scriptRows(("[" + row + "]").constData());
    open();
    QCOMPARE(cellText(0, number), QStringLiteral("1"));
    QCOMPARE(cellText(0, name), QStringLiteral("A"));
    QStringList shown;
    // Same column order as the texts in cells_data(). Amounts carry isolates that hold number and
    // symbol together in right-to-left text; they are removed so that the data rows can be written
    // plainly.
    for (int column : {job, status, salary, hired, remaining})
        shown << cellText(0, column).remove(accLtrIsolate).remove(accPopIsolate);
    QCOMPARE(shown, texts);
}

void TestAccPayrollPage::emptyList()
{
    scriptRows("[]");
    open();
    QCOMPARE(m_page->list()->table()->rowCount(), 0);
    // Printing and exporting need rows, adding does not: on an empty list it is the way to get the
    // first one.
    QVERIFY(!m_page->printButton()->isEnabled());
    QVERIFY(!m_page->exportButton()->isEnabled());
    QVERIFY(m_page->addButton()->isEnabled());
    // Print is disabled on an empty list, and a disabled action never runs,
    // whoever calls it: no preview, nothing said.
    auto printing = m_page->printMonthly();
    QCOMPARE(accSnackText(*m_bench), QString());
    QVERIFY(!AccPrintPreviewPage::current(m_bench->window()));
    // A row without a readable id does not open.
    m_page->openDetail(AccStaffMember(AccJson::parse(R"({"id":"x","name":"A"})")));
    QVERIFY(!m_page->isFormOpen());
    // The callback stays silent as well, so the shell is not told of a form that did not open.
    QVERIFY(m_told.isEmpty());
}

void TestAccPayrollPage::selectionFollowsTheId()
{
    open();
    m_page->list()->setSelectedId(QStringLiteral("5"));
    // Employee 5 was the last of three rows and is now the first of two. A selection held by row
    // index would miss it.
    scriptRows(R"([{"id":5,"name":"E"},{"id":1,"name":"A"}])");
    m_page->list()->reload();
    QVERIFY(m_bench->settle());
    QTRY_VERIFY(!m_page->list()->isLoading());
    QCOMPARE(m_page->list()->selectedId(), QStringLiteral("5"));
    // The selected row is read from the new reply, not from the one it was selected in: its name
    // is now E.
    QCOMPARE(m_page->list()->selectedRow<AccStaffMember>()->name(), std::optional<QString>(QStringLiteral("E")));
    // Once the selected id is missing from the reply, the selection is dropped and does not pass
    // to a neighbour.
    scriptRows(R"([{"id":1,"name":"A"}])");
    m_page->list()->reload();
    QVERIFY(m_bench->settle());
    QTRY_VERIFY(!m_page->list()->isLoading());
    QVERIFY(m_page->list()->selectedId().isEmpty());
}

void TestAccPayrollPage::addEmployee()
{
    open();
    m_bench->standin().clearRequests();
    // A refusal keeps the dialog and the list.
    m_bench->standin().script("POST", "/api/v1/accounting/staff", AccStandinReply::message(422, QStringLiteral("الاسم مكرر")));
    // Returns while the dialog is still open; the action then goes on as the event loop runs. Its
    // end is seen below through isActing().
    auto adding = m_page->addStaff();
    AccPayrollStaffDialog *dialog = nullptr;
    // The search is repeated on each poll because the dialog may not exist yet at the first one.
    // Its pointer is kept for the steps below.
    QVERIFY(accWaitUntil([&] { return (dialog = m_bench->window()->findChild<AccPayrollStaffDialog *>()) && dialog->isVisible(); }));
    // The button rests while an add is running, so a second dialog cannot be started from it.
    QVERIFY(!m_page->addButton()->isEnabled());
    QCOMPARE(dialog->currencyBox()->count(), 2);
    // The blanks around the name and the separators in the salary are deliberate: the body checked
    // below has "Rawa Omar" and 1250000.0.
    dialog->nameField()->setText(QStringLiteral("  Rawa Omar "));
    dialog->salaryField()->setText(QStringLiteral("1,250,000"));
    dialog->save();
    QVERIFY(accWaitUntil([&] { return !dialog->isSaving(); }));
    QVERIFY(dialog->isVisible());
    QVERIFY(AccSnackBar::current(dialog));
    QCOMPARE(AccSnackBar::current(dialog)->text(), QStringLiteral("الاسم مكرر"));
    QCOMPARE(m_page->list()->shownIds().size(), 3);
    // With the refusal gone, the demo service accepts the same POST. Nothing is typed again, so
    // this also shows that the dialog kept its entries.
    m_bench->standin().clearScripts();
    dialog->save();
    QVERIFY(m_bench->settle());
    QTRY_VERIFY(!m_page->isActing(QStringLiteral("add")));
    // One refused and one accepted POST, then a single load: the refusal did not reload the list.
    QCOMPARE(requests(), (QStringList{QStringLiteral("POST /api/v1/accounting/staff"),
                                      QStringLiteral("POST /api/v1/accounting/staff"), kList}));
    // Index 1 is the accepted POST. Fields left empty are absent from the body, and the hire date
    // is the bench's day.
    QCOMPARE(QString::fromStdString(AccJson::parse(m_bench->standin().requests().at(1).body).dump()),
             QStringLiteral(R"({"name":"Rawa Omar","monthly_salary":1250000.0,"salary_currency":"IQD","hire_date":"2025-03-15"})"));
    QCOMPARE(m_page->list()->shownIds().size(), 4);
}

void TestAccPayrollPage::exportCarriesThePeriod()
{
    open();
    // The list shows all states here, yet the export request below carries only the year and
    // month.
    m_page->setStatus(QStringLiteral("all"));
    QVERIFY(m_bench->settle());
    QTRY_VERIFY(!m_page->list()->isLoading());
    m_bench->standin().clearRequests();
    QTemporaryDir dir;
    AccScriptedFileDialogs dialogs;
    // The answer is queued before the click, since the export asks for a file name while it runs.
    dialogs.answerSave(dir.filePath(QStringLiteral("staff")));
    QTest::mouseClick(m_page->exportButton(), Qt::LeftButton);
    QTRY_VERIFY(!m_page->exportButton()->isBusy());
    QCOMPARE(requests(), QStringList{QStringLiteral("GET /api/v1/accounting/staff/export?year=2025&month=3")});
    QCOMPARE(dialogs.saveRequests().constFirst().suggestedName, QStringLiteral("payroll-2025-03-15_1000.xlsx"));
}

void TestAccPayrollPage::printMonth()
{
    open();
    QVERIFY(m_page->printButton()->isEnabled());
    auto printing = m_page->printMonthly();
    QTRY_VERIFY(AccPrintPreviewPage::current(m_bench->window()));
    AccPrintPreviewPage *preview = AccPrintPreviewPage::current(m_bench->window());
    QCOMPARE(preview->jobName(), QStringLiteral("payroll-2025-03"));
    // The action lasts as long as its preview is open, so the page counts as printing until
    // closePage().
    QVERIFY(m_page->isActing(QStringLiteral("print")));
    preview->closePage();
    QTRY_VERIFY(!m_page->isActing(QStringLiteral("print")));
}

void TestAccPayrollPage::detailInPlace()
{
    open();
    m_page->list()->setSelectedId(QStringLiteral("5"));
    // Row 2, counted from 0, is employee 5 in the demo's order 1, 4, 5. The detail exists as soon
    // as the signal returns; only its data arrives later.
    Q_EMIT m_page->list()->table()->rowDoubleTapped(2);
    QVERIFY(m_page->detail());
    QCOMPARE(m_told, QList<bool>{true});
    // A detail in the list's place: the shell keeps its top bar.
    QCOMPARE(m_shown, QList<AccFormOpenCallback::Shown>{AccFormOpenCallback::Shown::detail});
    QVERIFY(m_bench->settle());
    QTRY_VERIFY(!m_page->detail()->isLoading());
    // Searched for and not compared as a whole, because the log still holds the list's first load.
    QVERIFY(requests().contains(QStringLiteral("GET /api/v1/accounting/staff/5?year=2025&month=3")));
    // A change behind the detail reloads the list; the detail stays.
    m_bench->standin().clearRequests();
    auto editing = m_page->detail()->trigger(QStringLiteral("edit"));
    AccPayrollStaffDialog *edit = nullptr;
    QVERIFY(accWaitUntil([&] { return (edit = m_bench->window()->findChild<AccPayrollStaffDialog *>()) && edit->isVisible(); }));
    edit->save();
    QVERIFY(m_bench->settle());
    // The detail is tested for null first, as it has to survive the list's reload for the second
    // half to mean anything.
    QTRY_VERIFY(m_page->detail() && !m_page->detail()->isRunning(QStringLiteral("edit")));
    // The list's reload is not awaited by the change: it may go out before or
    // after the detail's own.
    QTRY_VERIFY(requests().contains(QString::fromLatin1(kList)));
    // Back: false, the list again with its selection, and a reload.
    m_bench->standin().clearRequests();
    QTest::mouseClick(m_page->detail()->findChild<QPushButton *>(QStringLiteral("payrollBack")), Qt::LeftButton);
    // The close is reported at once, before the reload it starts has been answered.
    QCOMPARE(m_told, (QList<bool>{true, false}));
    QVERIFY(m_bench->settle());
    QTRY_VERIFY(!m_page->isFormOpen());
    QCOMPARE(requests(), QStringList{kList});
    QCOMPARE(m_page->list()->selectedId(), QStringLiteral("5"));
}

void TestAccPayrollPage::registeredForItsKey()
{
    // Built from its key alone, without open() and its callback, as the shell would get it. The
    // page is not kept in m_page, so the test deletes it itself, after its first load has settled.
    QWidget *page = AccPageFactory::build(
        AccPageContext{.key = QStringLiteral("payroll"), .repositories = AccRepositories::load(m_bench->api())},
        m_bench->window());
    QVERIFY(qobject_cast<AccPayrollPage *>(page));
    QVERIFY(m_bench->settle());
    delete page;
}

void TestAccPayrollPage::pictures_data()
{
    QTest::addColumn<int>("locale");
    QTest::addColumn<QSize>("window");
    QTest::addColumn<bool>("switched");
    // Six pictures: for each language a wide one, a narrow one and one switched while open.
    for (const auto &[tag, locale] : {std::pair{"ar", AccLocale::ar}, std::pair{"en", AccLocale::en}}) {
        for (const auto &[size, window] : {std::pair{"wide", QSize(1366, 768)}, std::pair{"narrow", QSize(1024, 700)}})
            QTest::newRow(qPrintable(QStringLiteral("%1_%2").arg(QLatin1String(tag), QLatin1String(size)))) << int(locale) << window << false;
        QTest::newRow(qPrintable(QStringLiteral("%1_switched").arg(QLatin1String(tag)))) << int(locale) << QSize(1366, 768) << true;
    }
}

void TestAccPayrollPage::pictures()
{
    ACC_PICTURES_ONLY();
    QFETCH(int, locale);
    QFETCH(QSize, window);
    QFETCH(bool, switched);
    const AccLocale shown(static_cast<AccLocale::Value>(locale));
    // A switched picture opens in the other language and changes to the wanted one after loading:
    // ar_switched starts in English. It shows whether an open page redraws its texts and direction
    // fully.
    AccLocaleController::instance()->setLocale(switched ? AccLocale(shown == AccLocale::ar ? AccLocale::en : AccLocale::ar) : shown);
    open(window);
    m_page->setStatus(QStringLiteral("all"));
    QVERIFY(m_bench->settle());
    QTRY_VERIFY(!m_page->list()->isLoading());
    m_page->list()->setSelectedId(QStringLiteral("4"));
    if (switched)
        AccLocaleController::instance()->setLocale(shown);
    // The grab must wait for this, or it could catch the window halfway through a redraw.
    QVERIFY(accLookSettled(m_bench->window()));
    const QString name = QStringLiteral("/payroll_page_%1.png").arg(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(m_bench->window()->grab().save(accTestOutputFolder() + name));
}

// The class with Q_OBJECT is defined in this .cpp file, so the moc output is included after it;
// without that its meta-object code would be missing at link time.
QTEST_MAIN(TestAccPayrollPage)
#include "tst_acc_payroll_page.moc"
