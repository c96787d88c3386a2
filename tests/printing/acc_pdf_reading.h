#pragma once

#include "printing/acc_pdf_layout.h"

#include <QMap>
#include <QString>
#include <QStringList>

// Reading a laid-out document in a printer's test: the texts of its tagged
// parts and the rows of its tagged tables.

// The texts of the items carrying `tag` on every page, in order, joined by "|".
inline QString accPdfTaggedText(const AccPdfLayout &layout, const QString &tag)
{
    QStringList texts;
    for (int page = 0; page < layout.pageCount(); ++page) {
        for (const AccPdfItem &item : layout.tagged(page, tag)) {
            if (item.kind == AccPdfItem::Kind::text)
                texts << item.text;
        }
    }
    return texts.join(QLatin1Char('|'));
}

// The body rows of the table tagged `tag` on page `page`, each "cell|cell|…"
// from the left edge; with `withHeading` the heading row too, where it stands.
inline QStringList accPdfTableRowsOn(const AccPdfLayout &layout, int page, const QString &tag,
                                     bool withHeading = false)
{
    const QList<AccPdfItem> texts = layout.items(page, AccPdfItem::Kind::text);
    QMap<int, QMap<qreal, QString>> cells;
    for (const AccPdfItem &cell : layout.items(page, AccPdfItem::Kind::tableCell)) {
        if (!cell.isTagged(tag) || (cell.row < 0 && !withHeading))
            continue;
        QString text;
        for (const AccPdfItem &item : texts) {
            if (cell.rect.contains(item.textRect.center()))
                text += item.text;
        }
        cells[cell.row][cell.rect.left()] = text;
    }
    QStringList rows;
    for (const QMap<qreal, QString> &row : std::as_const(cells))
        rows << row.values().join(QLatin1Char('|'));
    return rows;
}

// The same on every page, page after page.
inline QStringList accPdfTableRows(const AccPdfLayout &layout, const QString &tag, bool withHeading = false)
{
    QStringList rows;
    for (int page = 0; page < layout.pageCount(); ++page)
        rows << accPdfTableRowsOn(layout, page, tag, withHeading);
    return rows;
}
