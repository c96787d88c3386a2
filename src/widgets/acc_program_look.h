#pragma once

#include "theme/acc_theme.h"

class QApplication;

// Everything a user sees and reaches the program's widgets with, set once for
// the application at start-up (and by a test of a screen before it builds
// one): the look (buildAccTheme(fonts).apply) and the keyboard and
// screen-reader behaviour (accInstallAccessibility).
void accApplyProgramLook(QApplication *app, AccThemeFonts fonts = AccThemeFonts::registerFirst);
