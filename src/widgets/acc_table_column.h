#pragma once

#include "widgets/acc_table_cell.h"

#include <QList>
#include <QString>

#include <functional>

// The cells a column can show whatever its rows (see `possibleCells`).
using AccPossibleCells = std::function<QList<AccTableCell>()>;

// One column of an AccDataTable over rows of type T, in display order. Set
// the fields by name (C++20 designated initialisers keep this order; every
// field has a default, so g++ does not warn about the ones left out):
//
//   AccTableColumn<AccUnit>{.labelKey = QStringLiteral("units.colCode"), .width = 72, .minWidth = 56,
//                           .cell = [](int, const AccUnit &unit) {
//                               return accTextCell(unit.code(), AccColors::primary, 800);
//                           }}
//
// `cell` is called for every row whenever the table gets new rows or columns
// and after every change of language (so texts it takes from accT() follow the
// language); it must not keep state of its own.
template <typename T>
struct AccTableColumn
{
    // The header text, already translated; or, with `labelKey`, the label
    // key, whose text the table shows in the current language.
    QString label = {};
    QString labelKey = {};
    // Where the header text and the cells' content sit in their cells.
    AccAlign align = AccAlign::start;
    // The preferred width in logical pixels, also the column's weight when
    // the table shares its width out (see accColumnWidths).
    qreal width = 100;
    // Neither the layout nor a drag makes the column narrower.
    qreal minWidth = 40;
    // A column that identifies a row or holds a figure (a reference, a
    // date, a code, a quantity, an amount, a status): never narrower than
    // its header and its widest cell, so it never shows "…". When the window
    // is too narrow for all such columns the table scrolls sideways; the
    // other columns (names, notes) share what is left and cut their texts.
    bool fitContent = false;
    // The column has a drag handle at its trailing edge.
    bool resizable = true;
    // The cell of the row at `index` (`row` is rows[index]).
    std::function<AccTableCell(int index, const T &row)> cell = {};
    // For a `fitContent` column whose cells take a few known forms (a
    // status: one pill per state), every form in the current language: the
    // column is as wide as the widest of them whatever the rows hold, so a
    // page of drafts is as wide as one with a posted row. Asked again on
    // every change of language. (Initialised with braces: g++ 12 fails on
    // "= {}" for this member.)
    AccPossibleCells possibleCells{};
};
