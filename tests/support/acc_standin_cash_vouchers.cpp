#include "acc_standin_demo.h"

#include "acc_standin.h"
#include "acc_standin_lists.h"

#include "core/acc_json_coercion.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// Ends with a slash, so the paths appended to it start without one.
const QByteArray kCashBase = "/api/v1/accounting/";

// What differs between the two kinds of voucher: the names of their
// collections and keys.
struct VoucherKind
{
    const char *path;        // "expenses"
    const char *collection;  // "expenses"
    const char *object;      // "expense"
    const char *dateKey;     // "expense_date"
    const char *typeKey;     // "expense_type_id"
    const char *typeObject;  // "expense_type"
    const char *types;       // "expense_types"
    const char *numberKey;   // "expense_no"
    const char *numberStart; // "EXP-"
    // Also serves as the test for "this is an expense": it picks the category collection, the
    // debit side of a party movement and the sign of the cash movement.
    bool payee;              // an expense may name its payee
};

// The values are matched to the fields by position, so a field added or moved in VoucherKind must
// be added or moved in both tables.
const VoucherKind kExpense{"expenses",     "expenses",   "expense", "expense_date", "expense_type_id", "expense_type",
                           "expense_types", "expense_no", "EXP-",    true};
const VoucherKind kReceipt{"receipts",     "receipts",   "receipt", "receipt_date", "receipt_type_id", "receipt_type",
                           "receipt_types", "receipt_no", "RCV-",    false};

// A type as the service sends it: its category nested.
AccJson typeRow(AccStandin &standin, const char *categories, const AccJson &type)
{
    // Works on a copy, so the nested category goes into the answer and not into the stored type.
    AccJson row = type;
    const AccJson *category = standin.collection(categories).find(accDemoId(type, "category_id"));
    // The key is written even when no category is found, as null, so a reader always meets
    // "category" on a type.
    row["category"] = category ? *category : AccJson();
    return row;
}

// The row of `collection` with that id, as a voucher embeds it; null for none.
AccJson embedded(AccStandin &standin, const char *collection, qint64 id)
{
    // A missing or zero id means that the voucher names no such party, so no lookup is made for
    // it.
    const AccJson *row = id > 0 ? standin.collection(collection).find(id) : nullptr;
    return row ? *row : AccJson();
}

// The stored voucher with its parties nested, as the service answers it.
AccJson fullVoucher(AccStandin &standin, const VoucherKind &kind, const AccJson &stored)
{
    // The nested rows are added to a copy. The store keeps only the ids, so each answer shows the
    // related rows as they stand at that moment.
    AccJson voucher = stored;
    const char *categories = kind.payee ? "expense_categories" : "receipt_categories";
    const AccJson type = embedded(standin, kind.types, accDemoId(stored, kind.typeKey));
    // A null type is passed on as it is: typeRow would write "category" into it and so turn the
    // null into an object.
    voucher[kind.typeObject] = type.is_null() ? type : typeRow(standin, categories, type);
    voucher["supplier"] = embedded(standin, "suppliers", accDemoId(stored, "supplier_id"));
    voucher["debt_account"] = embedded(standin, "debt_accounts", accDemoId(stored, "debt_account_id"));
    return voucher;
}

// The party the voucher names, and how: the debt account, else the type,
// else the supplier (or, on an expense, the payee).
void applyParty(AccStandin &standin, const VoucherKind &kind, AccJson &voucher)
{
    // The name is copied into the voucher as text, so renaming the party later leaves
    // "party_label" as it was until the voucher is saved again. An id without a row gives an empty
    // label.
    const auto name = [&standin](const char *collection, qint64 id) {
        const AccJson *row = standin.collection(collection).find(id);
        return row ? asText(*row, "name") : QString();
    };
    // The order of the tests decides when several ids are set: a voucher with debt account 3 and
    // type 2 becomes "customer" with the account's name, and its type does not count.
    if (const qint64 account = accDemoId(voucher, "debt_account_id"); account > 0) {
        voucher["party_mode"] = "customer";
        voucher["party_label"] = name("debt_accounts", account).toStdString();
    } else if (const qint64 type = accDemoId(voucher, kind.typeKey); type > 0) {
        // A "general" voucher has no party account, so posting it moves cash only; bookOnParty has
        // no branch for this mode.
        voucher["party_mode"] = "general";
        voucher["party_label"] = name(kind.types, type).toStdString();
    } else {
        // Reached when neither a debt account nor a type is set, so a voucher with nothing but a
        // payee also gets the mode "supplier".
        voucher["party_mode"] = "supplier";
        // Needs no test of the kind: applyVoucherBody does not copy a payee onto a receipt, so the
        // text is empty there.
        const QString payee = asText(voucher, "payee").trimmed();
        const qint64 supplier = accDemoId(voucher, "supplier_id");
        // A payee goes before the supplier's name, so an expense with supplier 2 and a payee is
        // labelled with the payee while "supplier_id" still says whose account it moves.
        voucher["party_label"] = (payee.isEmpty() ? name("suppliers", supplier) : payee).toStdString();
    }
}

// Why the service refuses a voucher's body; none when it takes it.
std::optional<QString> voucherRefusal(AccStandin &standin, const VoucherKind &kind, const AccJson &body)
{
    // Must come first. A body that failed to parse arrives as a discarded value, which is no
    // object, and the later reads by key need an object.
    if (!body.is_object())
        return QStringLiteral("طلب غير صالح");
    if (asText(body, kind.dateKey).trimmed().isEmpty())
        return QStringLiteral("التاريخ مطلوب");
    // An amount that is absent or cannot be read as a number counts as 0 and is refused together
    // with zero and negative ones.
    if (asDouble(body, "amount").value_or(0) <= 0)
        return QStringLiteral("المبلغ غير صالح");
    // Compared without outer blanks and case, so " iqd" finds the account in "IQD". The voucher
    // keeps the code as it was sent, which is why posting normalizes it again.
    const QString code = asText(body, "currency_code").trimmed().toUpper();
    bool hasCash = false;
    // One cash account in the currency is enough, since posting moves the balance of the first one
    // that matches.
    for (const AccJson &account : standin.collection("cash_accounts").rows())
        hasCash = hasCash || asText(account, "currency_code").toUpper() == code;
    if (!hasCash)
        return QStringLiteral("لا يوجد حساب صندوق للعملة ") + code;
    // One of the ids or a payee will do, and several may be given together; applyParty settles
    // which one counts. A payee is accepted as the party on an expense only. The ids are tested
    // for being positive, not looked up.
    const bool named = accDemoId(body, "debt_account_id") > 0 || accDemoId(body, kind.typeKey) > 0
        || accDemoId(body, "supplier_id") > 0 || (kind.payee && !asText(body, "payee").trimmed().isEmpty());
    if (!named)
        return QStringLiteral("حدد الجهة");
    return std::nullopt;
}

// Call it only after voucherRefusal has taken the body, because value() throws on anything but an
// object. It writes a fixed set of keys, so a body cannot change the status, the id, the number or
// the author.
void applyVoucherBody(AccStandin &standin, const VoucherKind &kind, AccJson &voucher, const AccJson &body)
{
    for (const char *key : {kind.dateKey, "amount", "currency_code", "exchange_rate", "amount_in_words", "notes",
                            kind.typeKey, "supplier_id", "debt_account_id"})
        voucher[key] = body.value(key, AccJson());
    if (kind.payee)
        voucher["payee"] = body.value("payee", AccJson());
    // Comes last because it reads the ids and the payee just written; run earlier, it would label
    // the voucher with its former party.
    applyParty(standin, kind, voucher);
}

// Numbers a stored voucher after its id ("EXP-00007").
void numberVoucher(const VoucherKind &kind, AccJson &stored)
{
    // The id exists only once the row is in its collection, so this must follow insert. Five is
    // the least width, not a limit: id 7 gives "00007", while id 123456 keeps its six digits.
    stored[kind.numberKey] =
        (QLatin1String(kind.numberStart) + QStringLiteral("%1").arg(accDemoId(stored, "id"), 5, 10, QLatin1Char('0'))).toStdString();
}

void installVoucherRoutes(AccStandin &standin, const VoucherKind &kind)
{
    const QByteArray base = kCashBase + kind.path;
    accDemoRoute(standin, "POST", base, [&standin, kind](const AccRecordedRequest &request, const QStringList &) {
        // With exceptions switched off, broken JSON gives a discarded value, which voucherRefusal
        // turns into a 422 answer.
        const AccJson body = AccJson::parse(request.body.toStdString(), nullptr, false);
        if (const std::optional<QString> refusal = voucherRefusal(standin, kind, body))
            return AccStandinReply::message(422, *refusal);
        AccStandinCollection &vouchers = standin.collection(kind.collection);
        // Each new voucher starts as a draft whatever status the body names, since
        // applyVoucherBody copies no status.
        AccJson voucher = {{"status", "draft"}, {"created_by_name", "مدير المطعم"}};
        applyVoucherBody(standin, kind, voucher, body);
        // insert hands back the stored row itself, so the number written next lands in the
        // collection as well as in the answer.
        AccJson &stored = vouchers.insert(std::move(voucher));
        numberVoucher(kind, stored);
        return AccStandinReply::json(201, {{kind.object, fullVoucher(standin, kind, stored)}});
    });
    accDemoRoute(standin, "PATCH", base + "/{id}", [&standin, kind](const AccRecordedRequest &request, const QStringList &args) {
        // Text that is no number converts to 0 and is then looked up like any other id.
        AccJson *voucher = standin.collection(kind.collection).find(args.value(0).toLongLong());
        if (!voucher)
            return AccStandinReply::message(404, QStringLiteral("السند غير موجود"));
        if (asText(*voucher, "status") != u"draft")
            return AccStandinReply::message(422, QStringLiteral("لا يمكن تعديل سند مرحّل"));
        const AccJson body = AccJson::parse(request.body.toStdString(), nullptr, false);
        // The check runs before anything is written, so a refused edit leaves the stored voucher
        // as it was.
        if (const std::optional<QString> refusal = voucherRefusal(standin, kind, body))
            return AccStandinReply::message(422, *refusal);
        // Changes the stored row in place; its id, number, status and author stay.
        applyVoucherBody(standin, kind, *voucher, body);
        return AccStandinReply::json(200, {{kind.object, fullVoucher(standin, kind, *voucher)}});
    });
}

// A posted voucher on the account of the party it names: an expense paid to
// a supplier pays what the restaurant owes it, one paid for a debt account
// is owed by that account; a receipt from a debt account is what it paid,
// one from a supplier brings back what the restaurant had paid.
void bookOnParty(AccStandin &standin, const VoucherKind &kind, const AccJson &voucher)
{
    // The zero, the empty text and the false only hold the places of the party id, the type and
    // the debit flag, which the branches below fill. A voucher without a rate is booked at 1.
    AccDemoMovement movement{0,
                             asText(voucher, kind.dateKey),
                             QString(),
                             asText(voucher, kind.numberKey),
                             asText(voucher, "notes").trimmed(),
                             asText(voucher, "currency_code"),
                             asDouble(voucher, "amount").value_or(0),
                             asDouble(voucher, "exchange_rate").value_or(1),
                             false};
    // Trimmed because a stored mode may carry a blank, as one of the older receipts does with "
    // supplier"; compared as it stands, it would match no branch and move no account.
    const QString mode = asText(voucher, "party_mode").trimmed();
    if (mode == u"customer") {
        movement.partyId = accDemoId(voucher, "debt_account_id");
        movement.type = kind.payee ? QStringLiteral("expense") : QStringLiteral("payment");
        // On a debt account, debit means that it owes more: an expense of 100 paid for it is a
        // debit of 100, and a receipt of 100 from it is a credit.
        movement.debit = kind.payee;
        accDemoBook(standin, AccDemoParty::debtAccount, movement);
    } else if (mode == u"supplier") {
        movement.partyId = accDemoId(voucher, "supplier_id");
        movement.type = QStringLiteral("payment");
        // The sides are swapped against a debt account: an expense paid to a supplier is a credit
        // here, a receipt from one a debit. Both keep the type "payment", so the debit flag alone
        // tells them apart.
        movement.debit = !kind.payee;
        accDemoBook(standin, AccDemoParty::supplier, movement);
    }
}

// A voucher with no status, or a null one, counts as a draft. The delete, posting and export
// routes share this rule, so such a row can be removed or posted and is exported as "draft".
bool isDraftVoucher(const AccJson &voucher)
{
    const AccJson *status = accJsonFind(voucher, "status");
    return !status || status->is_null() || *status == "draft";
}

// The list, the newest voucher first (by date, then by id), 50 or "per_page"
// to a page with "meta"; deleting drafts; posting drafts, which moves the
// balance of the cash account of their currency; the list as a workbook.
void installVoucherList(AccStandin &standin, const VoucherKind &kind)
{
    const QByteArray base = kCashBase + kind.path;
    accDemoRoute(standin, "GET", base, [&standin, kind](const AccRecordedRequest &request, const QStringList &) {
        // Holds pointers into the collection, so nothing may be inserted or removed until the page
        // is built; only the rows of that page are copied.
        std::vector<const AccJson *> rows;
        for (const AccJson &voucher : standin.collection(kind.collection).rows()) {
            // Filtering comes before the counting, so "total" and "last_page" describe the
            // filtered list.
            if (accStandinListed(request, voucher, kind.dateKey))
                rows.push_back(&voucher);
        }
        std::stable_sort(rows.begin(), rows.end(), [&kind](const AccJson *a, const AccJson *b) {
            // The dates are compared as text, which follows the calendar because they are written
            // year first: "2026-03-05" sorts before "2026-03-04" in this descending order.
            const QString dateA = asText(*a, kind.dateKey);
            const QString dateB = asText(*b, kind.dateKey);
            return dateA != dateB ? dateA > dateB : accDemoId(*a, "id") > accDemoId(*b, "id");
        });
        const qint64 total = qint64(rows.size());
        // Without "page", the whole list.
        const int perPage = request.queryValue(u"page") ? std::max(1, accDemoQueryNumber(request, u"per_page", 50))
                                                        : int(std::max<qint64>(1, total));
        // Rounds up: 60 rows at 50 a page give (60 + 49) / 50 = 2 pages. An empty list still has
        // one page, which keeps the range of the clamp below valid.
        const int lastPage = int(std::max<qint64>(1, (total + perPage - 1) / perPage));
        // A page outside the range is answered with the nearest one: with two pages, 9 becomes 2
        // and 0 becomes 1. "meta" reports the page really sent.
        const int page = std::clamp(accDemoQueryNumber(request, u"page", 1), 1, lastPage);
        AccJson vouchers = AccJson::array();
        // For page 2 of 60 rows at 50 this runs from 50 up to, but not including, min(60, 100) =
        // 60. The products are taken in 64 bits, so a huge "per_page" does not overflow them.
        for (qint64 i = qint64(page - 1) * perPage; i < std::min<qint64>(total, qint64(page) * perPage); ++i)
            vouchers.push_back(fullVoucher(standin, kind, *rows[std::size_t(i)]));
        return AccStandinReply::json(200, {{kind.collection, vouchers},
                                           {"meta", {{"total", total}, {"page", page}, {"per_page", perPage},
                                                     {"last_page", lastPage}}}});
    });

    accDemoRoute(standin, "DELETE", base + "/{id}", [&standin, kind](const AccRecordedRequest &, const QStringList &args) {
        AccStandinCollection &vouchers = standin.collection(kind.collection);
        const qint64 id = args.value(0).toLongLong();
        // The pointer serves only for the status test; once remove has run, it must not be used
        // again.
        const AccJson *voucher = vouchers.find(id);
        if (!voucher)
            return AccStandinReply::message(404, QStringLiteral("السند غير موجود"));
        if (!isDraftVoucher(*voucher))
            return AccStandinReply::message(422, QStringLiteral("لا يمكن حذف سند مرحّل"));
        vouchers.remove(id);
        return AccStandinReply::json(200, {{"message", "تم حذف السند"}});
    });

    // Every id must name a draft; then each is posted and its amount leaves
    // (an expense) or enters (a receipt) the cash account of its currency,
    // and moves the account of the supplier or debt account it names.
    accDemoRoute(standin, "POST", base + "/post", [&standin, kind](const AccRecordedRequest &request, const QStringList &) {
        const AccJson body = request.json();
        const AccJson *ids = accJsonFind(body, "ids");
        if (!ids || !ids->is_array() || ids->empty())
            return AccStandinReply::message(422, QStringLiteral("اختر سنداً واحداً على الأقل"));
        // First pass: it only looks up and checks. No voucher or balance is touched until every id
        // has passed, so one bad id refuses the whole request without half of it being posted.
        std::vector<AccJson *> drafts;
        for (const AccJson &id : *ids) {
            // An id must be a JSON integer: 7 is looked up, while "7" as text is answered like an
            // unknown voucher.
            AccJson *voucher = id.is_number_integer() ? standin.collection(kind.collection).find(id.get<qint64>()) : nullptr;
            if (!voucher)
                return AccStandinReply::message(404, QStringLiteral("السند غير موجود"));
            if (!isDraftVoucher(*voucher))
                return AccStandinReply::message(422, QStringLiteral("السند مرحّل مسبقاً"));
            drafts.push_back(voucher);
        }
        for (AccJson *voucher : drafts) {
            (*voucher)["status"] = "posted";
            // Normalized as in voucherRefusal, because the voucher holds the code just as the body
            // gave it.
            const QString code = asText(*voucher, "currency_code").trimmed().toUpper();
            const double amount = asDouble(*voucher, "amount").value_or(0);
            for (AccJson &account : standin.collection("cash_accounts").rows()) {
                if (asText(account, "currency_code").trimmed().toUpper() != code)
                    continue;
                const double balance = asDouble(account, "balance").value_or(0);
                // An expense of 85000 takes a balance of 100000 to 15000; a receipt of the same
                // amount takes it to 185000. An account without a balance starts from 0.
                account["balance"] = kind.payee ? balance - amount : balance + amount;
                // Stops at the first account in the currency, so the amount is not moved again on
                // a second account that shares it.
                break;
            }
            bookOnParty(standin, kind, *voucher);
        }
        return AccStandinReply::json(200, {{"message", "تم ترحيل السندات"}, {"posted", qint64(drafts.size())}});
    });

    accDemoRoute(standin, "GET", base + "/export", [&standin, kind](const AccRecordedRequest &, const QStringList &) {
        // The cells of each line must keep the order of the header passed at the end, since they
        // are matched by position alone.
        QList<QStringList> lines;
        for (const AccJson &voucher : standin.collection(kind.collection).rows()) {
            // A voucher without a readable amount gets an empty cell, so that it is not taken for
            // one of 0.00.
            const std::optional<double> amount = asDouble(voucher, "amount");
            // Prepending turns the stored order around, so the row stored last comes first. Unlike
            // the list route, this neither sorts by date nor applies the request's filters.
            lines.prepend({asText(voucher, kind.numberKey), asText(voucher, kind.dateKey),
                           isDraftVoucher(voucher) ? QStringLiteral("draft") : asText(voucher, "status"),
                           asText(voucher, "party_label"), amount ? QString::number(*amount, 'f', 2) : QString(),
                           asText(voucher, "currency_code"), asText(voucher, "notes")});
        }
        return accDemoWorkbookReply({QLatin1String(kind.numberKey), QLatin1String(kind.dateKey), QStringLiteral("status"),
                                     QStringLiteral("party"), QStringLiteral("amount"), QStringLiteral("currency_code"),
                                     QStringLiteral("notes")},
                                    lines);
    });
}

// Types of a kind: GET <path>?active_only=1|0 answers {<types>: [...]}, each
// with its category.
void installTypes(AccStandin &standin, const char *path, const char *types, const char *categories)
{
    accDemoRoute(standin, "GET", kCashBase + path, [&standin, types, categories](const AccRecordedRequest &request, const QStringList &) {
        // Only the value 0 brings in the inactive types; without the parameter, or with another
        // value, they are left out.
        const bool activeOnly = request.queryValue(u"active_only") != QStringLiteral("0");
        AccJson rows = AccJson::array();
        for (const AccJson &type : standin.collection(types).rows()) {
            // A type that carries no "is_active" counts as active.
            if (!activeOnly || type.value("is_active", true))
                rows.push_back(typeRow(standin, categories, type));
        }
        return AccStandinReply::json(200, {{types, rows}});
    });
}

// What differs between the four saved lists of types and categories.
struct ClassificationKind
{
    const char *path;       // "expense-types"
    const char *collection; // "expense_types"
    const char *object;     // "expense_type"
    // Also the test for "this is a type": it decides whether a category is required, nested in
    // answers, exported as a column, and whether the list route is added here.
    const char *categories; // the categories of a type's "category_id"; null for a category
    const char *duplicate;  // the refusal of a code another row has
};

// One entry gives a path its save, delete, export and import routes, as installTypesData loops
// over this table.
const ClassificationKind kClassifications[] = {
    {"expense-types", "expense_types", "expense_type", "expense_categories", "The code has already been taken."},
    {"expense-categories", "expense_categories", "expense_category", nullptr, "The code has already been taken."},
    {"receipt-types", "receipt_types", "receipt_type", "receipt_categories", "The code has already been taken."},
    // The receipt side's service answers its own duplicates in Arabic.
    {"receipt-categories", "receipt_categories", "receipt_category", nullptr, "رمز القسم مستخدم مسبقاً"},
};

// Why the service refuses a type's or a category's body (a blank code, a
// code another row has, a type's unknown category); none when it takes it.
std::optional<AccStandinReply> classificationRefusal(AccStandin &standin, const ClassificationKind &kind,
                                                     const AccJson &body, qint64 id)
{
    // Checked first because applyClassification later reads the same body with value(), which
    // throws on anything but an object.
    if (!body.is_object())
        return AccStandinReply::message(422, QStringLiteral("طلب غير صالح"));
    // The same form in which applyClassification stores the code, so "ex-01 " is refused when
    // "EX-01" exists.
    const QString code = asText(body, "code").trimmed().toUpper();
    if (code.isEmpty())
        return AccStandinReply::message(422, QStringLiteral("The code field is required."));
    for (const AccJson &row : standin.collection(kind.collection).rows()) {
        // The row being edited is left out, so saving it with its own code unchanged passes. A new
        // row has no id yet and passes 0 for it.
        if (accDemoId(row, "id") != id && asText(row, "code").trimmed().toUpper() == code) {
            AccJson errors = AccJson::object();
            // The message is sent twice: as the general text, and in a list under the name of the
            // field it belongs to.
            errors["code"] = AccJson::array({kind.duplicate});
            return AccStandinReply::json(422, {{"message", kind.duplicate}, {"errors", errors}});
        }
    }
    // Only a type is asked for a category. A missing "category_id" is refused in the same way as
    // an unknown one.
    if (kind.categories && !standin.collection(kind.categories).find(accDemoId(body, "category_id")))
        return AccStandinReply::message(422, QStringLiteral("القسم المحدد غير موجود"));
    return std::nullopt;
}

// Expects a body that classificationRefusal has taken. Keys it does not name, such as the delete
// gate and the English, Persian and Turkish names of the demo rows, survive an edit.
void applyClassification(const ClassificationKind &kind, AccJson &row, const AccJson &body)
{
    row["code"] = asText(body, "code").trimmed().toUpper().toStdString();
    for (const char *key : {"name", "name_ar", "name_ku"})
        row[key] = body.value(key, AccJson());
    if (kind.categories)
        row["category_id"] = accDemoId(body, "category_id");
    // Left out of an edit, this goes back to active and the sort order to 0, whatever the row held
    // before.
    row["is_active"] = body.value("is_active", true);
    row["sort_order"] = body.value("sort_order", AccJson(0));
}

// POST <path> creates a type or a category, PATCH <path>/{id} changes one;
// each answers the stored row under its object key (a type with its category).
void installClassificationSaves(AccStandin &standin, const ClassificationKind &kind)
{
    const QByteArray base = kCashBase + kind.path;
    // Shared by both routes and captured by value in each handler, since this local is gone by the
    // time a request comes in.
    const auto answer = [&standin, kind](int status, const AccJson &row) {
        return AccStandinReply::json(status, {{kind.object, kind.categories ? typeRow(standin, kind.categories, row) : row}});
    };
    accDemoRoute(standin, "POST", base, [&standin, kind, answer](const AccRecordedRequest &request, const QStringList &) {
        const AccJson body = request.json();
        if (std::optional<AccStandinReply> refusal = classificationRefusal(standin, kind, body, 0))
            return *refusal;
        // A row created through the route may be deleted again; these two keys are not taken from
        // the body.
        AccJson row = {{"can_delete", true}, {"delete_block_reason", ""}};
        applyClassification(kind, row, body);
        return answer(201, standin.collection(kind.collection).insert(std::move(row)));
    });
    accDemoRoute(standin, "PATCH", base + "/{id}", [&standin, kind, answer](const AccRecordedRequest &request, const QStringList &args) {
        const qint64 id = args.value(0).toLongLong();
        // The row is looked up before the body is judged, so an unknown id answers 404 even when
        // the body is bad too.
        AccJson *row = standin.collection(kind.collection).find(id);
        if (!row)
            return AccStandinReply::message(404, QStringLiteral("السجل غير موجود"));
        const AccJson body = request.json();
        // Passing the row's own id keeps its present code from counting as a duplicate.
        if (std::optional<AccStandinReply> refusal = classificationRefusal(standin, kind, body, id))
            return *refusal;
        applyClassification(kind, *row, body);
        return answer(200, *row);
    });
}

// The columns of a kind's workbook: a type names its category by code.
QStringList classificationHeader(const ClassificationKind &kind)
{
    // Shared by the export and the import template, so both have the same columns. The export
    // builds its cells in this order by hand; a column added here must be added there too.
    QStringList header = {QStringLiteral("code"), QStringLiteral("name"), QStringLiteral("name_ar"), QStringLiteral("name_ku")};
    if (kind.categories)
        header << QStringLiteral("category_code");
    header << QStringLiteral("is_active");
    return header;
}

// The lists of a side's types and categories: GET <categories> answers
// {<categories>: [...]}; DELETE of a type or a category (refused with its
// reason unless "can_delete" is other than false); each kind's workbook,
// its import template and the import, which reads nothing and answers five
// problems.
void installClassificationLists(AccStandin &standin, const ClassificationKind &kind)
{
    const QByteArray base = kCashBase + kind.path;
    // The types get their list from installTypes, which filters inactive rows and nests the
    // category. Adding it here too would register a second GET on the same path.
    if (!kind.categories) {
        accDemoRoute(standin, "GET", base, [&standin, kind](const AccRecordedRequest &, const QStringList &) {
            AccJson rows = AccJson::array();
            // Categories are sent as stored, with no filter on "is_active".
            for (const AccJson &row : standin.collection(kind.collection).rows())
                rows.push_back(row);
            return AccStandinReply::json(200, {{kind.collection, rows}});
        });
    }
    accDemoRoute(standin, "DELETE", base + "/{id}", [&standin, kind](const AccRecordedRequest &, const QStringList &args) {
        AccStandinCollection &rows = standin.collection(kind.collection);
        const qint64 id = args.value(0).toLongLong();
        const AccJson *row = rows.find(id);
        if (!row)
            return AccStandinReply::message(404, QStringLiteral("السجل غير موجود"));
        // Only an explicit false blocks the delete. A row without the key, as withoutGate makes
        // them, falls back to true and can be removed.
        if (row->value("can_delete", AccJson(true)) == AccJson(false)) {
            const QString reason = asText(*row, "delete_block_reason").trimmed();
            // A blocked row may have a blank reason, as EX-08 and RC-08 do; a general text stands
            // in, so the refusal is not empty.
            return AccStandinReply::message(422, reason.isEmpty() ? QStringLiteral("لا يمكن الحذف") : reason);
        }
        rows.remove(id);
        return AccStandinReply::json(200, {{"message", "تم الحذف"}});
    });
    accDemoRoute(standin, "GET", base + "/export", [&standin, kind](const AccRecordedRequest &, const QStringList &) {
        QList<QStringList> lines;
        for (const AccJson &row : standin.collection(kind.collection).rows()) {
            QStringList line = {asText(row, "code"), asText(row, "name"), asText(row, "name_ar"), asText(row, "name_ku")};
            if (kind.categories) {
                const AccJson *owner = standin.collection(kind.categories).find(accDemoId(row, "category_id"));
                // An unknown category still adds an empty cell; leaving it out would shift
                // "is_active" into the category column.
                line << (owner ? asText(*owner, "code") : QString());
            }
            line << (row.value("is_active", true) ? QStringLiteral("1") : QStringLiteral("0"));
            lines.append(line);
        }
        return accDemoWorkbookReply(classificationHeader(kind), lines);
    });
    accDemoRoute(standin, "GET", base + "/import-template", [kind](const AccRecordedRequest &, const QStringList &) {
        // The header with no lines under it is the whole template.
        return accDemoWorkbookReply(classificationHeader(kind), {});
    });
    accDemoRoute(standin, "POST", base + "/import", [](const AccRecordedRequest &request, const QStringList &) {
        // The upload counts only when a part is named "file" and has content; an empty file is
        // answered like a missing one.
        const bool file = std::any_of(request.parts.begin(), request.parts.end(), [](const AccRecordedPart &part) {
            return part.name == "file" && !part.data.isEmpty();
        });
        if (!file)
            return AccStandinReply::message(422, QStringLiteral("الملف مطلوب"));
        AccJson errors = AccJson::array();
        // Counts from 2 to 6, as a sheet's first line is its header, which gives the five
        // problems. The status is still 200: the caller learns of the failed rows from "errors",
        // not from the status.
        for (int line = 2; line <= 6; ++line)
            errors.push_back(QStringLiteral("السطر %1: الرمز مطلوب").arg(line).toStdString());
        return AccStandinReply::json(200, {{"message", "تم استيراد 0 صفوف"}, {"errors", errors}});
    });
}

AccJson named(const char *code, const char *ar, const char *en, const char *ku, const char *fa, const char *tr)
{
    // The Arabic text fills both "name" and "name_ar". No category, activity or delete gate is set
    // here, so a plain category row relies on the defaults of the readers: active and deletable.
    return {{"code", code}, {"name", ar}, {"name_ar", ar}, {"name_en", en}, {"name_ku", ku}, {"name_fa", fa}, {"name_tr", tr}};
}

// Opens the delete gate, so blocked and withoutGate must be wrapped around this call; inside it,
// their changes would be overwritten.
AccJson withCategory(AccJson row, qint64 category, bool active = true)
{
    row["category_id"] = category;
    row["is_active"] = active;
    row["can_delete"] = true;
    row["delete_block_reason"] = "";
    return row;
}

// A row the service will not let go, with its reason (or none).
AccJson blocked(AccJson row, const char *reason)
{
    row["can_delete"] = false;
    row["delete_block_reason"] = reason;
    return row;
}

// A row as an older service sends it: no delete gate at all.
AccJson withoutGate(AccJson row)
{
    // Removes the keys instead of setting them, so that the delete route's fallback for a missing
    // "can_delete" is put to use.
    row.erase("can_delete");
    row.erase("delete_block_reason");
    return row;
}

void installTypesData(AccStandin &standin)
{
    // The types below name their category by the numbers 1 to 3, which follow the order of these
    // inserts; a category placed in between would move types to another one.
    AccStandinCollection &expenseCategories = standin.collection("expense_categories");
    expenseCategories.insert(blocked(named("OPS", "مصاريف تشغيلية", "Operating costs", "خەرجی کارپێکردن", "هزینه‌های عملیاتی", "İşletme giderleri"),
                                     "القسم يحتوي على أنواع"));
    expenseCategories.insert(named("STAFF", "مصاريف الموظفين", "Staff costs", "خەرجی کارمەندان", "هزینه‌های کارکنان", "Personel giderleri"));
    expenseCategories.insert(named("MAINT", "الصيانة", "Maintenance", "چاککردنەوە", "تعمیر و نگهداری", "Bakım"));
    AccStandinCollection &expenseTypes = standin.collection("expense_types");
    expenseTypes.insert(withCategory(named("EX-01", "كهرباء المولدة", "Generator power", "کارەبای مۆلیدە", "برق ژنراتور", "Jeneratör elektriği"), 1));
    expenseTypes.insert(withCategory(named("EX-02", "غاز الطبخ", "Cooking gas", "غازی چێشتخانە", "گاز آشپزی", "Mutfak gazı"), 1));
    expenseTypes.insert(withCategory(named("EX-03", "إيجار المطعم", "Restaurant rent", "کرێی چێشتخانە", "اجاره رستوران", "Restoran kirası"), 1));
    expenseTypes.insert(withCategory(named("EX-04", "وجبات الموظفين", "Staff meals", "خواردنی کارمەندان", "غذای کارکنان", "Personel yemeği"), 2));
    expenseTypes.insert(withCategory(named("EX-05", "صيانة المطبخ", "Kitchen repairs", "چاککردنەوەی چێشتخانە", "تعمیرات آشپزخانه", "Mutfak tamiri"), 3));
    // Inactive, so the type list shows it only with active_only=0, while the export always has it,
    // marked "0".
    expenseTypes.insert(withCategory(named("EX-06", "إعلانات قديمة", "Old advertising", "ڕیکلامی کۆن", "تبلیغات قدیمی", "Eski reklam"), 1, false));
    expenseTypes.insert(blocked(withCategory(named("EX-07", "رواتب المطبخ", "Kitchen wages", "مووچەی چێشتخانە", "حقوق آشپزخانه", "Mutfak maaşları"), 2),
                                "مستخدم في سندات صرف"));
    // Blocked with an empty reason, the case for which the delete route has its general text.
    expenseTypes.insert(blocked(withCategory(named("EX-08", "تنظيف", "Cleaning", "پاککردنەوە", "نظافت", "Temizlik"), 3), ""));
    expenseTypes.insert(withoutGate(withCategory(named("EX-09", "ماء الشرب", "Drinking water", "ئاوی خواردنەوە", "آب آشامیدنی", "İçme suyu"), 1)));
    expenseTypes.insert(withCategory(named("EX-10", "صيانة التبريد", "Cooling repairs", "چاککردنەوەی سارکەرەوە", "تعمیر سرمایش", "Soğutma tamiri"), 3));

    AccStandinCollection &receiptCategories = standin.collection("receipt_categories");
    receiptCategories.insert(blocked(named("SALES", "مبيعات خارجية", "Outside sales", "فرۆشتنی دەرەکی", "فروش بیرونی", "Dış satışlar"),
                                     "القسم يحتوي على أنواع"));
    receiptCategories.insert(named("REFUND", "مبالغ مستردة", "Refunds", "پارەی گەڕاوە", "مبالغ برگشتی", "İadeler"));
    receiptCategories.insert(named("OTHER", "إيرادات أخرى", "Other income", "داهاتی تر", "درآمدهای دیگر", "Diğer gelirler"));
    AccStandinCollection &receiptTypes = standin.collection("receipt_types");
    receiptTypes.insert(withCategory(named("RC-01", "طلبيات الحفلات", "Catering orders", "داواکاریی ئاهەنگ", "سفارش‌های مراسم", "Organizasyon siparişleri"), 1));
    receiptTypes.insert(withCategory(named("RC-02", "بيع زيت مستعمل", "Used oil sale", "فرۆشتنی ڕۆنی بەکارهاتوو", "فروش روغن مصرف‌شده", "Atık yağ satışı"), 1));
    receiptTypes.insert(withCategory(named("RC-03", "استرداد من مورد", "Supplier refund", "گەڕاندنەوەی پارە لە دابینکەر", "بازپرداخت تأمین‌کننده", "Tedarikçi iadesi"), 2));
    receiptTypes.insert(withCategory(named("RC-04", "تأمين مسترد", "Deposit returned", "بارمتەی گەڕاوە", "ودیعه برگشتی", "Depozito iadesi"), 2));
    receiptTypes.insert(withCategory(named("RC-05", "إيجار ركن", "Corner rent", "کرێی گۆشە", "اجاره غرفه", "Köşe kirası"), 3));
    receiptTypes.insert(withCategory(named("RC-06", "إيراد ملغى", "Retired income", "داهاتی هەڵوەشاوە", "درآمد بایگانی‌شده", "Kullanılmayan gelir"), 3, false));
    receiptTypes.insert(blocked(withCategory(named("RC-07", "بيع كراتين", "Carton sale", "فرۆشتنی کارتۆن", "فروش کارتن", "Karton satışı"), 1),
                                "مستخدم في سندات قبض"));
    receiptTypes.insert(blocked(withCategory(named("RC-08", "تعويض تأمين", "Insurance payout", "قەرەبووی بیمە", "غرامت بیمه", "Sigorta tazminatı"), 2), ""));
    receiptTypes.insert(withoutGate(withCategory(named("RC-09", "رسوم حجز", "Booking fees", "کرێی حیجز", "هزینه رزرو", "Rezervasyon ücreti"), 3)));
    receiptTypes.insert(withCategory(named("RC-10", "إكراميات", "Tips", "بەخشیش", "انعام", "Bahşişler"), 3));

    // The two GET routes for types come from here; the loop below adds the remaining routes and
    // the category lists.
    installTypes(standin, "expense-types", "expense_types", "expense_categories");
    installTypes(standin, "receipt-types", "receipt_types", "receipt_categories");
    for (const ClassificationKind &kind : kClassifications) {
        installClassificationSaves(standin, kind);
        installClassificationLists(standin, kind);
    }
}

void installDebtAccounts(AccStandin &standin)
{
    // The balances of the first three are the sums of their accounts
    // (accInstallDebtStatementDemo).
    AccStandinCollection &accounts = standin.collection("debt_accounts");
    accounts.insert({{"name", "أبو علي الحداد"}, {"type", "person"}, {"phone", "07712223344"}, {"is_active", true}});
    accounts.insert({{"name", "شركة زاكروس للفعاليات"}, {"type", "company"}, {"phone", "07501234000"}, {"is_active", true}});
    accounts.insert({{"name", "حساب المالك"}, {"type", "owner"}, {"phone", ""}, {"is_active", true}});
    // The one inactive account, so it is listed only with active_only=0.
    accounts.insert({{"name", "Karwan Salih"}, {"type", "person"}, {"phone", "07709990000"}, {"balance", 0}, {"is_active", false}});

    // The balance comes only with with_balance=1; inactive accounts only with active_only=0.
    accDemoRoute(standin, "GET", kCashBase + "debt-accounts", [&standin](const AccRecordedRequest &request, const QStringList &) {
        const bool withBalance = request.queryValue(u"with_balance") == QStringLiteral("1");
        const bool activeOnly = request.queryValue(u"active_only") != QStringLiteral("0");
        const AccJson types = {{"person", "شخص"}, {"company", "شركة"}, {"owner", "المالك"}, {"partner", "Partner"}};
        AccJson rows = AccJson::array();
        // Each row is taken by value, because the balance is erased and a label added below; by
        // reference, the first request without balances would wipe them from the store.
        for (AccJson row : standin.collection("debt_accounts").rows()) {
            if (activeOnly && !row.value("is_active", true))
                continue;
            if (!withBalance)
                row.erase("balance");
            // An account whose type is missing or not in the table is sent without "type_label".
            if (const AccJson *label = accJsonFind(types, row.value("type", std::string())))
                row["type_label"] = *label;
            rows.push_back(std::move(row));
        }
        return AccStandinReply::json(200, {{"accounts", rows}, {"types", types}});
    });
}

// Older vouchers, so that the expense list has a second page: the three
// modes in turn, every fourth a draft, every fifth in dollars; and a few
// rows as older data has them (no status, a customer voucher that still
// names a type, a blank party label beside a payee, a mode with a blank).
void addOlderVouchers(AccStandin &standin)
{
    static const char *const notes[] = {"", "فاتورة الشهر", "دفعة نقدية", "حسب الاتفاق", "Weekly order", ""};
    static const char *const authors[] = {"مدير المطعم", "Sara Ahmed", "أمين الصندوق"};
    // A fixed date, not today's, so the demo holds the same vouchers on every run.
    const QDate newest(2026, 3, 1);
    // With the two expenses stored before, these 58 make 60, so a second page of 50 holds ten.
    for (int i = 0; i < 58; ++i) {
        // The dollar rows are i = 4, 9, 14 and so on, with amounts on their own scale: i = 4 is 60
        // USD, while i = 5 is 37500 IQD.
        const bool dollars = i % 5 == 4;
        AccJson expense = {{"status", i % 4 == 0 ? "draft" : "posted"},
                           {"created_by_name", authors[i % 3]},
                           {"expense_date", newest.addDays(-i).toString(Qt::ISODate).toStdString()},
                           {"amount", dollars ? 40.0 + i * 5 : 25000.0 + i * 2500},
                           {"currency_code", dollars ? "USD" : "IQD"},
                           {"exchange_rate", dollars ? 1480 : 1},
                           {"notes", notes[i % 6]}};
        // The case fixes i % 3, so the supplier expenses all name supplier 2 and the debt account
        // ones account 3; only the type varies, from 1 to 5.
        switch (i % 3) {
        case 0:
            expense["expense_type_id"] = 1 + i % 5;
            break;
        case 1:
            expense["supplier_id"] = 1 + i % 3;
            break;
        default:
            expense["debt_account_id"] = 1 + i % 3;
            break;
        }
        if (i == 10)
            expense["payee"] = "أبو حسن السمكري";
        // Set before applyParty, which still answers "customer" because a debt account goes before
        // a type.
        if (i == 8)
            expense["expense_type_id"] = 2; // beside its debt account
        applyParty(standin, kExpense, expense);
        // This and the next change come after applyParty, which would otherwise fill the label
        // again. Without its status, the voucher counts as a draft for isDraftVoucher.
        if (i == 3)
            expense.erase("status");
        if (i == 10)
            expense["party_label"] = "";
        // Numbered through the row that insert returns, as the id is not known before.
        numberVoucher(kExpense, standin.collection("expenses").insert(std::move(expense)));
    }
    // Thirteen receipts, two days apart. Drafts and typed receipts both fall on i % 3 == 0, so
    // each draft here is "general", and posting one moves cash but no party account.
    for (int i = 0; i < 13; ++i) {
        const bool dollars = i % 4 == 2;
        AccJson receipt = {{"status", i % 3 == 0 ? "draft" : "posted"},
                           {"created_by_name", authors[i % 3]},
                           {"receipt_date", newest.addDays(-2 * i).toString(Qt::ISODate).toStdString()},
                           {"amount", dollars ? 100.0 + i * 10 : 60000.0 + i * 15000},
                           {"currency_code", dollars ? "USD" : "IQD"},
                           {"exchange_rate", dollars ? 1480 : 1},
                           {"notes", notes[(i + 1) % 6]}};
        switch (i % 3) {
        case 0:
            receipt["receipt_type_id"] = 1 + i % 5;
            break;
        case 1:
            receipt["supplier_id"] = 1 + i % 3;
            break;
        default:
            receipt["debt_account_id"] = 1 + i % 3;
            break;
        }
        applyParty(standin, kReceipt, receipt);
        // Written after applyParty, which would replace it with the plain mode; it gives the
        // readers of "party_mode" a value they must trim.
        if (i == 4)
            receipt["party_mode"] = " supplier";
        numberVoucher(kReceipt, standin.collection("receipts").insert(std::move(receipt)));
    }
}

void installVouchersData(AccStandin &standin)
{
    // A draft and a posted voucher of each kind.
    AccJson expense = {{"status", "draft"},     {"created_by_name", "مدير المطعم"}, {"expense_date", "2026-03-02"},
                       {"amount", 85000},       {"currency_code", "IQD"},           {"exchange_rate", 1},
                       {"amount_in_words", ""}, {"notes", "فاتورة شهر شباط"},        {"expense_type_id", 1}};
    // Reads the type's name at this point, so the types must be stored before the vouchers are
    // built.
    applyParty(standin, kExpense, expense);
    // These first vouchers get their numbers by hand, and the older ones are numbered from their
    // ids. Storing the older ones first would break the match between number and id and could give
    // a number twice.
    standin.collection("expenses").insert(std::move(expense))["expense_no"] = "EXP-00001";
    AccJson paid = {{"status", "posted"}, {"created_by_name", "مدير المطعم"}, {"expense_date", "2026-03-04"},
                    {"amount", 150},      {"currency_code", "USD"},           {"exchange_rate", 1480},
                    {"notes", nullptr},   {"supplier_id", 2},                 {"payee", "Erbil Fresh Produce"}};
    // The payee becomes the label although supplier 2 is named as well.
    applyParty(standin, kExpense, paid);
    standin.collection("expenses").insert(std::move(paid))["expense_no"] = "EXP-00002";

    AccJson receipt = {{"status", "draft"}, {"created_by_name", "مدير المطعم"}, {"receipt_date", "2026-03-03"},
                       {"amount", 250000},  {"currency_code", "IQD"},           {"exchange_rate", 1},
                       {"notes", nullptr},  {"debt_account_id", 2}};
    applyParty(standin, kReceipt, receipt);
    standin.collection("receipts").insert(std::move(receipt))["receipt_no"] = "RCV-00001";
    AccJson received = {{"status", "posted"}, {"created_by_name", "مدير المطعم"}, {"receipt_date", "2026-03-05"},
                        {"amount", 40000},    {"currency_code", "IQD"},           {"exchange_rate", 1},
                        {"notes", "زيت مستعمل — 20 لتر"}, {"receipt_type_id", 2}};
    applyParty(standin, kReceipt, received);
    standin.collection("receipts").insert(std::move(received))["receipt_no"] = "RCV-00002";

    // Comes after the four vouchers above, so that the numbers made from ids carry on from theirs.
    addOlderVouchers(standin);
    installVoucherRoutes(standin, kExpense);
    installVoucherRoutes(standin, kReceipt);
    installVoucherList(standin, kExpense);
    installVoucherList(standin, kReceipt);
}

} // namespace

void accInstallCashVouchersDemo(AccStandin &standin)
{
    // The order matters: vouchers copy the names of types and debt accounts when they are built,
    // so both must be in place first, or the labels would be empty. The suppliers they name must
    // be stored before this call for the same reason.
    installTypesData(standin);
    installDebtAccounts(standin);
    installVouchersData(standin);
}

// Gives other demo code a voucher in the same nested form as the routes answer, with null for an
// unknown id. It is a copy, so changing it does not change the stored voucher.
AccJson accDemoVoucher(AccStandin &standin, bool expense, qint64 id)
{
    const VoucherKind &kind = expense ? kExpense : kReceipt;
    const AccJson *stored = standin.collection(kind.collection).find(id);
    return stored ? fullVoucher(standin, kind, *stored) : AccJson();
}
