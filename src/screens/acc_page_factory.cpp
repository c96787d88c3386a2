#include "screens/acc_page_factory.h"

#include "screens/acc_placeholder_page.h"

#include <QHash>

namespace {

const QString kDashboard = QStringLiteral("dashboard");

// The page of every navigation key. Register a module's page here by
// replacing its key's placeholder with the page's builder (see the header).
const QHash<QString, AccPageBuilder> &registry()
{
    static const QHash<QString, AccPageBuilder> builders = {
        {QStringLiteral("dashboard"), &AccPlaceholderPage::build},
        {QStringLiteral("purchases"), &AccPlaceholderPage::build},
        {QStringLiteral("purchase_reversal"), &AccPlaceholderPage::build},
        {QStringLiteral("supplier_statement"), &AccPlaceholderPage::build},
        {QStringLiteral("expenses"), &AccPlaceholderPage::build},
        {QStringLiteral("receipts"), &AccPlaceholderPage::build},
        {QStringLiteral("debt_statement"), &AccPlaceholderPage::build},
        {QStringLiteral("operations_history"), &AccPlaceholderPage::build},
        {QStringLiteral("inventory"), &AccPlaceholderPage::build},
        {QStringLiteral("items"), &AccPlaceholderPage::build},
        {QStringLiteral("units"), &AccPlaceholderPage::build},
        {QStringLiteral("expense_types"), &AccPlaceholderPage::build},
        {QStringLiteral("receipt_types"), &AccPlaceholderPage::build},
        {QStringLiteral("exchange_rates"), &AccPlaceholderPage::build},
        {QStringLiteral("warehouses"), &AccPlaceholderPage::build},
        {QStringLiteral("suppliers"), &AccPlaceholderPage::build},
        {QStringLiteral("debt_accounts"), &AccPlaceholderPage::build},
        {QStringLiteral("transfers"), &AccPlaceholderPage::build},
        {QStringLiteral("stock_counts"), &AccPlaceholderPage::build},
        {QStringLiteral("manufacturing_issue"), &AccPlaceholderPage::build},
        {QStringLiteral("waste_issue"), &AccPlaceholderPage::build},
        {QStringLiteral("recipes"), &AccPlaceholderPage::build},
        {QStringLiteral("movements"), &AccPlaceholderPage::build},
        {QStringLiteral("cash"), &AccPlaceholderPage::build},
        {QStringLiteral("currency_exchange"), &AccPlaceholderPage::build},
        {QStringLiteral("pos_sales"), &AccPlaceholderPage::build},
        {QStringLiteral("vouchers"), &AccPlaceholderPage::build},
        {QStringLiteral("payroll"), &AccPlaceholderPage::build},
        {QStringLiteral("reports"), &AccPlaceholderPage::build},
    };
    return builders;
}

QHash<QString, AccPageBuilder> &testBuilders()
{
    static QHash<QString, AccPageBuilder> builders;
    return builders;
}

} // namespace

QWidget *AccPageFactory::build(const AccPageContext &context, QWidget *parent)
{
    if (!registry().contains(context.key)) {
        AccPageContext dashboard = context;
        dashboard.key = kDashboard;
        return build(dashboard, parent);
    }
    const auto test = testBuilders().constFind(context.key);
    if (test != testBuilders().cend())
        return (*test)(context, parent);
    return registry()[context.key](context, parent);
}

QStringList AccPageFactory::keys()
{
    return registry().keys();
}

void AccPageFactory::setTestBuilder(const QString &key, AccPageBuilder builder)
{
    if (builder)
        testBuilders().insert(key, std::move(builder));
    else
        testBuilders().remove(key);
}

void AccPageFactory::clearTestBuilders()
{
    testBuilders().clear();
}
