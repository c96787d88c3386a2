/*
 * Turns the service's loosely typed shift and order rows into the numbers, texts, colours and
 * label keys the point-of-sale pages show. The small readers at the top replace a missing or
 * unconvertible value with a default, and the functions below them build on these, so a sparse row
 * still gives something to show. No state is kept: each result depends on the row passed in and,
 * for translated texts, on the current language.
 */
#include "screens/modules/pos/acc_pos_values.h"

#include "core/acc_json.h"
#include "core/acc_json_coercion.h"
#include "l10n/acc_l10n.h"
#include "utils/acc_display_text.h"
#include "utils/acc_number_format.h"

#include <QStringList>

#include <cmath>

// Two cases end in 0: the key is absent, or asDouble() can't convert its value. Callers therefore
// can't tell a missing figure from a real zero.
double accPosNumber(const AccJsonObject &row, std::string_view key)
{
    const AccJson *value = accJsonFind(row, key);
    return value ? asDouble(*value).value_or(0.0) : 0.0;
}

qint64 accPosCount(const AccJsonObject &row, std::string_view key)
{
    const AccJson *value = accJsonFind(row, key);
    return value ? asInt(*value).value_or(0) : 0;
}

// The type is checked before get<bool>() is reached, so a 1 or the text "true" counts as false.
bool accPosTrue(const AccJsonObject &row, std::string_view key)
{
    const AccJson *value = accJsonFind(row, key);
    return value && value->is_boolean() && value->get<bool>();
}

QString accPosText(const AccJsonObject &row, std::string_view key)
{
    const AccJson *value = accJsonFind(row, key);
    return value ? asString(*value).value_or(QString()) : QString();
}

// Unlike accPosText(), a missing value becomes "0" here, while an empty text that was sent stays
// empty.
QString accPosShownAsSent(const AccJsonObject &row, std::string_view key)
{
    const AccJson *value = accJsonFind(row, key);
    const std::optional<QString> text = value ? asString(*value) : std::nullopt;
    return text ? *text : QStringLiteral("0");
}

QList<AccJsonObject> accPosObjects(const AccJsonObject &row, std::string_view key)
{
    const AccJson *value = accJsonFind(row, key);
    return value ? mapList(*value) : QList<AccJsonObject>();
}

// The currency is trimmed only for the test and is appended as given. 12500 with the dinar sign
// gives "12,500 د.ع".
QString accPosWhole(double value, const QString &currency)
{
    const QString number = accFormatWholeAmount(value);
    return currency.trimmed().isEmpty() ? number : number + QLatin1Char(' ') + currency;
}

QString accPosQty(double value)
{
    return accFormatNumber(value, 2);
}

// 10 gives "10" and 12.34 gives "12.3". The choice is made before rounding, so 9.96 becomes
// "10.0". QString::number() ignores the locale, so the digits and the point are the same in each
// language.
QString accPosPercent(double value)
{
    if (value == std::floor(value))
        return QString::number(value, 'f', 0);
    return QString::number(value, 'f', 1);
}

// Picks from accPosShiftStatuses() by position, so the two must change together. Pending 0 and
// posted 5 is "posted", 2 and 5 is "partial", 2 and 0 is "pending".
AccPosStatus accPosShiftStatus(const AccJsonObject &shift)
{
    const qint64 pending = accPosCount(shift, "pending_count");
    const qint64 posted = accPosCount(shift, "posted_count");
    const QList<AccPosStatus> statuses = accPosShiftStatuses();
    if (pending == 0 && posted > 0)
        return statuses.at(0);
    if (pending > 0 && posted > 0)
        return statuses.at(1);
    // A shift with both counts at 0 also ends here, although accPosPostable() is false for it.
    return statuses.at(2);
}

// The order is part of the contract, as accPosShiftStatus() reads the entries by index.
QList<AccPosStatus> accPosShiftStatuses()
{
    return {{QStringLiteral("posted"), QStringLiteral("posSales.statusPosted"), accPosGreen},
            {QStringLiteral("partial"), QStringLiteral("posSales.statusPartial"), accPosBlue},
            {QStringLiteral("pending"), QStringLiteral("posSales.statusPending"), accPosAmber}};
}

bool accPosPostable(const AccJsonObject &shift)
{
    return accPosCount(shift, "pending_count") > 0;
}

QString accPosShiftWindow(const AccJsonObject &shift)
{
    return accFormatTimeRange12h(accPosText(shift, "pos_shift_start"), accPosText(shift, "pos_shift_end"));
}

// An absent key is passed on as an empty JSON value, which leaves the choice between rows and
// total to normalizeRaw().
AccCurrencyAmounts::Rows accPosShiftAmounts(const AccJsonObject &shift, std::string_view rowsKey,
                                            std::string_view totalKey)
{
    const AccJson *rows = accJsonFind(shift, rowsKey);
    const AccJson *total = accJsonFind(shift, totalKey);
    return AccCurrencyAmounts::normalizeRaw(rows ? *rows : AccJson(), total ? *total : AccJson());
}

QString accPosAmountsText(const AccCurrencyAmounts::Rows &rows, const QString &separator)
{
    if (rows.empty())
        return accDash;
    QStringList texts;
    for (const AccJsonObject &row : rows)
        texts << AccCurrencyAmounts::rowText(row);
    return texts.join(separator);
}

// The match is exact, so "Debt" with a capital counts as cash. accPosOrderTypeColor() tests the
// same values; a new type has to be added to both.
QString accPosOrderTypeKey(const AccJsonObject &order)
{
    const QString type = accPosText(order, "order_type");
    if (type == u"debt")
        return QStringLiteral("posSales.typeDebt");
    if (type == u"hospitality")
        return QStringLiteral("posSales.typeHospitality");
    return QStringLiteral("posSales.typeCash");
}

QRgb accPosOrderTypeColor(const AccJsonObject &order)
{
    const QString type = accPosText(order, "order_type");
    if (type == u"debt")
        return accPosAmber;
    if (type == u"hospitality")
        return accPosViolet;
    return accPosGreen;
}

// The two flags are read independently: "is_postable" decides the text and the last field,
// "is_posted" the colour, even where posting doesn't apply.
AccPosPostLook accPosOrderPost(const AccJsonObject &order)
{
    const bool posted = accPosTrue(order, "is_posted");
    const QRgb color = posted ? accPosGreen : accPosAmber;
    if (!accPosTrue(order, "is_postable"))
        return {accT(QStringLiteral("posSales.notApplicable")), color, false};
    return {accT(posted ? QStringLiteral("posSales.statusPosted") : QStringLiteral("posSales.statusPending")), color,
            true};
}

namespace {

// Presence decides, not content: once "amount_lines" is found, "receipt_lines" isn't looked at.
// Both functions below use this choice, so they judge the same list.
const AccJson *paidLines(const AccJsonObject &order)
{
    const AccJson *lines = accJsonFind(order, "amount_lines");
    return lines ? lines : accJsonFind(order, "receipt_lines");
}

} // namespace

// Finding the list isn't enough; at least one row has to survive parsing.
bool accPosPaidFromLines(const AccJsonObject &order)
{
    const AccJson *lines = paidLines(order);
    return lines && !AccCurrencyAmounts::parseList(*lines).empty();
}

AccCurrencyAmounts::Rows accPosPaidRows(const AccJsonObject &order)
{
    const AccJson *lines = paidLines(order);
    const AccJson *amount = accJsonFind(order, "amount");
    // The fallback is for an absent "amount" only; an amount of 0 that was sent is kept.
    if (!amount)
        amount = accJsonFind(order, "amount_iqd_equiv");
    const QString code = accPosText(order, "currency_code").trimmed();
    return AccCurrencyAmounts::normalizeRaw(lines ? *lines : AccJson(), amount ? *amount : AccJson(),
                                            code.isEmpty() ? QStringLiteral("IQD") : code,
                                            accPosText(order, "currency_symbol"));
}

// Both conditions are needed because "discount_value" counts as a percentage only for the
// "percent" type; for other types the plain label is used and the value isn't shown.
QString accPosDiscountLabel(const AccJsonObject &order)
{
    const double percent = accPosNumber(order, "discount_value");
    if (accPosText(order, "discount_type") == u"percent" && percent > 0)
        return accT(QStringLiteral("posSales.discountPercent"), {{QStringLiteral("value"), accPosPercent(percent)}});
    return accT(QStringLiteral("posSales.discount"));
}

// Trimming puts " T4 " and "T4" in one group, and a label of blanks alone falls through to the
// order's label.
QString accPosTableKey(const AccJsonObject &order)
{
    const QString table = accPosText(order, "table_label").trimmed();
    return table.isEmpty() ? accPosText(order, "order_label").trimmed() : table;
}
