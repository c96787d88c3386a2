#include "widgets/acc_snack_bar.h"

#include "core/acc_text_limits.h"
#include "theme/acc_decor.h"
#include "theme/acc_theme.h"
#include "utils/acc_number_format.h"
#include "widgets/acc_accessibility.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QObject>
#include <QPainter>

#include <algorithm>

namespace {

// Space between the bar and the window's edges.
constexpr int marginLeft = 16;
constexpr int marginTop = 8;
constexpr int marginRight = 16;
constexpr int marginBottom = 20;
// The property of the widgets a bar never covers.
constexpr const char *keepClearProperty = "accKeepClearOfSnackBar";
// Space between the bar's edge and its text.
constexpr int paddingX = 16;
constexpr int paddingY = 14;

} // namespace

AccSnackBar::AccSnackBar(QWidget *window) : QWidget(window)
{
    setObjectName(QStringLiteral("accSnackBar"));
    setAttribute(Qt::WA_StyledBackground, false);
    // Read out by a screen reader as it appears.
    accSetAccessibleRole(this, QAccessible::AlertMessage);
    m_label = new QLabel(this);
    m_label->setTextFormat(Qt::PlainText);
    m_label->setWordWrap(true);
    m_label->setAlignment(Qt::AlignVCenter | Qt::AlignLeading);
    AccTheme::snackBar.applyTo(m_label);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(paddingX, paddingY, paddingX, paddingY);
    layout->addWidget(m_label);

    // Elevation 3: a soft shadow below the bar.
    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setColor(QColor(0, 0, 0, 60));
    shadow->setOffset(0, 2);
    shadow->setBlurRadius(8);
    setGraphicsEffect(shadow);

    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        setObjectName(QString()); // no longer found by current()
        hide();
        deleteLater();
    });
    window->installEventFilter(this);
}

AccSnackBar *AccSnackBar::current(QWidget *anchor)
{
    if (!anchor)
        return nullptr;
    return anchor->window()->findChild<AccSnackBar *>(QStringLiteral("accSnackBar"), Qt::FindDirectChildrenOnly);
}

AccSnackBar *showAccSnackBar(QWidget *anchor, const QString &text)
{
    if (!anchor)
        return nullptr;
    AccSnackBar *bar = AccSnackBar::current(anchor);
    if (!bar)
        bar = new AccSnackBar(anchor->window());
    bar->setText(text);
    return bar;
}

QString AccSnackBar::text() const
{
    return m_text;
}

void AccSnackBar::setText(const QString &text)
{
    m_text = text;
    // The message reads in its own direction: a service's Arabic message in
    // the English interface stands right to left, its words in their order.
    const QString shown = accShownText(text, AccTextKind::note);
    Qt::LayoutDirection own = accFirstStrongDirection(shown);
    if (own == Qt::LayoutDirectionAuto)
        own = QGuiApplication::layoutDirection();
    m_label->setLayoutDirection(own);
    m_label->setText(accIsolateLtrRuns(shown, own));
    setAccessibleName(m_label->text());
    place();
    show();
    raise();
    accAnnounce(this);
    m_timer.start(durationMs);
}

void AccSnackBar::place()
{
    QWidget *window = parentWidget();
    if (!window)
        return;
    const int room = window->width() - marginLeft - marginRight;
    const int width = qMax(0, qMin(AccTheme::snackBarWidth, room));
    const int height = layout()->hasHeightForWidth() ? layout()->heightForWidth(width) : sizeHint().height();
    const int x = (window->width() - width) / 2;
    int y = qMax(marginTop, window->height() - marginBottom - height);
    // Above whatever it must not cover, the lowest first.
    QList<QRect> clear;
    for (const QWidget *widget : window->findChildren<QWidget *>()) {
        if (widget->property(keepClearProperty).toBool() && widget->isVisible())
            clear.append(QRect(widget->mapTo(window, QPoint(0, 0)), widget->size()));
    }
    std::sort(clear.begin(), clear.end(), [](const QRect &a, const QRect &b) { return a.top() > b.top(); });
    for (const QRect &area : std::as_const(clear)) {
        if (area.intersects(QRect(x, y, width, height)))
            y = qMax(marginTop, area.top() - marginTop - height);
    }
    setGeometry(x, y, width, height);
}

// Watches one widget a bar keeps clear of: when it appears, hides, moves or
// is resized, the bar on show over its window places itself again.
class AccSnackBarKeepClearWatch : public QObject
{
public:
    explicit AccSnackBarKeepClearWatch(QWidget *widget) : QObject(widget) { widget->installEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::Move:
        case QEvent::Resize:
            if (AccSnackBar *bar = AccSnackBar::current(static_cast<QWidget *>(watched)); bar && bar->isVisible())
                bar->placeSoon();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }
};

void accKeepClearOfSnackBar(QWidget *widget)
{
    if (!widget || widget->property(keepClearProperty).toBool())
        return;
    widget->setProperty(keepClearProperty, true);
    new AccSnackBarKeepClearWatch(widget);
}

void AccSnackBar::placeSoon()
{
    if (m_placeDue)
        return;
    m_placeDue = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_placeDue = false;
            place();
        },
        Qt::QueuedConnection);
}

bool AccSnackBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    return QWidget::eventFilter(watched, event);
}

void AccSnackBar::paintEvent(QPaintEvent *)
{
    AccBoxDecoration decoration;
    decoration.fill = AccColors::snackBar;
    decoration.radius = AccTheme::snackBarRadius;
    QPainter painter(this);
    decoration.paint(&painter, rect());
}
