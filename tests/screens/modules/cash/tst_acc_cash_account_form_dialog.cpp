/*
 * Drives the cash account dialog through its widgets against a demo service and checks what is
 * shown and which requests go out. init() builds the service bench and a parent window; open()
 * starts the dialog, waits for loading to end and clears the recorded requests. A test then edits
 * fields, calls save() and reads the snack bar, the recorded requests or the shared outcome, which
 * keep() fills in once the dialog ends. cleanup() ends a dialog that is still open before window
 * and bench go away.
 */
#include "core/acc_json_coercion.h"
#include "data/repositories/acc_repositories.h"
#include "l10n/acc_locale_controller.h"
#include "screens/modules/cash/acc_cash_account_form_dialog.h"
#include "support/acc_service_bench.h"
#include "support/acc_standin.h"
#include "support/acc_test_runner.h"
#include "support/acc_typing.h"
#include "theme/acc_theme.h"
#include "utils/acc_number_format.h"
#include "widgets/acc_dialog_actions.h"
#include "widgets/acc_number_edit.h"
#include "widgets/acc_program_look.h"
#include "widgets/acc_search_select.h"
#include "widgets/acc_snack_bar.h"
#include "widgets/acc_switch.h"
#include "widgets/acc_value_box.h"

#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

// Serves two verbs: GET answers with the accounts and the free currencies, POST adds an account.
// An edit sends PATCH to this path with the id appended.
constexpr const char *kAccounts = "/api/v1/accounting/cash/accounts";

// How an opened dialog ended.
struct DialogOutcome
{
    bool done = false;
    // Means something only once done is true; until then false just says that no result has come.
    bool saved = false;
};

// Waits for the dialog's result in the background while the test goes on. Both parameters are
// taken by value, because references could dangle once the coroutine is suspended. The shared
// pointer keeps the outcome alive even if the test has moved on to another one.
QCoro::Task<> keep(QCoro::Task<bool> dialog, std::shared_ptr<DialogOutcome> outcome)
{
    // The result is stored before done is raised, so code waiting for done can read saved at once.
    outcome->saved = co_await std::move(dialog);
    outcome->done = true;
}

QByteArray bodyOf(const AccRecordedRequest &request)
{
    // Compares as compact text, so the tests also notice key order and number form: 1500000.0
    // differs from 1500000.
    return QByteArray::fromStdString(request.json().dump());
}

// Two free currencies: a lower-case code, then one the service marks as the
// default.
const char *kTwoFree = R"({"accounts": [], "available_currencies": [
    {"code": "usd", "name": "US Dollar", "is_default": false},
    {"code": "EUR", "name": "Euro", "is_default": true}]})";

} // namespace

// The cash account form against the demo service (accounts IQD id 1 and USD
// id 2, EUR still free): what a new form proposes, what each save sends, the
// opening balance as typed, an edit's locked currency and unrounded balance,
// one request at a time, and the failures, each shown with its text.
class TestAccCashAccountFormDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { accApplyProgramLook(qApp); }
    void init();
    void cleanup();

    void newFormProposesTheFirstFreeCurrency();
    void newAccountBody_data();
    void newAccountBody();
    void editShowsTheAccount();
    void editBody_data();
    void editBody();
    void editWithoutItsCurrencyIsRefused();
    void oneSaveAtATime();
    void failedSaveKeepsTheInput_data();
    void failedSaveKeepsTheInput();
    void setupFailure_data();
    void setupFailure();

private:
    // Opens the dialog on the demo account `id` (none: a new account) and
    // waits until it shows its form or its failure.
    AccCashAccountFormDialog *open(std::optional<qint64> id = std::nullopt);
    QString snackText() const;
    void choose(const QString &typed);
    void save();
    int sent(QByteArrayView verb) const;

    std::unique_ptr<AccServiceBench> m_bench;
    std::unique_ptr<QWidget> m_window;
    // Turns null by itself when the dialog is destroyed, which is why cleanup() and snackText()
    // test it before use.
    QPointer<AccCashAccountFormDialog> m_dialog;
    // Shared with the coroutine started in open(), which writes to it when the dialog ends.
    std::shared_ptr<DialogOutcome> m_outcome;
};

void TestAccCashAccountFormDialog::init()
{
    // The expected titles and messages are the English ones, so the language is fixed before any
    // dialog exists.
    AccLocaleController::instance()->setLocale(AccLocale::en);
    m_bench = std::make_unique<AccServiceBench>(AccServiceBenchOptions{.demo = true});
    m_window = std::make_unique<QWidget>();
    m_window->resize(1200, 800);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // Starts out as done, so that cleanup() has nothing to wait for when a test opens no dialog.
    m_outcome = std::make_shared<DialogOutcome>(DialogOutcome{.done = true});
}

void TestAccCashAccountFormDialog::cleanup()
{
    // Must come first: a reply still held back would keep the dialog saving, and the wait for done
    // below would run out.
    m_bench->standin().releaseHeld();
    // A dialog in the middle of a save is left to finish by itself, since it does not close while
    // the request runs.
    if (m_dialog && !m_dialog->isSaving())
        m_dialog->reject();
    QVERIFY(accWaitUntil([this] { return m_outcome->done; }, 10000));
    QVERIFY(m_bench->settle());
    // The window goes before the bench, because the dialog inside it works with repositories
    // loaded from the bench's API.
    m_window.reset();
    m_bench.reset();
}

// Returns null on failure instead of using QVERIFY, which can only return from a void function;
// the tests wrap the call in QVERIFY themselves.
AccCashAccountFormDialog *TestAccCashAccountFormDialog::open(std::optional<qint64> id)
{
    std::optional<AccJsonObject> existing;
    if (id)
        existing.emplace(m_bench->standin().collection("cash_accounts").find(*id)->get_ref<const AccJsonObject &>());
    // A fresh outcome for this dialog, in place of the finished one from init().
    m_outcome = std::make_shared<DialogOutcome>();
    // The returned task is dropped on purpose: the coroutine runs on without it and reports
    // through m_outcome.
    keep(showAccCashAccountFormDialog(m_window.get(), AccRepositories::load(m_bench->api()), existing), m_outcome);
    // Works straight after the call because the coroutine has already run up to its first wait, by
    // which time the dialog is a child of the window.
    m_dialog = m_window->findChild<AccCashAccountFormDialog *>();
    if (!m_dialog || !QTest::qWaitForWindowExposed(m_dialog))
        return nullptr;
    // Ends for a ready form and for a failed setup alike, so a test that cares must check the
    // phase itself.
    if (!accWaitUntil([this] { return m_dialog->phase() != AccCashAccountFormDialog::Phase::loading; }, 20000))
        return nullptr;
    // Forgets the requests made while loading. The counts in the tests therefore cover what
    // follows: 0 for a refused save, 1 for one that was sent.
    m_bench->standin().clearRequests();
    return m_dialog;
}

QString TestAccCashAccountFormDialog::snackText() const
{
    // The bar is looked up on the dialog, not on the window. No dialog and no bar both give an
    // empty text, which the tests can wait on.
    const AccSnackBar *bar = m_dialog ? AccSnackBar::current(m_dialog) : nullptr;
    return bar ? bar->text() : QString();
}

// Types into the currency select and presses Enter.
void TestAccCashAccountFormDialog::choose(const QString &typed)
{
    QLineEdit *edit = m_dialog->currencySelect()->edit();
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    accTypeText(edit, typed);
    QTest::keyClick(edit, Qt::Key_Return);
}

void TestAccCashAccountFormDialog::save()
{
    // click() does nothing on a disabled button, so this acts as a user's press would.
    m_dialog->actionsRow()->confirmButton()->click();
    // Lets pending events run once, enough for a refusal to be shown. It does not wait for the
    // service's answer; tests that expect one wait for the outcome.
    QCoreApplication::processEvents();
}

// Counts a single verb, so that reads sent around a save do not blur the number of saves.
int TestAccCashAccountFormDialog::sent(QByteArrayView verb) const
{
    int count = 0;
    for (const AccRecordedRequest &request : m_bench->standin().requests())
        count += request.verb == verb ? 1 : 0;
    return count;
}

void TestAccCashAccountFormDialog::newFormProposesTheFirstFreeCurrency()
{
    // Scripted before opening, because the dialog asks for the currencies while it loads.
    m_bench->standin().script("GET", kAccounts, 200, kTwoFree);
    QVERIFY(open());
    QCOMPARE(m_dialog->title(), QStringLiteral("New cash account"));
    QVERIFY(!m_dialog->currencyBox() && !m_dialog->balanceBox());
    // The first currency in the list is proposed, although the second is marked as the default.
    // The label keeps "usd" as the service wrote it; just the code field gets capitals.
    QCOMPARE(m_dialog->currencySelect()->edit()->text(), QStringLiteral("usd \u2014 US Dollar"));
    // The code in capitals, the name; Default as the currency says.
    QCOMPARE(m_dialog->codeField()->text(), QStringLiteral("USD"));
    QCOMPARE(m_dialog->nameField()->text(), QStringLiteral("US Dollar"));
    QCOMPARE(m_dialog->openingField()->text(), QStringLiteral("0"));
    QVERIFY(!m_dialog->defaultRow()->isChecked());

    // Another currency fills only the blank name, and switches Default on.
    m_dialog->nameField()->clear();
    choose(QStringLiteral("euro"));
    // The typed "euro" finds the entry by its name, as its code is EUR.
    QCOMPARE(asString(*m_dialog->currency(), "code"), std::optional<QString>(QStringLiteral("EUR")));
    QCOMPARE(m_dialog->codeField()->text(), QStringLiteral("USD"));
    QCOMPARE(m_dialog->nameField()->text(), QStringLiteral("Euro"));
    QVERIFY(m_dialog->defaultRow()->isChecked());
    // Nothing switches it off again.
    choose(QStringLiteral("dollar"));
    QCOMPARE(asString(*m_dialog->currency(), "code"), std::optional<QString>(QStringLiteral("usd")));
    QVERIFY(m_dialog->defaultRow()->isChecked());

    // No currency: nothing is sent.
    m_dialog->currencySelect()->button()->click();
    // The button has cleared the choice. Code and name are still filled, so the refusal below can
    // come only from the missing currency.
    QVERIFY(!m_dialog->currency());
    save();
    QCOMPARE(snackText(), QStringLiteral("Select currency"));
    QCOMPARE(m_bench->standin().count(), 0);
    QVERIFY(m_dialog->isVisible());
}

void TestAccCashAccountFormDialog::newAccountBody_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("opening");
    QTest::addColumn<QByteArray>("body"); // empty: refused before any request

    // Builds the expected body from raw pieces. The opening balance is passed as text to fix its
    // written form: an empty field must arrive as 0.0, not 0.
    const auto body = [](const char *code, const char *opening) {
        return QByteArray(R"({"code":")") + code + R"(","name":"Euro","opening_balance":)" + opening
             + R"(,"is_default":false,"currency_code":"EUR"})";
    };
    QTest::newRow("a lower-case code as typed, grouped opening") << "cash-eur" << "1,500,000"
                                                                 << body("cash-eur", "1500000.0");
    QTest::newRow("empty opening sends 0") << " EUR-1 " << "" << body("EUR-1", "0.0");
    QTest::newRow("negative opening") << "EUR" << "-250" << body("EUR", "-250.0");
    QTest::newRow("1.2.3 sends nothing") << "EUR" << "1.2.3" << QByteArray();
    QTest::newRow("1,5 sends nothing") << "EUR" << "1,5" << QByteArray();
    QTest::newRow("a lone minus sends nothing") << "EUR" << "-" << QByteArray();
}

void TestAccCashAccountFormDialog::newAccountBody()
{
    QFETCH(QString, code);
    QFETCH(QString, opening);
    QFETCH(QByteArray, body);
    QVERIFY(open());
    // EUR is the one currency the demo service still has free, so it is the one proposed, with
    // "Euro" as the name in the expected bodies.
    QCOMPARE(m_dialog->codeField()->text(), QStringLiteral("EUR"));
    m_dialog->codeField()->setText(code);
    m_dialog->openingField()->setText(opening);
    save();
    if (body.isEmpty()) {
        QCOMPARE(snackText(), QStringLiteral("Invalid opening balance"));
        QVERIFY(m_bench->settle());
        QCOMPARE(m_bench->standin().count(), 0);
        // A refused save leaves the dialog open and idle, with the unreadable text still in its
        // field to be corrected.
        QVERIFY(m_dialog->isVisible() && !m_dialog->isSaving());
        QCOMPARE(m_dialog->openingField()->text(), opening);
        return;
    }
    // saved is read only after done, since false before that would not mean a refusal.
    QVERIFY(accWaitUntil([this] { return m_outcome->done; }, 20000));
    QVERIFY(m_outcome->saved);
    QCOMPARE(m_bench->standin().count(), 1);
    const AccRecordedRequest &post = m_bench->standin().last();
    QCOMPARE(post.verb + ' ' + post.path, QByteArray("POST /api/v1/accounting/cash/accounts"));
    QCOMPARE(bodyOf(post), body);
}

void TestAccCashAccountFormDialog::editShowsTheAccount()
{
    QVERIFY(open(1));
    QCOMPARE(m_dialog->title(), QStringLiteral("Edit cash account"));
    // An edit has a fixed currency box in place of the select; a new account has the select and no
    // box.
    QVERIFY(!m_dialog->currencySelect());
    QCOMPARE(m_dialog->currencyBox()->text(), QStringLiteral("IQD \u2014 Iraqi Dinar"));
    // Unrounded, unlike the page's column.
    QCOMPARE(m_dialog->balanceBox()->text(), accLtrIsolated(QStringLiteral("1,250,100.5 IQD")));
    QCOMPARE(m_dialog->codeField()->text(), QStringLiteral("CASH-IQD"));
    QCOMPARE(m_dialog->nameField()->text(), QStringLiteral("الصندوق الرئيسي"));
    // The editable field has no grouping, unlike the balance box above, which shows 1,250,100.5
    // with commas.
    QCOMPARE(m_dialog->openingField()->text(), QStringLiteral("1000000"));
    QVERIFY(m_dialog->defaultRow()->isChecked());
}

void TestAccCashAccountFormDialog::editBody_data()
{
    QTest::addColumn<QVariant>("stored");   // the account's opening balance
    // A null string leaves the field alone, which an empty string could not express, because that
    // would mean a cleared field.
    QTest::addColumn<QString>("typed");     // null: untouched
    QTest::addColumn<QByteArray>("opening"); // as sent

    // The number passes from the account into the field as text and back into the body. Rounding
    // to two decimals on the way would send 1234.57.
    QTest::newRow("untouched 1234.567 goes back unchanged") << QVariant(1234.567) << QString() << QByteArray("1234.567");
    QTest::newRow("untouched 2500.5") << QVariant(2500.5) << QString() << QByteArray("2500.5");
    QTest::newRow("typed grouped") << QVariant(0) << QStringLiteral("1,500,000") << QByteArray("1500000.0");
}

void TestAccCashAccountFormDialog::editBody()
{
    QFETCH(QVariant, stored);
    QFETCH(QString, typed);
    QFETCH(QByteArray, opening);
    (*m_bench->standin().collection("cash_accounts").find(2))["opening_balance"] = stored.toDouble();
    // The stored balance is changed before this call, because open() hands the dialog the account
    // as it is at that moment.
    QVERIFY(open(2));
    if (!typed.isNull())
        m_dialog->openingField()->setText(typed);
    // Typed with spaces around it; the body below must hold the trimmed name.
    m_dialog->nameField()->setText(QStringLiteral(" Dollar till "));
    save();
    QVERIFY(accWaitUntil([this] { return m_outcome->done; }, 20000));
    QVERIFY(m_outcome->saved);
    QCOMPARE(m_bench->standin().count(), 1);
    const AccRecordedRequest &patch = m_bench->standin().last();
    QCOMPARE(patch.verb + ' ' + patch.path, QByteArray("PATCH /api/v1/accounting/cash/accounts/2"));
    // No currency for an edit.
    QCOMPARE(bodyOf(patch), R"({"code":"CASH-USD","name":"Dollar till","opening_balance":)" + opening
                                + R"(,"is_default":false})");
}

void TestAccCashAccountFormDialog::editWithoutItsCurrencyIsRefused()
{
    (*m_bench->standin().collection("cash_accounts").find(2))["currency_code"] = "GBP";
    QVERIFY(open(2));
    // The account's own code, locked.
    QCOMPARE(m_dialog->currencyBox()->text(), QStringLiteral("GBP"));
    QCOMPARE(m_dialog->balanceBox()->text(), accLtrIsolated(QStringLiteral("350.5 GBP")));
    save();
    QCOMPARE(snackText(), QStringLiteral("Select currency"));
    QVERIFY(m_bench->settle());
    QCOMPARE(m_bench->standin().count(), 0);
}

void TestAccCashAccountFormDialog::oneSaveAtATime()
{
    AccStandin &standin = m_bench->standin();
    QVERIFY(open());
    // The answer is held back, so the save stays under way until the test releases it and the
    // locked state can be looked at.
    standin.script("POST", kAccounts, AccStandinReply::json(201, {{"account", {{"id", 9}}}}).heldBack());
    QPushButton *saveButton = m_dialog->actionsRow()->confirmButton();
    saveButton->click();
    // From here on the request has reached the service, so the checks below do not depend on
    // timing.
    QVERIFY(accWaitUntil([&] { return standin.heldCount() == 1; }, 20000));
    QVERIFY(m_dialog->isSaving() && m_dialog->isLoading());
    // A disabled button swallows clicks, so the second attempt below calls the dialog's save()
    // directly to reach the guard inside it.
    QVERIFY(!saveButton->isEnabled());
    QVERIFY(!m_dialog->actionsRow()->cancelButton()->isEnabled());
    QVERIFY(!m_dialog->defaultRow()->isEnabled());
    // A second press and Escape do nothing while it runs.
    m_dialog->save();
    QTest::keyClick(m_dialog, Qt::Key_Escape);
    QCoreApplication::processEvents();
    QVERIFY(m_dialog->isVisible());
    QCOMPARE(sent("POST"), 1);
    // The returned number is the count of answers let go; 1 confirms that no second save was
    // waiting.
    QCOMPARE(standin.releaseHeld(), 1);
    QVERIFY(accWaitUntil([this] { return m_outcome->done; }, 20000));
    QVERIFY(m_outcome->saved);
    // Counted again after the end, as a second save that had merely been queued would show up now.
    QCOMPARE(sent("POST"), 1);
}

void TestAccCashAccountFormDialog::failedSaveKeepsTheInput_data()
{
    QTest::addColumn<bool>("reachable");
    QTest::newRow("refused by the service") << true;
    QTest::newRow("service unreachable") << false;
}

void TestAccCashAccountFormDialog::failedSaveKeepsTheInput()
{
    QFETCH(bool, reachable);
    QVERIFY(open());
    AccStandin &standin = m_bench->standin();
    // Inserted only after opening. With EUR already taken beforehand, the dialog would find no
    // free currency and show a failure instead of the form.
    if (reachable) // Another user has just opened the EUR account.
        standin.collection("cash_accounts").insert({{"code", "E"}, {"name", "E"}, {"currency_code", "EUR"}});
    else
        standin.stop();
    m_dialog->codeField()->setText(QStringLiteral("eur-1"));
    m_dialog->openingField()->setText(QStringLiteral("1,250"));
    save();
    // Waits for both, since the test needs the message on screen and the fields unlocked again.
    QVERIFY(accWaitUntil([this] { return !m_dialog->isSaving() && !snackText().isEmpty(); }, 10000));
    // The exact text is checked for the service's own refusal only; when it is unreachable, some
    // message is enough.
    if (reachable)
        QCOMPARE(snackText(), QStringLiteral("يوجد صندوق لهذه العملة مسبقاً"));
    // done must still be false: a failed save does not end the dialog, so the user can try again.
    QVERIFY(m_dialog->isVisible() && !m_outcome->done);
    QCOMPARE(m_dialog->codeField()->text(), QStringLiteral("eur-1"));
    QCOMPARE(m_dialog->openingField()->text(), QStringLiteral("1,250"));
    QVERIFY(m_dialog->codeField()->isEnabled());
    QVERIFY(m_dialog->actionsRow()->confirmButton()->isEnabled());
}

void TestAccCashAccountFormDialog::setupFailure_data()
{
    QTest::addColumn<bool>("edit");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("shown");

    // An empty list arrives with status 200, yet counts as a failure with the dialog's own text.
    // The rows with 422 show the message the service sent.
    QTest::newRow("no free currency") << false << QByteArray(kAccounts) << 200
                                      << QByteArray(R"({"accounts": [], "available_currencies": []})")
                                      << "All currencies already have cash accounts";
    QTest::newRow("the free currencies fail") << false << QByteArray(kAccounts) << 422
                                              << QByteArray(R"({"message": "الخدمة مشغولة"})") << "الخدمة مشغولة";
    // An edit depends on the exchange rates, which is why this row opens account 1 and not a new
    // form.
    QTest::newRow("the rates fail") << true << QByteArray("/api/v1/accounting/exchange-rates") << 422
                                    << QByteArray(R"({"message": "تعذر قراءة العملات"})") << "تعذر قراءة العملات";
}

void TestAccCashAccountFormDialog::setupFailure()
{
    QFETCH(bool, edit);
    QFETCH(QByteArray, path);
    QFETCH(int, status);
    QFETCH(QByteArray, answer);
    QFETCH(QString, shown);
    m_bench->standin().script("GET", path, status, answer);
    // open() succeeds here too, because a failed setup also ends the loading phase.
    QVERIFY(open(edit ? std::optional<qint64>(1) : std::nullopt));
    QCOMPARE(m_dialog->phase(), AccCashAccountFormDialog::Phase::failed);
    QCOMPARE(m_dialog->failureText(), shown);
    // The form's fields are not created after a failed setup, so code using them must expect null.
    QVERIFY(!m_dialog->codeField());
    // With the save button hidden, save() is called directly below; the count at the end proves
    // that it sent nothing.
    QVERIFY(!m_dialog->actionsRow()->confirmButton()->isVisible());
    m_dialog->save();
    // Cancel closes it without a save.
    m_dialog->actionsRow()->cancelButton()->click();
    QVERIFY(accWaitUntil([this] { return m_outcome->done; }, 20000));
    QVERIFY(!m_outcome->saved);
    QCOMPARE(m_bench->standin().count(), 0);
}

// Creates a full application object, which the widgets and the look set in initTestCase() need.
QTEST_MAIN(TestAccCashAccountFormDialog)
#include "tst_acc_cash_account_form_dialog.moc"
