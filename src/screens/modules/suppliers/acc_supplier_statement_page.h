#pragma once

#include "data/repositories/acc_repositories.h"
#include "screens/shared/acc_statement_page.h"

#include <QString>

class QWidget;

// The account of one supplier for one period (navigation key
// "supplier_statement"): the statement page over the suppliers with their
// balances, purchases, returns and payments, printed by the supplier
// printer.
class AccSupplierStatementPage : public AccStatementPage
{
    Q_OBJECT

public:
    AccSupplierStatementPage(AccRepositories repositories, QString restaurantName, QWidget *parent = nullptr);
};
