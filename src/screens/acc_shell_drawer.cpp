/*
 * Covers the parent with a dimmed layer that takes the clicks and the keys, and keeps a frame for
 * the panel at its start edge. Opening, a resize of the parent and a change of reading direction
 * all run through place(), which sets layer and frame together. Open or closed is plain widget
 * visibility, so no separate flag has to be kept in step.
 */
#include "screens/acc_shell_drawer.h"

#include "theme/acc_colors.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The dimming over the screen behind an open drawer.
constexpr QRgb kScrim = 0x8A000000;

} // namespace

int AccShellDrawer::widthFor(int windowWidth)
{
    // Rounded first, then limited: a window of 300 gives 258, one of 200 gives 172 and so 240, one
    // of 400 gives 344 and so 320.
    return std::clamp(int(std::lround(windowWidth * 0.86)), 240, 320);
}

AccShellDrawer::AccShellDrawer(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("shellDrawer"));
    setFocusPolicy(Qt::StrongFocus);
    m_frame = new QWidget(this);
    m_frame->setObjectName(QStringLiteral("shellDrawerPanel"));
    auto *layout = new QVBoxLayout(m_frame);
    layout->setContentsMargins(0, 0, 0, 0);
    hide();
    // A child gets no event of its own when its parent is resized, so the parent's events are
    // watched; `parent` must not be null.
    parent->installEventFilter(this);
}

void AccShellDrawer::setPanel(QWidget *panel)
{
    m_frame->layout()->addWidget(panel);
    // Qt hides a widget that changes its parent.
    panel->show();
}

void AccShellDrawer::openDrawer()
{
    place();
    show();
    raise();
    // Without the focus, Escape would go to the page behind and never reach keyPressEvent().
    setFocus(Qt::OtherFocusReason);
}

void AccShellDrawer::closeDrawer()
{
    hide();
}

bool AccShellDrawer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent() && event->type() == QEvent::Resize)
        place();
    return QWidget::eventFilter(watched, event);
}

void AccShellDrawer::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange)
        place();
}

void AccShellDrawer::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        closeDrawer();
        return;
    }
    QWidget::keyPressEvent(event);
}

void AccShellDrawer::mousePressEvent(QMouseEvent *event)
{
    // Presses that the panel's own widgets leave unhandled arrive here too.
    if (!m_frame->geometry().contains(event->position().toPoint()))
        closeDrawer();
    // An ignored press would travel on to the parent under the drawer.
    event->accept();
}

void AccShellDrawer::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), AccColors::color(kScrim));
}

void AccShellDrawer::place()
{
    const auto *host = parentWidget();
    if (!host)
        return;
    setGeometry(host->rect());
    const QRect start(0, 0, widthFor(host->width()), host->height());
    // `start` is laid out left to right and mirrored inside rect(), which must already have the
    // host's size. For a host 400 wide the frame is 320 wide, at x 0, or at x 80 when reading
    // right to left.
    m_frame->setGeometry(QStyle::visualRect(layoutDirection(), rect(), start));
}
