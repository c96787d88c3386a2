/*
 * Builds the scrolling dashboard and fills it from two separate sources. The boot summary
 * (restaurant, cash, counts) comes through the constructor or setBoot() and is shown by
 * applyBoot(); the daily report is read by loadDaily() and shown by applyDaily(). Both apply
 * methods work from stored members and can run any number of times, which relabel() uses to redo
 * their texts. build() must come first, since the other methods use its widgets unchecked. The
 * report is read after the first show, on refresh, when report access is granted, and after a
 * renewed session if the last read failed.
 */
#include "screens/acc_dashboard_screen.h"

#include "core/acc_async.h"
#include "core/acc_session_watch.h"
#include "domain/repositories/acc_reports_repository.h"
#include "l10n/acc_l10n.h"
#include "screens/acc_dashboard_figures.h"
#include "screens/acc_page_context.h"
#include "screens/acc_page_updates.h"
#include "screens/acc_shell_navigation.h"
#include "theme/acc_breakpoints.h"
#include "theme/acc_card.h"
#include "theme/acc_icons.h"
#include "theme/acc_spinner.h"
#include "theme/acc_text.h"
#include "utils/acc_dates.h"
#include "widgets/acc_accessibility.h"
#include "widgets/acc_busy_button.h"
#include "widgets/acc_content_card.h"
#include "widgets/acc_decorated_box.h"
#include "widgets/acc_elided_label.h"
#include "widgets/acc_fill_hidden.h"
#include "widgets/acc_section_actions.h"
#include "widgets/acc_stat_chip.h"
#include "widgets/acc_wrap_layout.h"
#include "utils/acc_number_format.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>
#include <utility>

namespace {

// Also the space between grid cells: two cells share one gap of 12, so each loses 6.
constexpr int kGap = 12;
constexpr int kSectionGap = 20;
constexpr QRgb kTipAccent = 0xFFF59E0B;
constexpr QRgb kDashboardRefreshFill = 0xFFF8FAFC;

// The overview tiles and the report links: one row from a width of 900 on,
// two per row (half the width less 6) from 520 on, one per row below that.
// The width that decides is the page's, whether or not its scroll bar shows.
class AccDashboardGrid : public QLayout
{
public:
    static constexpr int oneRowFrom = 900;
    static constexpr int twoPerRowFrom = 520;

    // `scroll` is only watched for its scroll bar, not owned.
    AccDashboardGrid(const QScrollArea *scroll, QWidget *parent) : QLayout(parent), m_scroll(scroll)
    {
        // Room below the last row for the cards' shadows.
        setContentsMargins(0, 0, 0, kShadowRoom);
    }
    ~AccDashboardGrid() override
    {
        // A layout owns its items but not the widgets in them; those belong to their parent
        // widget.
        while (QLayoutItem *item = takeAt(0))
            delete item;
    }

    // Never returns less than 1, even for an empty grid, because arrange() divides by it and steps
    // by it. Four cards give 4 at a width of 900, 2 at 600 and 1 at 519.
    static int perRow(int width, int count)
    {
        if (width >= oneRowFrom)
            return std::max(count, 1);
        return width >= twoPerRowFrom ? 2 : 1;
    }

    void addItem(QLayoutItem *item) override { m_items.append(item); }
    int count() const override { return int(m_items.size()); }
    // Gives null for an index out of range, which is how Qt's layout code finds the end.
    QLayoutItem *itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem *takeAt(int index) override
    {
        // The null past the end is what stops the loop in the destructor.
        return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
    }
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    // Measures with the same arithmetic that places the cards, only without applying it, so the
    // height asked for and the height used agree.
    int heightForWidth(int width) const override { return arrange(QRect(0, 0, width, 0), false) + kShadowRoom; }
    QSize sizeHint() const override { return QSize(oneRowFrom, heightForWidth(oneRowFrom)); }
    // Width 0 lets the page become as narrow as it likes. The height is taken at 519, the widest
    // grid that still puts one card per row while no scroll bar shows.
    QSize minimumSize() const override { return QSize(0, heightForWidth(twoPerRowFrom - 1)); }
    void setGeometry(const QRect &rect) override
    {
        QLayout::setGeometry(rect);
        // Takes the shadow room off again, as heightForWidth() added it to what arrange() needs.
        arrange(rect.adjusted(0, 0, 0, -kShadowRoom), true);
    }

private:
    static constexpr int kShadowRoom = 8;

    // Places the cards row by row when `apply` is set and returns the height used in either case.
    int arrange(const QRect &rect, bool apply) const
    {
        const QScrollBar *bar = m_scroll ? m_scroll->verticalScrollBar() : nullptr;
        // Adds the visible scroll bar back. A page 905 wide with a bar of 15 leaves 890 here but
        // still counts as 905 and keeps one row. Without this, the bar's appearing could change
        // the rows, and so the height that made it appear.
        const int space = rect.width() + (bar && bar->isVisible() ? bar->width() : 0);
        const int n = perRow(space, int(m_items.size()));
        // The number of columns follows the page, but the cell width follows the space really
        // there: 612 with two per row gives (612 - 12) / 2 = 300.
        const int cell = std::max(0, (rect.width() - kGap * (n - 1)) / n);
        int y = rect.y();
        for (int first = 0; first < m_items.size(); first += n) {
            const int last = std::min<int>(first + n, int(m_items.size()));
            int height = 0;
            for (int i = first; i < last; ++i) {
                QLayoutItem *item = m_items[i];
                // The tallest card sets the height of its row, and the others are stretched to it.
                height = std::max(height, item->hasHeightForWidth() ? item->heightForWidth(cell)
                                                                      : item->sizeHint().height());
            }
            const Qt::LayoutDirection direction = parentWidget() ? parentWidget()->layoutDirection()
                                                                 : Qt::LeftToRight;
            for (int i = first; i < last && apply; ++i) {
                // Columns are counted from the left; visualRect() mirrors the box within `rect`
                // when the layout runs right to left.
                const QRect box(rect.x() + (i - first) * (cell + kGap), y, cell, height);
                m_items[i]->setGeometry(QStyle::visualRect(direction, rect, box));
            }
            // No gap follows the last row, so the returned height ends at its cards.
            y += height + (last < m_items.size() ? kGap : 0);
        }
        return y - rect.y();
    }

    // Turns null if the scroll area is destroyed before the layout; arrange() then counts no bar.
    QPointer<const QScrollArea> m_scroll;
    QList<QLayoutItem *> m_items;
};

// A card that opens a page when clicked or when Enter or Space is pressed
// on it. A screen reader reads it as a button named by its texts.
class AccLinkCard : public AccCard
{
    Q_OBJECT

public:
    // `onClick` must be callable, since mouse, keyboard and click() all call it without a test.
    AccLinkCard(const QString &name, std::function<void()> onClick, QWidget *parent)
        : AccCard(parent), m_onClick(std::move(onClick))
    {
        setObjectName(name);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setAttribute(Qt::WA_Hover);
        accSetAccessibleRole(this, QAccessible::Button);
    }

    // Invokable, so the card can be triggered by name through Qt's meta-object system with the
    // same effect as a real click.
    Q_INVOKABLE void click() { m_onClick(); }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        // Only a left press arms the card. Accepting the event keeps it from going on to the
        // widgets behind.
        m_pressed = event->button() == Qt::LeftButton;
        event->accept();
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Counts as a click only if the left button was pressed on this card and let go inside it,
        // so dragging off the card cancels it.
        const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
        m_pressed = false;
        event->accept();
        // The callback runs last, when the pressed state is already cleared, because it may change
        // the page.
        if (click)
            m_onClick();
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
            event->accept();
            m_onClick();
            return;
        }
        // Every other key keeps the base class's handling.
        AccCard::keyPressEvent(event);
    }
    void enterEvent(QEnterEvent *event) override
    {
        // Hover is shown by the fill alone; leaveEvent() sets the surface colour again.
        setColor(AccColors::dialogFooter);
        AccCard::enterEvent(event);
    }
    void leaveEvent(QEvent *event) override
    {
        setColor(AccColors::surface);
        AccCard::leaveEvent(event);
    }
    void focusInEvent(QFocusEvent *event) override
    {
        AccCard::focusInEvent(event);
        // The focus ring is drawn in paintEvent(), so gaining or losing the focus has to ask for a
        // repaint.
        update();
    }
    void focusOutEvent(QFocusEvent *event) override
    {
        AccCard::focusOutEvent(event);
        update();
    }
    void paintEvent(QPaintEvent *event) override
    {
        // The card is painted first, so that the ring lies on top of it.
        AccCard::paintEvent(event);
        if (!hasFocus())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(AccColors::color(AccColors::withOpacity(AccColors::primary, 0.6)), 2));
        painter.setBrush(Qt::NoBrush);
        // The pen is 2 wide and centred on the outline. Moving the outline in by 1 keeps the whole
        // stroke inside the widget, where it would otherwise be cut in half.
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 12, 12);
    }

private:
    std::function<void()> m_onClick;
    bool m_pressed = false;
};

// A red box with the error icon and a message (plain text).
AccDecoratedBox *alertBanner(const QString &name, QLabel **message, QWidget *parent)
{
    // The caller receives the box as the result and its label through `message`, and sets the text
    // on every update.
    AccBoxDecoration look;
    look.fill = AccColors::withOpacity(AccColors::error, 0.08);
    look.borderColor = AccColors::withOpacity(AccColors::error, 0.3);
    look.borderWidth = 1;
    look.radius = 10;
    auto *banner = new AccDecoratedBox(look, parent);
    // The name is a prefix: "dashboardBoot" gives "dashboardBootBanner".
    banner->setObjectName(name + QStringLiteral("Banner"));
    auto *row = new QHBoxLayout(banner);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(10);
    row->addWidget(accIconLabel(AccIcons::errorOutline, AccColors::error, 20, banner), 0, Qt::AlignTop);
    *message = accStyledLabel(QString(), AccTextStyle{12, 700, AccColors::error, 1.4}, banner);
    (*message)->setWordWrap(true);
    (*message)->setTextInteractionFlags(Qt::TextSelectableByMouse);
    row->addWidget(*message, 1);
    // Starts hidden, so the caller can set the text and put the banner in place before showing it.
    banner->hide();
    return banner;
}

// An icon on a square tinted in its colour: one widget that paints the
// square as a decorated box does and the icon centred on it.
class IconTile : public QWidget
{
public:
    // The icon is rendered once here, so a repaint only has to draw the finished pixmap.
    IconTile(char16_t glyph, QRgb color, int size, int glyphSize, QWidget *parent)
        : QWidget(parent), m_icon(accIconPixmap(glyph, AccColors::color(color), glyphSize)), m_glyphSize(glyphSize)
    {
        m_look.fill = AccColors::withOpacity(color, 0.1);
        m_look.radius = 10;
        setFixedSize(size, size);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        {
            // This painter lives in a block of its own so that it has ended before the icon is
            // painted on the same widget: a paint device takes only one active painter at a time.
            QPainter painter(this);
            m_look.paint(&painter, rect());
        }
        const QSize glyph(m_glyphSize, m_glyphSize);
        // Centres the icon: a tile of 44 with an icon of 24 leaves (44 - 24) / 2 = 10 on each
        // side.
        accPaintIconPixmap(this, QRect(QPoint((width() - glyph.width()) / 2, (height() - glyph.height()) / 2), glyph),
                           m_icon);
    }

private:
    AccBoxDecoration m_look;
    QPixmap m_icon;
    int m_glyphSize;
};

QWidget *iconTile(char16_t glyph, QRgb color, int size, int glyphSize, QWidget *parent)
{
    return new IconTile(glyph, color, size, glyphSize, parent);
}

// Made without text; relabel() finds the title by the object name its caller gives it.
QLabel *sectionTitle(QWidget *parent)
{
    auto *title = accStyledLabel(QString(), AccTextStyle{15, 800, AccColors::text, 0}, parent);
    title->setWordWrap(true);
    return title;
}

// A section of the page: a column with room below it and, when it has a
// title (its object name given), the title on top.
QVBoxLayout *sectionColumn(QWidget *section, const char *titleName = nullptr)
{
    auto *column = new QVBoxLayout(section);
    // The gap to the next section is part of this one, so hiding a section removes its gap too.
    // The page's column therefore has no spacing of its own.
    column->setContentsMargins(0, 0, 0, kSectionGap);
    column->setSpacing(10);
    if (titleName) {
        auto *title = sectionTitle(section);
        title->setObjectName(QString::fromLatin1(titleName));
        column->addWidget(title);
    }
    return column;
}

// The content of a card: an icon at the start and a column of texts that
// takes the free width, for the caller to fill.
QVBoxLayout *iconRow(QWidget *card, QMargins margins, QWidget *icon, Qt::Alignment iconAlignment = {})
{
    // Becomes the card's own layout; buildCashCard() relies on it being a QHBoxLayout when it adds
    // the chevron.
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(margins);
    row->setSpacing(kGap);
    row->addWidget(icon, 0, iconAlignment);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    row->addLayout(texts, 1);
    return texts;
}

// A key without a navigation entry gets the dashboard's icon.
char16_t navIcon(const QString &key)
{
    const std::optional<AccShellNavigation::Nav> nav = AccShellNavigation::navByKey(key);
    return nav ? nav->icon : AccIcons::dashboard;
}

// One count on the overview. Its key serves three ends: the page to open, the icon, and the entry
// in m_counts.
struct Tile
{
    const char *key;       // the page it opens
    const char *labelKey;
};

// The order is tied to the counts array in applyBoot(), which pairs the two by index; adding or
// moving a tile means changing both, and the loop's limit of 4.
constexpr Tile kTiles[] = {
    {"items", "dashboard.statItems"},
    {"warehouses", "dashboard.statWarehouses"},
    {"suppliers", "dashboard.statSuppliers"},
    {"inventory", "dashboard.statStockLines"},
};

// One link to a report. `name` only goes into the card's object name; the page opened is "reports"
// for each of them.
struct ReportLink
{
    const char *name;
    const char *titleKey;
    const char *descriptionKey;
    char16_t icon;
};

constexpr ReportLink kReportLinks[] = {
    {"daily", "reports.typeDaily", "reports.typeDailyDesc", 0xe8df},          // today
    {"sales", "reports.typeSales", "reports.typeSalesDesc", 0xf17e},          // point of sale
    {"purchases", "reports.typePurchases", "reports.typePurchasesDesc", 0xe8cc}, // shopping cart
    {"cash", "reports.typeCash", "reports.typeCashDesc", 0xe850},             // wallet
};

// Each key names the page to open, its icon and the button's object name, and its label is the
// text under "nav." and the key. "reports" is the exception with a label of its own, and it is
// hidden without report access.
constexpr const char *kShortcuts[] = {"purchases", "expenses", "pos_sales", "cash", "reports"};

} // namespace

AccDashboardScreen::AccDashboardScreen(AccRepositories repositories, std::optional<BootstrapResult> boot,
                                       std::optional<QString> bootError, bool canViewReports,
                                       std::function<void(const QString &key)> onNavigate, QWidget *parent)
    : QWidget(parent)
    , m_repositories(std::move(repositories))
    , m_boot(std::move(boot))
    , m_bootError(std::move(bootError))
    , m_canViewReports(canViewReports)
    , m_onNavigate(std::move(onNavigate))
{
    setObjectName(QStringLiteral("shellPage_dashboard"));
    // Has to come before everything below, which works on the widgets made here.
    build();
    accOnLocaleChanged(this, [this] { relabel(); });
    AccBreakpoints::watch(this, [this](AccBreakpoints) { applyWidth(); });
    applyWidth();
    drawChevron();
    // Signed in again: the figures that failed are read again.
    connect(AccSessionWatch::instance(), &AccSessionWatch::renewed, this, [this] {
        // Only a failed read is repeated; figures that loaded well are left as they are.
        if (m_dailyError)
            loadDaily();
    });
}

AccDashboardScreen::~AccDashboardScreen() = default;

void AccDashboardScreen::build()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("dashboardScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The content takes the width of the viewport, so the grids and chips wrap anew instead of
    // running out at the side.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(m_scroll);

    auto *content = new QWidget(m_scroll);
    content->setObjectName(QStringLiteral("dashboardContent"));
    content->setAutoFillBackground(true);
    QPalette white = content->palette();
    white.setColor(QPalette::Window, AccColors::color(AccColors::surface));
    content->setPalette(white);
    // The viewport gets the same fill as the content, so the two cannot be told apart.
    m_scroll->viewport()->setPalette(white);
    m_scroll->viewport()->setAutoFillBackground(true);
    m_scroll->setWidget(content);

    m_column = new QVBoxLayout(content);
    // The distances come from explicit spacings and from each section's bottom margin, see
    // sectionColumn().
    m_column->setSpacing(0);
    m_column->addWidget(buildHeader());
    // applyBoot() finds the banner's place by counting back one item from the cash card, so
    // exactly one item, the second spacing, must stay between the two.
    m_column->addSpacing(kGap);
    // The boot summary's error banner goes here, built the first time it must show.
    m_column->addSpacing(kGap);
    m_column->addWidget(buildCashCard());
    m_column->addWidget(buildOverview());
    // Kept, like the quick reports, because applyDaily() hides the whole section without report
    // access.
    m_todaySection = buildToday();
    m_column->addWidget(m_todaySection);
    m_quickReports = buildQuickReports();
    m_column->addWidget(m_quickReports);
    m_column->addWidget(buildShortcuts());
    m_column->addWidget(buildTip());
    // Takes up the spare height of a tall window, so the sections stay together at the top.
    m_column->addStretch(1);
}

QWidget *AccDashboardScreen::buildHeader()
{
    auto *header = new QWidget;
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kGap);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_title = accStyledLabel(QString(), AccTextStyle{22, 900, AccColors::text, 1.2}, header);
    m_title->setObjectName(QStringLiteral("shellPageTitle"));
    m_title->setWordWrap(true);
    // Drawn in the page's direction, whatever the restaurant's name is written in.
    m_subtitle = new AccElidedLabel(AccText::pageSubtitle, header);
    m_subtitle->setObjectName(QStringLiteral("dashboardSubtitle"));
    m_subtitle->setMaxLines(3);
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    row->addLayout(texts, 1);

    m_refresh = new AccBusyButton(AccIcons::refresh, header);
    m_refresh->setObjectName(QStringLiteral("dashboardRefresh"));
    m_refresh->setGlyphSize(20);
    m_refresh->setGlyphColors(AccColors::color(AccColors::mutedText), AccColors::color(AccColors::primary));
    // The rules select the button by its object name, so renaming the object means changing them
    // as well.
    m_refresh->setStyleSheet(QStringLiteral("QPushButton#dashboardRefresh { background-color: %1; border: none; "
                                            "border-radius: 10px; padding: 8px; min-height: 0; }"
                                            "QPushButton#dashboardRefresh:hover { background-color: %2; }")
                                 .arg(AccColors::css(kDashboardRefreshFill), AccColors::css(AccColors::listHover)));
    m_refresh->setVisible(m_canViewReports);
    // A click during a running read has no effect, because loadDaily() returns early then.
    connect(m_refresh, &QPushButton::clicked, this, &AccDashboardScreen::loadDaily);
    row->addWidget(m_refresh, 0, Qt::AlignTop);
    return header;
}

QWidget *AccDashboardScreen::buildCashCard()
{
    auto *section = new QWidget;
    QVBoxLayout *column = sectionColumn(section);
    auto *card = new AccLinkCard(QStringLiteral("dashboardCash"), [this] { navigate(QStringLiteral("cash")); },
                                 section);
    QVBoxLayout *texts = iconRow(card, QMargins(16, 14, 16, 14),
                                 iconTile(navIcon(QStringLiteral("cash")), AccColors::primary, 44, 24, card));
    // Found again by its object name in relabel(), so no member is needed for it.
    auto *label = accStyledLabel(QString(), AccTextStyle{12, 700, AccColors::mutedText, 0}, card);
    label->setObjectName(QStringLiteral("dashboardCashLabel"));
    m_cashValue = new AccElidedLabel(AccTextStyle{22, 900, AccColors::text, 0}, card);
    m_cashValue->setObjectName(QStringLiteral("dashboardCashValue"));
    texts->addWidget(label);
    texts->addWidget(m_cashValue);
    m_cashChevron = new QLabel(card);
    m_cashChevron->setObjectName(QStringLiteral("dashboardCashChevron"));
    // Appends the chevron after the texts, at the far end of the row that iconRow() installed.
    static_cast<QHBoxLayout *>(card->layout())->addWidget(m_cashChevron, 0, Qt::AlignVCenter);
    column->addWidget(card);
    // Holds the section and not the card itself, so that hiding it without cash data takes the gap
    // below along.
    m_cashCard = section;
    return section;
}

QWidget *AccDashboardScreen::buildOverview()
{
    auto *section = new QWidget;
    QVBoxLayout *column = sectionColumn(section, "dashboardOverviewTitle");
    auto *tiles = new QWidget(section);
    tiles->setObjectName(QStringLiteral("dashboardTiles"));
    // Needs m_scroll to be set already: the grid looks at its scroll bar to decide on the columns.
    auto *grid = new AccDashboardGrid(m_scroll, tiles);
    for (const Tile &tile : kTiles) {
        const QString key = QString::fromLatin1(tile.key);
        // `key` is captured by value, because the variable ends with each turn of the loop.
        auto *card = new AccLinkCard(QStringLiteral("dashboardTile_") + key, [this, key] { navigate(key); }, tiles);
        QVBoxLayout *texts = iconRow(card, QMargins(14, 12, 14, 12),
                                     iconTile(navIcon(key), AccColors::primary, 40, 22, card));
        auto *label = new AccElidedLabel(AccTextStyle{12, 700, AccColors::mutedText, 0}, card);
        label->setObjectName(QStringLiteral("dashboardTileLabel"));
        // All tile labels share one object name, so relabel() takes the text key from this
        // property instead.
        label->setProperty("labelKey", QString::fromLatin1(tile.labelKey));
        auto *count = new AccElidedLabel(AccTextStyle{22, 900, AccColors::text, 0}, card);
        count->setObjectName(QStringLiteral("dashboardTileCount"));
        texts->addWidget(label);
        texts->addWidget(count);
        // Lets applyBoot() reach the count by the key of its tile.
        m_counts.insert(key, count);
        grid->addWidget(card);
    }
    column->addWidget(tiles);
    return section;
}

QWidget *AccDashboardScreen::buildToday()
{
    auto *section = new QWidget;
    section->setObjectName(QStringLiteral("dashboardToday"));
    QVBoxLayout *column = sectionColumn(section);

    // Heading and button are separate widgets, so that the row can put one above the other when
    // space is short.
    auto *heading = new QWidget;
    auto *texts = new QVBoxLayout(heading);
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(2);
    auto *title = sectionTitle(heading);
    title->setObjectName(QStringLiteral("dashboardTodayTitle"));
    auto *hint = accStyledLabel(QString(), AccTextStyle{12, 600, AccColors::mutedText, 1.4}, heading);
    hint->setObjectName(QStringLiteral("dashboardTodayHint"));
    hint->setWordWrap(true);
    texts->addWidget(title);
    texts->addWidget(hint);
    auto *viewDaily = new QPushButton;
    viewDaily->setObjectName(QStringLiteral("dashboardViewDaily"));
    viewDaily->setProperty("accKind", QStringLiteral("text"));
    viewDaily->setCursor(Qt::PointingHandCursor);
    // Opens the reports page as a whole; no particular report or day is passed along.
    connect(viewDaily, &QPushButton::clicked, this, [this] { navigate(QStringLiteral("reports")); });
    auto *head = new AccSectionActions(heading, {viewDaily}, section);
    // Narrow, the heading keeps the whole width above the button.
    head->rowLayout()->setLeadingOnOwnLines(true, 4);
    column->addWidget(head);

    // The daily report's error banner goes here, built the first time it must show.
    m_dailySpinner = new AccSpinner(section);
    m_dailySpinner->setObjectName(QStringLiteral("dashboardDailySpinner"));
    // Also marks where the error banner goes: applyDaily() inserts it just before the spinner.
    column->addWidget(m_dailySpinner, 0, Qt::AlignHCenter);

    auto *chips = new QWidget;
    // Stays empty here; applyDaily() fills it with one chip per figure.
    m_chips = new AccWrapLayout(10, 10, chips);
    m_chips->setContentsMargins(0, 0, 0, 0);
    m_figures = new AccContentCard(section, chips);
    m_figures->setObjectName(QStringLiteral("dashboardFigures"));
    m_figures->setPadding(QMargins(14, 14, 14, 14));
    column->addWidget(m_figures);
    // The card of a day without activity goes last, built the first time it must show.
    return section;
}

// Called by applyDaily() when a day without figures first has to be shown. It needs m_todaySection
// with its layout in place.
AccContentCard *AccDashboardScreen::buildNoActivity()
{
    QWidget *section = m_todaySection;
    auto *none = new QWidget;
    auto *noneColumn = new QVBoxLayout(none);
    noneColumn->setContentsMargins(0, 0, 0, 0);
    noneColumn->setSpacing(8);
    noneColumn->addWidget(iconTile(AccIcons::eventBusy, AccColors::mutedText, 44, 24, none), 0, Qt::AlignHCenter);
    auto *noneText = accStyledLabel(QString(), AccTextStyle{13, 700, AccColors::mutedText, 0}, none);
    noneText->setObjectName(QStringLiteral("dashboardNoActivityText"));
    noneText->setAlignment(Qt::AlignCenter);
    noneText->setWordWrap(true);
    // Sets its own text, because the card may be built after relabel() has run; later language
    // changes reach it through its object name.
    noneText->setText(accT(QStringLiteral("dashboard.noActivityToday")));
    noneColumn->addWidget(noneText);
    auto *card = new AccContentCard(section, none);
    card->setObjectName(QStringLiteral("dashboardNoActivity"));
    card->setPadding(QMargins(16, 22, 16, 22));
    card->hide();
    // Appending is enough to make it the last item of the section.
    section->layout()->addWidget(card);
    return card;
}

QWidget *AccDashboardScreen::buildQuickReports()
{
    auto *section = new QWidget;
    section->setObjectName(QStringLiteral("dashboardQuickReports"));
    QVBoxLayout *column = sectionColumn(section, "dashboardQuickReportsTitle");
    auto *links = new QWidget(section);
    // Follows the same column rules as the overview tiles, so both grids change their number of
    // columns at the same widths.
    auto *grid = new AccDashboardGrid(m_scroll, links);
    for (const ReportLink &link : kReportLinks) {
        auto *card = new AccLinkCard(QStringLiteral("dashboardReport_") + QString::fromLatin1(link.name),
                                     [this] { navigate(QStringLiteral("reports")); }, links);
        QVBoxLayout *texts = iconRow(card, QMargins(14, 12, 14, 12),
                                     iconTile(link.icon, AccColors::primary, 36, 20, card), Qt::AlignTop);
        auto *name = new AccElidedLabel(AccTextStyle{13, 800, AccColors::text, 0}, card);
        name->setObjectName(QStringLiteral("dashboardReportTitle"));
        // As with the tiles, relabel() reads this key to fill the label; the description below
        // carries its own.
        name->setProperty("labelKey", QString::fromLatin1(link.titleKey));
        auto *description = new AccElidedLabel(AccTextStyle{11, 600, AccColors::mutedText, 1.35}, card);
        description->setObjectName(QStringLiteral("dashboardReportDescription"));
        description->setProperty("labelKey", QString::fromLatin1(link.descriptionKey));
        description->setMaxLines(2);
        texts->addWidget(name);
        texts->addWidget(description);
        // A row of the grid is as high as its tallest card. The stretch takes the extra height in
        // a shorter one, so its texts stay at the top.
        texts->addStretch(1);
        grid->addWidget(card);
    }
    column->addWidget(links);
    return section;
}

QWidget *AccDashboardScreen::buildShortcuts()
{
    auto *section = new QWidget;
    QVBoxLayout *column = sectionColumn(section, "dashboardShortcutsTitle");
    auto *chips = new QWidget(section);
    auto *wrap = new AccWrapLayout(8, 8, chips);
    wrap->setContentsMargins(0, 0, 0, 0);
    for (const char *target : kShortcuts) {
        const QString key = QString::fromLatin1(target);
        auto *chip = new QPushButton(chips);
        chip->setObjectName(QStringLiteral("dashboardShortcut_") + key);
        chip->setIcon(accIcon(navIcon(key), AccColors::color(AccColors::primary), 18));
        chip->setIconSize(QSize(18, 18));
        chip->setCursor(Qt::PointingHandCursor);
        connect(chip, &QPushButton::clicked, this, [this, key] { navigate(key); });
        wrap->addWidget(chip);
        // Remembered because applyDaily() shows this shortcut only with report access; the others
        // stay visible.
        if (key == QLatin1String("reports"))
            m_reportsShortcut = chip;
    }
    column->addWidget(chips);
    return section;
}

// Fixed content that depends on no data; only its two texts change with the language.
QWidget *AccDashboardScreen::buildTip()
{
    AccBoxDecoration look;
    look.fill = AccColors::withOpacity(kTipAccent, 0.08);
    look.borderColor = AccColors::withOpacity(kTipAccent, 0.3);
    look.borderWidth = 1;
    look.radius = 12;
    auto *tip = new AccDecoratedBox(look);
    tip->setObjectName(QStringLiteral("dashboardTip"));
    QVBoxLayout *texts = iconRow(tip, QMargins(16, 14, 16, 14), iconTile(AccIcons::lightbulb, kTipAccent, 40, 22, tip),
                                 Qt::AlignTop);
    texts->setSpacing(4);
    auto *title = accStyledLabel(QString(), AccTextStyle{13, 800, AccColors::text, 0}, tip);
    title->setObjectName(QStringLiteral("dashboardTipTitle"));
    auto *body = accStyledLabel(QString(), AccTextStyle{12, 600, AccColors::mutedText, 1.5}, tip);
    body->setObjectName(QStringLiteral("dashboardTipBody"));
    body->setWordWrap(true);
    texts->addWidget(title);
    texts->addWidget(body);
    return tip;
}

// Sets the fixed texts in the current language and then has both apply methods redo the ones that
// are mixed with data.
void AccDashboardScreen::relabel()
{
    // Passes over a label that does not exist, which is needed for "dashboardNoActivityText": its
    // card is built only on demand.
    const auto set = [this](const char *name, const char *key) {
        if (auto *label = findChild<QLabel *>(QString::fromLatin1(name)))
            label->setText(accT(QString::fromLatin1(key)));
    };
    m_title->setText(accT(QStringLiteral("nav.dashboard")));
    set("dashboardCashLabel", "dashboard.cashBalance");
    set("dashboardOverviewTitle", "dashboard.overview");
    set("dashboardTodayTitle", "dashboard.todaySummary");
    set("dashboardTodayHint", "dashboard.todayHint");
    set("dashboardNoActivityText", "dashboard.noActivityToday");
    set("dashboardQuickReportsTitle", "dashboard.quickReports");
    set("dashboardShortcutsTitle", "dashboard.quickActions");
    set("dashboardTipTitle", "dashboard.tipTitle");
    set("dashboardTipBody", "dashboard.tipBody");
    for (AccElidedLabel *label : findChildren<AccElidedLabel *>()) {
        // Elided labels without the property, such as the subtitle and the counts, give an empty
        // key and are left alone.
        const QString key = label->property("labelKey").toString();
        if (!key.isEmpty())
            label->setText(accT(key));
    }
    // Used without a test, as build() makes this button and the shortcuts below unconditionally.
    findChild<QPushButton *>(QStringLiteral("dashboardViewDaily"))->setText(accT(QStringLiteral("dashboard.viewDailyReport")));
    for (const char *target : kShortcuts) {
        const QString key = QString::fromLatin1(target);
        const QString text = key == QLatin1String("reports") ? accT(QStringLiteral("dashboard.openReports"))
                                                              : accT(QStringLiteral("nav.") + key);
        findChild<QPushButton *>(QStringLiteral("dashboardShortcut_") + key)->setText(text);
    }
    m_refresh->setToolTip(accT(QStringLiteral("common.refresh")));
    // The subtitle and the figure labels contain translated text, so stored data has to be shown
    // again, without a new read.
    applyBoot();
    applyDaily();
}

void AccDashboardScreen::drawChevron()
{
    // A pixmap does not turn with the layout, so the arrow is mirrored here for right-to-left
    // pages.
    m_cashChevron->setPixmap(accIconPixmap(AccIcons::chevronRight, AccColors::color(AccColors::mutedText), 22,
                                           layoutDirection() == Qt::RightToLeft));
}

void AccDashboardScreen::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Switching between left-to-right and right-to-left makes the arrow drawn before point the
    // wrong way.
    if (event->type() == QEvent::LayoutDirectionChange)
        drawChevron();
}

void AccDashboardScreen::applyWidth()
{
    // The same padding goes on all four sides and depends on the width class of the page.
    const int padding = AccBreakpoints::of(this).pagePadding();
    m_column->setContentsMargins(padding, padding, padding, padding);
}

// Shows the stored boot data: subtitle, error banner, cash card and counts. Without a boot result
// it still runs through and shows the plain subtitle, no cash card and dashes.
void AccDashboardScreen::applyBoot()
{
    const QString name = m_boot ? m_boot->restaurant().name().trimmed() : QString();
    const QString subtitle = accT(QStringLiteral("dashboard.subtitle"));
    // A restaurant called "Roma" gives "Roma — " and the subtitle; a missing or blank name leaves
    // the dash out too.
    m_subtitle->setText(name.isEmpty() ? subtitle : name + QStringLiteral(" — ") + subtitle);

    const QString error = m_bootError.value_or(QString());
    // An error text of blanks only counts as no error.
    const bool bootFailed = !error.trimmed().isEmpty();
    if (bootFailed && !m_bootBanner) {
        m_bootBanner = alertBanner(QStringLiteral("dashboardBoot"), &m_bootErrorLabel, m_column->parentWidget());
        // alertBanner() names only the box, so the label gets its name here.
        m_bootErrorLabel->setObjectName(QStringLiteral("shellBootError"));
        // Between the two gaps above the cash card.
        m_column->insertWidget(m_column->indexOf(m_cashCard) - 1, m_bootBanner);
    }
    if (m_bootBanner) {
        m_bootErrorLabel->setText(error);
        // Once built, the banner is kept and only hidden when a later boot result comes without an
        // error.
        m_bootBanner->setVisible(bootFailed);
    }

    const std::optional<AccBootstrapCash> cash = m_boot ? m_boot->cash() : std::nullopt;
    // Missing cash data hides the card, whereas cash data without a balance shows as 0.
    m_cashCard->setVisible(cash.has_value());
    if (cash) {
        const double balance = cash->balance().value_or(0.0);
        m_cashValue->setText(
            AccDashboardFigures::money(balance, AccDashboardFigures::cashSymbol(cash->currencyCode().value_or(QString()))));
        // The colour is set on every run, so a balance that is no longer negative loses its red.
        m_cashValue->setStyle(m_cashValue->style().withColor(balance < 0 ? AccColors::error : AccColors::text));
    }

    const AccBootstrapSummary summary = m_boot ? m_boot->summary() : AccBootstrapSummary();
    // Listed in the order of kTiles, since the loop below pairs them by index.
    const std::optional<qint64> counts[] = {summary.items(), summary.warehouses(), summary.suppliers(),
                                            summary.stockLines()};
    // Without a boot summary every count is none.
    for (int i = 0; i < 4; ++i) {
        // A count of 0 shows as "0"; only a missing one shows as a dash.
        m_counts.value(QString::fromLatin1(kTiles[i].key))
            ->setText(counts[i] ? AccDashboardFigures::plain(double(*counts[i])) : accDash);
    }
}

// Shows the state of the daily report from m_daily, m_dailyError, m_loading and m_canViewReports.
// Each change to one of them here is followed by a call to this method.
void AccDashboardScreen::applyDaily()
{
    // Everything that depends on report access is switched together here, so granting or
    // withdrawing it needs no other place.
    m_refresh->setVisible(m_canViewReports);
    m_refresh->setBusy(m_loading);
    m_refresh->setEnabled(!m_loading);
    m_todaySection->setVisible(m_canViewReports);
    m_quickReports->setVisible(m_canViewReports);
    m_reportsShortcut->setVisible(m_canViewReports);

    if (m_dailyError && !m_dailyBanner) {
        m_dailyBanner = alertBanner(QStringLiteral("dashboardDaily"), &m_dailyErrorLabel, m_todaySection);
        m_dailyErrorLabel->setObjectName(QStringLiteral("dashboardDailyError"));
        // The cast holds because sectionColumn() gave the section a QVBoxLayout.
        auto *column = static_cast<QVBoxLayout *>(m_todaySection->layout());
        column->insertWidget(column->indexOf(m_dailySpinner), m_dailyBanner);
    }
    if (m_dailyBanner) {
        // loadDaily() clears the error before it starts, so the banner disappears while a new read
        // runs.
        m_dailyErrorLabel->setText(m_dailyError.value_or(QString()));
        m_dailyBanner->setVisible(m_dailyError.has_value());
    }
    // Nothing read yet and no failure: the first read is about to start (it
    // starts after the first frame), so the page waits rather than telling
    // of a day with no activity.
    const bool waiting = !m_daily && (m_loading || !m_dailyError);
    m_dailySpinner->setVisible(waiting);

    const QList<AccDashboardFigure> figures = m_daily ? AccDashboardFigures::today(*m_daily)
                                                      : QList<AccDashboardFigure>();
    accFillHidden(m_chips->parentWidget(), [&] {
        // The chips are made anew on every run. Deleting a layout item does not delete its widget,
        // so the widget is deleted first.
        while (QLayoutItem *item = m_chips->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        for (const AccDashboardFigure &figure : figures) {
            // Made without a parent; adding it to the layout gives it one.
            auto *chip = new AccStatChip;
            chip->setLabel(figure.label());
            chip->setValue(figure.value);
            chip->setIcon(figure.icon);
            chip->setColor(figure.color);
            chip->setTinted(true);
            chip->setCompact(false);
            m_chips->addWidget(chip);
        }
    });
    // Spinner, figures card and no-activity card exclude one another: while waiting there is no
    // report and so no figures, and afterwards the list is either empty or not.
    m_figures->setVisible(!waiting && !figures.isEmpty());
    const bool none = !waiting && figures.isEmpty();
    if (none && !m_noActivity)
        m_noActivity = buildNoActivity();
    if (m_noActivity)
        m_noActivity->setVisible(none);
}

// Replaces both values together, so an error from an earlier boot does not outlive a new result
// that has none.
void AccDashboardScreen::setBoot(const std::optional<BootstrapResult> &boot, const std::optional<QString> &bootError)
{
    m_boot = boot;
    m_bootError = bootError;
    applyBoot();
}

void AccDashboardScreen::setCanViewReports(bool canViewReports)
{
    // Repeating the same value must not start another read.
    if (m_canViewReports == canViewReports)
        return;
    m_canViewReports = canViewReports;
    // Updates the visible parts first in both cases; a read follows only when access was granted.
    // Withdrawing access hides the section but keeps the loaded report in m_daily.
    applyDaily();
    if (canViewReports)
        loadDaily();
}

void AccDashboardScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A widget gets a show event each time it is shown again; only the first one starts a read.
    if (m_firstShown)
        return;
    m_firstShown = true;
    // After the first frame, if the page still exists.
    QTimer::singleShot(0, this, &AccDashboardScreen::loadDaily);
}

// Starts one read of today's report, and is the only place that does. The outcome arrives later in
// one of the two callbacks, which store it, clear m_loading and call applyDaily().
void AccDashboardScreen::loadDaily()
{
    // Keeps to one read at a time, whichever trigger asks, and to none without report access.
    if (!m_canViewReports || m_loading)
        return;
    // Set before applyDaily(), which turns it into the busy button and, when there is no report
    // yet, the spinner.
    m_loading = true;
    m_dailyError.reset();
    applyDaily();
    // Taken at each read, so a page left open past midnight asks for the new day at its next
    // refresh.
    const QString today = todayIso();
    // A copy of the bundle keeps the repository alive while the request runs.
    accRun(
        this,
        [repositories = m_repositories, today] {
            // The same day at both ends makes a period of one day.
            return repositories.reports().reportDaily(AccPeriod{.from = today, .to = today});
        },
        [this](const ReportEntity &report) {
            // Replaces the earlier report whole. m_dailyError is already empty, as it was cleared
            // when the read began.
            m_daily = AccJson(report.raw().toJson());
            m_loading = false;
            applyDaily();
        },
        // The figures loaded before stay under the failure.
        [this](const QString &text) {
            // m_daily is not touched, and applyDaily() therefore builds the same figures again
            // below the banner.
            m_dailyError = text;
            m_loading = false;
            applyDaily();
        });
}

void AccDashboardScreen::navigate(const QString &key)
{
    // The callback may be empty; cards and shortcuts then do nothing when clicked.
    if (m_onNavigate)
        m_onNavigate(key);
}

// Makes the page from what the shell's context offers and returns it to the caller.
QWidget *accDashboardPage(const AccPageContext &context, QWidget *parent)
{
    auto *page = new AccDashboardScreen(context.repositories, context.boot, context.bootError, context.canViewReports,
                                        context.navigateTo, parent);
    // `updates` may be null; the page then keeps the boot data it was made with. With the page as
    // receiver, Qt drops the connection when the page is destroyed.
    if (context.updates)
        QObject::connect(context.updates, &AccPageUpdates::bootChanged, page, &AccDashboardScreen::setBoot);
    return page;
}

#include "acc_dashboard_screen.moc"
