#pragma once

#include "data/repositories/acc_repositories.h"
#include "screens/shared/acc_statement_page.h"

#include <QString>

class QWidget;

// The account of one debt account for one period (navigation key
// "debt_statement"): the statement page over the active debt accounts with
// their balances, whose rows are openings, debt sales, receipts or payments
// and debt expenses, printed by the debt printer.
class AccDebtStatementPage : public AccStatementPage
{
    Q_OBJECT

public:
    AccDebtStatementPage(AccRepositories repositories, QString restaurantName, QWidget *parent = nullptr);
};
