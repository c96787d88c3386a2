#pragma once

#include <QRect>

class QLineEdit;

// Where a line edit draws its text and placeholder: its contents as the
// style gives them, less the text margins and the 2 pixels the edit keeps on
// each side of its text.
QRect accLineEditTextArea(const QLineEdit *edit);
