/*
 * Holds the recipe form's fields and lines, prices them, and stores, settles and deletes the
 * recipe through the repositories. loadSetup() fills the lists to choose from and, for a stored
 * recipe, the fields; the setters and putLine() then change the fields and emit changed(), on
 * which the owner draws again. Costs are worked out when asked for, from the lines, the loaded
 * recipes and the warehouse figures. buildPayload() turns the fields into the request body, which
 * also serves as the mark for unsaved changes. The coroutines watch the form with a QPointer,
 * since it can be deleted while they wait.
 */
#include "screens/modules/recipes/acc_recipe_form_state.h"

#include "core/acc_async.h"
#include "core/acc_json_coercion.h"
#include "core/acc_settled.h"
#include "data/repositories/acc_record_matches.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "models/acc_stock_line_draft.h"
#include "screens/modules/recipes/acc_recipe_add_subrecipe_dialog.h"
#include "screens/modules/recipes/acc_recipe_answers.h"
#include "screens/modules/recipes/acc_recipe_costing.h"
#include "screens/modules/recipes/acc_recipe_warehouse_figures.h"
#include "screens/shared/acc_transfer_add_line_dialog.h"
#include "services/acc_api.h"
#include "utils/acc_recipe_unit_prefs.h"
#include "utils/acc_recipe_utils.h"
#include "utils/acc_typed_number.h"

#include <QPointer>
#include <QSet>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <utility>

namespace {

// Replaces `held` with a copy of `value` (a JSON object cannot be assigned).
void hold(std::optional<AccJsonObject> &held, const std::optional<AccJsonObject> &value)
{
    // The held object goes before the new one is built, so `value` must not be `held` itself: the
    // reset would empty both.
    held.reset();
    if (value)
        held.emplace(*value);
}

} // namespace

AccRecipeFormState::AccRecipeFormState(AccRepositories repositories, Options options, QObject *parent)
    : QObject(parent), m_repositories(std::move(repositories)), m_options(std::move(options))
{
    // The fields a new recipe starts with: both units the default one, both quantities 1.
    m_defaultUnit = defaultUnitFor(m_options.defaultYieldUnit);
    m_yieldUnit = m_defaultUnit;
    m_portionUnit = m_defaultUnit;
    m_texts[int(Text::yieldQty)] = QStringLiteral("1");
    m_texts[int(Text::portionQty)] = QStringLiteral("1");
    // Taken once the units and quantities above are set, as buildPayload() reads them. Taken
    // earlier, an untouched new form would already count as changed.
    m_storedPayload = buildPayload();
    m_figures = new AccRecipeWarehouseFigures(m_repositories, this);
    connect(m_figures, &AccRecipeWarehouseFigures::changed, this, &AccRecipeFormState::changed);
    // The lines show their items' and recipes' names in the language of the moment.
    accOnLocaleChanged(this, [this] { renameLines(); });
}

void AccRecipeFormState::renameLines()
{
    // Redraws only when the renaming reports a change.
    if (accRenameRecipeLines(m_lines, m_recipes, m_accItems, accLanguage()))
        Q_EMIT changed();
}

AccRecipeFormState::~AccRecipeFormState() = default;

// ---- start ---------------------------------------------------------------------------

void AccRecipeFormState::loadSetup()
{
    // Each call takes a new ticket, and both answers below check it. When a retry starts before
    // the first load ends, the first answer is dropped whole and leaves m_loading to the second.
    const quint64 load = m_setupLoads.next();
    m_figures->voidAll();
    m_loading = true;
    m_errorKey.reset();
    m_errorText.reset();
    Q_EMIT changed();
    accRun(
        this, [repositories = m_repositories, id = m_options.recipeId] { return accReadRecipeFormSetup(repositories, id); },
        [this, load](const AccRecipeFormSetup &setup) {
            if (!m_setupLoads.isCurrent(load))
                return;
            m_loading = false;
            if (setup.setup.accItems().isEmpty()) {
                // Kept as a key, not as text, so errorText() gives it in the language of the
                // moment. The return comes before the lists are replaced, and the error keeps
                // ready() false.
                m_errorKey = QStringLiteral("recipes.noSetup");
                Q_EMIT changed();
                return;
            }
            m_menuItems = setup.setup.menuItems();
            m_accItems = setup.setup.accItems();
            m_warehouses = setup.setup.warehouses();
            m_recipes = setup.recipes;
            // Recipes whose rows came without lines get no entry here; readMissingLines() uses
            // that gap to know which ones to read.
            m_childRecipes = accRecipeChildrenById(m_recipes);
            if (setup.recipe)
                applyRecipe(*setup.recipe);
            // The recipe is drawn before its figures are asked for. The two calls below need the
            // lines and the warehouse that applyRecipe() has just set.
            Q_EMIT changed();
            if (setup.recipe) {
                reloadValuations();
                m_figures->reloadStock(warehouseId());
            }
        },
        [this, load](const QString &text) {
            if (!m_setupLoads.isCurrent(load))
                return;
            // A stored recipe that cannot be read is never shown as a new
            // one: its save would create it a second time.
            m_loading = false;
            m_errorText = text;
            Q_EMIT changed();
        });
}

void AccRecipeFormState::applyRecipe(const AccJsonObject &recipe)
{
    // Filled by the read below through its pointer, so it can be handed to the figures only
    // afterwards.
    QHash<qint64, double> carried;
    AccRecipeFields fields = accReadRecipeFields(recipe, {m_menuItems, m_accItems, m_warehouses}, m_defaultUnit,
                                                 accLanguage(), &carried);
    m_figures->keepValuations(carried);
    // From here on the form stands for a stored recipe: the kind, the menu item and the stock item
    // are locked, and save() updates instead of creating.
    m_recipeId = m_options.recipeId;
    m_kind = fields.kind;
    hold(m_menuItem, fields.menuItem);
    hold(m_warehouse, fields.warehouse);
    hold(m_accItem, fields.accItem);
    m_texts[int(Text::portionQty)] = fields.portionQty;
    m_portionUnit = fields.portionUnit;
    m_texts[int(Text::yieldQty)] = fields.yieldQty;
    m_yieldUnit = fields.yieldUnit;
    m_texts[int(Text::notes)] = fields.notes;
    m_isActive = fields.active;
    m_lines = std::move(fields.lines);
    // Must stay last: it records the fields just read as the unchanged state, and a field set
    // after it would show as an unsaved change.
    m_storedPayload = buildPayload();
}

// ---- state -----------------------------------------------------------------------------

std::optional<QString> AccRecipeFormState::errorText() const
{
    // The key wins over the text and is translated at each call; a failure's text stays as it
    // arrived.
    if (m_errorKey)
        return accT(*m_errorKey);
    return m_errorText;
}

void AccRecipeFormState::setKind(const QString &kind)
{
    // A stored recipe keeps its kind, and a word other than "menu" or "prep" is ignored.
    if (m_recipeId || kind == m_kind || (kind != u"menu" && kind != u"prep"))
        return;
    m_kind = kind;
    if (kind == u"prep")
        m_menuItem.reset();
    else
        m_accItem.reset();
    Q_EMIT changed();
}

void AccRecipeFormState::setMenuItem(const std::optional<AccJsonObject> &item)
{
    // The link of a stored recipe is fixed, so the call is ignored without a signal.
    if (m_recipeId)
        return;
    hold(m_menuItem, item);
    Q_EMIT changed();
}

void AccRecipeFormState::setAccItem(const std::optional<AccJsonObject> &item)
{
    if (m_recipeId)
        return;
    hold(m_accItem, item);
    Q_EMIT changed();
}

void AccRecipeFormState::setWarehouse(const std::optional<AccJsonObject> &warehouse)
{
    // Set first, because warehouseId() reads it for both reloads below. Unlike the kind and the
    // link, the warehouse of a stored recipe may change.
    hold(m_warehouse, warehouse);
    Q_EMIT changed();
    reloadValuations();
    m_figures->reloadStock(warehouseId());
}

void AccRecipeFormState::setText(Text which, const QString &value)
{
    // An unchanged text emits nothing, so a field that hands back the text it was just given does
    // not start another redraw.
    if (m_texts[int(which)] == value)
        return;
    m_texts[int(which)] = value;
    Q_EMIT changed();
}

void AccRecipeFormState::setYieldUnit(const QString &unit)
{
    // An empty unit becomes "kg", even when the form's default unit is another one.
    m_yieldUnit = unit.isEmpty() ? QStringLiteral("kg") : unit;
    Q_EMIT changed();
}

void AccRecipeFormState::setPortionUnit(const QString &unit)
{
    m_portionUnit = unit.isEmpty() ? QStringLiteral("kg") : unit;
    Q_EMIT changed();
}

void AccRecipeFormState::setActive(bool active)
{
    if (m_isActive == active)
        return;
    m_isActive = active;
    Q_EMIT changed();
}

std::optional<qint64> AccRecipeFormState::warehouseId() const
{
    return m_warehouse ? std::optional<qint64>(accRecipeRowId(*m_warehouse)) : std::nullopt;
}

void AccRecipeFormState::reloadValuations()
{
    // Each stock item is asked for once, and lines without an item id are skipped: items 5, 5 and
    // 8 give the list 5, 8.
    QList<qint64> itemIds;
    for (const AccRecipeLineDraft &line : std::as_const(m_lines)) {
        if (line.accItemId() && !itemIds.contains(*line.accItemId()))
            itemIds.append(*line.accItemId());
    }
    m_figures->reloadValuations(warehouseId(), itemIds);
}

// ---- costing -----------------------------------------------------------------------------

double AccRecipeFormState::lineCost(const AccRecipeLineDraft &line) const
{
    // A sub-recipe line must carry its recipe's id: the fallback cost is worked out before
    // value_or() chooses, so the id is read even when the line has a cost of its own.
    if (line.isSubRecipe())
        return line.qty() * line.unitCost().value_or(subRecipeUnitCost(*line.childRecipeId()));
    const qint64 itemId = line.accItemId().value_or(0);
    const QHash<qint64, double> &valuations = m_figures->valuations();
    // Asks whether the item has a valuation, not whether it is above 0, so a valuation of 0
    // counts. For a quantity of 2.5 and a loaded cost of 350: a valuation of 400 gives 1000, one
    // of 0 gives 0, and none gives 875.
    const double unit = valuations.contains(itemId) ? valuations.value(itemId) : line.unitCost().value_or(0);
    return line.qty() * unit;
}

double AccRecipeFormState::subRecipeUnitCost(qint64 id) const
{
    return accRecipePortionCost(m_recipes, id);
}

double AccRecipeFormState::totalCost() const
{
    // Summed anew at each call, so valuations that arrive later count without any stored total to
    // refresh.
    double total = 0;
    for (const AccRecipeLineDraft &line : m_lines)
        total += lineCost(line);
    return total;
}

std::optional<double> AccRecipeFormState::portionsPerBatch() const
{
    return accRecipeTypedPortions(text(Text::yieldQty), m_yieldUnit, text(Text::portionQty), m_portionUnit);
}

std::optional<double> AccRecipeFormState::unitCost() const
{
    return accRecipeUnitCost(totalCost(), portionsPerBatch(), text(Text::yieldQty));
}

// ---- lines -------------------------------------------------------------------------------

QCoro::Task<> AccRecipeFormState::openAddLine(std::optional<int> editIndex)
{
    // One line dialog at a time, and none while the setup loads or shows an error.
    if (m_addingLine || !ready())
        co_return;
    std::optional<AccRecipeLineDraft> edit;
    if (editIndex) {
        if (*editIndex < 0 || *editIndex >= m_lines.size())
            co_return;
        edit = m_lines.at(*editIndex);
        // Handed over before m_addingLine is set, or the other dialog's own guard would refuse to
        // open. It also comes before the warehouse check, which sub-recipe lines do not need.
        if (edit->isSubRecipe()) {
            QCoro::Task<> opening = openAddSubRecipe(editIndex);
            co_await std::move(opening);
            co_return;
        }
    }
    if (!m_warehouse) {
        tell(accT(QStringLiteral("recipes.warehouseRequired")));
        co_return;
    }
    std::optional<AccStockLineDraft> asEdited;
    if (edit)
        asEdited.emplace(edit->accItemId().value_or(0), edit->sku(), edit->name(), edit->qty(), std::nullopt);
    QPointer<AccRecipeFormState> self(this);
    // Set before the first wait, so a second click meanwhile ends at the guard above.
    m_addingLine = true;
    Q_EMIT changed();
    // The dialog gets copies of the stock and the items, so a reload while it is open does not
    // change what it holds.
    std::function<QCoro::Task<std::optional<AccStockLineDraft>>(QWidget *)> dialog =
        [repositories = m_repositories, available = m_figures->stock(), asEdited,
         items = m_accItems](QWidget *over) {
            return showAccTransferAddLineDialog(over, repositories.api(), available, asEdited, items);
        };
    QCoro::Task<std::optional<AccStockLineDraft>> asking = accOpenOver(host(), std::move(dialog));
    const std::optional<AccStockLineDraft> line = co_await std::move(asking);
    // The form may be gone once the dialog closes; no member may be touched before this check.
    if (!self)
        co_return;
    // Cleared for a cancelled dialog too, which gives no line; otherwise no further line could be
    // opened.
    m_addingLine = false;
    Q_EMIT changed();
    // The line is built anew from what the dialog gave. The cost an edited line was loaded with is
    // not handed on; putLine() asks for the valuations again.
    if (line)
        putLine(AccRecipeLineDraft::ingredient(line->itemId(), line->sku(), line->name(), line->qty()), editIndex);
}

QCoro::Task<> AccRecipeFormState::openAddSubRecipe(std::optional<int> editIndex)
{
    if (m_addingLine || !ready())
        co_return;
    std::optional<AccRecipeLineDraft> edit;
    if (editIndex) {
        // Only a sub-recipe line can be edited here; an ingredient line's index ends the call.
        if (*editIndex < 0 || *editIndex >= m_lines.size() || !m_lines.at(*editIndex).isSubRecipe())
            co_return;
        edit = m_lines.at(*editIndex);
    }
    QPointer<AccRecipeFormState> self(this);
    // Set before the candidates are read, not just before the dialog, because that reading can
    // already wait on the service.
    m_addingLine = true;
    Q_EMIT changed();
    QCoro::Task<QList<AccRecipe>> listing = subRecipeCandidates();
    const QList<AccRecipe> candidates = co_await std::move(listing);
    if (!self)
        co_return;
    if (candidates.isEmpty()) {
        m_addingLine = false;
        Q_EMIT changed();
        tell(accT(QStringLiteral("recipes.noSubRecipesAvailable")));
        co_return;
    }
    std::function<QCoro::Task<std::optional<AccRecipeLineDraft>>(QWidget *)> dialog =
        [edit, id = m_recipeId, recipes = candidates](QWidget *over) {
            return showAccRecipeAddSubRecipeDialog(over, edit, id, recipes);
        };
    QCoro::Task<std::optional<AccRecipeLineDraft>> asking = accOpenOver(host(), std::move(dialog));
    const std::optional<AccRecipeLineDraft> line = co_await std::move(asking);
    if (!self)
        co_return;
    m_addingLine = false;
    Q_EMIT changed();
    if (line)
        putLine(*line, editIndex);
}

QCoro::Task<QList<AccRecipe>> AccRecipeFormState::subRecipeCandidates()
{
    QPointer<AccRecipeFormState> self(this);
    // Comes before the search for users below, which knows only the lines held in m_childRecipes.
    QCoro::Task<> reading = readMissingLines();
    co_await std::move(reading);
    QList<AccRecipe> candidates;
    if (!self)
        co_return candidates;
    // Neither the recipe itself nor one that uses it: either would make a loop.
    const QSet<qint64> users = m_recipeId ? accRecipesUsing(m_childRecipes, *m_recipeId) : QSet<qint64>();
    for (const AccRecipe &recipe : std::as_const(m_recipes)) {
        // With this recipe as 7 and recipe 9 listing 7 among its lines, both 7 and 9 are left out,
        // while a 12 that does not use 7 is offered. In a new form m_recipeId is empty, which
        // leaves out only rows without an id.
        if (recipe.id() != m_recipeId && !(recipe.id() && users.contains(*recipe.id())))
            candidates.append(recipe);
    }
    co_return candidates;
}

QSet<qint64> AccRecipeFormState::menuItemsWithRecipe() const
{
    QSet<qint64> ids;
    for (const AccRecipe &recipe : std::as_const(m_recipes)) {
        const AccJsonObject &row = recipe.json();
        // A row that names no kind counts as a menu recipe.
        if (recipe.id() == m_recipeId || asString(row, "recipe_kind").value_or(QStringLiteral("menu")) != u"menu")
            continue;
        const AccJsonObject *menuItem = asMap(row, "menu_item");
        // The id comes from "menu_item_id", else from the nested "menu_item": a row with just a
        // nested item of id 31 gives 31. With neither it is 0, which is not added.
        const qint64 id = asInt(row, "menu_item_id").value_or(menuItem ? asInt(*menuItem, "id").value_or(0) : 0);
        if (id > 0)
            ids.insert(id);
    }
    return ids;
}

QCoro::Task<> AccRecipeFormState::readMissingLines()
{
    // The ids are gathered first because the loop below waits between reads, and a reload could
    // replace m_recipes meanwhile.
    QList<qint64> missing;
    for (const AccRecipe &recipe : std::as_const(m_recipes)) {
        if (recipe.id() && recipe.id() != m_recipeId && !m_childRecipes.contains(*recipe.id()))
            missing.append(*recipe.id());
    }
    QPointer<AccRecipeFormState> self(this);
    for (const qint64 id : std::as_const(missing)) {
        const auto start = [repositories = m_repositories, id] { return repositories.api().getRecipe(id); };
        // A recipe that cannot be read counts as using none: the service
        // still refuses a loop on save.
        const auto done = [this, id](const AccRecipe &recipe) {
            // The entry, even an empty one, keeps this recipe from being read again. A failed read
            // adds none, so the next call tries it once more.
            m_childRecipes.insert(id, accRecipeChildren(recipe.json()).value_or(QList<qint64>()));
        };
        // The empty failure handler lets the loop go on to the next recipe, so one unreadable
        // recipe does not stop a save or the dialog.
        QCoro::Task<> reading = accRun(this, start, done, [](const QString &) {});
        co_await std::move(reading);
        if (!self)
            co_return;
    }
}

bool AccRecipeFormState::putLine(const AccRecipeLineDraft &line, std::optional<int> editIndex)
{
    if (editIndex) {
        // Checked again, since the lines may have changed while the dialog was open.
        if (*editIndex < 0 || *editIndex >= m_lines.size())
            return false;
        m_lines[*editIndex] = line;
    } else {
        // Compares ids within the line's own kind. The test that the other line has an id matters:
        // two empty optionals are equal, and lines without ids would pass for duplicates.
        const bool held = std::any_of(m_lines.begin(), m_lines.end(), [&line](const AccRecipeLineDraft &other) {
            return line.isSubRecipe() ? other.childRecipeId() && other.childRecipeId() == line.childRecipeId()
                                      : other.accItemId() && other.accItemId() == line.accItemId();
        });
        if (held) {
            tell(accT(line.isSubRecipe() ? QStringLiteral("recipes.subRecipeDuplicate")
                                         : QStringLiteral("transfers.itemDuplicate")));
            return false;
        }
        m_lines.append(line);
    }
    Q_EMIT changed();
    // A sub-recipe line adds no stock item to value, so the valuations at hand still serve.
    if (!line.isSubRecipe())
        reloadValuations();
    return true;
}

// ---- actions -----------------------------------------------------------------------------

std::optional<QString> AccRecipeFormState::validationProblem() const
{
    if (m_kind == u"menu" && !m_menuItem)
        return accT(QStringLiteral("recipes.menuItemRequired"));
    if (m_kind != u"menu" && !m_accItem)
        return accT(QStringLiteral("recipes.prepStockItemRequired"));
    // Comes before the checks for above 0, so a typed "1,5" is reported as an unreadable quantity
    // and not as a missing portion or batch.
    if (accRecipeUnreadableQty(text(Text::portionQty)) || accRecipeUnreadableQty(text(Text::yieldQty)))
        return accT(QStringLiteral("movements.qtyRequired"));
    // Written as "not above 0", so 0 and negative quantities both end here.
    if (!(accRecipeTypedQty(text(Text::portionQty)) > 0))
        return accT(QStringLiteral("recipes.portionRequired"));
    if (!(accRecipeTypedQty(text(Text::yieldQty)) > 0))
        return accT(QStringLiteral("recipes.yieldRequired"));
    if (!accRecipeUnitsMatch(m_yieldUnit, m_portionUnit))
        return accT(QStringLiteral("recipes.unitsMismatch"),
                    {{QStringLiteral("portionUnit"), accRecipeYieldUnitLabel(m_portionUnit)},
                     {QStringLiteral("batchUnit"), accRecipeYieldUnitLabel(m_yieldUnit)}});
    if (m_lines.isEmpty())
        return accT(QStringLiteral("recipes.noLines"));
    // Sees only loops through recipes whose lines are known, which is why save() reads the missing
    // ones before it asks.
    if (const std::optional<AccRecipeLineDraft> loop = accRecipeLoopLine(m_lines, m_recipeId, m_childRecipes))
        return accT(QStringLiteral("recipes.subRecipeCycle"), {{QStringLiteral("recipe"), loop->name()}});
    return std::nullopt;
}

AccJsonObject AccRecipeFormState::buildPayload() const
{
    AccJsonObject body;
    body.emplace("recipe_kind", m_kind.toStdString());
    // Only the link of the current kind is sent. It is 0 while nothing is chosen; the body is also
    // built for hasChanges(), before the form is complete.
    if (m_kind == u"menu")
        body.emplace("menu_item_id", m_menuItem ? accRecipeRowId(*m_menuItem) : 0);
    if (m_kind == u"prep")
        body.emplace("acc_item_id", m_accItem ? accRecipeRowId(*m_accItem) : 0);
    // A text that gives no number goes in as 1. save() runs validationProblem() before it builds
    // the body it sends.
    body.emplace("portion_qty", accParseTypedNumber(text(Text::portionQty)).value_or(1));
    body.emplace("portion_unit", m_portionUnit.toStdString());
    const std::optional<qint64> warehouse = warehouseId();
    // Without a warehouse the key is still sent, as null.
    body.emplace("warehouse_id", warehouse ? AccJson(*warehouse) : AccJson());
    body.emplace("yield_qty", accParseTypedNumber(text(Text::yieldQty)).value_or(1));
    body.emplace("yield_unit", m_yieldUnit.toStdString());
    // Trimmed before use, so spaces around the notes are no change, and notes of spaces alone are
    // sent as null.
    const QString notes = text(Text::notes).trimmed();
    body.emplace("notes", notes.isEmpty() ? AccJson() : AccJson(notes.toStdString()));
    body.emplace("is_active", m_isActive);
    body.emplace("lines", accRecipeLinesBody(m_lines));
    return body;
}

QCoro::Task<qint64> AccRecipeFormState::save()
{
    const QPointer<AccRecipeFormState> self(this);
    // A loop through a recipe listed without its lines is found only once
    // they are read.
    QCoro::Task<> reading = readMissingLines();
    co_await std::move(reading);
    if (!self)
        co_return 0;
    // Thrown to whoever awaits the task, before anything is sent.
    if (const std::optional<QString> problem = validationProblem())
        throw std::runtime_error(problem->toStdString());
    // Kept as a member because settleSave() later looks for the recipe by this very body, whatever
    // has been typed since.
    m_sent.emplace(buildPayload());
    QCoro::Task<qint64> storing = accStoreRecipe(m_repositories, m_recipeId, accSent(m_sent));
    const qint64 stored = co_await std::move(storing);
    // Reached only on success: a failure leaves the id and the stored body as they were. A form
    // closed meanwhile is not touched, but the caller still gets the id.
    if (self) {
        m_recipeId = stored;
        // The body that was sent, not a fresh one: notes changed from "a" to "b" while the save
        // ran still count as unsaved.
        m_storedPayload = AccJsonObject(*m_sent);
        Q_EMIT changed();
    }
    co_return stored;
}

QCoro::Task<AccWrittenRecord> AccRecipeFormState::settleSave()
{
    const QPointer<AccRecipeFormState> self(this);
    const auto json = [](const AccRecipe &recipe) { return recipe.toJson(); };
    // A recipe with an id is read again by it. A new one has none, so it is looked for in the list
    // by the sent body and the creator's name.
    if (m_recipeId) {
        QCoro::Task<AccWrittenRecord> changing = accSettleChanged(
            accRecordOrGone(m_repositories.api().getRecipe(*m_recipeId), json), accRecipeMatch(), accSent(m_sent));
        co_return co_await std::move(changing);
    }
    const QString actor = m_repositories.api().createdByName().value_or(QString());
    QCoro::Task<AccWrittenRecord> finding =
        accSettleCreated(accRowsRead(m_repositories.api().listRecipes()), accRecipeMatch(), accSent(m_sent), actor);
    AccWrittenRecord found = co_await std::move(finding);
    if (self && found.record) {
        // With the id taken over, the next save updates this recipe instead of creating a second
        // one.
        m_recipeId = asInt(*found.record, "id");
        Q_EMIT changed();
    }
    co_return found;
}

QCoro::Task<AccWrittenRecord> AccRecipeFormState::settleDelete() const
{
    // A recipe without an id cannot be read again, so the outcome stays open.
    if (!m_recipeId)
        co_return AccWrittenRecord{AccSettled::unsure()};
    const auto json = [](const AccRecipe &recipe) { return recipe.toJson(); };
    QCoro::Task<AccWrittenRecord> deleted =
        accSettleDeleted(accRecordOrGone(m_repositories.api().getRecipe(*m_recipeId), json));
    co_return co_await std::move(deleted);
}

QCoro::Task<> AccRecipeFormState::deleteRecipe()
{
    if (!m_recipeId)
        co_return;
    // m_recipeId is kept afterwards: settleDelete() needs it when the answer is lost.
    QCoro::Task<> deleting = m_repositories.api().deleteRecipe(*m_recipeId);
    co_await std::move(deleting);
}

// ---- rules -------------------------------------------------------------------------------

QString AccRecipeFormState::defaultUnitFor(const QString &unit)
{
    // The trimmed text is both tested and returned, so a unit code with spaces around it is
    // accepted and comes back without them.
    const QString trimmed = unit.trimmed();
    return AccRecipeUnitPrefs::isUnitCode(trimmed) ? trimmed : QStringLiteral("kg");
}

AccHost *AccRecipeFormState::host() const
{
    // The silent host stands in when none was given, so callers need no null check.
    return m_options.host ? m_options.host : &accSilentHost();
}

void AccRecipeFormState::tell(const QString &text) const
{
    host()->tell(text);
}
