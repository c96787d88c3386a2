/*
 * Builds an expense voucher as a preview job and opens it.
 */
#include "printing/acc_expense_printer.h"

#include "printing/acc_voucher_document.h"

AccPreviewJob AccExpensePrinter::voucherJob(const AccJsonObject &expense, AccLocale locale,
                                            const QString &createdByName, const QString &restaurantName)
{
    return AccVoucherDocument::job(AccVoucherKind::expense, expense, locale, createdByName, restaurantName);
}

QCoro::Task<> AccExpensePrinter::printVoucher(QWidget *context, AccJsonObject expense, AccLocale locale,
                                              QString createdByName, QString restaurantName)
{
    // The record and the strings were taken by value, so they live in the coroutine's frame while
    // the preview is open; references could dangle across this wait.
    co_await AccPreviewJob::open(context, voucherJob(expense, locale, createdByName, restaurantName));
}
