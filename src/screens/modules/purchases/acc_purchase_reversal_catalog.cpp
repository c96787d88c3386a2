/*
 * Lists the purchases with a return draft waiting and lets the user open, save, post, delete and
 * print such a draft. The actions work on one shared form, and the runner's "save", "post" and
 * "delete" keys are the busy state that keeps them apart. After a post or a delete the list is
 * loaded again, and its rows come back through loaded(), which refreshes the invoice still open.
 * Printing takes the return from the form when that invoice is open there, else from the stored
 * draft. The static functions at the end work from the JSON alone.
 */
#include "screens/modules/purchases/acc_purchase_reversal_catalog.h"

#include "core/acc_json_coercion.h"
#include "core/acc_async.h"
#include "domain/mappers/acc_purchase_mappers.h"
#include "domain/repositories/acc_purchases_repository.h"
#include "data/repositories/acc_written_record.h"
#include "domain/value_objects/acc_currency_math.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "printing/acc_purchase_printer.h"
#include "screens/modules/purchases/acc_purchase_reversal_picker_dialog.h"
#include "services/acc_api.h"
#include "theme/acc_colors.h"
#include "theme/acc_icons.h"
#include "theme/acc_theme.h"
#include "utils/acc_dates.h"
#include "utils/acc_json_display.h"
#include "widgets/acc_action.h"
#include "utils/acc_number_format.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <utility>

namespace {

// QRgb is 0xAARRGGBB, so the leading FF makes both colours opaque.
constexpr QRgb kAmber = 0xFFF59E0B;
constexpr QRgb kGreen = 0xFF10B981;

// None when the row's "id" does not read as an integer; such a row can be opened as listed, but
// not fetched, printed, posted or deleted.
std::optional<qint64> reversalIdOf(const AccPurchase &row)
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
    // Tested before the load starts: with the catalog gone this ends at once and nothing is
    // loaded.
    if (catalog) {
        QCoro::Task<> loading = catalog->loadCatalog();
        co_await std::move(loading);
    }
}

// The service's pending drafts, kept when they carry a draft.
QCoro::Task<AccListAnswer<AccPurchase>> pendingDrafts(AccRepositories repositories)
{
    const AccPurchasesForReversalQuery pending{.scope = QStringLiteral("pending")};
    QCoro::Task<QList<PurchaseEntity>> listing = repositories.purchases().listPurchasesForReversal(pending);
    // `repositories` is a parameter by value, so the coroutine keeps its own copy through this
    // wait.
    const QList<PurchaseEntity> entities = co_await std::move(listing);
    QList<AccPurchase> found;
    for (const PurchaseEntity &entity : entities)
        found.append(toDto(entity));
    co_return AccListAnswer<AccPurchase>{AccPurchaseReversalCatalog::filterCatalogPurchases(found)};
}

} // namespace

AccPurchaseReversalCatalog::AccPurchaseReversalCatalog(AccRepositories repositories, Options options,
                                                       QObject *parent)
    : QObject(parent)
    , m_repositories(std::move(repositories))
    , m_options(std::move(options))
{
    // The busy checks, save() and post() use the runner without testing it; the assert catches a
    // missing one in debug builds.
    Q_ASSERT(m_options.runner);
    AccPurchaseReversalState::Options formOptions;
    formOptions.onFormOpenChanged = m_options.onFormOpenChanged;
    formOptions.loadCatalog = [catalog = QPointer<AccPurchaseReversalCatalog>(this)] {
        return loadCatalogOf(catalog);
    };
    // The form is a child of the catalog and is deleted with it. It takes m_repositories because
    // the constructor's parameter has already been moved from.
    m_form = new AccPurchaseReversalState(m_repositories, std::move(formOptions), this);
}

AccPurchaseReversalCatalog::~AccPurchaseReversalCatalog() = default;

// ---- the list --------------------------------------------------------------------------

QCoro::Task<AccListAnswer<AccPurchase>> AccPurchaseReversalCatalog::load() const
{
    return pendingDrafts(m_repositories);
}

void AccPurchaseReversalCatalog::loaded(const QList<AccPurchase> &rows)
{
    const std::optional<AccPurchase> &open = m_form->openedInvoice();
    const std::optional<qint64> openId = open ? reversalIdOf(*open) : std::nullopt;
    // Covers both no open invoice and one without an id. Past this point `openId` has a value, so
    // a row without an id cannot match it.
    if (!openId)
        return;
    // An open invoice that is not among the rows, such as a picked one without a draft, stays in
    // the form untouched.
    for (const AccPurchase &row : rows) {
        if (reversalIdOf(row) == openId) {
            m_form->refreshOpenedInvoice(row);
            return;
        }
    }
}

QCoro::Task<> AccPurchaseReversalCatalog::loadCatalog()
{
    // Without a reloadList this ends at once, so a post or a delete still runs to its end.
    return m_options.reloadList ? m_options.reloadList() : accDone();
}

void AccPurchaseReversalCatalog::openRow(const AccPurchase &row)
{
    // The row's own data goes to the form without a fetch, unlike in openPicked.
    m_form->applyPurchase(row);
}

// ---- actions ---------------------------------------------------------------------------

QCoro::Task<> AccPurchaseReversalCatalog::openInvoicePicker()
{
    QPointer<AccPurchaseReversalCatalog> self(this);
    // The picker holds copies of the query and the repositories rather than `this`, so it does not
    // depend on the catalog while it is open.
    std::function<QCoro::Task<std::optional<AccPurchase>>(QWidget *)> picker =
        [initialQuery = m_form->invoiceText().trimmed(), repositories = m_repositories](QWidget *over) {
            return showAccPurchaseReversalInvoicePickerDialog(over, initialQuery, repositories);
        };
    QCoro::Task<std::optional<AccPurchase>> picking = accOpenOver(host(), std::move(picker));
    std::optional<AccPurchase> chosen = co_await std::move(picking);
    // The catalog may have gone while the picker was open, so `self` is tested before openPicked
    // touches its members.
    if (!self || !chosen)
        co_return;
    QCoro::Task<> opening = openPicked(std::move(*chosen));
    co_await std::move(opening);
}

QCoro::Task<> AccPurchaseReversalCatalog::openPicked(AccPurchase row)
{
    const std::optional<qint64> id = reversalIdOf(row);
    // Without an id there is nothing to fetch by: the row is opened from its own data and the
    // method ends without a wait.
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

bool AccPurchaseReversalCatalog::saving() const
{
    // A delete counts as saving because both change the stored draft; that is why Save also rests
    // during a delete.
    return m_options.runner->isRunning(QStringLiteral("save")) || m_options.runner->isRunning(QStringLiteral("delete"));
}

bool AccPurchaseReversalCatalog::posting() const
{
    return m_options.runner->isRunning(QStringLiteral("post"));
}

// `refuse` runs the form's prepare() before the task, so storeDraft works on a form that has been
// accepted. The form is closed in `then`, after the store, so a refusal or a failure leaves the
// entries in place.
AccAction<> AccPurchaseReversalCatalog::saveAction()
{
    return {.key = QStringLiteral("save"), .labelKey = QStringLiteral("purchaseReversal.saveDraft"),
            .glyph = AccIcons::check, .kind = AccButtonKind::tonal, .look = AccActionLook::compact,
            .objectName = QStringLiteral("purchaseReversalSave"),
            .enabled = [this] { return !saving() && !posting(); },
            .refuse = [this] { return m_form->prepare(); },
            .task = [form = m_form] { return form->storeDraft(); },
            .settle = [form = m_form] { return accSettled(form->settleDraft()); },
            .doneKey = QStringLiteral("purchaseReversal.draftSaved"),
            .then = [form = QPointer<AccPurchaseReversalState>(m_form)] {
                // The catalog, and its form with it, may be gone once the store has ended.
                if (form)
                    form->clearInvoice();
            }};
}

// Shared by post() and by the row's "post" of actions(), which borrows its refusal, question and
// answer. In `refuse` an empty text stops the press with nothing to tell, while std::nullopt lets
// it go on.
AccAction<> AccPurchaseReversalCatalog::postAction()
{
    return {.key = QStringLiteral("post"),
            .refuse = [this]() -> std::optional<QString> {
                // A post or save of the form runs: the press does nothing.
                if (posting() || saving())
                    return QString();
                return m_form->prepare();
            },
            .asking = [form = m_form] { return form->postQuestion(); },
            .answer = [this] { return postForm(); },
            .settle = [this] { return settlePost(); }};
}

QCoro::Task<AccSettled> AccPurchaseReversalCatalog::settlePost()
{
    QPointer<AccPurchaseReversalCatalog> self(this);
    // The invoices read again show where the return stands.
    m_form->applyPurchase(std::nullopt);
    QCoro::Task<> loading = loadCatalog();
    co_await std::move(loading);
    // With the catalog alive, the list just read again shows the outcome; without it nobody can
    // see the outcome, so it is reported as unsure.
    co_return self ? AccSettled::shown() : AccSettled::unsure();
}

QCoro::Task<> AccPurchaseReversalCatalog::save()
{
    return m_options.runner->run(saveAction());
}

QCoro::Task<> AccPurchaseReversalCatalog::post()
{
    return m_options.runner->run(postAction());
}

QCoro::Task<QString> AccPurchaseReversalCatalog::postForm()
{
    QPointer<AccPurchaseReversalCatalog> self(this);
    // A failed post throws out of the wait below, before the form is closed, so the user's entries
    // stay.
    QCoro::Task<> posting = m_form->postDraft();
    co_await std::move(posting);
    // Without the catalog there is no form to close and no list to load; the empty text tells
    // nothing.
    if (!self)
        co_return QString();
    // The post ends once the list has loaded again without the draft.
    m_form->applyPurchase(std::nullopt);
    QCoro::Task<> loading = loadCatalog();
    co_await std::move(loading);
    co_return accLabel("purchaseReversal.success");
}

QList<AccAction<AccPurchase>> AccPurchaseReversalCatalog::actions()
{
    // Told when no row is selected; `noDraft` below gives the same message for a row without a
    // draft to act on.
    const QString none = QStringLiteral("purchaseReversal.selectInvoice");
    // A row the draft actions take: one with an id and a stored draft.
    const auto draftOf = [](const AccPurchase &row) { return reversalIdOf(row) && hasDraft(row); };
    const auto noDraft = [] { return std::optional<QString>(accLabel("purchaseReversal.selectInvoice")); };
    // Needs only an id, not a draft: printFetched looks for the return in the form, the row and
    // the fetched invoice, and refuses if it finds no lines.
    AccAction<AccPurchase> print{
        .key = QStringLiteral("print"), .labelKey = QStringLiteral("purchases.print"), .glyph = AccIcons::print,
        .look = AccActionLook::compact, .objectName = QStringLiteral("purchaseReversalPrint"), .noneKey = none,
        .enabled = [](const AccPurchase &row) { return reversalIdOf(row).has_value(); },
        .task = [this](AccPurchase row) { return printPurchase(std::move(row)); }};
    // The row's draft opens in the form, which asks, posts and tells.
    const AccAction<> formPost = postAction();
    // `enabled` looks only at a running post, so a press during a save or a delete gets through to
    // `refuse`, which drops it silently. The lambdas copy `draftOf`, `noDraft` and `formPost`
    // because these locals end with this function.
    AccAction<AccPurchase> post{
        .key = QStringLiteral("post"), .labelKey = QStringLiteral("purchases.post"), .glyph = AccIcons::checklist,
        .kind = AccButtonKind::filled, .look = AccActionLook::compact,
        .objectName = QStringLiteral("purchaseReversalPost"), .noneKey = none,
        .enabled = [this, draftOf](const AccPurchase &row) { return draftOf(row) && !posting(); },
        .refuse = [this, draftOf, noDraft, formPost](const AccPurchase &row) -> std::optional<QString> {
            if (!draftOf(row))
                return noDraft();
            if (posting() || saving())
                return QString();
            // The row must be in the form before formPost.refuse(), which prepares whatever the
            // form holds. The busy test comes earlier so that a running save or post does not have
            // its form replaced.
            m_form->applyPurchase(row);
            return formPost.refuse();
        },
        .asking = [formPost](const AccPurchase &) { return formPost.asking(); },
        .answer = [formPost](AccPurchase) { return formPost.answer(); }};
    AccAction<AccPurchase> remove{
        .key = QStringLiteral("delete"), .labelKey = QStringLiteral("common.delete"), .glyph = AccIcons::deleteBin,
        .look = AccActionLook::compact, .objectName = QStringLiteral("purchaseReversalDelete"), .noneKey = none,
        .enabled = [this, draftOf](const AccPurchase &row) { return draftOf(row) && !saving(); },
        .refuse = [this, draftOf, noDraft](const AccPurchase &row) -> std::optional<QString> {
            // This test also makes sure that the row has an id, which `answer` below dereferences
            // without testing.
            if (!draftOf(row))
                return noDraft();
            if (saving())
                return QString();
            return std::nullopt;
        },
        .question = {.titleKey = QStringLiteral("common.delete"),
                     .textKey = QStringLiteral("purchaseReversal.deleteDraftConfirm"), .destructive = true},
        // The row asked about, bound at the press: the selection may change
        // while the question is open.
        .answer = [this](AccPurchase row) { return removeDraft(*reversalIdOf(row)); }};
    return {std::move(print), std::move(post), std::move(remove)};
}

// Tests the "save" key alone because this is the answer of the "delete" action, and saving()
// counts that key too. A failed delete throws before the reload, so the success text is not
// reached.
QCoro::Task<QString> AccPurchaseReversalCatalog::removeDraft(qint64 id)
{
    // The form began saving while the question was open.
    if (m_options.runner->isRunning(QStringLiteral("save")))
        co_return QString();
    QPointer<AccPurchaseReversalCatalog> self(this);
    QCoro::Task<> deleting = m_repositories.purchases().deletePurchaseReversalDraft(id);
    co_await std::move(deleting);
    // After the wait the catalog may be gone, and loadCatalog() reads its options.
    if (!self)
        co_return QString();
    QCoro::Task<> loading = loadCatalog();
    co_await std::move(loading);
    co_return accLabel("purchaseReversal.draftDeleted");
}

QCoro::Task<> AccPurchaseReversalCatalog::printPurchase(AccPurchase row)
{
    const std::optional<qint64> id = reversalIdOf(row);
    if (!id)
        return accDone();
    const auto fetch = [repositories = m_repositories](qint64 invoice) {
        return repositories.purchases().getPurchase(invoice);
    };
    // This is no coroutine: it returns while the fetch is still under way, so the lambdas hold
    // copies of the row and the repositories. accFetchThen gives back a function, called here at
    // once with the id.
    return accFetchThen(this, fetch, [this, row](PurchaseEntity fetched) {
        return printFetched(row, toDto(fetched).toJson());
    })(*id);
}

QCoro::Task<> AccPurchaseReversalCatalog::printFetched(AccPurchase row, AccJsonObject invoice)
{
    AccPurchaseReturn given;
    std::optional<QString> refusal;
    const std::optional<AccPurchase> &open = m_form->openedInvoice();
    // Equal ids are enough here, since printPurchase has already turned away a row without one.
    if (open && reversalIdOf(*open) == reversalIdOf(row)) {
        // The form as it stands, refused as saving it would be.
        refusal = m_form->quantityProblem();
        given.lines = buildReturnLinesForPrint();
        given.date = m_form->reversalDateText().trimmed();
        given.notes = nonBlank(m_form->notesText());
    } else {
        // The listed row's draft comes first and the fetched invoice's is used only when the row
        // has none. The lines themselves are taken from the fetched invoice in both cases.
        const AccJsonObject *draft = asMap(row.json(), "reversal_draft");
        if (!draft)
            draft = asMap(invoice, "reversal_draft");
        if (draft) {
            for (const AccJsonObject &line : returnLinesFromDraft(invoice, *draft))
                given.lines.append({line, accJsonNumber(line, "qty")});
            const AccJson *stored = accJsonFind(*draft, "reversal_date");
            given.date = stored ? formatApiDateOnly(*stored, QString()) : QString();
            given.notes = nonBlank(asString(*draft, "notes").value_or(QString()));
        }
    }
    // Covers a blank date in the form, a draft without a date or with one that does not read, and
    // no draft.
    if (given.date.isEmpty())
        given.date = todayIso();
    // A problem already found in the form is kept, as it says more than the general message about
    // missing quantities.
    if (!refusal && given.lines.isEmpty())
        refusal = accLabel("purchaseReversal.qtyRequired");
    if (refusal) {
        showMessage(*refusal);
        return accDone();
    }
    // Everything is read before the preview opens: the catalog may go away
    // while it is shown.
    AccHost::Job job = [locale = accLanguage(),
                        user = m_repositories.api().createdByName().value_or(QString()), invoice,
                        brand = m_options.restaurantName, given = std::move(given)](QWidget *over) {
        return AccPurchasePrinter::printReturnInvoice(over, locale, user, invoice, brand, given);
    };
    return host()->open(std::move(job));
}

QList<AccPurchaseReturnLine> AccPurchaseReversalCatalog::buildReturnLinesForPrint() const
{
    QList<AccPurchaseReturnLine> result;
    for (const AccJsonObject &line : m_form->lines()) {
        // The form gives the quantity to return for this line, which is not the line's own "qty",
        // the quantity bought.
        const double qty = m_form->lineReturnQty(line);
        if (qty > 0)
            result.append({line, qty});
    }
    return result;
}

AccHost *AccPurchaseReversalCatalog::host() const
{
    // The silent host stands in for a missing one, so callers use the result without a null test.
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
    // Only the type counts: an empty object is a draft too, while null or an absent key is not.
    return asMap(invoice.json(), "reversal_draft") != nullptr;
}

AccJsonObject AccPurchaseReversalCatalog::returnLine(const AccJsonObject &line, double qty)
{
    // Starts from a full copy so that the line's other values, such as its item, are still there
    // for the print. With `qty` 2 and a "unit_cost" of 15, "line_total" becomes 30.
    AccJsonObject copy = line;
    copy["qty"] = qty;
    copy["line_total"] = qty * accJsonNumber(line, "unit_cost");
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
    // QHash keeps no order, hence the separate list of ids beside it.
    QHash<qint64, AccJsonObject> byId;
    for (const AccJson &element : *invoiceLines) {
        const AccJsonObject *line = asMap(element);
        const std::optional<qint64> id = line ? AccPurchaseReversalState::lineId(*line) : std::nullopt;
        if (!id)
            continue;
        // Ids 7, 9, 7 give the order 7, 9, with the third line stored under 7: a repeated id keeps
        // its first place but takes the later data.
        if (!byId.contains(*id))
            order.append(*id);
        byId.insert(*id, *line);
    }

    const AccJson *isFull = accJsonFind(draft, "is_full");
    // Only a JSON true counts; a 1 or the text "true" falls through to the draft's own lines.
    if (isFull && isFull->is_boolean() && isFull->get<bool>()) {
        for (const qint64 id : std::as_const(order)) {
            const AccJsonObject &line = byId[id];
            // A full draft returns what is left, not what was bought: a line with 10 bought and 4
            // remaining is returned at 4, and one with 0 remaining is left out.
            const double remaining = accJsonNumber(line, "remaining_qty");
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
        const double qty = accJsonNumber(*entry, "qty");
        // The contains() test also matters for the lookup below, since operator[] on a QHash that
        // is not const would insert an empty line for an unknown id.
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
    // The row serves as invoice and as holder of the draft, so the totals need no fetch; a row
    // without "lines" gives 0 and 0.
    const AccJsonObject &invoice = row.json();
    const double discount = accJsonNumber(invoice, "discount");
    const double subtotal = accJsonNumber(invoice, "subtotal");
    for (const AccJsonObject &line : returnLinesFromDraft(invoice, *draft)) {
        const double qty = accJsonNumber(line, "qty");
        if (qty <= 0)
            continue;
        const double gross = qty * accJsonNumber(line, "unit_cost");
        // The discount is spread by value. Returning 2 at 50 gives a gross of 100; with a discount
        // of 30 on a subtotal of 300 the share is 100 × 30 / 300 = 10, so 90 is added. The test of
        // `subtotal` also prevents a division by zero.
        const double share = discount > 0 && subtotal > 0 ? gross * discount / subtotal : 0;
        totals.value += gross - share;
        totals.qty += qty;
    }
    return totals;
}

QString AccPurchaseReversalCatalog::statusLabel(const std::optional<QString> &status)
{
    // An empty optional equals neither text, so a missing status ends up as posted, like an
    // unknown one.
    if (status == u"partially_reversed")
        return accLabel("purchases.statusPartiallyReversed");
    if (status == u"reversed")
        return accLabel("purchases.statusReversed");
    return accLabel("purchases.statusPosted");
}

QRgb AccPurchaseReversalCatalog::statusColor(const std::optional<QString> &status)
{
    // Partly returned invoices share this amber with drafts in the catalog; the label tells them
    // apart.
    if (status == u"partially_reversed")
        return kAmber;
    if (status == u"reversed")
        return AccColors::error;
    return kGreen;
}

QString AccPurchaseReversalCatalog::catalogStatusLabel(const AccPurchase &row)
{
    // A waiting draft outranks the status: a partially reversed invoice with a new draft reads as
    // a draft. catalogStatusColor tests in the same order, so word and colour agree.
    return hasDraft(row) ? accLabel("purchaseReversal.statusDraft") : statusLabel(asString(row.json(), "status"));
}

QRgb AccPurchaseReversalCatalog::catalogStatusColor(const AccPurchase &row)
{
    return hasDraft(row) ? kAmber : statusColor(asString(row.json(), "status"));
}

QString AccPurchaseReversalCatalog::nameOf(const AccPurchase &row, const char *key)
{
    const AccJsonObject *object = asMap(row.json(), key);
    const QString name = object ? accJsonTrimmed(*object, "name") : QString();
    // The dash stands for a missing object, a value that is not an object, and a blank name.
    return name.isEmpty() ? accDash : name;
}

QString AccPurchaseReversalCatalog::formatRowTotal(const AccPurchase &invoice)
{
    const AccJsonObject &json = invoice.json();
    // Brought to one form before the rate is chosen, so " usd " is treated as "USD"; a blank code
    // then counts as IQD.
    QString code = accJsonTrimmed(json, "currency_code").toUpper();
    if (code.isEmpty())
        code = QStringLiteral("IQD");
    const AccJson *storedRate = accJsonFind(json, "exchange_rate");
    // A missing rate is passed on as a JSON null, which leaves the choice of a substitute to
    // effectiveRate.
    const double rate = CurrencyMath::effectiveRate(code, storedRate ? *storedRate : AccJson());
    const double total = accJsonNumber(json, "total");
    return AccPurchaseReversalState::formatMoney(code, CurrencyMath::listRowDisplayAmount(code, total, rate));
}
