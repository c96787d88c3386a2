#pragma once

#include "acc_standin.h"

#include "core/acc_json.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class AccStandin;
class QCommandLineParser;
struct AccRecordedRequest;
struct AccStandinReply;

// The demo data set of the stand-in service, for `scripts/run` and for
// end-to-end tests. Sign in with login "demo" and password "demo1234" (every
// right), or as the cashier, "cashier" and "cashier1234" (the cash desk's
// rights). Routes that need a signed-in user answer 401 unless the request
// carries a token the stand-in issued and has not yet taken back at sign-out
// or forgotten.
//
// Three routes outside the service's paths try trouble by hand: POST
// /standin/forget-sessions forgets every token (a restarted service), POST
// /standin/lose-next-answer does the next write and loses its answer
// (AccStandin::loseNextWriteAnswer()), POST /standin/drop-next-write drops
// the next write unstored without an answer (AccStandin::dropNextWrite()).
struct AccDemoOptions
{
    QString updatePhase = QStringLiteral("ok"); // answer of the update check: ok, grace or forced
};

inline constexpr const char *kAccDemoLogin = "demo";
inline constexpr const char *kAccDemoPassword = "demo1234";
inline constexpr const char *kAccDemoCashierLogin = "cashier";
inline constexpr const char *kAccDemoCashierPassword = "cashier1234";

void accAddDemoOptions(QCommandLineParser &parser);
void accInstallDemoData(AccStandin &standin, const QCommandLineParser &parser);
void accInstallDemoData(AccStandin &standin, const AccDemoOptions &options = {});

// Whether the request carries "Authorization: Bearer <token>" with a token
// the demo issued and has not taken back.
bool accDemoSignedIn(AccStandin &standin, const AccRecordedRequest &request);
// The name of the person whose token signs `request` (the cashier's or the
// manager's); none when it carries no token the demo issued.
std::optional<QString> accDemoActorName(AccStandin &standin, const AccRecordedRequest &request);
// Forgets every token issued: each signed call is answered 401 from now on.
void accDemoForgetSessions(AccStandin &standin);
// The service's answer to a request without a valid token.
AccStandinReply accDemoUnauthenticated();
// A route of `standin` that answers only a signed-in user (401 otherwise).
void accDemoRoute(AccStandin &standin, const QByteArray &verb, const QByteArray &pattern, AccStandinHandler handler);
// The whole number of the query parameter `name`; `fallback` when it is
// absent or no whole number.
int accDemoQueryNumber(const AccRecordedRequest &request, QStringView name, int fallback);
// The id under `key` of a stored or sent row; 0 when it has none.
qint64 accDemoId(const AccJson &row, const char *key);

// A workbook of one sheet, `header` above `rows`, as the service sends its
// spreadsheets (a small but real .xlsx file).
AccStandinReply accDemoWorkbookReply(const QStringList &header, const QList<QStringList> &rows);

// The purchase figures of a demo item as GET purchases/item-stats sends them
// (under "stats"), without the warehouse's available quantity.
AccJson accDemoItemStats(qint64 itemId);

// Stock counts of the demo (the "stock_counts" collection, which refers to
// the demo items and warehouses): GET stock-counts (the list under "counts"
// and "opening_count_available"), GET stock-counts/{id} (the count with its
// warehouse, its lines with their items and prices, and its summary). A
// posted opening count on MAIN (so no opening count is left) and a draft
// periodic count on KITCHEN with a shortage, a surplus and an even line.
// Also POST stock-counts (a draft; system quantities from "stock_lines",
// prices from the item figures), PATCH stock-counts/{id}, POST
// stock-counts/post (the counted quantities become the stock, the ledger
// gets "count_adjust" or "opening" rows; posted counts and a second opening
// count are refused) and GET stock-counts/export. A count's shortage goes to
// the manufacturing issues (accInstallManufacturingIssuesDemo).
void accInstallStockCountsDemo(AccStandin &standin);

// Manufacturing issues of the demo (the "manufacturing_issues" collection,
// over the demo items, warehouses and "stock_lines"): GET
// manufacturing-issues (the drafts under "drafts", or those of "status"),
// GET, PATCH and DELETE manufacturing-issues/{id}, POST manufacturing-issues
// (a draft), each answered as the draft with its "warehouse", "line_count",
// "total_qty" and "total_value" (qty x "unit_valuation" of its lines); POST
// manufacturing-issues/{id}/post {} (the stock goes down, the ledger gets
// "manufacturing" rows; 422 for a posted draft or short stock) and POST
// manufacturing-issues/import-shortage (a draft noted "عجز من جرد <ref>";
// 422 with "already" for a reference sent before). Three drafts: one from a
// count's shortage on KITCHEN, one typed on MAIN without valuations (value
// 0), one with an issue date that is not yyyy-MM-dd.
void accInstallManufacturingIssuesDemo(AccStandin &standin);

// Waste issues of the demo (the "waste_issues" collection, over the demo
// items, warehouses and "stock_lines"), served as the manufacturing issues
// are (acc_standin_stock_issues.h) under waste-issues, a draft's
// "waste_type" kept as sent; posting adds "waste" rows to the ledger. GET
// waste-issues/export: the lines of the draft "id", or of every draft, as a
// workbook. Six drafts: one of each type, one "theft", one without a type,
// one whose "total_value" is "abc"; most lines with a "unit_valuation".
void accInstallWasteIssuesDemo(AccStandin &standin);
// Recipes of the demo (the "recipes" collection, over the demo items and
// warehouses): GET recipes/setup (four menu items with prices, the active
// stock items and a prepared hummus item, the active warehouses), GET
// recipes ("q" on the names, "page", "per_page"; "recipes" and "meta"),
// GET, PATCH and DELETE recipes/{id}, POST recipes (422 without a known
// link, a yield and portion above 0, or a line), each answered under
// "recipe" with its link, warehouse and lines embedded, every line costed at
// the demo valuations and sub-recipes at their cost per portion, and
// "line_count", "portions_per_batch", "total_cost", "unit_cost" and
// "cost_per_portion"; GET recipes/export (a workbook). A prep "Hummus batch"
// (8 kg in portions of 0.2 kg) and three menu recipes, two using it, one
// inactive.
void accInstallRecipesDemo(AccStandin &standin);

// The accounts of the demo's suppliers and debt accounts: a ledger of each
// party's movements (the "supplier_ledger" and "debt_ledger" collections),
// from which its statement is worked out and its "balance" (in dinars; for a
// supplier what the restaurant owes it, for a debt account what the account
// owes) is kept, so that the list and the statement always agree. Each
// starts with movements dated back from today (openings, purchases, debt
// sales, returns, receipts, payments and expenses in IQD, USD and EUR), and
// posting adds to it (accDemoBook): a purchase, a purchase return and a
// payment to or from a supplier; a receipt from a debt account or an
// expense paid for it.
//
// GET suppliers/{id}/statement: a supplier's account for the period asked
// ("from", "to": yyyy-MM-dd, each optional). Movements before "from" make the
// opening balance, which heads the rows as an "opening" row. Each row
// converts at its own rates: its own currency at its own rate, the others at
// the rates of its day. Some rows carry their figures in every currency
// ("_iqd", "_usd", "_eur") and the day's rates ("usd_rate", "eur_rate"),
// some only their own currency's figures and the running balance in IQD
// ("balance_iqd", as every row has it); the summary has IQD and USD figures
// only (USD at the day's rate). Refuses a date that is not yyyy-MM-dd and a
// last day before the first (422); an unknown supplier is 404. Reads the
// suppliers collection of the demo. GET suppliers/{id}/statement/export
// ("from", "to", "currency") answers the same statement as a workbook.
void accInstallSupplierStatementDemo(AccStandin &standin);

// The same for the demo's debt accounts (GET debt-accounts/{id}/statement
// and .../statement/export), with one entry of a type the client does not
// name; the party goes under "account", and of the summary only the opening
// and closing balances come in dollars too. Reads the debt_accounts
// collection, so it is installed after it.
void accInstallDebtStatementDemo(AccStandin &standin);
// Whether the demo debt account `id` has entries in its statement.
bool accDemoDebtAccountHasEntries(AccStandin &standin, qint64 id);

// The two kinds of party whose account a posted document moves.
enum class AccDemoParty { supplier, debtAccount };

// A movement of a party's account. For a supplier a debit is what the
// restaurant owes more (a purchase), a credit what it paid or returned; for
// a debt account a debit is what the account owes more (an expense paid for
// it), a credit what it paid.
struct AccDemoMovement
{
    qint64 partyId = 0;
    QString date;     // yyyy-MM-dd; today when it does not read
    QString type;     // "purchase", "purchase_return", "payment", "expense" …
    QString reference;
    QString notes;
    QString currency; // "IQD", "USD", "EUR"
    double amount = 0; // in `currency`
    double rate = 1;   // IQD per unit of `currency`
    bool debit = true;
};

// Books `movement` on the party's account: its statement shows it (in every
// currency, the others at the demo's rates of now) and its balance moves by
// it. Nothing for an unknown party or an amount that is not above 0.
void accDemoBook(AccStandin &standin, AccDemoParty party, const AccDemoMovement &movement);

// Expense and receipt vouchers of the demo, with what their forms offer:
// expense and receipt categories and types (three categories and six types
// a side, one type inactive, each type with its "category" nested), debt
// accounts (a person, a company, the owner and an inactive person), and 60
// expenses and 15 receipts: ids 1 and 2 of each kind a draft and a posted
// voucher, then older ones of every mode, drafts and posted, in dinars and
// dollars, with an expense without "status" (id 6), a "customer" expense
// that still names a type (id 11), an expense whose "party_label" is blank
// beside its payee (id 13) and a receipt whose mode is " supplier" (id 7).
// GET expense-types and receipt-types ("active_only": 0 gives the inactive
// ones too), GET debt-accounts ("accounts" and "types"; "balance" only with
// "with_balance=1", inactive accounts only with "active_only=0"). GET
// expenses and receipts: the newest first (by date, then id), "page" and
// "per_page" (50), with "meta"; each voucher with its parties nested. POST
// expenses and receipts store a draft numbered after its id ("EXP-00061",
// "RCV-…") with "status", "party_mode", "party_label", "created_by_name" and
// its type, supplier and debt account nested, answered under "expense"
// ("receipt"); 422 without a date, an amount above 0, a cash account of the
// currency (the "cash_accounts" collection) or a party. PATCH expenses/{id}
// and receipts/{id} change a draft, DELETE deletes one (422 when posted, 404
// when unknown). POST expenses/post and receipts/post {"ids"} post drafts
// and move the balance of the cash account of each one's currency (down for
// an expense, up for a receipt) and the account of the supplier or debt
// account each one names (accDemoBook); 422 for a posted voucher. GET
// expenses/export and receipts/export: the list as a workbook. Reads the
// suppliers and cash accounts of the demo, so it is installed after them.
void accInstallCashVouchersDemo(AccStandin &standin);
// A stored voucher as the service answers it (parties nested); null when
// there is none with that id.
AccJson accDemoVoucher(AccStandin &standin, bool expense, qint64 id);

// The voucher journal of the demo: GET vouchers answers "vouchers", the posted
// expenses (voucher type "payment") and receipts ("receipt") of the demo
// collections, so that a voucher posted on their pages shows, and five
// vouchers of the journal alone, dated today and the days before (a supplier
// return "REC-PUR-RET-0007" whose "party_type" is " Supplier_Return ", a
// "transfer", notes ending in "— #oids:12,13", one by "SYSTEM", one with
// "cashAccount" instead of "cash_account"); the newest first. "type" keeps
// one voucher type, "from" and "to" (yyyy-MM-dd, each optional) a period of
// "voucher_date"; any other date is refused (422). GET vouchers/export: the
// same vouchers as a workbook. Reads the vouchers and the cash accounts of
// the demo, so it is installed after them.
void accInstallVouchersJournalDemo(AccStandin &standin);

// Cash accounts of the demo (the "cash_accounts" collection, whose list GET
// cash/accounts answers with the currencies that have no account): POST
// cash/accounts (422 for a blank code or name, an unreadable opening balance,
// a blank or unknown currency, or a currency that already has an account; the
// opening balance is the new account's balance), PATCH cash/accounts/{id}
// (code, name, opening balance, which moves the balance by its change, and
// the Default mark; the currency stays; 404 for an unknown account), and GET
// cash/accounts/export. One account at most carries the Default mark.
void accInstallCashAccountsDemo(AccStandin &standin);

// The exchange between cash accounts and the rates it uses: PATCH
// exchange-rates stores "exchange_rates" (code to rate) and the point of
// sale's "pos_usd_rate" and "pos_eur_rate" into the demo's currencies (which
// GET exchange-rates answers, their foreign ones as "exchange_currencies"
// too); POST cash/exchange moves both balances and records the pair (422
// with a message for a missing currency or account, an amount that is not
// above 0, or a source balance that is short); GET reports/currency-exchange
// answers the pairs of the period (from, to) as "pairs", among them ids 9
// and 10 of today. Installed after the cash accounts.
void accInstallCurrencyExchangeDemo(AccStandin &standin);

// The debt accounts page's side of the demo: three more accounts, inactive
// (a "partner" refused deletion with a reason, a company refused without one,
// a person that may go, balances 1234.567, -1250 and none), and POST
// debt-accounts (422 for a blank name, an unknown type or "is_active"), PUT
// and DELETE debt-accounts/{id} (DELETE 422 when "can_delete" is false or the
// account has statement entries; 404 for an unknown id), GET debt-accounts/export and import-template
// (workbooks), POST debt-accounts/import (a file: "message" and "errors").
// Adds to the accounts of the voucher demo, so it is installed after it.
void accInstallDebtAccountsDemo(AccStandin &standin);

// The reports of the demo, each for the period asked ("from", "to"; today
// when not given) under "period": GET reports/daily (the dashboard's figures),
// sales, item-sales ("station" keeps one station; "station_options" offers
// "kitchen" and "bar"), purchases (two invoices of the first suppliers, one
// on credit and one paid; "payment_status" and "supplier_id" filter them),
// material-quantities, cash, hospitality, debt (the active debt accounts'
// charges, their payments unless "include_payments=0"; "debt_account_id"
// keeps one), waste, expenses-by-type and receipts-by-type (the active types;
// "expense_type_id" or "receipt_type_id" keeps one). GET
// reports/{name}/export answers a workbook of any of the twelve reports
// (currency-exchange too, which accInstallCurrencyExchangeDemo answers); 404
// for another name. Installed after the suppliers, debt accounts and types.
void accInstallReportsDemo(AccStandin &standin);
