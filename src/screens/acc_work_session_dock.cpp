/*
 * Shows the work sessions as a scrollable row of chips and turns clicks on them into restore and
 * close requests. Data comes in through setSessions(), which matches sessions to existing chips by
 * key, updates or creates chips, retires the rest and hides the dock when the list is empty. A
 * click does not change the list; the dock emits the page key and shows whatever the next
 * setSessions() call brings. Chips paint themselves and place their cross from shared geometry
 * constants, so sizeHint(), paintEvent() and closeX() must agree.
 */
#include "screens/acc_work_session_dock.h"

#include "l10n/acc_l10n.h"
#include "theme/acc_colors.h"
#include "theme/acc_icon_cache.h"
#include "theme/acc_icons.h"
#include "theme/acc_text.h"
#include "widgets/acc_snack_bar.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kPaddingStart = 10;
constexpr int kPaddingEnd = 4;
constexpr int kDockIconSize = 16;
constexpr int kDockGap = 8;
constexpr int kCloseSize = 22;
constexpr int kCloseGlyph = 14;
constexpr qreal kDockTextSize = 12;
constexpr int kTextWeight = 700;
constexpr qreal kDockRadius = 8;

// QRgb values carry the opacity in the top byte: the fill is white at 0x14 of 0xFF, about 8%, and
// when hovered at 0x29, about 16%.
constexpr QRgb kChipFill = 0x14FFFFFF;
constexpr QRgb kChipHoverFill = 0x29FFFFFF;
constexpr QRgb kChipText = 0xFFF9FAFB;
constexpr QRgb kChipIcon = 0xFFE5E7EB;
constexpr QRgb kCloseGlyphColor = 0xFFD1D5DB;

// One session of the dock: icon, title on one line cut with "…", and a
// small cross at the end. The chip asks to restore its page; the cross, to
// close it.
class AccWorkSessionChip : public QAbstractButton
{
public:
    AccWorkSessionChip(AccWorkSession session, QWidget *parent)
        : QAbstractButton(parent)
        , m_session(std::move(session))
    {
        setObjectName(QStringLiteral("workSessionChip_") + m_session.key());
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        setAttribute(Qt::WA_Hover);
        // The chip keeps the width of its sizeHint(); the row's trailing stretch takes the space
        // left over.
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

        m_close = new QToolButton(this);
        m_close->setObjectName(QStringLiteral("workSessionClose_") + m_session.key());
        m_close->setCursor(Qt::PointingHandCursor);
        m_close->setFixedSize(kCloseSize, kCloseSize);
        m_close->setIconSize(QSize(kCloseGlyph, kCloseGlyph));
        m_close->setIcon(accIcon(AccIcons::close, AccColors::color(kCloseGlyphColor), kCloseGlyph));
        m_close->setStyleSheet(QStringLiteral("QToolButton { padding: 0; border: none; border-radius: %1px; "
                                              "background-color: transparent; }"
                                              "QToolButton:hover { background-color: rgba(255, 255, 255, 36); }")
                                   .arg(kCloseSize / 2));

        accOnLocaleChanged(this, [this] {
            setToolTip(accT(QStringLiteral("shell.restoreWindow")));
            m_close->setToolTip(accT(QStringLiteral("shell.closeWindow")));
            applyTitle();
        });
    }

    QToolButton *closeButton() const { return m_close; }
    const AccWorkSession &session() const { return m_session; }

    void setSession(const AccWorkSession &session)
    {
        m_session = session;
        applyTitle();
    }

    QSize sizeHint() const override
    {
        const qreal textWidth = QFontMetricsF(font()).horizontalAdvance(text());
        // The parts around the text add up to 10 + 16 + 8 + 4 + 22 + 4 = 64, so a title 79.3 wide
        // asks for 80 + 64 = 144 before clamping. Rounding up keeps a title that fits from being
        // cut.
        const int width = kPaddingStart + kDockIconSize + kDockGap + int(std::ceil(textWidth)) + kDockGap / 2 + kCloseSize
            + kPaddingEnd;
        return QSize(std::clamp(width, AccWorkSessionDock::chipMinWidth, AccWorkSessionDock::chipMaxWidth),
                     AccWorkSessionDock::chipHeight);
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        const bool hovered = underMouse() || hasFocus();
        // Moved in by half a pixel so that the outline, 1 wide and centred on the path, is not
        // clipped by the widget's edge.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setBrush(AccColors::color(hovered ? kChipHoverFill : kChipFill));
        painter.setPen(QPen(AccColors::color(AccColors::withOpacity(AccColors::primary, hovered ? 1.0 : 0.7)), 1));
        painter.drawRoundedRect(box, kDockRadius, kDockRadius);

        // Laid out left to right, then mirrored for right-to-left layouts.
        const Qt::LayoutDirection direction = layoutDirection();
        const QRect iconRect(kPaddingStart, (height() - kDockIconSize) / 2, kDockIconSize, kDockIconSize);
        const AccShellNavigation::Nav &nav = m_session.nav;
        painter.drawPixmap(QStyle::visualRect(direction, rect(), iconRect),
                           AccIconCache::pixmap(nav.icon, AccColors::color(kChipIcon), kDockIconSize,
                                                nav.mirrored && direction == Qt::RightToLeft, devicePixelRatioF(),
                                                accIconFamily(nav.iconStyle)));
        // QRect::right() is the last column inside, hence the + 1: the icon covers 10 to 25 and
        // the text starts at 34. In a chip 144 wide the cross starts at 118, which leaves 118 - 4
        // - 34 = 80 for the text, as sizeHint() reckoned.
        const int textX = iconRect.right() + 1 + kDockGap;
        const QRect textRect(textX, 0, std::max(0, closeX() - kDockGap / 2 - textX), height());
        painter.setFont(font());
        painter.setPen(AccColors::color(kChipText));
        const QString shown = QFontMetricsF(font()).elidedText(text(), Qt::ElideRight, textRect.width());
        painter.drawText(QStyle::visualRect(direction, rect(), textRect),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    }

    void resizeEvent(QResizeEvent *event) override
    {
        QAbstractButton::resizeEvent(event);
        placeClose();
    }

    void changeEvent(QEvent *event) override
    {
        QAbstractButton::changeEvent(event);
        if (event->type() == QEvent::LayoutDirectionChange)
            placeClose();
    }

    void enterEvent(QEnterEvent *event) override
    {
        QAbstractButton::enterEvent(event);
        update();
    }

    void leaveEvent(QEvent *event) override
    {
        QAbstractButton::leaveEvent(event);
        update();
    }

private:
    int closeX() const { return width() - kPaddingEnd - kCloseSize; }

    // The cross is a child widget outside any layout, so it must be placed by hand whenever the
    // size or the direction changes. In a chip 144 wide it sits at x = 118, or at 4 when mirrored.
    void placeClose()
    {
        const QRect logical(closeX(), (height() - kCloseSize) / 2, kCloseSize, kCloseSize);
        m_close->setGeometry(QStyle::visualRect(layoutDirection(), rect(), logical));
    }

    void applyTitle()
    {
        // The font comes first because sizeHint() measures the text with it; updateGeometry() then
        // makes the row ask for the new width.
        setFont(AccText::font(kDockTextSize, kTextWeight));
        setText(m_session.title.isEmpty() ? accT(m_session.nav.labelKey) : m_session.title);
        setAccessibleName(text());
        updateGeometry();
        update();
    }

    AccWorkSession m_session;
    QToolButton *m_close = nullptr;
};

} // namespace

AccWorkSessionDock::AccWorkSessionDock(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("workSessionDock"));
    accKeepClearOfSnackBar(this);
    setFixedHeight(barHeight + shadowHeight);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, shadowHeight, 0, 0);
    layout->setSpacing(0);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("workSessionScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lets the bar painted by the dock show through the scroll area and the row.
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("workSessionRow"));
    m_row = new QHBoxLayout(row);
    m_row->setContentsMargins(chipSpacing, (barHeight - chipHeight) / 2, chipSpacing, (barHeight - chipHeight) / 2);
    m_row->setSpacing(chipSpacing);
    // Stays the last item, keeping the chips together at the start; setSessions() inserts before
    // it.
    m_row->addStretch(1);
    m_scroll->setWidget(row);
    layout->addWidget(m_scroll);
    // Wheel events arrive at the viewport rather than the scroll area, and both scroll bars are
    // off, so eventFilter() does the scrolling.
    m_scroll->viewport()->installEventFilter(this);
    hide();
}

void AccWorkSessionDock::setSessions(const QList<AccWorkSession> &sessions)
{
    m_sessions = sessions;
    QHash<QString, QPointer<QAbstractButton>> kept;
    for (const AccWorkSession &session : sessions) {
        // Only AccWorkSessionChip objects are put into m_chips, so the cast holds; a missing or
        // deleted chip gives null and a new one is made.
        auto *chip = static_cast<AccWorkSessionChip *>(m_chips.value(session.key()).data());
        if (chip) {
            m_row->removeWidget(chip);
            chip->setSession(session);
        } else {
            chip = new AccWorkSessionChip(session, m_scroll->widget());
            // Copied into the handlers, since `session` refers to an element of a list that may be
            // gone by the time of a click.
            const QString key = session.key();
            connect(chip, &QAbstractButton::clicked, this, [this, key] { Q_EMIT restoreRequested(key); });
            connect(chip->closeButton(), &QToolButton::clicked, this, [this, key] { Q_EMIT closeRequested(key); });
        }
        // Kept chips are taken out and put back so that the row follows the order of `sessions`.
        // With A and B shown and B, C given, the row becomes A B, then A B C, and after the loop
        // below B C.
        m_row->insertWidget(m_row->count() - 1, chip);
        kept.insert(session.key(), chip);
    }
    for (auto it = m_chips.cbegin(); it != m_chips.cend(); ++it) {
        if (!kept.contains(it.key()) && it.value()) {
            // The chip may be inside its own click handler.
            m_row->removeWidget(it.value());
            it.value()->hide();
            it.value()->deleteLater();
        }
    }
    m_chips = kept;
    setVisible(!sessions.isEmpty());
}

QAbstractButton *AccWorkSessionDock::chip(const QString &key) const
{
    return m_chips.value(key).data();
}

void AccWorkSessionDock::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // A soft shadow above the bar: the dock sits over the pages.
    QLinearGradient shadow(0, 0, 0, shadowHeight);
    shadow.setColorAt(0, QColor(0, 0, 0, 0));
    shadow.setColorAt(1, QColor(0, 0, 0, 40));
    painter.fillRect(QRect(0, 0, width(), shadowHeight), shadow);
    painter.fillRect(QRect(0, shadowHeight, width(), height() - shadowHeight), AccColors::color(AccColors::workDock));
}

bool AccWorkSessionDock::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_scroll->viewport() && event->type() == QEvent::Wheel) {
        const QPoint delta = static_cast<QWheelEvent *>(event)->angleDelta();
        // The axis with the larger turn counts, so a plain vertical wheel scrolls sideways too. A
        // usual notch of 120 moves the row by 60, and the scroll bar keeps the value within its
        // range.
        const int turn = std::abs(delta.x()) > std::abs(delta.y()) ? delta.x() : delta.y();
        QScrollBar *bar = m_scroll->horizontalScrollBar();
        bar->setValue(bar->value() - turn / 2);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
