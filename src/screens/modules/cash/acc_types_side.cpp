#include "screens/modules/cash/acc_types_side.h"

#include "domain/repositories/acc_customers_repository.h"
#include "l10n/acc_l10n.h"
#include "services/acc_api.h"
#include "widgets/acc_picker_dialogs.h"

const AccTypesSide &AccTypesSide::expense()
{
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
    return m_kind == Kind::expense ? QStringLiteral("expense") : QStringLiteral("receipt_type");
}

QString AccTypesSide::label(QStringView name) const
{
    return accT(area() + QLatin1Char('.') + name.toString());
}

QCoro::Task<> AccTypesSide::createType(AccRepositories repositories, AccJsonObject body) const
{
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

QCoro::Task<std::optional<AccJsonObject>> AccTypesSide::pickCategory(QWidget *context, QList<AccJsonObject> rows,
                                                                     QString initialQuery) const
{
    return m_kind == Kind::expense ? showAccExpenseCategoryPickerDialog(context, std::move(rows), std::move(initialQuery))
                                   : showAccReceiptCategoryPickerDialog(context, std::move(rows), std::move(initialQuery));
}
