#include "printing/acc_reports_printer.h"

#include "l10n/acc_localized_name.h"

#include <QHash>

namespace {

using Key = AccReportsPrinter::Labels::Key;

// In the order of Key; each row Arabic, Kurdish, Persian, Turkish, English.
const AccReportsPrinter::Labels::Table kLabels = {{
    {"الحساب", "هەژمار", "حساب", "Hesap", "Account"},
    {"السلف", "سەلەف", "مساعده\u200cها", "Avanslar", "Advances"},
    {"المبلغ", "بڕی پارە", "مبلغ", "Tutar", "Amount"},
    {"متوسط التكلفة", "تێکڕای تێچوون", "میانگین بهای تمام\u200cشده", "Ortalama maliyet", "Avg cost"},
    {"حسب الحساب", "بەپێی هەژمار", "بر اساس حساب", "Hesaba göre", "By account"},
    {"حسب المورد", "بەپێی دابینکەر", "بر اساس تأمین\u200cکننده", "Tedarikçiye göre", "By supplier"},
    {"رصيد الصندوق", "ماوەی سندووق", "مانده صندوق", "Kasa bakiyesi", "Cash balance"},
    {"تفاصيل الوارد", "وەرگرتنەکانی سندووق", "دریافت\u200cهای نقدی", "Nakit tahsilatlar", "Cash receipts"},
    {"المستحقات", "قەرز", "بدهی", "Borç", "Charges"},
    {"الرصيد الختامي", "ماوەی کۆتایی", "مانده پایان دوره", "Kapanış bakiyesi", "Closing"},
    {"العدد", "ژمارە", "تعداد", "Adet", "Count"},
    {"العملة", "دراو", "ارز", "Para birimi", "Currency"},
    {"التاريخ", "بەروار", "تاریخ", "Tarih", "Date"},
    {"حساب الذمة", "هەژماری قەرز", "حساب بدهی", "Cari hesap", "Account"},
    {"مبيعات الذمة", "فرۆشتنی قەرز", "فروش نسیه", "Vadeli satış", "Credit sales"},
    {"مبيعات الذمة", "فرۆشتنی قەرز", "فروش نسیه", "Vadeli satış", "Credit sales"},
    {"التفاصيل", "وردەکاری", "جزئیات", "Detaylar", "Details"},
    {"النوع", "جۆر", "نوع", "Tür", "Type"},
    {"المصاريف", "خەرجی", "هزینه\u200cها", "Giderler", "Expenses"},
    {"نوع المصروف", "جۆری خەرجی", "نوع هزینه", "Gider türü", "Expense type"},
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
    {"الصنف", "بەرهەم", "قلم", "Kalem", "Item"},
    {"عدد الأصناف", "ژمارەی بەرهەم", "تعداد اقلام", "Kalem sayısı", "Items"},
    {"الأصناف", "بەرهەمەکان", "اقلام", "Kalemler", "Items"},
    {"عدد البنود", "ژمارەی هێڵ", "تعداد ردیف\u200cها", "Satır sayısı", "Lines"},
    {"البنود", "هێڵەکان", "ردیف\u200cها", "Satırlar", "Lines"},
    {"الصفحة", "لاپەڕە", "صفحه", "Sayfa", "Page"},
    {"المستخدم", "بەکارهێنەر", "کاربر", "Kullanıcı", "User"},
    {"الصافي", "پوخت", "خالص", "Net", "Net"},
    {"م", "ژ", "ش", "#", "#"},
    {"ملاحظات", "تێبینی", "یادداشت\u200cها", "Notlar", "Notes"},
    {"الرصيد الافتتاحي", "ماوەی سەرەتا", "مانده اول دوره", "Açılış bakiyesi", "Opening"},
    {"الطلب", "داواکاری", "سفارش", "Sipariş", "Order"},
    {"المستفيد", "وەرگر", "دریافت\u200cکننده", "Ödeme yapılan", "Payee"},
    {"المدفوعات", "پارەدان", "پرداخت\u200cها", "Ödemeler", "Payments"},
    {"حالة الدفع", "دۆخی پارەدان", "وضعیت پرداخت", "Ödeme durumu", "Status"},
    {"الرواتب", "مووچە", "حقوق و دستمزد", "Bordro", "Payroll"},
    {"الرواتب والسلف", "مووچە و سەلەف", "حقوق و مساعده\u200cها", "Bordro ve avanslar", "Payroll & advances"},
    {"الفترة", "ماوە", "دوره", "Dönem", "Period"},
    {"إلى", "تا", "تا", "–", "to"},
    {"مدفوعات الموردين", "پارەدانی دابینکەر", "پرداخت به تأمین\u200cکنندگان", "Tedarikçi ödemeleri",
     "Supplier payments"},
    {"الكمية", "بڕ", "مقدار", "Miktar", "Qty"},
    {"السبب", "هۆکار", "شرح", "Açıklama", "Reason"},
    {"الاستلامات", "وەرگرتن", "دریافت\u200cها", "Tahsilatlar", "Receipts"},
    {"نوع الاستلام", "جۆری وەرگرتن", "نوع دریافت", "Tahsilat türü", "Receipt type"},
    {"رقم المرجع", "ژمارەی سەرچاوە", "شماره مرجع", "Referans", "Reference"},
    {"قيمة المبيعات", "بەهای فرۆشتن", "مبلغ فروش", "Satış tutarı", "Revenue"},
    {"مجموع المبيعات", "کۆی فرۆشتن", "جمع فروش", "Toplam satış", "Sales total"},
    {"تاريخ الوردية", "بەرواری شەفت", "تاریخ شیفت", "Vardiya tarihi", "Shift date"},
    {"رمز الصنف", "کۆدی بەرهەم", "کد قلم", "SKU", "SKU"},
    {"المصدر", "سەرچاوە", "منبع", "Kaynak", "Source"},
    {"الموظف", "کارمەند", "کارمند", "Personel", "Staff"},
    {"المحطة", "وێستگە", "ایستگاه", "İstasyon", "Station"},
    {"المورد", "دابینکەر", "تأمین\u200cکننده", "Tedarikçi", "Supplier"},
    {"مدفوعات الموردين", "پارەدانی دابینکەر", "پرداخت به تأمین\u200cکنندگان", "Tedarikçi ödemeleri",
     "Supplier payments"},
    {"ملاحظة الطاولة", "تێبینی مێز", "یادداشت میز", "Masa notu", "Table note"},
    {"الوقت", "کات", "زمان", "Saat", "Time"},
    {"إلى", "بۆ", "به", "Hedef", "To"},
    {"أكثر الأصناف مبيعاً", "پڕفرۆشترین بەرهەمەکان", "برترین اقلام", "En çok satanlar", "Top items"},
    {"الإجمالي", "کۆ", "جمع", "Toplam", "Total"},
    {"الوحدة", "یەکە", "واحد", "Birim", "Unit"},
    {"نوع تقرير غير مدعوم للطباعة", "جۆری ڕاپۆرت پشتگیری ناکرێت", "نوع گزارش برای چاپ پشتیبانی نمی\u200cشود",
     "Yazdırma için desteklenmeyen rapor türü", "Unsupported report type"},
    {"المستودع", "کۆگا", "انبار", "Depo", "Warehouse"},
    {"نوع الإتلاف", "جۆری تەلەف", "نوع ضایعات", "Fire türü", "Waste type"},

    {"التقرير اليومي", "ڕاپۆرتی ڕۆژانە", "گزارش روزانه", "Günlük rapor", "Daily report"},
    {"تقرير المبيعات", "ڕاپۆرتی فرۆشتن", "گزارش فروش", "Satış raporu", "Sales report"},
    {"مبيعات الأصناف", "فرۆشتنی بەرهەمەکان", "فروش اقلام", "Ürün satışları", "Item sales"},
    {"تقرير المشتريات", "ڕاپۆرتی کڕین", "گزارش خرید", "Satın alma raporu", "Purchases report"},
    {"كميات المواد", "بڕی بەرهەمەکان", "مقدار اقلام", "Malzeme miktarları", "Material quantities"},
    {"تقرير الصندوق", "ڕاپۆرتی سندووق", "گزارش صندوق", "Kasa raporu", "Cash report"},
    {"تقرير الضيافات", "ڕاپۆرتی میوانداری", "گزارش پذیرایی", "İkram raporu", "Hospitality report"},
    {"تقرير الذمم", "ڕاپۆرتی قەرز", "گزارش بدهی", "Cari hesap raporu", "Debt report"},
    {"تقرير الإتلاف", "ڕاپۆرتی تەلەف", "گزارش ضایعات", "Fire raporu", "Waste report"},
    {"مصروفات حسب النوع", "خەرجی بەپێی جۆر", "هزینه\u200cها بر اساس نوع", "Türe göre giderler", "Expenses by type"},
    {"استلامات حسب النوع", "وەرگرتن بەپێی جۆر", "دریافت\u200cها بر اساس نوع", "Türe göre tahsilatlar",
     "Receipts by type"},
    {"تصريف العملة", "گۆڕینی دراو", "تبدیل ارز", "Döviz bozdurma", "Currency exchange"},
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
