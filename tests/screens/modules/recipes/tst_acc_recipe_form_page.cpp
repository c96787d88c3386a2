#include "screens/modules/recipes/acc_recipe_form_page.h"

#include "core/acc_api_client.h"
#include "core/acc_json.h"
#include "core/acc_json_coercion.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "l10n/acc_localized_name.h"
#include "models/acc_recipe.h"
#include "screens/modules/recipes/acc_recipe_form_state.h"
#include "services/acc_api.h"
#include "support/acc_form_test_bench.h"
#include "support/acc_pixels.h"
#include "support/acc_scripted_host.h"
#include "support/acc_service_bench.h"
#include "support/acc_standin.h"
#include "support/acc_test_runner.h"
#include "utils/acc_number_format.h"
#include "widgets/acc_busy_button.h"
#include "widgets/acc_confirm.h"
#include "widgets/acc_data_table.h"
#include "widgets/acc_dialog_shell.h"
#include "widgets/acc_empty_state.h"
#include "widgets/acc_form_body.h"
#include "widgets/acc_lookup_field.h"
#include "widgets/acc_question_dialog.h"
#include "widgets/acc_snack_bar.h"
#include "widgets/acc_switch.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <optional>

using State = AccRecipeFormState;
using Text = AccRecipeFormState::Text;

// The recipe form against the demo service: a new recipe, the costing, the
// valuations of the chosen warehouse and their order, the checks, the bodies
// sent, a failed load, deleting, and pictures.
class TestAccRecipeFormPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void newRecipe();
    void costing_data();
    void costing();
    void portions_data();
    void portions();
    void subRecipeLoops();
    void loadedRecipe();
    void warehouseChange();
    void checks_data();
    void checks();
    void lineChecks();
    void saveBodies();
    void saveKeepsTheFocus_data();
    void saveKeepsTheFocus();
    void createAnswerWithoutId();
    void secondRecipeIsRefused();
    void failedLoadIsNoNewRecipe();
    void deleteAsksThenCloses();
    void leavingAsksOnlyAboutChanges();
    void pictures_data();
    void pictures();
    void menuPickerPictures_data();
    void menuPickerPictures();

private:
    // The state of a page over the scripted host (its actions run through
    // it), its set-up (and the recipe's figures) loaded.
    State *openState(std::optional<qint64> recipeId = std::nullopt, const QString &defaultUnit = QStringLiteral("kg"));
    AccRecipeFormPage *openPage(std::optional<qint64> recipeId, QSize size);
    static bool settled(const State *state);
    AccJsonObject warehouse(const State *state, qint64 id) const;
    QList<AccRecordedRequest> requestsTo(const QByteArray &verb, const QByteArray &pathStart) const;

    std::unique_ptr<AccServiceBench> m_bench;
    std::optional<AccRepositories> m_repositories;
    std::unique_ptr<AccScriptedHost> m_host;
    // The page of openState().
    std::unique_ptr<AccRecipeFormPage> m_form;
    std::unique_ptr<AccRecipeFormPage> m_page;
    QStringList m_calls;
};

namespace {

const QByteArray kRecipes = "/api/v1/accounting/recipes";
const QByteArray kStats = "/api/v1/accounting/purchases/item-stats";

AccJson statsAnswer(AccJson valuation)
{
    AccJson stats = AccJson::object();
    if (!valuation.is_null())
        stats["unit_valuation"] = valuation;
    return {{"stats", stats}};
}

AccRecipeLineDraft item(qint64 id, double qty, std::optional<double> unitCost = std::nullopt)
{
    return AccRecipeLineDraft::ingredient(id, QStringLiteral("SKU-%1").arg(id), QStringLiteral("Item %1").arg(id), qty,
                                          unitCost);
}

} // namespace

void TestAccRecipeFormPage::initTestCase()
{
    accStartFormBench(m_bench, m_repositories);
}

void TestAccRecipeFormPage::init()
{
    accBeginFormTest(*m_bench, QDateTime(QDate(2025, 3, 5), QTime(14, 20, 0)));
    m_host = std::make_unique<AccScriptedHost>();
    m_calls.clear();
    m_bench->standin().clearRequests();
}

void TestAccRecipeFormPage::cleanup()
{
    QVERIFY(accCloseFormDialogs(m_page.get()));
    m_bench->standin().releaseHeld();
    QVERIFY(m_bench->settle(10000));
    m_page.reset();
    m_form.reset();
    m_host.reset();
    accEndFormTest();
}

void TestAccRecipeFormPage::cleanupTestCase()
{
    accStopFormBench(m_bench, m_repositories);
}

bool TestAccRecipeFormPage::settled(const State *state)
{
    return !state->loading() && !state->valuationsLoading() && !state->stockLoading();
}

State *TestAccRecipeFormPage::openState(std::optional<qint64> recipeId, const QString &defaultUnit)
{
    State::Options options;
    options.recipeId = recipeId;
    options.defaultYieldUnit = defaultUnit;
    options.host = m_host.get();
    options.onSaved = [this] { m_calls << QStringLiteral("saved"); };
    options.onClose = [this] { m_calls << QStringLiteral("close"); };
    m_form = std::make_unique<AccRecipeFormPage>(*m_repositories, std::move(options));
    State *state = m_form->state();
    if (!accWaitUntil([state] { return settled(state); }))
        return nullptr;
    return state;
}

AccRecipeFormPage *TestAccRecipeFormPage::openPage(std::optional<qint64> recipeId, QSize size)
{
    State::Options options;
    options.recipeId = recipeId;
    options.defaultYieldUnit = QStringLiteral("kg");
    options.onSaved = [this] { m_calls << QStringLiteral("saved"); };
    options.onClose = [this] { m_calls << QStringLiteral("close"); };
    m_page = std::make_unique<AccRecipeFormPage>(*m_repositories, std::move(options));
    m_page->resize(size);
    m_page->show();
    if (!QTest::qWaitForWindowExposed(m_page.get()))
        return nullptr;
    State *state = m_page->state();
    if (!accWaitUntil([state] { return settled(state); }))
        return nullptr;
    QCoreApplication::processEvents();
    return m_page.get();
}

AccJsonObject TestAccRecipeFormPage::warehouse(const State *state, qint64 id) const
{
    for (const AccJsonObject &row : state->warehouses()) {
        if (asInt(row, "id") == id)
            return row;
    }
    return {};
}

QList<AccRecordedRequest> TestAccRecipeFormPage::requestsTo(const QByteArray &verb, const QByteArray &pathStart) const
{
    QList<AccRecordedRequest> found;
    for (const AccRecordedRequest &request : m_bench->standin().requests()) {
        if (request.verb == verb && request.target.startsWith(pathStart))
            found << request;
    }
    return found;
}

// A new recipe: a menu recipe of 1 and 1 in the default unit, active, with
// no warehouse, lines or cost; a default that is no unit code gives kg.
void TestAccRecipeFormPage::newRecipe()
{
    State *state = openState(std::nullopt, QStringLiteral(" g "));
    QVERIFY(state);
    QCOMPARE(state->kind(), QStringLiteral("menu"));
    QCOMPARE(state->text(Text::yieldQty), QStringLiteral("1"));
    QCOMPARE(state->text(Text::portionQty), QStringLiteral("1"));
    QCOMPARE(state->yieldUnit(), QStringLiteral("g"));
    QCOMPARE(state->portionUnit(), QStringLiteral("g"));
    QVERIFY(state->isActive());
    QVERIFY(!state->warehouse());
    QVERIFY(state->lines().isEmpty());
    QCOMPARE(state->totalCost(), 0.0);
    QCOMPARE(state->unitCost(), std::optional<double>(0));
    QCOMPARE(state->recipes().size(), 4);
    QCOMPARE(State::defaultUnitFor(QStringLiteral("l")), QStringLiteral("kg"));
    QCOMPARE(State::defaultUnitFor(QStringLiteral("portion")), QStringLiteral("portion"));
}

void TestAccRecipeFormPage::costing_data()
{
    QTest::addColumn<QString>("yield");
    QTest::addColumn<QString>("yieldUnit");
    QTest::addColumn<QString>("portion");
    QTest::addColumn<QString>("portionUnit");
    QTest::addColumn<double>("unitCost"); // -1: none, shown as "—"

    QTest::newRow("12 portions of a batch") << "3" << "kg" << "0.25" << "kg" << 725.0;
    QTest::newRow("grams of a kilogram batch") << "1.5" << "kg" << "250" << "g" << 1450.0;
    QTest::newRow("no portion: over the yield") << "3" << "kg" << "" << "kg" << 2900.0;
    QTest::newRow("neither") << "" << "kg" << "" << "kg" << 0.0;
    QTest::newRow("unreadable yield") << "1,5" << "kg" << "" << "kg" << -1.0;
    QTest::newRow("grouped yield") << "1,500" << "g" << "250" << "g" << 1450.0;
    QTest::newRow("litres over grams") << "3" << "L" << "250" << "g" << -1.0;
}

// 0.5 × 12000 + 2 × 750 + 3 portions × 400 = 8700, over the portions one
// batch gives.
void TestAccRecipeFormPage::costing()
{
    QFETCH(QString, yield);
    QFETCH(QString, yieldUnit);
    QFETCH(QString, portion);
    QFETCH(QString, portionUnit);
    QFETCH(double, unitCost);
    State *state = openState();
    QVERIFY(state);
    QVERIFY(state->putLine(item(1, 0.5, 12000), std::nullopt));
    QVERIFY(state->putLine(item(2, 2, 750), std::nullopt));
    QVERIFY(state->putLine(AccRecipeLineDraft::subRecipe(1, QStringLiteral("Hummus"), 3, 400), std::nullopt));
    state->setText(Text::yieldQty, yield);
    state->setYieldUnit(yieldUnit);
    state->setText(Text::portionQty, portion);
    state->setPortionUnit(portionUnit);
    QCOMPARE(state->totalCost(), 8700.0);
    QCOMPARE(state->unitCost(), unitCost < 0 ? std::nullopt : std::optional<double>(unitCost));
}

void TestAccRecipeFormPage::portions_data()
{
    QTest::addColumn<QString>("yield");
    QTest::addColumn<QString>("yieldUnit");
    QTest::addColumn<QString>("portion");
    QTest::addColumn<QString>("portionUnit");
    QTest::addColumn<double>("portions"); // -1: none
    QTest::addColumn<QString>("problem");

    QTest::newRow("4 kg in 250 g") << "4" << "kg" << "250" << "g" << 16.0 << "";
    QTest::newRow("1 kg in 2 plates") << "1" << "kg" << "2" << "plate" << 2.0 << "";
    QTest::newRow("10 pieces in 2 pieces") << "10" << "piece" << "2" << "piece" << 5.0 << "";
    QTest::newRow("1,500 g in 250 g") << "1,500" << "g" << "250" << "g" << 6.0 << "";
    QTest::newRow("3 L in 250 g") << "3" << "L" << "250" << "g" << -1.0
                                  << "A portion in g cannot be measured out of a batch in L: choose two units of "
                                     "one kind, or a portion in plates or pieces";
    QTest::newRow("10 pieces in 250 g") << "10" << "piece" << "250" << "g" << -1.0
                                        << "A portion in g cannot be measured out of a batch in piece: choose two "
                                           "units of one kind, or a portion in plates or pieces";
    QTest::newRow("batch 1,5") << "1,5" << "kg" << "250" << "g" << -1.0 << "Invalid quantity";
    QTest::newRow("portion 1,5") << "4" << "kg" << "1,5" << "kg" << -1.0 << "Invalid quantity";
}

// How many portions a batch gives: only where the units give a portion a
// meaning, and only of readable quantities; otherwise Save says why and
// sends nothing.
void TestAccRecipeFormPage::portions()
{
    QFETCH(QString, yield);
    QFETCH(QString, yieldUnit);
    QFETCH(QString, portion);
    QFETCH(QString, portionUnit);
    QFETCH(double, portions);
    QFETCH(QString, problem);
    State *state = openState();
    QVERIFY(state);
    state->setMenuItem(state->menuItems().at(0));
    QVERIFY(state->putLine(item(1, 1, 100), std::nullopt));
    state->setText(Text::yieldQty, yield);
    state->setYieldUnit(yieldUnit);
    state->setText(Text::portionQty, portion);
    state->setPortionUnit(portionUnit);
    QCOMPARE(state->portionsPerBatch(), portions < 0 ? std::nullopt : std::optional<double>(portions));
    QCOMPARE(state->unitCost().has_value(), portions >= 0);
    QCOMPARE(state->validationProblem().value_or(QString()), problem);
    if (problem.isEmpty())
        return;
    m_bench->standin().clearRequests();
    const bool saved = accRunTask(m_form->trigger(QStringLiteral("save")));
    QVERIFY(!saved);
    QCOMPARE(m_host->told(), QStringList{problem});
    QVERIFY(accWriteRequests(m_bench->standin()).isEmpty());
}

// A recipe never becomes a line of itself, directly or through others: the
// picker leaves out every recipe that uses the one open (hummus is used by
// the chicken and the hummus plate, which leaves Cola; once Cola uses the
// plate, nothing), Save refuses a loop already stored naming its line, and
// the service refuses one made elsewhere after the form loaded.
void TestAccRecipeFormPage::subRecipeLoops()
{
    AccStandinCollection &recipes = m_bench->standin().collection("recipes");
    const AccJson cola = *recipes.find(4);
    const AccJson hummus = *recipes.find(1);
    const auto restore = qScopeGuard([&recipes, cola, hummus] {
        *recipes.find(4) = cola;
        *recipes.find(1) = hummus;
    });
    const auto ids = [](const QList<AccRecipe> &list) {
        QList<qint64> found;
        for (const AccRecipe &recipe : list)
            found << recipe.id().value_or(0);
        return found;
    };

    State *state = openState(1);
    QVERIFY(state);
    QCOMPARE(ids(accRunTask(state->subRecipeCandidates())), QList<qint64>{4});
    // Cola may be added; then Cola is made to use the hummus elsewhere.
    QVERIFY(state->putLine(AccRecipeLineDraft::subRecipe(4, QStringLiteral("Cola"), 1), std::nullopt));
    (*recipes.find(4))["lines"].push_back({{"child_recipe_id", 3}, {"qty", 1}});
    m_bench->standin().clearRequests();
    QVERIFY(!accRunTask(m_form->trigger(QStringLiteral("save"))));
    QCOMPARE(accWriteRequests(m_bench->standin()).size(), 1);
    QCOMPARE(m_host->lastTold(),
             QStringLiteral("لا يمكن أن تحتوي الوصفة على نفسها: الوصفة الفرعية تستخدم هذه الوصفة"));
    QCOMPARE(recipes.find(1)->at("lines").size(), hummus.at("lines").size());

    // Opened again, the loop is known: nothing left to add, and Save refuses it.
    m_host->clear();
    State *reopened = openState(1);
    QVERIFY(reopened);
    QVERIFY(accRunTask(reopened->subRecipeCandidates()).isEmpty());
    accRunTask(reopened->openAddSubRecipe());
    QCOMPARE(m_host->told(), QStringList{QStringLiteral("No other recipes to add")});
    QCOMPARE(m_host->opened(), 0);
    (*recipes.find(1))["lines"].push_back({{"child_recipe_id", 3}, {"qty", 1}});
    m_host->clear();
    State *looped = openState(1);
    QVERIFY(looped);
    m_bench->standin().clearRequests();
    QVERIFY(!accRunTask(m_form->trigger(QStringLiteral("save"))));
    const auto plate = std::find_if(looped->lines().cbegin(), looped->lines().cend(),
                                    [](const AccRecipeLineDraft &line) { return line.childRecipeId() == 3; });
    QVERIFY(plate != looped->lines().cend());
    QCOMPARE(m_host->told(),
             QStringList{QStringLiteral("«") + plate->name()
                         + QStringLiteral("» uses this recipe, so it cannot be one of its components")});
    QVERIFY(accWriteRequests(m_bench->standin()).isEmpty());
}

// A stored recipe: its lines' own costs count until the warehouse's
// valuations come (an item without one then costs 0); a sub-recipe line
// costs its line cost over its portions, or the loaded recipe's cost per
// portion (0 outside the loaded recipes). Clearing the warehouse leaves the
// lines their own costs. The flag and a unit outside the menus load as sent.
void TestAccRecipeFormPage::loadedRecipe()
{
    AccStandin &standin = m_bench->standin();
    const AccJson recipe = {
        {"id", 9},
        {"recipe_kind", "menu"},
        {"menu_item", {{"id", 3}, {"name", "Cola"}, {"price", 1500}}},
        {"warehouse_id", 2},
        {"yield_qty", 2},
        {"yield_unit", "plate"},
        {"portion_qty", 1},
        {"portion_unit", "portion"},
        {"is_active", 0},
        {"lines",
         {{{"acc_item_id", 5}, {"sku", "FLR-01"}, {"name", "Flour"}, {"qty", 2}, {"unit_cost", 500}},
          {{"child_recipe_id", 1}, {"is_sub_recipe", true}, {"qty", 3}, {"line_cost", 1200}},
          {{"child_recipe_id", 77}, {"name", "Old sauce"}, {"qty", 5}}}}};
    standin.scriptJson("GET", kRecipes + "/9", {{"recipe", recipe}});
    standin.script("GET", kStats + "?item_id=5&warehouse_id=2",
                   AccStandinReply::json(200, statsAnswer(nullptr)).heldBack());
    State::Options options;
    options.recipeId = 9;
    options.host = m_host.get();
    m_form = std::make_unique<AccRecipeFormPage>(*m_repositories, std::move(options));
    State *state = m_form->state();
    QVERIFY(accWaitUntil([this, state] { return !state->loading() && requestsTo("GET", kStats).size() == 1; }));

    QCOMPARE(state->lines().size(), 3);
    QCOMPARE(state->lines().at(1).unitCost(), std::optional<double>(400));
    QCOMPARE(state->lines().at(2).name(), QStringLiteral("Old sauce"));
    // A change of language renames the lines whose item or recipe is known,
    // keeping their figures; an unknown recipe keeps the name it came with.
    const auto known = [state](qint64 id) {
        for (const AccJsonObject &item : state->accItems())
            if (asInt(item, "id") == id)
                return item;
        return AccJsonObject();
    };
    AccLocaleController::instance()->setLocale(AccLocale::ar);
    QCOMPARE(state->lines().at(0).name(), QStringLiteral("طحين"));
    QCOMPARE(state->lines().at(0).qty(), 2.0);
    QCOMPARE(state->lines().at(2).name(), QStringLiteral("Old sauce"));
    AccLocaleController::instance()->setLocale(AccLocale::en);
    QCOMPARE(state->lines().at(0).name(), AccLocalizedName::resolve(known(5), AccLocale::en));
    QVERIFY(state->lines().at(0).name() != QStringLiteral("طحين"));
    QCOMPARE(state->lineCost(state->lines().at(0)), 1000.0);
    QCOMPARE(state->lineCost(state->lines().at(1)), 1200.0);
    QCOMPARE(state->lineCost(state->lines().at(2)), 0.0);
    QVERIFY(!state->isActive());
    QCOMPARE(state->portionUnit(), QStringLiteral("portion"));
    QCOMPARE(state->buildPayload().at("portion_unit"), AccJson("portion"));

    QCOMPARE(standin.releaseHeld(), 1);
    QVERIFY(accWaitUntil([state] { return settled(state); }));
    QCOMPARE(state->lineCost(state->lines().at(0)), 0.0);
    QCOMPARE(state->totalCost(), 1200.0);

    state->setWarehouse(std::nullopt);
    QVERIFY(state->valuationByItemId().isEmpty());
    QCOMPARE(state->lineCost(state->lines().at(0)), 1000.0);
    QCOMPARE(state->lineCost(state->lines().at(1)), 1200.0);
}

// A change of warehouse asks the figures of each ingredient item once, and
// the stock once; when the first warehouse's answers come last, the second
// warehouse's figures still stand.
void TestAccRecipeFormPage::warehouseChange()
{
    AccStandin &standin = m_bench->standin();
    State *state = openState();
    QVERIFY(state);
    QVERIFY(state->putLine(item(1, 2), std::nullopt));
    QVERIFY(state->putLine(item(3, 1), std::nullopt));
    QVERIFY(state->putLine(AccRecipeLineDraft::subRecipe(1, QStringLiteral("Hummus"), 1), std::nullopt));
    standin.script("GET", kStats + "?item_id=1&warehouse_id=1", AccStandinReply::json(200, statsAnswer(111)).heldBack());
    standin.script("GET", kStats + "?item_id=3&warehouse_id=1", AccStandinReply::json(200, statsAnswer(333)).heldBack());
    standin.scriptJson("GET", kStats + "?item_id=1&warehouse_id=2", statsAnswer(1000));
    standin.scriptJson("GET", kStats + "?item_id=3&warehouse_id=2", statsAnswer("2,000"));
    standin.clearRequests();

    state->setWarehouse(warehouse(state, 1));
    // The figures and the stock go out together, in no set order.
    QVERIFY(accWaitUntil([&] {
        return requestsTo("GET", kStats).size() == 2
               && !requestsTo("GET", "/api/v1/accounting/inventory?warehouse_id=1").isEmpty();
    }));
    QCOMPARE(requestsTo("GET", "/api/v1/accounting/inventory?warehouse_id=1").size(), 1);
    state->setWarehouse(warehouse(state, 2));
    QVERIFY(accWaitUntil([state] { return settled(state); }));
    QCOMPARE(standin.releaseHeld(), 2);
    QVERIFY(m_bench->settle(10000));
    QCOMPARE(requestsTo("GET", kStats).size(), 4);
    QCOMPARE(requestsTo("GET", "/api/v1/accounting/inventory?warehouse_id=2").size(), 1);
    QCOMPARE(state->valuationByItemId().value(1), 1000.0);
    // A text the service sends is read as a number: "2,000" is none, so 0.
    QCOMPARE(state->valuationByItemId().value(3), 0.0);
    QCOMPARE(state->availableQtyByItemId().value(1), 12.5);
}

void TestAccRecipeFormPage::checks_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("linked");
    QTest::addColumn<QString>("portion");
    QTest::addColumn<QString>("yield");
    QTest::addColumn<bool>("lines");
    QTest::addColumn<QString>("problem");

    QTest::newRow("all wrong: the link first") << "menu" << false << "0" << "0" << false << "Select menu item";
    QTest::newRow("prep without stock item") << "prep" << false << "1" << "1" << true << "Select stock item for prep";
    QTest::newRow("portion 0") << "menu" << true << "0" << "0" << false << "Enter portion size";
    QTest::newRow("portion unreadable") << "menu" << true << "1,5" << "1" << true << "Invalid quantity";
    QTest::newRow("yield empty") << "menu" << true << "1" << " " << true << "Yield must be greater than zero";
    QTest::newRow("no lines") << "menu" << true << "1" << "1" << false << "Add stock items to the recipe";
    QTest::newRow("ready") << "prep" << true << "0.2" << "8" << true << "";
}

// The checks in order; the first problem is told and nothing is sent. The
// warehouse is not needed.
void TestAccRecipeFormPage::checks()
{
    QFETCH(QString, kind);
    QFETCH(bool, linked);
    QFETCH(QString, portion);
    QFETCH(QString, yield);
    QFETCH(bool, lines);
    QFETCH(QString, problem);
    State *state = openState();
    QVERIFY(state);
    state->setKind(kind);
    if (linked && kind == u"menu")
        state->setMenuItem(state->menuItems().at(0));
    if (linked && kind == u"prep")
        state->setAccItem(state->accItems().last());
    state->setText(Text::portionQty, portion);
    state->setText(Text::yieldQty, yield);
    if (lines)
        state->putLine(item(1, 1), std::nullopt);
    QCOMPARE(state->validationProblem().value_or(QString()), problem);
    if (problem.isEmpty())
        return;
    m_bench->standin().clearRequests();
    accRunTask(m_form->trigger(QStringLiteral("save")));
    QCOMPARE(m_host->told(), QStringList{problem});
    QVERIFY(accWriteRequests(m_bench->standin()).isEmpty());
}

// Add line wants a warehouse; an item or a recipe already on a line is
// refused; editing the only recipe leaves none to add.
void TestAccRecipeFormPage::lineChecks()
{
    State *state = openState();
    QVERIFY(state);
    state->openAddLine();
    QCOMPARE(m_host->told(), QStringList{QStringLiteral("Select warehouse for costing")});
    QCOMPARE(m_host->opened(), 0);
    m_host->clear();
    QVERIFY(state->putLine(item(1, 1), std::nullopt));
    QVERIFY(!state->putLine(item(1, 4), std::nullopt));
    QVERIFY(state->putLine(AccRecipeLineDraft::subRecipe(2, QStringLiteral("Chicken"), 1), std::nullopt));
    QVERIFY(!state->putLine(AccRecipeLineDraft::subRecipe(2, QStringLiteral("Chicken"), 2), std::nullopt));
    QCOMPARE(m_host->told(), (QStringList{QStringLiteral("Item already added"),
                                          QStringLiteral("This recipe is already added")}));
    // An edit may name another line's item.
    QVERIFY(state->putLine(item(1, 9), 1));
    QCOMPARE(state->lines().size(), 2);

    m_bench->standin().scriptJson(
        "GET", kRecipes + "?page=1&per_page=100&include_cost=1",
        {{"recipes", {{{"id", 9}, {"recipe_kind", "menu"}}}}, {"meta", {{"total", 1}}}});
    m_bench->standin().scriptJson("GET", kRecipes + "/9",
                                  {{"recipe", {{"id", 9}, {"recipe_kind", "menu"}, {"lines", AccJson::array()}}}});
    State *only = openState(9);
    QVERIFY(only);
    m_host->clear();
    only->openAddSubRecipe();
    QCOMPARE(m_host->told(), QStringList{QStringLiteral("No other recipes to add")});
    QCOMPARE(m_host->opened(), 0);
}

// The first save creates the recipe with exactly the body below, later
// saves change it; each tells onSaved and the form stays open.
void TestAccRecipeFormPage::saveBodies()
{
    State *state = openState();
    QVERIFY(state);
    state->setMenuItem(state->menuItems().at(3)); // the one menu item without a recipe
    state->setText(Text::portionQty, QStringLiteral("0.25"));
    state->setText(Text::yieldQty, QStringLiteral("1.5"));
    state->setWarehouse(warehouse(state, 2));
    QVERIFY(state->putLine(item(8, 0.5), std::nullopt));
    QVERIFY(state->putLine(AccRecipeLineDraft::subRecipe(4, QStringLiteral("Cola"), 2.5), std::nullopt));
    QVERIFY(accWaitUntil([state] { return settled(state); }));
    m_bench->standin().clearRequests();

    const bool saved = accRunTask(m_form->trigger(QStringLiteral("save")));
    QVERIFY(saved);
    QList<AccRecordedRequest> writes = accWriteRequests(m_bench->standin());
    QCOMPARE(writes.size(), 1);
    QCOMPARE(writes.at(0).verb, QByteArray("POST"));
    QCOMPARE(writes.at(0).target, kRecipes);
    const AccJson expected = AccJson::parse(
        R"({"recipe_kind":"menu","menu_item_id":4,"portion_qty":0.25,"portion_unit":"kg","warehouse_id":2,)"
        R"("yield_qty":1.5,"yield_unit":"kg","notes":null,"is_active":true,)"
        R"("lines":[{"acc_item_id":8,"qty":0.5},{"child_recipe_id":4,"qty":2.5}]})");
    QCOMPARE(QString::fromStdString(AccJson::parse(writes.at(0).body.toStdString()).dump()),
             QString::fromStdString(expected.dump()));
    QVERIFY(state->recipeId());
    QCOMPARE(m_calls, QStringList{QStringLiteral("saved")});
    QCOMPARE(m_host->lastTold(), QStringLiteral("Saved"));

    m_bench->standin().clearRequests();
    state->setActive(false);
    accRunTask(m_form->trigger(QStringLiteral("save")));
    writes = accWriteRequests(m_bench->standin());
    QCOMPARE(writes.size(), 1);
    QCOMPARE(writes.at(0).verb, QByteArray("PATCH"));
    QCOMPARE(writes.at(0).target, kRecipes + "/" + QByteArray::number(*state->recipeId()));
    QCOMPARE(AccJson::parse(writes.at(0).body.toStdString()).at("is_active"), AccJson(false));
    QCOMPARE(m_calls, (QStringList{QStringLiteral("saved"), QStringLiteral("saved")}));
}

void TestAccRecipeFormPage::saveKeepsTheFocus_data()
{
    QTest::addColumn<int>("outcome"); // 0 stored, 1 refused, 2 service gone
    QTest::newRow("stored") << 0;
    QTest::newRow("refused") << 1;
    QTest::newRow("service stopped") << 2;
}

// After Save, whatever its outcome, the focus stays on the button: a key
// typed next changes no field (the chosen warehouse above all).
void TestAccRecipeFormPage::saveKeepsTheFocus()
{
    QFETCH(int, outcome);
    if (outcome == 1)
        m_bench->standin().script("PATCH", kRecipes + "/2", AccStandinReply::message(422, QStringLiteral("Refused")));
    if (outcome == 2)
        m_bench->standin().script("PATCH", kRecipes + "/2", AccStandinReply::droppedConnection());
    AccRecipeFormPage *page = openPage(2, {1366, 768});
    QVERIFY(page);
    page->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(page));
    QLineEdit *warehouse = page->warehouseField()->lineEdit();
    const QString chosen = warehouse->text();
    QVERIFY(!chosen.isEmpty());
    AccBusyButton *save = page->actionButton(QStringLiteral("save"));
    save->setFocus(Qt::MouseFocusReason);
    m_bench->standin().clearRequests();
    QTest::mouseClick(save, Qt::LeftButton);
    QVERIFY(accWaitUntil([this] { return !requestsTo("PATCH", kRecipes).isEmpty(); }));
    QVERIFY(accWaitUntil([page, save] { return !page->busy() && save->isEnabled(); }));
    QCOMPARE(QApplication::focusWidget(), save);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_X);
    QCOMPARE(warehouse->text(), chosen);
    QCOMPARE(page->state()->warehouse().has_value(), true);
}

// A create answer without the recipe's id is a failure: its text is told,
// nothing else is saved and the next save creates again; a refusal of the
// service keeps everything entered.
void TestAccRecipeFormPage::createAnswerWithoutId()
{
    State *state = openState();
    QVERIFY(state);
    state->setMenuItem(state->menuItems().at(0));
    QVERIFY(state->putLine(item(1, 1), std::nullopt));
    m_bench->standin().scriptJson("POST", kRecipes, {{"recipe", {{"recipe_kind", "menu"}}}}, 201);
    accRunTask(m_form->trigger(QStringLiteral("save")));
    QVERIFY(!state->recipeId());
    QVERIFY(m_calls.isEmpty());
    QVERIFY(!m_host->lastTold().isEmpty());
    QVERIFY(m_host->lastTold() != QStringLiteral("Saved"));

    m_bench->standin().script("POST", kRecipes, AccStandinReply::message(422, QStringLiteral("Menu item has a recipe")));
    accRunTask(m_form->trigger(QStringLiteral("save")));
    QCOMPARE(m_host->lastTold(), QStringLiteral("Menu item has a recipe"));
    QCOMPARE(state->lines().size(), 1);
    QVERIFY(state->menuItem());
}

// A menu item takes one recipe: the picker marks those that have one (not
// the recipe being edited), and a second recipe for Cola, which has one, is
// refused by the service with its text; nothing is stored and everything
// entered stays.
void TestAccRecipeFormPage::secondRecipeIsRefused()
{
    State *state = openState();
    QVERIFY(state);
    QVERIFY(state->menuItemsWithRecipe().contains(QSet<qint64>{1, 2, 3}));
    const std::size_t stored = m_bench->standin().collection("recipes").rows().size();
    state->setMenuItem(state->menuItems().at(2));
    QCOMPARE(asString(*state->menuItem(), "name"), std::optional<QString>(QStringLiteral("Cola")));
    QVERIFY(state->putLine(item(7, 1), std::nullopt));
    QVERIFY(accWaitUntil([state] { return settled(state); }));
    QVERIFY(!accRunTask(m_form->trigger(QStringLiteral("save"))));
    QCOMPARE(m_host->lastTold(), QStringLiteral("لصنف المنيو هذا وصفة مسبقاً، عدّل وصفته بدلاً من إضافة أخرى"));
    QCOMPARE(m_bench->standin().collection("recipes").rows().size(), stored);
    QVERIFY(!state->recipeId());
    QVERIFY(state->menuItem());
    QCOMPARE(state->lines().size(), 1);
    QVERIFY(m_calls.isEmpty());

    // Editing Cola's own recipe: its menu item is not counted against it.
    State *cola = openState(4);
    QVERIFY(cola);
    QVERIFY(!cola->menuItemsWithRecipe().contains(3));
    QVERIFY(cola->menuItemsWithRecipe().contains(QSet<qint64>{1, 2}));
}

// A stored recipe that cannot be read shows the failure with a retry, never
// a new recipe: a save sends nothing. The retry reads it again.
void TestAccRecipeFormPage::failedLoadIsNoNewRecipe()
{
    m_bench->standin().script("GET", kRecipes + "/9", AccStandinReply::message(500, QStringLiteral("Server error")));
    AccRecipeFormPage *page = openPage(9, {1100, 700});
    QVERIFY(page);
    State *state = page->state();
    QCOMPARE(state->errorText().value_or(QString()), QStringLiteral("[500] Server error"));
    QCOMPARE(page->body()->currentWidget(), page->errorState());
    QVERIFY(!page->actionButton(QStringLiteral("save"))->isVisible());
    accRunTask(page->trigger(QStringLiteral("save")));
    QVERIFY(accWriteRequests(m_bench->standin()).isEmpty());

    m_bench->standin().clearScripts();
    m_bench->standin().scriptJson("GET", kRecipes + "/9",
                                  {{"recipe", {{"id", 9}, {"menu_item_id", 1}, {"lines", AccJson::array()}}}});
    state->loadSetup();
    QVERIFY(accWaitUntil([state] { return settled(state); }));
    QVERIFY(!state->errorText());
    QCOMPARE(state->recipeId(), std::optional<qint64>(9));
    QCOMPARE(page->titleLabel()->text(), QStringLiteral("Edit recipe"));
}

// Delete asks in the error red, deletes the stored recipe, tells it and
// closes; a refusal is told and the form stays.
void TestAccRecipeFormPage::deleteAsksThenCloses()
{
    State *state = openState(4);
    QVERIFY(state);
    m_bench->standin().script("DELETE", kRecipes + "/4", AccStandinReply::message(422, QStringLiteral("In use")));
    accRunTask(m_form->trigger(QStringLiteral("delete")));
    QVERIFY(accWaitUntil([this] { return !m_form->busy() && !m_host->told().isEmpty(); }));
    QCOMPARE(m_host->asked().size(), 1);
    QVERIFY(m_host->asked().at(0).destructive);
    QCOMPARE(m_host->asked().at(0).title, QStringLiteral("Delete recipe?"));
    QCOMPARE(m_host->asked().at(0).text.section(QLatin1Char('\n'), 1),
             QStringLiteral("كولا — Menu item · ") + accLtrIsolated(QStringLiteral("1 piece")));
    QCOMPARE(m_host->told(), QStringList{QStringLiteral("In use")});
    QVERIFY(m_calls.isEmpty());

    m_bench->standin().clearScripts();
    m_bench->standin().clearRequests();
    m_host->clear();
    accRunTask(m_form->trigger(QStringLiteral("delete")));
    QVERIFY(accWaitUntil([this] { return m_calls.contains(QStringLiteral("close")); }));
    QCOMPARE(requestsTo("DELETE", kRecipes + "/4").size(), 1);
    QCOMPARE(m_host->told(), QStringList{QStringLiteral("Recipe deleted")});
}

// Back and Escape leave a recipe as it was opened or last stored at once;
// with something changed they ask first, Keep editing keeping it all.
void TestAccRecipeFormPage::leavingAsksOnlyAboutChanges()
{
    State *state = openState();
    QVERIFY(state);
    accRunTask(m_form->leave());
    QCOMPARE(m_calls, QStringList{QStringLiteral("close")});
    QVERIFY(m_host->asked().isEmpty());

    m_calls.clear();
    state->setMenuItem(state->menuItems().at(2));
    state->setWarehouse(warehouse(state, 2));
    QVERIFY(state->putLine(item(8, 0.5), std::nullopt));
    QVERIFY(accWaitUntil([state] { return settled(state); }));
    m_host->answer(0);
    accRunTask(m_form->leave());
    QTest::keyClick(m_form.get(), Qt::Key_Escape);
    QVERIFY(accWaitUntil([this] { return m_host->asked().size() == 2; }));
    for (const AccQuestion &question : m_host->asked()) {
        QCOMPARE(question.title, QStringLiteral("Discard your changes?"));
        QCOMPARE(question.choices, (QStringList{QStringLiteral("Keep editing"), QStringLiteral("Discard")}));
    }
    QVERIFY(m_calls.isEmpty());
    QCOMPARE(state->lines().size(), 1);

    // Stored: nothing left to lose.
    QVERIFY(accRunTask(m_form->trigger(QStringLiteral("save"))));
    m_calls.clear();
    m_host->clear();
    accRunTask(m_form->leave());
    QCOMPARE(m_calls, QStringList{QStringLiteral("close")});
    QVERIFY(m_host->asked().isEmpty());

    // A stored recipe opened and changed back as it was asks nothing either.
    State *stored = openState(2);
    QVERIFY(stored);
    m_calls.clear();
    QVERIFY(!stored->hasChanges());
    const QString notes = stored->text(Text::notes);
    stored->setText(Text::notes, notes + QStringLiteral("x"));
    QVERIFY(stored->hasChanges());
    stored->setText(Text::notes, notes);
    QVERIFY(!stored->hasChanges());
}

void TestAccRecipeFormPage::pictures_data()
{
    QTest::addColumn<int>("locale");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("kind");
    for (const AccLocale language : {AccLocale(AccLocale::ar), AccLocale(AccLocale::en)}) {
        for (const bool wide : {true, false}) {
            for (const QString &kind : {QStringLiteral("new"), QStringLiteral("stored"), QStringLiteral("relabelled"),
                                        QStringLiteral("unitsMismatch"), QStringLiteral("cycle"),
                                        QStringLiteral("discard")}) {
                const QString tag = QStringLiteral("%1_%2_%3")
                                        .arg(language.code(), wide ? QStringLiteral("wide") : QStringLiteral("narrow"),
                                             kind);
                QTest::newRow(qPrintable(tag)) << int(language) << (wide ? QSize(1366, 768) : QSize(1024, 700))
                                               << kind;
            }
        }
    }
    for (const AccLocale language : {AccLocale(AccLocale::ku), AccLocale(AccLocale::fa), AccLocale(AccLocale::tr)})
        QTest::newRow(qPrintable(language.code() + QStringLiteral("_wide_cycle"))) << int(language)
                                                                                 << QSize(1366, 768)
                                                                                 << QStringLiteral("cycle");
}

// The form as the user sees it, saved as pictures to be looked at: a new
// recipe being entered, a stored one with a sub-recipe, a stored one after
// the language changed to the other one while it was open, a new one whose
// portion cannot be measured out of its batch (a unit cost of "—"), and a
// stored one whose Save is refused for a sub-recipe that uses it.
void TestAccRecipeFormPage::pictures()
{
    ACC_PICTURES_ONLY();
    QFETCH(int, locale);
    QFETCH(QSize, size);
    QFETCH(QString, kind);
    const AccLocale language(static_cast<AccLocale::Value>(locale));
    AccLocaleController::instance()->setLocale(kind == u"relabelled"
                                                   ? AccLocale(language == AccLocale::ar ? AccLocale::en : AccLocale::ar)
                                                   : language);
    const bool fresh = kind == u"new" || kind == u"unitsMismatch" || kind == u"discard";
    // The hummus is made to use the hummus plate, a recipe that uses it.
    AccStandinCollection &recipes = m_bench->standin().collection("recipes");
    const AccJson hummus = *recipes.find(1);
    const auto restore = qScopeGuard([&recipes, hummus] { *recipes.find(1) = hummus; });
    if (kind == u"cycle")
        (*recipes.find(1))["lines"].push_back({{"child_recipe_id", 3}, {"qty", 1}});
    AccRecipeFormPage *page =
        openPage(fresh ? std::nullopt : std::optional<qint64>(kind == u"cycle" ? 1 : 2), size);
    QVERIFY(page);
    if (fresh) {
        State *state = page->state();
        state->setMenuItem(state->menuItems().at(3));
        state->setWarehouse(warehouse(state, 2));
        state->putLine(item(4, 0.35), std::nullopt);
        state->putLine(AccRecipeLineDraft::subRecipe(1, QStringLiteral("Hummus batch"), 2), std::nullopt);
        QVERIFY(accWaitUntil([state] { return settled(state); }));
    }
    if (kind == u"unitsMismatch") {
        State *state = page->state();
        state->setText(Text::yieldQty, QStringLiteral("3"));
        state->setYieldUnit(QStringLiteral("L"));
        state->setText(Text::portionQty, QStringLiteral("250"));
        state->setPortionUnit(QStringLiteral("g"));
        QVERIFY(page->costLabel()->text().endsWith(accDash));
    }
    AccLocaleController::instance()->setLocale(language);
    if (kind == u"cycle") {
        QVERIFY(!accRunTask(page->trigger(QStringLiteral("save"))));
        QVERIFY(accWaitUntil([page] { return AccSnackBar::current(page) && AccSnackBar::current(page)->isVisible(); }));
        QVERIFY(AccSnackBar::current(page)->text().startsWith(QStringLiteral("«")));
    }
    QCoreApplication::processEvents();
    const QString name = QStringLiteral("/recipe_form_%1.png").arg(QString::fromLatin1(QTest::currentDataTag()));
    if (kind == u"discard") {
        // Back on the typed recipe: the question over the dimmed form.
        QTest::mouseClick(page->backButton(), Qt::LeftButton);
        AccQuestionDialog *question = nullptr;
        QVERIFY(accWaitUntil([&] { return (question = page->findChild<AccQuestionDialog *>()) && question->isVisible(); }));
        QVERIFY(QTest::qWaitForWindowExposed(question));
        QCoreApplication::processEvents();
        QVERIFY(question->grab().save(accTestOutputFolder() + name));
        question->reject();
        QVERIFY(accWaitUntil([&] { return !page->findChild<AccQuestionDialog *>() || !question->isVisible(); }));
        return;
    }
    QVERIFY(page->grab().save(accTestOutputFolder() + name));
}

void TestAccRecipeFormPage::menuPickerPictures_data()
{
    QTest::addColumn<int>("locale");
    QTest::addColumn<QSize>("size");
    for (const AccLocale language : {AccLocale(AccLocale::ar), AccLocale(AccLocale::en)}) {
        for (const bool wide : {true, false}) {
            const QString tag = QStringLiteral("%1_%2").arg(language.code(), wide ? QStringLiteral("wide")
                                                                                   : QStringLiteral("narrow"));
            QTest::newRow(qPrintable(tag)) << int(language) << (wide ? QSize(1366, 768) : QSize(1024, 700));
        }
    }
}

// The menu item picker of a new recipe, marking the menu items that have a
// recipe already, saved as pictures to be looked at.
void TestAccRecipeFormPage::menuPickerPictures()
{
    ACC_PICTURES_ONLY();
    QFETCH(int, locale);
    QFETCH(QSize, size);
    AccLocaleController::instance()->setLocale(AccLocale(static_cast<AccLocale::Value>(locale)));
    AccRecipeFormPage *page = openPage(std::nullopt, size);
    QVERIFY(page);
    page->menuItemField()->openTable();
    AccDialogShell *shell = nullptr;
    QVERIFY(accWaitUntil([&] {
        for (AccDialogShell *shown : page->findChildren<AccDialogShell *>())
            shell = shown->isVisible() ? shown : shell;
        return shell != nullptr;
    }));
    QVERIFY(QTest::qWaitForWindowExposed(shell));
    QCoreApplication::processEvents();
    // The dialog draws the page under its dimming: its picture is the whole page.
    const QString name = QStringLiteral("/recipe_form_%1_menuPicker.png").arg(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(shell->grab().save(accTestOutputFolder() + name));
    shell->reject();
    QVERIFY(accWaitUntil([page] { return !page->menuItemField()->isPicking(); }));
}

QTEST_MAIN(TestAccRecipeFormPage)
#include "tst_acc_recipe_form_page.moc"
