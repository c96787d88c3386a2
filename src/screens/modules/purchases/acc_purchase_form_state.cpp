#include "screens/modules/purchases/acc_purchase_form_state.h"

#include "core/acc_json_coercion.h"
#include "core/acc_async.h"
#include "core/acc_transport_exception.h"
#include "domain/mappers/acc_dto_mappers.h"
#include "domain/repositories/acc_cash_repository.h"
#include "domain/repositories/acc_customers_repository.h"
#include "domain/repositories/acc_inventory_repository.h"
#include "domain/usecases/acc_use_cases.h"
#include "domain/value_objects/currency_math.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "l10n/acc_localized_name.h"
#include "l10n/acc_strings_data.h"
#include "printing/acc_purchase_printer.h"
#include "services/acc_api.h"
#include "utils/acc_clock.h"
#include "utils/acc_date_input.h"
#include "utils/acc_dates.h"
#include "utils/acc_json_display.h"
#include "utils/acc_number_format.h"
#include "utils/acc_return_discount.h"
#include "utils/acc_typed_number.h"
#include "widgets/acc_action.h"
#include "widgets/acc_host.h"

#include <QPointer>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Returned quantities at or below this count as nothing returned.
constexpr double kQtyTolerance = 0.0001;

// A value of the service as a number: a number as itself, a text read as a
// plain number, `fallback` for none or anything that does not read.
double parseDouble(const AccJson *value, double fallback = 0)
{
    return value ? asDouble(*value).value_or(fallback) : fallback;
}

// A value of the service as a whole number; 0 when it does not read.
qint64 asIntOrZero(const AccJson *value)
{
    return value ? asInt(*value).value_or(0) : 0;
}

// The value of `key`, none when absent or null.
const AccJson *presentValue(const AccJsonObject &object, const char *key)
{
    const AccJson *value = accJsonFind(object, key);
    return value && !value->is_null() ? value : nullptr;
}

QList<AccJsonObject> recordsOf(const auto &entities)
{
    QList<AccJsonObject> records;
    records.reserve(entities.size());
    for (const auto &entity : entities)
        records.append(toDto(entity).toJson());
    return records;
}

// The labels of the embedded notes in all five languages, each once.
QStringList labelsInEveryLanguage(const QString &key)
{
    QStringList labels;
    const AccStringsData &strings = AccStringsData::instance();
    for (const AccLocale locale : AccLocale::all()) {
        if (!strings.hasText(locale, key))
            continue;
        const QString label = strings.lookup(locale, key);
        if (!label.isEmpty() && !labels.contains(label))
            labels.append(label);
    }
    return labels;
}

// The value after "<label>:" when `piece` starts so with one of `labels`.
std::optional<QString> labelledValue(const QString &piece, const QStringList &labels)
{
    for (const QString &label : labels) {
        if (piece.startsWith(label) && piece.mid(label.size()).startsWith(QLatin1Char(':')))
            return piece.mid(label.size() + 1).trimmed();
    }
    return std::nullopt;
}

} // namespace

AccPurchaseFormState::AccPurchaseFormState(AccRepositories repositories, Options options, QObject *parent)
    : QObject(parent)
    , m_repositories(std::move(repositories))
    , m_options(std::move(options))
{
    m_texts[int(Text::rate)] = QStringLiteral("1");
    m_texts[int(Text::discountPercent)] = QStringLiteral("0");
    m_texts[int(Text::discountValue)] = QStringLiteral("0");

    const AccJsonObject *record = asMap(m_options.initialRecord);
    if (!record) {
        m_documentNo = generateDocumentNo();
        m_texts[int(Text::invoiceDate)] = todayIso();
        m_texts[int(Text::dueDate)] = todayIso();
        return;
    }
    m_invoiceId = asIntOrZero(accJsonFind(*record, "id"));
    m_documentNo = accJsonTrimmed(*record, "invoice_no");
    if (m_documentNo.isEmpty())
        m_documentNo = generateDocumentNo();
    const AccJson *invoiceDate = accJsonFind(*record, "invoice_date");
    m_texts[int(Text::invoiceDate)] = isoDateField(invoiceDate ? *invoiceDate : AccJson());
    m_texts[int(Text::dueDate)] = m_texts[int(Text::invoiceDate)];
    m_texts[int(Text::rate)] = rateInputText(parseDouble(accJsonFind(*record, "exchange_rate"), 1));
}

AccPurchaseFormState::~AccPurchaseFormState() = default;

// ---- start -------------------------------------------------------------------------

// What the form offers.
struct AccPurchaseFormState::Setup
{
    QList<WarehouseEntity> warehouses;
    QList<SupplierEntity> suppliers;
    AccItemsListResult items;
    std::optional<ExchangeRatesEntity> rates;
    std::optional<CashSetupEntity> cash;
};

// The five reads start together, then are awaited one by one.
QCoro::Task<AccPurchaseFormState::Setup> AccPurchaseFormState::readSetup(AccRepositories repositories)
{
    const AccItemsQuery activeItems{.activeOnly = true, .page = 1, .perPage = 200};
    QCoro::Task<QList<WarehouseEntity>> warehouses = repositories.inventory().listWarehouses();
    QCoro::Task<QList<SupplierEntity>> suppliers = repositories.customers().listSuppliersWithBalance();
    QCoro::Task<AccItemsListResult> items = repositories.api().listItemsPaged(activeItems);
    QCoro::Task<ExchangeRatesEntity> rates = repositories.cash().getExchangeRates();
    QCoro::Task<CashSetupEntity> cash = repositories.useCases().getCashAccounts().execute();
    Setup setup;
    setup.warehouses = co_await std::move(warehouses);
    setup.suppliers = co_await std::move(suppliers);
    setup.items = co_await std::move(items);
    setup.rates.emplace(co_await std::move(rates));
    setup.cash.emplace(co_await std::move(cash));
    co_return setup;
}

QCoro::Task<> AccPurchaseFormState::loadSetup()
{
    const quint64 load = m_loads.next();
    m_loading = true;
    m_loadErrorKey.reset();
    m_loadErrorText.reset();
    Q_EMIT changed();
    // The reads belong to the state: they end with it (and with its page).
    return accRun(
        this, [repositories = m_repositories] { return readSetup(repositories); },
        [this, load](Setup setup) {
            if (m_loads.isCurrent(load))
                applySetup(std::move(setup));
        },
        [this, load](const QString &text) {
            if (!m_loads.isCurrent(load))
                return;
            m_loading = false;
            m_loadErrorText = text;
            Q_EMIT changed();
        });
}

void AccPurchaseFormState::applySetup(Setup setup)
{
    QList<AccJsonObject> warehouses = recordsOf(setup.warehouses);
    QList<AccJsonObject> suppliers = recordsOf(setup.suppliers);
    QList<AccJsonObject> items;
    for (const AccItem &item : setup.items.items)
        items.append(item.toJson());
    AccJson accounts = AccJson::array();
    for (const AccJsonObject &account : recordsOf(setup.cash->accounts()))
        accounts.push_back(account);
    AccCashByCurrency::Index cashByCurrency = AccCashByCurrency::index(accounts);
    QList<AccJsonObject> currencies;
    for (const AccJsonObject &currency : recordsOf(setup.rates->currencies())) {
        if (AccCashByCurrency::forCode(cashByCurrency, accJsonTrimmed(currency, "code")))
            currencies.append(currency);
    }

    m_loading = false;
    if (warehouses.isEmpty() || items.isEmpty()) {
        m_loadErrorKey = QStringLiteral("purchases.noSetup");
    } else if (currencies.isEmpty()) {
        m_loadErrorKey = QStringLiteral("expenses.noCashAccounts");
    } else {
        m_warehouses = std::move(warehouses);
        m_suppliers = std::move(suppliers);
        m_items = std::move(items);
        m_currencies = std::move(currencies);
        m_cashByCurrency = std::move(cashByCurrency);
        m_warehouse = nullptr;
        m_supplier = nullptr;
        m_currency = nullptr;
        if (const AccJsonObject *record = asMap(m_options.initialRecord))
            applyInitialPurchase(*record);
    }
    Q_EMIT changed();
}

void AccPurchaseFormState::afterFirstFrame()
{
    if (m_titleReported)
        return;
    m_titleReported = true;
    if (m_options.onDocumentTitle)
        m_options.onDocumentTitle(m_documentNo);
}

void AccPurchaseFormState::applyInitialPurchase(const AccJsonObject &record)
{
    // A warehouse or supplier no longer listed still shows: its own record is used.
    const auto choice = [](const AccJsonObject &stored, const QList<AccJsonObject> &listed) -> AccJson {
        const AccJsonObject *found = findById(listed, asIntOrZero(accJsonFind(stored, "id")));
        return found ? AccJson(*found) : AccJson(stored);
    };
    if (const AccJsonObject *warehouse = asMap(record, "warehouse"))
        m_warehouse = choice(*warehouse, m_warehouses);
    if (const AccJsonObject *supplier = asMap(record, "supplier"))
        m_supplier = choice(*supplier, m_suppliers);

    // The stored code and rate, which the stored amounts are in.
    const std::optional<QString> code = asString(record, "currency_code");
    const QString storedCode = code ? code->trimmed() : QStringLiteral("IQD");
    const double storedRate = parseDouble(accJsonFind(record, "exchange_rate"), 1);

    // A currency that lost its cash account stays unchosen: the user must pick one.
    m_currency = nullptr;
    for (const AccJsonObject &currency : std::as_const(m_currencies)) {
        if (accJsonTrimmed(currency, "code").toUpper() == storedCode.toUpper()) {
            m_currency = currency;
            break;
        }
    }

    if (m_options.returnView) {
        const std::optional<QString> invoiceNo = asString(record, "invoice_no");
        const QString number = (invoiceNo ? *invoiceNo : m_documentNo).trimmed();
        if (!number.isEmpty())
            m_documentNo = QStringLiteral("RET-") + number;
        if (const AccJsonObject *draft = asMap(record, "reversal_draft")) {
            if (!accJsonTrimmed(*draft, "reversal_date").isEmpty())
                writeText(Text::invoiceDate, isoDateField(*accJsonFind(*draft, "reversal_date")));
        }
    }

    parseEmbeddedNotes(asString(record, "notes"));

    double discount = parseDouble(accJsonFind(record, "discount"));
    if (m_options.returnView) {
        // A return shows its share of the invoice's discount, as the list and
        // its print give it.
        double returned = 0;
        for (const AccJsonObject &line : mapList(record, "lines"))
            returned += std::max(0.0, parseDouble(accJsonFind(line, "reversed_qty")))
                        * parseDouble(accJsonFind(line, "unit_cost"));
        discount = accReturnDiscountShare(discount, returned, parseDouble(accJsonFind(record, "subtotal")));
    }
    const double discountIqd = CurrencyMath::displayToIqd(storedCode, discount, storedRate);
    writeText(Text::discountValue, accNumberInputText(iqdToDisplay(discountIqd)));

    const AccLocale locale = accLanguage();
    m_lines.clear();
    for (const AccJsonObject &line : mapList(record, "lines")) {
        const AccJsonObject *itemMap = asMap(line, "item");
        const AccJsonObject item = itemMap ? *itemMap : AccJsonObject();
        const AccJson *itemIdValue = presentValue(line, "item_id");
        const qint64 itemId = asIntOrZero(itemIdValue ? itemIdValue : accJsonFind(item, "id"));
        const double unitCost = parseDouble(accJsonFind(line, "unit_cost"));
        const AccJson *returned = m_options.returnView ? presentValue(line, "reversed_qty") : nullptr;
        const double qty = parseDouble(returned ? returned : accJsonFind(line, "qty"));
        if (m_options.returnView && qty <= kQtyTolerance)
            continue;
        m_lines.append(AccPurchaseLineDraft(itemId, asString(item, "sku").value_or(QString()),
                                            AccLocalizedName::resolve(item, locale), qty,
                                            CurrencyMath::displayToIqd(storedCode, unitCost, storedRate),
                                            lineUnitLabel(item, itemId)));
    }
    syncSelectedLineIndex();
}

void AccPurchaseFormState::parseEmbeddedNotes(const std::optional<QString> &notes)
{
    if (!notes || notes->trimmed().isEmpty())
        return;
    // Every language's label is known, so notes saved in one language open in any other.
    const QStringList invoiceNoLabels = labelsInEveryLanguage(QStringLiteral("purchases.fieldSupplierInvoiceNo"));
    const QStringList dueDateLabels = labelsInEveryLanguage(QStringLiteral("purchases.fieldDueDate"));
    QStringList freeNotes;
    for (const QString &rawPiece : notes->split(QLatin1Char('\n'))) {
        const QString piece = rawPiece.trimmed();
        if (const auto invoiceNo = labelledValue(piece, invoiceNoLabels))
            writeText(Text::supplierInvoiceNo, *invoiceNo);
        else if (const auto dueDate = labelledValue(piece, dueDateLabels))
            writeText(Text::dueDate, *dueDate);
        else if (!piece.isEmpty())
            freeNotes.append(piece);
    }
    if (!freeNotes.isEmpty())
        writeText(Text::notes, freeNotes.join(QLatin1Char('\n')));
}

// ---- state -------------------------------------------------------------------------

void AccPurchaseFormState::setInvoiceId(qint64 id)
{
    m_invoiceId = id;
    Q_EMIT changed();
}

QString AccPurchaseFormState::text(Text which) const
{
    return m_texts[int(which)];
}

void AccPurchaseFormState::setText(Text which, const QString &value)
{
    if (m_texts[int(which)] == value)
        return;
    writeText(which, value);
    if (which == Text::discountPercent)
        syncDiscountFromPercent();
    Q_EMIT changed();
}

void AccPurchaseFormState::writeText(Text which, const QString &value)
{
    if (m_texts[int(which)] == value)
        return;
    m_texts[int(which)] = value;
    Q_EMIT textChanged(which);
}

void AccPurchaseFormState::syncDiscountFromPercent()
{
    // One way only: a percent above 0 sets the amount; 0, a blank or an
    // unreadable percent leaves the amount as it is.
    const std::optional<double> percent = accParseTypedNumber(discountPercentText());
    if (!percent || *percent <= 0)
        return;
    // A derived amount is written as a user would type it: at most two
    // decimals (10 % of 65.98 gives 6.6, not 6.598).
    writeText(Text::discountValue,
              accNumberInputText(accRoundDecimal(iqdToDisplay(subtotal() * *percent / 100), 2)));
}

const AccJsonObject *AccPurchaseFormState::warehouse() const
{
    return asMap(m_warehouse);
}

const AccJsonObject *AccPurchaseFormState::supplier() const
{
    return asMap(m_supplier);
}

const AccJsonObject *AccPurchaseFormState::currency() const
{
    return asMap(m_currency);
}

void AccPurchaseFormState::setWarehouse(const AccJsonObject *record)
{
    m_warehouse = record ? AccJson(*record) : AccJson();
    Q_EMIT changed();
}

void AccPurchaseFormState::setSupplier(const AccJsonObject *record)
{
    m_supplier = record ? AccJson(*record) : AccJson();
    Q_EMIT changed();
}

void AccPurchaseFormState::setCurrency(const AccJsonObject *record)
{
    // The discount's IQD value at the old code and rate, before anything changes.
    const bool discountReads = accParseTypedNumber(discountValueText()).has_value();
    const double discountIqd = discountValueIqd();
    m_currency = record ? AccJson(*record) : AccJson();
    writeText(Text::rate, record ? rateInputText(CurrencyMath::rateFromCurrencyMap(*record)) : QStringLiteral("1"));
    if (discountReads)
        writeText(Text::discountValue, accNumberInputText(iqdToDisplay(discountIqd)));
    Q_EMIT changed();
}

void AccPurchaseFormState::applyAddedLine(const AccPurchaseLineDraft &line, std::optional<int> editIndex)
{
    if (editIndex && *editIndex >= 0 && *editIndex < m_lines.size()) {
        m_lines[*editIndex] = line;
        m_selectedLineIndex = *editIndex;
    } else {
        m_lines.append(line);
        m_selectedLineIndex = int(m_lines.size()) - 1;
    }
    syncSelectedLineIndex();
    Q_EMIT changed();
}

void AccPurchaseFormState::removeLineAt(int index)
{
    if (index < 0 || index >= m_lines.size())
        return;
    m_lines.removeAt(index);
    syncSelectedLineIndex();
    Q_EMIT changed();
}

void AccPurchaseFormState::setSelectedLineIndex(std::optional<int> index)
{
    m_selectedLineIndex = index;
    syncSelectedLineIndex();
    Q_EMIT changed();
}

void AccPurchaseFormState::syncSelectedLineIndex()
{
    if (m_selectedLineIndex && (*m_selectedLineIndex < 0 || *m_selectedLineIndex >= m_lines.size()))
        m_selectedLineIndex.reset();
}

std::optional<QString> AccPurchaseFormState::loadError() const
{
    if (m_loadErrorKey)
        return accT(*m_loadErrorKey);
    return m_loadErrorText;
}

void AccPurchaseFormState::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    Q_EMIT changed();
}

// ---- actions -----------------------------------------------------------------------

std::optional<QString> AccPurchaseFormState::validateInvoiceDate()
{
    const QString typed = invoiceDateText();
    if (typed.trimmed().isEmpty())
        return QStringLiteral("purchases.dateRequired");
    const std::optional<QString> date = normalizeIsoDateText(typed);
    if (!date)
        return accDateInvalidKey();
    setText(Text::invoiceDate, *date);
    return std::nullopt;
}

std::optional<QString> AccPurchaseFormState::validateDueDate()
{
    const QString typed = dueDateText();
    if (typed.trimmed().isEmpty())
        return std::nullopt;
    const std::optional<QString> date = normalizeIsoDateText(typed);
    if (!date)
        return accDateInvalidKey();
    setText(Text::dueDate, *date);
    return std::nullopt;
}

bool AccPurchaseFormState::validateDatesForSave()
{
    std::optional<QString> problem = validateInvoiceDate();
    if (!problem)
        problem = validateDueDate();
    if (problem)
        tell(accT(*problem));
    return !problem;
}

std::optional<QString> AccPurchaseFormState::choiceProblem() const
{
    if (!warehouse())
        return QStringLiteral("purchases.warehouseRequired");
    if (!supplier())
        return QStringLiteral("purchases.supplierRequired");
    if (!currency() || currencyCode().isEmpty())
        return QStringLiteral("purchases.currencyRequired");
    if (!linkedCashAccount())
        return QStringLiteral("purchases.noCashForCurrency");
    if (m_lines.isEmpty())
        return QStringLiteral("purchases.noLines");
    // A total beyond what an amount may be, in IQD or as shown.
    if (!accWithinAmountLimit(subtotal()) || !accWithinAmountLimit(iqdToDisplay(subtotal())))
        return QStringLiteral("common.amountTooLarge");
    return discountProblem();
}

AccJsonObject AccPurchaseFormState::requestBody(const QString &invoiceDate) const
{
    // The supplier's number, a due date of its own and the free notes, as
    // labelled lines of the current language.
    QStringList notes;
    const QString supplierInvoiceNo = supplierInvoiceNoText().trimmed();
    if (!supplierInvoiceNo.isEmpty())
        notes << accT(QStringLiteral("purchases.fieldSupplierInvoiceNo")) + QStringLiteral(": ") + supplierInvoiceNo;
    const QString dueDate = dueDateText().trimmed();
    if (!dueDate.isEmpty() && dueDate != invoiceDate)
        notes << accT(QStringLiteral("purchases.fieldDueDate")) + QStringLiteral(": ") + dueDate;
    const QString freeNotes = notesText().trimmed();
    if (!freeNotes.isEmpty())
        notes << freeNotes;

    // The rate the screen shows the amounts at, so that what is stored is
    // what was seen, also when the typed rate is blank or not above 0.
    const QString code = currencyCode();
    const double rate = exchangeRate();
    AccJsonObject body;
    body.emplace("invoice_no", m_documentNo.toStdString());
    body.emplace("invoice_date", invoiceDate.toStdString());
    body.emplace("warehouse_id", asIntOrZero(accJsonFind(*warehouse(), "id")));
    body.emplace("supplier_id", asIntOrZero(accJsonFind(*supplier(), "id")));
    body.emplace("discount", CurrencyMath::iqdToDisplay(code, discountToSave(), rate));
    if (!notes.isEmpty())
        body.emplace("notes", notes.join(QLatin1Char('\n')).toStdString());
    body.emplace("currency_code", code.toStdString());
    body.emplace("exchange_rate", rate);
    AccJson lines = AccJson::array();
    for (const AccPurchaseLineDraft &line : m_lines) {
        AccJsonObject entry;
        entry.emplace("item_id", line.itemId());
        entry.emplace("qty", line.qty());
        entry.emplace("unit_cost", CurrencyMath::iqdToDisplay(code, line.unitCostIqd(), rate));
        lines.push_back(std::move(entry));
    }
    body.emplace("lines", std::move(lines));
    return body;
}

namespace {

// Stores the invoice: an update of the stored one, else a new one whose id
// comes back. Without that id a later save would store it a second time.
QCoro::Task<std::optional<qint64>> storePurchase(AccRepositories repositories, std::optional<qint64> storedId,
                                                 AccJsonObject body)
{
    if (storedId) {
        co_await repositories.useCases().updatePurchase().execute(*storedId, std::move(body));
        co_return std::nullopt;
    }
    const PurchaseEntity created = co_await repositories.useCases().createPurchase().execute(std::move(body));
    if (!created.id())
        throw AccFormatException(QStringLiteral("The service did not give the stored purchase's id."));
    co_return created.id();
}

QCoro::Task<> postPurchase(AccRepositories repositories, qint64 id)
{
    const QList<qint64> ids{id};
    co_await repositories.purchases().postPurchases(ids);
}

} // namespace

QCoro::Task<bool> AccPurchaseFormState::save(bool closeOnSuccess)
{
    if (m_busy || m_asking)
        co_return false;
    if (!validateDatesForSave())
        co_return false;
    const QString invoiceDate = invoiceDateText().trimmed();
    if (const std::optional<QString> problem = choiceProblem()) {
        tell(accT(*problem));
        co_return false;
    }
    QPointer<AccPurchaseFormState> self(this);
    // A discount that takes the whole subtotal leaves an invoice of 0: stored
    // only when the user says so.
    if (discountTakesTheSubtotal()) {
        QCoro::Task<bool> asking =
            askFirst(accT(QStringLiteral("common.save")), accT(QStringLiteral("purchases.zeroTotalConfirm")));
        const bool yes = co_await std::move(asking);
        if (!self || !yes)
            co_return false;
    }
    setBusy(true);
    bool saved = false;
    // The callbacks run only while the state lives; a failure shows its text
    // and keeps everything entered.
    const auto start = [repositories = m_repositories, storedId = m_invoiceId, body = requestBody(invoiceDate)] {
        return storePurchase(repositories, storedId, body);
    };
    const auto stored = [this, &saved](std::optional<qint64> createdId) {
        if (createdId)
            m_invoiceId = createdId;
        saved = true;
        setBusy(false);
    };
    const auto failed = [this](const QString &text) {
        tell(text);
        setBusy(false);
    };
    QCoro::Task<> saving = accRun(this, start, stored, failed);
    co_await std::move(saving);
    if (!self || !saved)
        co_return false;
    if (closeOnSuccess && !tellSavedAndClose(true))
        co_return false;
    co_return true;
}

bool AccPurchaseFormState::tellSavedAndClose(bool saved)
{
    // Copies: the host may destroy the state from inside either callback.
    const std::function<void()> onSaved = m_options.onSaved;
    const std::function<void()> onClose = m_options.onClose;
    QPointer<AccPurchaseFormState> self(this);
    if (saved && onSaved)
        onSaved();
    if (self && onClose)
        onClose();
    return self;
}

QCoro::Task<> AccPurchaseFormState::postInvoice()
{
    if (m_busy || m_asking)
        co_return;
    QPointer<AccPurchaseFormState> self(this);
    QCoro::Task<bool> asking =
        askFirst(accT(QStringLiteral("purchases.post")), accT(QStringLiteral("purchases.postConfirm")));
    const bool yes = co_await std::move(asking);
    if (!self || !yes)
        co_return;
    QCoro::Task<bool> saving = save(false);
    const bool saved = co_await std::move(saving);
    if (!self || !saved || !m_invoiceId)
        co_return;

    setBusy(true);
    const auto start = [repositories = m_repositories, id = *m_invoiceId] { return postPurchase(repositories, id); };
    const auto posted = [this] {
        setBusy(false);
        tellSavedAndClose(true);
    };
    // A refused post leaves the invoice stored as a draft, and open.
    const auto refused = [this](const QString &text) {
        setBusy(false);
        tell(text);
    };
    QCoro::Task<> posting = accRun(this, start, posted, refused);
    co_await std::move(posting);
}

QCoro::Task<> AccPurchaseFormState::printInvoice()
{
    if (m_busy || m_printing)
        co_return;
    QPointer<AccPurchaseFormState> self(this);
    m_printing = true;
    Q_EMIT changed();
    // A new invoice is stored first, and stays open.
    bool stored = m_invoiceId.has_value();
    if (!stored) {
        QCoro::Task<bool> saving = save(false);
        stored = co_await std::move(saving);
        if (!self)
            co_return;
    }
    if (stored && m_invoiceId) {
        // What was stored, not what the form holds now.
        const auto start = [this, repositories = m_repositories, id = *m_invoiceId] {
            return accFetchThen(
                this, [repositories](qint64 fetched) { return repositories.purchases().getPurchase(fetched); },
                [this](PurchaseEntity purchase) { return printStored(toDto(purchase).toJson()); })(id);
        };
        const auto failed = [this](const QString &text) { tell(text); };
        QCoro::Task<> printing = accRun(this, start, [] {}, failed);
        co_await std::move(printing);
        if (!self)
            co_return;
    }
    m_printing = false;
    Q_EMIT changed();
}

QCoro::Task<> AccPurchaseFormState::printStored(AccJsonObject record)
{
    const AccLocale locale = accLanguage();
    const QString user = m_repositories.api().createdByName().value_or(QString());
    const QString brand = m_options.restaurantName;
    if (!m_options.returnView) {
        AccHost::Job job = [locale, user, record = std::move(record), brand](QWidget *over) {
            return AccPurchasePrinter::printInvoice(over, locale, user, record, brand);
        };
        return host()->open(std::move(job));
    }

    // The lines with something returned, each with the returned quantity.
    QList<AccJsonObject> returned;
    for (const AccJsonObject &line : mapList(record, "lines")) {
        const double qty = asDouble(line, "reversed_qty").value_or(0);
        if (qty <= kQtyTolerance)
            continue;
        AccJsonObject copy = line;
        copy["qty"] = qty;
        returned.append(std::move(copy));
    }
    const AccJsonObject *draft = asMap(record, "reversal_draft");
    const AccJson *draftDate = draft ? presentValue(*draft, "reversal_date") : nullptr;
    const bool dated = draftDate && !asString(*draftDate).value_or(QString()).trimmed().isEmpty();
    const AccJson *date = dated ? draftDate : accJsonFind(record, "invoice_date");
    const QString returnDate = isoDateField(date ? *date : AccJson());
    const std::optional<QString> notes = draft ? asString(*draft, "notes") : std::nullopt;
    AccHost::Job job = [locale, user, record = std::move(record), brand, returnDate, returned = std::move(returned),
                        notes](QWidget *over) {
        return AccPurchasePrinter::printReturnInvoice(over, locale, user, record, brand, returnDate, returned, notes);
    };
    return host()->open(std::move(job));
}

QCoro::Task<> AccPurchaseFormState::handleBack()
{
    if (m_busy || m_asking)
        co_return;
    QPointer<AccPurchaseFormState> self(this);
    if (!m_options.viewOnly && !m_lines.isEmpty()) {
        QCoro::Task<bool> asking = askFirst(accT(QStringLiteral("purchases.backToList")),
                                            accT(QStringLiteral("purchases.discardDraftConfirm")));
        const bool yes = co_await std::move(asking);
        if (!self || !yes)
            co_return;
    }
    tellSavedAndClose(false);
}

QCoro::Task<bool> AccPurchaseFormState::askFirst(QString confirmText, QString text)
{
    QPointer<AccPurchaseFormState> self(this);
    m_asking = true;
    const AccQuestion question{
        .title = confirmText, .text = text, .choices = {accT(QStringLiteral("common.cancel")), confirmText}};
    QCoro::Task<bool> asking = accConfirmed(host(), question);
    const bool yes = co_await std::move(asking);
    if (!self)
        co_return false;
    m_asking = false;
    co_return yes && !m_busy;
}

AccHost *AccPurchaseFormState::host() const
{
    return m_options.host ? m_options.host : &accSilentHost();
}

void AccPurchaseFormState::tell(const QString &text) const
{
    host()->tell(text);
}

// ---- value rules ----------------------------------------------------------------------

QString AccPurchaseFormState::currencyCode() const
{
    const AccJsonObject *chosen = currency();
    return chosen ? accJsonTrimmed(*chosen, "code") : QString();
}

bool AccPurchaseFormState::isIqd() const
{
    return currency() && CurrencyMath::isIqd(currencyCode());
}

double AccPurchaseFormState::recordRate() const
{
    // "exchange_rate", or "rate" when it is absent (or null).
    const AccJsonObject *chosen = currency();
    if (!chosen)
        return 1;
    const AccJson *rate = presentValue(*chosen, "exchange_rate");
    if (!rate)
        rate = accJsonFind(*chosen, "rate");
    return CurrencyMath::effectiveRate(currencyCode(), rate ? *rate : AccJson());
}

double AccPurchaseFormState::exchangeRate() const
{
    if (CurrencyMath::isIqd(currencyCode()))
        return 1;
    // The typed rate reads like every typed number; one that does not read,
    // or is not above 0, counts as absent.
    if (const std::optional<double> typed = accParseTypedNumber(rateText()); typed && *typed > 0)
        return *typed;
    return recordRate();
}

double AccPurchaseFormState::iqdToDisplay(double amountIqd) const
{
    return CurrencyMath::iqdToDisplay(currencyCode(), amountIqd, exchangeRate());
}

double AccPurchaseFormState::displayToIqd(double amount) const
{
    return CurrencyMath::displayToIqd(currencyCode(), amount, exchangeRate());
}

double AccPurchaseFormState::subtotal() const
{
    double sum = 0;
    for (const AccPurchaseLineDraft &line : m_lines)
        sum += line.totalIqd();
    return sum;
}

double AccPurchaseFormState::discountValueIqd() const
{
    return displayToIqd(accParseTypedNumber(discountValueText()).value_or(0));
}

double AccPurchaseFormState::grandTotal() const
{
    return std::max(0.0, subtotal() - discountValueIqd());
}

double AccPurchaseFormState::discountToSave() const
{
    return std::max(0.0, subtotal() - grandTotal());
}

std::optional<QString> AccPurchaseFormState::discountProblem() const
{
    const QString typed = discountValueText().trimmed();
    if (typed.isEmpty())
        return std::nullopt;
    const std::optional<double> value = accParseTypedNumber(typed);
    if (!value || *value < 0)
        return QStringLiteral("purchases.discountInvalid");
    // In the invoice's currency, as typed: the subtotal itself is allowed
    // (a free invoice), whatever the noise of the rate's conversion.
    const double subtotalShown = iqdToDisplay(subtotal());
    if (*value - subtotalShown > std::max(1e-9, std::abs(subtotalShown) * 1e-12))
        return QStringLiteral("purchases.discountAboveSubtotal");
    return std::nullopt;
}

bool AccPurchaseFormState::discountValueInvalid() const
{
    return discountProblem().has_value();
}

bool AccPurchaseFormState::discountTakesTheSubtotal() const
{
    if (m_lines.isEmpty() || subtotal() <= 0 || discountProblem())
        return false;
    // Compared as typed, in the invoice's currency, like the refusal above
    // it: 65.98 on 65.98 USD whatever the noise of the rate's conversion.
    const double typed = accParseTypedNumber(discountValueText()).value_or(0);
    const double subtotalShown = iqdToDisplay(subtotal());
    return subtotalShown - typed <= std::max(1e-9, std::abs(subtotalShown) * 1e-12);
}

const AccJsonObject *AccPurchaseFormState::linkedCashAccount() const
{
    const QString code = currencyCode();
    if (!currency() || code.isEmpty())
        return nullptr;
    return AccCashByCurrency::forCode(m_cashByCurrency, code);
}

QString AccPurchaseFormState::displayAmount(double amountIqd) const
{
    return accFormatAmount(iqdToDisplay(amountIqd));
}

QString AccPurchaseFormState::footerAmount(double amountIqd) const
{
    const QString code = currencyCode();
    if (!currency() || code.isEmpty())
        return accDash;
    return displayAmount(amountIqd) + QLatin1Char(' ') + code;
}

QString AccPurchaseFormState::formatUnitMap(const AccJsonObject &unit, AccLocale locale)
{
    const QString code = accJsonTrimmed(unit, "code");
    const QString name = AccLocalizedName::resolve(unit, locale);
    if (code.isEmpty())
        return name;
    if (name.isEmpty() || name == accDash)
        return code;
    return code + QStringLiteral(" — ") + name;
}

QString AccPurchaseFormState::lineUnitLabel(const AccJsonObject &item, qint64 itemId) const
{
    const AccLocale locale = accLanguage();
    if (const AccJsonObject *unit = asMap(item, "unit"))
        return formatUnitMap(*unit, locale);
    if (const AccJsonObject *loaded = findById(m_items, itemId)) {
        if (const AccJsonObject *unit = asMap(*loaded, "unit"))
            return formatUnitMap(*unit, locale);
    }
    return accDash;
}

QString AccPurchaseFormState::generateDocumentNo()
{
    return AccClock::now().toString(QStringLiteral("'PUR-'yyyy-MMdd-HHmmss"));
}

QString AccPurchaseFormState::rateInputText(double rate)
{
    const QString text = accNumberInputText(rate);
    return text.contains(QLatin1Char('.')) ? text : text + QStringLiteral(".0");
}

QString AccPurchaseFormState::isoDateField(const AccJson &value)
{
    return formatApiDateOnly(value, todayIso());
}

const AccJsonObject *AccPurchaseFormState::findById(const QList<AccJsonObject> &records, qint64 id)
{
    for (const AccJsonObject &record : records) {
        if (asIntOrZero(accJsonFind(record, "id")) == id)
            return &record;
    }
    return nullptr;
}
