#include "core/acc_api_exception.h"
#include "core/acc_json_coercion.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "screens/acc_kit_sources.h"
#include "services/acc_api.h"
#include "support/acc_pixels.h"
#include "support/acc_service_bench.h"
#include "support/acc_typing.h"
#include "theme/acc_spinner.h"
#include "theme/acc_theme.h"
#include "widgets/acc_dialog_header.h"
#include "widgets/acc_elided_label.h"
#include "widgets/acc_picker_dialogs.h"
#include "widgets/acc_program_look.h"
#include "widgets/acc_table_picker_dialog.h"
#include "models/acc_warehouse.h"

#include <QAccessible>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QtTest>

#include <memory>

// What a picker gave back once it closed.
struct PickOutcome
{
    // Set last, after row, so whoever sees it true may read row.
    bool done = false;
    // Empty both while the dialog is open and after it closed without a choice; only done tells
    // these two apart.
    std::optional<AccJsonObject> row;
};

// The table picker: local filtering, the server search with its pause and
// its numbering, failures, choosing and closing; and pictures of the item and
// warehouse pickers.
class TestAccTablePickerDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void localInitialQueryFiltersFromTheFirstFrame();
    void typingWithinThePauseSendsOneSearch();
    void lateAnswerOfAnEarlierSearchIsIgnored_data();
    void lateAnswerOfAnEarlierSearchIsIgnored();
    void clearingTheFieldShowsAllRowsAndVoidsSearches_data();
    void clearingTheFieldShowsAllRowsAndVoidsSearches();
    void failureShowsItsTextAndNoRows();
    void initialQueryStartsTheSearchAtOnce();
    void selectChoosesTheOnlyRowShown_data();
    void selectChoosesTheOnlyRowShown();
    void clickChoosesTheRow();
    void closingReturnsNone_data();
    void closingReturnsNone();
    void enterChoosesNothing();
    void keyboardAloneChoosesARow();
    void suggestSearchGivesTheServiceObjects();
    void suggestSearchPassesFailuresOn();
    void countLineCountsTheRowsShown_data();
    void countLineCountsTheRowsShown();
    void pictures_data();
    void pictures();

private:
    // Starts a picker; its outcome lands in m_pick.
    void start(AccPickerResult picker);
    // Both open helpers return null when no visible dialog holds a picker, so callers verify the
    // pointer before using it.
    AccTablePickerView *openItemPicker(const QString &initialQuery, QHash<qint64, double> quantities = {});
    AccTablePickerView *openWarehousePicker(const QString &initialQuery);
    // Both lookups search the window anew on each call, so they never hand back a dialog
    // remembered from an earlier start.
    AccTablePickerView *shownPicker() const;
    AccDialogShell *shownShell() const;
    // The SKU (items) or code (warehouses) of every row the table shows.
    QStringList shownKeys() const;
    // Waits until no request is in flight and every answer has been handled.
    bool settle();

    // Owns the service that m_standin and m_api point into.
    std::unique_ptr<AccServiceBench> m_bench;
    AccStandin *m_standin = nullptr;
    AccApi *m_api = nullptr;
    // Parent of the dialogs; shownShell finds them among its children.
    std::unique_ptr<QWidget> m_window;
    // Shared with the coroutine that waits for the picker, so a late finish writes into the record
    // of its own start even if this pointer has moved on to another.
    std::shared_ptr<PickOutcome> m_pick;
};

namespace {

const QByteArray kSuggest = "/api/v1/accounting/items/suggest";

// The query goes into the target unchanged, so pass it already encoded: a space as "+", Arabic
// letters as percent-encoded bytes. Scripts and comparisons use the whole string, so the order of
// the parameters counts. For "ric" the target ends in "?q=ric&limit=50&active_only=1".
QByteArray suggestTarget(const QByteArray &q)
{
    return kSuggest + "?q=" + q + "&limit=50&active_only=1";
}

// Three items the calling form holds (shown while the search field is empty).
AccPickerRows heldItems()
{
    // These SKUs differ from the ones the searches answer with, such as RICE-01, so the keys on
    // show tell whether the rows came from the form or from the service.
    AccPickerRows rows;
    for (const auto &[id, sku, name] : {std::tuple{11, "FLR-01", "Flour"}, std::tuple{12, "EGG-01", "Eggs"},
                                        std::tuple{13, "MLK-01", "Milk"}}) {
        AccJson row = {{"id", id}, {"sku", sku}, {"name", name}};
        rows.append(row.get_ref<const AccJsonObject &>());
    }
    return rows;
}

AccPickerRows warehouses()
{
    // The rows let a query leave three, two, one or no rows: an empty one keeps all, "ki" keeps
    // KITCHEN and KIOSK, "kitchen" keeps one and "zz" none. Their order matters too, since tests
    // expect KITCHEN at index 1 and KIOSK last.
    AccPickerRows rows;
    for (const auto &[code, name, nameAr] :
         {std::tuple{"MAIN", "Main store", "المخزن الرئيسي"}, std::tuple{"KITCHEN", "Kitchen", "مخزن المطبخ"},
          std::tuple{"KIOSK", "Kiosk", "الكشك"}}) {
        AccJson row = {{"code", code}, {"name", name}, {"name_en", name}, {"name_ar", nameAr}, {"department", "Food"}};
        rows.append(row.get_ref<const AccJsonObject &>());
    }
    return rows;
}

QCoro::Task<> keepOutcome(AccPickerResult picker, std::shared_ptr<PickOutcome> pick);

} // namespace

void TestAccTablePickerDialog::initTestCase()
{
    accApplyProgramLook(qApp);
    AccLocaleController::instance()->setLocale(AccLocale::en);
    m_bench = std::make_unique<AccServiceBench>(AccServiceBenchOptions{.demo = true});
    m_standin = &m_bench->standin();
    m_api = &m_bench->api();
}

void TestAccTablePickerDialog::init()
{
    AccLocaleController::instance()->setLocale(AccLocale::en);
    // Scripts left by an earlier test would otherwise answer the same target in this one.
    m_standin->clearScripts();
    // Tests compare the request count with absolute numbers, so the log has to start empty.
    m_standin->clearRequests();
    m_window = std::make_unique<QWidget>();
    m_window->resize(1200, 800);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // Done starts as true because some tests open no dialog, and cleanup would otherwise wait in
    // vain for an outcome. Starting a picker replaces this record with one that is not done.
    m_pick = std::make_shared<PickOutcome>(PickOutcome{.done = true, .row = std::nullopt});
}

void TestAccTablePickerDialog::cleanup()
{
    // Rejecting lets the pending picker finish without a row; a test that left its dialog open
    // would otherwise never reach done.
    if (AccDialogShell *shell = shownShell())
        shell->reject();
    QVERIFY(accWaitUntil([this] { return m_pick->done; }));
    // A delayed answer may still be on its way, and it must land before the window is destroyed
    // and the next test clears the log. If a check here fails, the lines after it are skipped, but
    // init replaces the window and sets the locale itself.
    QVERIFY(settle());
    m_window.reset();
    AccLocaleController::instance()->setLocale(AccLocale::en);
}

void TestAccTablePickerDialog::cleanupTestCase()
{
    // Both pointers lead into the bench, so they are cleared before it is destroyed.
    m_api = nullptr;
    m_standin = nullptr;
    m_bench.reset();
}

namespace {

// Both parameters are taken by value so that they live in the coroutine's frame; references would
// dangle once start has returned while the dialog is still open.
QCoro::Task<> keepOutcome(AccPickerResult picker, std::shared_ptr<PickOutcome> pick)
{
    std::optional<AccJsonObject> row = co_await std::move(picker);
    if (row)
        pick->row.emplace(std::move(*row));
    pick->done = true;
}

} // namespace

void TestAccTablePickerDialog::start(AccPickerResult picker)
{
    // The new record must exist before the coroutine starts, since it receives its own share of
    // it. The coroutine runs at once up to its first real wait, and dropping the returned task
    // does not stop it.
    m_pick = std::make_shared<PickOutcome>();
    keepOutcome(std::move(picker), m_pick);
}

AccDialogShell *TestAccTablePickerDialog::shownShell() const
{
    const QList<AccDialogShell *> shells = m_window->findChildren<AccDialogShell *>();
    // A closed dialog may remain a child of the window for a while, so only a visible one counts.
    for (AccDialogShell *shell : shells)
        if (shell->isVisible())
            return shell;
    return nullptr;
}

AccTablePickerView *TestAccTablePickerDialog::shownPicker() const
{
    AccDialogShell *shell = shownShell();
    return shell ? shell->findChild<AccTablePickerView *>() : nullptr;
}

AccTablePickerView *TestAccTablePickerDialog::openItemPicker(const QString &initialQuery,
                                                             QHash<qint64, double> quantities)
{
    // Passing a search function makes this picker ask the service for any non-empty query; the
    // held items serve the empty field.
    start(showAccPurchaseItemPickerDialog(m_window.get(), heldItems(), initialQuery, accItemSearch(*m_api),
                                          std::move(quantities)));
    // Looked up without running the event loop, so a test sees the picker as it stands right after
    // opening.
    return shownPicker();
}

AccTablePickerView *TestAccTablePickerDialog::openWarehousePicker(const QString &initialQuery)
{
    // No search function goes in here, so the picker filters the given rows itself and sends
    // nothing.
    start(showAccPurchaseWarehousePickerDialog(m_window.get(), warehouses(), initialQuery));
    return shownPicker();
}

QStringList TestAccTablePickerDialog::shownKeys() const
{
    QStringList keys;
    const AccTablePickerView *picker = shownPicker();
    // A missing picker gives the same empty list as an empty table, which is why tests verify the
    // picker first.
    if (!picker)
        return keys;
    for (int row = 0; row < picker->table()->rowCount(); ++row)
        keys << picker->table()->cellAt(row, 0).text;
    return keys;
}

bool TestAccTablePickerDialog::settle()
{
    const bool idle = m_bench->settle(10000);
    // One more pass over the event loop lets handlers queued by the last answer run before a test
    // reads the view.
    QCoreApplication::processEvents();
    return idle;
}

void TestAccTablePickerDialog::localInitialQueryFiltersFromTheFirstFrame()
{
    // The spaces stay in the field but must not take part in the filter: unless trimmed, "  ki  "
    // would match no warehouse.
    AccTablePickerView *picker = openWarehousePicker(QStringLiteral("  ki  "));
    QVERIFY(picker);
    // Before the event loop has run once.
    QCOMPARE(picker->searchField()->text(), QStringLiteral("  ki  "));
    QCOMPARE(shownKeys(), QStringList({"KITCHEN", "KIOSK"}));
    QCOMPARE(picker->countLine()->text(), QStringLiteral("2 records"));
    QVERIFY(!picker->isServerMode());
    // The text for an empty table is set in advance, even while rows are shown.
    QCOMPARE(picker->table()->emptyText(), QStringLiteral("No matching warehouses"));
}

void TestAccTablePickerDialog::typingWithinThePauseSendsOneSearch()
{
    AccTablePickerView *picker = openItemPicker(QString());
    QVERIFY(picker);
    QCOMPARE(shownKeys(), QStringList({"FLR-01", "EGG-01", "MLK-01"}));
    // The 40 ms delay runs the event loop between the keys, so a picker that did not pause would
    // send a search for "r" alone.
    QTest::keyClicks(picker->searchField(), QStringLiteral("ric"), Qt::NoModifier, 40);
    // Still within the pause: nothing sent, no rows until the answer comes.
    QVERIFY(picker->isPausing());
    QCOMPARE(m_standin->count(), 0);
    QCOMPARE(picker->table()->rowCount(), 0);

    // Waiting for the request alone would be too early, because the rows appear only once the
    // answer has been handled.
    QVERIFY(accWaitUntil([&] { return m_standin->count() == 1 && !picker->isSearching(); }));
    // No pause left running that could send a second one.
    QVERIFY(!picker->isPausing());
    // Gives a wrongly sent second request the time to show up in the log before the count is
    // checked again.
    QVERIFY(settle());
    QCOMPARE(m_standin->count(), 1);
    QCOMPARE(m_standin->last().verb, QByteArray("GET"));
    QCOMPARE(m_standin->last().target, suggestTarget("ric"));
    QCOMPARE(shownKeys(), QStringList({"RICE-01"}));
    QCOMPARE(picker->countLine()->text(), QStringLiteral("1 item"));
    // The number counts searches started, not keys typed: three keys gave one search, so it stands
    // at 1.
    QCOMPARE(picker->searchSequence(), 1);
}

void TestAccTablePickerDialog::lateAnswerOfAnEarlierSearchIsIgnored_data()
{
    QTest::addColumn<int>("lateStatus");
    // Both kinds of late answer must be dropped: rows must not replace the newer ones, and a
    // failure must not bring up the error line over them.
    QTest::newRow("late rows") << 200;
    QTest::newRow("late failure") << 500;
}

void TestAccTablePickerDialog::lateAnswerOfAnEarlierSearchIsIgnored()
{
    QFETCH(int, lateStatus);
    const AccJson late = lateStatus == 200
                             ? AccJson{{"items", AccJson::array({AccJson{{"id", 90}, {"sku", "LATE-01"}}})}}
                             : AccJson{{"message", "late failure"}};
    // Only "su" is scripted, with a delay of 1200 ms. The target for "sug" differs, so the demo
    // answers that one without this delay and overtakes the first.
    m_standin->script("GET", suggestTarget("su"), AccStandinReply::json(lateStatus, late, 1200));

    AccTablePickerView *picker = openItemPicker(QString());
    QVERIFY(picker);
    QTest::keyClicks(picker->searchField(), QStringLiteral("su"));
    // The first search has to be on its way before the next key; typed within the pause, "su" and
    // "g" would merge into a single search.
    QVERIFY(accWaitUntil([&] { return m_standin->count() == 1; }));
    QVERIFY(picker->isSearching());
    // A later search starts while the first is still unanswered, and its
    // answer comes first.
    QTest::keyClicks(picker->searchField(), QStringLiteral("g"));
    // Searching ends with the answer to the newest search, although the one for "su" is still
    // open.
    QVERIFY(accWaitUntil([&] { return m_standin->count() == 2 && !picker->isSearching(); }));
    QCOMPARE(shownKeys(), QStringList({"SUG-01"}));

    // Only now does the late answer arrive, so the checks below are the ones that prove it was
    // ignored.
    QVERIFY(settle());
    QCOMPARE(m_standin->requests().at(0).target, suggestTarget("su"));
    QCOMPARE(m_standin->requests().at(1).target, suggestTarget("sug"));
    QCOMPARE(shownKeys(), QStringList({"SUG-01"}));
    QCOMPARE(picker->errorText(), std::nullopt);
    QVERIFY(picker->errorLine()->isHidden());
    QVERIFY(!picker->isSearching());
}

void TestAccTablePickerDialog::clearingTheFieldShowsAllRowsAndVoidsSearches_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("delayMs");
    // Without a delay the failure is already on screen when the field is cleared; with 800 ms the
    // answer is still on its way at that moment.
    QTest::newRow("failure on screen") << 500 << 0;
    QTest::newRow("rows in flight") << 200 << 800;
    QTest::newRow("failure in flight") << 500 << 800;
}

void TestAccTablePickerDialog::clearingTheFieldShowsAllRowsAndVoidsSearches()
{
    QFETCH(int, status);
    QFETCH(int, delayMs);
    const AccJson answer = status == 200
                               ? AccJson{{"items", AccJson::array({AccJson{{"id", 91}, {"sku", "STALE-01"}}})}}
                               : AccJson{{"message", "search is down"}};
    // The delay and the status come from the data row, so one script serves all three cases.
    m_standin->script("GET", suggestTarget("ri"), AccStandinReply::json(status, answer, delayMs));

    AccTablePickerView *picker = openItemPicker(QString());
    QVERIFY(picker);
    QTest::keyClicks(picker->searchField(), QStringLiteral("ri"));
    QVERIFY(accWaitUntil([&] { return m_standin->count() == 1; }));
    // Only the undelayed case waits for the error text; the others go straight on and clear the
    // field while the request is open.
    if (delayMs == 0) {
        QVERIFY(accWaitUntil([&] { return picker->errorText().has_value(); }));
        QVERIFY(picker->errorLine()->isVisible());
    }

    // Clearing signals the change at once, so the held rows must be back without a pass of the
    // event loop.
    picker->searchField()->clear();
    // A failed check in here returns from the lambda only: the test is marked as failed but runs
    // on to its next line.
    const auto showsTheHeldRows = [&] {
        QCOMPARE(shownKeys(), QStringList({"FLR-01", "EGG-01", "MLK-01"}));
        QCOMPARE(picker->errorText(), std::nullopt);
        QVERIFY(picker->errorLine()->isHidden());
        // The request itself may still be open, but a voided search no longer counts as searching.
        QVERIFY(!picker->isSearching());
        QVERIFY(picker->spinner()->isHidden());
        QVERIFY(!picker->isPausing());
    };
    showsTheHeldRows();
    // The answer of the search in flight, when it comes, changes nothing.
    QVERIFY(settle());
    showsTheHeldRows();
    // Clearing the field sends no request of its own, so the search for "ri" remains the only one.
    QCOMPARE(m_standin->count(), 1);
    // Nor does it come back while the next search pauses.
    QTest::keyClicks(picker->searchField(), QStringLiteral("x"));
    QVERIFY(picker->isPausing());
    // While the new query pauses neither the held rows nor the stale ones are shown, so the table
    // is empty.
    QCOMPARE(shownKeys(), QStringList());
    QCOMPARE(picker->errorText(), std::nullopt);
}

void TestAccTablePickerDialog::failureShowsItsTextAndNoRows()
{
    // The message in the body is what the user must read, word for word, in the error line.
    m_standin->script("GET", suggestTarget("abc"),
                      AccStandinReply::json(422, {{"message", "The search is not available now"}}));
    AccTablePickerView *picker = openItemPicker(QString());
    QVERIFY(picker);
    QTest::keyClicks(picker->searchField(), QStringLiteral("abc"));
    QVERIFY(accWaitUntil([&] { return picker->errorText().has_value(); }));

    QCOMPARE(*picker->errorText(), QStringLiteral("The search is not available now"));
    QVERIFY(picker->errorLine()->isVisible());
    QCOMPARE(picker->errorLine()->text(), QStringLiteral("The search is not available now"));
    QCOMPARE(picker->errorLine()->style().color, AccColors::error);
    QCOMPARE(picker->errorLine()->maxLines(), 2);
    // A failure leaves the table like a search without matches: the count says zero and the empty
    // text stands in the table beside the error line.
    QCOMPARE(picker->countLine()->text(), QStringLiteral("0 items"));
    QCOMPARE(picker->table()->rowCount(), 0);
    QCOMPARE(picker->table()->emptyText(), QStringLiteral("No matching items"));
    QVERIFY(!picker->isSearching());
    // The dialog stays open.
    QVERIFY(shownShell());
    QVERIFY(!m_pick->done);
}

void TestAccTablePickerDialog::initialQueryStartsTheSearchAtOnce()
{
    // The spaces around the query are dropped before it is sent, so the target below carries "ric"
    // alone.
    AccTablePickerView *picker = openItemPicker(QStringLiteral(" ric "));
    QVERIFY(picker);
    // Started with the dialog, not after a pause.
    QVERIFY(picker->isSearching());
    QVERIFY(!picker->isPausing());
    // Asks whether the spinner would show if the picker itself did, which holds even if the dialog
    // has not yet come up on screen.
    QVERIFY(picker->spinner()->isVisibleTo(picker));
    QCOMPARE(picker->spinner()->sizeHint(), QSize(14, 14));
    QCOMPARE(picker->searchSequence(), 1);
    QVERIFY(accWaitUntil([&] { return !picker->isSearching(); }));
    QCOMPARE(m_standin->count(), 1);
    QCOMPARE(m_standin->last().target, suggestTarget("ric"));
    QCOMPARE(shownKeys(), QStringList({"RICE-01"}));
    // The third column joins the unit's code and name with an em dash.
    QCOMPARE(picker->table()->cellAt(0, 2).text, QStringLiteral("KG \u2014 Kilogram"));
    QVERIFY(picker->spinner()->isHidden());
}

void TestAccTablePickerDialog::selectChoosesTheOnlyRowShown_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("chosen"); // empty: no choice, the dialog stays
    // A lower-case query finds the upper-case code, so the filter does not depend on case.
    QTest::newRow("one row") << QStringLiteral("kitchen") << QStringLiteral("KITCHEN");
    QTest::newRow("two rows") << QStringLiteral("ki") << QString();
    QTest::newRow("three rows") << QString() << QString();
    QTest::newRow("no row") << QStringLiteral("zz") << QString();
}

void TestAccTablePickerDialog::selectChoosesTheOnlyRowShown()
{
    QFETCH(QString, query);
    QFETCH(QString, chosen);
    AccTablePickerView *picker = openWarehousePicker(query);
    QVERIFY(picker);
    auto *actions = qobject_cast<AccDialogActions *>(shownShell()->actions());
    QVERIFY(actions);
    QCOMPARE(actions->confirmButton()->text(), QStringLiteral("Select"));
    // Select takes no marked row here; it chooses only because a single row is left, and with two,
    // three or none it must do nothing.
    QTest::mouseClick(actions->confirmButton(), Qt::LeftButton);
    if (chosen.isEmpty()) {
        // Gives a wrongly triggered close the chance to happen before the test claims that the
        // dialog stayed open.
        QCoreApplication::processEvents();
        QVERIFY(!m_pick->done);
        QVERIFY(shownShell());
        return;
    }
    // The row arrives through the coroutine, possibly after the click has returned, so the test
    // waits for done before it reads it.
    QVERIFY(accWaitUntil([this] { return m_pick->done; }));
    QVERIFY(m_pick->row);
    QCOMPARE(asString(*m_pick->row, "code"), chosen);
}

void TestAccTablePickerDialog::clickChoosesTheRow()
{
    AccTablePickerView *picker = openWarehousePicker(QString());
    QVERIFY(picker);
    // The table needs its final layout before cell positions are read, or the click could land
    // beside the row.
    QVERIFY(QTest::qWaitForWindowExposed(shownShell()));
    QCoreApplication::processEvents();
    AccDataTable *table = picker->table();
    // Second row, second column: a click outside the key column must choose the row as well.
    const QRect second = table->visualRect(table->model()->index(1, 1));
    QVERIFY(second.isValid());
    // The rectangle is in viewport coordinates, so the click goes to the viewport and not to the
    // table.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, second.center());
    QVERIFY(accWaitUntil([this] { return m_pick->done; }));
    QVERIFY(m_pick->row);
    QCOMPARE(asString(*m_pick->row, "code"), QStringLiteral("KITCHEN"));
    // The very row the caller gave, not a copy changed on the way.
    QCOMPARE(*m_pick->row, warehouses().at(1));
}

void TestAccTablePickerDialog::closingReturnsNone_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Close button") << QStringLiteral("close");
    QTest::newRow("header close") << QStringLiteral("header");
    QTest::newRow("Escape") << QStringLiteral("escape");
}

void TestAccTablePickerDialog::closingReturnsNone()
{
    QFETCH(QString, how);
    // The query leaves one row that Select would take, so an empty outcome shows that closing does
    // not choose it.
    AccTablePickerView *picker = openWarehousePicker(QStringLiteral("kitchen"));
    QVERIFY(picker);
    AccDialogShell *shell = shownShell();
    if (how == QLatin1String("close")) {
        auto *actions = qobject_cast<AccDialogActions *>(shell->actions());
        QCOMPARE(actions->cancelButton()->text(), QStringLiteral("Close"));
        QTest::mouseClick(actions->cancelButton(), Qt::LeftButton);
    } else if (how == QLatin1String("header")) {
        QTest::mouseClick(shell->header()->closeButton(), Qt::LeftButton);
    } else {
        // Escape goes to the search field because in the table it only leads back to the search
        // and leaves the dialog open.
        QTest::keyClick(picker->searchField(), Qt::Key_Escape);
    }
    // Without done the empty row below would prove nothing, since it is empty while the dialog is
    // open as well.
    QVERIFY(accWaitUntil([this] { return m_pick->done; }));
    QCOMPARE(m_pick->row, std::nullopt);
}

void TestAccTablePickerDialog::enterChoosesNothing()
{
    // A single row is left on purpose: Select would choose it, whereas Enter in the search field
    // must not.
    AccTablePickerView *picker = openWarehousePicker(QStringLiteral("kitchen"));
    QVERIFY(picker);
    QCOMPARE(picker->table()->rowCount(), 1);
    // Return is the main key and Enter the one on the number pad; they are separate key codes, so
    // both are tried.
    QTest::keyClick(picker->searchField(), Qt::Key_Return);
    QTest::keyClick(picker->searchField(), Qt::Key_Enter);
    QCoreApplication::processEvents();
    QVERIFY(!m_pick->done);
    QVERIFY(shownShell());
}

// Down from the search goes into the table, the arrows move the selected
// row, Escape goes back to the search and Enter in the table chooses; a
// screen reader hears the search and the table by name and the rows in order.
void TestAccTablePickerDialog::keyboardAloneChoosesARow()
{
    AccTablePickerView *picker = openWarehousePicker(QString());
    QVERIFY(picker);
    AccDialogShell *shell = shownShell();
    // Keyboard focus needs an active window, so being exposed is not enough here.
    QVERIFY(QTest::qWaitForWindowActive(shell));
    QVERIFY(accWaitUntil([picker] { return picker->searchField()->hasFocus(); }));
    AccDataTable *table = picker->table();
    // The field has the search hint as its accessible name, and the table below takes the dialog's
    // title.
    QCOMPARE(QAccessible::queryAccessibleInterface(picker->searchField())->text(QAccessible::Name),
             accT(QStringLiteral("purchases.warehousePickerSearchHint")));
    QCOMPARE(QAccessible::queryAccessibleInterface(table)->text(QAccessible::Name), shell->title());
    QAccessibleTableInterface *grid = QAccessible::queryAccessibleInterface(table)->tableInterface();
    QStringList read;
    // Reads the codes through the accessibility interface instead of the model, so the test sees
    // what a screen reader gets.
    for (int row = 0; row < grid->rowCount(); ++row)
        read << grid->cellAt(row, 0)->text(QAccessible::Name);
    QCOMPARE(read, (QStringList{"MAIN", "KITCHEN", "KIOSK"}));

    QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(table);
    // The first step down both moves the focus and selects row 0, so the user need not press
    // twice.
    QTest::keyClick(picker->searchField(), Qt::Key_Down);
    QVERIFY(table->hasFocus());
    QCOMPARE(picker->selectedIndex(), 0);
    QCOMPARE(reader->focusChild()->text(QAccessible::Name), QStringLiteral("MAIN"));
    QTest::keyClick(table, Qt::Key_Down);
    QCOMPARE(picker->selectedIndex(), 1);
    QCOMPARE(table->activeRow(), 1);
    QCOMPARE(reader->focusChild()->text(QAccessible::Name), QStringLiteral("KITCHEN"));
    // In the table Escape is a step back and not a way out: the focus returns to the search and
    // the dialog remains.
    QTest::keyClick(table, Qt::Key_Escape);
    QVERIFY(picker->searchField()->hasFocus());
    QVERIFY(shownShell());
    QVERIFY(!m_pick->done);
    QTest::keyClick(picker->searchField(), Qt::Key_Down); // back on the row it left
    QCOMPARE(table->activeRow(), 1);
    // End jumps to the last of the three rows, index 2.
    QTest::keyClick(table, Qt::Key_End);
    QCOMPARE(picker->selectedIndex(), 2);
    QCOMPARE(reader->focusChild()->text(QAccessible::Name), QStringLiteral("KIOSK"));
    // Return chooses here because the table has the focus; in the search field the same key does
    // nothing.
    QTest::keyClick(table, Qt::Key_Return);
    QVERIFY(accWaitUntil([this] { return m_pick->done; }));
    QVERIFY(m_pick->row);
    QCOMPARE(asString(*m_pick->row, "code"), QStringLiteral("KIOSK"));
}

void TestAccTablePickerDialog::suggestSearchGivesTheServiceObjects()
{
    // The objects are uneven on purpose: an id as text, a null unit, whole numbers written with a
    // decimal point and missing fields. Any tidying on the way would change them.
    const AccJson items = AccJson::parse(R"([
        {"id": "5", "sku": "B-2", "name": "Bread", "unit": null, "extra": [1, 2.0]},
        {"id": 6, "price": 7.0},
        {"id": 7, "name_ar": "خبز"}])");
    // The outer spaces of " a b " are dropped and the inner one becomes "+". The bare 3 stands
    // between two objects, so leaving it out must not disturb the order of the rest.
    m_standin->scriptJson("GET", suggestTarget("a+b"), {{"items", AccJson::array({items[0], 3, items[1], items[2]})}});
    const AccPickerRows rows = accRunTask(accItemSearch(*m_api)(QStringLiteral(" a b ")));
    QCOMPARE(m_standin->last().target, suggestTarget("a+b"));
    // In the service's order, exactly as sent (a non-object entry left out).
    QCOMPARE(rows.size(), 3);
    // Compares the written form because plain equality would treat 7.0 and 7 as the same number.
    for (int i = 0; i < rows.size(); ++i)
        QCOMPARE(AccJson(rows.at(i)).dump(), items[i].dump());
}

void TestAccTablePickerDialog::suggestSearchPassesFailuresOn()
{
    // The search function lets the exception through; turning it into an error line is the
    // picker's part.
    m_standin->script("GET", suggestTarget("x"), AccStandinReply::json(422, {{"message", "Too short"}}));
    try {
        accRunTask(accItemSearch(*m_api)(QStringLiteral("x")));
        // Reached only if the search returned normally.
        QFAIL("the failure must reach the caller");
    } catch (const AccApiException &error) {
        QCOMPARE(error.statusCode(), 422);
        QCOMPARE(error.message(), QStringLiteral("Too short"));
    }
}

void TestAccTablePickerDialog::countLineCountsTheRowsShown_data()
{
    // The locale travels as an int and is cast back to its enum value in the test.
    QTest::addColumn<int>("locale");
    QTest::addColumn<QString>("count");
    QTest::newRow("en") << int(AccLocale::en) << QStringLiteral("3 items");
    QTest::newRow("ar") << int(AccLocale::ar) << QStringLiteral("3 مواد");
}

void TestAccTablePickerDialog::countLineCountsTheRowsShown()
{
    QFETCH(int, locale);
    QFETCH(QString, count);
    // Set before the dialog opens, so the count line is worded in this language from the start.
    AccLocaleController::instance()->setLocale(static_cast<AccLocale::Value>(locale));
    AccTablePickerView *picker = openItemPicker(QString());
    QVERIFY(picker);
    QCOMPARE(picker->table()->rowCount(), 3);
    QCOMPARE(picker->countLine()->text(), count);
    QCOMPARE(picker->countLine()->style().size, 9.0);
    // Showing the held rows for an empty field costs no request.
    QCOMPARE(m_standin->count(), 0);
}

void TestAccTablePickerDialog::pictures_data()
{
    QTest::addColumn<int>("locale");
    QTest::addColumn<QString>("picker"); // items, itemsError, warehouses
    QTest::addColumn<QSize>("window");
    // Two locales, two window sizes and three pickers give twelve rows. The tag later names the
    // picture file, so it has to differ for each row; 1280 is at least 900 and counts as wide, 520
    // as narrow.
    for (const AccLocale locale : {AccLocale::ar, AccLocale::en})
        for (const auto &[width, height] : {std::pair{1280, 800}, std::pair{520, 760}})
            for (const char *picker : {"items", "itemsError", "warehouses"}) {
                const QString tag = QStringLiteral("%1_%2_%3").arg(QLatin1String(picker), locale.code(),
                                                                      width >= 900 ? QStringLiteral("wide")
                                                                                   : QStringLiteral("narrow"));
                QTest::newRow(qPrintable(tag)) << int(locale.index()) << QString::fromLatin1(picker)
                                               << QSize(width, height);
            }
}

void TestAccTablePickerDialog::pictures()
{
    ACC_PICTURES_ONLY();
    QFETCH(int, locale);
    QFETCH(QString, picker);
    QFETCH(QSize, window);
    const AccLocale language(static_cast<AccLocale::Value>(locale));
    AccLocaleController::instance()->setLocale(language);
    // The window gets its size before the dialog opens over it. Both heights lead to the same
    // limit in the panel check below: 760 * 0.88 gives 668, which is above 400, so the panel must
    // reach 400 less 2, that is 398.
    m_window->resize(window);
    QCoreApplication::processEvents();
    const bool ar = language == AccLocale::ar;

    AccTablePickerView *view = nullptr;
    if (picker == QLatin1String("warehouses")) {
        // These rows come from the demo service through the model and back to JSON, not from the
        // fixed list the other tests use.
        const QList<AccWarehouse> rows = accRunTask(m_api->listWarehouses());
        AccPickerRows objects;
        for (const AccWarehouse &row : rows)
            objects.append(row.toJson());
        start(showAccPurchaseWarehousePickerDialog(m_window.get(), objects, QString()));
        view = shownPicker();
    } else {
        // What the demo has on hand in the form's warehouse.
        view = openItemPicker(QString(), {{1, 48.5}, {2, -2.25}, {5, 0}, {6, 1250}});
        QVERIFY(view);
        if (picker == QLatin1String("itemsError")) {
            // The percent-encoded UTF-8 form of the word typed further down. The two must stay in
            // step, or the scripted failure is not the one that answers.
            const QByteArray query = ar ? QByteArray("%D8%B4%D8%A7%D9%8A") : QByteArray("tea");
            // Long enough to need its two lines on a narrow window.
            const char *message =
                ar ? "خدمة البحث عن المواد غير متاحة حاليًا بسبب تحديث الخادم، يرجى المحاولة بعد بضع دقائق أو كتابة رمز المادة مباشرة في الحقل"
                   : "The item search is not available right now because the service is being updated; please try "
                     "again in a few minutes or type the SKU straight into the field";
            m_standin->script("GET", suggestTarget(query), AccStandinReply::json(503, {{"message", message}}));
        }
        const QString typed = picker == QLatin1String("itemsError") ? (ar ? QStringLiteral("شاي") : QStringLiteral("tea"))
                                                                   : (ar ? QStringLiteral("ر") : QStringLiteral("r"));
        accTypeText(view->searchField(), typed);
        // The count keeps the wait from ending during the pause, before any search has started.
        QVERIFY(accWaitUntil([&] { return m_standin->count() >= 1 && !view->isSearching(); }));
        QVERIFY(settle());
    }
    QVERIFY(view);
    AccDialogShell *shell = shownShell();
    QVERIFY(QTest::qWaitForWindowExposed(shell));
    QCoreApplication::processEvents();
    QCOMPARE(shell->layoutDirection(), language.textDirection());
    // The panel keeps its height whatever the rows (its maximum, or what the window leaves).
    QVERIFY(shell->panel()->height() >= qMin(400, int(window.height() * 0.88)) - 2);
    // Makes sure the picture shows its case: an error with an empty table, or enough rows to be
    // worth looking at.
    if (picker == QLatin1String("itemsError")) {
        QVERIFY(view->errorLine()->isVisible());
        QCOMPARE(view->table()->rowCount(), 0);
    } else {
        QVERIFY(view->table()->rowCount() >= 3);
    }
    // The dialog draws the window under its dimming: its picture is the whole window.
    const QImage image = shell->grab().toImage();
    QVERIFY(!image.isNull());
    // The data tag keeps the twelve pictures apart.
    const QString name = QStringLiteral("/table_picker_%1.png").arg(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(image.save(accTestOutputFolder() + name));
}

// The moc include that follows is needed because the class with Q_OBJECT is declared in this
// source file and not in a header.
QTEST_MAIN(TestAccTablePickerDialog)
#include "tst_acc_table_picker_dialog.moc"
