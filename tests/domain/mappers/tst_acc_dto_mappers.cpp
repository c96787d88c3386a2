#include "domain/mappers/acc_dto_mappers.h"
#include "models/acc_purchase.h"

#include <QtTest>

#include <algorithm>
#include <string>
#include <vector>

namespace {

AccJsonObject object(const char *jsonText)
{
    const AccJson value = accJsonParse(jsonText);
    if (!value.is_object())
        qFatal("the test table needs an object: %s", jsonText);
    return value.get_ref<const AccJsonObject &>();
}

QString dumped(const AccJsonObject &json)
{
    return QString::fromStdString(AccJson(json).dump());
}

// A service row through its record, the entity and back into a record.
template<class Record>
AccJsonObject roundTrip(const AccJsonObject &row)
{
    return toDto(toEntity(Record(row))).toJson();
}

template<class Entity>
AccJson::array_t dtoRows(const QList<Entity> &entities)
{
    AccJson::array_t rows;
    for (const Entity &entity : entities)
        rows.push_back(AccJson(toDto(entity).toJson()));
    return rows;
}

// What an answer comes back as after its mapper: the rows of record-like
// entities through toDto, in the places the answer had them.
using Back = AccJsonObject (*)(const AccJsonObject &answer);

struct MapperCase
{
    const char *name;
    Back back;
    const char *richAnswer;
};

const char *const kSupplier = R"({"id": 7, "code": "S-7", "name": "Baghdad Foods", "phone": "0770",
    "address": "Karrada", "balance": 12500.5, "pay_on_purchase": false, "currency_symbol": "IQD",
    "is_active": true, "can_delete": false, "delete_block_reason": "has invoices"})";
const char *const kStaffMember = R"({"id": 1, "name": "Sara", "status": "active", "job_title": "Chef",
    "hire_date": "2024-01-01", "monthly_salary": 750000, "salary_currency": "IQD",
    "employment_status": "employed", "summary": {"net": 700000}})";
const char *const kExpenseType = R"({"id": 3, "code": "RENT", "name": "Rent", "name_en": "Rent",
    "name_ar": "إيجار", "name_ku": "کرێ", "name_fa": "اجاره", "name_tr": "Kira", "category_id": 2,
    "category": {"id": 2}, "is_active": true, "sort_order": 1, "can_delete": true})";
const char *const kExpenseCategory = R"({"id": 2, "code": "FIX", "name": "Fixed", "name_ar": "ثابتة",
    "name_ku": "جێگیر", "is_active": false, "sort_order": 2, "can_delete": false})";
const char *const kExpense = R"({"id": 9, "status": "draft", "date": "2025-01-05", "expense_no": "E-9",
    "expense_date": "2025-01-05", "amount": 25000, "expense_type_id": 3, "currency_code": "IQD",
    "notes": "rent", "created_by_name": "Ali"})";
const char *const kPurchase = R"({"id": 5, "status": "draft", "invoice_no": "P-5",
    "invoice_date": "2025-01-04", "date": "2025-01-04", "supplier_id": 7,
    "supplier": {"id": 7, "name": "Baghdad Foods"}, "warehouse": {"id": 1}, "currency_code": "USD",
    "total": 120.25, "created_by_name": "Ali", "reversal_draft": {"lines": [{"item_id": 11}]}})";
const char *const kCashAccount = R"({"id": 1, "code": "C1", "name": "Main box", "balance": 500000,
    "currency_code": "IQD", "opening_balance": 0, "is_active": true, "is_default": true})";
const char *const kCurrency = R"({"code": "USD", "name": "US dollar", "rate": 1460,
    "exchange_rate": 1460, "symbol": "$", "is_default": false})";
const char *const kStockCount = R"({"id": 4, "status": "draft", "type": "periodic",
    "count_date": "2025-01-31", "count_type": "periodic", "reference_no": "SC-4",
    "warehouse": {"id": 1}, "lines_count": 3, "created_by_name": "Ali"})";
const char *const kTransfer = R"({"id": 6, "status": "posted", "date": "2025-01-10",
    "transfer_date": "2025-01-10", "reference_no": "T-6", "lines_count": 2, "created_by_name": "Ali"})";
const char *const kStock = R"({"item_id": 11, "warehouse_id": 1, "qty": 12.5, "item": {"id": 11},
    "warehouse": {"id": 1}})";
const char *const kItem = R"({"id": 11, "sku": "RICE-1", "name": "Rice", "name_ar": "رز",
    "name_ku": "برنج", "barcode": "123", "unit_id": 2, "unit": {"id": 2}, "min_stock": 5,
    "notes": "", "is_active": true, "can_delete": true})";
const char *const kWarehouse = R"({"id": 1, "code": "W1", "name": "Main", "name_ar": "الرئيسي",
    "department": "Kitchen", "is_active": true, "is_default": true, "sort_order": 1,
    "can_delete": false})";
const char *const kUnit = R"({"id": 2, "code": "KG", "name": "Kg", "name_ar": "كغم",
    "sort_order": 1, "can_delete": false, "is_active": true})";

std::string wrapped(const char *key, const char *row)
{
    return std::string("{\"") + key + "\": " + row + "}";
}

template<class Response>
AccJsonObject responseBack(const AccJsonObject &answer, const char *key)
{
    return {{key, toDto(toEntity(Response::fromJson(answer))).toJson()}};
}

// Every key of `input` is in `output`, at every depth where both hold the same
// kind of container. Gives the path of the first key that is missing.
QString missingKey(const AccJson &input, const AccJson &output, const QString &path = {})
{
    if (input.is_object()) {
        if (!output.is_object())
            return path + QStringLiteral(" (no longer an object)");
        for (const auto &[key, value] : input.items()) {
            const QString keyPath = path + QLatin1Char('/') + QString::fromStdString(key);
            if (!output.contains(key))
                return keyPath;
            const QString missing = missingKey(value, output.at(key), keyPath);
            if (!missing.isEmpty())
                return missing;
        }
    } else if (input.is_array()) {
        if (!output.is_array() || output.size() != input.size())
            return path + QStringLiteral(" (rows lost)");
        for (std::size_t i = 0; i < input.size(); ++i) {
            const QString missing = missingKey(input.at(i), output.at(i),
                                               path + QLatin1Char('/') + QString::number(i));
            if (!missing.isEmpty())
                return missing;
        }
    }
    return {};
}

// Every mapper with a rich answer for it.
const std::vector<MapperCase> &mapperCases()
{
    // The sign-in answer and a batch posting are left out: their entities keep
    // only the rights and the restaurant's name, and nothing.
    static const std::string supplierResponse = wrapped("supplier", kSupplier);
    static const std::string staffList = std::string(R"({"staff": [)") + kStaffMember
        + R"(, {"id": 2, "name": "Omar", "status": "separated"}], "currency_symbol": "IQD", "currencies": [{"code": "USD"}]})";
    static const std::string expenseTypeResponse = wrapped("expense_type", kExpenseType);
    static const std::string expenseCategoryResponse = wrapped("expense_category", kExpenseCategory);
    static const std::string purchaseResponse = wrapped("purchase", kPurchase);
    static const std::string cashAccountResponse = wrapped("account", kCashAccount);
    static const std::string cashSetup = std::string(R"({"accounts": [)") + kCashAccount
        + R"(], "available_currencies": [{"code": "USD", "name": "Dollar"}]})";
    static const std::string exchangeRates = std::string(R"({"currencies": [)") + kCurrency
        + R"(, {"code": "IQD", "rate": 1, "is_default": true}], "base_currency": "IQD", "default_currency": "IQD", "exchange_currencies": [{"code": "USD", "rate": 1460}], "pos_usd_rate": 1460, "pos_eur_rate": 1600})";
    static const std::string ratesUpdate = std::string(R"({"currencies": [)") + kCurrency
        + R"(], "message": "saved"})";
    static const std::string stockCountResponse = wrapped("count", kStockCount);
    static const std::string countsSetup = std::string(R"({"counts": [)") + kStockCount
        + R"(], "opening_count_available": true})";
    static const std::string transferResponse = wrapped("transfer", kTransfer);
    static const std::string itemResponse = wrapped("item", kItem);
    static const std::string warehouseResponse = wrapped("warehouse", kWarehouse);
    static const std::string unitResponse = wrapped("unit", kUnit);

    static const std::vector<MapperCase> cases = {
        {"supplier", &roundTrip<AccSupplier>, kSupplier},
        {"supplier response",
         [](const AccJsonObject &a) { return responseBack<AccSupplierResponse>(a, "supplier"); },
         supplierResponse.c_str()},
        {"staff member", &roundTrip<AccStaffMember>, kStaffMember},
        {"staff list",
         [](const AccJsonObject &a) {
             const StaffListEntity list = toEntity(AccStaffListResult::fromJson(a));
             AccJsonObject back = list.raw().toJson();
             back["staff"] = dtoRows(list.staff());
             return back;
         },
         staffList.c_str()},
        {"expense type", &roundTrip<AccExpenseType>, kExpenseType},
        {"expense type response",
         [](const AccJsonObject &a) {
             return responseBack<AccExpenseTypeResponse>(a, "expense_type");
         },
         expenseTypeResponse.c_str()},
        {"expense category", &roundTrip<AccExpenseCategory>, kExpenseCategory},
        {"expense category response",
         [](const AccJsonObject &a) {
             return responseBack<AccExpenseCategoryResponse>(a, "expense_category");
         },
         expenseCategoryResponse.c_str()},
        {"expense", &roundTrip<AccExpense>, kExpense},
        {"expense response",
         [](const AccJsonObject &a) {
             return toDto(toEntity(AccExpenseResponse::fromJson(AccJson(a)))).toJson();
         },
         R"({"id": 9, "status": "draft", "amount": 25000, "expense": {"id": 9}, "message": "saved"})"},
        {"purchase", &roundTrip<AccPurchase>, kPurchase},
        {"purchase response",
         [](const AccJsonObject &a) { return responseBack<AccPurchaseResponse>(a, "purchase"); },
         purchaseResponse.c_str()},
        {"cash account", &roundTrip<AccCashAccount>, kCashAccount},
        {"cash account response",
         [](const AccJsonObject &a) { return responseBack<AccCashAccountResponse>(a, "account"); },
         cashAccountResponse.c_str()},
        {"cash setup",
         [](const AccJsonObject &a) {
             const CashSetupEntity setup = toEntity(AccCashSetupResult::fromJson(a));
             AccJson::array_t currencies;
             for (const JsonSnapshot &currency : setup.availableCurrencies())
                 currencies.push_back(AccJson(currency.toJson()));
             return AccJsonObject{{"accounts", dtoRows(setup.accounts())},
                                  {"available_currencies", currencies}};
         },
         cashSetup.c_str()},
        {"currency", &roundTrip<AccCurrency>, kCurrency},
        {"exchange rates",
         [](const AccJsonObject &a) {
             const ExchangeRatesEntity rates = toEntity(AccExchangeRatesResult::fromJson(a));
             AccJsonObject back = rates.raw().toJson();
             back["currencies"] = dtoRows(rates.currencies());
             return back;
         },
         exchangeRates.c_str()},
        {"exchange rates update",
         [](const AccJsonObject &a) {
             const ExchangeRatesEntity rates
                 = toEntity(AccExchangeRatesUpdateResult::fromJson(AccJson(a)));
             AccJsonObject back = rates.raw().toJson();
             back["currencies"] = dtoRows(rates.currencies());
             return back;
         },
         ratesUpdate.c_str()},
        {"stock count", &roundTrip<AccStockCount>, kStockCount},
        {"stock count response",
         [](const AccJsonObject &a) { return responseBack<AccStockCountResponse>(a, "count"); },
         stockCountResponse.c_str()},
        {"stock counts setup",
         [](const AccJsonObject &a) {
             const StockCountsSetupEntity setup = toEntity(AccStockCountsSetupResult::fromJson(a));
             return AccJsonObject{{"counts", dtoRows(setup.counts())},
                                  {"opening_count_available", setup.openingCountAvailable()}};
         },
         countsSetup.c_str()},
        {"transfer", &roundTrip<AccTransfer>, kTransfer},
        {"transfer response",
         [](const AccJsonObject &a) { return responseBack<AccTransferResponse>(a, "transfer"); },
         transferResponse.c_str()},
        {"inventory stock", &roundTrip<AccInventoryStock>, kStock},
        {"item", &roundTrip<AccItem>, kItem},
        {"item response",
         [](const AccJsonObject &a) { return responseBack<AccItemResponse>(a, "item"); },
         itemResponse.c_str()},
        {"warehouse", &roundTrip<AccWarehouse>, kWarehouse},
        {"warehouse response",
         [](const AccJsonObject &a) { return responseBack<AccWarehouseResponse>(a, "warehouse"); },
         warehouseResponse.c_str()},
        {"unit", &roundTrip<AccUnit>, kUnit},
        {"unit response",
         [](const AccJsonObject &a) { return responseBack<AccUnitResponse>(a, "unit"); },
         unitResponse.c_str()},
        {"boot summary",
         [](const AccJsonObject &a) { return toEntity(BootstrapResult(a)).raw().toJson(); },
         R"({"restaurant": {"name": "Zagros"}, "actor": {"name": "Ali", "permissions": ["acc.manage"]}, "permissions": ["acc.manage"], "summary": {"items": 3}, "cash": {"name": "Main"}, "modules": [{"key": "purchases"}]})"},
        {"daily report",
         [](const AccJsonObject &a) {
             return toEntity(AccReportDailyResult::fromJson(AccJson(a))).raw().toJson();
         },
         R"({"summary": {"sales": 1000}, "rows": [{"day": "2025-01-01"}], "totals": {"net": 5}})"},
        {"item statistics",
         [](const AccJsonObject &a) {
             return toSnapshot(AccPurchaseItemStats::fromJson(AccJson(a))).toJson();
         },
         R"({"last_purchase_qty": 5, "avg_cost": 1200.5, "available_qty": 3})"},
    };
    return cases;
}

const MapperCase &mapperNamed(const QString &name)
{
    const auto &cases = mapperCases();
    const auto found = std::find_if(cases.begin(), cases.end(), [&](const MapperCase &c) {
        return name == QLatin1String(c.name);
    });
    if (found == cases.end())
        qFatal("no mapper named %s in the test table", qPrintable(name));
    return *found;
}

} // namespace

class TstAccDtoMappers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rowComesBackWithKnownKeysFirst_data();
    void rowComesBackWithKnownKeysFirst();
    void entityFieldsTakeTheirDefaults();
    void expenseResponseIsReadFromTheTopLevel_data();
    void expenseResponseIsReadFromTheTopLevel();
    void listsAreMappedInOrder();
    void signInAnswerGivesRightsAndRestaurant();
    void nameThatIsNotTextFailsTheMapping();
    void everyMapperKeepsEveryKey_data();
    void everyMapperKeepsEveryKey();
};

void TstAccDtoMappers::rowComesBackWithKnownKeysFirst_data()
{
    QTest::addColumn<QString>("mapper");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");

    QTest::newRow("supplier: coerced known keys, then the others in their order")
        << "supplier"
        << R"({"code": "S1", "id": "12", "is_active": "yes", "name": "Ali", "balance": "1500.5", "address": "Erbil"})"
        << R"({"id": 12, "name": "Ali", "balance": 1500.5, "is_active": true, "code": "S1", "address": "Erbil"})";
    QTest::newRow("supplier without a name") << "supplier" << R"({"id": 3})"
                                             << R"({"id": 3, "name": "", "is_active": true})";
    QTest::newRow("staff member") << "staff member"
                                  << R"({"job_title": "Chef", "status": "active", "id": 1})"
                                  << R"({"id": 1, "name": "", "status": "active", "job_title": "Chef"})";
    QTest::newRow("expense type keeps its plain name beside Arabic")
        << "expense type"
        << R"({"id": 4, "code": "RENT", "name": "Rent", "name_ar": "إيجار", "category_id": "2", "is_active": 0})"
        << R"({"id": 4, "category_id": 2, "name_ar": "إيجار", "is_active": false, "code": "RENT", "name": "Rent"})";
    QTest::newRow("expense category keeps its plain name beside name_en")
        << "expense category" << R"({"id": 1, "name": "X", "name_en": "Y"})"
        << R"({"id": 1, "name": "X", "is_active": true, "name_en": "Y"})";
    QTest::newRow("expense: unreadable id is left out")
        << "expense"
        << R"({"amount": "2500", "id": "x", "notes": "n", "status": "draft", "expense_type_id": 3})"
        << R"({"status": "draft", "amount": 2500.0, "expense_type_id": 3, "notes": "n"})";
    QTest::newRow("purchase")
        << "purchase"
        << R"({"total": "10.5", "id": 5, "invoice_no": "P-1", "supplier_id": "7", "status": "posted", "date": "2025-02-01"})"
        << R"({"id": 5, "status": "posted", "date": "2025-02-01", "supplier_id": 7, "total": 10.5, "invoice_no": "P-1"})";
    QTest::newRow("cash account")
        << "cash account"
        << R"({"is_default": "1", "name": "Main", "id": 1, "currency_code": "USD", "balance": 100, "opening_balance": 50})"
        << R"({"id": 1, "name": "Main", "balance": 100.0, "currency_code": "USD", "is_active": true, "is_default": true, "opening_balance": 50})";
    QTest::newRow("currency with only exchange_rate gets both keys")
        << "currency" << R"({"code": "USD", "exchange_rate": 1460})"
        << R"({"code": "USD", "rate": 1460.0, "exchange_rate": 1460.0, "is_default": false})";
    QTest::newRow("currency with a null rate takes exchange_rate")
        << "currency" << R"({"symbol": "€", "rate": null, "exchange_rate": "1600", "code": "EUR"})"
        << R"({"code": "EUR", "rate": 1600.0, "exchange_rate": 1600.0, "is_default": false, "symbol": "€"})";
    QTest::newRow("stock count") << "stock count"
                                 << R"({"count_date": "2025-01-31", "type": "opening", "id": 2})"
                                 << R"({"id": 2, "type": "opening", "count_date": "2025-01-31"})";
    QTest::newRow("transfer") << "transfer"
                              << R"({"lines": [{"item_id": 1}], "status": "draft", "id": "3"})"
                              << R"({"id": 3, "status": "draft", "lines": [{"item_id": 1}]})";
    QTest::newRow("stock row without warehouse_id keeps it absent")
        << "inventory stock" << R"({"item": {"id": 1}, "qty": "2.5", "item_id": 1})"
        << R"({"item_id": 1, "qty": 2.5, "item": {"id": 1}})";
    QTest::newRow("item inactive by the word no")
        << "item" << R"({"id": 1, "sku": "A1", "name": "Rice", "is_active": "no"})"
        << R"({"id": 1, "sku": "A1", "name": "Rice", "is_active": false})";
    QTest::newRow("item without is_active is active") << "item" << R"({"id": 1})"
                                                      << R"({"id": 1, "is_active": true})";
    QTest::newRow("item names come back trimmed, the plain name as sent")
        << "item" << R"({"name": " Rice ", "name_ar": " رز "})"
        << R"({"name_ar": "رز", "is_active": true, "name": " Rice "})";
    QTest::newRow("unit keeps its plain name beside Arabic")
        << "unit" << R"({"name": "Kg", "name_ar": "كغم"})"
        << R"({"code": "", "name_ar": "كغم", "is_active": true, "name": "Kg"})";
    QTest::newRow("unit keeps its plain name beside name_en")
        << "unit" << R"({"name": "X", "name_en": "Y", "code": "U"})"
        << R"({"code": "U", "name": "X", "is_active": true, "name_en": "Y"})";
    QTest::newRow("warehouse without a code")
        << "warehouse" << R"({"department": "Kitchen", "name": "Main", "is_default": "true"})"
        << R"({"code": "", "name": "Main", "is_active": true, "is_default": true, "department": "Kitchen"})";
}

void TstAccDtoMappers::rowComesBackWithKnownKeysFirst()
{
    QFETCH(QString, mapper);
    QFETCH(QString, input);
    QFETCH(QString, expected);

    const AccJsonObject back = mapperNamed(mapper).back(object(input.toUtf8().constData()));
    QCOMPARE(dumped(back), dumped(object(expected.toUtf8().constData())));
}

void TstAccDtoMappers::entityFieldsTakeTheirDefaults()
{
    const SupplierEntity supplier = toEntity(AccSupplier(object(R"({"phone": "0770"})")));
    QCOMPARE(supplier.name(), QString());
    QVERIFY(!supplier.id());
    QVERIFY(supplier.isActive());

    const CurrencyEntity currency = toEntity(AccCurrency(object(R"({"exchange_rate": 1460})")));
    QCOMPARE(currency.rate(), std::optional<double>(1460.0));
    QVERIFY(!currency.code());

    const ItemEntity item = toEntity(AccItem(object(R"({"is_active": " No ", "sku": "A1"})")));
    QVERIFY(!item.isActive());
    QCOMPARE(item.sku(), std::optional<QString>("A1"));

    const InventoryStockEntity stock
        = toEntity(AccInventoryStock(object(R"({"item_id": 1, "qty": 3})")));
    QVERIFY(!stock.warehouseId());
    QCOMPARE(stock.qty(), std::optional<double>(3.0));

    // The plain name is no English name beside another language, but it is
    // kept for the way back.
    const UnitEntity unit = toEntity(AccUnit(object(R"({"name": "Kg", "name_ar": "كغم"})")));
    QVERIFY(!unit.names().name());
    QCOMPARE(unit.names().nameAr(), std::optional<QString>("كغم"));
    QCOMPARE(dumped(unit.extra()), dumped(object(R"({"name": "Kg"})")));
}

void TstAccDtoMappers::expenseResponseIsReadFromTheTopLevel_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<qint64>("id"); // -1: none
    QTest::addColumn<QString>("extra");

    QTest::newRow("expense at the top level")
        << R"({"id": 21, "status": "draft", "amount": "7000", "message": "saved"})" << qint64(21)
        << R"({"message": "saved"})";
    QTest::newRow("expense nested under expense")
        << R"({"expense": {"id": 21, "status": "draft"}, "message": "saved"})" << qint64(-1)
        << R"({"expense": {"id": 21, "status": "draft"}, "message": "saved"})";
}

void TstAccDtoMappers::expenseResponseIsReadFromTheTopLevel()
{
    QFETCH(QString, answer);
    QFETCH(qint64, id);
    QFETCH(QString, extra);

    const ExpenseEntity expense
        = toEntity(AccExpenseResponse::fromJson(AccJson(object(answer.toUtf8().constData()))));
    QCOMPARE(expense.id().value_or(-1), id);
    QCOMPARE(dumped(expense.extra()), dumped(object(extra.toUtf8().constData())));
}

void TstAccDtoMappers::listsAreMappedInOrder()
{
    const ExchangeRatesEntity update = toEntity(AccExchangeRatesUpdateResult::fromJson(
        AccJson(object(R"({"currencies": [{"code": "USD", "rate": 1460}, 7, "x", {"code": "EUR", "exchange_rate": 1600}], "message": "ok"})"))));
    QCOMPARE(update.currencies().size(), 2);
    QCOMPARE(update.currencies().at(0).code(), std::optional<QString>("USD"));
    QCOMPARE(update.currencies().at(1).rate(), std::optional<double>(1600.0));
    QCOMPARE(asString(update.raw().json(), "message"), std::optional<QString>("ok"));

    const StockCountsSetupEntity setup = toEntity(AccStockCountsSetupResult::fromJson(
        object(R"({"counts": [{"id": 2}, {"id": 1}], "opening_count_available": "yes"})")));
    QCOMPARE(setup.counts().size(), 2);
    QCOMPARE(setup.counts().at(0).id(), std::optional<qint64>(2));
    QCOMPARE(setup.counts().at(1).id(), std::optional<qint64>(1));
    QVERIFY(setup.openingCountAvailable());

    const CashSetupEntity cash = toEntity(AccCashSetupResult::fromJson(object(
        R"({"accounts": [{"id": 1, "name": "A"}, {"id": 2}], "available_currencies": [{"code": "USD"}, {"code": "EUR"}]})")));
    QCOMPARE(cash.accounts().size(), 2);
    QCOMPARE(cash.accounts().at(0).name(), QString("A"));
    QCOMPARE(cash.accounts().at(1).name(), QString());
    QCOMPARE(cash.availableCurrencies().size(), 2);
    QCOMPARE(cash.availableCurrencies().at(1), JsonSnapshot::fromJson(object(R"({"code": "EUR"})")));
}

void TstAccDtoMappers::signInAnswerGivesRightsAndRestaurant()
{
    const SessionEntity session = toEntity(LoginResult(object(
        R"({"token": "t", "actor": {"name": "Ali", "permissions": ["acc.purchases", "acc.cash"]}, "restaurant": {"id": 1, "name": "Zagros"}})")));
    QCOMPARE(session.actor().permissions(), QStringList({"acc.purchases", "acc.cash"}));
    QCOMPARE(session.restaurant().name(), QString("Zagros"));

    const SessionEntity bare = toEntity(LoginResult(object(R"({"token": "t"})")));
    QVERIFY(bare.actor().permissions().isEmpty());
    QCOMPARE(bare.restaurant().name(), QString());
}

void TstAccDtoMappers::nameThatIsNotTextFailsTheMapping()
{
    QVERIFY_THROWS_EXCEPTION(LocalizedNamesTypeError,
                             toEntity(AccItem(object(R"({"id": 1, "name_ar": 5})"))));
}

void TstAccDtoMappers::everyMapperKeepsEveryKey_data()
{
    QTest::addColumn<QString>("mapper");
    QTest::addColumn<QString>("answer");

    for (const MapperCase &mapperCase : mapperCases()) {
        QTest::addRow("%s, rich", mapperCase.name) << mapperCase.name << mapperCase.richAnswer;
        QTest::addRow("%s, empty", mapperCase.name) << mapperCase.name << "{}";
    }
}

void TstAccDtoMappers::everyMapperKeepsEveryKey()
{
    QFETCH(QString, mapper);
    QFETCH(QString, answer);

    const AccJsonObject input = object(answer.toUtf8().constData());
    const AccJsonObject back = mapperNamed(mapper).back(input);
    QCOMPARE(missingKey(AccJson(input), AccJson(back)), QString());
}

QTEST_GUILESS_MAIN(TstAccDtoMappers)
#include "tst_acc_dto_mappers.moc"
