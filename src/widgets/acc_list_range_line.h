#pragma once

class AccListPage;
class QLabel;

// The line above a paged list's table that says which rows of how many it
// shows: "pagination.range" ("51–100 of 120"), from the page of the rows
// shown, `rowsPerPage`, their number and the list's total. It changes with
// the rows (so only when a load has succeeded) and shows while the list's
// total is above 0.
//
//   accAddListRangeLine(list(), 50);
QLabel *accAddListRangeLine(AccListPage *list, int rowsPerPage);
