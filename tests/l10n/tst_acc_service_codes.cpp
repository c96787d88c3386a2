/*
 * Tests the functions that turn service codes into text for the screen: accReadableCode(),
 * accWasteTypeText(), accCodeText() and accIssueSourceText(). Known codes are expected as labels
 * in the right language, others as the service's label or as tidied text, and blank ones as a
 * dash. accWasteTypeText() and accIssueSourceText() follow the shared controller's current
 * language, while accCodeText() is told its language by the caller.
 */
#include "l10n/acc_locale.h"
#include "l10n/acc_locale_controller.h"
#include "l10n/acc_service_codes.h"

#include <QTest>

#include <optional>

// Codes the service sends are shown through labels, an unknown one made
// readable, never as it travels nor as a label key.
class TstAccServiceCodes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The shared controller keeps its language between tests, so each function and row starts
    // again from English; otherwise an Arabic row would colour the next one.
    void init() { AccLocaleController::instance()->setLocale(AccLocale::en); }
    void readable_data();
    void readable();
    void wasteTypes_data();
    void wasteTypes();
    void codeText_data();
    void codeText();
    void source();
};

void TstAccServiceCodes::readable_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("text");
    QTest::newRow("underscores") << "water_damage" << "Water damage";
    // Hyphens turn into blanks, runs of blanks shrink to one, the ends are trimmed and the first
    // letter is raised.
    QTest::newRow("hyphens and blanks") << "  year-end  fix " << "Year end fix";
    QTest::newRow("capitals stay") << "VIP" << "VIP";
    QTest::newRow("Arabic") << "تسوية" << "تسوية";
    QTest::newRow("blank") << "  " << "\u2014";
    // Once its separators are gone nothing is left, so this counts as blank.
    QTest::newRow("only separators") << "_-_" << "\u2014";
}

void TstAccServiceCodes::readable()
{
    QFETCH(QString, code);
    QFETCH(QString, text);
    QCOMPARE(accReadableCode(code), text);
}

void TstAccServiceCodes::wasteTypes_data()
{
    QTest::addColumn<QString>("type"); // "null": none
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("text");
    // The languages travel through the table as plain int and are cast back to AccLocale::Value in
    // the tests.
    const int en = AccLocale::en, ar = AccLocale::ar;
    QTest::newRow("damage") << "damage" << en << "Damage";
    QTest::newRow("theft") << "theft" << en << "Theft";
    QTest::newRow("theft in Arabic") << "theft" << ar << "سرقة";
    QTest::newRow("case and blanks") << " Spoilage " << en << "Spoilage";
    QTest::newRow("unknown") << "expired_stock" << en << "Expired stock";
    QTest::newRow("blank") << "" << en << "\u2014";
    QTest::newRow("none") << "null" << en << "\u2014";
}

void TstAccServiceCodes::wasteTypes()
{
    QFETCH(QString, type);
    QFETCH(int, language);
    QFETCH(QString, text);
    AccLocaleController::instance()->setLocale(AccLocale::Value(language));
    // The word "null" in a row becomes std::nullopt, so a missing type is tested apart from an
    // empty one.
    QCOMPARE(accWasteTypeText(type == u"null" ? std::nullopt : std::optional<QString>(type)), text);
}

void TstAccServiceCodes::codeText_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("given"); // the service's own label
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("text");
    const int en = AccLocale::en, ar = AccLocale::ar;
    // A known code reads through the program's label in the language asked,
    // whatever the service says beside it.
    QTest::newRow("charge") << "charge" << "ذمة" << en << "Charge";
    QTest::newRow("charge in Arabic") << "charge" << "" << ar << "ذمة";
    QTest::newRow("payment") << "payment" << "" << en << "Payment";
    // Another code: the service's label, else the code made readable.
    QTest::newRow("unknown with a label") << "refund" << " Refund to guest " << en << "Refund to guest";
    // A label of blanks counts as none, so the code itself is made readable.
    QTest::newRow("unknown without one") << "late_fee" << " " << en << "Late fee";
}

void TstAccServiceCodes::codeText()
{
    QFETCH(QString, code);
    QFETCH(QString, given);
    QFETCH(int, language);
    QFETCH(QString, text);
    // The language passed here decides, not the current one: init() leaves English set, yet the
    // Arabic row expects "ذمة".
    QCOMPARE(accCodeText(code, accDebtEntryKey(code), given, AccLocale(AccLocale::Value(language))), text);
}

void TstAccServiceCodes::source()
{
    QCOMPARE(accIssueSourceText(QStringLiteral("manual")), QStringLiteral("Manual"));
    QCOMPARE(accIssueSourceText(QStringLiteral(" MANUAL ")), QStringLiteral("Manual"));
    // A source other than "manual" is trimmed but keeps its hyphens; made readable like a code, it
    // would turn into "CNT 2026 0301".
    QCOMPARE(accIssueSourceText(QStringLiteral(" CNT-2026-0301 ")), QStringLiteral("CNT-2026-0301"));
    QCOMPARE(accIssueSourceText(std::nullopt), QStringLiteral("\u2014"));
    // Comes last because the comparisons above expect English.
    AccLocaleController::instance()->setLocale(AccLocale::ar);
    QCOMPARE(accIssueSourceText(QStringLiteral("manual")), QStringLiteral("يدوي"));
}

QTEST_MAIN(TstAccServiceCodes)
#include "tst_acc_service_codes.moc"
