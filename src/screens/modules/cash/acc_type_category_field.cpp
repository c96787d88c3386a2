/*
 * Wraps a lookup over category rows in a label and tells it how a row reads, how typed text is
 * resolved and which picker opens. The choice and the rows are held by the lookup, so setChosen()
 * and setOptions() pass straight through to it. The side is kept by address and read again at each
 * change of language, so it must outlive the field.
 */
#include "screens/modules/cash/acc_type_category_field.h"

#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "screens/modules/cash/acc_types_side.h"
#include "widgets/acc_form_kit.h"
#include "widgets/acc_labeled_field.h"
#include "widgets/acc_lookup_resolvers.h"

#include <QVBoxLayout>

AccTypeCategoryField::AccTypeCategoryField(const AccTypesSide &side, QList<AccJsonObject> options,
                                           std::optional<AccJsonObject> chosen, AccLookupField::OnChanged onChanged,
                                           QString labelName, QString hintName, QWidget *parent)
    : QWidget(parent), m_side(&side), m_labelName(std::move(labelName)), m_hintName(std::move(hintName))
{
    setObjectName(QStringLiteral("accTypeCategoryField"));
    const AccTypesSide *sidePointer = &side;
    // The language is asked for at each call and the rows are read when the picker opens, so
    // neither a new language nor setOptions() needs the lookup rebuilt.
    m_lookup = new AccLookupField(
        std::move(chosen), std::move(options), std::move(onChanged),
        [](const AccJsonObject &row) { return accUnitDisplay(row, accLanguage()); },
        [](const QList<AccJsonObject> &rows, const QString &typed) {
            return accResolveUnitByCodeOrName(rows, typed, accLanguage());
        },
        [this, sidePointer](QString query) { return sidePointer->pickCategory(this, m_lookup->rows(), std::move(query)); });
    m_labeled = AccFormKit::labeledField(QString(), m_lookup);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_labeled);
    relabel();
    accOnLocaleChanged(this, [this] { relabel(); });
}

void AccTypeCategoryField::setChosen(const std::optional<AccJsonObject> &chosen)
{
    m_lookup->setValue(chosen);
}

void AccTypeCategoryField::setOptions(QList<AccJsonObject> options)
{
    m_lookup->setRows(std::move(options));
}

void AccTypeCategoryField::relabel()
{
    m_labeled->setLabel(m_side->label(m_labelName));
    m_lookup->setHint(m_side->label(m_hintName));
    // The chosen category's text in the new language.
    if (m_lookup->value())
        m_lookup->revert();
}
