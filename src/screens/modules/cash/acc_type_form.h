#pragma once

#include "core/acc_json.h"

#include <QList>
#include <QString>

#include <optional>

class AccApiException;
class AccTypesSide;

// What the type and category dialogs hold, whether Save may run, and the
// body they send; the duplicate code test, the lookup of a type's category
// and the text of a refused save. Nothing here holds a widget.
//
//   AccTypeForm form = AccTypeForm::of(existing, categories, true);
//   form.code = m_code->text();
//   saveButton->setEnabled(form.canSave(accTypeCodeTaken(types, form.code, id), true));
//   co_await side.createType(repositories, form.typeBody(existing));
struct AccTypeForm
{
    QString code;
    QString nameEn;
    QString nameAr;
    QString nameKu;
    bool active = true;
    // The chosen category option (types only).
    std::optional<AccJsonObject> category;

    // The fields of `existing` ("code" as the text of whatever it holds,
    // "name", "name_ar", "name_ku", each empty when missing; "is_active",
    // true when missing or unreadable), or an empty, active form. For a type
    // (`type` true) the chosen category is the option of `categories` whose
    // "id" is the type's "category_id"; a new type starts with the first
    // option. An edited type whose category is not among `categories` has
    // none chosen, so that it is not moved to another one unseen.
    static AccTypeForm of(const std::optional<AccJsonObject> &existing, const QList<AccJsonObject> &categories,
                          bool type);

    // A name in at least one of the three languages (trimmed).
    bool hasName() const;
    // Save may run: a code (trimmed), a name, a code no other loaded row has
    // (`codeTaken`), and for a type a chosen category.
    bool canSave(bool codeTaken, bool type) const;

    // The bodies, keys in this order: "code" (trimmed, in capitals), "name",
    // "name_ar", "name_ku" (trimmed; null when empty), the type's
    // "category_id" (the chosen option's id, 0 when it has none), "is_active",
    // "sort_order" (the edited row's own value exactly as received, a text
    // staying a text; 0 for a new row or one without it).
    AccJsonObject typeBody(const std::optional<AccJsonObject> &existing) const;
    AccJsonObject categoryBody(const std::optional<AccJsonObject> &existing) const;

private:
    AccJsonObject body(const std::optional<AccJsonObject> &existing, bool type) const;
};

// Whether a row of `rows` other than the one of `id` (none: a new row) has
// `code`, both trimmed and in capitals; a blank code never is. Inactive rows
// count. The service stays the judge: it knows rows this list does not.
bool accTypeCodeTaken(const QList<AccJsonObject> &rows, const QString &code, std::optional<qint64> id);

// The first category option whose "id" is `categoryId`; none for none.
std::optional<AccJsonObject> accFindTypeCategory(const QList<AccJsonObject> &categories,
                                                 std::optional<qint64> categoryId);

// The text shown for a save the service refused, `category` true for the
// category form: the side's "codeDuplicateCategory" when the message names
// the category code ("رمز القسم", or "code" in any case from the category
// form), its "codeDuplicateType" when it names the type code ("رمز نوع", or
// "code" from the type form); else the trimmed message.
QString accTypeSaveErrorMessage(const AccTypesSide &side, const AccApiException &error, bool category);
