/*
 * Turns the service's JSON documents of several kinds into uniform rows for one history table. A
 * list of documents is filtered by status or returned value first, and each one kept is then
 * mapped to a date, reference, party, extra text, amount and filter ids. The small readers at the
 * top treat missing or badly typed values as absent, so an incomplete document still gives a row,
 * with dashes, zeros or empty texts in the gaps. The headers and the filter tests depend on the
 * kind alone and have to agree with what the row mapping fills in.
 */
#include "screens/modules/history/acc_history_rows.h"

#include "core/acc_json_coercion.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "l10n/acc_localized_name.h"
#include "l10n/acc_service_codes.h"
#include "theme/acc_icons.h"
#include "utils/acc_dates.h"
#include "utils/acc_number_format.h"
#include "utils/acc_return_discount.h"

#include <QStringView>

#include <algorithm>
#include <cmath>
#include <string_view>

namespace {

const QString kHistoryIqd = QStringLiteral("IQD");

// A value's text, trimmed; none when it is absent, null or blank.
std::optional<QString> textAt(const AccJsonObject &row, std::string_view key)
{
    const AccJson *value = accJsonFind(row, key);
    if (!value)
        return std::nullopt;
    const std::optional<QString> text = asString(*value);
    if (!text || text->trimmed().isEmpty())
        return std::nullopt;
    return text->trimmed();
}

// The map under `key`, or null when the value is no map.
const AccJson *mapAt(const AccJsonObject &row, std::string_view key)
{
    const AccJson *value = accJsonFind(row, key);
    return value && value->is_object() ? value : nullptr;
}

// A missing map gives the dash and not an empty text, so callers test for absence by comparing
// with accDash.
QString nameAt(const AccJsonObject &row, std::string_view key)
{
    return accHistoryMapName(mapAt(row, key));
}

// The text of the first key given, else the document's id.
QString referenceOf(const AccJsonObject &row, std::initializer_list<std::string_view> keys)
{
    for (const std::string_view key : keys) {
        if (std::optional<QString> text = textAt(row, key))
            return *text;
    }
    // Reached at once when no keys are given, which is how a caller asks for the id alone. Without
    // a readable id the reference is empty.
    const AccJson *id = accJsonFind(row, "id");
    const std::optional<qint64> number = id ? asInt(*id) : std::nullopt;
    return number ? QString::number(*number) : QString();
}

// A count under one of `keys`, else the length of "lines"; "—" without both.
QString countOf(const AccJsonObject &row, std::initializer_list<std::string_view> keys)
{
    for (const std::string_view key : keys) {
        if (std::optional<QString> text = textAt(row, key))
            return *text;
    }
    // Three lines give "3" and an empty array gives "0"; the dash is left for rows where the count
    // is unknown.
    const AccJson *lines = accJsonFind(row, "lines");
    return lines && lines->is_array() ? QString::number(lines->size()) : accDash;
}

// "currency_code" as the money of a row takes it: "IQD" when absent.
QString currencyOf(const AccJsonObject &row)
{
    const AccJson *code = accJsonFind(row, "currency_code");
    if (!code || code->is_null())
        return kHistoryIqd;
    // A code that is present but unreadable or empty does not become "IQD": the amount is then
    // shown without a currency.
    return asString(*code).value_or(QString());
}

QString moneyOf(const AccJsonObject &row, std::string_view key)
{
    const AccJson *value = accJsonFind(row, key);
    // A missing amount is passed on as JSON null, so the row shows a zero amount and not a dash.
    return accHistoryFormatMoney(value ? *value : AccJson(), currencyOf(row));
}

// An id read from `key`, else from "id" of the map under `mapKey`.
std::optional<qint64> historyIdOf(const AccJsonObject &row, std::string_view key, std::string_view mapKey)
{
    // The direct key wins. With "supplier_id" missing and a "supplier" map whose "id" is 7, the
    // result is 7.
    if (const std::optional<qint64> id = accHistoryAsId(accJsonFind(row, key)))
        return id;
    const AccJson *map = mapAt(row, mapKey);
    return map ? accHistoryAsId(accJsonFind(*map, "id")) : std::nullopt;
}

// A number of a return line: a number as it is, a text read as one, else 0.
double lineNumber(const AccJsonObject &line, std::string_view key)
{
    const AccJson *value = accJsonFind(line, key);
    if (!value)
        return 0;
    // Only numbers and texts count here; a boolean, null, list or map gives 0, so such a line adds
    // nothing to a returned total.
    if (value->is_number())
        return value->get<double>();
    if (value->is_string())
        return asDouble(*value).value_or(0);
    return 0;
}

double numberAt(const AccJsonObject &row, std::string_view key)
{
    const AccJson *value = accJsonFind(row, key);
    return value ? asDouble(*value).value_or(0) : 0;
}

QString statusText(const AccJsonObject &row)
{
    const AccJson *status = accJsonFind(row, "status");
    return status ? asString(*status).value_or(QString()) : QString();
}

} // namespace

// When `extra` is a key it is translated at each call, so it follows a change of language. Other
// extras are texts fixed when the row was built.
QString AccHistoryRow::extraText() const
{
    return extraIsKey ? accT(extra) : extra;
}

QString AccHistoryRow::statusLabel() const
{
    return accHistoryStatusLabel(status);
}

QString accHistoryKindLabelKey(AccHistoryKind kind)
{
    // There is no default case, so a compiler that checks switches over enums can point out a kind
    // without a label. The empty key below is left for values outside the enum.
    switch (kind) {
    case AccHistoryKind::purchases:
        return QStringLiteral("history.kindPurchases");
    case AccHistoryKind::expenses:
        return QStringLiteral("history.kindExpenses");
    case AccHistoryKind::receipts:
        return QStringLiteral("history.kindReceipts");
    case AccHistoryKind::stockCounts:
        return QStringLiteral("history.kindStockCounts");
    case AccHistoryKind::manufacturing:
        return QStringLiteral("history.kindManufacturing");
    case AccHistoryKind::waste:
        return QStringLiteral("history.kindWaste");
    case AccHistoryKind::purchaseReturns:
        return QStringLiteral("history.kindPurchaseReturns");
    }
    return {};
}

char16_t accHistoryKindGlyph(AccHistoryKind kind)
{
    switch (kind) {
    case AccHistoryKind::purchases:
        return AccIcons::shoppingCart;
    case AccHistoryKind::expenses:
        return AccIcons::payments;
    case AccHistoryKind::receipts:
        return AccIcons::requestQuote;
    case AccHistoryKind::stockCounts:
        return AccIcons::factCheck;
    case AccHistoryKind::manufacturing:
        return AccIcons::output;
    case AccHistoryKind::waste:
        return AccIcons::deleteSweep;
    case AccHistoryKind::purchaseReturns:
        return AccIcons::undo;
    }
    return 0;
}

// The three headers stand over `party`, `extra` and `amountText` in that order. For waste these
// are the warehouse, the waste type and the number of lines. A kind whose fields change in
// accHistoryRow needs the same change here.
AccHistoryHeaders accHistoryHeaders(AccHistoryKind kind)
{
    // Adds the "history." prefix; the value column of returns takes its key from another group and
    // is therefore written out in full.
    const auto key = [](const char *name) { return QStringLiteral("history.") + QLatin1String(name); };
    switch (kind) {
    case AccHistoryKind::purchases:
        return {key("colSupplier"), key("colWarehouse"), key("colAmount")};
    case AccHistoryKind::expenses:
        return {key("colPayee"), key("colCategory"), key("colAmount")};
    case AccHistoryKind::receipts:
        return {key("colParty"), key("colType"), key("colAmount")};
    case AccHistoryKind::stockCounts:
        return {key("colWarehouse"), key("colType"), key("colLines")};
    case AccHistoryKind::manufacturing:
        return {key("colWarehouse"), key("colLines"), key("colAmount")};
    case AccHistoryKind::waste:
        return {key("colWarehouse"), key("colWasteType"), key("colLines")};
    case AccHistoryKind::purchaseReturns:
        return {key("colSupplier"), key("colWarehouse"), QStringLiteral("purchaseReversal.catalogReturnValue")};
    }
    return {};
}

// True for just the kinds whose rows get a supplierId in accHistoryRow. A kind added here without
// that id would have nothing to match a supplier with.
bool accHistoryFiltersBySupplier(AccHistoryKind kind)
{
    return kind == AccHistoryKind::purchases || kind == AccHistoryKind::purchaseReturns
           || kind == AccHistoryKind::expenses || kind == AccHistoryKind::receipts;
}

// The same pairing for warehouseId: expenses and receipts are left out because their rows carry
// none.
bool accHistoryFiltersByWarehouse(AccHistoryKind kind)
{
    return kind == AccHistoryKind::purchases || kind == AccHistoryKind::purchaseReturns
           || kind == AccHistoryKind::stockCounts || kind == AccHistoryKind::manufacturing
           || kind == AccHistoryKind::waste;
}

// Only expense rows fill typeId.
bool accHistoryFiltersByExpenseType(AccHistoryKind kind)
{
    return kind == AccHistoryKind::expenses;
}

QString accHistoryMapName(const AccJson *map)
{
    if (!map || !map->is_object())
        return accDash;
    const QString name = AccLocalizedName::resolve(map->get_ref<const AccJsonObject &>(), accLanguage()).trimmed();
    // A resolved name that is itself the dash counts as no name, so the map's code still gets its
    // chance below.
    if (!name.isEmpty() && name != accDash)
        return name;
    const AccJson *code = accJsonFind(*map, "code");
    const QString text = code ? asString(*code).value_or(QString()).trimmed() : QString();
    return text.isEmpty() ? accDash : text;
}

QString accHistoryFormatMoney(const AccJson &value, const std::optional<QString> &code)
{
    double number = 0;
    if (value.is_number()) {
        number = value.get<double>();
    } else {
        // Commas are taken as group separators, so "1,250,000" is read as 1250000. Text that is no
        // number ends as 0.
        const QString text = asString(value).value_or(QString()).remove(QLatin1Char(','));
        number = asDouble(AccJson(text.toStdString())).value_or(0);
    }
    const QString amount = accFormatAmount(number);
    // No code at all means "IQD", while a given but blank code means no currency: the amount then
    // stands alone, without a trailing space.
    const QString currency = code.value_or(kHistoryIqd).trimmed();
    return currency.isEmpty() ? amount : amount + QLatin1Char(' ') + currency;
}

QString accHistoryStatusLabel(const QString &status)
{
    // Only this copy is trimmed and lowered, so " Posted" is recognised, while an unknown status
    // is returned below just as it came.
    const QString value = status.trimmed().toLower();
    if (value == u"draft")
        return accT(QStringLiteral("history.statusDraft"));
    if (value == u"posted")
        return accT(QStringLiteral("history.statusPosted"));
    if (value == u"partially_reversed")
        return accT(QStringLiteral("history.statusPartialReturn"));
    if (value == u"reversed")
        return accT(QStringLiteral("history.statusReturned"));
    return status.isEmpty() ? accDash : status;
}

QString accHistoryWasteTypeLabel(const QString &type)
{
    return accWasteTypeText(type);
}

std::optional<qint64> accHistoryAsId(const AccJson *value)
{
    // These types are ruled out first, so that true, for example, cannot pass as an id.
    if (!value || value->is_null() || value->is_boolean() || value->is_object() || value->is_array())
        return std::nullopt;
    // Integers are read directly: going through a double would lose digits above 2^53.
    if (value->is_number_integer())
        return value->get<qint64>();
    if (value->is_number()) {
        const double number = value->get<double>();
        // The limit lies a little below the largest qint64, about 9.22e18. Converting a double
        // outside the range, an infinity or a NaN would be undefined behaviour.
        if (!std::isfinite(number) || std::fabs(number) > 9.0e18)
            return std::nullopt;
        // Cuts toward zero, so 12.9 becomes 12.
        return qint64(std::trunc(number));
    }
    bool ok = false;
    // The whole text must be a number: " 15 " gives 15, while "15a" and an empty text give no id.
    const qint64 id = asString(*value).value_or(QString()).trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(id) : std::nullopt;
}

// The value of the goods returned from a purchase, never negative. A positive total given by the
// service is used as it is; otherwise the value is worked out from the lines.
double accHistoryPurchaseReturnedTotal(const AccJsonObject &purchase)
{
    const double returned = numberAt(purchase, "returned_total");
    if (returned > 0)
        return returned;
    double sum = 0;
    for (const AccJsonObject &line : mapList(purchase, "lines")) {
        const double qty = lineNumber(line, "reversed_qty");
        // Lines without a positive returned quantity are passed over. Two returned at 500 and one
        // at 250 make a sum of 1250.
        if (qty > 0)
            sum += qty * lineNumber(line, "unit_cost");
    }
    // Leaves before the discount is shared out, since nothing returned has no share in it.
    if (sum <= 0)
        return 0;
    // The returned goods bear their share of the purchase discount. The floor at 0 holds when that
    // share is larger than the sum.
    return std::max(0.0, sum - accReturnDiscountShare(numberAt(purchase, "discount"), sum,
                                                      numberAt(purchase, "subtotal")));
}

QString accHistoryPurchaseReturnDate(const AccJsonObject &purchase)
{
    if (const AccJson *draft = mapAt(purchase, "reversal_draft")) {
        const AccJson *date = accJsonFind(*draft, "reversal_date");
        // An empty result means the draft's date was of no use, and the invoice date is taken
        // instead. So a return without a reversal draft is dated by its purchase.
        const QString text = date ? formatApiDateOnly(*date, QString()) : QString();
        if (!text.isEmpty())
            return text;
    }
    const AccJson *date = accJsonFind(purchase, "invoice_date");
    return date ? formatApiDateOnly(*date) : accDash;
}

bool accHistoryListed(AccHistoryKind kind, const AccJsonObject &row)
{
    const QString status = statusText(row).trimmed().toLower();
    switch (kind) {
    case AccHistoryKind::purchases:
        // A purchase without a status is listed. A fully reversed one is not, as it belongs among
        // the returns, while a partly reversed one can appear under both kinds.
        return status.isEmpty() || status == u"posted" || status == u"partially_reversed";
    case AccHistoryKind::purchaseReturns:
        // Judged by value and not by status. The small threshold keeps a rounding remainder such
        // as 0.00005 from being listed as a return.
        return accHistoryPurchaseReturnedTotal(row) > 0.0001;
    default:
        // The other kinds leave out drafts only, so a missing or unknown status is listed.
        return status != u"draft";
    }
}

AccHistoryRow accHistoryRow(AccHistoryKind kind, const AccJsonObject &row)
{
    AccHistoryRow out;
    out.kind = kind;
    // The whole document travels with the row, so what the columns do not show can still be read
    // from it.
    out.raw = AccJson(row);
    const AccJson *id = accJsonFind(row, "id");
    // 0 stands for a document without a readable id.
    out.id = (id ? asInt(*id) : std::nullopt).value_or(0);
    const AccJson *status = accJsonFind(row, "status");
    const bool hasStatus = status && !status->is_null();
    // A missing or null status is taken as "posted", in line with the filter, which lists such
    // rows. Returns stay empty instead, and their status label is then the dash.
    out.status = hasStatus ? statusText(row)
                           : (kind == AccHistoryKind::purchaseReturns ? QString() : QStringLiteral("posted"));
    const auto dateOf = [&row](std::string_view key) {
        const AccJson *date = accJsonFind(row, key);
        return date ? formatApiDateOnly(*date) : accDash;
    };
    switch (kind) {
    case AccHistoryKind::purchases:
        out.date = dateOf("invoice_date");
        out.reference = referenceOf(row, {"invoice_no"});
        out.party = nameAt(row, "supplier");
        out.extra = nameAt(row, "warehouse");
        out.amountText = moneyOf(row, "total");
        out.supplierId = historyIdOf(row, "supplier_id", "supplier");
        out.warehouseId = historyIdOf(row, "warehouse_id", "warehouse");
        break;
    case AccHistoryKind::expenses: {
        out.date = dateOf("expense_date");
        out.reference = referenceOf(row, {"expense_no"});
        // The payee if one is given, else the name of the expense type.
        out.party = textAt(row, "payee").value_or(nameAt(row, "expense_type"));
        const AccJson *type = mapAt(row, "expense_type");
        // The category is nested inside the expense type. If either map is missing, a null pointer
        // goes on to accHistoryMapName, which answers with the dash.
        const AccJson *category = type ? accJsonFind(*type, "category") : nullptr;
        out.extra = accHistoryMapName(category);
        out.amountText = moneyOf(row, "amount");
        out.supplierId = historyIdOf(row, "supplier_id", "supplier");
        out.typeId = historyIdOf(row, "expense_type_id", "expense_type");
        break;
    }
    case AccHistoryKind::receipts: {
        out.date = dateOf("receipt_date");
        out.reference = referenceOf(row, {"receipt_no"});
        const QString supplier = nameAt(row, "supplier");
        // A receipt comes from a supplier or a debt account; the dash from nameAt is the sign that
        // no supplier name was found.
        out.party = supplier == accDash ? nameAt(row, "debt_account") : supplier;
        out.extra = nameAt(row, "receipt_type");
        out.amountText = moneyOf(row, "amount");
        out.supplierId = historyIdOf(row, "supplier_id", "supplier");
        break;
    }
    case AccHistoryKind::stockCounts:
        out.date = dateOf("count_date");
        out.reference = referenceOf(row, {"reference_no"});
        out.party = nameAt(row, "warehouse");
        // Only "opening" gives the opening label; a missing or other count type is shown as
        // periodic. Both are translation keys, hence the flag below.
        out.extra = textAt(row, "count_type").value_or(QString()) == u"opening"
                        ? QStringLiteral("stockCounts.typeOpening")
                        : QStringLiteral("stockCounts.typePeriodic");
        out.extraIsKey = true;
        out.amountText = countOf(row, {"lines_count"});
        out.warehouseId = historyIdOf(row, "warehouse_id", "warehouse");
        break;
    case AccHistoryKind::manufacturing: {
        out.date = dateOf("issue_date");
        // A draft typed by hand has the source "manual", shown by its label.
        const std::optional<QString> source = textAt(row, "source_ref");
        // The order is the document's own number, then the label of its source, then its id. The
        // empty key list makes referenceOf go straight to the id.
        out.reference = textAt(row, "reference_no").value_or(source ? accIssueSourceText(source) : referenceOf(row, {}));
        out.party = nameAt(row, "warehouse");
        out.extra = countOf(row, {"line_count"});
        const AccJson *value = accJsonFind(row, "total_value");
        // The value is shown in IQD whatever "currency_code" the row may hold.
        out.amountText = accHistoryFormatMoney(value ? *value : AccJson(), kHistoryIqd);
        out.warehouseId = historyIdOf(row, "warehouse_id", "warehouse");
        break;
    }
    case AccHistoryKind::waste: {
        out.date = dateOf("issue_date");
        out.reference = referenceOf(row, {"reference_no"});
        out.party = nameAt(row, "warehouse");
        // "waste_type" comes first and "type" stands in when it is missing or blank; with neither,
        // the type is an empty text.
        const QString type = textAt(row, "waste_type").value_or(textAt(row, "type").value_or(QString()));
        // A known type is stored as its key and translated when shown; any other is stored as
        // finished text, so the flag stays unset.
        if (const std::optional<QString> key = accWasteTypeKey(type)) {
            out.extra = *key;
            out.extraIsKey = true;
        } else {
            out.extra = accHistoryWasteTypeLabel(type);
        }
        out.amountText = countOf(row, {"line_count", "lines_count"});
        out.warehouseId = historyIdOf(row, "warehouse_id", "warehouse");
        break;
    }
    case AccHistoryKind::purchaseReturns: {
        out.date = accHistoryPurchaseReturnDate(row);
        // Built on the purchase's own number: invoice "A15" gives "RET-A15", and a purchase
        // without a number but with id 42 gives "RET-42".
        out.reference = QStringLiteral("RET-") + referenceOf(row, {"invoice_no"});
        out.party = nameAt(row, "supplier");
        out.extra = nameAt(row, "warehouse");
        // The minus is put in front as text. The returned total is never below zero, so a second
        // sign cannot appear.
        out.amountText = QStringLiteral("- ")
                         + accHistoryFormatMoney(AccJson(accHistoryPurchaseReturnedTotal(row)), currencyOf(row));
        out.supplierId = historyIdOf(row, "supplier_id", "supplier");
        out.warehouseId = historyIdOf(row, "warehouse_id", "warehouse");
        break;
    }
    }
    return out;
}

QList<AccHistoryRow> accHistoryRows(AccHistoryKind kind, const QList<AccJsonObject> &rows)
{
    QList<AccHistoryRow> out;
    for (const AccJsonObject &row : rows) {
        // Filters on the raw document before mapping it, so skipped documents cost no formatting.
        // The rows kept stay in the order received.
        if (accHistoryListed(kind, row))
            out.append(accHistoryRow(kind, row));
    }
    return out;
}
