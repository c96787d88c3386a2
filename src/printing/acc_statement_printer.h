#pragma once

#include "core/acc_json.h"
#include "l10n/acc_locale.h"
#include "printing/acc_preview_job.h"
#include "printing/acc_statement_document.h"

#include <QCoroTask>
#include <QString>

#include <utility>

class QWidget;

// Prints the account statement of one party of the kind `Kind`
// (acc_statement_document.h): the statement the service gave for the period
// to print, in the display currency of the statement page. The caller
// fetches the statement; the printer asks the service nothing.
template <AccStatementKind Kind>
class AccStatementPrinter
{
public:
    // Opens the preview and completes when it closes.
    static QCoro::Task<> printStatement(QWidget *context, QString displayCurrency, AccLocale locale,
                                        QString userName, AccJsonObject statement, QString restaurantName)
    {
        AccPreviewJob job = statementJob(displayCurrency, locale, userName, statement, restaurantName);
        co_await AccPreviewJob::open(context, std::move(job));
    }
    // The job printStatement hands the preview.
    static AccPreviewJob statementJob(const QString &displayCurrency, AccLocale locale, const QString &userName,
                                      const AccJsonObject &statement, const QString &restaurantName)
    {
        return accStatementJob({Kind, locale, displayCurrency, userName, restaurantName, statement});
    }
};
