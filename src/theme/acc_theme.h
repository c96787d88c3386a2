#pragma once

#include "theme/acc_colors.h"
#include "theme/acc_text.h"

#include <QFont>
#include <QPalette>
#include <QString>

class QAbstractButton;
class QApplication;
class QWidget;

// The look of the whole program: Qt's Fusion style, a light palette and one
// style sheet generated from the colours and sizes below.
//
//   buildAccTheme().apply(app);                        // the look alone
//   accSetButtonKind(save, AccButtonKind::filled);      // the main action
//   accSetFieldError(amountEdit, true);                // red border
//
// A plain QPushButton has the outlined look. The program starts with
// accApplyProgramLook (widgets/acc_program_look.h): this look and the keyboard
// and screen-reader behaviour together.
struct AccTheme
{
    QString styleName;
    QPalette palette;
    QFont font;
    QString styleSheet;

    // Sets style, palette, font and style sheet on the application.
    void apply(QApplication *app) const;

    // Sizes (logical pixels) that widgets outside the style sheet share.
    static constexpr int buttonHeight = 40;
    static constexpr int buttonRadius = 10;
    static constexpr int fieldRadius = 10;
    static constexpr int fieldPaddingX = 12;
    static constexpr int fieldPaddingY = 11;
    static constexpr int iconButtonRadius = 8;
    static constexpr int dialogRadius = 16;
    static constexpr int snackBarWidth = 320;
    static constexpr int snackBarRadius = 10;
    // The compact controls of forms and dialogs.
    static constexpr int inlineFieldHeight = 36;
    static constexpr int inlineFieldPaddingX = 10;
    // Above and below the text of a multi-line compact field.
    static constexpr int inlineFieldPaddingY = 6;
    static constexpr int compactButtonHeight = 32;

    // Text styles of the controls.
    static constexpr AccTextStyle standard{14, 400, AccColors::text, 0};
    static constexpr AccTextStyle filledButton{12, 800, 0xFFFFFFFF, 0};
    static constexpr AccTextStyle outlinedButton{12, 700, AccColors::text, 0};
    static constexpr AccTextStyle textButton{12, 700, AccColors::primary, 0};
    static constexpr AccTextStyle hint{12, 400, AccColors::mutedText, 0};
    static constexpr AccTextStyle dialogTitle{16, 900, AccColors::text, 0};
    static constexpr AccTextStyle snackBar{12.5, 600, 0xFFFFFFFF, 0};
    static constexpr AccTextStyle weekday{12, 700, AccColors::mutedText, 0};
    static constexpr AccTextStyle day{13, 600, AccColors::text, 0};
    static constexpr AccTextStyle compactButton{11, 700, AccColors::text, 0};
    // The text of compact fields (AccFormKit::valueStyle()).
    static constexpr AccTextStyle inlineField{12, 600, AccColors::text, 1.0};
};

// The theme of the program. It registers the interface's fonts first
// (accRegisterInterfaceFonts), unless the caller registers them itself before
// the first text is laid out: the start does, so that the font database fills
// while the window is made.
enum class AccThemeFonts { registerFirst, registeredByCaller };
AccTheme buildAccTheme(AccThemeFonts fonts = AccThemeFonts::registerFirst);

// The kinds of button: filled with the accent, tonal (its light tint, for a
// secondary main action), outlined, text. Kept in the button's "accKind"
// property, which the style sheet reads.
enum class AccButtonKind { filled, outlined, text, tonal };
void accSetButtonKind(QAbstractButton *button, AccButtonKind kind);
AccButtonKind accButtonKind(const QAbstractButton *button);

// Gives a filled button the look of a destructive action (the error red), or
// takes it away. Kept in the "accDestructive" property.
void accSetButtonDestructive(QAbstractButton *button, bool destructive);

// Marks an input as holding a wrong value (red border) or clears the mark.
// Kept in the "accError" property.
void accSetFieldError(QWidget *field, bool error);
bool accFieldHasError(const QWidget *field);
