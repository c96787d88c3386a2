/*
 * Turns a body of elements into placed pages and paints them as PDF bytes. The setters only
 * collect input; layout() cuts the body into strips, deals them out to pages and then moves their
 * items to page coordinates. Header and footer are told the page count, while their heights decide
 * how much body fits, so the dealing is repeated until the count agrees with itself or the passes
 * run out. Writing paints a finished layout page by page, and the bytes go through AccPdfTextLayer
 * once the writer has closed.
 */
#include "printing/acc_pdf_document.h"

#include "core/acc_transport_exception.h"
#include "printing/acc_pdf_layout_engine.h"
#include "printing/acc_pdf_shaped_text.h"
#include "printing/acc_pdf_style.h"
#include "printing/acc_pdf_text.h"
#include "printing/acc_pdf_text_layer.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QList>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRawFont>

namespace {

// Slack in points for rounding in summed heights: strips adding up to 700.0004 still fit a page
// with 700, while 700.01 does not.
constexpr qreal placeTolerance = 0.001;
// How often the body is laid out again when the page count of the header and
// footer turns out different from the guess.
constexpr int maxLayoutPasses = 4;

// One strip on a page: its index in the slice list and the distance of its own top from the top of
// the body, below any opening repeated above it.
struct Placed
{
    int slice = 0;
    qreal y = 0;
};

// A page before its items are placed. The strips in `placed` run from top to bottom, which
// growSpacers() and the frame handling in layout() rely on when they take the first and the last.
struct PagePlan
{
    AccPdfBlock header;
    AccPdfBlock footer;
    qreal available = 0;
    QList<Placed> placed;
};

// The height of a slice and of the slices kept with it: a slice marked
// keepWithNext takes the next one along, and gaps and spacers in between do
// not break the chain.
qreal keptHeight(const QList<AccPdfSlice> &slices, int first)
{
    qreal height = slices[first].height;
    bool keep = slices[first].keepWithNext;
    // A title of 20 that is kept, a gap of 10 and a text of 30 that is not kept give 60: the gap
    // carries the chain on because it is not content, and the text ends it after being counted.
    for (int j = first + 1; keep && j < slices.size(); ++j) {
        height += slices[j].height;
        keep = slices[j].keepWithNext || slices[j].type != AccPdfSlice::Type::content;
    }
    return height;
}

// Flexible spacers take what their page has left; what follows them moves down.
void growSpacers(PagePlan &page, const QList<AccPdfSlice> &slices)
{
    if (page.placed.isEmpty())
        return;
    qreal flexSum = 0;
    for (const Placed &placed : page.placed) {
        if (slices[placed.slice].type == AccPdfSlice::Type::spacer)
            flexSum += slices[placed.slice].flex;
    }
    // Strips are stacked, so the foot of the last one is the height in use.
    const Placed &last = page.placed.last();
    const qreal leftover = page.available - (last.y + slices[last.slice].height);
    // Also keeps the division below from a zero sum, and leaves an overfull page, whose leftover
    // is negative, as it is.
    if (flexSum <= 0 || leftover <= 0)
        return;
    // The shift is applied before a spacer adds its share, so a spacer moves only by those above
    // it. With 60 left and flexes 1 and 2, what follows the first spacer moves down 20 and what
    // follows the second 60.
    qreal shift = 0;
    for (Placed &placed : page.placed) {
        placed.y += shift;
        const AccPdfSlice &slice = slices[placed.slice];
        if (slice.type == AccPdfSlice::Type::spacer)
            shift += leftover * slice.flex / flexSum;
    }
}

QPageLayout pageLayoutOf(const AccPdfPageFormat &format)
{
    // QPageSize takes the portrait size and the orientation turns it: a landscape 842 x 595 goes
    // in as 595 x 842. The margins stay zero because the placed items already include them.
    const QSizeF portrait(qMin(format.size.width(), format.size.height()),
                          qMax(format.size.width(), format.size.height()));
    return QPageLayout(QPageSize(portrait, QPageSize::Point),
                       format.isLandscape() ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(),
                       QPageLayout::Point);
}

} // namespace

AccPdfDocument::AccPdfDocument(AccPdfPageFormat format) : m_format(format) {}

AccPdfDocument &AccPdfDocument::setDirection(Qt::LayoutDirection direction)
{
    m_direction = direction;
    return *this;
}

AccPdfDocument &AccPdfDocument::setHeader(PagePart header)
{
    m_header = std::move(header);
    return *this;
}

AccPdfDocument &AccPdfDocument::setFooter(PagePart footer)
{
    m_footer = std::move(footer);
    return *this;
}

AccPdfDocument &AccPdfDocument::add(const AccPdfElement &block)
{
    m_body << block;
    return *this;
}

AccPdfDocument &AccPdfDocument::add(const QList<AccPdfElement> &blocks)
{
    m_body += blocks;
    return *this;
}

AccPdfDocument &AccPdfDocument::setTitle(const QString &title)
{
    m_title = title;
    return *this;
}

AccPdfLayout AccPdfDocument::layout() const
{
    const QRectF content = m_format.contentRect();
    const qreal width = content.width();
    // Cut once, since the strips depend on the width and direction but not on the page count. Not
    // const: the items are moved out of it at the end.
    QList<AccPdfSlice> slices = AccPdfLayoutEngine::slices(AccPdf::column(m_body), width, m_direction);

    // A part that was never set gives a default block, as calling an empty std::function would
    // throw.
    const auto part = [&](const PagePart &make, int page, int count) {
        return make ? AccPdfLayoutEngine::layout(make(page, count), width, m_direction) : AccPdfBlock{};
    };
    const auto openPage = [&](QList<PagePlan> &pages, int count) {
        PagePlan page;
        page.header = part(m_header, int(pages.size()) + 1, count);
        page.footer = part(m_footer, int(pages.size()) + 1, count);
        // Header and footer taller than the content area leave no room instead of a negative one.
        page.available = qMax<qreal>(0, content.height() - page.header.height - page.footer.height);
        pages << page;
    };
    const auto paginate = [&](int count) {
        QList<PagePlan> pages;
        // Opened before any strip is looked at, so an empty body still gives one page with its
        // header and footer.
        openPage(pages, count);
        qreal y = 0;
        for (int i = 0; i < slices.size();) {
            const AccPdfSlice &slice = slices[i];
            // Stays true after a gap is skipped, so several gaps in a row at the top of a later
            // page all go.
            const bool pageTop = pages.last().placed.isEmpty();
            if (slice.type == AccPdfSlice::Type::gap && pageTop && pages.size() > 1) {
                ++i;
                continue;
            }
            // A strip that opens a page after the first stands under its
            // opening (a table's heading row repeated).
            const qreal lead = pageTop && pages.size() > 1 ? slice.openingHeight : 0;
            qreal need = lead + keptHeight(slices, i);
            // A chain that would not fit even an empty page like this one is not kept together.
            // With 700 available, a title of 20 chained to a strip of 690 counts as 20 only.
            if (need > pages.last().available + placeTolerance)
                need = lead + slice.height;
            // Opening a page leaves `i` alone, so the same strip is tried again there. It is then
            // at the top and is placed whatever its height, which is why the loop ends.
            if (!pageTop && y + need > pages.last().available + placeTolerance) {
                openPage(pages, count);
                y = 0;
                continue;
            }
            y += lead;
            pages.last().placed << Placed{i, y};
            y += slice.height;
            ++i;
        }
        return pages;
    };

    // A body that fills three pages is dealt out with count 1, then again with count 3, and is
    // done if it still takes three. The first deal counts as a pass, so there are four at most.
    int count = 1;
    QList<PagePlan> plan = paginate(count);
    for (int pass = 1; pass < maxLayoutPasses && plan.size() != count; ++pass) {
        count = int(plan.size());
        plan = paginate(count);
    }
    if (plan.size() != count) {
        // The page count never settled: keep the last pages and tell their
        // header and footer the count they have.
        for (int k = 0; k < plan.size(); ++k) {
            plan[k].header = part(m_header, k + 1, int(plan.size()));
            plan[k].footer = part(m_footer, k + 1, int(plan.size()));
        }
    }

    AccPdfLayout result;
    result.format = m_format;
    for (int k = 0; k < plan.size(); ++k) {
        PagePlan &planned = plan[k];
        // Must come before the items are moved, because it changes the `y` they are moved by.
        growSpacers(planned, slices);
        AccPdfPage page;
        page.headerRect = QRectF(content.left(), content.top(), width, planned.header.height);
        page.bodyRect = QRectF(content.left(), page.headerRect.bottom(), width, planned.available);
        page.footerRect = QRectF(content.left(), content.bottom() - planned.footer.height, width,
                                 planned.footer.height);
        // Each strip stands on one page: its items move there.
        qsizetype itemCount = planned.header.items.size() + planned.footer.items.size();
        for (const Placed &placed : planned.placed)
            itemCount += slices[placed.slice].items.size();
        // Counts an opening and a closing for every page with strips, though the first page draws
        // no opening and the last no closing; the reserve may be a little large.
        if (!planned.placed.isEmpty())
            itemCount += slices[planned.placed.first().slice].opening.size()
                         + slices[planned.placed.last().slice].closing.size();
        page.items.reserve(itemCount);
        AccPdfLayoutEngine::addTag(planned.header.items, QStringLiteral("header"));
        AccPdfLayoutEngine::appendMoved(page.items, std::move(planned.header.items), page.headerRect.topLeft());
        for (const Placed &placed : planned.placed)
            AccPdfLayoutEngine::appendMoved(page.items, std::move(slices[placed.slice].items),
                                            page.bodyRect.topLeft() + QPointF(0, placed.y));
        // A frame that goes on over the break is closed at the foot of this
        // page and opened again at the top of the next.
        if (!planned.placed.isEmpty()) {
            const Placed &first = planned.placed.first();
            const Placed &last = planned.placed.last();
            // The first strip was placed below its opening: with an opening of 18 its `y` is 18,
            // so the opening lands at 0, the top of the body.
            if (k > 0)
                AccPdfLayoutEngine::appendMoved(page.items, slices[first.slice].opening,
                                                page.bodyRect.topLeft()
                                                    + QPointF(0, first.y - slices[first.slice].openingHeight));
            // Placed from the top of the last strip, not from its foot.
            if (k + 1 < plan.size())
                AccPdfLayoutEngine::appendMoved(page.items, slices[last.slice].closing,
                                                page.bodyRect.topLeft() + QPointF(0, last.y));
        }
        AccPdfLayoutEngine::addTag(planned.footer.items, QStringLiteral("footer"));
        AccPdfLayoutEngine::appendMoved(page.items, std::move(planned.footer.items), page.footerRect.topLeft());
        result.pages << std::move(page);
    }
    return result;
}

QByteArray AccPdfDocument::toPdf() const
{
    return write(layout(), m_title);
}

namespace {

// The faces the layout's Arabic-script texts are set in.
QList<QRawFont> arabicFaces(const AccPdfLayout &layout)
{
    // Each font is listed once, however many texts use it.
    QList<AccPdfFont> fonts;
    for (const AccPdfPage &page : layout.pages) {
        for (const AccPdfItem &item : page.items) {
            if (item.kind == AccPdfItem::Kind::text && !item.style.font.isNull()
                && !fonts.contains(item.style.font) && AccPdfText::containsArabic(item.text))
                fonts << item.style.font;
        }
    }
    QList<QRawFont> faces;
    for (const AccPdfFont &font : std::as_const(fonts)) {
        const QRawFont face = QRawFont::fromFont(AccPdfStyle(font, 10).qfont(), QFontDatabase::Arabic);
        // A font without a usable Arabic face is left out, so it has no entry in the text layer
        // either.
        if (face.isValid())
            faces << face;
    }
    return faces;
}

} // namespace

QByteArray AccPdfDocument::toPdf(const AccPdfLayout &layout, const QString &title)
{
    return write(layout, title);
}

QByteArray AccPdfDocument::write(AccPdfLayout layout, const QString &title)
{
    // Joined letters that the PDF writer cannot name get their text written
    // afterwards (AccPdfTextLayer).
    const QList<QRawFont> faces = arabicFaces(layout);
    // Taken before painting, because the loop below empties the pages that the faces were found
    // in.
    QList<AccPdfTextLayer::Face> named;
    for (const QRawFont &face : faces)
        named << AccPdfTextLayer::faceOf(face);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner block destroys painter and writer before `bytes` is read.
        QPdfWriter writer(&buffer);
        // Resolution and page layout are set before the painter begins, so that they hold for the
        // first page.
        writer.setResolution(AccPdfShapedText::dotsPerInch);
        writer.setPageLayout(pageLayoutOf(layout.format));
        writer.setTitle(title);
        writer.setCreator(QCoreApplication::applicationName());
        QPainter painter;
        if (!painter.begin(&writer))
            throw AccFileException(QStringLiteral("The PDF document could not be started"));
        AccPdfTextLayer::reserve(&painter, faces);
        for (int page = 0; page < layout.pageCount(); ++page) {
            // Beginning to paint opens the first page; a new page there too would leave a blank
            // one in front.
            if (page > 0)
                writer.newPage();
            // The scale from points to dots multiplies with what is already set, so without the
            // reset the second page would be scaled twice.
            painter.resetTransform();
            painter.scale(AccPdfShapedText::dotsPerPoint, AccPdfShapedText::dotsPerPoint);
            layout.paintPage(&painter, page);
            // A written page's items, and the lines of its texts, go while
            // they are at hand (a layout a caller handed in keeps its own).
            layout.pages[page].items = {};
        }
        // Ending the painter completes the file in the buffer; the bytes are not whole before
        // this.
        painter.end();
    }
    return AccPdfTextLayer::mend(bytes, named);
}
