#include "acc_standin_demo.h"

#include "acc_standin.h"

#include "core/acc_json_coercion.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace {

const QByteArray kAccounts = "/api/v1/accounting/cash/accounts";

// Absent and blank values both come out as an empty string, so the checks for required fields
// treat them alike.
QString trimmedOf(const AccJson &row, const char *key)
{
    return asString(row, key).value_or(QString()).trimmed();
}

// The same text goes out twice: as the general message and under "errors", keyed by the field it
// concerns.
AccStandinReply refused(const char *field, const char *message)
{
    return AccStandinReply::json(422, {{"message", message}, {"errors", {{field, {message}}}}});
}

// Why the service refuses the code and name of a body; none when it takes them.
std::optional<AccStandinReply> namesRefusal(const AccJson &body)
{
    if (trimmedOf(body, "code").isEmpty())
        return refused("code", "رمز الحساب مطلوب");
    if (trimmedOf(body, "name").isEmpty())
        return refused("name", "اسم الحساب مطلوب");
    // The opening balance may be left out, but one that is given has to read as a number.
    if (const AccJson *opening = accJsonFind(body, "opening_balance"); opening && !asDouble(*opening))
        return refused("opening_balance", "الرصيد الافتتاحي يجب أن يكون رقماً");
    return std::nullopt;
}

// One default account at most: a new default takes the mark from the others.
void markDefault(AccStandinCollection &accounts, qint64 id)
{
    // Each row is rewritten, so the mark leaves its former holder in the same pass.
    for (AccJson &row : accounts.rows())
        row["is_default"] = row.value("id", qint64(0)) == id;
}

// The code must arrive trimmed and in upper case, as only the stored side is normalised here. With
// no currencies in the state, each code is unknown.
bool knownCurrency(AccStandin &standin, const QString &code)
{
    for (const AccJson &currency : standin.state()["currencies"]) {
        if (trimmedOf(currency, "code").toUpper() == code)
            return true;
    }
    return false;
}

// The first failed check decides the answer: a body that lacks both currency and code is refused
// for its currency. A currency can have one account only, compared without regard to case.
AccStandinReply createAccount(AccStandin &standin, const AccJson &body)
{
    if (!body.is_object())
        return AccStandinReply::message(422, QStringLiteral("بيانات غير صالحة"));
    const QString currency = trimmedOf(body, "currency_code").toUpper();
    if (currency.isEmpty())
        return refused("currency_code", "العملة مطلوبة");
    if (!knownCurrency(standin, currency))
        return refused("currency_code", "العملة غير معروفة");
    AccStandinCollection &accounts = standin.collection("cash_accounts");
    for (const AccJson &row : accounts.rows()) {
        if (trimmedOf(row, "currency_code").toUpper() == currency)
            return refused("currency_code", "يوجد صندوق لهذه العملة مسبقاً");
    }
    if (std::optional<AccStandinReply> refusal = namesRefusal(body))
        return *refusal;
    const double opening = asDouble(body, "opening_balance").value_or(0);
    AccJson &row = accounts.insert({{"code", trimmedOf(body, "code").toStdString()},
                                    {"name", trimmedOf(body, "name").toStdString()},
                                    {"currency_code", currency.toStdString()},
                                    {"balance", opening},
                                    {"opening_balance", opening},
                                    {"is_active", true},
                                    {"is_default", asBool(body, "is_default")}});
    // The id is known only after the insert, and markDefault() needs it to tell the new row from
    // the others.
    const qint64 id = row.value("id", qint64(0));
    if (asBool(body, "is_default"))
        markDefault(accounts, id);
    return AccStandinReply::json(201, {{"message", "تم إنشاء الصندوق"}, {"account", *accounts.find(id)}});
}

// The code, name, opening balance (the balance moves with it) and Default
// mark of an account; its currency stays.
AccStandinReply updateAccount(AccStandin &standin, qint64 id, const AccJson &body)
{
    AccStandinCollection &accounts = standin.collection("cash_accounts");
    AccJson *row = accounts.find(id);
    if (!row)
        return AccStandinReply::message(404, QStringLiteral("الصندوق غير موجود"));
    if (!body.is_object())
        return AccStandinReply::message(422, QStringLiteral("بيانات غير صالحة"));
    if (std::optional<AccStandinReply> refusal = namesRefusal(body))
        return *refusal;
    (*row)["code"] = trimmedOf(body, "code").toStdString();
    (*row)["name"] = trimmedOf(body, "name").toStdString();
    if (const std::optional<double> opening = asDouble(body, "opening_balance")) {
        // Read before it is overwritten, because the balance shifts by the difference: with a
        // balance of 150 and an opening balance of 100, a new opening balance of 120 gives 150 +
        // 120 - 100 = 170. Without a new figure both stay as they are.
        const double before = asDouble(*row, "opening_balance").value_or(0);
        (*row)["balance"] = asDouble(*row, "balance").value_or(0) + *opening - before;
        (*row)["opening_balance"] = *opening;
    }
    // A body that does not mention the mark leaves it alone. False clears it on this account
    // without choosing another, so there may then be no default.
    if (accJsonFind(body, "is_default")) {
        const bool isDefault = asBool(body, "is_default");
        (*row)["is_default"] = isDefault;
        if (isDefault)
            markDefault(accounts, id);
    }
    return AccStandinReply::json(200, {{"message", "تم تحديث الصندوق"}, {"account", *accounts.find(id)}});
}

// Fixed notation with two decimals: 12.5 becomes "12.50", and a missing figure "0.00".
QString figure(const AccJson &row, const char *key)
{
    return QString::number(asDouble(row, key).value_or(0), 'f', 2);
}

} // namespace

void accInstallCashAccountsDemo(AccStandin &standin)
{
    // Each route answers 401 unless the request carries a token the demo issued.
    standin.route("POST", kAccounts, [&standin](const AccRecordedRequest &request, const QStringList &) {
        if (!accDemoSignedIn(standin, request))
            return accDemoUnauthenticated();
        return createAccount(standin, request.json());
    });
    standin.route("PATCH", kAccounts + "/{id}", [&standin](const AccRecordedRequest &request, const QStringList &args) {
        if (!accDemoSignedIn(standin, request))
            return accDemoUnauthenticated();
        // An id that is not a number converts to 0; automatic ids start at 1, so it normally ends
        // in the 404 of updateAccount().
        return updateAccount(standin, args.value(0).toLongLong(), request.json());
    });
    standin.route("GET", kAccounts + "/export", [&standin](const AccRecordedRequest &request, const QStringList &) {
        if (!accDemoSignedIn(standin, request))
            return accDemoUnauthenticated();
        QList<QStringList> lines;
        for (const AccJson &row : standin.collection("cash_accounts").rows()) {
            // The cells must stay in the order of the column names passed to
            // accDemoWorkbookReply() below.
            lines.append({trimmedOf(row, "code"), trimmedOf(row, "name"), trimmedOf(row, "currency_code"),
                          figure(row, "balance"), figure(row, "opening_balance"),
                          asBool(row, "is_default") ? QStringLiteral("1") : QStringLiteral("0")});
        }
        return accDemoWorkbookReply({QStringLiteral("code"), QStringLiteral("name"), QStringLiteral("currency_code"),
                                     QStringLiteral("balance"), QStringLiteral("opening_balance"),
                                     QStringLiteral("is_default")},
                                    lines);
    });
}
