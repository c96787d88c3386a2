/*
 * Turns a row into editable form values and those values back into the body of a save, with the
 * checks that run in between. of() fills the form, the owner overwrites its fields as the user
 * types, canSave() judges them, and typeBody() or categoryBody() builds the request through the
 * shared body(). The duplicate test and the body normalize the code in the same way, so what is
 * compared is what is sent.
 */
#include "screens/modules/cash/acc_type_form.h"

#include "core/acc_api_exception.h"
#include "core/acc_json_coercion.h"
#include "screens/modules/cash/acc_types_side.h"

namespace {

// A trimmed text, or null when nothing is left.
AccJson textOrNull(const QString &text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? AccJson() : AccJson(trimmed.toStdString());
}

// Used on both sides of the duplicate test and for the body: " rent " becomes "RENT" in each.
QString normalizedCode(const QString &code)
{
    return code.trimmed().toUpper();
}

} // namespace

AccTypeForm AccTypeForm::of(const std::optional<AccJsonObject> &existing, const QList<AccJsonObject> &categories,
                            bool type)
{
    AccTypeForm form;
    if (!existing) {
        if (type && !categories.isEmpty())
            form.category.emplace(categories.first());
        return form;
    }
    form.code = asText(*existing, "code");
    form.nameEn = asText(*existing, "name");
    form.nameAr = asText(*existing, "name_ar");
    form.nameKu = asText(*existing, "name_ku");
    form.active = asBool(*existing, "is_active", true);
    if (type) {
        if (std::optional<AccJsonObject> category = accFindTypeCategory(categories, asInt(*existing, "category_id")))
            form.category.emplace(std::move(*category));
    }
    return form;
}

bool AccTypeForm::hasName() const
{
    return !nameEn.trimmed().isEmpty() || !nameAr.trimmed().isEmpty() || !nameKu.trimmed().isEmpty();
}

bool AccTypeForm::canSave(bool codeTaken, bool type) const
{
    return !code.trimmed().isEmpty() && hasName() && !codeTaken && (!type || category.has_value());
}

AccJsonObject AccTypeForm::typeBody(const std::optional<AccJsonObject> &existing) const
{
    return body(existing, true);
}

AccJsonObject AccTypeForm::categoryBody(const std::optional<AccJsonObject> &existing) const
{
    return body(existing, false);
}

AccJsonObject AccTypeForm::body(const std::optional<AccJsonObject> &existing, bool type) const
{
    AccJsonObject body;
    body["code"] = normalizedCode(code).toStdString();
    body["name"] = textOrNull(nameEn);
    body["name_ar"] = textOrNull(nameAr);
    body["name_ku"] = textOrNull(nameKu);
    if (type)
        body["category_id"] = category ? asInt(*category, "id").value_or(0) : 0;
    body["is_active"] = active;
    // The form has no field for the order, so an edit returns the row's own value; a fixed 0 would
    // overwrite a stored 5.
    const AccJson *sortOrder = existing ? accJsonFind(*existing, "sort_order") : nullptr;
    body["sort_order"] = sortOrder ? *sortOrder : AccJson(0);
    return body;
}

bool accTypeCodeTaken(const QList<AccJsonObject> &rows, const QString &code, std::optional<qint64> id)
{
    const QString wanted = normalizedCode(code);
    if (wanted.isEmpty())
        return false;
    for (const AccJsonObject &row : rows) {
        // The edited row is skipped, or it would count as its own duplicate: with id 7, row 7
        // holding "RENT" is passed over, while row 9 holding "rent" gives true. A row without an
        // id is still compared.
        if (id && asInt(row, "id") == id)
            continue;
        if (normalizedCode(asText(row, "code")) == wanted)
            return true;
    }
    return false;
}

std::optional<AccJsonObject> accFindTypeCategory(const QList<AccJsonObject> &categories,
                                                 std::optional<qint64> categoryId)
{
    if (!categoryId)
        return std::nullopt;
    for (const AccJsonObject &category : categories) {
        if (asInt(category, "id") == categoryId)
            return category;
    }
    return std::nullopt;
}

QString accTypeSaveErrorMessage(const AccTypesSide &side, const AccApiException &error, bool category)
{
    const QString message = error.message().trimmed();
    const bool namesCode = message.toLower().contains(QLatin1String("code"));
    // The category test comes first, so a message holding both Arabic phrases gives the category
    // text from either form.
    if (message.contains(QStringLiteral("رمز القسم")) || (category && namesCode))
        return side.label(u"codeDuplicateCategory");
    if (message.contains(QStringLiteral("رمز نوع")) || (!category && namesCode))
        return side.label(u"codeDuplicateType");
    return message;
}
