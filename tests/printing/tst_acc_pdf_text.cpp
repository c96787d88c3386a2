/*
 * Checks how text is prepared for printed documents and how the fonts behind it are loaded. Text
 * is sanitised, given a direction from its characters and an alignment from that direction, and
 * wrapped in an element that the layout engine can place. Fonts come from the bundle or a set
 * asset directory first and from a system directory when that copy fails. Loaded fonts and the
 * fallback list are static state shared by the tests, so cleanup() resets them after each one.
 * Loading the regular or bold Arabic font also fills the fallback list that later texts pick up.
 */
#include "core/acc_transport_exception.h"
#include "printing/acc_pdf_fonts.h"
#include "printing/acc_pdf_layout_engine.h"
#include "printing/acc_pdf_text.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// The text rules and the fonts of printed documents.
class TestAccPdfText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls this slot by its name after every test function and every data row.
    // fallbackFonts() and boldThenRegularLeavesOneFallback() need the empty fallback list it
    // leaves, and tests that follow a directory change need the default font directories back.
    void cleanup();

    void sanitize_data();
    void sanitize();
    void containsArabic_data();
    void containsArabic();
    void textDirectionAndAlignment_data();
    void textDirectionAndAlignment();
    void ltrStaysLeftToRight();
    void labelValueInline();
    void fallbackFonts();

    void validFontBytes_data();
    void validFontBytes();
    void fontsFromTheBundle();
    void failedAssetUsesTheSystemCopy();
    void failedSystemCopyReachesTheCaller();
    void boldThenRegularLeavesOneFallback();

private:
    static void writeFile(const QString &path, const QByteArray &bytes);
};

void TestAccPdfText::cleanup()
{
    AccPdfFonts::reset();
}

// The QFile destructor flushes and closes the file on return, so a caller can load it at once.
// QVERIFY returns only from this helper: when the open fails, the test is marked as failed but the
// caller still runs on.
void TestAccPdfText::writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

void TestAccPdfText::sanitize_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("tatweel removed") << QStringLiteral("كـــتاب") << QStringLiteral("كتاب");
    QTest::newRow("alef with hamza above") << QStringLiteral("أحمد") << QStringLiteral("احمد");
    QTest::newRow("alef with hamza below") << QStringLiteral("إدارة") << QStringLiteral("ادارة");
    QTest::newRow("alef with madda") << QStringLiteral("آخر") << QStringLiteral("اخر");
    // Alef maksura U+0649 becomes the Arabic yeh U+064A, in the middle of a text as well as at its
    // end.
    QTest::newRow("alef maksura") << QStringLiteral("على مستوى") << QStringLiteral("علي مستوي");
    QTest::newRow("em dash") << QStringLiteral("—") << QStringLiteral("-");
    QTest::newRow("en dash") << QStringLiteral("2024–2025") << QStringLiteral("2024-2025");
    QTest::newRow("minus sign") << QStringLiteral("\u22121,500") << QStringLiteral("-1,500");
    // Eight characters go in and seven come out: three alefs become bare alefs, the tatweel
    // disappears, alef maksura becomes yeh, and the three dashes become three hyphens.
    QTest::newRow("every rule at once") << QStringLiteral("أإآـى—–\u2212") << QStringLiteral("اااي---");
    // U+06CC can look the same as alef maksura but is a letter of its own, so the yeh rule must
    // match by code point and leave it alone.
    QTest::newRow("Persian yeh kept") << QStringLiteral("ی\u06CC") << QStringLiteral("ی\u06CC");
    QTest::newRow("Kurdish letters kept") << QStringLiteral("ڕێڵە گ ک") << QStringLiteral("ڕێڵە گ ک");
    QTest::newRow("digits kept") << QStringLiteral("١٢٣ ۴۵۶ 789") << QStringLiteral("١٢٣ ۴۵۶ 789");
    // Only the alef forms lose their hamza. Waw and yeh with hamza stay as they are.
    QTest::newRow("hamza on waw and yeh kept") << QStringLiteral("مؤسسة شاطئ") << QStringLiteral("مؤسسة شاطئ");
    // Blanks survive here; labelValueInline() does its own trimming of the value.
    QTest::newRow("no trimming") << QStringLiteral("  a  ") << QStringLiteral("  a  ");
    QTest::newRow("empty") << QString() << QString();
}

void TestAccPdfText::sanitize()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(AccPdfText::sanitize(text), expected);
}

void TestAccPdfText::containsArabic_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expected");

    QTest::newRow("Arabic") << QStringLiteral("تقرير") << true;
    QTest::newRow("Kurdish keheh U+06A9") << QStringLiteral("\u06A9") << true;
    QTest::newRow("gaf U+06AF") << QStringLiteral("\u06AF") << true;
    QTest::newRow("Persian yeh U+06CC") << QStringLiteral("\u06CC") << true;
    QTest::newRow("ae U+06D5") << QStringLiteral("\u06D5") << true;
    // U+FB50 is the first code point of the presentation forms, so this row guards the lower edge
    // of that range.
    QTest::newRow("presentation form U+FB50 only") << QStringLiteral("\uFB50") << true;
    QTest::newRow("presentation form B U+FEFC") << QStringLiteral("\uFEFC") << true;
    QTest::newRow("supplement U+0750") << QStringLiteral("\u0750") << true;
    QTest::newRow("extended A U+08A0") << QStringLiteral("\u08A0") << true;
    QTest::newRow("Arabic inside Latin") << QStringLiteral("Main مستودع 12") << true;
    QTest::newRow("Latin, digits, punctuation") << QStringLiteral("SKU-12, 3.5 (x)") << false;
    QTest::newRow("Hebrew is not Arabic") << QStringLiteral("\u05D0") << false;
    // The Arabic block starts at U+0600, one code point above this one, so a lower bound set one
    // too low would fail here.
    QTest::newRow("just below the block U+05FF") << QStringLiteral("\u05FF") << false;
    QTest::newRow("empty") << QString() << false;
}

void TestAccPdfText::containsArabic()
{
    QFETCH(QString, text);
    QFETCH(bool, expected);
    QCOMPARE(AccPdfText::containsArabic(text), expected);
    // A single Arabic character anywhere makes the whole text right to left; empty text and text
    // with no Arabic at all fall back to left to right.
    QCOMPARE(AccPdfText::directionFor(text), expected ? Qt::RightToLeft : Qt::LeftToRight);
}

void TestAccPdfText::textDirectionAndAlignment_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("givenAlign"); // -1: none
    QTest::addColumn<QString>("shown");
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<AccPdfAlign>("align");

    QTest::newRow("empty") << QString() << -1 << QString() << Qt::LeftToRight << AccPdfAlign::left;
    QTest::newRow("Latin") << QStringLiteral("Total") << -1 << QStringLiteral("Total") << Qt::LeftToRight
                           << AccPdfAlign::left;
    QTest::newRow("digits and punctuation") << QStringLiteral("1,234.50 / 7") << -1 << QStringLiteral("1,234.50 / 7")
                                            << Qt::LeftToRight << AccPdfAlign::left;
    QTest::newRow("mixed Arabic and Latin") << QStringLiteral("Main مستودع") << -1 << QStringLiteral("Main مستودع")
                                            << Qt::RightToLeft << AccPdfAlign::right;
    QTest::newRow("Persian") << QStringLiteral("کاربر") << -1 << QStringLiteral("کاربر") << Qt::RightToLeft
                             << AccPdfAlign::right;
    // An explicit alignment wins over the one taken from the direction: the text stays right to
    // left but is centred, not set at the right.
    QTest::newRow("alignment given") << QStringLiteral("المبلغ") << int(AccPdfAlign::center)
                                     << QStringLiteral("المبلغ") << Qt::RightToLeft << AccPdfAlign::center;
    QTest::newRow("placeholder sanitised") << QStringLiteral("—") << -1 << QStringLiteral("-") << Qt::LeftToRight
                                           << AccPdfAlign::left;
    QTest::newRow("hamza sanitised") << QStringLiteral("أرز") << -1 << QStringLiteral("ارز") << Qt::RightToLeft
                                     << AccPdfAlign::right;
}

void TestAccPdfText::textDirectionAndAlignment()
{
    QFETCH(QString, text);
    QFETCH(int, givenAlign);
    QFETCH(QString, shown);
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(AccPdfAlign, align);

    const AccPdfStyle style(AccPdfFonts::regular(), 8);
    // A negative givenAlign leaves the argument out, so the alignment must come from the
    // direction: right for right to left, left otherwise. Any other value is cast back to the enum
    // and passed on.
    const AccPdfElement element = givenAlign < 0 ? AccPdfText::text(text, style)
                                                 : AccPdfText::text(text, style, AccPdfAlign(givenAlign));
    QCOMPARE(element.kind(), AccPdfElement::Kind::text);
    QCOMPARE(element.text(), shown);
    QCOMPARE(element.textDirection(), direction);
    QCOMPARE(element.textAlign(), align);
}

void TestAccPdfText::ltrStaysLeftToRight()
{
    const AccPdfStyle style(AccPdfFonts::regular(), 8);
    // The Arabic letters would make text() choose right to left and right alignment. ltr() ignores
    // them for both, yet still sanitises, so the em dash comes out as a hyphen.
    const AccPdfElement arabic = AccPdfText::ltr(QStringLiteral("مستودع — 12"), style);
    QCOMPARE(arabic.textDirection(), Qt::LeftToRight);
    QCOMPARE(arabic.textAlign(), AccPdfAlign::left);
    QCOMPARE(arabic.text(), QStringLiteral("مستودع - 12"));
    QCOMPARE(AccPdfText::ltr(QStringLiteral("12"), style, AccPdfAlign::right).textAlign(), AccPdfAlign::right);
}

void TestAccPdfText::labelValueInline()
{
    const AccPdfStyle style(AccPdfFonts::regular(), 7);

    // A blank value shows "-"; the value is trimmed and always left to right.
    const AccPdfElement blank = AccPdfText::labelValueInline(QStringLiteral("User"), style, QStringLiteral("   "));
    QCOMPARE(blank.kind(), AccPdfElement::Kind::row);
    QStringList texts;
    for (const AccPdfElement &child : blank.children())
        texts << child.text();
    // The children are stored in reading order as label, colon and value. The layout checks below
    // index the items in the same order, whichever side each one ends up on.
    QCOMPARE(texts, (QStringList{QStringLiteral("User"), QStringLiteral(": "), QStringLiteral("-")}));
    const AccPdfElement trimmed = AccPdfText::labelValueInline(QStringLiteral("المستخدم"), style, QStringLiteral(" سارة "));
    QCOMPARE(trimmed.children().last().text(), QStringLiteral("سارة"));
    QCOMPARE(trimmed.children().last().textDirection(), Qt::LeftToRight);
    // The colon reads in the label's direction: against an Arabic label, with
    // the blank between it and the value.
    QCOMPARE(blank.children().at(1).textDirection(), Qt::LeftToRight);
    QCOMPARE(trimmed.children().at(1).textDirection(), Qt::RightToLeft);
    QCOMPARE(blank.mainAlignment(), AccPdfAlign::start);
    QCOMPARE(blank.crossAlignment(), AccPdfAlign::center);

    // It takes only the width it needs; a Latin label stands at the left of
    // its value, an Arabic label at the right, whatever the context.
    for (const Qt::LayoutDirection context : {Qt::LeftToRight, Qt::RightToLeft}) {
        // The row is laid out in a width of 300 under both context directions. The expected
        // positions are the same each time, because the order follows the label and not the
        // context.
        const AccPdfBlock latin = AccPdfLayoutEngine::layout(blank, 300, context);
        QCOMPARE(latin.items.size(), 3);
        QVERIFY(latin.items[0].rect.left() < latin.items[1].rect.left());
        QVERIFY(latin.items[1].rect.left() < latin.items[2].rect.left());
        QCOMPARE(latin.items[0].rect.left(), 0.0);
        // Less than 60 of the 300 offered shows that the row does not stretch to fill its width.
        QVERIFY(AccPdfLayoutEngine::preferredWidth(blank, 300, context) < 60);

        const AccPdfBlock arabic = AccPdfLayoutEngine::layout(trimmed, 300, context);
        QVERIFY(arabic.items[0].rect.left() > arabic.items[1].rect.left());
        QVERIFY(arabic.items[1].rect.left() > arabic.items[2].rect.left());
        // An Arabic label ends at the right edge, 300, even in a left to right context, just as
        // the Latin label starts at 0 in a right to left one.
        QCOMPARE(arabic.items[0].rect.right(), 300.0);
    }
}

void TestAccPdfText::fallbackFonts()
{
    // Before the first regular() or bold() a text carries no fallback font.
    const AccPdfFont latin = AccPdfFonts::latinRegular();
    // Loading the Latin font by itself does not register it as a fallback; regular() and bold() do
    // that.
    QVERIFY(AccPdfText::fontFallbacks.isEmpty());
    const AccPdfStyle plain(latin, 8);
    QVERIFY(AccPdfText::text(QStringLiteral("x"), plain).style().fallbacks.isEmpty());
    QCOMPARE(AccPdfText::withFallback(plain), plain);

    // Afterwards every text carries the Latin font after the style's own
    // fallbacks; font, size and colour stay the caller's.
    const AccPdfFont arabic = AccPdfFonts::regular();
    AccPdfStyle style(AccPdfFonts::bold(), 9.5, 0xFFC00000);
    // The caller's own fallback goes in first, so the check below can show that the Latin font is
    // appended after it and does not replace it.
    style.fallbacks = {arabic};
    const AccPdfStyle made = AccPdfText::ltr(QStringLiteral("12"), style).style();
    QCOMPARE(made.fallbacks, (QList<AccPdfFont>{arabic, latin}));
    QCOMPARE(made.font, AccPdfFonts::bold());
    QCOMPARE(made.size, 9.5);
    QCOMPARE(made.colour, QRgb(0xFFC00000));
    // Three fonts give only two family names: the bold font and the regular Arabic fallback share
    // one family, which is listed once. Weight therefore has to come from the font's bold flag,
    // not from the family name.
    QCOMPARE(made.qfont().families(), (QStringList{arabic.family, latin.family}));
    QCOMPARE(made.qfont().weight(), QFont::Bold);
}

void TestAccPdfText::validFontBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("valid");

    // The length is given because the data begins with a zero byte; without it QByteArray would
    // stop there and be empty. The eight bytes are the four of the signature and "rest".
    QTest::newRow("TrueType") << QByteArray("\x00\x01\x00\x00rest", 8) << true;
    QTest::newRow("OpenType CFF") << QByteArray("OTTOrest") << true;
    // Four bytes are enough to pass, since only the signature is judged. The next row is one byte
    // short of that.
    QTest::newRow("Apple TrueType") << QByteArray("true") << true;
    QTest::newRow("three bytes") << QByteArray("\x00\x01\x00", 3) << false;
    QTest::newRow("WOFF") << QByteArray("wOFFrest") << false;
    QTest::newRow("WOFF2") << QByteArray("wOF2rest") << false;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("text") << QByteArray("<html>") << false;
}

void TestAccPdfText::validFontBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, valid);
    QCOMPARE(AccPdfFonts::isValidTtfBytes(bytes), valid);
    // Only rejected rows go on to parseTtf(). The accepted ones carry a good signature with no
    // font data behind it.
    if (!valid) {
        try {
            // QFAIL is reached only if nothing is thrown. An exception of another type is not
            // caught here and fails the test as well.
            AccPdfFonts::parseTtf(bytes, false, QStringLiteral("test"));
            QFAIL("invalid bytes were accepted");
        } catch (const AccFormatException &error) {
            QCOMPARE(error.text(), QStringLiteral("Not a valid TTF/OTF font file"));
        }
    }
}

void TestAccPdfText::fontsFromTheBundle()
{
    const AccPdfFont regular = AccPdfFonts::regular();
    const AccPdfFont bold = AccPdfFonts::bold();
    const AccPdfFont latin = AccPdfFonts::latinRegular();
    QCOMPARE(regular.family, QStringLiteral("Noto Sans Arabic"));
    QCOMPARE(regular.source, QStringLiteral(":/fonts/NotoSansArabic-Regular.ttf"));
    QVERIFY(!regular.bold);
    QCOMPARE(bold.family, QStringLiteral("Noto Sans Arabic"));
    QCOMPARE(bold.source, QStringLiteral(":/fonts/NotoSansArabic-Bold.ttf"));
    QVERIFY(bold.bold);
    QCOMPARE(latin.family, QStringLiteral("Noto Sans"));
    QCOMPARE(latin.source, QStringLiteral(":/fonts/NotoSans-Regular.ttf"));
    // The bold style resolves to the real Bold face.
    const QFontInfo info(AccPdfStyle(bold, 10).qfont());
    // QFontInfo describes the font that Qt really matched, not the one requested, so a missing
    // bundled family or an artificially thickened regular face would show up here.
    QCOMPARE(info.family(), QStringLiteral("Noto Sans Arabic"));
    QCOMPARE(info.styleName(), QStringLiteral("Bold"));
}

void TestAccPdfText::failedAssetUsesTheSystemCopy()
{
    QTemporaryDir assets;
    // The two Arabic files are broken in different ways, one too short for a signature and one
    // with a web font signature. Both must end in the same message and the same switch to the
    // system copy.
    writeFile(assets.filePath(QStringLiteral("NotoSansArabic-Regular.ttf")), QByteArray("\x00\x01\x00", 3));
    writeFile(assets.filePath(QStringLiteral("NotoSansArabic-Bold.ttf")), QByteArray("wOFF0000"));
    // regular() and bold() load the Latin font too. A good copy here keeps that load from failing,
    // so the only warnings concern the Arabic files.
    QFile::copy(QStringLiteral(":/fonts/NotoSans-Regular.ttf"), assets.filePath(QStringLiteral("NotoSans-Regular.ttf")));
    AccPdfFonts::setAssetDirectory(assets.path());

    // The expected message must be registered before the call that prints it, and QtTest fails the
    // test if it never arrives.
    QTest::ignoreMessage(QtWarningMsg, "AccPdfFonts: Arabic regular asset failed (Not a valid TTF/OTF font file), "
                                       "using the system font");
    const AccPdfFont regular = AccPdfFonts::regular();
    // This needs Noto Sans Arabic installed on the machine, in a directory that AccPdfFonts
    // searches by default. Only the end of the path is compared, as the leading part may differ.
    QVERIFY2(regular.source.endsWith(QStringLiteral("fonts/truetype/noto/NotoSansArabic-Regular.ttf")),
             qPrintable(regular.source));
    QVERIFY(!regular.source.startsWith(assets.path()));
    QCOMPARE(regular.family, QStringLiteral("Noto Sans Arabic"));
    QCOMPARE(AccPdfFonts::latinRegular().source, assets.filePath(QStringLiteral("NotoSans-Regular.ttf")));

    QTest::ignoreMessage(QtWarningMsg, "AccPdfFonts: Arabic bold asset failed (Not a valid TTF/OTF font file), "
                                       "using the system font");
    const AccPdfFont bold = AccPdfFonts::bold();
    QVERIFY(bold.source.endsWith(QStringLiteral("fonts/truetype/noto/NotoSansArabic-Bold.ttf")));
    QVERIFY(bold.bold);

    // The substitute stays for the rest of the run: no second console line.
    QCOMPARE(AccPdfFonts::regular().source, regular.source);
}

void TestAccPdfText::failedSystemCopyReachesTheCaller()
{
    QTemporaryDir assets;
    QTemporaryDir system;
    const QString assetPath = assets.filePath(QStringLiteral("NotoSans-Regular.ttf"));
    AccPdfFonts::setAssetDirectory(assets.path());
    // Pointing the system search at an empty directory takes away the second source; otherwise an
    // installed Noto Sans would hide the failure.
    AccPdfFonts::setSystemDirectories({system.path()});

    // Neither copy is there: the error reaches the caller, and regular()
    // fails too although its own font could be had, because it needs the
    // Latin fallback.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(
                                           "^AccPdfFonts: Latin regular asset failed \\(.*NotoSans-Regular\\.ttf: .*\\), "
                                           "using the system font$")));
    QVERIFY_THROWS_EXCEPTION(AccFileException, AccPdfFonts::latinRegular());
    // With the Arabic file now in place, the Latin font is the only thing left that can make
    // regular() fail.
    QFile::copy(QStringLiteral(":/fonts/NotoSansArabic-Regular.ttf"),
                assets.filePath(QStringLiteral("NotoSansArabic-Regular.ttf")));
    // The warning is expected a second time because the failed load was not remembered, so this
    // call tries the asset again and reports it again.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^AccPdfFonts: Latin regular asset failed")));
    QVERIFY_THROWS_EXCEPTION(AccFileException, AccPdfFonts::regular());

    // Nothing was kept: the next call tries the bundled copy again.
    QFile::copy(QStringLiteral(":/fonts/NotoSans-Regular.ttf"), assetPath);
    // Both fonts now load from the asset directory with no reset in between, which shows that a
    // failure leaves no lasting mark.
    QCOMPARE(AccPdfFonts::latinRegular().source, assetPath);
    QCOMPARE(AccPdfFonts::regular().family, QStringLiteral("Noto Sans Arabic"));
}

void TestAccPdfText::boldThenRegularLeavesOneFallback()
{
    QVERIFY(AccPdfText::fontFallbacks.isEmpty());
    const AccPdfFont bold = AccPdfFonts::bold();
    // bold() alone must register the Latin font; the list does not depend on regular() having run
    // first.
    QCOMPARE(AccPdfText::fontFallbacks, QList<AccPdfFont>{AccPdfFonts::latinRegular()});
    const AccPdfFont regular = AccPdfFonts::regular();
    // regular() registers the same fallback again, and the list must not grow. A duplicate would
    // be carried into the style of every later text.
    QCOMPARE(AccPdfText::fontFallbacks.size(), 1);
    QCOMPARE(AccPdfText::fontFallbacks.first().family, QStringLiteral("Noto Sans"));
    QVERIFY(bold.bold);
    QVERIFY(!regular.bold);
    QCOMPARE(AccPdfFonts::bold(), bold);
    QCOMPARE(AccPdfText::fontFallbacks.size(), 1);
}

// Font loading and matching need a QGuiApplication, which this macro creates when Qt Gui is in
// use; the guiless variant would not provide one.
QTEST_MAIN(TestAccPdfText)
#include "tst_acc_pdf_text.moc"
