#pragma once

class AccDataTable;

// How a screen reader reads an AccDataTable: a table of cells with a header
// row and a row-number column, as the item views number them (the focus and
// selection events the view sends name cells by these numbers), and with each
// button of an actions cell offered as an action of the cell, named by its
// tooltip. Installed once, by the first table made.
void accInstallTableAccessibility();

// The number by which the table's accessible interface knows the cell of
// `row` and `column` among its children.
int accTableAccessibleIndex(const AccDataTable *table, int row, int column);
