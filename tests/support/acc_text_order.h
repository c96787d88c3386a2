#pragma once

#include <QFont>
#include <QString>

// Where the character at `position` of `text` stands once the text is laid
// out on one line as a plain-text label lays it out (the paragraph takes the
// direction of the text's first letter or mark): the x of its middle, from
// the line's left edge. Comparing two positions tells the reading order on
// screen: in a right-to-left run the earlier word stands further right.
qreal accLaidOutX(const QString &text, qsizetype position, const QFont &font = QFont());

// The same for the middle character of the first occurrence of `part` (-1
// when `text` lacks it).
qreal accLaidOutX(const QString &text, const QString &part, const QFont &font = QFont());
