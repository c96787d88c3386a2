/*
 * Builds what the landscape list reports have in common: the framed page, the summary line and the
 * preview job. A printer calls accListReportJob() first, with a callback; when that runs, it calls
 * accListReportDocument() and adds its own body and summary. The header and footer are stored as
 * callbacks that receive page numbers, so they carry their own copies of the texts. The clock is
 * read separately for the job's name and for the printed time, so the two can differ.
 */
#include "printing/acc_list_report_frame.h"

#include "printing/acc_pdf_fonts.h"
#include "printing/acc_pdf_text.h"
#include "utils/acc_clock.h"
#include "utils/acc_number_format.h"

#include <algorithm>
#include <utility>

AccPdfDocument accListReportDocument(const AccListReportFrame &frame)
{
    const AccPdfStyle regular7(AccPdfFonts::regular(), 7);
    const AccPdfStyle bold10(AccPdfFonts::bold(), 10);
    const AccPdfStyle bold12(AccPdfFonts::bold(), 12);
    // Read outside the header callback, so all pages of one document show the same second however
    // long the layout takes.
    const QDateTime now = AccClock::now();
    const QString printedAt =
        now.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("  ") + now.toString(QStringLiteral("HH:mm:ss"));
    // A name of spaces alone counts as blank; " Al Noor " prints as "AL NOOR".
    const QString brand = frame.restaurantName.trimmed().isEmpty() ? QStringLiteral("KORVANE")
                                                                   : frame.restaurantName.trimmed().toUpper();
    const QString user = frame.createdByName.trimmed().isEmpty() ? accDash : frame.createdByName.trimmed();

    // A document with a direction puts its start texts at its reading start;
    // without one, each stands where its script's alignment puts it.
    std::optional<AccPdfAlign> startAlign;
    if (frame.direction)
        startAlign = *frame.direction == Qt::RightToLeft ? AccPdfAlign::right : AccPdfAlign::left;
    // The caller's own alignment wins, then the reading start. With neither it stays unset, and
    // the text is placed by its script.
    const std::optional<AccPdfAlign> filterAlign = frame.filterAlign ? frame.filterAlign : startAlign;

    AccPdfDocument document(AccPdfPageFormat::a4Landscape(QMarginsF(24, 18, 24, 22)));
    // The layout gets a direction in every case, but startAlign stays unset when the frame names
    // none. So an Arabic brand can stand at the right of a left-to-right page.
    document.setDirection(frame.direction.value_or(Qt::LeftToRight));
    document.setTitle(frame.title);
    // frame is a reference, but capturing by value copies the object it refers to, so the callback
    // may outlive the caller's frame.
    document.setHeader([=](int, int) {
        // The start column stretches its texts across the free width.
        const AccPdfElement start = AccPdf::column({AccPdfText::text(brand, bold10, startAlign), AccPdf::gap(4),
                                                    AccPdfText::text(frame.title, bold12, startAlign)})
                                        .expanded();
        const AccPdfElement end =
            AccPdf::column({AccPdfText::ltr(printedAt, regular7, AccPdfAlign::right),
                            AccPdfText::labelValueInline(frame.userLabel, regular7, user)})
                .crossAlign(AccPdfAlign::end);
        // A little room between an Arabic brand and the time beside it.
        QList<AccPdfElement> parts{AccPdf::row({start, end}, 12).crossAlign(AccPdfAlign::top)};
        // The gap of 6 belongs to the filter line; without one, the rule moves up by both.
        if (!frame.filterLine.isEmpty())
            parts << AccPdf::gap(6)
                  << AccPdfText::text(frame.filterLine, regular7, filterAlign, frame.filterDirection)
                         .tag(frame.filterTag);
        parts << AccPdf::gap(8) << AccPdf::rule(0.5, 0xFF000000, 16) << AccPdf::gap(6);
        return AccPdf::column(parts).tag(QStringLiteral("frame"));
    });
    // Both numbers arrive when the pages are laid out, as the total is not known here: "Page 2 /
    // 5".
    document.setFooter([=](int page, int pages) {
        return AccPdf::column({AccPdf::gap(6),
                               AccPdfText::text(frame.pageLabel + QStringLiteral(" ") + QString::number(page)
                                                    + QStringLiteral(" / ") + QString::number(pages),
                                                regular7, AccPdfAlign::center)});
    });
    return document;
}

AccPdfElement accListReportSummary(const QList<std::pair<QString, QString>> &pairs, const AccPdfStyle &labelStyle,
                                   const AccPdfStyle &valueStyle, qreal gap)
{
    QList<AccPdfElement> parts;
    for (const auto &[label, value] : pairs) {
        // Gaps go only between pairs, so two pairs make three parts and the list stays well formed
        // when it is reversed.
        if (!parts.isEmpty())
            parts << AccPdf::gap(gap);
        parts << AccPdfText::labelValueInline(label, labelStyle, value, valueStyle);
    }
    // The first label decides for the whole line. The check for an empty list must come first,
    // because constFirst() needs an element.
    const bool rightToLeft =
        !pairs.isEmpty() && AccPdfText::directionFor(pairs.constFirst().first) == Qt::RightToLeft;
    // Turns label A, gap, label B into B, gap, A, which puts the first pair rightmost. The spacer
    // is added after this step; reversed with the rest, it would end up at the right and push the
    // pairs to the left.
    if (rightToLeft)
        std::reverse(parts.begin(), parts.end());
    parts.prepend(AccPdf::spacer());
    // The order was settled by hand above, so the row is fixed left to right; a right-to-left
    // document would otherwise mirror it again.
    return AccPdf::row(parts).direction(Qt::LeftToRight);
}

// Only stores the callback and does not run it. The name's time stops at the minute, so two jobs
// of one stem made within the same minute share a name.
AccPreviewJob accListReportJob(const QString &stem, const QString &title, std::function<AccPdfDocument()> document)
{
    AccPreviewJob job;
    job.name = stem + u'-' + AccClock::now().toString(QStringLiteral("yyyyMMdd-HHmm"));
    job.title = title;
    job.landscape = true;
    job.document = std::move(document);
    return job;
}
