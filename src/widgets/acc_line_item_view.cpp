/*
 * Keeps a line form's item in step with the field and name box that show it, and its busy state in
 * step with the read of the figures. chooseItem() stores the row and updates both widgets before
 * itemChosen() lets the subclass react. setItemField() must have run by then, as the field is used
 * without a check.
 */
#include "widgets/acc_line_item_view.h"

#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "l10n/acc_localized_name.h"
#include "theme/acc_theme.h"
#include "utils/acc_number_format.h"
#include "widgets/acc_form_kit.h"
#include "widgets/acc_labeled_field.h"
#include "widgets/acc_lookup_field.h"
#include "widgets/acc_value_box.h"

AccLineItemView::AccLineItemView(QWidget *parent) : AccFormWithPanel(parent)
{
    m_description = AccFormKit::readOnlyValueBox(accDash, AccColors::text, 600);
}

void AccLineItemView::setItemField(AccLookupField *field, const QString &itemLabelKey)
{
    m_itemField = field;
    m_itemRow = AccFormKit::labeledField(QString(), m_itemField);
    m_descriptionRow = AccFormKit::labeledField(QString(), m_description);
    showItemName();
    accOnLocaleChanged(this, [this, itemLabelKey] {
        m_itemRow->setLabel(accT(itemLabelKey));
        m_itemField->setHint(accT(QStringLiteral("purchases.itemCodeHint")));
        m_descriptionRow->setLabel(accT(QStringLiteral("purchases.colItemDesc")));
        // The item's name is the one of the language.
        showItemName();
    });
}

void AccLineItemView::setInitialItem(const std::optional<AccJsonObject> &row)
{
    // Emplaced: a row's map cannot be assigned.
    m_item.reset();
    if (row)
        m_item.emplace(*row);
}

void AccLineItemView::chooseItem(const std::optional<AccJsonObject> &row)
{
    setInitialItem(row);
    m_itemField->setValue(row);
    showItemName();
    itemChosen();
}

void AccLineItemView::showItemName()
{
    m_description->setText(m_item ? AccLocalizedName::resolve(*m_item, accLanguage()) : accDash);
}

void AccLineItemView::dropFigures()
{
    // A voided answer fails the isCurrent() test in loadFigures() and so never ends the busy state
    // itself; that has to happen here.
    m_figures.voidAll();
    setLoading(false);
}

void AccLineItemView::setLoading(bool loading)
{
    // A read that replaces one under way changes nothing here, so listeners hear one start and one
    // end.
    if (loading == m_loading)
        return;
    m_loading = loading;
    Q_EMIT loadingChanged(loading);
}

void accBindLineLoading(AccDialogShell *dialog, AccLineItemView *view)
{
    // The signal tells only of changes, so a read begun before this call is carried over by hand.
    dialog->setLoading(view->isLoading());
    QObject::connect(view, &AccLineItemView::loadingChanged, dialog, &AccDialogShell::setLoading);
}
