#include "screens/modules/recipes/acc_recipes_page.h"

#include "core/acc_json_coercion.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "screens/acc_shell_screen.h"
#include "screens/modules/recipes/acc_recipe_form_page.h"
#include "support/acc_page_bench.h"
#include "support/acc_page_test.h"
#include "support/acc_pixels.h"
#include "support/acc_scripted_file_dialogs.h"
#include "support/acc_scripted_questions.h"
#include "support/acc_table_clicks.h"
#include "support/acc_test_runner.h"
#include "support/acc_typing.h"
#include "theme/acc_theme.h"
#include "utils/acc_clock.h"
#include "utils/acc_recipe_unit_prefs.h"
#include "utils/acc_number_format.h"
#include "widgets/acc_busy_button.h"
#include "widgets/acc_confirm.h"
#include "widgets/acc_data_table.h"
#include "widgets/acc_list_page.h"
#include "widgets/acc_page_layout.h"
#include "widgets/acc_page_toolbar.h"
#include "widgets/acc_pagination_bar.h"
#include "widgets/acc_program_look.h"

#include <QAction>
#include <QActionGroup>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// The recipes page against the demo service: the search it sends, paging
// with its range line and failed page changes and searches, the cells, the
// selection across reloads, deleting, the export, the default yield unit
// handed to the form, the form in place, and pictures.
class TstAccRecipesPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void search_data();
    void search();
    void pagingAndFailedLoads();
    void cells();
    void selectionFollowsTheRecipe();
    void deleteSelected();
    void exporting();
    void defaultYieldUnit_data();
    void defaultYieldUnit();
    void yieldUnitMenuKeepsOneGroup();
    void formInPlace();
    void pictures_data();
    void pictures();
    void formInTheShell_data();
    void formInTheShell();

private:
    AccRecipesPage *makePage(std::optional<QString> businessType = std::nullopt);
    QStringList recipeLoads() const;
    QStringList columnTexts(int column) const;
    void addRecipes(int count);

    std::unique_ptr<AccPageBench> m_bench;
    AccRecipesPage *m_page = nullptr;
    QList<bool> m_told; // onFormOpenChanged
    std::unique_ptr<AccScriptedQuestions> m_questions;
};

namespace {

const QByteArray kList = "/api/v1/accounting/recipes";

QString plain(QString text)
{
    return text.remove(QChar(0x2066)).remove(QChar(0x2067)).remove(QChar(0x2068)).remove(QChar(0x2069));
}

AccJson listAnswer(const AccJson &rows, int total, int page = 1, int lastPage = 1)
{
    return {{"recipes", rows}, {"meta", {{"total", total}, {"page", page}, {"per_page", 50}, {"last_page", lastPage}}}};
}

} // namespace

void TstAccRecipesPage::initTestCase()
{
    accApplyProgramLook(qApp);
}

void TstAccRecipesPage::init()
{
    AccLocaleController::instance()->setLocale(AccLocale::en);
    AccRecipeUnitPrefs::saveStoredChoice(QStringLiteral("auto"));
    m_bench = std::make_unique<AccPageBench>();
    m_told.clear();
    m_questions = std::make_unique<AccScriptedQuestions>();
}

void TstAccRecipesPage::cleanup()
{
    if (m_bench) {
        m_bench->standin().releaseHeld();
        QVERIFY(m_bench->settle());
    }
    m_bench.reset();
    m_page = nullptr;
    m_questions.reset();
    AccClock::set({});
}

AccRecipesPage *TstAccRecipesPage::makePage(std::optional<QString> businessType)
{
    const AccRepositories repositories = AccRepositories::load(m_bench->api());
    m_page = m_bench->host(new AccRecipesPage(repositories, std::move(businessType),
                                              AccFormOpenCallback([this](bool open, const QString &) {
                                                  m_told.append(open);
                                              })));
    if (!m_bench->settle())
        qWarning("the first load did not end");
    m_bench->standin().clearRequests();
    return m_page;
}

QStringList TstAccRecipesPage::recipeLoads() const
{
    QStringList loads;
    for (const AccRecordedRequest &request : m_bench->standin().requests()) {
        if (request.verb == "GET" && request.path == kList)
            loads << QString::fromLatin1(request.target);
    }
    return loads;
}

QStringList TstAccRecipesPage::columnTexts(int column) const
{
    QStringList texts;
    AccDataTable *table = m_page->list()->table();
    for (int row = 0; row < table->rowCount(); ++row)
        texts << plain(table->cellAt(row, column).text);
    return texts;
}

// `count` more menu recipes of the salad, so that the list has pages.
void TstAccRecipesPage::addRecipes(int count)
{
    AccStandinCollection &recipes = m_bench->standin().collection("recipes");
    for (int i = 0; i < count; ++i) {
        recipes.insert({{"recipe_kind", "menu"}, {"menu_item_id", 4}, {"yield_qty", 1}, {"yield_unit", "plate"},
                        {"portion_qty", 1}, {"portion_unit", "plate"}, {"is_active", true},
                        {"lines", {{{"acc_item_id", 4}, {"qty", 0.25}}}}});
    }
}

void TstAccRecipesPage::search_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("sent");

    QTest::newRow("three letters") << QString() << QStringLiteral("abc")
                                   << QStringLiteral("/api/v1/accounting/recipes?q=abc&page=1&per_page=50&include_cost=1");
    QTest::newRow("blanks send no q") << QStringLiteral("hum") << QStringLiteral("   ")
                                      << QStringLiteral("/api/v1/accounting/recipes?page=1&per_page=50&include_cost=1");
}

// Typed quickly, a search sends one request, 350 ms after the last key.
void TstAccRecipesPage::search()
{
    QFETCH(QString, before);
    QFETCH(QString, typed);
    QFETCH(QString, sent);
    makePage();
    QLineEdit *field = m_page->list()->frame()->searchField();
    field->setFocus();
    if (!before.isEmpty()) {
        accTypeText(field, before);
        QVERIFY(accWaitUntil([this] { return !recipeLoads().isEmpty() && !m_page->list()->isLoading(); }));
        m_bench->standin().clearRequests();
    }
    field->selectAll();
    accTypeText(field, typed);
    if (before.isEmpty()) {
        // Nothing before the delay has passed: the search waits on its timer,
        // nothing is sent yet (and only one load comes, below).
        QCOMPARE(m_page->list()->searchDelay(), 350);
        QVERIFY(m_page->list()->isSearchDue());
        QCOMPARE(m_bench->service().client().requestsInFlight(), 0);
        QVERIFY(recipeLoads().isEmpty());
    }
    QVERIFY(accWaitUntil([this] { return !recipeLoads().isEmpty() && !m_page->list()->isLoading(); }));
    QCOMPARE(recipeLoads(), QStringList{sent});
}

// Page 2 of 120: the range 51–100 of 120 over rows numbered 51 to 100. A
// failed move to another page keeps the rows, their page and range and tells
// the failure; a failed search clears the rows and offers a retry, keeping
// the search.
void TstAccRecipesPage::pagingAndFailedLoads()
{
    addRecipes(116);
    makePage();
    AccListPage *list = m_page->list();
    QCOMPARE(plain(m_page->rangeLine()->text()), QStringLiteral("1–50 of 120"));
    list->goToPage(2);
    QVERIFY(accWaitUntil([list] { return !list->isLoading() && list->pagination()->page() == 2; }));
    QCOMPARE(plain(m_page->rangeLine()->text()), QStringLiteral("51–100 of 120"));
    QCOMPARE(columnTexts(0).first(), QStringLiteral("51"));
    QCOMPARE(columnTexts(0).last(), QStringLiteral("100"));

    list->goToPage(1);
    QVERIFY(accWaitUntil([list] { return !list->isLoading() && list->pagination()->page() == 1; }));
    m_bench->standin().script("GET", kList + "?page=2&per_page=50&include_cost=1",
                              AccStandinReply::message(500, QStringLiteral("Server down")));
    list->goToPage(2);
    QVERIFY(accWaitUntil([list] { return !list->isLoading(); }));
    QCOMPARE(accSnackText(*m_bench), QStringLiteral("[500] Server down"));
    QCOMPARE(list->pagination()->page(), 1);
    QCOMPARE(plain(m_page->rangeLine()->text()), QStringLiteral("1–50 of 120"));
    QCOMPARE(columnTexts(0).first(), QStringLiteral("1"));

    m_bench->standin().script("GET", kList + "?q=salad&page=1&per_page=50&include_cost=1",
                              AccStandinReply::message(500, QStringLiteral("Search failed")));
    list->frame()->searchField()->setText(QStringLiteral("salad"));
    QVERIFY(accWaitUntil([list] { return list->frame()->shown() == AccPageLayout::Shown::error; }));
    QCOMPARE(list->table()->rowCount(), 0);
    QVERIFY(!m_page->rangeLine()->isVisible());
    QCOMPARE(list->frame()->searchField()->text(), QStringLiteral("salad"));
}

// An absent flag reads inactive; costs of 0 or none and a recipe without a
// menu item show "—"; prices and costs as whole dinars.
void TstAccRecipesPage::cells()
{
    m_bench->standin().scriptJson(
        "GET", kList + "?page=1&per_page=50&include_cost=1",
        listAnswer({{{"id", 7}, {"recipe_kind", "prep"}, {"title", " Hummus "}, {"yield_qty", 8}, {"yield_unit", "kg"},
                     {"portion_qty", 0.2}, {"portion_unit", "kg"}, {"line_count", 2}, {"unit_cost", 0},
                     {"total_cost", 840.4}},
                    {{"id", 8}, {"recipe_kind", "menu"}, {"menu_item", {{"name", "Cola"}, {"price", "1500"}}},
                     {"is_active", 1}, {"unit_cost", 480}}},
                   2));
    makePage();
    QCOMPARE(columnTexts(1), (QStringList{"Prep", "Menu item"}));
    QCOMPARE(columnTexts(2), (QStringList{"Hummus", "Cola"}));
    QCOMPARE(columnTexts(3), (QStringList{"8 kg", "1"}));
    QCOMPARE(columnTexts(4), (QStringList{"0.2 kg", "—"}));
    QCOMPARE(columnTexts(5), (QStringList{"2", "—"}));
    QCOMPARE(columnTexts(6), (QStringList{"—", "1,500 IQD"}));
    QCOMPARE(columnTexts(7), (QStringList{"—", "480 IQD"}));
    QCOMPARE(columnTexts(8), (QStringList{"840 IQD", "—"}));
    QCOMPARE(columnTexts(9), (QStringList{"Inactive", "Active"}));
}

// A tap on the selected row lets it go (Open and Delete rest); a reload
// that moves recipe 7 keeps it selected, one that drops it lets it go.
void TstAccRecipesPage::selectionFollowsTheRecipe()
{
    AccStandin &standin = m_bench->standin();
    const QByteArray first = kList + "?page=1&per_page=50&include_cost=1";
    standin.scriptJson("GET", first, listAnswer({{{"id", 7}}, {{"id", 8}}}, 2));
    makePage();
    AccListPage *list = m_page->list();
    QVERIFY(!m_page->openButton()->isEnabled());
    list->setSelectedId(QStringLiteral("7"));
    QVERIFY(m_page->openButton()->isEnabled());
    QVERIFY(m_page->deleteButton()->isEnabled());
    QVERIFY(accClickTableRow(list->table(), 0));
    QVERIFY(list->selectedId().isEmpty());
    QVERIFY(!m_page->openButton()->isEnabled());
    QVERIFY(!m_page->deleteButton()->isEnabled());

    list->setSelectedId(QStringLiteral("7"));
    standin.scriptJson("GET", first, listAnswer({{{"id", 9}}, {{"id", 7}}}, 2));
    accRunTask(list->reloaded());
    QCOMPARE(list->selectedId(), QStringLiteral("7"));
    QCOMPARE(m_page->selectedRow()->id(), std::optional<qint64>(7));
    standin.scriptJson("GET", first, listAnswer({{{"id", 9}}}, 1));
    accRunTask(list->reloaded());
    QVERIFY(list->selectedId().isEmpty());
}

// Delete asks in the error red, deletes the selected recipe, tells it and
// reloads the same page; a refusal is told and the row stays.
void TstAccRecipesPage::deleteSelected()
{
    makePage();
    AccListPage *list = m_page->list();
    list->setSelectedId(QStringLiteral("4"));
    m_bench->standin().script("DELETE", kList + "/4", AccStandinReply::message(422, QStringLiteral("In use")));
    accRunTask(m_page->deleteSelected());
    QCOMPARE(accSnackText(*m_bench), QStringLiteral("In use"));
    QCOMPARE(list->shownIds().size(), 4);

    m_bench->standin().clearScripts();
    m_bench->standin().clearRequests();
    m_questions->clearAsked();
    accRunTask(m_page->deleteSelected());
    QCOMPARE(m_questions->asked().size(), 1);
    QVERIFY(m_questions->asked().at(0).destructive);
    QCOMPARE(m_questions->asked().at(0).title, QStringLiteral("Delete recipe?"));
    // Named by its menu item, kind and yield, so that two Cola recipes are
    // told apart.
    QCOMPARE(m_questions->asked().at(0).text.section(QLatin1Char('\n'), 1),
             QStringLiteral("كولا — Menu item · ") + accLtrIsolated(QStringLiteral("1 piece")));
    QVERIFY(accWaitUntil([list] { return !list->isLoading(); }));
    QCOMPARE(accRequestLines(*m_bench),
             (QStringList{"DELETE /api/v1/accounting/recipes/4",
                          "GET /api/v1/accounting/recipes?page=1&per_page=50&include_cost=1"}));
    QCOMPARE(accSnackText(*m_bench), QStringLiteral("Recipe deleted"));
    QCOMPARE(list->shownIds(), (QStringList{"1", "2", "3"}));
}

// No recipes: the export rests. In Arabic the export asks for the Arabic
// workbook and offers it under the dated name.
void TstAccRecipesPage::exporting()
{
    m_bench->standin().scriptJson("GET", kList + "?page=1&per_page=50&include_cost=1", listAnswer(AccJson::array(), 0));
    makePage();
    QVERIFY(!m_page->exportButton()->isEnabled());
    QCOMPARE(m_page->list()->table()->emptyText(), QStringLiteral("No recipes — create one for a menu item"));
    m_bench.reset();
    m_bench = std::make_unique<AccPageBench>();

    AccLocaleController::instance()->setLocale(AccLocale::ar);
    AccClock::set([] { return QDateTime(QDate(2025, 3, 5), QTime(14, 20)); });
    QTemporaryDir folder;
    AccScriptedFileDialogs dialogs;
    dialogs.answerSave(folder.filePath(QStringLiteral("list")));
    makePage();
    QVERIFY(m_page->exportButton()->isEnabled());
    accRunTask(m_page->exportExcel());
    QCOMPARE(accRequestLines(*m_bench), QStringList{"GET /api/v1/accounting/recipes/export?locale=ar"});
    QCOMPARE(dialogs.saveRequests().first().suggestedName, QStringLiteral("recipes-2025-03-05_1420.xlsx"));
    QFile written(folder.filePath(QStringLiteral("list.xlsx")));
    QVERIFY(written.open(QIODevice::ReadOnly));
    QVERIFY(written.readAll().startsWith("PK"));
}

void TstAccRecipesPage::defaultYieldUnit_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("businessType");
    QTest::addColumn<QString>("chosen"); // empty: nothing chosen on the page
    QTest::addColumn<QString>("formUnit");
    QTest::addColumn<QString>("pickerText");

    QTest::newRow("grams chosen") << "auto" << "restaurant" << "g" << "g" << "Default yield unit: g";
    QTest::newRow("auto for a market") << "kg" << "market" << "auto" << "piece" << "Default yield unit: piece";
    QTest::newRow("a stored portion") << "portion" << "market" << "" << "portion" << "Default yield unit: portion";
    QTest::newRow("no business type yet") << "auto" << "" << "" << "kg" << "Default yield unit: kg";
}

// The choice is stored, and new recipes start in the unit it gives; "auto"
// follows the business type; a stored unit the picker does not list still
// reaches the form.
void TstAccRecipesPage::defaultYieldUnit()
{
    QFETCH(QString, stored);
    QFETCH(QString, businessType);
    QFETCH(QString, chosen);
    QFETCH(QString, formUnit);
    QFETCH(QString, pickerText);
    AccRecipeUnitPrefs::saveStoredChoice(stored);
    makePage(businessType.isEmpty() ? std::nullopt : std::optional<QString>(businessType));
    QVERIFY(accWaitUntil([&] { return m_page->yieldUnitChoice() == stored; }));
    if (!chosen.isEmpty()) {
        m_page->chooseYieldUnit(chosen);
        QVERIFY(accWaitUntil([&] { return m_page->yieldUnitChoice() == chosen; }));
        QCOMPARE(AccRecipeUnitPrefs::loadStoredChoice(), chosen);
    }
    QCOMPARE(m_page->resolvedYieldUnit(), formUnit);
    QCOMPARE(m_page->yieldUnitPicker()->text(), pickerText);
    // A later business type alone does not change the choice.
    m_page->setBusinessType(QStringLiteral("restaurant"));
    m_page->openForm();
    AccRecipeFormPage *form = m_page->form();
    QVERIFY(form);
    QVERIFY(accWaitUntil([form] { return !form->state()->loading(); }));
    QCOMPARE(form->state()->yieldUnit(), formUnit);
    QCOMPARE(form->state()->portionUnit(), formUnit);
}

// Opening the unit menu again and again rebuilds its choices in the one
// group it has: one choice checked, nothing piling up under the menu.
void TstAccRecipesPage::yieldUnitMenuKeepsOneGroup()
{
    AccRecipeUnitPrefs::saveStoredChoice(QStringLiteral("g"));
    makePage(QStringLiteral("restaurant"));
    QVERIFY(accWaitUntil([&] { return m_page->yieldUnitChoice() == QStringLiteral("g"); }));
    QMenu *menu = m_page->yieldUnitPicker()->menu();
    QVERIFY(menu);
    for (int opened = 0; opened < 4; ++opened)
        Q_EMIT menu->aboutToShow();

    const QList<QActionGroup *> groups = menu->findChildren<QActionGroup *>();
    QCOMPARE(groups.size(), 1);
    QCOMPARE(groups.first()->actions(), menu->actions());
    QVERIFY(groups.first()->isExclusive());
    QAction *checked = groups.first()->checkedAction();
    QVERIFY(checked);
    QCOMPARE(checked->data().toString(), QStringLiteral("g"));
}

// New and Open tell the shell true; closing tells false and reloads the
// same page; leaving the page with the form open tells false.
void TstAccRecipesPage::formInPlace()
{
    addRecipes(60);
    makePage();
    AccListPage *list = m_page->list();
    list->goToPage(2);
    QVERIFY(accWaitUntil([list] { return !list->isLoading() && list->pagination()->page() == 2; }));
    QTest::mouseClick(list->frame()->toolbar()->addButton(), Qt::LeftButton);
    QVERIFY(m_page->isFormOpen());
    QCOMPARE(m_told, QList<bool>{true});
    AccRecipeFormPage *form = m_page->form();
    QVERIFY(accWaitUntil([form] { return !form->state()->loading(); }));
    QVERIFY(m_bench->settle());
    m_bench->standin().clearRequests();
    QTest::mouseClick(form->backButton(), Qt::LeftButton);
    QVERIFY(!m_page->isFormOpen());
    QCOMPARE(m_told, (QList<bool>{true, false}));
    QVERIFY(accWaitUntil([this] { return !recipeLoads().isEmpty() && !m_page->list()->isLoading(); }));
    QCOMPARE(recipeLoads(), QStringList{"/api/v1/accounting/recipes?page=2&per_page=50&include_cost=1"});

    list->setSelectedId(list->shownIds().first());
    accRunTask(list->trigger(QStringLiteral("open")));
    QVERIFY(m_page->isFormOpen());
    AccRecipeFormState *opened = m_page->form()->state();
    QVERIFY(accWaitUntil([opened] { return !opened->loading(); }));
    QCOMPARE(opened->recipeId(), std::optional<qint64>(list->shownIds().first().toLongLong()));
    QVERIFY(m_bench->settle());
    delete m_page;
    m_page = nullptr;
    QCOMPARE(m_told, (QList<bool>{true, false, true, false}));
}

void TstAccRecipesPage::pictures_data()
{
    QTest::addColumn<int>("locale");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("relabelled");
    for (const AccLocale language : {AccLocale(AccLocale::ar), AccLocale(AccLocale::en)}) {
        for (const bool wide : {true, false}) {
            for (const bool relabelled : {false, true}) {
                const QString tag = QStringLiteral("%1_%2%3")
                                        .arg(language.code(), wide ? QStringLiteral("wide") : QStringLiteral("narrow"),
                                             relabelled ? QStringLiteral("_relabelled") : QString());
                QTest::newRow(qPrintable(tag)) << int(language) << (wide ? QSize(1366, 768) : QSize(1024, 700))
                                               << relabelled;
            }
        }
    }
}

// The list with its range line, picker and paging, saved to be looked at;
// "relabelled" opens in the other language and changes in place.
void TstAccRecipesPage::pictures()
{
    ACC_PICTURES_ONLY();
    QFETCH(int, locale);
    QFETCH(QSize, size);
    QFETCH(bool, relabelled);
    const AccLocale language(static_cast<AccLocale::Value>(locale));
    AccLocaleController::instance()->setLocale(
        relabelled ? AccLocale(language == AccLocale::ar ? AccLocale::en : AccLocale::ar) : language);
    m_bench = std::make_unique<AccPageBench>(AccServiceBenchOptions{.demo = true}, size);
    addRecipes(56);
    makePage(QStringLiteral("restaurant"));
    m_page->list()->setSelectedId(QStringLiteral("2"));
    AccLocaleController::instance()->setLocale(language);
    QCoreApplication::processEvents();
    const QString name = QStringLiteral("/recipes_page_%1.png").arg(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(m_bench->window()->grab().save(accTestOutputFolder() + name));
}

void TstAccRecipesPage::formInTheShell_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<int>("locale");
    for (const auto &[size, window] : {std::pair{"1366x768", QSize(1366, 736)}, std::pair{"1024x700", QSize(1024, 668)}}) {
        for (const auto &[tag, locale] : {std::pair{"ar", AccLocale::ar}, std::pair{"en", AccLocale::en}})
            QTest::addRow("%s_%s", size, tag) << window << int(locale);
    }
}

// A stored recipe with its lines and costs, opened from the list in the
// shell of a 1366 by 768 and a 1024 by 700 window (what their caption bars
// leave): the costs in the top bar and the lines' cost column stand whole in
// view, with nothing to scroll sideways.
void TstAccRecipesPage::formInTheShell()
{
    QFETCH(QSize, window);
    QFETCH(int, locale);
    AccLocaleController::instance()->setLocale(AccLocale(static_cast<AccLocale::Value>(locale)));
    m_bench = std::make_unique<AccPageBench>(AccServiceBenchOptions{.demo = true});
    AccShellScreen shell(m_bench->api(), *AccLocaleController::instance(), QStringLiteral("مطعم الديوان"),
                         QStringList{QStringLiteral("acc.manage")});
    shell.resize(window);
    shell.show();
    QVERIFY(QTest::qWaitForWindowExposed(&shell));
    QVERIFY(m_bench->settle());
    shell.navigateTo(QStringLiteral("recipes"));
    auto *page = qobject_cast<AccRecipesPage *>(shell.hostedPage(QStringLiteral("recipes")));
    QVERIFY(page);
    QVERIFY(m_bench->settle());
    page->list()->setSelectedId(QStringLiteral("2"));
    accRunTask(page->list()->trigger(QStringLiteral("open")));
    AccRecipeFormPage *form = page->form();
    QVERIFY(form);
    QVERIFY(accWaitUntil([form] { return !form->state()->loading(); }));
    QVERIFY(m_bench->settle());
    QCoreApplication::processEvents();
    QVERIFY(form->state()->warehouse());
    AccDataTable *table = form->linesTable();
    QVERIFY(table->rowCount() > 0);
    QVERIFY(accSavePicture(shell.grab().toImage(), QStringLiteral("recipe_form_shell_%1.png")
                                                       .arg(QString::fromLatin1(QTest::currentDataTag()))));

    // The costs beside the title: whole inside the form, never cut.
    QLabel *cost = form->costLabel();
    QVERIFY(cost->isVisible());
    const QRect costBox(cost->mapTo(form, QPoint(0, 0)), cost->size());
    QVERIFY2(form->rect().contains(costBox), qPrintable(QStringLiteral("costs %1..%2, form %3")
                                                            .arg(costBox.left()).arg(costBox.right()).arg(form->width())));
    QVERIFY2(cost->width() >= cost->sizeHint().width(),
             qPrintable(QStringLiteral("costs %1 of %2").arg(cost->width()).arg(cost->sizeHint().width())));
    // Every column of the lines, the line cost among them, in the table's
    // view: nothing behind a sideways scroll.
    QVERIFY(!table->horizontalScrollBar()->isVisible() || table->horizontalScrollBar()->maximum() == 0);
    for (int column = 0; column < table->columnCount(); ++column) {
        const QRect cell = table->cellRect(0, column);
        QVERIFY2(table->viewport()->rect().contains(cell),
                 qPrintable(QStringLiteral("%1: %2..%3, view %4")
                                .arg(table->headerText(column)).arg(cell.left()).arg(cell.right())
                                .arg(table->viewport()->width())));
    }
}

QTEST_MAIN(TstAccRecipesPage)
#include "tst_acc_recipes_page.moc"
