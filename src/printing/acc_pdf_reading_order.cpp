/*
 * Builds one string per page in a single pass over its text items, choosing each separator by
 * comparing a text's rectangle with the previous one's.
 */
#include "printing/acc_pdf_reading_order.h"

#include "printing/acc_pdf_layout.h"

#include <QList>
#include <QRectF>
#include <QString>

namespace {

// Whether two texts stand on one line: the middle of either lies within the
// height of the other.
bool sameLine(const QRectF &a, const QRectF &b)
{
    const auto within = [](qreal y, const QRectF &rect) { return y >= rect.top() && y <= rect.bottom(); };
    // Both ways are tried because heights differ: for spans 0 to 40 and 2 to 12, only the second's
    // middle, 7, lies within the other.
    return within(a.center().y(), b) || within(b.center().y(), a);
}

} // namespace

QStringList accPdfReadingText(const AccPdfLayout &layout)
{
    QStringList pages;
    for (int page = 0; page < layout.pageCount(); ++page) {
        QString text;
        QRectF line;
        for (const AccPdfItem &item : layout.items(page, AccPdfItem::Kind::text)) {
            const QString shown = item.text.trimmed();
            if (shown.isEmpty())
                continue;
            const QRectF where = item.textRect.isValid() ? item.textRect : item.rect;
            if (!text.isEmpty())
                text += sameLine(line, where) ? QLatin1Char('\t') : QLatin1Char('\n');
            text += shown;
            line = where;
        }
        // A page without text still adds an empty string, keeping indexes equal to page numbers.
        pages << text;
    }
    return pages;
}
