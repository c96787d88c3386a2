#include "screens/modules/recipes/acc_recipe_form_state.h"

#include "core/acc_async.h"
#include "core/acc_json_coercion.h"
#include "core/acc_transport_exception.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "l10n/acc_localized_name.h"
#include "models/acc_purchase.h"
#include "models/acc_queries.h"
#include "models/acc_transfer_line_draft.h"
#include "screens/modules/recipes/acc_recipe_add_subrecipe_dialog.h"
#include "screens/shared/acc_transfer_add_line_dialog.h"
#include "screens/shared/acc_warehouse_stock.h"
#include "services/acc_api.h"
#include "utils/acc_number_format.h"
#include "utils/acc_recipe_unit_prefs.h"
#include "utils/acc_recipe_utils.h"
#include "utils/acc_typed_number.h"

#include <QPointer>
#include <QSet>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace {

qint64 idOf(const AccJson *value)
{
    return accWholeNumber(value);
}

qint64 idOf(const AccJsonObject &row)
{
    return idOf(accJsonFind(row, "id"));
}

// Replaces `held` with a copy of `value` (a JSON object cannot be assigned).
void hold(std::optional<AccJsonObject> &held, const std::optional<AccJsonObject> &value)
{
    held.reset();
    if (value)
        held.emplace(*value);
}

const AccJsonObject *findById(const QList<AccJsonObject> &rows, qint64 id)
{
    for (const AccJsonObject &row : rows) {
        if (idOf(row) == id)
            return &row;
    }
    return nullptr;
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
    return !name.trimmed().isEmpty() && name != accDash;
}

// The sub-recipes a recipe row names on its lines; none when the row came
// without lines.
std::optional<QList<qint64>> childRecipesOf(const AccJsonObject &recipe)
{
    const AccJson *lines = accJsonFind(recipe, "lines");
    if (!lines || !lines->is_array())
        return std::nullopt;
    QList<qint64> children;
    for (const AccJsonObject &line : mapList(recipe, "lines")) {
        const AccJson *child = accJsonFind(line, "child_recipe_id");
        if (child && !child->is_null() && idOf(child) > 0)
            children.append(idOf(child));
    }
    return children;
}

QString localizedName(const AccJsonObject *row, AccLocale locale)
{
    return row ? AccLocalizedName::resolve(*row, locale) : QString();
}

// The stored recipe's id once saved; a create answer without one is a
// failure (a later save would create the recipe a second time).
QCoro::Task<qint64> storeRecipe(AccRepositories repositories, std::optional<qint64> id, AccJsonObject body)
{
    if (id) {
        QCoro::Task<AccRecipe> updating = repositories.api().updateRecipe(*id, std::move(body));
        co_await std::move(updating);
        co_return *id;
    }
    QCoro::Task<AccRecipe> creating = repositories.api().createRecipe(std::move(body));
    const AccRecipe created = co_await std::move(creating);
    const std::optional<qint64> made = created.id();
    if (!made || *made < 1)
        throw AccFormatException(QStringLiteral("The service did not give the stored recipe's id."));
    co_return *made;
}

// The unit valuations of `itemIds` in the warehouse, all asked at once: an
// item without "unit_valuation" values 0. None when any request failed.
QCoro::Task<std::optional<QHash<qint64, double>>> readValuations(QObject *owner, AccRepositories repositories,
                                                                 QList<qint64> itemIds, qint64 warehouseId)
{
    struct Gathered
    {
        QHash<qint64, double> values;
        bool failed = false;
    };
    const auto gathered = std::make_shared<Gathered>();
    std::vector<QCoro::Task<>> runs;
    for (const qint64 itemId : std::as_const(itemIds)) {
        const AccPurchaseItemStatsQuery query{.itemId = itemId, .warehouseId = warehouseId};
        runs.push_back(accRun(
            owner, [repositories, query] { return repositories.api().getPurchaseItemStats(query); },
            [gathered, itemId](const AccPurchaseItemStats &stats) {
                gathered->values.insert(itemId, asDouble(stats.toJson(), "unit_valuation").value_or(0));
            },
            [gathered](const QString &) { gathered->failed = true; }));
    }
    for (QCoro::Task<> &run : runs)
        co_await std::move(run);
    if (gathered->failed)
        co_return std::nullopt;
    co_return gathered->values;
}

} // namespace

AccRecipeFormState::AccRecipeFormState(AccRepositories repositories, Options options, QObject *parent)
    : QObject(parent), m_repositories(std::move(repositories)), m_options(std::move(options))
{
    m_defaultUnit = defaultUnitFor(m_options.defaultYieldUnit);
    m_yieldUnit = m_defaultUnit;
    m_portionUnit = m_defaultUnit;
    m_texts[int(Text::yieldQty)] = QStringLiteral("1");
    m_texts[int(Text::portionQty)] = QStringLiteral("1");
    // The lines show their items' and recipes' names in the language of the moment.
    accOnLocaleChanged(this, [this] { renameLines(); });
}

void AccRecipeFormState::renameLines()
{
    const AccLocale locale = accLanguage();
    bool renamed = false;
    for (AccRecipeLineDraft &line : m_lines) {
        QString name;
        if (const std::optional<qint64> child = line.childRecipeId()) {
            for (const AccRecipe &recipe : std::as_const(m_recipes))
                if (recipe.id() == *child)
                    name = accRecipeDisplayName(recipe.json(), locale);
        } else if (const std::optional<qint64> item = line.accItemId()) {
            name = localizedName(findById(m_accItems, *item), locale);
        }
        if (!named(name) || name == line.name())
            continue;
        if (const std::optional<qint64> child = line.childRecipeId())
            line = AccRecipeLineDraft::subRecipe(*child, name, line.qty(), line.unitCost());
        else
            line = AccRecipeLineDraft::ingredient(*line.accItemId(), line.sku(), name, line.qty(), line.unitCost());
        renamed = true;
    }
    if (renamed)
        Q_EMIT changed();
}

AccRecipeFormState::~AccRecipeFormState() = default;

// ---- start ---------------------------------------------------------------------------

struct AccRecipeFormState::Setup
{
    AccRecipeSetupResult setup;
    QList<AccRecipe> recipes;
    std::optional<AccJsonObject> recipe;
};

QCoro::Task<AccRecipeFormState::Setup> AccRecipeFormState::readSetup(AccRepositories repositories,
                                                                    std::optional<qint64> recipeId)
{
    Setup setup;
    QCoro::Task<AccRecipeSetupResult> reading = repositories.api().getRecipesSetup();
    setup.setup = co_await std::move(reading);
    QCoro::Task<QList<AccRecipe>> listing = repositories.api().listRecipes();
    setup.recipes = co_await std::move(listing);
    if (setup.setup.accItems().isEmpty() || !recipeId)
        co_return setup;
    QCoro::Task<AccRecipe> recipe = repositories.api().getRecipe(*recipeId);
    const AccRecipe stored = co_await std::move(recipe);
    setup.recipe.emplace(stored.toJson());
    co_return setup;
}

void AccRecipeFormState::loadSetup()
{
    const quint64 load = m_setupLoads.next();
    m_valuationLoads.voidAll();
    m_stockLoads.voidAll();
    m_loading = true;
    m_errorKey.reset();
    m_errorText.reset();
    Q_EMIT changed();
    accRun(
        this, [repositories = m_repositories, id = m_options.recipeId] { return readSetup(repositories, id); },
        [this, load](const Setup &setup) {
            if (!m_setupLoads.isCurrent(load))
                return;
            m_loading = false;
            if (setup.setup.accItems().isEmpty()) {
                m_errorKey = QStringLiteral("recipes.noSetup");
                Q_EMIT changed();
                return;
            }
            m_menuItems = setup.setup.menuItems();
            m_accItems = setup.setup.accItems();
            m_warehouses = setup.setup.warehouses();
            m_recipes = setup.recipes;
            m_childRecipes.clear();
            for (const AccRecipe &recipe : std::as_const(m_recipes)) {
                if (const std::optional<QList<qint64>> children = childRecipesOf(recipe.json()); children && recipe.id())
                    m_childRecipes.insert(*recipe.id(), *children);
            }
            if (setup.recipe)
                applyRecipe(*setup.recipe);
            Q_EMIT changed();
            if (setup.recipe) {
                reloadValuations();
                reloadAvailableQty();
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
    const AccLocale locale = accLanguage();
    m_recipeId = m_options.recipeId;
    m_kind = asString(recipe, "recipe_kind").value_or(QStringLiteral("menu"));

    m_menuItem.reset();
    if (const AccJsonObject *item = asMap(recipe, "menu_item"))
        m_menuItem.emplace(*item);
    else if (const AccJsonObject *known = findById(m_menuItems, idOf(accJsonFind(recipe, "menu_item_id"))))
        m_menuItem.emplace(*known);

    m_warehouse.reset();
    const AccJson *warehouseId = accJsonFind(recipe, "warehouse_id");
    if (const AccJsonObject *warehouse = asMap(recipe, "warehouse"))
        m_warehouse.emplace(*warehouse);
    else if (const AccJsonObject *known = warehouseId && !warehouseId->is_null()
                                              ? findById(m_warehouses, idOf(warehouseId))
                                              : nullptr)
        m_warehouse.emplace(*known);

    m_accItem.reset();
    const AccJson *accItemId = accJsonFind(recipe, "acc_item_id");
    if (const AccJsonObject *item = asMap(recipe, "acc_item"))
        m_accItem.emplace(*item);
    else if (const AccJsonObject *known =
                 accItemId && !accItemId->is_null() ? findById(m_accItems, idOf(accItemId)) : nullptr)
        m_accItem.emplace(*known);

    const auto unitOf = [this, &recipe](const char *key) {
        const QString unit = asString(recipe, key).value_or(QString()).trimmed();
        return AccRecipeUnitPrefs::isUnitCode(unit) ? unit : m_defaultUnit;
    };
    m_texts[int(Text::portionQty)] = qtyInputText(recipe, "portion_qty");
    m_portionUnit = unitOf("portion_unit");
    m_texts[int(Text::yieldQty)] = qtyInputText(recipe, "yield_qty");
    m_yieldUnit = unitOf("yield_unit");
    m_texts[int(Text::notes)] = asString(recipe, "notes").value_or(QString());

    const AccJson *active = accJsonFind(recipe, "is_active");
    m_isActive = !(active && ((active->is_boolean() && !active->get<bool>())
                              || (active->is_number() && active->get<double>() == 0)));

    m_lines.clear();
    for (const AccJsonObject &row : mapList(recipe, "lines"))
        m_lines.append(lineFromRow(row, m_accItems, locale, &m_valuationByItemId));
}

AccRecipeLineDraft AccRecipeFormState::lineFromRow(const AccJsonObject &row, const QList<AccJsonObject> &accItems,
                                                   AccLocale locale, QHash<qint64, double> *valuations)
{
    const AccJson *child = accJsonFind(row, "child_recipe_id");
    const bool subRecipe = asBool(row, "is_sub_recipe") || (child && !child->is_null());
    const double qty = realOf(row, "qty").value_or(0);
    std::optional<double> unitCost = realOf(row, "unit_cost");
    const std::optional<double> lineCost = realOf(row, "line_cost");
    const QString rowName = asString(row, "name").value_or(QString());

    if (subRecipe) {
        QString name;
        if (const AccJsonObject *recipe = asMap(row, "child_recipe"))
            name = accRecipeDisplayName(*recipe, locale);
        if (!named(name))
            name = AccLocalizedName::resolve(row, locale);
        if (!named(name))
            name = named(rowName) ? rowName : accDash;
        if (!unitCost && lineCost && qty > 0)
            unitCost = *lineCost / qty;
        return AccRecipeLineDraft::subRecipe(idOf(child), name, qty, unitCost);
    }

    const qint64 itemId = idOf(accJsonFind(row, "acc_item_id"));
    if (unitCost && *unitCost > 0 && valuations)
        valuations->insert(itemId, *unitCost);
    QString name = localizedName(asMap(row, "acc_item"), locale);
    if (!named(name))
        name = AccLocalizedName::resolve(row, locale);
    if (!named(name))
        name = localizedName(findById(accItems, itemId), locale);
    if (!named(name))
        name = named(rowName) ? rowName : accDash;
    return AccRecipeLineDraft::ingredient(itemId, asString(row, "sku").value_or(QString()), name, qty, unitCost);
}

// ---- state -----------------------------------------------------------------------------

std::optional<QString> AccRecipeFormState::errorText() const
{
    if (m_errorKey)
        return accT(*m_errorKey);
    return m_errorText;
}

void AccRecipeFormState::setKind(const QString &kind)
{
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
    hold(m_warehouse, warehouse);
    Q_EMIT changed();
    reloadValuations();
    reloadAvailableQty();
}

void AccRecipeFormState::setText(Text which, const QString &value)
{
    if (m_texts[int(which)] == value)
        return;
    m_texts[int(which)] = value;
    Q_EMIT changed();
}

void AccRecipeFormState::setYieldUnit(const QString &unit)
{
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
    return m_warehouse ? std::optional<qint64>(idOf(*m_warehouse)) : std::nullopt;
}

void AccRecipeFormState::reloadValuations()
{
    // Numbered: only the latest reload applies, whatever order the answers
    // come in.
    const quint64 load = m_valuationLoads.next();
    const std::optional<qint64> warehouse = warehouseId();
    if (!warehouse)
        m_valuationByItemId.clear();
    QList<qint64> itemIds;
    for (const AccRecipeLineDraft &line : std::as_const(m_lines)) {
        if (line.accItemId() && !itemIds.contains(*line.accItemId()))
            itemIds.append(*line.accItemId());
    }
    if (!warehouse || itemIds.isEmpty()) {
        m_valuationsLoading = false;
        Q_EMIT changed();
        return;
    }
    m_valuationsLoading = true;
    Q_EMIT changed();
    accRun(
        this,
        [this, repositories = m_repositories, itemIds, id = *warehouse] {
            return readValuations(this, repositories, itemIds, id);
        },
        [this, load](const std::optional<QHash<qint64, double>> &values) {
            if (!m_valuationLoads.isCurrent(load))
                return;
            m_valuationsLoading = false;
            // A failed reload keeps the valuations there were.
            if (values) {
                for (auto it = values->begin(); it != values->end(); ++it)
                    m_valuationByItemId.insert(it.key(), it.value());
            }
            Q_EMIT changed();
        },
        [this, load](const QString &) {
            if (!m_valuationLoads.isCurrent(load))
                return;
            m_valuationsLoading = false;
            Q_EMIT changed();
        });
}

void AccRecipeFormState::reloadAvailableQty()
{
    const quint64 load = m_stockLoads.next();
    const std::optional<qint64> warehouse = warehouseId();
    if (!warehouse) {
        m_stockLoading = false;
        m_availableQtyByItemId.clear();
        Q_EMIT changed();
        return;
    }
    m_stockLoading = true;
    Q_EMIT changed();
    accRun(
        this, [repositories = m_repositories, id = *warehouse] { return accReadWarehouseStock(repositories, id); },
        [this, load](const QHash<qint64, double> &stock) {
            if (!m_stockLoads.isCurrent(load))
                return;
            m_stockLoading = false;
            m_availableQtyByItemId = stock;
            Q_EMIT changed();
        },
        [this, load](const QString &) {
            if (!m_stockLoads.isCurrent(load))
                return;
            // Only the dialog's stock column reads it: shown as none.
            m_stockLoading = false;
            m_availableQtyByItemId.clear();
            Q_EMIT changed();
        });
}

// ---- costing -----------------------------------------------------------------------------

double AccRecipeFormState::lineCost(const AccRecipeLineDraft &line) const
{
    if (line.isSubRecipe())
        return line.qty() * line.unitCost().value_or(subRecipeUnitCost(*line.childRecipeId()));
    const qint64 itemId = line.accItemId().value_or(0);
    const double unit = m_valuationByItemId.contains(itemId) ? m_valuationByItemId.value(itemId)
                                                             : line.unitCost().value_or(0);
    return line.qty() * unit;
}

double AccRecipeFormState::subRecipeUnitCost(qint64 id) const
{
    for (const AccRecipe &recipe : m_recipes) {
        if (recipe.id() != id)
            continue;
        const AccJsonObject &json = recipe.json();
        return realOf(json, "cost_per_portion").value_or(realOf(json, "unit_cost").value_or(0));
    }
    return 0;
}

double AccRecipeFormState::totalCost() const
{
    double total = 0;
    for (const AccRecipeLineDraft &line : m_lines)
        total += lineCost(line);
    return total;
}

double AccRecipeFormState::typedQty(Text which) const
{
    return accParseTypedNumber(text(which)).value_or(0);
}

bool AccRecipeFormState::unreadable(Text which) const
{
    return !text(which).trimmed().isEmpty() && !accParseTypedNumber(text(which));
}

bool AccRecipeFormState::unitsMatch(const QString &yieldUnit, const QString &portionUnit)
{
    if (accRecipeIsCountableServingUnit(portionUnit))
        return true;
    const std::optional<AccRecipeUnitDimension> yieldDimension = accRecipeUnitDimension(yieldUnit);
    return yieldDimension && yieldDimension == accRecipeUnitDimension(portionUnit);
}

std::optional<double> AccRecipeFormState::portionsPerBatch() const
{
    if (unreadable(Text::yieldQty) || unreadable(Text::portionQty) || !unitsMatch(m_yieldUnit, m_portionUnit))
        return std::nullopt;
    AccJsonObject batch;
    batch.emplace("yield_qty", typedQty(Text::yieldQty));
    batch.emplace("yield_unit", m_yieldUnit.toStdString());
    batch.emplace("portion_qty", typedQty(Text::portionQty));
    batch.emplace("portion_unit", m_portionUnit.toStdString());
    return accRecipePortionsPerBatch(batch);
}

std::optional<double> AccRecipeFormState::unitCost() const
{
    const std::optional<double> perBatch = portionsPerBatch();
    if (!perBatch)
        return std::nullopt;
    double portions = *perBatch;
    if (!(portions > 0))
        portions = typedQty(Text::yieldQty);
    if (!(portions > 0))
        return 0.0;
    return totalCost() / portions;
}

// ---- lines -------------------------------------------------------------------------------

QCoro::Task<> AccRecipeFormState::openAddLine(std::optional<int> editIndex)
{
    if (busy() || m_asking || !ready())
        co_return;
    std::optional<AccRecipeLineDraft> edit;
    if (editIndex) {
        if (*editIndex < 0 || *editIndex >= m_lines.size())
            co_return;
        edit = m_lines.at(*editIndex);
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
    std::optional<AccTransferLineDraft> asEdited;
    if (edit)
        asEdited.emplace(edit->accItemId().value_or(0), edit->sku(), edit->name(), edit->qty(), std::nullopt);
    QPointer<AccRecipeFormState> self(this);
    m_asking = true;
    Q_EMIT changed();
    std::function<QCoro::Task<std::optional<AccTransferLineDraft>>(QWidget *)> dialog =
        [repositories = m_repositories, available = m_availableQtyByItemId, asEdited,
         items = m_accItems](QWidget *over) {
            return showAccTransferAddLineDialog(over, repositories.api(), available, asEdited, items);
        };
    QCoro::Task<std::optional<AccTransferLineDraft>> asking = accOpenOver(host(), std::move(dialog));
    const std::optional<AccTransferLineDraft> line = co_await std::move(asking);
    if (!self)
        co_return;
    m_asking = false;
    Q_EMIT changed();
    if (line)
        putLine(AccRecipeLineDraft::ingredient(line->itemId(), line->sku(), line->name(), line->qty()), editIndex);
}

QCoro::Task<> AccRecipeFormState::openAddSubRecipe(std::optional<int> editIndex)
{
    if (busy() || m_asking || !ready())
        co_return;
    std::optional<AccRecipeLineDraft> edit;
    if (editIndex) {
        if (*editIndex < 0 || *editIndex >= m_lines.size() || !m_lines.at(*editIndex).isSubRecipe())
            co_return;
        edit = m_lines.at(*editIndex);
    }
    QPointer<AccRecipeFormState> self(this);
    m_asking = true;
    Q_EMIT changed();
    QCoro::Task<QList<AccRecipe>> listing = subRecipeCandidates();
    const QList<AccRecipe> candidates = co_await std::move(listing);
    if (!self)
        co_return;
    if (candidates.isEmpty()) {
        m_asking = false;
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
    m_asking = false;
    Q_EMIT changed();
    if (line)
        putLine(*line, editIndex);
}

QSet<qint64> AccRecipeFormState::recipesUsing(qint64 id) const
{
    QSet<qint64> users;
    QList<qint64> reached{id};
    while (!reached.isEmpty()) {
        const qint64 used = reached.takeLast();
        for (auto it = m_childRecipes.cbegin(); it != m_childRecipes.cend(); ++it) {
            if (it.key() != id && it.value().contains(used) && !users.contains(it.key())) {
                users.insert(it.key());
                reached.append(it.key());
            }
        }
    }
    return users;
}

QCoro::Task<QList<AccRecipe>> AccRecipeFormState::subRecipeCandidates()
{
    QPointer<AccRecipeFormState> self(this);
    QCoro::Task<> reading = readMissingLines();
    co_await std::move(reading);
    QList<AccRecipe> candidates;
    if (!self)
        co_return candidates;
    // Neither the recipe itself nor one that uses it: either would make a loop.
    const QSet<qint64> users = m_recipeId ? recipesUsing(*m_recipeId) : QSet<qint64>();
    for (const AccRecipe &recipe : std::as_const(m_recipes)) {
        if (recipe.id() != m_recipeId && !(recipe.id() && users.contains(*recipe.id())))
            candidates.append(recipe);
    }
    co_return candidates;
}

QCoro::Task<> AccRecipeFormState::readMissingLines()
{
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
            m_childRecipes.insert(id, childRecipesOf(recipe.json()).value_or(QList<qint64>()));
        };
        QCoro::Task<> reading = accRun(this, start, done, [](const QString &) {});
        co_await std::move(reading);
        if (!self)
            co_return;
    }
}

bool AccRecipeFormState::putLine(const AccRecipeLineDraft &line, std::optional<int> editIndex)
{
    if (editIndex) {
        if (*editIndex < 0 || *editIndex >= m_lines.size())
            return false;
        m_lines[*editIndex] = line;
    } else {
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
    if (unreadable(Text::portionQty) || unreadable(Text::yieldQty))
        return accT(QStringLiteral("movements.qtyRequired"));
    if (!(typedQty(Text::portionQty) > 0))
        return accT(QStringLiteral("recipes.portionRequired"));
    if (!(typedQty(Text::yieldQty) > 0))
        return accT(QStringLiteral("recipes.yieldRequired"));
    if (!unitsMatch(m_yieldUnit, m_portionUnit))
        return accT(QStringLiteral("recipes.unitsMismatch"))
            .arg(accRecipeYieldUnitLabel(m_yieldUnit), accRecipeYieldUnitLabel(m_portionUnit));
    if (m_lines.isEmpty())
        return accT(QStringLiteral("recipes.noLines"));
    const QSet<qint64> users = m_recipeId ? recipesUsing(*m_recipeId) : QSet<qint64>();
    for (const AccRecipeLineDraft &line : m_lines) {
        const std::optional<qint64> child = line.childRecipeId();
        if (child && (child == m_recipeId || users.contains(*child)))
            return accT(QStringLiteral("recipes.subRecipeCycle")).arg(line.name());
    }
    return std::nullopt;
}

AccJsonObject AccRecipeFormState::buildPayload() const
{
    AccJsonObject body;
    body.emplace("recipe_kind", m_kind.toStdString());
    if (m_kind == u"menu")
        body.emplace("menu_item_id", m_menuItem ? idOf(*m_menuItem) : 0);
    if (m_kind == u"prep")
        body.emplace("acc_item_id", m_accItem ? idOf(*m_accItem) : 0);
    body.emplace("portion_qty", accParseTypedNumber(text(Text::portionQty)).value_or(1));
    body.emplace("portion_unit", m_portionUnit.toStdString());
    const std::optional<qint64> warehouse = warehouseId();
    body.emplace("warehouse_id", warehouse ? AccJson(*warehouse) : AccJson());
    body.emplace("yield_qty", accParseTypedNumber(text(Text::yieldQty)).value_or(1));
    body.emplace("yield_unit", m_yieldUnit.toStdString());
    const QString notes = text(Text::notes).trimmed();
    body.emplace("notes", notes.isEmpty() ? AccJson() : AccJson(notes.toStdString()));
    body.emplace("is_active", m_isActive);
    AccJson lines = AccJson::array();
    for (const AccRecipeLineDraft &line : m_lines) {
        if (line.isSubRecipe())
            lines.push_back(AccJsonObject{{"child_recipe_id", *line.childRecipeId()}, {"qty", line.qty()}});
        else
            lines.push_back(AccJsonObject{{"acc_item_id", line.accItemId().value_or(0)}, {"qty", line.qty()}});
    }
    body.emplace("lines", std::move(lines));
    return body;
}

QCoro::Task<bool> AccRecipeFormState::save()
{
    if (busy() || m_asking || !ready())
        co_return false;
    QPointer<AccRecipeFormState> self(this);
    m_saving = true;
    Q_EMIT changed();
    // A loop through a recipe listed without its lines is found only once
    // they are read.
    QCoro::Task<> reading = readMissingLines();
    co_await std::move(reading);
    if (!self)
        co_return false;
    if (const std::optional<QString> problem = validationProblem()) {
        m_saving = false;
        Q_EMIT changed();
        tell(*problem);
        co_return false;
    }
    std::optional<qint64> stored;
    QString failure;
    const auto start = [repositories = m_repositories, id = m_recipeId, body = buildPayload()] {
        return storeRecipe(repositories, id, body);
    };
    const auto done = [&stored](qint64 id) { stored = id; };
    // A failure keeps everything entered.
    const auto failed = [&failure](const QString &text) { failure = text; };
    QCoro::Task<> saving = accRun(this, start, done, failed);
    co_await std::move(saving);
    if (!self)
        co_return false;
    m_saving = false;
    if (!stored) {
        Q_EMIT changed();
        tell(failure);
        co_return false;
    }
    m_recipeId = stored;
    Q_EMIT changed();
    tell(accT(QStringLiteral("common.saved")));
    const std::function<void()> onSaved = m_options.onSaved;
    if (onSaved)
        onSaved();
    co_return true;
}

QCoro::Task<> AccRecipeFormState::deleteRecipe()
{
    if (busy() || m_asking || !ready())
        co_return;
    if (!m_recipeId) {
        back();
        co_return;
    }
    QPointer<AccRecipeFormState> self(this);
    const AccQuestion question{.title = accT(QStringLiteral("recipes.deleteConfirmTitle")),
                               .text = accT(QStringLiteral("recipes.deleteConfirmMessage")),
                               .choices = {accT(QStringLiteral("common.cancel")), accT(QStringLiteral("common.delete"))},
                               .destructive = true};
    QCoro::Task<bool> asking = accConfirmed(host(), question);
    const bool yes = co_await std::move(asking);
    if (!self || !yes || busy())
        co_return;
    m_deleting = true;
    Q_EMIT changed();
    bool deleted = false;
    QString failure;
    const auto start = [repositories = m_repositories, id = *m_recipeId] {
        return repositories.api().deleteRecipe(id);
    };
    const auto done = [&deleted] { deleted = true; };
    const auto failed = [&failure](const QString &text) { failure = text; };
    QCoro::Task<> deleting = accRun(this, start, done, failed);
    co_await std::move(deleting);
    if (!self)
        co_return;
    m_deleting = false;
    Q_EMIT changed();
    if (!deleted) {
        tell(failure);
        co_return;
    }
    tell(accT(QStringLiteral("recipes.deleted")));
    const std::function<void()> onClose = m_options.onClose;
    if (onClose)
        onClose();
}

void AccRecipeFormState::back()
{
    if (m_saving)
        return;
    const std::function<void()> onClose = m_options.onClose;
    if (onClose)
        onClose();
}

// ---- rules -------------------------------------------------------------------------------

QString AccRecipeFormState::defaultUnitFor(const QString &unit)
{
    const QString trimmed = unit.trimmed();
    return AccRecipeUnitPrefs::isUnitCode(trimmed) ? trimmed : QStringLiteral("kg");
}

AccHost *AccRecipeFormState::host() const
{
    return m_options.host ? m_options.host : &accSilentHost();
}

void AccRecipeFormState::tell(const QString &text) const
{
    host()->tell(text);
}
