#pragma once

#include "core/acc_json.h"
#include "models/acc_json_record.h"

#include <QString>

#include <functional>
#include <optional>

class AccUnitsKind;

// What the unit (or warehouse) dialog holds, the checks of its Save button
// and the body it sends.
//
//   AccUnitForm form = AccUnitForm::of(existing);
//   form.code = m_code->text();
//   if (const std::optional<QString> problem = form.problem(kind, isCodeDuplicate, existingId))
//       showAccSnackBar(this, *problem);
//   else
//       co_await save(form.body(kind, existing));
struct AccUnitForm
{
    using IsCodeDuplicate = std::function<bool(const QString &code, std::optional<qint64> id)>;

    QString code;
    QString nameEn;
    QString nameAr;
    QString nameKu;
    QString department; // warehouses only
    bool active = true;

    // The fields of the edited row ("code", "name", "name_ar", "name_ku",
    // "department" as text, each empty when missing; "is_active", true when
    // missing), or an empty, active form for a new row.
    static AccUnitForm of(const std::optional<AccJsonRecord> &existing);

    // The text of the first check that fails, in this order: an empty code,
    // no name in any of the three languages, a code another loaded row has
    // (asked of `isCodeDuplicate` with the trimmed code in capitals and `id`,
    // none for a new row). None when the form may be saved; the department
    // is never required.
    std::optional<QString> problem(const AccUnitsKind &kind, const IsCodeDuplicate &isCodeDuplicate,
                                   std::optional<qint64> id) const;

    // The body of a create or an update, keys in this order: "code" (trimmed,
    // in capitals), "name", "name_ar", "name_ku" (trimmed; null when empty),
    // "department" (warehouses only, by the same rule), "sort_order" (the
    // edited row's own value exactly as received; 0 when it has none and for
    // a new row), "is_active".
    AccJsonObject body(const AccUnitsKind &kind, const std::optional<AccJsonRecord> &existing) const;
};
