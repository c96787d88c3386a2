#pragma once

#include <QStringList>

class AccPdfLayout;

// The text of a laid out document as a screen reader takes it in, one
// string per page: the page's texts in the order the document placed them,
// which is their reading order in either direction (a right-to-left row
// lists its first cell first, wherever it is drawn), each text as written
// (digits and words in their logical order). Texts that stand side by side
// on one line (the cells of a table row, a label and its value) share a line,
// a tab apart; the next line starts on a line of its own.
//
//   const AccPdfLayout layout = document.layout();
//   const QStringList pages = accPdfReadingText(layout);   // pages.at(0): the first page
QStringList accPdfReadingText(const AccPdfLayout &layout);
