#pragma once

#include <QString>

// Length limits on texts shown to the user. A "character" is a Unicode code
// point, so that a cut never splits a surrogate pair.

// The number of code points in the text.
qsizetype accCharacterCount(const QString &text);

// The text itself when it has at most maxCharacters code points; otherwise its
// first maxCharacters code points followed by "…".
QString accCutText(const QString &text, qsizetype maxCharacters);

// What a shown text from the service is: a name, reference, title or version
// on one line, or a note or message that may run over several lines.
enum class AccTextKind { line, note };

// The most code points a text of each kind is shown with. No real value comes
// near them; they keep a hostile answer (megabytes in one field) from taking
// the interface thread for seconds while its text is laid out.
inline constexpr qsizetype kAccShownLineCharacters = 500;
inline constexpr qsizetype kAccShownNoteCharacters = 4000;

// `text` as it may be laid out: cut with "…" past the limit of its kind. The
// value itself stays whole wherever it is kept or sent back.
QString accShownText(const QString &text, AccTextKind kind = AccTextKind::line);
