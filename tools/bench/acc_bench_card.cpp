// The second baseline of the start-up and memory figures: the program's first
// screen, in Arabic, built from Qt alone in a process of its own. The same
// widgets with the same texts, fonts, sizes and colours as the program's
// window at its login card (the caption bar with its title and three buttons,
// the language button, the card with its shadow, mark, title, subtitle, two
// labelled fields, the hidden error line and the sign-in button), with none
// of the program's own work: no label tables, no theme, no service, no
// settings. It reports its first paint, its card ready (the sign-in button
// painted and the event loop free again) and its memory then, the way the
// program does under the bench, and quits.
#include "utils/acc_bench_report.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRawFont>
#include <QResource>
#include <QScrollArea>
#include <QStyleFactory>
#include <QToolButton>
#include <QVBoxLayout>


namespace {

constexpr QRgb primary = 0xFFE9252E;
constexpr QRgb text = 0xFF1C1C1E;
constexpr QRgb muted = 0xFF6B7280;
constexpr QRgb border = 0xFFE5E7EB;
constexpr QRgb scaffold = 0xFFEEF0F4;
constexpr QRgb windowGrey = 0xFFF3F3F3;
// The first byte is the alpha, 10 of 255 here; CardShadow lowers it further for each of its rings.
constexpr QRgb shadow = 0x0A1C1C1E;
const QString kufi = QStringLiteral("Noto Kufi Arabic");

// The texts of the first screen in Arabic.
const QString appTitle = QStringLiteral("Korvane محاسبة");
const QString subtitle = QStringLiteral("محاسبة ومخزون");
const QString loginIdLabel = QStringLiteral("البريد أو اسم الموظف");
const QString loginIdHint = QStringLiteral("مثال: ahmed@… أو أحمد");
const QString passwordLabel = QStringLiteral("كلمة المرور");
const QString signIn = QStringLiteral("تسجيل الدخول");

// Glyphs of the icon font.
constexpr char16_t calculateGlyph = 0xea5f;
constexpr char16_t languageGlyph = 0xe894;
constexpr char16_t minimizeGlyph = 0xe931;
constexpr char16_t restoreGlyph = 0xe3e0; // the window is maximised
constexpr char16_t closeGlyph = 0xe5cd;

// The interface's fonts the system lacks, from the copies built in.
void registerMissingFonts()
{
    const struct
    {
        const char *file;
        const char *style;
        const char *family;
    } fonts[] = {{"NotoKufiArabic-Regular.ttf", "Regular", "Noto Kufi Arabic"},
                 {"NotoKufiArabic-Bold.ttf", "Bold", "Noto Kufi Arabic"},
                 {"NotoSans-Regular.ttf", "Regular", "Noto Sans"},
                 {"NotoSans-Bold.ttf", "Bold", "Noto Sans"}};
    for (const auto &font : fonts) {
        // Looks for the style and not just the family, so a system that has only the regular face
        // still gets the bold one.
        if (!QFontDatabase::styles(QString::fromLatin1(font.family)).contains(QString::fromLatin1(font.style)))
            QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/") + QString::fromLatin1(font.file));
    }
}

QFont font(int pixels, bool bold)
{
    QFont f(kufi);
    f.setStyleStrategy(QFont::PreferAntialias);
    f.setPixelSize(pixels);
    f.setWeight(bold ? QFont::Bold : QFont::Normal);
    return f;
}

// Style sheets get the colour without its alpha: 0xFFE9252E becomes #e9252e.
QString css(QRgb colour)
{
    return QColor::fromRgba(colour).name(QColor::HexRgb);
}

// An icon glyph drawn from the icon font built in, centred in its square.
QPixmap glyph(char16_t code, QColor colour, int size)
{
    // Both are static because fromRawData copies nothing: the bytes belong to the resource, which
    // has to live as long as any font made from them. They are set up once, at the first glyph.
    static const QResource file(QStringLiteral(":/fonts/MaterialIcons-Regular.ttf"));
    static const QByteArray data =
        QByteArray::fromRawData(reinterpret_cast<const char *>(file.data()), file.size());
    const QRawFont face(data, size);
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(colour);
    QGlyphRun run;
    run.setRawFont(face);
    run.setGlyphIndexes(face.glyphIndexesForString(QString(QChar(code))));
    run.setPositions({QPointF(0, 0)});
    // value(0) gives a zero advance when the list is empty, where indexing would go out of range.
    const qreal advance = face.advancesForGlyphIndexes(run.glyphIndexes()).value(0).x();
    // The glyph run is placed by its baseline, so the ascent is added after centring the line's
    // height. With a size of 16, an advance of 16, an ascent of 14 and a descent of 2, the
    // baseline starts at (0, 14).
    painter.drawGlyphRun(QPointF((size - advance) / 2, (size - face.ascent() - face.descent()) / 2 + face.ascent()),
                         run);
    return pixmap;
}

// Makes a label owned by `parent`. Plain text keeps Qt from reading the string as markup, and the
// colour goes through the palette, so it needs no style sheet of its own.
QLabel *label(const QString &shown, int pixels, bool bold, QRgb colour, QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setTextFormat(Qt::PlainText);
    l->setText(shown);
    l->setFont(font(pixels, bold));
    QPalette palette = l->palette();
    // The disabled group keeps the colour it had.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, QPalette::WindowText, QColor::fromRgba(colour));
    l->setPalette(palette);
    return l;
}

QWidget *captionBar(QWidget *parent)
{
    auto *bar = new QWidget(parent);
    // The application runs right to left; without this the layout would be mirrored and the
    // buttons would stand at the left.
    bar->setLayoutDirection(Qt::LeftToRight);
    bar->setFixedHeight(32);
    bar->setAutoFillBackground(true);
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Window, QColor::fromRgba(windowGrey));
    bar->setPalette(palette);
    // A sheet on the bar wins over the application's, whose QToolButton rule has 4 pixels of
    // padding and rounded corners.
    bar->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: 0; padding: 0; }"));
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(12, 0, 0, 0);
    layout->setSpacing(0);
    QLabel *title = label(appTitle, 12, true, text, bar);
    // AlignAbsolute keeps left as left; Qt otherwise swaps left and right in a right-to-left
    // widget.
    title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter | Qt::AlignAbsolute);
    // The stretch gives the title all the width the buttons leave, which pushes them against the
    // right edge.
    layout->addWidget(title, 1);
    for (const char16_t code : {minimizeGlyph, restoreGlyph, closeGlyph}) {
        auto *button = new QToolButton(bar);
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setFixedSize(46, 32);
        button->setIconSize(QSize(16, 16));
        button->setIcon(QIcon(glyph(code, QColor::fromRgba(text), 16)));
        layout->addWidget(button);
    }
    return bar;
}

// The card: white, a grey border of one pixel, rounded corners.
class Card : public QFrame
{
public:
    // The margin of one pixel keeps the card's layout off the border that paintEvent draws.
    explicit Card(QWidget *parent) : QFrame(parent) { setContentsMargins(1, 1, 1, 1); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor::fromRgba(border), 1));
        painter.setBrush(Qt::white);
        // A pen one pixel wide is centred on its path, so the half-pixel inset makes it cover
        // exactly the outermost pixels. The path's radius of 11.5 gives an outer radius of 12.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 11.5, 11.5);
    }
};

// The card's soft shadow, drawn beside it under it.
class CardShadow : public QWidget
{
public:
    // How far the widget extends past the card on each side. The widest ring grows by 6 and the
    // shadow sits 2 lower, so it needs 8 at the bottom; a smaller reach than that would cut it
    // off.
    static constexpr int reach = 9;

    // The shadow lies partly outside the card, so mouse events there go on to what is below it.
    explicit CardShadow(QWidget *parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        QColor colour = QColor::fromRgba(shadow);
        // Each ring has a third of the colour's alpha. Where all six overlap they add up to about
        // twice that alpha, and towards the edge fewer of them overlap.
        colour.setAlphaF(colour.alphaF() * 2 / 6);
        painter.setBrush(colour);
        // Taking the reach off again gives the card's own rectangle, here moved down by 2 pixels.
        const QRectF box = QRectF(rect()).adjusted(reach, reach, -reach, -reach).translated(0, 2);
        // Ring 1 grows the box by 1 pixel and ring 6 by 6. Each is a filled rectangle and not an
        // outline, which is what makes the shadow fade outwards.
        for (int ring = 1; ring <= 6; ++ring) {
            const qreal spread = 6.0 * ring / 6;
            painter.drawRoundedRect(box.adjusted(-spread, -spread, spread, spread), 12 + spread, 12 + spread);
        }
    }
};

// Builds the card and hands the sign-in button back through `button`, which must point to a valid
// pointer. Every widget has a Qt parent, so the caller deletes none of them.
QWidget *card(QWidget *parent, QPushButton **button)
{
    auto *frame = new Card(parent);
    // Beyond this width the spacers beside the card in LoginPage take the rest.
    frame->setMaximumWidth(520);
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(24, 28, 24, 24);
    layout->setSpacing(0);

    QPixmap markPixmap(64, 64);
    markPixmap.fill(Qt::transparent);
    {
        // The painter lives in a block of its own so that it has finished with the pixmap before
        // the label takes a copy.
        QPainter painter(&markPixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(primary));
        painter.drawRoundedRect(QRectF(0, 0, 64, 64), 16, 16);
        // 14 is (64 - 36) / 2, which centres the glyph of 36 pixels on the mark.
        painter.drawPixmap(14, 14, glyph(calculateGlyph, Qt::white, 36));
    }
    auto *mark = new QLabel(frame);
    mark->setPixmap(markPixmap);
    mark->setAlignment(Qt::AlignCenter);
    layout->addWidget(mark);
    layout->addSpacing(14);
    const struct
    {
        QString shown;
        int pixels;
        QRgb colour;
        int spaceBelow;
    } headings[] = {{appTitle, 22, text, 2}, {subtitle, 13, muted, 24}};
    for (const auto &heading : headings) {
        QLabel *shown = label(heading.shown, heading.pixels, true, heading.colour, frame);
        shown->setAlignment(Qt::AlignCenter);
        shown->setWordWrap(true);
        layout->addWidget(shown);
        layout->addSpacing(heading.spaceBelow);
    }

    auto *form = new QWidget(frame);
    auto *fields = new QVBoxLayout(form);
    fields->setContentsMargins(0, 0, 0, 0);
    fields->setSpacing(0);
    // Also tells the two passes of the loop apart: while it is null, the field being made is the
    // first one.
    QLineEdit *loginId = nullptr;
    for (const QString &name : {loginIdLabel, passwordLabel}) {
        fields->addWidget(label(name, 11, true, muted, form));
        fields->addSpacing(6);
        auto *field = new QLineEdit(form);
        field->setFont(font(16, false));
        if (!loginId) {
            loginId = field;
            // This field and its hint run left to right, although the page around them runs the
            // other way.
            field->setLayoutDirection(Qt::LeftToRight);
            field->setAlignment(Qt::AlignLeft | Qt::AlignVCenter | Qt::AlignAbsolute);
            field->setPlaceholderText(loginIdHint);
            fields->addWidget(field);
            fields->addSpacing(14);
        } else {
            field->setEchoMode(QLineEdit::Password);
            // Adds to the application's sheet and doesn't replace it, so the frame, the padding
            // and the colours still come from styleSheet().
            field->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 8226; }"));
            field->setAlignment(Qt::AlignRight | Qt::AlignVCenter | Qt::AlignAbsolute);
            fields->addWidget(field);
        }
    }
    QLabel *error = label(QString(), 12, true, 0xFFDC2626, form);
    error->setAlignment(Qt::AlignCenter);
    error->setWordWrap(true);
    // The gap above the error is part of the label, so it goes when the label is hidden; a spacing
    // in the layout would stay.
    error->setContentsMargins(0, 12, 0, 0);
    error->hide();
    fields->addWidget(error);
    fields->addSpacing(20);
    *button = new QPushButton(signIn, form);
    (*button)->setObjectName(QStringLiteral("signIn"));
    (*button)->setCursor(Qt::PointingHandCursor);
    (*button)->setAutoDefault(false);
    fields->addWidget(*button);
    layout->addWidget(form);
    // Nothing is on screen yet. Qt remembers the field and focuses it once the window is active,
    // when it takes the wider focus frame.
    loginId->setFocus();
    return frame;
}

// A white page with the card in its middle, in a scroll area, and the
// language button near its top left corner.
class LoginPage : public QWidget
{
public:
    // `*button` is set when the constructor returns, so the caller can use it straight away.
    LoginPage(QWidget *parent, QPushButton **button) : QWidget(parent)
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *scroll = new QScrollArea(this);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->viewport()->setAutoFillBackground(false);
        layout->addWidget(scroll);

        auto *content = new QWidget(scroll->viewport());
        auto *contentLayout = new QVBoxLayout(content);
        // The language button covers the page down to 8 + 40 = 48 pixels; the top margin of 56
        // starts the card below it.
        contentLayout->setContentsMargins(16, 56, 16, 24);
        contentLayout->addStretch(1);
        auto *row = new QHBoxLayout;
        // Spacers with no stretch get room only once the card, which has a stretch of 1, has
        // reached its maximum width. Then they share what is left and centre it.
        row->addStretch(0);
        // Not in any layout: eventFilter places it whenever the card moves or changes size.
        m_shadow = new CardShadow(content);
        m_card = card(content, button);
        // Installed before the layout first places the card, so that the shadow gets that geometry
        // too.
        m_card->installEventFilter(this);
        row->addWidget(m_card, 1);
        row->addStretch(0);
        contentLayout->addLayout(row);
        contentLayout->addStretch(1);
        scroll->setWidget(content);
        // Has to follow setWidget, which turns the background filling on. Left on, it would hide
        // the white that the page paints.
        content->setAutoFillBackground(false);

        // A child of the page and not of the scrolled content, so it stays in place when the card
        // scrolls.
        m_language = new QToolButton(this);
        m_language->setAutoRaise(true);
        m_language->setCursor(Qt::PointingHandCursor);
        m_language->setIconSize(QSize(22, 22));
        m_language->setIcon(QIcon(glyph(languageGlyph, QColor::fromRgba(primary), 22)));
        m_language->setFixedSize(40, 40);
    }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), Qt::white); }

    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        // move() takes plain coordinates that no layout mirrors, so the button stays at the left
        // in a right-to-left window; raise() keeps it above the scroll area.
        m_language->move(8, 8);
        m_language->raise();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_card && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
            const int r = CardShadow::reach;
            // Card and shadow share a parent, so the card's geometry can be used as it is. A card
            // at (380, 100) of 520 by 400 gives a shadow at (371, 91) of 538 by 418.
            m_shadow->setGeometry(m_card->geometry().adjusted(-r, -r, r, r));
            m_shadow->stackUnder(m_card);
        }
        // The event goes on to the card, which still has to handle its own resize.
        return false;
    }

private:
    QWidget *m_card = nullptr;
    CardShadow *m_shadow = nullptr;
    QToolButton *m_language = nullptr;
};

// The four arguments fill %1 to %4 in order, and %3 is replaced at each of its places. The #signIn
// rule finds the button by the object name that card() gives it; with another name there it would
// lose its fill and height.
QString styleSheet()
{
    // Fields 1 pixel framed, 2 with the focus (the padding gives the pixel
    // back); the sign-in button filled, 52 pixels high.
    return QStringLiteral("QLineEdit { background-color: #ffffff; color: %1; border: 1px solid %2; border-radius: 10px;"
                          " padding: 10px 10px; selection-background-color: %3; selection-color: #ffffff; }"
                          "QLineEdit:focus { border: 2px solid %3; padding: 9px 9px; }"
                          "QToolButton { background-color: transparent; border: none; border-radius: 8px; padding: 4px; }"
                          "QPushButton#signIn { background-color: %3; color: #ffffff; border: none; border-radius: 10px;"
                          " padding: 10px 16px; min-height: 32px; max-height: 32px;"
                          " font-family: '%4'; font-size: 12px; font-weight: bold; }")
        .arg(css(text), css(border), css(primary), kufi);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // Comes before any font is set or text measured, so that the family is found from the start.
    registerMissingFonts();
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // The constructor derives a whole palette from the button and window colours; the calls below
    // then fix the roles that this screen shows.
    QPalette palette(Qt::white, QColor::fromRgba(scaffold));
    palette.setColor(QPalette::Window, QColor::fromRgba(scaffold));
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, QColor::fromRgba(text));
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Button, Qt::white);
    palette.setColor(QPalette::Highlight, QColor::fromRgba(primary));
    palette.setColor(QPalette::PlaceholderText, QColor::fromRgba(muted));
    QApplication::setPalette(palette);
    QApplication::setFont(font(14, false));
    QApplication::setLayoutDirection(Qt::RightToLeft);
    app.setStyleSheet(styleSheet());

    // Frameless, because captionBar() stands in for the system's title bar.
    QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowMinMaxButtonsHint);
    window.setWindowTitle(appTitle);
    // The size of the window when it isn't maximised; showMaximized() below overrides it on
    // screen.
    window.resize(1280, 800);
    window.setAutoFillBackground(true);
    QPalette grey = window.palette();
    grey.setColor(QPalette::Window, QColor::fromRgba(windowGrey));
    window.setPalette(grey);
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(captionBar(&window));
    QPushButton *button = nullptr;
    layout->addWidget(new LoginPage(&window, &button), 1);

    // The lambda copies the pointer, so the page must be built first: copied earlier it would be
    // null and match no painted object.
    AccBenchPaintProbe probe(window, [button](QObject *painted) { return painted == button; }, [] {
        // The time is taken before the memory is read, so that reading it doesn't count towards
        // the start-up.
        accBenchReport("login-ready-ns", accBenchNowNs());
        accBenchReportMemory("card");
        QCoreApplication::quit();
    });
    // On the application object the filter sees the events of every widget. It has to be in place
    // before the window is shown, or the first paint would go by unseen.
    app.installEventFilter(&probe);
    window.showMaximized();
    window.activateWindow();
    return app.exec();
}
