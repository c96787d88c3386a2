/*
 * Describes a waste issue to the shared stock issue document: its title, the entry for the kind of
 * waste, and its columns. Each overload ends in the job for a typed issue, which fills a form and
 * passes it to accStockIssueJob; an issue in JSON is first converted by accStockIssuePrint. The
 * printIssue coroutines only build that job and wait for the preview.
 */
#include "printing/acc_waste_issue_printer.h"

#include "l10n/acc_service_codes.h"
#include "printing/acc_printer_labels.h"
#include "printing/acc_stock_issue_document.h"

#include <array>
#include <optional>
#include <utility>

namespace {

// kLabels follows this order row by row, so both must change together.
enum class Label { title, fieldType, colUnit, typeDamage, typeSpoilage, typeLoss, typeOther, typeTheft, count };

using Labels = AccPrinterLabels<Label>;

// The texts of this document beside those of every stock issue.
const Labels::Table kLabels("waste issue", {{
    accScreenLabel("nav.waste_issue"),
    accScreenLabel("wasteIssue.fieldType"),
    accPrintedLabel("printed.wasteIssue.colUnitValue"),
    accScreenLabel("wasteIssue.typeDamage"),
    accScreenLabel("wasteIssue.typeSpoilage"),
    accScreenLabel("wasteIssue.typeLoss"),
    accScreenLabel("wasteIssue.typeOther"),
    accScreenLabel("wasteIssue.typeTheft"),
}});

// The kind of waste as printed, as the screens show it: a known type by its
// label (compared trimmed, in any letter case), none as damage, any other
// made readable.
QString wasteTypeLabel(const Labels &labels, const std::optional<QString> &type)
{
    // Only an absent type counts as damage. A blank one is still a value: it matches no code below
    // and goes to accReadableCode.
    if (!type)
        return labels(Label::typeDamage);
    // " Loss " becomes "loss" and so finds its label.
    const QString value = type->trimmed().toLower();
    for (const auto &[code, label] : {std::pair("damage", Label::typeDamage), std::pair("spoilage", Label::typeSpoilage),
                                      std::pair("loss", Label::typeLoss), std::pair("other", Label::typeOther),
                                      std::pair("theft", Label::typeTheft)}) {
        if (value == QLatin1String(code))
            return labels(label);
    }
    // Passes the text as received, not the lowercased copy, so its own letter case is still there
    // to work with.
    return accReadableCode(*type);
}

} // namespace

AccPreviewJob AccWasteIssuePrinter::job(const AccStockIssuePrint &issue, AccLocale locale,
                                        const std::optional<QString> &createdByName, const QString &restaurantName)
{
    const Labels labels(kLabels, locale);
    const AccStockIssueLabels shared = accStockIssueLabels(locale);
    using Cell = AccStockIssueCell;
    using ShLabel = AccStockIssueLabel;
    AccStockIssueForm form;
    // The prefix stands in both cases: the id "17" gives "WASTE-17", and an empty id gives
    // "WASTE-waste-issue".
    form.jobName = QStringLiteral("WASTE-") + (issue.id.isEmpty() ? QStringLiteral("waste-issue") : issue.id);
    form.title = labels(Label::title);
    form.entries = {{labels(Label::fieldType), wasteTypeLabel(labels, issue.wasteType)}};
    // The unit column takes its heading from this document's own labels; the other headings are
    // those shared by the stock issues.
    form.columns = {{Cell::number, shared(ShLabel::colNo)},
                    {Cell::sku, shared(ShLabel::colSku), 0.9},
                    {Cell::name, shared(ShLabel::colName), 2.0},
                    {Cell::qty, shared(ShLabel::colQty), 0.8},
                    {Cell::unitValuation, labels(Label::colUnit), 0.85},
                    {Cell::value, shared(ShLabel::colValue), 0.95}};
    return accStockIssueJob(std::move(form), locale, issue, createdByName, restaurantName);
}

AccPreviewJob AccWasteIssuePrinter::job(const AccJsonObject &issue, AccLocale locale,
                                        const std::optional<QString> &createdByName, const QString &restaurantName)
{
    // The same locale serves to read the issue and to print it, so names and labels match.
    return job(accStockIssuePrint(issue, locale), locale, createdByName, restaurantName);
}

// Parameters are taken by value, so the coroutine keeps its own copies while it waits for the
// preview.
QCoro::Task<> AccWasteIssuePrinter::printIssue(QWidget *context, AccStockIssuePrint issue, AccLocale locale,
                                               std::optional<QString> createdByName, QString restaurantName)
{
    co_await AccPreviewJob::open(context, job(issue, locale, createdByName, restaurantName));
}

QCoro::Task<> AccWasteIssuePrinter::printIssue(QWidget *context, AccJsonObject issue, AccLocale locale,
                                               std::optional<QString> createdByName, QString restaurantName)
{
    co_await AccPreviewJob::open(context, job(issue, locale, createdByName, restaurantName));
}
