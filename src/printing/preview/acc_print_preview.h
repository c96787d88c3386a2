#pragma once

#include "printing/preview/acc_print_bridge.h"

#include <QByteArray>
#include <QCoroTask>
#include <QPageLayout>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// A document built for the preview: its PDF and its text page by page as the
// program laid it out, in reading order (accPdfReadingText), which a screen
// reader reads from the preview.
struct AccPreviewDocument
{
    QByteArray pdf;
    QStringList pageTexts;
};
using AccPreviewBuild = std::function<QCoro::Task<AccPreviewDocument>(QPageLayout)>;

// The print preview every printer ends in: a full page laid over the main
// window's content (below its caption bar) that shows the document as it
// will print, zooms it, prints it through the system print dialog, saves a
// copy to share, and goes back. open() completes when the user leaves the
// preview (its back button, or the window's close button, which closes the
// preview instead of the window while it shows).
//
// The document is never built before it is needed: `build` is called for
// every show and zoom change, for every print and every share, and each
// call lays the document out again. A printer hands over a plain lambda that
// calls a free coroutine taking copies of its data, never a capturing lambda
// coroutine: a build may still run after the preview has closed.
//
//   // acc_transfer_printer.cpp
//   namespace {
//   QCoro::Task<QByteArray> buildTransfer(AccJson transfer, AccLocale locale, QString user)
//   {
//       AccPdfDocument document(AccPdfPageFormat::a4Portrait(QMarginsF(24, 24, 24, 24)));
//       ... // lays the transfer out in `locale`
//       co_return document.toPdf();
//   }
//   } // namespace
//
//   QCoro::Task<> AccTransferPrinter::printTransfer(QWidget *context, AccJson transfer, AccLocale locale, QString user)
//   {
//       const QString jobName = asString(transfer, "reference_no").value_or(QStringLiteral("transfer"));
//       const QString title = labels.title();
//       AccPdfBuild build = [transfer, locale, user](QPageLayout) { return buildTransfer(transfer, locale, user); };
//       co_await AccPrintPreview::open(context, std::move(build), jobName, AccPrintPreview::a4(), title);
//   }
//
// The job name names the print job and the shared file: trimmed, "document"
// when blank, and ".pdf" after it for the file ("inv-7" shares as
// "inv-7.pdf"). The page format is what the print dialog starts with.
//
// With `shown`, the preview shows the document that build gives, with its
// text for screen readers (AccPreviewJob gives one); without, it shows
// `build`'s and reads nothing but the page numbers.
class AccPrintPreview
{
public:
    using Build = AccPdfBuild;

    // Shows the preview over the window of `parent` and completes when it
    // closes (at once without a parent).
    static QCoro::Task<> open(QWidget *parent, Build build, QString jobName, QPageLayout pageFormat, QString title,
                              AccPreviewBuild shown = {});

    // The page format printers pass: A4 with margins of 2 cm on every side.
    static QPageLayout a4(QPageLayout::Orientation orientation = QPageLayout::Portrait);

    // The job name as used: trimmed, "document" when that leaves nothing.
    static QString effectiveJobName(const QString &jobName);
    // The name a shared copy is offered under: the effective job name and ".pdf".
    static QString shareFileName(const QString &jobName);
};
