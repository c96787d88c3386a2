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
#include "theme/acc_icons.h"
#include "theme/acc_theme.h"
#include "utils/acc_dates.h"
#include "utils/acc_json_display.h"
#include "widgets/acc_action.h"

#include <QHash>
#include <QScopeGuard>
#include <QWidget>

#include <memory>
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
    if (catalog) {
        QCoro::Task<> loading = catalog->loadCatalog();
        co_await std::move(loading);
    }
}

} // namespace

AccPurchaseReversalCatalog::AccPurchaseReversalCatalog(AccRepositories repositories, Options options,
                                                       QObject *parent)
    : QObject(parent)
    , m_repositories(std::move(repositories))
    , m_options(std::move(options))
{
    AccPurchaseReversalState::Options formOptions;
    formOptions.host = m_options.host;
    formOptions.onFormOpenChanged = m_options.onFormOpenChanged;
    formOptions.loadCatalog = [catalog = QPointer<AccPurchaseReversalCatalog>(this)] {
        return loadCatalogOf(catalog);
    };
    m_form = new AccPurchaseReversalState(m_repositories, std::move(formOptions), this);
    // The buttons follow the form's busy flags and the actions' runs.
    connect(m_form, &AccPurchaseReversalState::changed, this, &AccPurchaseReversalCatalog::changed);
    m_runner = new AccActionRunner(this, host());
    connect(m_runner, &AccActionRunner::changed, this, &AccPurchaseReversalCatalog::changed);
}

AccPurchaseReversalCatalog::~AccPurchaseReversalCatalog() = default;

// ---- the catalog ---------------------------------------------------------------------

QCoro::Task<> AccPurchaseReversalCatalog::loadCatalog()
{
    const bool formClosed = !m_form->openedInvoice();
    const quint64 load = m_loads.next();
    if (formClosed) {
        m_loading = true;
        m_errorText.reset();
        Q_EMIT changed();
    }
    // A later load voids this one, answer and failure alike; the latest load
    // ends whatever loading shows.
    return accRun(
        this,
        [repositories = m_repositories] {
            const AccPurchasesForReversalQuery pending{.scope = QStringLiteral("pending")};
            return repositories.purchases().listPurchasesForReversal(pending);
        },
        [this, load](const QList<PurchaseEntity> &entities) {
            if (!m_loads.isCurrent(load))
                return;
            QList<AccPurchase> found;
            for (const PurchaseEntity &entity : entities)
                found.append(toDto(entity));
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
            m_loading = false;
            Q_EMIT changed();
        },
        [this, load, formClosed](const QString &text) {
            if (!m_loads.isCurrent(load))
                return;
            if (formClosed)
                m_errorText = text;
            m_loading = false;
            Q_EMIT changed();
        });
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

const AccPurchase *AccPurchaseReversalCatalog::selectedDraft() const
{
    const AccPurchase *row = selectedRow();
    return row && idOf(*row) && hasDraft(*row) ? row : nullptr;
}

bool AccPurchaseReversalCatalog::canPrint() const
{
    return selectedRow() && m_runner->canStart(QStringLiteral("print"), {});
}

bool AccPurchaseReversalCatalog::canPost() const
{
    return selectedDraft() && !m_form->posting() && m_runner->canStart(QStringLiteral("post"), {});
}

bool AccPurchaseReversalCatalog::canDelete() const
{
    return selectedDraft() && !m_form->saving() && !deleting();
}

// ---- actions ---------------------------------------------------------------------------

QCoro::Task<> AccPurchaseReversalCatalog::openInvoicePicker()
{
    QPointer<AccPurchaseReversalCatalog> self(this);
    std::function<QCoro::Task<std::optional<AccPurchase>>(QWidget *)> picker =
        [initialQuery = m_form->invoiceText().trimmed(), repositories = m_repositories](QWidget *over) {
            return showAccPurchaseReversalInvoicePickerDialog(over, initialQuery, repositories);
        };
    QCoro::Task<std::optional<AccPurchase>> picking = accOpenOver(host(), std::move(picker));
    std::optional<AccPurchase> chosen = co_await std::move(picking);
    if (!self || !chosen)
        co_return;
    QCoro::Task<> opening = openPicked(std::move(*chosen));
    co_await std::move(opening);
}

QCoro::Task<> AccPurchaseReversalCatalog::openPicked(AccPurchase row)
{
    const std::optional<qint64> id = idOf(row);
    if (!id) {
        m_form->applyPurchase(std::move(row));
        return accDone();
    }
    // Fetched whole; a failed fetch shows its text and opens the row as listed.
    return accRun(
        this, [repositories = m_repositories, id] { return repositories.purchases().getPurchase(*id); },
        [this](const PurchaseEntity &whole) { m_form->applyPurchase(toDto(whole)); },
        [this, row](const QString &text) {
            showMessage(text);
            m_form->applyPurchase(row);
        });
}

QList<AccAction<>> AccPurchaseReversalCatalog::actions()
{
    const auto none = [] { return std::optional<QString>(label("purchaseReversal.selectInvoice")); };
    AccAction<> post{.key = QStringLiteral("post"), .labelKey = QStringLiteral("purchases.post"),
                     .glyph = AccIcons::checklist, .kind = AccButtonKind::filled, .look = AccActionLook::compact,
                     .objectName = QStringLiteral("purchaseReversalPost"),
                     .enabled = [this] { return canPost(); },
                     .refuse = [this, none]() -> std::optional<QString> {
                         if (!selectedDraft())
                             return none();
                         // A post or save of the form runs: the press does nothing.
                         if (m_form->posting() || m_form->saving())
                             return QString();
                         return std::nullopt;
                     },
                     // The form asks, posts and tells.
                     .task = [this] {
                         m_form->applyPurchase(*selectedDraft());
                         return m_form->postReversal();
                     }};
    // The draft asked about, kept from the press: the selection may change
    // while the question is open.
    const auto pressed = std::make_shared<qint64>(0);
    AccAction<> remove{.key = QStringLiteral("delete"), .labelKey = QStringLiteral("common.delete"),
                       .glyph = AccIcons::deleteBin, .look = AccActionLook::compact,
                       .objectName = QStringLiteral("purchaseReversalDelete"),
                       .enabled = [this] { return canDelete(); },
                       .refuse = [this, none, pressed]() -> std::optional<QString> {
                           const AccPurchase *row = selectedDraft();
                           if (!row)
                               return none();
                           if (m_form->saving())
                               return QString();
                           *pressed = *idOf(*row);
                           return std::nullopt;
                       },
                       .question = {.titleKey = QStringLiteral("common.delete"),
                                    .textKey = QStringLiteral("purchaseReversal.deleteDraftConfirm"),
                                    .destructive = true},
                       .answer = [this, pressed] { return removeDraft(*pressed); }};
    return {printAction(std::nullopt), std::move(post), std::move(remove)};
}

QCoro::Task<> AccPurchaseReversalCatalog::deleteSelectedDraft()
{
    return m_runner->run(actions().at(2));
}

QCoro::Task<QString> AccPurchaseReversalCatalog::removeDraft(qint64 id)
{
    if (m_form->saving())
        co_return QString();
    QPointer<AccPurchaseReversalCatalog> self(this);
    m_form->setSaving(true);
    // The form saves no more once this ends, whichever way.
    const auto saved = qScopeGuard([self] {
        if (self)
            self->m_form->setSaving(false);
    });
    QCoro::Task<> deleting = m_repositories.purchases().deletePurchaseReversalDraft(id);
    co_await std::move(deleting);
    if (!self)
        co_return QString();
    m_selectedId.reset();
    QCoro::Task<> loading = loadCatalog();
    co_await std::move(loading);
    co_return label("purchaseReversal.draftDeleted");
}

QCoro::Task<> AccPurchaseReversalCatalog::postSelectedDraft()
{
    return m_runner->run(actions().at(1));
}

QCoro::Task<> AccPurchaseReversalCatalog::printSelectedCatalog()
{
    return m_runner->run(printAction(std::nullopt));
}

QCoro::Task<> AccPurchaseReversalCatalog::printPurchase(AccPurchase row)
{
    return m_runner->run(printAction(std::move(row)));
}

AccAction<> AccPurchaseReversalCatalog::printAction(std::optional<AccPurchase> row)
{
    // The row given, else the selected one; nothing for a row without an id.
    const auto chosen = [this, row]() -> std::optional<AccPurchase> {
        const AccPurchase *selected = selectedRow();
        if (row)
            return row;
        return selected ? std::optional<AccPurchase>(*selected) : std::nullopt;
    };
    const auto print = [this](AccPurchase printed) {
        return accFetchThen(
            this, [repositories = m_repositories](qint64 id) { return repositories.purchases().getPurchase(id); },
            [this, printed](PurchaseEntity fetched) { return printFetched(printed, toDto(fetched).toJson()); })(
            *idOf(printed));
    };
    return {.key = QStringLiteral("print"), .labelKey = QStringLiteral("purchases.print"), .glyph = AccIcons::print,
            .look = AccActionLook::compact, .objectName = QStringLiteral("purchaseReversalPrint"),
            .enabled = [this] { return selectedRow() != nullptr; },
            .refuse = [chosen]() -> std::optional<QString> {
                const std::optional<AccPurchase> printed = chosen();
                if (!printed)
                    return label("purchaseReversal.selectInvoice");
                return idOf(*printed) ? std::nullopt : std::optional<QString>(QString());
            },
            .task = [chosen, print] { return print(*chosen()); }};
}

QCoro::Task<> AccPurchaseReversalCatalog::printFetched(AccPurchase row, AccJsonObject invoice)
{
    QList<AccJsonObject> lines;
    QString date;
    std::optional<QString> notes;
    std::optional<QString> refusal;
    const std::optional<AccPurchase> &open = m_form->openedInvoice();
    if (open && idOf(*open) == idOf(row)) {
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
        return accDone();
    }
    // Everything is read before the preview opens: the catalog may go away
    // while it is shown.
    AccHost::Job job = [locale = AccLocaleController::instance()->locale(),
                        user = m_repositories.api().createdByName().value_or(QString()), invoice,
                        brand = m_options.restaurantName, returnDate = date.isEmpty() ? todayIso() : date,
                        lines = std::move(lines), notes](QWidget *over) {
        return AccPurchasePrinter::printReturnInvoice(over, locale, user, invoice, brand, returnDate, lines, notes);
    };
    return host()->open(std::move(job));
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

AccHost *AccPurchaseReversalCatalog::host() const
{
    return m_options.host ? m_options.host : &accSilentHost();
}

void AccPurchaseReversalCatalog::showMessage(const QString &text) const
{
    host()->tell(text);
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
