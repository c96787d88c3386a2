/*
 * Holds purchase invoices and expenses as a few typed fields plus the rest of their service row.
 * The typed fields are optional, so an absent value stays distinct from zero or empty text. The
 * mappers build an entity in one constructor call and later write its typed fields, then extra(),
 * back into a record. There are no setters: a changed field means building a new entity.
 */
#pragma once

#include "domain/entities/acc_entity_with_extra.h"

#include <QString>
#include <QtGlobal>

#include <optional>
#include <utility>

// One purchase invoice. Its other keys ("invoice_no", "supplier", "lines",
// "reversal_draft" ...) stay in extra().
class PurchaseEntity : public EntityWithExtra
{
public:
    // id and supplierId share one type, as do status and date, so arguments passed in the wrong
    // order still compile.
    PurchaseEntity(std::optional<qint64> id, std::optional<QString> status,
                   std::optional<QString> date, std::optional<qint64> supplierId,
                   std::optional<double> total, AccJsonObject extra)
        : EntityWithExtra(std::move(extra))
        , m_id(id)
        , m_status(std::move(status))
        , m_date(std::move(date))
        , m_supplierId(supplierId)
        , m_total(total)
    {
    }

    const std::optional<qint64> &id() const { return m_id; }
    const std::optional<QString> &status() const { return m_status; }
    const std::optional<QString> &date() const { return m_date; }
    const std::optional<qint64> &supplierId() const { return m_supplierId; }
    // No value is not the same as 0: toDto writes a total of 0 but leaves the key out when the
    // total is unset.
    const std::optional<double> &total() const { return m_total; }

private:
    std::optional<qint64> m_id;
    std::optional<QString> m_status;
    std::optional<QString> m_date;
    std::optional<qint64> m_supplierId;
    std::optional<double> m_total;
};

// One expense (payment voucher).
class ExpenseEntity : public EntityWithExtra
{
public:
    // extra must not repeat a typed key such as "amount": toDto writes extra last, so that entry
    // would replace the typed value.
    ExpenseEntity(std::optional<qint64> id, std::optional<QString> status,
                  std::optional<QString> date, std::optional<double> amount,
                  std::optional<qint64> expenseTypeId, AccJsonObject extra)
        : EntityWithExtra(std::move(extra))
        , m_id(id)
        , m_status(std::move(status))
        , m_date(std::move(date))
        , m_amount(amount)
        , m_expenseTypeId(expenseTypeId)
    {
    }

    const std::optional<qint64> &id() const { return m_id; }
    const std::optional<QString> &status() const { return m_status; }
    const std::optional<QString> &date() const { return m_date; }
    const std::optional<double> &amount() const { return m_amount; }
    const std::optional<qint64> &expenseTypeId() const { return m_expenseTypeId; }

private:
    std::optional<qint64> m_id;
    std::optional<QString> m_status;
    std::optional<QString> m_date;
    std::optional<double> m_amount;
    std::optional<qint64> m_expenseTypeId;
};

// Tells the caller that a batch of documents was posted; it carries nothing.
class PostBatchEntity
{
};
