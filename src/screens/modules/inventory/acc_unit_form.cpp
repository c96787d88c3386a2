/*
 * Carries a unit's or warehouse's fields between its stored JSON record and the edit dialog. `of`
 * fills the form from a record, `problem` checks what was typed, and `body` builds the JSON to
 * send. Trimming happens in the last two, so the form itself keeps the text as typed.
 */
#include "screens/modules/inventory/acc_unit_form.h"

#include "core/acc_json_coercion.h"
#include "screens/modules/inventory/acc_units_kind.h"

namespace {

// A trimmed text, or null when nothing is left.
AccJson unitTextOrNull(const QString &text)
{
    // " kg " becomes "kg", while blanks alone become null, so clearing a field sends null and not
    // an empty text.
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? AccJson() : AccJson(trimmed.toStdString());
}

} // namespace

AccUnitForm AccUnitForm::of(const std::optional<AccJsonRecord> &existing)
{
    AccUnitForm form;
    if (!existing)
        return form;
    const AccJsonObject &row = existing->json();
    form.code = asText(row, "code");
    form.nameEn = asText(row, "name");
    form.nameAr = asText(row, "name_ar");
    form.nameKu = asText(row, "name_ku");
    form.department = asText(row, "department");
    form.active = asBool(row, "is_active", true);
    return form;
}

std::optional<QString> AccUnitForm::problem(const AccUnitsKind &kind, const IsCodeDuplicate &isCodeDuplicate,
                                            std::optional<qint64> id) const
{
    const QString trimmedCode = code.trimmed();
    if (trimmedCode.isEmpty())
        return kind.label(u"codeRequired");
    if (nameEn.trimmed().isEmpty() && nameAr.trimmed().isEmpty() && nameKu.trimmed().isEmpty())
        return kind.label(u"nameRequired");
    // " box " is tested as "BOX", the same form that body() sends. An empty callback skips this
    // check.
    if (isCodeDuplicate && isCodeDuplicate(trimmedCode.toUpper(), id))
        return kind.label(u"codeDuplicate");
    return std::nullopt;
}

AccJsonObject AccUnitForm::body(const AccUnitsKind &kind, const std::optional<AccJsonRecord> &existing) const
{
    AccJsonObject body;
    body["code"] = code.trimmed().toUpper().toStdString();
    body["name"] = unitTextOrNull(nameEn);
    body["name_ar"] = unitTextOrNull(nameAr);
    body["name_ku"] = unitTextOrNull(nameKu);
    // For a kind without departments the key is left out altogether, not sent as null.
    if (kind.hasDepartment())
        body["department"] = unitTextOrNull(department);
    // The value is copied as JSON without parsing, so its type survives the round trip. The form
    // has no field for it.
    const AccJson *sortOrder = existing ? accJsonFind(existing->json(), "sort_order") : nullptr;
    body["sort_order"] = sortOrder ? *sortOrder : AccJson(0);
    body["is_active"] = active;
    return body;
}
