#pragma once

#include <QDate>
#include <QDateTime>

#include <functional>

// The one local clock of the program: today's date for new documents and
// filters, the time in file names and document numbers. It reads the
// system clock unless a test replaced it:
//
//   AccClock::set([] { return QDateTime(QDate(2024, 3, 7), QTime(9, 30)); });
//   ...
//   AccClock::set({}); // back to the system clock
class AccClock
{
public:
    // The current local date and time.
    static QDateTime now();
    // Today's local date.
    static QDate today() { return now().date(); }

    // Replaces the clock with `source` (which gives local date-times); an
    // empty function restores the system clock.
    static void set(std::function<QDateTime()> source);
};
