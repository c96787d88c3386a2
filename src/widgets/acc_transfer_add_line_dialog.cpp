/*
 * Asks for an item and a quantity and gives them back as a draft of a transfer line. The view
 * holds the chosen item and its available quantity; chooseItem() changes both together and
 * showItem() displays them. save() checks the input and returns a draft or nothing, and the
 * dialog's Save action closes it only with a draft. arrange() puts form and panel side by side or
 * one under the other, and heightForWidth() applies the same test, so the two must stay in step.
 * The coroutine opens the dialog, waits for its end and returns the stored line.
 */
#include "widgets/acc_transfer_add_line_dialog.h"

#include "core/acc_json_coercion.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "l10n/acc_localized_name.h"
#include "theme/acc_breakpoints.h"
#include "theme/acc_icons.h"
#include "theme/acc_snack_bar.h"
#include "utils/acc_number_format.h"
#include "utils/acc_typed_number.h"
#include "widgets/acc_char_filter.h"
#include "widgets/acc_dialog_end.h"
#include "widgets/acc_lookup_resolvers.h"
#include "widgets/acc_picker_dialogs.h"
#include "widgets/acc_purchase_lookup_field.h"
#include "widgets/acc_purchase_ui.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCoroSignal>
#include <QLineEdit>
#include <QPointer>

#include <memory>

namespace {

constexpr qreal dialogMaxWidth = 640;
constexpr qreal dialogMaxHeight = 360;
// Space below the item field, and below the description.
constexpr int itemGap = 10;
constexpr int descriptionGap = 12;

// Shown as the description while no item is chosen.
const QString kDash = QStringLiteral("\u2014");

// Read anew on each call, so names follow a change of language.
AccLocale language()
{
    return AccLocaleController::instance()->locale();
}

// The item's id read as an integer; 0 when it does not read as one.
qint64 idOf(const AccJsonObject &item)
{
    return asInt(item, "id").value_or(0);
}

// A quantity as the documents show it: "#,##0.##", reading left to right.
QString quantityText(double quantity)
{
    return accLtrIsolated(accFormatAmount(quantity));
}

// A widget whose height depends on its width is asked for that width; the size hint serves for the
// rest.
int heightAt(const QWidget *widget, int width)
{
    return widget->hasHeightForWidth() ? widget->heightForWidth(width) : widget->sizeHint().height();
}

// The form's share of a row `width` wide: three fifths of what the gap leaves.
int formWidthIn(int width)
{
    // The division rounds down and the panel gets the remainder: if the gap leaves 501, the form
    // takes 300 and the panel 201. The ratio has to match the stretch factors 3 and 2 of the row.
    return (width - AccTransferAddLineView::gap) * 3 / 5;
}

} // namespace

// The search keeps the plain api pointer, so the api must live as long as the item field can
// search.
AccTransferAddLineView::AccTransferAddLineView(AccApi *api, QHash<qint64, double> warehouseQtyByItemId,
                                               std::optional<AccTransferLineDraft> edit, QList<AccJsonObject> items,
                                               QWidget *parent)
    : QWidget(parent), m_quantities(std::move(warehouseQtyByItemId)), m_items(std::move(items))
{
    setObjectName(QStringLiteral("accTransferAddLine"));
    if (edit) {
        // An edited line starts with the available quantity stored in its draft; the warehouse
        // table is consulted only when an item is chosen.
        m_availableQty = edit->availableQty().value_or(0);
        for (const AccJsonObject &row : std::as_const(m_items)) {
            // The first row with the same id is taken. If the list has none, the item stays empty
            // and save() asks for one.
            if (idOf(row) == edit->itemId()) {
                m_item.emplace(row);
                break;
            }
        }
    }

    const AccPickerSearch search = [api](QString query) { return accSearchItemsViaSuggest(*api, std::move(query)); };
    m_itemField = new AccPurchaseLookupField(
        m_item, m_items, [this](const std::optional<AccJsonObject> &row) { chooseItem(row); }, accItemSkuDisplay,
        accResolveItemBySkuOrName,
        [this, search](QString query) {
            return showAccPurchaseItemPickerDialog(this, m_items, std::move(query), search, m_quantities);
        });
    m_description = AccPurchaseUi::readOnlyValueBox(kDash, AccColors::text, 600);
    m_qty = AccPurchaseUi::inlineTextField();
    // This limits which characters can be entered; whether they form a number is decided in
    // save().
    AccCharFilter::install(m_qty, AccCharFilter::numberChars());
    m_qty->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    if (edit)
        m_qty->setText(accNumberInputText(edit->qty()));

    m_form = new QWidget(this);
    m_form->setObjectName(QStringLiteral("accTransferAddLineForm"));
    auto *column = new QVBoxLayout(m_form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The labels start empty because relabel() is the one place that sets their texts.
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

    m_columns = new QBoxLayout(QBoxLayout::LeftToRight, this);
    m_columns->setContentsMargins(0, 0, 0, 0);
    m_columns->setSpacing(gap);
    m_columns->addWidget(m_form, 3, Qt::AlignTop);
    m_columns->addWidget(m_panel, 2, Qt::AlignTop);

    showItem();
    accOnLocaleChanged(this, [this] { relabel(); });
    // The breakpoint also counts in narrowAt(), and it may change without a resize of this view.
    AccBreakpoints::watch(this, [this](AccBreakpoints) { arrange(); });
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

void AccTransferAddLineView::chooseItem(const std::optional<AccJsonObject> &row)
{
    m_item.reset();
    if (row)
        m_item.emplace(*row);
    // An item missing from the warehouse table counts as 0 available, and so does clearing the
    // item.
    m_availableQty = row ? m_quantities.value(idOf(*row), 0.0) : 0.0;
    m_itemField->setValue(row);
    showItem();
}

void AccTransferAddLineView::showItem()
{
    m_description->setText(m_item ? AccLocalizedName::resolve(*m_item, language()) : kDash);
    m_available->setValue(quantityText(m_availableQty));
}

// Reports one problem at a time, the item before the quantity, and leaves the input as it is, so
// the user can correct it and save again.
std::optional<AccTransferLineDraft> AccTransferAddLineView::save()
{
    if (!m_item) {
        showAccSnackBar(this, accT(QStringLiteral("transfers.itemRequired")));
        return std::nullopt;
    }
    const std::optional<double> qty = accParseTypedNumber(m_qty->text());
    // Unreadable text, 0 and -2 all get the same message. The available quantity goes into the
    // draft but sets no upper limit here.
    if (!qty || *qty <= 0) {
        showAccSnackBar(this, accT(QStringLiteral("transfers.qtyRequired")));
        return std::nullopt;
    }
    // The name is fixed in the language in use at this moment, and a missing sku becomes an empty
    // text.
    return AccTransferLineDraft(idOf(*m_item), asString(*m_item, "sku").value_or(QString()),
                                AccLocalizedName::resolve(*m_item, language()), *qty, m_availableQty);
}

bool AccTransferAddLineView::narrowAt(int width) const
{
    return width < narrowBelow || AccBreakpoints::of(this).isNarrow();
}

bool AccTransferAddLineView::isPanelBelow() const
{
    // The layout's direction is itself the record of the arrangement, so there is no separate flag
    // to keep in step.
    return m_columns->direction() == QBoxLayout::TopToBottom;
}

int AccTransferAddLineView::heightForWidth(int width) const
{
    // The test uses the width asked about, not the present arrangement, since a layout may ask
    // about widths the view does not have yet.
    if (narrowAt(width))
        return heightAt(m_form, width) + gap + heightAt(m_panel, width);
    const int formWidth = formWidthIn(width);
    // Side by side the taller one decides: 200 for the form and 150 for the panel give 200, where
    // stacking gives 350 plus the gap.
    return qMax(heightAt(m_form, formWidth), heightAt(m_panel, width - gap - formWidth));
}

void AccTransferAddLineView::resizeEvent(QResizeEvent *event)
{
    arrange();
    QWidget::resizeEvent(event);
}

void AccTransferAddLineView::arrange()
{
    const bool below = narrowAt(width());
    // Stopping when nothing changes keeps a resize from invalidating the layout again and again.
    if (below == isPanelBelow())
        return;
    m_columns->setDirection(below ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    // Side by side the two share the width three to two; one under the other
    // each takes its own height.
    m_columns->setStretch(0, below ? 0 : 3);
    m_columns->setStretch(1, below ? 0 : 2);
    // The height needed differs between the arrangements, so the parent's layout has to ask again.
    updateGeometry();
}

// The coroutine holds only a reference to the api, which must therefore outlive the dialog.
QCoro::Task<std::optional<AccTransferLineDraft>>
showAccTransferAddLineDialog(QWidget *context, AccApi &api, QHash<qint64, double> warehouseQtyByItemId,
                             std::optional<AccTransferLineDraft> edit, QList<AccJsonObject> items)
{
    auto *view = new AccTransferAddLineView(&api, std::move(warehouseQtyByItemId), std::move(edit), std::move(items));
    const QPointer<AccTransferAddLineView> body(view);
    const QPointer<AccDialogShell> dialog =
        AccPurchaseUi::dialogShell(context, QString(), AccIcons::swapHoriz, view, nullptr, {}, dialogMaxWidth, false,
                                   dialogMaxHeight);
    // Shared by the Save action and this coroutine, so the line outlives the dialog and its
    // buttons.
    const auto saved = std::make_shared<std::optional<AccTransferLineDraft>>();
    // Cancel and the close button: no field keeps the focus, and no line.
    const auto dismiss = [dialog] {
        if (!dialog)
            return;
        if (QWidget *focused = QApplication::focusWidget())
            focused->clearFocus();
        dialog->reject();
    };
    dialog->setOnClose(dismiss);
    auto *actions = AccPurchaseUi::dialogActions(QString(), QString(), dismiss, [dialog, body, saved] {
        if (!dialog || !body)
            return;
        // When save() returns nothing the dialog stays open. The line is stored before accept(),
        // which ends the dialog.
        if (std::optional<AccTransferLineDraft> line = body->save()) {
            *saved = std::move(line);
            dialog->accept();
        }
    });
    dialog->setActions(actions);
    accOnLocaleChanged(dialog, [shell = dialog.data(), actions] {
        shell->setTitle(accT(QStringLiteral("transfers.addLineTitle")));
        actions->setLabels(accT(QStringLiteral("common.cancel")), accT(QStringLiteral("common.save")));
    });

    AccDialogEnd end(dialog);
    dialog->open();
    // A new line starts at the item, an edited one at its quantity.
    if (view->item())
        view->qtyField()->setFocus();
    else
        view->itemField()->lineEdit()->setFocus();
    co_await qCoro(&end, &AccDialogEnd::ended);
    // The dialog may have been destroyed with its window during the wait; the guarded pointer is
    // null then.
    if (dialog)
        dialog->deleteLater();
    // Still empty unless Save stored a line.
    co_return *saved;
}
