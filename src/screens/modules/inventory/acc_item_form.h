#pragma once

#include "core/acc_json.h"
#include "models/acc_json_record.h"

#include <QList>
#include <QString>

#include <optional>

class AccApiException;

// What the item dialog holds, the checks of its Save button, the body it
// sends and the reading of a refused save. No widgets: the dialog fills one
// from its fields.
//
//   AccItemForm form = AccItemForm::of(existing);
//   form.sku = m_sku->text();
//   if (const std::optional<QString> problem = form.problem(units))
//       showAccSnackBar(this, *problem);
//   else if (form.minStockReadable())
//       co_await save(form.body());
struct AccItemForm
{
    QString sku;
    QString nameEn;
    QString nameAr;
    QString nameKu;
    std::optional<qint64> unitId;
    QString barcode;
    QString minStock;
    QString notes;
    bool active = true;

    // The fields of `existing` ("sku", "name", "name_ar", "name_ku",
    // "barcode", "notes" as text, empty when missing; "unit_id"; "is_active",
    // on when missing; "min_stock" as an input text without grouping, empty
    // when it is not a number), or an empty, active form for a new item.
    static AccItemForm of(const std::optional<AccJsonRecord> &existing);

    // The row of `units` whose "id" is `id`; none for none or an id not
    // among them.
    static std::optional<AccJsonObject> unitById(const QList<AccJsonObject> &units, std::optional<qint64> id);

    // The text of the first check that fails, in this order: an empty SKU,
    // no name in any of the three languages, no unit among `units`. None when
    // these pass.
    std::optional<QString> problem(const QList<AccJsonObject> &units) const;

    // Whether the minimum stock can be sent: empty, or a number the shared
    // parser reads ("1,500" is 1500; "abc" and "1,5" are not).
    bool minStockReadable() const;

    // The body of a create or an update, always these nine keys in this
    // order: "sku" (trimmed, its case kept), "name", "name_ar", "name_ku"
    // (trimmed; null when empty), "unit_id", "barcode" (trimmed; null when
    // empty), "min_stock" (the number typed; null when empty; the stored
    // number itself while the field still shows what it was filled with),
    // "notes" (trimmed; null when empty), "is_active".
    AccJsonObject body() const;

    // The text shown for a save the service refused: the first entry of
    // "errors"."sku"; else "items.skuDuplicate" when the message speaks of a
    // duplicate ("Duplicate", "duplicate", "1062"); else the message.
    static QString saveErrorMessage(const AccApiException &error);
    // Whether the refusal is about a SKU in use: a 422 whose "errors" has
    // "sku", or a `message` (from saveErrorMessage) that is the
    // "items.skuDuplicate" text, holds "بنفس الرمز" or, in any case,
    // "duplicate". Such a refusal is shown under the SKU field.
    static bool isSkuDuplicate(const AccApiException &error, const QString &message);

private:
    // What the minimum stock field was filled with, and the number behind it.
    QString m_filledMinStock;
    std::optional<double> m_storedMinStock;
};

// A minimum stock as the items list shows it: "#,##0.##" with English digits
// ("2,000", "0.13"); a value that is not a number gives "—", or "" when
// `dashIfNull` is false.
QString accFormatMinStock(const AccJson *value, bool dashIfNull = true);
