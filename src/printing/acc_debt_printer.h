#pragma once

#include "core/acc_json.h"
#include "l10n/acc_locale.h"
#include "printing/acc_preview_job.h"

#include <QCoroTask>
#include <QString>

class QWidget;

// Prints the account statement of one debt account, the twin of the supplier
// statement (acc_statement_document.h). The party is the statement's
// "account", else "debt_account", else "supplier" (an empty party when that
// is not an object); its line is the name and the account's type label. The
// job is named "debt-" and the account's id, "debt-account" without one. The
// printer never fails on its party.
//
//   co_await AccDebtPrinter::printStatement(this, displayCurrency, locale, user, statement.json(), restaurantName);
class AccDebtPrinter
{
public:
    static QCoro::Task<> printStatement(QWidget *context, QString displayCurrency, AccLocale locale,
                                        QString userName, AccJsonObject statement, QString restaurantName);
    static AccPreviewJob statementJob(const QString &displayCurrency, AccLocale locale, const QString &userName,
                                      const AccJsonObject &statement, const QString &restaurantName);
};
