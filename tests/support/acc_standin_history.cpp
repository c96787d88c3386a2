#include "acc_standin_history.h"

#include "acc_standin.h"
#include "core/acc_json_coercion.h"

#include <QDate>
#include <QString>

#include <algorithm>
#include <string>

namespace {

// A day of this month, not after today.
std::string dayOfMonth(int day)
{
    const QDate today = QDate::currentDate();
    // Capping at today's day keeps the date valid and out of the future: on the 3rd, day 5 becomes
    // the 3rd, and on the 1st every copy is dated the 1st.
    return QDate(today.year(), today.month(), std::min(day, today.day())).toString(Qt::ISODate).toStdString();
}

// A copy of the first document of `collection` whose `key` reads `value`
// (any document without `value`); null when there is none. A copy: the
// collection's rows move as documents are added.
AccJson firstWith(AccStandin &standin, const char *collection, const char *key = nullptr, const char *value = nullptr)
{
    for (const AccJson &row : standin.collection(collection).rows()) {
        if (!key || asString(row, key).value_or(QString()) == QLatin1String(value))
            return row;
    }
    return AccJson();
}

// A copy of `source` under a new id, dated `day` with `status`; its number
// under `numberKey` is `prefix` followed by the new id.
AccJson *copyOf(AccStandin &standin, const char *collection, const AccJson &source, const char *dateKey, int day,
                const char *status, const char *numberKey, const char *prefix)
{
    // A null source is what firstWith() gives when nothing matched; callers that go on to change
    // the copy must test for nullptr.
    if (!source.is_object())
        return nullptr;
    AccJson copy = source;
    copy.erase("id");
    copy.erase("reversal_draft");
    copy[dateKey] = dayOfMonth(day);
    copy["status"] = status;
    // The number needs the new id, so it is written after the insert: id 61 with "EXP-H-" gives
    // "EXP-H-00061". The returned pointer refers to the stored row, so finish with it before the
    // next insert moves the rows.
    AccJson &stored = standin.collection(collection).insert(std::move(copy));
    const qint64 id = asInt(stored, "id").value_or(0);
    stored[numberKey] = (QLatin1String(prefix) + QStringLiteral("%1").arg(id, 5, 10, QLatin1Char('0'))).toStdString();
    return &stored;
}

// Sets what was returned of each line: all of it, or none.
void setReturned(AccJson &purchase, bool all)
{
    if (!purchase.contains("lines") || !purchase["lines"].is_array())
        return;
    for (AccJson &line : purchase["lines"]) {
        // A line of 8 becomes 8 reversed and 0 remaining, or 0 and 8; an unreadable quantity
        // counts as 0.
        const double qty = asDouble(line, "qty").value_or(0);
        line["reversed_qty"] = all ? qty : 0.0;
        line["remaining_qty"] = all ? 0.0 : qty;
    }
}

void addPurchases(AccStandin &standin)
{
    const AccJson posted = firstWith(standin, "purchases", "status", "posted");
    const AccJson draft = firstWith(standin, "purchases", "status", "draft");
    const AccJson partial = firstWith(standin, "purchases", "status", "partially_reversed");
    if (AccJson *row = copyOf(standin, "purchases", posted, "invoice_date", 1, "posted", "invoice_no", "PUR-H-"))
        setReturned(*row, false);
    copyOf(standin, "purchases", draft, "invoice_date", 2, "draft", "invoice_no", "PUR-H-");
    if (AccJson *row = copyOf(standin, "purchases", posted, "invoice_date", 3, "reversed", "invoice_no", "PUR-H-"))
        setReturned(*row, true);
    // No setReturned() here: the copy keeps the mix of returned and remaining quantities its
    // source has.
    copyOf(standin, "purchases", partial, "invoice_date", 4, "partially_reversed", "invoice_no", "PUR-H-");
    if (AccJson *row = copyOf(standin, "purchases", posted, "invoice_date", 5, "posted", "invoice_no", "PUR-H-"))
        setReturned(*row, false);
}

void addVouchers(AccStandin &standin, const char *collection, const char *dateKey, const char *numberKey,
                 const char *prefix)
{
    const AccJson posted = firstWith(standin, collection, "status", "posted");
    const AccJson draft = firstWith(standin, collection, "status", "draft");
    copyOf(standin, collection, posted, dateKey, 2, "posted", numberKey, prefix);
    copyOf(standin, collection, posted, dateKey, 6, "posted", numberKey, prefix);
    copyOf(standin, collection, draft, dateKey, 3, "draft", numberKey, prefix);
}

void addStockDocuments(AccStandin &standin, const char *collection, const char *dateKey, const char *prefix)
{
    // Any status will do as the source, since copyOf() overwrites it.
    const AccJson any = firstWith(standin, collection);
    copyOf(standin, collection, any, dateKey, 2, "posted", "reference_no", prefix);
    copyOf(standin, collection, any, dateKey, 5, "posted", "reference_no", prefix);
    copyOf(standin, collection, any, dateKey, 4, "draft", "reference_no", prefix);
}

} // namespace

// Each call adds another full set of copies.
void accInstallHistoryDemo(AccStandin &standin)
{
    addPurchases(standin);
    addVouchers(standin, "expenses", "expense_date", "expense_no", "EXP-H-");
    addVouchers(standin, "receipts", "receipt_date", "receipt_no", "RCV-H-");
    addStockDocuments(standin, "stock_counts", "count_date", "CNT-H-");
    addStockDocuments(standin, "manufacturing_issues", "issue_date", "MFG-H-");
    addStockDocuments(standin, "waste_issues", "issue_date", "WST-H-");
}
