/*
 * Gives supplier statements their preview job by handing the shared statement document the
 * supplier kind, and prints one by building that job and then awaiting its preview.
 */
#include "printing/acc_supplier_printer.h"

#include "printing/acc_statement_document.h"

#include <utility>

AccPreviewJob AccSupplierPrinter::statementJob(const QString &displayCurrency, AccLocale locale, const QString &userName,
                                               const AccJsonObject &statement, const QString &restaurantName)
{
    // The braces fill the request by position. Currency, user and restaurant are all strings, so a
    // swapped pair would still compile.
    return accStatementJob({AccStatementKind::supplier, locale, displayCurrency, userName, restaurantName, statement});
}

QCoro::Task<> AccSupplierPrinter::printStatement(QWidget *context, QString displayCurrency, AccLocale locale,
                                                 QString userName, AccJsonObject statement, QString restaurantName)
{
    AccPreviewJob job = statementJob(displayCurrency, locale, userName, statement, restaurantName);
    co_await AccPreviewJob::open(context, std::move(job));
}
