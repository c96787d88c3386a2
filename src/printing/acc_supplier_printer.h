#pragma once

#include "core/acc_json.h"
#include "l10n/acc_locale.h"
#include "printing/acc_preview_job.h"

#include <QCoroTask>
#include <QString>

class QWidget;

// Prints the account statement of one supplier (acc_statement_document.h):
// the statement the service gave for the period to print, in the display
// currency of the statement page. The caller fetches the statement; the
// printer asks the service nothing.
//
//   co_await AccSupplierPrinter::printStatement(this, QStringLiteral("USD"), locale,
//                                               api.createdByName().value_or(QString()), statement.json(),
//                                               restaurantName);
//
// A statement without a "supplier" object fails before the preview opens
// (AccFormatException). The job is named "supplier-" and the supplier's id.
class AccSupplierPrinter
{
public:
    // Opens the preview and completes when it closes.
    static QCoro::Task<> printStatement(QWidget *context, QString displayCurrency, AccLocale locale,
                                        QString userName, AccJsonObject statement, QString restaurantName);
    // The job printStatement hands the preview.
    static AccPreviewJob statementJob(const QString &displayCurrency, AccLocale locale, const QString &userName,
                                      const AccJsonObject &statement, const QString &restaurantName);
};
