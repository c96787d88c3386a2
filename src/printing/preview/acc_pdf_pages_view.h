#pragma once

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

class AccPdfPagesCanvas;
class AccSpinner;
class QLabel;
class QScrollArea;
class QStackedLayout;

// The pages of a PDF document one under another in a scrolling list, on a
// light grey ground: each page on white with corners of 4 and a soft shadow,
// 16 pixels apart, 20 pixels from the sides (at least) and 16 from the top
// and the bottom. Each page is pageWidth() wide and as high as its
// proportions make it, centred when the area is wider. Pages are drawn when
// they come into sight, at the screen's resolution.
//
// While the document is being made the view shows a spinner; when that
// failed, the failure's text instead of the pages:
//
//   view->showBuilding();
//   try { view->showDocument(co_await build(format), zoom); }
//   catch (...) { view->showFailure(accErrorText(std::current_exception())); }
class AccPdfPagesView : public QWidget
{
    Q_OBJECT

public:
    static constexpr QRgb background = 0xFFF8FAFC;
    static constexpr int pageGap = 16;
    static constexpr int sidePadding = 20;
    static constexpr int endPadding = 16;
    static constexpr qreal pageRadius = 4;

    enum class State { building, failed, pages };

    explicit AccPdfPagesView(QWidget *parent = nullptr);
    ~AccPdfPagesView() override;

    // The width a page is shown at in an area `areaWidth` wide: the width
    // less 56, kept between 320 and 860, times the zoom.
    static int pageWidth(qreal areaWidth, qreal zoom);

    State state() const { return m_state; }
    void showBuilding();
    void showFailure(const QString &text);
    // Shows the pages of `pdf` at `zoom`, with the text of each page as the
    // program laid it out (`pageTexts`), which screen readers read. Throws
    // AccFileException (and shows nothing new) when the bytes are not a PDF
    // document that can be read.
    void showDocument(const QByteArray &pdf, qreal zoom, const QStringList &pageTexts = {});

    QString failureText() const;
    int pageCount() const;
    qreal zoom() const { return m_zoom; }
    // Where each page stands on the scrolled list.
    QList<QRect> pageRects() const;
    // The pages' list, which takes the focus and which screen readers read
    // as a document named as this view is: "Page 1", the first page's text,
    // "Page 2" and so on (readingText()), with a caret that Down, Up,
    // PageDown, PageUp, Ctrl+Home and Ctrl+End move.
    QWidget *document() const;
    QString readingText() const;
    QScrollArea *scrollArea() const { return m_scroll; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setState(State state);
    // Lays the pages out again for the view's width.
    void relayout();

    State m_state = State::building;
    qreal m_zoom = 1.0;
    QStackedLayout *m_stack = nullptr;
    AccSpinner *m_spinner = nullptr;
    QWidget *m_failure = nullptr;
    QLabel *m_failureText = nullptr;
    QScrollArea *m_scroll = nullptr;
    AccPdfPagesCanvas *m_canvas = nullptr;
};
