#include "core/acc_search_fold.h"

#include <QtTest>

// The search form of texts: the spellings a user cannot tell apart find the
// same rows, whichever side carries which spelling; letters of their own stay
// apart.
class TstAccSearchFold : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void variantsFindTheSameRows_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("holds");

        // Two spellings of one word: each finds the other.
        const QList<std::pair<QString, QString>> same = {
            {QStringLiteral("إناء"), QStringLiteral("اناء")},             // alef with hamza below
            {QStringLiteral("أرز"), QStringLiteral("ارز")},               // hamza above
            {QStringLiteral("آيس"), QStringLiteral("ايس")},               // madda
            {QStringLiteral("ٱلطبق"), QStringLiteral("الطبق")},           // wasla
            {QStringLiteral("کیک"), QStringLiteral("كيك")},               // Persian and Kurdish kaf and yeh
            {QStringLiteral("کیك"), QStringLiteral("كیک")},               // mixed
            {QStringLiteral("مصطفى"), QStringLiteral("مصطفي")},           // alef maqsura
            {QStringLiteral("ایرانی"), QStringLiteral("ايراني")},         // Persian yeh
            {QStringLiteral("كـيـك"), QStringLiteral("كيك")},            // tatweel
            {QStringLiteral("مُحَمَّد"), QStringLiteral("محمد")},         // harakat and shadda
            {QStringLiteral("رحمٰن"), QStringLiteral("رحمن")},            // superscript alef
            {QStringLiteral("می‌خواهم"), QStringLiteral("میخواهم")},      // zero-width non-joiner
            {QStringLiteral("Erbil"), QStringLiteral("ERBIL")},           // letter case
        };
        for (const auto &[one, other] : same) {
            QTest::addRow("%s finds %s", qPrintable(other), qPrintable(one)) << one << other << true;
            QTest::addRow("%s finds %s", qPrintable(one), qPrintable(other)) << other << one << true;
        }
        QTest::newRow("inside a longer name") << QStringLiteral("کیک شوکولاتە") << QStringLiteral("كيك") << true;
        QTest::newRow("through direction isolates")
            << QStringLiteral("\u2066PUR-2026-0318\u2069") << QStringLiteral("pur-2026") << true;
        // Letters of their own are not folded away.
        QTest::newRow("Kurdish yeh with a v stays") << QStringLiteral("دێ") << QStringLiteral("دي") << false;
        QTest::newRow("Kurdish waw with a v stays") << QStringLiteral("کۆگا") << QStringLiteral("کوگا") << false;
        QTest::newRow("gaf is not kaf") << QStringLiteral("گرام") << QStringLiteral("كرام") << false;
        QTest::newRow("teh marbuta is not heh") << QStringLiteral("حلوة") << QStringLiteral("حلوه") << false;
        QTest::newRow("Turkish s cedilla stays") << QStringLiteral("şiş") << QStringLiteral("sis") << false;
        QTest::newRow("an empty query finds every text") << QStringLiteral("شاي") << QStringLiteral("\u0640") << true;
    }

    void variantsFindTheSameRows()
    {
        QFETCH(QString, text);
        QFETCH(QString, query);
        QFETCH(bool, holds);
        QCOMPARE(accSearchHolds(text, query), holds);
    }
};

QTEST_GUILESS_MAIN(TstAccSearchFold)
#include "tst_acc_search_fold.moc"
