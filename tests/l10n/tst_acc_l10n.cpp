#include "l10n/acc_l10n.h"
#include "l10n/acc_strings_data.h"

#include <QTest>

// Placeholder filling over the real label table.
class TstAccL10n : public QObject
{
    Q_OBJECT

private Q_SLOTS:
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
    const auto p = [](const char *name, QVariant value) { return std::pair(QString::fromLatin1(name), value); };

    QTest::newRow("no placeholders") << AccLocale(AccLocale::en) << "common.cancel" << AccLabelParams{}
                                     << "Cancel";
    QTest::newRow("recordCount en") << AccLocale(AccLocale::en) << "common.recordCount"
                                    << AccLabelParams{p("n", 12)} << "12 records";
    QTest::newRow("recordCount ar") << AccLocale(AccLocale::ar) << "common.recordCount"
                                    << AccLabelParams{p("n", 12)} << QStringLiteral("12 سجل");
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
    QTest::newRow("absent value") << AccLocale(AccLocale::en) << "purchaseReversal.catalogCount"
                                  << AccLabelParams{p("n", QVariant())} << "null invoices";
    QTest::newRow("int value") << AccLocale(AccLocale::en) << "purchaseReversal.catalogCount"
                               << AccLabelParams{p("n", 3)} << "3 invoices";
    QTest::newRow("unused entry") << AccLocale(AccLocale::en) << "common.recordCount"
                                  << AccLabelParams{p("x", 1), p("n", 4)} << "4 records";
    QTest::newRow("one filled, one left") << AccLocale(AccLocale::en) << "update.remainingHm"
                                          << AccLabelParams{p("h", 2)} << "Time left before lock: 2h {m}m";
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
    AccStringsData table;
    QVERIFY(table.addArea(QByteArrayLiteral("{\"test.englishOnly\": {\"en\": \"Only in English\"}}")));
    QCOMPARE(table.lookup(AccLocale::en, QStringLiteral("test.englishOnly")), QStringLiteral("Only in English"));
    QVERIFY(!table.hasText(AccLocale::fa, QStringLiteral("test.englishOnly")));
    QCOMPARE(table.lookup(AccLocale::fa, QStringLiteral("test.englishOnly")), QStringLiteral("test.englishOnly"));
    QCOMPARE(table.lookup(AccLocale::ar, QStringLiteral("test.englishOnly")), QStringLiteral("test.englishOnly"));
}

// The noun after a count in the form each language gives it: English "1
// record" against "2 records"; Arabic the plural for 3 to 10 and the
// singular accusative for 11 to 99 (after each hundred alike), the singular
// otherwise; Kurdish, Persian and Turkish the singular after any number. A
// form a language does not write falls back to the key's own text.
void TstAccL10n::countsTakeTheirPluralForm_data()
{
    QTest::addColumn<AccLocale>("locale");
    QTest::addColumn<QString>("key");
    QTest::addColumn<qint64>("count");
    QTest::addColumn<QString>("text");
    const auto row = [](const char *name, AccLocale::Value locale, const char *key, qint64 count, const char16_t *text) {
        QTest::newRow(name) << AccLocale(locale) << QString::fromLatin1(key) << count << QString::fromUtf16(text);
    };
    row("en 0", AccLocale::en, "common.recordCount", 0, u"0 records");
    row("en 1", AccLocale::en, "common.recordCount", 1, u"1 record");
    row("en 2", AccLocale::en, "common.recordCount", 2, u"2 records");
    row("en 21", AccLocale::en, "common.recordCount", 21, u"21 records");
    row("ar 1", AccLocale::ar, "common.recordCount", 1, u"1 سجل");
    row("ar 2", AccLocale::ar, "common.recordCount", 2, u"2 سجل");
    row("ar 3", AccLocale::ar, "common.recordCount", 3, u"3 سجلات");
    row("ar 10", AccLocale::ar, "common.recordCount", 10, u"10 سجلات");
    row("ar 11", AccLocale::ar, "common.recordCount", 11, u"11 سجلاً");
    row("ar 99", AccLocale::ar, "common.recordCount", 99, u"99 سجلاً");
    row("ar 100", AccLocale::ar, "common.recordCount", 100, u"100 سجل");
    row("ar 103", AccLocale::ar, "common.recordCount", 103, u"103 سجلات");
    row("ar 1011", AccLocale::ar, "common.recordCount", 1011, u"1011 سجلاً");
    row("ku 5", AccLocale::ku, "common.recordCount", 5, u"5 تۆمار");
    row("fa 1", AccLocale::fa, "common.recordCount", 1, u"1 رکورد");
    row("tr 1", AccLocale::tr, "common.recordCount", 1, u"1 kayıt");
    row("items en 1", AccLocale::en, "purchases.itemPickerCount", 1, u"1 item");
    row("items ar 5", AccLocale::ar, "purchases.itemPickerCount", 5, u"5 مواد");
    row("invoices ar 12", AccLocale::ar, "posSales.invoiceCount", 12, u"12 فاتورةً");
    row("orders ar 3", AccLocale::ar, "posSales.tableOrdersCount", 3, u"{count} طلبات");
    row("no forms at all", AccLocale::en, "common.cancel", 1, u"Cancel");
}

void TstAccL10n::countsTakeTheirPluralForm()
{
    QFETCH(AccLocale, locale);
    QFETCH(QString, key);
    QFETCH(qint64, count);
    QFETCH(QString, text);
    QCOMPARE(AccL10n(locale).tn(key, count), text);
}

void TstAccL10n::missingKeyIsTheKeyInEveryLanguage_data()
{
    QTest::addColumn<AccLocale>("locale");
    for (const AccLocale locale : AccLocale::all())
        QTest::newRow(qPrintable(locale.code())) << locale;
}

void TstAccL10n::missingKeyIsTheKeyInEveryLanguage()
{
    QFETCH(AccLocale, locale);
    const AccL10n l10n(locale);
    QCOMPARE(l10n.t(QStringLiteral("nowhere.toBeFound")), QStringLiteral("nowhere.toBeFound"));
    QCOMPARE(l10n.t(QStringLiteral("common.cancelled"), {{QStringLiteral("n"), 1}}),
             QStringLiteral("common.cancelled"));
}

QTEST_GUILESS_MAIN(TstAccL10n)
#include "tst_acc_l10n.moc"
