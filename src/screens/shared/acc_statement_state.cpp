/*
 * Holds a statement page's party, period texts, currency and selected row, and runs two loads: the
 * party list and the chosen party's statement. Each load takes a number from its own counter, and
 * a reply whose number is no longer current is dropped, so late replies cannot overwrite newer
 * ones. Choosing a party or setting a period ends in loadStatement, which checks the period,
 * fetches, and keeps the result with the dates it was asked for. Views follow changed();
 * periodTextChanged() comes as well when the texts change other than through their setters.
 */
#include "screens/shared/acc_statement_state.h"

#include "core/acc_async.h"
#include "core/acc_json_coercion.h"
#include "l10n/acc_l10n.h"
#include "screens/acc_shell_work_scope.h"
#include "utils/acc_clock.h"
#include "utils/acc_dates.h"
#include "widgets/acc_date_field.h"
#include "widgets/acc_date_picker.h"
#include "widgets/acc_snack_bar.h"

#include <QWidget>

#include <algorithm>

namespace {

// A party's "id" as the page reads it: an integer, a real cut to its integer
// part, a text of an integer; else 0.
qint64 partyId(const AccJsonObject &party)
{
    return asInt(party, "id").value_or(0);
}

} // namespace

AccStatementState::AccStatementState(AccStatementSource source, QWidget *context, QObject *parent)
    : QObject(parent), m_source(std::move(source)), m_context(context)
{
    // The period is ready before any load, but nothing is fetched here: the owner has to call
    // loadList.
    const AccStatementPeriod period = accThisMonthPeriod(AccClock::today());
    m_fromText = formatIsoDate(period.first);
    m_toText = formatIsoDate(period.last);
}

// ---- parties ---------------------------------------------------------------------------

void AccStatementState::loadList(bool keepSelection)
{
    // Taking a new number makes the reply of an earlier list load stale, its failure included.
    const quint64 load = m_listLoads.next();
    m_loadingList = true;
    m_listError.reset();
    if (!keepSelection && m_selected) {
        m_selected.reset();
        clearStatement();
        tellWork();
    }
    Q_EMIT changed();

    accRun(
        this, [list = m_source.list] { return list(); },
        [this, load, keepSelection](QList<AccJsonObject> parties) {
            if (!m_listLoads.isCurrent(load))
                return;
            m_parties = std::move(parties);
            m_loadingList = false;
            // The choice is read when the reply arrives, not when the load began, so a party
            // picked in the meantime is the one looked up.
            const std::optional<qint64> id = selectedId();
            if (!keepSelection || !id) {
                Q_EMIT changed();
                return;
            }
            const auto found = std::find_if(m_parties.cbegin(), m_parties.cend(),
                                            [id](const AccJsonObject &party) { return partyId(party) == *id; });
            // The chosen party is gone from the new list, so its statement goes too and the work
            // scope is released.
            if (found == m_parties.cend()) {
                m_selected.reset();
                clearStatement();
                tellWork();
                Q_EMIT changed();
                return;
            }
            // The record is replaced by the fresh one of the same id, so changed details reach the
            // page; its statement is then fetched again.
            m_selected.reset();
            m_selected.emplace(*found);
            tellWork();
            Q_EMIT changed();
            loadStatement(*id);
        },
        [this, load](const QString &text) {
            if (!m_listLoads.isCurrent(load))
                return;
            // The parties of an earlier load and the current choice stay as they were; the error
            // text is set beside them.
            m_listError = text;
            m_loadingList = false;
            Q_EMIT changed();
        });
}

std::optional<qint64> AccStatementState::selectedId() const
{
    if (!m_selected)
        return std::nullopt;
    // A chosen party without a readable id gives 0, not none, so none always means that no party
    // is chosen.
    return partyId(*m_selected);
}

void AccStatementState::selectParty(std::optional<AccJsonObject> party)
{
    // (JSON objects cannot be assigned: replaced in place.)
    m_selected.reset();
    if (party)
        m_selected.emplace(std::move(*party));
    // This has to come before loadStatement: with the former party's statement still held, a
    // refused period or a failed load would put that party's dates back into the texts.
    clearStatement();
    Q_EMIT changed();
    tellWork();
    if (const std::optional<qint64> id = selectedId())
        loadStatement(*id);
}

// ---- period ----------------------------------------------------------------------------

void AccStatementState::setFromText(const QString &text)
{
    // Typing just stores the text. Loading waits for applyPeriodFromFields, so half-typed dates
    // are not reported.
    if (text == m_fromText)
        return;
    m_fromText = text;
    Q_EMIT changed();
}

void AccStatementState::setToText(const QString &text)
{
    if (text == m_toText)
        return;
    m_toText = text;
    Q_EMIT changed();
}

bool AccStatementState::validatePeriod()
{
    if (const std::optional<QString> problem = accStatementPeriodProblem(from(), to())) {
        showMessage(accT(*problem));
        // With a statement held, the texts go back to its dates: with 2026-06-01 to 2026-06-30
        // shown, typing 2026-05-10 as the end restores both. Without one, the typed texts stay for
        // correction.
        if (m_statement && (m_fromText != m_statementFrom || m_toText != m_statementTo)) {
            m_fromText = m_statementFrom;
            m_toText = m_statementTo;
            Q_EMIT periodTextChanged();
            Q_EMIT changed();
        }
        return false;
    }
    return true;
}

AccPeriod AccStatementState::shownPeriod() const
{
    // While new dates are being typed or loaded, this still names the dates of the statement held.
    if (m_statement)
        return {.from = m_statementFrom, .to = m_statementTo};
    return {.from = from(), .to = to()};
}

void AccStatementState::applyThisMonth()
{
    const AccStatementPeriod period = accThisMonthPeriod(AccClock::today());
    setPeriod(period.first, period.last);
}

void AccStatementState::applyLastMonth()
{
    const AccStatementPeriod period = accLastMonthPeriod(AccClock::today());
    setPeriod(period.first, period.last);
}

void AccStatementState::setPeriod(QDate first, QDate last)
{
    m_fromText = formatIsoDate(first);
    m_toText = formatIsoDate(last);
    // The new texts are announced before the load, and without a chosen party that is all that
    // happens. If the load fails, the held statement's dates come back.
    Q_EMIT periodTextChanged();
    Q_EMIT changed();
    if (const std::optional<qint64> id = selectedId())
        loadStatement(*id);
}

void AccStatementState::applyPeriodFromFields()
{
    const std::optional<qint64> id = selectedId();
    // The party is checked first, so without one a wrong date brings no message.
    if (!id || !validatePeriod())
        return;
    loadStatement(*id);
}

QCoro::Task<> AccStatementState::pickDate(bool fromField)
{
    if (!m_context)
        return accDone();
    // A text that cannot be read as a date opens the picker on today.
    const QDate initial = parseLenientIsoDate(fromField ? from() : to()).value_or(AccClock::today());
    return accRun(
        this,
        [window = m_context->window(), initial] {
            return showAccDatePicker(window, initial, AccDateField::firstDate(), AccDateField::lastDate());
        },
        [this, fromField](std::optional<QDate> chosen) {
            if (!chosen)
                return;
            (fromField ? m_fromText : m_toText) = formatIsoDate(*chosen);
            Q_EMIT periodTextChanged();
            Q_EMIT changed();
            // The other end is left alone, so the pick may reverse the period: with June shown,
            // 2026-07-05 as the start is refused in loadStatement and June's dates return.
            if (const std::optional<qint64> id = selectedId())
                loadStatement(*id);
        },
        [](const QString &) {
            // The picker has no failure of its own to show; the period stays.
        });
}

bool AccStatementState::isThisMonth() const
{
    return accPeriodShows(from(), to(), accThisMonthPeriod(AccClock::today()));
}

bool AccStatementState::isLastMonth() const
{
    return accPeriodShows(from(), to(), accLastMonthPeriod(AccClock::today()));
}

// ---- statement -------------------------------------------------------------------------

void AccStatementState::loadStatement(qint64 id)
{
    // A refused period returns before a number is taken, so a load already under way stays current
    // and may still deliver.
    if (!validatePeriod())
        return;
    const quint64 load = m_statementLoads.next();
    m_loadingStatement = true;
    m_statementError.reset();
    // The row index belongs to the rows held so far and could point at another entry in the new
    // ones. The old statement itself stays until the reply arrives.
    m_selectedRow.reset();
    Q_EMIT changed();

    // The dates are copied now, so typing during the fetch cannot change which period the reply is
    // filed under.
    const QString from = this->from();
    const QString to = this->to();
    accRun(
        this, [statement = m_source.statement, id, period = AccPeriod{.from = from, .to = to}] {
            return statement(id, period);
        },
        [this, load, from, to](const AccJson &statement) {
            if (!m_statementLoads.isCurrent(load))
                return;
            m_statement.reset();
            // A reply that is not an object is held as an empty one and still counts as a loaded
            // statement.
            m_statement.emplace(statement.is_object() ? statement.get_ref<const AccJsonObject &>() : AccJsonObject());
            m_statementFrom = from;
            m_statementTo = to;
            // The number rises when the held statement is replaced or dropped, which lets a view
            // tell whether its drawn rows are out of date.
            ++m_statementRevision;
            m_loadingStatement = false;
            Q_EMIT changed();
        },
        [this, load](const QString &text) {
            if (!m_statementLoads.isCurrent(load))
                return;
            m_loadingStatement = false;
            if (m_statement) {
                // The statement held before stays, under its own dates.
                m_fromText = m_statementFrom;
                m_toText = m_statementTo;
                Q_EMIT periodTextChanged();
            } else {
                // The error is kept just when there is no statement to fall back on; otherwise the
                // message below is the sole sign of the failure.
                m_statementError = text;
            }
            Q_EMIT changed();
            showMessage(text);
        });
}

void AccStatementState::retryStatement()
{
    // Retry uses the texts as they stand now, which may differ from those of the failed load.
    if (const std::optional<qint64> id = selectedId())
        loadStatement(*id);
}

QList<AccJsonObject> AccStatementState::rows() const
{
    return m_statement ? accStatementRows(*m_statement) : QList<AccJsonObject>();
}

AccJsonObject AccStatementState::summary() const
{
    return m_statement ? accStatementSummary(*m_statement) : AccJsonObject();
}

void AccStatementState::setDisplayCurrency(AccStatementCurrency currency)
{
    if (currency == m_display)
        return;
    // Amounts are worked out for the currency on request, so nothing is fetched and the revision
    // stays. A view has to compare the currency as well as the revision.
    m_display = currency;
    Q_EMIT changed();
}

AccStatementAmount AccStatementState::rowAmount(const AccJsonObject &row, const QString &side) const
{
    return accStatementRowAmount(row, side, m_display);
}

AccStatementAmount AccStatementState::rowDebit(const AccJsonObject &row) const
{
    return rowAmount(row, QStringLiteral("debit"));
}

AccStatementAmount AccStatementState::rowCredit(const AccJsonObject &row) const
{
    return rowAmount(row, QStringLiteral("credit"));
}

AccStatementAmount AccStatementState::rowBalance(const AccJsonObject &row) const
{
    return rowAmount(row, QStringLiteral("balance"));
}

AccStatementAmount AccStatementState::summaryAmount(const QString &figure) const
{
    return accStatementSummaryAmount(summary(), figure, m_display);
}

void AccStatementState::setSelectedRow(std::optional<int> row)
{
    if (row == m_selectedRow)
        return;
    m_selectedRow = row;
    Q_EMIT changed();
}

// ---- private ---------------------------------------------------------------------------

void AccStatementState::showMessage(const QString &text) const
{
    // Without a context widget the message is dropped, while the state changes around it still
    // take place.
    if (m_context)
        showAccSnackBar(m_context, text);
}

// Has to follow each change of whether a party is chosen, or the shell would go by an outdated
// answer.
void AccStatementState::tellWork() const
{
    if (m_context)
        AccShellWorkScope::setActive(m_context, m_selected.has_value());
}

void AccStatementState::clearStatement()
{
    // A load still on its way is for the choice or the period before.
    m_statementLoads.voidAll();
    // Clearing when nothing is held is no change of statement, so the revision stays.
    if (m_statement)
        ++m_statementRevision;
    m_statement.reset();
    m_statementError.reset();
    // The voided load's reply is ignored and can no longer end the loading state, so it is ended
    // here. Emitting changed() is left to the caller.
    m_loadingStatement = false;
    m_selectedRow.reset();
}
