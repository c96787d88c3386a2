#pragma once

#include <QList>
#include <QString>

// The twelve reports of the reports page, in the order of its menu.
enum class AccReportKind {
    daily,
    sales,
    items,
    purchases,
    materialQty,
    cash,
    hospitality,
    debt,
    waste,
    expensesByType,
    receiptsByType,
    currencyExchange,
};

// One report: its name towards the service (the request path, the export
// path and the printer's kind), the label of its menu entry and its glyph.
struct AccReportKindInfo
{
    AccReportKind kind;
    QString slug;
    QString titleKey;
    char16_t glyph;
};

// Every report, in menu order.
const QList<AccReportKindInfo> &accReportKinds();
const AccReportKindInfo &accReportKindInfo(AccReportKind kind);
inline QString accReportSlug(AccReportKind kind)
{
    return accReportKindInfo(kind).slug;
}
