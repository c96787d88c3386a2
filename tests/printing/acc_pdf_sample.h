/*
 * Builds a complete report with fixed data, so that layout and printing can be tried in both
 * languages, both page orientations and any table length. make picks the language and prepares the
 * texts a test may look for. document then sets the page format, direction, header and footer, and
 * adds the body from top to bottom: chips, figures, table, total and signatures. The order of the
 * add calls is the order on the page, and the flexible spacer near the end must stay between the
 * total and the signatures.
 */
#pragma once

#include "printing/acc_pdf_document.h"
#include "printing/acc_pdf_fonts.h"
#include "printing/acc_pdf_numbers.h"
#include "printing/acc_pdf_table.h"
#include "printing/acc_pdf_text.h"

#include <QStringList>

// A sample document in the shape of the system's printed reports, in Arabic
// (right to left, first table column at the right) or English: a page header
// with the brand, the title, the time of printing and the user; a filter line
// and a rule; summary chips; a boxed summary of four figures; a long table
// with a heading row; a total pushed to the end of the line; signatures at the
// foot of the last page; a footer "Page k / N" on every page.
struct AccPdfSample
{
    bool arabic = false;
    QString title;
    QString amountShown; // "1,234.50", in the first row's amount cell

    AccPdfDocument document(bool landscape, int rowCount) const;
    static AccPdfSample make(bool arabic);
};

// The shown amount is formatted from 1234.5, the same number that document gives its first row, so
// the two must be changed together.
inline AccPdfSample AccPdfSample::make(bool arabic)
{
    AccPdfSample sample;
    sample.arabic = arabic;
    sample.title = arabic ? QStringLiteral("تقرير المخزون") : QStringLiteral("Inventory report");
    sample.amountShown = AccPdfNumbers::money(1234.5);
    return sample;
}

// The content depends on the language and rowCount alone, without clock or random values. With
// rowCount 0 the table has no body rows, so amountShown does not appear in it.
inline AccPdfDocument AccPdfSample::document(bool landscape, int rowCount) const
{
    const AccPdfStyle regular7(AccPdfFonts::regular(), 7);
    const AccPdfStyle regular8(AccPdfFonts::regular(), 8);
    const AccPdfStyle bold8(AccPdfFonts::bold(), 8);
    const AccPdfStyle bold10(AccPdfFonts::bold(), 10);
    const AccPdfStyle bold12(AccPdfFonts::bold(), 12);
    const AccPdfStyle label8 = bold8.withColour(0xFF6B7280);
    const QRgb accent = 0xFFE9252E;
    // Picks the text for the sample's language; the literals are read as UTF-8, which the Arabic
    // ones need.
    const auto t = [this](const char *ar, const char *en) {
        return arabic ? QString::fromUtf8(ar) : QString::fromUtf8(en);
    };

    // The order is left, top, right, bottom, so the bottom margin of 22 is a little larger than
    // the top one of 18.
    const QMarginsF margins(24, 18, 24, 22);
    AccPdfDocument doc(landscape ? AccPdfPageFormat::a4Landscape(margins) : AccPdfPageFormat::a4Portrait(margins));
    doc.setDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
    doc.setTitle(title);

    const AccPdfElement header = AccPdf::column({
        AccPdf::row({
            AccPdf::column({AccPdfText::text(QStringLiteral("KORVANE"), bold10), AccPdf::gap(4),
                            AccPdfText::text(title, bold12)})
                .crossAlign(AccPdfAlign::start)
                .expanded(),
            AccPdf::column({AccPdfText::ltr(QStringLiteral("2024-05-31  18:42:07"), regular7),
                            AccPdfText::labelValueInline(t("المستخدم", "User"), regular7, t("سارة أحمد", "Sarah Ahmed"))})
                .crossAlign(AccPdfAlign::end),
        })
            .crossAlign(AccPdfAlign::top),
        AccPdf::gap(6),
        AccPdfText::text(t("المستودع: Main مستودع  •  المخزون المنخفض فقط", "Warehouse: Main — store  •  Low stock only"),
                         regular7),
        AccPdf::gap(8),
        AccPdf::rule(0.5, 0xFF000000, 16),
        AccPdf::gap(6),
    });
    // The header ignores the page numbers, so one element is built beforehand and captured by
    // value.
    doc.setHeader([header](int, int) { return header; });
    // The footer needs the page and the page count, so it is built on call: page 2 of 5 gives
    // "Page 2 / 5".
    doc.setFooter([=](int page, int pages) {
        return AccPdf::column({AccPdf::gap(6),
                               AccPdfText::text(QStringLiteral("%1 %2 / %3").arg(t("الصفحة", "Page")).arg(page).arg(pages),
                                                regular7, AccPdfAlign::center)})
            .tag(QStringLiteral("page-label"));
    });

    QList<AccPdfElement> chips;
    const QStringList chipLabels{t("المتبقي ($)", "Remaining ($)"), t("المدفوع ($)", "Payments ($)"),
                                 t("الخصومات ($)", "Deductions ($)"), t("السلف ($)", "Advances ($)"),
                                 t("الراتب ($)", "Salary ($)")};
    // The amounts grow with the index, from 1250.4 to 6252. The two-argument arg fills both places
    // in one pass, so a label containing a percent sign and a digit would not disturb the amount.
    for (int i = 0; i < chipLabels.size(); ++i)
        chips << AccPdfText::text(QStringLiteral("%1: %2 $").arg(chipLabels[i], AccPdfNumbers::whole(1250.4 * (i + 1))),
                                  bold8)
                     .padding(QMarginsF(8, 0, 0, 0));
    doc.add(AccPdf::wrap(chips, 4, 4).mainAlign(AccPdfAlign::end));
    doc.add(AccPdf::gap(8));

    // Makes one boxed figure: a narrow accent strip, then the label above its amount. The amount
    // is set left to right so that digits and currency keep their order in an Arabic document.
    const auto stat = [&](const QString &label, double amount) {
        return AccPdf::row({AccPdf::box(AccPdf::gap(30)).width(2).fill(accent), AccPdf::gap(6),
                            AccPdf::column({AccPdfText::text(label, label8), AccPdf::gap(2),
                                            AccPdfText::ltr(AccPdfNumbers::whole(amount) + QStringLiteral(" IQD"),
                                                            bold12)})
                                .crossAlign(AccPdfAlign::start)
                                .expanded()})
            .crossAlign(AccPdfAlign::center)
            .padding(6, 4)
            .fill(0xFFF8FAFC)
            .border(0.5, 0xFFE5E7EB)
            .expanded();
    };
    // The four figures cover a large fraction, a round number, a negative and zero.
    doc.add(AccPdf::row({stat(t("الرصيد الختامي", "Closing"), 1234567.8), stat(t("الدائن", "Credit"), 250000),
                         stat(t("المدين", "Debit"), -4200.5), stat(t("الافتتاحي", "Opening"), 0)},
                        8));
    doc.add(AccPdf::gap(12));

    // The first column has a fixed width of 22 and the rest share what remains by weight. The
    // weights add up to 4.6, so the item name gets 2.0 / 4.6, about 43 percent of it. The heading
    // and the rows below supply five cells to match.
    AccPdfTable table({AccPdfColumn::fixed(22, AccPdfAlign::center), AccPdfColumn::relative(0.9, AccPdfAlign::center),
                       AccPdfColumn::relative(2.0, AccPdfAlign::right), AccPdfColumn::relative(0.7, AccPdfAlign::right),
                       AccPdfColumn::relative(1.0, AccPdfAlign::right)});
    table.setBorder(0.4).setHeaderFill(0xFFE8E8E8).setHeaderPadding(4, 5).setCellPadding(4).setMirrored(arabic);
    table.setHeader({t("م", "#"), t("رمز الصنف", "SKU"), t("اسم الصنف", "Item"), t("الكمية", "Qty"),
                     t("المبلغ", "Amount")},
                    bold8);
    const QStringList names = arabic ? QStringList{QStringLiteral("طماطم حمراء"), QStringLiteral("خيار"),
                                                   QStringLiteral("زيت زيتون بكر ممتاز"), QStringLiteral("أرز بسمتي"),
                                                   QStringLiteral("سكر ناعم"), QStringLiteral("دقيق — نوع أول")}
                                     : QStringList{QStringLiteral("Red tomatoes"), QStringLiteral("Cucumbers"),
                                                   QStringLiteral("Extra virgin olive oil"),
                                                   QStringLiteral("Basmati rice"), QStringLiteral("Fine sugar"),
                                                   QStringLiteral("Flour — first grade")};
    // Sums the unrounded amounts and is formatted once at the end, so it can differ slightly from
    // a sum of the printed cells.
    double total = 0;
    for (int i = 0; i < rowCount; ++i) {
        // Repeats after seven rows: 1, 3.5, 6, 8.5, 11, 13.5, 16.
        const double quantity = (i % 7) * 2.5 + 1;
        // The first row is fixed to match amountShown. The second has quantity 3.5 and so 3.5 *
        // 750.25 = 2625.875.
        const double amount = i == 0 ? 1234.5 : quantity * 750.25;
        total += amount;
        // Marks the fifth row in red and then every ninth one after it: indexes 4, 13, 22.
        const AccPdfStyle qtyStyle = i % 9 == 4 ? bold8.withColour(0xFFC00000) : bold8;
        // The number is padded to at least four digits, so the first row is SKU-0001. The names
        // start again after six rows, and odd indexes get a light fill.
        table.addRow({AccPdfText::ltr(QString::number(i + 1), regular8),
                      AccPdfText::ltr(QStringLiteral("SKU-%1").arg(i + 1, 4, 10, QLatin1Char('0')), regular8),
                      AccPdfText::text(names[i % names.size()], regular8),
                      AccPdfText::ltr(AccPdfNumbers::upTo2(quantity), qtyStyle),
                      AccPdfText::ltr(AccPdfNumbers::money(amount), regular8)},
                     i % 2 == 1 ? std::optional<QRgb>(0xFFF8FAFC) : std::nullopt);
    }
    doc.add(table.setTag(QStringLiteral("lines")));
    doc.add(AccPdf::gap(10));
    // The direction is fixed to left to right, so the amount stands left of the colon and the
    // label in both languages.
    doc.add(AccPdf::row({AccPdfText::ltr(AccPdfNumbers::money(total), regular8),
                         AccPdfText::text(QStringLiteral(" : "), bold8),
                         AccPdfText::text(t("إجمالي المبالغ", "Total amount"), bold8)})
                .mainAlign(AccPdfAlign::right)
                .direction(Qt::LeftToRight));
    // Takes up the free height that is left, which pushes the signatures down to the foot of the
    // page.
    doc.add(AccPdf::spacer());
    // The gap of 24 above the rule leaves room to sign, and the equal expansion gives both
    // signatures the same width.
    const auto signature = [&](const QString &label) {
        return AccPdf::column({AccPdf::gap(24), AccPdf::rule(0.5), AccPdf::gap(5),
                               AccPdfText::text(label + QStringLiteral(" :"), bold8, AccPdfAlign::center)})
            .expanded();
    };
    doc.add(AccPdf::row({signature(t("المستلم", "Receiver")), AccPdf::gap(48), signature(t("المنظم", "Prepared by"))})
                .tag(QStringLiteral("signatures")));
    return doc;
}
