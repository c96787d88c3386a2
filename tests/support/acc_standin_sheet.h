#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <optional>

// A small but real workbook: one sheet whose first row is `header`, then
// `rows`, as the service's exports and import templates are (a zip of stored
// entries, the cells as inline strings); it opens in a spreadsheet program.
QByteArray accStandinWorkbook(const QStringList &header, const QList<QStringList> &rows);

// The rows of an uploaded spreadsheet, as the stand-in's imports read them:
// a workbook (.xlsx: the first worksheet, its cells as inline or shared
// strings or numbers, entries stored or deflated) or a CSV text (UTF-8,
// comma-separated, a cell in double quotes may hold commas and doubled
// quotes). Each row is its cells' texts, trimmed, in column order (a gap in a
// workbook row reads as an empty text). None when the bytes are neither a
// readable workbook nor text.
std::optional<QList<QStringList>> accStandinSheetRows(const QByteArray &bytes);
