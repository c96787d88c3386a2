#pragma once

#include "core/acc_text_limits.h"

#include <QString>

class QLineEdit;
class QPlainTextEdit;

// Edit fields that show a value from the service. A value longer than a field
// can lay out without holding up the window (accShownText) is shown cut, and
// the field keeps the whole value: accKeptText gives it back for as long as
// the shown text is left as it was, so that saving a form the user did not
// touch sends the value unchanged. Once the user edits the field, it gives
// what the field holds.
//
//     accShowKeptText(m_name, existing.name);           // one line, cut past 500 code points
//     accShowKeptText(m_notes, existing.notes);          // a note, cut past 4,000
//     body["name"] = accKeptText(m_name);
//
// The whole value is already kept when the field's change signals fire, so a
// form model that follows textChanged reads it with accKeptText too.
void accShowKeptText(QLineEdit *edit, const QString &value, AccTextKind kind = AccTextKind::line);
void accShowKeptText(QPlainTextEdit *edit, const QString &value, AccTextKind kind = AccTextKind::note);
QString accKeptText(const QLineEdit *edit);
QString accKeptText(const QPlainTextEdit *edit);
