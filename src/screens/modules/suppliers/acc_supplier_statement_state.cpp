/*
 * Holds the state behind a supplier statement: the supplier list, the chosen supplier, the typed
 * period and the statement loaded for them. A choice or a period shortcut leads to
 * loadStatement(), which checks the dates, starts a numbered read and stores the answer. List and
 * statement loads are numbered separately, and an answer whose number is no longer current is
 * dropped. Views follow through changed(), while periodTextChanged() marks dates written by the
 * state itself. The widget given as context is used for messages, the date picker and for telling
 * the shell whether a supplier is chosen.
 */
#include "screens/modules/suppliers/acc_supplier_statement_state.h"

#include "core/acc_async.h"
#include "core/acc_json_coercion.h"
#include "domain/mappers/customer_mappers.h"
#include "domain/repositories/acc_customers_repository.h"
#include "l10n/acc_l10n.h"
#include "screens/acc_shell_work_scope.h"
#include "theme/acc_snack_bar.h"
#include "utils/acc_clock.h"
#include "utils/acc_dates.h"
#include "widgets/acc_date_picker.h"
#include "widgets/acc_date_field.h"

#include <QWidget>

#include <algorithm>

namespace {

// A supplier's "id" as the page reads it: an integer, a real cut to its
// integer part, a text of an integer; else 0.
qint64 supplierId(const AccJsonObject &supplier)
{
    return asInt(supplier, "id").value_or(0);
}

} // namespace

// The period starts as the current month, written as ISO texts. Nothing is read from the service
// until a load is called for.
AccSupplierStatementState::AccSupplierStatementState(AccRepositories repositories, QWidget *context,
                                                     QObject *parent)
    : QObject(parent), m_repositories(std::move(repositories)), m_context(context)
{
    const AccStatementPeriod period = accThisMonthPeriod(AccClock::today());
    m_fromText = formatIsoDate(period.first);
    m_toText = formatIsoDate(period.last);
}

// ---- suppliers -------------------------------------------------------------------------

void AccSupplierStatementState::loadList(bool keepSelection)
{
    // Taking a new number makes the answers of earlier list loads stale. Both callbacks compare it
    // before they touch anything, the loading flag included.
    const quint64 load = m_listLoads.next();
    m_loadingList = true;
    m_listError.reset();
    // Without keepSelection the choice and its statement go at once, before the answer arrives.
    // The suppliers held so far stay until new ones replace them.
    if (!keepSelection && m_selected) {
        m_selected.reset();
        clearStatement();
        tellWork();
    }
    Q_EMIT changed();

    accRun(
        this, [repositories = m_repositories] { return repositories.customers().listSuppliersWithBalance(); },
        [this, load, keepSelection](const QList<SupplierEntity> &rows) {
            if (!m_listLoads.isCurrent(load))
                return;
            QList<AccJsonObject> suppliers;
            suppliers.reserve(rows.size());
            for (const SupplierEntity &row : rows)
                suppliers.append(toDto(row).toJson());
            m_suppliers = std::move(suppliers);
            m_loadingList = false;
            // The choice is read when the answer arrives, not when the load started, so a supplier
            // chosen in the meantime is the one looked up.
            const std::optional<qint64> id = selectedId();
            if (!keepSelection || !id) {
                Q_EMIT changed();
                return;
            }
            const auto found = std::find_if(m_suppliers.cbegin(), m_suppliers.cend(),
                                            [id](const AccJsonObject &supplier) { return supplierId(supplier) == *id; });
            // The chosen supplier is not in the new list, for example because it was deleted. Its
            // statement goes too, so that no account is shown without a choice.
            if (found == m_suppliers.cend()) {
                m_selected.reset();
                clearStatement();
                tellWork();
                Q_EMIT changed();
                return;
            }
            // The old row is swapped for the fresh one of the same id, which brings in a changed
            // name or balance. It is emptied first because the JSON object is built in place, not
            // assigned.
            m_selected.reset();
            m_selected.emplace(*found);
            tellWork();
            Q_EMIT changed();
            // Reloads the statement as well, so the list and the account on show are read again
            // together.
            loadStatement(*id);
        },
        [this, load](const QString &text) {
            if (!m_listLoads.isCurrent(load))
                return;
            // Only the error and the flag change. The suppliers of the last successful load and
            // the choice stay.
            m_listError = text;
            m_loadingList = false;
            Q_EMIT changed();
        });
}

std::optional<qint64> AccSupplierStatementState::selectedId() const
{
    if (!m_selected)
        return std::nullopt;
    // A chosen row without a readable id gives 0 here, not none; none is kept for no choice.
    return supplierId(*m_selected);
}

void AccSupplierStatementState::selectSupplier(std::optional<AccJsonObject> supplier)
{
    // (JSON objects cannot be assigned: replaced in place.)
    m_selected.reset();
    if (supplier)
        m_selected.emplace(std::move(*supplier));
    // Comes before the new load, because it voids the reads of the supplier chosen before. Without
    // it a late answer could be stored under the new choice. Passing none ends here with an empty
    // statement.
    clearStatement();
    Q_EMIT changed();
    tellWork();
    if (const std::optional<qint64> id = selectedId())
        loadStatement(*id);
}

// ---- period ----------------------------------------------------------------------------

void AccSupplierStatementState::setFromText(const QString &text)
{
    // An unchanged text emits nothing, so a field that writes its value back on changed() does not
    // start a loop. Typing alone loads nothing; applyPeriodFromFields() does.
    if (text == m_fromText)
        return;
    m_fromText = text;
    Q_EMIT changed();
}

void AccSupplierStatementState::setToText(const QString &text)
{
    if (text == m_toText)
        return;
    m_toText = text;
    Q_EMIT changed();
}

bool AccSupplierStatementState::validatePeriod()
{
    // The problem is a label key, translated only when it is shown. The user is told here, so
    // callers just stop on false.
    if (const std::optional<QString> problem = accStatementPeriodProblem(from(), to())) {
        showMessage(accT(*problem));
        return false;
    }
    return true;
}

void AccSupplierStatementState::applyThisMonth()
{
    const AccStatementPeriod period = accThisMonthPeriod(AccClock::today());
    setPeriod(period.first, period.last);
}

void AccSupplierStatementState::applyLastMonth()
{
    const AccStatementPeriod period = accLastMonthPeriod(AccClock::today());
    setPeriod(period.first, period.last);
}

// Shared by both month shortcuts. Both texts are written before the first signal, so no listener
// sees a new first day beside an old last day.
void AccSupplierStatementState::setPeriod(QDate first, QDate last)
{
    m_fromText = formatIsoDate(first);
    m_toText = formatIsoDate(last);
    Q_EMIT periodTextChanged();
    Q_EMIT changed();
    if (const std::optional<qint64> id = selectedId())
        loadStatement(*id);
}

void AccSupplierStatementState::applyPeriodFromFields()
{
    const std::optional<qint64> id = selectedId();
    // The choice is tested first, so without a supplier the user gets no message about the dates.
    if (!id || !validatePeriod())
        return;
    loadStatement(*id);
}

QCoro::Task<> AccSupplierStatementState::pickDate(bool fromField)
{
    // Without a context widget there is no window to open the picker over, so a finished task is
    // returned.
    if (!m_context)
        return accDone();
    // A text that cannot be read as a date opens the picker on today instead of stopping it.
    const QDate initial = parseLenientIsoDate(fromField ? from() : to()).value_or(AccClock::today());
    return accRun(
        this,
        [window = m_context->window(), initial] {
            return showAccDatePicker(window, initial, AccDateField::firstDate(), AccDateField::lastDate());
        },
        [this, fromField](std::optional<QDate> chosen) {
            // None means that no date was chosen; the texts stay and nothing is loaded.
            if (!chosen)
                return;
            (fromField ? m_fromText : m_toText) = formatIsoDate(*chosen);
            Q_EMIT periodTextChanged();
            Q_EMIT changed();
            if (const std::optional<qint64> id = selectedId())
                loadStatement(*id);
        },
        [](const QString &) {
            // The picker has no failure of its own to show; the period stays.
        });
}

// Worked out from the texts and today's date on each call. No flag is stored, so none has to be
// kept in step when a date is typed.
bool AccSupplierStatementState::isThisMonth() const
{
    return accPeriodShows(from(), to(), accThisMonthPeriod(AccClock::today()));
}

bool AccSupplierStatementState::isLastMonth() const
{
    return accPeriodShows(from(), to(), accLastMonthPeriod(AccClock::today()));
}

// ---- statement -------------------------------------------------------------------------

void AccSupplierStatementState::loadStatement(qint64 id)
{
    // Checked before a number is taken, so a bad period leaves a running load, the loading flag
    // and the statement on show as they are.
    if (!validatePeriod())
        return;
    const quint64 load = m_statementLoads.next();
    m_loadingStatement = true;
    // The row mark is an index into the current rows and would point at another entry once the new
    // ones arrive.
    m_selectedRow.reset();
    Q_EMIT changed();

    // Fixed when the load starts and copied into the callback, so typing during the load does not
    // change what is asked for.
    const AccPeriod period{.from = from(), .to = to()};
    accRun(
        this,
        [repositories = m_repositories, id, period] { return repositories.customers().getSupplierStatement(id, period); },
        [this, load](const JsonSnapshot &statement) {
            if (!m_statementLoads.isCurrent(load))
                return;
            m_statement = AccSupplierStatementResult(statement.toJson());
            // The revision rises with each statement stored, so a view can tell new rows from a
            // mere change of flag or text.
            ++m_statementRevision;
            m_loadingStatement = false;
            Q_EMIT changed();
        },
        [this, load](const QString &text) {
            if (!m_statementLoads.isCurrent(load))
                return;
            // The statement held before stays.
            m_loadingStatement = false;
            Q_EMIT changed();
            showMessage(text);
        });
}

QList<AccJsonObject> AccSupplierStatementState::rows() const
{
    // Before any statement is loaded this is an empty list, and summary() an empty object, so
    // callers need no test of their own.
    return m_statement ? accStatementRows(m_statement->json()) : QList<AccJsonObject>();
}

AccJsonObject AccSupplierStatementState::summary() const
{
    return m_statement ? accStatementSummary(m_statement->json()) : AccJsonObject();
}

void AccSupplierStatementState::setDisplayCurrency(AccStatementCurrency currency)
{
    if (currency == m_display)
        return;
    // Changes only how the amounts are worked out from the statement already held. Nothing is
    // loaded and the revision stays.
    m_display = currency;
    Q_EMIT changed();
}

// The three column methods below differ only in the side they name, so all of them follow the same
// display currency.
AccStatementAmount AccSupplierStatementState::rowAmount(const AccJsonObject &row, const QString &side) const
{
    return accStatementRowAmount(row, side, m_display);
}

AccStatementAmount AccSupplierStatementState::rowDebit(const AccJsonObject &row) const
{
    return rowAmount(row, QStringLiteral("debit"));
}

AccStatementAmount AccSupplierStatementState::rowCredit(const AccJsonObject &row) const
{
    return rowAmount(row, QStringLiteral("credit"));
}

AccStatementAmount AccSupplierStatementState::rowBalance(const AccJsonObject &row) const
{
    return rowAmount(row, QStringLiteral("balance"));
}

AccStatementAmount AccSupplierStatementState::summaryAmount(const QString &figure) const
{
    return accStatementSummaryAmount(summary(), figure, m_display);
}

void AccSupplierStatementState::setSelectedRow(std::optional<int> row)
{
    if (row == m_selectedRow)
        return;
    m_selectedRow = row;
    Q_EMIT changed();
}

// ---- private ---------------------------------------------------------------------------

void AccSupplierStatementState::showMessage(const QString &text) const
{
    if (m_context)
        showAccSnackBar(m_context, text);
}

// Has to be called after each change of m_selected between chosen and none, because the shell is
// told only here. A chosen supplier counts as active work.
void AccSupplierStatementState::tellWork() const
{
    if (m_context)
        AccShellWorkScope::setActive(m_context, m_selected.has_value());
}

void AccSupplierStatementState::clearStatement()
{
    // A load still on its way is for the choice or the period before.
    m_statementLoads.voidAll();
    // Raised only when a statement is really dropped, so clearing an empty state does not make a
    // view redraw.
    if (m_statement)
        ++m_statementRevision;
    m_statement.reset();
    // Reset here because the voided load returns early in its callbacks and would never lower the
    // flag itself.
    m_loadingStatement = false;
    m_selectedRow.reset();
}
