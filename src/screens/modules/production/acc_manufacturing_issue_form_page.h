#pragma once

#include "data/repositories/acc_repositories.h"
#include "screens/modules/production/acc_stock_issue_form_page.h"
#include "screens/modules/production/acc_stock_issue_form_state.h"
#include "screens/modules/production/acc_stock_issue_kind.h"

#include <QWidget>

#include <utility>

// The form the manufacturing issue list opens, and the operations history shows:
// the stock issue form of that kind.
using AccManufacturingIssueFormState = AccStockIssueFormState;

class AccManufacturingIssueFormPage : public AccStockIssueFormPage
{
    Q_OBJECT

public:
    AccManufacturingIssueFormPage(AccRepositories repositories, AccStockIssueFormState::Options options, QWidget *parent = nullptr)
        : AccStockIssueFormPage(AccStockIssueKind::manufacturing, std::move(repositories), std::move(options), parent)
    {
    }
};
