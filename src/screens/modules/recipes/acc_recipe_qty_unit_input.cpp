/*
 * Joins a number field and a unit menu in one framed row and keeps the two in step with an outside
 * state. User input leaves through qtyEdited and unitChosen; values come back in through
 * showValues, which does not emit either signal. The menu stores unit codes as item data and shows
 * translated labels, so a change of language only needs a refill. That refill, fillUnits, is
 * shared by the constructor, showValues and relabel.
 */
#include "screens/modules/recipes/acc_recipe_qty_unit_input.h"

#include "l10n/acc_l10n.h"
#include "theme/acc_colors.h"
#include "theme/acc_theme.h"
#include "utils/acc_recipe_unit_prefs.h"
#include "utils/acc_recipe_utils.h"
#include "widgets/acc_form_kit.h"
#include "widgets/acc_number_edit.h"

#include <QComboBox>
#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStringList>

namespace {

// The units the menu lists: every recipe unit but "portion".
QStringList menuUnits()
{
    // The list is a local copy, so removing "portion" here leaves the shared unit codes as they
    // are.
    QStringList units = AccRecipeUnitPrefs::unitCodes();
    units.removeAll(QStringLiteral("portion"));
    return units;
}

} // namespace

AccRecipeQtyUnitInput::AccRecipeQtyUnitInput(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("accRecipeQtyUnitInput"));
    setFixedHeight(AccTheme::inlineFieldHeight);

    m_qty = new AccNumberEdit;
    AccFormKit::inlineInputDecoration(m_qty);
    m_qty->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    QFont font = m_qty->font();
    font.setPointSizeF(11);
    m_qty->setFont(font);
    m_qty->setMinimumWidth(32);
    // textEdited fires only for the user's typing, while textChanged also fires for setText. So a
    // value written by showValues is not reported back as an edit, yet its error frame is still
    // brought up to date.
    connect(m_qty, &QLineEdit::textEdited, this, &AccRecipeQtyUnitInput::qtyEdited);
    connect(m_qty, &QLineEdit::textChanged, this, &AccRecipeQtyUnitInput::markInvalid);

    auto *divider = new QFrame;
    divider->setFixedSize(1, AccTheme::inlineFieldHeight - 12);
    divider->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(AccColors::css(AccColors::border)));

    m_units = new QComboBox;
    m_units->setObjectName(QStringLiteral("accRecipeUnitMenu"));
    m_units->setFixedWidth(unitMenuWidth);
    m_units->setStyleSheet(QStringLiteral("QComboBox, QComboBox:focus { border: none; background: transparent; "
                                          "padding: 0px 4px; }"));
    // QComboBox::activated fires on a user's pick and not on setCurrentIndex, so filling the menu
    // never emits unitChosen. Picking the entry already shown does emit it again.
    connect(m_units, &QComboBox::activated, this, [this](int index) {
        const QString unit = m_units->itemData(index).toString();
        Q_EMIT unitChosen(unit.isEmpty() ? QStringLiteral("kg") : unit);
    });

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(AccFormKit::fieldShell({m_qty, divider, m_units}));
    // From here on the menu has a current entry, so unit() gives "kg" even before the first
    // showValues.
    fillUnits(QStringLiteral("kg"));
}

QString AccRecipeQtyUnitInput::unit() const
{
    // This is the code stored with the entry, not its label, so it does not change with the
    // language.
    return m_units->currentData().toString();
}

// For "portion", which menuUnits() leaves out, the code is appended and becomes the last and
// current entry. A later refill for "kg" starts from menuUnits() again and so drops it.
void AccRecipeQtyUnitInput::fillUnits(const QString &unit)
{
    QStringList units = menuUnits();
    if (!units.contains(unit))
        units.append(unit);
    // Clearing and refilling moves the current index several times; the blocker hides those
    // passing states from whoever listens to the combo box.
    const QSignalBlocker quiet(m_units);
    m_units->clear();
    for (const QString &code : std::as_const(units))
        m_units->addItem(accRecipeYieldUnitLabel(code), code);
    // The index is never -1, because a code that was not in the list has just been appended.
    m_units->setCurrentIndex(int(units.indexOf(unit)));
}

void AccRecipeQtyUnitInput::showValues(const QString &qty, const QString &unit)
{
    // Writing the same text again would move the cursor to the end, which would disturb a user
    // whose typing comes back through the state. The unit gets a similar check, to spare a
    // needless refill.
    if (m_qty->text() != qty)
        m_qty->setText(qty);
    if (this->unit() != unit)
        fillUnits(unit);
}

void AccRecipeQtyUnitInput::relabel()
{
    // Rebuilding the entries fetches the labels anew while the selected code stays the same; "kg"
    // stands in only when no entry is current.
    fillUnits(unit().isEmpty() ? QStringLiteral("kg") : unit());
}

bool AccRecipeQtyUnitInput::invalid() const
{
    // An empty field is not an error: blank or only spaces gives false, while "1,5" has text but
    // no value and gives true.
    return !m_qty->text().trimmed().isEmpty() && !m_qty->value();
}

void AccRecipeQtyUnitInput::markInvalid()
{
    // An unreadable quantity ("1,5") is framed in the error red until mended.
    accSetFieldError(m_qty, invalid());
}

void AccRecipeQtyUnitInput::setReadOnly(bool readOnly)
{
    m_qty->setReadOnly(readOnly);
    // A combo box has no read-only mode, so it is disabled instead; the quantity can still be
    // selected and copied.
    m_units->setEnabled(!readOnly);
}
