#pragma once

#include "core/acc_json.h"
#include "l10n/acc_locale.h"
#include "printing/acc_preview_job.h"

#include <QCoroTask>
#include <QString>

class QWidget;

// Prints one cash receipt as a receipt voucher on A4 portrait in the
// receipt's own currency (nothing is converted). The caller hands over the
// record's map as it holds it; the printer asks the service nothing. Its
// arguments come in another order than the expense printer's:
//
//   co_await AccReceiptPrinter::printVoucher(this, locale, api.createdByName().value_or(QString()),
//                                            receipt, restaurantName);
//
// The page is AccVoucherDocument's; the payer signs first, and a receipt
// that names no account prints its "party_label", else its payee. A
// "receipt_type", "supplier" or "debt_account" that is neither an object nor
// null fails the document's build, and the preview shows why.
class AccReceiptPrinter
{
public:
    // Opens the preview and completes when it is closed. The job is named
    // after "receipt_no", else the id, else "receipt".
    static QCoro::Task<> printVoucher(QWidget *context, AccLocale locale, QString createdByName,
                                      AccJsonObject receipt, QString restaurantName);

    // The job printVoucher hands the preview.
    static AccPreviewJob voucherJob(AccLocale locale, const QString &createdByName, const AccJsonObject &receipt,
                                    const QString &restaurantName);
};
