/*
 * Checks the table of label texts, both the content embedded under ":/labels" and the rules by
 * which AccStringsData reads and looks up texts. The content tests walk over the keys of the
 * shared instance and compare counts, languages, placeholders and wording. The rule tests at the
 * end fill small tables of their own with addArea(), so they do not depend on the embedded texts.
 * Because lookup() falls back to Arabic and then to the key itself, content tests ask hasText()
 * wherever it matters that a language has a text of its own.
 */
#include "l10n/acc_strings_data.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

class TstAccStringsData : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs the slots in the order of their declaration. This one stands first so that the
    // shared table has not been asked for anything yet; a slot before it could have had areas read
    // already, and reading on demand would go untested.
    void languagesReadApartReadAsAWhole();
    void areaKeyCounts_data();
    void areaKeyCounts();
    void keysAreDottedAndUnique();
    void sampleTexts_data();
    void sampleTexts();
    void mendedTextsStayMended_data();
    void mendedTextsStayMended();
    void postNeverReadsAsSave();
    void frameAreasHaveEveryLanguage_data();
    void frameAreasHaveEveryLanguage();
    void recordsAreCompleteOnceTranslated();
    void placeholdersMatchAcrossLanguages();
    void arabicSaysOneAndTwoInWords();
    void noLatinInsideArabicScriptWords();
    void lookupFallsBackToArabicThenKey_data();
    void lookupFallsBackToArabicThenKey();
    void laterRecordReplacesEarlier();
    void malformedAreasAreSkipped_data();
    void malformedAreasAreSkipped();
};

static const AccStringsData &table()
{
    return AccStringsData::instance();
}

// The embedded table reads each area and language when asked, the rest on a
// thread of its own, while lookups go on: every text as when the files are
// read whole. An area is read as the file its keys' first part names: every
// key lies in that file.
void TstAccStringsData::languagesReadApartReadAsAWhole()
{
    // The yardstick: a separate table filled from the whole directory at once, against which the
    // shared one is compared.
    AccStringsData whole;
    whole.addDirectory(QStringLiteral(":/labels"));
    // Without this an empty resource directory would pass, as the loops below would have nothing
    // to compare.
    QVERIFY(!whole.keys().isEmpty());
    const QDir labels(QStringLiteral(":/labels"));
    for (const QString &name : labels.entryList(QDir::Files)) {
        QFile file(labels.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // A fresh table for each file, so that keys() lists that file's keys alone.
        AccStringsData area;
        QVERIFY2(area.addArea(file.readAll()), qPrintable(name));
        // The file's name without its last suffix plus a dot, so a file named for "cash" may hold
        // "cash.…" keys and no others.
        const QString prefix = QFileInfo(name).completeBaseName() + u'.';
        for (const QString &key : area.keys())
            QVERIFY2(key.startsWith(prefix), qPrintable(name + u' ' + key));
    }

    const AccStringsData &table = AccStringsData::instance();
    // Single lookups in two areas and two languages come before the background reading starts, so
    // they have to be served by reading on demand.
    QCOMPARE(table.hasText(AccLocale::tr, QStringLiteral("login.title")), whole.hasText(AccLocale::tr, QStringLiteral("login.title")));
    QCOMPARE(table.lookup(AccLocale::en, QStringLiteral("app.title")), whole.lookup(AccLocale::en, QStringLiteral("app.title")));
    AccStringsData::readAllInBackground();
    // Asked without waiting for the thread: the list has to be complete even if the reading is
    // still going on.
    QCOMPARE(table.keys(), whole.keys());
    for (const AccLocale locale : AccLocale::all()) {
        for (const QString &key : whole.keys()) {
            const QString where = locale.code() + u' ' + key;
            // hasText() is compared as well as lookup(), since a text missing in one table could
            // be hidden by the Arabic fallback.
            QVERIFY2(table.hasText(locale, key) == whole.hasText(locale, key), qPrintable(where));
            QVERIFY2(table.lookup(locale, key) == whole.lookup(locale, key), qPrintable(where));
        }
    }
}

// A plural form of a count's label ("common.recordCount.few"): written only
// in the languages whose grammar has that form, beside its key's own text.
static bool isPluralForm(const QString &key)
{
    static const QStringList forms = {QStringLiteral("zero"), QStringLiteral("one"), QStringLiteral("two"),
                                      QStringLiteral("few"), QStringLiteral("many")};
    const qsizetype dot = key.lastIndexOf(QLatin1Char('.'));
    // Both halves are needed. For "common.recordCount.few" the last part is a form and
    // "common.recordCount" is itself a key; a key that merely ends in "one", with no such key
    // before it, is an ordinary label and stays under the full checks.
    return forms.contains(key.mid(dot + 1)) && table().keys().contains(key.left(dot));
}

void TstAccStringsData::areaKeyCounts_data()
{
    QTest::addColumn<QString>("area");
    QTest::addColumn<int>("count");
    // Plural forms are counted as keys of their own. Adding or removing a key means changing its
    // area's number here and both totals below.
    const std::pair<const char *, int> areas[] = {
        // the shell and the shared controls
        {"app", 1}, {"common", 47}, {"network", 11}, {"shell", 13}, {"print", 8}, {"excel", 10}, {"lang", 1},
        {"login", 7}, {"nav", 36}, {"dashboard", 16}, {"pagination", 5}, {"update", 8},
        // the texts only documents print
        {"printed", 126},
        // the modules
        {"suppliers", 55}, {"supplier_statement", 2}, {"debt_statement", 13}, {"debt_accounts", 19},
        {"transfers", 65}, {"manufacturingIssue", 38}, {"wasteIssue", 33}, {"recipes", 89},
        {"movements", 52}, {"cash", 32}, {"currencyExchange", 31}, {"vouchers", 37}, {"history", 49},
        {"inventory", 22}, {"stockCounts", 96}, {"reports", 161}, {"units", 21}, {"warehouses", 21},
        {"items", 53}, {"menuItems", 59}, {"payroll", 73}, {"expense", 38}, {"receipt_type", 38},
        {"expenses", 90}, {"receipts", 62}, {"posSales", 80}, {"purchases", 141},
        {"purchaseReversal", 54}, {"exchangeRates", 13},
    };
    int total = 0;
    for (const auto &[area, count] : areas) {
        QTest::newRow(area) << QString::fromLatin1(area) << count;
        total += count;
    }
    // The first comparison guards the list against a slip in its own sums. With the second, and
    // each area's count right, no key can lie in an area that is not listed, because every key has
    // just one first part.
    QCOMPARE(total, 1826);
    QCOMPARE(table().keys().size(), 1826);
}

void TstAccStringsData::areaKeyCounts()
{
    QFETCH(QString, area);
    QFETCH(int, count);
    // The dot keeps areas with a common beginning apart: without it "expense" would also count the
    // keys of "expenses" and find 38 + 90 = 128 instead of 38.
    const QString prefix = area + QLatin1Char('.');
    int found = 0;
    for (const QString &key : table().keys())
        found += key.startsWith(prefix) ? 1 : 0;
    QCOMPARE(found, count);
}

void TstAccStringsData::keysAreDottedAndUnique()
{
    // At least two parts of letters and underscores joined by dots, so "debt_accounts.empty"
    // passes while "app", a digit or a hyphen does not.
    static const QRegularExpression pattern(QStringLiteral("^[a-zA-Z_]+(\\.[a-zA-Z_]+)+$"));
    QSet<QString> seen;
    for (const QString &key : table().keys()) {
        QVERIFY2(pattern.match(key).hasMatch(), qPrintable(key));
        QVERIFY2(!seen.contains(key), qPrintable(key));
        seen.insert(key);
    }
}

void TstAccStringsData::sampleTexts_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<AccLocale>("locale");
    QTest::addColumn<QString>("text");
    // Takes the text as UTF-16, so Arabic script and escapes for invisible characters can be
    // written straight into the rows.
    const auto row = [](const char *name, const char *key, AccLocale locale, const char16_t *text) {
        QTest::newRow(name) << QString::fromLatin1(key) << locale << QString::fromUtf16(text);
    };
    row("app.title ku", "app.title", AccLocale::ku, u"Korvane ژمێریاری");
    row("app.title fa", "app.title", AccLocale::fa, u"حسابداری Korvane");
    row("app.title en", "app.title", AccLocale::en, u"Korvane Accounting");
    row("rowNum tr", "common.rowNum", AccLocale::tr, u"#");
    // lookup() hands out the text with its placeholders unfilled, so "{n}" is part of what is
    // expected.
    row("recordCount ar", "common.recordCount", AccLocale::ar, u"{n} سجل");
    row("range en", "pagination.range", AccLocale::en, u"{from}–{to} of {total}");
    row("remainingHm en", "update.remainingHm", AccLocale::en, u"Time left before lock: {h}h {m}m");
    row("closeWindowConfirmForm tr", "shell.closeWindowConfirmForm", AccLocale::tr,
        u"Bu küçültülmüş pencere kapatılsın mı? Kaydedilmemiş değişiklikler kaybolur.");
    row("tipBody en", "dashboard.tipBody", AccLocale::en,
        u"Start with: Units → Warehouses → Items → Purchases. Use the add button in the top bar on each page.");
    row("subtitle en", "dashboard.subtitle", AccLocale::en, u"A quick look at stock, cash, and today’s summary");
    // The zero-width non-joiner is written as an escape because it cannot be seen in the source,
    // yet the comparison fails without it.
    row("Persian non-joiner", "nav.expenses", AccLocale::fa, u"هزینه\u200cها");
    row("loginIdHint en", "login.loginIdHint", AccLocale::en, u"e.g. ahmed@… or Ahmed");
    row("module row ku", "reports.typeCashDesc", AccLocale::ku, u"هاتوو، دەرچوو، ماوە بۆ هەر دراو");
    row("module row ar", "purchases.itemPickerCount", AccLocale::ar, u"{n} مادة");
    row("module row en", "purchases.itemPickerCount", AccLocale::en, u"{n} items");
    row("English-only row", "exchangeRates.ratePreview", AccLocale::en, u"1 {currency} = {rate} {base}");
    row("English-only row 2", "stockCounts.mergeQtyConfirm", AccLocale::en,
        u"«{name}» has a counted quantity of {existing}. Add {add} on top for {total}?");
    row("mended tr", "pagination.loadingMore", AccLocale::tr, u"Daha fazlası yükleniyor…");
    row("mended fa", "purchases.itemPickerTitle", AccLocale::fa, u"انتخاب قلم");
    row("reviewed fa export", "excel.exportExcel", AccLocale::fa, u"خروجی اکسل");
    row("reviewed fa suppliers", "nav.suppliers", AccLocale::fa, u"تأمین\u200cکنندگان");
    row("reviewed ku cash", "dashboard.cashBalance", AccLocale::ku, u"ماوەی سندووق");
    row("reviewed ar preview hint", "print.previewHint", AccLocale::ar, u"راجع الوثيقة ثم اطبعها من الشريط الجانبي");
    // Stored invoice notes carry these labels: they keep the texts given for them.
    row("notes label tr", "purchases.fieldSupplierInvoiceNo", AccLocale::tr, u"Tedarikçi Fatura Hayır.");
    row("notes label fa", "purchases.fieldDueDate", AccLocale::fa, u"سررسید");
    row("key without texts", "menuItems.title", AccLocale::en, u"menuItems.title");
}

void TstAccStringsData::sampleTexts()
{
    QFETCH(QString, key);
    QFETCH(AccLocale, locale);
    QFETCH(QString, text);
    // lookup() returns the key both for a key without texts and for one that does not exist. This
    // check tells them apart, which the "key without texts" row relies on.
    QVERIFY(table().keys().contains(key));
    QCOMPARE(table().lookup(locale, key), text);
}

// Texts found wrong once: a post question that read its count as a voucher
// number, a Turkish ending glued to a quotation mark and a touch verb, and a
// Persian Discard that reads as Cancel beside Keep editing.
void TstAccStringsData::mendedTextsStayMended_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<AccLocale>("locale");
    QTest::addColumn<QString>("wrong");
    const auto row = [](const char *key, AccLocale locale, const char16_t *wrong) {
        // Names each row after its key and language, such as "expenses.postConfirm ku", so a
        // failure shows which text is meant.
        QTest::addRow("%s %s", key, qPrintable(locale.code())) << QString::fromLatin1(key) << locale
                                                                 << QString::fromUtf16(wrong);
    };
    row("expenses.postConfirm", AccLocale::ku, u"ژمارەی {count} خەرجی بگوازرێنەوە؟ دوای گواستنەوە لەم پەڕەیە لادەبرێن.");
    row("receipts.postConfirm", AccLocale::ku, u"ژمارەی {count} وەرگرتن بگوازرێنەوە؟ لەم لیستە لادەبرێن.");
    row("debt_accounts.empty", AccLocale::tr, u"Cari hesap yok. “Yeni cari hesap”a dokunun.");
    row("common.discard", AccLocale::fa, u"صرف\u200cنظر");
}

void TstAccStringsData::mendedTextsStayMended()
{
    QFETCH(QString, key);
    QFETCH(AccLocale, locale);
    QFETCH(QString, wrong);
    const QString text = table().lookup(locale, key);
    // Must be checked too: if the key vanished, lookup() would return the key, which also differs
    // from the wrong text, and the test would pass.
    QVERIFY2(text != key, "the key has no text");
    QVERIFY2(text != wrong, qPrintable(text));
}

// Posting cannot be undone: in no language may a Post button read as Save.
void TstAccStringsData::postNeverReadsAsSave()
{
    const QStringList saves = {QStringLiteral("common.save"), QStringLiteral("purchaseReversal.saveDraft")};
    const QStringList posts = {QStringLiteral("purchases.post"), QStringLiteral("transfers.post"),
                               QStringLiteral("stockCounts.post")};
    for (const AccLocale locale : AccLocale::all()) {
        for (const QString &post : posts) {
            // Each of the three Post labels is compared with both Save labels, six pairs for every
            // language.
            for (const QString &save : saves)
                QVERIFY2(table().lookup(locale, post) != table().lookup(locale, save),
                         qPrintable(locale.code() + QLatin1Char(' ') + post + QLatin1Char(' ') + save));
        }
    }
    // The loops ask only that the texts differ; this fixes one wording exactly.
    QCOMPARE(table().lookup(AccLocale::tr, QStringLiteral("purchases.post")), QStringLiteral("Kayda al"));
}

// The areas that start-up, sign-in, the shell, the update gate, the language
// dialog, the dashboard and the shared controls show.
void TstAccStringsData::frameAreasHaveEveryLanguage_data()
{
    QTest::addColumn<QString>("area");
    // This list is kept by hand beside the one with the counts: a new area of this kind gets the
    // stricter check only when it is named here too.
    for (const char *area : {"app", "common", "network", "shell", "login", "nav", "update", "lang", "dashboard",
                             "pagination", "excel", "print", "printed"})
        QTest::newRow(area) << QString::fromLatin1(area);
}

void TstAccStringsData::frameAreasHaveEveryLanguage()
{
    QFETCH(QString, area);
    int keys = 0;
    for (const QString &key : table().keys()) {
        // Plural forms are left out because a language writes only those its grammar has.
        if (!key.startsWith(area + QLatin1Char('.')) || isPluralForm(key))
            continue;
        ++keys;
        for (const AccLocale locale : AccLocale::all()) {
            QVERIFY2(table().hasText(locale, key), qPrintable(key + QLatin1Char(' ') + locale.code()));
            // A text that is present may still be blank, which hasText() alone is not relied on to
            // find.
            QVERIFY2(!table().lookup(locale, key).trimmed().isEmpty(), qPrintable(key));
        }
    }
    // Makes a misspelt or emptied area fail, since the loop would otherwise pass without looking
    // at a single key.
    QVERIFY(keys > 0);
}

void TstAccStringsData::recordsAreCompleteOnceTranslated()
{
    for (const QString &key : table().keys()) {
        // An Arabic text marks a row as translated, and from then on every language must have its
        // own. Rows still without Arabic are passed over here, though not in the areas of the test
        // above.
        if (!table().hasText(AccLocale::ar, key) || isPluralForm(key))
            continue;
        for (const AccLocale locale : AccLocale::all())
            QVERIFY2(table().hasText(locale, key), qPrintable(key + QLatin1Char(' ') + locale.code()));
    }
}

// Every text of a row holds the English text's placeholders, by name: a
// numbered one ("%1") is filled by no caller of the table, so it is refused.
void TstAccStringsData::placeholdersMatchAcrossLanguages()
{
    static const QRegularExpression placeholder(QStringLiteral("\\{[A-Za-z]+\\}"));
    static const QRegularExpression numbered(QStringLiteral("%[0-9]"));
    const auto placeholders = [](const QString &text) {
        QStringList names;
        for (auto it = placeholder.globalMatch(text); it.hasNext();)
            names << it.next().captured();
        // Sorted because languages place them in different orders. Repeats are kept, so a text
        // that uses "{n}" twice does not match one that uses it once.
        names.sort();
        return names;
    };
    // A plural form holds the placeholders of its key's English text; the
    // Arabic forms for one and two may leave out the one that holds the
    // count, since their words name the number themselves ("سجل واحد",
    // "سجلان").
    const auto matches = [](const QString &key, AccLocale locale, const QStringList &names,
                            const QStringList &english) {
        if (names == english)
            return true;
        // Takes the form's placeholders out of the English ones one by one; a name that English
        // lacks fails at once, and what stays in the list is what the form left out.
        QStringList left = english;
        for (const QString &name : names) {
            if (!left.removeOne(name))
                return false;
        }
        // For "common.recordCount.one" in Arabic, no placeholders against the English "{n}" leaves
        // one over and passes. Were there two in the English text, a form without either would
        // leave two and fail. Other languages and other forms get no such allowance.
        return locale == AccLocale::ar
               && (key.endsWith(QLatin1String(".one")) || key.endsWith(QLatin1String(".two"))) && left.size() == 1;
    };
    for (const QString &key : table().keys()) {
        for (const AccLocale locale : AccLocale::all()) {
            // Without hasText() the lookup would return the Arabic text or the key, and a fault
            // would be reported under the wrong language.
            if (table().hasText(locale, key))
                QVERIFY2(!numbered.match(table().lookup(locale, key)).hasMatch(),
                         qPrintable(key + QLatin1Char(' ') + locale.code()));
        }
        // A plural form is measured against the key it belongs to: "common.recordCount.two"
        // against "common.recordCount".
        const QString reference = isPluralForm(key) ? key.left(key.lastIndexOf(QLatin1Char('.'))) : key;
        // With no English text there is nothing to compare with, as lookup() would give the Arabic
        // text or the bare key.
        if (!table().hasText(AccLocale::en, reference))
            continue;
        const QStringList english = placeholders(table().lookup(AccLocale::en, reference));
        for (const AccLocale locale : AccLocale::all()) {
            if (table().hasText(locale, key))
                QVERIFY2(matches(key, locale, placeholders(table().lookup(locale, key)), english),
                         qPrintable(key + QLatin1Char(' ') + locale.code()));
        }
    }
}

// Arabic never writes "1" or "2" before a counted noun: every count that has
// the dual names one in words too ("سجل واحد"), and neither form holds the
// count.
void TstAccStringsData::arabicSaysOneAndTwoInWords()
{
    // Matches the placeholders that carry a count, by their three names, or a digit from 0 to 9. A
    // label that counts through a placeholder of another name needs that name added here.
    static const QRegularExpression number(QStringLiteral("\\{(n|count|shifts)\\}|[0-9]"));
    int counts = 0;
    for (const QString &key : table().keys()) {
        // The search starts from the dual forms, so a count without a ".two" key is not examined.
        if (!key.endsWith(QLatin1String(".two")) || !isPluralForm(key))
            continue;
        ++counts;
        // Cuts off "two" and keeps the dot: "common.recordCount.two" becomes
        // "common.recordCount.one".
        const QString one = key.chopped(3) + QStringLiteral("one");
        QVERIFY2(table().hasText(AccLocale::ar, one), qPrintable(one));
        for (const QString &form : {one, key})
            QVERIFY2(!number.match(table().lookup(AccLocale::ar, form)).hasMatch(), qPrintable(form));
    }
    // If no dual form were found the loop would have proved nothing, so that is a failure.
    QVERIFY(counts > 0);
}

// A word that mixes Arabic-script and Latin letters is a broken text.
void TstAccStringsData::noLatinInsideArabicScriptWords()
{
    // The lookahead and \p{L} together demand a character that is both of Arabic script and a
    // letter, directly beside a Latin letter on either side. A blank between them is enough to
    // pass, so "Korvane ژمێریاری" is fine.
    static const QRegularExpression mixed(
        QStringLiteral("(?=\\p{Arabic})\\p{L}[A-Za-z]|[A-Za-z](?=\\p{Arabic})\\p{L}"));
    for (const QString &key : table().keys()) {
        for (const AccLocale locale : AccLocale::all()) {
            if (table().hasText(locale, key))
                QVERIFY2(!mixed.match(table().lookup(locale, key)).hasMatch(),
                         qPrintable(key + QLatin1Char(' ') + locale.code()));
        }
    }
}

void TstAccStringsData::lookupFallsBackToArabicThenKey_data()
{
    QTest::addColumn<AccLocale>("locale");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    QTest::newRow("own text") << AccLocale(AccLocale::tr) << "x.full" << "tr full";
    QTest::newRow("Arabic fallback") << AccLocale(AccLocale::tr) << "x.arabicOnly" << "ar only";
    // Turkish does not fall back to English: without an Arabic text the key itself is shown, even
    // though an English text exists.
    QTest::newRow("no Arabic: key") << AccLocale(AccLocale::tr) << "x.englishOnly" << "x.englishOnly";
    QTest::newRow("English has it") << AccLocale(AccLocale::en) << "x.englishOnly" << "en only";
    // A record without any texts behaves in a lookup like a key that is missing.
    QTest::newRow("empty record") << AccLocale(AccLocale::ar) << "x.empty" << "x.empty";
    QTest::newRow("missing key") << AccLocale(AccLocale::ku) << "x.missing" << "x.missing";
}

void TstAccStringsData::lookupFallsBackToArabicThenKey()
{
    QFETCH(AccLocale, locale);
    QFETCH(QString, key);
    QFETCH(QString, text);
    AccStringsData data;
    // One small area serves all rows: a record with two languages, one with Arabic alone, one with
    // English alone and an empty one.
    QVERIFY(data.addArea(R"({"x.full": {"ar": "ar full", "tr": "tr full"},
                            "x.arabicOnly": {"ar": "ar only"},
                            "x.englishOnly": {"en": "en only"},
                            "x.empty": {}})"));
    QCOMPARE(data.lookup(locale, key), text);
}

void TstAccStringsData::laterRecordReplacesEarlier()
{
    AccStringsData data;
    QVERIFY(data.addArea(R"({"x.a": {"ar": "old ar", "en": "old en", "fa": "old fa"}})"));
    QVERIFY(data.addArea(R"({"x.b": {"ar": "b"}, "x.a": {"ar": "new ar", "en": "new en"}})"));
    QCOMPARE(data.lookup(AccLocale::en, QStringLiteral("x.a")), QStringLiteral("new en"));
    // The later record replaces the whole earlier one instead of being merged into it: "old fa" is
    // gone, so Persian falls back to the new Arabic text.
    QCOMPARE(data.lookup(AccLocale::fa, QStringLiteral("x.a")), QStringLiteral("new ar"));
    // "x.a" is listed once although two areas gave it, and comes before "x.b" although the second
    // area names "x.b" first.
    QCOMPARE(data.keys(), (QStringList{QStringLiteral("x.a"), QStringLiteral("x.b")}));
}

void TstAccStringsData::malformedAreasAreSkipped_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("english");
    // Broken off in the middle: the area is refused and leaves no text behind, so the lookup gives
    // the key.
    QTest::newRow("not JSON") << QByteArray("{\"x.a\": {\"en\": ") << false << "x.a";
    QTest::newRow("array") << QByteArray("[{\"x.a\": {\"en\": \"A\"}}]") << false << "x.a";
    QTest::newRow("empty") << QByteArray() << false << "x.a";
    // The area as a whole is a JSON object and is accepted; just the record that is not one is
    // passed over.
    QTest::newRow("record not an object") << QByteArray("{\"x.a\": \"A\"}") << true << "x.a";
    // Neither a number nor null becomes a text, so English finds nothing, the Arabic fallback
    // finds nothing either, and the key comes back.
    QTest::newRow("text not a string") << QByteArray("{\"x.a\": {\"en\": 5, \"ar\": null}}") << true << "x.a";
    QTest::newRow("good") << QByteArray("{\"x.a\": {\"en\": \"A\"}}") << true << "A";
}

void TstAccStringsData::malformedAreasAreSkipped()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, accepted);
    QFETCH(QString, english);
    AccStringsData data;
    // The return value speaks for the area as a whole, so a bad record inside an accepted area
    // shows up only in the lookup that follows.
    QCOMPARE(data.addArea(bytes), accepted);
    QCOMPARE(data.lookup(AccLocale::en, QStringLiteral("x.a")), english);
}

QTEST_GUILESS_MAIN(TstAccStringsData)
#include "tst_acc_strings_data.moc"
