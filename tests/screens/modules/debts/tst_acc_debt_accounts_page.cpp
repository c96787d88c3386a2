/*
 * Works the debt accounts page against a demo service: its table, search, add and edit form,
 * deletion, sheet files and pictures. open() builds the bench, hosts the page, waits for the first
 * load and then clears the request record, so the requests a test finds are those it caused
 * itself. Questions are answered from a script that has to be filled before the step that asks.
 * saveForm() presses Save and waits until the form has closed, the page has reported it and the
 * list has loaded again, after which the recorded requests can be compared in order. cleanup()
 * closes what is left open and takes page, bench and questions down in that order.
 */
#include "screens/modules/debts/acc_debt_accounts_page.h"

#include "l10n/acc_locale_controller.h"
#include "screens/acc_page_context.h"
#include "screens/acc_page_factory.h"
#include "screens/modules/debts/acc_debt_account_form_dialog.h"
#include "support/acc_page_bench.h"
#include "support/acc_page_test.h"
#include "support/acc_pixels.h"
#include "support/acc_scripted_file_dialogs.h"
#include "support/acc_scripted_questions.h"
#include "support/acc_settle.h"
#include "support/acc_standin.h"
#include "support/acc_table_clicks.h"
#include "support/acc_test_runner.h"
#include "support/acc_typing.h"
#include "theme/acc_theme.h"
#include "utils/acc_number_format.h"
#include "widgets/acc_confirm.h"
#include "widgets/acc_dialog_actions.h"
#include "widgets/acc_dialog_shell.h"
#include "widgets/acc_excel_button.h"
#include "widgets/acc_page_layout.h"
#include "widgets/acc_page_toolbar.h"
#include "widgets/acc_program_look.h"
#include "widgets/acc_record_count.h"
#include "widgets/acc_snack_bar.h"
#include "widgets/acc_switch.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QRegularExpression>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Inactive accounts are asked for too, and balances with them. It is compared as a whole, so the
// order of the parameters counts.
constexpr const char *kLoad = "GET /api/v1/accounting/debt-accounts?with_balance=1&active_only=0";
// What a cell shows in place of a balance or notes the account does not have.
const QString kDash = QStringLiteral("\u2014");

// Demo accounts by id: 1 أبو علي الحداد (person), 2 شركة زاكروس للفعاليات
// (company), 3 حساب المالك (owner), 4 Karwan Salih (inactive, balance 0),
// 5 سامان عمر (partner, 1234.567, refused with a reason), 6 مطبعة النور
// (-1250, refused without one), 7 Dilan Aziz (no balance, deletable).
const QString kSaman = QStringLiteral("سامان عمر");
// Its balance is negative and its refusal has no reason, so it covers the minus sign and the
// page's own text for a blocked deletion.
const QString kPrinter = QStringLiteral("مطبعة النور");

// The recorded requests as "VERB target" in the order they were sent. Reading them leaves the
// record as it is; tests clear it themselves.
QList<QByteArray> targets(const AccStandin &standin)
{
    QList<QByteArray> list;
    for (const AccRecordedRequest &request : standin.requests())
        list << request.verb + ' ' + request.target;
    return list;
}

} // namespace

// The debt accounts page against the demo service, and its form.
class TestAccDebtAccountsPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { accApplyProgramLook(qApp); }
    // Runs before each data row; it makes no bench, because window size and language differ
    // between the tests.
    void init();
    void cleanup();
    void cells();
    void search_data();
    void search();
    void addSendsTheFields();
    void editSendsTheFields_data();
    void editSendsTheFields();
    void refusedAddKeepsTheForm();
    void lostAnswerIsSettled();
    void formWithoutService();
    void blockedDelete_data();
    void blockedDelete();
    void onlyFalseRefuses_data();
    void onlyFalseRefuses();
    void deleting_data();
    void deleting();
    void sheetFiles();
    void registeredForItsKey();
    void pictures_data();
    void pictures();

private:
    void open(QSize window = {1280, 800});
    int rowOf(const QString &name) const;
    QStringList shownNames() const;
    AccDebtAccountFormDialog *form() const;
    void saveForm();

    std::unique_ptr<AccPageBench> m_bench;
    AccDebtAccountsPage *m_page = nullptr;
    std::unique_ptr<AccScriptedQuestions> m_questions;
};

// The texts compared are English, so the language is set before a page is built. The scripted
// questions must be in place before a page can ask one.
void TestAccDebtAccountsPage::init()
{
    AccLocaleController::instance()->setLocale(AccLocale::en);
    m_questions = std::make_unique<AccScriptedQuestions>();
}

// Takes things down from the inside out: dialogs first, then the work still running, then the
// page's pointer, its bench and the questions.
void TestAccDebtAccountsPage::cleanup()
{
    // formWithoutService() makes no bench, so there may be nothing to close.
    if (m_bench) {
        // A failed check or a picture of the form can leave a dialog open; it is rejected so that
        // it does not go down with the window while still running.
        for (AccDialogShell *dialog : m_bench->window()->findChildren<AccDialogShell *>())
            dialog->reject();
        // Lets the work that the closed dialogs were waiting in come to its end while page and
        // service still exist.
        QVERIFY(m_bench->settle());
        QCoreApplication::processEvents();
    }
    m_page = nullptr;
    m_bench.reset();
    m_questions.reset();
    AccLocaleController::instance()->setLocale(AccLocale::en);
}

// Leaves the page loaded and the record empty. From here on a count of 0 means that the test's own
// steps sent nothing.
void TestAccDebtAccountsPage::open(QSize window)
{
    m_bench = std::make_unique<AccPageBench>(AccServiceBenchOptions{.demo = true}, window);
    m_page = m_bench->host(new AccDebtAccountsPage(AccRepositories::load(m_bench->api())));
    QVERIFY(m_bench->settle());
    QTRY_VERIFY(!m_page->isLoading());
    m_bench->standin().clearRequests();
}

// Finds a row by account name, so the tests do not depend on the order of the list. It gives -1
// when no row has the name, which the deletion tests use as "gone"; the row it returns is only
// good until the next reload.
int TestAccDebtAccountsPage::rowOf(const QString &name) const
{
    for (int row = 0; row < m_page->table()->rowCount(); ++row) {
        if (m_page->table()->rowData<AccDebtAccount>(row)->name() == name)
            return row;
    }
    return -1;
}

// An account without a name adds an empty string, so the list has as many entries as the table has
// rows.
QStringList TestAccDebtAccountsPage::shownNames() const
{
    QStringList names;
    for (int row = 0; row < m_page->table()->rowCount(); ++row)
        names << m_page->table()->rowData<AccDebtAccount>(row)->name().value_or(QString());
    return names;
}

// The form the user sees, or null. A closed form can linger as a hidden child of the window, so
// hidden ones are passed over and null means closed.
AccDebtAccountFormDialog *TestAccDebtAccountsPage::form() const
{
    for (AccDebtAccountFormDialog *dialog : m_bench->window()->findChildren<AccDebtAccountFormDialog *>()) {
        if (dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

// Needs an open form whose Save is enabled. It returns once the save is stored, reported and
// reloaded; a failed check in here ends only the helper, not the test that called it.
void TestAccDebtAccountsPage::saveForm()
{
    QVERIFY(form());
    QPushButton *save = form()->actionsRow()->confirmButton();
    QVERIFY(save->isEnabled());
    QTest::mouseClick(save, Qt::LeftButton);
    // The form closes only after the service has answered, hence the wait of up to 20 seconds
    // instead of an immediate check.
    QVERIFY(accWaitUntil([this] { return !form(); }, 20000));
    // The page hears the end of the form after it closed: "Saved", then the reload.
    QVERIFY(accWaitUntil([this] { return !accSnackText(*m_bench).isEmpty(); }, 20000));
    QVERIFY(m_bench->settle());
    QTRY_VERIFY(!m_page->isLoading());
}

void TestAccDebtAccountsPage::cells()
{
    open();
    // open() has wiped the record of the first load, so the page loads once more to have its exact
    // request checked.
    m_page->reload();
    QVERIFY(m_bench->settle());
    QTRY_VERIFY(!m_page->isLoading());
    QCOMPARE(targets(m_bench->standin()), QList<QByteArray>{kLoad});

    AccDataTable *table = m_page->table();
    // All seven demo accounts, the inactive ones included.
    QCOMPARE(table->rowCount(), 7);
    QCOMPARE(m_page->frame()->toolbar()->recordCount()->count(), 7);
    QStringList headers;
    for (int column = 0; column < table->columnCount(); ++column)
        headers << table->headerText(column);
    // These positions are the column numbers used below: 2 type, 3 balance, 4 notes, 5 status, 6
    // actions.
    QCOMPARE(headers, (QStringList{"#", "Account name", "Type", "Balance", "Notes", "Status", "Actions"}));

    // Balances: above zero red, below green, zero and none dark.
    const struct
    {
        QString name;
        QString text;
        QRgb color;
    } balances[] = {
        {kSaman, accLtrIsolated(QStringLiteral("1,234.57 د.ع")), 0xFFDC2626},
        {kPrinter, accLtrIsolated(QString(accMinusSign) + QStringLiteral("1,250 د.ع")), 0xFF10B981},
        {QStringLiteral("Karwan Salih"), accLtrIsolated(QStringLiteral("0 د.ع")), AccColors::text},
        {QStringLiteral("Dilan Aziz"), kDash, AccColors::text},
    };
    // Saman's 1234.567 is shown as 1,234.57 and in red; the printer's -1250 has the program's own
    // minus sign and is green. A balance of 0 is a number and shows as one, while no balance at
    // all shows the dash, without direction marks around it.
    for (const auto &balance : balances) {
        const AccTableCell cell = table->cellAt(rowOf(balance.name), 3);
        QCOMPARE(cell.text, balance.text);
        QCOMPARE(cell.color, balance.color);
    }
    // The service's type label; notes grey, "—" when blank; status pills.
    const int saman = rowOf(kSaman);
    // "Partner" is not among the form's built-in types; the label comes from the service.
    QCOMPARE(table->cellAt(saman, 2).text, QStringLiteral("Partner"));
    QCOMPARE(table->cellAt(rowOf(QStringLiteral("Dilan Aziz")), 4).text, kDash);
    QCOMPARE(table->cellAt(saman, 5).text, QStringLiteral("Inactive"));
    // The status is drawn as a pill, so its background is checked along with its text.
    QCOMPARE(table->cellAt(saman, 5).background, QRgb(0xFFFFFBEB));
    QCOMPARE(table->cellAt(rowOf(QStringLiteral("حساب المالك")), 5).text, QStringLiteral("Active"));
    // The bin: the reason, else the page's text; red when the row may go.
    const auto bin = [table](int row) { return table->cellAt(row, 6).actions.at(1); };
    // The service's reason is shown as it came, in its own language, though the page is in
    // English.
    QCOMPARE(bin(saman).tooltip, QStringLiteral("للحساب قيود في كشف الحساب"));
    QCOMPARE(bin(rowOf(kPrinter)).tooltip, QStringLiteral("Cannot delete — this account has linked activity"));
    // Red marks a row that may be deleted; a refused one has a faded colour, checked in
    // onlyFalseRefuses().
    QCOMPARE(bin(rowOf(QStringLiteral("Dilan Aziz"))).color, AccColors::error);
    QCOMPARE(table->cellAt(saman, 6).actions.at(0).tooltip, QStringLiteral("Edit debt account"));
    // No keys of its own: the table takes no arrows or Enter.
    QCOMPARE(table->focusPolicy(), Qt::NoFocus);
}

void TestAccDebtAccountsPage::search_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("names");
    // The search text is trimmed and its capitals ignored, and it is held against the type's label
    // as well as the name: " PARTNER " finds the one partner.
    QTest::newRow("type label, blanks and case") << " PARTNER " << QStringList{kSaman};
    QTest::newRow("notes") << "قوائم" << QStringList{kPrinter};
    QTest::newRow("name") << "karwan" << QStringList{"Karwan Salih"};
    // A text that matches nothing gives an empty table, which must not switch off the export.
    QTest::newRow("nothing") << "zzz" << QStringList{};
}

// The search works on the rows already loaded: the names and the count change, the request record
// stays empty.
void TestAccDebtAccountsPage::search()
{
    QFETCH(QString, text);
    QFETCH(QStringList, names);
    open();
    accTypeText(m_page->frame()->searchField(), text);
    QCOMPARE(shownNames(), names);
    // The count follows the rows shown and not the seven accounts loaded.
    QCOMPARE(m_page->frame()->toolbar()->recordCount()->count(), names.size());
    // Nothing is asked of the service; the export is of every account.
    QCOMPARE(m_bench->standin().count(), 0);
    QVERIFY(m_page->exportButton()->isEnabled());
}

// Goes from an empty form to the stored account, checking on the way when Save may be pressed and
// what is left out of the request.
void TestAccDebtAccountsPage::addSendsTheFields()
{
    open();
    QTest::mouseClick(m_page->frame()->toolbar()->addButton(), Qt::LeftButton);
    QVERIFY(accWaitUntil([this] { return form(); }));
    AccDebtAccountFormDialog *dialog = form();
    // A new account has no active switch, and accordingly the request below carries no
    // "is_active".
    QVERIFY(!dialog->activeRow());
    QCOMPARE(dialog->typeBox()->currentData().toString(), QStringLiteral("person"));
    // Save stays off while the name is empty, and the three blanks typed next must not turn it on.
    QVERIFY(!dialog->actionsRow()->confirmButton()->isEnabled());
    accTypeText(dialog->nameField(), QStringLiteral("   "));
    QVERIFY(!dialog->actionsRow()->confirmButton()->isEnabled());
    accTypeText(dialog->nameField(), QStringLiteral(" Hawre Kamal "));
    // Notes of blanks count as none: the key is missing from the body below instead of being sent
    // empty.
    dialog->notesField()->setPlainText(QStringLiteral("  "));
    saveForm();
    QCOMPARE(accSnackText(*m_bench), QStringLiteral("Saved"));
    // Request 0 is the save; the reload follows it. The reference is taken after saveForm(), when
    // no more requests are on their way.
    const AccRecordedRequest &post = m_bench->standin().requests().at(0);
    QCOMPARE(post.verb + ' ' + post.target, QByteArray("POST /api/v1/accounting/debt-accounts"));
    // The name goes out without its outer blanks, and the type is the one the form started with.
    QCOMPARE(post.body, QByteArray(R"({"name":"Hawre Kamal","type":"person"})"));
    QCOMPARE(targets(m_bench->standin()).last(), QByteArray(kLoad));
    QVERIFY(rowOf(QStringLiteral("Hawre Kamal")) >= 0);
}

// Both rows edit account 5, once through the edit action and once by double click, which must lead
// to the same form.
void TestAccDebtAccountsPage::editSendsTheFields_data()
{
    QTest::addColumn<bool>("byDoubleClick");
    QTest::addColumn<bool>("clearNotes");
    QTest::addColumn<QByteArray>("body");
    // A type of the service's own goes back as it was.
    QTest::newRow("untouched partner") << false << false
                                       << QByteArray(R"({"name":"سامان عمر","type":"partner","notes":"شريك في فرع عنكاوا","is_active":false})");
    // When editing, emptied notes are sent as null, so that the service clears the stored ones; an
    // add leaves the key out.
    QTest::newRow("double click, notes emptied") << true << true
                                                 << QByteArray(R"({"name":"سامان عمر","type":"partner","notes":null,"is_active":false})");
}

// The form must show the stored values and send them all back, changed or not.
void TestAccDebtAccountsPage::editSendsTheFields()
{
    QFETCH(bool, byDoubleClick);
    QFETCH(bool, clearNotes);
    QFETCH(QByteArray, body);
    open();
    AccDataTable *table = m_page->table();
    // Looked up before the click; the list does not reload until the save is done.
    const int saman = rowOf(kSaman);
    if (byDoubleClick)
        accDoubleClickTableRow(table, saman);
    else
        Q_EMIT table->actionTriggered(saman, QStringLiteral("edit"));
    QVERIFY(accWaitUntil([this] { return form(); }));
    AccDebtAccountFormDialog *dialog = form();
    // The stored type is offered although it is not one of the built-in three, so saving does not
    // turn a partner into something else.
    QCOMPARE(dialog->typeBox()->currentText(), QStringLiteral("Partner"));
    // The active switch exists when editing, and it is off because Saman's account is inactive.
    QVERIFY(dialog->activeRow());
    QVERIFY(!dialog->activeRow()->isChecked());
    if (clearNotes)
        dialog->notesField()->clear();
    saveForm();
    const AccRecordedRequest &put = m_bench->standin().requests().at(0);
    QCOMPARE(put.verb + ' ' + put.target, QByteArray("PUT /api/v1/accounting/debt-accounts/5"));
    QCOMPARE(put.body, body);
    QCOMPARE(targets(m_bench->standin()).last(), QByteArray(kLoad));
}

// A refused save must lose nothing: the same form stays open with the typed texts, shows the
// service's message and can be used or cancelled.
void TestAccDebtAccountsPage::refusedAddKeepsTheForm()
{
    open();
    // The answer is scripted for the POST alone, so the page's loads are still answered by the
    // demo data.
    m_bench->standin().script("POST", "/api/v1/accounting/debt-accounts",
                              AccStandinReply::message(422, QStringLiteral("The name has already been taken.")));
    QTest::mouseClick(m_page->frame()->toolbar()->addButton(), Qt::LeftButton);
    QVERIFY(accWaitUntil([this] { return form(); }));
    AccDebtAccountFormDialog *dialog = form();
    accTypeText(dialog->nameField(), QStringLiteral("Hawre"));
    dialog->notesField()->setPlainText(QStringLiteral("كفالة"));
    QTest::mouseClick(dialog->actionsRow()->confirmButton(), Qt::LeftButton);
    // Checked straight after the click, before the answer can arrive. Save is off in the meantime,
    // so a second click cannot send the account twice.
    QVERIFY(dialog->isSaving());
    QVERIFY(!dialog->actionsRow()->confirmButton()->isEnabled());
    QVERIFY(accWaitUntil([dialog] { return !dialog->isSaving(); }, 20000));
    // The same object and still visible, not a new form filled in again.
    QCOMPARE(form(), dialog);
    QCOMPARE(dialog->nameField()->text(), QStringLiteral("Hawre"));
    QCOMPARE(dialog->notesField()->toPlainText(), QStringLiteral("كفالة"));
    // The message appears in the dialog itself and not on the page behind it.
    const AccSnackBar *bar = AccSnackBar::current(dialog);
    QVERIFY(bar);
    QCOMPARE(bar->text(), QStringLiteral("The name has already been taken."));
    // A refusal changes nothing in the service, so no reload follows it.
    QCOMPARE(targets(m_bench->standin()), QList<QByteArray>{"POST /api/v1/accounting/debt-accounts"});
    // Cancel sends nothing more.
    QTest::mouseClick(dialog->actionsRow()->cancelButton(), Qt::LeftButton);
    QVERIFY(accWaitUntil([this] { return !form(); }));
    QVERIFY(m_bench->settle());
    QCOMPARE(m_bench->standin().count(), 1);
}

// The service stores the account and the answer is lost on its way: the
// save goes out once, the accounts read again hold it, and the dialog closes
// as after its answer, the list showing it once. Dropped unstored, the
// dialog keeps what was typed and says so; the next Save stores it once.
void TestAccDebtAccountsPage::lostAnswerIsSettled()
{
    open();
    AccStandin &standin = m_bench->standin();
    // The number stored before the test; the checks below count up from it, and they look at the
    // service's own rows, not at the page's.
    const std::size_t accounts = standin.collection("debt_accounts").rows().size();
    QTest::mouseClick(m_page->frame()->toolbar()->addButton(), Qt::LeftButton);
    QVERIFY(accWaitUntil([this] { return form(); }));
    AccDebtAccountFormDialog *dialog = form();
    accTypeText(dialog->nameField(), QStringLiteral("Hawre"));
    // Makes sure the name is new, so finding it later proves that this save stored it.
    QCOMPARE(rowOf(QStringLiteral("Hawre")), -1);
    // The write is carried out and only its answer is lost.
    standin.loseNextWriteAnswer();
    QTest::mouseClick(dialog->actionsRow()->confirmButton(), Qt::LeftButton);
    QVERIFY(accWaitUntil([this] { return !form(); }, 20000));
    QVERIFY(m_bench->settle());
    QTRY_VERIFY(!m_page->isLoading());
    // One POST in all: the outcome is settled by reading the accounts again, not by sending the
    // save a second time.
    QCOMPARE(targets(standin).count("POST /api/v1/accounting/debt-accounts"), 1);
    QCOMPARE(standin.collection("debt_accounts").rows().size(), accounts + 1);
    QTRY_VERIFY(rowOf(QStringLiteral("Hawre")) >= 0);

    QTest::mouseClick(m_page->frame()->toolbar()->addButton(), Qt::LeftButton);
    QVERIFY(accWaitUntil([this] { return form(); }));
    dialog = form();
    accTypeText(dialog->nameField(), QStringLiteral("Soran"));
    dialog->notesField()->setPlainText(QStringLiteral("كفالة"));
    // This time the write itself is lost, so reading the accounts again does not find it.
    standin.dropNextWrite();
    QTest::mouseClick(dialog->actionsRow()->confirmButton(), Qt::LeftButton);
    // Waits for the saving to end and not for the form to close, since here the form has to stay.
    QVERIFY(accWaitUntil([dialog] { return !dialog->isSaving(); }, 20000));
    QVERIFY(m_bench->settle());
    const AccSnackBar *bar = AccSnackBar::current(dialog);
    QVERIFY(bar);
    QCOMPARE(bar->text(), QStringLiteral("The connection was lost and nothing was stored. You can try again."));
    QCOMPARE(form(), dialog);
    QCOMPARE(dialog->nameField()->text(), QStringLiteral("Soran"));
    QCOMPARE(dialog->notesField()->toPlainText(), QStringLiteral("كفالة"));
    // Hawre's account is the one added so far; nothing of Soran's was stored.
    QCOMPARE(standin.collection("debt_accounts").rows().size(), accounts + 1);
    // Saves from the same form without typing anything again, which works only if it kept its
    // contents and turned Save back on.
    QTest::mouseClick(dialog->actionsRow()->confirmButton(), Qt::LeftButton);
    QVERIFY(accWaitUntil([this] { return !form(); }, 20000));
    QVERIFY(m_bench->settle());
    QTRY_VERIFY(!m_page->isLoading());
    // One POST for Hawre and two for Soran; the dropped one is on the record as well.
    QCOMPARE(targets(standin).count("POST /api/v1/accounting/debt-accounts"), 3);
    QCOMPARE(standin.collection("debt_accounts").rows().size(), accounts + 2);
    QTRY_VERIFY(rowOf(QStringLiteral("Soran")) >= 0);
}

// Uses the form alone in a plain window. The save function only counts its calls, so the test can
// tell that closing the form sends nothing.
void TestAccDebtAccountsPage::formWithoutService()
{
    QWidget window;
    window.resize(800, 600);
    window.show();
    int saves = 0;
    // The types are passed empty and there is no stored account, which gives an add form with the
    // built-in choices.
    auto *dialog = new AccDebtAccountFormDialog(&window, QStringLiteral("debt_accounts.add"), {}, std::nullopt,
                                                [&saves](AccJsonObject) -> QCoro::Task<> {
                                                    ++saves;
                                                    co_return;
                                                });
    QStringList options;
    for (int i = 0; i < dialog->typeBox()->count(); ++i)
        options << dialog->typeBox()->itemText(i);
    // Without types from the service the form falls back to its own three.
    QCOMPARE(options, (QStringList{"Person", "Company", "Owner"}));
    // A stored type the options do not offer starts as person.
    AccTextMap types;
    types.insert(QStringLiteral("company"), QStringLiteral("Firm"));
    types.insert(QStringLiteral("partner"), QStringLiteral("Partner"));
    // No types are given here, so the built-in ones count; "partner" is not among them.
    QCOMPARE(AccDebtAccountFormDialog::startType({}, AccJsonObject{{"type", "partner"}}), QStringLiteral("person"));
    // The service's types here are company and partner. "ghost" is neither, and person is not
    // offered, so the form starts on company.
    QCOMPARE(AccDebtAccountFormDialog::startType(types, AccJsonObject{{"type", "ghost"}}), QStringLiteral("company"));
    // A stored type the service does offer is kept.
    QCOMPARE(AccDebtAccountFormDialog::startType(types, AccJsonObject{{"type", "partner"}}), QStringLiteral("partner"));
    // A click outside and Escape-less closing: the frame's close sends nothing.
    dialog->open();
    // A stray click beside the form must not throw away what was typed.
    QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(2, 2));
    QVERIFY(dialog->isVisible());
    // With a name typed a save would be possible, so the count of 0 below is not owed to an empty
    // form.
    accTypeText(dialog->nameField(), QStringLiteral("X"));
    dialog->reject();
    QCOMPARE(saves, 0);
    // The form is a child of the window on the stack. Deleting it first takes it off the window's
    // children, so it is not deleted twice.
    delete dialog;
}

// One account with the service's reason and one without, which gets the page's own text.
void TestAccDebtAccountsPage::blockedDelete_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");
    QTest::newRow("with the service's reason") << kSaman << "للحساب قيود في كشف الحساب";
    QTest::newRow("without a reason") << kPrinter << "Cannot delete — this account has linked activity";
}

// The page refuses on what it already knows: it shows the text, asks no question and sends no
// request.
void TestAccDebtAccountsPage::blockedDelete()
{
    QFETCH(QString, name);
    QFETCH(QString, shown);
    open();
    Q_EMIT m_page->table()->actionTriggered(rowOf(name), QStringLiteral("delete"));
    QCOMPARE(accSnackText(*m_bench), shown);
    QVERIFY(m_questions->asked().isEmpty());
    QVERIFY(m_bench->settle());
    QCOMPARE(m_bench->standin().count(), 0);
}

// The account's "can_delete": only the JSON value false refuses, without a
// question or a request; any other value (or none) asks and sends the
// DELETE, which the service judges.
void TestAccDebtAccountsPage::onlyFalseRefuses_data()
{
    QTest::addColumn<QByteArray>("flag"); // its JSON; empty: absent
    QTest::addColumn<bool>("refused");
    // Without the key the page has no word against deleting, so it asks and leaves the decision to
    // the service.
    QTest::newRow("absent") << QByteArray() << false;
    QTest::newRow("true") << QByteArray("true") << false;
    QTest::newRow("false") << QByteArray("false") << true;
    QTest::newRow("null") << QByteArray("null") << false;
    QTest::newRow("0") << QByteArray("0") << false;
    // The quotes are part of the JSON, so it parses to a string and not to the boolean, and a
    // string does not refuse.
    QTest::newRow("the text false") << QByteArray(R"("false")") << false;
}

// Changes the flag in the service's data, reloads, and follows the bin from its look to the
// request it sends or does not send.
void TestAccDebtAccountsPage::onlyFalseRefuses()
{
    QFETCH(QByteArray, flag);
    QFETCH(bool, refused);
    open();
    // Karwan Salih: no statement entries, so the service lets him go.
    const QString karwan = QStringLiteral("Karwan Salih");
    // A reference to the stored row with id 4, so the change below alters the service's data
    // directly. The page learns of it by the reload.
    AccJson &stored = *m_bench->standin().collection("debt_accounts").find(4);
    if (flag.isEmpty())
        stored.erase("can_delete");
    else
        stored["can_delete"] = AccJson::parse(flag.toStdString());
    m_page->reload();
    QVERIFY(m_bench->settle());
    QTRY_VERIFY(!m_page->isLoading());
    // Drops the reload's request, which leaves only what the deletion sends.
    m_bench->standin().clearRequests();

    const AccTableAction bin = m_page->table()->cellAt(rowOf(karwan), 6).actions.at(1);
    // The look and the action must agree: a faded bin for the row that is refused, a red one for
    // the row that may go.
    QCOMPARE(bin.color, refused ? AccColors::withOpacity(AccColors::mutedText, 0.45) : AccColors::error);
    QCOMPARE(bin.tooltip, refused ? QStringLiteral("Cannot delete — this account has linked activity")
                                  : QStringLiteral("Delete"));
    // Queued before the action, because the answer must be ready when the question comes. In the
    // refused case it is never used.
    m_questions->answer(1);
    Q_EMIT m_page->table()->actionTriggered(rowOf(karwan), QStringLiteral("delete"));
    if (refused) {
        QCOMPARE(accSnackText(*m_bench), QStringLiteral("Cannot delete — this account has linked activity"));
        QVERIFY(m_questions->asked().isEmpty());
        QVERIFY(m_bench->settle());
        // Settled first, so that a request sent late would still be counted.
        QCOMPARE(m_bench->standin().count(), 0);
        return;
    }
    QVERIFY(accWaitUntil([this] { return accSnackText(*m_bench) == QStringLiteral("Account deleted"); }, 20000));
    QCOMPARE(m_questions->asked().size(), 1);
    QVERIFY(m_bench->settle());
    QTRY_VERIFY(!m_page->isLoading());
    // The deletion first, then the reload that takes the row off the list.
    QCOMPARE(targets(m_bench->standin()), (QList<QByteArray>{"DELETE /api/v1/accounting/debt-accounts/4", kLoad}));
    QCOMPARE(rowOf(karwan), -1);
}

// Answer 1 is the button that deletes; a null answer stands for a question closed without a
// choice.
void TestAccDebtAccountsPage::deleting_data()
{
    QTest::addColumn<QVariant>("answer"); // the chosen button, null: dismissed
    QTest::newRow("confirmed") << QVariant(1);
    QTest::newRow("dismissed") << QVariant();
}

// Deletes an account that has nothing against it, once confirmed and once dismissed. A dismissed
// question must leave both the service and the list as they were.
void TestAccDebtAccountsPage::deleting()
{
    QFETCH(QVariant, answer);
    open();
    // A null variant becomes nullopt and not 0, since 0 would be the choice of another button.
    m_questions->answer(answer.isNull() ? std::nullopt : std::optional<int>(answer.toInt()));
    const QString dilan = QStringLiteral("Dilan Aziz");
    Q_EMIT m_page->table()->actionTriggered(rowOf(dilan), QStringLiteral("delete"));
    QVERIFY(accWaitUntil([this] { return !m_questions->asked().isEmpty(); }));
    const AccQuestion &question = m_questions->asked().constFirst();
    // The account's name is on the second line of the question, so the user sees which one is
    // about to go.
    QCOMPARE(question.text,
             QStringLiteral("Delete debt account? Only allowed when there is no linked activity.\n") + dilan);
    // The question must be marked as destructive.
    QVERIFY(question.destructive);
    if (answer.isNull()) {
        QVERIFY(m_bench->settle());
        QCOMPARE(m_bench->standin().count(), 0);
        QVERIFY(rowOf(dilan) >= 0);
        return;
    }
    QVERIFY(accWaitUntil([this] { return !accSnackText(*m_bench).isEmpty(); }, 20000));
    QVERIFY(m_bench->settle());
    QTRY_VERIFY(!m_page->isLoading());
    QCOMPARE(accSnackText(*m_bench), QStringLiteral("Account deleted"));
    // Dilan Aziz has the id 7 in the demo data.
    QCOMPARE(targets(m_bench->standin()),
             (QList<QByteArray>{"DELETE /api/v1/accounting/debt-accounts/7", kLoad}));
    QCOMPARE(rowOf(dilan), -1);
}

// The export (of every account, whatever the search shows) and the template
// under their names; an import reloads the list.
void TestAccDebtAccountsPage::sheetFiles()
{
    open();
    // The table is now empty, yet the export below has to go out, and without any trace of the
    // search in its request.
    accTypeText(m_page->frame()->searchField(), QStringLiteral("zzz"));
    QTemporaryDir dir;
    AccScriptedFileDialogs dialogs;
    // The answers are used in the order they are queued: "out" for the export, "blank" for the
    // template. Neither has an extension; the files are expected with ".xlsx" added.
    dialogs.answerSave(dir.filePath(QStringLiteral("out")));
    dialogs.answerSave(dir.filePath(QStringLiteral("blank")));
    QTest::mouseClick(m_page->exportButton(), Qt::LeftButton);
    // The button is busy until its file is written, so the end of that is awaited before the
    // template is asked for.
    QTRY_VERIFY(!m_page->exportButton()->isBusy());
    QTest::mouseClick(m_page->templateButton(), Qt::LeftButton);
    QTRY_VERIFY(!m_page->templateButton()->isBusy());
    QCOMPARE(dialogs.saveRequests().size(), 2);
    const QString exported = dialogs.saveRequests().at(0).suggestedName;
    // The clock is not fixed in these tests, so the name is matched by its form: date, underscore,
    // then hour and minute, as in debt-accounts-2025-03-05_0930.xlsx.
    QVERIFY2(QRegularExpression(QStringLiteral(R"(^debt-accounts-\d{4}-\d\d-\d\d_\d{4}\.xlsx$)")).match(exported).hasMatch(),
             qPrintable(exported));
    QCOMPARE(dialogs.saveRequests().at(1).suggestedName, QStringLiteral("debt-accounts-import-template.xlsx"));
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("out.xlsx"))));
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("blank.xlsx"))));
    // Two requests and no reload: neither download changes the accounts.
    QCOMPARE(targets(m_bench->standin()), (QList<QByteArray>{"GET /api/v1/accounting/debt-accounts/export",
                                                              "GET /api/v1/accounting/debt-accounts/import-template"}));

    m_bench->standin().clearRequests();
    const QString sheet = dir.filePath(QStringLiteral("accounts.csv"));
    QFile file(sheet);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // A small sheet with a heading line and one account. The file is closed before the import so
    // that its contents are on disk when they are read.
    file.write("name,type\nBasra Fish,company\n");
    file.close();
    dialogs.answerOpen(sheet);
    QTest::mouseClick(m_page->importButton(), Qt::LeftButton);
    // The import and the reload after it make two requests; waiting for the second keeps the
    // checks below from running between them.
    QTRY_COMPARE(m_bench->standin().count(), 2);
    QVERIFY(m_bench->settle());
    QTRY_VERIFY(!m_page->isLoading() && !m_page->importButton()->isBusy());
    QCOMPARE(targets(m_bench->standin()),
             (QList<QByteArray>{"POST /api/v1/accounting/debt-accounts/import", kLoad}));
}

// The page is built by the factory here and not by open(), so m_page stays null and the bench is
// made by the test.
void TestAccDebtAccountsPage::registeredForItsKey()
{
    m_bench = std::make_unique<AccPageBench>(AccServiceBenchOptions{.demo = true});
    QWidget *page = AccPageFactory::build(
        AccPageContext{.key = QStringLiteral("debt_accounts"), .repositories = AccRepositories::load(m_bench->api())},
        m_bench->window());
    QVERIFY(qobject_cast<AccDebtAccountsPage *>(page));
    // The new page starts loading by itself; that load is let finish before the page is deleted.
    QVERIFY(m_bench->settle());
    delete page;
}

// Two languages, two window sizes and three states of the form give twelve rows, named like
// "ar_wide" for the page alone and "ar_wide_new" with a form.
void TestAccDebtAccountsPage::pictures_data()
{
    QTest::addColumn<int>("locale");
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QString>("form"); // "", "new" or "edit"
    for (const auto &[tag, locale] : {std::pair{"ar", AccLocale::ar}, std::pair{"en", AccLocale::en}}) {
        for (const auto &[size, window] : {std::pair{"wide", QSize(1366, 768)}, std::pair{"narrow", QSize(1024, 700)}}) {
            for (const QString &form : {QString(), QStringLiteral("new"), QStringLiteral("edit")}) {
                const QString name = QStringLiteral("%1_%2%3").arg(QLatin1String(tag), QLatin1String(size),
                                                                   form.isEmpty() ? QString() : u'_' + form);
                QTest::newRow(qPrintable(name)) << int(locale) << window << form;
            }
        }
    }
}

// Takes the picture of the page, or of the form when one is open. An open form is left to
// cleanup(), which closes it and sets English again.
void TestAccDebtAccountsPage::pictures()
{
    ACC_PICTURES_ONLY();
    QFETCH(int, locale);
    QFETCH(QSize, window);
    QFETCH(QString, form);
    // Set before open(), so the page is built in this language and not switched to it.
    AccLocaleController::instance()->setLocale(AccLocale(static_cast<AccLocale::Value>(locale)));
    open(window);
    // Account 3, the owner's, is selected so that the pictures show a highlighted row.
    m_page->setSelectedId(QStringLiteral("3"));
    QWidget *shot = m_bench->window();
    if (form == u"new")
        QTest::mouseClick(m_page->frame()->toolbar()->addButton(), Qt::LeftButton);
    else if (form == u"edit")
        Q_EMIT m_page->table()->actionTriggered(rowOf(kSaman), QStringLiteral("edit"));
    if (!form.isEmpty()) {
        // The fetched `form` hides the method of the same name, hence the `this->` here and below.
        QVERIFY(accWaitUntil([this] { return this->form(); }));
        shot = this->form();
    }
    // Waits for the look to come to rest, so the picture does not catch it half way through a
    // change.
    QVERIFY(accLookSettled(shot));
    const QString name = QStringLiteral("/debt_accounts_page_%1.png").arg(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(shot->grab().save(accTestOutputFolder() + name));
}

// The test class is declared in this .cpp file, so the .moc include below has to bring in its
// meta-object code.
QTEST_MAIN(TestAccDebtAccountsPage)
#include "tst_acc_debt_accounts_page.moc"
