/*
 * Checks how a record whose save went unanswered is recognised among what the service lists. The
 * first test pairs a body as sent with a row as listed, asks accMadeBy whether the one made the
 * other, and for a match asks accShownNumber what to show. The other two go one step further:
 * accFindCreated searches a list with the same kind of match, and accFindChanged judges a single
 * record read again. Each test takes its cases from the _data slot of its name, and no state
 * passes between the cases.
 */
#include "core/acc_json.h"
#include "core/acc_settled.h"
#include "data/repositories/acc_record_matches.h"
#include "data/repositories/acc_written_record.h"

#include <QDateTime>
#include <QtTest>

#include <functional>

// How each family knows the record a lost write left: a table of families
// with a body as sent and a row as the service lists it, and how a list read
// again settles a create (one found, none, several) or a change.
namespace {

using Rule = std::function<AccRecordMatch()>;

// Returns a copy, so a temporary AccJson may be passed in, as the list tests do. get_ref throws
// when the value is not an object, so a null row must be sorted out before it comes here.
AccJsonObject object(const AccJson &json)
{
    return json.get_ref<const AccJsonObject &>();
}

// The person the create is attributed to. receiptRow carries the same text as created_by_name, so
// the two must stay equal for the receipt cases to match.
const QString kActor = QStringLiteral("مدير المطعم");

} // namespace

// Columns of a QTest table carry their values as meta types. The macro specialises a Qt template,
// so it stands at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Rule)
Q_DECLARE_METATYPE(AccJson)

class TestAccRecordMatches : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Whether the row is what a create of the body made.
    void eachFamilyKnowsItsRecord_data()
    {
        // The values streamed into each newRow below must follow this column order. The rule
        // column holds a function that makes the match, not the match itself.
        QTest::addColumn<Rule>("rule");
        QTest::addColumn<AccJson>("sent");
        QTest::addColumn<AccJson>("row");
        QTest::addColumn<bool>("made");
        QTest::addColumn<QString>("number");

        const AccJson purchase = {{"invoice_no", "PUR-2026-1217-190651"}, {"invoice_date", "2026-12-17"},
                                  {"warehouse_id", 1}, {"supplier_id", 2}, {"currency_code", "IQD"},
                                  {"discount", 0}, {"lines", {{{"item_id", 3}, {"qty", 2}, {"unit_cost", 500}}}}};
        // The row as listed has its own id and nests the supplier, with the flat supplier_id
        // erased, and it must still match.
        AccJson stored = purchase;
        stored["id"] = 40;
        stored["supplier"] = {{"id", 2}, {"name", "Hawre"}};
        stored.erase("supplier_id");
        QTest::newRow("purchase by its number") << Rule(accPurchaseMatch) << purchase << stored << true
                                                << "PUR-2026-1217-190651";
        // Everything but the invoice number stays equal, and the expected answer is false: for a
        // purchase, equal figures do not make up for another number.
        AccJson sameFigures = stored;
        sameFigures["invoice_no"] = "PUR-2026-1217-180000";
        QTest::newRow("purchase with another number") << Rule(accPurchaseMatch) << purchase << sameFigures << false
                                                      << "";

        // A receipt is sent without a number. RCV-00022 exists on the row alone, so the match has
        // to rest on date, amount, type, notes and author.
        const AccJson receipt = {{"receipt_date", "2026-12-17"}, {"amount", 33}, {"currency_code", "USD"},
                                 {"exchange_rate", 1310}, {"receipt_type_id", 4}, {"notes", "Tips"}};
        // The same values in another form: amount 33 comes back as the text "33.00",
        // receipt_type_id 4 as a nested id, and the notes with blanks around them. The exchange
        // rate is absent from the row and supplier_id is an unsent null, and neither may spoil the
        // match.
        const AccJson receiptRow = {{"id", 22}, {"receipt_no", "RCV-00022"}, {"receipt_date", "2026-12-17"},
                                    {"amount", "33.00"}, {"currency_code", "USD"}, {"receipt_type", {{"id", 4}}},
                                    {"supplier_id", nullptr}, {"notes", " Tips "},
                                    {"created_by_name", kActor.toStdString()}};
        QTest::newRow("receipt by its figures") << Rule(accReceiptMatch) << receipt << receiptRow << true
                                                << "RCV-00022";
        // This and the following variants copy receiptRow and change or add one field, so a false
        // verdict can come from that field alone.
        AccJson otherAmount = receiptRow;
        otherAmount["amount"] = 34;
        QTest::newRow("receipt of another amount") << Rule(accReceiptMatch) << receipt << otherAmount << false << "";
        AccJson otherType = receiptRow;
        otherType["receipt_type"] = {{"id", 5}};
        QTest::newRow("receipt of another type") << Rule(accReceiptMatch) << receipt << otherType << false << "";
        // A row naming another author is refused. The expense row further down names none and is
        // still expected to match, so an absent author does not count against a row.
        AccJson otherAuthor = receiptRow;
        otherAuthor["created_by_name"] = "أمين الصندوق";
        QTest::newRow("receipt of another person") << Rule(accReceiptMatch) << receipt << otherAuthor << false << "";
        // The time is taken from the clock in UTC, so the row is an hour old whenever the test
        // runs. Together with the next case it places the age limit somewhere between 30 and 3600
        // seconds.
        AccJson old = receiptRow;
        old["created_at"] = QDateTime::currentDateTimeUtc().addSecs(-3600).toString(Qt::ISODate).toStdString();
        QTest::newRow("receipt made an hour ago") << Rule(accReceiptMatch) << receipt << old << false << "";
        AccJson lately = receiptRow;
        lately["created_at"] = QDateTime::currentDateTimeUtc().addSecs(-30).toString(Qt::ISODate).toStdString();
        QTest::newRow("receipt made just now") << Rule(accReceiptMatch) << receipt << lately << true << "RCV-00022";
        // The row's notes become null while "Tips" was sent. Blanks around the text are forgiven,
        // absent text is not.
        AccJson notesAdded = receiptRow;
        notesAdded["notes"] = nullptr;
        QTest::newRow("receipt whose notes differ") << Rule(accReceiptMatch) << receipt << notesAdded << false << "";

        const AccJson expense = {{"expense_date", "2026-12-17"}, {"amount", 250000}, {"currency_code", "IQD"},
                                 {"supplier_id", 2}, {"payee", "Hawre"}};
        // The integer 250000 must equal the 250000.0 of the row. A null expense type and empty
        // notes stand where the body sent nothing, and count as no difference.
        const AccJson expenseRow = {{"id", 7}, {"expense_no", "EXP-00007"}, {"expense_date", "2026-12-17"},
                                    {"amount", 250000.0}, {"currency_code", "IQD"}, {"supplier", {{"id", 2}}},
                                    {"payee", "Hawre"}, {"expense_type_id", nullptr}, {"notes", ""}};
        QTest::newRow("expense to a supplier") << Rule(accExpenseMatch) << expense << expenseRow << true
                                               << "EXP-00007";

        const AccJson transfer = {{"reference_no", "TRF-2026-1217-191459"}, {"from_warehouse_id", 1},
                                  {"to_warehouse_id", 2}, {"transfer_date", "2026-12-17"}, {"notes", nullptr},
                                  {"lines", {{{"item_id", 3}, {"qty", 4}}}}, {"post", false}};
        // Warehouses, date and lines are not in this row; only the reference can tie it to the
        // body.
        const AccJson transferRow = {{"id", 9}, {"reference_no", "TRF-2026-1217-191459"}, {"lines_count", 1}};
        QTest::newRow("transfer by its reference") << Rule(accTransferMatch) << transfer << transferRow << true
                                                   << "TRF-2026-1217-191459";

        const AccJson count = {{"reference_no", "CNT-2026-1217-101010"}, {"count_type", "periodic"},
                               {"warehouse_id", 1}, {"count_date", "2026-12-17"},
                               {"lines", {{{"item_id", 3}, {"counted_qty", 7}}}}};
        // With nothing but an id and the reference on the row, a match that also demanded the
        // type, date or lines would fail here.
        const AccJson countRow = {{"id", 5}, {"reference_no", "CNT-2026-1217-101010"}};
        QTest::newRow("stock count by its reference") << Rule(accStockCountMatch) << count << countRow << true
                                                      << "CNT-2026-1217-101010";

        // A waste issue is sent without any reference, so its warehouse, date, waste type and
        // lines are what there is to compare.
        const AccJson issue = {{"warehouse_id", 1}, {"issue_date", "2026-12-17"}, {"waste_type", "spoilage"},
                               {"notes", nullptr},
                               {"lines", {{{"item_id", 3}, {"qty", 1.5}}, {{"item_id", 4}, {"qty", 2}}}}};
        // The lines come back in reverse, and one names its item as a nested id 4 while the other
        // keeps a flat item_id 3. Both forms must be read, in either order. The expected number is
        // empty because the row has none to show.
        AccJson issueRow = {{"id", 12}, {"warehouse", {{"id", 1}}}, {"issue_date", "2026-12-17"},
                            {"waste_type", "spoilage"},
                            {"lines", {{{"item", {{"id", 4}}}, {"qty", 2}}, {{"item_id", 3}, {"qty", 1.5}}}}};
        QTest::newRow("waste issue by its lines in any order") << Rule(accIssueDraftMatch) << issue << issueRow
                                                               << true << "";
        // One line is left of the two that were sent. The remaining one is equal, so finding some
        // sent line on the row is not enough.
        AccJson otherLines = issueRow;
        otherLines["lines"] = {{{"item_id", 3}, {"qty", 1.5}}};
        QTest::newRow("waste issue with other lines") << Rule(accIssueDraftMatch) << issue << otherLines << false
                                                      << "";

        // Both lines refer to id 3, once as a stock item with 0.2 and once as a sub-recipe with 1,
        // which sets up the swapped case below.
        const AccJson recipe = {{"recipe_kind", "menu"}, {"menu_item_id", 8}, {"portion_qty", 1},
                                {"portion_unit", "pcs"}, {"warehouse_id", 1}, {"yield_qty", 1}, {"yield_unit", "pcs"},
                                {"notes", nullptr},
                                {"lines", {{{"acc_item_id", 3}, {"qty", 0.2}}, {{"child_recipe_id", 3}, {"qty", 1}}}}};
        const AccJson recipeRow = {{"id", 7}, {"name", "Cola"}, {"recipe_kind", "menu"}, {"menu_item_id", 8},
                                   {"portion_qty", 1}, {"portion_unit", "pcs"},
                                   {"lines", {{{"child_recipe_id", 3}, {"qty", 1}}, {{"acc_item_id", 3}, {"qty", 0.2}}}}};
        QTest::newRow("recipe of a menu item") << Rule(accRecipeMatch) << recipe << recipeRow << true << "Cola";
        // Item 3 now has 1 and sub-recipe 3 has 0.2. Comparing bare ids with quantities would see
        // the pairs (3, 0.2) and (3, 1) on both sides and match wrongly, so the kind of line must
        // be part of the comparison.
        AccJson sameIds = recipeRow;
        sameIds["lines"] = {{{"acc_item_id", 3}, {"qty", 1}}, {{"child_recipe_id", 3}, {"qty", 0.2}}};
        QTest::newRow("recipe whose item and sub-recipe swap") << Rule(accRecipeMatch) << recipe << sameIds << false
                                                               << "";

        const AccJson item = {{"sku", "COLA-1"}, {"name", "Cola"}, {"name_ar", "كولا"}, {"name_ku", nullptr},
                              {"unit_id", 2}, {"barcode", nullptr}, {"min_stock", 0}};
        // Null name_ku, null barcode and a zero min_stock were sent, and the row leaves all three
        // out; the match must still hold.
        const AccJson itemRow = {{"id", 31}, {"sku", "COLA-1"}, {"name", "Cola"}, {"name_ar", "كولا"},
                                 {"unit", {{"id", 2}}}};
        QTest::newRow("item") << Rule(accItemMatch) << item << itemRow << true << "COLA-1";
        // The SKU is equal but the name is not, and the answer is false. Unlike the purchase
        // number, an SKU alone does not prove that this create made the row.
        AccJson takenSku = itemRow;
        takenSku["name"] = "Cola Zero";
        QTest::newRow("another item of the same SKU") << Rule(accItemMatch) << item << takenSku << false << "";

        const AccJson staff = {{"name", "Soran"}, {"monthly_salary", 900000}, {"salary_currency", "IQD"}};
        const AccJson staffRow = {{"id", 6}, {"name", "Soran"}, {"monthly_salary", "900000.00"},
                                  {"salary_currency", "IQD"}, {"phone", nullptr}};
        QTest::newRow("staff") << Rule(accStaffMatch) << staff << staffRow << true << "Soran";

        const AccJson entry = {{"entry_type", "payment"}, {"amount", 250000}, {"currency_code", "IQD"},
                               {"exchange_rate", 1}, {"entry_date", "2026-12-17"}, {"period_year", 2026}};
        // The exchange rate and period_year that were sent are absent from the row, which must not
        // prevent a match.
        const AccJson entryRow = {{"id", 44}, {"entry_type", "payment"}, {"amount", 250000}, {"currency_code", "IQD"},
                                  {"entry_date", "2026-12-17"}, {"notes", nullptr}};
        QTest::newRow("payroll payment") << Rule(accStaffEntryMatch) << entry << entryRow << true << "";
        // Date, amount and currency all agree here, so entry_type is what separates a payment from
        // an advance.
        AccJson advance = entryRow;
        advance["entry_type"] = "advance";
        QTest::newRow("an advance of the same amount") << Rule(accStaffEntryMatch) << entry << advance << false << "";

        const AccJson account = {{"name", "Hawre"}, {"type", "customer"}};
        QTest::newRow("debt account") << Rule(accDebtAccountMatch) << account
                                      << AccJson{{"id", 3}, {"name", "Hawre"}, {"type", "customer"}, {"notes", nullptr}}
                                      << true << "Hawre";
        // The row for this body keeps its id under exchange_id instead of id, and it shows no
        // number of its own.
        const AccJson exchange = {{"from_currency", "IQD"}, {"to_currency", "USD"}, {"from_amount", 131000},
                                  {"to_amount", 100}, {"exchange_rate", 1310}, {"voucher_date", "2026-12-17"},
                                  {"notes", nullptr}};
        QTest::newRow("currency exchange") << Rule(accExchangeMatch) << exchange
                                           << AccJson{{"exchange_id", 12}, {"voucher_date", "2026-12-17"},
                                                      {"from_currency", "IQD"}, {"from_amount", 131000},
                                                      {"to_currency", "USD"}, {"to_amount", 100}, {"notes", nullptr}}
                                           << true << "";
    }
    void eachFamilyKnowsItsRecord()
    {
        QFETCH(Rule, rule);
        QFETCH(AccJson, sent);
        QFETCH(AccJson, row);
        QFETCH(bool, made);
        QFETCH(QString, number);
        // The match is made anew for each case by calling the function from the table.
        const AccRecordMatch match = rule();
        QCOMPARE(accMadeBy(match, object(sent), object(row), kActor), made);
        // For a refused row the number column is only a filler. For a matching row an empty number
        // is a real expectation, as with the waste issue.
        if (made)
            QCOMPARE(accShownNumber(match, object(row)), number);
    }

    // A create settled by the list read again, newest first.
    void aCreateIsSettledByTheList_data()
    {
        QTest::addColumn<int>("found");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QStringList>("numbers");
        QTest::newRow("none") << 0 << int(AccSettled::Outcome::notStored) << QStringList();
        QTest::newRow("one") << 1 << int(AccSettled::Outcome::stored) << QStringList{"RCV-00023"};
        // Two equal receipts cannot be told apart, so the outcome is unsure and both numbers are
        // handed back in list order, 23 before 22.
        QTest::newRow("two") << 2 << int(AccSettled::Outcome::unsure) << QStringList{"RCV-00023", "RCV-00022"};
    }
    void aCreateIsSettledByTheList()
    {
        QFETCH(int, found);
        QFETCH(int, outcome);
        QFETCH(QStringList, numbers);
        const AccJson sent = {{"receipt_date", "2026-12-17"}, {"amount", 33}, {"currency_code", "USD"}};
        // The newest row has amount 12 and never matches. With it in place, "none" means a search
        // without a hit, not an empty list, and "one" cannot pass by taking the first row.
        QList<AccJsonObject> rows{object({{"id", 24}, {"receipt_no", "RCV-00024"}, {"receipt_date", "2026-12-17"},
                                          {"amount", 12}, {"currency_code", "USD"}})};
        // Ids count down to keep the list newest first: i = 0 gives 23 and RCV-00023, i = 1 gives
        // 22 and RCV-00022.
        for (int i = 0; i < found; ++i) {
            rows.append(object({{"id", 23 - i}, {"receipt_no", QStringLiteral("RCV-000%1").arg(23 - i).toStdString()},
                                {"receipt_date", "2026-12-17"}, {"amount", 33}, {"currency_code", "USD"}}));
        }
        // These rows carry neither author nor creation time, so the figures alone decide although
        // an actor is passed.
        const AccWrittenRecord written = accFindCreated(rows, accReceiptMatch(), object(sent), kActor);
        QCOMPARE(int(written.settled.outcome), outcome);
        QCOMPARE(written.settled.numbers, numbers);
        // The record is handed over for exactly one hit. With two hits there are numbers but no
        // record.
        QCOMPARE(written.record.has_value(), found == 1);
        if (found == 1)
            QCOMPARE(asIdOf(*written.record), 23);
    }

    // A change settled by the record read again.
    void aChangeIsSettledByItsRecord_data()
    {
        QTest::addColumn<AccJson>("row"); // null: gone
        QTest::addColumn<int>("outcome");
        // The sent type is "supplier". This row and the next differ in the type alone, so the type
        // decides between stored and notStored.
        QTest::newRow("holds the change") << AccJson{{"id", 3}, {"name", "Hawre"}, {"type", "supplier"}}
                                          << int(AccSettled::Outcome::stored);
        QTest::newRow("holds the old figures") << AccJson{{"id", 3}, {"name", "Hawre"}, {"type", "customer"}}
                                               << int(AccSettled::Outcome::notStored);
        // A record that is gone proves neither that the change was stored nor that it was lost,
        // hence unsure rather than notStored.
        QTest::newRow("gone") << AccJson() << int(AccSettled::Outcome::unsure);
    }
    void aChangeIsSettledByItsRecord()
    {
        QFETCH(AccJson, row);
        QFETCH(int, outcome);
        const AccJson sent = {{"name", "Hawre"}, {"type", "supplier"}};
        // The null must be turned into an empty optional first, because object() would throw on
        // it.
        const std::optional<AccJsonObject> held = row.is_null() ? std::nullopt : std::optional(object(row));
        const AccWrittenRecord written = accFindChanged(held, accDebtAccountMatch(), object(sent));
        QCOMPARE(int(written.settled.outcome), outcome);
    }

private:
    // at() throws when the row has no id, so a row without one ends the test instead of reading as
    // 0.
    static qint64 asIdOf(const AccJsonObject &row) { return row.at("id").get<qint64>(); }
};

// Starts the tests with a QCoreApplication and no GUI. The moc file has to be included below
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestAccRecordMatches)
#include "tst_acc_record_matches.moc"
