#pragma once

#include "core/acc_json.h"
#include "utils/acc_currency_amounts.h"

#include <QList>
#include <QRgb>
#include <QString>

#include <string_view>

// How the point-of-sale pages read and show the service's shift and order
// rows. Figures are the service's; the client adds up nothing but the
// hospitality and discount totals a shift does not carry.

// The colours of the point-of-sale statuses and order types.
inline constexpr QRgb accPosGreen = 0xFF10B981;
inline constexpr QRgb accPosAmber = 0xFFF59E0B;
inline constexpr QRgb accPosBlue = 0xFF2563EB;
inline constexpr QRgb accPosViolet = 0xFF7C3AED;
inline constexpr QRgb accPosRed = 0xFFE9252E;
// The Iraqi dinar's sign after a whole amount.
inline const QString accPosDinar = QStringLiteral("د.ع");

// A number as sent: a number unchanged, a numeric text as its number,
// anything else (a missing key included) 0.
double accPosNumber(const AccJsonObject &row, std::string_view key);
// A count: an integer unchanged, another number truncated, a text of digits
// as its number, anything else 0.
qint64 accPosCount(const AccJsonObject &row, std::string_view key);
// Only the JSON value true.
bool accPosTrue(const AccJsonObject &row, std::string_view key);
// The text of `key`, empty when missing.
QString accPosText(const AccJsonObject &row, std::string_view key);
// The value shown as sent: its text form, "0" when missing.
QString accPosShownAsSent(const AccJsonObject &row, std::string_view key);
// The object elements of the list under `key` (none when it is no list).
QList<AccJsonObject> accPosObjects(const AccJsonObject &row, std::string_view key);

// "#,##0" with English digits and, when `currency` is not blank, a blank and
// the currency.
QString accPosWhole(double value, const QString &currency = {});
// A quantity, "#,##0.##".
QString accPosQty(double value);
// A percentage: without decimals when whole, else with one.
QString accPosPercent(double value);

// A shift's status from its two counts: "posted" (nothing pending, some
// posted), "partial" (both above 0) or "pending" (any other case).
struct AccPosStatus
{
    QString key;
    QString labelKey;
    QRgb color;
};
AccPosStatus accPosShiftStatus(const AccJsonObject &shift);
// Every status a shift can have: posted, partial, pending.
QList<AccPosStatus> accPosShiftStatuses();
// A shift with pending orders, the only kind posted, selected or counted.
bool accPosPostable(const AccJsonObject &shift);
// The shift's hours, "8:05 AM — 11:30 PM" in the current language.
QString accPosShiftWindow(const AccJsonObject &shift);
// The rows of a per-currency list with its IQD total as fallback
// ("pending_by_currency" and "pending_total").
AccCurrencyAmounts::Rows accPosShiftAmounts(const AccJsonObject &shift, std::string_view rowsKey,
                                            std::string_view totalKey);
// Amount rows as one text joined by `separator`; "—" without rows.
QString accPosAmountsText(const AccCurrencyAmounts::Rows &rows, const QString &separator);

// An order's type: its label key and colour ("cash" for anything unknown).
QString accPosOrderTypeKey(const AccJsonObject &order);
QRgb accPosOrderTypeColor(const AccJsonObject &order);
// An order's post status: "Posted" in green or "Pending" in amber when it is
// of a postable kind; else the dash, coloured by "is_posted".
struct AccPosPostLook
{
    QString text;
    QRgb color;
    bool applicable;
};
AccPosPostLook accPosOrderPost(const AccJsonObject &order);
// What an order was paid: its currency rows ("amount_lines", else
// "receipt_lines") or, without any, one row of "amount" (else
// "amount_iqd_equiv") in its currency (IQD when it has none).
AccCurrencyAmounts::Rows accPosPaidRows(const AccJsonObject &order);
// Whether the paid amount comes from the order's currency rows.
bool accPosPaidFromLines(const AccJsonObject &order);
// The label of a discount: "posSales.discountPercent" with the percentage
// of a percent discount above 0, else "posSales.discount".
QString accPosDiscountLabel(const AccJsonObject &order);

// The key that groups the orders of one dining table: the trimmed
// "table_label", else the trimmed "order_label"; empty when neither.
QString accPosTableKey(const AccJsonObject &order);
