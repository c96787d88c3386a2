#include "printing/acc_pdf_layout.h"

#include "printing/acc_pdf_shaped_text.h"

#include <QPainter>
#include <QTransform>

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
    // Texts are drawn in the dots they were shaped at, fills and rules in
    // points. Each change of the painter's transform costs the PDF writer a
    // graphics state of its own, so a run of texts shares one change, and the
    // pen changes only with the colour. Everything is drawn in its order.
    if (page < 0 || page >= pageCount())
        return;
    const QTransform points = painter->worldTransform();
    QTransform dots = points;
    dots.scale(1 / AccPdfShapedText::dotsPerPoint, 1 / AccPdfShapedText::dotsPerPoint);
    bool inDots = false;
    for (const AccPdfItem &item : pages.at(page).items) {
        switch (item.kind) {
        case AccPdfItem::Kind::fill:
        case AccPdfItem::Kind::line:
            if (inDots) {
                painter->setWorldTransform(points);
                inDots = false;
            }
            painter->fillRect(item.rect, QColor::fromRgba(item.colour));
            break;
        case AccPdfItem::Kind::text:
            if (!item.shaped)
                break;
            if (!inDots) {
                painter->setWorldTransform(dots);
                inDots = true;
            }
            painter->setPen(QColor::fromRgba(item.style.colour));
            item.shaped->draw(painter, item.rect.topLeft(), item.firstLine, item.lineCount);
            break;
        default:
            break;
        }
    }
    if (inDots)
        painter->setWorldTransform(points);
}
