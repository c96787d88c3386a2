/*
 * Prints a PDF through the system's print dialog, one picture for each page. print() sets up the
 * printer, waits for the dialog, has the document built for the layout chosen there and passes the
 * bytes to printPdf(). Callers reach the bridge through current(), which reads one static pointer
 * that setCurrent() changes.
 */
#include "printing/preview/acc_print_bridge.h"

#include "core/acc_transport_exception.h"
#include "printing/acc_pdf_raster.h"
#include "widgets/acc_dialog_end.h"

#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>
#include <memory>

namespace {

// Returns the pointer by reference so that setCurrent() can assign to it. It does not own the
// bridge, which must stay alive while installed.
AccPrintBridge *&installedPrintBridge()
{
    static AccPrintBridge *bridge = nullptr;
    return bridge;
}

// `size` scaled to fit inside `area`, keeping its proportions, centred.
QRectF fitted(const QSizeF &size, const QRectF &area)
{
    // A size of 100 by 200 in an area of 300 by 300 becomes 150 by 300, with 75 free on either
    // side.
    const QSizeF scaled = size.scaled(area.size(), Qt::KeepAspectRatio);
    return QRectF(area.center() - QPointF(scaled.width() / 2, scaled.height() / 2), scaled);
}

} // namespace

AccPrintBridge &AccPrintBridge::current()
{
    static AccSystemPrintBridge system;
    AccPrintBridge *installed = installedPrintBridge();
    return installed ? *installed : system;
}

void AccPrintBridge::setCurrent(AccPrintBridge *bridge)
{
    installedPrintBridge() = bridge;
}

QCoro::Task<> AccSystemPrintBridge::print(QWidget *parent, AccPrintJob job)
{
    // The dialog works on the printer until the dialog itself is gone, which
    // may be after this returns: both keep the printer alive.
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    // Done before the dialog is made, so that it starts with these settings.
    preparePrinter(*printer, job.name, job.pageLayout);
    auto *dialog = new QPrintDialog(printer.get(), parent);
    QObject::connect(dialog, &QObject::destroyed, [printer] {});
    // The parent may delete the dialog during the wait; the guard is then null.
    QPointer<QPrintDialog> guard(dialog);
    const int result = co_await accOpenDialog(dialog);
    if (guard)
        guard->deleteLater();
    if (result != QDialog::Accepted)
        co_return;
    // Read after the dialog was accepted, so the build gets the paper chosen there.
    const QByteArray pdf = co_await job.build(printer->pageLayout());
    printPdf(*printer, pdf);
}

void AccSystemPrintBridge::preparePrinter(QPrinter &printer, const QString &jobName, const QPageLayout &pageLayout)
{
    printer.setDocName(jobName);
    printer.setPageLayout(pageLayout);
}

void AccSystemPrintBridge::printPdf(QPrinter &printer, const QByteArray &pdf)
{
    // Opened before painting begins, so unreadable bytes throw before a print job starts.
    const AccPdfRaster raster(pdf);
    // The document carries its own margins: draw on the whole paper.
    printer.setFullPage(true);
    const int dpi = std::clamp(printer.resolution(), 1, maxDotsPerInch);
    QPainter painter;
    if (!painter.begin(&printer))
        throw AccFileException(QStringLiteral("The printer could not start printing"));
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (int page = 0; page < raster.pageCount(); ++page) {
        // begin() has already started the first page.
        if (page > 0 && !printer.newPage())
            throw AccFileException(QStringLiteral("The printer stopped after %1 of %2 pages").arg(page).arg(raster.pageCount()));
        const QSizeF points = raster.pageSize(page);
        // A point is 1/72 inch: 595 by 842 points at 300 dots an inch give 2479 by 3508 pixels.
        const QImage image = raster.render(page, (points * dpi / 72.0).toSize());
        if (image.isNull())
            throw AccFileException(QStringLiteral("Page %1 of the document could not be drawn").arg(page + 1));
        // Measured at the printer's own resolution, not the capped one, because the painter works
        // in printer pixels. At 1200 dots an inch a picture made at 300 is enlarged four times.
        const QRectF paper(QPointF(0, 0), printer.pageLayout().fullRectPixels(printer.resolution()).size());
        painter.drawImage(fitted(points, paper), image);
    }
    // Ended by hand because the painter's destructor could not report a failure.
    if (!painter.end())
        throw AccFileException(QStringLiteral("The printer could not finish printing"));
}
