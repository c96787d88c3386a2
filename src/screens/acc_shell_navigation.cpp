/*
 * Decides which pages an actor sees by joining two fixed lists with a rights test. table()
 * describes each page, groupDefs() places the keys in groups, and can() maps a key to the rights
 * that open it. visibleGroups() brings the three together, and isVisible() and firstVisible() read
 * its result, so they agree with what the navigation shows. The permissions are set at
 * construction and no method here changes them; the lists are shared by all instances.
 */
#include "screens/acc_shell_navigation.h"

namespace {

constexpr AccIconStyle filled = AccIconStyle::filled;
constexpr AccIconStyle outlined = AccIconStyle::outlined;

AccShellNavigation::Nav nav(const char *key, char16_t icon, AccIconStyle style, bool mirrored = false)
{
    const QString text = QString::fromLatin1(key);
    return {text, QStringLiteral("nav.") + text, icon, style, mirrored};
}

} // namespace

// The rounded glyphs of the table are drawn filled: the bundled fonts are the
// filled and the outlined Material Icons.
const QList<AccShellNavigation::Nav> &AccShellNavigation::table()
{
    // Built on the first call and kept, so the returned reference stays valid. The order here is
    // not the display order: "units" follows "items" in this list, yet is shown in the settings
    // group. A new page also needs its key in groupDefs(), or it never becomes visible.
    static const QList<Nav> pages = {
        nav("dashboard", AccIcons::spaceDashboard, filled),
        nav("purchases", AccIcons::shoppingCart, outlined),
        nav("purchase_reversal", AccIcons::undo, filled, true),
        nav("supplier_statement", AccIcons::receiptLong, outlined),
        nav("expenses", AccIcons::payments, outlined),
        nav("receipts", AccIcons::requestQuote, outlined),
        nav("debt_statement", AccIcons::accountBalance, outlined),
        nav("operations_history", AccIcons::history, filled),
        nav("inventory", AccIcons::inventory2, outlined),
        nav("items", AccIcons::inventory2, outlined),
        nav("units", AccIcons::straighten, outlined),
        nav("expense_types", AccIcons::label, outlined, true),
        nav("receipt_types", AccIcons::label, outlined, true),
        nav("exchange_rates", AccIcons::currencyExchange, filled),
        nav("warehouses", AccIcons::warehouse, outlined),
        nav("suppliers", AccIcons::localShipping, outlined),
        nav("debt_accounts", AccIcons::badge, outlined),
        nav("transfers", AccIcons::swapHoriz, filled),
        nav("stock_counts", AccIcons::factCheck, outlined),
        nav("manufacturing_issue", AccIcons::output, filled),
        nav("waste_issue", AccIcons::deleteSweep, outlined),
        nav("recipes", AccIcons::receiptLong, outlined),
        nav("movements", AccIcons::timeline, outlined),
        nav("cash", AccIcons::accountBalanceWallet, outlined),
        nav("currency_exchange", AccIcons::currencyExchange, filled),
        nav("pos_sales", AccIcons::pointOfSale, outlined),
        nav("vouchers", AccIcons::receiptLong, outlined),
        nav("payroll", AccIcons::groups, outlined),
        nav("reports", AccIcons::analytics, outlined),
    };
    return pages;
}

const QList<AccShellNavigation::NavGroupDef> &AccShellNavigation::groupDefs()
{
    // The keys must match those of table() letter for letter, since visibleGroups() silently skips
    // a key it can't find there. The order of groups and keys also decides the page that
    // firstVisible() picks.
    static const QList<NavGroupDef> groups = {
        {QStringLiteral("nav.group.main"), {QStringLiteral("dashboard")}},
        {QStringLiteral("nav.group.operations"),
         {QStringLiteral("purchases"), QStringLiteral("purchase_reversal"), QStringLiteral("supplier_statement"),
          QStringLiteral("expenses"), QStringLiteral("receipts"), QStringLiteral("debt_statement")}},
        {QStringLiteral("nav.group.history"), {QStringLiteral("operations_history")}},
        {QStringLiteral("nav.group.stock"),
         {QStringLiteral("inventory"), QStringLiteral("items"), QStringLiteral("warehouses"),
          QStringLiteral("transfers"), QStringLiteral("stock_counts"), QStringLiteral("manufacturing_issue"),
          QStringLiteral("waste_issue"), QStringLiteral("recipes"), QStringLiteral("movements")}},
        {QStringLiteral("nav.group.settings"),
         {QStringLiteral("units"), QStringLiteral("expense_types"), QStringLiteral("receipt_types"),
          QStringLiteral("exchange_rates"), QStringLiteral("suppliers"), QStringLiteral("debt_accounts")}},
        {QStringLiteral("nav.group.finance"),
         {QStringLiteral("cash"), QStringLiteral("currency_exchange"), QStringLiteral("pos_sales"),
          QStringLiteral("vouchers"), QStringLiteral("payroll"), QStringLiteral("reports")}},
    };
    return groups;
}

std::optional<AccShellNavigation::Nav> AccShellNavigation::navByKey(const QString &key)
{
    // Returns a copy, so a caller may keep or change it without touching the shared table.
    for (const Nav &page : table()) {
        if (page.key == key)
            return page;
    }
    return std::nullopt;
}

AccShellNavigation::AccShellNavigation(QStringList permissions)
    : m_permissions(std::move(permissions))
{
}

bool AccShellNavigation::has(const char *right) const
{
    return m_permissions.contains(QString::fromLatin1(right), Qt::CaseSensitive);
}

bool AccShellNavigation::can(const QString &key) const
{
    // Answered before the key is looked at, so with this right even a key outside the table gets
    // true; isVisible() is the test that also requires a known page.
    if (m_permissions.contains(manageRight(), Qt::CaseSensitive))
        return true;
    const auto is = [&key](std::initializer_list<const char *> keys) {
        for (const char *candidate : keys) {
            if (key == QLatin1String(candidate))
                return true;
        }
        return false;
    };
    // From here on come the pages whose right is not simply "acc." and their key. No key stands in
    // two of these lists, so the order of the tests does not matter.
    if (is({"exchange_rates", "receipts"}))
        return has("acc.expenses");
    if (is({"supplier_statement", "debt_statement", "debt_accounts"}))
        return has("acc.suppliers");
    if (is({"receipt_types"}))
        return has("acc.expense_types");
    // One of the three rights is enough: an actor with only "acc.movements" opens the history
    // although "purchases" and "expenses" stay closed.
    if (is({"operations_history"}))
        return has("acc.purchases") || has("acc.expenses") || has("acc.movements");
    if (is({"purchase_reversal"}))
        return has("acc.purchases");
    if (is({"manufacturing_issue", "waste_issue"}))
        return has("acc.movements");
    // Either right opens the page; no "acc.currency_exchange" is looked for.
    if (is({"currency_exchange"}))
        return has("acc.cash") || has("acc.vouchers");
    if (is({"recipes"}))
        return has("acc.menu_items");
    // The rule for the remaining keys: "units" needs "acc.units". A page added without a test
    // above falls under it too, so its right must then be named after its key.
    return m_permissions.contains(QStringLiteral("acc.") + key, Qt::CaseSensitive);
}

QList<AccShellNavigation::NavGroup> AccShellNavigation::visibleGroups() const
{
    QList<NavGroup> groups;
    for (const NavGroupDef &def : groupDefs()) {
        NavGroup group{def.titleKey, {}};
        for (const QString &key : def.keys) {
            const std::optional<Nav> page = navByKey(key);
            // The key must be in the table and be allowed; `page` is tested first because it is
            // dereferenced in the next step.
            if (page && can(key))
                group.items.append(*page);
        }
        // Groups without pages are dropped, which firstVisible() relies on when it takes the first
        // item unchecked.
        if (!group.items.isEmpty())
            groups.append(group);
    }
    return groups;
}

bool AccShellNavigation::isVisible(const QString &key) const
{
    // Goes through the groups rather than can(), so an unknown or ungrouped key is false even for
    // an actor with the manage right. Each call builds the groups again.
    for (const NavGroup &group : visibleGroups()) {
        for (const Nav &page : group.items) {
            if (page.key == key)
                return true;
        }
    }
    return false;
}

std::optional<AccShellNavigation::Nav> AccShellNavigation::firstVisible() const
{
    const QList<NavGroup> groups = visibleGroups();
    if (groups.isEmpty())
        return std::nullopt;
    // With "acc.suppliers" alone, the main group is dropped and "supplier_statement" in the
    // operations group comes first, as "purchases" and "purchase_reversal" before it are not
    // allowed.
    return groups.first().items.first();
}
