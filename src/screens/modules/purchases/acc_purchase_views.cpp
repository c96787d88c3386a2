/*
 * Shows stored purchase documents for reading: both entry points go through purchaseForm, which
 * reuses the purchase form page in view-only mode, and they differ only in the returnView flag.
 */
#include "screens/modules/purchases/acc_purchase_views.h"

#include "screens/modules/purchases/acc_purchase_form_page.h"
#include "screens/modules/purchases/acc_purchase_form_state.h"

#include <utility>

namespace {

QWidget *purchaseForm(const AccDocumentView &view, bool returnView, QWidget *parent)
{
    AccPurchaseFormState::Options options;
    options.initialRecord = view.record;
    // onSaved stays unset below: a view-only form is there to be closed, not saved.
    options.viewOnly = true;
    options.returnView = returnView;
    options.onClose = view.onClose;
    options.restaurantName = view.restaurantName;
    return new AccPurchaseFormPage(view.repositories, std::move(options), parent);
}

} // namespace

QWidget *accPurchaseView(const AccDocumentView &view, QWidget *parent)
{
    return purchaseForm(view, false, parent);
}

QWidget *accPurchaseReturnView(const AccDocumentView &view, QWidget *parent)
{
    return purchaseForm(view, true, parent);
}
