#pragma once

#include "core/acc_json.h"
#include "l10n/acc_locale.h"
#include "printing/acc_preview_job.h"
#include "printing/acc_stock_issue_document.h"

#include <QCoroTask>
#include <QString>

#include <optional>

class QWidget;

// Prints one manufacturing issue (stock of one warehouse issued to the
// kitchen or production) as the stock issue document of
// acc_stock_issue_document.h: its third entry is the source ("source_ref"),
// and its lines show the system and counted quantities beside the quantity,
// the month's average valuation and the line's value.
//
//   co_await AccManufacturingIssuePrinter::printIssue(this, issue, locale, api.createdByName(),
//                                                     restaurantName);
//
// The caller hands over the issue, typed as a form builds it or as the
// service sends it; the printer asks the service nothing.
class AccManufacturingIssuePrinter
{
public:
    // Opens the print preview, its job named "MFG-" and the issue's
    // "source_ref", else its "id", else "manufacturing-issue". Completes when
    // the preview closes.
    static QCoro::Task<> printIssue(QWidget *context, AccStockIssuePrint issue, AccLocale locale,
                                    std::optional<QString> createdByName, QString restaurantName);
    // The job printIssue hands the preview.
    static AccPreviewJob job(const AccStockIssuePrint &issue, AccLocale locale,
                             const std::optional<QString> &createdByName, const QString &restaurantName);
    // The same for an issue as the service sends it, read by
    // accStockIssuePrint in `locale`.
    static QCoro::Task<> printIssue(QWidget *context, AccJsonObject issue, AccLocale locale,
                                    std::optional<QString> createdByName, QString restaurantName);
    static AccPreviewJob job(const AccJsonObject &issue, AccLocale locale,
                             const std::optional<QString> &createdByName, const QString &restaurantName);
};
