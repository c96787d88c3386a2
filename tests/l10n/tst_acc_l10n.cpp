/*
 * Looks labels up by language and key, through AccL10n::t() for plain filling and tn() for texts
 * that depend on a count, and compares whole sentences. Because most rows read the real table,
 * rewording one of these labels means changing its row here too. Each row builds its own AccL10n
 * from a locale, so there is no current language to set or restore between rows.
 */
#include "l10n/acc_l10n.h"
#include "l10n/acc_strings_data.h"

#include <QTest>

// Placeholder filling over the real label table.
class TstAccL10n : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs a slot with the one of the same name plus _data and runs it once per row.
    // Columns are fetched by name and type, so renaming or retyping one has to be done in both
    // functions.
    void t_data();
    void t();
    void englishOnlyRecordFallsBackToTheKey();
    void countsTakeTheirPluralForm_data();
    void countsTakeTheirPluralForm();
    void missingKeyIsTheKeyInEveryLanguage_data();
    void missingKeyIsTheKeyInEveryLanguage();
};

void TstAccL10n::t_data()
{
    QTest::addColumn<AccLocale>("locale");
    QTest::addColumn<QString>("key");
    QTest::addColumn<AccLabelParams>("params");
    QTest::addColumn<QString>("text");
    // Wraps a value in a QVariant beside its placeholder's name, so that numbers, strings and an
    // absent value can all go into the same parameters.
    const auto p = [](const char *name, QVariant value) { return std::pair(QString::fromLatin1(name), value); };

    QTest::newRow("no placeholders") << AccLocale(AccLocale::en) << "common.cancel" << AccLabelParams{}
                                     << "Cancel";
    QTest::newRow("recordCount en") << AccLocale(AccLocale::en) << "common.recordCount"
                                    << AccLabelParams{p("n", 12)} << "12 records";
    QTest::newRow("recordCount ar") << AccLocale(AccLocale::ar) << "common.recordCount"
                                    << AccLabelParams{p("n", 12)} << QStringLiteral("12 سجل");
    // A placeholder without a parameter stays in the text as written, braces included.
    QTest::newRow("without the map") << AccLocale(AccLocale::en) << "common.recordCount" << AccLabelParams{}
                                     << "{n} records";
    QTest::newRow("remainingHm kept") << AccLocale(AccLocale::en) << "update.remainingHm" << AccLabelParams{}
                                      << "Time left before lock: {h}h {m}m";
    QTest::newRow("range") << AccLocale(AccLocale::en) << "pagination.range"
                           << AccLabelParams{p("from", 1), p("to", 50), p("total", 120)}
                           << QStringLiteral("1–50 of 120");
    QTest::newRow("string value") << AccLocale(AccLocale::en) << "update.forcedBody"
                                  << AccLabelParams{p("v", QStringLiteral("2.4.1"))}
                                  << "The update grace period ended. Install version 2.4.1 to continue.";
    QTest::newRow("real number") << AccLocale(AccLocale::en) << "purchases.itemPickerCount"
                                 << AccLabelParams{p("n", 2.5)} << "2.5 items";
    // A parameter that is present but holds an invalid QVariant is written as "null", unlike a
    // missing parameter, which leaves {n} standing.
    QTest::newRow("absent value") << AccLocale(AccLocale::en) << "purchaseReversal.catalogCount"
                                  << AccLabelParams{p("n", QVariant())} << "null invoices";
    QTest::newRow("int value") << AccLocale(AccLocale::en) << "purchaseReversal.catalogCount"
                               << AccLabelParams{p("n", 3)} << "3 invoices";
    // The label has no {x}, so that entry is passed over without affecting {n}.
    QTest::newRow("unused entry") << AccLocale(AccLocale::en) << "common.recordCount"
                                  << AccLabelParams{p("x", 1), p("n", 4)} << "4 records";
    QTest::newRow("one filled, one left") << AccLocale(AccLocale::en) << "update.remainingHm"
                                          << AccLabelParams{p("h", 2)} << "Time left before lock: 2h {m}m";
    // Text put in by one parameter is searched again for the next. Filling from gives
    // "{total}–{to} of {total}", and total = 7 then replaces both places, hence "7–9 of 7".
    // Filling all placeholders in a single pass would leave the first {total} standing.
    QTest::newRow("value holding a later placeholder")
        << AccLocale(AccLocale::en) << "pagination.range"
        << AccLabelParams{p("from", QStringLiteral("{total}")), p("to", 9), p("total", 7)}
        << QStringLiteral("7–9 of 7");
    QTest::newRow("Persian") << AccLocale(AccLocale::fa) << "pagination.range"
                             << AccLabelParams{p("from", 1), p("to", 50), p("total", 120)}
                             << QStringLiteral("1–50 از 120");
    QTest::newRow("Kurdish text") << AccLocale(AccLocale::ku) << "update.remainingM"
                                  << AccLabelParams{p("m", 7)} << QStringLiteral("کاتی ماوە تا قوفڵبوون: 7 خولەک");
}

void TstAccL10n::t()
{
    QFETCH(AccLocale, locale);
    QFETCH(QString, key);
    QFETCH(AccLabelParams, params);
    QFETCH(QString, text);
    QCOMPARE(AccL10n(locale).t(key, params), text);
}

// A record written only in English: English shows it; another language,
// finding neither its own text nor the Arabic one, shows the key.
void TstAccL10n::englishOnlyRecordFallsBackToTheKey()
{
    // A table of its own, so the test record does not have to exist among the real labels.
    AccStringsData table;
    QVERIFY(table.addArea(QByteArrayLiteral("{\"test.englishOnly\": {\"en\": \"Only in English\"}}")));
    QCOMPARE(table.lookup(AccLocale::en, QStringLiteral("test.englishOnly")), QStringLiteral("Only in English"));
    // lookup() returns the key when it finds nothing, so its result alone does not tell a missing
    // text from a text equal to the key; hasText() does.
    QVERIFY(!table.hasText(AccLocale::fa, QStringLiteral("test.englishOnly")));
    QCOMPARE(table.lookup(AccLocale::fa, QStringLiteral("test.englishOnly")), QStringLiteral("test.englishOnly"));
    QCOMPARE(table.lookup(AccLocale::ar, QStringLiteral("test.englishOnly")), QStringLiteral("test.englishOnly"));
}

// The noun after a count in the form each language gives it: English "1
// record" against "2 records"; Arabic one and two without the number, the
// noun with "واحد" after it ("سجل واحد") and the dual ("سجلان"), the plural
// for 3 to 10 and the singular accusative for 11 to 99 (after each hundred
// alike), the singular otherwise; Kurdish, Persian and Turkish the singular
// after any number. A form a language does not write falls back to the key's
// own text.
void TstAccL10n::countsTakeTheirPluralForm_data()
{
    QTest::addColumn<AccLocale>("locale");
    QTest::addColumn<QString>("key");
    QTest::addColumn<qint64>("count");
    QTest::addColumn<AccLabelParams>("params");
    QTest::addColumn<QString>("text");
    // Adds one row for tn(). Without params the expected number can come only from the count
    // argument.
    const auto row = [](const char *name, AccLocale::Value locale, const char *key, qint64 count, const char16_t *text,
                        const AccLabelParams &params = {}) {
        QTest::newRow(name) << AccLocale(locale) << QString::fromLatin1(key) << count << params
                            << QString::fromUtf16(text);
    };
    // The record count of every list, for 0, 1, 2, 3, 11 and 100 in each language.
    const struct
    {
        AccLocale::Value locale;
        const char *code;
        // Position i belongs to counts[i] below, so the two arrays must keep the same order and
        // length.
        const char16_t *texts[6];
    } records[] = {
        {AccLocale::ar, "ar", {u"0 سجل", u"سجل واحد", u"سجلان", u"3 سجلات", u"11 سجلاً", u"100 سجل"}},
        {AccLocale::ku, "ku", {u"0 تۆمار", u"1 تۆمار", u"2 تۆمار", u"3 تۆمار", u"11 تۆمار", u"100 تۆمار"}},
        {AccLocale::fa, "fa", {u"0 رکورد", u"1 رکورد", u"2 رکورد", u"3 رکورد", u"11 رکورد", u"100 رکورد"}},
        {AccLocale::tr, "tr", {u"0 kayıt", u"1 kayıt", u"2 kayıt", u"3 kayıt", u"11 kayıt", u"100 kayıt"}},
        {AccLocale::en, "en", {u"0 records", u"1 record", u"2 records", u"3 records", u"11 records", u"100 records"}},
    };
    const qint64 counts[] = {0, 1, 2, 3, 11, 100};
    for (const auto &language : records) {
        // Five languages with six counts each make 30 rows, named like "records ar 11". The 6 has
        // to follow the size of both arrays.
        for (int i = 0; i < 6; ++i)
            QTest::addRow("records %s %lld", language.code, counts[i])
                << AccLocale(language.locale) << QStringLiteral("common.recordCount") << counts[i]
                << AccLabelParams{} << QString::fromUtf16(language.texts[i]);
    }
    // 10 and 99 are the last counts of their ranges; the next one up, 11 or 100, already takes
    // another form.
    row("ar 10", AccLocale::ar, "common.recordCount", 10, u"10 سجلات");
    row("ar 99", AccLocale::ar, "common.recordCount", 99, u"99 سجلاً");
    // The dual is for 2 itself: 102 leaves 2 after the hundred but takes the singular with its
    // number. The other two forms do go by the remainder, so 103 is written like 3 and 1011 like
    // 11.
    row("ar 102", AccLocale::ar, "common.recordCount", 102, u"102 سجل");
    row("ar 103", AccLocale::ar, "common.recordCount", 103, u"103 سجلات");
    row("ar 1011", AccLocale::ar, "common.recordCount", 1011, u"1011 سجلاً");
    // English goes by the whole number, not its last digit: 21 is plural.
    row("en 21", AccLocale::en, "common.recordCount", 21, u"21 records");
    // The other counted labels: the Arabic one and two in their sentences, the others as before.
    row("items en 1", AccLocale::en, "purchases.itemPickerCount", 1, u"1 item");
    row("items ar 2", AccLocale::ar, "purchases.itemPickerCount", 2, u"مادتان");
    row("items ar 5", AccLocale::ar, "purchases.itemPickerCount", 5, u"5 مواد");
    row("invoices ar 2", AccLocale::ar, "purchaseReversal.catalogCount", 2, u"فاتورتان");
    row("invoices ku 2", AccLocale::ku, "purchaseReversal.catalogCount", 2, u"2 پسوولە");
    row("invoices fa 2", AccLocale::fa, "purchaseReversal.catalogCount", 2, u"2 فاکتور");
    row("invoices ar 12", AccLocale::ar, "posSales.invoiceCount", 12, u"12 فاتورةً");
    row("orders ar 2", AccLocale::ar, "posSales.tableOrdersCount", 2, u"طلبان");
    // The count argument picks the plural form but does not fill {count}, which stays in the text
    // because no parameter of that name is given. The shift rows below therefore pass the count
    // twice, once to choose the form and once by name.
    row("orders ar 3", AccLocale::ar, "posSales.tableOrdersCount", 3, u"{count} طلبات");
    row("orders ar 1", AccLocale::ar, "posSales.tableOrdersCount", 1, u"طلب واحد");
    row("lines ar 1", AccLocale::ar, "manufacturingIssue.lineCount", 1, u"بند واحد");
    row("lines ar 2", AccLocale::ar, "manufacturingIssue.lineCount", 2, u"بندان");
    row("lines ar 4", AccLocale::ar, "manufacturingIssue.lineCount", 4, u"4 بنود");
    row("lines ar 15", AccLocale::ar, "manufacturingIssue.lineCount", 15, u"15 بنداً");
    row("lines en 1", AccLocale::en, "manufacturingIssue.lineCount", 1, u"1 line");
    // Filled by name: the Arabic one and two keep the sentence's other placeholders.
    const auto shift = [](qint64 count) {
        return AccLabelParams{{QStringLiteral("count"), count}, {QStringLiteral("date"), QStringLiteral("2025-03-05")},
                              {QStringLiteral("window"), QStringLiteral("08:00–16:00")}};
    };
    // The forms for one and two spell the number out, so the count parameter has no place to go
    // here, while date and window are still filled.
    row("shift ar 1", AccLocale::ar, "posSales.postShiftConfirm", 1,
        u"ترحيل فاتورة واحدة لوردية 2025-03-05 (08:00–16:00) إلى الصندوق؟", shift(1));
    row("shift ar 2", AccLocale::ar, "posSales.postShiftConfirm", 2,
        u"ترحيل فاتورتين لوردية 2025-03-05 (08:00–16:00) إلى الصندوق؟", shift(2));
    row("shift ar 5", AccLocale::ar, "posSales.postShiftConfirm", 5,
        u"ترحيل 5 فواتير لوردية 2025-03-05 (08:00–16:00) إلى الصندوق؟", shift(5));
    // Turkish puts the date and the hours before the count. Filling by name rather than by
    // position is what lets a translation reorder them.
    row("shift tr 2", AccLocale::tr, "posSales.postShiftConfirm", 2,
        u"2025-03-05 tarihli vardiyanın (08:00–16:00) 2 faturası kasaya kayda alınsın mı?", shift(2));
    row("shift en 2", AccLocale::en, "posSales.postShiftConfirm", 2,
        u"Post 2 invoices for shift 2025-03-05 (08:00–16:00) to cash?", shift(2));
    // A label without plural forms gives its plain text for a count too.
    row("no forms at all", AccLocale::en, "common.cancel", 1, u"Cancel");
}

void TstAccL10n::countsTakeTheirPluralForm()
{
    QFETCH(AccLocale, locale);
    QFETCH(QString, key);
    QFETCH(qint64, count);
    QFETCH(AccLabelParams, params);
    QFETCH(QString, text);
    QCOMPARE(AccL10n(locale).tn(key, count, params), text);
}

void TstAccL10n::missingKeyIsTheKeyInEveryLanguage_data()
{
    QTest::addColumn<AccLocale>("locale");
    // Taken from all(), so a language added there gets its row without a change here.
    for (const AccLocale locale : AccLocale::all())
        QTest::newRow(qPrintable(locale.code())) << locale;
}

void TstAccL10n::missingKeyIsTheKeyInEveryLanguage()
{
    QFETCH(AccLocale, locale);
    const AccL10n l10n(locale);
    QCOMPARE(l10n.t(QStringLiteral("nowhere.toBeFound")), QStringLiteral("nowhere.toBeFound"));
    // This key differs from the real "common.cancel" only by its ending, so a match on the
    // beginning of a key would show up here. The unused parameter must leave the returned key as
    // it is.
    QCOMPARE(l10n.t(QStringLiteral("common.cancelled"), {{QStringLiteral("n"), 1}}),
             QStringLiteral("common.cancelled"));
}

// Label lookup needs no window, so the guiless main is enough and the test runs without a display.
QTEST_GUILESS_MAIN(TstAccL10n)
#include "tst_acc_l10n.moc"
