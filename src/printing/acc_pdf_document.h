#pragma once

#include "printing/acc_pdf_element.h"
#include "printing/acc_pdf_layout.h"
#include "printing/acc_pdf_page_format.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

// A printed document: a page format, a header and a footer made for every
// page, and a body that flows from page to page.
//
//   AccPdfDocument document(AccPdfPageFormat::a4Landscape(QMarginsF(24, 18, 24, 22)));
//   document.setDirection(locale.textDirection());
//   document.setHeader([&](int, int) { return pageHeader(); });
//   document.setFooter([&](int page, int pages) {
//       return AccPdf::column({AccPdf::gap(6), AccPdfText::text(
//           QStringLiteral("%1 %2 / %3").arg(labels.metaPage()).arg(page).arg(pages), regular7, AccPdfAlign::center)});
//   });
//   document.add({chips, AccPdf::gap(10), table, AccPdf::gap(8), countLine});
//   return document.toPdf();
//
// Pages. The header stands at the top margin and the footer at the bottom
// margin of every page, both across the width between the side margins; the
// body fills the room between them. Both are made anew for each page with its
// number (from 1) and the number of pages, so the body is laid out twice when
// the first guess of the page count was wrong.
//
// The body. Blocks are placed one under another, stretched to the width. A
// block that does not fit on the rest of a page moves to the next one, except
// that a table goes on between two rows (never splitting a row, its heading
// row at the top with the first row, and again at the top of each later page
// when the table repeats it; see AccPdfTable), a text or a wrapping row between
// two lines, a plain column (no padding, fill, border, size or align())
// between its children, and an element made breakable() as that modifier
// says: a framed block of several rows, say, whose description goes on over
// the break inside a frame closed at the foot of the page and opened again
// on the next. Fixed gaps that would open a continued page are left out
// there, except inside such a frame. A flexible spacer (AccPdf::spacer) takes the room that its page
// has left, so what follows it stands at the foot of that page (signatures
// under a one-page form). A block taller than a whole page is placed alone on
// a page and runs over its footer.
//
// The direction (left to right by default) is the context of the header, the
// body and the footer (see AccPdfElement).
class AccPdfDocument
{
public:
    using PagePart = std::function<AccPdfElement(int pageNumber, int pageCount)>;

    explicit AccPdfDocument(AccPdfPageFormat format = AccPdfPageFormat::a4Portrait());

    AccPdfDocument &setDirection(Qt::LayoutDirection direction);
    AccPdfDocument &setHeader(PagePart header);
    AccPdfDocument &setFooter(PagePart footer);
    AccPdfDocument &add(const AccPdfElement &block);
    AccPdfDocument &add(const QList<AccPdfElement> &blocks);
    // The title the PDF file carries in its properties.
    AccPdfDocument &setTitle(const QString &title);
    const QString &title() const { return m_title; }

    const AccPdfPageFormat &format() const { return m_format; }

    // Every page with every item placed on it.
    AccPdfLayout layout() const;
    // The bytes of the PDF file: the layout painted page by page. Throws
    // AccFileException when the PDF writer cannot start.
    QByteArray toPdf() const;
    static QByteArray toPdf(const AccPdfLayout &layout, const QString &title = QString());

private:
    // The bytes of `layout`, whose pages are let go of as they are written.
    static QByteArray write(AccPdfLayout layout, const QString &title);

    AccPdfPageFormat m_format;
    Qt::LayoutDirection m_direction = Qt::LeftToRight;
    PagePart m_header;
    PagePart m_footer;
    QList<AccPdfElement> m_body;
    QString m_title;
};
