/*
 * Opens a stored stock count in the ordinary form page with its view-only option set, filling the
 * form's options from the generic document view; the caller's close callback is passed on.
 */
#include "screens/modules/inventory/acc_stock_count_view.h"

#include "screens/modules/inventory/acc_stock_count_form_page.h"
#include "screens/modules/inventory/acc_stock_count_form_state.h"

#include <utility>

QWidget *accStockCountView(const AccDocumentView &view, QWidget *parent)
{
    AccStockCountFormState::Options options;
    options.countId = view.id;
    options.initialRecord = view.record;
    options.viewOnly = true;
    options.onClose = view.onClose;
    options.restaurantName = view.restaurantName;
    return new AccStockCountFormPage(view.repositories, std::move(options), parent);
}
