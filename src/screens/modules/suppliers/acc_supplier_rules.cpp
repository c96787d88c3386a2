/*
 * Holds the decisions of the suppliers page as free functions over a supplier's JSON and the
 * form's fields, with no state kept between calls. Searching and the test for a taken code each
 * bring both sides to one form before comparing. Saving turns the fields into a request body, and
 * a failed save is turned back into a text for the user. The balance function picks text and
 * colour together, so the two cannot disagree.
 */
#include "screens/modules/suppliers/acc_supplier_rules.h"

#include "core/acc_api_exception.h"
#include "core/acc_json_coercion.h"
#include "core/acc_async.h"
#include "core/acc_search_fold.h"
#include "l10n/acc_l10n.h"
#include "theme/acc_colors.h"
#include "utils/acc_number_format.h"

namespace {

// A balance below zero: the supplier owes the restaurant.
constexpr QRgb kSupplierCreditGreen = 0xFF10B981;

// A value as the search reads it: numbers written out, absent values empty.
QString searchText(const AccSupplier &supplier, std::string_view key)
{
    return accSearchFold(asString(supplier.json(), key).value_or(QString()));
}

// Applied to both sides of the comparison, so a stored " ab1" and a typed "AB1 " are the same
// code.
QString normalisedCode(const QString &code)
{
    return code.trimmed().toUpper();
}

} // namespace

bool accSupplierMatches(const AccSupplier &supplier, const QString &text)
{
    const QString query = accSearchFold(text.trimmed());
    if (query.isEmpty())
        return true;
    // The whole query has to occur within one field. With the name "Ali" and the phone "0770",
    // "ali" and "077" both match, but "ali 077" does not.
    for (std::string_view key : {"name", "code", "phone", "address"}) {
        if (searchText(supplier, key).contains(query))
            return true;
    }
    return false;
}

bool accSupplierCodeTaken(const QList<AccSupplier> &suppliers, const QString &code, std::optional<qint64> excludeId)
{
    const QString wanted = normalisedCode(code);
    if (wanted.isEmpty())
        return false;
    for (const AccSupplier &supplier : suppliers) {
        // Leaves out the supplier being changed, which would otherwise clash with its own code.
        // Without an excludeId no row is skipped.
        if (excludeId && supplier.id() == excludeId)
            continue;
        if (normalisedCode(asString(supplier.json(), "code").value_or(QString())) == wanted)
            return true;
    }
    return false;
}

bool accSupplierFlag(const AccSupplier &supplier, std::string_view key)
{
    const AccJson *value = accJsonFind(supplier.json(), key);
    return value && value->is_boolean() && value->get<bool>();
}

AccJsonObject accSupplierPayload(const AccSupplierFields &fields, bool isNew)
{
    AccJsonObject body;
    body["name"] = fields.name.toStdString();
    if (!fields.code.isEmpty())
        body["code"] = fields.code.toStdString();
    if (!fields.phone.isEmpty())
        body["phone"] = fields.phone.toStdString();
    if (!fields.address.isEmpty())
        body["address"] = fields.address.toStdString();
    body["pay_on_purchase"] = fields.payOnPurchase;
    // The currency is sent only when the supplier is created; the body of a change does not
    // mention it.
    if (isNew)
        body["currency_code"] = "IQD";
    return body;
}

QString accSupplierSaveFailureText(std::exception_ptr failure)
{
    if (const std::optional<AccApiException> refusal = accApiRefusal(failure)) {
        const QString message = refusal->message().trimmed();
        // Tested before the general message, so that a refusal about the code gets the page's own
        // label. The Arabic words are looked for as they stand, while "code" is looked for in a
        // lower-case copy, so the message returned below keeps its case.
        if (message.contains(QStringLiteral("رمز المورد")) || message.toLower().contains(QStringLiteral("code")))
            return accT(QStringLiteral("suppliers.codeDuplicate"));
        // The message was trimmed above, so one of blanks only counts as empty and gives the retry
        // label.
        return message.isEmpty() ? accT(QStringLiteral("common.retry")) : message;
    }
    return accErrorText(failure);
}

QString accSupplierDeleteBlockText(const AccSupplier &supplier)
{
    const QString reason = asString(supplier.json(), "delete_block_reason").value_or(QString()).trimmed();
    return reason.isEmpty() ? accT(QStringLiteral("suppliers.deleteBlocked")) : reason;
}

AccSupplierBalance accSupplierBalance(const AccSupplier &supplier)
{
    const std::optional<double> balance = supplier.balance();
    // A missing balance is kept apart from 0: it shows a dash, while 0 is formatted as an amount
    // with its symbol.
    if (!balance)
        return {accDash, AccColors::text};
    const QString symbol = asString(supplier.json(), "currency_symbol").value_or(QStringLiteral("د.ع"));
    // The default symbol covers only an absent value. A symbol that is present but empty would
    // leave a blank at the end, which the trim removes: 1500 then reads "1,500".
    const QString text = (accFormatWholeAmount(*balance) + QLatin1Char(' ') + symbol).trimmed();
    const QRgb color = *balance > 0 ? AccColors::error : *balance < 0 ? kSupplierCreditGreen : AccColors::text;
    return {accLtrIsolated(text), color};
}
