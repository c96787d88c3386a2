/*
 * Shows a built PDF over a window's content, with a panel for zoom, print, share and back. The
 * panel reports choices through signals; the page holds the zoom and busy flags and pushes them
 * into the current panel, which is built anew when the window crosses the compact width. Loads and
 * actions are coroutines that may outlive the page, so after a wait they ask stillShown through a
 * QPointer before touching a member. Opening disables the covered widgets and closing enables them
 * again, with m_closed set first so that late events and results are dropped.
 */
#include "printing/preview/acc_print_preview_page.h"

#include "core/acc_async.h"
#include "l10n/acc_l10n.h"
#include "printing/preview/acc_pdf_pages_view.h"
#include "printing/preview/acc_print_preview.h"
#include "printing/preview/acc_share_bridge.h"
#include "theme/acc_breakpoints.h"
#include "theme/acc_card.h"
#include "theme/acc_icons.h"
#include "theme/acc_text.h"
#include "theme/acc_theme.h"
#include "widgets/acc_accessibility.h"
#include "widgets/acc_busy_button.h"
#include "widgets/acc_caption_bar.h"
#include "widgets/acc_decorated_box.h"
#include "widgets/acc_elided_label.h"
#include "widgets/acc_resize_grip.h"
#include "widgets/acc_snack_bar.h"
#include "widgets/acc_wrap_layout.h"

#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QEvent>
#include <QKeySequence>
#include <QShortcut>
#include <QLabel>
#include <QPainter>
#include <QSignalBlocker>

#include <cmath>
#include <optional>

namespace {

constexpr QRgb kAccentTint = AccColors::withOpacity(AccColors::primary, 0.10);
constexpr QRgb kGreyBadge = 0xFFF1F5F9;
constexpr QRgb kGreyBadgeText = 0xFF475569;
constexpr int kPanelPadding = 16;
constexpr int kHeaderHeight = 52;

constexpr AccTextStyle kPanelTitle{14, 800, AccColors::text, 0};
constexpr AccTextStyle kPanelSubtitle{11, 600, AccColors::mutedText, 0};
constexpr AccTextStyle kDocumentTitle{13, 700, AccColors::text, 0};
constexpr AccTextStyle kHint{11, 400, AccColors::mutedText, 0};
constexpr AccTextStyle kHeaderTitle{14, 800, AccColors::text, 0};
constexpr AccTextStyle kBadgeText{11, 700, AccColors::primary, 0};
constexpr AccTextStyle kZoomBadgeText{11, 700, kGreyBadgeText, 0};

// A rounded box of one colour around a row of small things.
AccDecoratedBox *badge(QRgb fill, int radius, QWidget *parent)
{
    AccBoxDecoration decoration;
    decoration.fill = fill;
    decoration.radius = radius;
    auto *box = new AccDecoratedBox(decoration, parent);
    box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return box;
}

// A line one pixel thick in the border colour.
QWidget *rule(QWidget *parent)
{
    auto *line = new QWidget(parent);
    line->setObjectName(QStringLiteral("printPreviewRule"));
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, AccColors::color(AccColors::border));
    line->setPalette(palette);
    return line;
}

// The zoom step nearest to `zoom` when it is one of them, else 1.0.
int zoomStepIndex(qreal zoom)
{
    const auto &steps = AccPrintPreviewPage::zoomSteps;
    for (size_t i = 0; i < steps.size(); ++i)
        if (qFuzzyCompare(steps[i], zoom))
            return int(i);
    // Index 1 is the 1.0 step, so a zoom off the list such as 1.3 selects 100%. The steps must
    // keep 1.0 in second place for this to hold.
    return 1;
}

} // namespace

// ---- PrintSidebar ----------------------------------------------------------

PrintSidebar::PrintSidebar(bool compact, const QString &title, QWidget *parent) : QWidget(parent), m_compact(compact)
{
    setObjectName(QStringLiteral("printSidebar"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(kPanelPadding, kPanelPadding, kPanelPadding, kPanelPadding);
    layout->setSpacing(compact ? 10 : 14);
    // The cards read m_compact as they are built, for the title's line limit and the zoom hint, so
    // a panel cannot change its mode afterwards; applyLayout replaces it instead.
    layout->addWidget(heading());
    layout->addWidget(documentCard(title));
    layout->addWidget(zoomCard());
    addActions(layout);
    if (compact) {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    } else {
        setFixedWidth(wideWidth);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    }
}

QWidget *PrintSidebar::heading()
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    AccDecoratedBox *square = badge(kAccentTint, 10, row);
    square->setFixedSize(36, 36);
    auto *squareLayout = new QHBoxLayout(square);
    squareLayout->setContentsMargins(0, 0, 0, 0);
    squareLayout->addWidget(accIconLabel(AccIcons::print, AccColors::primary, 20, square), 0, Qt::AlignCenter);
    layout->addWidget(square, 0, Qt::AlignVCenter);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    auto *title = new AccElidedLabel(kPanelTitle, row);
    auto *subtitle = new AccElidedLabel(kPanelSubtitle, row);
    texts->addWidget(title);
    texts->addWidget(subtitle);
    layout->addLayout(texts, 1);
    accOnLocaleChanged(row, [this, title, subtitle] {
        title->setText(accT(QStringLiteral("print.sidebarTitle")));
        subtitle->setText(accT(QStringLiteral("print.preview")));
        // The panel reads as its heading.
        setAccessibleName(title->text());
    });
    return row;
}

QWidget *PrintSidebar::documentCard(const QString &title)
{
    auto *card = new AccCard(this);
    card->setObjectName(QStringLiteral("printDocumentCard"));
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(4);
    auto *label = accStyledLabel(QString(), AccText::label, card);
    layout->addWidget(label);
    m_title = new AccElidedLabel(kDocumentTitle, card);
    m_title->setObjectName(QStringLiteral("printDocumentTitle"));
    m_title->setMaxLines(m_compact ? 4 : 6);
    m_title->setText(title);
    layout->addWidget(m_title);
    accOnLocaleChanged(label, [label] { label->setText(accT(QStringLiteral("print.document"))); });
    return card;
}

QWidget *PrintSidebar::zoomCard()
{
    auto *card = new AccCard(this);
    card->setObjectName(QStringLiteral("printZoomCard"));
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(8);
    auto *label = accStyledLabel(QString(), AccText::label, card);
    layout->addWidget(label);
    m_zoomBox = new QComboBox(card);
    m_zoomBox->setObjectName(QStringLiteral("printZoom"));
    m_zoomBox->setCursor(Qt::PointingHandCursor);
    // The factor travels as item data, so the handler reads 1.25 back from the chosen entry and
    // need not parse "125%".
    for (const qreal step : AccPrintPreviewPage::zoomSteps)
        m_zoomBox->addItem(AccPrintPreviewPage::zoomLabel(step), step);
    m_zoomBox->setCurrentIndex(zoomStepIndex(1.0));
    // activated fires for a choice by the user, not for setCurrentIndex, so showing a zoom from
    // code does not ask for another build. Picking the current entry again fires it too, which the
    // page's setZoom drops as unchanged.
    connect(m_zoomBox, &QComboBox::activated, this,
            [this](int index) { Q_EMIT zoomChosen(m_zoomBox->itemData(index).toDouble()); });
    layout->addWidget(m_zoomBox);
    if (!m_compact) {
        m_zoomHint = accStyledLabel(QString(), kHint, card);
        m_zoomHint->setObjectName(QStringLiteral("printZoomHint"));
        m_zoomHint->setWordWrap(true);
        layout->addWidget(m_zoomHint);
    }
    accOnLocaleChanged(label, [this, label] {
        label->setText(accT(QStringLiteral("print.zoom")));
        accNameByLabel(label, m_zoomBox);
        if (m_zoomHint)
            m_zoomHint->setText(accT(QStringLiteral("print.zoomHint")));
    });
    return card;
}

void PrintSidebar::addActions(QBoxLayout *layout)
{
    m_print = new AccBusyButton(AccIcons::print, this);
    m_print->setObjectName(QStringLiteral("printDocument"));
    accSetButtonKind(m_print, AccButtonKind::filled);
    m_print->setGlyphColors(Qt::white, Qt::white);
    m_print->setSpinnerColorKeptDisabled(true);
    // Busy, it stays red behind its white spinner.
    m_print->setStyleSheet(QStringLiteral("QPushButton:disabled { background-color: %1; color: %2; }")
                               .arg(AccColors::css(AccColors::primary), AccColors::css(0xFFFFFFFF)));
    connect(m_print, &QPushButton::clicked, this, &PrintSidebar::printRequested);

    m_share = new AccBusyButton(AccIcons::share, this);
    m_share->setObjectName(QStringLiteral("shareDocument"));
    const QString accent = AccColors::css(AccColors::primary);
    m_share->setStyleSheet(QStringLiteral("QPushButton { border-color: %1; color: %1; }").arg(accent));
    m_share->setGlyphColors(AccColors::color(AccColors::primary), AccColors::color(AccColors::primary));
    connect(m_share, &QPushButton::clicked, this, &PrintSidebar::shareRequested);

    m_back = new AccBusyButton(AccIcons::arrowBack, this);
    m_back->setObjectName(QStringLiteral("printBack"));
    m_back->setMirroredRightToLeft(true);
    connect(m_back, &QPushButton::clicked, this, &PrintSidebar::backRequested);

    accOnLocaleChanged(this, [this] {
        m_print->setText(accT(QStringLiteral("print.printDocument")));
        m_share->setText(accT(QStringLiteral("print.shareDocument")));
        m_back->setText(accT(QStringLiteral("common.back")));
    });

    if (m_compact) {
        auto *row = new QWidget(this);
        auto *wrap = new AccWrapLayout(8, 8, row);
        wrap->addWidget(m_print);
        wrap->addWidget(m_share);
        wrap->addWidget(m_back);
        layout->addWidget(row);
        return;
    }
    layout->addSpacing(2);
    layout->addWidget(m_print);
    layout->addWidget(m_share);
    layout->addStretch(1);
    layout->addWidget(m_back);
}

void PrintSidebar::setZoom(qreal zoom)
{
    const QSignalBlocker blocker(m_zoomBox);
    m_zoomBox->setCurrentIndex(zoomStepIndex(zoom));
}

void PrintSidebar::setPrinting(bool printing)
{
    m_print->setBusy(printing);
    m_print->setEnabled(!printing);
}

void PrintSidebar::setSharing(bool sharing)
{
    m_share->setBusy(sharing);
    m_share->setEnabled(!sharing);
}

void PrintSidebar::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), Qt::white);
}

// ---- PreviewHeader ---------------------------------------------------------

PreviewHeader::PreviewHeader(const QString &title, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("previewHeader"));
    setFixedHeight(kHeaderHeight);
    auto *layout = new QHBoxLayout(this);
    // The bottom margin of 1 leaves the last pixel row free for the line paintEvent draws there:
    // with a height of 52, at y = 51.
    layout->setContentsMargins(kPanelPadding, 0, kPanelPadding, 1);
    layout->setSpacing(12);

    AccDecoratedBox *preview = badge(kAccentTint, 13, this);
    preview->setObjectName(QStringLiteral("previewBadge"));
    auto *previewLayout = new QHBoxLayout(preview);
    previewLayout->setContentsMargins(10, 4, 12, 4);
    previewLayout->setSpacing(6);
    previewLayout->addWidget(accIconLabel(AccIcons::visibility, AccColors::primary, 16, preview));
    auto *previewText = accStyledLabel(QString(), kBadgeText, preview);
    previewLayout->addWidget(previewText);
    layout->addWidget(preview, 0, Qt::AlignVCenter);

    m_title = new AccElidedLabel(kHeaderTitle, this);
    m_title->setObjectName(QStringLiteral("previewTitle"));
    m_title->setText(title);
    layout->addWidget(m_title, 1);

    AccDecoratedBox *zoom = badge(kGreyBadge, 13, this);
    zoom->setObjectName(QStringLiteral("zoomBadge"));
    auto *zoomLayout = new QHBoxLayout(zoom);
    zoomLayout->setContentsMargins(12, 4, 12, 4);
    m_zoom = accStyledLabel(AccPrintPreviewPage::zoomLabel(1.0), kZoomBadgeText, zoom);
    m_zoom->setObjectName(QStringLiteral("zoomLabel"));
    zoomLayout->addWidget(m_zoom);
    layout->addWidget(zoom, 0, Qt::AlignVCenter);

    accOnLocaleChanged(previewText, [previewText] { previewText->setText(accT(QStringLiteral("print.preview"))); });
}

void PreviewHeader::setZoom(qreal zoom)
{
    m_zoom->setText(AccPrintPreviewPage::zoomLabel(zoom));
}

QString PreviewHeader::zoomText() const
{
    return m_zoom->text();
}

void PreviewHeader::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.fillRect(0, height() - 1, width(), 1, AccColors::color(AccColors::border));
}

// ---- AccPrintPreviewPage ---------------------------------------------------

AccPrintPreviewPage::AccPrintPreviewPage(QString title, AccPdfBuild build, QPageLayout pageFormat, QString jobName,
                                         QWidget *window, AccPreviewBuild shown)
    : QWidget(window), m_title(std::move(title)), m_build(std::move(build)), m_shown(std::move(shown)),
      m_pageFormat(std::move(pageFormat)), m_jobName(std::move(jobName)), m_window(window)
{
    setObjectName(QStringLiteral("accPrintPreviewPage"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    setFocusPolicy(Qt::StrongFocus);

    m_main = new QWidget(this);
    auto *mainLayout = new QVBoxLayout(m_main);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->setSpacing(0);
    m_header = new PreviewHeader(m_title, m_main);
    mainLayout->addWidget(m_header);
    m_pages = new AccPdfPagesView(m_main);
    m_pages->setAccessibleName(m_title);
    mainLayout->addWidget(m_pages, 1);
    accOnLocaleChanged(this, [this] {
        setAccessibleName(accT(QStringLiteral("print.preview")) + QStringLiteral(": ") + m_title);
    });

    m_layout = new QBoxLayout(QBoxLayout::LeftToRight, this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_rule = rule(this);
    applyLayout(AccBreakpoints::of(this).width() < compactBelow);
    AccBreakpoints::watch(this, [this](AccBreakpoints breakpoints) { applyLayout(breakpoints.width() < compactBelow); });

    // Over the window's content, under its caption bar; the window's close
    // button is answered here while the page shows.
    m_focusBefore = window->focusWidget();
    // Qt runs the filter installed last first, so with two previews open the newer one gets the
    // window's close event and, by consuming it, keeps it from the older.
    window->installEventFilter(this);
    cover();
    show();
    raise();
    for (QWidget *child : window->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (qobject_cast<AccResizeGrip *>(child) || qobject_cast<AccSnackBar *>(child))
            child->raise();
    // Comes after m_focusBefore is stored, because Qt takes the focus away from a widget that is
    // disabled.
    disableCovered();
    // Escape closes the page as its back button does.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] {
        if (!m_closed)
            closePage();
    });
    setFocus();
    // Runs up to its first wait right here, so it comes last, once the pages view exists and the
    // page has asked for the focus. The returned task is dropped; the coroutine goes on by itself.
    loadPreview();
}

AccPrintPreviewPage::~AccPrintPreviewPage()
{
    // Reached unclosed when the page is deleted directly or together with its window. The covered
    // widgets are then enabled here; those already destroyed are null in m_disabled and skipped.
    if (!m_closed) {
        m_closed = true;
        restoreCovered();
    }
    if (!m_closedSignalled) {
        m_closedSignalled = true;
        Q_EMIT closed();
    }
}

AccPrintPreviewPage *AccPrintPreviewPage::current(const QWidget *window)
{
    if (!window)
        return nullptr;
    // Raising moves a child to the end of its parent's list.
    const QList<AccPrintPreviewPage *> pages =
        window->findChildren<AccPrintPreviewPage *>(QString(), Qt::FindDirectChildrenOnly);
    // Walked from the end, so the topmost page comes first. A closed page stays in the list until
    // its deferred deletion runs: with A open and B closed above it, B is skipped and A returned.
    for (auto it = pages.crbegin(); it != pages.crend(); ++it)
        if (!(*it)->isClosed())
            return *it;
    return nullptr;
}

QString AccPrintPreviewPage::zoomLabel(qreal zoom)
{
    // std::round takes halves away from zero.
    return QString::number(qint64(std::round(zoom * 100))) + QLatin1Char('%');
}

void AccPrintPreviewPage::setZoom(qreal zoom)
{
    // The fuzzy compare drops a zoom that differs only by rounding, and with it a needless build.
    // A value off the steps is accepted: 1.1 reads 110% in the header while the drop-down falls
    // back to 100%.
    if (m_closed || qFuzzyCompare(zoom, m_zoom))
        return;
    m_zoom = zoom;
    m_header->setZoom(zoom);
    m_sidebar->setZoom(zoom);
    loadPreview();
}

QCoro::Task<> AccPrintPreviewPage::printDocument()
{
    return runAction(&AccPrintPreviewPage::m_printing, [this] { return sendToPrinter(); });
}

QCoro::Task<> AccPrintPreviewPage::shareDocument()
{
    return runAction(&AccPrintPreviewPage::m_sharing, [this] { return sendCopy(); });
}

QCoro::Task<> AccPrintPreviewPage::runAction(bool AccPrintPreviewPage::*busy, std::function<QCoro::Task<>()> action)
{
    // The flag is picked by member pointer, so each action blocks only itself. It is tested and
    // set before the first wait, which leaves no gap for a second click.
    if (this->*busy || m_closed)
        co_return;
    QPointer<AccPrintPreviewPage> self(this);
    setBusy(busy, true);
    std::optional<QString> failure;
    try {
        co_await action();
    } catch (...) {
        // The exception has to be read inside the handler; its message is kept and shown later,
        // once it is known that the page is still there.
        failure = accErrorText(std::current_exception());
    }
    // The page may have been deleted during the wait, so self is asked before any use of this. A
    // closed page keeps its flag set, which no longer matters as m_closed blocks further actions.
    if (!stillShown(self))
        co_return;
    if (failure)
        showAccSnackBar(this, *failure);
    setBusy(busy, false);
}

QCoro::Task<> AccPrintPreviewPage::sendToPrinter()
{
    AccPrintJob job{AccPrintPreview::effectiveJobName(m_jobName), m_pageFormat, m_build};
    co_await AccPrintBridge::current().print(this, std::move(job));
}

QCoro::Task<> AccPrintPreviewPage::sendCopy()
{
    QPointer<AccPrintPreviewPage> self(this);
    // A copy in the coroutine's frame outlives the page, so the function stays valid while it runs
    // even if the page is deleted meanwhile.
    const AccPdfBuild build = m_build;
    const QString fileName = AccPrintPreview::shareFileName(m_jobName);
    const QByteArray pdf = co_await build(m_pageFormat);
    if (!stillShown(self))
        co_return;
    co_await AccShareBridge::current().share(this, pdf, fileName);
}

void AccPrintPreviewPage::onWindowClose()
{
    closePage();
}

void AccPrintPreviewPage::closePage()
{
    if (m_closed)
        return;
    // Set before anything else, so that a second call, the event filter and loads that come back
    // late see the page as closed.
    m_closed = true;
    QPointer<AccPrintPreviewPage> self(this);
    if (m_window)
        m_window->removeEventFilter(this);
    // Comes before hide, because hiding the focused page would make Qt pass the focus to some
    // other widget; this way it goes back to where it was.
    restoreCovered();
    hide();
    // Set before the signal: a slot may delete the page, and the destructor would otherwise emit
    // closed again.
    m_closedSignalled = true;
    Q_EMIT closed();
    // Deletion is deferred, since this call may come from the page's own back button, whose code
    // is still on the stack. self is null when a slot has already deleted the page.
    if (self)
        deleteLater();
}

bool AccPrintPreviewPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && !m_closed) {
        switch (event->type()) {
        case QEvent::Close:
            event->ignore();
            onWindowClose();
            return true;
        case QEvent::Resize:
        case QEvent::LayoutRequest:
            cover();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void AccPrintPreviewPage::cover()
{
    if (!m_window)
        return;
    const auto *caption = m_window->findChild<AccCaptionBar *>(QString(), Qt::FindDirectChildrenOnly);
    // QRect::bottom is the last row inside, hence the + 1: a caption at y = 0 with a height of 32
    // has bottom 31 and puts the page at 32. isHidden, unlike isVisible, also works while the
    // window itself is not on screen yet.
    const int top = caption && !caption->isHidden() ? caption->geometry().bottom() + 1 : 0;
    setGeometry(0, top, m_window->width(), qMax(0, m_window->height() - top));
}

void AccPrintPreviewPage::disableCovered()
{
    // Everything the page covers: the caption bar, the resize grips and the
    // snack bars stay as they are, over it.
    for (QWidget *child : m_window->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        // A child that is disabled already stays out of m_disabled, so restoreCovered does not
        // enable something the window had switched off. An older preview is not exempt: the newer
        // one disables it and enables it again on closing.
        if (child == this || child->isWindow() || qobject_cast<AccCaptionBar *>(child)
            || qobject_cast<AccResizeGrip *>(child) || qobject_cast<AccSnackBar *>(child)
            || child->testAttribute(Qt::WA_Disabled))
            continue;
        child->setEnabled(false);
        m_disabled << child;
    }
}

void AccPrintPreviewPage::restoreCovered()
{
    // Enabling comes first, because a disabled widget cannot take the focus back. The pointers go
    // null for widgets destroyed while the page was open.
    for (const QPointer<QWidget> &child : std::as_const(m_disabled))
        if (child)
            child->setEnabled(true);
    m_disabled.clear();
    if (m_focusBefore && m_focusBefore->isEnabled() && m_focusBefore->isVisible())
        m_focusBefore->setFocus();
}

void AccPrintPreviewPage::applyLayout(bool compact)
{
    // The first call builds in either mode, as there is no panel yet. Later ones return unless the
    // mode flips: from 900 to 700 wide nothing happens, from 700 to 500 the panel is replaced.
    if (m_sidebar && compact == m_compact)
        return;
    m_compact = compact;
    if (m_sidebar) {
        m_layout->removeWidget(m_sidebar);
        m_sidebar->hide();
        m_sidebar->deleteLater();
    }
    m_sidebar = new PrintSidebar(compact, m_title, this);
    // A new panel starts at 100% and idle, so it is given the page's state, such as a print still
    // running.
    m_sidebar->setZoom(m_zoom);
    m_sidebar->setPrinting(m_printing);
    m_sidebar->setSharing(m_sharing);
    connect(m_sidebar, &PrintSidebar::zoomChosen, this, &AccPrintPreviewPage::setZoom);
    connect(m_sidebar, &PrintSidebar::printRequested, this, [this] { printDocument(); });
    connect(m_sidebar, &PrintSidebar::shareRequested, this, [this] { shareDocument(); });
    connect(m_sidebar, &PrintSidebar::backRequested, this, &AccPrintPreviewPage::closePage);

    // Taken out and added again so that the order stays panel, line, pages; otherwise the new
    // panel would land after them. In a right-to-left layout Qt mirrors LeftToRight, which puts
    // the panel on the right.
    m_layout->removeWidget(m_rule);
    m_layout->removeWidget(m_main);
    m_layout->setDirection(compact ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    m_rule->setMinimumSize(compact ? 0 : 1, compact ? 1 : 0);
    m_rule->setMaximumSize(compact ? QWIDGETSIZE_MAX : 1, compact ? 1 : QWIDGETSIZE_MAX);
    m_layout->addWidget(m_sidebar);
    m_layout->addWidget(m_rule);
    m_layout->addWidget(m_main, 1);
    m_sidebar->show();
}

QCoro::Task<> AccPrintPreviewPage::loadPreview()
{
    // Numbers each load so that only the newest may show its result. With load 1 still waiting,
    // two zoom changes start 2 and 3; when 1 or 2 comes back it finds 3 in m_loadSequence and
    // leaves. The zoom is fixed here as well, to match.
    const int sequence = ++m_loadSequence;
    const qreal zoom = m_zoom;
    QPointer<AccPrintPreviewPage> self(this);
    // The focus waits on the page while the document is built again.
    if (QWidget *focus = QApplication::focusWidget(); focus && m_pages->isAncestorOf(focus))
        setFocus(Qt::OtherFocusReason);
    m_pages->showBuilding();
    std::optional<QString> failure;
    try {
        AccPreviewDocument document;
        if (m_shown) {
            // This way also brings the page texts, while the other fills in the PDF alone. Either
            // function is copied into the frame first, to outlive the page.
            const AccPreviewBuild shown = m_shown;
            document = co_await shown(m_pageFormat);
        } else {
            const AccPdfBuild build = m_build;
            document.pdf = co_await build(m_pageFormat);
        }
        // stillShown is asked first, as it proves self non-null for the read of m_loadSequence.
        if (!stillShown(self) || sequence != self->m_loadSequence)
            co_return;
        // False when the user has moved on during the build, for example to the zoom box; the
        // document then does not pull the focus away.
        const bool focusHere = hasFocus();
        m_pages->showDocument(document.pdf, zoom, document.pageTexts);
        // The document takes the focus the page held since it opened.
        if (focusHere)
            m_pages->document()->setFocus(Qt::OtherFocusReason);
    } catch (...) {
        failure = accErrorText(std::current_exception());
    }
    // Needed a second time for the failure path, where the exception skipped the check above: an
    // outdated load must not replace a newer document with its error.
    if (!stillShown(self) || sequence != self->m_loadSequence)
        co_return;
    if (failure)
        m_pages->showFailure(*failure);
}

void AccPrintPreviewPage::setBusy(bool AccPrintPreviewPage::*flag, bool busy)
{
    // Both flags go to the panel of this moment, which may not be the one whose button was clicked
    // if the width changed during the wait.
    this->*flag = busy;
    m_sidebar->setPrinting(m_printing);
    m_sidebar->setSharing(m_sharing);
}

bool AccPrintPreviewPage::stillShown(const QPointer<AccPrintPreviewPage> &page)
{
    return page && !page->m_closed;
}
