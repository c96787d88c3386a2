/*
 * Checks how report rows in JSON turn into the text of figures, chips and table cells. Each
 * data-driven test pairs a slot ending in _data, which lists inputs and expected texts, with the
 * slot of the same name, which runs once per listed row. The last test goes further and joins
 * sections and chips into a real view. The expected texts are English, so initTestCase() has to
 * set the locale before any of them runs.
 */
#include "l10n/acc_locale_controller.h"
#include "screens/modules/reports/acc_report_format.h"
#include "screens/modules/reports/acc_report_view_parts.h"
#include "theme/acc_theme.h"
#include "widgets/acc_program_look.h"
#include "widgets/acc_stat_chip.h"

#include <QLabel>
#include <QScrollArea>
#include <QtTest>

#include <memory>

namespace {

AccJson parse(const char *json)
{
    return AccJson::parse(json);
}

// The parsed value needs a name of its own, since get_ref hands out a reference into it. The
// return by value copies the object before that local goes away. The text has to hold a JSON
// object, not a list or a plain value.
AccJsonObject object(const char *json)
{
    AccJson value = parse(json);
    return value.get_ref<AccJsonObject &>();
}

using Chips = QList<AccReportChipText>;

} // namespace

// QTest::addColumn and QFETCH carry values through the meta-type system, which needs these
// declarations. They must stand at global scope, outside the namespace above.
Q_DECLARE_METATYPE(AccReportCellKind)
Q_DECLARE_METATYPE(Chips)

// The figures, chips and cells every report view is made of.
class TestAccReportFormat : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        accApplyProgramLook(qApp);
        AccLocaleController::instance()->setLocale(AccLocale::en);
    }

    // A figure of a row (the value under "v", the row's currency keys).
    void figures_data()
    {
        // The call column picks the helper in figures(): fmt, money or cash, while any other text
        // ends in the breakdown branch.
        QTest::addColumn<QString>("call");
        QTest::addColumn<QByteArray>("row");
        QTest::addColumn<QString>("shown");
        QTest::newRow("fmt 12.5") << "fmt" << QByteArray(R"({"v":12.5})") << "12.5";
        QTest::newRow("fmt rounds to two decimals") << "fmt" << QByteArray(R"({"v":2.567})") << "2.57";
        QTest::newRow("fmt of a text") << "fmt" << QByteArray(R"({"v":"12"})") << "12";
        // Text that reads as a number is taken as one, as in the row above; other text counts as
        // 0, the same as a missing value.
        QTest::newRow("fmt of letters") << "fmt" << QByteArray(R"({"v":"abc"})") << "0";
        QTest::newRow("fmt of nothing") << "fmt" << QByteArray(R"({})") << "0";
        QTest::newRow("fmt of a negative") << "fmt" << QByteArray(R"({"v":-2500})") << "-2,500";
        // Rounding to two decimals gives 1234567.00, and decimals that are zero are not shown, so
        // a whole number is left.
        QTest::newRow("fmt of a big whole") << "fmt" << QByteArray(R"({"v":1234567.004})") << "1,234,567";
        QTest::newRow("money with a padded symbol") << "money" << QByteArray(R"({"v":10,"currency_symbol":" $ "})") << "10 $";
        // An empty symbol counts as none, so the code takes its place. With neither, as in the
        // next row, the amount stands alone without a trailing blank.
        QTest::newRow("money with the code") << "money" << QByteArray(R"({"v":10,"currency_symbol":"","currency_code":"USD"})") << "10 USD";
        QTest::newRow("money without a currency") << "money" << QByteArray(R"({"v":10})") << "10";
        // A row without a currency is rounded as dinars, to the nearest 250: 1130 / 250 is 4.52,
        // which gives 5 steps or 1,250. In the next row 1120 / 250 is 4.48, which gives 4 steps or
        // 1,000.
        QTest::newRow("cash dinars up") << "cash" << QByteArray(R"({"v":1130})") << "1,250";
        QTest::newRow("cash dinars down") << "cash" << QByteArray(R"({"v":1120})") << "1,000";
        QTest::newRow("cash dust") << "cash" << QByteArray(R"({"v":0.00005,"currency_code":"IQD"})") << "0";
        // The currency code is matched whatever its case. Dollars keep two decimals and skip the
        // steps of 250, so 12.345 becomes 12.35.
        QTest::newRow("cash dollars") << "cash" << QByteArray(R"({"v":12.345,"currency_code":"usd"})") << "12.35";
        // A negative balance rounds by its size, away from zero here: -1130 is -4.52 steps, which
        // gives -5 steps or -1,250. The amount may also come as text.
        QTest::newRow("cash negative dinars") << "cash" << QByteArray(R"({"v":"-1130"})") << "-1,250";
        // Zero totals are left out of the list. Nothing remains here, so the plain figure under
        // "f" is shown in its place.
        QTest::newRow("breakdown of a zero total") << "breakdown"
            << QByteArray(R"({"v":[{"total":0,"currency_symbol":"$"}],"f":7})") << "7";
        // Once an amount remains, the 7 under "f" is ignored. Negative totals stay, and each
        // amount is wrapped in the direction marks U+2066 and U+2069 with a middle dot between
        // them.
        QTest::newRow("breakdown of two currencies") << "breakdown"
            << QByteArray(R"({"v":[{"total":5,"currency_symbol":"$"},{"total":-2,"currency_symbol":"€"}],"f":7})")
            << QStringLiteral("\u20665 $\u2069 \u00B7 \u2066-2 €\u2069");
        // Each amount keeps its own sign beside it in a right-to-left line.
        QTest::newRow("breakdown of dinars and dollars") << "breakdown"
            << QByteArray(R"({"v":[{"total":25000,"currency_symbol":"د.ع"},{"total":40,"currency_symbol":"$"}]})")
            << QStringLiteral("\u206625,000 د.ع\u2069 \u00B7 \u206640 $\u2069");
        // A value that is no list at all also leads to the plain figure, which goes through the
        // usual formatting even when it comes as text.
        QTest::newRow("breakdown of no list") << "breakdown" << QByteArray(R"({"v":"x","f":"1500.5"})") << "1,500.5";
    }
    void figures()
    {
        QFETCH(QString, call);
        QFETCH(QByteArray, row);
        QFETCH(QString, shown);
        // The row is held in a local because v is bound as a reference and has to stay valid
        // through the calls below.
        const AccJsonObject values = object(row.constData());
        const AccJson &v = accReportValue(values, "v");
        QString text;
        if (call == QLatin1String("fmt"))
            text = accReportFmt(v);
        else if (call == QLatin1String("money"))
            text = accReportFmtWithCurrency(v, values);
        else if (call == QLatin1String("cash"))
            text = accReportFmtCashBalance(values, v);
        else
            text = accReportFmtCurrencyBreakdown(v, accReportValue(values, "f"));
        QCOMPARE(text, shown);
    }

    // The rules for chips from a list of totals: a zero total brings no chip, a negative one does
    // so only with allowNegative, and the currency joins the label only when more than one chip is
    // left.
    void totalChips_data()
    {
        QTest::addColumn<QByteArray>("list");
        QTest::addColumn<bool>("allowNegative");
        QTest::addColumn<Chips>("chips");
        QTest::newRow("empty") << QByteArray("[]") << false << Chips{};
        QTest::newRow("absent") << QByteArray("null") << false << Chips{};
        // Two currencies are sent, but the zero dollars drop out first. One chip is left, so its
        // label is the bare "Net" and not "Net (د.ع)".
        QTest::newRow("one total, no brackets")
            << QByteArray(R"([{"total":1500,"currency_symbol":"د.ع"},{"total":0,"currency_symbol":"$"}])") << false
            << Chips{{"Net", QStringLiteral("1,500 د.ع")}};
        // The brackets hold the symbol, or the code when no symbol is sent.
        QTest::newRow("two totals name their currency")
            << QByteArray(R"([{"total":"1500","currency_code":"IQD"},{"total":12.5,"currency_symbol":"$"}])") << false
            << Chips{{"Net (IQD)", "1,500 IQD"}, {"Net ($)", "12.5 $"}};
        QTest::newRow("a negative total only when allowed")
            << QByteArray(R"([{"total":-5,"currency_symbol":"$"}])") << false << Chips{};
        QTest::newRow("a negative total allowed")
            << QByteArray(R"([{"total":-5,"currency_symbol":"$"},{"total":0,"currency_symbol":"€"}])") << true
            << Chips{{"Net", "-5 $"}};
    }
    void totalChips()
    {
        QFETCH(QByteArray, list);
        QFETCH(bool, allowNegative);
        QFETCH(Chips, chips);
        QCOMPARE(accReportCurrencyTotals(parse(list.constData()), QStringLiteral("Net"), allowNegative), chips);
        // The same list goes through the widget builder, which has to agree with the texts chip by
        // chip. The final true asks for compact chips.
        const QList<AccStatChip *> widgets = accReportCurrencyTotalChips(parse(list.constData()), 0xFF10B981, 0,
                                                                          QStringLiteral("Net"), allowNegative, true);
        // The sizes are compared first because the loop uses one index for both lists.
        QCOMPARE(widgets.size(), chips.size());
        for (int i = 0; i < widgets.size(); ++i) {
            QCOMPARE(widgets.at(i)->label(), chips.at(i).label);
            QVERIFY(widgets.at(i)->isCompact());
        }
        // The chips were handed to no view, so the test deletes them itself.
        qDeleteAll(widgets);
    }

    // In these rows "k" is the key of the column and "o" its other key, as set in cells(). The
    // last column expects the alignment that results from the cell kind.
    void cells_data()
    {
        QTest::addColumn<AccReportCellKind>("kind");
        QTest::addColumn<QByteArray>("row");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("align"); // AccAlign of the column whose own is start
        const int start = int(AccAlign::start), centre = int(AccAlign::center), end = int(AccAlign::end);
        QTest::newRow("text") << AccReportCellKind::text << QByteArray(R"({"k":"Rice"})") << "Rice" << start;
        QTest::newRow("text falls back") << AccReportCellKind::text << QByteArray(R"({"o":"Oil"})") << "Oil" << start;
        QTest::newRow("text of nothing") << AccReportCellKind::text << QByteArray(R"({})") << QStringLiteral("\u2014") << start;
        QTest::newRow("trimmed blank") << AccReportCellKind::trimmed << QByteArray(R"({"k":"  "})") << QStringLiteral("\u2014") << start;
        // A blank value under "k" is still a value: it is trimmed to nothing and shown as a dash,
        // without a look at "o". Only a missing or null one, as in the next row, moves on to "o".
        QTest::newRow("trimmed blank keeps its dash") << AccReportCellKind::trimmed << QByteArray(R"({"k":" ","o":"Bar"})") << QStringLiteral("\u2014") << start;
        QTest::newRow("trimmed other") << AccReportCellKind::trimmed << QByteArray(R"({"k":null,"o":" Bar "})") << "Bar" << start;
        // A count is shown as it was sent, so the leading zeros survive. The number kind below
        // reads the text as a number and groups its digits.
        QTest::newRow("count as sent") << AccReportCellKind::count << QByteArray(R"({"k":"007"})") << "007" << centre;
        QTest::newRow("count default") << AccReportCellKind::count << QByteArray(R"({})") << "0" << centre;
        QTest::newRow("number") << AccReportCellKind::number << QByteArray(R"({"k":"1234.5"})") << "1,234.5" << start;
        QTest::newRow("money") << AccReportCellKind::money << QByteArray(R"({"k":9,"currency_code":"EUR"})") << "9 EUR" << end;
        QTest::newRow("cash") << AccReportCellKind::cash << QByteArray(R"({"k":1130})") << "1,250" << centre;
        // The "o" key serves as the plain figure of a breakdown, so the 8 gives way to the amount
        // in the list.
        QTest::newRow("breakdown") << AccReportCellKind::breakdown
            << QByteArray(R"({"k":[{"total":3,"currency_symbol":"$"}],"o":8})") << QStringLiteral("\u20663 $\u2069") << end;
        // The currency kind reads currency_code from the row itself, not the value under "k".
        QTest::newRow("currency") << AccReportCellKind::currency << QByteArray(R"({"currency_code":"USD"})") << "USD" << centre;
        QTest::newRow("no currency") << AccReportCellKind::currency << QByteArray(R"({})") << QStringLiteral("\u2014") << centre;
        // The cell gets the index 2 from cells(), and rows are numbered from 1, hence 3.
        QTest::newRow("row number") << AccReportCellKind::rowNumber << QByteArray(R"({})") << "3" << centre;
        // The locale passed to the cell decides between the two names. When name holds null, as in
        // the next case, item_name is used.
        QTest::newRow("item name in the language") << AccReportCellKind::itemName
            << QByteArray(R"({"name_en":"Rice","name_ar":"رز"})") << "Rice" << start;
        QTest::newRow("item name from item_name") << AccReportCellKind::itemName
            << QByteArray(R"({"name":null,"item_name":"Tea"})") << "Tea" << start;
        QTest::newRow("no item name") << AccReportCellKind::itemName << QByteArray(R"({})") << QStringLiteral("\u2014") << start;
    }
    void cells()
    {
        QFETCH(AccReportCellKind, kind);
        QFETCH(QByteArray, row);
        QFETCH(QString, shown);
        QFETCH(int, align);
        // No alignment is given, so a result other than start comes from the cell kind.
        const AccReportColumn column{.cell = kind, .key = "k", .otherKey = "o"};
        QCOMPARE(accReportCellText(column, 2, object(row.constData()), AccLocale::en), shown);
        QCOMPARE(int(accReportCellAlign(column)), align);
        // The same column is built as a real table column. It must keep a minimum width of 40,
        // stay fixed in width for the row number alone, and use the heavier weight 700 just for
        // item names.
        const QList<AccTableColumn<AccJsonObject>> table = accReportTableColumns({column});
        QCOMPARE(table.constFirst().resizable, kind != AccReportCellKind::rowNumber);
        QCOMPARE(table.constFirst().minWidth, 40.0);
        QCOMPARE(table.constFirst().cell(2, object(row.constData())).weight,
                 kind == AccReportCellKind::itemName ? 700 : 600);
    }

    // The period line names the report's period, and a view whose sections
    // are all empty shows only it and its chips.
    void periodLineAndEmptySections()
    {
        QCOMPARE(accReportPeriodText(object(R"({"period":{"from":"2025-03-01","to":"2025-03-05"}})")),
                 std::optional<QString>(QStringLiteral("From 2025-03-01 to 2025-03-05")));
        // A report without a period gives an empty optional, which differs from an empty text.
        QVERIFY(!accReportPeriodText(object(R"({"rows":[]})")));

        const AccJsonObject report = object(R"({"period":{"from":"2025-03-01","to":"2025-03-05"},"rows":[]})");
        QList<QWidget *> sections;
        // A detail section without rows comes to nothing, so appending it must leave the list
        // untouched, without even a title or a gap.
        accReportAppendSection(sections, accReportDetailSection({}, accReportTable({}, {}, false), QStringLiteral("Rows")));
        QVERIFY(sections.isEmpty());
        const QList<AccStatChip *> chips = accReportCurrencyTotalChips(parse(R"([{"total":5,"currency_code":"USD"}])"),
                                                                        0xFF10B981, 0, QStringLiteral("Net"));
        // The view is owned here. The chip has to be found among its descendants below, so unlike
        // in totalChips() it is not deleted by hand.
        std::unique_ptr<QWidget> view(accReportSectionedView(report, chips, sections));
        const QList<QLabel *> labels = view->findChildren<QLabel *>(QStringLiteral("accReportPeriod"));
        QCOMPARE(labels.size(), 1);
        // The label wraps each date in direction marks, while accReportPeriodText() above returns
        // the same sentence without them.
        QCOMPARE(labels.constFirst()->text(), QStringLiteral("From \u20662025-03-01\u2069 to \u20662025-03-05\u2069"));
        QCOMPARE(view->findChildren<AccStatChip *>().size(), 1);
        QVERIFY(view->findChildren<QWidget *>(QStringLiteral("accReportTable")).isEmpty());

        // Two sections with rows come 16 apart, each titled.
        const QList<AccJsonObject> rows = {object(R"({"k":"a"})")};
        QList<QWidget *> filled;
        accReportAppendSection(filled, accReportDetailSection(rows, accReportTable({{.key = "k"}}, rows, false),
                                                              QStringLiteral("First"), QStringLiteral("A hint")));
        // The size before the second append is also the index where the second section begins.
        // Both sections add four widgets: the first has a hint, the second has the 16 pixel gap in
        // front instead.
        const qsizetype first = filled.size();
        accReportAppendSection(filled, accReportDetailSection(rows, accReportTable({{.key = "k"}}, rows, false),
                                                              QStringLiteral("Second")));
        QCOMPARE(first, 4);                // title, hint, gap, card
        QCOMPARE(filled.size(), first + 4); // gap of 16, title, gap, card
        QCOMPARE(filled.at(first)->height(), 16);
        // These widgets never went into a view, so they are freed here.
        qDeleteAll(filled);
    }
};

// QTEST_MAIN supplies main() and the application object that initTestCase() reaches through qApp.
// The moc file has to be included after it because the Q_OBJECT class is declared in a .cpp.
QTEST_MAIN(TestAccReportFormat)
#include "tst_acc_report_format.moc"
