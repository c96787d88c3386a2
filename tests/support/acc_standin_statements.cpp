#include "acc_standin_demo.h"

#include "acc_standin.h"

#include "core/acc_json_coercion.h"

#include <QDate>
#include <QRegularExpression>
#include <QString>

#include <algorithm>
#include <functional>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

// The rates of the demo's past days: what a movement booked before the
// program ran converts at, in the currencies it is not in itself.
constexpr double usdRate = 1480;
constexpr double eurRate = 1600;

// One movement of a party's account, `daysAgo` days before today. For a
// supplier a debit is what the restaurant owes (a purchase), a credit what it
// paid or returned; for a debt account a debit is what the account owes (a
// debt sale, an expense paid for it), a credit what it paid.
struct Movement
{
    qint64 partyId;
    int daysAgo;
    const char *type;
    const char *reference;
    const char *notes;
    const char *currency;
    double amount; // in `currency`
    double rate;   // IQD per unit of `currency`
    bool debit;
    bool everyCurrency; // figures also as "_iqd", "_usd", "_eur"
    bool dayRates;      // carries "usd_rate" and "eur_rate"
};

const std::vector<Movement> &supplierMovements()
{
    static const std::vector<Movement> rows = {
        // شركة الرافدين للمواد الغذائية
        {1, 95, "opening", "OB-1", "رصيد افتتاحي", "IQD", 500000, 1, true, true, true},
        {1, 40, "purchase", "PUR-0101", "أرز وزيت", "IQD", 750000, 1, true, true, true},
        {1, 25, "purchase", "PUR-0107", "Imported cheese", "USD", 400, usdRate, true, false, true},
        {1, 20, "payment", "PAY-0031", "دفعة نقدية", "IQD", 300000, 1, false, true, true},
        {1, 12, "purchase", "PUR-0112", "", "IQD", 420000, 1, true, false, false},
        {1, 9, "purchase_return", "RET-0004", "كرتونان تالفان", "IQD", 50000, 1, false, true, true},
        {1, 5, "payment", "PAY-0036", "Paid in dollars", "USD", 200, usdRate, false, false, false},
        {1, 2, "purchase", "PUR-0120", "طحين", "IQD", 185000, 1, true, true, true},
        {1, 0, "adjustment", "ADJ-0002", "تسوية فرق تقريب", "IQD", 250, 1, false, false, false},
        // Erbil Fresh Produce: paid on every purchase
        {2, 15, "purchase", "PUR-0115", "Vegetables", "IQD", 120000, 1, true, true, true},
        {2, 15, "payment", "PAY-0033", "Paid on purchase", "IQD", 120000, 1, false, true, true},
        {2, 3, "purchase", "PUR-0121", "Fruit, dollar invoice", "USD", 250, 1475, true, true, true},
        {2, 3, "payment", "PAY-0037", "Paid on purchase", "USD", 250, 1475, false, false, true},
        // مخازن دجلة للحوم: the restaurant paid ahead
        {3, 60, "opening", "OB-3", "رصيد دائن", "IQD", 250000, 1, false, true, true},
        {3, 18, "purchase", "PUR-0117", "Lamb, euro invoice", "EUR", 300, eurRate, true, true, true},
        {3, 6, "payment", "PAY-0035", "", "IQD", 480000, 1, false, false, true},
        // Al Noor Trading: what was owed when the program started
        {5, 45, "opening", "OB-5", "رصيد افتتاحي", "IQD", 87500, 1, true, true, true},
    };
    return rows;
}

const std::vector<Movement> &debtMovements()
{
    static const std::vector<Movement> rows = {
        // أبو علي الحداد
        {1, 70, "opening", "OB-1", "رصيد افتتاحي", "IQD", 350000, 1, true, true, true},
        {1, 30, "sale", "INV-2041", "طلبية عشاء", "IQD", 185000, 1, true, true, true},
        {1, 22, "sale", "INV-2055", "Catering, dollar bill", "USD", 300, usdRate, true, false, true},
        {1, 15, "payment", "RV-0112", "دفعة نقدية", "IQD", 250000, 1, false, true, true},
        {1, 8, "payment", "RV-0118", "Paid in dollars", "USD", 150, usdRate, false, false, false},
        {1, 3, "expense", "EV-0090", "أجرة توصيل", "IQD", 15000, 1, true, false, false},
        {1, 1, "sale", "INV-2102", "", "IQD", 92500, 1, true, true, true},
        // شركة زاكروس للفعاليات
        {2, 40, "opening", "OB-2", "رصيد افتتاحي", "IQD", 1200000, 1, true, true, true},
        {2, 12, "sale", "INV-2077", "Event dinner, 80 guests", "USD", 1250, usdRate, true, true, true},
        {2, 6, "payment", "RV-0121", "Bank transfer in euro", "EUR", 500, eurRate, false, false, true},
        {2, 2, "settlement", "ADJ-0007", "تسوية فرق تقريب", "IQD", 250, 1, false, false, false},
        // حساب المالك
        {3, 20, "expense", "EV-0081", "سحب شخصي", "IQD", 500000, 1, true, true, true},
        {3, 10, "payment", "RV-0115", "إيداع المالك", "IQD", 1000000, 1, false, true, true},
        // The inactive accounts' balances, brought over when the program started.
        {5, 200, "opening", "OB-5", "رصيد افتتاحي", "IQD", 1234.567, 1, true, true, true},
        {6, 200, "opening", "OB-6", "رصيد دائن", "IQD", 1250, 1, false, true, true},
    };
    return rows;
}

// Whose statements a route answers: the collection of its parties, the
// ledger of their movements, the key the party is sent under and the keys of
// it that are sent, the movements it starts with, and the summary figures
// that come in every currency (the others only in IQD beside the plain
// figure).
struct StatementKind
{
    const char *collection;
    const char *ledger;
    const char *partyKey;
    std::vector<const char *> partyFields;
    const std::vector<Movement> &(*movements)();
    std::vector<std::string> summaryInEveryCurrency;
    const char *notFound;
};

const StatementKind &supplierKind()
{
    static const StatementKind kind{"suppliers",
                                    "supplier_ledger",
                                    "supplier",
                                    {"id", "code", "name", "phone"},
                                    supplierMovements,
                                    {"opening_balance", "total_debit", "total_credit", "closing_balance"},
                                    "المورد غير موجود"};
    return kind;
}

const StatementKind &debtKind()
{
    static const StatementKind kind{"debt_accounts",
                                    "debt_ledger",
                                    "account",
                                    {"id", "name", "type", "phone"},
                                    debtMovements,
                                    {"opening_balance", "closing_balance"},
                                    "حساب الذمة غير موجود"};
    return kind;
}

const StatementKind &kindOf(AccDemoParty party)
{
    return party == AccDemoParty::supplier ? supplierKind() : debtKind();
}

double cents(double value)
{
    return std::round(value * 100) / 100;
}

// The rates a movement converts at: its own rate for its own currency, the
// day's rates for the others.
struct Rates
{
    double usd = usdRate;
    double eur = eurRate;
};

Rates ratesOf(const AccJson &row)
{
    return {asDouble(row, "usd_rate").value_or(usdRate), asDouble(row, "eur_rate").value_or(eurRate)};
}

// Today's rates: those of the demo's currencies (the rates page changes them).
Rates ratesNow(AccStandin &standin)
{
    Rates now;
    for (const AccJson &currency : standin.state()["currencies"]) {
        const QString code = asText(currency, "code").trimmed().toUpper();
        const double rate = asDouble(currency, "exchange_rate").value_or(0);
        if (rate > 0 && code == u"USD")
            now.usd = rate;
        else if (rate > 0 && code == u"EUR")
            now.eur = rate;
    }
    return now;
}

// "side_iqd", "side_usd", "side_eur" of an IQD amount.
void putEveryCurrency(AccJson &row, const std::string &side, double iqd, const Rates &rates)
{
    row[side + "_iqd"] = cents(iqd);
    row[side + "_usd"] = cents(iqd / rates.usd);
    row[side + "_eur"] = cents(iqd / rates.eur);
}

// The IQD amount of a ledger row, with its sign: up for a debit.
double signedIqd(const AccJson &row)
{
    const double iqd = asDouble(row, "amount").value_or(0) * asDouble(row, "exchange_rate").value_or(1);
    return asBool(row, "is_debit", true) ? iqd : -iqd;
}

// A movement as the ledger keeps it.
AccJson ledgerRow(qint64 partyId, const QDate &date, const AccDemoMovement &movement, const Rates &dayRates,
                  bool everyCurrency, bool sendsRates)
{
    const QString code = movement.currency.trimmed().toUpper();
    const Rates own{code == u"USD" ? movement.rate : dayRates.usd, code == u"EUR" ? movement.rate : dayRates.eur};
    return {{"party_id", partyId},
            {"entry_date", date.toString(Qt::ISODate).toStdString()},
            {"entry_type", movement.type.toStdString()},
            {"reference_label", movement.reference.toStdString()},
            {"notes", movement.notes.toStdString()},
            {"currency_code", code.toStdString()},
            {"amount", movement.amount},
            {"exchange_rate", movement.rate},
            {"is_debit", movement.debit},
            {"usd_rate", own.usd},
            {"eur_rate", own.eur},
            {"every_currency", everyCurrency},
            {"sends_rates", sendsRates}};
}

// What a party owes (a supplier: what the restaurant owes it), in dinars:
// the sum of its movements. Parties without a movement keep what they hold.
void settleBalance(AccStandin &standin, const StatementKind &kind, qint64 partyId)
{
    AccJson *party = standin.collection(kind.collection).find(partyId);
    if (!party)
        return;
    bool any = false;
    double balance = 0;
    for (const AccJson &row : standin.collection(kind.ledger).rows()) {
        if (accDemoId(row, "party_id") == partyId) {
            any = true;
            balance += signedIqd(row);
        }
    }
    if (any)
        (*party)["balance"] = balance;
}

// The ledger of a kind from its starting movements, and each party's balance.
void openLedger(AccStandin &standin, const StatementKind &kind)
{
    const QDate today = QDate::currentDate();
    AccStandinCollection &ledger = standin.collection(kind.ledger);
    for (const Movement &movement : kind.movements()) {
        const AccDemoMovement booked{movement.partyId,
                                     QString(),
                                     QString::fromUtf8(movement.type),
                                     QString::fromUtf8(movement.reference),
                                     QString::fromUtf8(movement.notes),
                                     QString::fromUtf8(movement.currency),
                                     movement.amount,
                                     movement.rate,
                                     movement.debit};
        ledger.insert(ledgerRow(movement.partyId, today.addDays(-movement.daysAgo), booked, Rates{},
                                movement.everyCurrency, movement.dayRates));
    }
    for (const AccJson &party : standin.collection(kind.collection).rows())
        settleBalance(standin, kind, accDemoId(party, "id"));
}

std::optional<QDate> periodDate(const std::optional<QString> &text, bool &bad)
{
    if (!text || text->isEmpty())
        return std::nullopt;
    static const QRegularExpression pattern(QStringLiteral("^[0-9]{4}-[0-9]{2}-[0-9]{2}$"));
    const QDate date = QDate::fromString(*text, QStringLiteral("yyyy-MM-dd"));
    if (!pattern.match(*text).hasMatch() || !date.isValid())
        bad = true;
    return date;
}

// The statement of a party for a period. Each row converts at its own rates
// (its own currency at its own rate, the others at its day's), so a dollar
// invoice and the payment of the same dollars show the same amount and a
// balance of 0 after both; the brought-forward row and the summary's
// figures in dollars are the dinars at today's rates.
AccJson statementOf(AccStandin &standin, const StatementKind &kind, const AccJson &party, std::optional<QDate> first,
                    std::optional<QDate> last)
{
    const qint64 id = party.value("id", qint64(0));
    const Rates now = ratesNow(standin);
    std::vector<const AccJson *> own;
    for (const AccJson &row : standin.collection(kind.ledger).rows()) {
        if (accDemoId(row, "party_id") == id)
            own.push_back(&row);
    }
    const auto dateOf = [](const AccJson *row) {
        return QDate::fromString(asText(*row, "entry_date"), Qt::ISODate);
    };
    std::stable_sort(own.begin(), own.end(), [&dateOf](const AccJson *a, const AccJson *b) { return dateOf(a) < dateOf(b); });

    double opening = 0;
    double debit = 0;
    double credit = 0;
    AccJson rows = AccJson::array();
    for (const AccJson *movement : own) {
        const QDate date = dateOf(movement);
        const double iqd = std::abs(signedIqd(*movement));
        const bool isDebit = asBool(*movement, "is_debit", true);
        if (first && date < *first) {
            opening += signedIqd(*movement);
            continue;
        }
        if (last && date > *last)
            continue;
        if (rows.empty() && first) {
            AccJson head = {{"entry_date", first->toString(Qt::ISODate).toStdString()},
                            {"entry_type", "opening"},
                            {"reference_label", ""},
                            {"notes", "رصيد أول المدة"},
                            {"debit", 0},
                            {"credit", 0},
                            {"balance", cents(opening)},
                            {"currency_code", "IQD"},
                            {"exchange_rate", 1}};
            putEveryCurrency(head, "balance", opening, now);
            rows.push_back(head);
        }
        (isDebit ? debit : credit) += iqd;
        const double balance = opening + debit - credit;
        const double rate = asDouble(*movement, "exchange_rate").value_or(1);
        const double amount = asDouble(*movement, "amount").value_or(0);
        const Rates rates = ratesOf(*movement);
        AccJson row = {{"entry_date", movement->value("entry_date", AccJson())},
                       {"entry_type", movement->value("entry_type", AccJson())},
                       {"reference_label", movement->value("reference_label", AccJson())},
                       {"notes", movement->value("notes", AccJson())},
                       {"debit", isDebit ? amount : 0},
                       {"credit", isDebit ? 0 : amount},
                       {"balance", cents(balance / rate)},
                       {"currency_code", movement->value("currency_code", AccJson())},
                       {"exchange_rate", rate}};
        if (asBool(*movement, "every_currency", true)) {
            putEveryCurrency(row, "debit", isDebit ? iqd : 0, rates);
            putEveryCurrency(row, "credit", isDebit ? 0 : iqd, rates);
            putEveryCurrency(row, "balance", balance, rates);
        } else {
            // The running balance is the account's, in dinars, whatever the
            // row's own currency: turned back at the row's rate from its
            // cents it would drift off the sum of the rows.
            row["balance_iqd"] = cents(balance);
        }
        if (asBool(*movement, "sends_rates", true)) {
            row["usd_rate"] = rates.usd;
            row["eur_rate"] = rates.eur;
        }
        rows.push_back(row);
    }

    AccJson summary = AccJson::object();
    const auto put = [&summary, &kind, &now](const std::string &name, double iqd) {
        summary[name] = cents(iqd);
        summary[name + "_iqd"] = cents(iqd);
        const auto &every = kind.summaryInEveryCurrency;
        if (std::find(every.begin(), every.end(), name) != every.end())
            summary[name + "_usd"] = cents(iqd / now.usd);
    };
    put("opening_balance", opening);
    put("total_debit", debit);
    put("total_credit", credit);
    put("closing_balance", opening + debit - credit);
    // The period asked for, as the service names it.
    summary["from"] = first ? AccJson(first->toString(Qt::ISODate).toStdString()) : AccJson();
    summary["to"] = last ? AccJson(last->toString(Qt::ISODate).toStdString()) : AccJson();
    AccJson sent = AccJson::object();
    for (const char *key : kind.partyFields) {
        if (party.contains(key))
            sent[key] = party[key];
    }
    return {{kind.partyKey, sent}, {"currency_symbol", "د.ع"}, {"summary", summary}, {"transactions", rows}};
}

// The statement a request asks for, or the service's refusal.
AccStandinReply statementReply(AccStandin &standin, const StatementKind &kind, const AccRecordedRequest &request,
                               const QStringList &args, const std::function<AccStandinReply(const AccJson &)> &answer)
{
    if (!accDemoSignedIn(standin, request))
        return accDemoUnauthenticated();
    const AccJson *party = standin.collection(kind.collection).find(args.value(0).toLongLong());
    if (!party)
        return AccStandinReply::message(404, QString::fromUtf8(kind.notFound));
    bool bad = false;
    const std::optional<QDate> first = periodDate(request.queryValue(u"from"), bad);
    const std::optional<QDate> last = periodDate(request.queryValue(u"to"), bad);
    if (bad) {
        return AccStandinReply::json(422, {{"message", "صيغة التاريخ غير صحيحة"},
                                           {"errors", {{"from", {"صيغة التاريخ غير صحيحة"}}}}});
    }
    if (first && last && *last < *first) {
        return AccStandinReply::json(422, {{"message", "تاريخ النهاية قبل تاريخ البداية"},
                                           {"errors", {{"to", {"تاريخ النهاية قبل تاريخ البداية"}}}}});
    }
    return answer(statementOf(standin, kind, *party, first, last));
}

// A figure of a row in `currency` ("_iqd" … form, else the plain figure), as
// the workbook writes it.
QString workbookFigure(const AccJson &row, const std::string &side, const QString &currency)
{
    const std::string key = side + "_" + currency.toLower().toStdString();
    const AccJson &value = row.contains(key) ? row[key] : row.value(side, AccJson(0));
    return QString::number(value.is_number() ? value.get<double>() : 0.0, 'f', 2);
}

// GET <base>/{id}/statement and GET <base>/{id}/statement/export.
void installStatementRoutes(AccStandin &standin, const QByteArray &base, const StatementKind &kind)
{
    standin.route("GET", base + "/{id}/statement",
                  [&standin, &kind](const AccRecordedRequest &request, const QStringList &args) {
                      return statementReply(standin, kind, request, args, [](const AccJson &statement) {
                          return AccStandinReply::json(200, statement);
                      });
                  });
    standin.route("GET", base + "/{id}/statement/export",
                  [&standin, &kind](const AccRecordedRequest &request, const QStringList &args) {
                      const QString currency = request.queryValue(u"currency").value_or(QStringLiteral("IQD"));
                      return statementReply(standin, kind, request, args, [currency](const AccJson &statement) {
                          QList<QStringList> rows;
                          for (const AccJson &row : statement["transactions"]) {
                              rows << QStringList{QString::fromStdString(row.value("entry_date", std::string())),
                                                  QString::fromStdString(row.value("entry_type", std::string())),
                                                  QString::fromStdString(row.value("reference_label", std::string())),
                                                  QString::fromStdString(row.value("notes", std::string())),
                                                  workbookFigure(row, "debit", currency),
                                                  workbookFigure(row, "credit", currency),
                                                  workbookFigure(row, "balance", currency)};
                          }
                          return accDemoWorkbookReply({QStringLiteral("date"), QStringLiteral("type"),
                                                       QStringLiteral("reference"), QStringLiteral("notes"),
                                                       QStringLiteral("debit"), QStringLiteral("credit"),
                                                       QStringLiteral("balance")},
                                                      rows);
                      });
                  });
}

} // namespace

void accInstallSupplierStatementDemo(AccStandin &standin)
{
    openLedger(standin, supplierKind());
    installStatementRoutes(standin, "/api/v1/accounting/suppliers", supplierKind());
}

void accInstallDebtStatementDemo(AccStandin &standin)
{
    openLedger(standin, debtKind());
    installStatementRoutes(standin, "/api/v1/accounting/debt-accounts", debtKind());
}

bool accDemoDebtAccountHasEntries(AccStandin &standin, qint64 id)
{
    const std::vector<AccJson> &rows = standin.collection(debtKind().ledger).rows();
    return std::any_of(rows.begin(), rows.end(), [id](const AccJson &row) { return accDemoId(row, "party_id") == id; });
}

void accDemoBook(AccStandin &standin, AccDemoParty party, const AccDemoMovement &movement)
{
    const StatementKind &kind = kindOf(party);
    if (movement.partyId <= 0 || movement.amount <= 0 || !standin.collection(kind.collection).find(movement.partyId))
        return;
    // The rates of the day it is booked on, for the other currencies.
    const Rates today = ratesNow(standin);
    QDate date = QDate::fromString(movement.date.left(10), Qt::ISODate);
    if (!date.isValid())
        date = QDate::currentDate();
    standin.collection(kind.ledger).insert(ledgerRow(movement.partyId, date, movement, today, true, true));
    settleBalance(standin, kind, movement.partyId);
}
