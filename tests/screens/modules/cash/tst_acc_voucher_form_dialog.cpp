#include "screens/modules/cash/acc_voucher_form_dialog.h"
#include "screens/modules/cash/acc_voucher_form_page.h"
#include "screens/modules/cash/acc_voucher_form_panel.h"

#include "core/acc_json_coercion.h"
#include "data/repositories/acc_repositories.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "support/acc_form_test_bench.h"
#include "support/acc_service_bench.h"
#include "support/acc_standin.h"
#include "support/acc_standin_demo.h"
#include "support/acc_test_runner.h"
#include "support/acc_typing.h"
#include "theme/acc_colors.h"
#include "theme/acc_spinner.h"
#include "printing/acc_amount_words.h"
#include "utils/acc_number_format.h"
#include "widgets/acc_busy_button.h"
#include "widgets/acc_dialog_header.h"
#include "widgets/acc_date_field.h"
#include "widgets/acc_dialog_actions.h"
#include "widgets/acc_elided_label.h"
#include "widgets/acc_labeled_field.h"
#include "widgets/acc_lookup_field.h"
#include "widgets/acc_empty_state.h"
#include "widgets/acc_form_body.h"
#include "widgets/acc_number_edit.h"
#include "printing/preview/acc_print_preview_page.h"
#include "widgets/acc_snack_bar.h"
#include "widgets/acc_value_box.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest>

#include <memory>
#include <optional>

using Text = AccVoucherFormState::Text;
using Mode = AccVoucherPartyMode;

// The voucher dialog and the read-only page over the demo service: what the
// fields show and follow, the fixed order of the right-to-left rows, Save
// (one request, the stored voucher, a refusal, an answer without the
// voucher), and the page's loads, view-only form, print and retry.
class TestAccVoucherFormDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void fieldsFollowTheForm();
    void rowsKeepTheirOrder();
    void typingOverTheSupplierDropsIt();
    void saveClosesWithTheStoredVoucher();
    void refusalKeepsTheDialog();
    void unreadAnswerClosesWithoutRecord();
    void pageShowsTheStoredVoucherReadOnly();
    void pageLoadFailureOffersRetry();

private:
    // Returns null when no dialog appears or it is not exposed in time, so a test checks the
    // pointer before using it. Pass a record to edit a stored voucher, or none for a new one.
    AccVoucherFormDialog *open(AccVoucherKind kind, AccJson record = {});
    void enter(QLineEdit *edit, const QString &text);
    QString snack(QWidget *anchor) const;
    QList<AccRecordedRequest> writes() const;

    std::unique_ptr<AccServiceBench> m_bench;
    std::optional<AccRepositories> m_repositories;
    std::unique_ptr<QWidget> m_window;
    QPointer<AccVoucherFormDialog> m_dialog;
    // Two levels of optional tell three outcomes apart. Outer empty: the dialog has not finished.
    // Outer set with inner empty: it finished without a saved voucher. Both set: it finished with
    // one, whose own record may still be empty.
    std::shared_ptr<std::optional<std::optional<AccVoucherSaved>>> m_result;
};

namespace {

const QByteArray kExpenses = "/api/v1/accounting/expenses";

// Waits for the dialog and stores what it returned. The holder is taken by value, so the coroutine
// keeps it alive even after init() has put a new one in m_result. open() drops the returned task,
// and QCoro lets the coroutine run on without it.
QCoro::Task<> keep(QCoro::Task<std::optional<AccVoucherSaved>> dialog,
                   std::shared_ptr<std::optional<std::optional<AccVoucherSaved>>> into)
{
    std::optional<AccVoucherSaved> saved = co_await std::move(dialog);
    // Fills the outer optional even when the dialog gave nothing, so has_value() on the holder
    // means "finished", not "saved".
    into->emplace(std::move(saved));
}

} // namespace

void TestAccVoucherFormDialog::initTestCase()
{
    accStartFormBench(m_bench, m_repositories);
}

void TestAccVoucherFormDialog::init()
{
    // The date given here is the one fieldsFollowTheForm() expects in a new voucher's date field.
    accBeginFormTest(*m_bench, QDateTime(QDate(2026, 3, 5), QTime(9, 30)));
    m_window = std::make_unique<QWidget>();
    m_window->resize(1100, 760);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // A new holder for each test keeps an earlier test's outcome from being read as this one's.
    m_result = std::make_shared<std::optional<std::optional<AccVoucherSaved>>>();
}

void TestAccVoucherFormDialog::cleanup()
{
    // saveClosesWithTheStoredVoucher() holds a reply back. If it stops at a failed check before
    // releasing it, the reply would still be pending here, so it is released before anything is
    // waited for.
    m_bench->standin().releaseHeld();
    QVERIFY(accCloseFormDialogs(m_window.get()));
    QVERIFY(m_bench->settle(10000));
    // Destroys every child still under the window, so the dialogs are closed and the bench has
    // settled first.
    m_window.reset();
    accEndFormTest();
}

void TestAccVoucherFormDialog::cleanupTestCase()
{
    accStopFormBench(m_bench, m_repositories);
}

AccVoucherFormDialog *TestAccVoucherFormDialog::open(AccVoucherKind kind, AccJson record)
{
    AccVoucherFormState::Options options;
    options.kind = kind;
    options.restaurantName = QStringLiteral("Diwan");
    // Runs the load to its end before the dialog is built, because the options carry the finished
    // lists.
    options.setup = accRunTask(AccVoucherSetup::load(*m_repositories, kind));
    options.initialRecord = std::move(record);
    // Forgets the requests of the setup load, so that what a test counts later comes from the
    // dialog.
    m_bench->standin().clearRequests();
    // A QCoro task starts running at once, so the dialog already exists under m_window when
    // findChild() looks for it on the next line.
    keep(accOpenVoucherFormDialog(m_window.get(), *m_repositories, std::move(options)), m_result);
    m_dialog = m_window->findChild<AccVoucherFormDialog *>();
    if (!m_dialog || !QTest::qWaitForWindowExposed(m_dialog))
        return nullptr;
    return m_dialog;
}

void TestAccVoucherFormDialog::enter(QLineEdit *edit, const QString &text)
{
    // Selecting the whole text makes the typing replace the old value instead of adding to it.
    // Return then commits the entry, which is how a typed code becomes a chosen currency or party.
    edit->setFocus();
    edit->selectAll();
    accTypeText(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

QString TestAccVoucherFormDialog::snack(QWidget *anchor) const
{
    // No anchor and no bar both give an empty string, so a test can wait for the text to become
    // non-empty.
    const AccSnackBar *bar = anchor ? AccSnackBar::current(anchor) : nullptr;
    return bar ? bar->text() : QString();
}

QList<AccRecordedRequest> TestAccVoucherFormDialog::writes() const
{
    return accWriteRequests(m_bench->standin());
}

// The fields show the form and write into it: a currency typed by its code
// gives its rate, the amount its words and equivalent, IQD a read-only rate.
void TestAccVoucherFormDialog::fieldsFollowTheForm()
{
    AccVoucherFormDialog *dialog = open(AccVoucherKind::expense);
    QVERIFY(dialog);
    AccVoucherFormPanel *panel = dialog->panel();
    QCOMPARE(dialog->title(), QStringLiteral("Payment order"));
    QCOMPARE(panel->dateField()->text(), QStringLiteral("2026-03-05"));
    QVERIFY(panel->modeOption(Mode::general)->isChecked());
    // The checks compare exact text: an untouched new voucher shows "1", while choosing IQD
    // further down shows "1.0".
    QCOMPARE(panel->rateField()->text(), QStringLiteral("1"));
    QVERIFY(panel->rateField()->isReadOnly());
    // The dash is what the box shows when it has no value, and its muted colour turns to the
    // primary one once a cash account is there.
    QCOMPARE(panel->cashAccountBox()->text(), QStringLiteral("\u2014"));
    QCOMPARE(panel->cashAccountBox()->label()->style().color, AccColors::mutedText);
    QCOMPARE(panel->accountCodeBox()->text(), QStringLiteral("\u2014"));

    // Typed in lower case on purpose: the code is matched whatever its case and the field then
    // shows "USD".
    enter(panel->currencyField()->lineEdit(), QStringLiteral("usd"));
    QCOMPARE(panel->currencyField()->lineEdit()->text(), QStringLiteral("USD"));
    QCOMPARE(panel->rateField()->text(), QStringLiteral("1480.0"));
    QVERIFY(!panel->rateField()->isReadOnly());
    QCOMPARE(panel->cashAccountBox()->label()->style().color, AccColors::primary);
    panel->amountField()->setFocus();
    accTypeText(panel->amountField(), QStringLiteral("100"));
    QCOMPARE(dialog->state()->text(Text::amount), QStringLiteral("100"));
    // 100 at a rate of 1480.0 gives 148,000.00 IQD. The expected text needs the same left-to-right
    // isolation as the box, or the comparison fails on the invisible marks.
    QCOMPARE(panel->equivalentBox()->text(), accLtrIsolated(QStringLiteral("148,000.00 IQD")));
    QCOMPARE(panel->amountWordsBox()->text(), dialog->state()->text(Text::amountWords));
    // The comparison above would also pass if the box and the state both held the dash, so this
    // makes sure there are words at all.
    QVERIFY(panel->amountWordsBox()->text() != QStringLiteral("\u2014"));

    // One entry fills two places: the code goes to the account box and the field itself changes to
    // the name.
    enter(panel->partyField()->lineEdit(), QStringLiteral("EX-03"));
    QCOMPARE(panel->accountCodeBox()->text(), QStringLiteral("EX-03"));
    QCOMPARE(panel->partyField()->lineEdit()->text(), QStringLiteral("Restaurant rent"));

    enter(panel->currencyField()->lineEdit(), QStringLiteral("IQD"));
    QCOMPARE(panel->rateField()->text(), QStringLiteral("1.0"));
    QVERIFY(panel->rateField()->isReadOnly());

    // Customer: the debt account's label and lookup.
    QTest::mouseClick(panel->modeOption(Mode::customer), Qt::LeftButton);
    QCOMPARE(dialog->state()->mode(), Mode::customer);
    // The expense type chosen through EX-03 belongs to the general mode and is dropped when the
    // mode changes.
    QVERIFY(!dialog->state()->type());
    QCOMPARE(panel->partyLabel()->label(), QStringLiteral("Debt account"));
    enter(panel->partyField()->lineEdit(), QStringLiteral("3"));
    QCOMPARE(panel->accountCodeBox()->text(), QStringLiteral("3"));

    // A change of language relabels the open dialog in place.
    AccLocaleController::instance()->setLocale(AccLocale::ar);
    // Lets queued events run, so that relabelling and layout left for the event loop are done
    // before the checks.
    QCoreApplication::processEvents();
    QCOMPARE(dialog->title(), QStringLiteral("أمر صرف"));
    QCOMPARE(panel->modeOption(Mode::customer)->text(), accT(QStringLiteral("expenses.modeCustomer")));
    // The new language must change only the labels: the typed amount and the chosen debt account
    // stay.
    QCOMPARE(dialog->state()->text(Text::amount), QStringLiteral("100"));
    QVERIFY(dialog->state()->debtAccount());
    // The words follow the language too.
    QCOMPARE(panel->amountWordsBox()->text(), accAmountToWords(AccLocale::ar, QStringLiteral("IQD"), 100));
}

// Date before currency, the party's name before its code, the rate before
// the equivalent: the first at the right in English and Arabic alike; the
// amount row follows the language.
void TestAccVoucherFormDialog::rowsKeepTheirOrder()
{
    AccVoucherFormDialog *dialog = open(AccVoucherKind::receipt);
    QVERIFY(dialog);
    AccVoucherFormPanel *panel = dialog->panel();
    // The same open dialog is used for both languages, so this also covers the switch from one to
    // the other.
    for (const AccLocale language : {AccLocale(AccLocale::en), AccLocale(AccLocale::ar)}) {
        AccLocaleController::instance()->setLocale(language);
        QCoreApplication::processEvents();
        // Fields may sit in different parents, so each left edge is mapped to the panel before two
        // of them are compared. A larger x lies further to the right.
        const auto x = [panel](QWidget *widget) { return widget->mapTo(panel, QPoint(0, 0)).x(); };
        QVERIFY2(x(panel->dateField()) > x(panel->currencyField()), language.code().toLatin1().constData());
        QVERIFY(x(panel->partyField()) > x(panel->accountCodeBox()));
        QVERIFY(x(panel->rateField()) > x(panel->equivalentBox()));
        const bool amountFirstAtRight = x(panel->amountField()) > x(panel->amountWordsBox());
        // In Arabic the amount stands to the right of its words and in English to the left, so the
        // comparison must be true for Arabic only.
        QCOMPARE(amountFirstAtRight, language == AccLocale::ar);
    }
}

void TestAccVoucherFormDialog::typingOverTheSupplierDropsIt()
{
    AccVoucherFormDialog *dialog = open(AccVoucherKind::expense);
    QVERIFY(dialog);
    AccVoucherFormPanel *panel = dialog->panel();
    QTest::mouseClick(panel->modeOption(Mode::supplier), Qt::LeftButton);
    // The typed S-002 finds the supplier, whose name becomes the payee, while the account box
    // shows "2" and not the typed code.
    enter(panel->partyField()->lineEdit(), QStringLiteral("S-002"));
    QVERIFY(dialog->state()->supplier());
    QCOMPARE(dialog->state()->text(Text::payee), QStringLiteral("Erbil Fresh Produce"));
    QCOMPARE(panel->accountCodeBox()->text(), QStringLiteral("2"));
    // No selection and no Return here: a single typed character is enough to drop the supplier,
    // and the payee and account code taken from it go too. Otherwise the voucher could carry a
    // supplier that its field no longer names.
    accTypeText(panel->partyField()->lineEdit(), QStringLiteral("x"));
    QVERIFY(!dialog->state()->supplier());
    QCOMPARE(dialog->state()->text(Text::payee), QString());
    QCOMPARE(panel->accountCodeBox()->text(), QStringLiteral("\u2014"));
}

// Two presses of Save while the first runs send one request; the dialog
// closes with the voucher the service stored.
void TestAccVoucherFormDialog::saveClosesWithTheStoredVoucher()
{
    AccStandin &standin = m_bench->standin();
    // Handing in a stored voucher is what turns the title into "Edit receipt" and makes Save send
    // a PATCH to receipt 1.
    AccVoucherFormDialog *dialog = open(AccVoucherKind::receipt, accDemoVoucher(standin, false, 1));
    QVERIFY(dialog);
    QCOMPARE(dialog->title(), QStringLiteral("Edit receipt"));
    AccVoucherFormPanel *panel = dialog->panel();
    QVERIFY(panel->modeOption(Mode::customer)->isChecked());
    QCOMPARE(panel->amountField()->text(), QStringLiteral("250000"));
    // The held reply keeps the request under way for as long as the test needs to look at the busy
    // dialog. Without it the dialog could close before the checks below ran.
    standin.script("PATCH", "/api/v1/accounting/receipts/1",
                   AccStandinReply::json(200, {{"receipt", accDemoVoucher(standin, false, 1)}}).heldBack());
    QPushButton *save = dialog->actionsRow()->confirmButton();
    // Measured before the click, because the text disappears while busy and the button must not
    // shrink around the spinner.
    const int saveWidth = save->width();
    QTest::mouseClick(save, Qt::LeftButton);
    // A spinner in place of Save's text; the close button stays, resting.
    QVERIFY(dialog->actionsRow()->isConfirmBusy());
    QVERIFY(dialog->actionsRow()->confirmSpinner()->isVisible());
    QCOMPARE(save->text(), QString());
    QVERIFY(save->width() >= saveWidth);
    // Saving shows on the button alone, so the dialog's own loading flag stays down.
    QVERIFY(!dialog->isLoading());
    QVERIFY(dialog->header()->closeButton()->isVisible());
    QVERIFY(!dialog->header()->closeButton()->isEnabled());
    QVERIFY(!save->isEnabled());
    // The second press falls on a disabled button. The count of writes at the end proves that it
    // sent nothing.
    QTest::mouseClick(save, Qt::LeftButton);
    // The request reaches the service some time after the click. Releasing before it is held would
    // let nothing go.
    QVERIFY(accWaitUntil([&standin] { return standin.heldCount() == 1; }));
    standin.releaseHeld();
    QVERIFY(accWaitUntil([this] { return m_result->has_value(); }));
    QCOMPARE(writes().size(), 1);
    // Checks the inner optional first and then the record, since both are dereferenced on the last
    // line.
    QVERIFY(m_result->value());
    QVERIFY(m_result->value()->record);
    QCOMPARE(asString(*m_result->value()->record, "receipt_no"), QStringLiteral("RCV-00001"));
}

void TestAccVoucherFormDialog::refusalKeepsTheDialog()
{
    AccVoucherFormDialog *dialog = open(AccVoucherKind::expense, accDemoVoucher(m_bench->standin(), true, 1));
    QVERIFY(dialog);
    // The message of the 422 answer is expected word for word in the snack bar, without a text of
    // the dialog's own around it.
    m_bench->standin().script("PATCH", kExpenses + "/1", AccStandinReply::message(422, QStringLiteral("Period closed")));
    // An edit made before Save, so the test can show that a refusal does not lose what the user
    // typed.
    dialog->panel()->descriptionField()->setPlainText(QStringLiteral("February bill"));
    QTest::mouseClick(dialog->actionsRow()->confirmButton(), Qt::LeftButton);
    QVERIFY(accWaitUntil([this, dialog] { return !snack(dialog).isEmpty(); }));
    QCOMPARE(snack(dialog), QStringLiteral("Period closed"));
    QVERIFY(dialog->isVisible());
    QVERIFY(!dialog->actionsRow()->isConfirmBusy());
    QCOMPARE(dialog->actionsRow()->confirmButton()->text(), QStringLiteral("Save"));
    QVERIFY(dialog->header()->closeButton()->isEnabled());
    QVERIFY(dialog->actionsRow()->confirmButton()->isEnabled());
    QCOMPARE(dialog->panel()->descriptionField()->toPlainText(), QStringLiteral("February bill"));
    // The outer optional is still empty, so the dialog's coroutine goes on waiting and Save can be
    // pressed again.
    QVERIFY(!m_result->has_value());
}

// An answer without the voucher closes the dialog as stored, without a
// record to print, and says so over the window.
void TestAccVoucherFormDialog::unreadAnswerClosesWithoutRecord()
{
    AccVoucherFormDialog *dialog = open(AccVoucherKind::expense, accDemoVoucher(m_bench->standin(), true, 1));
    QVERIFY(dialog);
    // The answer succeeds but holds only a message, whereas the receipt test gets its voucher
    // under "receipt".
    m_bench->standin().scriptJson("PATCH", kExpenses + "/1", {{"message", "Saved"}});
    QTest::mouseClick(dialog->actionsRow()->confirmButton(), Qt::LeftButton);
    QVERIFY(accWaitUntil([this] { return m_result->has_value(); }));
    // A result without a record still counts as saved, which keeps it apart from a dialog that was
    // closed without saving.
    QVERIFY(m_result->value());
    QVERIFY(!m_result->value()->record);
    // The dialog is gone by now, so the message is looked for on the window beneath it.
    QCOMPARE(snack(m_window.get()), accT(QStringLiteral("expenses.savedUnread")));
}

// The five lists one after another, the stored voucher read-only, Print
// previews the record handed in.
void TestAccVoucherFormDialog::pageShowsTheStoredVoucherReadOnly()
{
    AccStandin &standin = m_bench->standin();
    const AccJson stored = accDemoVoucher(standin, true, 2);
    // Cleared after the voucher is fetched and before the page is built, so the targets below are
    // the page's own loads.
    standin.clearRequests();
    int closed = 0;
    auto *page = new AccExpenseFormPage(*m_repositories, QStringLiteral("Diwan"), [&closed] { ++closed; },
                                        *asMap(stored), m_window.get());
    page->resize(m_window->size());
    page->show();
    QVERIFY(accWaitUntil([page] { return !page->loading(); }));
    QStringList targets;
    for (const AccRecordedRequest &request : standin.requests())
        targets << QString::fromUtf8(request.target);
    // Compares the order as well as the addresses, so loading the lists in another order or at the
    // same time can fail here.
    QCOMPARE(targets, (QStringList{QStringLiteral("/api/v1/accounting/expense-types?active_only=1"),
                                   QStringLiteral("/api/v1/accounting/suppliers?with_balance=1"),
                                   QStringLiteral("/api/v1/accounting/debt-accounts"),
                                   QStringLiteral("/api/v1/accounting/cash/accounts"),
                                   QStringLiteral("/api/v1/accounting/exchange-rates")}));
    AccVoucherFormPanel *panel = page->panel();
    QVERIFY(panel);
    QCOMPARE(page->header()->title(), QStringLiteral("Expense details"));
    QVERIFY(page->state()->viewOnly());
    QVERIFY(panel->modeOption(Mode::supplier)->isChecked());
    QCOMPARE(panel->partyField()->lineEdit()->text(), QStringLiteral("Erbil Fresh Produce"));
    QCOMPARE(panel->amountField()->text(), QStringLiteral("150"));
    // The stored amount of 150 gives 222,000.00 IQD, which is 150 times 1480.
    QCOMPARE(panel->equivalentBox()->text(), accLtrIsolated(QStringLiteral("222,000.00 IQD")));
    // No input, keyboard included.
    QVERIFY(panel->amountField()->isReadOnly());
    QVERIFY(panel->rateField()->isReadOnly());
    QVERIFY(panel->descriptionField()->isReadOnly());
    QCOMPARE(panel->amountField()->focusPolicy(), Qt::NoFocus);
    // A click on another mode must change neither the state nor the checked button, which are
    // tested separately because the button could flip on its own.
    QTest::mouseClick(panel->modeOption(Mode::general), Qt::LeftButton);
    QCOMPARE(page->state()->mode(), Mode::supplier);
    QVERIFY(panel->modeOption(Mode::supplier)->isChecked());
    // setFocus() works whatever the focus policy is, so the typing really is aimed at the field
    // and must still leave USD in place.
    panel->currencyField()->lineEdit()->setFocus();
    accTypeText(panel->currencyField()->lineEdit(), QStringLiteral("EUR"));
    QCOMPARE(panel->currencyField()->lineEdit()->text(), QStringLiteral("USD"));

    standin.clearRequests();
    QTest::mouseClick(page->printButton(), Qt::LeftButton);
    QPointer<AccPrintPreviewPage> preview;
    // The lambda assigns and tests in one step, so the wait ends with the preview already in hand.
    QVERIFY(accWaitUntil([&] { return bool(preview = AccPrintPreviewPage::current(m_window.get())); }));
    QCOMPARE(preview->jobName(), QStringLiteral("EXP-00002"));
    // Printing uses the record the page was given, so opening the preview asks the service for
    // nothing.
    QVERIFY(standin.requests().isEmpty());
    // The page cannot be closed while its preview is open, and the button comes back only after
    // the preview has gone.
    QVERIFY(!page->closeButton()->isEnabled());
    preview->closePage();
    QVERIFY(accWaitUntil([page] { return page->closeButton()->isEnabled(); }));
    QTest::mouseClick(page->closeButton(), Qt::LeftButton);
    QCOMPARE(closed, 1);
    // The close callback refers to the local counter, so the page is destroyed before that counter
    // goes out of scope.
    delete page;
}

void TestAccVoucherFormDialog::pageLoadFailureOffersRetry()
{
    AccStandin &standin = m_bench->standin();
    // One failed list out of several is enough to put the error in place of the whole form.
    standin.script("GET", "/api/v1/accounting/debt-accounts", AccStandinReply::message(500, QStringLiteral("Server down")));
    const AccJson stored = accDemoVoucher(standin, false, 2);
    auto *page = new AccReceiptFormPage(*m_repositories, QStringLiteral("Diwan"), {}, *asMap(stored), m_window.get());
    page->resize(m_window->size());
    page->show();
    QVERIFY(accWaitUntil([page] { return !page->loading(); }));
    // panel() is null until a load has succeeded, so code using the page must check it.
    QVERIFY(!page->panel());
    QVERIFY(page->body()->errorState()->isVisible());
    QVERIFY(page->body()->errorState()->message().contains(QStringLiteral("Server down")));
    // With the script gone the service gives its usual answer again, and a second load() can
    // succeed on the same page.
    standin.clearScripts();
    page->load();
    // Relies on loading() being true as soon as load() returns; otherwise this wait would end at
    // once, before the panel exists.
    QVERIFY(accWaitUntil([page] { return !page->loading(); }));
    QVERIFY(page->panel());
    QVERIFY(!page->body()->errorState()->isVisible());
    QCOMPARE(page->header()->title(), QStringLiteral("Receipt details"));
    delete page;
}

// Creates the application and runs the private slots as tests. The moc file is included below
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestAccVoucherFormDialog)
#include "tst_acc_voucher_form_dialog.moc"
