/*
 * Carries an item from its stored JSON into editable fields and back into the body of a save
 * request. of() fills the fields, problem() and minStockReadable() check them, and body() builds
 * the request without checking, so callers have to run both checks first. The minimum stock is
 * remembered as a number and as the text shown, which lets an untouched field go back unchanged.
 * After a failed save, two functions choose the message and recognise a duplicate SKU.
 */
#include "screens/modules/inventory/acc_item_form.h"

#include "core/acc_api_exception.h"
#include "core/acc_json_coercion.h"
#include "l10n/acc_l10n.h"
#include "utils/acc_number_format.h"
#include "utils/acc_typed_number.h"

#include <cmath>

namespace {

QString itemTextOf(const AccJsonObject &row, const char *key)
{
    return asString(row, key).value_or(QString());
}

// A trimmed text, or null when nothing is left.
AccJson itemTextOrNull(const QString &text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? AccJson() : AccJson(trimmed.toStdString());
}

// A number as JSON: a whole number as an integer (1500, not 1500.0).
AccJson numberJson(double value)
{
    // Below 9.0e15, just under 2^53, a double holds whole numbers exactly and the cast fits
    // qint64. 1500.0 becomes 1500, 2.5 stays a double, and NaN fails the test and skips the cast.
    if (std::abs(value) < 9.0e15 && value == std::trunc(value))
        return AccJson(qint64(value));
    return AccJson(value);
}

} // namespace

AccItemForm AccItemForm::of(const std::optional<AccJsonRecord> &existing)
{
    AccItemForm form;
    if (!existing)
        return form;
    const AccJsonObject &row = existing->json();
    form.sku = itemTextOf(row, "sku");
    form.nameEn = itemTextOf(row, "name");
    form.nameAr = itemTextOf(row, "name_ar");
    form.nameKu = itemTextOf(row, "name_ku");
    form.unitId = asInt(row, "unit_id");
    form.barcode = itemTextOf(row, "barcode");
    form.notes = itemTextOf(row, "notes");
    form.active = asBool(row, "is_active", true);
    form.m_storedMinStock = asDouble(row, "min_stock");
    // Infinity and NaN have no JSON number form, so they count as no minimum.
    if (form.m_storedMinStock && !std::isfinite(*form.m_storedMinStock))
        form.m_storedMinStock.reset();
    // The exact text put in the field is kept, so body() can tell an untouched field from an
    // edited one.
    form.m_filledMinStock = form.m_storedMinStock ? accNumberInputText(*form.m_storedMinStock) : QString();
    form.minStock = form.m_filledMinStock;
    return form;
}

std::optional<AccJsonObject> AccItemForm::unitById(const QList<AccJsonObject> &units, std::optional<qint64> id)
{
    if (!id)
        return std::nullopt;
    for (const AccJsonObject &unit : units) {
        // The id is known to be set here, so a unit without an id cannot match.
        if (asInt(unit, "id") == id)
            return unit;
    }
    return std::nullopt;
}

std::optional<QString> AccItemForm::problem(const QList<AccJsonObject> &units) const
{
    if (sku.trimmed().isEmpty())
        return accT(QStringLiteral("items.skuRequired"));
    if (nameEn.trimmed().isEmpty() && nameAr.trimmed().isEmpty() && nameKu.trimmed().isEmpty())
        return accT(QStringLiteral("items.nameRequired"));
    // The unit must be among those given, not merely set: an id outside the list counts as not
    // chosen, and an empty list lets no form pass.
    if (!unitById(units, unitId))
        return accT(QStringLiteral("items.unitRequired"));
    return std::nullopt;
}

bool AccItemForm::minStockReadable() const
{
    // An empty field is readable and means no minimum. problem() leaves this test out, so it has
    // to be asked separately.
    return minStock.trimmed().isEmpty() || accParseTypedNumber(minStock).has_value();
}

AccJsonObject AccItemForm::body() const
{
    AccJsonObject body;
    body["sku"] = sku.trimmed().toStdString();
    body["name"] = itemTextOrNull(nameEn);
    body["name_ar"] = itemTextOrNull(nameAr);
    body["name_ku"] = itemTextOrNull(nameKu);
    body["unit_id"] = unitId ? AccJson(*unitId) : AccJson();
    body["barcode"] = itemTextOrNull(barcode);
    AccJson minimum;
    // An untouched field sends the stored number itself, because reading its text back could lose
    // digits the text does not show. If neither branch applies, the minimum stays null and the key
    // is still sent.
    if (m_storedMinStock && minStock == m_filledMinStock)
        minimum = numberJson(*m_storedMinStock);
    else if (const std::optional<double> typed = accParseTypedNumber(minStock))
        minimum = numberJson(*typed);
    body["min_stock"] = minimum;
    body["notes"] = itemTextOrNull(notes);
    body["is_active"] = active;
    return body;
}

QString AccItemForm::saveErrorMessage(const AccApiException &error)
{
    // The service's own text for the SKU field comes first; the general message is searched only
    // without one. Both spellings are listed because contains is case-sensitive by default.
    if (const std::optional<QString> first = error.fieldError("sku"))
        return *first;
    const QString message = error.message();
    for (const QString &sign : {QStringLiteral("Duplicate"), QStringLiteral("duplicate"), QStringLiteral("1062")}) {
        if (message.contains(sign))
            return accT(QStringLiteral("items.skuDuplicate"));
    }
    return message;
}

bool AccItemForm::isSkuDuplicate(const AccApiException &error, const QString &message)
{
    // A 422 with an "sku" entry is enough, whatever the entry says. Otherwise the message decides,
    // including the translated text saveErrorMessage returns, which matches only in the current
    // language.
    const AccJsonObject *errors = asMap(error.body(), "errors");
    if (error.statusCode() == 422 && errors && accJsonFind(*errors, "sku"))
        return true;
    return message == accT(QStringLiteral("items.skuDuplicate")) || message.contains(QStringLiteral("بنفس الرمز"))
           || message.toLower().contains(QStringLiteral("duplicate"));
}

QString accFormatMinStock(const AccJson *value, bool dashIfNull)
{
    // A null pointer, an unreadable value and a non-finite number are treated alike, with
    // dashIfNull choosing between the dash and an empty text.
    const std::optional<double> number = value ? asDouble(*value) : std::nullopt;
    if (!number || !std::isfinite(*number))
        return dashIfNull ? accDash : QString();
    return accFormatNumber(*number, 2);
}
