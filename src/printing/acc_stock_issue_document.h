#pragma once

#include "core/acc_json.h"
#include "l10n/acc_locale.h"
#include "printing/acc_preview_job.h"
#include "printing/acc_printer_labels.h"

#include <QList>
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

// The key that marks a figure of an issue to print as an estimate of the
// form's, not stored with the draft: `key` + "_estimated" ("unit_valuation"
// on a line, "total_value" on the issue) holding true. The document prints
// such a figure after "≈ " and explains the mark under the totals. The marks
// are the printed map's own; the service never sends or receives them.
std::string accEstimatedKey(const char *key);

// The total value the document prints for `issue`: its "total_value" when it
// reads as a number, else the sum of its lines' worth (lines that are not
// objects count nothing). The lists of issues show the same figure.
double accStockIssueValue(const AccJsonObject &issue);

// The preview job of `issue` printed as `form` says. The issue is read when
// the document is built, so a shape it cannot hold fails there.
AccPreviewJob accStockIssueJob(AccStockIssueForm form, AccLocale locale, AccJsonObject issue,
                               std::optional<QString> createdByName, QString restaurantName);
