#include "printing/acc_printer_labels.h"

#include "l10n/acc_strings_data.h"

#include <QDebug>
#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTest>

#include <algorithm>
#include <utility>

// The printers' label tables: every table of the program registers itself, so
// these checks read all of them, whatever printers exist. Each printed text is
// written in its own column's language, and one meaning prints with the same
// words on every document and on the screen.
class TstAccPrinterLabels : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void textsFromTheLabelFiles();
    void everyPrinterRegistersItsTable();
    void checksCatchWrongCells_data();
    void checksCatchWrongCells();
    void everyCellInItsLanguage_data();
    void everyCellInItsLanguage();
    void oneConceptPrintsOneWay();
};

namespace {

enum class Language { ar, ku, fa, tr, en };

// A table defined without a printer's name, as a new printer may write it.
enum class Probe { page, count };
const AccPrinterLabels<Probe>::Table kProbe = {{
    AccPrinterWords::page,
}};

QRegularExpression pattern(const QString &expression)
{
    return QRegularExpression(expression, QRegularExpression::UseUnicodePropertiesOption
                                              | QRegularExpression::CaseInsensitiveOption);
}

// A whole word of Arabic script (the zero-width non-joiner belongs to the
// word).
QRegularExpression arabicWord(const QString &word)
{
    return pattern(QStringLiteral("(?<![\\p{L}\\x{200C}])(") + word + QStringLiteral(")(?![\\p{L}\\x{200C}])"));
}

// Every match of `expression` in `text` but the words of `allowed`.
QStringList matches(const QRegularExpression &expression, const QString &text, const QSet<QString> &allowed = {})
{
    QStringList found;
    for (QRegularExpressionMatchIterator it = expression.globalMatch(text); it.hasNext();) {
        const QString word = it.next().captured(1);
        if (!allowed.contains(word))
            found << word;
    }
    return found;
}

QStringList persianFaults(const QString &text)
{
    static const QRegularExpression arabicLetters = pattern(QStringLiteral("([\\x{0629}\\x{064A}\\x{0643}\\x{0649}\\x{0625}])"));
    // Persian writes hamza on alif inside a word (تأمین، مبدأ), never at its
    // start (Arabic أول، أصناف).
    static const QRegularExpression initialHamza = arabicWord(QStringLiteral("\\x{0623}\\p{L}*"));
    // The Arabic article: a few Persian words begin with the same letters.
    static const QRegularExpression article = arabicWord(QStringLiteral("ال\\p{L}+"));
    static const QSet<QString> persianAl{QStringLiteral("الزامی"), QStringLiteral("الگو"), QStringLiteral("الان"),
                                         QStringLiteral("البته")};
    // Arabic words of these documents that Persian says otherwise.
    static const QRegularExpression arabicWords = arabicWord(
        QStringLiteral("جرد|مبیعات|ذمه|فروقات|قیمه|کمیه|سعر|رصید|مرتجع|دفعه|موجبه|سالبه|تقریر|مخزون|کشف حساب"));
    // Compounds and plurals that need the zero-width non-joiner after a
    // joining letter.
    static const QRegularExpression fused = arabicWord(
        QStringLiteral("پیش(?:نویس|نمایش)|\\p{L}*[بپتثجچحخسشصضطظعغفقکگلمنهی](?:شده|کننده|گیرنده|ها|های|گذاری)"));
    static const QSet<QString> joinedWords{QStringLiteral("تنها"), QStringLiteral("بها"), QStringLiteral("بهای")};

    QStringList faults;
    for (const QString &letter : matches(arabicLetters, text))
        faults << QStringLiteral("the Arabic letter %1, which Persian does not write").arg(letter);
    for (const QString &word : matches(initialHamza, text))
        faults << QStringLiteral("«%1» begins with أ").arg(word);
    for (const QString &word : matches(article, text, persianAl))
        faults << QStringLiteral("«%1» has the Arabic article").arg(word);
    for (const QString &word : matches(arabicWords, text))
        faults << QStringLiteral("the Arabic word «%1»").arg(word);
    for (const QString &word : matches(fused, text, joinedWords))
        faults << QStringLiteral("«%1» lacks its zero-width non-joiner").arg(word);
    return faults;
}

QStringList turkishFaults(const QString &text)
{
    // English words left in a Turkish text, and words half replaced.
    static const QRegularExpression english = pattern(QStringLiteral(
        "\\b(variance|scope|periods?|return|sale|only|qty|statement|account|price|code|count|debit|credit|gifts?|"
        "payment|total|lines?|receiver|prepared|created|by|report|value|val|avg|positive|negative|first|last|with|"
        "stock|items?|list|document|low|date|user|page|draft|posted|notes|type|reference|warehouse|unit|search|name|"
        "description|opening|balance|forward|periodic|system|counted|invoice|supplier|currency|rate|discount|"
        "purchase|receipt)\\b"));
    static const QRegularExpression garbled = pattern(QStringLiteral("(Bitişplam|Adeted|Dönemic)"));
    QStringList faults;
    for (const QString &word : matches(english, text))
        faults << QStringLiteral("the English word «%1»").arg(word);
    for (const QString &word : matches(garbled, text))
        faults << QStringLiteral("the garbled word «%1»").arg(word);
    return faults;
}

// What is wrong with a printed text in a language; empty when nothing is.
QStringList faultsOf(Language language, const QString &text)
{
    if (text.trimmed().isEmpty())
        return {QStringLiteral("empty")};
    QStringList faults;
    if (text != text.trimmed())
        faults << QStringLiteral("blanks at an end");
    const auto has = [&text](const char *expression) {
        return pattern(QString::fromUtf8(expression)).match(text).hasMatch();
    };
    switch (language) {
    case Language::ar:
        if (has("[\\x{06CC}\\x{06A9}\\x{06D5}\\x{06B5}\\x{06CE}\\x{0695}]"))
            faults << QStringLiteral("a Persian or Kurdish letter in Arabic");
        break;
    case Language::ku:
        if (has("[\\x{0629}\\x{064A}\\x{0643}\\x{0649}]"))
            faults << QStringLiteral("an Arabic letter (ة ي ك ى) where Sorani writes its own");
        // Sorani ends a word in "ە"; "ه" is only h.
        if (has("\\x{0647}(?!\\p{L})"))
            faults << QStringLiteral("a word ending in ه where Sorani writes ە");
        break;
    case Language::fa:
        faults << persianFaults(text);
        break;
    case Language::tr:
        faults << turkishFaults(text);
        if (has("\\p{Arabic}"))
            faults << QStringLiteral("Arabic script in Turkish");
        break;
    case Language::en:
        if (has("\\p{Arabic}"))
            faults << QStringLiteral("Arabic script in English");
        break;
    }
    return faults;
}

Language languageOf(AccLocale locale)
{
    return Language(locale.index());
}

// Fails with every fault on its own line: a failure message alone is cut
// short.
void expectNone(const QStringList &faults)
{
    for (const QString &fault : faults)
        qWarning().noquote() << fault;
    QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 fault(s), listed above").arg(faults.size())));
}

// The texts only documents print: each is checked as the printer's own.
const QString kPrintedArea = QStringLiteral("printed.");

bool isPrintedOnly(const AccPrinterText &text)
{
    return QString::fromLatin1(text.labelKey()).startsWith(kPrintedArea);
}

QString rowName(const AccPrinterLabelTableInfo &table, qsizetype row)
{
    const AccPrinterText &text = table.rows[std::size_t(row)];
    return QStringLiteral("%1 printer, row %2 «%3» (label %4)")
        .arg(table.printer)
        .arg(row + 1)
        .arg(text.text(AccLocale::en), QString::fromLatin1(text.labelKey()));
}

} // namespace

// A printed text reads its label, the screen's or the printed area's.
void TstAccPrinterLabels::textsFromTheLabelFiles()
{
    constexpr AccPrinterText shared = accScreenLabel("common.status");
    QCOMPARE(QString::fromLatin1(shared.labelKey()), QStringLiteral("common.status"));
    constexpr AccPrinterText printed = accPrintedLabel("printed.stockCount.colSystem");
    for (const AccLocale locale : AccLocale::all()) {
        QCOMPARE(shared.text(locale), AccStringsData::instance().lookup(locale, QStringLiteral("common.status")));
        QCOMPARE(printed.text(locale),
                 AccStringsData::instance().lookup(locale, QStringLiteral("printed.stockCount.colSystem")));
    }
    QCOMPARE(printed.text(AccLocale::tr), QStringLiteral("Sistem"));
}

// Every printer's table is there once the program is linked; a printer is a
// name that stands once.
void TstAccPrinterLabels::everyPrinterRegistersItsTable()
{
    QSet<QString> printers;
    for (const AccPrinterLabelTableInfo &table : accPrinterLabelTables()) {
        const QString &name = table.printer;
        QVERIFY2(!printers.contains(name), qPrintable(QStringLiteral("two tables named %1").arg(name)));
        QVERIFY2(!table.rows.empty(), qPrintable(name));
        printers << name;
    }
    // One without a name goes by where it stands.
    QVERIFY2(std::any_of(printers.cbegin(), printers.cend(),
                         [](const QString &name) { return name.startsWith(u"tst_acc_printer_labels.cpp:"); }),
             qPrintable(QStringList(printers.values()).join(u", ")));
    QCOMPARE(kProbe[Probe::page].text(AccLocale::tr), AccPrinterWords::page.text(AccLocale::tr));
    for (const char *printer : {"amount words", "inventory", "items", "manufacturing issue", "payroll", "purchase", "statement",
                                "stock count", "stock issue", "transfer", "voucher", "waste issue"}) {
        QVERIFY2(printers.contains(QString::fromUtf8(printer)),
                 qPrintable(QStringLiteral("no label table of the %1 printer among: %2")
                                .arg(QString::fromUtf8(printer), QStringList(printers.values()).join(u", "))));
    }
}

// The checks find the wrong cells the printed documents once carried, and
// leave the right words alone.
void TstAccPrinterLabels::checksCatchWrongCells_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("wrong");
    const auto row = [](Language language, const char *text, bool wrong) {
        QTest::addRow("%s %s", wrong ? "wrong" : "right", text) << int(language) << QString::fromUtf8(text) << wrong;
    };
    // Persian cells written in Arabic, or without their non-joiner.
    for (const char *text : {"نطاق الطباعه", "کمیه النظام", "قیمه المجرود", "أُدخل بواسطه", "مجهز الفاتوره",
                             "إجمالی مدین", "البیان", "قائمه أصناف موجودی", "پیشنویس", "ثبتشده", "ردیفها",
                             "یادداشتها", "صورتحساب تأمینکننده", "حد أدنى", "کل الفترات", "رصید سابق",
                             "مرتجع مشتریات", "دفعه", "مبیعات ذمه", "کشف حساب مورد", "جرد دوری", "أول سعر",
                             "الهدایا", "رمز الماده", "فروقات موجبه", "تحقیق كامل", "حسابداري"})
        row(Language::fa, text, true);
    for (const char *text : {"پیش‌نویس", "ثبت‌شده", "تعداد ردیف‌ها", "تأمین‌کننده", "مبدأ", "انبارها", "فقط موجودی کم",
                             "شماره مرجع الزامی است", "الگو", "تنها", "ارزش شمارش‌شده", "صورتحساب بدهی", "فروش نسیه"})
        row(Language::fa, text, false);
    // Turkish cells in English or garbled.
    for (const char *text : {"Bitişplam variance", "Adeted", "Dönemic", "Yazdır scope", "Tümü periods",
                             "Satın alma return", "Cari sale", "Positive only", "Bitişplam qty", "Kalem count",
                             "Birim price", "Tedarikçi statement", "Net total", "Stock items list"})
        row(Language::tr, text, true);
    for (const char *text : {"Toplam miktar", "Yalnızca artı farklar", "Satın alma iadesi", "Vadeli satış", "Net fiyat",
                             "Kayda alındı", "Fatura no.", "Transfer tarihi", "Min"})
        row(Language::tr, text, false);
    // Kurdish with Arabic letters; Arabic with Persian ones.
    for (const char *text : {"ماوەی سابقه", "كۆگا", "ژمارەي بەرهەم"})
        row(Language::ku, text, true);
    for (const char *text : {"ژمارەی هێڵ", "ماوەی سەرەتا", "کۆی بڕ"})
        row(Language::ku, text, false);
    row(Language::ar, "تقریر", true);
    row(Language::ar, "أُدخل بواسطة", false);
    row(Language::en, "Total qty", false);
    row(Language::en, " Total", true);
}

void TstAccPrinterLabels::checksCatchWrongCells()
{
    QFETCH(int, language);
    QFETCH(QString, text);
    QFETCH(bool, wrong);
    const QStringList faults = faultsOf(Language(language), text);
    QVERIFY2(faults.isEmpty() != wrong, qPrintable(text + QStringLiteral(": ") + faults.join(u"; ")));
}

void TstAccPrinterLabels::everyCellInItsLanguage_data()
{
    QTest::addColumn<int>("table");
    const QList<AccPrinterLabelTableInfo> &tables = accPrinterLabelTables();
    for (qsizetype i = 0; i < tables.size(); ++i)
        QTest::addRow("%s", qPrintable(tables.at(i).printer)) << int(i);
}

// Every cell of one printer's table, every fault listed at once.
void TstAccPrinterLabels::everyCellInItsLanguage()
{
    QFETCH(int, table);
    const AccPrinterLabelTableInfo &info = accPrinterLabelTables().at(table);
    QStringList faults;
    for (qsizetype row = 0; row < qsizetype(info.rows.size()); ++row) {
        const AccPrinterText &text = info.rows[std::size_t(row)];
        for (const AccLocale locale : AccLocale::all()) {
            if (!AccStringsData::instance().hasText(locale, QString::fromLatin1(text.labelKey()))) {
                faults << QStringLiteral("%1, %2: the screen label has no text").arg(rowName(info, row), locale.code());
                continue;
            }
            const QString shown = text.text(locale);
            for (const QString &fault : faultsOf(languageOf(locale), shown))
                faults << QStringLiteral("%1, %2 «%3»: %4").arg(rowName(info, row), locale.code(), shown, fault);
        }
    }
    expectNone(faults);
}

// Texts whose Arabic and English are the same say the same thing: a printed
// text that says what a screen label says reads that label, and printers
// write one meaning with the same words (a text of the "printed" area counts
// as the printer's own).
void TstAccPrinterLabels::oneConceptPrintsOneWay()
{
    const AccStringsData &screen = AccStringsData::instance();
    QHash<std::pair<QString, QString>, QStringList> screenMeanings;
    for (const QString &key : screen.keys()) {
        if (!key.startsWith(kPrintedArea) && screen.hasText(AccLocale::ar, key) && screen.hasText(AccLocale::en, key))
            screenMeanings[{screen.lookup(AccLocale::ar, key), screen.lookup(AccLocale::en, key)}] << key;
    }

    // A table given no name is a printer not yet brought under the shared
    // words: what it would have to share is listed, and fails nothing.
    QList<AccPrinterLabelTableInfo> tables = accPrinterLabelTables();
    std::stable_partition(tables.begin(), tables.end(), [](const AccPrinterLabelTableInfo &info) { return info.named; });
    QStringList faults;
    QStringList pending;
    QHash<std::pair<QString, QString>, std::pair<QString, QStringList>> printed; // meaning → first row, its texts
    for (const AccPrinterLabelTableInfo &info : std::as_const(tables)) {
        QStringList &found = info.named ? faults : pending;
        for (qsizetype row = 0; row < qsizetype(info.rows.size()); ++row) {
            const AccPrinterText &text = info.rows[std::size_t(row)];
            if (!isPrintedOnly(text))
                continue;
            const std::pair meaning{text.text(AccLocale::ar), text.text(AccLocale::en)};
            if (const auto keys = screenMeanings.constFind(meaning); keys != screenMeanings.cend()) {
                found << QStringLiteral("%1 says what the screen says: write accScreenLabel(\"%2\")%3")
                              .arg(rowName(info, row), keys->first(),
                                   keys->size() > 1 ? QStringLiteral(" (or ") + keys->mid(1).join(u", ")
                                                          + QLatin1Char(')')
                                                    : QString());
            }
            const QStringList others{text.text(AccLocale::ku), text.text(AccLocale::fa), text.text(AccLocale::tr)};
            const auto first = printed.constFind(meaning);
            if (first == printed.cend())
                printed.insert(meaning, {rowName(info, row), others});
            else if (first->second != others)
                found << QStringLiteral("%1 prints «%2» where %3 prints «%4»")
                              .arg(rowName(info, row), others.join(u" | "), first->first, first->second.join(u" | "));
        }
    }
    for (const QString &fault : std::as_const(pending))
        qWarning().noquote() << QStringLiteral("not yet shared: ") + fault;
    expectNone(faults);
}

QTEST_GUILESS_MAIN(TstAccPrinterLabels)
#include "tst_acc_printer_labels.moc"
