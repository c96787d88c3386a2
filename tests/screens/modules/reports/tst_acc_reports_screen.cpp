/*
 * Runs the reports page against a scripted service with a fixed clock, and checks the requests it
 * sends, its state and its widgets. A test opens the page with open(), which waits for the first
 * load, then changes the state or presses buttons and lets the bench settle before checking. The
 * request log is shared by all steps of a test: lines() returns it and empties it, so tests call
 * it once beforehand to discard requests they don't measure. Answers for the first load must be
 * scripted before open().
 */
#include "core/acc_json_coercion.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "printing/acc_pdf_document.h"
#include "printing/acc_pdf_reading.h"
#include "printing/acc_reports_printer.h"
#include "printing/preview/acc_print_preview_page.h"
#include "screens/modules/reports/acc_reports_screen.h"
#include "screens/modules/reports/acc_reports_state.h"
#include "support/acc_page_bench.h"
#include "support/acc_page_test.h"
#include "support/acc_scripted_file_dialogs.h"
#include "support/acc_standin.h"
#include "support/acc_test_runner.h"
#include "theme/acc_theme.h"
#include "widgets/acc_busy_button.h"
#include "widgets/acc_date_field.h"
#include "widgets/acc_empty_state.h"
#include "widgets/acc_excel_button.h"
#include "widgets/acc_lookup_field.h"
#include "widgets/acc_program_look.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Starts with the method because the expected values are whole request lines; the paths given to
// the scripts leave it out.
const QByteArray kReports = "GET /api/v1/accounting/reports/";
// Must agree with the clock set in init(): the page opens with both dates on that day.
const QByteArray kToday = "from=2025-03-05&to=2025-03-05";

// Makes a list entry by hand, so a test can choose a supplier or debt account without reading the
// list. The reference points into the local value, and returning by value copies the object before
// that value goes.
AccJsonObject row(qint64 id, const char *name)
{
    AccJson value{{"id", id}, {"name", name}};
    return value.get_ref<AccJsonObject &>();
}

} // namespace

// The reports page: what each report and filter asks the service, what a
// change of report keeps and drops, the order of overlapping loads, export
// and print.
class TestAccReportsScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { accApplyProgramLook(qApp); }
    // A fresh bench for every test and data row. The day appears in the expected requests and job
    // names, and 9:30 in the suggested export name, so changing either breaks those texts.
    void init() { m_bench = accStartPageTest(QDateTime(QDate(2025, 3, 5), QTime(9, 30))); }
    // The bench hosts the page, so the pointer is cleared before the bench ends and cannot carry
    // over into the next test.
    void cleanup()
    {
        m_page = nullptr;
        accEndPageTest(m_bench);
    }

    // Today's daily report, once, in the interface language; the report on
    // show chosen again sends nothing.
    void opensOnTodaysDailyReport()
    {
        // Set before the page opens, as the first request must already carry the language.
        AccLocaleController::instance()->setLocale(AccLocale::tr);
        open();
        QCOMPARE(m_bench->standin().last().header("X-Acc-Locale"), QByteArray("tr"));
        // Comparing the whole list also catches a second load at opening, not just a wrong
        // address.
        QCOMPARE(lines(), QStringList({QString::fromLatin1(kReports + "daily?" + kToday)}));
        QCOMPARE(m_page->fromField()->text(), QStringLiteral("2025-03-05"));
        QVERIFY(showsView());
        QVERIFY(m_page->exportButton()->isEnabled());
        QVERIFY(m_page->printButton()->isEnabled());

        // Goes through the page's own choice of kind, with the kind already shown, so no request
        // may follow.
        m_page->chooseKind(AccReportKind::daily);
        QVERIFY(m_bench->settle());
        QCOMPARE(lines(), QStringList());
    }

    // Before the first report arrives, neither export nor print.
    void nothingToExportBeforeAReport()
    {
        // Scripted before open(), so the very first load fails and the page has never held a
        // report.
        m_bench->standin().script("GET", "/api/v1/accounting/reports/daily", 500, R"({"message":"Down"})");
        open();
        QCOMPARE(m_page->content()->currentWidget(), m_page->errorState());
        QVERIFY(m_page->errorState()->message().contains(QStringLiteral("Down")));
        QVERIFY(!m_page->exportButton()->isEnabled());
        QVERIFY(!m_page->printButton()->isEnabled());

        // Retry loads again with the same filters.
        m_bench->standin().clearScripts();
        // The result is dropped on purpose: this empties the log, so that the retry's request
        // stands alone in the next comparison.
        lines();
        m_page->errorState()->actionButton()->click();
        QVERIFY(m_bench->settle());
        QCOMPARE(lines(), QStringList({QString::fromLatin1(kReports + "daily?" + kToday)}));
        QVERIFY(m_page->printButton()->isEnabled());
    }

    // The steps are words split at blanks and carried out in order; the sent column lists the
    // requests they cause, without the page's first load. Words that match no branch, such as
    // "no", "this" and "date", do nothing and just make the row readable.
    void requestsPerReport_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QStringList>("sent");
        const auto report = [](const QByteArray &rest) { return QString::fromLatin1(kReports + rest); };
        // Choosing purchases reads this list before the report, so it comes first in the rows
        // below.
        const QString suppliers = QStringLiteral("GET /api/v1/accounting/suppliers?with_balance=1");
        // Query order is part of the contract here: the limit precedes the dates and the station
        // follows them. The blank in "Bar 1" is sent as a plus sign.
        QTest::newRow("item sales at one station")
            << "items station"
            << QStringList{report("item-sales?limit=500&" + kToday), report("item-sales?limit=500&" + kToday + "&station=Bar+1")};
        QTest::newRow("debt sends its payments flag first")
            << "debt"
            << QStringList{"GET /api/v1/accounting/debt-accounts?with_balance=1", report("debt?include_payments=1&" + kToday)};
        // Every filter change loads at once, so the three steps give three reports, with the
        // filters adding up.
        QTest::newRow("paid purchases of one supplier")
            << "purchases paid supplier"
            << QStringList{suppliers, report("purchases?" + kToday), report("purchases?" + kToday + "&payment_status=paid"),
                           report("purchases?" + kToday + "&payment_status=paid&supplier_id=7")};
        // Choosing "all" removes payment_status from the query instead of sending it with a value,
        // so the last request equals the first report.
        QTest::newRow("all purchases send neither key")
            << "purchases credit all"
            << QStringList{suppliers, report("purchases?" + kToday), report("purchases?" + kToday + "&payment_status=credit"),
                           report("purchases?" + kToday)};
        // The second visit to purchases loads the report again but not the suppliers.
        QTest::newRow("a list is read once")
            << "purchases sales purchases"
            << QStringList{suppliers, report("purchases?" + kToday), report("sales?" + kToday), report("purchases?" + kToday)};
        // Without dates the daily request has no query at all, while the limit of the material
        // quantities remains.
        QTest::newRow("empty dates are left out")
            << "no dates material"
            << QStringList{report("daily"), report("material-quantities?limit=0")};
        QTest::newRow("a short date is written out")
            << "short date"
            << QStringList{report("daily?from=2025-03-01&to=2025-03-05")};
        // 30 February passes as text but is no calendar day, so the load stops before a request.
        QTest::newRow("no such day sends nothing")
            << "bad date" << QStringList{};
        // The period runs from the first of the month to today, not to the month's end: 2025-03-01
        // to 2025-03-05. It stays in force for the next report.
        QTest::newRow("this month")
            << "this month waste"
            << QStringList{report("daily?from=2025-03-01&to=2025-03-05"), report("waste?from=2025-03-01&to=2025-03-05")};
    }
    void requestsPerReport()
    {
        QFETCH(QString, steps);
        QFETCH(QStringList, sent);
        open();
        // Drops the first daily load, which the sent column leaves out.
        lines();
        AccReportsState *state = m_page->state();
        for (const QString &step : steps.split(QLatin1Char(' '))) {
            if (step == QLatin1String("items"))
                state->selectKind(AccReportKind::items);
            else if (step == QLatin1String("station"))
                state->setStation(QStringLiteral("Bar 1"));
            else if (step == QLatin1String("debt"))
                state->selectKind(AccReportKind::debt);
            else if (step == QLatin1String("purchases"))
                state->selectKind(AccReportKind::purchases);
            else if (step == QLatin1String("sales"))
                state->selectKind(AccReportKind::sales);
            else if (step == QLatin1String("material"))
                state->selectKind(AccReportKind::materialQty);
            else if (step == QLatin1String("waste"))
                state->selectKind(AccReportKind::waste);
            else if (step == QLatin1String("paid") || step == QLatin1String("credit") || step == QLatin1String("all"))
                state->setPurchasePayment(step);
            else if (step == QLatin1String("supplier"))
                state->setSupplier(row(7, "Baghdad Foods"));
            else if (step == QLatin1String("dates")) {
                // Setting the texts sends nothing by itself; the one daily request in the expected
                // list comes from the Apply click.
                m_page->fromField()->setText(QString());
                m_page->toField()->setText(QString());
                m_page->applyButton()->click();
            } else if (step == QLatin1String("short")) {
                m_page->fromField()->setText(QStringLiteral("2025-3-1"));
                m_page->applyButton()->click();
                // The field itself is rewritten in full form, not just the value in the request.
                QCOMPARE(m_page->fromField()->text(), QStringLiteral("2025-03-01"));
            } else if (step == QLatin1String("bad")) {
                // Uses Refresh where the steps above use Apply, so the date check is seen to guard
                // that button too.
                m_page->toField()->setText(QStringLiteral("2025-02-30"));
                m_page->refreshButton()->click();
                QCOMPARE(accSnackText(*m_bench), QStringLiteral("Enter a valid date"));
            } else if (step == QLatin1String("month")) {
                // This button loads by itself, with no Apply afterwards.
                m_page->thisMonthButton()->click();
            }
            // Waiting after each step keeps the loads from overlapping, so the order of the
            // requests is fixed and can be compared as a list.
            QVERIFY(m_bench->settle());
        }
        QCOMPARE(lines(), sent);
    }

    // A failed receipt-type list is silent: the report loads, the lookup
    // offers nothing, and the next load asks for the list again.
    void failedListStillLoadsTheReport()
    {
        // The list's script names its query, and the report's own request is left to answer
        // normally.
        m_bench->standin().script("GET", "/api/v1/accounting/receipt-types?active_only=1", 500, R"({"message":"x"})");
        open();
        lines();
        m_page->state()->selectKind(AccReportKind::receiptsByType);
        QVERIFY(m_bench->settle());
        // The failed list doesn't stop the sequence: the report request still follows it.
        QCOMPARE(lines(), QStringList({"GET /api/v1/accounting/receipt-types?active_only=1",
                                       QString::fromLatin1(kReports + "receipts-by-type?" + kToday)}));
        QVERIFY(showsView());
        QVERIFY(m_page->receiptTypeField()->rows().isEmpty());
        // The failure must not reach the user as a message either.
        QVERIFY(accSnackText(*m_bench).isEmpty());

        m_bench->standin().clearScripts();
        m_page->refreshButton()->click();
        QVERIFY(m_bench->settle());
        // Two requests, the list and the report. A list that had loaded would not be read again,
        // as the "a list is read once" row shows.
        QCOMPARE(lines().size(), 2);
        QVERIFY(!m_page->receiptTypeField()->rows().isEmpty());
    }

    // What a change of report keeps and drops.
    void kindChangeResets()
    {
        open();
        AccReportsState *state = m_page->state();
        // Purchases on credit from one supplier, then sales and back: all, none.
        state->selectKind(AccReportKind::purchases);
        QVERIFY(m_bench->settle());
        // Two changes without waiting in between: the second may start while the first load is
        // still running, and the checks below look at the settled result.
        state->setPurchasePayment(AccReportsState::paymentCredit);
        state->setSupplier(row(7, "Baghdad Foods"));
        QVERIFY(m_bench->settle());
        QCOMPARE(m_page->supplierField()->lineEdit()->text(), QStringLiteral("Baghdad Foods"));
        // setCurrentIndex() doesn't emit activated(), which Qt keeps for a choice by the user, so
        // the signal is emitted by hand.
        m_page->kindMenu()->setCurrentIndex(1); // sales, as the menu chooses it
        Q_EMIT m_page->kindMenu()->activated(1);
        // The kind changes at once, before the load it starts has been answered.
        QCOMPARE(state->kind(), AccReportKind::sales);
        QVERIFY(m_bench->settle());
        state->selectKind(AccReportKind::purchases);
        QVERIFY(m_bench->settle());
        QCOMPARE(state->purchasePayment(), AccReportsState::paymentAll);
        // The menu is checked beside the state, because a reset of one without the other would
        // show a filter that isn't sent.
        QCOMPARE(m_page->paymentMenu()->currentData().toString(), AccReportsState::paymentAll);
        QVERIFY(!state->supplier());
        // The supplier's name has to leave the field too, otherwise the page would show a choice
        // it no longer holds.
        QCOMPARE(m_page->supplierField()->lineEdit()->text(), QString());

        // Debt without payments and an account, then sales and back: the
        // flag stays, the account goes.
        state->selectKind(AccReportKind::debt);
        QVERIFY(m_bench->settle());
        state->setIncludePayments(false);
        state->setDebtAccount(row(2, "Zagros Events"));
        QVERIFY(m_bench->settle());
        state->selectKind(AccReportKind::sales);
        QVERIFY(m_bench->settle());
        state->selectKind(AccReportKind::debt);
        QVERIFY(m_bench->settle());
        QVERIFY(!state->includePayments());
        QCOMPARE(m_page->paymentsMenu()->currentData().toBool(), false);
        QVERIFY(!state->debtAccount());
        // The request confirms both halves: the flag is still 0, and no account is named.
        QCOMPARE(m_bench->standin().last().target,
                 QByteArray("/api/v1/accounting/reports/debt?include_payments=0&" + kToday));

        // The station menu shows once an answer offers stations, and they
        // stay across a change of report.
        state->selectKind(AccReportKind::items);
        QVERIFY(m_bench->settle());
        // The menu's parent is what is shown or hidden. isVisibleTo() asks whether it would be
        // seen if the page were, so the result doesn't depend on the window being on screen.
        QVERIFY(m_page->stationMenu()->parentWidget()->isVisibleTo(m_page));
        // Three entries for the two station options counted at the end of this test, so the menu
        // has one entry of its own.
        QCOMPARE(m_page->stationMenu()->count(), 3);
        state->setStation(QStringLiteral("bar"));
        QVERIFY(m_bench->settle());
        state->selectKind(AccReportKind::cash);
        QVERIFY(m_bench->settle());
        // The chosen station is dropped with the change of report, while the options for the menu
        // stay.
        QVERIFY(!state->station());
        QCOMPARE(state->stationOptions().size(), 2);
    }

    // A double click on Apply or Refresh reads the report once, even when
    // the answer comes before the second press.
    void doubleClickReadsOnce()
    {
        open();
        // The page is opened once for both buttons, so the log is cleared at the start of each
        // round.
        for (QPushButton *button : {m_page->applyButton(), m_page->refreshButton()}) {
            const QPointF at = QRectF(button->rect()).center();
            // The events are built by hand so that the answer can arrive between the two presses.
            // On a release no button is held any more, so the buttons argument is empty there.
            const auto send = [button, at](QEvent::Type type) {
                QMouseEvent event(type, at, button->mapToGlobal(at), Qt::LeftButton,
                                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(button, &event);
            };
            m_bench->standin().clearRequests();
            send(QEvent::MouseButtonPress);
            send(QEvent::MouseButtonRelease);
            QVERIFY(m_bench->settle());
            QVERIFY(button->isEnabled()); // the answer came before the second press
            // Qt delivers the second press of a double click as its own event type, and a button
            // treats it like another press unless told otherwise.
            send(QEvent::MouseButtonDblClick);
            send(QEvent::MouseButtonRelease);
            QVERIFY(m_bench->settle());
            // One request in total: the second press and release added none, though the button was
            // enabled again.
            QCOMPARE(lines().size(), 1);
        }
    }

    // Choosing a report kind leaves the From date's text alone: the menu
    // keeps the focus through the load it starts.
    void choosingAKindKeepsTheFocus()
    {
        open();
        // A widget reports focus only in an active window, so the focus checks below depend on
        // this.
        m_page->window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_page->window()));
        m_page->kindMenu()->setFocus(Qt::MouseFocusReason);
        // The answer is held back to keep the load open, which gives time to look at the page
        // while it is busy.
        m_bench->standin().script("GET", "/api/v1/accounting/reports/sales?" + kToday,
                                  AccStandinReply::json(200, {{"rows", AccJson::array()}}).heldBack());
        m_page->kindMenu()->setCurrentIndex(1);
        Q_EMIT m_page->kindMenu()->activated(1);
        // Waits until the request has arrived and is being held, so the next checks are made in
        // the middle of the load.
        QVERIFY(accWaitUntil([this] { return m_bench->standin().heldCount() == 1; }));
        // The menu is disabled during the load. Qt takes the focus from a disabled widget and may
        // pass it to the next one, which must not be the From date.
        QVERIFY(!m_page->kindMenu()->isEnabled());
        QVERIFY(!m_page->fromField()->edit()->hasFocus());
        QVERIFY(!m_page->fromField()->edit()->hasSelectedText());
        m_bench->standin().releaseHeld();
        QVERIFY(m_bench->settle());
        // Retried, because the focus may come back a little after the load has settled.
        QTRY_VERIFY(m_page->kindMenu()->hasFocus());
        // Line edits select their text when reached by tabbing, and the next key would then
        // replace the date.
        QVERIFY(!m_page->fromField()->edit()->hasSelectedText());
    }

    // Typing over a chosen supplier drops it at once and loads without it.
    void editingTheSupplierDropsIt()
    {
        open();
        m_page->state()->selectKind(AccReportKind::purchases);
        QVERIFY(m_bench->settle());
        AccLookupField *field = m_page->supplierField();
        // The name is taken from the list the state has loaded, so the text typed below matches an
        // entry whatever the service offers.
        const AccJsonObject first = m_page->state()->suppliers().constFirst();
        const QString name = asString(first, "name").value_or(QString());
        field->lineEdit()->setText(name);
        // Chooses the supplier the way a user does, by text and submit, rather than through
        // setSupplier().
        field->submit();
        QVERIFY(m_bench->settle());
        QVERIFY(m_page->state()->supplier());
        lines();
        // Puts the cursor at the end with nothing selected, so Backspace takes off one letter and
        // leaves most of the name in the field. Even that small edit must drop the supplier.
        field->lineEdit()->end(false);
        QTest::keyClick(field->lineEdit(), Qt::Key_Backspace);
        QVERIFY(m_bench->settle());
        QVERIFY(!m_page->state()->supplier());
        QCOMPARE(lines(), QStringList({QString::fromLatin1(kReports + "purchases?" + kToday)}));
    }

    // A supplier chosen while the purchases report loads: the later answer
    // is the one shown, whatever the order they arrive in.
    void onlyTheLatestLoadCounts()
    {
        open();
        m_page->state()->selectKind(AccReportKind::purchases);
        QVERIFY(m_bench->settle());
        const QByteArray all = "/api/v1/accounting/reports/purchases?" + kToday;
        // The markers tell the two answers apart: "earlier" belongs to the request without a
        // supplier, "later" to the one with supplier 7.
        m_bench->standin().script("GET", all, AccStandinReply::json(200, {{"marker", "earlier"}}, 400));
        m_bench->standin().script("GET", all + "&supplier_id=7", AccStandinReply::json(200, {{"marker", "later"}}));
        m_page->refreshButton()->click();
        // Checked right after the click, without settling, so the first load is still under way.
        QVERIFY(m_page->state()->loading());
        QVERIFY(!m_page->refreshButton()->isEnabled());
        QVERIFY(m_page->supplierField()->isEnabled()); // the lookups stay live
        // Starts a second load while the first is unanswered, which is possible because the
        // supplier field stays enabled.
        m_page->state()->setSupplier(row(7, "Baghdad Foods"));
        QVERIFY(m_bench->settle());
        // Everything has been answered by now, so an "earlier" here would mean that an outdated
        // answer had replaced the newer one.
        QCOMPARE(asString(*m_page->state()->data(), "marker").value_or(QString()), QStringLiteral("later"));
        QVERIFY(!m_page->state()->loading());
    }

    // After a change of report whose load failed, the held report is the
    // earlier one: it cannot print under the new title, but export asks
    // the service afresh.
    void failedLoadAfterKindChange()
    {
        open();
        m_bench->standin().script("GET", "/api/v1/accounting/reports/sales", 500, R"({"message":"Sales are down"})");
        m_page->state()->selectKind(AccReportKind::sales);
        QVERIFY(m_bench->settle());
        QVERIFY(m_page->errorState()->message().contains(QStringLiteral("Sales are down")));
        // The state keeps the daily data although the chosen kind is sales. Kind and data kind
        // differ until a load succeeds, and printing depends on them being equal.
        QCOMPARE(m_page->state()->dataKind(), std::optional(AccReportKind::daily));
        QVERIFY(!m_page->printButton()->isEnabled());
        QVERIFY(m_page->exportButton()->isEnabled());

        // A failed reload of the same report keeps both.
        m_bench->standin().clearScripts();
        // This load succeeds, so the held report is now the sales report and matches the chosen
        // kind.
        m_page->state()->load();
        QVERIFY(m_bench->settle());
        m_bench->standin().script("GET", "/api/v1/accounting/reports/sales", 500, R"({"message":"Again"})");
        m_page->state()->load();
        QVERIFY(m_bench->settle());
        // The error covers the view, but the sales data is still held, so printing stays possible
        // behind it.
        QCOMPARE(m_page->content()->currentWidget(), m_page->errorState());
        QVERIFY(m_page->printButton()->isEnabled());
        QVERIFY(m_page->exportButton()->isEnabled());
    }

    void exportAsksWithTheFilters()
    {
        open();
        AccReportsState *state = m_page->state();
        // The three changes follow each other without waiting, and the export must use the filters
        // as they stand at the end.
        state->selectKind(AccReportKind::purchases);
        state->setPurchasePayment(AccReportsState::paymentPaid);
        state->setSupplier(row(7, "Baghdad Foods"));
        QVERIFY(m_bench->settle());
        lines();
        QTemporaryDir dir;
        // Answers the save dialog with the path below, so the export runs to its end without a
        // user.
        AccScriptedFileDialogs dialogs;
        dialogs.answerSave(dir.filePath(QStringLiteral("purchases.xlsx")));
        // Runs the export coroutine until it finishes; the checks below need the file already
        // written.
        accRunTask(m_page->exportExcel());
        QVERIFY(m_bench->settle());
        // The export address takes the report's path plus /export and the same filters in the same
        // order, with the language added last.
        QCOMPARE(lines(), QStringList({QString::fromLatin1(
                              kReports + "purchases/export?" + kToday + "&payment_status=paid&supplier_id=7&locale=en")}));
        // The name is built from the report's slug and the bench's clock: 9:30 becomes 0930.
        QCOMPARE(dialogs.saveRequests().constFirst().suggestedName,
                 QStringLiteral("report-purchases-2025-03-05_0930.xlsx"));
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("purchases.xlsx"))));
        QCOMPARE(accSnackText(*m_bench), accT(QStringLiteral("excel.exportExcelDone")));

        // An impossible date stops it before anything is sent.
        m_page->toField()->setText(QStringLiteral("2025-02-30"));
        // No Apply is pressed before this: the export checks the date fields as they stand.
        accRunTask(m_page->exportExcel());
        QVERIFY(m_bench->settle());
        QCOMPARE(lines(), QStringList());
        QCOMPARE(accSnackText(*m_bench), QStringLiteral("Enter a valid date"));
        // So does a period whose end is before its start.
        m_page->fromField()->setText(QStringLiteral("2028-02-01"));
        // Both days exist, so this reaches the check on their order. It also replaces the
        // impossible date left by the step above.
        m_page->toField()->setText(QStringLiteral("2028-01-15"));
        accRunTask(m_page->exportExcel());
        QVERIFY(m_bench->settle());
        QCOMPARE(lines(), QStringList());
        QCOMPARE(accSnackText(*m_bench), QStringLiteral("The end date is before the start date"));
    }

    // Print previews the held report of the chosen kind, and is busy until
    // the preview closes.
    void printPreviewsTheHeldReport()
    {
        open();
        m_page->state()->selectKind(AccReportKind::purchases);
        QVERIFY(m_bench->settle());
        // The coroutine is kept in a variable and not run to its end yet, because it stays
        // suspended for as long as the preview is open.
        QCoro::Task<> printing = m_page->print();
        AccPrintPreviewPage *preview = nullptr;
        // The condition also stores the page it finds, so the preview pointer is set once the wait
        // succeeds.
        QVERIFY(accWaitUntil([&] { return (preview = AccPrintPreviewPage::current(m_bench->window())) != nullptr; }));
        QVERIFY(m_page->printButton()->isBusy());
        QCOMPARE(preview->jobName(), QStringLiteral("purchases-2025-03-05"));
        QCOMPARE(preview->pageFormat().orientation(), QPageLayout::Landscape);
        // Closing the preview is what lets print() finish; awaiting the task before this would
        // wait for a preview that nobody closes.
        preview->closePage();
        // A task can't be copied, so it is moved into the runner, and only after it ends may the
        // button be free again.
        accRunTask(std::move(printing));
        QVERIFY(!m_page->printButton()->isBusy());
    }

    // The printed summary of each report holds the figures its view shows,
    // one per currency, never a 0 where the view shows money.
    void printedSummaryHoldsTheViewsFigures_data()
    {
        // The kind travels as an int and is cast back in the test. The chips column is one run of
        // text, as the separators are removed before comparing.
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("payments");
        QTest::addColumn<QString>("chips");
        // The net figures can be checked by hand: 1,875,000 - 450,000 - 85,000 - 250,000 =
        // 1,090,000 dinars, with the advances not taken off, and 320 - 120 - 15 = 185 dollars.
        QTest::newRow("daily") << int(AccReportKind::daily) << true
                               << "Income IQD: 1,875,000 د.عIncome USD: 320 $Cash purchases (د.ع): 450,000 د.ع"
                                  "Cash purchases ($): 120 $Total expenses (د.ع): 85,000 د.ع"
                                  "Total expenses ($): 15 $Payroll: 250,000 د.عAdvances: 50,000 د.ع"
                                  "Net (د.ع): 1,090,000 د.عNet ($): 185 $";
        QTest::newRow("purchases") << int(AccReportKind::purchases) << true
                                   << "Total (د.ع): 1,242,500 د.عTotal ($): 127.5 $Count: 6Paid: 3On credit: 3";
        QTest::newRow("hospitality") << int(AccReportKind::hospitality) << true
                                     << "Count: 3Total (د.ع): 54,000 د.عTotal ($): 25 $";
        // The payments are in dinars alone, so 150,000 - 60,000 leaves 90,000, while the net in
        // dollars stays at the full 40.
        QTest::newRow("debt with payments")
            << int(AccReportKind::debt) << true
            << "Charges (د.ع): 150,000 د.عCharges ($): 40 $Payments: 60,000 د.عNet (د.ع): 90,000 د.عNet ($): 40 $";
        // With the flag off the Payments chip is gone, and the net equals the charges in both
        // currencies.
        QTest::newRow("debt without payments") << int(AccReportKind::debt) << false
                                               << "Charges (د.ع): 150,000 د.عCharges ($): 40 $"
                                                  "Net (د.ع): 150,000 د.عNet ($): 40 $";
    }
    void printedSummaryHoldsTheViewsFigures()
    {
        QFETCH(int, kind);
        QFETCH(bool, payments);
        QFETCH(QString, chips);
        open();
        AccReportsState *state = m_page->state();
        state->selectKind(AccReportKind(kind));
        QVERIFY(m_bench->settle());
        // The flag starts as true, so it is changed just for the row that needs it, with a second
        // load to follow.
        if (!payments) {
            state->setIncludePayments(false);
            QVERIFY(m_bench->settle());
        }
        // Makes sure the held data belongs to the chosen kind before it is dereferenced and
        // printed under that kind's slug.
        QVERIFY(state->holdsChosenKind());
        // Builds the job straight from the held report and lays it out in memory, so the text can
        // be read without a preview or a printer.
        const AccPdfLayout layout = AccReportsPrinter::job(payments, state->slug(), AccLocale::en, QStringLiteral("Sara"),
                                                           *state->data(), QStringLiteral("Diwan"))
                                        .document()
                                        .layout();
        // The layout's text is read by its "chips" tag, which leaves out the title and the tables.
        // Removing the bars joins the chips without a gap, as in the expected texts.
        QCOMPARE(accPdfTaggedText(layout, QStringLiteral("chips")).remove(u'|'), chips);
    }

private:
    // Called by the tests rather than by init(), so they can set the locale or script answers
    // before the first request goes out.
    void open()
    {
        m_page = m_bench->host(new AccReportsScreen(AccRepositories::load(m_bench->api()), QStringLiteral("Diwan")));
        QVERIFY(m_bench->settle());
    }

    // The stack holds the view's parent, not the view itself, so that is what is compared. The
    // first test guards against a page that has no view yet.
    bool showsView() const
    {
        return m_page->view() && m_page->content()->currentWidget() == m_page->view()->parentWidget();
    }

    // The requests since the last call.
    QStringList lines()
    {
        // Read before the log is cleared, as the next statement empties it.
        const QStringList sent = accRequestLines(*m_bench);
        m_bench->standin().clearRequests();
        return sent;
    }

    std::unique_ptr<AccPageBench> m_bench;
    // Set by open() and hosted by the bench, so it is not deleted here; it is null outside a test.
    AccReportsScreen *m_page = nullptr;
};

// Supplies main() with a QApplication, which the widgets need, and runs the private slots as
// tests.
QTEST_MAIN(TestAccReportsScreen)
#include "tst_acc_reports_screen.moc"
