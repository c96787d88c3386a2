/*
 * Runs the suppliers page in a test window against a demo service, acts on it through typing,
 * clicks and table signals, and checks the cells, the snack bar and the requests the service
 * recorded. open() builds the bench, waits for the first load and forgets its requests, so a test
 * counts from zero. init() answers questions in place of the dialog, logging them in m_asked and
 * returning m_answer. cleanup() closes what is open and drops the bench before the next test.
 * Since saving, deleting and reloading run on after a click, tests wait for the bench to settle
 * before they count requests.
 */
#include "screens/modules/suppliers/acc_suppliers_page.h"

#include "l10n/acc_locale_controller.h"
#include "screens/acc_page_context.h"
#include "screens/acc_page_factory.h"
#include "screens/modules/suppliers/acc_supplier_form_dialog.h"
#include "support/acc_page_bench.h"
#include "support/acc_pixels.h"
#include "support/acc_scripted_file_dialogs.h"
#include "support/acc_settle.h"
#include "support/acc_standin.h"
#include "support/acc_table_clicks.h"
#include "support/acc_test_runner.h"
#include "support/acc_typing.h"
#include "theme/acc_icons.h"
#include "widgets/acc_elided_label.h"
#include "theme/acc_theme.h"
#include "utils/acc_number_format.h"
#include "widgets/acc_confirm.h"
#include "widgets/acc_dialog_actions.h"
#include "widgets/acc_dialog_shell.h"
#include "widgets/acc_excel_button.h"
#include "widgets/acc_page_layout.h"
#include "widgets/acc_page_toolbar.h"
#include "widgets/acc_program_look.h"
#include "widgets/acc_question_dialog.h"
#include "widgets/acc_record_count.h"
#include "widgets/acc_snack_bar.h"
#include "widgets/acc_switch.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

constexpr const char *kSuppliers = "/api/v1/accounting/suppliers";
const QString kDash = QStringLiteral("\u2014");

// Demo suppliers by id: 1 S-001 (owed 1,250,000, not deletable, a reason),
// 2 S-002 Erbil Fresh Produce (pay on purchase, not deletable), 3 S-003 (−250,000,
// deletable), 4 code 1001 (no balance, deletable), 5 AB1 Al Noor Trading (not
// deletable, no reason).
const QString kTigris = QStringLiteral("مخازن دجلة للحوم");

// Gives each recorded request as "VERB /path?query", in the recorded order. Bodies are left out,
// so tests that care about them read requests() directly.
QList<QByteArray> targets(const AccStandin &standin)
{
    QList<QByteArray> list;
    for (const AccRecordedRequest &request : standin.requests())
        list << request.verb + ' ' + request.target;
    return list;
}

} // namespace

// The suppliers page against the demo service: its cells, the search and the
// mark, adding and editing through the form, refused and failed saves,
// deleting, the spreadsheet actions, and its pictures.
class TestAccSuppliersPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Applied to the application once, before any page exists, so all tests see the same look.
    void initTestCase() { accApplyProgramLook(qApp); }
    void init();
    void cleanup();
    void cells();
    void search_data();
    void search();
    void markFollowsTheSupplier();
    void addSendsTheFields();
    void editSendsTheFields_data();
    void editSendsTheFields();
    void refusedSave_data();
    void refusedSave();
    void blockedDelete_data();
    void blockedDelete();
    void deleting_data();
    void deleting();
    void doubleClickOnTheQuestionStaysThere();
    void spreadsheetButtons();
    void importReloads();
    void registeredForItsKey();
    void pictures_data();
    void pictures();

private:
    void open(QSize window = {1280, 800});
    int rowOf(const QString &name) const;
    QStringList shownNames() const;
    AccSupplierFormDialog *form() const;
    QPushButton *saveButton() const;
    QString snackText() const;
    // Saves the open form and waits until its request and what follows ended.
    void saveForm();

    // Set by open() or by a test itself, and dropped in cleanup(). m_page is a plain pointer to
    // the page hosted there and must not be used once the bench is gone.
    std::unique_ptr<AccPageBench> m_bench;
    AccSuppliersPage *m_page = nullptr;
    QList<AccQuestion> m_asked;
    // The index of the button to choose, or no value for a question dismissed without a choice.
    std::optional<int> m_answer;
};

void TestAccSuppliersPage::init()
{
    AccLocaleController::instance()->setLocale(AccLocale::en);
    m_asked.clear();
    // The delete question offers Cancel and Delete in that order, so 1 confirms unless a test sets
    // something else.
    m_answer = 1;
    // The answer is read when the question is asked, so a test may change m_answer after init().
    // The function refers to this object, which is why cleanup() takes it away again.
    AccQuestionSeam::setAnswerer([this](const AccQuestion &question) {
        m_asked << question;
        return m_answer;
    });
}

void TestAccSuppliersPage::cleanup()
{
    // A test may end before it made a bench, and then there is nothing to close.
    if (m_bench) {
        // Some tests end with a form still open, such as the one that finishes on a real double
        // click. Rejecting it closes it without saving.
        for (AccDialogShell *dialog : m_bench->window()->findChildren<AccDialogShell *>())
            dialog->reject();
        // Requests still under way must end while the page that handles their replies exists.
        QVERIFY(m_bench->settle());
        QCoreApplication::processEvents();
    }
    m_page = nullptr;
    m_bench.reset();
    AccQuestionSeam::setAnswerer({});
    // pictures() switches to Arabic; the reset keeps that from reaching a later test.
    AccLocaleController::instance()->setLocale(AccLocale::en);
}

void TestAccSuppliersPage::open(QSize window)
{
    // The demo option gives the service the five suppliers described above; the page loads them
    // through repositories built on the bench's connection.
    m_bench = std::make_unique<AccPageBench>(AccServiceBenchOptions{.demo = true}, window);
    m_page = m_bench->host(new AccSuppliersPage(AccRepositories::load(m_bench->api())));
    // Two waits are needed: the first for the traffic to end, the second for the page to have
    // finished its loading state.
    QVERIFY(m_bench->settle());
    QTRY_VERIFY(!m_page->isLoading());
    // Drops the requests of the first load, so that a later count of 0 means the action under test
    // asked the service for nothing.
    m_bench->standin().clearRequests();
}

// Looks among the rows shown now, so the result is only good until the next search or reload. It
// gives -1 for a supplier that is not shown, which deleting() uses as proof that the row is gone.
int TestAccSuppliersPage::rowOf(const QString &name) const
{
    for (int row = 0; row < m_page->table()->rowCount(); ++row) {
        if (m_page->table()->rowData<AccSupplier>(row)->name() == name)
            return row;
    }
    return -1;
}

QStringList TestAccSuppliersPage::shownNames() const
{
    QStringList names;
    for (int row = 0; row < m_page->table()->rowCount(); ++row)
        names << m_page->table()->rowData<AccSupplier>(row)->name().value_or(QString());
    return names;
}

// Returns the form inside the first visible dialog, or null. Hidden dialogs are passed over
// because a closed one may still be a child of the window, and saveForm() relies on null to see
// that the form has closed.
AccSupplierFormDialog *TestAccSuppliersPage::form() const
{
    for (AccDialogShell *dialog : m_bench->window()->findChildren<AccDialogShell *>()) {
        if (dialog->isVisible())
            return dialog->findChild<AccSupplierFormDialog *>();
    }
    return nullptr;
}

// Picks the first visible dialog just as form() does, so both speak of the same one.
QPushButton *TestAccSuppliersPage::saveButton() const
{
    for (AccDialogShell *dialog : m_bench->window()->findChildren<AccDialogShell *>()) {
        if (dialog->isVisible())
            return qobject_cast<AccDialogActions *>(dialog->actions())->confirmButton();
    }
    return nullptr;
}

QString TestAccSuppliersPage::snackText() const
{
    const AccSnackBar *bar = AccSnackBar::current(m_page);
    // No snack bar reads as an empty text, so tests can wait for a message with isEmpty().
    return bar ? bar->text() : QString();
}

void TestAccSuppliersPage::saveForm()
{
    QVERIFY(saveButton());
    QVERIFY(saveButton()->isEnabled());
    // Taken before the click, since the comparison below needs to notice the very first request of
    // the save.
    const int before = m_bench->standin().count();
    QTest::mouseClick(saveButton(), Qt::LeftButton);
    QVERIFY(accWaitUntil([this] { return !form(); }));
    // The save reaches the service (or fails without it), then what follows.
    QVERIFY(accWaitUntil([this, before] {
        // A stopped service records no request, so with a lost connection the snack bar is the
        // only sign that the save has ended.
        return m_bench->standin().count() > before || AccSnackBar::current(m_page) != nullptr;
    }));
    // A successful save is followed by a reload. Without this wait a test could count one request
    // where two are due.
    QVERIFY(m_bench->settle());
    QTRY_VERIFY(!m_page->isLoading());
}

void TestAccSuppliersPage::cells()
{
    open();
    AccDataTable *table = m_page->table();
    QCOMPARE(table->rowCount(), 5);
    QCOMPARE(m_page->frame()->toolbar()->recordCount()->count(), 5);
    QCOMPARE(table->emptyText(), QStringLiteral("No suppliers"));
    // The order checked here also fixes the column numbers used below: 1 code, 4 pay on purchase,
    // 5 balance, 6 actions.
    QStringList headers;
    for (int column = 0; column < table->columnCount(); ++column)
        headers << table->headerText(column);
    QCOMPARE(headers, (QStringList{"#", "Code", "Supplier name", "Phone", "Pay on purchase", "Balance", "Actions"}));

    const int tigris = rowOf(kTigris);
    // Below zero: the supplier owes; green, with the minus sign and the dinar.
    const AccTableCell negative = table->cellAt(tigris, 5);
    QCOMPARE(negative.text, accLtrIsolated(QString(accMinusSign) + QStringLiteral("250,000 د.ع")));
    QCOMPARE(negative.color, QRgb(0xFF10B981));
    // This supplier has a balance of 1,250,000, above zero, and is therefore red.
    QCOMPARE(table->cellAt(rowOf(QStringLiteral("شركة الرافدين للمواد الغذائية")), 5).color, QRgb(0xFFDC2626));
    // No balance: a dash in the text colour; a numeric code written out.
    const int dairy = rowOf(QStringLiteral("ألبان كركوك"));
    QCOMPARE(table->cellAt(dairy, 5).text, kDash);
    QCOMPARE(table->cellAt(dairy, 5).color, AccColors::text);
    QCOMPARE(table->cellAt(dairy, 1).text, QStringLiteral("1001"));
    QCOMPARE(table->cellAt(dairy, 1).color, AccColors::primary);
    // Pay on purchase: a green pill with its icon; else a grey dash.
    const AccTableCell pill = table->cellAt(rowOf(QStringLiteral("Erbil Fresh Produce")), 4);
    QCOMPARE(pill.kind, AccCellKind::pill);
    QCOMPARE(pill.text, QStringLiteral("Pay on purchase"));
    QCOMPARE(pill.glyph, AccIcons::payments);
    QCOMPARE(table->cellAt(tigris, 4).text, kDash);
    QCOMPARE(table->cellAt(tigris, 4).color, AccColors::mutedText);
    // The first column counts the shown rows from 1 and has nothing to do with the supplier's id.
    QCOMPARE(table->cellAt(tigris, 0).text, QString::number(tigris + 1));
    // The delete button: red for a deletable supplier, grey with the reason
    // (or the page's text) for one that is not.
    const auto deleteAction = [table](int row) { return table->cellAt(row, 6).actions.at(1); };
    // In the actions cell, index 0 is edit and index 1 is delete.
    QCOMPARE(deleteAction(tigris).color, AccColors::error);
    QCOMPARE(deleteAction(tigris).tooltip, QStringLiteral("Delete"));
    const AccTableAction blocked = deleteAction(rowOf(QStringLiteral("شركة الرافدين للمواد الغذائية")));
    QCOMPARE(blocked.tooltip, QStringLiteral("للمورد فواتير مسجلة"));
    QCOMPARE(blocked.color, AccColors::withOpacity(AccColors::mutedText, 0.45));
    // The button only looks disabled. It must keep taking clicks, because a click is what shows
    // the reason, as blockedDelete() checks.
    QVERIFY(blocked.enabled);
    QCOMPARE(deleteAction(rowOf(QStringLiteral("Al Noor Trading"))).tooltip, QStringLiteral("Cannot delete supplier"));
    QCOMPARE(table->cellAt(tigris, 6).actions.at(0).tooltip, QStringLiteral("Edit supplier"));
}

void TestAccSuppliersPage::search_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("names");

    QTest::newRow("blanks around, other case") << " NOOR " << QStringList{"Al Noor Trading"};
    // One supplier matches by its address and the other by its code 1001, which the service sends
    // as a number.
    QTest::newRow("part of a numeric code, and of an address")
        << "100" << QStringList{"Erbil Fresh Produce", "ألبان كركوك"};
    QTest::newRow("phone") << "0780" << QStringList{kTigris};
    QTest::newRow("Arabic address") << "الموصل" << QStringList{kTigris};
    // Matches S-001, S-002 and S-003 but neither 1001 nor AB1. The names are compared in the order
    // shown, so this row checks the order too.
    QTest::newRow("code in lower case") << "s-00" << QStringList{"شركة الرافدين للمواد الغذائية", "Erbil Fresh Produce", kTigris};
    QTest::newRow("nothing") << "zzz" << QStringList{};
}

void TestAccSuppliersPage::search()
{
    QFETCH(QString, text);
    QFETCH(QStringList, names);
    open();
    accTypeText(m_page->frame()->searchField(), text);
    // At each keystroke, without a pause and without asking the service.
    QCOMPARE(shownNames(), names);
    // The count in the toolbar follows the shown rows, not the loaded ones.
    QCOMPARE(m_page->frame()->toolbar()->recordCount()->count(), names.size());
    // open() emptied the record, so 0 proves that the filtering is done on the loaded suppliers.
    QCOMPARE(m_bench->standin().count(), 0);
    // Clearing the field must bring all five back without a reload.
    m_page->frame()->searchField()->clear();
    QCOMPARE(m_page->table()->rowCount(), 5);
}

void TestAccSuppliersPage::markFollowsTheSupplier()
{
    open();
    AccDataTable *table = m_page->table();
    const auto click = [table](int row) {
        // Column 2 is the name, which keeps the click away from the buttons in the actions column.
        const QRect cell = table->visualRect(table->model()->index(row, 2));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    };
    // A single click counts once the double-click interval has passed.
    click(rowOf(QStringLiteral("ألبان كركوك")));
    QTRY_COMPARE(m_page->selectedId(), QStringLiteral("4"));
    // A search that keeps it shows it marked at its new row.
    accTypeText(m_page->frame()->searchField(), QStringLiteral("100"));
    // "100" shows Erbil Fresh Produce at row 0 and the marked supplier at row 1.
    QCOMPARE(table->selectedRows(), (QSet<int>{1}));
    QCOMPARE(m_page->selectedId(), QStringLiteral("4"));
    // A click on the marked row clears the mark; another marks again.
    click(1);
    QTRY_COMPARE(m_page->selectedId(), QString());
    // The wait above has let the previous click take effect, so this one is a new single click and
    // not the second half of a double click.
    click(1);
    QTRY_COMPARE(m_page->selectedId(), QStringLiteral("4"));
    // A search that hides it clears the mark, for good.
    m_page->frame()->searchField()->clear();
    accTypeText(m_page->frame()->searchField(), QStringLiteral("noor"));
    // Checked at once, without waiting: the mark goes with the keystroke that hides the row.
    QCOMPARE(m_page->selectedId(), QString());
    m_page->frame()->searchField()->clear();
    // Supplier 4 is shown again by now, yet stays unmarked, because the mark was dropped and not
    // merely hidden.
    QCOMPARE(m_page->selectedId(), QString());
    QVERIFY(table->selectedRows().isEmpty());
}

void TestAccSuppliersPage::addSendsTheFields()
{
    open();
    QTest::mouseClick(m_page->frame()->toolbar()->addButton(), Qt::LeftButton);
    // The form does not have to be open when the click returns, so the test waits for it before
    // touching its fields.
    QVERIFY(accWaitUntil([this] { return form(); }));
    AccSupplierFormDialog *dialog = form();
    // The loaded codes are taken, in any case.
    accTypeText(dialog->codeField(), QStringLiteral("s-003 "));
    // "s-003 " differs from the loaded S-003 in case and by a blank, and is still reported as
    // taken.
    QVERIFY(dialog->duplicateLine()->isVisible());
    // Emptied first, or BF-1 would be typed behind the taken code.
    dialog->codeField()->clear();
    // The outer blanks are typed on purpose; the body checked below carries the name without them.
    accTypeText(dialog->nameField(), QStringLiteral(" Basra Fish "));
    accTypeText(dialog->codeField(), QStringLiteral("BF-1"));
    accTypeText(dialog->addressField(), QStringLiteral("Basra"));
    dialog->payOnPurchaseRow()->setChecked(true);
    saveForm();
    // The POST and the reload that follows it, and nothing else.
    QCOMPARE(m_bench->standin().count(), 2);
    const AccRecordedRequest &post = m_bench->standin().requests().at(0);
    QCOMPARE(post.verb + ' ' + post.target, QByteArray("POST /api/v1/accounting/suppliers"));
    // No phone was typed, so the body has no phone key. The text is compared whole, including the
    // order of the keys.
    QCOMPARE(post.body, QByteArray(R"({"name":"Basra Fish","code":"BF-1","address":"Basra","pay_on_purchase":true,)"
                                   R"("currency_code":"IQD"})"));
    QCOMPARE(targets(m_bench->standin()).last(), QByteArray("GET /api/v1/accounting/suppliers?with_balance=1"));
    // The demo service keeps the new supplier, so the reload returns six rows.
    QCOMPARE(m_page->table()->rowCount(), 6);
    QVERIFY(rowOf(QStringLiteral("Basra Fish")) >= 0);
}

void TestAccSuppliersPage::editSendsTheFields_data()
{
    // Both ways of opening the form must lead to the same fields and the same request, so they
    // share one test.
    QTest::addColumn<bool>("byDoubleClick");
    QTest::newRow("edit button") << false;
    QTest::newRow("double click") << true;
}

void TestAccSuppliersPage::editSendsTheFields()
{
    QFETCH(bool, byDoubleClick);
    open();
    AccDataTable *table = m_page->table();
    const int tigris = rowOf(kTigris);
    if (byDoubleClick) {
        // As a mouse makes it: both presses on the row.
        const QPoint at = table->visualRect(table->model()->index(tigris, 2)).center();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, at);
    } else {
        // Emits the table's signal instead of clicking the painted button, so this checks what the
        // page does with the action and not where the button lies.
        Q_EMIT table->actionTriggered(tigris, QStringLiteral("edit"));
    }
    QVERIFY(accWaitUntil([this] { return form(); }));
    AccSupplierFormDialog *dialog = form();
    // Its own code is no duplicate.
    QCOMPARE(dialog->codeField()->text(), QStringLiteral("S-003"));
    // S-003 is among the loaded codes, but the supplier being edited is left out of the
    // comparison.
    QVERIFY(!dialog->duplicateLine()->isVisible());
    dialog->phoneField()->clear();
    saveForm();
    // Opening the form asks the service for nothing; the two requests are the PUT and the reload.
    QCOMPARE(m_bench->standin().count(), 2);
    const AccRecordedRequest &put = m_bench->standin().requests().at(0);
    QCOMPARE(put.verb + ' ' + put.target, QByteArray("PUT /api/v1/accounting/suppliers/3"));
    // A cleared phone is left out; no currency for a change.
    QCOMPARE(put.body, (R"({"name":")" + kTigris + R"(","code":"S-003","address":"الموصل","pay_on_purchase":false})")
                           .toUtf8());
    QCOMPARE(targets(m_bench->standin()).last(), QByteArray("GET /api/v1/accounting/suppliers?with_balance=1"));
}

void TestAccSuppliersPage::refusedSave_data()
{
    QTest::addColumn<QString>("message"); // the service's; "lost": the service is gone
    QTest::addColumn<QString>("shown");

    QTest::newRow("mentions the code") << "The code has already been taken."
                                       << "Another supplier already uses this code";
    QTest::newRow("Arabic supplier code") << "رمز المورد مستخدم" << "Another supplier already uses this code";
    QTest::newRow("another refusal") << "The name is too long." << "The name is too long.";
    // An empty expected text stands for a message whose wording is not fixed here, only that there
    // is one and that it does not speak of a duplicate code.
    QTest::newRow("lost connection") << "lost" << "";
}

void TestAccSuppliersPage::refusedSave()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    open();
    // The service stops only after open() has loaded the list. The form still opens, since it is
    // filled from the row already loaded.
    if (message == u"lost")
        m_bench->standin().stop();
    else
        m_bench->standin().script("PUT", "/api/v1/accounting/suppliers/4",
                                  AccStandinReply::message(422, message));
    Q_EMIT m_page->table()->actionTriggered(rowOf(QStringLiteral("ألبان كركوك")), QStringLiteral("edit"));
    QVERIFY(accWaitUntil([this] { return form(); }));
    // Saved without changes: what matters here is the reply to the PUT for supplier 4, not the
    // body sent.
    saveForm();
    if (shown.isEmpty()) {
        // Not the service's answer: the short text of the failure, not nothing.
        QVERIFY(!snackText().isEmpty());
        QVERIFY(snackText() != QStringLiteral("Another supplier already uses this code"));
        // The stopped service recorded nothing, which confirms that the failure came from the
        // connection and not from an answer.
        QCOMPARE(m_bench->standin().count(), 0);
    } else {
        QCOMPARE(snackText(), shown);
        // Not reloaded.
        QCOMPARE(targets(m_bench->standin()), (QList<QByteArray>{"PUT /api/v1/accounting/suppliers/4"}));
    }
    // A failed save leaves the loaded rows in place.
    QCOMPARE(m_page->table()->rowCount(), 5);
}

void TestAccSuppliersPage::blockedDelete_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");
    QTest::newRow("with the service's reason") << "شركة الرافدين للمواد الغذائية" << "للمورد فواتير مسجلة";
    QTest::newRow("without a reason") << "Al Noor Trading" << "Cannot delete supplier";
}

void TestAccSuppliersPage::blockedDelete()
{
    QFETCH(QString, name);
    QFETCH(QString, shown);
    open();
    Q_EMIT m_page->table()->actionTriggered(rowOf(name), QStringLiteral("delete"));
    QCOMPARE(snackText(), shown);
    // The reason is shown instead of the question, so the user is not asked to confirm something
    // that cannot happen.
    QVERIFY(m_asked.isEmpty());
    // Gives a request sent by mistake the time to arrive; only then does a count of 0 mean
    // something.
    QVERIFY(m_bench->settle());
    QCOMPARE(m_bench->standin().count(), 0);
}

void TestAccSuppliersPage::deleting_data()
{
    // A variant can be null, which keeps a dismissed question apart from the index 0 of Cancel.
    QTest::addColumn<QVariant>("answer"); // the chosen button, null: dismissed
    QTest::addColumn<bool>("reachable");
    QTest::addColumn<QString>("shown");

    QTest::newRow("confirmed") << QVariant(1) << true << "Supplier deleted";
    QTest::newRow("cancelled") << QVariant(0) << true << "";
    QTest::newRow("dismissed") << QVariant() << true << "";
    QTest::newRow("lost connection") << QVariant(1) << false << "";
}

void TestAccSuppliersPage::deleting()
{
    QFETCH(QVariant, answer);
    QFETCH(bool, reachable);
    QFETCH(QString, shown);
    open();
    m_answer = answer.isNull() ? std::nullopt : std::optional<int>(answer.toInt());
    // Marks supplier 1 while supplier 3 is the one deleted, so the checks at the end can tell
    // whether the mark goes or stays independently of the deleted row.
    m_page->setSelectedId(QStringLiteral("1"));
    // Stopped after loading, so the question still appears and only the DELETE itself fails.
    if (!reachable)
        m_bench->standin().stop();
    Q_EMIT m_page->table()->actionTriggered(rowOf(kTigris), QStringLiteral("delete"));
    QVERIFY(accWaitUntil([this] { return !m_asked.isEmpty(); }));
    const AccQuestion &question = m_asked.constFirst();
    QCOMPARE(question.title, QStringLiteral("Delete"));
    QCOMPARE(question.text, QStringLiteral("Delete this supplier?\n") + kTigris);
    QCOMPARE(question.choices, (QStringList{"Cancel", "Delete"}));
    QVERIFY(question.destructive);
    if (answer == QVariant(1)) {
        // Deleted, or failed: either way its text ends it.
        QVERIFY(accWaitUntil([this] { return !snackText().isEmpty(); }));
    } else {
        // Neither a request nor a message is expected, so there is nothing to wait for; this only
        // lets pending events run before the checks.
        QCoreApplication::processEvents();
    }
    QVERIFY(m_bench->settle());
    QTRY_VERIFY(!m_page->isLoading());
    // Whatever the outcome, the supplier must no longer be listed as being deleted.
    QVERIFY(m_page->deletingIds().isEmpty());
    if (answer != QVariant(1)) {
        // A question answered with Cancel or dismissed sends nothing and leaves the mark alone.
        QCOMPARE(m_bench->standin().count(), 0);
        QCOMPARE(m_page->selectedId(), QStringLiteral("1"));
        return;
    }
    if (!reachable) {
        QVERIFY(!snackText().isEmpty());
        QCOMPARE(m_page->table()->rowCount(), 5);
        QCOMPARE(m_page->selectedId(), QStringLiteral("1"));
        // After a failure the delete button has to work again, so that the user can retry.
        QVERIFY(m_page->table()->cellAt(rowOf(kTigris), 6).actions.at(1).enabled);
        return;
    }
    QCOMPARE(snackText(), shown);
    QCOMPARE(targets(m_bench->standin()), (QList<QByteArray>{"DELETE /api/v1/accounting/suppliers/3",
                                                              "GET /api/v1/accounting/suppliers?with_balance=1"}));
    // The mark is cleared, whichever supplier had it.
    QCOMPARE(m_page->selectedId(), QString());
    QCOMPARE(rowOf(kTigris), -1);
}

// A double click on the question's Delete: the first click answers it, and
// the second, landing on the table behind, is no double click on a row (it
// opened another supplier for editing).
void TestAccSuppliersPage::doubleClickOnTheQuestionStaysThere()
{
    open();
    // Takes away the answerer set by init(), so a dialog with buttons to click is shown.
    AccQuestionSeam::setAnswerer({}); // the real question
    AccDataTable *table = m_page->table();
    const int row = rowOf(kTigris);
    Q_EMIT table->actionTriggered(row, QStringLiteral("delete"));
    AccQuestionDialog *question = nullptr;
    QVERIFY(accWaitUntil([&] {
        const QList<AccQuestionDialog *> shown = m_bench->window()->findChildren<AccQuestionDialog *>();
        // Found is not enough: the dialog must also be visible before its buttons are clicked.
        // Until then the pointer stays null and the wait goes on.
        question = shown.isEmpty() || !shown.constLast()->isVisible() ? nullptr : shown.constLast();
        return question != nullptr;
    }));
    // The last button is Delete, following the order Cancel, Delete.
    QPushButton *confirm = question->buttons().constLast();
    QTest::mouseClick(confirm, Qt::LeftButton);
    // The second press of the double click lands on another row behind.
    const int behind = rowOf(QStringLiteral("Al Noor Trading"));
    QVERIFY(behind >= 0);
    // Attached before the press, so a double tap is counted whether it comes at once or later.
    QSignalSpy doubleTaps(table, &AccDataTable::rowDoubleTapped);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {},
                       table->visualRect(table->model()->index(behind, 1)).center());
    QTest::mouseRelease(table->viewport(), Qt::LeftButton, {},
                        table->visualRect(table->model()->index(behind, 1)).center());
    QVERIFY(accWaitUntil([this] { return snackText() == QStringLiteral("Supplier deleted"); }));
    // A tap waits out the double-click interval: none is left to come, and
    // nothing it would open is on its way.
    QTRY_VERIFY(!table->tapPending());
    // Together with the wait for the tap above, this makes the absence of a form below final and
    // not merely early.
    QVERIFY(m_bench->idle());
    QCOMPARE(doubleTaps.count(), 0);
    QVERIFY(!form());
    // The double click must not have sent a second DELETE either.
    QCOMPARE(targets(m_bench->standin()).count("DELETE /api/v1/accounting/suppliers/3"), 1);

    // A real double click on a row still opens it.
    const int noor = rowOf(QStringLiteral("Al Noor Trading"));
    // The row was looked up afresh for this click, because the deletion and the reload may have
    // moved it. The check shows that double clicks are not blocked for good.
    accDoubleClickTableRow(table, noor);
    QVERIFY(accWaitUntil([this] { return form() != nullptr; }));
}

void TestAccSuppliersPage::spreadsheetButtons()
{
    // open() is not used here: it waits until loading has ended, and this test needs to see the
    // page while the reply is still held back.
    m_bench = std::make_unique<AccPageBench>(AccServiceBenchOptions{.demo = true});
    AccStandinReply held = AccStandinReply::json(200, {{"suppliers", AccJson::array()}}).heldBack();
    // Scripted before the page is made, so that its very first list request gets the held reply.
    m_bench->standin().script("GET", kSuppliers, held);
    m_page = m_bench->host(new AccSuppliersPage(AccRepositories::load(m_bench->api())));
    // While the list loads, none of the three.
    QVERIFY(accWaitUntil([this] { return m_bench->standin().heldCount() == 1; }));
    // The held reply keeps the page loading for as long as these checks take, so they do not
    // depend on timing.
    QVERIFY(!m_page->templateButton()->isEnabled());
    QVERIFY(!m_page->importButton()->isEnabled());
    QVERIFY(!m_page->exportButton()->isEnabled());
    // An empty list: no export; the template and an import still.
    m_bench->standin().releaseHeld();
    // The released reply carries an empty array: the load succeeds with no rows, which is a
    // different state from still loading.
    QTRY_VERIFY(!m_page->isLoading());
    QCOMPARE(m_page->table()->rowCount(), 0);
    QVERIFY(m_page->templateButton()->isEnabled());
    QVERIFY(m_page->importButton()->isEnabled());
    QVERIFY(!m_page->exportButton()->isEnabled());
    // Rows again: the export too, whatever the search shows.
    m_bench->standin().clearScripts();
    // With the scripts cleared, the demo service answers with its own suppliers again.
    m_page->reload();
    QTRY_VERIFY(m_page->exportButton()->isEnabled());
    // No supplier matches "zzz", so the table is empty while the list is not. Export depends on
    // the loaded suppliers.
    accTypeText(m_page->frame()->searchField(), QStringLiteral("zzz"));
    QVERIFY(m_page->exportButton()->isEnabled());

    QTemporaryDir dir;
    AccScriptedFileDialogs dialogs;
    // The answers are queued for the clicks below: "out" for the export, "blank" for the template.
    // Both lack an extension, and the files are later looked for with .xlsx added.
    dialogs.answerSave(dir.filePath(QStringLiteral("out")));
    dialogs.answerSave(dir.filePath(QStringLiteral("blank")));
    QTest::mouseClick(m_page->exportButton(), Qt::LeftButton);
    // Checked right after the click: the button shows that it is busy while the export runs on.
    QVERIFY(m_page->exportButton()->isBusy());
    // The export must be finished before the template is asked for, so that each takes its own
    // answer from the queue.
    QTRY_VERIFY(!m_page->exportButton()->isBusy());
    QTest::mouseClick(m_page->templateButton(), Qt::LeftButton);
    QTRY_VERIFY(!m_page->templateButton()->isBusy());
    QCOMPARE(dialogs.saveRequests().size(), 2);
    // Only the beginning of the name is compared, since the rest is not fixed as it is for the
    // template.
    QVERIFY(dialogs.saveRequests().at(0).suggestedName.startsWith(QStringLiteral("suppliers-")));
    QCOMPARE(dialogs.saveRequests().at(1).suggestedName, QStringLiteral("suppliers-import-template.xlsx"));
    QFile exported(dir.filePath(QStringLiteral("out.xlsx")));
    QVERIFY(exported.open(QIODevice::ReadOnly));
    // An xlsx file is a ZIP archive, and these four bytes open one. This tells a real workbook
    // from an empty file or plain text.
    QVERIFY(exported.readAll().startsWith("PK\x03\x04"));
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("blank.xlsx"))));
}

void TestAccSuppliersPage::importReloads()
{
    open();
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("suppliers.csv"));
    QFile file(csv);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("name,code\nBasra Fish,BF-1\n");
    // Closing writes the buffered text to disk, so the page finds the whole file when it reads it.
    file.close();
    AccScriptedFileDialogs dialogs;
    dialogs.answerOpen(csv);
    QTest::mouseClick(m_page->importButton(), Qt::LeftButton);
    // Imported, then reloaded.
    QTRY_COMPARE(m_bench->standin().count(), 2);
    QVERIFY(m_bench->settle());
    // The reload and the busy state of the button end separately, so both are awaited.
    QTRY_VERIFY(!m_page->isLoading() && !m_page->importButton()->isBusy());
    QCOMPARE(targets(m_bench->standin()), (QList<QByteArray>{"POST /api/v1/accounting/suppliers/import",
                                                              "GET /api/v1/accounting/suppliers?with_balance=1"}));
    // The expected text is Arabic although init() set English, so it is not subject to the chosen
    // language.
    QCOMPARE(snackText(), QStringLiteral("تم استيراد 1 مورد"));
    // The one data line of the file joins the five demo suppliers.
    QCOMPARE(m_page->table()->rowCount(), 6);
}

void TestAccSuppliersPage::registeredForItsKey()
{
    m_bench = std::make_unique<AccPageBench>(AccServiceBenchOptions{.demo = true});
    // Builds the page through the factory by its key, as opposed to open(), which names the class.
    // A missing registration would only show up here.
    QWidget *page = AccPageFactory::build(
        AccPageContext{.key = QStringLiteral("suppliers"), .repositories = AccRepositories::load(m_bench->api())},
        m_bench->window());
    QVERIFY(qobject_cast<AccSuppliersPage *>(page));
    // Lets the page's first load end before the page is deleted.
    QVERIFY(m_bench->settle());
    // Deleting a child widget takes it out of its parent, so the window does not delete it a
    // second time in cleanup().
    delete page;
}

void TestAccSuppliersPage::pictures_data()
{
    QTest::addColumn<int>("locale");
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QString>("search");

    QTest::newRow("ar_wide") << int(AccLocale::ar) << QSize(1280, 800) << QString();
    QTest::newRow("ar_narrow") << int(AccLocale::ar) << QSize(420, 760) << QString();
    QTest::newRow("en_wide") << int(AccLocale::en) << QSize(1280, 800) << QString();
    QTest::newRow("en_narrow") << int(AccLocale::en) << QSize(420, 760) << QString();
    // The search "100" hides supplier 3, which pictures() marks first, so this picture has no
    // marked row.
    QTest::newRow("en_wide_search") << int(AccLocale::en) << QSize(1280, 800) << QStringLiteral("100");
}

void TestAccSuppliersPage::pictures()
{
    ACC_PICTURES_ONLY();
    QFETCH(int, locale);
    QFETCH(QSize, window);
    QFETCH(QString, search);
    // Set before open(), so the page is built in the language of the picture from the start.
    AccLocaleController::instance()->setLocale(AccLocale(static_cast<AccLocale::Value>(locale)));
    open(window);
    m_page->setSelectedId(QStringLiteral("3"));
    if (!search.isEmpty())
        accTypeText(m_page->frame()->searchField(), search);
    // Lets pending layout and paint events run, so the picture shows the final state.
    QCoreApplication::processEvents();
    // The row's tag becomes part of the file name, so tags must be unique and usable in a file
    // name.
    const QString name = QStringLiteral("/suppliers_page_%1.png").arg(QString::fromLatin1(QTest::currentDataTag()));
    // Nothing is compared with an earlier picture; the test only checks that the file could be
    // written.
    QVERIFY(m_bench->window()->grab().save(accTestOutputFolder() + name));
}

// Starts a full application, which the widgets need, unlike the tests of the list alone.
QTEST_MAIN(TestAccSuppliersPage)
#include "tst_acc_suppliers_page.moc"
