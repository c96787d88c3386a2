#pragma once

#include "l10n/acc_locale.h"
#include "models/acc_json_record.h"
#include "screens/modules/inventory/acc_units_kind.h"

#include <QList>
#include <QString>

#include <optional>

class AccApiException;

// The rules of the units page, and of the warehouses page by its kind, that
// need no widget: the rows of the last successful load, the search over them,
// the duplicate code test, the text of a refused save and the delete guard.
// The page owns one and draws what it gives.
//
//   AccUnitsState state(AccUnitsKind::units());
//   state.setUnits(co_await state.kind().load(repositories));
//   table->setRows(state.filtered(m_search->text(), accLanguage()));
class AccUnitsState
{
public:
    explicit AccUnitsState(const AccUnitsKind &kind) : m_kind(&kind) {}

    const AccUnitsKind &kind() const { return *m_kind; }

    // The rows of the last successful load, in the order the service sent
    // them (warehouses for the warehouses page).
    const QList<AccJsonRecord> &units() const { return m_units; }
    void setUnits(QList<AccJsonRecord> units) { m_units = std::move(units); }

    // The rows that `search` finds, in their order: all of them for a blank
    // search; else those where the search, trimmed, is contained in the code,
    // the department (warehouses), the name in `locale`, "name", "name_ar" or
    // "name_ku", letter case aside. Nothing is asked of the service.
    QList<AccJsonRecord> filtered(const QString &search, AccLocale locale) const;
    bool matches(const AccJsonObject &row, const QString &search, AccLocale locale) const;

    // Whether another loaded row (all of them, whatever the search shows)
    // has `code`, trimmed and in capitals; a blank code never is. A new row
    // (no id) collides with any row of that code, an edited one never with
    // itself. The service stays the judge: it knows rows this list does not.
    bool isCodeDuplicate(const QString &code, std::optional<qint64> id) const;

    // The text shown for a save the service refused: the first entry of
    // "errors"."code" when the answer lists one; else the "…codeDuplicate"
    // label when the message speaks of a duplicate ("Duplicate", "duplicate",
    // "1062", "مستخدم مسبقاً"); else the message.
    QString saveErrorMessage(const AccApiException &error) const;

    // A row may be deleted only when its "can_delete" is the JSON value true
    // (false, 1, "1" and a missing key all refuse).
    static bool canDelete(const AccJsonObject &row);
    // Why a row cannot be deleted: its trimmed "delete_block_reason", else
    // the "…deleteBlocked" label.
    QString deleteBlockedText(const AccJsonObject &row) const;

private:
    const AccUnitsKind *m_kind;
    QList<AccJsonRecord> m_units;
};

// Why a row cannot be deleted: its trimmed "delete_block_reason", else the
// label `fallbackKey`.
QString accDeleteBlockedText(const AccJsonObject &row, const QString &fallbackKey);
