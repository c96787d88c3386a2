#pragma once

#include <QString>

// Length limits on texts shown to the user. A "character" is a Unicode code
// point, so that a cut never splits a surrogate pair.

// The number of code points in the text.
qsizetype accCharacterCount(const QString &text);

// The text itself when it has at most maxCharacters code points; otherwise its
// first maxCharacters code points followed by "…".
QString accCutText(const QString &text, qsizetype maxCharacters);
