/*
 * Keeps what an expense or receipt voucher form holds (the typed texts, the chosen party rows, the
 * currency) and works out from it the amount in words, the IQD equivalent, the cash account and
 * the request body. The constructor fills it from a stored record or with defaults; after that the
 * setters change it, emitting textChanged for a text and changed once all of it agrees. Call
 * problem() before store(): it normalizes the date, and it refuses the gaps that requestBody()
 * would fill with fallbacks. store() keeps the body it sent, and findStored() compares the
 * server's listing with that copy.
 */
#include "screens/modules/cash/acc_voucher_form_state.h"

#include "core/acc_async.h"
#include "core/acc_json_coercion.h"
#include "core/acc_settled.h"
#include "data/repositories/acc_record_matches.h"
#include "domain/entities/acc_purchase_entities.h"
#include "domain/repositories/acc_purchases_repository.h"
#include "domain/value_objects/acc_currency_math.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "l10n/acc_localized_name.h"
#include "models/acc_expense.h"
#include "models/acc_queries.h"
#include "models/acc_receipt.h"
#include "printing/acc_amount_words.h"
#include "printing/acc_expense_printer.h"
#include "printing/acc_receipt_printer.h"
#include "services/acc_api.h"
#include "utils/acc_date_input.h"
#include "utils/acc_dates.h"
#include "utils/acc_json_display.h"
#include "utils/acc_number_format.h"
#include "utils/acc_typed_number.h"

#include <optional>
#include <utility>

namespace {

// A row's id as the body sends it: an integer, a real truncated, a text
// parsed; 0 otherwise.
qint64 voucherIdOf(const AccJsonObject &row, const char *key = "id")
{
    // 0 stands for "no id", which is why callers test for a positive value before they use the
    // result.
    return asInt(row, key).value_or(0);
}

// A rate taken from a currency, as the rate field shows it: at least one
// decimal ("1480.0", "1.0", "1460.25").
QString rateInputText(double rate)
{
    const QString text = accNumberInputText(rate);
    return text.contains(QLatin1Char('.')) ? text : text + QStringLiteral(".0");
}

// "#,##0.00": the amount with exactly two decimals.
QString twoDecimals(double value)
{
    QString text = accFormatAmount(value);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    // One digit after the point gets a zero: "12.5" has size 4 and its point at 2, so it becomes
    // "12.50". A whole "1,234" becomes "1,234.00", and two digits pass unchanged.
    if (point < 0)
        return text + QStringLiteral(".00");
    return text.size() - point == 2 ? text + QLatin1Char('0') : text;
}

// The result points into `rows`, so copy the row before the list can change. With duplicate ids
// the first row wins.
const AccJsonObject *findById(const QList<AccJsonObject> &rows, qint64 id)
{
    for (const AccJsonObject &row : rows) {
        if (voucherIdOf(row) == id)
            return &row;
    }
    return nullptr;
}

// The listed row with `id`, else the record's own nested object, else null.
AccJson listedOrNested(const QList<AccJsonObject> &rows, qint64 id, const AccJsonObject &record, const char *nested)
{
    // The id > 0 test matters: a listed row without a readable id counts as 0 and would otherwise
    // match a record that names no party.
    if (const AccJsonObject *listed = id > 0 ? findById(rows, id) : nullptr)
        return *listed;
    if (const AccJsonObject *own = asMap(record, nested))
        return *own;
    return nullptr;
}

} // namespace

AccVoucherFormState::AccVoucherFormState(AccRepositories repositories, Options options, QObject *parent)
    : QObject(parent)
    , m_repositories(std::move(repositories))
    , m_options(std::move(options))
{
    // A default for new vouchers; applyRecord() overwrites it when there is a record.
    m_texts[int(Text::rate)] = QStringLiteral("1");
    if (const AccJsonObject *record = asMap(m_options.initialRecord))
        applyRecord(*record);
    else
        m_texts[int(Text::date)] = todayIso();
    // The words always follow the amount, never the stored text.
    syncAmountDerived();
}

AccVoucherFormState::~AccVoucherFormState() = default;

const AccJsonObject *AccVoucherFormState::asObject(const AccJson &value)
{
    return asMap(value);
}

QString AccVoucherFormState::labelArea() const
{
    return isExpense() ? QStringLiteral("expenses") : QStringLiteral("receipts");
}

QString AccVoucherFormState::labelKey(const char *name) const
{
    return labelArea() + QLatin1Char('.') + QLatin1String(name);
}

// Writes m_texts directly, so no signals are emitted while the record loads. Parties are taken
// from the setup lists first and from the record's nested object second, so a voucher still shows
// a party that is no longer offered.
void AccVoucherFormState::applyRecord(const AccJsonObject &record)
{
    const AccVoucherSetup &setup = m_options.setup;
    // Once this is set, store() updates instead of creating, and titleKey() picks the edit title
    // unless the form is view-only.
    m_recordId = voucherIdOf(record);
    const AccJson *date = accJsonFind(record, isExpense() ? "expense_date" : "receipt_date");
    m_texts[int(Text::date)] = formatApiDateOnly(date ? *date : AccJson(), todayIso());
    // Written so that an untouched save sends the stored figures again.
    m_texts[int(Text::amount)] = accNumberInputText(asDouble(record, "amount").value_or(0));
    // A rate that does not read as a number is kept as its stored text; only a missing one becomes
    // "1".
    if (const std::optional<double> rate = asDouble(record, "exchange_rate"))
        m_texts[int(Text::rate)] = accNumberInputText(*rate);
    else
        m_texts[int(Text::rate)] = asString(record, "exchange_rate").value_or(QStringLiteral("1"));
    m_texts[int(Text::amountWords)] = asString(record, "amount_in_words").value_or(QString());
    m_texts[int(Text::description)] = asString(record, "notes").value_or(QString()).trimmed();

    const QString partyMode = asString(record, "party_mode").value_or(QString()).trimmed();
    const qint64 supplierId = voucherIdOf(record, "supplier_id");
    const qint64 debtAccountId = voucherIdOf(record, "debt_account_id");
    const qint64 typeId = voucherIdOf(record, isExpense() ? "expense_type_id" : "receipt_type_id");
    const char *typeObject = isExpense() ? "expense_type" : "receipt_type";
    if (isExpense()) {
        // The order decides when a record names several parties: an expense with debt_account_id 7
        // and expense_type_id 3 opens as customer. A record that names none of them falls through
        // to supplier, where the payee may be free text.
        if (partyMode == u"customer" || debtAccountId >= 1) {
            m_mode = AccVoucherPartyMode::customer;
            m_debtAccount = listedOrNested(setup.debtAccounts, debtAccountId, record, "debt_account");
        } else if (typeId > 0 || partyMode == u"general") {
            m_mode = AccVoucherPartyMode::general;
            m_type = listedOrNested(setup.types, typeId, record, typeObject);
        } else {
            m_mode = AccVoucherPartyMode::supplier;
            if (supplierId > 0)
                m_supplier = listedOrNested(setup.suppliers, supplierId, record, "supplier");
            m_texts[int(Text::payee)] = asString(record, "payee").value_or(QString()).trimmed();
        }
    } else {
        const QString mode = partyMode.toLower();
        // Receipts test the supplier first, so supplier_id 4 together with debt_account_id 9 opens
        // as supplier. A receipt that names no party ends up as general, unlike an expense.
        if (mode == u"supplier" || supplierId >= 1) {
            m_mode = AccVoucherPartyMode::supplier;
            if (supplierId > 0)
                m_supplier = listedOrNested(setup.suppliers, supplierId, record, "supplier");
        } else if (mode == u"customer" || debtAccountId > 0) {
            m_mode = AccVoucherPartyMode::customer;
            if (debtAccountId > 0)
                m_debtAccount = listedOrNested(setup.debtAccounts, debtAccountId, record, "debt_account");
        } else {
            m_mode = AccVoucherPartyMode::general;
            if (typeId > 0)
                m_type = listedOrNested(setup.types, typeId, record, typeObject);
        }
    }

    // The stored currency, also when it is not offered: taking another one
    // would book the voucher in that currency at the stored rate.
    QString code = asString(record, "currency_code").value_or(QString()).trimmed().toUpper();
    if (code.isEmpty())
        code = QStringLiteral("IQD");
    m_currency = AccJson{{"code", code.toStdString()}};
    for (const AccJsonObject &currency : setup.currencies) {
        if (accJsonTrimmed(currency, "code").toUpper() == code) {
            m_currency = currency;
            break;
        }
    }
}

// An unchanged value returns before any signal, so a field that writes back what it was just given
// cannot start a loop. A new amount emits textChanged for itself, then for the words if they
// differ, then changed.
void AccVoucherFormState::setText(Text which, const QString &value)
{
    if (m_texts[int(which)] == value)
        return;
    writeText(which, value);
    if (which == Text::amount)
        syncAmountDerived();
    Q_EMIT changed();
}

// Emits textChanged but not changed(), so a caller that alters several things can announce them
// together at the end. The value is stored before the signal, so listeners already read the new
// text.
void AccVoucherFormState::writeText(Text which, const QString &value)
{
    if (m_texts[int(which)] == value)
        return;
    m_texts[int(which)] = value;
    Q_EMIT textChanged(which);
}

// Has to run after each change of amount, currency or language, since the words depend on all
// three. An amount that is blank, unreadable, zero or negative gives empty words.
void AccVoucherFormState::syncAmountDerived()
{
    const double amount = amountValue();
    writeText(Text::amountWords, amount > 0 ? accAmountToWords(accLanguage(), currencyCode(), amount) : QString());
}

void AccVoucherFormState::followLanguage()
{
    syncAmountDerived();
    Q_EMIT changed();
}

// Leaves at most the party that belongs to the new mode, so a hidden earlier choice cannot linger.
// Choosing the current mode again keeps its party. m_mode is set first because writeText() may
// signal listeners that read the mode.
void AccVoucherFormState::setMode(AccVoucherPartyMode mode)
{
    m_mode = mode;
    if (mode != AccVoucherPartyMode::general)
        m_type = nullptr;
    if (mode != AccVoucherPartyMode::supplier) {
        m_supplier = nullptr;
        writeText(Text::payee, QString());
    }
    if (mode != AccVoucherPartyMode::customer)
        m_debtAccount = nullptr;
    Q_EMIT changed();
}

// The row is copied, so the caller's pointer need only be valid during the call; null clears the
// choice. The supplier, debt account and currency setters work the same way.
void AccVoucherFormState::setType(const AccJsonObject *row)
{
    m_type = row ? AccJson(*row) : AccJson();
    Q_EMIT changed();
}

void AccVoucherFormState::setSupplier(const AccJsonObject *row)
{
    m_supplier = row ? AccJson(*row) : AccJson();
    // On an expense the supplier's name replaces whatever payee was typed, and clearing the
    // supplier empties it. Receipts leave the payee alone.
    if (isExpense())
        writeText(Text::payee, row ? asString(*row, "name").value_or(QString()) : QString());
    Q_EMIT changed();
}

void AccVoucherFormState::setDebtAccount(const AccJsonObject *row)
{
    m_debtAccount = row ? AccJson(*row) : AccJson();
    Q_EMIT changed();
}

void AccVoucherFormState::setCurrency(const AccJsonObject *row)
{
    m_currency = row ? AccJson(*row) : AccJson();
    // The currency's own rate replaces any typed one, for example 1480 shown as "1480.0".
    // m_currency must already be set when syncAmountDerived() runs, because the words are written
    // for the current code.
    writeText(Text::rate, row ? rateInputText(CurrencyMath::rateFromCurrencyMap(*row)) : QStringLiteral("1"));
    syncAmountDerived();
    Q_EMIT changed();
}

// ---- what follows from the form -------------------------------------------------------

double AccVoucherFormState::amountValue() const
{
    // Text that cannot be read counts as 0, which problem() refuses as a missing amount.
    return accParseTypedNumber(text(Text::amount)).value_or(0);
}

// Falls back to 1 when the rate is blank, unreadable, zero or negative. Code that must tell a
// missing rate from a real 1, such as equivalentText() and problem(), parses the text itself.
double AccVoucherFormState::rateValue() const
{
    const std::optional<double> typed = accParseTypedNumber(text(Text::rate));
    return typed && *typed > 0 ? *typed : 1;
}

QString AccVoucherFormState::currencyCode() const
{
    const QString code = currency() ? accJsonTrimmed(*currency(), "code") : QString();
    // Falls back to IQD even when no currency is chosen; linkedCashAccount() and problem()
    // therefore test currency() itself.
    return code.isEmpty() ? QStringLiteral("IQD") : code;
}

bool AccVoucherFormState::isIqd() const
{
    return !currency() || CurrencyMath::isIqd(currencyCode());
}

double AccVoucherFormState::equivalentIqd() const
{
    const double amount = amountValue();
    if (amount <= 0)
        return 0;
    // 100 at a rate of 1480 gives 148000. For IQD the rate field is ignored.
    return isIqd() ? amount : amount * rateValue();
}

QString AccVoucherFormState::equivalentText() const
{
    // A foreign amount without a rate (blank, 0, unreadable) has no
    // equivalent yet: never the amount at the rate 1.
    const std::optional<double> rate = accParseTypedNumber(text(Text::rate));
    if (!isIqd() && !(rate && *rate > 0))
        return accDash;
    return twoDecimals(equivalentIqd()) + QStringLiteral(" IQD");
}

const AccJsonObject *AccVoucherFormState::linkedCashAccount() const
{
    if (!currency())
        return nullptr;
    return AccCashByCurrency::forCode(m_options.setup.cashByCurrency, currencyCode());
}

// A general party shows its type's own code, while suppliers and customers show their row id. An
// expense with only a typed payee has neither and gets the dash.
QString AccVoucherFormState::partyAccountCode() const
{
    switch (m_mode) {
    case AccVoucherPartyMode::general:
        if (type()) {
            const QString code = accJsonTrimmed(*type(), "code");
            if (!code.isEmpty())
                return code;
        }
        break;
    case AccVoucherPartyMode::supplier:
        if (supplier() && voucherIdOf(*supplier()) >= 1)
            return QString::number(voucherIdOf(*supplier()));
        break;
    case AccVoucherPartyMode::customer:
        if (debtAccount() && voucherIdOf(*debtAccount()) > 0)
            return QString::number(voucherIdOf(*debtAccount()));
        break;
    }
    return accDash;
}

std::optional<QString> AccVoucherFormState::setupMissingKey() const
{
    const AccVoucherSetup &setup = m_options.setup;
    if (isExpense()) {
        if (setup.types.isEmpty() && setup.suppliers.isEmpty() && setup.debtAccounts.isEmpty())
            return QStringLiteral("expenses.noTypesOrSuppliers");
        return std::nullopt;
    }
    // A receipt also needs the currency list to be empty, and it is never blocked in general mode,
    // so the answer can change after setMode().
    if (setup.suppliers.isEmpty() && setup.debtAccounts.isEmpty() && setup.currencies.isEmpty()
        && m_mode != AccVoucherPartyMode::general)
        return QStringLiteral("receipts.noSetup");
    return std::nullopt;
}

QString AccVoucherFormState::titleKey() const
{
    // Tested before the record id, because a viewed voucher has an id as well and would otherwise
    // get the edit title.
    if (m_options.viewOnly)
        return isExpense() ? QStringLiteral("history.detailExpense") : QStringLiteral("history.detailReceipt");
    if (m_recordId)
        return labelKey("edit");
    return labelKey("formTitle");
}

// ---- actions ---------------------------------------------------------------------------

std::optional<QString> AccVoucherFormState::problem()
{
    // The checks run in a fixed order and the first failure supplies the message key; an empty
    // result means the form can be sent.
    const std::optional<QString> date = normalizeIsoDateText(text(Text::date).trimmed());
    if (text(Text::date).trimmed().isEmpty())
        return labelKey("dateRequired");
    if (!date)
        return accDateInvalidKey();
    // The date text is rewritten in its normalized form, even if a later check fails, so that
    // requestBody() sends that form.
    writeText(Text::date, *date);
    if (!currency())
        return QStringLiteral("cash.currencyRequired");
    if (amountValue() <= 0)
        return labelKey("amountRequired");
    // A foreign amount without its rate would be booked at 1 IQD a unit.
    if (!isIqd()) {
        const std::optional<double> rate = accParseTypedNumber(text(Text::rate));
        if (!rate || *rate <= 0)
            return labelKey("rateRequired");
    }
    if (!linkedCashAccount())
        return labelKey("noCashForCurrency");
    switch (m_mode) {
    case AccVoucherPartyMode::general:
        if (!type())
            return labelKey("typeRequired");
        break;
    case AccVoucherPartyMode::supplier:
        // An expense may go to a payee known only by a typed name; a receipt needs a supplier row.
        if (isExpense() && !supplier() && text(Text::payee).trimmed().isEmpty())
            return QStringLiteral("expenses.payeeRequired");
        if (!isExpense() && !supplier())
            return QStringLiteral("receipts.supplierRequired");
        break;
    case AccVoucherPartyMode::customer:
        if (!debtAccount())
            return labelKey("debtAccountRequired");
        break;
    }
    return std::nullopt;
}

// Expects problem() to have passed; otherwise the IQD and rate 1 fallbacks would be sent as if
// they had been chosen. Only the party of the current mode is written, and blank words or notes
// are left out.
AccJsonObject AccVoucherFormState::requestBody() const
{
    AccJsonObject body;
    body.emplace(isExpense() ? "expense_date" : "receipt_date", text(Text::date).trimmed().toStdString());
    body.emplace("amount", amountValue());
    body.emplace("currency_code", currencyCode().toStdString());
    body.emplace("exchange_rate", rateValue());
    if (const QString words = text(Text::amountWords).trimmed(); !words.isEmpty())
        body.emplace("amount_in_words", words.toStdString());
    if (const QString notes = text(Text::description).trimmed(); !notes.isEmpty())
        body.emplace("notes", notes.toStdString());
    switch (m_mode) {
    case AccVoucherPartyMode::general:
        if (type())
            body.emplace(isExpense() ? "expense_type_id" : "receipt_type_id", voucherIdOf(*type()));
        break;
    case AccVoucherPartyMode::supplier: {
        if (supplier())
            body.emplace("supplier_id", voucherIdOf(*supplier()));
        if (!isExpense())
            break;
        QString payee = text(Text::payee).trimmed();
        // The payee text takes precedence; the supplier's name fills in only when that text is
        // blank.
        if (payee.isEmpty() && supplier())
            payee = asString(*supplier(), "name").value_or(QString());
        if (!payee.isEmpty())
            body.emplace("payee", payee.toStdString());
        break;
    }
    case AccVoucherPartyMode::customer:
        if (debtAccount())
            body.emplace("debt_account_id", voucherIdOf(*debtAccount()));
        break;
    }
    return body;
}

QCoro::Task<AccVoucherSaved> AccVoucherFormState::store()
{
    const std::optional<qint64> id = m_recordId;
    AccJsonObject body = requestBody();
    // Kept before the request starts, so findStored() has something to compare with even if the
    // write fails midway. It is a copy, since `body` itself is moved into the call.
    m_sent.emplace(body);
    AccVoucherSaved saved;
    // One wait per statement: g++ 12 mishandles a co_await inside a conditional expression.
    if (isExpense()) {
        AccPurchasesRepository &purchases = m_repositories.purchases();
        std::optional<ExpenseEntity> stored;
        if (id)
            stored.emplace(co_await purchases.updateExpense(*id, std::move(body)));
        else
            stored.emplace(co_await purchases.createExpense(std::move(body)));
        // The answer's own keys: the stored voucher stands under "expense".
        if (const AccJsonObject *voucher = asMap(stored->extra(), "expense"))
            saved.record.emplace(*voucher);
        co_return saved;
    }
    AccApi &api = m_repositories.api();
    std::optional<AccReceiptResponse> stored;
    if (id)
        stored.emplace(co_await api.updateReceipt(*id, std::move(body)));
    else
        stored.emplace(co_await api.createReceipt(std::move(body)));
    if (const AccJsonObject *voucher = asMap(stored->json(), "receipt"))
        saved.record.emplace(*voucher);
    co_return saved;
}

QCoro::Task<AccWrittenRecord> AccVoucherFormState::findStored() const
{
    // The day comes from the body that was sent, not from the form, whose date may have been
    // edited since. store() must have run first.
    const QString date = asText(accSent(m_sent), isExpense() ? "expense_date" : "receipt_date");
    const AccPeriod day{.from = date, .to = date};
    const AccRecordMatch match = isExpense() ? accExpenseMatch() : accReceiptMatch();
    QCoro::Task<QList<AccJsonObject>> listing = isExpense() ? accRowsRead(m_repositories.api().listExpenses(day))
                                                            : accRowsRead(m_repositories.api().listReceipts(day));
    // A new voucher has no known id, so it is looked for by the content sent and the name of the
    // creating user.
    if (!m_recordId) {
        const QString actor = m_repositories.api().createdByName().value_or(QString());
        QCoro::Task<AccWrittenRecord> finding = accSettleCreated(std::move(listing), match, accSent(m_sent), actor);
        co_return co_await std::move(finding);
    }
    // A changed voucher is listed under the date it now has.
    const QList<AccJsonObject> rows = co_await std::move(listing);
    std::optional<AccJsonObject> held;
    for (const AccJsonObject &row : rows) {
        // Compares optionals, so a row without a readable id does not match the set m_recordId.
        if (asInt(row, "id") == m_recordId)
            held.emplace(row);
    }
    // If the update was to move the voucher to another day and did not take effect, it is missing
    // from the new day's listing and counts as not stored.
    if (!held)
        co_return AccWrittenRecord{AccSettled::notStored()};
    co_return accFindChanged(held, match, accSent(m_sent));
}

// Prints the record the form was opened with, not unsaved edits; without a record it finishes at
// once. The job captures copies, so it does not depend on this object when the host runs it.
QCoro::Task<> AccVoucherFormState::print()
{
    const AccJsonObject *record = asMap(m_options.initialRecord);
    if (!record)
        return accDone();
    const AccLocale locale = accLanguage();
    const QString user = m_repositories.api().createdByName().value_or(QString());
    const QString brand = m_options.restaurantName;
    AccHost::Job job;
    if (isExpense()) {
        job = [record = *record, locale, user, brand](QWidget *over) {
            return AccExpensePrinter::printVoucher(over, record, locale, user, brand);
        };
    } else {
        job = [record = *record, locale, user, brand](QWidget *over) {
            return AccReceiptPrinter::printVoucher(over, locale, user, record, brand);
        };
    }
    // Without a host of its own, the form hands the job to the shared silent one.
    AccHost *host = m_options.host ? m_options.host : &accSilentHost();
    return host->open(std::move(job));
}

// ---- lookup texts ----------------------------------------------------------------------

QString AccVoucherFormState::typeDisplay(const AccJsonObject &row)
{
    // Resolved on each call, so the name follows the language in use at that moment.
    return AccLocalizedName::resolve(row, accLanguage());
}
