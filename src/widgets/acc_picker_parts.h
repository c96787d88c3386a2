#pragma once

#include "core/acc_json.h"
#include "widgets/acc_dialog_shell.h"
#include "widgets/acc_table_picker_dialog.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <initializer_list>
#include <optional>

class QWidget;

// The pieces the pickers over the service's objects are built of, for the kit's
// pickers of master lists (acc_picker_dialogs.h) and for a module's own:
//
//   using namespace AccPickerParts;
//   return openPicker(context, {"expenses.fieldType", "expenses.searchHint", "expenses.typeRequired"},
//                     AccIcons::accountBalanceWallet,
//                     {codeColumn("expense.colCode", 90, 64), nameColumn("expense.colName", 200, 96),
//                      categoryColumn("expense.colCategory", 120, 72)},
//                     std::move(rows), matchesCodeOrName, std::move(initialQuery));
//
// Names read in the interface language; a missing text shows "—" where a
// column says so.
namespace AccPickerParts {

using Column = AccTableColumn<AccJsonObject>;
using Matches = AccTablePicker<AccJsonObject>::Matches;
using Search = AccTablePicker<AccJsonObject>::Search;

// The label keys of a picker's title, search hint and empty text.
struct Texts
{
    const char *title;
    const char *searchHint;
    const char *emptyText;
    // What the count line counts (its label key).
    const char *count = "common.recordCount";
};

// The picker dialog over `rows`, its count line in `texts.count`; the row chosen, or
// none when it was closed without a choice.
QCoro::Task<std::optional<AccJsonObject>> openPicker(QWidget *context, Texts texts, char16_t icon,
                                                     QList<Column> columns, QList<AccJsonObject> rows, Matches matches,
                                                     QString initialQuery, Search search = {},
                                                     qreal maxHeight = AccDialogShell::defaultMaxHeight,
                                                     qreal maxWidth = 560);

// The key's text form as the service sent it; `missing` when absent or null.
QString textOf(const AccJsonObject &row, const char *key, const QString &missing = QString());
// The name in the interface language.
QString nameOf(const AccJsonObject &row);
// The keys' texts joined with single blanks (a missing key gives an empty text).
QString joined(const AccJsonObject &row, std::initializer_list<const char *> keys);
// The id read as an integer; 0 when it cannot be read.
qint64 idOf(const AccJsonObject &row);
// Whether any of `texts` holds `query`, both in their search form
// (accSearchFold: letter case and the Arabic-script spellings folded).
bool anyContains(std::initializer_list<QString> texts, const QString &query);
// Found by code or by the name in the interface language.
bool matchesCodeOrName(const AccJsonObject &row, const QString &query);
// A whole figure above zero in "#,##0"; "—" otherwise.
QString positiveWholeAmount(std::optional<double> value);

AccTableCell plainCell(const QString &text);
// Key style: extra bold in the accent red.
AccTableCell keyCell(const QString &text);

// The code in key style.
Column codeColumn(const char *labelKey, qreal width, qreal minWidth);
// The name in the interface language.
Column nameColumn(const char *labelKey, qreal width, qreal minWidth);
// The name of the row's "category" object in the interface language; "—"
// without one.
Column categoryColumn(const char *labelKey, qreal width, qreal minWidth);
// The key's text, or "—" when it is missing.
Column textColumn(const char *labelKey, qreal width, qreal minWidth, const char *key);

} // namespace AccPickerParts
