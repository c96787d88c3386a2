#include "printing/acc_preview_job.h"

#include "printing/acc_pdf_document.h"
#include "printing/acc_pdf_layout.h"
#include "printing/acc_pdf_reading_order.h"
#include "printing/preview/acc_print_preview.h"

#include <QByteArray>
#include <QCoroTask>
#include <QPageLayout>

#include <utility>

namespace {

// The preview's builds: the job is held by value, so a build may outlive the
// preview that asked for it.
QCoro::Task<QByteArray> buildPdf(AccPreviewJob job)
{
    co_return job.pdf();
}

// What the preview shows: one layout gives the PDF and the text that a
// screen reader reads.
QCoro::Task<AccPreviewDocument> buildShown(AccPreviewJob job)
{
    const AccPdfDocument document = job.document();
    const AccPdfLayout layout = document.layout();
    co_return AccPreviewDocument{AccPdfDocument::toPdf(layout, document.title()), accPdfReadingText(layout)};
}

} // namespace

QByteArray AccPreviewJob::pdf() const
{
    return document().toPdf();
}

QPageLayout AccPreviewJob::pageLayout() const
{
    return AccPrintPreview::a4(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

QCoro::Task<> AccPreviewJob::open(QWidget *context, AccPreviewJob job)
{
    const QString name = job.name;
    const QString title = job.title;
    const QPageLayout format = job.pageLayout();
    AccPreviewBuild shown = [job](QPageLayout) { return buildShown(job); };
    AccPdfBuild build = [job = std::move(job)](QPageLayout) { return buildPdf(job); };
    co_await AccPrintPreview::open(context, std::move(build), name, format, title, std::move(shown));
}
