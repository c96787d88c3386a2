/*
 * Turns the chosen report kind, its filters and two typed dates into one request, and holds the
 * answer for a view to draw. A change of filter, kind or shortcut period ends in load(), which
 * checks the dates, takes a ticket, copies the filters and runs fetch(). That first fills the
 * lookup list the kind needs, then asks for the report, and applied() stores it if its ticket is
 * still the current one. Listeners follow through changed(), periodTextChanged() and told(). The
 * export goes through the same period check but builds its query from the filters as they stand,
 * not from the report on show.
 */
#include "screens/modules/reports/acc_reports_state.h"

#include "core/acc_async.h"
#include "core/acc_json_coercion.h"
#include "core/acc_search_fold.h"
#include "core/acc_transport_exception.h"
#include "domain/entities/acc_report_entity.h"
#include "domain/mappers/acc_dto_mappers.h"
#include "domain/repositories/acc_customers_repository.h"
#include "domain/repositories/acc_reports_repository.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "l10n/acc_localized_name.h"
#include "models/acc_customer_models.h"
#include "models/acc_report_results.h"
#include "models/acc_record_objects.h"
#include "services/acc_api.h"
#include "utils/acc_clock.h"
#include "utils/acc_date_input.h"
#include "utils/acc_dates.h"
#include "widgets/acc_lookup_resolvers.h"

#include <QPointer>

#include <optional>

#include <utility>

namespace {

// A chosen row kept (ordered JSON objects are copied, not assigned).
void reportsKeep(std::optional<AccJsonObject> &to, std::optional<AccJsonObject> from)
{
    to.reset();
    // An empty choice leaves the filter cleared, which is how a lookup drops its row.
    if (from)
        to.emplace(std::move(*from));
}

// No row, or a row whose id cannot be read, gives nullopt, and the request then carries no id.
std::optional<qint64> reportsIdOf(const std::optional<AccJsonObject> &row)
{
    return row ? asInt(*row, "id") : std::nullopt;
}

// Together with recordMap this brings the differing answer types down to one JSON task, so
// reportRequest can return either. The two differ only in where the JSON comes from: the raw
// record inside an entity, or the record itself.
template <typename Record>
QCoro::Task<AccJsonObject> entityMap(QCoro::Task<Record> request)
{
    const Record report = co_await std::move(request);
    co_return report.raw().toJson();
}

template <typename Record>
QCoro::Task<AccJsonObject> recordMap(QCoro::Task<Record> request)
{
    const Record report = co_await std::move(request);
    co_return report.toJson();
}

// The lookup list a report reads its filter from; none for the others.
QList<AccJsonObject> *listOf(AccReportKind kind, QList<AccJsonObject> &suppliers, QList<AccJsonObject> &debtAccounts,
                             QList<AccJsonObject> &expenseTypes, QList<AccJsonObject> &receiptTypes)
{
    // The pointer leads to the caller's own list, so ensureList can both test it and fill it.
    switch (kind) {
    case AccReportKind::purchases:
        return &suppliers;
    case AccReportKind::debt:
        return &debtAccounts;
    case AccReportKind::expensesByType:
        return &expenseTypes;
    case AccReportKind::receiptsByType:
        return &receiptTypes;
    default:
        return nullptr;
    }
}

QCoro::Task<QList<AccJsonObject>> fetchList(AccRepositories repositories, AccReportKind kind)
{
    AccApi *api = &repositories.api();
    switch (kind) {
    case AccReportKind::purchases: {
        auto request = repositories.customers().listSuppliersWithBalance();
        co_return accEntityObjects(co_await std::move(request));
    }
    case AccReportKind::debt: {
        auto request = api->listDebtAccounts(true);
        co_return accRecordObjects(co_await std::move(request));
    }
    case AccReportKind::expensesByType: {
        auto request = repositories.customers().listExpenseTypes(true);
        co_return accEntityObjects(co_await std::move(request));
    }
    // Stands for receiptsByType: ensureList returns early for kinds without a list, so they do not
    // get here.
    default: {
        auto request = api->listReceiptTypes(true);
        co_return accRecordObjects(co_await std::move(request));
    }
    }
}

} // namespace

AccReportsState::AccReportsState(AccRepositories repositories, QObject *parent)
    : QObject(parent), m_repositories(std::move(repositories))
{
}

// ---- filters ----------------------------------------------------------------------------

void AccReportsState::setStation(std::optional<QString> station)
{
    m_station = std::move(station);
    load();
}

void AccReportsState::setIncludePayments(bool include)
{
    m_includePayments = include;
    load();
}

void AccReportsState::setPurchasePayment(const QString &payment)
{
    m_purchasePayment = payment;
    load();
}

void AccReportsState::setSupplier(std::optional<AccJsonObject> row)
{
    reportsKeep(m_supplier, std::move(row));
    load();
}

void AccReportsState::setDebtAccount(std::optional<AccJsonObject> row)
{
    reportsKeep(m_debtAccount, std::move(row));
    load();
}

void AccReportsState::setExpenseType(std::optional<AccJsonObject> row)
{
    reportsKeep(m_expenseType, std::move(row));
    load();
}

void AccReportsState::setReceiptType(std::optional<AccJsonObject> row)
{
    reportsKeep(m_receiptType, std::move(row));
    load();
}

// Reads both texts into a period, where a blank text leaves that end open. On a bad or reversed
// date it sets m_periodProblem, tells the listeners and returns nullopt; exportReport relies on
// that key being set. The typed texts are replaced only after both ends have passed, so a refused
// entry stays as the user typed it.
std::optional<AccPeriod> AccReportsState::checkedPeriod()
{
    AccPeriod period;
    bool rewritten = false;
    for (auto [text, sent] : {std::pair(&m_fromText, &period.from), std::pair(&m_toText, &period.to)}) {
        const QString typed = text->trimmed();
        if (typed.isEmpty())
            continue;
        const std::optional<QString> date = normalizeIsoDateText(typed);
        if (!date) {
            m_periodProblem = accDateInvalidKey();
            Q_EMIT told(accT(m_periodProblem));
            return std::nullopt;
        }
        // Compared with the untrimmed text, so spaces alone count as a rewrite: " 2024-03-05"
        // becomes "2024-03-05" in the field.
        rewritten = rewritten || *date != *text;
        *sent = *date;
    }
    // Both are "yyyy-MM-dd": their texts sort as their days.
    if (period.from && period.to && *period.to < *period.from) {
        // From 2024-03-10 to 2024-03-09 is refused; the same day at both ends passes.
        m_periodProblem = accPeriodReversedKey();
        Q_EMIT told(accT(m_periodProblem));
        return std::nullopt;
    }
    if (rewritten) {
        // An end without a date was blank, so the fallback leaves it empty.
        m_fromText = period.from.value_or(m_fromText.trimmed());
        m_toText = period.to.value_or(m_toText.trimmed());
        Q_EMIT periodTextChanged();
    }
    return period;
}

void AccReportsState::applyRequestLocale()
{
    // Set anew before each load and export, so a language changed in between reaches the next
    // request.
    m_repositories.api().setRequestLocale(accLanguage().code());
}

// The request of one report, as a task that gives the answer's map.
QCoro::Task<AccJsonObject> AccReportsState::reportRequest(AccRepositories repositories, Request request)
{
    AccReportsRepository &reports = repositories.reports();
    AccApi &api = repositories.api();
    const AccPeriod period = request.period;
    switch (request.kind) {
    case AccReportKind::daily:
        return entityMap(reports.reportDaily(period));
    case AccReportKind::sales:
        return entityMap(reports.reportSales(period));
    case AccReportKind::items:
        return entityMap(reports.reportItemSales({.from = period.from, .to = period.to, .station = request.station}));
    case AccReportKind::purchases:
        return entityMap(reports.reportPurchases({.from = period.from, .to = period.to,
                                                  .paymentStatus = request.purchasePayment,
                                                  .supplierId = request.supplierId}));
    case AccReportKind::materialQty:
        return entityMap(reports.reportMaterialQuantities(period));
    case AccReportKind::cash:
        return entityMap(reports.reportCash(period));
    case AccReportKind::hospitality:
        return recordMap(api.reportHospitality(period));
    case AccReportKind::debt:
        return recordMap(api.reportDebt({.debtAccountId = request.debtAccountId, .from = period.from,
                                         .to = period.to, .includePayments = request.includePayments}));
    case AccReportKind::waste:
        return recordMap(api.reportWaste(period));
    case AccReportKind::expensesByType:
        return recordMap(api.reportExpensesByType({.expenseTypeId = request.expenseTypeId, .from = period.from,
                                                   .to = period.to}));
    case AccReportKind::receiptsByType:
        return recordMap(api.reportReceiptsByType({.receiptTypeId = request.receiptTypeId, .from = period.from,
                                                   .to = period.to}));
    // Leaves the switch for the return below it. A new kind needs a case of its own, or it would
    // be answered with the currency exchange report.
    case AccReportKind::currencyExchange:
        break;
    }
    return recordMap(api.reportCurrencyExchange(period));
}

// ---- loading ----------------------------------------------------------------------------

void AccReportsState::load()
{
    // A refused period returns before a ticket is taken, so a load already under way stays current
    // and the report on show is untouched.
    const std::optional<AccPeriod> period = checkedPeriod();
    if (!period)
        return;
    applyRequestLocale();
    // Each load makes the earlier ones stale. If load 1 is running when a filter starts load 2,
    // the answer to 1 is dropped and m_loading stays true until 2 ends.
    const quint64 ticket = m_loads.next();
    m_loading = true;
    m_error.reset();
    Q_EMIT changed();

    // A copy of the filters, so later changes do not alter a request that is waiting for its list.
    Request request{
        .kind = m_kind,
        .period = *period,
        .station = m_station,
        .includePayments = m_includePayments,
        .purchasePayment = m_purchasePayment,
        .supplierId = reportsIdOf(m_supplier),
        .debtAccountId = reportsIdOf(m_debtAccount),
        .expenseTypeId = reportsIdOf(m_expenseType),
        .receiptTypeId = reportsIdOf(m_receiptType),
    };
    accRun(
        this, [this, request] { return fetch(request); },
        [this, ticket, kind = request.kind](AccJsonObject report) { applied(ticket, kind, std::move(report)); },
        [this, ticket](const QString &text) {
            // A stale failure must not end the loading state of the newer load or show its error.
            if (!m_loads.isCurrent(ticket))
                return;
            m_error = text;
            m_loading = false;
            Q_EMIT changed();
        });
}

QCoro::Task<> AccReportsState::ensureList(AccReportKind kind)
{
    QList<AccJsonObject> *list = listOf(kind, m_suppliers, m_debtAccounts, m_expenseTypes, m_receiptTypes);
    // A filled list is kept for the life of the state; an empty one is asked for again at each
    // load of its kind.
    if (!list || !list->isEmpty())
        co_return;
    // The state may be destroyed during the wait, and the list pointer leads into it, so nothing
    // of it is touched before this guard is checked.
    const QPointer<AccReportsState> self(this);
    // A refused list is not the report's failure: the report loads all the
    // same, and the lookup offers nothing until the next load asks again.
    auto request = accValueOrNone(fetchList(m_repositories, kind));
    const std::optional<QList<AccJsonObject>> rows = co_await std::move(request);
    if (!self || !rows)
        co_return;
    *list = std::move(*rows);
    Q_EMIT changed();
}

QCoro::Task<AccJsonObject> AccReportsState::fetch(Request request)
{
    const QPointer<AccReportsState> self(this);
    auto listed = ensureList(request.kind);
    co_await std::move(listed);
    // With the state gone, m_repositories can no longer be read; the empty object only ends the
    // task.
    if (!self)
        co_return AccJsonObject();
    auto report = reportRequest(m_repositories, request);
    co_return co_await std::move(report);
}

void AccReportsState::applied(quint64 load, AccReportKind kind, AccJsonObject report)
{
    if (!m_loads.isCurrent(load))
        return;
    if (kind == AccReportKind::items) {
        // The options are read before the report is moved into m_data below.
        QList<AccJsonObject> options = mapList(report, "station_options");
        // An answer without options keeps the ones offered before.
        if (!options.isEmpty())
            m_stationOptions = std::move(options);
    }
    m_data.reset();
    m_data.emplace(std::move(report));
    // The kind comes from the request, not from m_kind. The two can differ: if a new kind is
    // chosen while the period is invalid, its load is refused and the earlier load still delivers
    // its own report.
    m_dataKind = kind;
    // Rises with each stored answer, even one equal to the last, so a view can tell that it has to
    // redraw.
    ++m_dataRevision;
    m_loading = false;
    Q_EMIT changed();
}

// ---- kinds and shortcuts ----------------------------------------------------------------

void AccReportsState::selectKind(AccReportKind kind)
{
    if (kind == m_kind)
        return;
    // Filters that belong to other kinds are cleared here. The station matters most, as
    // exportQuery sends it whatever the kind. The payments choice is kept, since only debt
    // requests read it.
    m_kind = kind;
    if (kind != AccReportKind::items)
        m_station.reset();
    if (kind != AccReportKind::expensesByType)
        m_expenseType.reset();
    if (kind != AccReportKind::receiptsByType)
        m_receiptType.reset();
    if (kind != AccReportKind::debt)
        m_debtAccount.reset();
    if (kind != AccReportKind::purchases) {
        m_purchasePayment = paymentAll;
        m_supplier.reset();
    }
    // Sent before load(), which returns without a signal of its own kind change when the period is
    // refused.
    Q_EMIT changed();
    load();
}

void AccReportsState::setToday()
{
    m_fromText = m_toText = formatIsoDate(AccClock::today());
    Q_EMIT periodTextChanged();
    load();
}

void AccReportsState::setThisMonth()
{
    // Read once, so both ends come from the same day even around midnight. On 2024-03-15 the
    // period is 2024-03-01 to 2024-03-15, not the end of the month.
    const QDate today = AccClock::today();
    m_fromText = formatIsoDate(QDate(today.year(), today.month(), 1));
    m_toText = formatIsoDate(today);
    Q_EMIT periodTextChanged();
    load();
}

// ---- export -----------------------------------------------------------------------------

std::optional<AccReportExportQuery> AccReportsState::exportQuery()
{
    // Checked again because the texts may have changed since the last load.
    const std::optional<AccPeriod> period = checkedPeriod();
    if (!period)
        return std::nullopt;
    applyRequestLocale();
    AccReportExportQuery query{.from = period->from, .to = period->to, .station = m_station};
    if (m_kind == AccReportKind::debt) {
        query.includePayments = m_includePayments;
        query.debtAccountId = reportsIdOf(m_debtAccount);
    }
    if (m_kind == AccReportKind::expensesByType)
        query.expenseTypeId = reportsIdOf(m_expenseType);
    if (m_kind == AccReportKind::receiptsByType)
        query.receiptTypeId = reportsIdOf(m_receiptType);
    if (m_kind == AccReportKind::purchases) {
        query.paymentStatus = m_purchasePayment;
        query.supplierId = reportsIdOf(m_supplier);
    }
    query.locale = accLanguage().code();
    return query;
}

QCoro::Task<QByteArray> AccReportsState::exportReport()
{
    std::optional<AccReportExportQuery> query = exportQuery();
    // The check that just failed has set m_periodProblem, so the error carries the same text that
    // told() gave.
    if (!query)
        throw AccTransportException(accT(m_periodProblem));
    auto request = m_repositories.api().excel().exportReport(slug(), std::move(*query));
    co_return co_await std::move(request);
}

// Finds the row meant by typed text in three passes: code, name in the given language, then the
// shared lookup rules. A code anywhere in the list beats a name in an earlier row: with "10"
// typed, a row with code 10 wins over a row above it named "10". Within a pass the first match
// wins, and blank text gives nullopt.
std::optional<AccJsonObject> accReportResolveType(const QList<AccJsonObject> &rows, const QString &text,
                                                  AccLocale language)
{
    const QString typed = text.trimmed();
    if (typed.isEmpty())
        return std::nullopt;
    const QString wanted = accSearchFold(typed);
    const auto same = [&wanted](const QString &value) { return accSearchFold(value.trimmed()) == wanted; };
    for (const AccJsonObject &row : rows) {
        if (same(asString(row, "code").value_or(QString())))
            return row;
    }
    for (const AccJsonObject &row : rows) {
        if (same(AccLocalizedName::resolve(row, language)))
            return row;
    }
    return accResolveLookupByCodeOrName(rows, typed);
}
