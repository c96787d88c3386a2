#pragma once

#include "core/acc_json.h"
#include "screens/acc_history_kind.h"

#include <QList>
#include <QString>

#include <optional>

// One row of the operations history: a finished document of one kind as the
// history's table shows it. Rows are built from the service's list rows by
// accHistoryRow(); texts that follow the language (the status, a count's or
// a waste issue's type) are kept as the service wrote them and turned into
// labels when shown.
struct AccHistoryRow
{
    AccHistoryKind kind = AccHistoryKind::purchases;
    // The document's id, 0 without one (such a row never opens).
    qint64 id = 0;
    QString date;
    QString reference;
    QString party;
    // The extra column: a text, or a label key when extraIsKey.
    QString extra;
    bool extraIsKey = false;
    // The status as the service wrote it (a purchase return without one
    // reads as empty; any other kind as "posted").
    QString status;
    QString amountText;
    // A copy of the service's row.
    AccJson raw = AccJson::object();
    std::optional<qint64> supplierId;
    std::optional<qint64> warehouseId;
    std::optional<qint64> typeId;

    QString extraText() const;
    QString statusLabel() const;
};

// The label key and the glyph of a kind's tab.
QString accHistoryKindLabelKey(AccHistoryKind kind);
char16_t accHistoryKindGlyph(AccHistoryKind kind);

// The headers of the party, extra and amount columns of a kind.
struct AccHistoryHeaders
{
    QString party;
    QString extra;
    QString amount;
};
AccHistoryHeaders accHistoryHeaders(AccHistoryKind kind);

// Which lookups filter a kind's rows.
bool accHistoryFiltersBySupplier(AccHistoryKind kind);
bool accHistoryFiltersByWarehouse(AccHistoryKind kind);
bool accHistoryFiltersByExpenseType(AccHistoryKind kind);

// The name of a service map (a supplier, a warehouse …) in the interface
// language, as its names allow (AccLocalizedName), trimmed; else its "code";
// "—" for no map or when it has neither.
QString accHistoryMapName(const AccJson *map);
// An amount "#,##0.##" followed by a blank and `code` (trimmed; "IQD" when
// none is given; nothing follows a blank code). A number is taken as it is;
// anything else as its text without its grouping commas, 0 when that does not
// read as a number.
QString accHistoryFormatMoney(const AccJson &value, const std::optional<QString> &code = std::nullopt);
// A status, trimmed and lower-cased: draft, posted, partially_reversed and
// reversed as their labels; any other as written ("—" when blank).
QString accHistoryStatusLabel(const QString &status);
// A waste type, trimmed and lower-cased: the four types as their labels, a
// blank one as "—", any other as written, trimmed.
QString accHistoryWasteTypeLabel(const QString &type);
// An id: an integer as it is, another number truncated, a text read as an
// integer; none for anything else.
std::optional<qint64> accHistoryAsId(const AccJson *value);
// The value returned of a purchase: "returned_total" when above 0, else the
// returned lines' quantities at their unit costs, less the invoice discount's
// share of them (never below 0).
double accHistoryPurchaseReturnedTotal(const AccJsonObject &purchase);
// The day of a purchase's return: its return draft's date, else the invoice's.
QString accHistoryPurchaseReturnDate(const AccJsonObject &purchase);

// Whether a service row of `kind` is a finished document the history lists.
bool accHistoryListed(AccHistoryKind kind, const AccJsonObject &row);
// The row of a service row of `kind`.
AccHistoryRow accHistoryRow(AccHistoryKind kind, const AccJsonObject &row);
// The rows listed of an answer, in the service's order.
QList<AccHistoryRow> accHistoryRows(AccHistoryKind kind, const QList<AccJsonObject> &rows);
