/*
 * Turns the JSON rows of a loaded report into display texts and table columns, without changing
 * the rows. Lookups go through accReportValue, which gives null for an absent key, so one null
 * test covers both cases. Amounts are read by accReportNumber, written by accReportFmt and, where
 * wanted, followed by the row's currency. accReportCellText picks among these helpers by the
 * column's kind, and accReportTableColumns wraps it in a function that the table calls for a cell,
 * so text is made at that moment in the current language.
 */
#include "screens/modules/reports/acc_report_format.h"

#include "core/acc_json_coercion.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "l10n/acc_localized_name.h"
#include "l10n/acc_service_codes.h"
#include "utils/acc_display_text.h"
#include "utils/acc_iqd_round.h"
#include "utils/acc_number_format.h"

#include <QStringList>

#include <utility>

namespace {

QString reportTrimmedText(const AccJson &value)
{
    return asString(value).value_or(QString()).trimmed();
}

bool reportPresent(const AccJson &value)
{
    return !value.is_null();
}

} // namespace

// The reference points into `row` or at the shared null below, so it must not outlive the row;
// don't pass a temporary and keep the result.
const AccJson &accReportValue(const AccJsonObject &row, std::string_view key)
{
    static const AccJson none;
    const AccJson *value = accJsonFind(row, key);
    return value ? *value : none;
}

// Only null gives way to the second key: an empty text or a 0 under the first is a value and is
// returned.
const AccJson &accReportEither(const AccJsonObject &row, std::string_view first, std::string_view second)
{
    const AccJson &value = accReportValue(row, first);
    return reportPresent(value) ? value : accReportValue(row, second);
}

AccJsonObject accReportObject(const AccJsonObject &report, std::string_view key)
{
    const AccJsonObject *object = asMap(report, key);
    return object ? *object : AccJsonObject();
}

// The fallback also serves a value that is present but has no text form.
QString accReportCountText(const AccJson &value, const QString &fallback)
{
    return reportPresent(value) ? asString(value).value_or(fallback) : fallback;
}

// A boolean is neither number nor text, so true gives 0, not 1.
double accReportNumber(const AccJson &value)
{
    if (value.is_number())
        return value.get<double>();
    // Only a text can read as a number: the text form of anything else never does.
    return value.is_string() ? asDouble(value).value_or(0) : 0;
}

QString accReportFmt(double value)
{
    // English figures with a hyphen-minus, as the report tables write them.
    QString text = accFormatNumber(value, 2);
    return text.replace(accMinusSign, QLatin1Char('-'));
}

QString accReportFmt(const AccJson &value)
{
    return accReportFmt(accReportNumber(value));
}

// Trimming comes before the test, so a symbol of blanks counts as none: " " with the code "USD"
// gives "USD".
QString accReportCurrencySuffix(const AccJsonObject &row)
{
    const QString symbol = reportTrimmedText(accReportValue(row, "currency_symbol"));
    return symbol.isEmpty() ? reportTrimmedText(accReportValue(row, "currency_code")) : symbol;
}

QString accReportFmtWithCurrency(const AccJson &value, const AccJsonObject &row)
{
    const QString suffix = accReportCurrencySuffix(row);
    return suffix.isEmpty() ? accReportFmt(value) : accReportFmt(value) + QLatin1Char(' ') + suffix;
}

bool accReportHasPositiveAmount(const AccJson &value)
{
    return accReportNumber(value) > 0;
}

// The whole row is passed along because the rounding depends on its currency. The text carries no
// currency suffix, unlike a money cell.
QString accReportFmtCashBalance(const AccJsonObject &row, const AccJson &value)
{
    return accReportFmt(AccIqdRound::roundCashBalance(AccJson(row), value));
}

// Negative totals are kept: 1500 IQD, 0 USD and -20 EUR give "1,500 IQD · -20 EUR". The fallback
// is written without a currency, as there is no entry to take one from.
QString accReportFmtCurrencyBreakdown(const AccJson &list, const AccJson &fallback)
{
    QStringList parts;
    if (list.is_array()) {
        for (const AccJsonObject &entry : mapList(list)) {
            const AccJson &total = accReportValue(entry, "total");
            // Each amount stays beside its own sign, in reading order.
            if (accReportNumber(total) != 0)
                parts << accLtrIsolated(accReportFmtWithCurrency(total, entry));
        }
    }
    return parts.isEmpty() ? accReportFmt(fallback) : parts.join(QStringLiteral(" \u00B7 "));
}

// Filters first and builds the chips second, because the caption depends on how many totals
// remain. With the label "Total", 1500 IQD and 0 USD leave one chip "Total"; 1500 IQD and 20 USD
// give "Total (IQD)" and "Total (USD)".
QList<AccReportChipText> accReportCurrencyTotals(const AccJson &list, const QString &label, bool allowNegative)
{
    QList<AccJsonObject> kept;
    for (const AccJsonObject &entry : mapList(list)) {
        const double total = accReportNumber(accReportValue(entry, "total"));
        if (total > 0 || (allowNegative && total != 0))
            kept.append(entry);
    }
    QList<AccReportChipText> chips;
    for (const AccJsonObject &entry : std::as_const(kept)) {
        const QString caption = kept.size() == 1
                                    ? label
                                    : label + QStringLiteral(" (") + accReportCurrencySuffix(entry) + QLatin1Char(')');
        chips.append({caption, accReportFmtWithCurrency(accReportValue(entry, "total"), entry)});
    }
    return chips;
}

// Works on a copy, as the name resolver reads "name" and the report's own row must stay as loaded.
// A "name" that is an empty text counts as present and is not replaced.
QString accReportItemName(const AccJsonObject &row, AccLocale language)
{
    AccJsonObject copy = row;
    if (!reportPresent(accReportValue(copy, "name")) && reportPresent(accReportValue(copy, "item_name")))
        copy["name"] = accReportValue(row, "item_name");
    return AccLocalizedName::resolve(copy, language);
}

// A period that lacks one of its dates still gives a text, with that place left empty.
std::optional<QString> accReportPeriodText(const AccJsonObject &report, bool isolated)
{
    const AccJsonObject *period = asMap(report, "period");
    if (!period)
        return std::nullopt;
    const auto text = [period, isolated](const char *key) {
        const QString date = asString(accReportValue(*period, key)).value_or(QString());
        return isolated ? accLtrIsolated(date) : date;
    };
    return accT(QStringLiteral("reports.periodRange"), {{QStringLiteral("from"), text("from")},
                                                        {QStringLiteral("to"), text("to")}});
}

// ---- table columns ------------------------------------------------------------------------

QString accReportCellText(const AccReportColumn &column, int index, const AccJsonObject &row, AccLocale language)
{
    const AccJson &value = accReportValue(row, column.key);
    // Without a second key `other` is the first value again, so the cases below can fall back to
    // it without asking whether the column has one.
    const AccJson &other = column.otherKey.empty() ? value : accReportValue(row, column.otherKey);
    switch (column.cell) {
    case AccReportCellKind::text: {
        const AccJson &shown = reportPresent(value) ? value : other;
        return reportPresent(shown) ? asString(shown).value_or(accDash) : accDash;
    }
    case AccReportCellKind::trimmed: {
        // The other key stands in for a missing first one, not for a blank one.
        const QString text = reportTrimmedText(reportPresent(value) ? value : other);
        return text.isEmpty() ? accDash : text;
    }
    case AccReportCellKind::count:
        // The second key plays no part here; a missing count shows the column's fallback text.
        return accReportCountText(value, column.fallback);
    case AccReportCellKind::number:
        return accReportFmt(value);
    case AccReportCellKind::money:
        return accReportFmtWithCurrency(value, row);
    case AccReportCellKind::cash:
        return accReportFmtCashBalance(row, reportPresent(value) ? value : other);
    case AccReportCellKind::breakdown:
        return accReportFmtCurrencyBreakdown(value, other);
    case AccReportCellKind::currency: {
        const QString currency = accReportCurrencySuffix(row);
        return currency.isEmpty() ? accDash : currency;
    }
    case AccReportCellKind::rowNumber:
        return QString::number(index + 1);
    case AccReportCellKind::itemName:
        return accReportItemName(row, language);
    case AccReportCellKind::time:
        return accFormatTime12h(asString(value).value_or(QString()), language);
    // The test matters: calling an empty std::function would throw.
    case AccReportCellKind::custom:
        return column.text ? column.text(row, language) : accDash;
    }
    // Reached only by a value outside the enum. The switch has no default, so a compiler can warn
    // when a new kind is left out.
    return accDash;
}

// The keys are captured by value because the column outlives this call. `known` is called for
// every cell without a test, so it must not be null.
AccReportColumn accReportCodeColumn(QString headerKey, qreal width, std::string codeKey, std::string labelKey,
                                    std::optional<QString> (*known)(const QString &code))
{
    return {.headerKey = std::move(headerKey), .width = width, .cell = AccReportCellKind::custom,
            .text = [codeKey, labelKey, known](const AccJsonObject &row, AccLocale language) {
                const QString code = asText(row, codeKey);
                return accCodeText(code, known(code), asText(row, labelKey), language);
            }};
}

// The opening balance is used when the previous one is null; a previous balance of 0 stands.
QList<AccReportColumn> accReportCashMovementColumns()
{
    return {
        {.headerKey = QStringLiteral("reports.cashOpening"), .cell = AccReportCellKind::cash, .key = "previous_balance",
         .otherKey = "opening_balance"},
        {.headerKey = QStringLiteral("reports.cashReceipts"), .align = AccAlign::center,
         .cell = AccReportCellKind::number, .key = "receipts"},
        {.headerKey = QStringLiteral("reports.cashPayments"), .align = AccAlign::center,
         .cell = AccReportCellKind::number, .key = "payments"},
    };
}

// The kinds named here override the column's `align`. A number column is not among them and starts
// at the start side, which is why the cash movements ask for the centre themselves.
AccAlign accReportCellAlign(const AccReportColumn &column)
{
    switch (column.cell) {
    case AccReportCellKind::count:
    case AccReportCellKind::cash:
    case AccReportCellKind::currency:
    case AccReportCellKind::rowNumber:
        return AccAlign::center;
    case AccReportCellKind::money:
    case AccReportCellKind::breakdown:
        return AccAlign::end;
    default:
        return column.align;
    }
}

namespace {

// The headers of the columns that identify a row: dates, times, invoices,
// orders and entry types never show cut.
bool identifiesRow(const AccReportColumn &column)
{
    // Matched by the header's translation key, so a column given another key loses its fitted
    // width unless the list follows. A time cell qualifies under any header.
    static const QStringList keys = {QStringLiteral("reports.colDate"),    QStringLiteral("reports.colShiftDate"),
                                     QStringLiteral("reports.colTime"),    QStringLiteral("reports.colInvoice"),
                                     QStringLiteral("reports.colOrder"),   QStringLiteral("reports.colEntryType"),
                                     QStringLiteral("reports.colPaymentStatus")};
    return column.cell == AccReportCellKind::time || keys.contains(column.headerKey);
}

} // namespace

QList<AccTableColumn<AccJsonObject>> accReportTableColumns(const QList<AccReportColumn> &columns)
{
    QList<AccTableColumn<AccJsonObject>> table;
    for (const AccReportColumn &column : columns) {
        // Defined by exclusion: a new cell kind counts as a figure, fitted to its content and
        // isolated left to right, unless it is added here.
        const bool figure = column.cell != AccReportCellKind::text && column.cell != AccReportCellKind::trimmed
                            && column.cell != AccReportCellKind::itemName && column.cell != AccReportCellKind::time
                            && column.cell != AccReportCellKind::custom;
        // A weight set on the column wins, such as the 400 of the item names in the purchase
        // lines; 0 means 700 for item names and 600 for the rest.
        const int weight = column.weight ? column.weight : column.cell == AccReportCellKind::itemName ? 700 : 600;
        // The function holds its own copy of the column, so the table may outlive the list passed
        // in.
        table.append(AccTableColumn<AccJsonObject>{.labelKey = column.headerKey,
                      .align = accReportCellAlign(column),
                      .width = column.width,
                      .minWidth = 40,
                      .fitContent = figure || identifiesRow(column),
                      .resizable = column.cell != AccReportCellKind::rowNumber,
                      .cell = [column, figure, weight](int index, const AccJsonObject &row) {
                          // A drawn cell returns before any text is made, so the column's colour
                          // and weight don't reach it.
                          if (column.render)
                              return column.render(row);
                          const QString text = accReportCellText(column, index, row, accLanguage());
                          // Figures read left to right in every language.
                          return accTextCell(figure && text != accDash ? accLtrIsolated(text) : text,
                                             column.color.value_or(AccColors::text), weight);
                      }});
    }
    return table;
}
