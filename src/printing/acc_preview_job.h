#pragma once

#include "printing/acc_pdf_document.h"

#include <QByteArray>
#include <QCoroTask>
#include <QPageLayout>
#include <QString>

#include <functional>

class QWidget;

// A document a printer hands to the print preview: the job's name (the
// printer queue's and, with ".pdf", the shared file's), the preview's title,
// the page format the preview offers, and the document itself, built anew
// each time the preview asks for it (so its time of printing is that of the
// build). A printer makes the job from its record before anything opens, so
// a record it cannot print fails at once; tests read the document's layout.
//
//   AccPreviewJob job;
//   job.name = fileName;
//   job.title = labels.title();
//   job.document = [data, labels] { return buildDocument(data, labels); };
//   co_await AccPreviewJob::open(context, std::move(job));
struct AccPreviewJob
{
    QString name;
    QString title;
    bool landscape = false;
    std::function<AccPdfDocument()> document;

    // The bytes of the document as built now.
    QByteArray pdf() const;
    // AccPrintPreview::a4 in the job's orientation: the format the preview
    // and the print dialog start with. Printers lay their documents out on
    // their own formats whatever the preview asks for.
    QPageLayout pageLayout() const;

    // Opens the preview of `job` over the window of `context`
    // (AccPrintPreview::open) and completes when the preview is closed.
    // Failures of building the document are the preview's to show.
    static QCoro::Task<> open(QWidget *context, AccPreviewJob job);
};
