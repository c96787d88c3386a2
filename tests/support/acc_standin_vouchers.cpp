/*
 * Answers the vouchers journal as a JSON list and as a workbook. Both routes go through journal(),
 * which gathers posted expenses, posted receipts and ready-made rows afresh for each request,
 * filters them and sorts them, so list and export agree for the same query. Expenses and receipts
 * are reshaped to the voucher form first. The ready-made rows are added once, at install, and take
 * their cash accounts from "cash_accounts" at that moment, so that collection has to be filled
 * before.
 */
#include "acc_standin_demo.h"

#include "acc_standin.h"

#include "core/acc_json_coercion.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

const QByteArray kVouchers = "/api/v1/accounting/vouchers";

// The cash account of a currency as a voucher embeds it; null for none.
AccJson cashAccountOf(AccStandin &standin, const QString &currency)
{
    for (const AccJson &account : standin.collection("cash_accounts").rows()) {
        // Spaces around the code and its case do not count, so " iqd" finds the account of "IQD".
        // The first match is taken.
        if (asText(account, "currency_code").trimmed().compare(currency.trimmed(), Qt::CaseInsensitive) == 0)
            return {{"id", account.value("id", AccJson())},
                    {"code", account.value("code", AccJson())},
                    {"name", account.value("name", AccJson())},
                    {"currency_code", account.value("currency_code", AccJson())}};
    }
    return AccJson();
}

// A posted expense (a payment) or receipt as the journal lists it.
AccJson journalRow(AccStandin &standin, const AccJson &stored, bool expense)
{
    // A customer is called "debt_account" in the journal; any other mode passes under its own
    // trimmed name, so "supplier " becomes "supplier".
    const QString mode = asText(stored, "party_mode").trimmed();
    return {{"id", stored.value("id", AccJson())},
            {"voucher_no", stored.value(expense ? "expense_no" : "receipt_no", AccJson())},
            {"voucher_date", stored.value(expense ? "expense_date" : "receipt_date", AccJson())},
            {"voucher_type", expense ? "payment" : "receipt"},
            {"party_type", mode == u"customer" ? "debt_account" : mode.toStdString()},
            {"party_name", stored.value("party_label", AccJson())},
            {"amount", stored.value("amount", AccJson())},
            {"cash_account", cashAccountOf(standin, asText(stored, "currency_code"))},
            {"notes", stored.value("notes", AccJson())},
            {"created_by_name", stored.value("created_by_name", AccJson())}};
}

bool posted(const AccJson &voucher)
{
    return asText(voucher, "status") == u"posted";
}

// The journal: the posted expenses and receipts, and the vouchers the service
// writes by itself; "type" keeps one voucher type, "from" and "to" a period of
// "voucher_date". The newest first. Empty when a date is no yyyy-MM-dd date.
std::optional<AccJson> journal(AccStandin &standin, const AccRecordedRequest &request)
{
    // An absent parameter becomes an empty text, which means no filter below, just as an empty one
    // in the query does.
    const QString type = request.queryValue(u"type").value_or(QString());
    const QString from = request.queryValue(u"from").value_or(QString());
    const QString to = request.queryValue(u"to").value_or(QString());
    for (const QString &date : {from, to}) {
        // Only a given date is checked: 2026-02-30 fits the pattern but is no day of the calendar,
        // so the whole request is refused.
        if (!date.isEmpty() && !QDate::fromString(date, Qt::ISODate).isValid())
            return std::nullopt;
    }
    std::vector<AccJson> rows;
    for (const AccJson &expense : standin.collection("expenses").rows()) {
        if (posted(expense))
            rows.push_back(journalRow(standin, expense, true));
    }
    for (const AccJson &receipt : standin.collection("receipts").rows()) {
        if (posted(receipt))
            rows.push_back(journalRow(standin, receipt, false));
    }
    for (const AccJson &voucher : standin.collection("journal_vouchers").rows())
        rows.push_back(voucher);
    std::erase_if(rows, [&](const AccJson &row) {
        // Dates are compared as text, which gives calendar order because year, month and day have
        // a fixed width. Cutting to ten characters drops a time of day: "2026-03-07T14:20:00"
        // would otherwise sort after a "to" of "2026-03-07" and be lost. Both ends of the period
        // belong to it.
        const QString date = asText(row, "voucher_date").left(10);
        return (!type.isEmpty() && asText(row, "voucher_type") != type) || (!from.isEmpty() && date < from)
            || (!to.isEmpty() && date > to);
    });
    // The whole text counts here, so on one day a voucher with a time comes before those with the
    // bare date. Equal texts keep the order of gathering: expenses, receipts, then the ready-made
    // rows.
    std::stable_sort(rows.begin(), rows.end(), [](const AccJson &a, const AccJson &b) {
        return asText(a, "voucher_date") > asText(b, "voucher_date");
    });
    // Starts as an array, so a journal without matches is answered as an empty list and not as
    // null.
    AccJson list = AccJson::array();
    for (AccJson &row : rows)
        list.push_back(std::move(row));
    return list;
}

AccStandinReply badDate()
{
    return AccStandinReply::json(422, {{"message", "صيغة التاريخ غير صحيحة"}});
}

// Vouchers that only the journal shows, as older data and the point of sale
// leave them: a supplier return with a padded party type, a type the client
// does not know, notes carrying order numbers, the system as author, and a
// cash account under its other key. Dated today and the days before.
void addJournalVouchers(AccStandin &standin)
{
    const QDate today = QDate::currentDate();
    const auto day = [&today](int daysAgo) { return today.addDays(-daysAgo).toString(Qt::ISODate).toStdString(); };
    const AccJson dinars = cashAccountOf(standin, QStringLiteral("IQD"));
    const AccJson dollars = cashAccountOf(standin, QStringLiteral("USD"));
    AccStandinCollection &vouchers = standin.collection("journal_vouchers");
    // This amount is a text while those below are numbers, so a reader of the journal has to take
    // both.
    vouchers.insert({{"id", 9001}, {"voucher_no", "REC-PUR-RET-0007"}, {"voucher_date", day(0)},
                     {"voucher_type", "receipt"}, {"party_type", " Supplier_Return "},
                     {"party_name", "شركة الرافدين للمواد الغذائية"}, {"amount", "96500"}, {"cash_account", dinars},
                     {"notes", "إرجاع 5 أكياس رز تالفة"}, {"created_by_name", "مدير المطعم"}});
    vouchers.insert({{"id", 9002}, {"voucher_no", "RCV-POS-0412"}, {"voucher_date", day(0)},
                     {"voucher_type", "receipt"}, {"party_type", "general"}, {"party_name", "مبيعات الصالة"},
                     {"amount", 1250000.5}, {"cash_account", dinars}, {"notes", "مبيعات نقدية — #oids:12,13"},
                     {"created_by_name", "أمين الصندوق"}});
    vouchers.insert({{"id", 9003}, {"voucher_no", "PAY-SYS-0031"}, {"voucher_date", day(0)},
                     {"voucher_type", "payment"}, {"party_type", "general"}, {"party_name", ""}, {"amount", 15000},
                     {"cash_account", dinars}, {"notes", "— #oids:4"}, {"created_by_name", "SYSTEM"}});
    vouchers.insert({{"id", 9004}, {"voucher_no", "TRF-0003"}, {"voucher_date", day(1)},
                     {"voucher_type", "transfer"}, {"party_name", ""}, {"amount", 200}, {"cash_account", dollars},
                     {"notes", "تحويل إلى الصندوق الرئيسي"}, {"created_by_name", "Sara Ahmed"}});
    // The only date here with a time of day, which journal() cuts off for the period but not for
    // the order.
    vouchers.insert({{"id", 9005}, {"voucher_no", "PAY-00412"}, {"voucher_date", day(3) + "T14:20:00"},
                     {"voucher_type", "payment"}, {"party_type", "supplier"}, {"party_name", "Erbil Fresh Produce"},
                     {"amount", 85.75}, {"cashAccount", dollars}, {"notes", "خضار الأسبوع"},
                     {"created_by_name", "Sara Ahmed"}});
}

} // namespace

void accInstallVouchersJournalDemo(AccStandin &standin)
{
    addJournalVouchers(standin);
    accDemoRoute(standin, "GET", kVouchers, [&standin](const AccRecordedRequest &request, const QStringList &) {
        const std::optional<AccJson> rows = journal(standin, request);
        // Tests whether there is a list, not whether it has rows: an empty journal is a 200, and
        // only a bad date gives the 422.
        return rows ? AccStandinReply::json(200, {{"vouchers", *rows}}) : badDate();
    });
    accDemoRoute(standin, "GET", kVouchers + "/export", [&standin](const AccRecordedRequest &request, const QStringList &) {
        const std::optional<AccJson> rows = journal(standin, request);
        if (!rows)
            return badDate();
        QList<QStringList> lines;
        for (const AccJson &row : *rows) {
            const AccJson *account = accJsonFind(row, "cash_account");
            // A null "cash_account", as cashAccountOf gives for a currency without an account,
            // also leads to the other key. When neither is an object, the currency cell stays
            // empty.
            if (!account || !account->is_object())
                account = accJsonFind(row, "cashAccount");
            // The cells follow the order of the header below; a new column has to go to the same
            // place in both.
            lines.append({asText(row, "voucher_no"), asText(row, "voucher_date").left(10), asText(row, "voucher_type"),
                          asText(row, "party_name"), asText(row, "amount"),
                          account && account->is_object() ? asText(*account, "currency_code") : QString(),
                          asText(row, "notes"), asText(row, "created_by_name")});
        }
        return accDemoWorkbookReply({QStringLiteral("voucher_no"), QStringLiteral("voucher_date"),
                                     QStringLiteral("voucher_type"), QStringLiteral("party_name"),
                                     QStringLiteral("amount"), QStringLiteral("currency_code"), QStringLiteral("notes"),
                                     QStringLiteral("created_by_name")},
                                    lines);
    });
}
