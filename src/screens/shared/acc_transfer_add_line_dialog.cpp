/*
 * Lets the user enter one stock line: an item and a quantity, shown with the quantity available
 * for that item. The constructor seeds the fields from the line being edited, itemChosen refreshes
 * the available quantity from the map handed in, and save turns the fields into a draft or tells
 * the user what is missing. The coroutine at the end creates the view, picks the field to focus
 * and waits for the dialog's result.
 */
#include "screens/shared/acc_transfer_add_line_dialog.h"

#include "core/acc_json_coercion.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "l10n/acc_localized_name.h"
#include "screens/acc_kit_sources.h"
#include "theme/acc_icons.h"
#include "utils/acc_typed_number.h"
#include "widgets/acc_form_kit.h"
#include "widgets/acc_line_dialog.h"
#include "widgets/acc_line_item_view.h"
#include "widgets/acc_lookup_field.h"
#include "widgets/acc_snack_bar.h"

#include <QBoxLayout>
#include <QLineEdit>

namespace {

constexpr qreal addLineMaxWidth = 640;
constexpr qreal addLineMaxHeight = 360;
// Space below the item field, and below the description.
constexpr int itemGap = 10;
constexpr int descriptionGap = 12;

} // namespace

AccTransferAddLineView::AccTransferAddLineView(AccApi *api, QHash<qint64, double> warehouseQtyByItemId,
                                               std::optional<AccStockLineDraft> edit, QList<AccJsonObject> items,
                                               QWidget *parent)
    : AccLineItemView(parent), m_quantities(std::move(warehouseQtyByItemId))
{
    setObjectName(QStringLiteral("accTransferAddLine"));
    // Must run before the item field is built: item() is passed to that field, and the list
    // searched here is moved into it.
    if (edit) {
        m_availableQty = edit->availableQty().value_or(0);
        setInitialItem(accLineItemById(items, edit->itemId()));
    }

    setItemField(accLineItemField(this, accItemSearch(*api), item(), std::move(items), m_quantities,
                                  [this](const std::optional<AccJsonObject> &row) { chooseItem(row); }),
                 QStringLiteral("transfers.fieldItem"));
    m_qty = accLineQuantityField();
    if (edit)
        m_qty->setText(accNumberInputText(edit->qty()));

    auto *form = new QWidget(this);
    form->setObjectName(QStringLiteral("accTransferAddLineForm"));
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_qtyLabel = AccFormKit::labeledField(QString(), m_qty);
    column->addWidget(itemRow());
    column->addSpacing(itemGap);
    column->addWidget(descriptionRow());
    column->addSpacing(descriptionGap);
    column->addWidget(m_qtyLabel);

    m_available = AccFormKit::statRow(QString(), QString(), true);
    m_reserved = AccFormKit::statRow(QString(), QStringLiteral("0"));
    m_panel = AccFormKit::statPanel(QString(), {m_available, m_reserved});

    setParts(form, m_panel);

    m_available->setValue(accLineQuantityText(m_availableQty));
    // Registered last because relabel dereferences the quantity label, the panel and both of its
    // rows, which are created above with empty labels.
    accOnLocaleChanged(this, [this] { relabel(); });
}

void AccTransferAddLineView::relabel()
{
    m_qtyLabel->setLabel(accT(QStringLiteral("transfers.fieldQty")));
    m_panel->setTitle(accT(QStringLiteral("purchases.fieldWarehouse")));
    m_available->setLabel(accT(QStringLiteral("transfers.fieldAvailableQty")));
    m_reserved->setLabel(accT(QStringLiteral("purchases.stockReserved")));
}

void AccTransferAddLineView::itemChosen()
{
    // With quantities {7: 12.5}, choosing item 7 gives 12.5, while item 9 or no item gives 0.
    m_availableQty = item() ? m_quantities.value(accLineItemId(*item()), 0.0) : 0.0;
    m_available->setValue(accLineQuantityText(m_availableQty));
}

std::optional<AccStockLineDraft> AccTransferAddLineView::save()
{
    if (!item()) {
        showAccSnackBar(this, accT(QStringLiteral("transfers.itemRequired")));
        return std::nullopt;
    }
    // Unreadable text, 0 and negative numbers are refused. The quantity is not compared with the
    // available one: 5 with 2 available is returned, both numbers in the draft, for the calling
    // form to judge.
    const std::optional<double> qty = accParseTypedNumber(m_qty->text());
    if (!qty || *qty <= 0) {
        showAccSnackBar(this, accT(QStringLiteral("transfers.qtyRequired")));
        return std::nullopt;
    }
    // The item is known to be set here, since the first check returns otherwise. A missing SKU
    // becomes an empty text, and the name is resolved in the language in use at the time of
    // saving.
    return AccStockLineDraft(accLineItemId(*item()), asString(*item(), "sku").value_or(QString()),
                                AccLocalizedName::resolve(*item(), accLanguage()), *qty, m_availableQty);
}

QCoro::Task<std::optional<AccStockLineDraft>>
showAccTransferAddLineDialog(QWidget *context, AccApi &api, QHash<qint64, double> warehouseQtyByItemId,
                             std::optional<AccStockLineDraft> edit, QList<AccJsonObject> items,
                             QString titleKey)
{
    // `edit` is moved from here, so the choice of focus below asks the view whether it holds an
    // item instead.
    auto *view = new AccTransferAddLineView(&api, std::move(warehouseQtyByItemId), std::move(edit), std::move(items));
    // A new line starts at the item, an edited one at its quantity.
    QWidget *focus = view->item() ? view->qtyField() : view->itemField()->lineEdit();
    // Named first: g++ 12 destroys a temporary of a co_await expression twice.
    QCoro::Task<std::optional<AccStockLineDraft>> dialog = accShowLineDialog<AccStockLineDraft>(
        context, view, {AccIcons::swapHoriz, titleKey, addLineMaxWidth, addLineMaxHeight},
        focus);
    co_return co_await std::move(dialog);
}
