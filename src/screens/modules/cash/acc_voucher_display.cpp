/*
 * Turns a voucher's JSON object into the key, label, colour, amount and number under which it is
 * shown. The display key comes first: displayTypeKey folds the supplier-return test into the plain
 * voucher type, and typeLabel and typeColor take that key, not the voucher, so both agree on what
 * counts as a return. Nothing is kept between calls, and a missing field ends as empty text, 0, a
 * dash or null instead of an error.
 */
#include "screens/modules/cash/acc_voucher_display.h"

#include "core/acc_json_coercion.h"
#include "l10n/acc_l10n.h"
#include "utils/acc_cash_by_currency.h"
#include "utils/acc_number_format.h"

namespace {

const QString kReturn = QStringLiteral("return");
const QString kReceipt = QStringLiteral("receipt");
const QString kPayment = QStringLiteral("payment");

} // namespace

bool AccVoucherDisplay::isPurchaseReturnMemo(const AccJsonObject &voucher)
{
    if (asString(voucher, "party_type").value_or(QString()).trimmed().toLower() == u"supplier_return")
        return true;
    // Trimmed and upper-cased before the prefix test, so " rec-pur-ret-7" counts as a return under
    // any other party type.
    const QString number = asString(voucher, "voucher_no").value_or(QString()).trimmed().toUpper();
    return number.startsWith(QLatin1String("REC-PUR-RET-")) || number.startsWith(QLatin1String("REC-SUP-RET-"));
}

QString AccVoucherDisplay::displayTypeKey(const AccJsonObject &voucher)
{
    // The return test wins over the stored type: a "receipt" numbered REC-SUP-RET-3 yields
    // "return".
    if (isPurchaseReturnMemo(voucher))
        return kReturn;
    return asString(voucher, "voucher_type").value_or(QString());
}

QString AccVoucherDisplay::typeLabel(const QString &displayType)
{
    if (displayType == kReceipt)
        return accT(QStringLiteral("vouchers.typeReceipt"));
    if (displayType == kPayment)
        return accT(QStringLiteral("vouchers.typePayment"));
    if (displayType == kReturn)
        return accT(QStringLiteral("vouchers.typeReturn"));
    return displayType;
}

QRgb AccVoucherDisplay::typeColor(const QString &displayType)
{
    if (displayType == kReturn)
        return returnColor;
    return displayType == kReceipt ? receiptColor : otherColor;
}

QString AccVoucherDisplay::amountText(const AccJsonObject &voucher)
{
    return accFormatAmount(asDouble(voucher, "amount").value_or(0));
}

const AccJsonObject *AccVoucherDisplay::cashAccount(const AccJsonObject &voucher)
{
    if (const AccJsonObject *account = asMap(voucher, "cash_account"))
        return account;
    return asMap(voucher, "cashAccount");
}

QString AccVoucherDisplay::cashAccountText(const AccJsonObject &voucher, AccLocale language)
{
    return AccCashByCurrency::displayLabel(cashAccount(voucher), language);
}

QString AccVoucherDisplay::number(const AccJsonObject &voucher)
{
    return asString(voucher, "voucher_no").value_or(accDash);
}
