/*
 * Describes one manufacturing issue as a form (job name, title, source entry and columns) and
 * leaves the layout to the shared stock issue document. Both printIssue() calls end in the typed
 * job(): an issue in JSON is first read by accStockIssuePrint(). The texts come from two label
 * sets, this document's own and the one shared by the stock issues.
 */
#include "printing/acc_manufacturing_issue_printer.h"

#include "printing/acc_printer_labels.h"
#include "printing/acc_stock_issue_document.h"

#include <array>
#include <utility>

namespace {

// Same order as kLabels below, with count last. colUnit heads the valuation per unit, not the unit
// of measure: its text is the average month price.
enum class Label { title, fieldSource, colSystem, colCounted, colUnit, sourceManual, count };

using Labels = AccPrinterLabels<Label>;

// The texts of this document beside those of every stock issue.
const Labels::Table kLabels("manufacturing issue", {{
    accScreenLabel("nav.manufacturing_issue"),
    accScreenLabel("manufacturingIssue.fieldSource"),
    accPrintedLabel("printed.stockCount.colSystem"),
    accScreenLabel("stockCounts.colCountedQty"),
    accScreenLabel("stockCounts.colAvgMonthPrice"),
    accScreenLabel("manufacturingIssue.sourceManual"),
}});

} // namespace

// The other overloads lead here, so a change to the form reaches each way of printing an issue.
AccPreviewJob AccManufacturingIssuePrinter::job(const AccStockIssuePrint &issue, AccLocale locale,
                                                const std::optional<QString> &createdByName,
                                                const QString &restaurantName)
{
    const Labels labels(kLabels, locale);
    const AccStockIssueLabels shared = accStockIssueLabels(locale);
    using Cell = AccStockIssueCell;
    using ShLabel = AccStockIssueLabel;
    // Used twice. The job name takes it as it is, while the entry replaces "manual", in any letter
    // case, by the localized word: "Manual" gives the job "MFG-Manual".
    const QString &source = issue.sourceRef;
    AccStockIssueForm form;
    // The first text that is not empty wins: source "B7" gives "MFG-B7", no source but id "42"
    // gives "MFG-42", and neither gives "MFG-manufacturing-issue".
    form.jobName = QStringLiteral("MFG-")
                   + (!source.isEmpty() ? source : !issue.id.isEmpty() ? issue.id : QStringLiteral("manufacturing-issue"));
    form.title = labels(Label::title);
    // A draft typed by hand: the label of its source, as the screens show it.
    form.entries = {{labels(Label::fieldSource),
                     source.compare(QLatin1String("manual"), Qt::CaseInsensitive) == 0 ? labels(Label::sourceManual)
                                                                                       : source}};
    // Each entry ties a kind of cell to its heading and width, so moving an entry moves the whole
    // column. The number column names no width and takes the default.
    form.columns = {{Cell::number, shared(ShLabel::colNo)},
                    {Cell::sku, shared(ShLabel::colSku), 0.8},
                    {Cell::name, shared(ShLabel::colName), 1.6},
                    {Cell::systemQty, labels(Label::colSystem), 0.7},
                    {Cell::countedQty, labels(Label::colCounted), 0.7},
                    {Cell::qty, shared(ShLabel::colQty), 0.7},
                    {Cell::unitValuation, labels(Label::colUnit), 0.75},
                    {Cell::value, shared(ShLabel::colValue), 0.85}};
    return accStockIssueJob(std::move(form), locale, issue, createdByName, restaurantName);
}

// The locale is used twice: to read the issue's texts and then to choose the labels. Both must get
// the same one, or the page would mix languages.
AccPreviewJob AccManufacturingIssuePrinter::job(const AccJsonObject &issue, AccLocale locale,
                                                const std::optional<QString> &createdByName,
                                                const QString &restaurantName)
{
    return job(accStockIssuePrint(issue, locale), locale, createdByName, restaurantName);
}

// The issue is a copy held by the coroutine, so the caller may drop or change its own while the
// preview is open.
QCoro::Task<> AccManufacturingIssuePrinter::printIssue(QWidget *context, AccStockIssuePrint issue, AccLocale locale,
                                                       std::optional<QString> createdByName, QString restaurantName)
{
    co_await AccPreviewJob::open(context, job(issue, locale, createdByName, restaurantName));
}

QCoro::Task<> AccManufacturingIssuePrinter::printIssue(QWidget *context, AccJsonObject issue, AccLocale locale,
                                                       std::optional<QString> createdByName, QString restaurantName)
{
    // The JSON type of issue picks the overload of job() that converts it first.
    co_await AccPreviewJob::open(context, job(issue, locale, createdByName, restaurantName));
}
