/*
 * Opens pickers of twelve kinds over small fixed JSON rows and checks which rows a query finds,
 * what single cells show, and each dialog's title, size limits and column count. A test names a
 * Kind; open() gets its rows from fixture(), starts the dialog through openKind() and returns the
 * table view found inside the test window. Every data row gets a fresh window from init(), and
 * cleanup() closes the dialog and waits for its coroutine before destroying that window. The
 * locale belongs to the whole program, so a test sets it before opening and cleanup() puts English
 * back.
 */
#include "core/acc_json_coercion.h"
#include "l10n/acc_locale_controller.h"
#include "screens/modules/recipes/acc_recipe_pickers.h"
#include "support/acc_test_runner.h"
#include "theme/acc_theme.h"
#include "utils/acc_number_format.h"
#include "widgets/acc_elided_label.h"
#include "widgets/acc_picker_dialogs.h"
#include "widgets/acc_program_look.h"
#include "widgets/acc_table_picker_dialog.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QtTest>

#include <memory>

// The members of the picker family: what each one finds, what its cells
// show, its size, and the rows the sub-recipe picker leaves out.
class TestAccPickerDialogs : public QObject
{
    Q_OBJECT

public:
    // Each value picks rows in fixture() and a dialog in openKind(), so a new one needs a case in
    // both switches. Without them it would get no rows and the unit picker.
    enum Kind {
        warehouse,
        receiptType,
        item,
        menuItem,
        receiptCategory,
        expenseCategory,
        expenseType,
        debtAccount,
        supplier,
        unit,
        currency,
        subRecipe
    };
    // Registers the enum with Qt's meta-object system, which lets a Kind serve as a column type in
    // the data tables.
    Q_ENUM(Kind)

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void matching_data();
    void matching();
    void cells_data();
    void cells();
    void warehouseQuantities();
    void subRecipeLeavesOutTheRecipeBeingEdited_data();
    void subRecipeLeavesOutTheRecipeBeingEdited();
    void textsAndSizes_data();
    void textsAndSizes();

private:
    // Opens the picker of `kind` over its fixture rows with `query` typed.
    AccTablePickerView *open(Kind kind, const QString &query, QHash<qint64, double> quantities = {},
                             std::optional<qint64> exclude = std::nullopt);
    // The code, else SKU, else id of every row shown.
    QStringList shownKeys() const;

    // Parent of every dialog under test. The shell and the picker are found by searching its
    // children, so it must never hold more than one open picker at a time.
    std::unique_ptr<QWidget> m_window;
    // False while a picker's coroutine is still running. It is shared with markDone(), so the flag
    // lives as long as the coroutine that will write to it.
    std::shared_ptr<bool> m_done;
};

namespace {

using Kind = TestAccPickerDialogs::Kind;

// Fixtures are written as JSON text so that a field can change type from row to row, like the item
// ids 1, "3" and 4.7.
AccPickerRows parsed(const char *json)
{
    return mapList(AccJson::parse(json));
}

// The rows are uneven on purpose of the checks: a field given in one row is absent, blank or of
// another type in the next. cells_data() addresses rows by position and the expected key lists
// follow this order, so inserting or reordering rows shifts expectations; append instead, and
// recheck the record counts.
AccPickerRows fixture(Kind kind)
{
    switch (kind) {
    case Kind::warehouse:
        // The second row has no plain name and no department: its English text can come only from
        // name_en, and its department cell shows the dash.
        return parsed(R"([
            {"id": 1, "code": "MAIN", "name": "Main store", "name_en": "Main store", "name_ar": "المخزن الرئيسي",
             "name_ku": "کۆگای سەرەکی", "name_fa": "انبار اصلی", "department": "Kitchen"},
            {"id": 2, "code": "COLD", "name_en": "Cold room", "name_ar": "غرفة التبريد"}])");
    // Both category pickers read the same rows. The first has a plain name and no name_en, the
    // second the reverse.
    case Kind::receiptCategory:
    case Kind::expenseCategory:
        return parsed(R"([
            {"id": 1, "code": "BEV", "name": "Beverages", "name_ar": "مشروبات", "name_ku": "خواردنەوە",
             "name_fa": "نوشیدنی‌ها"},
            {"id": 2, "code": "DES", "name_en": "Desserts", "name_ar": "حلويات"}])");
    case Kind::unit:
        return parsed(R"([
            {"id": 1, "code": "KG", "name_en": "Kilogram", "name_ar": "كيلوغرام", "name_ku": "کیلۆگرام",
             "name_fa": "کیلوگرم"},
            {"id": 2, "code": "BOX", "name_en": "Box", "name_ar": "صندوق"},
            {"id": 3, "code": "PCS", "name_en": "Piece"}])");
    // The category is an object in the first row and bare text in the second; the cell tests
    // expect the bare text to show as a dash.
    case Kind::receiptType:
    case Kind::expenseType:
        return parsed(R"([
            {"id": 1, "code": "RT-SALE", "name_en": "Sales", "name_ar": "مبيعات",
             "category": {"name_en": "Income", "name_ar": "إيرادات"}},
            {"id": 2, "code": "RT-DEP", "name_en": "Deposit", "name_ar": "إيداع", "category": "Income"}])");
    // The prices are a number, a zero sent as text and a word that is no number. Only the first
    // shows as an amount. With no code or SKU, these rows are identified by id in shownKeys().
    case Kind::menuItem:
        return parsed(R"([
            {"id": 1, "name_en": "Shawarma", "name_ar": "شاورما", "price": 4500,
             "category": {"name": "Sandwiches", "name_ar": "سندويشات"}},
            {"id": 2, "name": "Tea", "name_ar": "شاي", "price": "0", "category": {"name_en": "Drinks", "name_ar": "مشروبات"}},
            {"id": 3, "name": "Water", "price": "free"}])");
    // One row has a type label, one only the raw type, and the last neither type nor id.
    case Kind::debtAccount:
        return parsed(R"([
            {"id": 17, "name": "Ahmed Ali", "type": "customer", "type_label": "Customer"},
            {"id": 4, "name": "Staff loans", "type": "staff"},
            {"name": "No id"}])");
    case Kind::supplier:
        return parsed(R"([
            {"id": 1, "code": "SUP-1", "name": "Baghdad Foods", "phone": "07701234567"},
            {"id": 2, "name": "Fresh Farm"}])");
    // The rate comes as a number, not at all, and as text already holding a separator.
    case Kind::currency:
        return parsed(R"([
            {"id": 1, "code": "USD", "name": "US Dollar", "exchange_rate": 1460},
            {"id": 2, "code": "IQD", "name": "Iraqi Dinar"},
            {"id": 3, "code": "ZED", "name": "Zed coin", "exchange_rate": "1,310.5"}])");
    // Each row gets its name from a different place: the menu item, the stock item or its own
    // title. The blanks around "Dough" and in " kg " must not show in the cells, and the last id
    // is text, so excluding recipe 12 has to match it across types.
    case Kind::subRecipe:
        return parsed(R"([
            {"id": 7, "recipe_kind": "menu", "menu_item": {"name_en": "Shawarma plate", "name_ar": "صحن شاورما"},
             "yield_qty": 1, "cost_per_portion": 2500, "line_count": 4},
            {"id": 9, "recipe_kind": "prep", "acc_item": {"name_en": "Garlic sauce", "name_ar": "صلصة الثوم"},
             "yield_qty": 2.5, "yield_unit": "kg", "portion_qty": 0.05, "portion_unit": " kg ", "unit_cost": 1200},
            {"id": "12", "recipe_kind": "prep", "title": "  Dough  ", "cost_per_portion": 0}])");
    // The units cover four shapes: code only, blank code with a name, both, and plain text instead
    // of an object.
    case Kind::item:
        return parsed(R"([
            {"id": 1, "sku": "RICE-01", "name": "Basmati rice", "unit": {"code": "KG"}, "barcode": "6281000010017"},
            {"id": 2, "sku": "OIL-01", "name_en": "Sunflower oil", "unit": {"code": " ", "name_en": "Litre", "name_ar": "لتر"}},
            {"id": "3", "sku": "SUG-01", "name": "Sugar", "unit": {"code": "KG", "name_en": "Kilogram", "name_ar": "كيلوغرام"}},
            {"id": 4.7, "sku": "TOM-01", "name": "Tomato", "unit": "KG"}])");
    }
    // Every Kind returns above; this serves only a value outside the enum.
    return {};
}

// Only the item picker uses `quantities` and only the sub-recipe picker uses `exclude`; for the
// other kinds both are ignored.
AccPickerResult openKind(QWidget *context, Kind kind, const QString &query, QHash<qint64, double> quantities,
                         std::optional<qint64> exclude)
{
    const AccPickerRows rows = fixture(kind);
    switch (kind) {
    case Kind::warehouse:
        return showAccPurchaseWarehousePickerDialog(context, rows, query);
    case Kind::receiptType:
        return showAccReceiptTypePickerDialog(context, rows, query);
    case Kind::item:
        return showAccPurchaseItemPickerDialog(context, rows, query, {}, std::move(quantities));
    case Kind::menuItem:
        // The last argument lists the menu items that already have a recipe. Id 1 is Shawarma, so
        // its fourth column reads "Has a recipe" while Tea's stays blank.
        return showAccRecipeMenuItemPickerDialog(context, rows, query, {1});
    case Kind::receiptCategory:
        return showAccReceiptCategoryPickerDialog(context, rows, query);
    case Kind::expenseCategory:
        return showAccExpenseCategoryPickerDialog(context, rows, query);
    case Kind::expenseType:
        return showAccExpenseTypePickerDialog(context, rows, query);
    case Kind::debtAccount:
        return showAccDebtAccountPickerDialog(context, rows, query);
    case Kind::supplier:
        return showAccPurchaseSupplierPickerDialog(context, rows, query);
    case Kind::unit:
        return showAccUnitPickerDialog(context, rows, query);
    case Kind::currency:
        return showAccPurchaseCurrencyPickerDialog(context, rows, query);
    case Kind::subRecipe:
        // This call has no parameter for a query, which is why open() types it into the search
        // field afterwards.
        return showAccRecipeSubRecipePickerDialog(context, exclude, rows);
    }
    return showAccUnitPickerDialog(context, rows, query);
}

// Both parameters are taken by value, so they are kept in the coroutine frame after open() has
// returned. A reference to the picker's result or to the flag could dangle by the time the dialog
// closes.
QCoro::Task<> markDone(AccPickerResult picker, std::shared_ptr<bool> done)
{
    // The result is dropped, since the tests only look at the open dialog. cleanup() depends on a
    // rejected dialog completing this wait as well.
    co_await std::move(picker);
    *done = true;
}

// Removes the invisible direction marks around a number, which would make a comparison fail
// although both texts look alike.
QString withoutIsolates(QString text)
{
    return text.remove(accLtrIsolate).remove(accPopIsolate);
}

} // namespace

void TestAccPickerDialogs::initTestCase()
{
    accApplyProgramLook(qApp);
}

// QtTest calls this before every data row, not just once per test function, so no row sees a
// dialog or a typed query left by the one before.
void TestAccPickerDialogs::init()
{
    AccLocaleController::instance()->setLocale(AccLocale::en);
    m_window = std::make_unique<QWidget>();
    // Leaves room for the largest limits expected in textsAndSizes_data(), 820 wide and 520 high.
    m_window->resize(1200, 800);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // Starts as true because cleanup() waits for it even when no picker was opened; a false here
    // would make such a test run into the wait's time limit.
    m_done = std::make_shared<bool>(true);
}

// The order matters: close the dialog, let its coroutine finish, then destroy the window that the
// coroutine was started with.
void TestAccPickerDialogs::cleanup()
{
    // A dialog still open would keep the coroutine suspended. When a test has opened none, there
    // is no shell and nothing to close.
    if (auto *shell = m_window->findChild<AccDialogShell *>())
        shell->reject();
    QVERIFY(accWaitUntil([this] { return *m_done; }));
    m_window.reset();
    AccLocaleController::instance()->setLocale(AccLocale::en);
}

// Returns null when no shell or no table view turns up under the window, so callers check the
// result before using it. The flag is cleared before the dialog starts; clearing it later could
// wipe out a completion that had already been recorded.
AccTablePickerView *TestAccPickerDialogs::open(Kind kind, const QString &query, QHash<qint64, double> quantities,
                                               std::optional<qint64> exclude)
{
    *m_done = false;
    // The returned task is not kept: the coroutine runs on by itself until the dialog closes, and
    // cleanup() learns of its end through the shared flag.
    markDone(openKind(m_window.get(), kind, query, std::move(quantities), exclude), m_done);
    // Searched for at once, without running the event loop in between, so the dialog must already
    // be a child of the window when the call above returns.
    auto *shell = m_window->findChild<AccDialogShell *>();
    auto *picker = shell ? shell->findChild<AccTablePickerView *>() : nullptr;
    if (picker && kind == Kind::subRecipe)
        picker->searchField()->setText(query); // it opens with an empty search
    return picker;
}

// Gives an empty list both when nothing matches and when no picker is open, so a test has to
// verify the picker first or an expected empty result would pass for the wrong reason.
QStringList TestAccPickerDialogs::shownKeys() const
{
    QStringList keys;
    auto *picker = m_window->findChild<AccTablePickerView *>();
    if (!picker)
        return keys;
    // The view is found through its untyped base class, and this cast is not checked at run time.
    // It holds only while every picker opened here is built over AccJsonObject rows.
    auto *typed = static_cast<AccTablePicker<AccJsonObject> *>(picker);
    // The fallback runs from code to SKU to id: Fresh Farm has neither of the first two and gives
    // "2". A row with none of the three, such as the debt account "No id", adds an empty string,
    // so the list stays as long as the rows shown.
    for (const AccJsonObject &row : typed->shownRows())
        keys << asString(row, "code").value_or(asString(row, "sku").value_or(asString(row, "id").value_or(QString())));
    return keys;
}

// Each row gives an interface language, a query and the keys expected in display order; an empty
// list means the query must find nothing. The empty ones matter as much as the others, since they
// pin down which names a picker does not search.
void TestAccPickerDialogs::matching_data()
{
    QTest::addColumn<Kind>("kind");
    // Languages travel as plain integers here and are cast back to AccLocale::Value in the test.
    QTest::addColumn<int>("locale");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("found");

    const int ar = AccLocale::ar, ku = AccLocale::ku, fa = AccLocale::fa, en = AccLocale::en;
    // Warehouses are found by their Arabic, Kurdish or Persian name under an interface in another
    // language.
    QTest::newRow("warehouse: Arabic name, English interface") << Kind::warehouse << en << "التبريد" << QStringList{"COLD"};
    QTest::newRow("warehouse: Kurdish name, Arabic interface") << Kind::warehouse << ar << "سەرەکی" << QStringList{"MAIN"};
    QTest::newRow("warehouse: Persian name, English interface") << Kind::warehouse << en << "اصلی" << QStringList{"MAIN"};
    QTest::newRow("warehouse: Persian name, Kurdish interface") << Kind::warehouse << ku << "انبار" << QStringList{"MAIN"};
    QTest::newRow("warehouse: code in any case") << Kind::warehouse << en << "MaI" << QStringList{"MAIN"};
    QTest::newRow("warehouse: English name only as name_en") << Kind::warehouse << en << "room" << QStringList{"COLD"};
    // Categories and units are narrower: the Persian name is found under the Persian interface but
    // not under Arabic or English, while Kurdish and Arabic names are still found under English.
    QTest::newRow("receipt category: Persian name, Arabic interface") << Kind::receiptCategory << ar << "نوشیدنی" << QStringList{};
    QTest::newRow("receipt category: Persian name, Persian interface") << Kind::receiptCategory << fa << "نوشیدنی" << QStringList{"BEV"};
    QTest::newRow("receipt category: Kurdish name, English interface") << Kind::receiptCategory << en << "خواردنەوە" << QStringList{"BEV"};
    QTest::newRow("expense category: Persian name, English interface") << Kind::expenseCategory << en << "نوشیدنی" << QStringList{};
    QTest::newRow("expense category: Persian name, Persian interface") << Kind::expenseCategory << fa << "نوشیدنی" << QStringList{"BEV"};
    QTest::newRow("expense category: plain name") << Kind::expenseCategory << en << "beverages" << QStringList{"BEV"};
    QTest::newRow("unit: Persian name, Arabic interface") << Kind::unit << ar << "کیلوگرم" << QStringList{};
    QTest::newRow("unit: Persian name, Persian interface") << Kind::unit << fa << "کیلوگرم" << QStringList{"KG"};
    QTest::newRow("unit: Arabic name, English interface") << Kind::unit << en << "صندوق" << QStringList{"BOX"};
    QTest::newRow("unit: code") << Kind::unit << en << "pcs" << QStringList{"PCS"};
    // The two type pickers search the name in the current language and the code, so an Arabic name
    // finds nothing under an English interface.
    QTest::newRow("receipt type: Arabic name, English interface") << Kind::receiptType << en << "مبيعات" << QStringList{};
    QTest::newRow("receipt type: Arabic name, Arabic interface") << Kind::receiptType << ar << "مبيعات" << QStringList{"RT-SALE"};
    QTest::newRow("receipt type: code") << Kind::receiptType << en << "rt-" << QStringList{"RT-SALE", "RT-DEP"};
    QTest::newRow("expense type: Arabic name, English interface") << Kind::expenseType << en << "إيداع" << QStringList{};
    QTest::newRow("expense type: localized name") << Kind::expenseType << en << "deposit" << QStringList{"RT-DEP"};
    QTest::newRow("menu item: category name") << Kind::menuItem << en << "sandw" << QStringList{"1"};
    QTest::newRow("menu item: category's Arabic name") << Kind::menuItem << en << "مشروب" << QStringList{"2"};
    QTest::newRow("menu item: own name") << Kind::menuItem << ar << "water" << QStringList{"3"};
    QTest::newRow("debt account: id") << Kind::debtAccount << en << "17" << QStringList{"17"};
    QTest::newRow("debt account: type label") << Kind::debtAccount << en << "custom" << QStringList{"17"};
    QTest::newRow("debt account: type without label") << Kind::debtAccount << en << "staff" << QStringList{"4"};
    // The digits lie in the middle of 07701234567, so a match need not start at the beginning of
    // the field.
    QTest::newRow("supplier: part of the phone") << Kind::supplier << en << "1234" << QStringList{"SUP-1"};
    QTest::newRow("supplier: name") << Kind::supplier << en << "FARM" << QStringList{"2"};
    // The fixture holds no Arabic currency names; this one has to come from the program's own
    // labels.
    QTest::newRow("currency: name in Arabic") << Kind::currency << ar << "دولار" << QStringList{"USD"};
    QTest::newRow("currency: name in English") << Kind::currency << en << "dinar" << QStringList{"IQD"};
    QTest::newRow("currency: service's name") << Kind::currency << ar << "zed" << QStringList{"ZED"};
    QTest::newRow("sub-recipe: prep by its item") << Kind::subRecipe << en << "garlic" << QStringList{"9"};
    QTest::newRow("sub-recipe: prep by its title") << Kind::subRecipe << en << "dough" << QStringList{"12"};
    QTest::newRow("sub-recipe: menu by its menu item") << Kind::subRecipe << ar << "شاورما" << QStringList{"7"};
    QTest::newRow("item: barcode") << Kind::item << en << "628100" << QStringList{"RICE-01"};
    QTest::newRow("item: sku") << Kind::item << en << "oil" << QStringList{"OIL-01"};
    QTest::newRow("item: name") << Kind::item << en << "sugar" << QStringList{"SUG-01"};
    // The oil row has only name_en, and the item picker does not search that field. The query
    // "oil" above finds it through its SKU.
    QTest::newRow("item: only the plain name") << Kind::item << en << "sunflower" << QStringList{};
    // Spellings a user cannot tell apart find the same rows.
    QTest::newRow("warehouse: Persian yeh for the Arabic one") << Kind::warehouse << en << "الرئیسی" << QStringList{"MAIN"};
    QTest::newRow("warehouse: Arabic kaf and yeh for the Kurdish ones") << Kind::warehouse << ar << "كۆگاي" << QStringList{"MAIN"};
    QTest::newRow("expense type: alef without hamza") << Kind::expenseType << ar << "ايداع" << QStringList{"RT-DEP"};
    QTest::newRow("expense category: tatweel and harakat") << Kind::expenseCategory << ar << "حَلـويات" << QStringList{"DES"};
}

void TestAccPickerDialogs::matching()
{
    QFETCH(Kind, kind);
    QFETCH(int, locale);
    QFETCH(QString, query);
    QFETCH(QStringList, found);
    // Set before open(), so that the dialog is built in this language.
    AccLocaleController::instance()->setLocale(static_cast<AccLocale::Value>(locale));
    // The added blanks make every row check trimming too: " room " with its trailing blank does
    // not occur in "Cold room", so an untrimmed query would miss it.
    AccTablePickerView *picker = open(kind, QStringLiteral(" %1 ").arg(query));
    QVERIFY(picker);
    QCOMPARE(shownKeys(), found);
    // shownKeys() reads the picker's filtered rows, while this asks the table itself; the two have
    // to agree.
    QCOMPARE(picker->table()->rowCount(), found.size());
}

// Each row names one cell by zero-based row and column and gives its text, colour and weight. Row
// numbers are positions in fixture(), which hold because cells() opens the picker with an empty
// query.
void TestAccPickerDialogs::cells_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("locale");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRgb>("color");
    QTest::addColumn<int>("weight");

    const int ar = AccLocale::ar, en = AccLocale::en;
    // Weight 800 goes with the red identifying column, 700 with prices, costs, warehouse
    // quantities and marks such as "Has a recipe", and 600 with the remaining cells.
    const QRgb ink = AccColors::text, red = AccColors::primary, grey = AccColors::mutedText;
    // Shown where a value is missing or unusable.
    const QString dash = QStringLiteral("\u2014");
    QTest::newRow("warehouse code") << Kind::warehouse << en << 0 << 0 << "MAIN" << red << 800;
    QTest::newRow("warehouse name") << Kind::warehouse << ar << 1 << 1 << "غرفة التبريد" << ink << 600;
    QTest::newRow("warehouse department") << Kind::warehouse << en << 0 << 2 << "Kitchen" << ink << 600;
    QTest::newRow("warehouse without department") << Kind::warehouse << en << 1 << 2 << dash << ink << 600;
    // An item with no entry in the quantity map counts as 0 and is greyed, not shown as a dash.
    QTest::newRow("item without quantities") << Kind::item << en << 0 << 3 << "0" << grey << 700;
    QTest::newRow("item unit with code only") << Kind::item << en << 0 << 2 << "KG" << ink << 600;
    // The code of this unit is a single blank, which counts as no code, so the name stands alone
    // instead of following an empty code and a dash.
    QTest::newRow("item unit with name only") << Kind::item << ar << 1 << 2 << "لتر" << ink << 600;
    QTest::newRow("item unit with both") << Kind::item << en << 2 << 2 << "KG \u2014 Kilogram" << ink << 600;
    QTest::newRow("item unit not an object") << Kind::item << en << 3 << 2 << dash << ink << 600;
    QTest::newRow("item sku") << Kind::item << en << 0 << 0 << "RICE-01" << red << 800;
    QTest::newRow("item barcode") << Kind::item << en << 0 << 4 << "6281000010017" << ink << 600;
    QTest::newRow("item without barcode") << Kind::item << en << 1 << 4 << dash << ink << 600;
    QTest::newRow("receipt type category") << Kind::receiptType << ar << 0 << 2 << "إيرادات" << ink << 600;
    QTest::newRow("receipt type category not an object") << Kind::receiptType << en << 1 << 2 << dash << ink << 600;
    QTest::newRow("unit without Arabic name") << Kind::unit << en << 2 << 2 << dash << ink << 600;
    QTest::newRow("unit Arabic name") << Kind::unit << en << 1 << 2 << "صندوق" << ink << 600;
    QTest::newRow("menu item name") << Kind::menuItem << en << 0 << 1 << "Shawarma" << red << 800;
    QTest::newRow("menu item price") << Kind::menuItem << en << 0 << 2 << "4,500" << ink << 700;
    // A price of 0 reads as no price, unlike a warehouse quantity, where 0 is a real figure and is
    // shown.
    QTest::newRow("menu item price 0") << Kind::menuItem << en << 1 << 2 << dash << ink << 700;
    QTest::newRow("menu item without price") << Kind::menuItem << en << 2 << 2 << dash << ink << 700;
    QTest::newRow("menu item without category") << Kind::menuItem << en << 2 << 0 << dash << ink << 600;
    QTest::newRow("menu item with a recipe") << Kind::menuItem << en << 0 << 3 << "Has a recipe" << red << 700;
    QTest::newRow("menu item with a recipe, Arabic") << Kind::menuItem << ar << 0 << 3 << "له وصفة" << red << 700;
    QTest::newRow("menu item without a recipe") << Kind::menuItem << en << 1 << 3 << "" << ink << 600;
    QTest::newRow("debt account id") << Kind::debtAccount << en << 0 << 0 << "17" << red << 800;
    QTest::newRow("debt account without id") << Kind::debtAccount << en << 2 << 0 << dash << red << 800;
    QTest::newRow("debt account type label") << Kind::debtAccount << en << 0 << 2 << "Customer" << ink << 600;
    QTest::newRow("debt account type") << Kind::debtAccount << en << 1 << 2 << "staff" << ink << 600;
    QTest::newRow("debt account without type") << Kind::debtAccount << en << 2 << 2 << dash << ink << 600;
    QTest::newRow("supplier without code") << Kind::supplier << en << 1 << 0 << dash << red << 800;
    QTest::newRow("supplier name") << Kind::supplier << en << 1 << 1 << "Fresh Farm" << ink << 600;
    QTest::newRow("supplier without phone") << Kind::supplier << en << 1 << 2 << dash << ink << 600;
    // Rates are not regrouped: 1460 stays "1460", whereas a price of 4500 becomes "4,500". A
    // missing rate reads as 1, and a rate sent as text is shown unchanged.
    QTest::newRow("currency rate") << Kind::currency << en << 0 << 2 << "1460" << ink << 600;
    QTest::newRow("currency without rate") << Kind::currency << en << 1 << 2 << "1" << ink << 600;
    QTest::newRow("currency rate as sent") << Kind::currency << en << 2 << 2 << "1,310.5" << ink << 600;
    QTest::newRow("currency name in Arabic") << Kind::currency << ar << 1 << 1 << "دينار عراقي" << ink << 600;
    QTest::newRow("currency name of an unknown code") << Kind::currency << en << 2 << 1 << "Zed coin" << ink << 600;
    QTest::newRow("sub-recipe menu kind") << Kind::subRecipe << en << 0 << 0 << "Menu item" << red << 700;
    QTest::newRow("sub-recipe prep kind") << Kind::subRecipe << ar << 1 << 0 << "تحضير" << grey << 700;
    QTest::newRow("sub-recipe display name") << Kind::subRecipe << en << 2 << 1 << "Dough" << red << 800;
    // A missing yield reads as 1, as for Dough, but a missing portion shows the dash.
    QTest::newRow("sub-recipe yield with unit") << Kind::subRecipe << en << 1 << 2 << "2.5 kg" << ink << 600;
    QTest::newRow("sub-recipe yield missing") << Kind::subRecipe << en << 2 << 2 << "1" << ink << 600;
    QTest::newRow("sub-recipe portion") << Kind::subRecipe << en << 1 << 3 << "0.05 kg" << ink << 600;
    QTest::newRow("sub-recipe without portion") << Kind::subRecipe << en << 0 << 3 << dash << ink << 600;
    // The cost per portion comes first. Garlic sauce has none, so its unit cost of 1200 is shown;
    // Dough has a cost of 0 and nothing to fall back on, which gives the dash.
    QTest::newRow("sub-recipe cost per portion") << Kind::subRecipe << en << 0 << 4 << "2,500" << ink << 700;
    QTest::newRow("sub-recipe unit cost instead") << Kind::subRecipe << en << 1 << 4 << "1,200" << ink << 700;
    QTest::newRow("sub-recipe cost 0") << Kind::subRecipe << en << 2 << 4 << dash << ink << 700;
    QTest::newRow("sub-recipe lines") << Kind::subRecipe << en << 0 << 5 << "4" << ink << 600;
    QTest::newRow("sub-recipe without lines") << Kind::subRecipe << en << 2 << 5 << "0" << ink << 600;
}

void TestAccPickerDialogs::cells()
{
    QFETCH(Kind, kind);
    QFETCH(int, locale);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(QRgb, color);
    QFETCH(int, weight);
    AccLocaleController::instance()->setLocale(static_cast<AccLocale::Value>(locale));
    // The empty query keeps all fixture rows listed, so the row number from the data table points
    // at the intended one.
    AccTablePickerView *picker = open(kind, QString());
    QVERIFY(picker);
    const AccTableCell cell = picker->table()->cellAt(row, column);
    QCOMPARE(cell.kind, AccCellKind::text);
    QCOMPARE(cell.text, text);
    QCOMPARE(cell.color, color);
    QCOMPARE(cell.weight, weight);
    // Size and line count are the same for all kinds, so they are fixed here and not carried as
    // data columns.
    QCOMPARE(cell.size, 11.0);
    QCOMPARE(cell.lines, 1);
}

// Checks the item picker's fourth column when quantities are supplied, including that ids sent as
// text or with a fraction still find their whole-number key.
void TestAccPickerDialogs::warehouseQuantities()
{
    // Ids 1, 2, "3" and 4.7 (read as 4).
    AccTablePickerView *picker = open(Kind::item, QString(), {{1, 12.5}, {2, -3}, {3, 0}, {4, 1250.756}});
    QVERIFY(picker);
    // The third decimal is rounded away, so 1250.756 becomes 1,250.76, and thousands are grouped.
    // A negative quantity carries the true minus sign U+2212, not a hyphen, and is greyed just as
    // zero is.
    const QList<std::pair<QString, QRgb>> expected{{QStringLiteral("12.5"), AccColors::text},
                                                   {QStringLiteral("\u22123"), AccColors::mutedText},
                                                   {QStringLiteral("0"), AccColors::mutedText},
                                                   {QStringLiteral("1,250.76"), AccColors::text}};
    for (int row = 0; row < expected.size(); ++row) {
        const AccTableCell cell = picker->table()->cellAt(row, 3);
        QCOMPARE(withoutIsolates(cell.text), expected.at(row).first);
        QCOMPARE(cell.color, expected.at(row).second);
        QCOMPARE(cell.weight, 700);
    }
}

// Each expected list is the fixture order 7, 9, 12 with the excluded id taken out.
void TestAccPickerDialogs::subRecipeLeavesOutTheRecipeBeingEdited_data()
{
    QTest::addColumn<int>("exclude"); // -1: no recipe being edited
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("editing 7") << 7 << QStringList{"9", "12"};
    QTest::newRow("editing 12 (an id sent as text)") << 12 << QStringList{"7", "9"};
    QTest::newRow("a new recipe") << -1 << QStringList{"7", "9", "12"};
}

void TestAccPickerDialogs::subRecipeLeavesOutTheRecipeBeingEdited()
{
    QFETCH(int, exclude);
    QFETCH(QStringList, listed);
    AccTablePickerView *picker =
        open(Kind::subRecipe, QString(), {}, exclude < 0 ? std::nullopt : std::optional<qint64>(exclude));
    QVERIFY(picker);
    QCOMPARE(shownKeys(), listed);
    QCOMPARE(picker->searchField()->text(), QString());
    // The count follows the rows left after the exclusion: editing recipe 7 gives "2 records", so
    // the hidden recipe is not counted.
    QCOMPARE(picker->countLine()->text(), QStringLiteral("%1 records").arg(listed.size()));
}

void TestAccPickerDialogs::textsAndSizes_data()
{
    QTest::addColumn<Kind>("kind");
    // The limits are qreal columns, so their values below need a decimal point; QtTest rejects a
    // row whose value type differs from its column's.
    QTest::addColumn<qreal>("maxWidth");
    QTest::addColumn<qreal>("maxHeight");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QString>("title");
    QTest::newRow("warehouse") << Kind::warehouse << 560.0 << 400.0 << 3 << "Select warehouse";
    QTest::newRow("receipt type") << Kind::receiptType << 560.0 << 400.0 << 3 << "Receipt type";
    QTest::newRow("item") << Kind::item << 820.0 << 400.0 << 5 << "Select item";
    QTest::newRow("menu item") << Kind::menuItem << 720.0 << 520.0 << 4 << "Select menu item";
    QTest::newRow("receipt category") << Kind::receiptCategory << 560.0 << 400.0 << 2 << "Pick receipt category";
    QTest::newRow("expense category") << Kind::expenseCategory << 560.0 << 400.0 << 2 << "Pick expense category";
    QTest::newRow("expense type") << Kind::expenseType << 560.0 << 400.0 << 3 << "Expense type";
    QTest::newRow("debt account") << Kind::debtAccount << 560.0 << 400.0 << 3 << "Select debt account";
    QTest::newRow("supplier") << Kind::supplier << 560.0 << 400.0 << 3 << "Select supplier";
    QTest::newRow("unit") << Kind::unit << 560.0 << 400.0 << 3 << "Select unit";
    QTest::newRow("currency") << Kind::currency << 560.0 << 400.0 << 3 << "Select currency";
    QTest::newRow("sub-recipe") << Kind::subRecipe << 760.0 << 520.0 << 6 << "Select ready recipe";
}

void TestAccPickerDialogs::textsAndSizes()
{
    QFETCH(Kind, kind);
    QFETCH(qreal, maxWidth);
    QFETCH(qreal, maxHeight);
    QFETCH(int, columns);
    QFETCH(QString, title);
    // A query that matches nothing brings the picker to its empty state, which makes the count
    // line predictable: zero for every kind.
    AccTablePickerView *picker = open(kind, QStringLiteral("no such row"));
    QVERIFY(picker);
    auto *shell = m_window->findChild<AccDialogShell *>();
    QCOMPARE(shell->maxWidth(), maxWidth);
    QCOMPARE(shell->maxHeight(), maxHeight);
    QCOMPARE(shell->title(), title);
    // Checked before the loop below, which uses the same number to ask for the header of each
    // column.
    QCOMPARE(picker->table()->columnCount(), columns);
    // Every text comes from a label of the current language (a missing label
    // would show its key).
    const QRegularExpression rawKey(QStringLiteral("^[A-Za-z_]+\\.[A-Za-z_]+$"));
    QStringList texts{shell->title(), picker->searchField()->placeholderText(), picker->table()->emptyText(),
                      picker->countLine()->text()};
    for (int column = 0; column < columns; ++column)
        texts << picker->table()->headerText(column);
    for (const QString &text : texts) {
        // Tested separately because the key pattern needs letters on both sides of a dot, so an
        // empty text would slip past it.
        QVERIFY2(!text.isEmpty(), qPrintable(text));
        QVERIFY2(!rawKey.match(text).hasMatch(), qPrintable(text));
    }
    // Items are counted as items; every other kind as records.
    QCOMPARE(picker->countLine()->text(), kind == Kind::item ? QStringLiteral("0 items") : QStringLiteral("0 records"));
}

// Supplies main() with an application object. The test class is declared in a source file, so its
// generated moc code has to be included after it.
QTEST_MAIN(TestAccPickerDialogs)
#include "tst_acc_picker_dialogs.moc"
