/*
 * Lets the user choose a recipe and a number of its portions, and turns the two into a sub-recipe
 * line. The chosen recipe and the portions text are what the labels and previews are worked out
 * from: a new choice redraws everything through showRecipe, typing redraws only the previews
 * through showPreviews. Accepting the dialog runs confirm, which either gives the line or explains
 * in a snack bar what is still needed. The coroutine at the end builds the body, waits for the
 * dialog and hands back what confirm gave.
 */
#include "screens/modules/recipes/acc_recipe_add_subrecipe_dialog.h"

#include "core/acc_async.h"
#include "core/acc_json.h"
#include "core/acc_json_coercion.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "screens/modules/recipes/acc_recipe_pickers.h"
#include "theme/acc_colors.h"
#include "theme/acc_icons.h"
#include "theme/acc_text.h"
#include "theme/acc_theme.h"
#include "utils/acc_json_display.h"
#include "utils/acc_number_format.h"
#include "utils/acc_recipe_utils.h"
#include "utils/acc_typed_number.h"
#include "widgets/acc_dialog_shell.h"
#include "widgets/acc_elided_label.h"
#include "widgets/acc_form_kit.h"
#include "widgets/acc_labeled_field.h"
#include "widgets/acc_line_dialog.h"
#include "widgets/acc_number_edit.h"
#include "widgets/acc_snack_bar.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <QToolButton>

#include <memory>
#include <optional>
#include <utility>

namespace {

constexpr qreal subrecipeMaxWidth = 520;
constexpr qreal subrecipeMaxHeight = 440;
// Space between the parts of the body, and between the two recipe lines.
constexpr int partGap = 10;
constexpr int lineGap = 2;

const AccTextStyle hintStyle{12, 600, AccColors::mutedText, 0};
const AccTextStyle recipeStyle{12, 700, AccColors::text, 0};
const AccTextStyle infoStyle{11, 700, AccColors::mutedText, 0};
const AccTextStyle deductStyle{12, 800, AccColors::primary, 0};
const AccTextStyle costStyle{11, 700, AccColors::text, 0};

// A quantity or amount of the previews: "#,##0.####", reading left to right.
QString formatQty(double value)
{
    return accLtrIsolated(accFormatNumber(value, 4));
}

// "label: value" in the reading direction of the label.
QString labelled(const QString &key, const QString &value)
{
    return accT(key) + QStringLiteral(": ") + value;
}

// The recipe's cost per portion as the service sent it: "cost_per_portion",
// else (absent or null) "unit_cost"; none when neither is readable.
std::optional<double> costPerPortionOf(const AccJsonObject &recipe)
{
    const AccJson *value = accJsonFind(recipe, "cost_per_portion");
    // Only an absent or null value falls back to "unit_cost"; a "cost_per_portion" that is there
    // but unreadable gives none.
    if (!value || value->is_null())
        value = accJsonFind(recipe, "unit_cost");
    if (!value)
        return std::nullopt;
    return asDouble(*value);
}

} // namespace

// The field labels are made empty here and get their texts in relabel, so that a language change
// can set them again.
AccRecipeAddSubRecipeDialog::AccRecipeAddSubRecipeDialog(std::optional<AccRecipeLineDraft> edit,
                                                         std::optional<qint64> currentRecipeId,
                                                         QList<AccRecipe> recipes, QWidget *parent)
    : QWidget(parent), m_currentRecipeId(currentRecipeId), m_recipes(std::move(recipes))
{
    setObjectName(QStringLiteral("accRecipeAddSubRecipe"));

    m_recipeText = new AccElidedLabel(hintStyle);
    auto *recipeBox = new QWidget;
    auto *recipeRow = new QHBoxLayout(recipeBox);
    recipeRow->setContentsMargins(AccTheme::inlineFieldPaddingX, 0, AccTheme::inlineFieldPaddingX, 0);
    recipeRow->addWidget(m_recipeText);
    m_pick = AccFormKit::suffixIconButton(AccIcons::tableChart, [this] { pickRecipe(); }, AccColors::mutedText);
    m_pick->setObjectName(QStringLiteral("accRecipePickButton"));
    m_recipeField = AccFormKit::labeledField(QString(), AccFormKit::fieldShell({recipeBox, m_pick}));

    m_yieldLine = new AccElidedLabel(infoStyle);
    m_portionLine = new AccElidedLabel(infoStyle);

    m_portions = AccFormKit::inlineNumberField();
    m_portions->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // A new line starts at one portion, so the previews can appear as soon as a recipe is chosen.
    m_portions->setText(QStringLiteral("1"));
    m_portionsLabel = AccFormKit::labeledField(QString(), m_portions);

    m_deductPreview = new AccElidedLabel(deductStyle);
    m_costPreview = new AccElidedLabel(costStyle);

    // The parts are made without a parent; adding them to this layout makes them children of the
    // dialog body, which then deletes them.
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_recipeField);
    column->addSpacing(partGap / 2);
    column->addWidget(m_yieldLine);
    column->addSpacing(lineGap);
    column->addWidget(m_portionLine);
    column->addSpacing(partGap);
    column->addWidget(m_portionsLabel);
    column->addSpacing(partGap);
    column->addWidget(m_deductPreview);
    column->addSpacing(lineGap * 2);
    column->addWidget(m_costPreview);
    column->addStretch(1);

    // An ingredient line passed as the edit is ignored and the body starts as for a new line. When
    // the line's recipe is not among the form's recipes, its portions are still shown, but confirm
    // refuses until a recipe is picked.
    if (edit && edit->isSubRecipe()) {
        m_portions->setText(accNumberInputText(edit->qty()));
        for (const AccRecipe &recipe : std::as_const(m_recipes)) {
            if (recipe.id() == edit->childRecipeId()) {
                m_selected.emplace(recipe);
                break;
            }
        }
    }

    // Connected after the starting text is set, so filling the field above does not run the
    // previews on a half-prepared body.
    connect(m_portions, &QLineEdit::textChanged, this, [this] { showPreviews(); });
    accOnLocaleChanged(this, [this] { relabel(); });
}

// Ends in showRecipe because the recipe's name, its detail lines and the previews also hold text
// in the current language.
void AccRecipeAddSubRecipeDialog::relabel()
{
    m_recipeField->setLabel(accT(QStringLiteral("recipes.subRecipeField")));
    m_pick->setToolTip(accT(QStringLiteral("recipes.subRecipePickerTitle")));
    m_portionsLabel->setLabel(accT(QStringLiteral("recipes.subRecipePortionsCount")));
    showRecipe();
}

double AccRecipeAddSubRecipeDialog::portionsCount() const
{
    return m_portions->value().value_or(0);
}

double AccRecipeAddSubRecipeDialog::portionQty() const
{
    if (!m_selected)
        return 0;
    return asDouble(m_selected->json(), "portion_qty").value_or(0);
}

// No readable cost counts as 0 here, for the preview only; confirm reads the cost itself, so that
// the line can tell "no cost" from a cost of 0.
double AccRecipeAddSubRecipeDialog::costPerPortion() const
{
    return m_selected ? costPerPortionOf(m_selected->json()).value_or(0) : 0;
}

// For example, 3 portions at 1200 each give 3600. Negative portions give 0 rather than a negative
// cost.
double AccRecipeAddSubRecipeDialog::portionsCost() const
{
    const double portions = portionsCount();
    return portions > 0 ? costPerPortion() * portions : 0;
}

// The portion quantity matters only to the previews: a recipe without one above 0 hides both, but
// confirm still accepts it.
bool AccRecipeAddSubRecipeDialog::showsPreviews() const
{
    return m_selected && portionQty() > 0 && portionsCount() > 0;
}

QList<AccJsonObject> AccRecipeAddSubRecipeDialog::pickerRows() const
{
    QList<AccJsonObject> rows;
    for (const AccRecipe &recipe : m_recipes) {
        // Without a current recipe every recipe is offered. Both sides are optionals, so a recipe
        // that has no id differs from the current one and is offered too; confirm then refuses it.
        if (!m_currentRecipeId || recipe.id() != m_currentRecipeId)
            rows.append(recipe.toJson());
    }
    return rows;
}

// The answer arrives in a callback after the picker closes. Closing it without a choice gives no
// row and leaves the earlier recipe chosen.
void AccRecipeAddSubRecipeDialog::pickRecipe()
{
    accRun(
        this,
        [this] { return showAccRecipeSubRecipePickerDialog(this, m_currentRecipeId, pickerRows()); },
        [this](std::optional<AccJsonObject> row) {
            if (row)
                choose(*row);
        },
        [this](const QString &text) { showAccSnackBar(this, text); });
}

void AccRecipeAddSubRecipeDialog::choose(const AccJsonObject &row)
{
    m_selected.emplace(row);
    showRecipe();
    // The portions are selected whole, so that typing replaces the old number at once.
    m_portions->setFocus();
    m_portions->selectAll();
}

// Both detail lines are hidden while nothing is chosen. The previews are redrawn last because they
// depend on the recipe as well as on the portions.
void AccRecipeAddSubRecipeDialog::showRecipe()
{
    m_recipeText->setStyle(m_selected ? recipeStyle : hintStyle);
    m_recipeText->setText(m_selected ? accRecipeDisplayName(m_selected->json(), accLanguage())
                                     : accT(QStringLiteral("recipes.subRecipePickHint")));
    m_yieldLine->setVisible(m_selected.has_value());
    m_portionLine->setVisible(m_selected.has_value());
    if (m_selected) {
        m_yieldLine->setText(labelled(QStringLiteral("recipes.batchYield"), accRecipeYieldLabel(m_selected->json())));
        m_portionLine->setText(
            labelled(QStringLiteral("recipes.colPortion"), accRecipePortionLabel(m_selected->json())));
    }
    showPreviews();
}

void AccRecipeAddSubRecipeDialog::showPreviews()
{
    const bool shown = showsPreviews();
    m_deductPreview->setVisible(shown);
    m_costPreview->setVisible(shown);
    // Everything below reads the chosen recipe; showsPreviews is true only when there is one, so
    // this return must stay ahead of it.
    if (!shown)
        return;
    const QString unit = accJsonTrimmed(m_selected->json(), "portion_unit");
    // For example, 3 portions of a recipe whose "portion_qty" is 0.25 show 0.75, followed by the
    // unit's label when the recipe names a unit.
    QString deducted = formatQty(deductQty());
    if (!unit.isEmpty())
        deducted += QLatin1Char(' ') + accRecipeYieldUnitLabel(unit);
    m_deductPreview->setText(labelled(QStringLiteral("recipes.subRecipeDeductPreview"), deducted));
    m_costPreview->setText(labelled(QStringLiteral("recipes.subRecipeCostPreview"),
                                    formatQty(portionsCost()) + QLatin1Char(' ')
                                        + accT(QStringLiteral("stockCounts.currencyIqd"))));
}

std::optional<AccRecipeLineDraft> AccRecipeAddSubRecipeDialog::confirm()
{
    // A chosen recipe without an id is refused like no choice at all, since the line refers to its
    // recipe by id.
    const std::optional<qint64> id = m_selected ? m_selected->id() : std::nullopt;
    if (!id) {
        showAccSnackBar(this, accT(QStringLiteral("recipes.subRecipeRequired")));
        return std::nullopt;
    }
    // Portions that do not read as a number ("1,5") count as none: the
    // field's own rule says what it wants.
    const double portions = portionsCount();
    if (portions <= 0) {
        showAccSnackBar(this, accT(QStringLiteral("recipes.subRecipePortionsRequired")));
        return std::nullopt;
    }
    // The cost is passed as an optional, so a recipe without a readable cost gives a line without
    // one instead of a line costing 0.
    return AccRecipeLineDraft::subRecipe(*id, accRecipeDisplayName(m_selected->json(), accLanguage()), portions,
                                         costPerPortionOf(m_selected->json()));
}

QCoro::Task<std::optional<AccRecipeLineDraft>>
showAccRecipeAddSubRecipeDialog(QWidget *context, std::optional<AccRecipeLineDraft> edit,
                                std::optional<qint64> currentRecipeId, QList<AccRecipe> recipes)
{
    // Must be read before `edit` is moved into the body below.
    const QString titleKey =
        edit ? QStringLiteral("recipes.editSubRecipe") : QStringLiteral("recipes.addSubRecipe");
    auto *view = new AccRecipeAddSubRecipeDialog(std::move(edit), currentRecipeId, std::move(recipes));
    // Shared between the accept callback and this coroutine, so the line can still be read after
    // the body is gone.
    const auto confirmed = std::make_shared<std::optional<AccRecipeLineDraft>>();
    AccDialogShell *dialog = accLineDialogShell(
        context, view, AccIcons::restaurantMenu, titleKey, subrecipeMaxWidth, subrecipeMaxHeight,
        [body = QPointer(view), confirmed] {
            // The pointer turns null when the body is destroyed. A refused confirm leaves the
            // result empty, so the callback answers false.
            if (body)
                *confirmed = body->confirm();
            return confirmed->has_value();
        },
        QStringLiteral("common.add"));
    // A chosen recipe: straight to its portions; else to the recipe table.
    QWidget *focus = view->selected() ? static_cast<QWidget *>(view->portionsField()) : view->pickButton();
    co_await accRunLineDialog(dialog, focus);
    // Stays empty unless confirm gave a line, which is how a cancelled dialog yields none.
    co_return *confirmed;
}
