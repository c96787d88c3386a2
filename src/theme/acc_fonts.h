#pragma once

#include <QStringList>

// Registers the fonts bundled as Qt resources (":/fonts/*.ttf") with the
// application's font database. Returns the families that were added; a font
// that cannot be loaded is left out. Safe to call more than once.
QStringList accRegisterBundledFonts();
