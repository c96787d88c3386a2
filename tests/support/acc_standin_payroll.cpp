/*
 * Plays the payroll service over two collections, the staff and their salary transactions. Nothing
 * about a salary account is stored: each reply that shows one works it out anew from the
 * transactions, so a saved transaction shows up in the next read without further work.
 * Transactions carry their value in dinars, and the summary turns that back into the currency of
 * the salary. Lists and details pick transactions by payroll period, while the report picks them
 * by entry date. Ending an employment changes the staff row, after which new transactions are
 * refused until it is reactivated.
 */
#include "acc_standin_demo.h"

#include "acc_standin.h"

#include "core/acc_json_coercion.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <cmath>
#include <optional>

namespace {

const QByteArray kStaffBase = "/api/v1/accounting/staff";
const QString kIqdSymbol = QStringLiteral("د.ع");
// Dinars for one dollar. It values the seeded entries, is offered to clients as the exchange rate
// and converts dinars back for dollar salaries, so changing it moves the figures of every dollar
// salary.
constexpr double kUsdRate = 1480;

// Gives the currencies a client can choose from, with rates in dinars; the dinar is the base and
// so has rate 1.
AccJson currencies()
{
    return AccJson::array({{{"code", "IQD"}, {"symbol", kIqdSymbol.toStdString()}, {"is_default", true}, {"exchange_rate", 1}},
                           {{"code", "USD"}, {"symbol", "$"}, {"is_default", false}, {"exchange_rate", kUsdRate}}});
}

// Reads a number leniently: a missing key or a value that does not convert gives 0, which callers
// such as the transaction route then refuse as not positive.
double numberOf(const AccJson &row, const char *key)
{
    const AccJson *value = accJsonFind(row, key);
    return value ? asDouble(*value).value_or(0) : 0;
}

// Any code other than USD, the empty one included, counts as dinars at rate 1.
double rateOf(const QString &code)
{
    return code.toUpper() == u"USD" ? kUsdRate : 1.0;
}

// Follows the same split as rateOf, so a row without a currency gets the dinar symbol.
QString symbolOf(const QString &code)
{
    return code.toUpper() == u"USD" ? QStringLiteral("$") : kIqdSymbol;
}

// Rounds to two decimals, which drops the tail that dividing dinars by the dollar rate leaves:
// 100000 / 1480 becomes 67.57.
double rounded(double value)
{
    return std::round(value * 100) / 100;
}

// Strict on purpose of the flag's type: a missing flag, or one that is not a real boolean, counts
// as not employed.
bool employed(const AccJson &staff)
{
    const AccJson *value = accJsonFind(staff, "is_employed");
    return value && value->is_boolean() && value->get<bool>();
}

// Whether `staff` worked for the restaurant in the month `year`-`month`: not
// before the month of the hire date (a hire date that is no date counts as
// always employed).
bool hiredBy(const AccJson &staff, int year, int month)
{
    // Only the first ten characters are read, so a time after the date does no harm. With a hire
    // date of 2024-09-01, August 2024 gives false and September 2024 gives true; the day within
    // the month does not matter.
    const QDate hired = QDate::fromString(asText(staff, "hire_date").left(10), Qt::ISODate);
    return !hired.isValid() || hired.year() < year || (hired.year() == year && hired.month() <= month);
}

// The salary account of `staff` over the transactions `keep` takes, in the
// salary's currency: what was advanced, deducted and paid, and what remains
// of `salary`.
AccJson summaryOf(AccStandin &standin, const AccJson &staff, double salary,
                  const std::function<bool(const AccJson &tx)> &keep)
{
    // A row without a currency is paid in dinars, the same reading that rateOf and symbolOf give
    // an empty code.
    const QString currency = asText(staff, "salary_currency").isEmpty() ? QStringLiteral("IQD")
                                                                         : asText(staff, "salary_currency");
    double advances = 0;
    double deductions = 0;
    double payments = 0;
    for (const AccJson &tx : standin.collection("staff_transactions").rows()) {
        if (asInt(tx, "staff_id") != asInt(staff, "id") || !keep(tx))
            continue;
        // Goes through the dinar value, so the currency of the entry need not be that of the
        // salary. For the seeded manager, paid 1200 dollars, the payment of 888000 dinars / 1480
        // is 600 and the deduction of 37000 is 25, leaving 1200 - 25 - 600 = 575. An advance of 50
        // dollars on a dinar salary counts as 74000.
        const double inSalary = numberOf(tx, "amount_iqd") / rateOf(currency);
        // Whatever is neither an advance nor a deduction is added to the payments, so a new entry
        // type needs its own branch here.
        const QString type = asText(tx, "entry_type");
        (type == u"advance" ? advances : type == u"deduction" ? deductions : payments) += inSalary;
    }
    // Sums are kept unrounded until here, so that rounding errors do not add up. The remainder has
    // no floor and turns negative when more was taken than the salary.
    return {{"monthly_salary", rounded(salary)},
            {"advances", rounded(advances)},
            {"deductions", rounded(deductions)},
            {"payments", rounded(payments)},
            {"remaining", rounded(salary - advances - deductions - payments)},
            {"currency_symbol", symbolOf(currency).toStdString()}};
}

// Goes by the period the entry is booked to, not by its entry date, so a payment entered in April
// for March belongs to March.
bool inPeriod(const AccJson &tx, int year, int month)
{
    return asInt(tx, "period_year") == year && asInt(tx, "period_month") == month;
}

// The row as the lists show it: its symbol and the period's summary.
AccJson withSummary(AccStandin &standin, const AccJson &staff, int year, int month)
{
    // Works on a copy, so the symbol and the summary never get into the stored row.
    AccJson row = staff;
    row["currency_symbol"] = symbolOf(asText(staff, "salary_currency")).toStdString();
    row["summary"] = summaryOf(standin, staff, numberOf(staff, "monthly_salary"),
                               [year, month](const AccJson &tx) { return inPeriod(tx, year, month); });
    return row;
}

// A missing, empty or non-numeric value gives the fallback, so a bad year or month shows the
// current one instead of an error.
int queryInt(const AccRecordedRequest &request, QStringView key, int fallback)
{
    bool ok = false;
    const int value = request.queryValue(key).value_or(QString()).toInt(&ok);
    return ok ? value : fallback;
}

AccStandinReply refusal(const QString &message)
{
    return AccStandinReply::json(422, {{"message", message.toStdString()}});
}

// The master data a create or a change may set.
void takeFields(AccJson &stored, const AccJson &body)
{
    // This list is what guards the stored row: an id, an employment status or a summary sent along
    // is ignored. A key that is absent keeps its stored value, while one sent as null overwrites
    // it with null.
    for (const char *key : {"name", "phone", "job_title", "monthly_salary", "salary_currency", "hire_date"}) {
        if (body.contains(key))
            stored[key] = body[key];
    }
}

// Builds a seeded entry in the shape the transaction route stores. The period is taken from the
// date, and the dinar value from the fixed rate: 50 dollars give 50 * 1480 = 74000.
AccJson transaction(qint64 staffId, const char *type, double amount, const char *currency, const QDate &date,
                    const char *notes)
{
    const double rate = rateOf(QString::fromLatin1(currency));
    return {{"staff_id", staffId},       {"entry_type", type},
            {"amount", amount},          {"currency_code", currency},
            {"currency_symbol", symbolOf(QString::fromLatin1(currency)).toStdString()},
            {"exchange_rate", rate},     {"amount_iqd", amount * rate},
            {"entry_date", date.toString(Qt::ISODate).toStdString()},
            {"notes", notes},            {"period_year", date.year()},
            {"period_month", date.month()}};
}

} // namespace

void accInstallPayrollDemo(AccStandin &standin)
{
    // The five people cover the cases a client has to show: active, resigned and terminated, with
    // and without a job title or separation notes, and a salary in dollars.
    AccStandinCollection &staff = standin.collection("staff");
    staff.insert({{"name", "أحمد كريم"}, {"phone", "0750 111 2233"}, {"job_title", "رئيس الطهاة"},
                  {"monthly_salary", 1500000}, {"salary_currency", "IQD"}, {"hire_date", "2022-03-01"},
                  {"employment_status", "active"}, {"is_employed", true}});
    staff.insert({{"name", "هيمن رشيد"}, {"phone", "0770 222 3344"}, {"job_title", "نادل"},
                  {"monthly_salary", 600000}, {"salary_currency", "IQD"}, {"hire_date", "2023-05-15"},
                  {"employment_status", "resigned"}, {"is_employed", false}, {"end_date", "2025-01-31"},
                  {"separation_notes", "انتقل إلى مدينة أخرى"}});
    staff.insert({{"name", "Layla Hassan"}, {"phone", "0751 333 4455"}, {"job_title", "Dishwasher"},
                  {"monthly_salary", 450000}, {"salary_currency", "IQD"}, {"hire_date", "2024-02-01"},
                  {"employment_status", "terminated"}, {"is_employed", false}, {"end_date", "2024-11-30"}});
    staff.insert({{"name", "سارا علي"}, {"phone", "0772 444 5566"}, {"monthly_salary", 750000},
                  {"salary_currency", "IQD"}, {"hire_date", "2024-09-01"}, {"employment_status", "active"},
                  {"is_employed", true}});
    staff.insert({{"name", "Daniel Yousif"}, {"phone", "0750 555 6677"}, {"job_title", "Restaurant manager"},
                  {"monthly_salary", 1200}, {"salary_currency", "USD"}, {"hire_date", "2021-10-10"},
                  {"employment_status", "active"}, {"is_employed", true}});

    // A few entries of the current month, so that the demo shows figures.
    const QDate today = QDate::currentDate();
    // The first of the month is never later than today, so the entries always fall in the running
    // period and are not dated ahead.
    const QDate early(today.year(), today.month(), 1);
    AccStandinCollection &entries = standin.collection("staff_transactions");
    // These name their staff by id, so reordering or removing a staff insert above can tie an
    // entry to another person, or a dollar payment to a dinar salary.
    entries.insert(transaction(1, "advance", 250000, "IQD", early, "سلفة منتصف الشهر"));
    entries.insert(transaction(4, "advance", 50, "USD", early, ""));
    entries.insert(transaction(5, "payment", 600, "USD", early, "نصف الراتب"));
    entries.insert(transaction(5, "deduction", 25, "USD", early, "تأخير"));

    accDemoRoute(standin, "GET", kStaffBase, [&standin](const AccRecordedRequest &request, const QStringList &) {
        // Read on each request, not once at installation, so the default period follows the clock.
        const QDate today = QDate::currentDate();
        const int year = queryInt(request, u"year", today.year());
        const int month = queryInt(request, u"month", today.month());
        const QString status = request.queryValue(u"status").value_or(QStringLiteral("active"));
        AccJson rows = AccJson::array();
        for (const AccJson &row : standin.collection("staff").rows()) {
            const QString state = asText(row, "employment_status");
            // A row without a status counts as active. "active" and "separated" split the staff in
            // two, and any other value of the filter, such as "all", keeps both halves; the hire
            // date check applies in each case.
            const bool active = state.isEmpty() || state == u"active";
            if ((status == u"active" && !active) || (status == u"separated" && active) || !hiredBy(row, year, month))
                continue;
            rows.push_back(withSummary(standin, row, year, month));
        }
        return AccStandinReply::json(200, {{"staff", rows}, {"currency_symbol", kIqdSymbol.toStdString()},
                                           {"currencies", currencies()}});
    });

    accDemoRoute(standin, "POST", kStaffBase, [&standin](const AccRecordedRequest &request, const QStringList &) {
        const AccJson body = request.json();
        // The name is trimmed for this test only; it is stored as it was sent.
        if (asText(body, "name").trimmed().isEmpty())
            return refusal(QStringLiteral("اسم الموظف مطلوب"));
        AccJson row = AccJson::object();
        takeFields(row, body);
        // Set after the fields are taken, and not among the fields a client may send, so a new
        // employee starts out active and able to receive transactions.
        row["employment_status"] = "active";
        row["is_employed"] = true;
        AccJson &stored = standin.collection("staff").insert(std::move(row));
        return AccStandinReply::json(201, {{"staff", stored}});
    });

    accDemoRoute(standin, "GET", kStaffBase + "/export", [&standin](const AccRecordedRequest &request, const QStringList &) {
        const QDate today = QDate::currentDate();
        const int year = queryInt(request, u"year", today.year());
        const int month = queryInt(request, u"month", today.month());
        QList<QStringList> rows;
        for (const AccJson &row : standin.collection("staff").rows()) {
            // Unlike the list, the workbook does not look at the status, so people who have left
            // are exported too.
            if (!hiredBy(row, year, month))
                continue;
            // The row is const, so [] may only read keys that exist; withSummary sets the summary
            // on every row it returns.
            const AccJson shown = withSummary(standin, row, year, month);
            rows << QStringList{asText(shown, "name"), asText(shown, "job_title"), asText(shown, "monthly_salary"),
                                asText(shown, "salary_currency"), asText(shown["summary"], "remaining")};
        }
        return accDemoWorkbookReply({QStringLiteral("name"), QStringLiteral("job_title"), QStringLiteral("monthly_salary"),
                                     QStringLiteral("salary_currency"), QStringLiteral("remaining")},
                                    rows);
    });

    accDemoRoute(standin, "GET", kStaffBase + "/{id}", [&standin](const AccRecordedRequest &request, const QStringList &args) {
        // An id that is no number turns into 0 before the lookup.
        const AccJson *stored = standin.collection("staff").find(args.value(0).toLongLong());
        if (!stored)
            return AccStandinReply::message(404, QStringLiteral("الموظف غير موجود"));
        const QDate today = QDate::currentDate();
        const int year = queryInt(request, u"year", today.year());
        const int month = queryInt(request, u"month", today.month());
        AccJson transactions = AccJson::array();
        // Uses the same staff and period test as the summary, so the entries listed are the ones
        // its figures are made of.
        for (const AccJson &tx : standin.collection("staff_transactions").rows()) {
            if (asInt(tx, "staff_id") == asInt(*stored, "id") && inPeriod(tx, year, month))
                transactions.push_back(tx);
        }
        return AccStandinReply::json(200, {{"staff", withSummary(standin, *stored, year, month)},
                                           {"transactions", transactions},
                                           {"currencies", currencies()}});
    });

    accDemoRoute(standin, "PATCH", kStaffBase + "/{id}", [&standin](const AccRecordedRequest &request, const QStringList &args) {
        AccJson *stored = standin.collection("staff").find(args.value(0).toLongLong());
        if (!stored)
            return AccStandinReply::message(404, QStringLiteral("الموظف غير موجود"));
        const AccJson body = request.json();
        // The name is required here as well, so a change that sends just a phone number is
        // refused, although takeFields itself accepts partial bodies.
        if (asText(body, "name").trimmed().isEmpty())
            return refusal(QStringLiteral("اسم الموظف مطلوب"));
        takeFields(*stored, body);
        return AccStandinReply::json(200, {{"staff", *stored}});
    });

    accDemoRoute(standin, "POST", kStaffBase + "/{id}/transactions", [&standin](const AccRecordedRequest &request, const QStringList &args) {
        const qint64 id = args.value(0).toLongLong();
        const AccJson *stored = standin.collection("staff").find(id);
        if (!stored)
            return AccStandinReply::message(404, QStringLiteral("الموظف غير موجود"));
        // Checked before the body is read, so an employee who has left gets this answer whatever
        // was sent. Reactivating lifts it.
        if (!employed(*stored))
            return refusal(QStringLiteral("لا يمكن تسجيل حركات لموظف ترك العمل"));
        const AccJson body = request.json();
        const QString type = asText(body, "entry_type");
        if (type != u"advance" && type != u"deduction" && type != u"payment")
            return refusal(QStringLiteral("نوع الحركة غير صالح"));
        const double amount = numberOf(body, "amount");
        // Written as a negation so that NaN is refused too, along with zero, negative, missing and
        // non-numeric amounts.
        if (!(amount > 0))
            return refusal(QStringLiteral("المبلغ يجب أن يكون أكبر من صفر"));
        const QString code = asText(body, "currency_code").isEmpty() ? QStringLiteral("IQD") : asText(body, "currency_code");
        // Dinars have rate 1 whatever rate is sent; any other currency has to bring its own, since
        // the fixed dollar rate is not filled in. The summary still divides by the fixed rate: 100
        // dollars entered at 1500 are stored as 150000 dinars and count as 101.35 against a dollar
        // salary.
        const double rate = code.toUpper() == u"IQD" ? 1.0 : numberOf(body, "exchange_rate");
        if (!(rate > 0))
            return refusal(QStringLiteral("سعر الصرف غير صالح"));
        // Date, notes and period are stored as sent, null when missing. The period is not derived
        // from the date, so the client decides which month the entry counts in.
        AccJson tx = {{"staff_id", id},
                      {"entry_type", type.toStdString()},
                      {"amount", amount},
                      {"currency_code", code.toStdString()},
                      {"currency_symbol", symbolOf(code).toStdString()},
                      {"exchange_rate", rate},
                      {"amount_iqd", rounded(amount * rate)},
                      {"entry_date", body.value("entry_date", AccJson())},
                      {"notes", body.value("notes", AccJson())},
                      {"period_year", body.value("period_year", AccJson())},
                      {"period_month", body.value("period_month", AccJson())}};
        AccJson &saved = standin.collection("staff_transactions").insert(std::move(tx));
        return AccStandinReply::json(201, {{"transaction", saved}});
    });

    accDemoRoute(standin, "POST", kStaffBase + "/{id}/end-employment", [&standin](const AccRecordedRequest &request, const QStringList &args) {
        AccJson *stored = standin.collection("staff").find(args.value(0).toLongLong());
        if (!stored)
            return AccStandinReply::message(404, QStringLiteral("الموظف غير موجود"));
        const AccJson body = request.json();
        const QString status = asText(body, "employment_status");
        if (status != u"resigned" && status != u"terminated")
            return refusal(QStringLiteral("نوع إنهاء الخدمة غير صالح"));
        // Both checks come before the first change, so a refused request leaves the row untouched.
        // This one also ensures that "end_date" exists, which reading it from the const body below
        // relies on.
        if (!QDate::fromString(asText(body, "end_date"), Qt::ISODate).isValid())
            return refusal(QStringLiteral("تاريخ ترك العمل غير صالح"));
        (*stored)["employment_status"] = status.toStdString();
        (*stored)["is_employed"] = false;
        (*stored)["end_date"] = body["end_date"];
        (*stored)["separation_notes"] = body.value("separation_notes", AccJson());
        return AccStandinReply::json(200, {{"staff", *stored}});
    });

    // Undoes the end of employment: the two flags that the list and the transaction route look at
    // are set together, and the leaving details become null while their keys stay. Past
    // transactions are not touched.
    accDemoRoute(standin, "POST", kStaffBase + "/{id}/reactivate", [&standin](const AccRecordedRequest &, const QStringList &args) {
        AccJson *stored = standin.collection("staff").find(args.value(0).toLongLong());
        if (!stored)
            return AccStandinReply::message(404, QStringLiteral("الموظف غير موجود"));
        (*stored)["employment_status"] = "active";
        (*stored)["is_employed"] = true;
        (*stored)["end_date"] = nullptr;
        (*stored)["separation_notes"] = nullptr;
        return AccStandinReply::json(200, {{"staff", *stored}});
    });

    accDemoRoute(standin, "GET", kStaffBase + "/{id}/report", [&standin](const AccRecordedRequest &request, const QStringList &args) {
        const AccJson *stored = standin.collection("staff").find(args.value(0).toLongLong());
        if (!stored)
            return AccStandinReply::message(404, QStringLiteral("الموظف غير موجود"));
        const QString from = request.queryValue(u"from").value_or(QString());
        const QString to = request.queryValue(u"to").value_or(QString());
        // Inclusive on both ends, with an empty bound leaving that side open. The texts are
        // compared as they are, which follows date order for yyyy-MM-dd.
        const auto within = [from, to](const AccJson &tx) {
            const QString date = asText(tx, "entry_date");
            return (from.isEmpty() || date >= from) && (to.isEmpty() || date <= to);
        };
        AccJson transactions = AccJson::array();
        for (const AccJson &tx : standin.collection("staff_transactions").rows()) {
            if (asInt(tx, "staff_id") == asInt(*stored, "id") && within(tx))
                transactions.push_back(tx);
        }
        // The same filter feeds the list above and this summary, so the two cover the same
        // entries. The bounds are then echoed as received, empty when not given.
        AccJson summary = summaryOf(standin, *stored, numberOf(*stored, "monthly_salary"), within);
        summary["from"] = from.toStdString();
        summary["to"] = to.toStdString();
        return AccStandinReply::json(200, {{"staff", *stored}, {"summary", summary}, {"transactions", transactions}});
    });
}
