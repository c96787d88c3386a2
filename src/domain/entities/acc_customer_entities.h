/*
 * Holds suppliers, payroll rows and expense types and categories as read-only values. The record
 * classes share one shape: typed fields for what the program reads by name, and the other keys
 * handed to the EntityWithExtra base. StaffListEntity differs, wrapping a list of rows together
 * with a snapshot of the answer they came in. Constructors store what they are given without
 * checking it, so missing or odd values must be dealt with before an entity is built.
 */
#pragma once

#include "domain/entities/acc_entity_with_extra.h"
#include "domain/value_objects/acc_json_snapshot.h"
#include "domain/value_objects/acc_localized_names.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <utility>

// One supplier. Its other keys ("code", "address", "pay_on_purchase" ...) stay
// in extra().
class SupplierEntity : public EntityWithExtra
{
public:
    // Id, phone and balance may be absent, while the name may only be empty; a caller tests the
    // first three with has_value() and the name with isEmpty().
    SupplierEntity(std::optional<qint64> id, QString name, std::optional<QString> phone,
                   std::optional<double> balance, bool isActive, AccJsonObject extra)
        : EntityWithExtra(std::move(extra))
        , m_id(id)
        , m_name(std::move(name))
        , m_phone(std::move(phone))
        , m_balance(balance)
        , m_isActive(isActive)
    {
    }

    const std::optional<qint64> &id() const { return m_id; }
    // Empty when the service names none.
    const QString &name() const { return m_name; }
    const std::optional<QString> &phone() const { return m_phone; }
    // No value means that no balance was given. Showing it as 0 would claim that the account is
    // settled, so keep the two cases apart.
    const std::optional<double> &balance() const { return m_balance; }
    bool isActive() const { return m_isActive; }

private:
    std::optional<qint64> m_id;
    QString m_name;
    std::optional<QString> m_phone;
    std::optional<double> m_balance;
    bool m_isActive;
};

// One row of the payroll register.
class StaffMemberEntity : public EntityWithExtra
{
public:
    // Only id, name and status are typed. A further payroll figure is looked up in extra(), or
    // needs a new parameter here and in the code that builds the rows.
    StaffMemberEntity(std::optional<qint64> id, QString name, std::optional<QString> status,
                      AccJsonObject extra)
        : EntityWithExtra(std::move(extra))
        , m_id(id)
        , m_name(std::move(name))
        , m_status(std::move(status))
    {
    }

    const std::optional<qint64> &id() const { return m_id; }
    // Empty when the service names none.
    const QString &name() const { return m_name; }
    // The text as it was given, not mapped to a fixed set, so comparisons must allow for an
    // unfamiliar status.
    const std::optional<QString> &status() const { return m_status; }

private:
    std::optional<qint64> m_id;
    QString m_name;
    std::optional<QString> m_status;
};

// The payroll register of a month: its rows, and the whole answer for the
// keys beside them ("currency_symbol", "currencies" ...).
class StaffListEntity
{
public:
    // Stores the rows and the snapshot independently. Both should come from the same answer,
    // because nothing here compares them.
    StaffListEntity(QList<StaffMemberEntity> staff, JsonSnapshot raw)
        : m_staff(std::move(staff))
        , m_raw(std::move(raw))
    {
    }

    // The reference belongs to the list entity; copy the QList to keep the rows longer, which is
    // cheap because Qt shares its data until one side changes.
    const QList<StaffMemberEntity> &staff() const { return m_staff; }
    const JsonSnapshot &raw() const { return m_raw; }

private:
    QList<StaffMemberEntity> m_staff;
    JsonSnapshot m_raw;
};

// One expense type.
class ExpenseTypeEntity : public EntityWithExtra
{
public:
    // The two ids are adjacent and of the same type: the type's own id comes first, then its
    // category's.
    ExpenseTypeEntity(std::optional<qint64> id, std::optional<qint64> categoryId,
                      LocalizedNames names, bool isActive, AccJsonObject extra)
        : EntityWithExtra(std::move(extra))
        , m_id(id)
        , m_categoryId(categoryId)
        , m_names(std::move(names))
        , m_isActive(isActive)
    {
    }

    const std::optional<qint64> &id() const { return m_id; }
    // Links to an ExpenseCategoryEntity by id. It may be absent, so grouping by category needs a
    // place for types without one.
    const std::optional<qint64> &categoryId() const { return m_categoryId; }
    const LocalizedNames &names() const { return m_names; }
    bool isActive() const { return m_isActive; }

private:
    std::optional<qint64> m_id;
    std::optional<qint64> m_categoryId;
    LocalizedNames m_names;
    bool m_isActive;
};

// One expense category.
class ExpenseCategoryEntity : public EntityWithExtra
{
public:
    // Knows nothing of its types; the link is held on the ExpenseTypeEntity side only.
    ExpenseCategoryEntity(std::optional<qint64> id, LocalizedNames names, bool isActive,
                          AccJsonObject extra)
        : EntityWithExtra(std::move(extra))
        , m_id(id)
        , m_names(std::move(names))
        , m_isActive(isActive)
    {
    }

    const std::optional<qint64> &id() const { return m_id; }
    const LocalizedNames &names() const { return m_names; }
    // Speaks for the category alone; the types under it carry their own flag, and neither is
    // derived from the other here.
    bool isActive() const { return m_isActive; }

private:
    std::optional<qint64> m_id;
    LocalizedNames m_names;
    bool m_isActive;
};
