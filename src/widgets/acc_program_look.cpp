/*
 * Applies the theme to the application, then installs its accessibility support.
 */
#include "widgets/acc_program_look.h"

#include "widgets/acc_accessibility.h"

void accApplyProgramLook(QApplication *app, AccThemeFonts fonts)
{
    buildAccTheme(fonts).apply(app);
    accInstallAccessibility();
}
