/*
 * Drives AccMovementsPage, whose clock the bench sets to 5 March 2025, and compares the exact
 * request targets, cell texts and colours, so "today" is always the same date in them. open()
 * hosts the page and waits for its first load. targets() hands over the recorded requests and
 * empties the record, so a call covers just the steps since the previous one, and tests call it
 * after open() to drop the opening requests. detailFields() builds the dialog's body without a
 * page, and pictures() replaces the bench with one on the real clock.
 */
#include "core/acc_json_coercion.h"
#include "l10n/acc_locale_controller.h"
#include "models/acc_pagination_meta.h"
#include "screens/acc_page_context.h"
#include "screens/modules/inventory/acc_movement_detail_dialog.h"
#include "screens/modules/inventory/acc_movement_display.h"
#include "screens/modules/inventory/acc_movements_page.h"
#include "support/acc_page_bench.h"
#include "support/acc_page_test.h"
#include "support/acc_pixels.h"
#include "support/acc_scripted_file_dialogs.h"
#include "support/acc_standin.h"
#include "support/acc_test_runner.h"
#include "support/acc_typing.h"
#include "theme/acc_theme.h"
#include "utils/acc_clock.h"
#include "widgets/acc_data_table.h"
#include "widgets/acc_date_field.h"
#include "widgets/acc_dialog_shell.h"
#include "widgets/acc_excel_button.h"
#include "widgets/acc_labeled_field.h"
#include "widgets/acc_list_page.h"
#include "widgets/acc_lookup_field.h"
#include "widgets/acc_pagination_bar.h"
#include "widgets/acc_program_look.h"
#include "widgets/acc_snack_bar.h"
#include "widgets/acc_value_box.h"
#include "widgets/acc_warehouse_filter.h"
#include "widgets/acc_elided_label.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Plain C strings, which cannot be added to a literal; one side has to be a QByteArray first, as
// in QByteArray(kMovements) + "?…" or kMovements + ("?" + list).
constexpr const char *kMovements = "/api/v1/accounting/movements";
constexpr const char *kExport = "/api/v1/accounting/movements/export";
// The width a page has in a 1024 × 700 window, beside the expanded sidebar.
constexpr int kPageIn1024 = 1024 - 248;

// A text without the left-to-right isolates that figures are wrapped in.
QString plain(QString text)
{
    // U+2066 opens such an isolate and U+2069 closes it. The text is passed by value, so the
    // caller's copy keeps them.
    return text.remove(QChar(0x2066)).remove(QChar(0x2069));
}

// Builds a list answer of the service. A negative total means "as many as there are rows"; 0 is
// taken as a real total.
AccJson answerOf(const AccJson &rows, int page = 1, int lastPage = 1, int total = -1)
{
    return {{"movements", rows},
            {"meta", {{"total", total < 0 ? int(rows.size()) : total}, {"page", page}, {"last_page", lastPage}}}};
}

} // namespace

// The stock ledger page and its detail dialog: what each filter sends, the
// checked dates, the cells, paging and the keyboard; and their pictures.
class TestAccMovementsPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { accApplyProgramLook(qApp); }
    // The fixed time is what makes the from and to dates in the expected targets constant.
    void init() { m_bench = accStartPageTest(QDateTime(QDate(2025, 3, 5), QTime(9, 30))); }
    void cleanup()
    {
        m_page = nullptr;
        accEndPageTest(m_bench);
    }

    void opensOnToday()
    {
        open();
        // The order counts too: the items for the lookup field are requested before the ledger,
        // and the ledger opens with both dates on today.
        QCOMPARE(targets(), QList<QByteArray>({
                                "/api/v1/accounting/items?active_only=0&page=1&per_page=200",
                                "/api/v1/accounting/movements?from=2025-03-05&to=2025-03-05&page=1&per_page=100",
                            }));
        QCOMPARE(m_page->itemRows().size(), 12); // every demo item, the inactive one too
    }

    void filtersSent_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QByteArray>("list");   // the query sent; empty: no request
        // "-" is needed because an empty value already means that no export is sent.
        QTest::addColumn<QByteArray>("exported"); // likewise ("-": the export without a query)
        const QString today = QStringLiteral("2025-03-05");
        // The list finds the item behind the typed code and sends item_id=1, while the export
        // sends the same field as search text, in the case it was typed.
        QTest::newRow("item code in any case") << "rice-01" << today << today << ""
            << QByteArray("from=2025-03-05&to=2025-03-05&item_id=1&page=1&per_page=100")
            << QByteArray("from=2025-03-05&to=2025-03-05&search=rice-01");
        // Text that matches no item is sent as a search: trimmed, with blanks as plus signs and
        // "&" as %26 so that it does not split the query.
        QTest::newRow("no such item") << " olive & co " << today << today << ""
            << QByteArray("from=2025-03-05&to=2025-03-05&search=olive+%26+co&page=1&per_page=100")
            << QByteArray("from=2025-03-05&to=2025-03-05&search=olive+%26+co");
        // An emptied date is left out of the query altogether, and so is the type when none is
        // chosen.
        QTest::newRow("both dates emptied") << "" << "" << "" << "" << QByteArray("page=1&per_page=100")
                                            << QByteArray("-");
        // "2024-3-5" is sent with its zeros as 2024-03-05, and a "to" of one blank counts as
        // empty.
        QTest::newRow("short date written out") << "" << "2024-3-5" << " " << "waste"
            << QByteArray("type=waste&from=2024-03-05&page=1&per_page=100") << QByteArray("type=waste&from=2024-03-05");
        // February 2024 has 29 days, so the 30th is refused even though the text has the right
        // form. The valid other date does not save the request.
        QTest::newRow("no such day") << "" << "2024-02-30" << today << "" << QByteArray() << QByteArray();
        QTest::newRow("no such month") << "" << today << "2024-13" << "" << QByteArray() << QByteArray();
    }
    void filtersSent()
    {
        QFETCH(QString, item);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, type);
        QFETCH(QByteArray, list);
        QFETCH(QByteArray, exported);
        open();
        // Drops the two opening requests, so the next call sees only what the filters cause.
        targets();
        m_page->itemField()->lineEdit()->setText(item);
        m_page->fromField()->setText(from);
        m_page->toField()->setText(to);
        // An empty type finds entry 0, "All types".
        m_page->typeBox()->setCurrentIndex(m_page->typeBox()->findData(type));
        // Gives a delayed load the time to appear before its absence is checked.
        QVERIFY(m_bench->settle());
        QCOMPARE(targets(), QList<QByteArray>()); // nothing loads before Apply

        QTest::mouseClick(m_page->applyButton(), Qt::LeftButton);
        QVERIFY(m_bench->settle());
        const QList<QByteArray> sent = targets();
        if (list.isEmpty()) {
            QCOMPARE(sent, QList<QByteArray>());
            // The same text as the transfer and the count give a date that is no calendar date.
            QVERIFY(snackTexts().contains(QStringLiteral("Enter a valid date")));
        } else {
            QCOMPARE(sent, QList<QByteArray>({kMovements + ("?" + list)}));
            // Apply also writes the full date back into the field. The ten characters after
            // "from=" in the expected query are that date; a blank "from" has no such part to look
            // for.
            if (!from.trimmed().isEmpty())
                QCOMPARE(m_page->fromField()->text(), QString::fromLatin1(list.mid(list.indexOf("from=") + 5, 10)));
        }

        AccScriptedFileDialogs dialogs;
        // The save is cancelled, so no file is written, yet the request is still recorded and can
        // be compared.
        dialogs.cancelSave();
        accRunTask(m_page->exportExcel());
        QVERIFY(m_bench->settle());
        // Three cases: "-" expects the bare export address, a query is added after "?", and an
        // empty value, handled below, expects no request.
        const QByteArray expected = exported == "-" ? QByteArray(kExport) : kExport + ("?" + exported);
        QCOMPARE(targets(), exported.isEmpty() ? QList<QByteArray>() : QList<QByteArray>({expected}));
    }

    void itemTypeAndClear()
    {
        open();
        targets();
        // Enter on a code in the item field chooses it and loads at once.
        m_page->itemField()->lineEdit()->setText(QStringLiteral("oil-01"));
        // The code is found in any case: "oil-01" selects item 2, and the field then shows the
        // code as stored, "OIL-01".
        m_page->itemField()->submit();
        QVERIFY(m_bench->settle());
        QCOMPARE(targets(), QList<QByteArray>({QByteArray(kMovements) +
                                               "?from=2025-03-05&to=2025-03-05&item_id=2&page=1&per_page=100"}));
        QVERIFY(m_page->selectedItem());
        QCOMPARE(m_page->itemField()->lineEdit()->text(), QStringLiteral("OIL-01"));

        // Editing the text drops the item without loading; so does a new type.
        m_page->itemField()->lineEdit()->end(false);
        QTest::keyClick(m_page->itemField()->lineEdit(), Qt::Key_Backspace);
        m_page->typeBox()->setCurrentIndex(m_page->typeBox()->findData(QStringLiteral("purchase")));
        QVERIFY(m_bench->settle());
        QVERIFY(!m_page->selectedItem());
        QCOMPARE(targets(), QList<QByteArray>());

        // Clear: today, every filter dropped, page 1.
        m_page->fromField()->setText(QStringLiteral("2025-01-01"));
        // Set directly, without the dialog, so that Clear has a warehouse to drop besides the
        // date, the type and the item text.
        m_page->setWarehouseFilter(2, QStringLiteral("Kitchen"));
        QCOMPARE(m_page->warehouseButton()->text(), QStringLiteral("Kitchen"));
        QTest::mouseClick(m_page->clearButton(), Qt::LeftButton);
        QVERIFY(m_bench->settle());
        // One load, with neither type, item nor warehouse in its query, although "purchase" was
        // still chosen before.
        QCOMPARE(targets(), QList<QByteArray>({QByteArray(kMovements) +
                                               "?from=2025-03-05&to=2025-03-05&page=1&per_page=100"}));
        QCOMPARE(m_page->itemField()->lineEdit()->text(), QString());
        QCOMPARE(m_page->typeBox()->currentIndex(), 0);
        QCOMPARE(m_page->warehouseButton()->text(), QStringLiteral("All warehouses"));
    }

    void warehouseFilter()
    {
        open();
        targets();
        m_page->pickWarehouseFilter();
        // A QPointer turns null by itself if the dialog is destroyed, so it never points at a
        // deleted widget.
        QPointer<QWidget> dialog;
        // The dialog lists warehouses that are requested first, so it is awaited instead of looked
        // up at once.
        QVERIFY(accWaitUntil([&] {
            dialog = m_bench->window()->findChild<QWidget *>(QStringLiteral("accChoiceListDialog"));
            return dialog != nullptr;
        }));
        const QList<QPushButton *> entries = dialog->findChildren<QPushButton *>(QStringLiteral("accChoiceEntry"));
        QCOMPARE(entries.size(), 4); // all, then the three warehouses
        QVERIFY(accSavePicture(dialog->grab().toImage(), QStringLiteral("movements_warehouse_filter_en.png")));
        // Entry 0 is "all", so entry 2 is the second warehouse, Kitchen, sent below as
        // warehouse_id=2.
        QTest::mouseClick(entries.at(2), Qt::LeftButton);
        QVERIFY(accWaitUntil([&] { return m_page->warehouseButton()->text() == QStringLiteral("Kitchen"); }));
        QVERIFY(m_bench->settle());
        // The warehouses are requested when the filter is opened, not with the page, and a choice
        // loads the list at once without Apply.
        QCOMPARE(targets(), QList<QByteArray>({"/api/v1/accounting/warehouses",
                                               QByteArray(kMovements) +
                                                   "?from=2025-03-05&to=2025-03-05&warehouse_id=2&page=1&per_page=100"}));
    }

    void typeFilterOffersEight()
    {
        open();
        QStringList offered;
        for (int i = 0; i < m_page->typeBox()->count(); ++i)
            offered << m_page->typeBox()->itemData(i).toString();
        // The data of an entry is the code sent as type; the empty first one sends none. Other
        // types, such as purchase_return, still get a label in the cells below.
        QCOMPARE(offered, QStringList({"", "purchase", "transfer_in", "transfer_out", "manufacturing", "waste",
                                       "sale_cogs", "count_adjust", "opening"}));
        QCOMPARE(m_page->typeBox()->itemText(0), QStringLiteral("All types"));
    }

    void cells_data()
    {
        QTest::addColumn<QByteArray>("movement");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<uint>("color");
        // Colours are written as 0xAARRGGBB, here fully opaque, and compared as whole numbers with
        // the cell's colour.
        const uint red = 0xFFDC2626, green = 0xFF10B981, amber = 0xFFF59E0B, grey = 0xFF6B7280, ink = 0xFF1C1C1E;
        const uint accent = 0xFFE9252E;
        // The sign is the typographic minus U+2212, not the hyphen of the JSON number.
        QTest::newRow("out: minus sign, red") << QByteArray(R"({"qty": -2.5})") << 7 << "\u22122.5" << red;
        // Zero counts as incoming, and a missing quantity reads as zero.
        QTest::newRow("zero: plus, green") << QByteArray(R"({"qty": 0})") << 7 << "+0" << green;
        QTest::newRow("missing qty") << QByteArray(R"({})") << 7 << "+0" << green;
        // Two decimals at most and grouped thousands: 1234.567 becomes 1,234.57.
        QTest::newRow("large qty grouped") << QByteArray(R"({"qty": 1234.567})") << 7 << "+1,234.57" << green;
        // The chip takes its colour from the type and the quantity from its sign, so one movement
        // shows amber in column 3 and green in column 7.
        QTest::newRow("count adjust in: amber chip")
            << QByteArray(R"({"movement_type": "count_adjust", "qty": 3})") << 3 << "Count adjustment" << amber;
        QTest::newRow("count adjust in: green qty")
            << QByteArray(R"({"movement_type": "count_adjust", "qty": 3})") << 7 << "+3" << green;
        QTest::newRow("transfer out: red chip") << QByteArray(R"({"movement_type": "transfer_out"})") << 3
                                                << "Transfer out" << red;
        QTest::newRow("purchase return labelled") << QByteArray(R"({"movement_type": "purchase_return"})") << 3
                                                  << "Purchase return" << red;
        // A type without a label is shown by its raw code, so it is not lost from view.
        QTest::newRow("unlisted type: grey") << QByteArray(R"({"movement_type": "stock_revaluation"})") << 3
                                             << "stock_revaluation" << grey;
        QTest::newRow("no type") << QByteArray(R"({})") << 3 << "—" << grey;
        QTest::newRow("unit cost") << QByteArray(R"({"qty": -2, "unit_cost": 1250})") << 8 << "1,250" << ink;
        // The value is the size of the quantity times the cost, without a sign: 2 × 1250 gives
        // 2,500 for an outgoing line too.
        QTest::newRow("line value") << QByteArray(R"({"qty": -2, "unit_cost": 1250})") << 9 << "2,500" << accent;
        // 1.5 × 333 is 499.5, shown as 500.
        QTest::newRow("line value rounded") << QByteArray(R"({"qty": 1.5, "unit_cost": 333})") << 9 << "500" << accent;
        // A cost of zero is treated like a missing one: a dash here and in the line value, not a
        // 0.
        QTest::newRow("zero cost") << QByteArray(R"({"qty": 4, "unit_cost": 0})") << 8 << "—" << ink;
        QTest::newRow("zero cost: no value") << QByteArray(R"({"qty": 4, "unit_cost": 0})") << 9 << "—" << accent;
        QTest::newRow("missing cost: no value") << QByteArray(R"({"qty": 4})") << 9 << "—" << accent;
        QTest::newRow("date-time shows its date") << QByteArray(R"({"movement_date": "2024-03-05T10:00:00"})") << 2
                                                  << "2024-03-05" << ink;
        QTest::newRow("empty date") << QByteArray(R"({"movement_date": ""})") << 2 << "—" << ink;
        // Text that holds no date is passed through unchanged, while an empty one becomes a dash.
        QTest::newRow("no date text") << QByteArray(R"({"movement_date": "soon"})") << 2 << "soon" << ink;
        // An entry number is an identifier, so 1042 gets no thousands separator, unlike the
        // amounts.
        QTest::newRow("entry no. as text") << QByteArray(R"({"entry_no": 1042})") << 1 << "1042" << accent;
        // The code is trimmed before it is joined to the name; a blank code, as in the next row,
        // drops the dash as well.
        QTest::newRow("warehouse with code")
            << QByteArray(R"({"warehouse": {"code": " MAIN ", "name": "Main store"}})") << 6 << "MAIN — Main store" << ink;
        QTest::newRow("warehouse blank code") << QByteArray(R"({"warehouse": {"code": "  ", "name": "Kitchen"}})") << 6
                                              << "Kitchen" << ink;
        // A warehouse that is a plain text and not an object has no name to read, so the cell
        // shows a dash.
        QTest::newRow("no warehouse") << QByteArray(R"({"warehouse": "MAIN"})") << 6 << "—" << ink;
        QTest::newRow("item code") << QByteArray(R"({"item": {"sku": "RICE-01", "name": "Rice"}})") << 4 << "RICE-01"
                                   << ink;
        QTest::newRow("no item name") << QByteArray(R"({"item": null})") << 5 << "—" << ink;
        QTest::newRow("blank notes") << QByteArray(R"({"notes": "   "})") << 10 << "—" << ink;
        QTest::newRow("author trimmed") << QByteArray(R"({"created_by_name": " Sara "})") << 11 << "Sara" << ink;
    }
    void cells()
    {
        QFETCH(QByteArray, movement);
        QFETCH(int, column);
        QFETCH(QString, text);
        QFETCH(uint, color);
        // Scripted by path alone, so it answers the ledger request with this one movement whatever
        // the dates. It has to precede open(), which loads the list.
        m_bench->standin().scriptJson("GET", kMovements, answerOf(AccJson::array({AccJson::parse(movement.toStdString())})));
        open();
        const AccTableCell cell = m_page->list()->table()->cellAt(0, column);
        QCOMPARE(plain(cell.text), text);
        QCOMPARE(uint(cell.color), color);
    }

    void pagingAndKeys()
    {
        AccJson rows = AccJson::array();
        for (int i = 1; i <= 3; ++i)
            rows.push_back({{"id", i}, {"entry_no", i}, {"qty", -i}});
        // The answer for any ledger request without a script of its own; the two below name the
        // full target for pages 2 and 3. 250 rows at 100 to a page make three pages.
        m_bench->standin().scriptJson("GET", kMovements, answerOf(rows, 1, 3, 250));
        m_bench->standin().scriptJson("GET", QByteArray(kMovements) + "?from=2025-03-05&to=2025-03-05&page=2&per_page=100",
                                      answerOf(rows, 2, 3, 250));
        m_bench->standin().script("GET", QByteArray(kMovements) + "?from=2025-03-05&to=2025-03-05&page=3&per_page=100",
                                  AccStandinReply::message(503, QStringLiteral("Busy")));
        open();
        AccDataTable *table = m_page->list()->table();
        QCOMPARE(table->cellAt(0, 0).text, QStringLiteral("1"));
        m_page->list()->goToPage(2);
        QVERIFY(m_bench->settle());
        // (2 - 1) × 100 + 0 + 1 = 101 for the first row of page 2.
        QCOMPARE(table->cellAt(0, 0).text, QStringLiteral("101"));
        QCOMPARE(m_page->list()->pagination()->page(), 2);

        // A failed move keeps the rows of page 2 and their number.
        m_page->list()->goToPage(3);
        QVERIFY(m_bench->settle());
        QCOMPARE(m_page->list()->pagination()->page(), 2);
        QCOMPARE(table->cellAt(2, 0).text, QStringLiteral("103"));
        QVERIFY(snackTexts().contains(QStringLiteral("Busy")));

        // Enter without a selection is taken and opens nothing.
        QVERIFY(!m_page->viewButton()->isEnabled());
        // Sent by hand because the event must still be there afterwards to ask whether the table
        // accepted it; sendEvent() returns after it was handled.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(table, &enter);
        QVERIFY(enter.isAccepted());
        QCoreApplication::processEvents();
        QVERIFY(!detailDialog());

        // Down selects the first row; Enter opens its details.
        QTest::keyClick(table, Qt::Key_Down);
        // The id is the number 1 in the JSON and is kept as text by the list.
        QCOMPARE(m_page->list()->selectedId(), QStringLiteral("1"));
        QVERIFY(m_page->viewButton()->isEnabled());
        QTest::keyClick(table, Qt::Key_Return);
        QVERIFY(accWaitUntil([&] { return detailDialog() != nullptr; }));
        detailDialog()->reject();
        // The dialog may go away after reject() returns, so its absence is awaited.
        QVERIFY(accWaitUntil([&] { return detailDialog() == nullptr; }));
    }

    // A page number at the int limit is held to the highest page read; its
    // rows are numbered from there, past the int range.
    void highestPageNumbersItsRows()
    {
        AccJson rows = AccJson::array();
        for (int i = 1; i <= 2; ++i)
            rows.push_back({{"id", i}, {"entry_no", i}, {"qty", -i}});
        m_bench->standin().scriptJson("GET", kMovements, answerOf(rows, 2147483647, 2147483647, 2147483647));
        open();
        AccDataTable *table = m_page->list()->table();
        QCOMPARE(table->rowCount(), 2);
        QCOMPARE(m_page->list()->pagination()->page(), int(AccPaginationMeta::maxPage));
        // (1,000,000,000 - 1) × 100 + 2 = 99,999,999,902, far above the int limit of
        // 2,147,483,647, so the row number has to be worked out in a wider type.
        QCOMPARE(table->cellAt(1, 0).text, QStringLiteral("99999999902"));
    }

    void detailFields()
    {
        const AccJson movement = AccJson::parse(R"({"entry_no": 7, "movement_date": "2024-03-05T10:00:00",
            "movement_type": "waste", "item": {"sku": "TOM-01", "name": "Tomatoes"},
            "warehouse": {"code": "  ", "name": "Kitchen"}, "qty": -1.5, "unit_cost": 1000, "notes": "   "})");
        // The body has no parent, so the unique_ptr owns it and its fields go with it at the end
        // of the test.
        std::unique_ptr<QWidget> body(accMovementDetailBody(*asMap(movement), accMovementTypeLabel));
        // Size, show and event processing come before the position checks; until the layout has
        // run, the fields have no meaningful place.
        body->resize(520, 400);
        body->show();
        QCoreApplication::processEvents();
        // The fields come in the order they have in the widget tree, and the checks below use that
        // order as their index.
        const QList<AccLabeledField *> fields = body->findChildren<AccLabeledField *>();
        QCOMPARE(fields.size(), 11);
        QStringList labels, values;
        for (AccLabeledField *field : fields) {
            labels << field->label();
            // The cast is unchecked and relies on every field of this body holding an AccValueBox.
            values << plain(static_cast<AccValueBox *>(field->field())->text());
        }
        QCOMPARE(labels, QStringList({"Entry no.", "Date", "Type", "Item code", "Item name", "Warehouse", "Qty",
                                      "Unit cost", "Line value", "Notes", "By"}));
        // The line value is 1.5 × 1,000 without the sign. Blank notes keep their blanks here,
        // unlike in the table, where they become a dash; the missing author is a dash in both.
        QCOMPARE(values, QStringList({"7", "2024-03-05", "Waste", "TOM-01", "Tomatoes", "Kitchen", "\u22121.5", "1,000",
                                      "1,500", "   ", "—"}));
        // Two to a row; "By" alone, at the start of the sixth row, half wide.
        for (int i = 0; i + 1 < 10; i += 2) {
            QCOMPARE(fields[i]->y(), fields[i + 1]->y());
            QVERIFY(fields[i]->x() < fields[i + 1]->x());
        }
        QVERIFY(fields[10]->y() > fields[9]->y());
        QCOMPARE(fields[10]->x(), fields[8]->x());
        QCOMPARE(fields[10]->width(), fields[8]->width());
        // The quantity in red, weight 800.
        const AccTextStyle &qty = static_cast<AccValueBox *>(fields[6]->field())->label()->style();
        QCOMPARE(uint(qty.color), 0xFFDC2626u);
        QCOMPARE(qty.weight, 800);
    }

    void pictures_data()
    {
        QTest::addColumn<int>("locale");
        QTest::addColumn<int>("width");
        QTest::newRow("ar_wide") << int(AccLocale::ar) << 1280;
        QTest::newRow("en_wide") << int(AccLocale::en) << 1280;
        QTest::newRow("ar_narrow") << int(AccLocale::ar) << 420;
        QTest::newRow("en_narrow") << int(AccLocale::en) << 420;
        // The page's room in a 1024 × 700 window, beside the sidebar.
        QTest::newRow("ar_1024") << int(AccLocale::ar) << kPageIn1024;
        QTest::newRow("en_1024") << int(AccLocale::en) << kPageIn1024;
    }
    void pictures()
    {
        ACC_PICTURES_ONLY();
        QFETCH(int, locale);
        QFETCH(int, width);
        const AccLocale language(static_cast<AccLocale::Value>(locale));
        // The demo's dates follow the real clock.
        AccClock::set({});
        // Takes the place of the bench from init(), and cleanup() ends this one instead. The 1024
        // case is also lower, 640 against 800.
        m_bench = std::make_unique<AccPageBench>(AccServiceBenchOptions{.demo = true},
                                                 QSize(width, width == kPageIn1024 ? 640 : 800));
        AccLocaleController::instance()->setLocale(language);
        open();
        // The wider pictures drop both dates to show the whole ledger; the 420 ones keep today's
        // range.
        if (width >= kPageIn1024) {
            m_page->fromField()->setText(QString());
            m_page->toField()->setText(QString());
            m_page->applyFilters();
            QVERIFY(m_bench->settle());
        }
        m_page->list()->setSelectedId(QStringLiteral("7"));
        QCoreApplication::processEvents();
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        QVERIFY(m_bench->window()->grab().toImage().save(accTestOutputFolder() + "/movements_page_" + tag + ".png"));
        // Only the 1280 cases go on to picture the detail dialog.
        if (width <= kPageIn1024)
            return;
        // Enter opens the movement selected above.
        QTest::keyClick(m_page->list()->table(), Qt::Key_Return);
        QVERIFY(accWaitUntil([&] { return detailDialog() != nullptr; }));
        QCoreApplication::processEvents();
        QVERIFY(detailDialog()->grab().toImage().save(accTestOutputFolder() + "/movement_detail_" + tag + ".png"));
        detailDialog()->reject();
    }

private:
    // Clears the record before the page exists, so the first entries are the page's own opening
    // requests.
    void open()
    {
        m_bench->standin().clearRequests();
        m_page = m_bench->host(new AccMovementsPage(AccRepositories::load(m_bench->api())));
        QVERIFY(m_bench->settle());
        QVERIFY(!m_page->list()->isLoading());
    }
    // The targets requested since the last call.
    QList<QByteArray> targets()
    {
        QList<QByteArray> sent;
        for (const AccRecordedRequest &request : m_bench->standin().requests())
            sent << request.target;
        m_bench->standin().clearRequests();
        return sent;
    }
    // Every text shown in the window (the snack bar's among them).
    QString snackTexts() const
    {
        QStringList texts;
        for (AccSnackBar *bar : m_bench->window()->findChildren<AccSnackBar *>())
            texts << bar->text();
        return texts.join(u'|');
    }
    // Null while no detail dialog exists, which the tests use to await both its opening and its
    // closing.
    AccDialogShell *detailDialog() const
    {
        return m_bench->window()->findChild<AccDialogShell *>(QStringLiteral("accMovementDetailDialog"));
    }

    std::unique_ptr<AccPageBench> m_bench;
    AccMovementsPage *m_page = nullptr;
};

QTEST_MAIN(TestAccMovementsPage)
#include "tst_acc_movements_page.moc"
