/*
 * Holds the data of one purchase invoice and carries out its loading, editing, checking, storing,
 * posting and printing. loadSetup fetches the choices and applySetup takes them, filling the form
 * from the initial record if there is one. Line costs and the subtotal are kept in IQD and
 * converted with the chosen currency and rate for the fields and the request. store and post note
 * what they send, so that settleLost can find out what became of a write whose answer was lost.
 * Posting and printing need the invoice id, which comes from the initial record, from store or
 * from settleLost.
 */
#include "screens/modules/purchases/acc_purchase_form_state.h"

#include "core/acc_async.h"
#include "core/acc_json_coercion.h"
#include "core/acc_settled.h"
#include "core/acc_transport_exception.h"
#include "data/repositories/acc_record_matches.h"
#include "domain/entities/acc_purchase_entities.h"
#include "domain/mappers/acc_dto_mappers.h"
#include "domain/repositories/acc_purchases_repository.h"
#include "domain/value_objects/acc_currency_math.h"
#include "l10n/acc_l10n.h"
#include "models/acc_purchase.h"
#include "models/acc_queries.h"
#include "screens/modules/purchases/acc_purchase_form_print.h"
#include "screens/modules/purchases/acc_purchase_notes.h"
#include "services/acc_api.h"
#include "utils/acc_cash_by_currency.h"
#include "utils/acc_clock.h"
#include "utils/acc_date_input.h"
#include "utils/acc_dates.h"
#include "utils/acc_json_display.h"
#include "utils/acc_number_format.h"
#include "utils/acc_typed_number.h"
#include "widgets/acc_host.h"

#include <QPointer>

#include <stdexcept>
#include <utility>

namespace {

// A value of the service as a whole number; 0 when it does not read.
qint64 asIntOrZero(const AccJson *value)
{
    return value ? asInt(*value).value_or(0) : 0;
}

// "PUR-yyyy-MMdd-HHmmss" of the program's clock.
QString generateDocumentNo()
{
    // The single quotes mark PUR- as literal text for Qt's date format. The number is only as fine
    // as a second, so two made within the same second are equal.
    return AccClock::now().toString(QStringLiteral("'PUR-'yyyy-MMdd-HHmmss"));
}

// A rate as the rate field shows it: the input form with at least one
// decimal ("1460.0", "1.0", "1460.25").
QString purchaseRateInputText(double rate)
{
    const QString text = accNumberInputText(rate);
    return text.contains(QLatin1Char('.')) ? text : text + QStringLiteral(".0");
}

// The date of a service value as "yyyy-MM-dd"; today for none or a blank.
QString isoDateField(const AccJson &value)
{
    return formatApiDateOnly(value, todayIso());
}

} // namespace

// Sets only what needs no service: a new invoice gets a number and today's dates, an existing one
// its id, number, date and rate. The rest of the record waits for applyInitialPurchase, which
// needs the loaded lists.
AccPurchaseFormState::AccPurchaseFormState(AccRepositories repositories, Options options, QObject *parent)
    : QObject(parent)
    , m_repositories(std::move(repositories))
    , m_options(std::move(options))
{
    m_texts[int(Text::rate)] = QStringLiteral("1");
    m_texts[int(Text::discountPercent)] = QStringLiteral("0");
    m_texts[int(Text::discountValue)] = QStringLiteral("0");

    const AccJsonObject *record = asMap(m_options.initialRecord);
    // This path sets no m_invoiceId; store() creates while the id is empty and updates once it is
    // set.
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
    // The due date starts as the invoice date; parseEmbeddedNotes replaces it when the stored
    // notes carry one.
    m_texts[int(Text::dueDate)] = m_texts[int(Text::invoiceDate)];
    m_texts[int(Text::rate)] = purchaseRateInputText(asDouble(*record, "exchange_rate").value_or(1));
}

AccPurchaseFormState::~AccPurchaseFormState() = default;

// ---- start -------------------------------------------------------------------------

QCoro::Task<> AccPurchaseFormState::loadSetup()
{
    // Each load takes its own number and both callbacks check it, so a slow earlier load cannot
    // overwrite the result of a later retry.
    const quint64 load = m_loads.next();
    m_loading = true;
    m_loadErrorKey.reset();
    m_loadErrorText.reset();
    Q_EMIT changed();
    // The reads belong to the state: they end with it (and with its page).
    return accRun(
        this, [repositories = m_repositories] { return AccPurchaseFormSetup::load(repositories); },
        [this, load](AccPurchaseFormSetup setup) {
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

// Ends the loading with either an error key or a usable setup. On an error m_setup and the choices
// stay as they were. An empty supplier list is not an error here; choiceProblem() refuses later,
// when no supplier is chosen.
void AccPurchaseFormState::applySetup(AccPurchaseFormSetup setup)
{
    m_loading = false;
    if (setup.warehouses.isEmpty() || setup.items.isEmpty()) {
        m_loadErrorKey = QStringLiteral("purchases.noSetup");
    } else if (setup.currencies.isEmpty()) {
        m_loadErrorKey = QStringLiteral("expenses.noCashAccounts");
    } else {
        m_setup = std::move(setup);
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
    // Set before the callback, so a call that leads back here cannot report the title twice.
    m_titleReported = true;
    if (m_options.onDocumentTitle)
        m_options.onDocumentTitle(m_documentNo);
}

// Fills the form from the stored record and the loaded lists. The currency is settled before the
// discount is written, because the discount's text depends on it. The changes of the choices and
// lines are announced by the single changed() at the end of applySetup.
void AccPurchaseFormState::applyInitialPurchase(const AccJsonObject &record)
{
    // A warehouse or supplier no longer listed still shows: its own record is used.
    const auto choice = [](const AccJsonObject &stored, const QList<AccJsonObject> &listed) -> AccJson {
        const AccJsonObject *found = findById(listed, asIntOrZero(accJsonFind(stored, "id")));
        return found ? AccJson(*found) : AccJson(stored);
    };
    if (const AccJsonObject *warehouse = asMap(record, "warehouse"))
        m_warehouse = choice(*warehouse, m_setup.warehouses);
    if (const AccJsonObject *supplier = asMap(record, "supplier"))
        m_supplier = choice(*supplier, m_setup.suppliers);

    // A currency that lost its cash account stays unchosen: the user must pick one.
    const QString storedCode = asString(record, "currency_code").value_or(QStringLiteral("IQD")).trimmed();
    m_currency = nullptr;
    for (const AccJsonObject &currency : std::as_const(m_setup.currencies)) {
        // Both codes are trimmed and compared in upper case, so a stored "usd" finds "USD". A
        // record without a code counts as IQD.
        if (accJsonTrimmed(currency, "code").toUpper() == storedCode.toUpper()) {
            // Assigned directly, because setCurrency would replace the invoice's own rate with the
            // one from the currency list.
            m_currency = currency;
            break;
        }
    }

    AccStoredPurchase stored = AccStoredPurchase::read(record, m_options.returnView, m_setup.items);
    if (m_options.returnView) {
        // The return's number is built on the invoice's: PUR-7 shows as RET-PUR-7.
        const std::optional<QString> invoiceNo = asString(record, "invoice_no");
        const QString number = (invoiceNo ? *invoiceNo : m_documentNo).trimmed();
        if (!number.isEmpty())
            m_documentNo = QStringLiteral("RET-") + number;
        if (stored.returnDate)
            writeText(Text::invoiceDate, *stored.returnDate);
    }
    parseEmbeddedNotes(asString(record, "notes"));
    // Only the amount is restored, with writeText, so the percent field keeps its text and nothing
    // is recomputed from it.
    writeText(Text::discountValue, accNumberInputText(iqdToDisplay(stored.discountIqd)));
    m_lines = std::move(stored.lines);
    // The lines were replaced as a whole, so an earlier selection may now lie beyond their end.
    syncSelectedLineIndex();
}

// Takes apart the notes text that requestBody composes. A part that is not found leaves its field
// alone, so without a due date in the notes the invoice date set by the constructor stays.
void AccPurchaseFormState::parseEmbeddedNotes(const std::optional<QString> &notes)
{
    const AccPurchaseNotes read = AccPurchaseNotes::read(notes.value_or(QString()));
    if (read.supplierInvoiceNo)
        writeText(Text::supplierInvoiceNo, *read.supplierInvoiceNo);
    if (read.dueDate)
        writeText(Text::dueDate, *read.dueDate);
    if (read.notes)
        writeText(Text::notes, *read.notes);
}

// ---- state -------------------------------------------------------------------------

void AccPurchaseFormState::setText(Text which, const QString &value)
{
    // An unchanged value ends here, so a field that writes back the text it was just shown starts
    // no new round of signals.
    if (m_texts[int(which)] == value)
        return;
    writeText(which, value);
    // Runs after the text is stored, because syncDiscountFromPercent reads the percent back
    // through discountPercentText().
    if (which == Text::discountPercent)
        syncDiscountFromPercent();
    Q_EMIT changed();
}

// Stores a text and tells only its own field. Callers emit changed() once after their last write,
// so several texts can change with a single redraw of the rest.
void AccPurchaseFormState::writeText(Text which, const QString &value)
{
    if (m_texts[int(which)] == value)
        return;
    m_texts[int(which)] = value;
    Q_EMIT textChanged(which);
}

// The percentage is taken in IQD and converted afterwards: 10 % of 65,000 IQD is 6,500 IQD, which
// is then turned into the chosen currency. Rounding comes last, so it applies to the amount the
// user sees.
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

// Null clears the choice, and choiceProblem() then refuses to save. The record is copied, so the
// caller's object need not outlive the call.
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

// Keeps the discount's worth across a change of currency: one worth 14,600 IQD before is written
// as the equivalent of 14,600 IQD afterwards. The order carries this: the value is read under the
// old currency and rate, both are replaced, and only then is the text written.
void AccPurchaseFormState::setCurrency(const AccJsonObject *record)
{
    // The discount's IQD value at the old code and rate, before anything changes.
    const bool discountReads = accParseTypedNumber(discountValueText()).has_value();
    const double discountIqd = discountValueIqd();
    m_currency = record ? AccJson(*record) : AccJson();
    writeText(Text::rate, record ? purchaseRateInputText(CurrencyMath::rateFromCurrencyMap(*record)) : QStringLiteral("1"));
    // A text that does not read as a number has no worth to carry over and stays as typed.
    if (discountReads)
        writeText(Text::discountValue, accNumberInputText(iqdToDisplay(discountIqd)));
    Q_EMIT changed();
}

// Replaces the line at `editIndex` or appends a new one, and selects it. An index outside the list
// appends too: with three lines, 3 adds a fourth.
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

// Keeps the rule that the selection is either empty or a valid index into m_lines. It has to run
// after each change of the lines or of the index.
void AccPurchaseFormState::syncSelectedLineIndex()
{
    if (m_selectedLineIndex && (*m_selectedLineIndex < 0 || *m_selectedLineIndex >= m_lines.size()))
        m_selectedLineIndex.reset();
}

std::optional<QString> AccPurchaseFormState::loadError() const
{
    // The key is translated at each call, so this message follows the current language; the text
    // of a failed read is returned as it came.
    if (m_loadErrorKey)
        return accT(*m_loadErrorKey);
    return m_loadErrorText;
}

// ---- actions -----------------------------------------------------------------------

std::optional<QString> AccPurchaseFormState::validateInvoiceDate()
{
    // Returns the key of the problem, or nothing. A date that reads is written back in its
    // normalized form, which is what store() then sends.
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
    // The due date is optional, so a blank passes and stays blank.
    if (typed.trimmed().isEmpty())
        return std::nullopt;
    const std::optional<QString> date = normalizeIsoDateText(typed);
    if (!date)
        return accDateInvalidKey();
    setText(Text::dueDate, *date);
    return std::nullopt;
}

// Not const, because the date checks rewrite the date texts and can emit signals. The checks stop
// at the first problem, dates before choices, and its key is translated only here.
std::optional<QString> AccPurchaseFormState::saveProblem()
{
    std::optional<QString> problem = validateInvoiceDate();
    if (!problem)
        problem = validateDueDate();
    if (!problem)
        problem = choiceProblem();
    return problem ? std::optional<QString>(accT(*problem)) : std::nullopt;
}

// Returns the key of the first unmet condition. requestBody relies on the warehouse and supplier
// checks, as it dereferences both.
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

// Builds the object that store() sends, with the discount and the unit costs converted from IQD at
// the same rate that is sent beside them. Call it only after saveProblem() has found nothing,
// since warehouse() and supplier() are dereferenced without a check.
AccJsonObject AccPurchaseFormState::requestBody(const QString &invoiceDate) const
{
    // The supplier's invoice number and the due date have no entry of their own in the body; they
    // travel inside the notes, and parseEmbeddedNotes reads them back.
    const QString notes =
        AccPurchaseNotes::compose(supplierInvoiceNoText(), dueDateText(), invoiceDate, notesText());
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
        body.emplace("notes", notes.toStdString());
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

// Checks the form, then creates the invoice or updates the one already stored. A problem is thrown
// with its translated text, so callers meet a refused form and a failed write in the same way.
QCoro::Task<> AccPurchaseFormState::store()
{
    if (const std::optional<QString> problem = saveProblem())
        throw std::runtime_error(problem->toStdString());
    // Built after the check, which has normalized the date and made sure that the choices exist.
    const AccJsonObject body = requestBody(invoiceDateText().trimmed());
    // The form may be closed while the service answers; `self` tells after the await whether
    // members may still be touched.
    const QPointer<AccPurchaseFormState> self(this);
    // The body and the kind of write are noted before sending, because settleLost() needs both
    // when no answer arrives.
    m_sent.emplace(body);
    m_lastSent = m_invoiceId ? Sent::update : Sent::create;
    if (m_invoiceId) {
        QCoro::Task<PurchaseEntity> updating = m_repositories.purchases().updatePurchase(*m_invoiceId, body);
        // No member is used after this await, so this path needs no look at `self`.
        co_await std::move(updating);
        co_return;
    }
    QCoro::Task<PurchaseEntity> creating = m_repositories.purchases().createPurchase(body);
    const PurchaseEntity created = co_await std::move(creating);
    // Without the new id a later save would store the invoice a second time.
    if (!created.id())
        throw AccFormatException(QStringLiteral("The service did not give the stored purchase's id."));
    if (!self)
        co_return;
    // From here the form stands for the stored invoice: the next store() updates it, and post()
    // and print() have their id.
    m_invoiceId = created.id();
    Q_EMIT changed();
}

// Posts the invoice as the service holds it; edits made since the last store() are not sent, so
// callers store first.
QCoro::Task<> AccPurchaseFormState::post()
{
    if (!m_invoiceId)
        throw AccFormatException(QStringLiteral("The service did not give the stored purchase's id."));
    // Makes settleLost() ask whether the invoice was posted, instead of comparing it with the body
    // sent by the store before it.
    m_lastSent = Sent::post;
    QCoro::Task<PostBatchEntity> posting = m_repositories.purchases().postPurchases({*m_invoiceId});
    co_await std::move(posting);
}

// Finds out what became of the last write by reading from the service, without sending the write
// again. A lost create left no id, so the invoice is looked for among those of its date; an update
// or a post is judged from the record read by its id.
QCoro::Task<AccWrittenRecord> AccPurchaseFormState::settleLost()
{
    const QPointer<AccPurchaseFormState> self(this);
    const auto json = [](const PurchaseEntity &purchase) { return toDto(purchase).toJson(); };
    if (m_lastSent == Sent::create) {
        // Taken from the body that was sent, since the date field may have been edited since.
        // Using it for both ends limits the listing to that one day.
        const QString date = asText(accSent(m_sent), "invoice_date");
        QCoro::Task<QList<AccJsonObject>> listing =
            accRowsRead(m_repositories.api().listPurchases(AccPeriod{.from = date, .to = date}));
        const QString actor = m_repositories.api().createdByName().value_or(QString());
        QCoro::Task<AccWrittenRecord> finding =
            accSettleCreated(std::move(listing), accPurchaseMatch(), accSent(m_sent), actor);
        AccWrittenRecord found = co_await std::move(finding);
        // The form is that invoice now: a later store changes it.
        if (self && found.record) {
            m_invoiceId = asInt(*found.record, "id");
            Q_EMIT changed();
        }
        co_return found;
    }
    // Without an id there is no record to read, so the outcome stays unsure.
    if (!m_invoiceId)
        co_return AccWrittenRecord{AccSettled::unsure()};
    QCoro::Task<std::optional<AccJsonObject>> reading =
        accRecordOrGone(m_repositories.purchases().getPurchase(*m_invoiceId), json);
    // A post is judged from the record alone, while an update is compared with the body that was
    // sent.
    if (m_lastSent == Sent::post) {
        QCoro::Task<AccWrittenRecord> posted = accSettlePosted(std::move(reading));
        co_return co_await std::move(posted);
    }
    QCoro::Task<AccWrittenRecord> changing = accSettleChanged(std::move(reading), accPurchaseMatch(), accSent(m_sent));
    co_return co_await std::move(changing);
}

QCoro::Task<> AccPurchaseFormState::print()
{
    // With nothing stored there is nothing to print; this ends quietly, whereas post() throws.
    if (!m_invoiceId)
        co_return;
    const QPointer<AccPurchaseFormState> self(this);
    // What was stored, not what the form holds now; the read ends with the state.
    QCoro::Task<PurchaseEntity> fetching =
        accInScope(this, [this] { return m_repositories.purchases().getPurchase(*m_invoiceId); });
    const PurchaseEntity purchase = co_await std::move(fetching);
    // The options and repositories used below belong to the state, which may have gone during the
    // read.
    if (!self)
        co_return;
    AccHost *host = m_options.host ? m_options.host : &accSilentHost();
    QCoro::Task<> printing = accPrintStoredPurchase(host, toDto(purchase).toJson(), m_options.returnView,
                                                    m_repositories.api().createdByName().value_or(QString()),
                                                    m_options.restaurantName);
    co_await std::move(printing);
}

// Looked up by code at each call, so the account follows every change of currency and no second
// field has to be kept in step. Null means no currency, a blank code or no account for it, and
// choiceProblem() then refuses to save.
const AccJsonObject *AccPurchaseFormState::linkedCashAccount() const
{
    const QString code = currencyCode();
    if (!currency() || code.isEmpty())
        return nullptr;
    return AccCashByCurrency::forCode(m_setup.cashByCurrency, code);
}
