/*
 * Builds the two constant descriptions that steer the shared stock issue form and its lists, one
 * for manufacturing and one for waste. A template wraps the typed AccApi calls of a draft type in
 * closures that take and give plain JSON, so callers need not know the draft type. Each kind's
 * builder then sets only what departs from the header's defaults, and accStockIssueKind hands out
 * one shared instance per kind. The closures hold no AccApi: the caller passes one with each call.
 */
#include "screens/modules/production/acc_stock_issue_kind.h"

#include "data/repositories/acc_written_record.h"
#include "models/acc_manufacturing_issue_draft.h"
#include "models/acc_waste_issue_draft.h"
#include "printing/acc_manufacturing_issue_printer.h"
#include "printing/acc_waste_issue_printer.h"
#include "screens/modules/production/acc_issue_form_support.h"
#include "services/acc_api.h"
#include "services/api/acc_excel_api.h"

#include <utility>

namespace acc_stock_issue_kind {

// The endpoints of one kind of draft, by the API's calls and its printer.
template <typename Draft, typename PostResult, typename Printer>
AccStockIssueEndpoints endpoints(QCoro::Task<Draft> (AccApi::*read)(qint64),
                                 QCoro::Task<Draft> (AccApi::*create)(AccJsonObject),
                                 QCoro::Task<Draft> (AccApi::*update)(qint64, AccJsonObject),
                                 QCoro::Task<QList<Draft>> (AccApi::*list)(AccStockDocumentsQuery),
                                 QCoro::Task<PostResult> (AccApi::*post)(qint64), QCoro::Task<> (AccApi::*remove)(qint64))
{
    const auto json = [](const Draft &draft) { return draft.toJson(); };
    // The member pointers are captured by value, since the closures outlive this call. The export
    // members stay empty here, which means no export until a kind sets them.
    return {
        .read = [read](AccApi &api, qint64 id) { return accIssueDraftMap((api.*read)(id)); },
        .create = [create](AccApi &api, AccJsonObject body) { return accIssueDraftMap((api.*create)(std::move(body))); },
        .update = [update](AccApi &api, qint64 id, AccJsonObject body) {
            return accIssueDraftMap((api.*update)(id, std::move(body)));
        },
        .list = [list](AccApi &api) { return accRowsRead((api.*list)({})); },
        .readAgain = [read, json](AccApi &api, qint64 id) { return accRecordOrGone((api.*read)(id), json); },
        .post = [post](AccApi &api, qint64 id) -> QCoro::Task<std::optional<QString>> {
            // The captured `post` lives in the closure, not in the coroutine's frame, so it is
            // read before the first co_await; after that only `result` is used.
            QCoro::Task<PostResult> posting = (api.*post)(id);
            const PostResult result = co_await std::move(posting);
            co_return result.message();
        },
        .remove = [remove](AccApi &api, qint64 id) { return (api.*remove)(id); },
        .print = [](QWidget *over, AccStockIssuePrint issue, AccLocale locale, std::optional<QString> createdBy,
                    QString restaurantName) {
            return Printer::printIssue(over, std::move(issue), locale, std::move(createdBy), std::move(restaurantName));
        },
    };
}

// A kind by its texts' area ("wasteIssue", which names its objects
// "WasteIssue"), its view-only title and its endpoints.
AccStockIssueKindInfo named(AccStockIssueKind kind, const QString &area, const QString &viewTitleKey,
                            AccStockIssueEndpoints endpoints)
{
    AccStockIssueKindInfo info;
    info.kind = kind;
    info.area = area;
    // Only the first letter is raised, so the inner capital stays: "manufacturingIssue" gives "M"
    // + "anufacturingIssue".
    info.objectStem = area.left(1).toUpper() + area.mid(1);
    info.viewTitleKey = viewTitleKey;
    info.endpoints = std::move(endpoints);
    return info;
}

AccStockIssueKindInfo manufacturing()
{
    // The printer type appears in no parameter of endpoints(), so it cannot be deduced and the
    // types are spelled out.
    AccStockIssueKindInfo info = named(
        AccStockIssueKind::manufacturing, QStringLiteral("manufacturingIssue"),
        QStringLiteral("manufacturingIssue.title"),
        endpoints<AccManufacturingIssueDraft, AccManufacturingIssuePostResult, AccManufacturingIssuePrinter>(
            &AccApi::getManufacturingIssueDraft, &AccApi::createManufacturingIssueDraft,
            &AccApi::updateManufacturingIssueDraft, &AccApi::listManufacturingIssueDrafts,
            &AccApi::postManufacturingIssueDraft, &AccApi::deleteManufacturingIssueDraft));
    // Switches not named here keep their defaults: storeOnLeave stays empty, for example, so
    // leaving a changed form asks first.
    info.hidesShortageNote = true;
    info.source = true;
    info.warehouseFixedOnceStored = true;
    info.knowsIdBeforeRead = true;
    info.keepsLastDraft = true;
    info.valuesLines = true;
    info.tellsMissingDate = true;
    info.requiresPositiveQty = true;
    info.appliesSaveAnswer = true;
    return info;
}

AccStockIssueKindInfo waste()
{
    AccStockIssueKindInfo info =
        named(AccStockIssueKind::waste, QStringLiteral("wasteIssue"), QStringLiteral("history.detailWaste"),
              endpoints<AccWasteIssueDraft, AccWasteIssuePostResult, AccWasteIssuePrinter>(
                  &AccApi::getWasteIssueDraft, &AccApi::createWasteIssueDraft, &AccApi::updateWasteIssueDraft,
                  &AccApi::listWasteIssueDrafts, &AccApi::postWasteIssueDraft, &AccApi::deleteWasteIssueDraft));
    // With an id the call exports that one draft; the list page uses the same call without an id
    // for its whole-list export.
    info.endpoints.exportWorkbook = [](AccApi &api, qint64 id) { return api.excel().exportWasteIssues(id); };
    info.endpoints.exportStem = QStringLiteral("waste-issue-");
    info.readsSetupBehindRecord = true;
    info.wasteType = true;
    info.linesCarryStock = true;
    info.printNeedsLines = true;
    // Not empty, so Back and Escape run the "save" action on a changed draft instead of asking.
    info.storeOnLeave = QStringLiteral("save");
    return info;
}

} // namespace acc_stock_issue_kind

const AccStockIssueKindInfo &accStockIssueKind(AccStockIssueKind kind)
{
    // Both kinds are built once, on the first call for either, and live until the program ends, so
    // callers may keep the reference as the form state does.
    static const AccStockIssueKindInfo manufacturing = acc_stock_issue_kind::manufacturing();
    static const AccStockIssueKindInfo waste = acc_stock_issue_kind::waste();
    // Whatever is not waste gets manufacturing, so a third kind would need its own branch here.
    return kind == AccStockIssueKind::waste ? waste : manufacturing;
}
