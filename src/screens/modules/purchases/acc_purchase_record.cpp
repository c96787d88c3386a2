/*
 * Turns a stored purchase's JSON into the values the purchase form starts with, and builds the
 * text of a line's unit. The reading converts amounts to IQD with the record's own code and rate;
 * in return view the discount and the quantities come from what was returned. A line's unit is
 * sought in its own item first, then in the loaded items through the search by id, and both finds
 * go through the same text builder. Names follow the language current at the call.
 */
#include "screens/modules/purchases/acc_purchase_record.h"

#include "core/acc_json_coercion.h"
#include "domain/value_objects/acc_currency_math.h"
#include "l10n/acc_locale_controller.h"
#include "l10n/acc_localized_name.h"
#include "screens/modules/purchases/acc_purchase_form_print.h"
#include "utils/acc_dates.h"
#include "utils/acc_json_display.h"
#include "utils/acc_number_format.h"
#include "utils/acc_return_discount.h"

#include <algorithm>

namespace {

// A value of the service as a number: a number as itself, a text read as a
// plain number, `fallback` for none or anything that does not read.
double parseDouble(const AccJson *value, double fallback = 0)
{
    return value ? asDouble(*value).value_or(fallback) : fallback;
}

// The value of `key`, none when absent or null.
const AccJson *presentValue(const AccJsonObject &object, const char *key)
{
    const AccJson *value = accJsonFind(object, key);
    return value && !value->is_null() ? value : nullptr;
}

qint64 purchaseIdOf(const AccJson *value)
{
    return value ? asInt(*value).value_or(0) : 0;
}

} // namespace

AccStoredPurchase AccStoredPurchase::read(const AccJsonObject &record, bool returnView,
                                          const QList<AccJsonObject> &items)
{
    AccStoredPurchase stored;
    const std::optional<QString> code = asString(record, "currency_code");
    const QString storedCode = code ? code->trimmed() : QStringLiteral("IQD");
    // A rate that is missing or does not read counts as 1, not as parseDouble's usual 0.
    const double storedRate = parseDouble(accJsonFind(record, "exchange_rate"), 1);

    const AccJsonObject *draft = returnView ? asMap(record, "reversal_draft") : nullptr;
    // Text that is not blank means the key is there, which the dereference in the next line relies
    // on.
    if (draft && !accJsonTrimmed(*draft, "reversal_date").isEmpty())
        stored.returnDate = formatApiDateOnly(*accJsonFind(*draft, "reversal_date"), todayIso());

    double discount = parseDouble(accJsonFind(record, "discount"));
    if (returnView) {
        // The cost of what was returned: 2 returned at 10 and 1 at 30 give 2 × 10 + 1 × 30 = 50. A
        // negative quantity counts as 0.
        double returned = 0;
        for (const AccJsonObject &line : mapList(record, "lines"))
            returned += std::max(0.0, parseDouble(accJsonFind(line, "reversed_qty")))
                        * parseDouble(accJsonFind(line, "unit_cost"));
        discount = accReturnDiscountShare(discount, returned, parseDouble(accJsonFind(record, "subtotal")));
    }
    // Converted last, because the share above is worked out from amounts in the purchase's
    // currency.
    stored.discountIqd = CurrencyMath::displayToIqd(storedCode, discount, storedRate);

    const AccLocale locale = accLanguage();
    for (const AccJsonObject &line : mapList(record, "lines")) {
        const AccJsonObject *itemMap = asMap(line, "item");
        const AccJsonObject item = itemMap ? *itemMap : AccJsonObject();
        // A null "item_id" counts as absent, so the id of the nested item is used instead.
        const AccJson *itemIdValue = presentValue(line, "item_id");
        const qint64 itemId = purchaseIdOf(itemIdValue ? itemIdValue : accJsonFind(item, "id"));
        const double unitCost = parseDouble(accJsonFind(line, "unit_cost"));
        const AccJson *returned = returnView ? presentValue(line, "reversed_qty") : nullptr;
        const double qty = parseDouble(returned ? returned : accJsonFind(line, "qty"));
        if (returnView && qty <= accReturnedQtyFloor)
            continue;
        stored.lines.append(AccPurchaseLineDraft(itemId, asString(item, "sku").value_or(QString()),
                                                 AccLocalizedName::resolve(item, locale), qty,
                                                 CurrencyMath::displayToIqd(storedCode, unitCost, storedRate),
                                                 accPurchaseLineUnit(item, itemId, items)));
    }
    return stored;
}

QString accPurchaseUnitText(const AccJsonObject &unit, AccLocale locale)
{
    const QString code = accJsonTrimmed(unit, "code");
    const QString name = AccLocalizedName::resolve(unit, locale);
    if (code.isEmpty())
        return name;
    // A name of "—" means none here; without this test the text would read "KG — —".
    if (name.isEmpty() || name == accDash)
        return code;
    return code + QStringLiteral(" — ") + name;
}

QString accPurchaseLineUnit(const AccJsonObject &item, qint64 itemId, const QList<AccJsonObject> &items)
{
    const AccLocale locale = accLanguage();
    if (const AccJsonObject *unit = asMap(item, "unit"))
        return accPurchaseUnitText(*unit, locale);
    // Reached only when the line's item has no "unit" object of its own; an own unit wins even if
    // the loaded item's differs.
    if (const AccJsonObject *loaded = accPurchaseRecordById(items, itemId)) {
        if (const AccJsonObject *unit = asMap(*loaded, "unit"))
            return accPurchaseUnitText(*unit, locale);
    }
    return accDash;
}

const AccJsonObject *accPurchaseRecordById(const QList<AccJsonObject> &records, qint64 id)
{
    // The result points into `records`, so it holds only while that list lives unchanged.
    for (const AccJsonObject &record : records) {
        if (purchaseIdOf(accJsonFind(record, "id")) == id)
            return &record;
    }
    return nullptr;
}
