/*
 * Checks the helpers that prepare text for the screen: 12-hour times and ranges, the name of who
 * did something, and voucher notes with their embedded id list removed. They share one habit:
 * input is trimmed, blank input becomes a dash, and text they do not recognize is returned
 * otherwise unchanged. The tests pass plain strings and a locale, and keep no state between them.
 */
#include "utils/acc_display_text.h"

#include <QtTest>

class TestAccDisplayText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void time12h_data();
    void time12h();
    void timeRange();
    void actorName_data();
    void actorName();
    void voucherNotes_data();
    void voucherNotes();
};

// Hours 0 to 23 with two-digit minutes are converted and the leading zero of the hour is dropped.
// Anything else comes back trimmed.
void TestAccDisplayText::time12h_data()
{
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("arabic");

    // Hour 0 is shown as 12 with the morning mark, and hour 12 below stays 12 with the afternoon
    // mark; 13 becomes 1.
    QTest::newRow("midnight five") << "00:05" << "12:05 AM" << "12:05 ص";
    QTest::newRow("afternoon with seconds") << "13:30:00" << "1:30 PM" << "1:30 م";
    QTest::newRow("noon") << "12:00" << "12:00 PM" << "12:00 م";
    QTest::newRow("one digit hour") << " 9:07 " << "9:07 AM" << "9:07 ص";
    QTest::newRow("late evening") << "23:59" << "11:59 PM" << "11:59 م";
    // What follows the minutes, be it seconds, a fraction or a zone letter, is dropped and moves
    // nothing.
    QTest::newRow("date and time text") << "08:15:00.000Z" << "8:15 AM" << "8:15 ص";
    QTest::newRow("hour 24 unchanged") << "24:00" << "24:00" << "24:00";
    QTest::newRow("minute 60 unchanged") << " 10:60 " << "10:60" << "10:60";
    QTest::newRow("not a time") << "soon" << "soon" << "soon";
    // The time has to come first; a date in front leaves the text alone.
    QTest::newRow("date first") << "2026-01-05 10:00" << "2026-01-05 10:00" << "2026-01-05 10:00";
    QTest::newRow("one minute digit") << "10:5" << "10:5" << "10:5";
    QTest::newRow("Arabic digits are not a time") << "١٠:٣٠" << "١٠:٣٠" << "١٠:٣٠";
    QTest::newRow("empty") << "  " << "—" << "—";
    QTest::newRow("dash") << "—" << "—" << "—";
}

void TestAccDisplayText::time12h()
{
    QFETCH(QString, time);
    QTEST(accFormatTime12h(time, AccLocale::en), "english");
    // Two sets of marks serve five languages: Turkish uses the English ones, Kurdish and Persian
    // the Arabic ones.
    QTEST(accFormatTime12h(time, AccLocale::tr), "english");
    QTEST(accFormatTime12h(time, AccLocale::ar), "arabic");
    QTEST(accFormatTime12h(time, AccLocale::ku), "arabic");
    QTEST(accFormatTime12h(time, AccLocale::fa), "arabic");
}

void TestAccDisplayText::timeRange()
{
    QCOMPARE(accFormatTimeRange12h(QStringLiteral("08:00"), QStringLiteral("16:30"), AccLocale::en),
             QStringLiteral("8:00 AM — 4:30 PM"));
    // A missing start becomes its own dash, so two dashes follow each other: one for the time, one
    // as separator.
    QCOMPARE(accFormatTimeRange12h(QString(), QStringLiteral("16:30"), AccLocale::ar), QStringLiteral("— — 4:30 م"));
}

void TestAccDisplayText::actorName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("locale");
    QTest::addColumn<QString>("expected");

    QTest::newRow("blank") << "   " << int(AccLocale::en) << "—";
    // The word is matched whole and without regard to case, then translated; "systems" below is
    // treated as a person's name.
    QTest::newRow("system in English") << " SYSTEM " << int(AccLocale::en) << "System";
    QTest::newRow("system in Arabic") << "System" << int(AccLocale::ar) << "النظام";
    QTest::newRow("person") << "  Sara Ali " << int(AccLocale::en) << "Sara Ali";
    QTest::newRow("not quite system") << "systems" << int(AccLocale::en) << "systems";
}

void TestAccDisplayText::actorName()
{
    QFETCH(QString, name);
    QFETCH(int, locale);
    QTEST(accDisplayActorName(name, AccLocale(static_cast<AccLocale::Value>(locale))), "expected");
}

void TestAccDisplayText::voucherNotes_data()
{
    QTest::addColumn<QString>("notes");
    QTest::addColumn<QString>("expected");

    // The marker goes together with its ids, including a blank after a comma. Nothing is left, so
    // the dash is shown.
    QTest::newRow("only the list") << "#oids:12,13, 14" << "—";
    QTest::newRow("dash and list only") << " — #oids:5" << "—";
    // The dash that joined the text to the list must go too, or it would be left hanging at the
    // end.
    QTest::newRow("text then list") << "Shift close — #oids:101,102" << "Shift close";
    QTest::newRow("list without dash") << "Cash in #oids:7" << "Cash in";
    QTest::newRow("trailing dash left over") << "Paid — " << "Paid";
    QTest::newRow("plain") << "  Rent for May  " << "Rent for May";
    QTest::newRow("empty") << "" << "—";
    // A dash between words belongs to the note; only one at the edge is stripped.
    QTest::newRow("dash inside kept") << "A — B" << "A — B";
}

void TestAccDisplayText::voucherNotes()
{
    QFETCH(QString, notes);
    QTEST(accFormatVoucherNotesForDisplay(notes), "expected");
}

QTEST_GUILESS_MAIN(TestAccDisplayText)
#include "tst_acc_display_text.moc"
