#include "screens/modules/cash/acc_voucher_form_state.h"

#include "core/acc_async.h"
#include "core/acc_json_coercion.h"
#include "domain/mappers/acc_dto_mappers.h"
#include "domain/repositories/acc_purchases_repository.h"
#include "domain/usecases/acc_use_cases.h"
#include "domain/value_objects/currency_math.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "l10n/acc_localized_name.h"
#include "models/acc_record_objects.h"
#include "printing/acc_amount_words.h"
#include "printing/acc_expense_printer.h"
#include "printing/acc_receipt_printer.h"
#include "services/acc_api.h"
#include "utils/acc_date_input.h"
#include "utils/acc_dates.h"
#include "utils/acc_json_display.h"
#include "utils/acc_number_format.h"
#include "utils/acc_typed_number.h"

#include <QPointer>

#include <utility>

namespace {

// A row's id as the body sends it: an integer, a real truncated, a text
// parsed; 0 otherwise.
qint64 idOf(const AccJsonObject &row, const char *key = "id")
{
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
    if (point < 0)
        return text + QStringLiteral(".00");
    return text.size() - point == 2 ? text + QLatin1Char('0') : text;
}

const AccJsonObject *findById(const QList<AccJsonObject> &rows, qint64 id)
{
    for (const AccJsonObject &row : rows) {
        if (idOf(row) == id)
            return &row;
    }
    return nullptr;
}

// The listed row with `id`, else the record's own nested object, else null.
AccJson listedOrNested(const QList<AccJsonObject> &rows, qint64 id, const AccJsonObject &record, const char *nested)
{
    if (const AccJsonObject *listed = id > 0 ? findById(rows, id) : nullptr)
        return *listed;
    if (const AccJsonObject *own = asMap(record, nested))
        return *own;
    return nullptr;
}

// Stores the voucher and gives the service's answer.
QCoro::Task<AccJsonObject> storeVoucher(AccRepositories repositories, AccVoucherKind kind,
                                        std::optional<qint64> id, AccJsonObject body)
{
    // One wait per statement: g++ 12 mishandles a co_await inside a conditional expression.
    if (kind == AccVoucherKind::expense) {
        if (id) {
            const ExpenseEntity updated = co_await repositories.purchases().updateExpense(*id, std::move(body));
            co_return toDto(updated).toJson();
        }
        const ExpenseEntity created = co_await repositories.useCases().createExpense().execute(std::move(body));
        co_return toDto(created).toJson();
    }
    if (id) {
        const AccReceiptResponse updated = co_await repositories.api().updateReceipt(*id, std::move(body));
        co_return updated.toJson();
    }
    const AccReceiptResponse created = co_await repositories.api().createReceipt(std::move(body));
    co_return created.toJson();
}

} // namespace

namespace {

// The active types of `kind`, as objects.
QCoro::Task<QList<AccJsonObject>> activeTypes(AccRepositories repositories, AccVoucherKind kind)
{
    if (kind == AccVoucherKind::expense) {
        const QList<AccExpenseType> types = co_await repositories.api().listExpenseTypes(true);
        co_return accRecordObjects(types);
    }
    const QList<AccReceiptType> types = co_await repositories.api().listReceiptTypes(true);
    co_return accRecordObjects(types);
}

// The set-up of the lists read: the cash accounts indexed by currency, and
// of the currencies only those with a cash account, in their order.
AccVoucherSetup setupOf(QList<AccJsonObject> types, const QList<AccJsonObject> &currencies,
                        QList<AccJsonObject> suppliers, QList<AccJsonObject> debtAccounts,
                        const QList<AccJsonObject> &cashAccounts)
{
    AccVoucherSetup setup;
    setup.types = std::move(types);
    setup.suppliers = std::move(suppliers);
    setup.debtAccounts = std::move(debtAccounts);
    AccJson accounts = AccJson::array();
    for (const AccJsonObject &account : cashAccounts)
        accounts.push_back(account);
    setup.cashByCurrency = AccCashByCurrency::index(accounts);
    for (const AccJsonObject &currency : currencies) {
        if (AccCashByCurrency::forCode(setup.cashByCurrency, accJsonTrimmed(currency, "code")))
            setup.currencies.append(currency);
    }
    return setup;
}

} // namespace

QCoro::Task<AccVoucherSetup> AccVoucherSetup::load(AccRepositories repositories, AccVoucherKind kind)
{
    AccApi &api = repositories.api();
    QList<AccJsonObject> types = co_await activeTypes(repositories, kind);
    QList<AccJsonObject> suppliers = accRecordObjects(co_await api.listSuppliersWithBalance());
    QList<AccJsonObject> debtAccounts = accRecordObjects(co_await api.listDebtAccounts(false));
    const QList<AccJsonObject> cashAccounts = accRecordObjects(co_await api.listCashAccounts());
    const QList<AccJsonObject> currencies = accRecordObjects(co_await api.listCurrencies());
    co_return setupOf(std::move(types), currencies, std::move(suppliers), std::move(debtAccounts), cashAccounts);
}

QCoro::Task<AccVoucherSetup> AccVoucherSetup::loadTogether(AccRepositories repositories, AccVoucherKind kind)
{
    AccApi &api = repositories.api();
    // Started in this order, then awaited one by one.
    QCoro::Task<QList<AccJsonObject>> typesRead = activeTypes(repositories, kind);
    QCoro::Task<QList<AccCurrency>> currenciesRead = api.listCurrencies();
    QCoro::Task<QList<AccSupplier>> suppliersRead = api.listSuppliersWithBalance();
    QCoro::Task<QList<AccDebtAccount>> debtAccountsRead = api.listDebtAccounts(true);
    QCoro::Task<QList<AccCashAccount>> cashRead = api.listCashAccounts();
    QList<AccJsonObject> types = co_await std::move(typesRead);
    const QList<AccCurrency> currencies = co_await std::move(currenciesRead);
    const QList<AccSupplier> suppliers = co_await std::move(suppliersRead);
    const QList<AccDebtAccount> debtAccounts = co_await std::move(debtAccountsRead);
    const QList<AccCashAccount> cashAccounts = co_await std::move(cashRead);
    co_return setupOf(std::move(types), accRecordObjects(currencies), accRecordObjects(suppliers), accRecordObjects(debtAccounts),
                      accRecordObjects(cashAccounts));
}

AccVoucherFormState::AccVoucherFormState(AccRepositories repositories, Options options, QObject *parent)
    : QObject(parent)
    , m_repositories(std::move(repositories))
    , m_options(std::move(options))
{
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

void AccVoucherFormState::applyRecord(const AccJsonObject &record)
{
    const AccVoucherSetup &setup = m_options.setup;
    m_recordId = idOf(record);
    const AccJson *date = accJsonFind(record, isExpense() ? "expense_date" : "receipt_date");
    m_texts[int(Text::date)] = formatApiDateOnly(date ? *date : AccJson(), todayIso());
    // Written so that an untouched save sends the stored figures again.
    m_texts[int(Text::amount)] = accNumberInputText(asDouble(record, "amount").value_or(0));
    if (const std::optional<double> rate = asDouble(record, "exchange_rate"))
        m_texts[int(Text::rate)] = accNumberInputText(*rate);
    else
        m_texts[int(Text::rate)] = asString(record, "exchange_rate").value_or(QStringLiteral("1"));
    m_texts[int(Text::amountWords)] = asString(record, "amount_in_words").value_or(QString());
    m_texts[int(Text::description)] = asString(record, "notes").value_or(QString()).trimmed();

    const QString partyMode = asString(record, "party_mode").value_or(QString()).trimmed();
    const qint64 supplierId = idOf(record, "supplier_id");
    const qint64 debtAccountId = idOf(record, "debt_account_id");
    const qint64 typeId = idOf(record, isExpense() ? "expense_type_id" : "receipt_type_id");
    const char *typeObject = isExpense() ? "expense_type" : "receipt_type";
    if (isExpense()) {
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

void AccVoucherFormState::setText(Text which, const QString &value)
{
    if (m_texts[int(which)] == value)
        return;
    writeText(which, value);
    if (which == Text::amount)
        syncAmountDerived();
    Q_EMIT changed();
}

void AccVoucherFormState::writeText(Text which, const QString &value)
{
    if (m_texts[int(which)] == value)
        return;
    m_texts[int(which)] = value;
    Q_EMIT textChanged(which);
}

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

void AccVoucherFormState::setType(const AccJsonObject *row)
{
    m_type = row ? AccJson(*row) : AccJson();
    Q_EMIT changed();
}

void AccVoucherFormState::setSupplier(const AccJsonObject *row)
{
    m_supplier = row ? AccJson(*row) : AccJson();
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
    writeText(Text::rate, row ? rateInputText(CurrencyMath::rateFromCurrencyMap(*row)) : QStringLiteral("1"));
    syncAmountDerived();
    Q_EMIT changed();
}

// ---- what follows from the form -------------------------------------------------------

double AccVoucherFormState::amountValue() const
{
    return accParseTypedNumber(text(Text::amount)).value_or(0);
}

double AccVoucherFormState::rateValue() const
{
    const std::optional<double> typed = accParseTypedNumber(text(Text::rate));
    return typed && *typed > 0 ? *typed : 1;
}

QString AccVoucherFormState::currencyCode() const
{
    const QString code = currency() ? accJsonTrimmed(*currency(), "code") : QString();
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
    return isIqd() ? amount : amount * rateValue();
}

QString AccVoucherFormState::equivalentText() const
{
    return twoDecimals(equivalentIqd()) + QStringLiteral(" IQD");
}

const AccJsonObject *AccVoucherFormState::linkedCashAccount() const
{
    if (!currency())
        return nullptr;
    return AccCashByCurrency::forCode(m_options.setup.cashByCurrency, currencyCode());
}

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
        if (supplier() && idOf(*supplier()) >= 1)
            return QString::number(idOf(*supplier()));
        break;
    case AccVoucherPartyMode::customer:
        if (debtAccount() && idOf(*debtAccount()) > 0)
            return QString::number(idOf(*debtAccount()));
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
    if (setup.suppliers.isEmpty() && setup.debtAccounts.isEmpty() && setup.currencies.isEmpty()
        && m_mode != AccVoucherPartyMode::general)
        return QStringLiteral("receipts.noSetup");
    return std::nullopt;
}

QString AccVoucherFormState::titleKey() const
{
    if (m_options.viewOnly)
        return isExpense() ? QStringLiteral("history.detailExpense") : QStringLiteral("history.detailReceipt");
    if (m_recordId)
        return labelKey("edit");
    return labelKey("formTitle");
}

// ---- actions ---------------------------------------------------------------------------

std::optional<QString> AccVoucherFormState::problem()
{
    const std::optional<QString> date = normalizeIsoDateText(text(Text::date).trimmed());
    if (text(Text::date).trimmed().isEmpty())
        return labelKey("dateRequired");
    if (!date)
        return accDateInvalidKey();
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
            body.emplace(isExpense() ? "expense_type_id" : "receipt_type_id", idOf(*type()));
        break;
    case AccVoucherPartyMode::supplier: {
        if (supplier())
            body.emplace("supplier_id", idOf(*supplier()));
        if (!isExpense())
            break;
        QString payee = text(Text::payee).trimmed();
        if (payee.isEmpty() && supplier())
            payee = asString(*supplier(), "name").value_or(QString());
        if (!payee.isEmpty())
            body.emplace("payee", payee.toStdString());
        break;
    }
    case AccVoucherPartyMode::customer:
        if (debtAccount())
            body.emplace("debt_account_id", idOf(*debtAccount()));
        break;
    }
    return body;
}

QCoro::Task<> AccVoucherFormState::save()
{
    if (m_busy || m_options.viewOnly)
        return accDone();
    if (const std::optional<QString> failed = problem()) {
        tell(accT(*failed));
        return accDone();
    }
    setBusy(true);
    const auto start = [repositories = m_repositories, kind = m_options.kind, id = m_recordId, body = requestBody()] {
        return storeVoucher(repositories, kind, id, body);
    };
    const auto stored = [this](AccJsonObject answer) {
        setBusy(false);
        const AccJsonObject *voucher = asMap(answer, isExpense() ? "expense" : "receipt");
        AccVoucherSaved saved;
        if (voucher)
            saved.record.emplace(*voucher);
        // Copies: the caller may destroy the state from inside onSaved; the
        // host outlives it.
        AccHost *told = host();
        const QString unread = voucher ? QString() : accT(labelKey("savedUnread"));
        if (const std::function<void(AccVoucherSaved)> onSaved = m_options.onSaved)
            onSaved(std::move(saved));
        // Stored, yet unread: the caller reloads instead of offering a print,
        // and nobody enters the voucher a second time.
        if (!unread.isEmpty())
            told->tell(unread);
    };
    const auto failed = [this](const QString &text) {
        setBusy(false);
        tell(text);
    };
    return accRun(this, start, stored, failed);
}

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
    return host()->open(std::move(job));
}

void AccVoucherFormState::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    Q_EMIT changed();
}

AccHost *AccVoucherFormState::host() const
{
    return m_options.host ? m_options.host : &accSilentHost();
}

void AccVoucherFormState::tell(const QString &text) const
{
    host()->tell(text);
}

// ---- lookup texts ----------------------------------------------------------------------

QString AccVoucherFormState::typeDisplay(const AccJsonObject &row)
{
    return AccLocalizedName::resolve(row, accLanguage());
}
