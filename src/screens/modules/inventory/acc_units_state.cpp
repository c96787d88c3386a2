/*
 * Decides, without a widget or a request, what the list pages show and refuse: search hits,
 * duplicate codes, the text of a failed save and whether a row may go. The search and the
 * duplicate test run over the rows last given to setUnits(), so their answers are as fresh as that
 * load. The kind adds the department to the search and picks the label family.
 */
#include "screens/modules/inventory/acc_units_state.h"

#include "core/acc_api_exception.h"
#include "core/acc_json_coercion.h"
#include "core/acc_search_fold.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_localized_name.h"

namespace {

// The text of `key` in `row` in its search form; "" when it has none.
QString lowered(const AccJsonObject &row, const char *key)
{
    return accSearchFold(asString(row, key).value_or(QString()));
}

QString unitNormalizedCode(const QString &code)
{
    return code.trimmed().toUpper();
}

} // namespace

QList<AccJsonRecord> AccUnitsState::filtered(const QString &search, AccLocale locale) const
{
    if (search.trimmed().isEmpty())
        return m_units;
    QList<AccJsonRecord> found;
    for (const AccJsonRecord &row : m_units) {
        if (matches(row.json(), search, locale))
            found.append(row);
    }
    return found;
}

bool AccUnitsState::matches(const AccJsonObject &row, const QString &search, AccLocale locale) const
{
    // Search and stored text both go through accSearchFold(), so the two are compared in the same
    // form.
    const QString q = accSearchFold(search.trimmed());
    if (q.isEmpty())
        return true;
    if (lowered(row, "code").contains(q))
        return true;
    if (m_kind->hasDepartment() && lowered(row, "department").contains(q))
        return true;
    if (accSearchFold(AccLocalizedName::resolve(row, locale)).contains(q))
        return true;
    // The stored names are tried too, so a row is found by its "name_ar" while the page shows
    // another language.
    for (const char *key : {"name", "name_ar", "name_ku"}) {
        if (lowered(row, key).contains(q))
            return true;
    }
    return false;
}

bool AccUnitsState::isCodeDuplicate(const QString &code, std::optional<qint64> id) const
{
    const QString wanted = unitNormalizedCode(code);
    if (wanted.isEmpty())
        return false;
    for (const AccJsonRecord &row : m_units) {
        if (unitNormalizedCode(asString(row.json(), "code").value_or(QString())) != wanted)
            continue;
        // While row 7 is edited, row 7 itself is passed over and row 9 with the same code is a
        // duplicate. A row without an id differs from 7 and counts as well.
        if (!id || asInt(row.json(), "id") != id)
            return true;
    }
    return false;
}

QString AccUnitsState::saveErrorMessage(const AccApiException &error) const
{
    // A blank first entry would show nothing: the message says more.
    if (const std::optional<QString> first = error.fieldError("code"))
        return *first;
    const QString message = error.message();
    // The test minds letter case, hence the two spellings.
    for (const QString &sign : {QStringLiteral("Duplicate"), QStringLiteral("duplicate"), QStringLiteral("1062"),
                                QStringLiteral("مستخدم مسبقاً")}) {
        if (message.contains(sign))
            return m_kind->label(u"codeDuplicate");
    }
    return message;
}

bool AccUnitsState::canDelete(const AccJsonObject &row)
{
    const AccJson *flag = accJsonFind(row, "can_delete");
    return flag && flag->is_boolean() && flag->get<bool>();
}

QString AccUnitsState::deleteBlockedText(const AccJsonObject &row) const
{
    return accDeleteBlockedText(row, m_kind->area() + QStringLiteral(".deleteBlocked"));
}

QString accDeleteBlockedText(const AccJsonObject &row, const QString &fallbackKey)
{
    // A reason made of blanks is trimmed to nothing and gives way to the label.
    const QString reason = asString(row, "delete_block_reason").value_or(QString()).trimmed();
    return reason.isEmpty() ? accT(fallbackKey) : reason;
}
