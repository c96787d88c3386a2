/*
 * Turns one receipt map into a job of the shared voucher document and waits on the preview of it.
 */
#include "printing/acc_receipt_printer.h"

#include "printing/acc_voucher_document.h"

AccPreviewJob AccReceiptPrinter::voucherJob(AccLocale locale, const QString &createdByName,
                                            const AccJsonObject &receipt, const QString &restaurantName)
{
    return AccVoucherDocument::job(AccVoucherKind::receipt, receipt, locale, createdByName, restaurantName);
}

QCoro::Task<> AccReceiptPrinter::printVoucher(QWidget *context, AccLocale locale, QString createdByName,
                                              AccJsonObject receipt, QString restaurantName)
{
    // The map and texts are taken by value, so the coroutine's own copies last across the wait.
    co_await AccPreviewJob::open(context, voucherJob(locale, createdByName, receipt, restaurantName));
}
