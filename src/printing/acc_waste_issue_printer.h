#pragma once

#include "core/acc_json.h"
#include "l10n/acc_locale.h"
#include "printing/acc_preview_job.h"
#include "printing/acc_stock_issue_document.h"

#include <QCoroTask>
#include <QString>

#include <optional>

class QWidget;

// Prints one waste issue (stock of one warehouse written off as damaged,
// spoiled, lost or for another reason) as the stock issue document of
// acc_stock_issue_document.h: its third entry is the kind of waste
// ("waste_type": "spoilage", "loss" and "other" by name, anything else,
// "Loss" and none included, as damage), and its lines show the quantity,
// the unit's valuation and the line's value.
//
//   co_await AccWasteIssuePrinter::printIssue(this, issue, locale, api.createdByName(), restaurantName);
//
// The caller hands over the issue, typed as a form builds it or as the
// service sends it; the printer asks the service nothing.
class AccWasteIssuePrinter
{
public:
    // Opens the print preview, its job named "WASTE-" and the issue's "id",
    // else "waste-issue". Completes when the preview closes.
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
