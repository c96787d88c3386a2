#pragma once

#include "core/acc_json.h"
#include "l10n/acc_locale.h"
#include "printing/acc_preview_job.h"
#include "printing/acc_printer_labels.h"

#include <QList>
#include <QtGlobal>
#include <QString>

#include <optional>
#include <string>

// The stock issue document, as the manufacturing and the waste issue printers
// print it (acc_manufacturing_issue_printer.h, acc_waste_issue_printer.h): A4
// portrait pages laid out right to left in every language. Every page carries
// the brand and the title at the right, the time of printing and the user at
// the left, and "page n / N" at the foot. The body holds the warehouse, the
// date, the entries of the printer's own, the status and the author; the
// issue's lines under a heading row that stands once, their columns placed
// from the left edge; the line count, the total quantity and the total value
// at the left; the notes when there are any. Every label reads "Label: value"
// in its own language.
//
// Figures, with English digits: quantities "#,##0.##", money in whole dinars
// "#,##0", halves away from zero; totals are sums of the unrounded figures.
// Numbers are read with asDouble ("2.5" is 2.5, "abc" is absent). A line is
// worth its "line_value", else its quantity times its "unit_valuation"; a
// valuation of 0 or less prints "—" in both money cells, yet the line's worth
// still enters the total. The total value is the issue's "total_value" when
// it reads as a number.
//
// An issue the document cannot hold fails its build with AccFormatException,
// whose text the preview shows: a "warehouse" that is not an object, "lines"
// that is not a list, a line that is not an object.
//
// The printers take the issue typed (AccStockIssuePrint), as the forms hand
// it, or as the service sends it, read by accStockIssuePrint.

// The texts that both documents print, in the five languages.
enum class AccStockIssueLabel {
    metaUser, metaPage, fieldWarehouse, fieldDate, fieldStatus, fieldCreatedBy, statusDraft, statusPosted, colNo,
    colSku, colName, colQty, colValue, footerLines, footerTotalQty, footerTotalValue, iqd, notes, estimateNote, count
};

using AccStockIssueLabels = AccPrinterLabels<AccStockIssueLabel>;

// The shared texts in `locale`.
AccStockIssueLabels accStockIssueLabels(AccLocale locale);

// What a column of the lines table shows.
enum class AccStockIssueCell { number, sku, name, systemQty, countedQty, qty, unitValuation, value };

struct AccStockIssueColumn
{
    AccStockIssueCell cell = AccStockIssueCell::number;
    QString heading;
    // The column's share of the width that the number column's 22 points
    // leave; the number column ignores it.
    qreal flex = 1;
};

// An entry of the info grid: "Label: value".
struct AccStockIssueEntry
{
    QString label;
    QString value;
};

// What sets one kind of issue apart: the job's name, the title of the header
// and the preview, the info grid's entries of its own (after the date, before
// the status) and the table's columns from the left edge.
struct AccStockIssueForm
{
    QString jobName;
    QString title;
    QList<AccStockIssueEntry> entries;
    QList<AccStockIssueColumn> columns;
};

// One line of an issue as the document prints it.
struct AccStockIssuePrintLine
{
    QString sku;
    QString name;
    std::optional<double> systemQty;
    std::optional<double> countedQty;
    double qty = 0;
    // Present only above 0; else "—" stands in both money cells.
    std::optional<double> unitValuation;
    // The line's worth, which enters the total whatever its valuation.
    double value = 0;
    // The valuation is the form's estimate: printed after "≈ ".
    bool estimated = false;
    // The line's item, for a form that values lines itself; not printed.
    qint64 itemId = 0;
};

// An issue as the stock issue document prints it, whichever its kind: what
// a form hands its printer, and what an issue of the service reads as
// (accStockIssuePrint).
struct AccStockIssuePrint
{
    // The stored issue's id; empty for a draft not yet stored.
    QString id;
    // The date as printed.
    QString date;
    // "code — name" in the document's language; blank prints "—".
    QString warehouse;
    bool posted = false;
    QString createdBy;
    QString notes;
    // A manufacturing issue's source ("manual", a count's reference).
    QString sourceRef;
    // A waste issue's kind of waste as the service writes it; none is damage.
    std::optional<QString> wasteType;
    QList<AccStockIssuePrintLine> lines;
    double totalValue = 0;
    // The total holds the form's estimate: printed after "≈ ".
    bool totalEstimated = false;
    // Why the issue cannot be printed: the document's build fails with it
    // (AccFormatException), so that the preview shows it.
    QString fault;
};

// The key that marks a figure of an issue of the service's shape as an
// estimate of the form's, not stored with the draft: `key` + "_estimated"
// ("unit_valuation" on a line, "total_value" on the issue) holding true.
// Such a figure reads as estimated (AccStockIssuePrintLine::estimated,
// AccStockIssuePrint::totalEstimated); the service never sends or receives
// the marks.
std::string accEstimatedKey(const char *key);

// The total value the document prints for `issue`: its "total_value" when it
// reads as a number, else the sum of its lines' worth (lines that are not
// objects count nothing). The lists of issues show the same figure.
double accStockIssueValue(const AccJsonObject &issue);

// A warehouse of the service as printed in `locale`: "code — name", a part
// missing or blank left out, "—" without either or without a warehouse.
QString accStockIssueWarehouse(const AccJsonObject *warehouse, AccLocale locale);

// `issue` of the service as printed in `locale`; a shape the document cannot
// hold leaves its fault.
AccStockIssuePrint accStockIssuePrint(const AccJsonObject &issue, AccLocale locale);

// The preview job of `issue` printed as `form` says; an issue with a fault
// fails its build.
AccPreviewJob accStockIssueJob(AccStockIssueForm form, AccLocale locale, AccStockIssuePrint issue,
                               std::optional<QString> createdByName, QString restaurantName);
