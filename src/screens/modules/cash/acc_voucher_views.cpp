/*
 * Builds the form pages that show a stored expense or receipt, handing each the record of the
 * document view as an object.
 */
#include "screens/modules/cash/acc_voucher_views.h"

#include "core/acc_json.h"
#include "screens/modules/cash/acc_voucher_form_page.h"

namespace {

// The check comes first because get_ref throws on another JSON type; null or an array gives an
// empty object.
AccJsonObject voucherObjectOf(const AccJson &record)
{
    return record.is_object() ? record.get_ref<const AccJsonObject &>() : AccJsonObject();
}

} // namespace

QWidget *accExpenseView(const AccDocumentView &view, QWidget *parent)
{
    return new AccExpenseFormPage(view.repositories, view.restaurantName, view.onClose, voucherObjectOf(view.record), parent);
}

QWidget *accReceiptView(const AccDocumentView &view, QWidget *parent)
{
    return new AccReceiptFormPage(view.repositories, view.restaurantName, view.onClose, voucherObjectOf(view.record), parent);
}
