/*
 * Checks the arithmetic and the JSON of one stock count line, and the print filter that sorts
 * lines by their variance. Variance is counted minus system quantity, and differences up to 0.0001
 * count as none, both for the line's surplus and shortage flags and for the filter. Most checks
 * are table driven: a _data slot fills the rows and its partner builds a line from each one.
 * Expected JSON is compared as text, so key order and number format are part of what is checked.
 */
#include "core/acc_json_coercion.h"
#include "models/acc_stock_count_line_draft.h"
#include "models/acc_stock_count_print_filter.h"

#include <QTest>

// Test columns carry their values by metatype, so these declarations stand before the first
// addColumn that names the types.
Q_DECLARE_METATYPE(AccStockCountLineDraft)
Q_DECLARE_METATYPE(AccStockCountPrintFilter)
Q_DECLARE_METATYPE(std::optional<double>)

// The stock count's line record: reading a stored line, merging a second
// count, surplus and shortage, the save and shortage objects, and the print
// filter that reads the same variance.
class TstAccStockCountLineDraft : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fromApiLine_data();
    void fromApiLine();
    void mergedWith();
    void variance_data();
    void variance();
    void saveObject();
    void shortageObject_data();
    void shortageObject();
    void printFilter_data();
    void printFilter();
};

namespace {

using Figures = std::array<std::optional<double>, 5>;

// Gathers the five optional figures so that one comparison covers them all. The order must match
// the "figures" column of fromApiLine_data.
Figures figuresOf(const AccStockCountLineDraft &line)
{
    return {line.firstPurchasePrice(), line.lastPurchasePrice(), line.lastPurchaseQty(),
            line.avgPurchasePriceMonth(), line.unitValuation()};
}

QByteArray dump(const AccJsonObject &object)
{
    return QByteArray::fromStdString(AccJson(object).dump());
}

// A line with fixed identity and no purchase figures; only quantities and valuation vary. The
// expected JSON in saveObject and shortageObject spells out this id, SKU and name, so they change
// together.
AccStockCountLineDraft counted(double systemQty, double countedQty, std::optional<double> unitValuation = {})
{
    return AccStockCountLineDraft(5, QStringLiteral("RICE-01"), QStringLiteral("Basmati rice"), systemQty,
                                  countedQty, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                  unitValuation);
}

} // namespace

void TstAccStockCountLineDraft::fromApiLine_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<double>("systemQty");
    QTest::addColumn<double>("countedQty");
    QTest::addColumn<QList<std::optional<double>>>("figures"); // first, last, last qty, month avg, valuation
    QTest::addColumn<double>("varianceValue");
    QTest::addColumn<double>("countedValue");

    const std::optional<double> none;
    // The count is 4 over, yet both values are 0: without a unit valuation there is nothing to
    // multiply by.
    QTest::newRow("no pricing: five nones, values 0")
        << QByteArray(R"({"system_qty": 10, "counted_qty": 14})") << 10.0 << 14.0
        << QList<std::optional<double>>{none, none, none, none, none} << 0.0 << 0.0;
    QTest::newRow("counted as text")
        << QByteArray(R"({"system_qty": "3", "counted_qty": "12.5"})") << 3.0 << 12.5
        << QList<std::optional<double>>{none, none, none, none, none} << 0.0 << 0.0;
    // An unreadable count becomes 0 and leaves the system quantity of 2 as it was read.
    QTest::newRow("counted not a number")
        << QByteArray(R"({"system_qty": 2, "counted_qty": "abc"})") << 2.0 << 0.0
        << QList<std::optional<double>>{none, none, none, none, none} << 0.0 << 0.0;
    QTest::newRow("quantities absent") << QByteArray(R"({"pricing": null})") << 0.0 << 0.0
                                       << QList<std::optional<double>>{none, none, none, none, none} << 0.0 << 0.0;
    // A list in place of the pricing object is ignored as a whole; the quantities beside it are
    // still read.
    QTest::newRow("pricing not an object")
        << QByteArray(R"({"system_qty": 1, "counted_qty": 2, "pricing": [1500, 1600]})") << 1.0 << 2.0
        << QList<std::optional<double>>{none, none, none, none, none} << 0.0 << 0.0;
    // The variance value is (8.5 - 10) * 1950.5 = -2925.75, negative for a shortage, and the
    // counted value is 8.5 * 1950.5 = 16579.25.
    QTest::newRow("pricing read, texts too")
        << QByteArray(R"({"system_qty": 10, "counted_qty": 8.5, "pricing": {"first_purchase_price": "1800",
                        "last_purchase_price": 2000, "last_purchase_qty": 40, "avg_purchase_price_month": 1950.5,
                        "unit_valuation": 1950.5}})")
        << 10.0 << 8.5 << QList<std::optional<double>>{1800.0, 2000.0, 40.0, 1950.5, 1950.5} << -2925.75
        << 16579.25;
    // A thousands separator, a dash, a boolean and a word all give none; true must not turn into
    // 1. The month average is simply absent. With no valuation the variance of 2 is worth 0.
    QTest::newRow("unreadable figures are none")
        << QByteArray(R"({"system_qty": 1, "counted_qty": 3, "pricing": {"first_purchase_price": "1,800",
                        "last_purchase_price": "—", "last_purchase_qty": true, "unit_valuation": "abc"}})")
        << 1.0 << 3.0 << QList<std::optional<double>>{none, none, none, none, none} << 0.0 << 0.0;
}

void TstAccStockCountLineDraft::fromApiLine()
{
    QFETCH(QByteArray, stored);
    QFETCH(double, systemQty);
    QFETCH(double, countedQty);
    QFETCH(QList<std::optional<double>>, figures);
    QFETCH(double, varianceValue);
    QFETCH(double, countedValue);
    const AccJson parsed = AccJson::parse(stored.toStdString());
    // Name comes before SKU here, while the constructor takes SKU before name. Both are QStrings,
    // so a swap would compile; the different texts make it show.
    const AccStockCountLineDraft line = AccStockCountLineDraft::fromApiLine(
        parsed.get_ref<const AccJsonObject &>(), 7, QStringLiteral("رز بسمتي"), QStringLiteral("RICE-01"));
    QCOMPARE(line.itemId(), qint64(7));
    QCOMPARE(line.name(), QStringLiteral("رز بسمتي"));
    QCOMPARE(line.sku(), QStringLiteral("RICE-01"));
    QCOMPARE(line.systemQty(), systemQty);
    QCOMPARE(line.countedQty(), countedQty);
    const Figures read = figuresOf(line);
    QCOMPARE(QList<std::optional<double>>(read.begin(), read.end()), figures);
    QCOMPARE(line.varianceValue(), varianceValue);
    QCOMPARE(line.countedValue(), countedValue);
}

// Merging adds the counts and takes the newer figure where there is one; identity and system
// quantity stay those of the line merged into.
void TstAccStockCountLineDraft::mergedWith()
{
    const AccStockCountLineDraft existing(5, QStringLiteral("RICE-01"), QStringLiteral("Basmati rice"), 12, 4, 700,
                                          900, 30, std::nullopt, 800);
    // Differs from the existing line in SKU, name and system quantity to show that none of these
    // is taken over. The count becomes 4 + 2.5 = 6.5. Prices 700 and 900 stay because the entry
    // has none, 30 gives way to 40, the empty month average is filled with 950, and 800 gives way
    // to 1000.
    const AccStockCountLineDraft entry(5, QStringLiteral("OTHER"), QStringLiteral("Other name"), 99, 2.5,
                                       std::nullopt, std::nullopt, 40, 950, 1000);
    const AccStockCountLineDraft merged = existing.mergedWith(entry);
    QCOMPARE(merged,
             AccStockCountLineDraft(5, QStringLiteral("RICE-01"), QStringLiteral("Basmati rice"), 12, 6.5, 700, 900,
                                    40, 950, 1000));
    // Nothing new keeps everything.
    const AccStockCountLineDraft bare = counted(12, 1);
    // The count still grows, 4 + 1 = 5; only the figures are untouched by an entry that has none.
    QCOMPARE(existing.mergedWith(bare), AccStockCountLineDraft(5, QStringLiteral("RICE-01"),
                                                               QStringLiteral("Basmati rice"), 12, 5, 700, 900, 30,
                                                               std::nullopt, 800));
}

void TstAccStockCountLineDraft::variance_data()
{
    QTest::addColumn<double>("systemQty");
    QTest::addColumn<double>("countedQty");
    QTest::addColumn<bool>("surplus");
    QTest::addColumn<bool>("shortage");

    QTest::newRow("equal") << 10.0 << 10.0 << false << false;
    QTest::newRow("within the tolerance below") << 10.00005 << 10.0 << false << false;
    QTest::newRow("within the tolerance above") << 10.0 << 10.00005 << false << false;
    // The limit itself is neither surplus nor shortage. Starting from 0 makes the difference
    // exactly the double 0.0001; 10.0001 - 10 would carry a rounding error and could land on
    // either side.
    QTest::newRow("at the tolerance") << 0.0 << 0.0001 << false << false;
    QTest::newRow("shortage of 0.5") << 10.5 << 10.0 << false << true;
    QTest::newRow("surplus of 0.5") << 10.0 << 10.5 << true << false;
    QTest::newRow("just beyond, short") << 1.0 << 0.9998 << false << true;
}

void TstAccStockCountLineDraft::variance()
{
    QFETCH(double, systemQty);
    QFETCH(double, countedQty);
    QFETCH(bool, surplus);
    QFETCH(bool, shortage);
    const AccStockCountLineDraft line = counted(systemQty, countedQty, 2000);
    QCOMPARE(line.isSurplus(), surplus);
    QCOMPARE(line.isShortage(), shortage);
    // The tolerance affects the flags only, not the money: 10.00005 against 10 is no shortage, yet
    // its value is 2000 * -0.00005, about -0.1.
    QCOMPARE(line.varianceValue(), 2000 * (countedQty - systemQty));
    QCOMPARE(line.systemValue(), 2000 * systemQty);
    // The shortage quantity is positive, system minus counted. Optionals compare exactly, so the
    // expected value repeats the subtraction: 1.0 - 0.9998 need not equal the literal 0.0002.
    if (shortage)
        QCOMPARE(asDouble(AccJson(line.toShortageJson()), "qty"), std::optional<double>(systemQty - countedQty));
}

void TstAccStockCountLineDraft::saveObject()
{
    const AccStockCountLineDraft line(5, QStringLiteral("RICE-01"), QStringLiteral("Basmati rice"), 3, 2.375, 1800,
                                      2000, 40, 1950, 1950);
    // Saving sends the item and its count alone; names, system quantity and prices stay out even
    // when the line has them.
    QCOMPARE(dump(line.toSaveJson()), QByteArray(R"({"item_id":5,"counted_qty":2.375})"));
    // A whole count still goes out as a number.
    QCOMPARE(dump(counted(1, 4).toSaveJson()), QByteArray(R"({"item_id":5,"counted_qty":4.0})"));
}

void TstAccStockCountLineDraft::shortageObject_data()
{
    QTest::addColumn<std::optional<double>>("unitValuation");
    QTest::addColumn<QByteArray>("object");

    // Left without its closing brace so that each row can add the valuation or just close the
    // object. The quantity 0.5 is 10.5 - 10.
    const QByteArray head = R"({"item_id":5,"sku":"RICE-01","name":"Basmati rice","qty":0.5,"system_qty":10.5,)"
                            R"("counted_qty":10.0)";
    QTest::newRow("valued") << std::optional<double>(1250.5) << head + R"(,"unit_valuation":1250.5})";
    QTest::newRow("no valuation") << std::optional<double>() << head + "}";
    // A valuation of 0 or below is left out of the object just like a missing one, so the key
    // appears only with a positive figure.
    QTest::newRow("valuation 0") << std::optional<double>(0) << head + "}";
    QTest::newRow("negative valuation") << std::optional<double>(-3) << head + "}";
}

void TstAccStockCountLineDraft::shortageObject()
{
    QFETCH(std::optional<double>, unitValuation);
    QFETCH(QByteArray, object);
    QCOMPARE(dump(counted(10.5, 10, unitValuation).toShortageJson()), object);
}

void TstAccStockCountLineDraft::printFilter_data()
{
    QTest::addColumn<AccStockCountPrintFilter>("filter");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("labelKey");
    QTest::addColumn<QList<bool>>("keeps"); // variance −0.5, −0.00005, 0, 0.0001, 0.5

    // The only filter that keeps variances within the tolerance; the other three drop -0.00005, 0
    // and 0.0001 alike.
    QTest::newRow("all") << AccStockCountPrintFilter::all << "AccStockCountPrintFilter.all"
                         << "stockCounts.printFilterAll" << QList<bool>{true, true, true, true, true};
    QTest::newRow("positive") << AccStockCountPrintFilter::positive << "AccStockCountPrintFilter.positive"
                              << "stockCounts.printFilterPositive" << QList<bool>{false, false, false, false, true};
    QTest::newRow("negative") << AccStockCountPrintFilter::negative << "AccStockCountPrintFilter.negative"
                              << "stockCounts.printFilterNegative" << QList<bool>{true, false, false, false, false};
    // Keeps exactly what positive and negative keep together, so a variance of 0.0001 counts as
    // zero here too.
    QTest::newRow("nonZero") << AccStockCountPrintFilter::nonZero << "AccStockCountPrintFilter.nonZero"
                             << "stockCounts.printFilterNonZero" << QList<bool>{true, false, false, false, true};
}

void TstAccStockCountLineDraft::printFilter()
{
    QFETCH(AccStockCountPrintFilter, filter);
    QFETCH(QString, text);
    QFETCH(QString, labelKey);
    QFETCH(QList<bool>, keeps);
    QCOMPARE(accStockCountPrintFilterText(filter), text);
    QCOMPARE(accStockCountPrintFilterLabelKey(filter), labelKey);
    // Same order as the "keeps" column. The loop runs over that column, so a value added there
    // needs its variance here.
    const double variances[] = {-0.5, -0.00005, 0, 0.0001, 0.5};
    for (int i = 0; i < keeps.size(); ++i)
        QCOMPARE(accStockCountPrintFilterKeeps(filter, variances[i]), keeps.at(i));
    // Each enumerator's number must be its index in the list of filters; reordering only one of
    // the two breaks this.
    QCOMPARE(kAccStockCountPrintFilters.at(std::size_t(filter)), filter);
}

QTEST_GUILESS_MAIN(TstAccStockCountLineDraft)
#include "tst_acc_stock_count_line_draft.moc"
