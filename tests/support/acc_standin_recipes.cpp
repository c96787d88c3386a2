#include "acc_standin_demo.h"

#include "acc_standin.h"

#include "core/acc_json_coercion.h"
#include "core/acc_search_fold.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace {

const QByteArray kRecipesBase = "/api/v1/accounting/recipes";

double realOf(const AccJson &row, const char *key)
{
    return asDouble(row, key).value_or(0);
}

// A recipe or body without a kind is read as a menu recipe, so it is checked, linked and searched
// by its menu item.
QString textOfKind(const AccJson &recipe)
{
    return asString(recipe, "recipe_kind").value_or(QStringLiteral("menu"));
}

// The point-of-sale menu the recipes link to.
AccJson menuItems()
{
    const AccJson mains = {{"id", 1}, {"name", "Main dishes"}, {"name_ar", "الأطباق الرئيسية"}, {"name_ku", "خواردنی سەرەکی"}};
    const AccJson starters = {{"id", 2}, {"name", "Starters"}, {"name_ar", "المقبلات"}, {"name_ku", "پێشخواردن"}};
    const AccJson drinks = {{"id", 3}, {"name", "Drinks"}, {"name_ar", "المشروبات"}, {"name_ku", "خواردنەوە"}};
    return AccJson::array({
        {{"id", 1}, {"name", "Chicken with rice"}, {"name_ar", "دجاج مع رز"}, {"name_ku", "مریشک لەگەڵ برنج"},
         {"price", 12000}, {"category", mains}},
        {{"id", 2}, {"name", "Hummus plate"}, {"name_ar", "صحن حمص"}, {"name_ku", "قاپی حومس"}, {"price", "4000"},
         {"category", starters}},
        {{"id", 3}, {"name", "Cola"}, {"name_ar", "كولا"}, {"name_ku", "کۆلا"}, {"price", 1500}, {"category", drinks}},
        {{"id", 4}, {"name", "Garden salad"}, {"name_ar", "سلطة خضراء"}, {"name_ku", "زەڵاتەی سەوز"}, {"price", 5000},
         {"category", starters}},
    });
}

// The semi-finished stock item the prep recipe makes.
AccJson hummusItem()
{
    // Built here and not read from the "items" collection, so stockItems appends it and
    // embeddedItem answers it by its id. The id 101 has to match the "acc_item_id" of the demo
    // batch below.
    return {{"id", 101}, {"sku", "PREP-HUM"}, {"name", "Hummus (prepared)"}, {"name_en", "Hummus (prepared)"},
            {"name_ar", "حمص محضّر"}, {"name_ku", "حومسی ئامادەکراو"}, {"is_active", true}};
}

AccJson stockItems(AccStandin &standin)
{
    AccJson items = AccJson::array();
    for (const AccJson &row : standin.collection("items").rows()) {
        if (asBool(row, "is_active", true))
            items.push_back(row);
    }
    items.push_back(hummusItem());
    return items;
}

// The short form of a stock item, or null when the id is unknown; recipeBodyRefusal relies on that
// null. Nothing here looks at "is_active", so a recipe keeps the name of an item that was turned
// off later.
AccJson embeddedItem(AccStandin &standin, qint64 id)
{
    if (id == accDemoId(hummusItem(), "id"))
        return hummusItem();
    const AccJson *row = standin.collection("items").find(id);
    if (!row)
        return AccJson();
    AccJson item = {{"id", id}};
    for (const char *key : {"sku", "name", "name_en", "name_ar", "name_ku"})
        item[key] = row->value(key, AccJson());
    return item;
}

// Answers a copy, since the menu is a temporary that ends with the loop, and null for an unknown
// id, on which recipeBodyRefusal refuses the body.
AccJson embeddedMenuItem(qint64 id)
{
    for (const AccJson &item : menuItems()) {
        if (accDemoId(item, "id") == id)
            return item;
    }
    return AccJson();
}

// A quantity in kilograms or litres for weights and volumes; none for a
// unit of its own (a plate, a piece).
std::optional<double> inBase(const QString &unit, double qty)
{
    if (unit == u"kg" || unit == u"L")
        return qty;
    if (unit == u"g")
        return qty / 1000;
    return std::nullopt;
}

// How many portions one batch gives, by which fullRecipe divides the batch's cost. A result of 0
// makes the cost per portion 0 there.
double portionsPerBatch(const AccJson &recipe)
{
    const QString yieldUnit = asString(recipe, "yield_unit").value_or(QString());
    const QString portionUnit = asString(recipe, "portion_unit").value_or(QString());
    const double yield = realOf(recipe, "yield_qty");
    const double portion = realOf(recipe, "portion_qty");
    // Written as a negation so that NaN is turned away along with 0 and negative sizes; the
    // divisions below need a portion above 0.
    if (!(portion > 0))
        return 0;
    const std::optional<double> yieldBase = inBase(yieldUnit, yield);
    const std::optional<double> portionBase = inBase(portionUnit, portion);
    // Both sides weighed or measured: 8 kg in portions of 200 g is 8 / 0.2 = 40 portions.
    if (yieldBase && portionBase)
        return *yieldBase / *portionBase;
    // A weighed yield with a portion in a unit of its own: 8 kg with a portion of 10 "plate" is 10
    // portions, and the 8 does not enter.
    if (!portionBase && yieldBase)
        return portion; // servings counted per batch
    return yield > 0 ? yield / portion : 0;
}

// A stored recipe as the service answers it: its link, warehouse and lines
// embedded, each line costed at the demo valuations (sub-recipes at their
// cost per portion), and the batch's and one portion's cost.
AccJson fullRecipe(AccStandin &standin, const AccJson &recipe, int depth = 0)
{
    AccJson full = recipe;
    if (textOfKind(recipe) == u"prep")
        full["acc_item"] = embeddedItem(standin, accDemoId(recipe, "acc_item_id"));
    else
        full["menu_item"] = embeddedMenuItem(accDemoId(recipe, "menu_item_id"));
    // An unknown warehouse leaves the key out, while an unknown item or menu item above is
    // embedded as null.
    if (const AccJson *warehouse = standin.collection("warehouses").find(accDemoId(recipe, "warehouse_id"))) {
        full["warehouse"] = {{"id", accDemoId(*warehouse, "id")}, {"code", warehouse->value("code", AccJson())},
                             {"name", warehouse->value("name", AccJson())},
                             {"name_ar", warehouse->value("name_ar", AccJson())},
                             {"name_ku", warehouse->value("name_ku", AccJson())}};
    }
    double total = 0;
    AccJson lines = AccJson::array();
    for (const AccJson &line : recipe.value("lines", AccJson::array())) {
        AccJson shown = line;
        const double qty = realOf(line, "qty");
        double unitCost = 0;
        if (const qint64 childId = accDemoId(line, "child_recipe_id")) {
            const AccJson *child = standin.collection("recipes").find(childId);
            shown["is_sub_recipe"] = true;
            // The depth limit ends the recursion even if stored recipes refer to each other in a
            // ring. At depth 3 a sub-recipe line keeps its flag but costs 0 and has no
            // "child_recipe"; a line whose recipe was deleted looks the same.
            if (child && depth < 3) {
                // The quantity of such a line counts portions of the child. If a batch costs 8000
                // and gives 40 portions, one portion costs 200, and a line of 4 adds 800.
                const AccJson costed = fullRecipe(standin, *child, depth + 1);
                unitCost = realOf(costed, "cost_per_portion");
                AccJson brief = {{"id", childId}};
                for (const char *key : {"recipe_kind", "title", "acc_item", "menu_item", "yield_qty", "yield_unit",
                                        "portion_qty", "portion_unit"})
                    brief[key] = costed.value(key, AccJson());
                shown["child_recipe"] = brief;
            }
        } else {
            const qint64 itemId = accDemoId(line, "acc_item_id");
            const AccJson item = embeddedItem(standin, itemId);
            shown["acc_item"] = item;
            shown["sku"] = item.value("sku", AccJson());
            // The line's quantity is multiplied by this as it stands, with no unit conversion, so
            // both must be meant for the same unit. An item without a valuation costs 0.
            unitCost = asDouble(accDemoItemStats(itemId), "unit_valuation").value_or(0);
        }
        shown["unit_cost"] = unitCost;
        shown["line_cost"] = qty * unitCost;
        total += qty * unitCost;
        lines.push_back(shown);
    }
    const double portions = portionsPerBatch(recipe);
    const double perPortion = portions > 0 ? total / portions : 0;
    full["lines"] = lines;
    full["line_count"] = lines.size();
    full["portions_per_batch"] = portions;
    full["total_cost"] = total;
    // One figure under two keys: the export reads "unit_cost" and a parent recipe reads
    // "cost_per_portion", so they have to stay equal.
    full["unit_cost"] = perPortion;
    full["cost_per_portion"] = perPortion;
    return full;
}

// The name the list searches and shows.
QString displayName(AccStandin &standin, const AccJson &recipe)
{
    const AccJson link = textOfKind(recipe) == u"prep" ? embeddedItem(standin, accDemoId(recipe, "acc_item_id"))
                                                       : embeddedMenuItem(accDemoId(recipe, "menu_item_id"));
    // The linked item's three names and the recipe's own title are joined by spaces, so one search
    // text can match in any of the languages. A missing name leaves just its space.
    QStringList names;
    for (const char *key : {"name", "name_ar", "name_ku"})
        names << asString(link, key).value_or(QString());
    names << asString(recipe, "title").value_or(QString());
    return names.join(QLatin1Char(' '));
}

// Why a body is refused; none when it can be stored.
std::optional<QString> recipeBodyRefusal(AccStandin &standin, const AccJson &body)
{
    // Text that failed to parse comes in as a discarded value, which is no object, so it ends here
    // too.
    if (!body.is_object())
        return QStringLiteral("طلب غير صالح");
    const QString kind = textOfKind(body);
    if (kind == u"menu" && embeddedMenuItem(accDemoId(body, "menu_item_id")).is_null())
        return QStringLiteral("صنف المنيو غير موجود");
    if (kind == u"prep" && embeddedItem(standin, accDemoId(body, "acc_item_id")).is_null())
        return QStringLiteral("صنف المخزون غير موجود");
    // portionsPerBatch divides by the portion size, so a missing, zero or negative amount must not
    // be stored. A change is held to this as well: a body with just "notes" is refused even if the
    // stored recipe has both amounts.
    if (!(realOf(body, "yield_qty") > 0) || !(realOf(body, "portion_qty") > 0))
        return QStringLiteral("كمية الإنتاج وحجم الحصة مطلوبان");
    const AccJson *lines = accJsonFind(body, "lines");
    if (!lines || !lines->is_array() || lines->empty())
        return QStringLiteral("أضف مكوّناً واحداً على الأقل");
    return std::nullopt;
}

// Why a menu recipe for a menu item that already has one is refused (a
// sale deducts its stock by the item's one recipe); `id` is the recipe being
// changed, none for a new one.
std::optional<QString> secondRecipeRefusal(AccStandin &standin, const AccJson &body, std::optional<qint64> id)
{
    if (textOfKind(body) != u"menu")
        return std::nullopt;
    const qint64 menuItem = accDemoId(body, "menu_item_id");
    for (const AccJson &recipe : standin.collection("recipes").rows()) {
        // Recipes that are not active count too: menu item 3 has just an inactive one in the demo,
        // and a second is still refused. With an id given, the recipe being changed does not clash
        // with itself.
        if (textOfKind(recipe) == u"menu" && accDemoId(recipe, "menu_item_id") == menuItem
            && (!id || accDemoId(recipe, "id") != *id))
            return QStringLiteral("لصنف المنيو هذا وصفة مسبقاً، عدّل وصفته بدلاً من إضافة أخرى");
    }
    return std::nullopt;
}

// Whether the stored recipe `id` is `target` or uses it on its lines,
// directly or through other recipes.
bool reaches(AccStandin &standin, qint64 id, qint64 target, int depth = 0)
{
    if (id == target)
        return true;
    const AccJson *recipe = standin.collection("recipes").find(id);
    // A missing recipe has no lines to follow, and the depth limit ends the walk if stored rows
    // already form a ring.
    if (!recipe || depth > 50)
        return false;
    for (const AccJson &line : recipe->value("lines", AccJson::array())) {
        const qint64 child = accDemoId(line, "child_recipe_id");
        if (child && reaches(standin, child, target, depth + 1))
            return true;
    }
    return false;
}

// Why the lines of a body for the stored recipe `id` are refused: one of
// them is the recipe itself or uses it, and its costs would go round.
std::optional<QString> loopRefusal(AccStandin &standin, const AccJson &body, qint64 id)
{
    // Runs after recipeBodyRefusal, which has made sure that the body is an object and "lines" an
    // array. In the demo the recipe of menu item 1 uses the hummus batch; a change that puts that
    // recipe on the batch's own lines leads back to the batch and is refused.
    for (const AccJson &line : body.value("lines", AccJson::array())) {
        const qint64 child = accDemoId(line, "child_recipe_id");
        if (child && reaches(standin, child, id))
            return QStringLiteral("لا يمكن أن تحتوي الوصفة على نفسها: الوصفة الفرعية تستخدم هذه الوصفة");
    }
    return std::nullopt;
}

// Copies the listed keys that the body holds; those it leaves out keep their stored value. An "id"
// in the body is not among them, so it cannot renumber the row. "lines" is replaced as a whole,
// not merged line by line.
void applyRecipeBody(AccJson &recipe, const AccJson &body)
{
    for (const char *key : {"recipe_kind", "menu_item_id", "acc_item_id", "portion_qty", "portion_unit", "warehouse_id",
                            "yield_qty", "yield_unit", "notes", "is_active", "lines"}) {
        if (const AccJson *value = accJsonFind(body, key))
            recipe[key] = *value;
    }
}

AccJson ingredient(qint64 itemId, double qty)
{
    return {{"acc_item_id", itemId}, {"qty", qty}};
}

AccJson subRecipe(qint64 recipeId, double qty)
{
    return {{"child_recipe_id", recipeId}, {"qty", qty}};
}

} // namespace

// Stores the demo recipes, then registers the routes. The lines below name stock items 1, 3, 4, 7
// and 10, and the recipes name warehouses 1 and 2; they are looked up per request, so they must be
// in their collections by the first one.
void accInstallRecipesDemo(AccStandin &standin)
{
    AccStandinCollection &recipes = standin.collection("recipes");
    // A prepared batch the menu recipes use: 8 kg, in portions of 0.2 kg.
    const AccJson &hummus = recipes.insert({{"recipe_kind", "prep"}, {"acc_item_id", 101}, {"title", "Hummus batch"},
                                            {"yield_qty", 8}, {"yield_unit", "kg"}, {"portion_qty", 0.2},
                                            {"portion_unit", "kg"}, {"warehouse_id", 2}, {"notes", nullptr},
                                            {"is_active", true},
                                            {"lines", {ingredient(10, 0.6), ingredient(4, 0.5)}}});
    const qint64 hummusId = accDemoId(hummus, "id");
    // Four plates a batch, with 4 portions of hummus on the lines: one portion, 0.2 kg, for each
    // plate.
    recipes.insert({{"recipe_kind", "menu"}, {"menu_item_id", 1}, {"yield_qty", 4}, {"yield_unit", "plate"},
                    {"portion_qty", 1}, {"portion_unit", "plate"}, {"warehouse_id", 2},
                    {"notes", "تقدم مع ملعقة حمص"}, {"is_active", true},
                    {"lines", {ingredient(1, 1), ingredient(3, 2), subRecipe(hummusId, 4)}}});
    recipes.insert({{"recipe_kind", "menu"}, {"menu_item_id", 2}, {"yield_qty", 1}, {"yield_unit", "plate"},
                    {"portion_qty", 1}, {"portion_unit", "plate"}, {"warehouse_id", 2}, {"notes", nullptr},
                    {"is_active", 1}, {"lines", {subRecipe(hummusId, 1.5), ingredient(10, 0.05)}}});
    // Not sold any more: no stock is deducted for it.
    recipes.insert({{"recipe_kind", "menu"}, {"menu_item_id", 3}, {"yield_qty", 1}, {"yield_unit", "piece"},
                    {"portion_qty", 1}, {"portion_unit", "piece"}, {"warehouse_id", 1}, {"notes", nullptr},
                    {"is_active", false}, {"lines", {ingredient(7, 1)}}});

    accDemoRoute(standin, "GET", kRecipesBase + "/setup", [&standin](const AccRecordedRequest &, const QStringList &) {
        AccJson warehouses = AccJson::array();
        for (const AccJson &row : standin.collection("warehouses").rows()) {
            if (asBool(row, "is_active", true))
                warehouses.push_back(row);
        }
        return AccStandinReply::json(
            200, {{"menu_items", menuItems()}, {"acc_items", stockItems(standin)}, {"warehouses", warehouses}});
    });
    // A page of recipes with their costs; "q" keeps those whose names hold it.
    accDemoRoute(standin, "GET", kRecipesBase, [&standin](const AccRecordedRequest &request, const QStringList &) {
        const QString q = request.queryValue(u"q").value_or(QString()).trimmed();
        const int page = request.queryValue(u"page").value_or(QStringLiteral("1")).toInt();
        const int perPage = request.queryValue(u"per_page").value_or(QStringLiteral("50")).toInt();
        // Names are matched on the stored rows first, and fullRecipe then runs just for the rows
        // of the page asked for, as costing may walk several sub-recipes.
        const AccJson found = standin.collection("recipes").page(page, perPage, [&](const AccJson &row) {
            return accSearchHolds(displayName(standin, row), q);
        });
        AccJson rows = AccJson::array();
        for (const AccJson &row : found["data"])
            rows.push_back(fullRecipe(standin, row));
        return AccStandinReply::json(200, {{"recipes", rows}, {"meta", found["meta"]}});
    });
    accDemoRoute(standin, "GET", kRecipesBase + "/export", [&standin](const AccRecordedRequest &, const QStringList &) {
        QList<QStringList> rows;
        for (const AccJson &row : standin.collection("recipes").rows()) {
            const AccJson full = fullRecipe(standin, row);
            // Cells follow the order of the headings below; costs are rounded to whole units, so
            // 1234.6 is written as 1235.
            rows << QStringList{displayName(standin, row), textOfKind(row),
                                QString::number(realOf(full, "total_cost"), 'f', 0),
                                QString::number(realOf(full, "unit_cost"), 'f', 0)};
        }
        return accDemoWorkbookReply({QStringLiteral("الوصفة"), QStringLiteral("النوع"), QStringLiteral("إجمالي التكلفة"),
                                     QStringLiteral("تكلفة الوحدة")},
                                    rows);
    });
    accDemoRoute(standin, "GET", kRecipesBase + "/{id}", [&standin](const AccRecordedRequest &, const QStringList &args) {
        const AccJson *recipe = standin.collection("recipes").find(args.value(0).toLongLong());
        if (!recipe)
            return AccStandinReply::message(404, QStringLiteral("الوصفة غير موجودة"));
        return AccStandinReply::json(200, {{"recipe", fullRecipe(standin, *recipe)}});
    });
    accDemoRoute(standin, "POST", kRecipesBase, [&standin](const AccRecordedRequest &request, const QStringList &) {
        const AccJson body = AccJson::parse(request.body.toStdString(), nullptr, false);
        if (const std::optional<QString> refusal = recipeBodyRefusal(standin, body))
            return AccStandinReply::message(422, *refusal);
        if (const std::optional<QString> refusal = secondRecipeRefusal(standin, body, std::nullopt))
            return AccStandinReply::message(422, *refusal);
        AccJson recipe = AccJson::object();
        applyRecipeBody(recipe, body);
        // The answer is built from the stored row, not from the body, so it carries the new id.
        AccJson &stored = standin.collection("recipes").insert(std::move(recipe));
        return AccStandinReply::json(201, {{"recipe", fullRecipe(standin, stored)}});
    });
    accDemoRoute(standin, "PATCH", kRecipesBase + "/{id}", [&standin](const AccRecordedRequest &request, const QStringList &args) {
        // The pointer is used until the end of the handler; the checks in between just read, so
        // the collection does not change under it.
        AccJson *recipe = standin.collection("recipes").find(args.value(0).toLongLong());
        if (!recipe)
            return AccStandinReply::message(404, QStringLiteral("الوصفة غير موجودة"));
        const AccJson body = AccJson::parse(request.body.toStdString(), nullptr, false);
        if (const std::optional<QString> refusal = recipeBodyRefusal(standin, body))
            return AccStandinReply::message(422, *refusal);
        if (const std::optional<QString> refusal = loopRefusal(standin, body, args.value(0).toLongLong()))
            return AccStandinReply::message(422, *refusal);
        if (const std::optional<QString> refusal = secondRecipeRefusal(standin, body, args.value(0).toLongLong()))
            return AccStandinReply::message(422, *refusal);
        applyRecipeBody(*recipe, body);
        return AccStandinReply::json(200, {{"recipe", fullRecipe(standin, *recipe)}});
    });
    accDemoRoute(standin, "DELETE", kRecipesBase + "/{id}", [&standin](const AccRecordedRequest &, const QStringList &args) {
        // Other recipes that use the deleted one keep their lines; fullRecipe then shows those at
        // a cost of 0.
        if (!standin.collection("recipes").remove(args.value(0).toLongLong()))
            return AccStandinReply::message(404, QStringLiteral("الوصفة غير موجودة"));
        return AccStandinReply::json(200, {{"message", "تم حذف الوصفة"}});
    });
}
