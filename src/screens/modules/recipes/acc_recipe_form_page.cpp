/*
 * Shows a recipe as a form page whose values live in an AccRecipeFormState: the widgets pass each
 * edit to its setters, and redraw() copies its values back into them. The constructor creates the
 * state first, then the title, header and lines block, and hands these to setUpForm() with the
 * delete and save actions. Texts that depend only on the language are set in relabel(), those that
 * depend on the recipe in redraw(). Lines are added and edited through the state, and arrange()
 * fits the header fields to the page width.
 */
#include "screens/modules/recipes/acc_recipe_form_page.h"

#include "core/acc_json_coercion.h"
#include "data/repositories/acc_written_record.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "l10n/acc_localized_name.h"
#include "screens/acc_kit_sources.h"
#include "screens/modules/recipes/acc_recipe_pickers.h"
#include "screens/modules/recipes/acc_recipe_qty_unit_input.h"
#include "theme/acc_colors.h"
#include "theme/acc_icons.h"
#include "theme/acc_text.h"
#include "theme/acc_theme.h"
#include "utils/acc_number_format.h"
#include "utils/acc_recipe_utils.h"
#include "widgets/acc_action.h"
#include "widgets/acc_data_table.h"
#include "widgets/acc_dual_choice_selector.h"
#include "widgets/acc_form_kit.h"
#include "widgets/acc_form_lines.h"
#include "widgets/acc_labeled_field.h"
#include "widgets/acc_lookup_field.h"
#include "widgets/acc_lookup_resolvers.h"
#include "widgets/acc_picker_dialogs.h"
#include "widgets/acc_section_actions.h"
#include "widgets/acc_switch.h"
#include "widgets/acc_table_cell.h"
#include "widgets/acc_table_column.h"
#include "widgets/acc_value_box.h"
#include "widgets/acc_wrap_layout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

using Line = AccRecipeLineDraft;
using Text = AccRecipeFormState::Text;

namespace {

// The nominal widths of the header fields, in their order: kind, link,
// warehouse, batch, portion, active, notes.
constexpr int fieldWidths[] = {128, 240, 170, 132, 132, 72, 200};

AccTableCell recipeLineCell(const QString &text, int weight = 600, QRgb color = AccColors::text)
{
    return accTextCell(text, color, weight).withSize(12);
}

// An amount in dinars: "#,##0 IQD", reading left to right.
QString recipeDinars(double value)
{
    return accLtrIsolated(accFormatWholeAmount(value) + QLatin1Char(' ')
                          + accT(QStringLiteral("stockCounts.currencyIqd")));
}

// The name is the object name, not the caption: the button has no text until relabel() sets it in
// the current language.
QPushButton *tonalButton(char16_t glyph, const QString &name, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(name);
    accSetButtonKind(button, AccButtonKind::tonal);
    button->setIcon(accIcon(glyph, AccColors::color(AccColors::primary), 18));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

// The price follows the name only when it is above 0, so a missing, unreadable or zero price
// leaves the bare name. A price of 5000 gives the name and then "(5,000 IQD)".
QString AccRecipeFormPage::menuLabel(const AccJsonObject &menuItem)
{
    QString label = AccLocalizedName::resolve(menuItem, accLanguage());
    const AccJson *price = accJsonFind(menuItem, "price");
    const double value = price ? asDouble(*price).value_or(0) : 0;
    if (value > 0)
        label += QStringLiteral(" (") + recipeDinars(value) + QLatin1Char(')');
    return label;
}

// ---- building --------------------------------------------------------------------------

AccRecipeFormPage::AccRecipeFormPage(AccRepositories repositories, AccRecipeFormState::Options options,
                                     QWidget *parent)
    : AccDocumentFormPage(QStringLiteral("Recipe"), options.host, parent), m_repositories(std::move(repositories))
{
    // Both callbacks are taken out before the options are moved into the state, which therefore
    // receives empty ones. Closing and reporting a save stay with the page and its actions.
    std::function<void()> close = std::exchange(options.onClose, {});
    std::function<void()> saved = std::exchange(options.onSaved, {});
    options.host = host();
    m_state = new AccRecipeFormState(m_repositories, std::move(options), this);

    // These calls need the state to exist, since buildHeader() connects signals straight to it.
    // They must also come before setUpForm(), which takes the cost label, the header and the lines
    // block they create, and before the changed signal is connected, because redraw() uses all of
    // these widgets.
    buildTitle();
    buildHeader();
    buildLines();
    connect(m_state, &AccRecipeFormState::changed, this, &AccRecipeFormPage::refresh);
    AccRecipeFormState *state = m_state;
    // No footer: the costs stand in the top bar. Back and Escape store
    // nothing: with changes they ask before dropping them.
    setUpForm({.load = [state] { state->loadSetup(); },
               .loading = [state] { return state->loading(); },
               .errorText = [state] { return state->errorText(); },
               .hasChanges = [state] { return state->hasChanges(); },
               .close = close,
               .backTipKey = QStringLiteral("recipes.backToList"),
               .besideTitle = {m_cost}},
              actions(close, saved), m_header, m_linesBlock, nullptr);
}

AccRecipeFormPage::~AccRecipeFormPage() = default;

// Builds the delete and save actions. Their callbacks capture the state and not the page, and they
// read it when they are called, so the answers follow the recipe as it is at that moment.
QList<AccFormAction> AccRecipeFormPage::actions(std::function<void()> close, std::function<void()> saved)
{
    AccRecipeFormState *state = m_state;
    const QString recipe = QStringLiteral("recipe");
    // Neither runs while a line dialog is open.
    const auto noDialog = [state] { return !state->addingLine(); };
    // Tested anew at each call: a new recipe has no id, and once the state holds one the same form
    // counts as stored, which lets delete appear.
    const auto stored = [state] { return state->recipeId().has_value(); };

    AccAction<> remove{.key = QStringLiteral("delete"), .labelKey = QStringLiteral("common.delete"),
                       .glyph = AccIcons::deleteBin, .objectName = QStringLiteral("recipeDelete"), .group = recipe};
    remove.enabled = [noDialog, stored] { return noDialog() && stored(); };
    // Named at the press by its link, kind and yield: two recipes of one
    // name are told apart.
    remove.asking = [state] {
        // Puts what the form holds now under the service's keys, so that accRecipeSubject() can
        // read it like a recipe row. A yield that was edited but not yet saved therefore shows in
        // the question.
        AccJsonObject recipe;
        recipe.emplace("recipe_kind", state->kind().toStdString());
        // The key has to fit the kind, as a prep is named by its stock item and any other recipe
        // by its menu item. Without a link the key is left out altogether.
        if (const std::optional<AccJsonObject> &link = state->kind() == u"prep" ? state->accItem() : state->menuItem())
            recipe.emplace(state->kind() == u"prep" ? "acc_item" : "menu_item", AccJson(*link));
        recipe.emplace("yield_qty", state->text(AccRecipeFormState::Text::yieldQty).trimmed().toStdString());
        recipe.emplace("yield_unit", state->yieldUnit().toStdString());
        return AccActionQuestion{.titleKey = QStringLiteral("recipes.deleteConfirmTitle"),
                                 .textKey = QStringLiteral("recipes.deleteConfirmMessage"),
                                 .subject = accRecipeSubject(recipe, accLanguage()),
                                 .confirmKey = QStringLiteral("common.delete"),
                                 .destructive = true};
    };
    remove.task = [state] { return state->deleteRecipe(); };
    remove.settle = [state] { return accSettled(state->settleDelete()); };
    remove.doneKey = QStringLiteral("recipes.deleted");
    // Deleting ends by closing the form, as there is no recipe left to show; saving calls the
    // saved callback instead.
    remove.then = close;

    // The enabled test looks only at the line dialog. Whether the fields can be stored is answered
    // separately by validationProblem(), through refuse.
    AccAction<> save{.key = QStringLiteral("save"), .labelKey = QStringLiteral("common.save"),
                     .glyph = AccIcons::save, .kind = AccButtonKind::filled,
                     .objectName = QStringLiteral("recipeSave"), .enabled = noDialog, .group = recipe,
                     .refuse = [state] { return state->validationProblem(); },
                     .doneKey = QStringLiteral("common.saved")};
    // Saved: the form stays open and shows the stored recipe.
    accThenAnswer<qint64>(save, [state] { return state->save(); }, {}, [saved](qint64) {
        // The callback is optional, and calling an empty std::function would throw. The id is not
        // needed here because the state keeps it.
        if (saved)
            saved();
    });
    save.settle = [state, saved] { return accSettledThen(state->settleSave(), saved); };

    QList<AccFormAction> actions;
    actions.append({.action = std::move(remove), .shown = stored, .trailing = true});
    actions.append({.action = std::move(save), .trailing = true});
    return actions;
}

void AccRecipeFormPage::buildTitle()
{
    // A copy is changed, so the shared section style keeps its own size and weight. The width
    // limits set below hold the title between 120 and 280 pixels, next to the cost label.
    AccTextStyle titleStyle = AccText::section;
    titleStyle.size = 16;
    titleStyle.weight = 800;
    titleStyle.applyTo(titleLabel());
    titleLabel()->setMinimumWidth(120);
    titleLabel()->setMaximumWidth(280);
    m_cost = new QLabel(this);
    m_cost->setObjectName(QStringLiteral("accRecipeFormCost"));
    // Plain text stops QLabel from guessing whether a translated text is markup.
    m_cost->setTextFormat(Qt::PlainText);
    AccTextStyle{12, 800, AccColors::primary, 0}.applyTo(m_cost);
}

// Both a double tap and the edit action of a row come here, and while the page is busy the press
// is dropped. The row goes to the state as an index, so the table has to list the state's lines in
// their own order.
void AccRecipeFormPage::openLine(int row)
{
    if (!busy())
        m_state->openAddLine(row);
}

// Creates the header widgets and connects each to a setter of the state. No labels or hints are
// set here: relabel() and redraw() do that, so they can follow the language and the kind.
void AccRecipeFormPage::buildHeader()
{
    m_header = new QWidget(content());
    m_header->setObjectName(QStringLiteral("accRecipeFormHeader"));
    auto *column = new QVBoxLayout(m_header);
    column->setContentsMargins(innerSpace, innerSpace, innerSpace, innerSpace);
    column->setSpacing(gap);
    auto *fields = new QWidget(m_header);
    auto *grid = new AccWrapLayout(gap, gap, fields);
    grid->setContentsMargins(0, 0, 0, 0);

    // The kind: a choice while the recipe is new, read-only once stored.
    m_kindSelector = AccFormKit::dualChoiceSelector(
        QStringLiteral("menu"), {{QStringLiteral("menu"), QString()}, {QStringLiteral("prep"), QString()}},
        [this](const QVariant &value) { m_state->setKind(value.toString()); });
    m_kindBox = AccFormKit::readOnlyValueBox(accDash);
    // The stack has a fixed height so that changing from the selector to the read-only box cannot
    // shift the row. It takes ownership of the widgets added to it, which is why they are made
    // without a parent.
    m_kindStack = new QStackedWidget;
    m_kindStack->setFixedHeight(AccTheme::inlineFieldHeight);
    m_kindStack->addWidget(m_kindSelector);
    m_kindStack->addWidget(m_kindBox);

    // The menu item or the prep's stock item: a lookup while new.
    m_menuLookup = new AccLookupField(
        std::nullopt, {}, [this](const std::optional<AccJsonObject> &row) { m_state->setMenuItem(row); },
        [](const AccJsonObject &row) { return AccLocalizedName::resolve(row, accLanguage()); },
        [](const QList<AccJsonObject> &rows, const QString &text) {
            return accResolveMenuItemByName(rows, text, accLanguage());
        },
        [this](QString query) {
            // The lists are read when the picker opens and not while the header is built, because
            // the set-up is loaded only after the page exists.
            return showAccRecipeMenuItemPickerDialog(this, m_state->menuItems(), std::move(query),
                                                     m_state->menuItemsWithRecipe());
        });
    // Unlike the menu lookup, which finds a typed text by name, this one accepts the SKU or the
    // name and shows the chosen item through accItemSkuDisplay().
    m_prepLookup = new AccLookupField(
        std::nullopt, {}, [this](const std::optional<AccJsonObject> &row) { m_state->setAccItem(row); },
        [](const AccJsonObject &row) { return accItemSkuDisplay(row); },
        [](const QList<AccJsonObject> &rows, const QString &text) { return accResolveItemBySkuOrName(rows, text); },
        [this](QString query) {
            return showAccPurchaseItemPickerDialog(this, m_state->accItems(), std::move(query),
                                                   accItemSearch(m_repositories.api()),
                                                   m_state->availableQtyByItemId());
        });
    // One read-only box serves both kinds; redraw() fills it with the stock item's name or with
    // the menu item's name and price.
    m_linkBox = AccFormKit::readOnlyValueBox(accDash);
    m_linkStack = new QStackedWidget;
    m_linkStack->setFixedHeight(AccTheme::inlineFieldHeight);
    m_linkStack->addWidget(m_menuLookup);
    m_linkStack->addWidget(m_prepLookup);
    m_linkStack->addWidget(m_linkBox);

    m_warehouseLookup = accWarehouseLookupField(
        this, [this](const std::optional<AccJsonObject> &row) { m_state->setWarehouse(row); },
        [this] { return m_state->warehouses(); }, [] { return false; });

    m_batch = new AccRecipeQtyUnitInput;
    m_batch->setObjectName(QStringLiteral("accRecipeBatch"));
    // The quantity is passed on as typed text and not as a number, so an entry that cannot be read
    // can still be told from an empty one.
    connect(m_batch, &AccRecipeQtyUnitInput::qtyEdited, this,
            [this](const QString &text) { m_state->setText(Text::yieldQty, text); });
    connect(m_batch, &AccRecipeQtyUnitInput::unitChosen, m_state, &AccRecipeFormState::setYieldUnit);
    m_portion = new AccRecipeQtyUnitInput;
    m_portion->setObjectName(QStringLiteral("accRecipePortion"));
    connect(m_portion, &AccRecipeQtyUnitInput::qtyEdited, this,
            [this](const QString &text) { m_state->setText(Text::portionQty, text); });
    connect(m_portion, &AccRecipeQtyUnitInput::unitChosen, m_state, &AccRecipeFormState::setPortionUnit);

    // The box takes the width that arrange() sets for the field, while the stretch after the
    // switch keeps the switch itself at its own size.
    auto *activeBox = new QWidget;
    activeBox->setFixedHeight(AccTheme::inlineFieldHeight);
    auto *activeRow = new QHBoxLayout(activeBox);
    activeRow->setContentsMargins(0, 0, 0, 0);
    m_active = new AccSwitch(activeBox);
    m_active->setObjectName(QStringLiteral("accRecipeActive"));
    connect(m_active, &AccSwitch::toggled, m_state, &AccRecipeFormState::setActive);
    activeRow->addWidget(m_active, 0, Qt::AlignVCenter);
    activeRow->addStretch(1);

    m_notes = AccFormKit::inlineTextField();
    m_notes->setObjectName(QStringLiteral("accRecipeNotes"));
    // textEdited reports only what the user types, not setText(), so redraw() can fill the field
    // without causing another edit.
    connect(m_notes, &QLineEdit::textEdited, this, [this](const QString &text) { m_state->setText(Text::notes, text); });

    // The order here is a rule: fieldWidths, the keys in relabel() and index 1 in redraw() all
    // refer to these seven fields by position. A field that is added or moved has to change in
    // each of those places.
    m_headerFields = accAddLabeledFields(
        grid, {m_kindStack, m_linkStack, m_warehouseLookup, m_batch, m_portion, activeBox, m_notes});
    column->addWidget(fields);
}

void AccRecipeFormPage::buildLines()
{
    m_linesBlock = new QWidget(content());
    m_linesBlock->setObjectName(QStringLiteral("accRecipeFormLines"));
    auto *block = new QVBoxLayout(m_linesBlock);
    block->setContentsMargins(innerSpace, innerSpace, innerSpace, innerSpace);
    block->setSpacing(8);

    m_linesTitle = new QLabel(m_linesBlock);
    m_linesTitle->setTextFormat(Qt::PlainText);
    AccTextStyle{14, 800, AccColors::text, 0}.applyTo(m_linesTitle);
    m_addSubRecipe = tonalButton(AccIcons::add, QStringLiteral("accRecipeAddSubRecipe"), m_linesBlock);
    connect(m_addSubRecipe, &QPushButton::clicked, this, [this] { m_state->openAddSubRecipe(); });
    m_addLine = tonalButton(AccIcons::add, QStringLiteral("accRecipeAddLine"), m_linesBlock);
    // Without a row the state opens the dialog for a new line; openLine() passes a row to edit an
    // existing one.
    connect(m_addLine, &QPushButton::clicked, this, [this] { m_state->openAddLine(); });
    block->addWidget(new AccSectionActions(m_linesTitle, {m_addSubRecipe, m_addLine}, m_linesBlock));

    m_table = new AccDataTable(m_linesBlock);
    m_table->setObjectName(QStringLiteral("accRecipeLinesTable"));
    accSetUpLinesTable(m_table, this);
    connect(m_table, &AccDataTable::rowDoubleTapped, this, &AccRecipeFormPage::openLine);
    // The action's key is ignored because edit is the only action these rows offer.
    connect(m_table, &AccDataTable::actionTriggered, this, [this](int row, const QString &) { openLine(row); });
    m_table->setColumns(QList<AccTableColumn<Line>>{
        {.labelKey = QStringLiteral("transfers.colItemCode"), .width = 80,
         .cell = [](int, const Line &line) {
             // A sub-recipe line shows a badge in the code column, where an ingredient line shows
             // its SKU.
             if (line.isSubRecipe())
                 return recipeLineCell(accT(QStringLiteral("recipes.subRecipeBadge")), 800, AccColors::primary);
             return recipeLineCell(accLtrIsolated(line.sku()), 700);
         }},
        {.labelKey = QStringLiteral("transfers.colItemName"), .width = 180,
         .cell = [](int, const Line &line) { return recipeLineCell(line.name()); }},
        {.labelKey = QStringLiteral("movements.colQty"), .align = AccAlign::end, .width = 80,
         .cell = [](int, const Line &line) { return recipeLineCell(accLtrIsolated(accFormatAmount(line.qty())), 800); }},
        {.labelKey = QStringLiteral("recipes.colLineCost"), .align = AccAlign::end, .width = 96,
         .cell = [this](int, const Line &line) {
             // Ingredient costs come from the valuations of a warehouse, so until one is chosen a
             // dash is shown instead of an amount that could be taken for a real cost.
             if (!m_state->warehouse())
                 return recipeLineCell(accDash, 700);
             return recipeLineCell(recipeDinars(m_state->lineCost(line)), 700, AccColors::primary);
         }},
        {.labelKey = QStringLiteral("common.actions"), .align = AccAlign::center, .width = 72, .resizable = false,
         .cell = [](int, const Line &) {
             return accActionsCell({AccTableAction{.key = QStringLiteral("edit"), .glyph = AccIcons::edit,
                                                   .tooltip = accT(QStringLiteral("transfers.edit"))}});
         }},
    });
    block->addWidget(m_table, 1);
}

// Sets the texts that depend on the language alone, so it can run again after a change of language
// without touching any value of the recipe.
void AccRecipeFormPage::relabel()
{
    // One key for each header field, in the order of buildHeader(). The second is empty because
    // the link's label changes with the kind and is set in redraw(). The loop indexes this list by
    // field, so it must not be shorter than m_headerFields.
    const QStringList headerKeys = {QStringLiteral("recipes.colKind"),      QString(),
                                    QStringLiteral("movements.colWarehouse"), QStringLiteral("recipes.fieldBatch"),
                                    QStringLiteral("recipes.colPortion"),   QStringLiteral("recipes.fieldActive"),
                                    QStringLiteral("movements.colNotes")};
    for (int i = 0; i < m_headerFields.size(); ++i) {
        if (!headerKeys[i].isEmpty())
            m_headerFields[i]->setLabel(accT(headerKeys[i]));
    }
    // The labels follow the order in which buildHeader() gave the choices: menu first, then prep.
    m_kindSelector->setLabels({accT(QStringLiteral("recipes.kindMenuShort")), accT(QStringLiteral("recipes.kindPrepBadge"))});
    m_menuLookup->setHint(accT(QStringLiteral("recipes.menuItemLookupHint")));
    m_prepLookup->setHint(accT(QStringLiteral("recipes.prepStockItemRequired")));
    m_warehouseLookup->setHint(accT(QStringLiteral("recipes.warehouseRequired")));
    m_batch->relabel();
    m_portion->relabel();
    m_linesTitle->setText(accT(QStringLiteral("recipes.linesSection")));
    m_addSubRecipe->setText(accT(QStringLiteral("recipes.addSubRecipe")));
    m_addLine->setText(accT(QStringLiteral("transfers.addLine")));
    m_table->setEmptyText(accT(QStringLiteral("recipes.noLines")));
}

// ---- drawing the state -------------------------------------------------------------------

void AccRecipeFormPage::redraw()
{
    // Can run after any change of the state, also while the user is typing, so filling a widget
    // here must neither count as an edit nor disturb the cursor.
    const AccRecipeFormState *state = m_state;
    const bool stored = state->recipeId().has_value();
    const bool prep = state->kind() == u"prep";

    // The top bar: the title and the costs (the frame shows them while ready).
    titleLabel()->setText(accT(stored ? QStringLiteral("recipes.editRecipe") : QStringLiteral("recipes.newRecipe")));
    // A unit cost that is absent shows as a dash and one of 0 as an amount, which keeps "cannot be
    // worked out" apart from "costs nothing".
    m_cost->setText(accT(QStringLiteral("recipes.totalCost")) + QStringLiteral(": ") + recipeDinars(state->totalCost())
                    + QStringLiteral("  |  ") + accT(QStringLiteral("recipes.unitCost")) + QStringLiteral(": ")
                    + (state->unitCost() ? recipeDinars(*state->unitCost()) : accDash));

    // The header.
    m_kindStack->setCurrentWidget(stored ? static_cast<QWidget *>(m_kindBox) : m_kindSelector);
    m_kindSelector->setValue(state->kind());
    m_kindBox->setText(accT(prep ? QStringLiteral("recipes.kindPrep") : QStringLiteral("recipes.kindMenu")));
    m_headerFields.at(1)->setLabel(
        accT(prep ? QStringLiteral("recipes.fieldPrepStockItem") : QStringLiteral("recipes.fieldMenuItem")));
    if (stored) {
        m_linkStack->setCurrentWidget(m_linkBox);
        const std::optional<AccJsonObject> &link = prep ? state->accItem() : state->menuItem();
        // Three cases: no link gives a dash, a prep gives the stock item's name, and a menu recipe
        // gives the menu item's name with its price.
        m_linkBox->setText(!link                                     ? accDash
                           : prep ? AccLocalizedName::resolve(*link, accLanguage())
                                  : menuLabel(*link));
    } else {
        m_linkStack->setCurrentWidget(prep ? m_prepLookup : m_menuLookup);
    }
    // Both lookups are filled whichever of them is showing, so the right values are already there
    // when the kind changes.
    m_menuLookup->setRows(state->menuItems());
    m_menuLookup->setValue(state->menuItem());
    m_prepLookup->setRows(state->accItems());
    m_prepLookup->setValue(state->accItem());
    m_warehouseLookup->setRows(state->warehouses());
    m_warehouseLookup->setValue(state->warehouse());
    m_batch->showValues(state->text(Text::yieldQty), state->yieldUnit());
    m_portion->showValues(state->text(Text::portionQty), state->portionUnit());
    if (m_active->isChecked() != state->isActive()) {
        // toggled also answers setChecked(), unlike textEdited on the notes. Without the blocker,
        // drawing the state would call setActive() as if the user had pressed the switch.
        const QSignalBlocker quiet(m_active);
        m_active->setChecked(state->isActive());
    }
    // setText() moves the cursor to the end, so it is called only when the text differs. Otherwise
    // typing in the middle of a note would lose its place at each redraw.
    if (m_notes->text() != state->text(Text::notes))
        m_notes->setText(state->text(Text::notes));

    // The lines.
    const bool idle = !busy() && !state->addingLine();
    // No second line dialog can be started from these buttons while one is open, nor while the
    // page is busy.
    m_addSubRecipe->setEnabled(idle);
    m_addLine->setEnabled(idle);
    m_table->setRows(state->lines());
    arrange();
}

// ---- layout by width -----------------------------------------------------------------------

void AccRecipeFormPage::resizeEvent(QResizeEvent *event)
{
    // width() already gives the new size during a resize event, so arrange() can use it straight
    // away.
    AccDocumentFormPage::resizeEvent(event);
    arrange();
}

// Fits the header fields to the page, less the inner margin on both sides. The lower bound of 0
// keeps a page narrower than its margins from giving a negative width.
void AccRecipeFormPage::arrange()
{
    // Each field as wide as its nominal width or the width there is,
    // whichever is smaller; the wrap layout puts them in rows.
    const int available = std::max(width() - 2 * innerSpace, 0);
    // With 150 pixels available, the link, warehouse and notes fields shrink from 240, 170 and 200
    // to 150, while the kind keeps its 128 and the active switch its 72.
    for (int i = 0; i < m_headerFields.size(); ++i)
        m_headerFields[i]->setFixedWidth(std::min(fieldWidths[i], available));
}
