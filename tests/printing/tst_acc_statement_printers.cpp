/*
 * Builds supplier and debt statements from small JSON records and checks the job names, laid out
 * text, figures and finished PDFs that come out of them. Most tests follow one path: a record goes
 * to a printer's statementJob, layoutOf asks the job for its document and layout, and tagged or
 * tables turns that layout into plain strings to compare. The printedPages test goes further,
 * writing the PDF out and searching the words extracted from it. The clock is shared state, pinned
 * in init and released in cleanup, because the header prints the current time. Expected rows read
 * from the left edge of the page, so Balance comes first and Date last, even in English.
 */
#include "core/acc_transport_exception.h"
#include "printing/acc_debt_printer.h"
#include "printing/acc_pdf_text.h"
#include "printing/acc_pdf_tools.h"
#include "printing/acc_statement_document.h"
#include "printing/acc_supplier_printer.h"
#include "printing/preview/acc_print_preview_page.h"
#include "support/acc_test_runner.h"
#include "theme/acc_theme.h"
#include "utils/acc_clock.h"
#include "widgets/acc_program_look.h"

#include <QtTest>

#include <string>

// The supplier and debt statements, read through their laid out pages: the
// header's parts, the summary cells and each table of entries are tagged.
// The files and their rendered pages stay in $ACC_TEST_OUTPUT/pdf.
class TstAccStatementPrinters : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs the private slots by name: initTestCase once before the rest, init and cleanup
    // around each data row, and a slot ending in _data to supply the rows of the slot it is named
    // after. Renaming one half of such a pair leaves the test without its data.
    void initTestCase();
    void init();
    void cleanup();
    void broughtForward_data();
    void broughtForward();
    void broughtForwardInTheDisplayCurrency_data();
    void broughtForwardInTheDisplayCurrency();
    void tablesOf24_data();
    void tablesOf24();
    void figures_data();
    void figures();
    void header_data();
    void header();
    void jobs_data();
    void jobs();
    void debtTexts_data();
    void debtTexts();
    void unreadableStatements_data();
    void unreadableStatements();
    void footerCountsPages();
    void printedPages_data();
    void printedPages();
};

namespace {

// Parses a record that must be a JSON object at its top level, since get_ref throws on another
// type. Returning by value matters: the reference points into a temporary that dies at the end of
// the statement, so the copy has to be made here.
AccJsonObject object(const QByteArray &text)
{
    return AccJson::parse(text.toStdString()).get_ref<const AccJsonObject &>();
}

// A supplier statement of `entries` IQD purchases of 1000 each after `summary`.
AccJsonObject statement(const QByteArray &summary, int entries)
{
    // The party is fixed, so a test can rely on "Al-Noor - S-7" as the header text.
    AccJsonObject result = object(R"({"supplier": {"id": 7, "name": "Al-Noor", "code": "S-7"}})");
    result.emplace("summary", AccJson::parse(summary.toStdString()));
    // Starting from array() keeps the value a list when there are no entries; a default
    // constructed value would be null.
    AccJson rows = AccJson::array();
    // Labels count from PUR-1 so that a test can check the order and completeness of the printed
    // rows. The balance runs up from 1000 and leaves out an opening balance given in the summary:
    // entry 3 has a balance of 3000 whatever was brought forward.
    for (int i = 1; i <= entries; ++i)
        rows.push_back({{"entry_date", "2026-06-01"}, {"entry_type", "purchase"},
                        {"reference_label", "PUR-" + std::to_string(i)}, {"debit", 1000}, {"balance", 1000 * i}});
    result.emplace("transactions", std::move(rows));
    return result;
}

// The record's summary and entries are read when document() is called, so a malformed one throws
// here and not while the job is being made.
AccPdfLayout layoutOf(const AccPreviewJob &job)
{
    return job.document().layout();
}

// Lays out a supplier statement with defaults for what a test does not vary. The order of the
// arguments differs from statementJob's, where the user comes before the record and the brand
// last.
AccPdfLayout supplierLayout(const AccJsonObject &record, const QString &display = QStringLiteral("IQD"),
                            AccLocale locale = AccLocale::en, const QString &user = QStringLiteral("Sara"),
                            const QString &brand = QStringLiteral("Diwan"))
{
    return layoutOf(AccSupplierPrinter::statementJob(display, locale, user, record, brand));
}

// The texts of the items carrying `tag` on page `page`, joined by "|".
QString tagged(const AccPdfLayout &layout, const QString &tag, int page = 0)
{
    QStringList texts;
    // Other kinds of item may carry the same tag, so the kind is checked before the text is taken.
    // Without a match the result is an empty string, which the header test relies on for a missing
    // brand.
    for (const AccPdfItem &item : layout.tagged(page, tag)) {
        if (item.kind == AccPdfItem::Kind::text)
            texts << item.text;
    }
    return texts.join(QLatin1Char('|'));
}

// The tables of entries, in order over all pages: each a list of rows
// "cell|cell|…" from the left edge, the heading row as "H:…".
QList<QStringList> tables(const AccPdfLayout &layout)
{
    // The nested maps do the sorting: keys come back in ascending order, so tables, rows and cells
    // end up in reading order from the left edge however the layout lists its items. Keying by
    // table number also gathers a table's rows from different pages into one list.
    QMap<int, QMap<int, QMap<qreal, QString>>> found; // table → row → left → text
    for (int page = 0; page < layout.pageCount(); ++page) {
        const QList<AccPdfItem> texts = layout.items(page, AccPdfItem::Kind::text);
        for (const AccPdfItem &cell : layout.items(page, AccPdfItem::Kind::tableCell)) {
            int table = 0;
            // The number after "entries-", a prefix of 8 characters, is the table's number:
            // "entries-2" gives 2. A cell without such a tag stays at 0 and is skipped, which
            // keeps the summary cells out of the result.
            for (const QString &tag : cell.tags) {
                if (tag.startsWith(QStringLiteral("entries-")))
                    table = tag.mid(8).toInt();
            }
            if (table == 0)
                continue;
            QString text;
            // A cell and its text are separate items, matched by position: a text belongs to the
            // cell whose rectangle holds its centre. Several texts in one cell are joined without
            // a separator, and a cell without text still adds an empty string, so the columns do
            // not shift.
            for (const AccPdfItem &item : texts) {
                if (cell.rect.contains(item.textRect.center()))
                    text += item.text;
            }
            found[table][cell.row][cell.rect.left()] = text;
        }
    }
    QList<QStringList> result;
    for (const auto &rows : std::as_const(found)) {
        QStringList list;
        // The heading row carries a negative row number, so it sorts ahead of the body rows and is
        // marked "H:".
        for (auto row = rows.cbegin(); row != rows.cend(); ++row)
            list << (row.key() < 0 ? QStringLiteral("H:") : QString()) + row.value().values().join(QLatin1Char('|'));
        result << list;
    }
    return result;
}

} // namespace

void TstAccStatementPrinters::initTestCase()
{
    // A failure here makes Qt Test skip all the test functions, so a machine without the PDF tools
    // reports one clear cause instead of many failures.
    QVERIFY2(accPdfToolsPresent(), "poppler-utils is missing: run scripts/install-deps");
    // Applied once to the whole application, before a statement is laid out.
    accApplyProgramLook(qApp);
}

void TstAccStatementPrinters::init()
{
    // Pins the time to 2026-07-02 09:05:07. The header test expects "2026-07-02 09:05", so the
    // seconds show that they are left out of the print.
    AccClock::set([] { return QDateTime(QDate(2026, 7, 2), QTime(9, 5, 7)); });
}

void TstAccStatementPrinters::cleanup()
{
    // An empty function takes the place of the pinned one, so the fixed time does not outlive the
    // test that asked for it.
    AccClock::set({});
}

void TstAccStatementPrinters::broughtForward_data()
{
    QTest::addColumn<QByteArray>("summary");
    QTest::addColumn<QString>("row"); // empty: none

    // The limit is exclusive and applies to the size of the amount, whatever its sign: 0.0001 and
    // -0.0001 print no row, while 0.00011 does. That row then reads "0" because the figure is
    // rounded after the decision to print it.
    QTest::newRow("0.0001") << QByteArray(R"({"from": "2026-06-01", "opening_balance": 0.0001})") << QString();
    QTest::newRow("-0.0001") << QByteArray(R"({"from": "2026-06-01", "opening_balance": -0.0001})") << QString();
    QTest::newRow("0.00011") << QByteArray(R"({"from": "2026-06-01", "opening_balance": 0.00011})")
                             << QStringLiteral("0 د.ع|-|-|Brought forward|-|2026-06-01");
    QTest::newRow("-250") << QByteArray(R"({"from": "2026-06-01", "opening_balance": -250})")
                          << QStringLiteral("-250 د.ع|-|-|Brought forward|-|2026-06-01");
    // A missing or null start date suppresses the row even with 5000 to bring forward. An empty
    // string still counts as a start date: the row is printed and its date cell stays empty.
    QTest::newRow("no from") << QByteArray(R"({"opening_balance": 5000})") << QString();
    QTest::newRow("a null from") << QByteArray(R"({"from": null, "opening_balance": 5000})") << QString();
    QTest::newRow("an empty from") << QByteArray(R"({"from": "", "opening_balance": 5000})")
                                   << QStringLiteral("5,000 د.ع|-|-|Brought forward|-|");
    // The dinar form takes precedence over the plain one, both for the figure and for deciding
    // whether to print: the plain opening is 0, yet 1234.6 is brought forward and rounds to 1,235.
    QTest::newRow("the IQD form of the opening")
        << QByteArray(R"({"from": "2026-06-01", "opening_balance": 0, "opening_balance_iqd": 1234.6})")
        << QStringLiteral("1,235 د.ع|-|-|Brought forward|-|2026-06-01");
}

void TstAccStatementPrinters::broughtForward()
{
    QFETCH(QByteArray, summary);
    QFETCH(QString, row);
    const QList<QStringList> found = tables(supplierLayout(statement(summary, 1)));
    QCOMPARE(found.size(), 1);
    const QStringList expected = row.isEmpty() ? QStringList() : QStringList{row};
    // Cutting off the heading and the single entry leaves whatever stands between them. With two
    // rows mid(1, 0) is empty, and with three rows mid(1, 1) is the brought-forward row, so an
    // unexpected extra row fails the comparison as well.
    QCOMPARE(found.first().mid(1, found.first().size() - 2), expected);
    QCOMPARE(found.first().last(), QStringLiteral("1,000 د.ع|-|1,000 د.ع|PUR-1|Purchase|2026-06-01"));
}

void TstAccStatementPrinters::broughtForwardInTheDisplayCurrency_data()
{
    QTest::addColumn<QString>("display");
    QTest::addColumn<QByteArray>("opening"); // the answer's own brought-forward entry; empty: none
    QTest::addColumn<QString>("row");

    // A debt statement as the service sends it: the summary's opening balance
    // in dinars and dollars, not in euros; the answer's own opening entry in
    // every currency at the rates of its day.
    const QByteArray everyCurrency = R"({"entry_date": "2026-06-01", "entry_type": "opening", "debit": 0,
        "credit": 0, "balance": 979000, "balance_iqd": 979000, "balance_usd": 661.49, "balance_eur": 611.88,
        "currency_code": "IQD", "exchange_rate": 1, "usd_rate": 1480, "eur_rate": 1600})";
    // This entry has no balance in euros but does have the day's rate, so the figure has to be
    // worked out: 979000 / 1600 = 611.875, printed as 612. The entry above states 611.88 outright
    // and rounds to the same 612.
    const QByteArray dinarsAndRates = R"({"entry_date": "2026-06-01", "entry_type": "opening", "debit": 0,
        "credit": 0, "balance": 979000, "balance_iqd": 979000, "usd_rate": 1480, "eur_rate": 1600})";
    const QString fromEntry = QStringLiteral("|-|-|Brought forward|-|2026-06-01");
    QTest::newRow("IQD") << QStringLiteral("IQD") << everyCurrency << QStringLiteral("979,000 د.ع") + fromEntry;
    QTest::newRow("USD: the summary's own figure") << QStringLiteral("USD") << everyCurrency
                                                    << QStringLiteral("661 $") + fromEntry;
    QTest::newRow("EUR: the opening entry's figure") << QStringLiteral("EUR") << everyCurrency
                                                      << QStringLiteral("612 €") + fromEntry;
    QTest::newRow("EUR: the opening entry at its day's rate") << QStringLiteral("EUR") << dinarsAndRates
                                                               << QStringLiteral("612 €") + fromEntry;
    // With no opening entry and no euro figure in the summary there is no rate to convert at. The
    // amount then stays in dinars and keeps the dinar symbol, so 979,000 is never shown as euros.
    QTest::newRow("EUR: nothing in euros, the dinars") << QStringLiteral("EUR") << QByteArray()
                                                        << QStringLiteral("979,000 د.ع") + fromEntry;
}

void TstAccStatementPrinters::broughtForwardInTheDisplayCurrency()
{
    QFETCH(QString, display);
    QFETCH(QByteArray, opening);
    QFETCH(QString, row);
    AccJsonObject record = object(R"({"account": {"id": 1, "name": "أبو علي الحداد"},
        "summary": {"from": "2026-06-01", "to": "2026-06-30", "opening_balance": 979000,
                    "opening_balance_iqd": 979000, "opening_balance_usd": 661.49},
        "transactions": [{"entry_date": "2026-06-03", "entry_type": "sale", "reference_label": "INV-1",
                          "debit": 1600, "debit_iqd": 1600, "debit_usd": 1.08, "debit_eur": 1, "balance": 980600,
                          "balance_iqd": 980600, "balance_usd": 662.57, "balance_eur": 612.88}]})");
    // The opening entry goes in front of the sale, as the first transaction. It must feed the
    // brought-forward row and not be printed a second time as an entry of its own.
    if (!opening.isEmpty())
        record["transactions"].insert(record["transactions"].begin(), AccJson::parse(opening.toStdString()));
    const QList<QStringList> found =
        tables(layoutOf(AccDebtPrinter::statementJob(display, AccLocale::en, QString(), record, QString())));
    QCOMPARE(found.size(), 1);
    // The heading, the brought-forward row once, the sale.
    QCOMPARE(found.first().size(), 3);
    QCOMPARE(found.first().at(1), row);
    QVERIFY2(found.first().at(2).contains(QStringLiteral("|INV-1|")), qPrintable(found.first().at(2)));
}

void TstAccStatementPrinters::tablesOf24_data()
{
    QTest::addColumn<int>("entries");
    QTest::addColumn<bool>("broughtForward");
    QTest::addColumn<QList<int>>("rows"); // body rows per table

    // The brought-forward row takes up one of the 24 places, so 23 entries with it fill one table
    // and 24 entries with it spill one row into a second. 49 plain entries split into 24, 24 and
    // 1. Without entries there is still one table, holding the heading alone.
    QTest::newRow("24 rows") << 24 << false << QList<int>{24};
    QTest::newRow("25 rows") << 25 << false << QList<int>{24, 1};
    QTest::newRow("23 entries and the brought-forward row") << 23 << true << QList<int>{24};
    QTest::newRow("24 entries and the brought-forward row") << 24 << true << QList<int>{24, 1};
    QTest::newRow("49 rows") << 49 << false << QList<int>{24, 24, 1};
    QTest::newRow("no rows") << 0 << false << QList<int>{0};
}

void TstAccStatementPrinters::tablesOf24()
{
    QFETCH(int, entries);
    QFETCH(bool, broughtForward);
    QFETCH(QList<int>, rows);
    const QByteArray summary = broughtForward ? R"({"from": "2026-06-01", "opening_balance": 900})" : "{}";
    const QList<QStringList> found = tables(supplierLayout(statement(summary, entries)));
    QCOMPARE(found.size(), rows.size());
    // Counts on across the tables, so a row lost, repeated or moved at a table break is noticed:
    // with 25 entries the second table must start at PUR-25. The brought-forward row has no such
    // label and is not counted.
    int entry = 0;
    for (int table = 0; table < found.size(); ++table) {
        const QStringList &list = found.at(table);
        // The heading row on the first table only.
        const int headings = table == 0 ? 1 : 0;
        QCOMPARE(list.size(), rows.at(table) + headings);
        if (table == 0)
            QCOMPARE(list.first(), QStringLiteral("H:Balance|Credit|Debit|Description|Type|Date"));
        for (const QString &row : list.mid(headings)) {
            if (!row.contains(QStringLiteral("Brought forward")))
                QVERIFY2(row.contains(QStringLiteral("|PUR-%1|").arg(++entry)), qPrintable(row));
        }
    }
    QCOMPARE(entry, entries);
}

void TstAccStatementPrinters::figures_data()
{
    QTest::addColumn<QString>("display");
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QString>("closing");
    QTest::addColumn<QString>("row"); // the first entry's row

    // This entry has a dollar form for its debit but none for its balance. In USD the debit prints
    // as "10 $" while the balance falls back to its own currency, "15,000 د.ع". The credit of 0
    // prints as "-".
    const QByteArray entry = R"({"entry_date": "2026-06-03", "entry_type": "purchase", "reference_label": "PUR-9",
        "debit": 10, "debit_usd": 10, "credit": 0, "balance": 15000, "currency_code": "IQD"})";
    const QByteArray iqdOnly = R"({"supplier": {"id": 1}, "summary": {"closing_balance_iqd": 1500000},
        "transactions": [)" + entry + "]}";
    QTest::newRow("USD: an IQD-only summary figure keeps the IQD symbol")
        << QStringLiteral("USD") << iqdOnly << QStringLiteral("1,500,000 د.ع")
        << QStringLiteral("15,000 د.ع|-|10 $|PUR-9|Purchase|2026-06-03");
    QTest::newRow("usd in lower case is USD") << QStringLiteral("usd") << iqdOnly << QStringLiteral("1,500,000 د.ع")
                                              << QStringLiteral("15,000 د.ع|-|10 $|PUR-9|Purchase|2026-06-03");
    // A display currency the printer does not support is treated as IQD, so the dollar form of the
    // debit is ignored and the plain 10 prints in dinars.
    QTest::newRow("GBP prints IQD") << QStringLiteral("GBP") << iqdOnly << QStringLiteral("1,500,000 د.ع")
                                    << QStringLiteral("15,000 د.ع|-|10 د.ع|PUR-9|Purchase|2026-06-03");
    // The dollar form wins over the plain 3 and the dinar 9, and 1234.5 rounds up to 1,235. The
    // payment has no dollar form of its credit, but its currency is USD, so the plain 20 is used
    // as it is and not divided by the rate.
    QTest::newRow("USD figures with the dollar sign")
        << QStringLiteral("USD")
        << QByteArray(R"({"supplier": {"id": 1}, "summary": {"closing_balance": 3, "closing_balance_usd": 1234.5,
            "closing_balance_iqd": 9}, "transactions": [{"entry_type": "payment", "credit": 20, "currency_code": "USD",
            "exchange_rate": 1500, "balance_usd": -20}]})")
        << QStringLiteral("1,235 $") << QStringLiteral("-20 $|20 $|-|-|Payment|-");
    // The credit exists in dinars alone and is converted at the entry's own rate: 32000 / 1600 =
    // 20. A summary figure of 0 prints as "0 €", whereas an entry's missing figures print as "-".
    // Without a reference label the notes become the description.
    QTest::newRow("EUR: an entry with the day's rate")
        << QStringLiteral("EUR")
        << QByteArray(R"({"supplier": {"id": 1}, "summary": {"closing_balance": 0},
            "transactions": [{"entry_type": "purchase_return", "notes": "torn", "credit_iqd": 32000, "eur_rate": 1600}]})")
        << QStringLiteral("0 €") << QStringLiteral("-|20 €|-|torn|Purchase return|-");
    // The statement's own symbol goes before the supplier's. Entry types are matched with their
    // case, so "PAYMENT" is not recognised and prints as it came.
    QTest::newRow("the statement's and the supplier's symbol")
        << QStringLiteral("IQD")
        << QByteArray(R"({"supplier": {"id": 1, "currency_symbol": "IQD"}, "currency_symbol": "ع.د",
            "summary": {"closing_balance": 2500}, "transactions": [{"entry_type": "PAYMENT", "balance": 0}]})")
        << QStringLiteral("2,500 ع.د") << QStringLiteral("-|-|-|-|PAYMENT|-");
    // The supplier's symbol is used when the statement brings none. This record also lists its
    // rows under "entries" instead of "transactions", and its empty reference label gives way to
    // the notes.
    QTest::newRow("the supplier's symbol, an adjustment by its label")
        << QStringLiteral("IQD")
        << QByteArray(R"({"supplier": {"id": 1, "currency_symbol": "IQD"}, "summary": {"closing_balance": 2500},
            "entries": [{"entry_type": "adjustment", "reference_label": "", "notes": "n", "debit": 1}]})")
        << QStringLiteral("2,500 IQD") << QStringLiteral("-|-|1 IQD|n|Adjustment|-");
    QTest::newRow("an unknown type made readable")
        << QStringLiteral("IQD")
        << QByteArray(R"({"supplier": {"id": 1, "currency_symbol": "IQD"}, "summary": {"closing_balance": 5},
            "entries": [{"entry_type": "year_end_fix", "notes": "n", "debit": 1}]})")
        << QStringLiteral("5 IQD") << QStringLiteral("-|-|1 IQD|n|Year end fix|-");
    // A bad currency form falls back to the plain figure, here 7, while a bad plain figure makes
    // the whole statement unreadable, as unreadableStatements checks.
    QTest::newRow("a currency form that is not a number is passed over")
        << QStringLiteral("USD")
        << QByteArray(R"({"supplier": {"id": 1}, "summary": {"closing_balance": 7, "closing_balance_usd": "n/a"},
            "transactions": []})")
        << QStringLiteral("7 $") << QString();
}

void TstAccStatementPrinters::figures()
{
    QFETCH(QString, display);
    QFETCH(QByteArray, record);
    QFETCH(QString, closing);
    QFETCH(QString, row);
    const AccPdfLayout layout = supplierLayout(object(record), display);
    // The summary cell holds its label and its figure as separate texts. Dropping the part before
    // the first "|" leaves the figure, so the check does not depend on the label's wording.
    QCOMPARE(tagged(layout, QStringLiteral("closing_balance")).section(QLatin1Char('|'), 1), closing);
    const QStringList rows = tables(layout).first();
    // value() gives an empty string when there is no row after the heading, which is what the
    // record without transactions expects; at() would assert there.
    QCOMPARE(rows.value(1), row);
}

void TstAccStatementPrinters::header_data()
{
    QTest::addColumn<QByteArray>("supplier");
    QTest::addColumn<QByteArray>("summary");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("brand");
    QTest::addColumn<QString>("expected"); // party|brand|user|period

    // Dates and the user's name are trimmed. The period comes out with the end date first, because
    // its texts are placed from right to left. It adds two separators of its own, so the expected
    // string has more than four parts.
    QTest::newRow("everything") << QByteArray(R"({"id": 1, "name": "Al-Noor", "code": "S-1"})")
                                << QByteArray(R"({"from": " 2026-06-01 ", "to": "2026-06-30"})")
                                << QStringLiteral(" Sara ") << QStringLiteral("diwan")
                                << QStringLiteral("Al-Noor - S-1|diwan|Sara|2026-06-30| to |2026-06-01");
    // Blanks differ by field: a blank user and a missing name print as "-", a missing brand leaves
    // no text at all, and a missing code drops the " - " along with it.
    QTest::newRow("no code, a blank user, no brand, no period")
        << QByteArray(R"({"id": 1, "name": "Al-Noor", "code": null})") << QByteArray("{}") << QStringLiteral("  ")
        << QString() << QStringLiteral("Al-Noor||-|All periods");
    QTest::newRow("only the end date, no name") << QByteArray(R"({"id": 1})") << QByteArray(R"({"to": "2026-06-30"})")
                                                << QStringLiteral("Sara") << QStringLiteral("Diwan")
                                                << QStringLiteral("-|Diwan|Sara|2026-06-30");
}

void TstAccStatementPrinters::header()
{
    QFETCH(QByteArray, supplier);
    QFETCH(QByteArray, summary);
    QFETCH(QString, user);
    QFETCH(QString, brand);
    QFETCH(QString, expected);
    AccJsonObject record;
    record.emplace("supplier", AccJson::parse(supplier.toStdString()));
    record.emplace("summary", AccJson::parse(summary.toStdString()));
    const AccPdfLayout layout = supplierLayout(record, QStringLiteral("IQD"), AccLocale::en, user, brand);
    QCOMPARE(tagged(layout, QStringLiteral("title")), QStringLiteral("Supplier statement"));
    QCOMPARE(tagged(layout, QStringLiteral("printedAt")), QStringLiteral("2026-07-02 09:05"));
    const QString shown = QStringList{tagged(layout, QStringLiteral("party")), tagged(layout, QStringLiteral("brand")),
                                      tagged(layout, QStringLiteral("user")), tagged(layout, QStringLiteral("period"))}
                              .join(QLatin1Char('|'));
    QCOMPARE(shown, expected);

    // The title stands at the right, the time of printing at the left.
    const QRectF title = layout.tagged(0, QStringLiteral("title")).first().textRect;
    const QRectF printed = layout.tagged(0, QStringLiteral("printedAt")).first().textRect;
    QVERIFY(title.left() > printed.right());
    // The title has to end 32 units short of the page's right edge, with less than one unit of
    // tolerance for text measurement. Comparing the right edges makes the check independent of how
    // wide the title is.
    QVERIFY(qAbs(title.right() - (layout.format.size.width() - 28 - 4)) < 1);
}

void TstAccStatementPrinters::jobs_data()
{
    QTest::addColumn<bool>("debt");
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QString>("jobName");
    QTest::addColumn<QString>("party");

    // The job's name is made from the party's id, as in "supplier-7" or "debt-12". Without an id a
    // debt job is called "debt-account".
    QTest::newRow("supplier") << false << QByteArray(R"({"supplier": {"id": 7, "name": "Al-Noor"}})")
                              << QStringLiteral("supplier-7") << QStringLiteral("Al-Noor");
    QTest::newRow("debt account") << true
                                  << QByteArray(R"({"account": {"id": 12, "name": "Hadi", "type_label": "Staff",
                                                                "type": "staff"}})")
                                  << QStringLiteral("debt-12") << QStringLiteral("Hadi - Staff");
    // A type the printer cannot name is left out, never printed as its key.
    QTest::newRow("debt account without an id") << true
                                                << QByteArray(R"({"debt_account": {"name": "Hadi", "type": "staff"}})")
                                                << QStringLiteral("debt-account") << QStringLiteral("Hadi");
    // A blank type_label counts as missing, so the name comes from the type key: "company" gives
    // "Company". A label with text, such as "Staff" above, is used as it stands.
    QTest::newRow("debt account: its type named") << true
                                                  << QByteArray(R"({"account": {"id": 4, "name": "Hadi", "type_label": " ",
                                                                    "type": "company"}})")
                                                  << QStringLiteral("debt-4") << QStringLiteral("Hadi - Company");
    // A null account is passed over and the party is taken from "supplier", while the job's name
    // keeps its "debt-" prefix.
    QTest::newRow("debt account: a blank type") << true
                                                << QByteArray(R"({"account": null, "supplier": {"id": 3, "name": "Hadi",
                                                                  "type_label": "  "}})")
                                                << QStringLiteral("debt-3") << QStringLiteral("Hadi");
    // A debt statement without a usable party is still printed, with the party left empty. The
    // supplier printer refuses such a record.
    QTest::newRow("debt account: no party") << true << QByteArray(R"({"account": "x"})")
                                            << QStringLiteral("debt-account") << QString();
}

void TstAccStatementPrinters::jobs()
{
    QFETCH(bool, debt);
    QFETCH(QByteArray, record);
    QFETCH(QString, jobName);
    QFETCH(QString, party);
    const AccJsonObject statement = object(record);
    const AccPreviewJob job =
        debt ? AccDebtPrinter::statementJob(QStringLiteral("IQD"), AccLocale::en, QString(), statement, QString())
             : AccSupplierPrinter::statementJob(QStringLiteral("IQD"), AccLocale::en, QString(), statement, QString());
    QCOMPARE(job.name, jobName);
    QCOMPARE(job.title, debt ? QStringLiteral("Debt account statement") : QStringLiteral("Supplier statement"));
    // Orientation is checked twice, as the job's own flag and in the page layout derived from it,
    // since the two must agree.
    QVERIFY(job.landscape);
    QCOMPARE(job.pageLayout().orientation(), QPageLayout::Landscape);
    const AccPdfLayout layout = layoutOf(job);
    QCOMPARE(tagged(layout, QStringLiteral("party")), party);
    QCOMPARE(tagged(layout, QStringLiteral("title")), job.title);
}

// A debt statement names a debt expense and the account's kind in every
// language, with the words of the screen.
void TstAccStatementPrinters::debtTexts_data()
{
    QTest::addColumn<int>("locale");
    QTest::addColumn<QString>("expense");
    QTest::addColumn<QString>("person");
    QTest::addColumn<QString>("owner");
    // The locale travels as an int and is turned back into an AccLocale in the test. The three
    // texts are plain literals, which Qt Test reads as UTF-8 into the QString columns.
    QTest::newRow("ar") << int(AccLocale::ar) << "مصروف بالذمة" << "شخص" << "المالك";
    QTest::newRow("ku") << int(AccLocale::ku) << "خەرجی قەرز" << "کەس" << "خاوەن";
    QTest::newRow("fa") << int(AccLocale::fa) << "هزینه نسیه" << "شخص" << "مالک";
    QTest::newRow("tr") << int(AccLocale::tr) << "Vadeli gider" << "Kişi" << "İşletme sahibi";
    QTest::newRow("en") << int(AccLocale::en) << "Debt expense" << "Person" << "Owner";
}

void TstAccStatementPrinters::debtTexts()
{
    QFETCH(int, locale);
    QFETCH(QString, expense);
    QFETCH(QString, person);
    QFETCH(QString, owner);
    const AccLocale language = AccLocale(AccLocale::Value(locale));
    // The account has a type key but no type_label, so the printer has to supply the translated
    // word itself. The entry has the type "expense", whose translation is expected in the Type
    // column.
    const AccJsonObject statement = object(R"({"account": {"id": 1, "name": "Hadi", "type": "person"},
        "transactions": [{"entry_date": "2026-06-02", "entry_type": "expense", "reference_label": "EV-0090",
                          "debit": 15000, "balance": 15000}]})");
    const AccPdfLayout layout =
        layoutOf(AccDebtPrinter::statementJob(QStringLiteral("IQD"), language, QString(), statement, QString()));
    QCOMPARE(tagged(layout, QStringLiteral("party")), QStringLiteral("Hadi - ") + person);
    QCOMPARE(tables(layout).constFirst().constLast(), QStringLiteral("15,000 د.ع|-|15,000 د.ع|EV-0090|%1|2026-06-02").arg(expense));

    // Same record with the type alone changed, so a difference in the party text can come from
    // nothing else.
    AccJsonObject ownerStatement = statement;
    ownerStatement["account"]["type"] = "owner";
    const AccPdfLayout ownerLayout =
        layoutOf(AccDebtPrinter::statementJob(QStringLiteral("IQD"), language, QString(), ownerStatement, QString()));
    QCOMPARE(tagged(ownerLayout, QStringLiteral("party")), QStringLiteral("Hadi - ") + owner);
}

void TstAccStatementPrinters::unreadableStatements_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<bool>("beforeThePreview");

    // Two moments of failure are told apart. A missing or malformed supplier is refused before a
    // preview opens, because the job needs it; faults in the summary or the entries come to light
    // when the document is built.
    QTest::newRow("no supplier") << QByteArray(R"({"summary": {}})") << true;
    QTest::newRow("a supplier that is not an object") << QByteArray(R"({"supplier": 7})") << true;
    QTest::newRow("a summary that is not an object") << QByteArray(R"({"supplier": {}, "summary": [1]})") << false;
    QTest::newRow("transactions not a list") << QByteArray(R"({"supplier": {}, "transactions": {}})") << false;
    QTest::newRow("entries not a list") << QByteArray(R"({"supplier": {}, "entries": "x"})") << false;
    QTest::newRow("an entry not an object") << QByteArray(R"({"supplier": {}, "transactions": [{}, 5]})") << false;
    QTest::newRow("a plain figure not a number")
        << QByteArray(R"({"supplier": {}, "transactions": [{"debit": "ten"}]})") << false;
    QTest::newRow("a plain summary figure not a number")
        << QByteArray(R"({"supplier": {}, "summary": {"total_debit": true}})") << false;
}

void TstAccStatementPrinters::unreadableStatements()
{
    QFETCH(QByteArray, record);
    QFETCH(bool, beforeThePreview);
    QWidget window;
    window.resize(900, 600);
    window.show();
    const AccJsonObject statement = object(record);
    if (beforeThePreview) {
        // The exception must reach the caller through the task, and the window must be left
        // without a preview page.
        QVERIFY_THROWS_EXCEPTION(AccFormatException,
                                 accRunTask(AccSupplierPrinter::printStatement(&window, QStringLiteral("IQD"), AccLocale::ar,
                                                                               QString(), statement, QString())));
        QVERIFY(!AccPrintPreviewPage::current(&window));
        return;
    }
    // Making the job stands outside the check on purpose: it has to succeed with these records, so
    // the exception can be pinned on document().
    const AccPreviewJob job =
        AccSupplierPrinter::statementJob(QStringLiteral("IQD"), AccLocale::ar, QString(), statement, QString());
    QVERIFY_THROWS_EXCEPTION(AccFormatException, job.document());
    // The debt twin reads the same.
    AccJsonObject asDebt = statement;
    // Debt statements also accept a party under "supplier". Without it the record has no party at
    // all, which the debt printer tolerates, so what it rejects is the same faulty summary or
    // entry.
    asDebt.erase("supplier");
    QVERIFY_THROWS_EXCEPTION(AccFormatException, AccDebtPrinter::statementJob(QStringLiteral("IQD"), AccLocale::ar,
                                                                              QString(), asDebt, QString())
                                                     .document());
}

void TstAccStatementPrinters::footerCountsPages()
{
    const AccPdfLayout layout = supplierLayout(statement("{}", 70));
    // 70 entries make tables of 24, 24 and 22 rows. The test stops here if there are fewer than
    // three pages, which protects the lookup on page index 2 below. Page indexes start at 0 and
    // printed numbers at 1.
    QVERIFY2(layout.pageCount() >= 3, qPrintable(QString::number(layout.pageCount())));
    for (int page = 0; page < layout.pageCount(); ++page)
        QCOMPARE(tagged(layout, QStringLiteral("footer"), page), QStringLiteral("Page %1").arg(page + 1));
    // The header on every page.
    QCOMPARE(tagged(layout, QStringLiteral("party"), 2), QStringLiteral("Al-Noor - S-7"));
}

void TstAccStatementPrinters::printedPages_data()
{
    QTest::addColumn<int>("locale");
    QTest::addColumn<bool>("debt");
    QTest::addColumn<QStringList>("words"); // "!word": absent

    // Words are searched for in text without spaces, hence "Supplierstatement"; words listed with
    // spaces are joined before the search.
    QTest::newRow("supplier-ar") << int(AccLocale::ar) << false
                                 << QStringList{"كشف حساب مورد", "شركة الرافدين", "مطعم الديوان", "رصيد سابق",
                                                "إجمالي مدين", "فاتورة", "مرتجع مشتريات", "دفعة", "تسوية",
                                                "1,250,000", "2026-06-30", "صفحة"};
    QTest::newRow("supplier-en") << int(AccLocale::en) << false
                                 << QStringList{"Supplierstatement", "Broughtforward", "Totaldebit", "Purchasereturn",
                                                "Page1"};
    QTest::newRow("supplier-fa") << int(AccLocale::fa) << false
                                 << QStringList{"صورتحساب", "مانده از قبل", "جمع بدهکار", "جمع بستانکار", "فاکتور خرید",
                                                "مرجوعی خرید", "پرداخت", "1,250,000", "صفحه"};
    QTest::newRow("supplier-tr") << int(AccLocale::tr) << false
                                 << QStringList{"Tedarikçi ekstresi", "Devreden bakiye", "Toplam borç", "Toplam alacak",
                                                "Satın alma iadesi", "Ödeme", "Sayfa"};
    QTest::newRow("debt-ar") << int(AccLocale::ar) << true
                             << QStringList{"كشف حساب ذمة", "شخص", "مبيعات ذمة", "مصروف بالذمة", "تسوية", "صفحة",
                                            "!expense", "!person"};
    // "!expense" is not listed here as it is for Arabic, because the joined English text rightly
    // contains "Debtexpense". "!person" can stay, since the search minds case and the page says
    // "Person".
    QTest::newRow("debt-en") << int(AccLocale::en) << true
                             << QStringList{"Debtaccountstatement", "Person", "Debtsale", "Debtexpense",
                                            "Receipt/payment", "Page1", "!person"};
}

void TstAccStatementPrinters::printedPages()
{
    QFETCH(int, locale);
    QFETCH(bool, debt);
    QFETCH(QStringList, words);
    const AccLocale language = AccLocale(AccLocale::Value(locale));
    // The figures agree with each other: 500000 brought forward + 1250000 debit - 350000 credit =
    // 1400000 closing, and the balances run through 1250000, 1750000 and 1700000 to 1400000. The
    // adjustment has no amount, so it leaves the balance as it was.
    AccJsonObject record = object(R"({"currency_symbol": "د.ع",
        "summary": {"from": "2026-06-01", "to": "2026-06-30", "opening_balance": 500000, "total_debit": 1250000,
                    "total_credit": 350000, "closing_balance": 1400000},
        "transactions": [
          {"entry_date": "2026-06-02", "entry_type": "purchase", "reference_label": "PUR-0101", "debit": 750000, "balance": 1250000},
          {"entry_date": "2026-06-05", "entry_type": "sale", "reference_label": "SAL-7", "debit": 500000, "balance": 1750000},
          {"entry_date": "2026-06-09", "entry_type": "purchase_return", "notes": "كرتونان تالفان", "credit": 50000, "balance": 1700000},
          {"entry_date": "2026-06-20", "entry_type": "payment", "reference_label": "PAY-0031", "credit": 300000, "balance": 1400000},
          {"entry_date": "2026-06-30", "entry_type": "adjustment", "notes": "تسوية فرق تقريب", "balance": 1400000}]})");
    AccJson party = {{"id", 1}, {"name", "شركة الرافدين للمواد الغذائية"}, {"code", "SUP-001"}, {"type_label", "مورد"}};
    if (debt) {
        // A debt account's entries, and its kind by its key alone.
        party = {{"id", 1}, {"name", "شركة الرافدين للمواد الغذائية"}, {"type", "person"}};
        for (AccJson &entry : record["transactions"]) {
            const std::string type = entry["entry_type"].get<std::string>();
            // Purchases become sales and purchase returns become expenses; sale, payment and
            // adjustment are valid for both kinds and stay. The amounts are untouched, so the
            // totals still add up.
            entry["entry_type"] = type == "purchase" ? "sale" : type == "purchase_return" ? "expense" : type;
        }
    }
    record.emplace(debt ? "account" : "supplier", std::move(party));
    const QString user = QStringLiteral("مدير المطعم");
    const QString brand = QStringLiteral("مطعم الديوان");
    const AccPreviewJob job =
        debt ? AccDebtPrinter::statementJob(QStringLiteral("IQD"), language, user, record, brand)
             : AccSupplierPrinter::statementJob(QStringLiteral("IQD"), language, user, record, brand);
    const QString name = QStringLiteral("statement-%1-%2").arg(debt ? QStringLiteral("debt") : QStringLiteral("supplier"),
                                                                language.code());
    const QString path = accPdfWriteOutput(name + QStringLiteral(".pdf"), job.pdf());
    // A4 in landscape, measured in points. This reads the finished file, so it also covers the
    // step from the job's page layout to the PDF.
    QCOMPARE(accPdfPageSize(path), QSizeF(842, 595));
    const QString text = accPdfWords(path);
    // "!word": a word the page must not hold (a type's key).
    for (const QString &word : words) {
        // The leading "!" is cut off before the search, and such a word is looked up exactly as
        // written, so it should hold no spaces.
        if (word.startsWith(u'!'))
            QVERIFY2(!text.contains(word.mid(1)), qPrintable(word));
        else
            QVERIFY2(text.contains(accWithoutSpaces(AccPdfText::sanitize(word))), qPrintable(word));
    }
    // Rendering shows that the PDF can be drawn and leaves images beside it, under the same name,
    // for looking at by eye.
    QVERIFY(!accPdfRenderPages(path, accPdfOutputDirectory() + QLatin1Char('/') + name).isEmpty());
}

// Supplies main() with the application object that qApp and the test window need. The moc file has
// to be included below because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_MAIN(TstAccStatementPrinters)
#include "tst_acc_statement_printers.moc"
