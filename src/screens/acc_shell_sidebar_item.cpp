/*
 * Paints one navigation entry as a button of its own: an icon and a label of at most two lines.
 * lines() does the wrapping for both heightForWidth() and paintEvent(), so the height the layout
 * reserves matches the text drawn. Hover comes from the enter and leave events, but selection is
 * set from outside through setSelected(); a click does not change it. Geometry is worked out left
 * to right and mirrored only when painting.
 */
#include "screens/acc_shell_sidebar_item.h"

#include "l10n/acc_l10n.h"
#include "theme/acc_decor.h"
#include "theme/acc_icon_cache.h"
#include "theme/acc_icons.h"
#include "theme/acc_text.h"
#include "widgets/acc_accessibility.h"

#include <QFontMetricsF>
#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>

#include <cmath>

namespace {

constexpr int kItemPaddingX = 12;
constexpr int kItemPaddingY = 9;
constexpr int kItemGap = 12;
constexpr int kMaxLines = 2;
constexpr qreal kTextSize = 12;
constexpr qreal kLineHeight = 1.25;

qreal lineSpacing()
{
    return kTextSize * kLineHeight;
}

} // namespace

AccShellSidebarItem::AccShellSidebarItem(AccShellNavigation::Nav nav, QWidget *parent)
    : QAbstractButton(parent)
    , m_nav(std::move(nav))
{
    // `nav` has been moved from by now, so the body reads m_nav.
    setObjectName(QStringLiteral("nav_") + m_nav.key);
    setCursor(Qt::PointingHandCursor);
    // Tab reaches the entry but a mouse click does not give it focus, so clicking alone does not
    // bring up the focus outline.
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Without this flag the layout would not ask heightForWidth() and would keep the height
    // sizeHint() gives for 200 pixels.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // The current page's entry reads as the selected one.
    accSetAccessibleRole(this, QAccessible::Button);
    accSetAccessibleSelected(this, false);
    accOnLocaleChanged(this, [this] {
        setText(accT(m_nav.labelKey));
        setAccessibleName(text());
        // The label in another language may wrap to a different number of lines, so the layout has
        // to ask for the height again.
        updateGeometry();
        update();
    });
}

void AccShellSidebarItem::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    accSetAccessibleSelected(this, selected);
    update();
}

QRgb AccShellSidebarItem::foreground() const
{
    if (m_selected)
        return AccColors::primary;
    return m_hovered ? AccColors::text : AccColors::mutedText;
}

// Both paddings, the icon and the gap come off the width: an entry 228 wide leaves 192 - iconSize.
// Clamped at zero for very narrow entries.
int AccShellSidebarItem::textWidth(int width) const
{
    return std::max(0, width - 2 * kItemPaddingX - iconSize - kItemGap);
}

// Measures at weight 800 whatever the state, though an idle entry is painted at 600; hovering or
// selecting therefore never changes the line breaks or the height. Empty text or no room gives an
// empty list.
QStringList AccShellSidebarItem::lines(int width) const
{
    const QFont font = AccText::font(kTextSize, 800);
    const int available = textWidth(width);
    QStringList result;
    if (text().isEmpty() || available <= 0)
        return result;
    QTextLayout layout(text(), font);
    QTextOption option;
    // Breaks between words where it can, and inside a word that is wider than the line.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width must be set before the line's length is read and the next line is created, as
        // it decides where the text breaks.
        line.setLineWidth(available);
        // A label needing three lines gives its first line as it is, then the second and third
        // joined and elided. A label that fits in two comes back uncut.
        if (result.size() == kMaxLines - 1) {
            // The last line takes the rest of the text, cut to fit.
            const QString rest = text().mid(line.textStart()).trimmed();
            result.append(QFontMetricsF(font).elidedText(rest, Qt::ElideRight, available));
            break;
        }
        result.append(text().mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return result;
}

QSize AccShellSidebarItem::sizeHint() const
{
    return QSize(200, heightForWidth(200));
}

QSize AccShellSidebarItem::minimumSizeHint() const
{
    return QSize(2 * kItemPaddingX + iconSize, heightForWidth(width() > 0 ? width() : 200));
}

// Text lines are 12 * 1.25 = 15 high, so two lines need 30 + 18 of padding = 48, unless the icon
// is taller than 30. No lines count as one, so an entry without text keeps its height.
int AccShellSidebarItem::heightForWidth(int width) const
{
    const qsizetype count = std::max<qsizetype>(1, lines(width).size());
    const qreal content = std::max<qreal>(iconSize, count * lineSpacing());
    return int(std::ceil(content)) + 2 * kItemPaddingY;
}

void AccShellSidebarItem::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    AccDecor::sidebarItem(m_hovered && !m_selected, m_selected).paint(&painter, QRectF(rect()));
    if (hasFocus()) {
        painter.setPen(QPen(AccColors::color(AccColors::primary), 1));
        painter.setBrush(Qt::NoBrush);
        // The half-pixel inset centres the 1-pixel pen on whole pixels and keeps the outline
        // inside the widget.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    }

    const QColor color = AccColors::color(foreground());
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    // Laid out left to right, then mirrored for right-to-left layouts.
    const QRect iconRect(kItemPaddingX, (height() - iconSize) / 2, iconSize, iconSize);
    // Two separate mirrorings: the icon's place follows the layout direction, while its drawing is
    // flipped only for entries marked `mirrored`.
    painter.drawPixmap(QStyle::visualRect(layoutDirection(), rect(), iconRect),
                       AccIconCache::pixmap(m_nav.icon, color, iconSize, m_nav.mirrored && rightToLeft,
                                            devicePixelRatioF(), accIconFamily(m_nav.iconStyle)));

    const QStringList shown = lines(width());
    const qreal spacing = lineSpacing();
    // Centres the block of lines: at height 48 two lines start at 9 and 24.
    const qreal top = (height() - shown.size() * spacing) / 2.0;
    const int textX = kItemPaddingX + iconSize + kItemGap;
    painter.setFont(AccText::font(kTextSize, m_selected || m_hovered ? 800 : 600));
    painter.setPen(color);
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const QRect logical(textX, int(std::round(top + i * spacing)), textWidth(width()), int(std::ceil(spacing)));
        const QRect visual = QStyle::visualRect(layoutDirection(), rect(), logical);
        painter.drawText(visual, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown.at(i));
    }
}

void AccShellSidebarItem::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void AccShellSidebarItem::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void AccShellSidebarItem::changeEvent(QEvent *event)
{
    QAbstractButton::changeEvent(event);
    // Positions are derived from the direction at paint time and the wrapping width does not
    // depend on it, so a repaint is enough.
    if (event->type() == QEvent::LayoutDirectionChange)
        update();
}
