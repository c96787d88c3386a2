/*
 * Holds catalogue records as plain values: stock items, warehouses and units of measure. Each
 * constructor moves the remaining JSON keys into the EntityWithExtra base and the typed values
 * into private fields, which are then read through const accessors. Nothing is checked or
 * defaulted here, so whoever builds an entity decides what a missing key becomes. There are no
 * setters; a changed record is a newly built one.
 */
#pragma once

#include "domain/entities/acc_entity_with_extra.h"
#include "domain/value_objects/acc_localized_names.h"

#include <QString>
#include <QtGlobal>

#include <optional>
#include <utility>

// One stock item. Its other keys ("barcode", "min_stock", "unit" ...) stay in
// extra(), and so does the plain "name" as the service sent it.
class ItemEntity : public EntityWithExtra
{
public:
    // `extra` goes to the base, which is initialised before the fields.
    ItemEntity(std::optional<qint64> id, std::optional<QString> sku, LocalizedNames names,
               std::optional<qint64> unitId, bool isActive, AccJsonObject extra)
        : EntityWithExtra(std::move(extra))
        , m_id(id)
        , m_sku(std::move(sku))
        , m_names(std::move(names))
        , m_unitId(unitId)
        , m_isActive(isActive)
    {
    }

    // No value means the record has no id, which is distinct from an id of 0. The accessors that
    // return references are valid only while the entity lives, so do not keep one taken from a
    // temporary.
    const std::optional<qint64> &id() const { return m_id; }
    const std::optional<QString> &sku() const { return m_sku; }
    const LocalizedNames &names() const { return m_names; }
    // Refers to the unit by id only; finding the matching UnitEntity is up to the caller.
    const std::optional<qint64> &unitId() const { return m_unitId; }
    bool isActive() const { return m_isActive; }

private:
    std::optional<qint64> m_id;
    std::optional<QString> m_sku;
    LocalizedNames m_names;
    std::optional<qint64> m_unitId;
    // A plain bool cannot say "unknown", and it has no initialiser here, so a constructor must set
    // it.
    bool m_isActive;
};

// One warehouse.
class WarehouseEntity : public EntityWithExtra
{
public:
    // The two flags stand side by side and are both bool, so swapping them at a call still
    // compiles.
    WarehouseEntity(std::optional<qint64> id, QString code, LocalizedNames names, bool isActive,
                    bool isDefault, AccJsonObject extra)
        : EntityWithExtra(std::move(extra))
        , m_id(id)
        , m_code(std::move(code))
        , m_names(std::move(names))
        , m_isActive(isActive)
        , m_isDefault(isDefault)
    {
    }

    const std::optional<qint64> &id() const { return m_id; }
    // Empty when the service gives none.
    const QString &code() const { return m_code; }
    const LocalizedNames &names() const { return m_names; }
    bool isActive() const { return m_isActive; }
    // Read from this record alone; nothing here ensures that just one warehouse in a list is the
    // default.
    bool isDefault() const { return m_isDefault; }

private:
    std::optional<qint64> m_id;
    QString m_code;
    LocalizedNames m_names;
    bool m_isActive;
    bool m_isDefault;
};

// One unit of measure.
class UnitEntity : public EntityWithExtra
{
public:
    // Takes the code as a plain QString, so a missing code has to be turned into an empty text
    // before the call.
    UnitEntity(std::optional<qint64> id, QString code, LocalizedNames names, bool isActive,
               AccJsonObject extra)
        : EntityWithExtra(std::move(extra))
        , m_id(id)
        , m_code(std::move(code))
        , m_names(std::move(names))
        , m_isActive(isActive)
    {
    }

    const std::optional<qint64> &id() const { return m_id; }
    // Empty when the service gives none.
    const QString &code() const { return m_code; }
    const LocalizedNames &names() const { return m_names; }
    bool isActive() const { return m_isActive; }

private:
    std::optional<qint64> m_id;
    QString m_code;
    LocalizedNames m_names;
    bool m_isActive;
};
