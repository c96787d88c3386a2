#pragma once

#include "data/repositories/acc_repositories.h"
#include "screens/modules/production/acc_stock_issue_form_page.h"
#include "screens/modules/production/acc_stock_issue_form_state.h"
#include "screens/modules/production/acc_stock_issue_kind.h"

#include <QWidget>

#include <utility>

// The form the waste issue list opens, and the operations history shows:
// the stock issue form of that kind.
using AccWasteIssueFormState = AccStockIssueFormState;

class AccWasteIssueFormPage : public AccStockIssueFormPage
{
    Q_OBJECT

public:
    AccWasteIssueFormPage(AccRepositories repositories, AccStockIssueFormState::Options options, QWidget *parent = nullptr)
        : AccStockIssueFormPage(AccStockIssueKind::waste, std::move(repositories), std::move(options), parent)
    {
    }
};
