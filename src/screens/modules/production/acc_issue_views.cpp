#include "screens/modules/production/acc_issue_views.h"

#include "screens/modules/production/acc_manufacturing_issue_form_page.h"
#include "screens/modules/production/acc_waste_issue_form_page.h"

#include <utility>

namespace {

template <typename Page, typename State>
QWidget *issueForm(const AccDocumentView &view, QWidget *parent)
{
    typename State::Options options;
    options.draftId = view.id;
    options.initialRecord = view.record;
    options.viewOnly = true;
    options.onClose = view.onClose;
    options.restaurantName = view.restaurantName;
    return new Page(view.repositories, std::move(options), parent);
}

} // namespace

QWidget *accManufacturingIssueView(const AccDocumentView &view, QWidget *parent)
{
    return issueForm<AccManufacturingIssueFormPage, AccManufacturingIssueFormState>(view, parent);
}

QWidget *accWasteIssueView(const AccDocumentView &view, QWidget *parent)
{
    return issueForm<AccWasteIssueFormPage, AccWasteIssueFormState>(view, parent);
}
