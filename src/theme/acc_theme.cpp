/*
 * Builds the program's look as plain values and puts it on the application in a separate step. The
 * style sheet is a template whose named slots are filled with colours and with pixel sizes worked
 * out from the constants of AccTheme, so that a control keeps its size when its border changes.
 * The variants of single widgets (button kind, destructive, wrong value) are dynamic properties
 * that the sheet's selectors read. The setters at the end write such a property and then have the
 * widget styled again, because Qt does not do that by itself when a property changes.
 */
#include "theme/acc_theme.h"

#include "theme/acc_fonts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

namespace {

// `base` with `overlay` laid over it at `opacity` (state layers: hover 8%,
// press 12%).
QRgb blend(QRgb base, QRgb overlay, qreal opacity)
{
    // Moves each channel from base towards overlay: 255 towards 0 at 0.08 gives 234.6, rounded to
    // 235. The result keeps the base's alpha, and the overlay's own alpha plays no part.
    const auto mix = [opacity](int a, int b) { return qRound(a + (b - a) * opacity); };
    return qRgba(mix(qRed(base), qRed(overlay)), mix(qGreen(base), qGreen(overlay)), mix(qBlue(base), qBlue(overlay)),
                 qAlpha(base));
}

// The layers add up on a tonal button, whose fill already holds 0.14 of the accent: 0.22 under the
// mouse, 0.26 while pressed.
constexpr qreal hoverOpacity = 0.08;
constexpr qreal pressOpacity = 0.12;
// The accent's share in a tonal button's fill.
constexpr qreal tonalOpacity = 0.14;
constexpr QRgb white = 0xFFFFFFFF;

// Short because nearly every colour slot in the list below goes through it.
QString c(QRgb color)
{
    return AccColors::css(color);
}

// Fills the {name} slots of a style sheet template.
QString fill(QString text, std::initializer_list<std::pair<const char *, QString>> values)
{
    // Each pair replaces its slot wherever it occurs in the sheet. The braces of the rules
    // themselves are left alone, since a slot has its name directly between them, without a space.
    // A slot without a pair here stays in the sheet as it is written, so a new slot needs its
    // entry in the list.
    for (const auto &[name, value] : values)
        text.replace(QLatin1Char('{') + QLatin1String(name) + QLatin1Char('}'), value);
    return text;
}

QString px(int value)
{
    return QString::number(value) + QStringLiteral("px");
}

// Works out the paddings and content heights first, then fills the template with them. The rule
// behind the numbers is that border, padding and content add up to the same height in each state
// of a control: an outlined button is 2 + 20 + 18 = 40 at rest and 4 + 18 + 18 = 40 with the focus
// ring.
QString buildStyleSheet()
{
    constexpr int border = 1;
    constexpr int focusBorder = 2; // style sheet borders are whole pixels
    // With the focus ring the filled button goes from 16 of padding and no border to 14 and a
    // border of 2.
    constexpr int filledPadX = 16;
    // One less than it looks beside the border: 14 + 1 at rest, 13 + 2 with the focus ring, 15
    // both times.
    constexpr int outlinedPadX = 14;
    constexpr int textPadX = 12;
    // Shared by the outlined, filled, tonal and text kinds. The ring takes 1 from it where there
    // is a border (9 left) and 2 where there is none (8 left).
    constexpr int buttonPadY = 10;
    constexpr int compactPadX = 12;
    // The tightest padding the ring is taken from: 3 is left on an outlined compact button and 2
    // on a filled or tonal one. Below 2 the ring's padding would turn negative.
    constexpr int compactPadY = 4;
    // Style sheet heights count the content only: the button's 40 pixels less
    // its padding and border.
    const int filledContent = AccTheme::buttonHeight - 2 * buttonPadY;
    // 40 - 20 - 2 = 18, against 20 for the kinds without a border, so that buttons of different
    // kinds line up in a row.
    const int outlinedContent = AccTheme::buttonHeight - 2 * buttonPadY - 2 * border;
    // QLineEdit keeps 1 pixel above and 2 beside its text on its own.
    const int editPadY = AccTheme::fieldPaddingY - 1;
    // Both paddings of a line edit come to 10 here (11 - 1 and 12 - 2), and to 9 while it has the
    // focus.
    const int editPadX = AccTheme::fieldPaddingX - 2;

    // Made from the text colour and an opacity, so that the disabled look follows the text colour
    // if that changes. buildPalette() uses the same 0.38 for widgets that take their colours from
    // the palette.
    const QRgb disabledText = AccColors::withOpacity(AccColors::text, 0.38);
    const QRgb disabledFill = AccColors::withOpacity(AccColors::text, 0.12);

    // The order of the rules matters: of two that are equally specific, the later one wins. The
    // compact rules therefore stand after the button kinds, whose padding and font they replace,
    // and the focus ring rules stand after both, as they must override the border and padding of
    // each. Within the ring rules the compact ones come last again, because they change the
    // padding only and take the border from the rules before them. The property names and values
    // in the selectors must match what the setters at the end write.
    const QString sheet = QStringLiteral(R"(
QDialog { background-color: {white}; }
QToolBar { background-color: {white}; border: none; }
QFrame[frameShape="4"], QFrame[frameShape="5"] { background-color: {border}; border: none; }
QFrame[frameShape="4"] { max-height: 1px; min-height: 1px; }
QFrame[frameShape="5"] { max-width: 1px; min-width: 1px; }

QPushButton {
  background-color: transparent; color: {text};
  border: {borderW} solid {border}; border-radius: {btnRadius};
  padding: {padY} {outlinedPadX}; min-height: {outlinedContent};
  {outlinedFont}
  /* Stated, so that Qt lays out icon and text in one centred group in
     right-to-left layouts too (it splits them otherwise). */
  text-align: center;
}
QPushButton:hover { background-color: {textHover}; }
QPushButton:pressed { background-color: {textPress}; }
QPushButton:disabled { color: {disabledText}; border-color: {disabledFill}; }

QPushButton[accKind="filled"] {
  background-color: {primary}; color: {white}; border: none;
  padding: {padY} {filledPadX}; min-height: {filledContent};
  {filledFont}
}
QPushButton[accKind="filled"]:hover { background-color: {primaryHover}; }
QPushButton[accKind="filled"]:pressed { background-color: {primaryPress}; }
QPushButton[accKind="filled"]:disabled { background-color: {disabledFill}; color: {disabledText}; }

QPushButton[accKind="tonal"] {
  background-color: {tonal}; color: {tonalText}; border: none;
  padding: {padY} {filledPadX}; min-height: {filledContent};
  {tonalFont}
}
QPushButton[accKind="tonal"]:hover { background-color: {tonalHover}; }
QPushButton[accKind="tonal"]:pressed { background-color: {tonalPress}; }
QPushButton[accKind="tonal"]:disabled { background-color: {disabledFill}; color: {disabledText}; }

QPushButton[accKind="text"] {
  background-color: transparent; color: {primary}; border: none;
  padding: {padY} {textPadX}; min-height: {filledContent};
  {textFont}
}
QPushButton[accKind="text"]:hover { background-color: {primaryTint}; }
QPushButton[accKind="text"]:pressed { background-color: {primaryTintPress}; }
QPushButton[accKind="text"]:disabled { background-color: transparent; color: {disabledText}; }

QToolButton { background-color: transparent; border: none; border-radius: {iconRadius}; padding: 4px; }
QToolButton:hover { background-color: {textHover}; }
QToolButton:pressed { background-color: {textPress}; }

QLineEdit, QAbstractSpinBox, QComboBox, QPlainTextEdit, QTextEdit {
  background-color: {white}; color: {text};
  border: {borderW} solid {border}; border-radius: {fieldRadius};
  selection-background-color: {primary}; selection-color: {white};
}
QLineEdit { padding: {editPadY} {editPadX}; }
QAbstractSpinBox, QComboBox { padding: {editPadY} {fieldPadX}; }
QPlainTextEdit, QTextEdit { padding: {fieldPadY} {editPadX}; }
QLineEdit:focus, QAbstractSpinBox:focus, QComboBox:focus, QPlainTextEdit:focus, QTextEdit:focus {
  border: {focusW} solid {primary};
}
QLineEdit:focus { padding: {editPadYFocus} {editPadXFocus}; }
QAbstractSpinBox:focus, QComboBox:focus { padding: {editPadYFocus} {fieldPadXFocus}; }
QPlainTextEdit:focus, QTextEdit:focus { padding: {fieldPadYFocus} {editPadXFocus}; }
*[accError="true"] { border: {borderW} solid {error}; }
*[accError="true"]:focus { border: {focusW} solid {error}; }
QLineEdit:disabled, QAbstractSpinBox:disabled, QComboBox:disabled, QPlainTextEdit:disabled, QTextEdit:disabled {
  color: {disabledText}; background-color: {scaffold};
}

/* The drop-down's arrow sits in the field's padding at its end, without a
   box of its own: the Material Icons glyph expand_more, drawn from the
   bundled font into resources/icons. */
QComboBox::drop-down { subcontrol-origin: padding; subcontrol-position: center right; width: 24px; border: none; }
QComboBox::down-arrow { image: url(:/icons/expand_more.png); width: 20px; height: 20px; }
/* A drop-down list opens below its field and shows up to twelve entries
   without scrolling (the twelve report kinds among them). */
QComboBox { combobox-popup: 0; qproperty-maxVisibleItems: 12; }

/* Scroll bars: a grey handle on a pale track, so the handle reads as the
   part that moves; no arrow buttons. */
QScrollBar:vertical { background-color: {scrollTrack}; width: 10px; margin: 0px; border: none; }
QScrollBar:horizontal { background-color: {scrollTrack}; height: 10px; margin: 0px; border: none; }
QScrollBar::handle:vertical { background-color: {scrollHandle}; min-height: 32px; border-radius: 3px; margin: 2px; }
QScrollBar::handle:horizontal { background-color: {scrollHandle}; min-width: 32px; border-radius: 3px; margin: 2px; }
QScrollBar::handle:hover, QScrollBar::handle:pressed { background-color: {scrollHandleHover}; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0px; height: 0px; border: none; background: none; }
QScrollBar::add-page, QScrollBar::sub-page { background: none; }

QProgressBar { background-color: {border}; border: none; border-radius: 2px; max-height: 4px; text-align: center; }
QProgressBar::chunk { background-color: {primary}; border-radius: 2px; }

/* The compact controls of forms and dialogs (AccFormKit). A field's frame
   does not change with the focus. */
QLineEdit[accField="inline"], QLineEdit[accField="inline"]:focus {
  background-color: {white}; border: {borderW} solid {border}; border-radius: {fieldRadius}; padding: 0px {inlinePadX};
  {inlineFont}
}
QLineEdit[accField="inline"]:read-only, QLineEdit[accField="inline"]:disabled { background-color: {readOnlyFill}; }
QLineEdit[accField="inline"][accError="true"], QLineEdit[accField="inline"][accError="true"]:focus {
  border: {borderW} solid {error};
}
QPlainTextEdit[accField="inline"], QPlainTextEdit[accField="inline"]:focus {
  background-color: {white}; border: {borderW} solid {border}; border-radius: {fieldRadius};
  padding: {inlinePadY} {inlinePadX}; {inlineFont}
}
QPlainTextEdit[accField="inline"]:read-only, QPlainTextEdit[accField="inline"]:disabled { background-color: {readOnlyFill}; }
QLineEdit[accField="bare"], QLineEdit[accField="bare"]:focus, QLineEdit[accField="bare"]:disabled {
  background-color: transparent; border: none; padding: 0px {barePadX};
  {inlineFont}
}
QPushButton[accCompact="true"] { padding: {compactPadY} {compactPadX}; min-height: {compactOutlined}; {compactFont} }
QPushButton[accCompact="true"][accKind="tonal"] { padding: {compactPadY} {compactPadX}; min-height: {compactFilled}; {compactFont} }
QPushButton[accCompact="true"][accKind="filled"] { padding: {compactPadY} {compactPadX}; min-height: {compactFilled}; {compactFont} }
QPushButton[accKind="filled"][accDestructive="true"] { background-color: {error}; }
QPushButton[accKind="filled"][accDestructive="true"]:hover { background-color: {errorHover}; }
QPushButton[accKind="filled"][accDestructive="true"]:pressed { background-color: {errorPress}; }

/* The focus ring: a frame in the text colour (17:1 on white, 3.9:1 on the
   accent), its width taken from the padding so that nothing moves. */
QPushButton:focus { border: {focusW} solid {text}; padding: {ringPadY} {ringOutlinedPadX}; }
QPushButton[accKind="filled"]:focus, QPushButton[accKind="tonal"]:focus {
  border: {focusW} solid {text}; padding: {ringFilledPadY} {ringFilledPadX};
}
QPushButton[accKind="text"]:focus { border: {focusW} solid {text}; padding: {ringFilledPadY} {ringTextPadX}; }
QPushButton[accCompact="true"]:focus { padding: {ringCompactPadY} {ringCompactPadX}; }
QPushButton[accCompact="true"][accKind="filled"]:focus, QPushButton[accCompact="true"][accKind="tonal"]:focus {
  padding: {ringCompactFilledPadY} {ringCompactFilledPadX};
}
QToolButton:focus { border: {focusW} solid {text}; padding: {ringToolPad}; }
)");

    // The names must be spelled as in the template. On filled buttons, hover and press lighten the
    // fill towards white; on the transparent ones they lay a see-through tint over whatever is
    // behind. Some results to check a change against: a compact button's content is 32 - 8 - 2 =
    // 22 high when outlined and 32 - 8 = 24 when filled; an inline field has 10 - 2 - 1 = 7 beside
    // its text, a bare one 8, as it has no border to count.
    return fill(sheet, {
        {"white", c(white)},
        {"text", c(AccColors::text)},
        {"border", c(AccColors::border)},
        {"primary", c(AccColors::primary)},
        {"error", c(AccColors::error)},
        {"scaffold", c(AccColors::scaffold)},
        {"scrollTrack", c(AccColors::scrollTrack)},
        {"scrollHandle", c(AccColors::scrollHandle)},
        {"scrollHandleHover", c(AccColors::scrollHandleHover)},
        {"primaryHover", c(blend(AccColors::primary, white, hoverOpacity))},
        {"primaryPress", c(blend(AccColors::primary, white, pressOpacity))},
        {"primaryTint", c(AccColors::withOpacity(AccColors::primary, hoverOpacity))},
        // A tonal button: the accent's light tint, its text a deep shade of it.
        {"tonal", c(blend(white, AccColors::primary, tonalOpacity))},
        {"tonalHover", c(blend(white, AccColors::primary, tonalOpacity + hoverOpacity))},
        {"tonalPress", c(blend(white, AccColors::primary, tonalOpacity + pressOpacity))},
        {"tonalText", c(blend(AccColors::primary, AccColors::text, 0.45))},
        {"primaryTintPress", c(AccColors::withOpacity(AccColors::primary, pressOpacity))},
        {"textHover", c(AccColors::withOpacity(AccColors::text, hoverOpacity))},
        {"textPress", c(AccColors::withOpacity(AccColors::text, pressOpacity))},
        {"disabledText", c(disabledText)},
        {"disabledFill", c(disabledFill)},
        {"borderW", px(border)},
        {"focusW", px(focusBorder)},
        {"btnRadius", px(AccTheme::buttonRadius)},
        {"fieldRadius", px(AccTheme::fieldRadius)},
        {"iconRadius", px(AccTheme::iconButtonRadius)},
        {"padY", px(buttonPadY)},
        {"filledPadX", px(filledPadX)},
        {"outlinedPadX", px(outlinedPadX)},
        {"textPadX", px(textPadX)},
        {"filledContent", px(filledContent)},
        {"outlinedContent", px(outlinedContent)},
        {"filledFont", AccTheme::filledButton.css()},
        {"outlinedFont", AccTheme::outlinedButton.css()},
        {"textFont", AccTheme::textButton.css()},
        {"tonalFont", AccTheme::filledButton.fontCss()},
        {"editPadY", px(editPadY)},
        {"editPadX", px(editPadX)},
        {"fieldPadX", px(AccTheme::fieldPaddingX)},
        {"fieldPadY", px(AccTheme::fieldPaddingY)},
        // The wider focus border takes its extra pixel from the padding, so
        // the text does not move when the field gains focus.
        {"editPadYFocus", px(editPadY - (focusBorder - border))},
        {"editPadXFocus", px(editPadX - (focusBorder - border))},
        {"fieldPadXFocus", px(AccTheme::fieldPaddingX - (focusBorder - border))},
        {"fieldPadYFocus", px(AccTheme::fieldPaddingY - (focusBorder - border))},
        {"readOnlyFill", c(AccColors::readOnlyFill)},
        {"errorHover", c(blend(AccColors::error, white, hoverOpacity))},
        {"errorPress", c(blend(AccColors::error, white, pressOpacity))},
        // QLineEdit keeps 2 pixels beside its text on its own: 10 in all.
        {"inlinePadX", px(AccTheme::inlineFieldPaddingX - 2 - border)},
        {"barePadX", px(AccTheme::inlineFieldPaddingX - 2)},
        {"inlinePadY", px(AccTheme::inlineFieldPaddingY - border)},
        // The focus ring's padding: a bordered button gives up the pixel its
        // border grows by, a borderless one the ring's width.
        {"ringPadY", px(buttonPadY - (focusBorder - border))},
        {"ringOutlinedPadX", px(outlinedPadX - (focusBorder - border))},
        {"ringFilledPadY", px(buttonPadY - focusBorder)},
        {"ringFilledPadX", px(filledPadX - focusBorder)},
        {"ringTextPadX", px(textPadX - focusBorder)},
        {"ringCompactPadY", px(compactPadY - (focusBorder - border))},
        {"ringCompactPadX", px(compactPadX - (focusBorder - border))},
        {"ringCompactFilledPadY", px(compactPadY - focusBorder)},
        {"ringCompactFilledPadX", px(compactPadX - focusBorder)},
        {"ringToolPad", px(4 - focusBorder)},
        {"compactPadY", px(compactPadY)},
        {"compactPadX", px(compactPadX)},
        {"compactOutlined", px(AccTheme::compactButtonHeight - 2 * compactPadY - 2 * border)},
        {"compactFilled", px(AccTheme::compactButtonHeight - 2 * compactPadY)},
        {"compactFont", AccTheme::compactButton.fontCss()},
        // Set here, not with setFont(): Qt puts a widget's own font back when
        // its style sheet look is renewed.
        {"inlineFont", AccTheme::inlineField.fontCss()},
    });
}

// The colours for widgets and painting code that read the palette and not the style sheet. It
// takes them from the same AccColors values as the sheet, so a selection, for one, is the accent
// colour either way.
QPalette buildPalette()
{
    const QColor text = AccColors::color(AccColors::text);
    const QColor surface = AccColors::color(AccColors::surface);
    // This constructor derives the remaining roles, such as the shades of frames, from the button
    // and window colours. The calls below then set the roles that matter by name.
    QPalette palette(surface, AccColors::color(AccColors::scaffold));
    palette.setColor(QPalette::Window, AccColors::color(AccColors::scaffold));
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, surface);
    palette.setColor(QPalette::AlternateBase, AccColors::color(AccColors::sidebarHovered));
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, surface);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, surface);
    palette.setColor(QPalette::Highlight, AccColors::color(AccColors::primary));
    palette.setColor(QPalette::HighlightedText, surface);
    palette.setColor(QPalette::Link, AccColors::color(AccColors::primary));
    palette.setColor(QPalette::PlaceholderText, AccColors::color(AccColors::mutedText));
    palette.setColor(QPalette::ToolTipBase, AccColors::color(AccColors::snackBar));
    palette.setColor(QPalette::ToolTipText, surface);
    // Must come after the calls above: setColor() without a group sets the role in all three
    // groups, the disabled one included, and would wipe out these greys.
    const QColor disabled = AccColors::color(AccColors::withOpacity(AccColors::text, 0.38));
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, disabled);
    return palette;
}

// The style matches the sheet's property selectors when it polishes a widget, so a changed
// property shows only after this round. Call it after setProperty(), and with a widget that is not
// null; the setters below check that first.
void repolish(QWidget *widget)
{
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

} // namespace

// The style goes first, since a change of style can bring its own palette with it, and the palette
// and font set afterwards then hold. Without an application nothing is set.
void AccTheme::apply(QApplication *app) const
{
    if (!app)
        return;
    // create() returns null for a name it does not know, in which case the current style stays.
    // setStyle() takes ownership of the new one.
    if (QStyle *style = QStyleFactory::create(styleName))
        QApplication::setStyle(style);
    QApplication::setPalette(palette);
    QApplication::setFont(font);
    app->setStyleSheet(styleSheet);
}

// Apart from registering the fonts it changes nothing in the application; the look shows once
// apply() is called on the result. The fonts come first, so that the family is known before
// anything asks for it by name.
AccTheme buildAccTheme(AccThemeFonts fonts)
{
    if (fonts == AccThemeFonts::registerFirst)
        accRegisterInterfaceFonts();
    AccTheme theme;
    theme.styleName = QStringLiteral("Fusion");
    theme.palette = buildPalette();
    theme.font = AccTheme::standard.font();
    theme.styleSheet = buildStyleSheet();
    return theme;
}

// Writes the kind as the word the style sheet's selectors compare with. Outlined is written too,
// though no selector names it: such a button simply falls back to the plain QPushButton rules.
void accSetButtonKind(QAbstractButton *button, AccButtonKind kind)
{
    if (!button)
        return;
    const char *name = kind == AccButtonKind::filled  ? "filled"
                       : kind == AccButtonKind::tonal ? "tonal"
                       : kind == AccButtonKind::text  ? "text"
                                                      : "outlined";
    // Styling a widget again costs time, so a call that changes nothing stops here. A button that
    // never had a kind holds an empty string, so its first call goes through, even for outlined.
    if (button->property("accKind").toString() == QLatin1String(name))
        return;
    button->setProperty("accKind", QString::fromLatin1(name));
    repolish(button);
}

// The way back from the words written by accSetButtonKind(); a new kind needs its word in both and
// in the sheet. No button, no property or an unknown word all give outlined, which is also how the
// sheet draws such a button.
AccButtonKind accButtonKind(const QAbstractButton *button)
{
    const QString kind = button ? button->property("accKind").toString() : QString();
    if (kind == QLatin1String("filled"))
        return AccButtonKind::filled;
    if (kind == QLatin1String("tonal"))
        return AccButtonKind::tonal;
    if (kind == QLatin1String("text"))
        return AccButtonKind::text;
    return AccButtonKind::outlined;
}

// An unset property reads as false, so taking the mark from a button that never had it does
// nothing. The sheet turns only filled buttons red; on another kind the mark is kept but changes
// no colour until the kind becomes filled.
void accSetButtonDestructive(QAbstractButton *button, bool destructive)
{
    if (!button || button->property("accDestructive").toBool() == destructive)
        return;
    button->setProperty("accDestructive", destructive);
    repolish(button);
}

// Can be called on each change of the input, as the field is styled again only when the mark
// really changes. The null check has to stand on its own: accFieldHasError() answers false for
// null, which differs from error = true and would let the call go on.
void accSetFieldError(QWidget *field, bool error)
{
    if (!field || accFieldHasError(field) == error)
        return;
    field->setProperty("accError", error);
    repolish(field);
}

// False for null and for a field that was never marked, since an unset property converts to false.
bool accFieldHasError(const QWidget *field)
{
    return field && field->property("accError").toBool();
}
