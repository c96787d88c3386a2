/*
 * Lays out and paints a framed panel over the covered window and decides when it may close.
 * Changes to the content, the size limits, the drag offset or the cover all end in relayout(),
 * which sets the panel's geometry; content changes reach it queued, the others directly. The
 * header's button and Escape both go through requestClose(), which compares the form with a
 * snapshot taken at the first touch. That snapshot depends on an application-wide event filter,
 * present only between showEvent() and hideEvent().
 */
#include "widgets/acc_dialog_shell.h"

#include "core/acc_text_limits.h"
#include "theme/acc_breakpoints.h"
#include "theme/acc_colors.h"
#include "theme/acc_decor.h"
#include "widgets/acc_accessibility.h"
#include "widgets/acc_confirm.h"
#include "widgets/acc_dialog_header.h"
#include "widgets/acc_typed_work.h"
#include "widgets/acc_discard_question.h"
#include "widgets/acc_search_select.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int footerPaddingX = 14;
constexpr int footerPaddingY = 10;
constexpr int bodyPadding = 14;

// Elevation 12: a soft shadow a little below the panel.
AccBoxDecoration panelShadow()
{
    AccBoxDecoration decoration;
    decoration.radius = AccDialogShell::radius;
    decoration.shadowColor = 0x38000000;
    decoration.shadowOffset = QPointF(0, 6);
    decoration.shadowBlur = 28;
    return decoration;
}

// The white panel with its header and footer bands, clipped to its corners.
class AccDialogPanel : public QWidget
{
public:
    AccDialogPanel(QWidget *parent) : QWidget(parent) {}

    QWidget *header = nullptr;
    QWidget *footer = nullptr;

protected:
    // The clip is set before any fill, so the square header and footer bands take on the panel's
    // rounded corners.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), AccDialogShell::radius, AccDialogShell::radius);
        painter.setClipPath(shape);
        painter.fillRect(rect(), AccColors::color(AccColors::surface));
        // QRect::bottom() is the last row inside the rectangle, hence the + 1: a header 48 tall at
        // the top has its bottom at 47, and its band is 48 tall.
        if (header)
            painter.fillRect(QRect(0, 0, width(), header->geometry().bottom() + 1),
                             AccColors::color(AccColors::dialogHeader));
        // A hidden footer keeps its last geometry, so without the visibility test its band and
        // line could still be painted.
        if (footer && footer->isVisible()) {
            const QRect band(0, footer->geometry().top(), width(), height() - footer->geometry().top());
            painter.fillRect(band, AccColors::color(AccColors::dialogFooter));
            painter.fillRect(QRect(0, band.top(), width(), 1), AccColors::color(AccColors::border));
        }
    }
};

} // namespace

// The header, the content layout and the footer must exist before the setters at the end run,
// since the setters write straight into them. setBody() and setActions() only queue a layout; the
// closing relayout() gives the panel its geometry at once.
AccDialogShell::AccDialogShell(QWidget *parent, const QString &title, char16_t icon, QWidget *body,
                               QWidget *actions, std::function<void()> onClose, qreal maxWidth, bool loading,
                               qreal maxHeight)
    : AccOverlayDialog(parent), m_maxWidth(maxWidth), m_maxHeight(maxHeight)
{
    setObjectName(QStringLiteral("accDialogShell"));
    setWindowTitle(accShownText(title));
    // Signing out or closing the program asks before dropping what was typed.
    accDeclareTypedWork(this, [this] { return isVisible() && hasChanges(); });
    auto *panel = new AccDialogPanel(this);
    panel->setObjectName(QStringLiteral("accDialogPanel"));
    // The panel holds the focus while no field has it, so that opening the
    // dialog does not put the cursor into the first field by itself; a
    // screen reader hears it as the dialog, by its title.
    panel->setFocusPolicy(Qt::ClickFocus);
    accSetAccessibleRole(panel, QAccessible::Dialog);
    panel->setAccessibleName(accShownText(title));
    m_panel = panel;

    m_header = new AccDialogHeader(title, icon, panel);
    connect(m_header, &AccDialogHeader::dragStarted, this, &AccDialogShell::startDrag);
    connect(m_header, &AccDialogHeader::dragMoved, this, &AccDialogShell::dragBy);

    m_scroll = new QScrollArea(panel);
    m_scroll->setObjectName(QStringLiteral("accDialogBody"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_content = new QWidget;
    m_contentLayout = new QVBoxLayout(m_content);
    m_contentLayout->setContentsMargins(bodyPadding, bodyPadding, bodyPadding, bodyPadding);
    m_scroll->setWidget(m_content);
    // The scroll area fills its content with the window colour; the body
    // shows the panel's white instead.
    m_content->setAutoFillBackground(false);
    // A LayoutRequest on the content means its size may have changed; the filter then queues a new
    // panel height.
    m_content->installEventFilter(this);

    m_footer = new QWidget(panel);
    m_footer->setObjectName(QStringLiteral("accDialogFooter"));
    auto *footerLayout = new QHBoxLayout(m_footer);
    // One pixel more at the top for the line above the footer.
    footerLayout->setContentsMargins(footerPaddingX, footerPaddingY + 1, footerPaddingX, footerPaddingY);
    panel->header = m_header;
    panel->footer = m_footer;

    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_header);
    column->addWidget(m_scroll, 1);
    column->addWidget(m_footer);

    setBody(body);
    setActions(actions);
    setOnClose(std::move(onClose));
    setLoading(loading);
    panel->setFocus();
    relayout();
}

QString AccDialogShell::title() const
{
    return m_header->title();
}

// The title is kept in the window title, the panel's accessible name and the header. All are set
// together, or a screen reader would name the dialog differently from what it shows.
void AccDialogShell::setTitle(const QString &title)
{
    setWindowTitle(accShownText(title));
    m_panel->setAccessibleName(accShownText(title));
    m_header->setTitle(title);
}

void AccDialogShell::setIcon(char16_t icon)
{
    m_header->setIcon(icon);
}

// The old body goes through deleteLater(), so a swap made from one of its own handlers does not
// destroy it under the running call. Passing the current body again changes nothing.
void AccDialogShell::setBody(QWidget *body)
{
    if (m_body == body)
        return;
    if (m_body)
        m_body->deleteLater();
    m_body = body;
    if (body)
        m_contentLayout->addWidget(body);
    scheduleRelayout();
}

QMargins AccDialogShell::bodyMargins() const
{
    return m_contentLayout->contentsMargins();
}

void AccDialogShell::setBodyMargins(const QMargins &margins)
{
    m_contentLayout->setContentsMargins(margins);
    scheduleRelayout();
}

// Without actions the footer is hidden, which also takes its height out of contentHeight() and its
// band out of the panel's painting.
void AccDialogShell::setActions(QWidget *actions)
{
    if (m_actions == actions)
        return;
    if (m_actions)
        m_actions->deleteLater();
    m_actions = actions;
    if (actions)
        m_footer->layout()->addWidget(actions);
    m_footer->setVisible(actions != nullptr);
    scheduleRelayout();
}

// The header gets requestClose() rather than the callback itself, so its button meets the same
// checks and question as Escape.
void AccDialogShell::setOnClose(std::function<void()> onClose)
{
    m_onClose = std::move(onClose);
    m_header->setOnClose(m_onClose ? [this] { requestClose(); } : std::function<void()>());
}

// The snapshot is taken last, and only for a dialog that asks and has been touched. Until the
// first touch the answer is false, whatever the dialog itself put into its inputs.
bool AccDialogShell::hasChanges() const
{
    return m_asks && m_touched && AccFormSnapshot(m_content).differsFrom(m_baseline);
}

// Setting m_touched keeps the event filter from replacing this baseline at the next key or click.
void AccDialogShell::markUnchanged()
{
    m_baseline = AccFormSnapshot(m_content);
    m_touched = true;
}

// The flag is kept here as well as in the header because Escape does not pass through the button;
// requestClose() reads it.
void AccDialogShell::setCloseEnabled(bool enabled)
{
    m_closeEnabled = enabled;
    m_header->setCloseEnabled(enabled);
}

// m_askingToDiscard turns away a second Escape or click while the question is open, so it is not
// asked twice.
void AccDialogShell::requestClose()
{
    if (!m_onClose || !m_closeEnabled || m_askingToDiscard)
        return;
    if (!hasChanges()) {
        m_onClose();
        return;
    }
    askBeforeClosing();
}

// Only choice 1, the question's yes, closes the dialog; another choice, no choice or a question
// that throws keeps it open. The dialog may be destroyed during the wait, so no member is used
// afterwards until the guarded pointer has been checked.
QCoro::Task<> AccDialogShell::askBeforeClosing()
{
    const QPointer<AccDialogShell> self(this);
    m_askingToDiscard = true;
    std::optional<int> choice;
    try {
        choice = co_await accAsk(this, accDiscardQuestion());
    } catch (...) {
        choice.reset();
    }
    if (!self)
        co_return;
    m_askingToDiscard = false;
    // The dialog may have begun saving meanwhile: it keeps its place then.
    if (choice == 1 && m_onClose)
        m_onClose();
}

void AccDialogShell::showEvent(QShowEvent *event)
{
    // Untouched again: the form the user meets counts as unchanged.
    m_touched = false;
    m_baseline = AccFormSnapshot();
    // The filter sits on the application because keys and clicks go to the child widgets rather
    // than to the dialog.
    qApp->installEventFilter(this);
    AccOverlayDialog::showEvent(event);
}

void AccDialogShell::hideEvent(QHideEvent *event)
{
    qApp->removeEventFilter(this);
    AccOverlayDialog::hideEvent(event);
}

bool AccDialogShell::isLoading() const
{
    return m_header->isLoading();
}

void AccDialogShell::setLoading(bool loading)
{
    m_header->setLoading(loading);
}

void AccDialogShell::setMaxWidth(qreal maxWidth)
{
    m_maxWidth = maxWidth;
    relayout();
}

void AccDialogShell::setMaxHeight(qreal maxHeight)
{
    m_maxHeight = maxHeight;
    relayout();
}

void AccDialogShell::startDrag()
{
    AccSearchSelect::dismissAllOverlays();
    if (QWidget *focused = QApplication::focusWidget())
        focused->clearFocus();
}

// Fractions of a pixel stay in m_offset and are rounded only when the panel is placed. Three moves
// of 0.4 add up to 1.2 and shift the panel by 1; rounding each move would leave it at 0.
void AccDialogShell::dragBy(QPointF delta)
{
    if (!m_wide)
        return;
    m_offset += delta;
    relayout();
}

void AccDialogShell::coverChanged()
{
    relayout();
}

// The height the panel needs to show everything without scrolling. If the content reports 180 for
// this width but a minimum of 200, the body counts 200; with a header of 48 and a footer of 53 the
// result is 301. isVisibleTo() tells whether the footer would show along with the panel, which
// also works before the dialog is on screen.
int AccDialogShell::contentHeight(int panelWidth) const
{
    int body = m_content->hasHeightForWidth() ? m_content->heightForWidth(panelWidth)
                                              : m_content->sizeHint().height();
    body = qMax(body, m_content->minimumSizeHint().height());
    const int footer = m_footer->isVisibleTo(m_panel) ? m_footer->sizeHint().height() : 0;
    return m_header->sizeHint().height() + body + footer;
}

void AccDialogShell::relayout()
{
    m_relayoutPending = false;
    if (!m_panel)
        return;
    const QWidget *window = coveredWindow();
    const AccBreakpoints breakpoints(window ? window->width() : width());
    const bool wide = breakpoints.isWide();
    // m_known is false only before the first pass, so the header learns its draggable state then
    // even when m_wide already has the right value.
    if (!m_known || wide != m_wide) {
        // Each form starts centred.
        m_known = true;
        m_wide = wide;
        m_offset = QPointF();
        m_header->setDraggable(wide);
    }
    int panelWidth = int(std::floor(breakpoints.dialogMaxWidth(m_maxWidth)));
    // The covered area: below the caption bar the dialog leaves the window.
    const QRect area = contentsRect();
    int heightLimit = int(std::floor(breakpoints.dialogMaxHeight(m_maxHeight, area.height())));
    if (!wide) {
        // The ordinary dialog keeps its insets from the window's edges.
        const int roomX = area.width() - 2 * breakpoints.dialogHorizontalInset();
        const int roomY = area.height() - 2 * breakpoints.dialogVerticalInset();
        // With an area 500 wide and an inset of 20 the room is 460, so a panel of 560 shrinks to
        // 460. Room of zero or less, as in an area not yet sized, is ignored rather than
        // collapsing the panel.
        if (roomX > 0)
            panelWidth = qMin(panelWidth, roomX);
        if (roomY > 0)
            heightLimit = qMin(heightLimit, roomY);
    }
    panelWidth = qMax(panelWidth, 0);
    // Content of 300 under a limit of 400 gives a panel 300 tall; content of 700 gives 400 and the
    // body scrolls.
    const int panelHeight = qMax(0, qMin(contentHeight(panelWidth), heightLimit));
    QRect panel(0, 0, panelWidth, panelHeight);
    panel.moveCenter(area.center());
    if (wide)
        panel.translate(m_offset.toPoint());
    if (m_panel->geometry() != panel)
        m_panel->setGeometry(panel);
    // The shadow is painted by the dialog, not by the panel, so the dialog must repaint when the
    // panel moves.
    update();
}

// Several changes in a row end in one pass: the flag drops further requests until the queued
// relayout() clears it.
void AccDialogShell::scheduleRelayout()
{
    if (m_relayoutPending)
        return;
    m_relayoutPending = true;
    QMetaObject::invokeMethod(this, &AccDialogShell::relayout, Qt::QueuedConnection);
}

// An application filter sees an event before its widget does, so the baseline holds the values
// from before the first key takes effect: typing a letter into an empty input then counts as a
// change. Events in other windows, such as a question on top, do not count as a touch.
bool AccDialogShell::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_content && event->type() == QEvent::LayoutRequest)
        scheduleRelayout();
    if (!m_touched && watched->isWidgetType()) {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::InputMethod:
            // The user's first touch: what the form holds now is its start.
            if (static_cast<QWidget *>(watched)->window() == this)
                markUnchanged();
            break;
        default:
            break;
        }
    }
    return AccOverlayDialog::eventFilter(watched, event);
}

// Qt paints a parent before its children, so the shadow lies beneath the panel.
void AccDialogShell::paintEvent(QPaintEvent *event)
{
    AccOverlayDialog::paintEvent(event);
    QPainter painter(this);
    panelShadow().paintShadow(&painter, m_panel->geometry());
}

// Plain Escape is accepted even when requestClose() declines. Passed on, it could reach QDialog,
// whose own handling rejects the dialog without asking about changes.
void AccDialogShell::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        requestClose();
        return;
    }
    AccOverlayDialog::keyPressEvent(event);
}
