#pragma once

#include "printing/acc_pdf_document.h"
#include "printing/acc_pdf_element.h"
#include "printing/acc_pdf_style.h"
#include "printing/acc_preview_job.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

// The page frame of the landscape list reports (stock on hand, stock items,
// the reports): what stands above and below the body on every page.
struct AccListReportFrame
{
    // The restaurant's name: printed trimmed and upper-cased, "KORVANE" when blank.
    QString restaurantName;
    QString title;
    // The signed-in person: trimmed, "—" when blank.
    QString createdByName;
    // The labels of the user line and of the page numbers ("User", "Page").
    QString userLabel;
    QString pageLabel;
    // The line under the brand that tells what the list was made with; none
    // when empty. Its items carry `filterTag`. Aligned to the start of its
    // direction unless `filterAlign` says otherwise.
    QString filterLine = {};
    QString filterTag = QStringLiteral("filters");
    std::optional<AccPdfAlign> filterAlign = std::nullopt;
    // The direction the filter line reads in: that of its labels' language, so
    // that a typed search in another script ("Search: زيت" on an English list)
    // does not turn the labels round. By its script when unset.
    std::optional<Qt::LayoutDirection> filterDirection = std::nullopt;
    // The direction the whole document reads in. Unset: left to right, with
    // the brand and the title each aligned by its script (the stock lists).
    // Set: the header, the body and the footer read in it, and the brand, the
    // title and the filter line stand at its reading start (at the right in
    // a right-to-left document) whatever their script.
    std::optional<Qt::LayoutDirection> direction = std::nullopt;
};

// An A4 landscape document (margins 24, 18, 24, 22 points), laid out in
// `frame.direction` (left to right when unset), titled `frame.title`, with on
// every page:
// - at the top, the brand over the title at the start side (see `direction`
//   for how they are aligned), and at the end side the date and time of printing ("yyyy-MM-dd  HH:mm:ss", taken once
//   from AccClock) over "User: name"; then the filter line across the page
//   and a black rule;
// - at the foot, centred, "Page k / n".
// The printer adds its body.
AccPdfDocument accListReportDocument(const AccListReportFrame &frame);

// A list report's summary at the right end of its line: "label: value"
// pairs (AccPdfText::labelValueInline, the labels in `labelStyle`, the
// values in `valueStyle`), `gap` points apart, the first at the reading start
// of the labels' language (the rightmost one for Arabic script).
AccPdfElement accListReportSummary(const QList<std::pair<QString, QString>> &pairs, const AccPdfStyle &labelStyle,
                                   const AccPdfStyle &valueStyle, qreal gap = 28);

// The preview job of a list report: named `stem`, "-" and the time of the
// call ("yyyyMMdd-HHmm"), titled `title`, on landscape pages.
AccPreviewJob accListReportJob(const QString &stem, const QString &title, std::function<AccPdfDocument()> document);
