#pragma once

#include "core/acc_json.h"
#include "l10n/acc_locale.h"

#include <QRgb>
#include <QString>

// How a voucher of the journal reads, shared by the vouchers page and its
// detail dialog. Every function takes the voucher's JSON object as the
// service sent it and copes with any key missing or of the wrong kind.
struct AccVoucherDisplay
{
    // The colours of the display types: a supplier return, a receipt, and
    // everything else (payments and any type the journal does not know).
    static constexpr QRgb returnColor = 0xFFB45309;
    static constexpr QRgb receiptColor = 0xFF10B981;
    static constexpr QRgb otherColor = 0xFFDC2626;

    // A supplier return: "party_type" (trimmed, any case) is
    // "supplier_return", or "voucher_no" (trimmed, any case) starts with
    // "REC-PUR-RET-" or "REC-SUP-RET-".
    static bool isPurchaseReturnMemo(const AccJsonObject &voucher);
    // "return" for a supplier return, else "voucher_type" as text ("" when
    // absent).
    static QString displayTypeKey(const AccJsonObject &voucher);
    // The label of a display type: Receipt, Payment or Return; any other
    // type as it is ("" stays "").
    static QString typeLabel(const QString &displayType);
    // The colour of a display type.
    static QRgb typeColor(const QString &displayType);

    // "amount" (a number, or a number as text; 0 otherwise) as "#,##0.##".
    static QString amountText(const AccJsonObject &voucher);
    // "cash_account", else "cashAccount", when it is an object; null
    // otherwise. The pointer lives as long as `voucher`.
    static const AccJsonObject *cashAccount(const AccJsonObject &voucher);
    // The cash account's currency name in `language` (its name, its code
    // otherwise); "—" without one.
    static QString cashAccountText(const AccJsonObject &voucher, AccLocale language);
    // "voucher_no" as text, or "—".
    static QString number(const AccJsonObject &voucher);
};
