#pragma once

#include <QStringList>

// Registers the fonts bundled as Qt resources (":/fonts/*.ttf") with the
// application's font database. Returns the families registered so far; a
// font that cannot be loaded is left out. Safe to call more than once: each
// file is registered once.
QStringList accRegisterBundledFonts();

// Registers only the bundled fonts the interface's text is set in (its own
// family, and the Latin family that can stand in for the letters it lacks),
// before the first window is drawn, and of those only the ones the system
// does not hold under the same family and style (the font database uses the
// system's then). The others (the print fonts, the icon fonts, which the
// icons read themselves) wait for accRegisterBundledFonts, on first use.
QStringList accRegisterInterfaceFonts();

// Reads the system's font configuration (Linux: fontconfig's rules and font
// lists) on a thread of its own, so that it is read while Qt sets itself up
// and not when the interface's fonts are first registered. Call it once at
// the start of main(); the registering functions above wait for it. Nothing
// where the system has no fontconfig.
void accReadFontConfigurationInBackground();

// Fills the font database with the system's fonts on a thread of its own
// (after the font configuration is read), so that it fills while the first
// window is made; the font database may be asked from any thread. Make it
// once the QApplication is made, before the interface's fonts are
// registered (the registering functions above wait for the thread), and let
// it go before the QApplication: it waits for the thread as it goes.
class AccFontDatabaseFill
{
public:
    AccFontDatabaseFill();
    ~AccFontDatabaseFill();
    AccFontDatabaseFill(const AccFontDatabaseFill &) = delete;
    AccFontDatabaseFill &operator=(const AccFontDatabaseFill &) = delete;
};
