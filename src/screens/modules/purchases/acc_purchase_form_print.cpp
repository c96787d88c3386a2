/*
 * Builds a preview job for a stored purchase and hands it to the host, which supplies the parent
 * widget when the job runs. The invoice path passes the record on as it is; the return path first
 * derives the returned lines, date and notes from that same record.
 */
#include "screens/modules/purchases/acc_purchase_form_print.h"

#include "core/acc_json_coercion.h"
#include "l10n/acc_locale.h"
#include "l10n/acc_locale_controller.h"
#include "printing/acc_purchase_printer.h"
#include "utils/acc_dates.h"

#include <QList>
#include <QWidget>

#include <optional>
#include <utility>

QCoro::Task<> accPrintStoredPurchase(AccHost *host, AccJsonObject record, bool returnView, QString user,
                                     QString brand)
{
    const AccLocale locale = accLanguage();
    if (!returnView) {
        AccHost::Job job = [locale, user, record = std::move(record), brand](QWidget *over) {
            return AccPurchasePrinter::printInvoice(over, locale, user, record, brand);
        };
        return host->open(std::move(job));
    }

    AccPurchaseReturn returned;
    for (const AccJsonObject &line : mapList(record, "lines")) {
        const double qty = asDouble(line, "reversed_qty").value_or(0);
        // Strictly above the floor: 0.0001 itself drops the line, 0.0002 keeps it. A missing or
        // unreadable quantity counts as 0.
        if (qty > accReturnedQtyFloor)
            returned.lines.append({line, qty});
    }
    const AccJsonObject *draft = asMap(record, "reversal_draft");
    const AccJson *draftDate = draft ? accJsonFind(*draft, "reversal_date") : nullptr;
    // A blank draft date counts as none, so the invoice's date is used instead.
    const bool dated = draftDate && !asString(*draftDate).value_or(QString()).trimmed().isEmpty();
    const AccJson *date = dated ? draftDate : accJsonFind(record, "invoice_date");
    returned.date = formatApiDateOnly(date ? *date : AccJson(), todayIso());
    returned.notes = draft ? asString(*draft, "notes") : std::nullopt;
    // `draft` and `date` point into `record`, so all reads through them must come before this
    // move.
    AccHost::Job job = [locale, user, record = std::move(record), brand, returned = std::move(returned)](QWidget *over) {
        return AccPurchasePrinter::printReturnInvoice(over, locale, user, record, brand, returned);
    };
    return host->open(std::move(job));
}
