#include "printing/preview/acc_pdf_pages_view.h"

#include "l10n/acc_l10n.h"
#include "printing/acc_pdf_raster.h"
#include "theme/acc_accessibility.h"
#include "theme/acc_decor.h"
#include "theme/acc_icons.h"
#include "theme/acc_spinner.h"
#include "theme/acc_text.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QStringList>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr int kAreaAllowance = 56;
constexpr int kMinWidth = 320;
constexpr int kMaxWidth = 860;
// Pictures of pages kept drawn; pages further away are drawn again when
// they come back into sight.
constexpr int kKeptPictures = 8;

AccBoxDecoration pageShadow()
{
    AccBoxDecoration shadow;
    shadow.radius = AccPdfPagesView::pageRadius;
    shadow.shadowColor = 0x141C1C1E;
    shadow.shadowOffset = QPointF(0, 2);
    shadow.shadowBlur = 10;
    return shadow;
}

} // namespace

// The scrolled list itself: every page painted where it stands.
class AccPdfPagesCanvas : public QWidget
{
public:
    explicit AccPdfPagesCanvas(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("accPdfPagesCanvas"));
        // A screen reader reads the pages' text, page by page, from here.
        setFocusPolicy(Qt::StrongFocus);
        accSetAccessibleRole(this, QAccessible::Document);
        accOnLocaleChanged(this, [this] { updateText(); });
    }

    void setDocument(std::unique_ptr<AccPdfRaster> raster)
    {
        m_raster = std::move(raster);
        m_pictures.clear();
        m_recent.clear();
        updateText();
    }

    // "Page 1" and its text, then "Page 2" and its text, and so on.
    void updateText()
    {
        QStringList pages;
        for (int page = 0; page < pageCount(); ++page) {
            const AccLabelParams params{{QStringLiteral("n"), QString::number(page + 1)}};
            pages << accT(QStringLiteral("pagination.page"), params) + QLatin1Char('\n') + m_raster->text(page).trimmed();
        }
        setAccessibleName(pages.join(QStringLiteral("\n\n")));
    }

    int pageCount() const { return m_raster ? m_raster->pageCount() : 0; }
    const QList<QRect> &pageRects() const { return m_rects; }

    // Places the pages `pageWidth` wide on a list at least `minimumWidth` wide.
    void layOut(int pageWidth, int minimumWidth)
    {
        QList<QRect> rects;
        const int width = std::max(minimumWidth, pageWidth + 2 * AccPdfPagesView::sidePadding);
        int y = AccPdfPagesView::endPadding;
        for (int page = 0; page < pageCount(); ++page) {
            const QSizeF points = m_raster->pageSize(page);
            const int height = points.width() > 0 ? int(std::lround(pageWidth * points.height() / points.width())) : 0;
            rects << QRect((width - pageWidth) / 2, y, pageWidth, height);
            y += height + AccPdfPagesView::pageGap;
        }
        const int height = rects.isEmpty() ? 2 * AccPdfPagesView::endPadding
                                           : rects.constLast().bottom() + 1 + AccPdfPagesView::endPadding;
        if (rects != m_rects) {
            // Other sizes: every picture is drawn again.
            m_pictures.clear();
            m_recent.clear();
            m_rects = rects;
        }
        resize(width, height);
        update();
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        painter.fillRect(event->rect(), AccColors::color(AccPdfPagesView::background));
        const AccBoxDecoration shadow = pageShadow();
        const int reach = int(std::ceil(shadow.shadowBlur)) + 2;
        for (int page = 0; page < m_rects.size(); ++page) {
            const QRect rect = m_rects.at(page);
            if (!rect.adjusted(-reach, -reach, reach, reach).intersects(event->rect()))
                continue;
            shadow.paintShadow(&painter, rect);
            QPainterPath outline;
            outline.addRoundedRect(QRectF(rect), AccPdfPagesView::pageRadius, AccPdfPagesView::pageRadius);
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.fillPath(outline, Qt::white);
            painter.setClipPath(outline);
            const QImage picture = pictureOf(page);
            if (!picture.isNull())
                painter.drawImage(rect, picture);
            painter.restore();
        }
    }

private:
    // The page drawn at its shown size for this screen, kept among the
    // last few drawn.
    QImage pictureOf(int page)
    {
        m_recent.removeOne(page);
        m_recent.append(page);
        auto found = m_pictures.constFind(page);
        if (found != m_pictures.constEnd())
            return *found;
        const qreal ratio = devicePixelRatioF();
        QImage picture = m_raster->render(page, (QSizeF(m_rects.at(page).size()) * ratio).toSize());
        picture.setDevicePixelRatio(ratio);
        m_pictures.insert(page, picture);
        while (m_recent.size() > kKeptPictures)
            m_pictures.remove(m_recent.takeFirst());
        return picture;
    }

    std::unique_ptr<AccPdfRaster> m_raster;
    QList<QRect> m_rects;
    QHash<int, QImage> m_pictures;
    QList<int> m_recent;
};

AccPdfPagesView::AccPdfPagesView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("accPdfPagesView"));
    m_stack = new QStackedLayout(this);

    auto *building = new QWidget(this);
    auto *buildingLayout = new QVBoxLayout(building);
    m_spinner = new AccSpinner(building);
    buildingLayout->addWidget(m_spinner, 0, Qt::AlignCenter);
    m_stack->addWidget(building);

    m_failure = new QWidget(this);
    auto *failureLayout = new QVBoxLayout(m_failure);
    failureLayout->setContentsMargins(24, 24, 24, 24);
    failureLayout->setSpacing(10);
    failureLayout->addStretch(1);
    failureLayout->addWidget(accIconLabel(AccIcons::errorOutline, AccColors::error, 36, m_failure), 0, Qt::AlignHCenter);
    m_failureText = accStyledLabel(QString(), AccText::body, m_failure);
    m_failureText->setObjectName(QStringLiteral("accPdfPagesFailure"));
    m_failureText->setWordWrap(true);
    m_failureText->setAlignment(Qt::AlignCenter);
    m_failureText->setMaximumWidth(480);
    // Between stretches, not aligned: an aligned label is laid out at its
    // one-line width and cut instead of wrapped.
    auto *failureRow = new QHBoxLayout;
    failureRow->addStretch(1);
    failureRow->addWidget(m_failureText, 4);
    failureRow->addStretch(1);
    failureLayout->addLayout(failureRow);
    failureLayout->addStretch(1);
    m_stack->addWidget(m_failure);

    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setWidgetResizable(false);
    m_scroll->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The view's grey shows wherever the list does not reach.
    m_scroll->viewport()->setAutoFillBackground(false);
    m_canvas = new AccPdfPagesCanvas(m_scroll);
    m_scroll->setWidget(m_canvas);
    m_scroll->viewport()->installEventFilter(this);
    m_stack->addWidget(m_scroll);
    setState(State::building);
}

AccPdfPagesView::~AccPdfPagesView() = default;

int AccPdfPagesView::pageWidth(qreal areaWidth, qreal zoom)
{
    const qreal fitted = std::clamp(areaWidth - kAreaAllowance, qreal(kMinWidth), qreal(kMaxWidth));
    return int(std::lround(fitted * zoom));
}

void AccPdfPagesView::showBuilding()
{
    setState(State::building);
}

void AccPdfPagesView::showFailure(const QString &text)
{
    m_failureText->setText(text);
    setState(State::failed);
}

void AccPdfPagesView::showDocument(const QByteArray &pdf, qreal zoom)
{
    auto raster = std::make_unique<AccPdfRaster>(pdf);
    m_zoom = zoom;
    m_canvas->setDocument(std::move(raster));
    setState(State::pages);
    relayout();
    m_scroll->verticalScrollBar()->setValue(0);
}

QString AccPdfPagesView::failureText() const
{
    return m_state == State::failed ? m_failureText->text() : QString();
}

int AccPdfPagesView::pageCount() const
{
    return m_state == State::pages ? m_canvas->pageCount() : 0;
}

QList<QRect> AccPdfPagesView::pageRects() const
{
    return m_state == State::pages ? m_canvas->pageRects() : QList<QRect>();
}

void AccPdfPagesView::setState(State state)
{
    m_state = state;
    m_stack->setCurrentIndex(int(state));
}

void AccPdfPagesView::relayout()
{
    if (m_state != State::pages)
        return;
    m_canvas->layOut(pageWidth(width(), m_zoom), m_scroll->viewport()->width());
}

void AccPdfPagesView::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), AccColors::color(background));
}

void AccPdfPagesView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

bool AccPdfPagesView::eventFilter(QObject *watched, QEvent *event)
{
    // A scroll bar coming or going changes the room the pages are centred in.
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize)
        relayout();
    return QWidget::eventFilter(watched, event);
}
