/*
 * Builds the panel once, in the constructor: a header, a dividing line and a scrolling list with a
 * heading and entries for each group it is given. The set of entries stays fixed afterwards; later
 * changes touch only the texts, the selection and the close button. A click on an entry just emits
 * navSelected() with its key, and the highlight moves when the owner answers with setCurrentKey(),
 * so a choice that is not followed leaves the old entry marked.
 */
#include "screens/acc_shell_sidebar.h"

#include "l10n/acc_l10n.h"
#include "screens/acc_shell_sidebar_item.h"
#include "theme/acc_icons.h"
#include "theme/acc_text.h"
#include "widgets/acc_elided_label.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kMarkSize = 36;
constexpr int kMarkRadius = 10;
constexpr int kMarkGlyph = 22;
constexpr QRgb kScrollHandle = 0xFFD1D5DB;

QFrame *divider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    return line;
}

} // namespace

AccShellSidebar::AccShellSidebar(const QList<AccShellNavigation::NavGroup> &groups, const QString &restaurantName,
                                 QWidget *parent)
    : AccFilledBox(AccColors::surface, parent)
{
    setObjectName(QStringLiteral("shellSidebar"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildHeader(restaurantName));
    layout->addWidget(divider(this));
    // The list alone has a stretch factor, so it takes the spare height while the header and the
    // line keep theirs.
    layout->addWidget(buildGroups(groups), 1);
    // Has to come after buildHeader(), which creates m_close; setInDrawer() uses that button
    // without a null check.
    setInDrawer(false);
}

QWidget *AccShellSidebar::buildHeader(const QString &restaurantName)
{
    auto *header = new QWidget(this);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(12, 14, 12, 14);
    row->setSpacing(10);
    auto *mark = new QLabel(header);
    mark->setPixmap(accAppMarkPixmap(kMarkSize, kMarkRadius, kMarkGlyph));
    mark->setFixedSize(kMarkSize, kMarkSize);
    row->addWidget(mark);

    auto *names = new QVBoxLayout;
    names->setSpacing(2);
    auto *title = new AccElidedLabel(AccTextStyle{13, 900, AccColors::text, 0}, header);
    title->setObjectName(QStringLiteral("shellSidebarTitle"));
    auto *restaurant = new AccElidedLabel(AccTextStyle{10, 400, AccColors::mutedText, 0}, header);
    restaurant->setObjectName(QStringLiteral("shellRestaurantName"));
    // The restaurant's name is data and not a translated text, so it is set once, outside the
    // language callback below.
    restaurant->setText(restaurantName);
    names->addWidget(title);
    names->addWidget(restaurant);
    // The names take what the row has left: at panelWidth with the close button hidden, 248 - 24
    // of margins - 36 of mark - 10 of spacing = 178 pixels. Longer names are elided.
    row->addLayout(names, 1);

    m_close = new QToolButton(header);
    m_close->setObjectName(QStringLiteral("shellDrawerClose"));
    m_close->setIcon(accIcon(AccIcons::close, AccColors::color(AccColors::text), 20));
    m_close->setIconSize(QSize(20, 20));
    connect(m_close, &QToolButton::clicked, this, &AccShellSidebar::closeRequested);
    row->addWidget(m_close, 0, Qt::AlignVCenter);

    accOnLocaleChanged(header, [this, title] {
        title->setText(accT(QStringLiteral("app.title")));
        // Qt's own text for closing, in the language of its translations.
        m_close->setToolTip(QCoreApplication::translate("QPlatformTheme", "Close"));
    });
    return header;
}

QWidget *AccShellSidebar::buildGroups(const QList<AccShellNavigation::NavGroup> &groups)
{
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("shellNavList"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The list follows the width of the viewport, so the entries wrap their labels to it; with the
    // horizontal bar off, nothing could be scrolled sideways into view.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    // A thin scroll bar without arrows.
    scroll->setStyleSheet(QStringLiteral(
        "QScrollBar:vertical { background: transparent; width: 8px; margin: 2px; }"
        "QScrollBar::handle:vertical { background: %1; border-radius: 2px; min-height: 32px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }")
                              .arg(AccColors::css(kScrollHandle)));

    auto *list = new QWidget(scroll);
    list->setAutoFillBackground(false);
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(10, 8, 10, 12);
    column->setSpacing(2);
    for (const AccShellNavigation::NavGroup &group : groups) {
        auto *title = accStyledLabel(QString(), AccTextStyle{10, 800, AccColors::mutedText, 0}, list);
        QFont font = title->font();
        font.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
        title->setFont(font);
        title->setContentsMargins(12, 10, 12, 4);
        // Copied because the callback outlives both the loop and the `groups` reference; the click
        // handler below takes its key by value for the same reason.
        const QString titleKey = group.titleKey;
        accOnLocaleChanged(title, [title, titleKey] { title->setText(accT(titleKey).toUpper()); });
        column->addWidget(title);
        for (const AccShellNavigation::Nav &nav : group.items) {
            auto *item = new AccShellSidebarItem(nav, list);
            // Keys are expected to be unique: for a repeated one item() would return the later
            // entry, while m_ordered would hold both and setCurrentKey() would mark both.
            m_items.insert(nav.key, item);
            m_ordered.append(item);
            connect(item, &AccShellSidebarItem::clicked, this, [this, key = nav.key] { Q_EMIT navSelected(key); });
            column->addWidget(item);
        }
        column->addSpacing(4);
    }
    // Takes the spare height when the list is shorter than the viewport, which keeps the entries
    // together at the top.
    column->addStretch(1);
    scroll->setWidget(list);
    list->setAutoFillBackground(false); // setWidget() turns it on
    return scroll;
}

// Emits nothing, so the owner can call it while handling navSelected() without a loop. A key that
// no entry has leaves the panel with nothing selected.
void AccShellSidebar::setCurrentKey(const QString &key)
{
    for (AccShellSidebarItem *item : std::as_const(m_ordered))
        item->setSelected(item->nav().key == key);
}

void AccShellSidebar::setInDrawer(bool inDrawer)
{
    m_inDrawer = inDrawer;
    m_close->setVisible(inDrawer);
}
