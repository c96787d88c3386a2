#include "acc_bench_pdf.h"

#include "printing/acc_pdf_sample.h"
#include "printing/acc_pdf_shaped_text.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <stdexcept>

namespace {

constexpr int kPages = 50;

// The number of table rows that gives the report kPages pages.
int rowsForPages(const AccPdfSample &sample)
{
    int low = 1;
    int high = 8000;
    while (low < high) {
        const int middle = (low + high) / 2;
        if (sample.document(false, middle).layout().pageCount() < kPages)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

// The same pages drawn straight onto the PDF writer: every text with
// QPainter::drawText, centred on the box its lines take (as wide as the text,
// so it stands in place), every fill and rule with fillRect.
QByteArray drawDirectly(const AccPdfLayout &layout)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(AccPdfShapedText::dotsPerInch);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(), QPageLayout::Point));
    QPainter painter(&writer);
    // Points to the writer's dots; fonts take their point size at its resolution.
    const qreal dots = AccPdfShapedText::dotsPerPoint;
    const auto onPage = [dots](const QRectF &rect) { return QRectF(rect.topLeft() * dots, rect.size() * dots); };
    for (int page = 0; page < layout.pageCount(); ++page) {
        if (page > 0)
            writer.newPage();
        for (const AccPdfItem &item : layout.pages[page].items) {
            if (item.kind == AccPdfItem::Kind::fill || item.kind == AccPdfItem::Kind::line) {
                painter.fillRect(onPage(item.rect), QColor::fromRgba(item.colour));
            } else if (item.kind == AccPdfItem::Kind::text) {
                painter.setFont(item.style.qfont());
                painter.setPen(QColor::fromRgba(item.style.colour));
                painter.setLayoutDirection(item.direction);
                painter.drawText(onPage(item.textRect), Qt::AlignHCenter | Qt::AlignTop, item.text);
            }
        }
    }
    painter.end();
    return bytes;
}

} // namespace

QList<AccBenchRow> accBenchPdf(const AccBenchOptions &options)
{
    // Arabic, the program's first language: right to left, shaped text.
    const AccPdfSample sample = AccPdfSample::make(true);
    const int rows = rowsForPages(sample);
    const AccPdfLayout layout = sample.document(false, rows).layout();
    if (layout.pageCount() != kPages)
        throw std::runtime_error("the sample report does not come to 50 pages");

    AccBenchRow row{QStringLiteral("PDF: 50-page report"), QStringLiteral("ms"), {}, {}, 500};
    accBenchAlternate(
        options,
        [&](bool timed) {
            QByteArray pdf;
            const double ms = accBenchMs([&] { pdf = sample.document(false, rows).toPdf(); });
            if (pdf.isEmpty())
                throw std::runtime_error("the PDF layer made no PDF");
            if (timed)
                row.figure << ms;
        },
        [&](bool timed) {
            QByteArray pdf;
            const double ms = accBenchMs([&] { pdf = drawDirectly(layout); });
            if (timed)
                row.baseline << ms;
        });
    return {row};
}
