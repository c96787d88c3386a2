#pragma once

class AccValueBox;

// Lets a value box show its text on up to `lines` lines (1 to 6): the text
// wraps and the box grows from a field's height to the lines it takes, the
// last cut with "…". One line gives back the field's fixed height.
//
//   AccValueBox *words = AccFormKit::readOnlyValueBox(accDash, AccColors::text, 600);
//   accSetValueBoxLines(words, 2);   // the amount in words on two lines
void accSetValueBoxLines(AccValueBox *box, int lines);
