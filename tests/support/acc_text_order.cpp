#include "acc_text_order.h"

#include <QTextLayout>
#include <QTextLine>
#include <QTextOption>

qreal accLaidOutX(const QString &text, qsizetype position, const QFont &font)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setTextDirection(text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(100000);
    layout.endLayout();
    // The middle of the character, between its two edges: a cursor at the
    // boundary of two runs would stand at either.
    int at = int(position);
    const qreal leading = line.cursorToX(&at, QTextLine::Leading);
    at = int(position);
    const qreal trailing = line.cursorToX(&at, QTextLine::Trailing);
    return (leading + trailing) / 2;
}

qreal accLaidOutX(const QString &text, const QString &part, const QFont &font)
{
    const qsizetype at = text.indexOf(part);
    return at < 0 ? -1 : accLaidOutX(text, at + part.size() / 2, font);
}
