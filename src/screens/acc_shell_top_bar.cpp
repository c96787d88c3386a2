/*
 * Builds the shell's top bar as one row and adapts it to the window's width, the interface
 * language and the reading direction. Clicks are only passed on as signals. The constructor
 * creates the widgets and the layout first, because applyIcons() and setWindowWidth() use them
 * without null checks. After that the owner reports widths through setWindowWidth(), which keeps
 * the last one so that setPageActions() can reapply it. The title is held as a label key, so that
 * a language change can translate it again.
 */
#include "screens/acc_shell_top_bar.h"

#include "l10n/acc_l10n.h"
#include "screens/acc_language_button.h"
#include "theme/acc_breakpoints.h"
#include "theme/acc_icons.h"
#include "theme/acc_text.h"
#include "widgets/acc_elided_label.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QSizePolicy>
#include <QToolButton>

namespace {

constexpr int kTopBarIconSize = 22;

QToolButton *topBarIconButton(const char *name, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setIconSize(QSize(kTopBarIconSize, kTopBarIconSize));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}


} // namespace

AccShellTopBar::AccShellTopBar(AccLocaleController &localeController, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("shellTopBar"));
    // As high as its content, whatever else the window must fit (a page
    // with a tall minimum, the dock of minimised forms).
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(this);
    row->setSpacing(4);

    m_menu = topBarIconButton("shellMenu", this);
    connect(m_menu, &QToolButton::clicked, this, &AccShellTopBar::menuRequested);
    row->addWidget(m_menu);

    m_title = new AccElidedLabel(AccText::pageTitle, this);
    m_title->setObjectName(QStringLiteral("shellTitle"));
    row->addWidget(m_title, 1);

    row->addWidget(new AccLanguageButton(localeController, this));

    m_refresh = topBarIconButton("shellRefresh", this);
    connect(m_refresh, &QToolButton::clicked, this, &AccShellTopBar::refreshRequested);
    row->addWidget(m_refresh);

    m_logoutIcon = topBarIconButton("shellLogoutIcon", this);
    connect(m_logoutIcon, &QToolButton::clicked, this, &AccShellTopBar::logoutRequested);
    row->addWidget(m_logoutIcon);

    // Shares its signal with the icon button above; setWindowWidth() shows one of the two at a
    // time.
    m_logoutButton = new QPushButton(this);
    m_logoutButton->setObjectName(QStringLiteral("shellLogoutButton"));
    m_logoutButton->setIconSize(QSize(18, 18));
    m_logoutButton->setCursor(Qt::PointingHandCursor);
    connect(m_logoutButton, &QPushButton::clicked, this, &AccShellTopBar::logoutRequested);
    row->addWidget(m_logoutButton);

    applyIcons();
    accOnLocaleChanged(this, [this] {
        // The key is empty until setTitleKey() is called, and an empty key is not looked up.
        m_title->setText(m_titleKey.isEmpty() ? QString() : accT(m_titleKey));
        m_menu->setToolTip(accT(QStringLiteral("shell.openMenu")));
        m_refresh->setToolTip(accT(QStringLiteral("common.refresh")));
        m_logoutIcon->setToolTip(accT(QStringLiteral("common.logout")));
        m_logoutButton->setText(accT(QStringLiteral("common.logout")));
    });
    // Stands in until the owner reports a real width; it also gives setPageActions() a usable
    // m_windowWidth before then.
    setWindowWidth(int(AccBreakpoints::wideFrom));
}

void AccShellTopBar::setTitleKey(const QString &labelKey)
{
    m_titleKey = labelKey;
    m_title->setText(accT(labelKey));
}

QString AccShellTopBar::title() const
{
    return m_title->text();
}

void AccShellTopBar::setPageActions(bool shown)
{
    m_pageActions = shown;
    m_refresh->setVisible(shown);
    // The menu button depends on the width as well as on `shown`, so its visibility is worked out
    // again there.
    setWindowWidth(m_windowWidth);
}

void AccShellTopBar::setWindowWidth(int width)
{
    m_windowWidth = width;
    const AccBreakpoints breakpoints(width);
    const bool wide = breakpoints.useExpandedSidebar();
    m_menu->setVisible(!wide && m_pageActions);
    m_logoutIcon->setVisible(!wide);
    m_logoutButton->setVisible(wide);

    AccTextStyle title = AccText::pageTitle;
    title.size = breakpoints.isNarrow() ? 15 : 17;
    m_title->setStyle(title);
    const int padding = breakpoints.isNarrow() ? 8 : 16;
    // The bottom margin is 10 of padding, 1 for the border line and 3 for the shadow, 14 in all,
    // so that the row stays clear of what paintEvent() draws there.
    layout()->setContentsMargins(padding, 10, padding, 10 + 1 + shadowHeight);
}

void AccShellTopBar::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The sign-out icons are rendered already mirrored, so a change of direction needs new ones.
    if (event->type() == QEvent::LayoutDirectionChange)
        applyIcons();
}

void AccShellTopBar::applyIcons()
{
    // The sign-out door points the way out: towards the end of the reading direction.
    const bool mirrored = layoutDirection() == Qt::RightToLeft;
    const QColor text = AccColors::color(AccColors::text);
    m_menu->setIcon(accIcon(AccIcons::menu, text, kTopBarIconSize));
    m_refresh->setIcon(accIcon(AccIcons::refresh, text, kTopBarIconSize));
    m_logoutIcon->setIcon(accIcon(AccIcons::logout, text, kTopBarIconSize, mirrored));
    m_logoutButton->setIcon(accIcon(AccIcons::logout, text, 18, mirrored));
}

void AccShellTopBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // With a height of 60, the surface fills rows 0 to 55, the border is row 56 and the shadow
    // fades over rows 57 to 59.
    const int barBottom = height() - shadowHeight;
    painter.fillRect(QRect(0, 0, width(), barBottom - 1), AccColors::color(AccColors::surface));
    painter.fillRect(QRect(0, barBottom - 1, width(), 1), AccColors::color(AccColors::border));
    QLinearGradient shadow(0, barBottom, 0, height());
    shadow.setColorAt(0, QColor(0, 0, 0, 14));
    shadow.setColorAt(1, QColor(0, 0, 0, 0));
    painter.fillRect(QRect(0, barBottom, width(), shadowHeight), shadow);
}
