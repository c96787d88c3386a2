/*
 * Runs the dialog that creates or edits a cash account, from loading the currencies to settling
 * the save. The constructor shows a spinner and starts loadSetup(), which leads to showForm() or
 * showFailure(); m_phase records the outcome and enables Save for the form alone. Whether
 * m_existing is set decides between edit and new account throughout. The entered values live in
 * the widgets: form() reads them and fill() writes them, while the chosen currency is kept in
 * m_currency. A save passes problem(), then store() keeps the body in m_sent, which settleStore()
 * needs afterwards.
 */
#include "screens/modules/cash/acc_cash_account_form_dialog.h"

#include "core/acc_async.h"
#include "core/acc_json_coercion.h"
#include "core/acc_settled.h"
#include "data/repositories/acc_record_matches.h"
#include "data/repositories/acc_written_record.h"
#include "domain/mappers/acc_cash_mappers.h"
#include "domain/repositories/acc_cash_repository.h"
#include "l10n/acc_l10n.h"
#include "screens/modules/cash/acc_cash_figures.h"
#include "services/acc_api.h"
#include "theme/acc_icons.h"
#include "theme/acc_spinner.h"
#include "theme/acc_text.h"
#include "utils/acc_number_format.h"
#include "widgets/acc_dialog_actions.h"
#include "widgets/acc_dialog_end.h"
#include "widgets/acc_dialog_save.h"
#include "widgets/acc_form_kit.h"
#include "widgets/acc_kept_text.h"
#include "widgets/acc_labeled_field.h"
#include "widgets/acc_number_edit.h"
#include "widgets/acc_search_select.h"
#include "widgets/acc_switch.h"
#include "widgets/acc_value_box.h"

#include <QCoroSignal>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// What the form offers: a new account the currencies that have no account
// yet, an edit the exchange-rate currencies (to find the account's own).
QCoro::Task<std::vector<AccJson>> loadCurrencies(AccRepositories repositories, bool edit)
{
    // Both sources end as the same plain JSON list, so the code after loading need not know where
    // the currencies came from.
    std::vector<AccJson> currencies;
    if (edit) {
        const ExchangeRatesEntity rates = co_await repositories.cash().getExchangeRates();
        for (const CurrencyEntity &currency : rates.currencies())
            currencies.emplace_back(toDto(currency).json());
    } else {
        const CashSetupEntity setup = co_await repositories.cash().getCashSetup();
        for (const JsonSnapshot &currency : setup.availableCurrencies())
            currencies.emplace_back(currency.json());
    }
    co_return currencies;
}

// The parameters are taken by value because a coroutine keeps its own copies across co_await; a
// reference could outlive the caller's object.
QCoro::Task<> saveAccount(AccRepositories repositories, AccJsonObject body, std::optional<qint64> id)
{
    // This tests whether an id is present, not its value: an id of 0 still goes to the update.
    if (id)
        co_await repositories.cash().updateCashAccount(*id, std::move(body));
    else
        co_await repositories.cash().createCashAccount(std::move(body));
}

// The currency among `currencies` whose code, in capitals, is the account's
// ("IQD" when it has none); none when the service has no such currency.
std::optional<AccJson> accountCurrency(const std::vector<AccJson> &currencies, const AccJsonObject &account)
{
    const QString wanted = accCashCurrencyCode(account);
    for (const AccJson &currency : currencies) {
        // Capitals are applied to the service's side here, so "usd" matches a wanted "USD". A
        // currency without a code compares as empty text.
        if (asString(currency, "code").value_or(QString()).toUpper() == wanted)
            return currency;
    }
    return std::nullopt;
}

} // namespace

AccCashAccountFormDialog::AccCashAccountFormDialog(QWidget *parent, AccRepositories repositories,
                                                   std::optional<AccJsonObject> existing)
    : AccDialogShell(parent, QString(), AccIcons::accountBalanceWallet, nullptr, nullptr, {}, dialogWidth, false,
                     dialogMaxHeight)
    , m_repositories(std::move(repositories))
    , m_existing(std::move(existing))
{
    setObjectName(QStringLiteral("accCashAccountFormDialog"));

    auto *waiting = new QWidget;
    waiting->setFixedHeight(loadingHeight);
    auto *waitingColumn = new QVBoxLayout(waiting);
    waitingColumn->setContentsMargins(0, 0, 0, 0);
    waitingColumn->addWidget(new AccSpinner(waiting), 0, Qt::AlignCenter);
    setBody(waiting);

    // Save rests until the form shows.
    m_saveAction = new AccDialogSave(this, {.enabled = [this] { return m_phase == Phase::form; },
                                            .refuse = [this] { return problem(); },
                                            .task = [this] { return store(); },
                                            .settle = [this] { return settleStore(); }});
    // The shell was constructed with an empty title; this sets the first one, and the locale
    // callback repeats it on a language change.
    relabel();
    accOnLocaleChanged(this, [this] { relabel(); });
    loadSetup();
}

// The task gets copies of the repositories and of the mode, so it reads nothing from the dialog
// while it runs; the two handlers do the work on the widgets.
void AccCashAccountFormDialog::loadSetup()
{
    accRun(
        this, [repositories = m_repositories, edit = isEdit()] { return loadCurrencies(repositories, edit); },
        [this](std::vector<AccJson> currencies) {
            // A new account needs a currency to start with, and showForm() takes the first of the
            // list without checking, so an empty list must stop here. An edit can go on without
            // one and shows the account's own code.
            if (!isEdit() && currencies.empty())
                showFailure(QString(), QStringLiteral("cash.allCurrenciesUsed"));
            else
                showForm(std::move(currencies));
        },
        [this](const QString &text) { showFailure(text); });
}

// The reason comes either as finished text or as a label key. Both are stored, since relabel()
// writes the label: a key is translated again on each language change, a text is shown as it came.
void AccCashAccountFormDialog::showFailure(const QString &text, const QString &key)
{
    m_phase = Phase::failed;
    m_failure = text;
    m_failureKey = key;
    m_failureLabel = new QLabel;
    m_failureLabel->setTextFormat(Qt::PlainText);
    m_failureLabel->setWordWrap(true);
    AccTextStyle{12, 600, AccColors::text}.applyTo(m_failureLabel);
    setBody(m_failureLabel);
    // Save's enabled state is computed from m_phase, so it has to be asked for again after the
    // phase changes.
    m_saveAction->refresh();
    actionsRow()->confirmButton()->hide();
    relabel();
}

void AccCashAccountFormDialog::showForm(std::vector<AccJson> currencies)
{
    m_phase = Phase::form;
    m_currencies = std::move(currencies);
    AccCashAccountForm initial = AccCashAccountForm::of(m_existing);
    if (isEdit()) {
        // The search reads m_currencies, which must therefore be filled first.
        m_currency = accountCurrency(m_currencies, *m_existing);
    } else {
        m_currency = m_currencies.front();
        // A new form opens with the first free currency applied: code "usd" and name "Dinar" give
        // the code "USD", the name "Dinar" and the opening "0".
        initial.applyCurrency(*m_currency);
    }

    m_form = new QWidget;
    auto *column = new QVBoxLayout(m_form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(fieldGap);
    if (isEdit()) {
        // A copy of the shared style, so the smaller size applies to this note alone.
        AccTextStyle note = AccText::pageSubtitle;
        note.size = 10;
        m_lockedNote = new QLabel(m_form);
        m_lockedNote->setTextFormat(Qt::PlainText);
        m_lockedNote->setWordWrap(true);
        note.applyTo(m_lockedNote);
        column->addWidget(m_lockedNote);
        // Without a matching currency of the service, the account's own code.
        const QString shown = m_currency ? accCashCurrencyLabel(*m_currency) : accCashCurrencyCode(*m_existing);
        m_currencyBox = AccFormKit::readOnlyValueBox(shown, std::nullopt, 600);
        m_currencyLabel = AccFormKit::labeledField(QString(), m_currencyBox);
    } else {
        // The select reports each choice to currencyChanged(), which keeps m_currency in step. In
        // an edit this pointer stays null and a read-only box takes its place.
        m_currencySelect = new AccSearchSelect(
            m_currencies, accCashCurrencyLabel, m_currency,
            [this](const std::optional<AccJson> &currency) { currencyChanged(currency); }, QString());
        m_currencyLabel = AccFormKit::labeledField(QString(), m_currencySelect);
    }
    column->addWidget(m_currencyLabel);

    // This label and the others are created empty; relabel() at the end of the method gives them
    // their texts.
    m_code = AccFormKit::inlineTextField();
    m_codeLabel = AccFormKit::labeledField(QString(), m_code);
    column->addWidget(m_codeLabel);
    m_name = AccFormKit::inlineTextField();
    m_nameLabel = AccFormKit::labeledField(QString(), m_name);
    column->addWidget(m_nameLabel);
    if (isEdit()) {
        // An amount with its code reads left to right in every language.
        m_balanceBox = AccFormKit::readOnlyValueBox(
            accLtrIsolated(accCashCurrentBalanceText(*m_existing, m_currency)), AccColors::primary, 700);
        m_balanceLabel = AccFormKit::labeledField(QString(), m_balanceBox);
        column->addWidget(m_balanceLabel);
    }
    m_opening = AccFormKit::inlineNumberField();
    // The hint merely suggests a keyboard layout to input methods and rejects nothing, so
    // problem() still has to parse the text.
    m_opening->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_openingLabel = AccFormKit::labeledField(QString(), m_opening);
    column->addWidget(m_openingLabel);
    m_default = new AccSwitchRow(QString());
    m_defaultLabel = AccFormKit::labeledField(QString(), m_default);
    column->addWidget(m_defaultLabel);
    // fill() touches the code, name, opening and default widgets, so all four must exist by now.
    fill(initial);
    setBody(m_form);
    m_saveAction->refresh();
    relabel();
}

void AccCashAccountFormDialog::relabel()
{
    setTitle(accT(isEdit() ? QStringLiteral("cash.formEditTitle") : QStringLiteral("cash.formTitle")));
    if (m_failureLabel)
        m_failureLabel->setText(m_failureKey.isEmpty() ? m_failure : accT(m_failureKey));
    // showForm() creates the remaining labels together with m_form, so this one test covers them.
    // The note, the select and the balance label exist in just one of the two modes and are tested
    // singly.
    if (!m_form)
        return;
    if (m_lockedNote)
        m_lockedNote->setText(accT(QStringLiteral("cash.currencyLocked")));
    if (m_currencySelect)
        m_currencySelect->setHint(accT(QStringLiteral("cash.searchHint")));
    m_currencyLabel->setLabel(accT(QStringLiteral("cash.fieldCurrency")));
    m_codeLabel->setLabel(accT(QStringLiteral("cash.fieldCode")));
    m_nameLabel->setLabel(accT(QStringLiteral("cash.fieldName")));
    if (m_balanceLabel)
        m_balanceLabel->setLabel(accT(QStringLiteral("cash.fieldBalance")));
    m_openingLabel->setLabel(accT(QStringLiteral("cash.fieldOpening")));
    m_defaultLabel->setLabel(accT(QStringLiteral("cash.fieldDefault")));
    m_default->setTitle(accT(QStringLiteral("cash.colDefault")));
}

QString AccCashAccountFormDialog::failureText() const
{
    return m_failureLabel ? m_failureLabel->text() : QString();
}

void AccCashAccountFormDialog::fill(const AccCashAccountForm &form)
{
    // Only what changed, so that the cursor of a field being typed in stays.
    if (accKeptText(m_code) != form.code)
        accShowKeptText(m_code, form.code);
    if (accKeptText(m_name) != form.name)
        accShowKeptText(m_name, form.name);
    if (m_opening->text() != form.opening)
        m_opening->setText(form.opening);
    m_default->setChecked(form.isDefault);
}

// Before the form is built, this returns the values of the account itself, or those of an empty
// new form, so callers need not check the phase.
AccCashAccountForm AccCashAccountFormDialog::form() const
{
    if (!m_form)
        return AccCashAccountForm::of(m_existing);
    AccCashAccountForm form;
    form.code = accKeptText(m_code);
    form.name = accKeptText(m_name);
    form.opening = m_opening->text();
    form.isDefault = m_default->isChecked();
    return form;
}

void AccCashAccountFormDialog::currencyChanged(const std::optional<AccJson> &currency)
{
    // Stored even when the choice was cleared, so that problem() then refuses the save for want of
    // a currency; the other fields keep their texts.
    m_currency = currency;
    if (!currency)
        return;
    // A round trip through the widgets keeps what is entered and fills only blanks. With "USD" in
    // the code field, choosing "eur" leaves it alone; had the field been empty, it would become
    // "EUR".
    AccCashAccountForm entered = form();
    entered.applyCurrency(*currency);
    fill(entered);
}

AccDialogActions *AccCashAccountFormDialog::actionsRow() const
{
    return m_saveAction->actionsRow();
}

bool AccCashAccountFormDialog::isSaving() const
{
    return m_saveAction->busy();
}

void AccCashAccountFormDialog::save()
{
    m_saveAction->trigger();
}

// The key is translated when the check runs, so the message is in the language of that moment.
// None lets the save proceed.
std::optional<QString> AccCashAccountFormDialog::problem() const
{
    if (const std::optional<QString> key = form().problemKey(m_currency.has_value()))
        return accT(*key);
    return std::nullopt;
}

// No id means create and any id means update. Sending 0 for an unreadable id therefore keeps an
// edit from creating a second account.
std::optional<qint64> AccCashAccountFormDialog::accountId() const
{
    // An account without a readable id is sent as 0, which the service refuses.
    return isEdit() ? std::optional<qint64>(asInt(*m_existing, "id").value_or(0)) : std::nullopt;
}

QCoro::Task<> AccCashAccountFormDialog::store()
{
    // Kept before the request starts, because settleStore() compares against exactly what was
    // sent; emplace() replaces the body of an earlier attempt. An edit passes no currency, so its
    // body has no "currency_code".
    m_sent.emplace(form().body(isEdit() ? std::nullopt : m_currency));
    return saveAccount(m_repositories, accSent(m_sent), accountId());
}

// Reads the account list anew and hands it over with the matching rule, the sent body, the id and
// the creator's name, which is empty when unknown. It depends on m_sent, so store() must have run
// first.
QCoro::Task<AccSettled> AccCashAccountFormDialog::settleStore() const
{
    return accSettleRecordWrite(accRowsRead(m_repositories.api().listCashAccounts()), accCashAccountMatch(),
                                accSent(m_sent), accountId(),
                                m_repositories.api().createdByName().value_or(QString()));
}

QCoro::Task<bool> showAccCashAccountFormDialog(QWidget *context, AccRepositories repositories,
                                               std::optional<AccJsonObject> existing)
{
    // The dialog can be destroyed while the coroutine waits, for example together with its parent.
    // The QPointer then turns null and the cleanup below is skipped.
    const QPointer<AccCashAccountFormDialog> dialog(
        new AccCashAccountFormDialog(context, std::move(repositories), std::move(existing)));
    // Created before open(), so that it is already watching when the dialog can first end.
    AccDialogEnd end(dialog);
    dialog->open();
    const int result = co_await qCoro(&end, &AccDialogEnd::ended);
    // deleteLater() waits for the event loop, since the coroutine may be resumed from inside one
    // of the dialog's own signals, where deleting it at once would pull it away from running code.
    if (dialog)
        dialog->deleteLater();
    co_return result == QDialog::Accepted;
}
