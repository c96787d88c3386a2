#pragma once

#include <QList>

class AccDialogShell;
class AccValueBox;
class QVBoxLayout;
class QWidget;

// The layout of a read-only details dialog: labelled value boxes two to a
// row, longer values over several lines, and a dialog that closes on a press
// beside it.

// `fields` two to a row, `gap` apart and each half the width, added to
// `column`; an odd last field stands at the start beside an empty half.
void accAddPairedRows(QVBoxLayout *column, const QList<QWidget *> &fields, int gap);

// Lets `box` show up to `lines` lines (2 to 6) of its text, wrapped at word
// boundaries, the last one cut with "…"; the box grows with them from at
// least `minHeight` (never lower than a field), the text at its top.
void accSetDetailValueLines(AccValueBox *box, int lines, int minHeight = 0);

// A press on the dimmed window around the panel of `dialog` rejects it, as
// its close button does (a dialog that only shows something).
void accCloseOnOutsidePress(AccDialogShell *dialog);
