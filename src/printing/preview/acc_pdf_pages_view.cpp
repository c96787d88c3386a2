/*
 * Shows a PDF as a scrolled column of pages, or a spinner or a failure text in its place, and
 * offers the pages' text to screen readers. showDocument() opens the bytes, hands them to the
 * canvas, switches the stack to it and then lays it out; the canvas paints from the rectangles
 * that layout leaves and renders a page when a paint first touches it. The labels and texts are
 * joined into one string, and the caret, the keyboard and the accessible interface work with
 * offsets into it. Page numbers count from 0 and index the starts, rectangles and pictures alike.
 */
#include "printing/preview/acc_pdf_pages_view.h"

#include "l10n/acc_l10n.h"
#include "printing/acc_pdf_raster.h"
#include "theme/acc_decor.h"
#include "theme/acc_icons.h"
#include "theme/acc_spinner.h"
#include "theme/acc_text.h"
#include "widgets/acc_accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QString>
#include <QStringList>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// With 20 pixels of padding on both sides of a page, 56 - 40 = 16 pixels are left over at a zoom
// of 1 while the width is not clamped.
constexpr int kAreaAllowance = 56;
constexpr int kMinWidth = 320;
constexpr int kMaxWidth = 860;
// Pictures of pages kept drawn; pages further away are drawn again when
// they come back into sight.
constexpr int kKeptPictures = 8;

// The radius has to be the one paintEvent() rounds the page with, or the shadow's corners would
// not follow the paper's.
AccBoxDecoration pageShadow()
{
    AccBoxDecoration shadow;
    shadow.radius = AccPdfPagesView::pageRadius;
    shadow.shadowColor = 0x141C1C1E;
    shadow.shadowOffset = QPointF(0, 2);
    shadow.shadowBlur = 10;
    return shadow;
}

// Offers the pages to screen readers (AccPdfPagesAccessible below); once.
void installPagesAccessibility();

} // namespace

// The scrolled list itself: every page painted where it stands. A screen
// reader reads the document's text from here through a text interface, page
// by page ("Page 1", its text, "Page 2" …), with a caret that the keyboard
// moves while the list has the focus: Down and Up by line, PageDown and
// PageUp by page, Ctrl+Home and Ctrl+End to either end; the page of the
// caret comes into view.
class AccPdfPagesCanvas : public QWidget
{
    Q_OBJECT

public:
    explicit AccPdfPagesCanvas(QScrollArea *scroll) : QWidget(scroll), m_scroll(scroll)
    {
        setObjectName(QStringLiteral("accPdfPagesCanvas"));
        setFocusPolicy(Qt::StrongFocus);
        installPagesAccessibility();
        // The page labels are part of the text, so another language can shift the offset of each
        // page after the first: the whole text is built again.
        accOnLocaleChanged(this, [this] { updateText(); });
    }

    void setDocument(std::unique_ptr<AccPdfRaster> raster, QStringList pageTexts)
    {
        m_raster = std::move(raster);
        m_pageTexts = std::move(pageTexts);
        // Pictures are kept by page number alone, and layOut() drops them only when the rectangles
        // differ. Without this, a new document with the same page sizes would show the old one's
        // pages.
        m_pictures.clear();
        m_recent.clear();
        updateText();
        setCaret(0, false);
    }

    // "Page 1" and its text, then "Page 2" and its text, and so on; where
    // each page starts in it.
    const QString &readingText() const { return m_text; }
    int pageStart(int page) const { return m_pageStarts.value(page, 0); }
    // Finds the last page that starts at or before the offset. With starts 0 and 11, offsets 0 to
    // 10 give page 0, the blank line before "Page 2" included, and 11 gives page 1. Without pages
    // the answer is 0.
    int pageAt(int offset) const
    {
        int page = 0;
        while (page + 1 < m_pageStarts.size() && m_pageStarts.at(page + 1) <= offset)
            ++page;
        return page;
    }
    int caret() const { return m_caret; }

    // Puts the caret at `offset`, brings its page into view and tells a
    // screen reader (`tell`).
    void setCaret(int offset, bool tell = true)
    {
        // The caret may stand one past the last character, so the text's size is a valid place
        // too.
        m_caret = std::clamp(offset, 0, int(m_text.size()));
        if (!m_rects.isEmpty() && m_scroll) {
            const QRect page = m_rects.value(pageAt(m_caret));
            const int line = lineTopOnPage(m_caret);
            // The margin of a quarter of the page's height keeps some of the page in sight around
            // the line. The caret has no known column, so the page's centre stands in for it.
            m_scroll->ensureVisible(page.center().x(), page.top() + line, 0, page.height() / 4);
        }
        if (tell && accTellHeard()) {
            QAccessibleTextCursorEvent moved(this, m_caret);
            accTell(&moved);
        }
    }

    // Where the line at `offset` stands on its page, roughly: as far down
    // the page as it is down the page's text.
    int lineTopOnPage(int offset) const
    {
        // A page whose text runs from offset 10 to 110 and which is 1000 pixels high puts offset
        // 60 at 50 / 100 * 1000 = 500. The last page has no next start, so the end of the text
        // closes it.
        const int page = pageAt(offset);
        const int start = pageStart(page);
        const int end = page + 1 < m_pageStarts.size() ? m_pageStarts.at(page + 1) : int(m_text.size());
        if (end <= start || !m_rects.value(page).isValid())
            return 0;
        return int(qreal(offset - start) / qreal(end - start) * m_rects.at(page).height());
    }

    QRect pageRect(int page) const { return m_rects.value(page); }

    // Joins the labels and texts and notes where each page starts. If page 1 reads "Hi", its
    // label, a line break and the text make 6 + 1 + 2 = 9 characters; two more breaks follow, so
    // page 2 starts at 11. A page that is blank or has no entry in the list is its label alone.
    void updateText()
    {
        m_text.clear();
        m_pageStarts.clear();
        for (int page = 0; page < pageCount(); ++page) {
            if (page > 0)
                m_text += QStringLiteral("\n\n");
            m_pageStarts << int(m_text.size());
            const AccLabelParams params{{QStringLiteral("n"), QString::number(page + 1)}};
            m_text += accT(QStringLiteral("pagination.page"), params);
            const QString text = m_pageTexts.value(page).trimmed();
            if (!text.isEmpty())
                m_text += QLatin1Char('\n') + text;
        }
        // A shorter text must not leave the caret beyond its end. Otherwise the offset stays,
        // though other words may now stand there.
        m_caret = std::min(m_caret, int(m_text.size()));
    }

    // There is no raster before the first setDocument(), which counts as no pages.
    int pageCount() const { return m_raster ? m_raster->pageCount() : 0; }
    const QList<QRect> &pageRects() const { return m_rects; }

    // Places the pages `pageWidth` wide on a list at least `minimumWidth` wide.
    void layOut(int pageWidth, int minimumWidth)
    {
        QList<QRect> rects;
        // On a list at least 1000 wide, pages 860 wide start at (1000 - 860) / 2 = 70. With only
        // 600 to fill, the list becomes 860 + 40 = 900 wide and scrolls sideways.
        const int width = std::max(minimumWidth, pageWidth + 2 * AccPdfPagesView::sidePadding);
        int y = AccPdfPagesView::endPadding;
        for (int page = 0; page < pageCount(); ++page) {
            const QSizeF points = m_raster->pageSize(page);
            // A page of 595 by 842 points shown 860 wide is 860 * 842 / 595 = 1217 high. A page
            // without a width gets height 0 but keeps its entry, so that indexes still match page
            // numbers.
            const int height = points.width() > 0 ? int(std::lround(pageWidth * points.height() / points.width())) : 0;
            rects << QRect((width - pageWidth) / 2, y, pageWidth, height);
            y += height + AccPdfPagesView::pageGap;
        }
        // QRect::bottom() is the last row inside the rectangle, one less than top plus height,
        // hence the + 1.
        const int height = rects.isEmpty() ? 2 * AccPdfPagesView::endPadding
                                           : rects.constLast().bottom() + 1 + AccPdfPagesView::endPadding;
        if (rects != m_rects) {
            // Other sizes: every picture is drawn again.
            m_pictures.clear();
            m_recent.clear();
            m_rects = rects;
        }
        // The scroll area does not resize its widget, so its scroll range follows from the size
        // set here.
        resize(width, height);
        update();
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        const bool control = event->modifiers() & Qt::ControlModifier;
        switch (event->key()) {
        case Qt::Key_Down:
        case Qt::Key_Up: {
            const bool down = event->key() == Qt::Key_Down;
            if (down) {
                // Searching from the caret itself lets a caret on an empty line step over that
                // line's own break. On the last line nothing is found and the caret stays.
                const qsizetype next = m_text.indexOf(QLatin1Char('\n'), m_caret);
                setCaret(next < 0 ? m_caret : int(next) + 1);
            } else {
                // The first search finds the break before the caret's line, the second the break
                // before the line above, which starts one past it. With "Page 1", a break and
                // "Hi", caret 7 finds break 6, then none, and lands on -1 + 1 = 0. The guards
                // matter because lastIndexOf() takes -1 as the last character and would search
                // from the end.
                const qsizetype start = m_caret > 0 ? m_text.lastIndexOf(QLatin1Char('\n'), m_caret - 1) : -1;
                const qsizetype previous = start > 0 ? m_text.lastIndexOf(QLatin1Char('\n'), start - 1) : -1;
                setCaret(start < 0 ? 0 : int(previous) + 1);
            }
            break;
        }
        case Qt::Key_PageDown:
        case Qt::Key_PageUp: {
            const int page = pageAt(m_caret) + (event->key() == Qt::Key_PageDown ? 1 : -1);
            // The inner max keeps the bounds of the clamp in order when there are no pages and
            // pageCount() - 1 is -1.
            setCaret(pageStart(std::clamp(page, 0, std::max(0, pageCount() - 1))));
            if (m_scroll && pageCount() > 0) {
                const QRect rect = m_rects.value(pageAt(m_caret));
                // Comes after setCaret(), which scrolls only as far as its line needs: this puts
                // the page's top edge 16 pixels below the top of the view, as far as the scroll
                // range allows.
                m_scroll->verticalScrollBar()->setValue(rect.top() - AccPdfPagesView::endPadding);
            }
            break;
        }
        case Qt::Key_Home:
        case Qt::Key_End:
            // Without Ctrl the base class gets the key and leaves it ignored, so that a parent
            // widget can use it.
            if (!control)
                return QWidget::keyPressEvent(event);
            // Ctrl+End stops at the label of the last page, with that page's text after the caret.
            setCaret(event->key() == Qt::Key_Home ? 0 : pageStart(pageCount() - 1));
            break;
        default:
            QWidget::keyPressEvent(event);
            return;
        }
        event->accept();
    }

    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        painter.fillRect(event->rect(), AccColors::color(AccPdfPagesView::background));
        const AccBoxDecoration shadow = pageShadow();
        // 10 of blur and 2 more, as much as the shadow's offset, make 12: a page just outside the
        // painted area still gets its shadow drawn there.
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
            // Cuts the square picture to the rounded outline; restore() lifts the clip again
            // before the next page's shadow. The white below stays in sight if there is no
            // picture.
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
        // Moves the page to the end whether or not its picture is kept, so the front of the list
        // is the page painted longest ago.
        m_recent.removeOne(page);
        m_recent.append(page);
        auto found = m_pictures.constFind(page);
        if (found != m_pictures.constEnd())
            return *found;
        const qreal ratio = devicePixelRatioF();
        // At a ratio of 1.5, a page shown 400 by 600 is rendered as 600 by 900 pixels.
        QImage picture = m_raster->render(page, (QSizeF(m_rects.at(page).size()) * ratio).toSize());
        picture.setDevicePixelRatio(ratio);
        // A null picture is stored as well, so a page that could not be drawn is not tried again
        // at each paint while it is kept.
        m_pictures.insert(page, picture);
        // The page just asked for stands last, so it is not the one dropped: a ninth page pushes
        // out the one painted longest ago.
        while (m_recent.size() > kKeptPictures)
            m_pictures.remove(m_recent.takeFirst());
        return picture;
    }

    QScrollArea *m_scroll;
    std::unique_ptr<AccPdfRaster> m_raster;
    QStringList m_pageTexts;
    QString m_text;
    // One offset for each page, ascending from 0; pageAt() relies on that order.
    QList<int> m_pageStarts;
    int m_caret = 0;
    // In the canvas's coordinates, by page number. Empty before the first layOut(), and still the
    // previous document's between setDocument() and the layOut() after it.
    QList<QRect> m_rects;
    QHash<int, QImage> m_pictures;
    // The numbers of the pages in m_pictures, each once; the two have to be cleared together.
    QList<int> m_recent;
};

namespace {

// The pages as a screen reader reads them: a document named as the view is,
// whose text is the pages' text with a caret.
class AccPdfPagesAccessible : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit AccPdfPagesAccessible(AccPdfPagesCanvas *canvas) : QAccessibleWidget(canvas, QAccessible::Document) {}

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // The caller turns the void pointer straight back into a text interface, so it must point
        // at that base, whose address differs from that of the object's first base.
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name) {
            // The document's title, which the view around it carries.
            for (const QWidget *up = canvas()->parentWidget(); up; up = up->parentWidget())
                if (!up->accessibleName().isEmpty())
                    return up->accessibleName();
        }
        return QAccessibleWidget::text(kind);
    }

    void selection(int, int *startOffset, int *endOffset) const override
    {
        *startOffset = 0;
        *endOffset = 0;
    }
    // The text cannot be selected here: there are no selections, and the calls that would change
    // them do nothing.
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}

    int cursorPosition() const override { return canvas()->caret(); }
    // Takes the same way as a key press, so the position is clamped, its page scrolled into view
    // and the move told.
    void setCursorPosition(int position) override { canvas()->setCaret(position); }

    QString text(int startOffset, int endOffset) const override
    {
        const QString &all = canvas()->readingText();
        // The start is clamped first and then bounds the end, so the length cannot be negative. A
        // negative end means the end of the text: in 20 characters, 5 and -1 give the last 15.
        startOffset = std::clamp(startOffset, 0, int(all.size()));
        endOffset = endOffset < 0 ? int(all.size()) : std::clamp(endOffset, startOffset, int(all.size()));
        return all.mid(startOffset, endOffset - startOffset);
    }

    int characterCount() const override { return int(canvas()->readingText().size()); }

    // Where the page of the offset shows, at about its line.
    QRect characterRect(int offset) const override
    {
        const QRect page = canvas()->pageRect(canvas()->pageAt(offset));
        if (!page.isValid())
            return {};
        const QRect line(page.left(), page.top() + canvas()->lineTopOnPage(offset), page.width(), 1);
        return QRect(canvas()->mapToGlobal(line.topLeft()), line.size());
    }

    int offsetAtPoint(const QPoint &point) const override
    {
        // Answers by page, not by character: a point on a page gives the offset of its label, and
        // one in the gaps or margins gives -1.
        const QPoint local = canvas()->mapFromGlobal(point);
        for (int page = 0; page < canvas()->pageCount(); ++page)
            if (canvas()->pageRect(page).contains(local))
                return canvas()->pageStart(page);
        return -1;
    }

    // Scrolling goes through the caret, which moves along, but without an event.
    void scrollToSubstring(int startIndex, int) override { canvas()->setCaret(startIndex, false); }

    QString attributes(int offset, int *startOffset, int *endOffset) const override
    {
        *startOffset = std::clamp(offset, 0, characterCount());
        *endOffset = *startOffset;
        return {};
    }

private:
    // The cast holds because pagesFactory() makes this interface for a canvas alone.
    AccPdfPagesCanvas *canvas() const { return static_cast<AccPdfPagesCanvas *>(widget()); }
};

QAccessibleInterface *pagesFactory(const QString &className, QObject *object)
{
    // Qt offers other classes' objects to the factory too; null leaves those to other factories.
    if (className != QLatin1String("AccPdfPagesCanvas"))
        return nullptr;
    auto *canvas = qobject_cast<AccPdfPagesCanvas *>(object);
    return canvas ? new AccPdfPagesAccessible(canvas) : nullptr;
}

void installPagesAccessibility()
{
    // A static local is initialised once, so further canvases do not add the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(pagesFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace

AccPdfPagesView::AccPdfPagesView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("accPdfPagesView"));
    // setState() uses the State value as the stack's index, so the three widgets must be added in
    // the order of the enum: building, failed, pages.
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
    // Leaves the focus to the canvas, whose key handling moves the caret.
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
    // An area 700 wide gives 644, and at a zoom of 1.25 805. The zoom comes after the clamp, so a
    // zoomed page may leave the range of 320 to 860.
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

void AccPdfPagesView::showDocument(const QByteArray &pdf, qreal zoom, const QStringList &pageTexts)
{
    // Opened before anything is changed: if this throws, the view keeps its state, zoom and
    // document.
    auto raster = std::make_unique<AccPdfRaster>(pdf);
    m_zoom = zoom;
    m_canvas->setDocument(std::move(raster), pageTexts);
    // Has to come before relayout(), which does nothing in any other state.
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
    // The canvas keeps its last document while the spinner or a failure shows, so the state
    // decides whether there are pages to report.
    return m_state == State::pages ? m_canvas->pageCount() : 0;
}

QWidget *AccPdfPagesView::document() const
{
    return m_canvas;
}

QString AccPdfPagesView::readingText() const
{
    return m_state == State::pages ? m_canvas->readingText() : QString();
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
    // The page width comes from the view, not the viewport. A scroll bar that appears then only
    // moves the pages sideways; it cannot change their height and so make itself come and go.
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

#include "acc_pdf_pages_view.moc"
