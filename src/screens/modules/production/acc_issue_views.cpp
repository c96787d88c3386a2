/*
 * Builds the read-only form for a stored stock issue of either kind. The two public functions pass
 * only a different kind to issueForm, which carries the view's id, record, close callback and
 * restaurant name into the form options. viewOnly is set there, so both kinds open without
 * editing.
 */
#include "screens/modules/production/acc_issue_views.h"

#include "screens/modules/production/acc_stock_issue_form_page.h"
#include "screens/modules/production/acc_stock_issue_form_state.h"
#include "screens/modules/production/acc_stock_issue_kind.h"

#include <utility>

namespace {

QWidget *issueForm(AccStockIssueKind kind, const AccDocumentView &view, QWidget *parent)
{
    AccStockIssueFormState::Options options;
    options.draftId = view.id;
    options.initialRecord = view.record;
    options.viewOnly = true;
    options.onClose = view.onClose;
    options.restaurantName = view.restaurantName;
    return new AccStockIssueFormPage(kind, view.repositories, std::move(options), parent);
}

} // namespace

QWidget *accManufacturingIssueView(const AccDocumentView &view, QWidget *parent)
{
    return issueForm(AccStockIssueKind::manufacturing, view, parent);
}

QWidget *accWasteIssueView(const AccDocumentView &view, QWidget *parent)
{
    return issueForm(AccStockIssueKind::waste, view, parent);
}
