#include "printing/acc_reports_printer.h"

#include "l10n/acc_localized_name.h"

#include <QHash>

namespace {

using Key = AccReportsPrinter::Labels::Key;

// In the order of Key; each row Arabic, Kurdish, Persian, Turkish, English.
const AccReportsPrinter::Labels::Table kLabels = {{
    {"الحساب", "هەژمار", "حساب", "Hesap", "Account"},
    {"السلف", "سەلەف", "مساعده\u200cها", "Avanslar", "Advances"},
    accScreenLabel("suppliers.fieldAmount"),
    {"متوسط التكلفة", "تێکڕای تێچوون", "میانگین بهای تمام\u200cشده", "Ortalama maliyet", "Avg cost"},
    {"حسب الحساب", "بەپێی هەژمار", "بر اساس حساب", "Hesaba göre", "By account"},
    {"حسب المورد", "بەپێی دابینکەر", "بر اساس تأمین\u200cکننده", "Tedarikçiye göre", "By supplier"},
    accScreenLabel("dashboard.cashBalance"),
    {"تفاصيل الوارد", "وەرگرتنەکانی سندووق", "دریافت\u200cهای نقدی", "Nakit tahsilatlar", "Cash receipts"},
    {"المستحقات", "قەرز", "بدهی", "Borç", "Charges"},
    {"الرصيد الختامي", "ماوەی کۆتایی", "مانده پایان دوره", "Kapanış bakiyesi", "Closing"},
    accScreenLabel("reports.colCount"),
    accScreenLabel("purchases.fieldCurrencyType"),
    accScreenLabel("suppliers.fieldDate"),
    {"حساب الذمة", "هەژماری قەرز", "حساب بدهی", "Cari hesap", "Account"},
    {"مبيعات الذمة", "فرۆشتنی قەرز", "فروش نسیه", "Vadeli satış", "Credit sales"},
    {"مبيعات الذمة", "فرۆشتنی قەرز", "فروش نسیه", "Vadeli satış", "Credit sales"},
    {"التفاصيل", "وردەکاری", "جزئیات", "Detaylar", "Details"},
    accScreenLabel("suppliers.colType"),
    accScreenLabel("nav.expenses"),
    accScreenLabel("expenses.fieldType"),
    {"من", "لە", "از", "Kaynak", "From"},
    {"الضيافة", "میوانداری", "پذیرایی", "İkram", "Hospitality"},
    {"الضيافات", "میوانداری", "پذیرایی", "İkram", "Hospitality"},
    {"الوارد (EUR)", "داهات (EUR)", "درآمد (EUR)", "Gelir (EUR)", "Income EUR"},
    {"الوارد (IQD)", "داهات (IQD)", "درآمد (IQD)", "Gelir (IQD)", "Income IQD"},
    {"بانتظار الترحيل", "چاوەڕوانی گواستنەوە", "در انتظار ثبت", "Bekleyen kayıt", "Pending"},
    {"الوارد المرحّل", "داهاتی گواستراوە", "درآمد ثبت\u200cشده", "Kayda alınmış gelir", "Posted income"},
    {"الوارد (USD)", "داهات (USD)", "درآمد (USD)", "Gelir (USD)", "Income USD"},
    {"رقم الفاتورة", "ژمارەی پسوولە", "شماره فاکتور", "Fatura no.", "Invoice"},
    {"فواتير المشتريات", "پسوولەکانی کڕین", "فاکتورها", "Faturalar", "Invoices"},
    accScreenLabel("transfers.fieldItem"),
    {"عدد الأصناف", "ژمارەی بەرهەم", "تعداد اقلام", "Kalem sayısı", "Items"},
    {"الأصناف", "بەرهەمەکان", "اقلام", "Kalemler", "Items"},
    AccPrinterWords::lineCount,
    accScreenLabel("purchases.colLines"),
    accScreenLabel("reports.colItemName"),
    AccPrinterWords::page,
    AccPrinterWords::user,
    {"الصافي", "پوخت", "خالص", "Net", "Net"},
    AccPrinterWords::rowNo,
    accScreenLabel("suppliers.fieldNotes"),
    accScreenLabel("suppliers.opening"),
    {"الطلب", "داواکاری", "سفارش", "Sipariş", "Order"},
    {"المستفيد", "وەرگر", "دریافت\u200cکننده", "Ödeme yapılan", "Payee"},
    {"المدفوعات", "پارەدان", "پرداخت\u200cها", "Ödemeler", "Payments"},
    {"حالة الدفع", "دۆخی پارەدان", "وضعیت پرداخت", "Ödeme durumu", "Status"},
    accScreenLabel("nav.payroll"),
    {"الرواتب والسلف", "مووچە و سەلەف", "حقوق و مساعده\u200cها", "Bordro ve avanslar", "Payroll & advances"},
    accScreenLabel("suppliers.period"),
    {"إلى", "تا", "تا", "–", "to"},
    {"مدفوعات الموردين", "پارەدانی دابینکەر", "پرداخت به تأمین\u200cکنندگان", "Tedarikçi ödemeleri",
     "Supplier payments"},
    accScreenLabel("purchases.colQty"),
    accScreenLabel("reports.colReason"),
    accScreenLabel("nav.receipts"),
    accScreenLabel("receipts.fieldType"),
    accScreenLabel("suppliers.colReference"),
    {"قيمة المبيعات", "بەهای فرۆشتن", "مبلغ فروش", "Satış tutarı", "Revenue"},
    {"مجموع المبيعات", "کۆی فرۆشتن", "جمع فروش", "Toplam satış", "Sales total"},
    {"تاريخ الوردية", "بەرواری شەفت", "تاریخ شیفت", "Vardiya tarihi", "Shift date"},
    accScreenLabel("inventory.colSku"),
    {"المصدر", "سەرچاوە", "منبع", "Kaynak", "Source"},
    {"الموظف", "کارمەند", "کارمند", "Personel", "Staff"},
    {"المحطة", "وێستگە", "ایستگاه", "İstasyon", "Station"},
    accScreenLabel("purchases.colSupplier"),
    {"مدفوعات الموردين", "پارەدانی دابینکەر", "پرداخت به تأمین\u200cکنندگان", "Tedarikçi ödemeleri",
     "Supplier payments"},
    {"ملاحظة الطاولة", "تێبینی مێز", "یادداشت میز", "Masa notu", "Table note"},
    {"الوقت", "کات", "زمان", "Saat", "Time"},
    {"إلى", "بۆ", "به", "Hedef", "To"},
    accScreenLabel("reports.salesTopItems"),
    accScreenLabel("purchases.colTotal"),
    accScreenLabel("inventory.colUnit"),
    {"نوع تقرير غير مدعوم للطباعة", "جۆری ڕاپۆرت پشتگیری ناکرێت", "نوع گزارش برای چاپ پشتیبانی نمی\u200cشود",
     "Yazdırma için desteklenmeyen rapor türü", "Unsupported report type"},
    accScreenLabel("purchases.colWarehouse"),
    {"نوع الإتلاف", "جۆری تەلەف", "نوع ضایعات", "Fire türü", "Waste type"},

    accScreenLabel("reports.purchasesCreditTotal"),
    accScreenLabel("reports.expensesTotal"),
    accScreenLabel("reports.materialQtyInvoiceCount"),
    accScreenLabel("reports.materialQtyPurchasesTotal"),
    accScreenLabel("reports.netResult"),
    accScreenLabel("reports.purchasesPaidTotal"),
    accScreenLabel("reports.purchasesCash"),

    accScreenLabel("reports.typeDaily"),
    accScreenLabel("reports.typeSales"),
    accScreenLabel("reports.typeItems"),
    accScreenLabel("reports.typePurchases"),
    accScreenLabel("reports.typeMaterialQty"),
    accScreenLabel("reports.typeCash"),
    accScreenLabel("reports.typeHospitality"),
    accScreenLabel("reports.typeDebt"),
    accScreenLabel("reports.typeWaste"),
    accScreenLabel("reports.typeExpensesByType"),
    accScreenLabel("reports.typeReceiptsByType"),
    accScreenLabel("nav.currency_exchange"),
    {"تقرير", "ڕاپۆرت", "گزارش", "Rapor", "Report"},
}};

} // namespace

AccReportsPrinter::Labels::Labels(AccLocale locale) : m_texts(kLabels, locale) {}

const AccReportsPrinter::Labels::Table &AccReportsPrinter::Labels::table()
{
    return kLabels;
}

QString AccReportsPrinter::Labels::titleForKind(const QString &kind) const
{
    static const QHash<QString, Key> titles = {
        {QStringLiteral("daily"), Key::titleDaily},
        {QStringLiteral("sales"), Key::titleSales},
        {QStringLiteral("item-sales"), Key::titleItemSales},
        {QStringLiteral("purchases"), Key::titlePurchases},
        {QStringLiteral("material-quantities"), Key::titleMaterialQty},
        {QStringLiteral("cash"), Key::titleCash},
        {QStringLiteral("hospitality"), Key::titleHospitality},
        {QStringLiteral("debt"), Key::titleDebt},
        {QStringLiteral("waste"), Key::titleWaste},
        {QStringLiteral("expenses-by-type"), Key::titleExpensesByType},
        {QStringLiteral("receipts-by-type"), Key::titleReceiptsByType},
        {QStringLiteral("currency-exchange"), Key::titleCurrencyExchange},
    };
    return m_texts(titles.value(kind, Key::titleOther));
}

QString AccReportsPrinter::Labels::itemName(const AccJsonObject &row) const
{
    const AccJson *name = accJsonFind(row, "name");
    const AccJson *itemName = accJsonFind(row, "item_name");
    if ((!name || name->is_null()) && itemName && !itemName->is_null()) {
        AccJsonObject copy = row;
        copy["name"] = *itemName;
        return AccLocalizedName::resolve(copy, locale());
    }
    return AccLocalizedName::resolve(row, locale());
}

QString AccReportsPrinter::Labels::periodLine(const AccJson &from, const AccJson &to) const
{
    // In a right-to-left line each value opens with a left-to-right mark:
    // after Arabic words a date's digits would otherwise count as Arabic
    // numbers and its parts would stand in reverse ("01-05-2024").
    const QString mark = locale().isRightToLeft() ? QStringLiteral("\u200E") : QString();
    return m_texts(Key::period) + QStringLiteral(": ") + mark + AccReportsPrinter::trimOrDash(from) + u' '
           + m_texts(Key::periodTo) + u' ' + mark + AccReportsPrinter::trimOrDash(to);
}
