/*
 * Checks the shell's page table and the rules that decide which pages a set of permissions opens,
 * without building any widget. One test reads the static table and group definitions and compares
 * them with each other and with fixed counts. The other is data-driven: each row gives permissions
 * with the page keys and group titles they should yield, and the test builds a navigation object
 * from the permissions and compares what it lists. Texts are looked up in English, so the locale
 * is set once before either test runs.
 */
#include "l10n/acc_locale_controller.h"
#include "screens/acc_shell_navigation.h"

#include <QSet>
#include <QtTest>

class TestAccShellNavigation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void tableAndGroups();
    void rights_data();
    void rights();
};

namespace {

// Turns a blank-separated literal into a list. Long lists below are built from adjacent literals,
// so each piece but the last needs its trailing blank, or two keys merge into one.
QStringList split(const char *keys)
{
    return QString::fromLatin1(keys).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Walks the groups in order and the keys inside each, which is the order the pages are expected to
// appear in; the order of table() plays no part.
QStringList allKeysInDisplayOrder()
{
    QStringList keys;
    for (const AccShellNavigation::NavGroupDef &group : AccShellNavigation::groupDefs())
        keys += group.keys;
    return keys;
}

} // namespace

void TestAccShellNavigation::initTestCase()
{
    // accT() answers in the current locale, and the texts compared below, such as "Post sales",
    // are the English ones.
    AccLocaleController::instance()->setLocale(AccLocale::en);
}

// Every page sits in exactly one group, under its "nav." label, and every
// label the panel shows exists.
void TestAccShellNavigation::tableAndGroups()
{
    const QList<AccShellNavigation::Nav> &table = AccShellNavigation::table();
    // The counts are literals: a new page changes the three 29s in this test, a new group the 6
    // below.
    QCOMPARE(table.size(), 29);
    QCOMPARE(AccShellNavigation::groupDefs().size(), 6);

    QSet<QString> tableKeys;
    for (const AccShellNavigation::Nav &nav : table) {
        QCOMPARE(nav.labelKey, QStringLiteral("nav.") + nav.key);
        // A text equal to its own key is taken as a missing label.
        QVERIFY2(accT(nav.labelKey) != nav.labelKey, qPrintable(nav.labelKey));
        QVERIFY(nav.icon != 0);
        tableKeys.insert(nav.key);
    }
    // The set drops duplicates, so 29 distinct keys out of 29 entries means that no key is used
    // twice.
    QCOMPARE(tableKeys.size(), 29);

    const QStringList grouped = allKeysInDisplayOrder();
    QCOMPARE(grouped.size(), 29);
    // Size and set are needed together: a page listed twice in place of another still gives 29
    // keys, but only 28 distinct ones, and the sets differ.
    QCOMPARE(QSet<QString>(grouped.begin(), grouped.end()), tableKeys);
    for (const AccShellNavigation::NavGroupDef &group : AccShellNavigation::groupDefs())
        QVERIFY2(accT(group.titleKey) != group.titleKey, qPrintable(group.titleKey));

    QCOMPARE(accT(QStringLiteral("nav.pos_sales")), QStringLiteral("Post sales"));
    QCOMPARE(accT(QStringLiteral("nav.waste_issue")), QStringLiteral("Waste / loss"));
    QVERIFY(AccShellNavigation::navByKey(QStringLiteral("undo")) == std::nullopt);
    QVERIFY(AccShellNavigation::navByKey(QStringLiteral("purchase_reversal"))->mirrored);
    QVERIFY(!AccShellNavigation::navByKey(QStringLiteral("purchases"))->mirrored);

    // Outlined where the table names an outlined glyph; the others filled.
    const QStringList outlined = {"purchases", "supplier_statement", "expenses", "receipts", "debt_statement",
                                  "inventory", "items", "units", "expense_types", "receipt_types", "warehouses",
                                  "suppliers", "debt_accounts", "stock_counts", "waste_issue", "recipes",
                                  "movements", "cash", "pos_sales", "vouchers", "payroll", "reports"};
    // The list holds 22 keys, so the other seven, dashboard and transfers among them, must be
    // filled. A new outlined page has to be added to the list or it fails here.
    for (const AccShellNavigation::Nav &nav : table) {
        const AccIconStyle expected = outlined.contains(nav.key) ? AccIconStyle::outlined : AccIconStyle::filled;
        QVERIFY2(nav.iconStyle == expected, qPrintable(nav.key));
    }
}

void TestAccShellNavigation::rights_data()
{
    QTest::addColumn<QStringList>("permissions");
    QTest::addColumn<QStringList>("visible"); // page keys in display order
    QTest::addColumn<QStringList>("groups");  // group titles in display order

    const QStringList everyGroup = {"nav.group.main", "nav.group.operations", "nav.group.history",
                                    "nav.group.stock", "nav.group.settings", "nav.group.finance"};
    QTest::newRow("manage alone shows all") << QStringList{"acc.manage"} << allKeysInDisplayOrder() << everyGroup;
    QTest::newRow("manage among others") << QStringList{"acc.cash", "acc.manage"} << allKeysInDisplayOrder()
                                         << everyGroup;
    QTest::newRow("expenses") << QStringList{"acc.expenses"} << split("expenses receipts operations_history exchange_rates")
                              << QStringList{"nav.group.operations", "nav.group.history", "nav.group.settings"};
    QTest::newRow("movements") << QStringList{"acc.movements"}
                               << split("operations_history manufacturing_issue waste_issue movements")
                               << QStringList{"nav.group.history", "nav.group.stock"};
    // This row and the next show that currency_exchange opens with either right. Together they
    // also fix its place: after cash and before vouchers.
    QTest::newRow("vouchers") << QStringList{"acc.vouchers"} << split("currency_exchange vouchers")
                              << QStringList{"nav.group.finance"};
    QTest::newRow("cash") << QStringList{"acc.cash"} << split("cash currency_exchange")
                          << QStringList{"nav.group.finance"};
    QTest::newRow("purchases") << QStringList{"acc.purchases"} << split("purchases purchase_reversal operations_history")
                               << QStringList{"nav.group.operations", "nav.group.history"};
    QTest::newRow("suppliers") << QStringList{"acc.suppliers"}
                               << split("supplier_statement debt_statement suppliers debt_accounts")
                               << QStringList{"nav.group.operations", "nav.group.settings"};
    QTest::newRow("expense types") << QStringList{"acc.expense_types"} << split("expense_types receipt_types")
                                   << QStringList{"nav.group.settings"};
    // The recipes page opens with the right for menu items; acc.recipes itself opens nothing, as a
    // later row checks.
    QTest::newRow("menu items open recipes") << QStringList{"acc.menu_items"} << split("recipes")
                                             << QStringList{"nav.group.stock"};
    // The rights are given in another order than the pages: units is fourth among the rights but
    // seventh among the pages, because the settings group follows stock. The result follows
    // display order, not permission order.
    QTest::newRow("own-key pages") << split("acc.dashboard acc.inventory acc.items acc.units acc.warehouses "
                                            "acc.transfers acc.stock_counts acc.pos_sales acc.payroll acc.reports")
                                   << split("dashboard inventory items warehouses transfers stock_counts units "
                                            "pos_sales payroll reports")
                                   << QStringList{"nav.group.main", "nav.group.stock", "nav.group.settings",
                                                  "nav.group.finance"};
    // Pages with a rule of their own do not open with a right formed from their key.
    QTest::newRow("rights named after ruled keys")
        << split("acc.recipes acc.receipts acc.exchange_rates acc.supplier_statement acc.debt_accounts "
                 "acc.receipt_types acc.operations_history acc.purchase_reversal acc.manufacturing_issue "
                 "acc.waste_issue acc.currency_exchange acc.debt_statement")
        << QStringList() << QStringList();
    QTest::newRow("no rights") << QStringList() << QStringList() << QStringList();
    QTest::newRow("unknown right") << QStringList{"acc.unknown"} << QStringList() << QStringList();
    QTest::newRow("letter case counts") << QStringList{"ACC.MANAGE", "Acc.Cash"} << QStringList() << QStringList();
    // Rights are compared as they are, without trimming, so one leading or trailing blank makes
    // them match nothing.
    QTest::newRow("blanks count") << QStringList{" acc.manage", "acc.cash "} << QStringList() << QStringList();
}

// Flattens the visible groups into one list of keys and one of titles, so a single comparison
// catches a missing page, an extra one and a wrong order.
void TestAccShellNavigation::rights()
{
    QFETCH(QStringList, permissions);
    QFETCH(QStringList, visible);
    QFETCH(QStringList, groups);

    const AccShellNavigation navigation(permissions);
    QStringList shownKeys;
    QStringList shownGroups;
    for (const AccShellNavigation::NavGroup &group : navigation.visibleGroups()) {
        // A group whose pages are all closed must be left out, not listed empty.
        QVERIFY(!group.items.isEmpty());
        shownGroups.append(group.titleKey);
        for (const AccShellNavigation::Nav &nav : group.items)
            shownKeys.append(nav.key);
    }
    QCOMPARE(shownKeys, visible);
    QCOMPARE(shownGroups, groups);

    // Goes through the whole table, so closed pages are checked too: the "cash" row expects two
    // pages open and 27 closed.
    for (const AccShellNavigation::Nav &nav : AccShellNavigation::table()) {
        QCOMPARE(navigation.can(nav.key), visible.contains(nav.key));
        QCOMPARE(navigation.isVisible(nav.key), visible.contains(nav.key));
    }
    QVERIFY(!navigation.isVisible(QStringLiteral("not_a_page")));
    // With nothing visible there is no first page; otherwise it is the first in display order.
    if (visible.isEmpty())
        QVERIFY(!navigation.firstVisible());
    else
        QCOMPARE(navigation.firstVisible()->key, visible.first());
}

// A QCoreApplication is enough, as no widget is made. The class is declared in a .cpp file, so its
// moc output has to be included below.
QTEST_GUILESS_MAIN(TestAccShellNavigation)
#include "tst_acc_shell_navigation.moc"
