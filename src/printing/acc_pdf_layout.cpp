#include "printing/acc_pdf_layout.h"

#include "printing/acc_pdf_shaped_text.h"

#include <QPainter>

QList<AccPdfItem> AccPdfLayout::items(int page, AccPdfItem::Kind kind) const
{
    QList<AccPdfItem> found;
    for (const AccPdfItem &item : pages.value(page).items) {
        if (item.kind == kind)
            found << item;
    }
    return found;
}

QList<AccPdfItem> AccPdfLayout::tagged(int page, const QString &tag) const
{
    QList<AccPdfItem> found;
    for (const AccPdfItem &item : pages.value(page).items) {
        if (item.isTagged(tag))
            found << item;
    }
    return found;
}

QStringList AccPdfLayout::texts(int page) const
{
    QStringList found;
    for (const AccPdfItem &item : items(page, AccPdfItem::Kind::text))
        found << item.text;
    return found;
}

void AccPdfLayout::paintPage(QPainter *painter, int page) const
{
    for (const AccPdfItem &item : pages.value(page).items) {
        switch (item.kind) {
        case AccPdfItem::Kind::fill:
        case AccPdfItem::Kind::line:
            painter->fillRect(item.rect, QColor::fromRgba(item.colour));
            break;
        case AccPdfItem::Kind::text:
            if (item.shaped)
                item.shaped->draw(painter, item.rect.topLeft(), item.style.colour, item.firstLine, item.lineCount);
            break;
        default:
            break;
        }
    }
}
