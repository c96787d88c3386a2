#pragma once

#include "core/acc_json.h"
#include "l10n/acc_locale.h"
#include "printing/acc_preview_job.h"

#include <QCoroTask>
#include <QString>

class QWidget;

// Prints one expense, a cash payment, as a payment order on A4 portrait in
// the expense's own currency (nothing is converted). The caller hands over
// the record's map as it holds it; the printer asks the service nothing.
//
//   co_await AccExpensePrinter::printVoucher(this, expense, locale,
//                                            api.createdByName().value_or(QString()), restaurantName);
//
// The page is AccVoucherDocument's; the recipient signs first. An
// "expense_type", "supplier" or "debt_account" that is neither an object nor
// null fails the document's build, and the preview shows why.
class AccExpensePrinter
{
public:
    // Opens the preview and completes when it is closed. The job is named
    // after "expense_no", else the id, else "expense".
    static QCoro::Task<> printVoucher(QWidget *context, AccJsonObject expense, AccLocale locale, QString createdByName,
                                      QString restaurantName);

    // The job printVoucher hands the preview.
    static AccPreviewJob voucherJob(const AccJsonObject &expense, AccLocale locale, const QString &createdByName,
                                    const QString &restaurantName);
};
