#pragma once

#include "models/acc_json_model.h"
#include "models/acc_json_record.h"
#include "models/acc_pagination_meta.h"
#include "models/acc_tagged_record.h"

#include <QList>
#include <QString>

#include <optional>

// One purchase invoice. The pages read its other keys ("invoice_no",
// "invoice_date", "supplier", "warehouse", "currency_code", "reversal_draft"
// ...) from json(); a "status" of "draft" marks an invoice that may still be
// edited and deleted.
class AccPurchase final : public AccJsonModel
{
public:
    using AccJsonModel::AccJsonModel;
    static AccPurchase fromJson(const AccJson &value) { return AccPurchase(value); }

    std::optional<qint64> id() const;
    std::optional<QString> status() const;
    std::optional<QString> date() const;
    std::optional<qint64> supplierId() const;
    std::optional<double> total() const;
};

// The answer of a purchase list: its rows and, for paged lists, the paging block.
struct AccPurchasesListResult
{
    QList<AccPurchase> purchases;  // from "purchases"
    std::optional<AccPaginationMeta> meta; // "meta"; none when absent or not an object

    static AccPurchasesListResult fromJson(AccJsonObject answer);
};

// The answer of reading or saving a purchase.
struct AccPurchaseResponse
{
    AccPurchase purchase; // the object under "purchase"; empty when absent
    AccJsonRecord raw;    // the whole answer

    static AccPurchaseResponse fromJson(const AccJsonObject &answer);
    AccJsonObject toJson() const { return raw.toJson(); }
};

// The answer of posting a purchase return.
struct AccPurchaseReverseResult
{
    AccPurchase purchase;            // the object under "purchase"; empty when absent
    std::optional<QString> message;  // the service's "message"

    static AccPurchaseReverseResult fromJson(const AccJsonObject &answer);
};

// An item's purchase figures as the service computes them. The callers read
// its numbers from json(): "last_purchase_qty", "last_purchase_price",
// "first_purchase_price", "avg_purchase_price", "avg_purchase_price_month",
// "avg_cost", "available_qty", "unit_valuation".
using AccPurchaseItemStats = AccTaggedRecord<struct AccPurchaseItemStatsTag>;

// The answer of the item statistics request.
struct AccPurchaseItemStatsResult
{
    AccPurchaseItemStats stats; // the object under "stats"; empty when absent
    AccJsonRecord raw;          // the whole answer

    static AccPurchaseItemStatsResult fromJson(const AccJsonObject &answer);
    AccJsonObject toJson() const { return raw.toJson(); }
};
