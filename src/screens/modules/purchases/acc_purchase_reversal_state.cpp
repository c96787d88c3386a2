/*
 * Holds the form of a purchase return and turns it into what is saved or posted. An opened invoice
 * supplies the lines, putQtyFields gives those with an id a text field, and putDraft then fills
 * the form from the stored draft. The summary, the quantity check and the collected lines are
 * worked out afresh from the mode, the texts and the invoice. prepare() checks them and freezes
 * the result in m_outgoing, which storeDraft, postDraft, postQuestion and settleDraft work from.
 * The private write and put helpers leave changed() to their callers, so that it goes out after
 * the last write.
 */
#include "screens/modules/purchases/acc_purchase_reversal_state.h"

#include "core/acc_json_coercion.h"
#include "core/acc_async.h"
#include "data/repositories/acc_record_matches.h"
#include "domain/repositories/acc_purchases_repository.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "l10n/acc_localized_name.h"
#include "services/api/acc_purchases_api.h"
#include "utils/acc_date_input.h"
#include "utils/acc_dates.h"
#include "utils/acc_json_display.h"
#include "utils/acc_number_format.h"
#include "utils/acc_typed_number.h"

#include <QSet>

#include <stdexcept>
#include <utility>

namespace {

// Quantities are compared with this tolerance: a return quantity up to it
// above the remaining one still counts.
constexpr double kQtyTolerance = 0.0001;
// Room for the rounding of the subtraction itself, so that exactly the
// tolerance above (5.0001 against 5) is never taken for more.
constexpr double kRoundingSlack = 1e-9;

bool aboveRemaining(double qty, double remaining)
{
    // A quantity below the remaining one gives a negative difference and passes. With 5 remaining,
    // 5.00005 still passes, while 5.0002 differs by 0.0002 and is above.
    return qty - remaining > kQtyTolerance + kRoundingSlack;
}

// The requests own what they send: the form may go away while they run.
// Without a return to send, the problem is the failure.
QCoro::Task<> send(AccRepositories repositories, std::optional<AccPurchaseReversalState::Outgoing> kept,
                   std::optional<QString> problem, bool post)
{
    // Thrown inside the coroutine, so the failure reaches whoever awaits the task and not the code
    // that merely called storeDraft or postDraft.
    if (!kept)
        throw std::runtime_error(problem.value_or(QString()).toStdString());
    // The parameter lives in the coroutine frame, so this reference holds across the awaits below
    // even when prepare() resets m_outgoing in the meantime.
    const AccPurchaseReversalState::Outgoing &outgoing = *kept;
    if (post) {
        QCoro::Task<PurchaseEntity> posting =
            repositories.purchases().postPurchaseReversalDraft(outgoing.invoiceId, outgoing.reversal);
        co_await std::move(posting);
    } else {
        QCoro::Task<> saving = repositories.purchases().savePurchaseReversalDraft(outgoing.invoiceId, outgoing.reversal);
        co_await std::move(saving);
    }
}

} // namespace

AccPurchaseReversalState::AccPurchaseReversalState(AccRepositories repositories, Options options, QObject *parent)
    : QObject(parent)
    , m_repositories(std::move(repositories))
    , m_options(std::move(options))
{
    // Written straight into the array, without textChanged, as nothing can be connected before the
    // constructor ends. The value of a Text is its index here, so m_texts needs as many entries as
    // the enum has values.
    m_texts[int(Text::reversalDate)] = todayIso();
}

AccPurchaseReversalState::~AccPurchaseReversalState() = default;

// ---- state -------------------------------------------------------------------------

QList<AccJsonObject> AccPurchaseReversalState::lines() const
{
    QList<AccJsonObject> result;
    if (!m_openedInvoice)
        return result;
    const AccJson *list = accJsonFind(m_openedInvoice->json(), "lines");
    if (!list || !list->is_array())
        return result;
    for (const AccJson &element : *list) {
        const AccJsonObject *line = asMap(element);
        // An element that is no object keeps its place as an empty object; without an id it gets
        // no field and is not collected.
        result.append(line ? *line : AccJsonObject());
    }
    return result;
}

void AccPurchaseReversalState::setMode(Mode mode)
{
    if (m_mode == mode)
        return;
    // The texts in m_qtyFields are left alone: full mode ignores them, and they count again after
    // a switch back to partial.
    m_mode = mode;
    Q_EMIT changed();
}

QString AccPurchaseReversalState::text(Text which) const
{
    return m_texts[int(which)];
}

void AccPurchaseReversalState::setText(Text which, const QString &value)
{
    // An equal value ends here without a signal, so a widget that writes back the text it was just
    // shown starts no loop. Otherwise textChanged goes out before changed.
    if (m_texts[int(which)] == value)
        return;
    writeText(which, value);
    Q_EMIT changed();
}

void AccPurchaseReversalState::writeText(Text which, const QString &value)
{
    if (m_texts[int(which)] == value)
        return;
    m_texts[int(which)] = value;
    Q_EMIT textChanged(which);
}

void AccPurchaseReversalState::setQtyText(qint64 lineId, const QString &text)
{
    if (!m_qtyFields.contains(lineId) || m_qtyFields.value(lineId) == text)
        return;
    writeQtyText(lineId, text);
    Q_EMIT changed();
}

void AccPurchaseReversalState::writeQtyText(qint64 lineId, const QString &text)
{
    // An id without a field is ignored and not added, which keeps the map to the ids putQtyFields
    // chose.
    auto field = m_qtyFields.find(lineId);
    if (field == m_qtyFields.end() || *field == text)
        return;
    *field = text;
    Q_EMIT qtyTextChanged(lineId);
}

void AccPurchaseReversalState::emptyQtyFields()
{
    // keys() is a copy, so the loop does not depend on the map staying untouched while slots of
    // qtyTextChanged run.
    for (const qint64 id : m_qtyFields.keys())
        writeQtyText(id, QString());
}

// ---- opening and closing -----------------------------------------------------------

void AccPurchaseReversalState::applyPurchase(std::optional<AccPurchase> invoice)
{
    m_openedInvoice = std::move(invoice);
    writeText(Text::invoice, m_openedInvoice ? asString(m_openedInvoice->json(), "invoice_no").value_or(QString())
                                             : QString());
    // The fields must match the new invoice before putDraft runs, since putDraft fills only fields
    // that exist. Without an invoice there are no lines, so this removes every field.
    putQtyFields();
    if (m_openedInvoice) {
        putDraft(*m_openedInvoice);
    } else {
        m_mode = Mode::full;
        writeText(Text::notes, QString());
        writeText(Text::reversalDate, todayIso());
    }
    Q_EMIT changed();
    // Told last, when the form is complete and changed() has gone out.
    if (m_options.onFormOpenChanged)
        m_options.onFormOpenChanged(m_openedInvoice.has_value());
}

void AccPurchaseReversalState::applyDraftToForm(const AccPurchase &invoice)
{
    putDraft(invoice);
    Q_EMIT changed();
}

void AccPurchaseReversalState::putDraft(const AccPurchase &invoice)
{
    const AccJsonObject *draft = asMap(invoice.json(), "reversal_draft");
    if (!draft) {
        // Assigned directly and not through setMode, which would send changed() while the form is
        // only half filled.
        m_mode = Mode::full;
        writeText(Text::reversalDate, todayIso());
        writeText(Text::notes, QString());
        emptyQtyFields();
        return;
    }
    // Only the JSON true makes a full return: 1 or "true" are a partial one.
    const AccJson *isFull = accJsonFind(*draft, "is_full");
    m_mode = isFull && isFull->is_boolean() && isFull->get<bool>() ? Mode::full : Mode::partial;
    const AccJson *date = accJsonFind(*draft, "reversal_date");
    writeText(Text::reversalDate, date && !date->is_null() ? formatApiDateOnly(*date, QString()) : todayIso());
    writeText(Text::notes, asString(*draft, "notes").value_or(QString()));
    // Emptied first, because putQtyFields keeps the text of ids still on the invoice, and a line
    // the draft leaves out must not keep a quantity typed earlier.
    emptyQtyFields();

    const AccJson *draftLines = accJsonFind(*draft, "lines");
    if (!draftLines || !draftLines->is_array())
        return;
    for (const AccJson &element : *draftLines) {
        const AccJsonObject *line = asMap(element);
        if (!line)
            continue;
        // A line that is not on the invoice has no field and is left out.
        const std::optional<qint64> id = asInt(*line, "line_id");
        if (!id || !m_qtyFields.contains(*id))
            continue;
        const std::optional<double> qty = asDouble(*line, "qty");
        // A draft line without a readable quantity leaves its field empty. If two draft lines name
        // the same id, the later one wins.
        writeQtyText(*id, qty ? accNumberInputText(*qty) : QString());
    }
}

void AccPurchaseReversalState::syncQtyFields()
{
    putQtyFields();
    Q_EMIT changed();
}

void AccPurchaseReversalState::putQtyFields()
{
    QSet<qint64> ids;
    for (const AccJsonObject &line : lines()) {
        if (const std::optional<qint64> id = lineId(line))
            ids.insert(*id);
    }
    // erase() returns the entry after the removed one, which is why the loop head does not
    // advance.
    for (auto field = m_qtyFields.begin(); field != m_qtyFields.end();)
        field = ids.contains(field.key()) ? std::next(field) : m_qtyFields.erase(field);
    for (const qint64 id : std::as_const(ids)) {
        if (!m_qtyFields.contains(id))
            m_qtyFields.insert(id, QString());
    }
}

void AccPurchaseReversalState::refreshOpenedInvoice(const AccPurchase &row)
{
    m_openedInvoice = row;
    // The same order as in applyPurchase: fields first, then the draft that fills them. Anything
    // typed but not saved is replaced by the stored draft.
    putQtyFields();
    putDraft(row);
    Q_EMIT changed();
}

void AccPurchaseReversalState::clearInvoice()
{
    applyPurchase(std::nullopt);
    emptyQtyFields();
    // The task is not awaited; the load runs on by itself after the form has closed.
    loadCatalogQuietly();
}

QCoro::Task<> AccPurchaseReversalState::loadCatalogQuietly()
{
    if (!m_options.loadCatalog)
        return accDone();
    // The catalog shows its own failures; none may escape into the event loop.
    return accRun(this, m_options.loadCatalog, [] {}, [](const QString &) {});
}

// ---- quantities and summary --------------------------------------------------------

std::optional<qint64> AccPurchaseReversalState::lineId(const AccJsonObject &line)
{
    return asInt(line, "id");
}

double AccPurchaseReversalState::lineReturnQty(const AccJsonObject &line) const
{
    if (m_mode == Mode::full)
        return accJsonNumber(line, "remaining_qty");
    const std::optional<qint64> id = lineId(line);
    if (!id || !m_qtyFields.contains(*id))
        return 0;
    // A text that cannot be read counts as 0 here; quantityProblem is what reports it. A negative
    // number would come back as it is, and the callers skip it.
    return accParseTypedNumber(m_qtyFields.value(*id)).value_or(0);
}

void AccPurchaseReversalState::fillLineRemaining(qint64 lineId, double remainingQty)
{
    if (!m_qtyFields.contains(lineId))
        return;
    writeQtyText(lineId, accNumberInputText(remainingQty));
    Q_EMIT changed();
}

void AccPurchaseReversalState::fillAllRemaining()
{
    for (const AccJsonObject &line : lines()) {
        const std::optional<qint64> id = lineId(line);
        const double remaining = accJsonNumber(line, "remaining_qty");
        // The mode is not touched, so in full mode the new texts have no effect on the return
        // until partial is chosen.
        if (id && remaining > 0 && m_qtyFields.contains(*id))
            writeQtyText(*id, accNumberInputText(remaining));
    }
    Q_EMIT changed();
}

AccPurchaseReversalState::Summary AccPurchaseReversalState::returnSummary() const
{
    Summary summary;
    if (!m_openedInvoice)
        return summary;
    const double discount = accJsonNumber(m_openedInvoice->json(), "discount");
    const double subtotal = accJsonNumber(m_openedInvoice->json(), "subtotal");
    for (const AccJsonObject &line : lines()) {
        const double qty = lineReturnQty(line);
        // A line above its remaining quantity is left out silently, so the summary alone does not
        // show that something is wrong. prepare() therefore asks quantityProblem first.
        if (qty <= 0 || aboveRemaining(qty, accJsonNumber(line, "remaining_qty")))
            continue;
        const double gross = qty * accJsonNumber(line, "unit_cost");
        // The discount is spread by value. With subtotal 100, discount 10 and 3 pieces at 20,
        // gross is 60, the share is 60 × 10 / 100 = 6, and 54 is added. Testing the subtotal also
        // avoids a division by zero.
        const double share = discount > 0 && subtotal > 0 ? gross * discount / subtotal : 0;
        summary.amount += gross - share;
        ++summary.lineCount;
    }
    return summary;
}

std::optional<QList<AccJsonObject>> AccPurchaseReversalState::collectPartialLines() const
{
    QList<AccJsonObject> collected;
    for (const AccJsonObject &line : lines()) {
        const std::optional<qint64> id = lineId(line);
        const double qty = lineReturnQty(line);
        // The upper limit is not tested here, so quantityProblem must have passed before the
        // result is sent; otherwise it could hold a line that returnSummary leaves out.
        if (!id || qty <= 0)
            continue;
        AccJsonObject entry;
        entry.emplace("line_id", *id);
        entry.emplace("qty", qty);
        collected.append(std::move(entry));
    }
    if (collected.isEmpty())
        return std::nullopt;
    return collected;
}

std::optional<QString> AccPurchaseReversalState::quantityProblem() const
{
    if (m_mode != Mode::partial)
        return std::nullopt;
    for (const AccJsonObject &line : lines()) {
        const std::optional<qint64> id = lineId(line);
        if (!id || !m_qtyFields.contains(*id))
            continue;
        // Blank means nothing to return and is no problem. If every field is blank, prepare()
        // refuses later because the line count is 0.
        const QString typed = m_qtyFields.value(*id).trimmed();
        if (typed.isEmpty())
            continue;
        const AccLabelParams item = {{QStringLiteral("item"), lineLabel(line)}};
        const std::optional<double> qty = accParseTypedNumber(typed);
        if (!qty)
            return accT(QStringLiteral("purchaseReversal.qtyInvalid"), item);
        // A number of 0 or less passes here, because the summary and the collected lines skip it.
        if (*qty > 0 && aboveRemaining(*qty, accJsonNumber(line, "remaining_qty")))
            return accT(QStringLiteral("purchaseReversal.qtyAboveRemaining"), item);
    }
    return std::nullopt;
}

// ---- saving and posting ------------------------------------------------------------

std::optional<QString> AccPurchaseReversalState::prepare()
{
    // Dropped first, so that a refusal leaves nothing kept and an earlier return cannot be sent in
    // place of the refused one.
    m_outgoing.reset();
    const std::optional<qint64> id = m_openedInvoice ? asInt(m_openedInvoice->json(), "id") : std::nullopt;
    if (!id)
        return accLabel("purchaseReversal.selectInvoice");
    if (std::optional<QString> problem = quantityProblem())
        return problem;
    const Summary summary = returnSummary();
    // A full return of an invoice with nothing remaining ends here too, since each of its lines
    // returns 0.
    if (summary.lineCount == 0)
        return accLabel("purchaseReversal.qtyRequired");
    // An empty date is left to the service; a typed one must be a real date.
    QString date = reversalDateText().trimmed();
    if (!date.isEmpty()) {
        const std::optional<QString> read = normalizeIsoDateText(date);
        if (!read)
            return accT(accDateInvalidKey());
        date = *read;
        // setText rather than writeText, because prepare() sends no changed() of its own at the
        // end.
        setText(Text::reversalDate, date);
    }
    const bool isFull = m_mode == Mode::full;
    const QString notes = notesText().trimmed();
    // A full return carries the flag and no line list. A partial one has at least one collected
    // line at this point: a line without an id returns 0 in partial mode, so every line that was
    // counted can also be collected.
    m_outgoing = Outgoing{.invoiceId = *id,
                          .reversal = {.isFull = isFull,
                                       .lines = isFull ? std::nullopt : collectPartialLines(),
                                       .notes = notes.isEmpty() ? std::nullopt : std::optional<QString>(notes),
                                       .reversalDate = date},
                          .summary = summary};
    return std::nullopt;
}

AccActionQuestion AccPurchaseReversalState::postQuestion() const
{
    // Without a kept return the question is empty, so prepare() has to succeed before it is asked.
    if (!m_outgoing)
        return {};
    const Summary &summary = m_outgoing->summary;
    // The figures stand under the text, after an empty line.
    const QString figures = QStringLiteral("\n") + accLabel("purchaseReversal.summaryLines") + QStringLiteral(": ")
                            + QString::number(summary.lineCount) + QLatin1Char('\n')
                            + accLabel("purchaseReversal.summaryAmount") + QStringLiteral(": ")
                            + accLtrIsolated(formatMoney(currencyCode(), summary.amount));
    return {.titleKey = QStringLiteral("purchaseReversal.confirmTitle"),
            .textKey = m_outgoing->reversal.isFull ? QStringLiteral("purchaseReversal.confirmFull")
                                                   : QStringLiteral("purchaseReversal.confirmPartial"),
            .subject = figures,
            .confirmKey = QStringLiteral("purchaseReversal.confirmAction")};
}

QCoro::Task<> AccPurchaseReversalState::storeDraft()
{
    // prepare() fills m_outgoing as a side effect, so it must run before m_outgoing is copied into
    // send. A return already kept goes out as it is, without a second check.
    const std::optional<QString> problem = m_outgoing ? std::nullopt : prepare();
    return send(m_repositories, m_outgoing, problem, false);
}

QCoro::Task<> AccPurchaseReversalState::postDraft()
{
    // Posting hands over the whole kept return, just as storeDraft does; this method does not call
    // storeDraft first.
    const std::optional<QString> problem = m_outgoing ? std::nullopt : prepare();
    return send(m_repositories, m_outgoing, problem, true);
}

QCoro::Task<AccWrittenRecord> AccPurchaseReversalState::settleDraft() const
{
    // With nothing kept there is nothing to compare, so the outcome is unsure rather than not
    // stored.
    if (!m_outgoing)
        co_return AccWrittenRecord{AccSettled::unsure()};
    // Built before the wait: prepare() may replace m_outgoing while the invoice is being read, and
    // the comparison must be with the return that was kept when the check began.
    const AccJsonObject sent = PurchasesApi::reversalBody(false, m_outgoing->reversal);
    QCoro::Task<PurchaseEntity> reading = m_repositories.purchases().getPurchase(m_outgoing->invoiceId);
    const PurchaseEntity purchase = co_await std::move(reading);
    const AccJsonObject *draft = asMap(purchase.extra(), "reversal_draft");
    if (!draft)
        co_return AccWrittenRecord{AccSettled::notStored()};
    co_return accFindChanged(*draft, accPurchaseReturnMatch(), sent);
}

// ---- formats -----------------------------------------------------------------------

QString AccPurchaseReversalState::formatQty(double qty)
{
    return accFormatAmount(qty);
}

QString AccPurchaseReversalState::formatMoney(const QString &currencyCode, double amount)
{
    return formatQty(amount) + QLatin1Char(' ') + currencyCode;
}

QString AccPurchaseReversalState::currencyCode() const
{
    const QString code = m_openedInvoice ? accJsonTrimmed(m_openedInvoice->json(), "currency_code") : QString();
    return code.isEmpty() ? QStringLiteral("IQD") : code;
}

QString AccPurchaseReversalState::lineLabel(const AccJsonObject &line)
{
    const AccJsonObject *item = asMap(line, "item");
    if (!item)
        return accDash;
    const QString code = accJsonTrimmed(*item, "sku");
    const QString name = AccLocalizedName::resolve(*item, accLanguage());
    if (code.isEmpty())
        return name;
    // With code A1 and name Rice the label is "A1 — Rice". A name that is only the dash is treated
    // as missing, or the label would read "A1 — —".
    if (name.isEmpty() || name == accDash)
        return code;
    return code + QStringLiteral(" — ") + name;
}
