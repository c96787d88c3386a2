#pragma once

#include <QSettings>

#include <memory>

// The preferences store. Every QSettings of the program is opened here, so that
// all of them read and write the same place.
class AccSettings
{
public:
    static std::unique_ptr<QSettings> open();

    // Throws AccFileException when the store could not be read or written
    // (call after opening, and after sync() when something was written).
    static void check(const QSettings &settings);
};
