/*
 * Builds the body of the dialog that adds or edits one transfer line: an item lookup, its
 * description, a typed quantity and a panel with the stock of the warehouse.
 * showAccTransferAddLineDialog creates the view, wraps it in a shell and waits; the shell's
 * callback calls save(), and the draft from there is what the coroutine returns. A choice in the
 * lookup goes through chooseItem, which changes m_item and m_availableQty together and then has
 * showItem draw both. The labels are created empty and get their texts from relabel, which is tied
 * to the language.
 */
#include "screens/modules/inventory/acc_transfer_add_line_dialog.h"

#include "core/acc_json_coercion.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "l10n/acc_localized_name.h"
#include "screens/acc_kit_sources.h"
#include "theme/acc_icons.h"
#include "theme/acc_snack_bar.h"
#include "utils/acc_typed_number.h"
#include "widgets/acc_line_dialog.h"
#include "widgets/acc_lookup_field.h"
#include "widgets/acc_purchase_ui.h"
#include "utils/acc_number_format.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QPointer>

#include <memory>

namespace {

constexpr qreal dialogMaxWidth = 640;
constexpr qreal dialogMaxHeight = 360;
// Space below the item field, and below the description.
constexpr int itemGap = 10;
constexpr int descriptionGap = 12;

} // namespace

AccTransferAddLineView::AccTransferAddLineView(AccApi *api, QHash<qint64, double> warehouseQtyByItemId,
                                               std::optional<AccTransferLineDraft> edit, QList<AccJsonObject> items,
                                               QWidget *parent)
    : AccFormWithPanel(parent), m_quantities(std::move(warehouseQtyByItemId)), m_items(std::move(items))
{
    setObjectName(QStringLiteral("accTransferAddLine"));
    if (edit) {
        // For an edited line the available quantity comes from the draft, not from the map; the
        // map is asked once another item is chosen.
        m_availableQty = edit->availableQty().value_or(0);
        // An item that is not in the given list leaves m_item empty. The quantity is still filled
        // in, but save() refuses until an item is chosen, and the dialog starts with the focus on
        // the item.
        if (std::optional<AccJsonObject> row = accLineItemById(m_items, edit->itemId()))
            m_item.emplace(std::move(*row));
    }

    m_itemField = accLineItemField(this, accItemSearch(*api), m_item, m_items, m_quantities,
                                   [this](const std::optional<AccJsonObject> &row) { chooseItem(row); });
    m_description = AccPurchaseUi::readOnlyValueBox(accDash, AccColors::text, 600);
    m_qty = accLineQuantityField();
    if (edit)
        m_qty->setText(accNumberInputText(edit->qty()));

    auto *form = new QWidget(this);
    form->setObjectName(QStringLiteral("accTransferAddLineForm"));
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_itemLabel = AccPurchaseUi::labeledField(QString(), m_itemField);
    m_descriptionLabel = AccPurchaseUi::labeledField(QString(), m_description);
    m_qtyLabel = AccPurchaseUi::labeledField(QString(), m_qty);
    column->addWidget(m_itemLabel);
    column->addSpacing(itemGap);
    column->addWidget(m_descriptionLabel);
    column->addSpacing(descriptionGap);
    column->addWidget(m_qtyLabel);

    m_available = AccPurchaseUi::statRow(QString(), QString(), true);
    m_reserved = AccPurchaseUi::statRow(QString(), QStringLiteral("0"));
    m_panel = AccPurchaseUi::statPanel(QString(), {m_available, m_reserved});

    setParts(form, m_panel);

    showItem();
    accOnLocaleChanged(this, [this] { relabel(); });
}

void AccTransferAddLineView::relabel()
{
    m_itemLabel->setLabel(accT(QStringLiteral("transfers.fieldItem")));
    m_itemField->setHint(accT(QStringLiteral("purchases.itemCodeHint")));
    m_descriptionLabel->setLabel(accT(QStringLiteral("purchases.colItemDesc")));
    m_qtyLabel->setLabel(accT(QStringLiteral("transfers.fieldQty")));
    m_panel->setTitle(accT(QStringLiteral("purchases.fieldWarehouse")));
    m_available->setLabel(accT(QStringLiteral("transfers.fieldAvailableQty")));
    m_reserved->setLabel(accT(QStringLiteral("purchases.stockReserved")));
    // The item's name is the one of the language.
    showItem();
}

// Takes the lookup's choice, where no row means the field was emptied. The stock is looked up by
// item id, and an id that the map lacks counts as 0: with {7: 12.5}, item 7 shows 12.5 and item 9
// shows 0.
void AccTransferAddLineView::chooseItem(const std::optional<AccJsonObject> &row)
{
    m_item.reset();
    if (row)
        m_item.emplace(*row);
    m_availableQty = row ? m_quantities.value(accLineItemId(*row), 0.0) : 0.0;
    m_itemField->setValue(row);
    showItem();
}

void AccTransferAddLineView::showItem()
{
    m_description->setText(m_item ? AccLocalizedName::resolve(*m_item, accLanguage()) : accDash);
    m_available->setValue(accLineQuantityText(m_availableQty));
}

// Checks the item first, then the quantity, and reports the first problem in a snack bar. An empty
// result means refused, and the fields stay as they were.
std::optional<AccTransferLineDraft> AccTransferAddLineView::save()
{
    if (!m_item) {
        showAccSnackBar(this, accT(QStringLiteral("transfers.itemRequired")));
        return std::nullopt;
    }
    // Text that does not parse, 0 and negative numbers are refused with the same message, while
    // 0.5 passes. More than the available quantity is accepted here.
    const std::optional<double> qty = accParseTypedNumber(m_qty->text());
    if (!qty || *qty <= 0) {
        showAccSnackBar(this, accT(QStringLiteral("transfers.qtyRequired")));
        return std::nullopt;
    }
    // The name is resolved in the language of this moment and stored in the draft as text. A
    // missing sku becomes an empty string.
    return AccTransferLineDraft(accLineItemId(*m_item), asString(*m_item, "sku").value_or(QString()),
                                AccLocalizedName::resolve(*m_item, accLanguage()), *qty, m_availableQty);
}

QCoro::Task<std::optional<AccTransferLineDraft>>
showAccTransferAddLineDialog(QWidget *context, AccApi &api, QHash<qint64, double> warehouseQtyByItemId,
                             std::optional<AccTransferLineDraft> edit, QList<AccJsonObject> items)
{
    auto *view = new AccTransferAddLineView(&api, std::move(warehouseQtyByItemId), std::move(edit), std::move(items));
    // Shared between the shell's callback and this coroutine, so the result does not depend on
    // which of the two goes first.
    const auto saved = std::make_shared<std::optional<AccTransferLineDraft>>();
    AccDialogShell *dialog = accLineDialogShell(context, view, AccIcons::swapHoriz,
                                                QStringLiteral("transfers.addLineTitle"), dialogMaxWidth,
                                                dialogMaxHeight, [body = QPointer(view), saved] {
                                                    // The view may already be gone when the callback
                                                    // runs; the stored result is then left as it is.
                                                    if (body)
                                                        *saved = body->save();
                                                    // True only when save() gave a draft. A refused try
                                                    // stores an empty result, so closing the dialog
                                                    // after it returns nothing.
                                                    return saved->has_value();
                                                });
    // A new line starts at the item, an edited one at its quantity.
    QWidget *focus = view->item() ? view->qtyField() : view->itemField()->lineEdit();
    co_await accRunLineDialog(dialog, focus);
    co_return *saved;
}
