#include "screens/modules/purchases/acc_purchase_reversal_catalog.h"

#include "core/acc_json_coercion.h"
#include "core/acc_async.h"
#include "domain/mappers/purchase_mappers.h"
#include "domain/repositories/acc_purchases_repository.h"
#include "domain/value_objects/currency_math.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "printing/acc_purchase_printer.h"
#include "screens/modules/purchases/acc_purchase_reversal_picker_dialog.h"
#include "services/acc_api.h"
#include "theme/acc_snack_bar.h"
#include "utils/acc_dates.h"
#include "utils/acc_json_display.h"
#include "widgets/acc_confirm.h"

#include <QHash>
#include <QWidget>

#include <utility>

namespace {

constexpr QRgb kAmber = 0xFFF59E0B;
constexpr QRgb kRed = 0xFFDC2626;
constexpr QRgb kGreen = 0xFF10B981;

double numberAt(const AccJsonObject &object, std::string_view key)
{
    return asDouble(object, key).value_or(0);
}

QString label(const char *key)
{
    return accT(QString::fromLatin1(key));
}

std::optional<qint64> idOf(const AccPurchase &row)
{
    return asInt(row.json(), "id");
}

// The trimmed text, none when it is empty.
std::optional<QString> nonBlank(const QString &text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

// The catalog load runs only while the catalog lives: the form's loader may
// outlive it.
QCoro::Task<> loadCatalogOf(QPointer<AccPurchaseReversalCatalog> catalog)
{
    if (catalog)
        co_await catalog->loadCatalog();
}

} // namespace

AccPurchaseReversalCatalog::AccPurchaseReversalCatalog(AccRepositories repositories, Options options,
                                                       QObject *parent)
    : QObject(parent)
    , m_repositories(std::move(repositories))
    , m_options(std::move(options))
{
    AccPurchaseReversalState::Options formOptions;
    formOptions.context = m_options.context;
    formOptions.onFormOpenChanged = m_options.onFormOpenChanged;
    formOptions.loadCatalog = [catalog = QPointer<AccPurchaseReversalCatalog>(this)] {
        return loadCatalogOf(catalog);
    };
    m_form = new AccPurchaseReversalState(m_repositories, std::move(formOptions), this);
    // The buttons follow the form's busy flags.
    connect(m_form, &AccPurchaseReversalState::changed, this, &AccPurchaseReversalCatalog::changed);
}

AccPurchaseReversalCatalog::~AccPurchaseReversalCatalog() = default;

// ---- the catalog ---------------------------------------------------------------------

QCoro::Task<> AccPurchaseReversalCatalog::loadCatalog()
{
    QPointer<AccPurchaseReversalCatalog> self(this);
    const bool formClosed = !m_form->openedInvoice();
    const quint64 load = m_loads.next();
    if (formClosed) {
        m_loading = true;
        m_errorText.reset();
        Q_EMIT changed();
    }
    // The bundle is copied: the request must not reach into a catalog that
    // went away while it ran.
    const AccRepositories repositories = m_repositories;
    QList<AccPurchase> found;
    std::optional<QString> failure;
    try {
        const AccPurchasesForReversalQuery pending{.scope = QStringLiteral("pending")};
        const QList<PurchaseEntity> entities = co_await repositories.purchases().listPurchasesForReversal(pending);
        for (const PurchaseEntity &entity : entities)
            found.append(toDto(entity));
    } catch (...) {
        failure = accErrorText(std::current_exception());
    }
    // A later load voids this one, answer and failure alike.
    if (!self || !m_loads.isCurrent(load))
        co_return;

    if (!failure) {
        m_rows = filterCatalogPurchases(found);
        const std::optional<AccPurchase> &open = m_form->openedInvoice();
        if (!open) {
            m_selectedId.reset();
        } else {
            if (selectedIndex() < 0)
                m_selectedId.reset();
            const std::optional<qint64> openId = idOf(*open);
            for (const AccPurchase &row : std::as_const(m_rows)) {
                if (openId && idOf(row) == openId) {
                    m_form->refreshOpenedInvoice(row);
                    break;
                }
            }
        }
    } else if (formClosed) {
        m_errorText = failure;
    }
    // The latest load ends whatever loading shows.
    m_loading = false;
    Q_EMIT changed();
}

// ---- selection -------------------------------------------------------------------------

int AccPurchaseReversalCatalog::selectedIndex() const
{
    if (!m_selectedId)
        return -1;
    for (int index = 0; index < m_rows.size(); ++index) {
        if (idOf(m_rows.at(index)) == m_selectedId)
            return index;
    }
    return -1;
}

const AccPurchase *AccPurchaseReversalCatalog::selectedRow() const
{
    const int index = selectedIndex();
    return index < 0 ? nullptr : &m_rows.at(index);
}

void AccPurchaseReversalCatalog::tapRow(int index)
{
    if (index < 0 || index >= m_rows.size())
        return;
    const std::optional<qint64> id = idOf(m_rows.at(index));
    m_selectedId = id && id != m_selectedId ? id : std::nullopt;
    Q_EMIT changed();
}

void AccPurchaseReversalCatalog::openRow(int index)
{
    if (index < 0 || index >= m_rows.size())
        return;
    m_form->applyPurchase(m_rows.at(index));
}

bool AccPurchaseReversalCatalog::canPrint() const
{
    return selectedRow() && !m_printing;
}

bool AccPurchaseReversalCatalog::canPost() const
{
    const AccPurchase *row = selectedRow();
    return row && hasDraft(*row) && !m_form->posting();
}

bool AccPurchaseReversalCatalog::canDelete() const
{
    const AccPurchase *row = selectedRow();
    return row && hasDraft(*row) && !m_form->saving() && !m_deleting;
}

// ---- actions ---------------------------------------------------------------------------

QCoro::Task<> AccPurchaseReversalCatalog::openInvoicePicker()
{
    QPointer<AccPurchaseReversalCatalog> self(this);
    std::optional<AccPurchase> chosen;
    try {
        const QString initialQuery = m_form->invoiceText().trimmed();
        chosen = co_await showAccPurchaseReversalInvoicePickerDialog(m_options.context, initialQuery, m_repositories);
    } catch (...) {
        if (self)
            showMessage(accErrorText(std::current_exception()));
        co_return;
    }
    if (!self || !chosen)
        co_return;
    co_await openPicked(std::move(*chosen));
}

QCoro::Task<> AccPurchaseReversalCatalog::openPicked(AccPurchase row)
{
    QPointer<AccPurchaseReversalCatalog> self(this);
    if (const std::optional<qint64> id = idOf(row)) {
        const AccRepositories repositories = m_repositories;
        try {
            const PurchaseEntity whole = co_await repositories.purchases().getPurchase(*id);
            if (!self)
                co_return;
            m_form->applyPurchase(toDto(whole));
            co_return;
        } catch (...) {
            if (!self)
                co_return;
            showMessage(accErrorText(std::current_exception()));
        }
    }
    m_form->applyPurchase(std::move(row));
}

QCoro::Task<> AccPurchaseReversalCatalog::deleteSelectedDraft()
{
    const AccPurchase *row = selectedRow();
    const std::optional<qint64> id = row ? idOf(*row) : std::nullopt;
    if (!id || !hasDraft(*row)) {
        showMessage(label("purchaseReversal.selectInvoice"));
        co_return;
    }
    co_await deleteDraft(*id);
}

QCoro::Task<> AccPurchaseReversalCatalog::deleteDraft(qint64 id)
{
    // A second press while the question is open or the request runs does nothing.
    if (m_deleting || m_form->saving())
        co_return;
    QPointer<AccPurchaseReversalCatalog> self(this);
    m_deleting = true;
    Q_EMIT changed();
    const QString title = label("common.delete");
    const QString question = label("purchaseReversal.deleteDraftConfirm");
    const QString cancel = label("common.cancel");
    const AccAnswer answer = co_await accConfirm(m_options.context, title, question, cancel, title, true);
    if (!self)
        co_return;
    if (answer == AccAnswer::yes && !m_form->saving()) {
        m_form->setSaving(true);
        const AccRepositories repositories = m_repositories;
        std::optional<QString> failure;
        try {
            co_await repositories.purchases().deletePurchaseReversalDraft(id);
        } catch (...) {
            failure = accErrorText(std::current_exception());
        }
        if (!self)
            co_return;
        if (failure) {
            showMessage(*failure);
        } else {
            showMessage(label("purchaseReversal.draftDeleted"));
            m_selectedId.reset();
            co_await loadCatalog();
            if (!self)
                co_return;
        }
        m_form->setSaving(false);
    }
    m_deleting = false;
    Q_EMIT changed();
}

QCoro::Task<> AccPurchaseReversalCatalog::postSelectedDraft()
{
    const AccPurchase *row = selectedRow();
    if (!row || !idOf(*row) || !hasDraft(*row)) {
        showMessage(label("purchaseReversal.selectInvoice"));
        co_return;
    }
    if (m_form->posting() || m_form->saving())
        co_return;
    m_form->applyPurchase(*row);
    co_await m_form->postReversal();
}

QCoro::Task<> AccPurchaseReversalCatalog::printSelectedCatalog()
{
    const AccPurchase *row = selectedRow();
    if (!row) {
        showMessage(label("purchaseReversal.selectInvoice"));
        co_return;
    }
    co_await printPurchase(*row);
}

QCoro::Task<> AccPurchaseReversalCatalog::printPurchase(AccPurchase row)
{
    const std::optional<qint64> id = idOf(row);
    if (!id || m_printing)
        co_return;
    QPointer<AccPurchaseReversalCatalog> self(this);
    m_printing = true;
    Q_EMIT changed();
    const AccRepositories repositories = m_repositories;
    try {
        const PurchaseEntity fetched = co_await repositories.purchases().getPurchase(*id);
        if (!self)
            co_return;
        const AccJsonObject invoice = toDto(fetched).toJson();

        QList<AccJsonObject> lines;
        QString date;
        std::optional<QString> notes;
        std::optional<QString> refusal;
        const std::optional<AccPurchase> &open = m_form->openedInvoice();
        if (open && idOf(*open) == id) {
            // The form as it stands, refused as saving it would be.
            refusal = m_form->quantityProblem();
            lines = buildReturnLinesForPrint();
            date = m_form->reversalDateText().trimmed();
            notes = nonBlank(m_form->notesText());
        } else {
            const AccJsonObject *draft = asMap(row.json(), "reversal_draft");
            if (!draft)
                draft = asMap(invoice, "reversal_draft");
            if (draft) {
                lines = returnLinesFromDraft(invoice, *draft);
                const AccJson *stored = accJsonFind(*draft, "reversal_date");
                date = stored ? formatApiDateOnly(*stored, QString()) : QString();
                notes = nonBlank(asString(*draft, "notes").value_or(QString()));
            }
        }
        if (!refusal && lines.isEmpty())
            refusal = label("purchaseReversal.qtyRequired");
        if (refusal) {
            showMessage(*refusal);
        } else {
            // Everything is read before the preview opens: the catalog may go
            // away while it is shown. (Named locals: g++ 12 mishandles
            // temporaries inside a co_await expression.)
            const QPointer<QWidget> context = m_options.context;
            const AccLocale locale = AccLocaleController::instance()->locale();
            const QString user = repositories.api().createdByName().value_or(QString());
            const QString brand = m_options.restaurantName;
            const QString returnDate = date.isEmpty() ? todayIso() : date;
            co_await AccPurchasePrinter::printReturnInvoice(context, locale, user, invoice, brand, returnDate,
                                                            std::move(lines), std::move(notes));
            if (!self)
                co_return;
        }
    } catch (...) {
        if (!self)
            co_return;
        showMessage(accErrorText(std::current_exception()));
    }
    m_printing = false;
    Q_EMIT changed();
}

QList<AccJsonObject> AccPurchaseReversalCatalog::buildReturnLinesForPrint() const
{
    QList<AccJsonObject> result;
    for (const AccJsonObject &line : m_form->lines()) {
        const double qty = m_form->lineReturnQty(line);
        if (qty > 0)
            result.append(returnLine(line, qty));
    }
    return result;
}

void AccPurchaseReversalCatalog::showMessage(const QString &text) const
{
    if (m_options.context)
        showAccSnackBar(m_options.context, text);
}

// ---- rules ---------------------------------------------------------------------------

QList<AccPurchase> AccPurchaseReversalCatalog::filterCatalogPurchases(const QList<AccPurchase> &rows)
{
    QList<AccPurchase> kept;
    for (const AccPurchase &row : rows) {
        if (hasDraft(row))
            kept.append(row);
    }
    return kept;
}

bool AccPurchaseReversalCatalog::hasDraft(const AccPurchase &invoice)
{
    return asMap(invoice.json(), "reversal_draft") != nullptr;
}

AccJsonObject AccPurchaseReversalCatalog::returnLine(const AccJsonObject &line, double qty)
{
    AccJsonObject copy = line;
    copy["qty"] = qty;
    copy["line_total"] = qty * numberAt(line, "unit_cost");
    return copy;
}

QList<AccJsonObject> AccPurchaseReversalCatalog::returnLinesFromDraft(const AccJsonObject &invoice,
                                                                      const AccJsonObject &draft)
{
    QList<AccJsonObject> result;
    const AccJson *invoiceLines = accJsonFind(invoice, "lines");
    if (!invoiceLines || !invoiceLines->is_array())
        return result;
    // The lines by id, in order; a later line with a known id takes its place.
    QList<qint64> order;
    QHash<qint64, AccJsonObject> byId;
    for (const AccJson &element : *invoiceLines) {
        const AccJsonObject *line = asMap(element);
        const std::optional<qint64> id = line ? AccPurchaseReversalState::lineId(*line) : std::nullopt;
        if (!id)
            continue;
        if (!byId.contains(*id))
            order.append(*id);
        byId.insert(*id, *line);
    }

    const AccJson *isFull = accJsonFind(draft, "is_full");
    if (isFull && isFull->is_boolean() && isFull->get<bool>()) {
        for (const qint64 id : std::as_const(order)) {
            const AccJsonObject &line = byId[id];
            const double remaining = numberAt(line, "remaining_qty");
            if (remaining > 0)
                result.append(returnLine(line, remaining));
        }
        return result;
    }
    const AccJson *draftLines = accJsonFind(draft, "lines");
    if (!draftLines || !draftLines->is_array())
        return result;
    for (const AccJson &element : *draftLines) {
        const AccJsonObject *entry = asMap(element);
        if (!entry)
            continue;
        const std::optional<qint64> id = asInt(*entry, "line_id");
        const double qty = numberAt(*entry, "qty");
        if (!id || qty <= 0 || !byId.contains(*id))
            continue;
        result.append(returnLine(byId[*id], qty));
    }
    return result;
}

AccPurchaseReversalCatalog::ReturnTotals AccPurchaseReversalCatalog::catalogReturnTotals(const AccPurchase &row)
{
    ReturnTotals totals;
    const AccJsonObject *draft = asMap(row.json(), "reversal_draft");
    if (!draft)
        return totals;
    const AccJsonObject &invoice = row.json();
    const double discount = numberAt(invoice, "discount");
    const double subtotal = numberAt(invoice, "subtotal");
    for (const AccJsonObject &line : returnLinesFromDraft(invoice, *draft)) {
        const double qty = numberAt(line, "qty");
        if (qty <= 0)
            continue;
        const double gross = qty * numberAt(line, "unit_cost");
        const double share = discount > 0 && subtotal > 0 ? gross * discount / subtotal : 0;
        totals.value += gross - share;
        totals.qty += qty;
    }
    return totals;
}

QString AccPurchaseReversalCatalog::statusLabel(const std::optional<QString> &status)
{
    if (status == u"partially_reversed")
        return label("purchases.statusPartiallyReversed");
    if (status == u"reversed")
        return label("purchases.statusReversed");
    return label("purchases.statusPosted");
}

QRgb AccPurchaseReversalCatalog::statusColor(const std::optional<QString> &status)
{
    if (status == u"partially_reversed")
        return kAmber;
    if (status == u"reversed")
        return kRed;
    return kGreen;
}

QString AccPurchaseReversalCatalog::catalogStatusLabel(const AccPurchase &row)
{
    return hasDraft(row) ? label("purchaseReversal.statusDraft") : statusLabel(asString(row.json(), "status"));
}

QRgb AccPurchaseReversalCatalog::catalogStatusColor(const AccPurchase &row)
{
    return hasDraft(row) ? kAmber : statusColor(asString(row.json(), "status"));
}

QString AccPurchaseReversalCatalog::nameOf(const AccPurchase &row, const char *key)
{
    const AccJsonObject *object = asMap(row.json(), key);
    const QString name = object ? accJsonTrimmed(*object, "name") : QString();
    return name.isEmpty() ? QStringLiteral("—") : name;
}

QString AccPurchaseReversalCatalog::formatRowTotal(const AccPurchase &invoice)
{
    const AccJsonObject &json = invoice.json();
    QString code = accJsonTrimmed(json, "currency_code").toUpper();
    if (code.isEmpty())
        code = QStringLiteral("IQD");
    const AccJson *storedRate = accJsonFind(json, "exchange_rate");
    const double rate = CurrencyMath::effectiveRate(code, storedRate ? *storedRate : AccJson());
    const double total = numberAt(json, "total");
    return AccPurchaseReversalState::formatMoney(code, CurrencyMath::listRowDisplayAmount(code, total, rate));
}
