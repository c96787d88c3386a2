/*
 * Shows the paged recipe list with search, export, delete and a form for adding or editing, plus a
 * button that picks the default yield unit. The constructor hands the inherited list its columns,
 * loader and actions, and starts it last. The unit choice is loaded or saved first, then resolved
 * to a real unit, and then drawn on the button and menu. That resolved unit also goes into each
 * form that is opened, so a new choice reaches the forms opened after it. The form reports back
 * through two callbacks, one to close it and one to reload the list.
 */
#include "screens/modules/recipes/acc_recipes_page.h"

#include "core/acc_async.h"
#include "core/acc_json_coercion.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "screens/acc_page_updates.h"
#include "screens/modules/recipes/acc_recipe_form_page.h"
#include "services/acc_api.h"
#include "services/api/acc_excel_api.h"
#include "theme/acc_colors.h"
#include "theme/acc_icons.h"
#include "theme/acc_text.h"
#include "theme/acc_theme.h"
#include "utils/acc_number_format.h"
#include "utils/acc_recipe_unit_prefs.h"
#include "utils/acc_recipe_utils.h"
#include "widgets/acc_action.h"
#include "widgets/acc_excel_button.h"
#include "widgets/acc_list_range_line.h"
#include "widgets/acc_sheet_actions.h"
#include "widgets/acc_table_cell.h"

#include <QActionGroup>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include <utility>

namespace {

// The Material glyph open_in_new.
constexpr char16_t openGlyph = 0xe89e;
// The green of an active recipe.
constexpr QRgb recipesActiveGreen = 0xFF10B981;

AccTableCell recipesCell(const QString &text, QRgb color = AccColors::text, int weight = 600)
{
    return accTextCell(text, color, weight).withSize(12);
}

// "#,##0 IQD" of an amount above 0; "—" for none, 0 or less.
QString money(std::optional<double> value)
{
    // Written as a negated "greater than" so that a NaN, for which every comparison is false, also
    // ends up as the dash.
    if (!value || !(*value > 0))
        return accDash;
    // The amount and the currency word are isolated as one left-to-right run, so that they keep
    // their order inside right-to-left text.
    return accLtrIsolated(accFormatWholeAmount(*value) + QLatin1Char(' ')
                          + accT(QStringLiteral("stockCounts.currencyIqd")));
}

// A missing key gives no value, just like one that cannot be read as a number, and money() then
// shows the dash for both.
std::optional<double> recipesAmountOf(const AccRecipe &row, const char *key)
{
    const AccJson *value = accJsonFind(row.json(), key);
    return value ? asDouble(*value) : std::nullopt;
}

// Wraps a plain read in a coroutine because accRun works with tasks. There is nothing to await
// inside it, so the read itself is not moved to another thread.
QCoro::Task<QString> storedChoice()
{
    co_return AccRecipeUnitPrefs::loadStoredChoice();
}

// The choice is taken by value so that the coroutine holds its own copy, whatever becomes of the
// caller's string.
QCoro::Task<> storeChoice(QString choice)
{
    AccRecipeUnitPrefs::saveStoredChoice(choice);
    co_return;
}

// The choices of the picker: "auto", then every unit code but "portion".
QStringList pickerChoices()
{
    // "auto" comes first, and relabelUnitPicker adds the menu entries in this same order.
    QStringList choices{AccRecipeUnitPrefs::autoChoice()};
    for (const QString &unit : AccRecipeUnitPrefs::unitCodes()) {
        if (unit != u"portion")
            choices << unit;
    }
    return choices;
}

} // namespace

// The order matters: the sheet actions and the unit button are made first because the list setup
// takes both as entries of its action row, and loading starts only when everything is in place.
AccRecipesPage::AccRecipesPage(AccRepositories repositories, std::optional<QString> businessType,
                               AccFormOpenCallback onFormOpenChanged, QWidget *parent)
    : AccFormListPage(std::move(onFormOpenChanged), parent),
      m_repositories(std::move(repositories)),
      m_businessType(std::move(businessType))
{
    setObjectName(QStringLiteral("recipesPage"));
    // A local copy lets the export, load and delete lambdas capture the repositories by value
    // instead of reaching through the page.
    const AccRepositories repos = m_repositories;
    // The export lambda reads the language when it runs, so the file follows the language in use
    // at that moment and not the one the page was built in.
    AccSheetActions *sheets = addSheets(
        {
            .exportStem = QStringLiteral("recipes"),
            .exportList = [repos] { return repos.api().excel().exportRecipes(accLanguage().code()); },
        },
        QStringLiteral("recipes"));

    m_unitPicker = new QPushButton(this);
    m_unitPicker->setObjectName(QStringLiteral("recipesYieldUnitPicker"));
    m_unitPicker->setFixedSize(220, 40);
    m_unitPicker->setCursor(Qt::PointingHandCursor);
    m_unitPicker->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: 1px solid %2; border-radius: 10px;"
                                               " padding: 0px 10px; text-align: left; color: %3; }"
                                               " QPushButton:focus, QPushButton:pressed { border-color: %4; }")
                                    .arg(AccColors::css(AccColors::surface), AccColors::css(AccColors::border),
                                         AccColors::css(AccColors::text), AccColors::css(AccColors::primary)));
    AccTextStyle{12, 600, AccColors::text, 0}.applyTo(m_unitPicker);
    m_unitMenu = new QMenu(m_unitPicker);
    // An action group is exclusive by default, so at most one unit carries the check mark.
    m_unitGroup = new QActionGroup(m_unitMenu);
    m_unitPicker->setMenu(m_unitMenu);
    // A click moves the check mark at once, but m_choice changes only after the choice has been
    // stored. Rebuilding before each opening puts the mark back on the choice that really applies,
    // for example after a failed save.
    connect(m_unitMenu, &QMenu::aboutToShow, this, &AccRecipesPage::relabelUnitPicker);

    // Opening a row, by the list's own `open` or by the "open" action, ends in editRow. The delete
    // action asks first, then calls the API and reloads the list. Delete is enabled only for a row
    // with an id, so the 0 used as a fallback in its task is not reached from an enabled action.
    list()->setUp<AccRecipe>({
        .titleKey = QStringLiteral("nav.recipes"),
        .emptyKey = QStringLiteral("recipes.noRecipes"),
        .columns = columns(),
        .rowNumbers = true,
        .rowsPerPage = perPage,
        .load = [repos](AccListQuery query) {
            // The search text is trimmed before it is sent, so " soup " asks for "soup". The two
            // member pointers tell accListAnswer where the rows and the paging data sit in the
            // result.
            return accListAnswer(repos.api().listRecipesPaged(query.page, query.search.trimmed()),
                                 &AccRecipesListResult::recipes, &AccRecipesListResult::meta);
        },
        .rowId = [](const AccRecipe &row) { return row.id() ? QString::number(*row.id()) : QString(); },
        // Name, kind and yield: two recipes of one name are told apart.
        .subject = [](const AccRecipe &row) { return accRecipeSubject(row.json(), accLanguage()); },
        .open = [this](const AccRecipe &row) { editRow(row); },
        .searchable = true,
        .addKey = QStringLiteral("recipes.newRecipe"),
        .onAdd = [this] { openForm(); },
        .actions =
            {
                AccAction<AccRecipe>{.key = QStringLiteral("open"), .labelKey = QStringLiteral("recipes.open"),
                                     .glyph = openGlyph, .objectName = QStringLiteral("recipesOpen"), .inRows = true,
                                     .noneKey = QStringLiteral("recipes.selectRecipe"),
                                     .enabled = [this](const AccRecipe &) { return !isActing(QStringLiteral("delete")); },
                                     .task =
                                         [this](AccRecipe row) {
                                             editRow(row);
                                             // Opening the form needs no waiting, so the action
                                             // gets a task that is already done.
                                             return accDone();
                                         }},
                AccAction<AccRecipe>{
                    .key = QStringLiteral("delete"), .labelKey = QStringLiteral("common.delete"),
                    .glyph = AccIcons::deleteBin, .objectName = QStringLiteral("recipesDelete"),
                    .noneKey = QStringLiteral("recipes.selectRecipe"),
                    .enabled = [](const AccRecipe &row) { return row.id().has_value(); },
                    .question = {.titleKey = QStringLiteral("recipes.deleteConfirmTitle"),
                                 .textKey = QStringLiteral("recipes.deleteConfirmMessage"),
                                 .confirmKey = QStringLiteral("common.delete"),
                                 .destructive = true},
                    .task = [repos](AccRecipe row) { return repos.api().deleteRecipe(row.id().value_or(0)); },
                    .doneKey = QStringLiteral("recipes.deleted"),
                    .reloads = true},
                sheets->exportButton(),
                m_unitPicker,
            },
        .sheets = sheets,
        .pagesOnlyWhenSeveral = true,
    });
    list()->setSearchDelay(searchDelay);
    m_rangeLine = accAddListRangeLine(list(), perPage);
    // The button text, tooltip and menu entries are set by hand from translated strings, so they
    // have to be written again when the language changes.
    accOnLocaleChanged(this, [this] { relabelUnitPicker(); });
    // Gives the button a text right away, without waiting for the stored choice that is requested
    // next.
    relabelUnitPicker();
    loadYieldUnitChoice();
    // Comes last, when the columns, actions and range line are all set up for the first page of
    // rows.
    startList();
}

AccRecipesPage::~AccRecipesPage() = default;

// Each cell lambda works from the row alone and captures nothing of the page. Names and labels are
// looked up when the cell is made, so they use the language of that moment.
QList<AccTableColumn<AccRecipe>> AccRecipesPage::columns() const
{
    return {
        {.labelKey = QStringLiteral("recipes.colKind"), .align = AccAlign::center, .width = 72,
         .fitContent = true,
         .cell = [](int, const AccRecipe &row) {
             // As only "prep" is tested, a recipe without a kind is shown as a menu recipe.
             if (asString(row.json(), "recipe_kind") == u"prep")
                 return recipesCell(accT(QStringLiteral("recipes.kindPrepBadge")), AccColors::mutedText, 700);
             return recipesCell(accT(QStringLiteral("recipes.kindMenu")), AccColors::primary, 700);
         }},
        {.labelKey = QStringLiteral("recipes.colMenuItem"), .width = 180,
         .cell = [](int, const AccRecipe &row) { return recipesCell(accRecipeDisplayName(row.json(), accLanguage()), AccColors::text, 700); }},
        {.labelKey = QStringLiteral("recipes.fieldYield"), .align = AccAlign::end, .width = 88,
         .fitContent = true,
         .cell = [](int, const AccRecipe &row) { return recipesCell(accRecipeYieldLabelLocalized(row.json())); }},
        {.labelKey = QStringLiteral("recipes.fieldPortionQty"), .align = AccAlign::end, .width = 88,
         .fitContent = true,
         .cell = [](int, const AccRecipe &row) { return recipesCell(accRecipePortionLabelLocalized(row.json())); }},
        {.labelKey = QStringLiteral("stockCounts.colLines"), .align = AccAlign::center, .width = 56,
         .fitContent = true, .cell = [](int, const AccRecipe &row) {
             // No count and a count of zero differ here: the first shows the dash, the second "0".
             const std::optional<qint64> lines = row.lineCount();
             return recipesCell(lines ? QString::number(*lines) : accDash);
         }},
        {.labelKey = QStringLiteral("recipes.colSellPrice"), .align = AccAlign::end, .width = 96,
         .fitContent = true,
         .cell = [](int, const AccRecipe &row) { return recipesCell(money(accRecipeMenuSellPrice(row.json())), AccColors::text, 800); }},
        {.labelKey = QStringLiteral("recipes.unitCost"), .align = AccAlign::end, .width = 96,
         .fitContent = true,
         .cell = [](int, const AccRecipe &row) { return recipesCell(money(recipesAmountOf(row, "unit_cost")), AccColors::primary, 800); }},
        {.labelKey = QStringLiteral("recipes.totalCost"), .align = AccAlign::end, .width = 96,
         .fitContent = true,
         .cell = [](int, const AccRecipe &row) { return recipesCell(money(recipesAmountOf(row, "total_cost")), AccColors::primary, 800); }},
        {.labelKey = QStringLiteral("recipes.fieldActive"), .align = AccAlign::center, .width = 72,
         .fitContent = true,
         .cell = [](int, const AccRecipe &row) {
             return row.isActive() ? recipesCell(accT(QStringLiteral("common.active")), recipesActiveGreen, 700)
                                   : recipesCell(accT(QStringLiteral("common.inactive")), AccColors::mutedText, 700);
         }},
    };
}

// Narrows the base class's form to the recipe type. qobject_cast gives null for a null pointer or
// another type, so callers must check the result.
AccRecipeFormPage *AccRecipesPage::form() const
{
    return qobject_cast<AccRecipeFormPage *>(AccFormListPage::form());
}

// ---- the default yield unit ------------------------------------------------------------

void AccRecipesPage::loadYieldUnitChoice()
{
    // The answer goes through applyYieldUnitChoice, the same step that follows a new pick. On
    // failure the message is shown by the list's host and the current choice and unit stay in
    // force.
    accRun(
        this, [] { return storedChoice(); }, [this](const QString &choice) { applyYieldUnitChoice(choice); },
        [this](const QString &text) { list()->host()->tell(text); });
}

// Keeps two values: the choice as picked, which may be "auto", and the unit it stands for. Both
// must be set before the relabelling, which reads them.
void AccRecipesPage::applyYieldUnitChoice(const QString &choice)
{
    m_choice = choice;
    // The business type takes part in resolving the choice; when there is none, empty text is
    // passed in its place.
    m_resolved = AccRecipeUnitPrefs::resolveFromChoice(choice, m_businessType.value_or(QString()));
    relabelUnitPicker();
}

// The choice is stored first and applied in the follow-up step, so the page does not show a unit
// that could not be saved. The copies in the lambdas outlive the menu entry the choice came from.
void AccRecipesPage::chooseYieldUnit(const QString &choice)
{
    list()->runner()->run(AccAction<>{.key = QStringLiteral("yieldUnit"),
                                      .task = [choice] { return storeChoice(choice); },
                                      .then = [this, choice] { applyYieldUnitChoice(choice); }});
}

// Rewrites both the button and its menu from m_choice and m_resolved, and can be called at any
// time because it starts from an empty menu.
void AccRecipesPage::relabelUnitPicker()
{
    // The button names a real unit even for "auto": with "auto" resolved to "kg" it shows the
    // label of "kg", while the menu entry shows the automatic label with that of "kg" in brackets.
    const QString shownUnit = m_choice == AccRecipeUnitPrefs::autoChoice() ? m_resolved : m_choice;
    const QString text = accT(QStringLiteral("recipes.defaultYieldUnit")) + QStringLiteral(": ")
                         + accRecipeYieldUnitLabel(shownUnit);
    const QFontMetrics metrics(m_unitPicker->font());
    // The button is 220 px wide, so the text gets 220 - 44 = 176 px, and a longer one is cut at
    // its right end with an ellipsis.
    m_unitPicker->setText(metrics.elidedText(text, Qt::ElideRight, m_unitPicker->width() - 44));
    m_unitPicker->setToolTip(accT(QStringLiteral("recipes.defaultYieldUnit")) + QLatin1Char('\n')
                             + accT(QStringLiteral("recipes.defaultYieldUnitHint")));

    // The menu owns its actions: clear() frees them, and each leaves the
    // group as it goes.
    m_unitMenu->clear();
    for (const QString &choice : pickerChoices()) {
        const QString label = choice == AccRecipeUnitPrefs::autoChoice()
                                  ? accT(QStringLiteral("recipes.defaultYieldUnitAuto")) + QStringLiteral(" (")
                                        + accRecipeYieldUnitLabel(m_resolved) + QLatin1Char(')')
                                  : accRecipeYieldUnitLabel(choice);
        QAction *action = m_unitMenu->addAction(label);
        action->setCheckable(true);
        // Compared with the choice and not with the resolved unit: when "auto" stands for "kg",
        // the mark is on "auto" and the "kg" entry stays unmarked.
        action->setChecked(choice == m_choice);
        action->setData(choice);
        m_unitGroup->addAction(action);
        // triggered comes from the user's click and not from setChecked above, so rebuilding the
        // menu does not store anything. The choice is captured by value because the loop variable
        // is gone by then.
        connect(action, &QAction::triggered, this, [this, choice] { chooseYieldUnit(choice); });
    }
}

// ---- the form --------------------------------------------------------------------------

void AccRecipesPage::editRow(const AccRecipe &row)
{
    // Checked here as well as in the action's `enabled`, because the list's own `open` also leads
    // here. It keeps a form from opening while a delete is running, and a row without an id from
    // opening as if it were a new recipe.
    if (isActing(QStringLiteral("delete")) || !row.id())
        return;
    showForm(row.id());
}

void AccRecipesPage::openForm()
{
    // No id means a new recipe; editRow always passes one, so this is how the form tells the two
    // cases apart.
    showForm(std::nullopt);
}

// The one place where a form is set up, for new and stored recipes alike, so both get the same
// default unit and callbacks.
void AccRecipesPage::showForm(std::optional<qint64> recipeId)
{
    AccRecipeFormState::Options options;
    options.recipeId = recipeId;
    // The resolved unit is passed, not the choice, so the form does not have to deal with "auto".
    // It is a copy: changing the default later does not reach a form already open.
    options.defaultYieldUnit = m_resolved;
    options.onClose = formCloser();
    options.onSaved = listReloader();
    // The lambda refers to the local `options` and moves them into the form. It must therefore be
    // called before this method returns, and only once, since a second call would find them
    // emptied.
    AccFormListPage::showForm([this, &options](QWidget *parent) {
        return new AccRecipeFormPage(m_repositories, std::move(options), parent);
    });
}

// Builds the page from the shell's context and returns it with `parent` as its Qt parent, which
// then owns it.
QWidget *accRecipesPage(const AccPageContext &context, QWidget *parent)
{
    auto *page = new AccRecipesPage(context.repositories, context.businessType, context.onFormOpenChanged, parent);
    // Replaces the object name set in the constructor, so code or styles that look for this page
    // must use the "shellPage_" name with the key.
    page->setObjectName(QStringLiteral("shellPage_") + context.key);
    // The context may come without an updates object, and the page then keeps the business type it
    // was built with. Since the page is the receiver, Qt drops the connection when it is
    // destroyed.
    if (context.updates) {
        QObject::connect(context.updates, &AccPageUpdates::businessTypeChanged, page,
                         &AccRecipesPage::setBusinessType);
    }
    return page;
}
