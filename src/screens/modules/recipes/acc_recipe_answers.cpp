/*
 * Turns the service's recipe answers into values for the recipe form, and the form's lines back
 * into a request body. Coroutines load what the form needs, store a recipe and gather item
 * valuations; plain functions read a recipe's JSON into fields and draft lines, with defaults for
 * missing values and a chain of fallbacks for names. No state is kept between calls: lists come in
 * as parameters, and reading lines can fill a valuation table that the caller owns. Ids tie it
 * together, as references, names and costs are looked up by them.
 */
#include "screens/modules/recipes/acc_recipe_answers.h"

#include "core/acc_async.h"
#include "core/acc_json_coercion.h"
#include "core/acc_transport_exception.h"
#include "domain/repositories/acc_purchases_repository.h"
#include "domain/value_objects/acc_json_snapshot.h"
#include "l10n/acc_localized_name.h"
#include "models/acc_queries.h"
#include "screens/shared/acc_warehouse_stock.h"
#include "services/acc_api.h"
#include "utils/acc_number_format.h"
#include "utils/acc_recipe_unit_prefs.h"
#include "utils/acc_recipe_utils.h"
#include "utils/acc_typed_number.h"

#include <QObject>

#include <memory>
#include <utility>
#include <vector>

namespace {

// Row ids, reference ids and line ids are all read through this one conversion, so that they
// compare alike.
qint64 recipeIdOf(const AccJson *value)
{
    return accWholeNumber(value);
}

// A number of the service as a real; none when absent, null or unreadable.
std::optional<double> realOf(const AccJsonObject &row, const char *key)
{
    const AccJson *value = accJsonFind(row, key);
    return value ? asDouble(*value) : std::nullopt;
}

// A quantity of the service as the input shows it ("1" when absent): a
// number without grouping or binary noise, an unreadable text unchanged.
QString qtyInputText(const AccJsonObject &recipe, const char *key)
{
    const AccJson *value = accJsonFind(recipe, key);
    if (!value || value->is_null())
        return QStringLiteral("1");
    if (const std::optional<double> number = asDouble(*value))
        return accNumberInputText(*number);
    return asString(*value).value_or(QString());
}

// A name that says something: neither empty nor "—".
bool named(const QString &name)
{
    // The name lookups below use this to move on to the next source when one gives only blanks or
    // the dash.
    return !name.trimmed().isEmpty() && name != accDash;
}

// A missing row gives an empty name, so a failed lookup simply falls through to the next source.
QString recipeLocalizedName(const AccJsonObject *row, AccLocale locale)
{
    return row ? AccLocalizedName::resolve(*row, locale) : QString();
}

// The object the recipe sends under `objectKey`, else the row of `rows`
// whose id it sends under `idKey` (a null id finds none).
std::optional<AccJsonObject> reference(const AccJsonObject &recipe, const char *objectKey, const char *idKey,
                                       const QList<AccJsonObject> &rows)
{
    // The sent object wins even when `rows` holds one with the same id. Either way a copy is
    // returned, so the result does not depend on the list staying alive.
    if (const AccJsonObject *sent = asMap(recipe, objectKey))
        return *sent;
    const AccJson *id = accJsonFind(recipe, idKey);
    if (const AccJsonObject *known = id && !id->is_null() ? accRecipeRowById(rows, recipeIdOf(id)) : nullptr)
        return *known;
    return std::nullopt;
}

} // namespace

qint64 accRecipeRowId(const AccJsonObject &row)
{
    return recipeIdOf(accJsonFind(row, "id"));
}

// The pointer leads into `rows` and is valid only while that list lives unchanged. With duplicate
// ids the first row wins; null means no match.
const AccJsonObject *accRecipeRowById(const QList<AccJsonObject> &rows, qint64 id)
{
    for (const AccJsonObject &row : rows) {
        if (accRecipeRowId(row) == id)
            return &row;
    }
    return nullptr;
}

// None means the recipe came without a "lines" array, so its children are unknown; an empty list
// means it has lines data but no sub-recipes. A child used by two lines appears twice.
std::optional<QList<qint64>> accRecipeChildren(const AccJsonObject &recipe)
{
    const AccJson *lines = accJsonFind(recipe, "lines");
    if (!lines || !lines->is_array())
        return std::nullopt;
    QList<qint64> children;
    for (const AccJsonObject &line : mapList(recipe, "lines")) {
        const AccJson *child = accJsonFind(line, "child_recipe_id");
        if (child && !child->is_null() && recipeIdOf(child) > 0)
            children.append(recipeIdOf(child));
    }
    return children;
}

// ---- requests ----------------------------------------------------------------------------

QCoro::Task<AccRecipeFormSetup> accReadRecipeFormSetup(AccRepositories repositories, std::optional<qint64> recipeId)
{
    // The requests run one after another, and an exception from any of them leaves the coroutine,
    // so the caller never gets a partly read setup.
    AccRecipeFormSetup setup;
    QCoro::Task<AccRecipeSetupResult> reading = repositories.api().getRecipesSetup();
    setup.setup = co_await std::move(reading);
    QCoro::Task<QList<AccRecipe>> listing = repositories.api().listRecipes();
    setup.recipes = co_await std::move(listing);
    // The stored recipe stays unset for a new recipe, and also when the setup holds no items; its
    // request is then not made.
    if (setup.setup.accItems().isEmpty() || !recipeId)
        co_return setup;
    QCoro::Task<AccRecipe> recipe = repositories.api().getRecipe(*recipeId);
    const AccRecipe stored = co_await std::move(recipe);
    setup.recipe.emplace(stored.toJson());
    co_return setup;
}

// An update returns the id it was given and ignores the answer's content; only a creation depends
// on the id the service sends back.
QCoro::Task<qint64> accStoreRecipe(AccRepositories repositories, std::optional<qint64> id, AccJsonObject body)
{
    if (id) {
        QCoro::Task<AccRecipe> updating = repositories.api().updateRecipe(*id, std::move(body));
        co_await std::move(updating);
        co_return *id;
    }
    QCoro::Task<AccRecipe> creating = repositories.api().createRecipe(std::move(body));
    const AccRecipe created = co_await std::move(creating);
    const std::optional<qint64> made = created.id();
    // An id below 1 is treated like a missing one, so a caller never goes on with an unusable id.
    if (!made || *made < 1)
        throw AccFormatException(QStringLiteral("The service did not give the stored recipe's id."));
    co_return *made;
}

QCoro::Task<std::optional<QHash<qint64, double>>> accReadRecipeValuations(QObject *owner, AccRepositories repositories,
                                                                          QList<qint64> itemIds, qint64 warehouseId)
{
    // Held through a shared pointer by the callbacks as well. Failure has its own flag because a
    // valuation of 0 is a valid result.
    struct Gathered
    {
        QHash<qint64, double> values;
        bool failed = false;
    };
    const auto gathered = std::make_shared<Gathered>();
    std::vector<QCoro::Task<>> runs;
    // A request is started for each item before the first one is awaited. No items give an empty
    // table, not none.
    for (const qint64 itemId : std::as_const(itemIds)) {
        const AccPurchaseItemStatsQuery query{.itemId = itemId, .warehouseId = warehouseId};
        runs.push_back(accRun(
            owner, [repositories, query] { return repositories.purchases().getPurchaseItemStats(query); },
            [gathered, itemId](const JsonSnapshot &stats) {
                // An answer without a readable "unit_valuation" counts as 0 and not as a failure.
                gathered->values.insert(itemId, asDouble(stats.toJson(), "unit_valuation").value_or(0));
            },
            [gathered](const QString &) { gathered->failed = true; }));
    }
    for (QCoro::Task<> &run : runs)
        co_await std::move(run);
    // One failed request discards the whole table, so the caller never takes a partial one for
    // complete. This is checked only after every run has ended.
    if (gathered->failed)
        co_return std::nullopt;
    co_return gathered->values;
}

// ---- a stored recipe ---------------------------------------------------------------------

AccRecipeFields accReadRecipeFields(const AccJsonObject &recipe, const AccRecipeFormLists &lists,
                                    const QString &defaultUnit, AccLocale locale, QHash<qint64, double> *valuations)
{
    AccRecipeFields fields;
    fields.kind = asString(recipe, "recipe_kind").value_or(QStringLiteral("menu"));
    fields.menuItem = reference(recipe, "menu_item", "menu_item_id", lists.menuItems);
    fields.warehouse = reference(recipe, "warehouse", "warehouse_id", lists.warehouses);
    fields.accItem = reference(recipe, "acc_item", "acc_item_id", lists.accItems);

    // Blanks around a unit are dropped, and a unit that is missing or not a known code becomes the
    // default unit.
    const auto unitOf = [&recipe, &defaultUnit](const char *key) {
        const QString unit = asString(recipe, key).value_or(QString()).trimmed();
        return AccRecipeUnitPrefs::isUnitCode(unit) ? unit : defaultUnit;
    };
    fields.portionQty = qtyInputText(recipe, "portion_qty");
    fields.portionUnit = unitOf("portion_unit");
    fields.yieldQty = qtyInputText(recipe, "yield_qty");
    fields.yieldUnit = unitOf("yield_unit");
    fields.notes = asString(recipe, "notes").value_or(QString());

    const AccJson *active = accJsonFind(recipe, "is_active");
    // Only false or the number 0 makes a recipe inactive. An absent or null value, or one of
    // another type, leaves it active.
    fields.active = !(active && ((active->is_boolean() && !active->get<bool>())
                                 || (active->is_number() && active->get<double>() == 0)));

    // Reading the lines also fills `valuations` with the ingredients' costs, when the caller
    // passed a table.
    for (const AccJsonObject &row : mapList(recipe, "lines"))
        fields.lines.append(accRecipeLineFromRow(row, lists.accItems, locale, valuations));
    return fields;
}

AccRecipeLineDraft accRecipeLineFromRow(const AccJsonObject &row, const QList<AccJsonObject> &accItems,
                                        AccLocale locale, QHash<qint64, double> *valuations)
{
    const AccJson *child = accJsonFind(row, "child_recipe_id");
    // Either the flag or a child id is enough to make the row a sub-recipe line.
    const bool subRecipe = asBool(row, "is_sub_recipe") || (child && !child->is_null());
    const double qty = realOf(row, "qty").value_or(0);
    std::optional<double> unitCost = realOf(row, "unit_cost");
    const std::optional<double> lineCost = realOf(row, "line_cost");
    const QString rowName = asString(row, "name").value_or(QString());

    if (subRecipe) {
        // The name is taken from the child recipe, then from the row's localized names, then from
        // its plain "name", and is the dash when all of these say nothing.
        QString name;
        if (const AccJsonObject *recipe = asMap(row, "child_recipe"))
            name = accRecipeDisplayName(*recipe, locale);
        if (!named(name))
            name = AccLocalizedName::resolve(row, locale);
        if (!named(name))
            name = named(rowName) ? rowName : accDash;
        // A unit cost that was sent is kept. Otherwise a line cost of 600 for a quantity of 4
        // gives 150; the check on the quantity prevents a division by zero.
        if (!unitCost && lineCost && qty > 0)
            unitCost = *lineCost / qty;
        return AccRecipeLineDraft::subRecipe(recipeIdOf(child), name, qty, unitCost);
    }

    const qint64 itemId = recipeIdOf(accJsonFind(row, "acc_item_id"));
    // Only costs above 0 are recorded, so a zero cost does not overwrite a valuation already
    // known. Sub-recipes have returned above, so the table is keyed by item ids alone. When an
    // item is on several lines, the last such cost stays.
    if (unitCost && *unitCost > 0 && valuations)
        valuations->insert(itemId, *unitCost);
    QString name = recipeLocalizedName(asMap(row, "acc_item"), locale);
    if (!named(name))
        name = AccLocalizedName::resolve(row, locale);
    // Ingredients have one source more than sub-recipes: the form's own item list, tried before
    // the row's plain "name".
    if (!named(name))
        name = recipeLocalizedName(accRecipeRowById(accItems, itemId), locale);
    if (!named(name))
        name = named(rowName) ? rowName : accDash;
    return AccRecipeLineDraft::ingredient(itemId, asString(row, "sku").value_or(QString()), name, qty, unitCost);
}

// Gives the lines their names in `locale` and tells whether any name changed. Quantity, cost and
// SKU are carried over.
bool accRenameRecipeLines(QList<AccRecipeLineDraft> &lines, const QList<AccRecipe> &recipes,
                          const QList<AccJsonObject> &accItems, AccLocale locale)
{
    bool renamed = false;
    for (AccRecipeLineDraft &line : lines) {
        QString name;
        if (const std::optional<qint64> child = line.childRecipeId()) {
            for (const AccRecipe &recipe : recipes)
                if (recipe.id() == *child)
                    name = accRecipeDisplayName(recipe.json(), locale);
        } else if (const std::optional<qint64> item = line.accItemId()) {
            name = recipeLocalizedName(accRecipeRowById(accItems, *item), locale);
        }
        // A line whose recipe or item is not in the lists finds no name and keeps the one it has.
        if (!named(name) || name == line.name())
            continue;
        // The line is rebuilt through its factory. In the ingredient case the item id is present,
        // because a name was found and without a child id only the item lookup can have found it.
        if (const std::optional<qint64> child = line.childRecipeId())
            line = AccRecipeLineDraft::subRecipe(*child, name, line.qty(), line.unitCost());
        else
            line = AccRecipeLineDraft::ingredient(*line.accItemId(), line.sku(), name, line.qty(), line.unitCost());
        renamed = true;
    }
    return renamed;
}

QHash<qint64, QList<qint64>> accRecipeChildrenById(const QList<AccRecipe> &recipes)
{
    QHash<qint64, QList<qint64>> children;
    for (const AccRecipe &recipe : recipes) {
        // Recipes without an id or without a "lines" array are left out, so a missing key means
        // unknown children, while an empty list means none.
        if (const std::optional<QList<qint64>> own = accRecipeChildren(recipe.json()); own && recipe.id())
            children.insert(*recipe.id(), *own);
    }
    return children;
}

double accRecipePortionCost(const QList<AccRecipe> &recipes, qint64 id)
{
    for (const AccRecipe &recipe : recipes) {
        if (recipe.id() != id)
            continue;
        const AccJsonObject &json = recipe.json();
        // Here an unreadable "cost_per_portion" also falls back to "unit_cost". The result 0
        // stands both for a recipe without a cost and for an id not in the list.
        return realOf(json, "cost_per_portion").value_or(realOf(json, "unit_cost").value_or(0));
    }
    return 0;
}

AccJson accRecipeLinesBody(const QList<AccRecipeLineDraft> &lines)
{
    // Starts as an array, so that a recipe without lines sends an empty list and not null.
    AccJson body = AccJson::array();
    for (const AccRecipeLineDraft &line : lines) {
        // Only the id and the quantity are sent, in the order of the lines; names, SKUs and costs
        // stay behind. For example, 2.5 of item 7 becomes {"acc_item_id": 7, "qty": 2.5}.
        if (line.isSubRecipe())
            body.push_back(AccJsonObject{{"child_recipe_id", *line.childRecipeId()}, {"qty", line.qty()}});
        else
            body.push_back(AccJsonObject{{"acc_item_id", line.accItemId().value_or(0)}, {"qty", line.qty()}});
    }
    return body;
}
