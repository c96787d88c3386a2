#pragma once

#include "core/acc_json.h"
#include "l10n/acc_locale.h"
#include "models/acc_purchase_line_draft.h"

#include <QList>
#include <QString>

#include <optional>

// A stored purchase (the service's object) as the purchase form opens it,
// its amounts in IQD at the purchase's own code ("IQD" when it has none) and
// rate.
struct AccStoredPurchase
{
    // The discount; in return view the return's share of it, as the returns
    // list and its print give it.
    double discountIqd = 0;
    // Return view: the return draft's date, none when it has none.
    std::optional<QString> returnDate;
    // Its lines, each named in the current language and with its unit
    // (accPurchaseLineUnit against `items`); in return view only the lines
    // with something returned, at their returned quantity.
    QList<AccPurchaseLineDraft> lines;

    static AccStoredPurchase read(const AccJsonObject &record, bool returnView, const QList<AccJsonObject> &items);
};

// "KG — Kilogram": the unit's trimmed "code" and its name in `locale`; the
// code alone when it has no name, the name (or "—") when it has no code.
QString accPurchaseUnitText(const AccJsonObject &unit, AccLocale locale);
// The unit of a stored line: its item's own "unit", else the unit of the
// item of `items` with that id, else "—".
QString accPurchaseLineUnit(const AccJsonObject &item, qint64 itemId, const QList<AccJsonObject> &items);
// The first record whose "id" reads as `id`; null when none does.
const AccJsonObject *accPurchaseRecordById(const QList<AccJsonObject> &records, qint64 id);
