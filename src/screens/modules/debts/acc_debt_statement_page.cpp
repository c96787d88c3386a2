/*
 * Sets up the shared statement page for debt accounts; the base class runs the page, and the code
 * here supplies its callbacks, text keys and entry types. The list callback gives the accounts to
 * choose from, and the chosen id and period go to the statement callback, which returns the answer
 * as JSON. Before printing, the chosen list row can lend its type label to the statement. The
 * callbacks hold their own copies of the repositories, so they do not depend on the setup
 * function's argument.
 */
#include "screens/modules/debts/acc_debt_statement_page.h"

#include "core/acc_json_coercion.h"
#include "models/acc_customer_models.h"
#include "printing/acc_debt_printer.h"
#include "screens/acc_page_context.h"
#include "services/acc_api.h"
#include "theme/acc_icons.h"
#include "widgets/acc_lookup_resolvers.h"
#include "widgets/acc_picker_dialogs.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <utility>

namespace {

// Glyphs of the entry type pills.
constexpr char16_t kFlagGlyph = 0xe153;
constexpr char16_t kIncomingGlyph = 0xe0b5; // call_received
// Serves both adjustments and entries whose type is not in the table of types.
constexpr char16_t kReceiptGlyph = 0xe8b0;

// The active debt accounts with their balances, each its service object.
QCoro::Task<QList<AccJsonObject>> debtAccountRows(AccRepositories repositories)
{
    auto read = repositories.api().listDebtAccounts(true);
    const QList<AccDebtAccount> accounts = co_await read;
    QList<AccJsonObject> rows;
    rows.reserve(accounts.size());
    for (const AccDebtAccount &account : accounts)
        rows.append(account.toJson());
    co_return rows;
}

QCoro::Task<AccJson> debtStatement(AccRepositories repositories, qint64 id, AccPeriod period)
{
    auto read = repositories.api().getDebtStatement(id, std::move(period));
    const AccDebtAccountStatementResult statement = co_await read;
    co_return AccJson(statement.toJson());
}

// The statement to print with the kind of account that the list gave the
// chosen account, where the statement's own account names none.
AccJsonObject withChosenTypeLabel(AccJsonObject statement, const AccJsonObject &chosen)
{
    // Without a usable label in the chosen row there is nothing to lend, and the statement is
    // returned unchanged.
    const QString label = asString(chosen, "type_label").value_or(QString()).trimmed();
    if (label.isEmpty())
        return statement;
    // The account as the printer finds it: the first of these keys that is
    // not null.
    for (const char *key : {"account", "debt_account", "supplier"}) {
        // With "account" null and "supplier" an object, the loop passes over the first two keys
        // and works on "supplier".
        const auto found = statement.find(key);
        if (found == statement.end() || found->second.is_null())
            continue;
        AccJson &account = found->second;
        // A label that the statement already has is kept; only a missing or blank one is filled.
        if (account.is_object() && asString(account, "type_label").value_or(QString()).trimmed().isEmpty())
            account["type_label"] = label.toStdString();
        // Stops at the first key that is not null, even when nothing was filled in. Going on would
        // put the label on an account that the printer does not read.
        break;
    }
    return statement;
}

AccStatementPageSetup debtSetup(const AccRepositories &repositories)
{
    return {
        .key = QStringLiteral("debt_statement"),
        .source = {.list = [repositories] { return debtAccountRows(repositories); },
                   .statement = [repositories](qint64 id, AccPeriod period) {
                       return debtStatement(repositories, id, std::move(period));
                   }},
        .exportStatement = [repositories](qint64 id, AccStatementExportQuery query) {
            return repositories.api().exportDebtStatement(id, std::move(query));
        },
        .print = &AccDebtPrinter::printStatement,
        .completeForPrint = withChosenTypeLabel,
        .display = accDebtAccountNameDisplay,
        .picker = showAccDebtAccountPickerDialog,
        .nameKey = QStringLiteral("debt_statement.fieldName"),
        .lookupHintKey = QStringLiteral("debt_statement.accountLookupHint"),
        .selectHintKey = QStringLiteral("debt_statement.selectHint"),
        .selectFirstKey = QStringLiteral("debt_statement.selectFirst"),
        .exportKey = QStringLiteral("debt_statement.exportExcel"),
        .exportDoneKey = QStringLiteral("debt_statement.exportExcelDone"),
        .printKey = QStringLiteral("debt_statement.print"),
        .fileStem = QStringLiteral("debt-statement"),
        .types = {{"opening", "debt_statement.typeOpening", 0xFF475569, 0xFFF1F5F9, kFlagGlyph},
                  {"sale", "debt_statement.typeSale", 0xFFB91C1C, 0xFFFEF2F2, AccIcons::pointOfSale},
                  {"payment", "debt_statement.typePayment", 0xFF15803D, 0xFFF0FDF4, kIncomingGlyph},
                  {"expense", "debt_statement.typeExpense", 0xFFB45309, 0xFFFFFBEB, AccIcons::payments},
                  {"adjustment", "suppliers.typeAdjustment", 0xFF6D28D9, 0xFFF5F3FF, kReceiptGlyph}},
        .otherGlyph = kReceiptGlyph,
    };
}

} // namespace

// The repositories are copied and not moved into the base: debtSetup reads the same parameter in
// this argument list, and the order in which arguments are evaluated is not fixed.
AccDebtStatementPage::AccDebtStatementPage(AccRepositories repositories, QString restaurantName, QWidget *parent)
    : AccStatementPage(repositories, std::move(restaurantName), debtSetup(repositories), parent)
{
}

QWidget *accDebtStatementPage(const AccPageContext &context, QWidget *parent)
{
    return new AccDebtStatementPage(context.repositories, context.restaurantName, parent);
}
