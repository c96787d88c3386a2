#pragma once

class AccDataTable;

class QAccessibleInterface;

// How a screen reader reads an AccDataTable: a table of cells with a header
// row and a row-number column, as the item views number them (the focus and
// selection events the view sends name cells by these numbers). Each button
// of an actions cell is a child of its cell, a button named by its tooltip
// (else its label) and focused while the keyboard is on it; the cell also
// offers its buttons as its own actions. Installed once, by the first table
// made.
void accInstallTableAccessibility();

// The number by which the table's accessible interface knows the cell of
// `row` and `column` among its children.
int accTableAccessibleIndex(const AccDataTable *table, int row, int column);

// The accessible button `index` of the actions cell at `row`, `column`
// (null: no such button), to tell a screen reader that the keyboard is on it.
QAccessibleInterface *accTableActionAccessible(AccDataTable *table, int row, int column, int index);
