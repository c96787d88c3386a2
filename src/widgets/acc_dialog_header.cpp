/*
 * Lays out a dialog's title row and turns mouse drags on it into signals. It moves nothing itself;
 * that is up to whoever listens to dragMoved. A left press arms the drag, a movement of at least
 * dragSlop starts it, and each report carries the step since the one before. Clicks on the close
 * button go to a callback, and the button is visible just while there is one.
 */
#include "widgets/acc_dialog_header.h"

#include "l10n/acc_l10n.h"
#include "theme/acc_icons.h"
#include "theme/acc_spinner.h"
#include "widgets/acc_elided_label.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>

namespace {

constexpr int headerPaddingX = 12;
constexpr int headerPaddingY = 9;
constexpr int headerIconSize = 18;
constexpr int closeSize = 28;
constexpr AccTextStyle headerTitleStyle{14, 800, 0xFFFFFFFF, 0};
// The header's icons: white, partly transparent.
constexpr QRgb iconColor = 0xB3FFFFFF;

// Qt's own text for closing, in the current language.
QString closeToolTip()
{
    // The context and the source text must match Qt's own catalogue entry exactly; without a
    // loaded translation the result is "Close".
    return QCoreApplication::translate("QPlatformTheme", "Close");
}

} // namespace

AccDialogHeader::AccDialogHeader(const QString &title, char16_t icon, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("accDialogHeader"));
    m_handle = new QLabel(this);
    m_handle->setPixmap(accIconPixmap(AccIcons::dragIndicator, AccColors::color(iconColor), headerIconSize));
    m_icon = new QLabel(this);
    setIcon(icon);
    m_title = new AccElidedLabel(headerTitleStyle, this);
    m_title->setText(title);
    m_spinner = new AccSpinner(this, true);
    m_spinner->setColor(Qt::white);
    m_spinner->setVisible(false);
    m_close = new QToolButton(this);
    m_close->setObjectName(QStringLiteral("accDialogClose"));
    m_close->setIcon(accIcon(AccIcons::close, AccColors::color(iconColor), headerIconSize));
    m_close->setIconSize(QSize(headerIconSize, headerIconSize));
    m_close->setFixedSize(closeSize, closeSize);
    m_close->setCursor(Qt::PointingHandCursor);
    m_close->setVisible(false);
    accOnLocaleChanged(m_close, [this] { m_close->setToolTip(closeToolTip()); });
    connect(m_close, &QToolButton::clicked, this, [this] {
        if (m_onClose)
            m_onClose();
    });

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(headerPaddingX, headerPaddingY, headerPaddingX, headerPaddingY);
    row->setSpacing(8);
    row->addWidget(m_handle);
    row->addWidget(m_icon);
    row->addWidget(m_title, 1);
    row->addWidget(m_spinner);
    row->addWidget(m_close);
    // 28 + 2 * 9 = 46 pixels, the room the close button needs, so the header does not shrink while
    // that button is hidden.
    setMinimumHeight(closeSize + 2 * headerPaddingY);
}

QString AccDialogHeader::title() const
{
    return m_title->text();
}

void AccDialogHeader::setTitle(const QString &title)
{
    m_title->setText(title);
}

void AccDialogHeader::setIcon(char16_t icon)
{
    // An icon of 0 clears the picture and hides the label, so the row keeps no gap for it.
    m_icon->setPixmap(icon ? accIconPixmap(icon, AccColors::color(iconColor), headerIconSize) : QPixmap());
    m_icon->setVisible(icon != 0);
}

void AccDialogHeader::setLoading(bool loading)
{
    m_loading = loading;
    m_spinner->setVisible(loading);
}

void AccDialogHeader::setOnClose(std::function<void()> onClose)
{
    m_onClose = std::move(onClose);
    m_close->setVisible(bool(m_onClose));
}

void AccDialogHeader::setCloseEnabled(bool enabled)
{
    m_close->setEnabled(enabled);
}

void AccDialogHeader::setDraggable(bool draggable)
{
    m_draggable = draggable;
    // Ends a drag in progress: later moves then fail the m_pressed test.
    m_pressed = m_dragging = false;
    // A handle that moves nothing is not shown.
    m_handle->setVisible(draggable);
    if (draggable)
        setCursor(Qt::OpenHandCursor);
    else
        unsetCursor();
}

void AccDialogHeader::mousePressEvent(QMouseEvent *event)
{
    if (!m_draggable || event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_pressed = true;
    m_dragging = false;
    // Global coordinates, because the header may move under the pointer during a drag and local
    // ones would move with it.
    m_last = event->globalPosition();
    event->accept();
}

void AccDialogHeader::mouseMoveEvent(QMouseEvent *event)
{
    // The button state is checked too, so a release that never arrived here does not leave the
    // header dragging.
    if (!m_pressed || !(event->buttons() & Qt::LeftButton))
        return QWidget::mouseMoveEvent(event);
    const QPointF delta = event->globalPosition() - m_last;
    if (!m_dragging) {
        // m_last stays at the press point until the drag starts, so small moves add up: three of 2
        // pixels to the right count as 6. The first dragMoved then carries the whole distance, and
        // nothing lags behind the pointer.
        if (delta.manhattanLength() < dragSlop)
            return;
        m_dragging = true;
        setCursor(Qt::ClosedHandCursor);
        Q_EMIT dragStarted();
    }
    m_last = event->globalPosition();
    Q_EMIT dragMoved(delta);
    event->accept();
}

void AccDialogHeader::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_pressed)
        return QWidget::mouseReleaseEvent(event);
    m_pressed = m_dragging = false;
    // Replaces the closed hand of the drag; if dragging was turned off, setDraggable has already
    // removed the cursor.
    if (m_draggable)
        setCursor(Qt::OpenHandCursor);
    event->accept();
}
