#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QRect>
#include <QRgb>

class QLabel;
class QWidget;

// Icons are glyphs of the bundled Material Icons fonts, named by code point:
// "Material Icons" (filled) and "Material Icons Outlined", which share their
// code points. Glyphs that point somewhere (arrows, the sign-out door) are
// drawn mirrored when asked to, for right-to-left layouts.
enum class AccIconStyle
{
    filled,
    outlined,
};

struct AccIcons
{
    static constexpr char16_t calculate = 0xea5f;
    static constexpr char16_t language = 0xe894;
    static constexpr char16_t logout = 0xe9ba;
    static constexpr char16_t menu = 0xe5d2;
    static constexpr char16_t close = 0xe5cd;
    static constexpr char16_t minimize = 0xe931;
    static constexpr char16_t maximize = 0xe3c6;  // crop_square
    static constexpr char16_t restore = 0xe3e0;   // filter_none
    static constexpr char16_t refresh = 0xe5d5;
    static constexpr char16_t check = 0xe5ca;
    static constexpr char16_t checkCircle = 0xe86c;
    static constexpr char16_t systemUpdate = 0xe62a;
    static constexpr char16_t errorOutline = 0xe001;
    static constexpr char16_t warningAmber = 0xe002;
    static constexpr char16_t dashboard = 0xe871;

    // The shell's navigation.
    static constexpr char16_t spaceDashboard = 0xe66b;
    static constexpr char16_t shoppingCart = 0xe8cc;
    static constexpr char16_t undo = 0xe166;             // mirrored right to left
    static constexpr char16_t receiptLong = 0xef6e;
    static constexpr char16_t payments = 0xef63;
    static constexpr char16_t requestQuote = 0xf1b6;
    static constexpr char16_t accountBalance = 0xe84f;
    static constexpr char16_t history = 0xe889;
    static constexpr char16_t inventory2 = 0xe1a1;
    static constexpr char16_t straighten = 0xe41c;
    static constexpr char16_t label = 0xe892;            // mirrored right to left
    static constexpr char16_t currencyExchange = 0xeb70;
    static constexpr char16_t warehouse = 0xebb8;
    static constexpr char16_t localShipping = 0xe558;
    static constexpr char16_t badge = 0xea67;
    static constexpr char16_t swapHoriz = 0xe8d4;
    static constexpr char16_t factCheck = 0xf0c5;
    static constexpr char16_t output = 0xebbe;
    static constexpr char16_t deleteSweep = 0xe16c;
    static constexpr char16_t timeline = 0xe922;
    static constexpr char16_t accountBalanceWallet = 0xe850;
    static constexpr char16_t pointOfSale = 0xf17e;
    static constexpr char16_t groups = 0xf233;
    static constexpr char16_t analytics = 0xef3e;

    // The update gate.
    static constexpr char16_t info = 0xe88e;
    static constexpr char16_t systemUpdateAlt = 0xe8d7;
    static constexpr char16_t download = 0xf090;

    // The dashboard and the daily report's figures.
    static constexpr char16_t trendingUp = 0xe8e5;
    static constexpr char16_t trendingDown = 0xe8e3;
    static constexpr char16_t attachMoney = 0xe227;
    static constexpr char16_t euro = 0xea15;
    static constexpr char16_t pendingActions = 0xf1bb;
    static constexpr char16_t creditCard = 0xe870;
    static constexpr char16_t localBar = 0xe540;
    static constexpr char16_t summarize = 0xf071;
    static constexpr char16_t lightbulb = 0xe0f0;
    static constexpr char16_t eventBusy = 0xe615;
    static constexpr char16_t chevronRight = 0xe5cc;     // mirrored right to left

    // Forms and dialogs.
    static constexpr char16_t dragIndicator = 0xe945;
    static constexpr char16_t search = 0xe8b6;
    static constexpr char16_t calendarToday = 0xe935;
    static constexpr char16_t tableChart = 0xe265;       // opens a lookup field's table

    // Tables.
    static constexpr char16_t tableRows = 0xe8f2;        // view_stream: a box of stacked rows
    static constexpr char16_t edit = 0xe3c9;
    static constexpr char16_t deleteBin = 0xe872;
    static constexpr char16_t print = 0xe8ad;
    static constexpr char16_t qrCode = 0xef6b;
    static constexpr char16_t checkBox = 0xe834;
    static constexpr char16_t checkBoxBlank = 0xe835;

    // Picker dialogs (the others share the navigation's glyphs).
    static constexpr char16_t restaurantMenu = 0xe56c;
    static constexpr char16_t folder = 0xe2c7;
    static constexpr char16_t layers = 0xe53b;
    static constexpr char16_t inventory = 0xe179;       // the stock count's line

    // The spreadsheet actions (download is above).
    static constexpr char16_t upload = 0xf09b;
    static constexpr char16_t description = 0xe873;

    // The print preview (print is above).
    static constexpr char16_t visibility = 0xe8f4;       // an eye
    static constexpr char16_t share = 0xe80d;
    static constexpr char16_t arrowBack = 0xe5c4;        // mirrored right to left

    // The purchase invoice form and its add-item dialog.
    static constexpr char16_t add = 0xe145;
    static constexpr char16_t addBox = 0xe146;
    static constexpr char16_t save = 0xe161;
    static constexpr char16_t publish = 0xe255;
    static constexpr char16_t playlistAdd = 0xe03b;      // an empty list waiting for lines

    // The purchase returns page.
    static constexpr char16_t inbox = 0xe156;
    static constexpr char16_t checklist = 0xe6b1;
    static constexpr char16_t arrowUpward = 0xe5d8;
    static constexpr char16_t doubleArrowUp = 0xeacf;    // keyboard_double_arrow_up

    // The stock count form.
    static constexpr char16_t warning = 0xe002;
    static constexpr char16_t playlistAddCheck = 0xe065; // a list with a check: no count lines yet
};

// The family of a style's font: "Material Icons" or "Material Icons Outlined".
QString accIconFamily(AccIconStyle style);

// The icon font at a pixel size: `family`, or "Material Icons" when empty.
QFont accIconFont(int pixelSize, const QString &family = {});

// The glyph drawn in `color` on a transparent square of `size` logical
// pixels, for the screen's pixel density. `mirrored` flips it left to right.
QPixmap accIconPixmap(char16_t glyph, QColor color, int size = 24, bool mirrored = false);
QIcon accIcon(char16_t glyph, QColor color, int size = 24, bool mirrored = false);
// The same for a device of pixel ratio `dpr`, in the icon font `family`
// ("Material Icons" when empty). AccIconCache keeps what this draws.
QPixmap accRenderIconPixmap(char16_t glyph, QColor color, int size, bool mirrored, qreal dpr, const QString &family);

// A label of `size` by `size` showing the glyph in `color`.
QLabel *accIconLabel(char16_t glyph, QRgb color, int size, QWidget *parent = nullptr);
// Paints `pixmap` on `widget` as a QLabel covering `rect` and holding it
// would: at the rect's start edge, greyed while the widget is disabled. For
// a widget that draws its icon itself instead of keeping a label for it.
void accPaintIconPixmap(QWidget *widget, const QRect &rect, const QPixmap &pixmap);

// The program's mark: a white calculator of `glyphSize` centred on a square
// of `size` in the accent colour with corners of `radius`.
QPixmap accAppMarkPixmap(int size, qreal radius, int glyphSize);
