#pragma once

class AccDataTable;

// How many lines a document form keeps in view whatever the window: below
// that, the header above the lines gives way and scrolls in what is left.
inline constexpr int accFormVisibleLines = 8;

// The height of a form's header area: its `natural` height when that leaves
// `belowHeader` (the lines' least height, the footer and what lies between)
// within `formHeight`; else what is left, but at least `floor` (or the natural
// height when that is less). A form not laid out yet (a height of 0 or less)
// gives the natural height.
//
//   const int shown = accFormHeaderHeight(natural, content->height(), footer + linesLeast, 72);
//   headerScroll->setFixedHeight(shown);        // it scrolls when shown < natural
int accFormHeaderHeight(int natural, int formHeight, int belowHeader, int floor);

// The least height of `table` showing `lines` rows: its header and the rows.
int accLinesTableHeight(const AccDataTable *table, int lines = accFormVisibleLines);
