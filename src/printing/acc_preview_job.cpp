#include "printing/acc_preview_job.h"

#include "printing/preview/acc_print_preview.h"

#include <utility>

namespace {

// The preview's build: the job is held by value, so a build may outlive the
// preview that asked for it.
QCoro::Task<QByteArray> buildPdf(AccPreviewJob job)
{
    co_return job.pdf();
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
    AccPdfBuild build = [job = std::move(job)](QPageLayout) { return buildPdf(job); };
    co_await AccPrintPreview::open(context, std::move(build), name, format, title);
}
