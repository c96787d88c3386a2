// The purchases, material quantities, cash and hospitality views of the
// reports page.

#include "screens/modules/reports/acc_report_views.h"

#include "core/acc_async.h"
#include "core/acc_json_coercion.h"
#include "l10n/acc_l10n.h"
#include "screens/modules/reports/acc_purchase_lines_dialog.h"
#include "screens/modules/reports/acc_report_format.h"
#include "screens/modules/reports/acc_report_glyphs.h"
#include "screens/modules/reports/acc_report_view_parts.h"
#include "theme/acc_colors.h"
#include "theme/acc_icons.h"
#include "theme/acc_text.h"
#include "utils/acc_number_format.h"
#include "widgets/acc_data_table.h"
#include "widgets/acc_snack_bar.h"
#include "widgets/acc_stat_chip.h"
#include "widgets/acc_table_cell.h"

#include <QLabel>
#include <QPointer>
#include <QWidget>

namespace {

using CellKind = AccReportCellKind;

// Written as 0xAARRGGBB, so the leading FF makes the grey opaque. It tints the chips that only
// count something, next to the coloured ones for money and payment state.
constexpr QRgb kGrey = 0xFF6B7280;

// A chip of a count as the service sends it, shown above 0.
void addCountChip(QList<AccStatChip *> &chips, const AccJson &count, const char *key, QRgb color, char16_t glyph)
{
    // The list stays as it is for a count that is not positive, so no chip reads 0: with a
    // paid_count of 3 and a credit_count of 0 the purchases view shows the paid chip alone.
    if (accReportHasPositiveAmount(count))
        chips << accReportChip(accLabel(key), accReportCountText(count), color, glyph);
}

// Gives `table` away on both paths: accReportDetailSection puts it in a card, or deletes it when
// `rows` is empty. Anything a caller still wants to do to the table has to be done before this
// call. A null `hintKey` becomes an empty hint, which adds no note.
QList<QWidget *> detail(const QList<AccJsonObject> &rows, AccDataTable *table, const char *titleKey,
                        const char *hintKey = nullptr)
{
    return accReportDetailSection(rows, table, accLabel(titleKey), hintKey ? accLabel(hintKey) : QString());
}

// The supplier, currency, amount and count columns of a per-supplier table.
QList<AccReportColumn> supplierColumns(const char *countKey, const QString &countFallback, QRgb color,
                                       bool countBeforeAmount)
{
    // Both movable columns are made first, as their order is chosen below. The two callers differ
    // in the field and the fallback: "count" with "0" for purchases, "entry_count" with "1" for
    // payments.
    const AccReportColumn count{.headerKey = QStringLiteral("reports.colCount"), .width = 56, .cell = CellKind::count,
                                .key = countKey, .fallback = countFallback};
    const AccReportColumn amount{.headerKey = QStringLiteral("reports.colAmount"), .width = 120, .cell = CellKind::money,
                                 .key = "total", .weight = 900, .color = color};
    QList<AccReportColumn> columns = {
        {.headerKey = QStringLiteral("reports.colSupplier"), .width = 160, .key = "supplier_name", .weight = 700},
        {.headerKey = QStringLiteral("reports.colCurrency"), .width = 56, .cell = CellKind::currency},
    };
    // True gives supplier, currency, count, amount; false gives supplier, currency, amount, count.
    if (countBeforeAmount)
        columns << count << amount;
    else
        columns << amount << count;
    return columns;
}

// Opens the lines of the invoice a click chose.
void openLinesOnClick(AccDataTable *table, const QList<AccJsonObject> &rows)
{
    // The handler keeps its own copy of `rows`, and with the table as context the connection ends
    // when the table does. `rows` must be the list the table was filled with, in the same order,
    // because the index is used in it directly.
    QObject::connect(table, &AccDataTable::rowTapped, table, [table, rows](int index) {
        // With 3 rows only the indexes 0 to 2 go on; an empty list lets none through.
        if (index < 0 || index >= rows.size())
            return;
        // Copied into the task below, so the dialog's invoice does not hang on the handler's list.
        // The last callback takes a text and shows it in a snack bar on the table.
        const AccJsonObject invoice = rows.at(index);
        accRun(
            table, [table, invoice] { return accShowPurchaseLinesDialog(table, invoice); }, [] {},
            [table](const QString &text) { showAccSnackBar(table, text); });
    });
}

} // namespace

// Colour and text come from different fields and are settled separately: a row with is_paid true
// and no label shows a green "—".
AccTableCell accReportPaymentStatusCell(const AccJsonObject &row)
{
    // A status that gives no text reads as empty, which leaves the decision to is_paid.
    const QString status = asString(accReportValue(row, "payment_status")).value_or(QString());
    const AccJson &shown = accReportValue(row, "payment_status_label");
    const QString text = shown.is_null() ? accDash : asString(shown).value_or(accDash);
    // Either field is enough. The comparison is case-sensitive, so "Paid" without is_paid does not
    // count.
    const bool paid = status == QLatin1String("paid") || asBool(row, "is_paid");
    // The same text is passed for both outcomes, so `paid` decides only how the pill looks.
    return accStatusChip(paid, text, text).withWeight(800).withSize(10);
}

// Builds the chips, then up to three sections in a fixed order: the invoices, the totals by
// supplier and the payments to suppliers. A section whose list is empty drops out together with
// its table and the gap before it.
QWidget *accPurchasesReportView(const AccReportViewInput &input)
{
    const AccJsonObject &report = input.report;
    QList<AccStatChip *> chips =
        accReportCurrencyTotalChips(accReportValue(report, "by_currency"), 0xFF3B82F6, AccIcons::shoppingCart,
                                    accLabel("reports.purchasesTotal"));
    // Added without a test, unlike the two counts after it, so a report of no invoices still has a
    // chip row.
    chips << accReportChip(accLabel("reports.colCount"), accReportCountText(accReportValue(report, "count")), kGrey,
                           AccReportGlyphs::numbers);
    addCountChip(chips, accReportValue(report, "paid_count"), "reports.purchasesPaidTotal", 0xFF10B981,
                 AccIcons::checkCircle);
    addCountChip(chips, accReportValue(report, "credit_count"), "reports.purchasesCreditTotal", 0xFFF59E0B,
                 AccReportGlyphs::schedule);

    const QList<AccJsonObject> invoices = mapList(report, "rows");
    // Does not scroll itself: the whole view scrolls, and a second vertical scroll inside it would
    // get in the way.
    AccDataTable *invoiceTable = accReportTable(
        {
            {.headerKey = QStringLiteral("reports.colDate"), .width = 88, .key = "invoice_date"},
            {.headerKey = QStringLiteral("reports.colInvoice"), .width = 130, .key = "invoice_no", .weight = 700},
            {.headerKey = QStringLiteral("reports.colSupplier"), .width = 120, .key = "supplier_name"},
            {.headerKey = QStringLiteral("reports.colPaymentStatus"), .width = 72, .align = AccAlign::center,
             .render = accReportPaymentStatusCell},
            {.headerKey = QStringLiteral("reports.colItemsPreview"), .width = 160, .key = "items_preview",
             .render =
                 [](const AccJsonObject &row) {
                     // A null preview and one that gives no text both end as the dash, so the cell
                     // is not left blank for them.
                     const AccJson &preview = accReportValue(row, "items_preview");
                     const QString text = preview.is_null() ? accDash : asString(preview).value_or(accDash);
                     return accTextCell(text, AccText::pageSubtitle.color, AccText::pageSubtitle.weight)
                         .withSize(11)
                         .withLines(2);
                 }},
            {.headerKey = QStringLiteral("purchases.colLines"), .width = 48, .cell = CellKind::count, .key = "lines_count"},
            {.headerKey = QStringLiteral("reports.colCurrency"), .width = 52, .cell = CellKind::currency},
            {.headerKey = QStringLiteral("reports.colAmount"), .width = 110, .cell = CellKind::money, .key = "total",
             .weight = 900, .color = AccColors::primary},
        },
        invoices, false);
    // Replaces the general name accReportTable() gave it, which sets this table apart from the
    // other two in the view.
    invoiceTable->setObjectName(QStringLiteral("accReportInvoices"));
    // Has to come before detail(), which deletes the table when there are no invoices; the
    // connection then goes with it. Afterwards the pointer may no longer be valid.
    openLinesOnClick(invoiceTable, invoices);

    // The list starts with a gap of height 0, so with invoices the body grows to: gap 0, gap 16,
    // title, note, gap 8, card.
    QList<QWidget *> body = accReportBodyAfterHead();
    accReportAppendSection(body, detail(invoices, invoiceTable, "reports.purchasesInvoicesDetail",
                                        "reports.tapInvoiceForLines"));
    const QList<AccJsonObject> bySupplier = mapList(report, "by_supplier");
    accReportAppendSection(body, detail(bySupplier,
                                        accReportTable(supplierColumns("count", QStringLiteral("0"), 0xFF3B82F6, true),
                                                       bySupplier, false),
                                        "reports.purchasesBySupplier"));
    // These rows are payments and not purchases, hence a table of their own with the amount before
    // the count.
    const QList<AccJsonObject> payments = mapList(report, "supplier_payment_rows");
    accReportAppendSection(
        body, detail(payments,
                     accReportTable(supplierColumns("entry_count", QStringLiteral("1"), 0xFF92400E, false), payments,
                                    false),
                     "reports.purchasesSupplierPayments", "reports.purchasesPaymentsHint"));
    return accReportSectionedView(report, chips, body);
}

// The note has to stand above the chips here, so the chips become part of the body and the head
// keeps only the period line.
QWidget *accMaterialQtyReportView(const AccReportViewInput &input)
{
    const AccJsonObject &report = input.report;
    const QList<AccJsonObject> items = mapList(report, "items");
    QList<AccStatChip *> chips;
    const AccJson &itemCount = accReportValue(report, "item_count");
    // The report's own item_count comes first; the number of rows is handed over as the fallback,
    // so 7 items without an item_count read "7".
    chips << accReportChip(accLabel("reports.materialQtyItemCount"),
                           accReportCountText(itemCount, QString::number(items.size())), 0xFF3B82F6,
                           AccReportGlyphs::category);
    addCountChip(chips, accReportValue(report, "line_count"), "reports.materialQtyLineCount", kGrey,
                 AccReportGlyphs::list);
    addCountChip(chips, accReportValue(report, "invoice_count"), "reports.materialQtyInvoiceCount", 0xFF8B5CF6,
                 AccIcons::receiptLong);
    chips << accReportCurrencyTotalChips(accReportValue(report, "by_currency"), AccColors::primary, AccIcons::payments,
                                         accLabel("reports.materialQtyPurchasesTotal"));

    // The note sits between the period line and the chips.
    QList<QWidget *> body = {accReportNote(accLabel("reports.materialQtyIncludesDraftHint"), 11), accReportGap(8)};
    // The item count chip is always in the list, so there is a row here. The test keeps to the
    // rule that no null widget gets into the body.
    if (QWidget *row = accReportStatRow(chips))
        body << row;
    // The body already holds the note, so the section gets its 16 pixels without
    // accReportBodyAfterHead().
    accReportAppendSection(
        body, detail(items,
                     accReportTable(
                         {
                             {.headerKey = QStringLiteral("common.rowNum"), .width = 36, .cell = CellKind::rowNumber},
                             {.headerKey = QStringLiteral("reports.colStockItemName"), .width = 180, .cell = CellKind::itemName},
                             {.headerKey = QStringLiteral("items.colUnit"), .width = 64, .align = AccAlign::center,
                              .key = "unit_name"},
                             {.headerKey = QStringLiteral("reports.colQty"), .width = 90, .align = AccAlign::center,
                              .cell = CellKind::number, .key = "qty_total", .weight = 800},
                             {.headerKey = QStringLiteral("reports.colCurrency"), .width = 52, .cell = CellKind::currency},
                             {.headerKey = QStringLiteral("movements.colUnitCost"), .width = 90, .cell = CellKind::money,
                              .key = "avg_unit_cost"},
                             {.headerKey = QStringLiteral("reports.colAmount"), .width = 110, .cell = CellKind::money,
                              .key = "amount_total", .weight = 900, .color = AccColors::primary},
                             {.headerKey = QStringLiteral("reports.colCount"), .width = 56, .cell = CellKind::count,
                              .key = "line_count", .fallback = QStringLiteral("1")},
                         },
                         items, false),
                     "reports.materialQtyByItem"));
    // No chips are passed, as the body carries them already.
    return accReportSectionedView(report, {}, body);
}

QWidget *accCashReportView(const AccReportViewInput &input)
{
    const AccJsonObject &report = input.report;
    // Joined from three lists, so that the shared movement columns stand between the account's
    // name and currency on the left and its closing balance at the end.
    const QList<AccReportColumn> columns =
        QList<AccReportColumn>{
            {.headerKey = QStringLiteral("reports.colType"), .width = 120, .key = "name", .weight = 700},
            {.headerKey = QStringLiteral("reports.colCurrency"), .width = 70, .cell = CellKind::currency}}
        + accReportCashMovementColumns()
        + QList<AccReportColumn>{{.headerKey = QStringLiteral("reports.cashClosing"), .width = 110, .cell = CellKind::cash,
                                  .key = "closing_balance", .weight = 900, .color = AccColors::primary}};
    // Without accounts the table stays and shows its empty text, whereas a section of a sectioned
    // view would disappear.
    AccDataTable *table = accReportTable(columns, mapList(report, "accounts"), true);
    // With no chips and the last argument true the 8 pixel gap falls away; the 12 pixels under the
    // period line are the only distance to the table.
    return accReportFlatView(report, {}, table, true);
}

QWidget *accHospitalityReportView(const AccReportViewInput &input)
{
    const AccJsonObject &report = input.report;
    const QList<AccJsonObject> rows = mapList(report, "rows");
    QList<AccStatChip *> chips;
    // Falls back to the number of rows, as the item count of the quantities view does. This chip
    // is always there, so the gap above the table is too.
    chips << accReportChip(accLabel("reports.colCount"),
                           accReportCountText(accReportValue(report, "count"), QString::number(rows.size())),
                           0xFFDB2777, AccReportGlyphs::celebration);
    chips << accReportCurrencyTotalChips(accReportValue(report, "by_currency"), AccColors::primary, AccIcons::payments,
                                         accLabel("reports.colAmount"));
    AccDataTable *table = accReportTable(
        {
            {.headerKey = QStringLiteral("common.rowNum"), .width = 36, .cell = CellKind::rowNumber},
            {.headerKey = QStringLiteral("reports.colDate"), .width = 90, .key = "order_date"},
            {.headerKey = QStringLiteral("reports.colOrder"), .width = 120, .key = "order_label", .weight = 700},
            {.headerKey = QStringLiteral("reports.colTableNote"), .width = 200, .cell = CellKind::trimmed,
             .key = "table_note", .otherKey = "notes"},
            {.headerKey = QStringLiteral("reports.colAmount"), .cell = CellKind::money, .key = "amount", .weight = 800},
        },
        rows, true);
    return accReportFlatView(report, chips, table);
}
