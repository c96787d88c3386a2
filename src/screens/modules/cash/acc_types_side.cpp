/*
 * Sends each request of the types pages to the service calls of its side, expense or receipt.
 * Lists, saves and deletes take the expense side through repositories.customers() and the receipt
 * side through repositories.api(); spreadsheets go through api.excel() for both. The expense lists
 * arrive as entities and the receipt lists as records, and both leave as plain AccJsonObject rows,
 * so callers handle them alike. The class holds nothing but its kind, and its two static instances
 * are shared.
 */
#include "screens/modules/cash/acc_types_side.h"

#include "core/acc_api_exception.h"
#include "core/acc_outcome.h"
#include "domain/mappers/acc_customer_mappers.h"
#include "domain/repositories/acc_customers_repository.h"
#include "l10n/acc_l10n.h"
#include "services/acc_api.h"
#include "services/api/acc_excel_api.h"
#include "widgets/acc_picker_dialogs.h"

#include <utility>

const AccTypesSide &AccTypesSide::expense()
{
    // Made on the first call and kept until the program ends, which is what lets AccTypesPage keep
    // a bare pointer to it.
    static const AccTypesSide side(Kind::expense);
    return side;
}

const AccTypesSide &AccTypesSide::receipt()
{
    static const AccTypesSide side(Kind::receipt);
    return side;
}

QString AccTypesSide::area() const
{
    // The two names are not built alike: tabTypes becomes expense.tabTypes on one side and
    // receipt_type.tabTypes on the other.
    return m_kind == Kind::expense ? QStringLiteral("expense") : QStringLiteral("receipt_type");
}

QString AccTypesSide::label(QStringView name) const
{
    // Looked up on each call, so text already set on a widget stays in the old language until
    // label is called again, as AccTypesPage::relabel does.
    return accT(area() + QLatin1Char('.') + name.toString());
}

QCoro::Task<> AccTypesSide::createType(AccRepositories repositories, AccJsonObject body) const
{
    // The repositories and the body are by-value parameters, held in the coroutine's frame, so
    // they stay in place while the request runs. A failure leaves the co_await as an exception for
    // the caller; updates, category saves and deletes work the same way.
    if (m_kind == Kind::expense)
        co_await repositories.customers().createExpenseType(std::move(body));
    else
        co_await repositories.api().createReceiptType(std::move(body));
}

QCoro::Task<> AccTypesSide::updateType(AccRepositories repositories, qint64 id, AccJsonObject body) const
{
    if (m_kind == Kind::expense)
        co_await repositories.customers().updateExpenseType(id, std::move(body));
    else
        co_await repositories.api().updateReceiptType(id, std::move(body));
}

QCoro::Task<> AccTypesSide::createCategory(AccRepositories repositories, AccJsonObject body) const
{
    if (m_kind == Kind::expense)
        co_await repositories.customers().createExpenseCategory(std::move(body));
    else
        co_await repositories.api().createReceiptCategory(std::move(body));
}

QCoro::Task<> AccTypesSide::updateCategory(AccRepositories repositories, qint64 id, AccJsonObject body) const
{
    if (m_kind == Kind::expense)
        co_await repositories.customers().updateExpenseCategory(id, std::move(body));
    else
        co_await repositories.api().updateReceiptCategory(id, std::move(body));
}

QCoro::Task<std::optional<AccJsonObject>> AccTypesSide::pickType(QWidget *context, QList<AccJsonObject> rows,
                                                                 QString initialQuery) const
{
    // Not a coroutine: it hands on the dialog's own task, with rows and query moved in, so the
    // caller awaits the dialog directly.
    return m_kind == Kind::expense ? showAccExpenseTypePickerDialog(context, std::move(rows), std::move(initialQuery))
                                   : showAccReceiptTypePickerDialog(context, std::move(rows), std::move(initialQuery));
}

QCoro::Task<std::optional<AccJsonObject>> AccTypesSide::pickCategory(QWidget *context, QList<AccJsonObject> rows,
                                                                     QString initialQuery) const
{
    return m_kind == Kind::expense ? showAccExpenseCategoryPickerDialog(context, std::move(rows), std::move(initialQuery))
                                   : showAccReceiptCategoryPickerDialog(context, std::move(rows), std::move(initialQuery));
}

namespace {

template <typename Record>
QList<AccJsonObject> objectsOf(const QList<Record> &records)
{
    QList<AccJsonObject> rows;
    for (const Record &record : records)
        rows.append(record.json());
    return rows;
}

// The expense side's lists come as entities and go back to their records.
template <typename Entity>
QList<AccJsonObject> recordsOf(const QList<Entity> &entities)
{
    QList<AccJsonObject> rows;
    for (const Entity &entity : entities)
        rows.append(toDto(entity).json());
    return rows;
}

QCoro::Task<QList<AccJsonObject>> categoriesOf(AccRepositories repositories, bool expense)
{
    if (expense) {
        auto request = repositories.customers().listExpenseCategories();
        const QList<ExpenseCategoryEntity> categories = co_await request;
        co_return recordsOf(categories);
    }
    auto request = repositories.api().listReceiptCategories();
    const QList<AccReceiptCategory> categories = co_await request;
    co_return objectsOf(categories);
}

QCoro::Task<QList<AccJsonObject>> typesOf(AccRepositories repositories, bool expense)
{
    if (expense) {
        // False, here and for the receipt types, stands for the whole list with inactive types
        // included, which gives the page's status column both states to show.
        auto request = repositories.customers().listExpenseTypes(false);
        const QList<ExpenseTypeEntity> types = co_await request;
        co_return recordsOf(types);
    }
    auto request = repositories.api().listReceiptTypes(false);
    const QList<AccReceiptType> types = co_await request;
    co_return objectsOf(types);
}

} // namespace

QCoro::Task<AccTypesSide::Lists> AccTypesSide::loadLists(AccRepositories repositories) const
{
    const bool expense = m_kind == Kind::expense;
    Lists lists;
    // accOutcome turns an exception into the failure of a result, so the await does not throw and
    // the code can go on to the types. If the categories are refused and the types arrive, the
    // caller gets no categories, the types and the refusal; with no connection it gets only the
    // failure.
    auto categories = accOutcome(categoriesOf(repositories, expense));
    AccOutcome<QList<AccJsonObject>> gotCategories = co_await std::move(categories);
    lists.categories = std::move(gotCategories.value);
    lists.failure = gotCategories.failure;
    // A refused category list still lets the types be read and shown; any
    // other failure (no connection) ends the load.
    if (lists.failure && !accApiRefusal(lists.failure))
        co_return lists;
    auto types = accOutcome(typesOf(repositories, expense));
    AccOutcome<QList<AccJsonObject>> gotTypes = co_await std::move(types);
    lists.types = std::move(gotTypes.value);
    if (!lists.failure)
        lists.failure = gotTypes.failure;
    co_return lists;
}

QCoro::Task<QList<AccJsonObject>> AccTypesSide::readList(AccRepositories repositories, bool types) const
{
    const bool expense = m_kind == Kind::expense;
    // Unlike in loadLists, no accOutcome is used, so a failure is thrown to whoever awaits the
    // task.
    return types ? typesOf(std::move(repositories), expense) : categoriesOf(std::move(repositories), expense);
}

QCoro::Task<> AccTypesSide::removeType(AccRepositories repositories, qint64 id) const
{
    if (m_kind == Kind::expense)
        co_await repositories.customers().deleteExpenseType(id);
    else
        co_await repositories.api().deleteReceiptType(id);
}

QCoro::Task<> AccTypesSide::removeCategory(AccRepositories repositories, qint64 id) const
{
    if (m_kind == Kind::expense)
        co_await repositories.customers().deleteExpenseCategory(id);
    else
        co_await repositories.api().deleteReceiptCategory(id);
}

QString AccTypesSide::sheetStem(bool types) const
{
    // The page builds file names from this: receipt types give receipt-types and then
    // receipt-types-import-template.xlsx. The prefix is receipt-, not the receipt_type of area().
    return (m_kind == Kind::expense ? QStringLiteral("expense-") : QStringLiteral("receipt-"))
        + (types ? QStringLiteral("types") : QStringLiteral("categories"));
}

QCoro::Task<QByteArray> AccTypesSide::exportList(AccApi &api, bool types) const
{
    // The excel call's task is returned as it is, and nothing here keeps api alive while it runs;
    // the same holds for importTemplate and importFile.
    if (m_kind == Kind::expense)
        return types ? api.excel().exportExpenseTypes() : api.excel().exportExpenseCategories();
    return types ? api.excel().exportReceiptTypes() : api.excel().exportReceiptCategories();
}

QCoro::Task<QByteArray> AccTypesSide::importTemplate(AccApi &api, bool types) const
{
    if (m_kind == Kind::expense)
        return types ? api.excel().expenseTypesImportTemplate() : api.excel().expenseCategoriesImportTemplate();
    return types ? api.excel().receiptTypesImportTemplate() : api.excel().receiptCategoriesImportTemplate();
}

QCoro::Task<AccJsonObject> AccTypesSide::importFile(AccApi &api, bool types, QString filePath) const
{
    if (m_kind == Kind::expense)
        return types ? api.excel().importExpenseTypes(std::move(filePath))
                     : api.excel().importExpenseCategories(std::move(filePath));
    return types ? api.excel().importReceiptTypes(std::move(filePath))
                 : api.excel().importReceiptCategories(std::move(filePath));
}
