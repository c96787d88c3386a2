#include "screens/modules/history/acc_history_detail.h"

#include "screens/modules/cash/acc_voucher_form_page.h"
#include "screens/modules/inventory/acc_stock_count_form_page.h"
#include "screens/modules/inventory/acc_stock_count_form_state.h"
#include "screens/modules/production/acc_issue_form_support.h"
#include "screens/modules/production/acc_manufacturing_issue_form_page.h"
#include "screens/modules/production/acc_manufacturing_issue_form_state.h"
#include "screens/modules/production/acc_waste_issue_form_page.h"
#include "screens/modules/production/acc_waste_issue_form_state.h"
#include "screens/modules/purchases/acc_purchase_form_page.h"
#include "screens/modules/purchases/acc_purchase_form_state.h"
#include "services/acc_api.h"

#include <QWidget>

#include <array>
#include <utility>

namespace {

template <typename Record>
QCoro::Task<AccJson> recordOf(QCoro::Task<Record> request)
{
    const Record record = co_await std::move(request);
    co_return AccJson(record.json());
}

AccJsonObject objectOf(const AccJson &record)
{
    return record.is_object() ? record.get_ref<const AccJsonObject &>() : AccJsonObject();
}

QWidget *purchaseForm(const AccHistoryDetail &detail, bool returnView, QWidget *parent)
{
    AccPurchaseFormState::Options options;
    options.initialRecord = detail.record;
    options.viewOnly = true;
    options.returnView = returnView;
    options.onClose = detail.onClose;
    options.restaurantName = detail.restaurantName;
    return new AccPurchaseFormPage(detail.repositories, std::move(options), parent);
}

// A manufacturing or a waste issue: its id and the fetched draft.
template <typename Page, typename State>
QWidget *issueForm(const AccHistoryDetail &detail, QWidget *parent)
{
    typename State::Options options;
    options.draftId = detail.id;
    options.initialRecord = detail.record;
    options.viewOnly = true;
    options.onClose = detail.onClose;
    options.restaurantName = detail.restaurantName;
    return new Page(detail.repositories, std::move(options), parent);
}

using Builder = QWidget *(*)(const AccHistoryDetail &detail, QWidget *parent);

// One row per kind.
const std::array<std::pair<AccHistoryKind, Builder>, 7> kForms{{
    {AccHistoryKind::purchases,
     [](const AccHistoryDetail &detail, QWidget *parent) { return purchaseForm(detail, false, parent); }},
    {AccHistoryKind::purchaseReturns,
     [](const AccHistoryDetail &detail, QWidget *parent) { return purchaseForm(detail, true, parent); }},
    {AccHistoryKind::expenses,
     [](const AccHistoryDetail &detail, QWidget *parent) -> QWidget * {
         return new AccExpenseFormPage(detail.repositories, detail.restaurantName, detail.onClose,
                                       objectOf(detail.record), parent);
     }},
    {AccHistoryKind::receipts,
     [](const AccHistoryDetail &detail, QWidget *parent) -> QWidget * {
         return new AccReceiptFormPage(detail.repositories, detail.restaurantName, detail.onClose,
                                       objectOf(detail.record), parent);
     }},
    {AccHistoryKind::stockCounts,
     [](const AccHistoryDetail &detail, QWidget *parent) -> QWidget * {
         // No shortage goes to manufacturing from here.
         AccStockCountFormState::Options options;
         options.countId = detail.id;
         options.initialRecord = detail.record;
         options.viewOnly = true;
         options.onClose = detail.onClose;
         options.restaurantName = detail.restaurantName;
         return new AccStockCountFormPage(detail.repositories, std::move(options), parent);
     }},
    {AccHistoryKind::manufacturing, issueForm<AccManufacturingIssueFormPage, AccManufacturingIssueFormState>},
    {AccHistoryKind::waste, issueForm<AccWasteIssueFormPage, AccWasteIssueFormState>},
}};

} // namespace

bool accHistoryFetches(AccHistoryKind kind)
{
    return kind != AccHistoryKind::expenses && kind != AccHistoryKind::receipts;
}

QCoro::Task<AccJson> accHistoryFetch(AccApi *api, AccHistoryKind kind, qint64 id)
{
    switch (kind) {
    case AccHistoryKind::stockCounts:
        return recordOf(api->getStockCount(id));
    case AccHistoryKind::manufacturing:
        return recordOf(api->getManufacturingIssueDraft(id));
    case AccHistoryKind::waste:
        return recordOf(api->getWasteIssueDraft(id));
    default:
        return recordOf(api->getPurchase(id));
    }
}

QWidget *accHistoryDetailForm(AccHistoryKind kind, const AccHistoryDetail &detail, QWidget *parent)
{
    for (const auto &[formKind, build] : kForms) {
        if (formKind == kind)
            return build(detail, parent);
    }
    return nullptr;
}
