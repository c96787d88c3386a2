#pragma once

#include "core/acc_json.h"
#include "l10n/acc_locale.h"
#include "widgets/acc_table_cell.h"
#include "widgets/acc_table_column.h"

#include <QList>
#include <QRgb>
#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// How the report views read and write the service's figures. A view only
// reads the loaded report: a missing list is empty, a missing amount 0, and
// every figure is written "#,##0.##" with English digits and a hyphen-minus
// whatever the language. Amounts carry the currency of their row; the client
// adds no currencies together.

// The value of `key` in `row`; null when absent.
const AccJson &accReportValue(const AccJsonObject &row, std::string_view key);

// The value of `first`, else (absent or null) of `second`.
const AccJson &accReportEither(const AccJsonObject &row, std::string_view first, std::string_view second);
// The object under `key`; an empty one when it is absent or no object.
AccJsonObject accReportObject(const AccJsonObject &report, std::string_view key);
// A count as the service sends it (7 stays 7, 7.5 stays 7.5); `fallback`
// when absent.
QString accReportCountText(const AccJson &value, const QString &fallback = QStringLiteral("0"));

// A number as it stands; anything else read as a decimal text; 0 when it
// does not read as one (absent, null, "abc").
double accReportNumber(const AccJson &value);
// "#,##0.##" of the number: 12.5, 2.57, -2,500; "0" for what is no number.
QString accReportFmt(const AccJson &value);
QString accReportFmt(double value);
// The row's currency symbol, trimmed; its currency code when there is no
// symbol; "" without either.
QString accReportCurrencySuffix(const AccJsonObject &row);
// The figure followed by a blank and the row's currency, when it has one.
QString accReportFmtWithCurrency(const AccJson &value, const AccJsonObject &row);
bool accReportHasPositiveAmount(const AccJson &value);
// A cash balance rounded for display (dinars to the nearest 250, other
// currencies to two decimals, by the row's currency code; dinars without one).
QString accReportFmtCashBalance(const AccJsonObject &row, const AccJson &value);
// The non-zero totals of a per-currency list, each with its currency, joined
// by " · "; the fallback's figure when the list is none or holds no such total.
QString accReportFmtCurrencyBreakdown(const AccJson &list, const AccJson &fallback);

// A chip of per-currency totals: its caption and its figure.
struct AccReportChipText
{
    QString label;
    QString value;

    bool operator==(const AccReportChipText &other) const = default;
};
// The chips of a per-currency list: one per total above 0 (any total but 0
// with `allowNegative`), in list order. One chip carries `label` alone;
// several name their currency in brackets after it.
QList<AccReportChipText> accReportCurrencyTotals(const AccJson &list, const QString &label,
                                                 bool allowNegative = false);

// The row's name in `language` (its "item_name" when it has no "name");
// "—" without any.
QString accReportItemName(const AccJsonObject &row, AccLocale language);

// "From {from} to {to}" of the report's period; none without a period.
// `isolated`: each date kept left to right (accLtrIsolated), for a label in
// right-to-left text.
std::optional<QString> accReportPeriodText(const AccJsonObject &report, bool isolated = false);

// ---- table columns ------------------------------------------------------------------------

// What a cell of a report table shows.
enum class AccReportCellKind {
    text,       // the value of key, else of otherKey; "—" without either
    trimmed,    // as text, trimmed (otherKey's when key is absent); "—" when empty
    count,      // the value as sent, centred; `fallback` when absent
    number,     // accReportFmt of key
    money,      // accReportFmtWithCurrency of key with the row, at the end
    cash,       // accReportFmtCashBalance of the row and key (else otherKey), centred
    breakdown,  // accReportFmtCurrencyBreakdown of key, otherKey the fallback, at the end
    currency,   // the row's currency symbol, else its code, else "—", centred
    rowNumber,  // the row's place from 1, centred; the column keeps its width
    itemName,   // accReportItemName of the row, weight 700
    time,       // the text of key as a 12-hour time (accFormatTime12h) in the language
    custom,     // what the column's `text` makes of the row
};

// One column of a report table, as data: the views list theirs.
struct AccReportColumn
{
    QString headerKey = {};
    qreal width = 100;
    AccAlign align = AccAlign::start;
    AccReportCellKind cell = AccReportCellKind::text;
    std::string key = {};
    std::string otherKey = {};
    QString fallback = QStringLiteral("0");
    // 0: the table's own weight (700 for item names).
    int weight = 0;
    std::optional<QRgb> color = std::nullopt;
    // The text of a custom cell.
    std::function<QString(const AccJsonObject &row, AccLocale language)> text = {};
    // A cell drawn otherwise than as text (a pill): replaces the kind's text.
    std::function<AccTableCell(const AccJsonObject &row)> render = {};
};

// A column of a code the service sends (`codeKey`, with its own label under
// `labelKey`): a code `known` gives a label key shows that label in the
// report's language, another the service's label, else the code made
// readable (accCodeText).
AccReportColumn accReportCodeColumn(QString headerKey, qreal width, std::string codeKey, std::string labelKey,
                                    std::optional<QString> (*known)(const QString &code));

// The previous balance, receipts and payments of a cash row: the balance
// rounded by the row's currency, the two movements as they are.
QList<AccReportColumn> accReportCashMovementColumns();

// The text of the cell of `column` for the row at `index` in `language`.
QString accReportCellText(const AccReportColumn &column, int index, const AccJsonObject &row, AccLocale language);
// Where the column's cells sit: the cell kind's own place, else the column's.
AccAlign accReportCellAlign(const AccReportColumn &column);
// The table columns of a report table (minimum width 40; every column but the
// row number can be resized).
QList<AccTableColumn<AccJsonObject>> accReportTableColumns(const QList<AccReportColumn> &columns);
