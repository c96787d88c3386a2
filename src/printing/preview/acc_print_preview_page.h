#pragma once

#include "printing/preview/acc_print_bridge.h"
#include "printing/preview/acc_print_preview.h"

#include <QCoroTask>
#include <QList>
#include <QPageLayout>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>

class AccBusyButton;
class AccElidedLabel;
class AccPdfPagesView;
class QBoxLayout;
class QComboBox;
class QLabel;

// The side panel of the print preview, top to bottom: a heading, a card
// with the document's title, a card with the zoom drop-down, and the
// actions. Wide: 268 pixels, the title on up to 6 lines, a zoom hint, print
// and share across the panel and back at its foot. Compact: the title on up
// to 4 lines, no hint, the three buttons side by side, wrapping.
class PrintSidebar : public QWidget
{
    Q_OBJECT

public:
    static constexpr int wideWidth = 268;

    PrintSidebar(bool compact, const QString &title, QWidget *parent = nullptr);

    bool isCompact() const { return m_compact; }
    // Shows `zoom` in the drop-down when it is one of the steps, else 100%.
    void setZoom(qreal zoom);
    // A turning arc in place of the button's icon, and the button disabled.
    void setPrinting(bool printing);
    void setSharing(bool sharing);

    AccElidedLabel *titleLabel() const { return m_title; }
    QComboBox *zoomBox() const { return m_zoomBox; }
    // Null in the compact panel.
    QLabel *zoomHint() const { return m_zoomHint; }
    AccBusyButton *printButton() const { return m_print; }
    AccBusyButton *shareButton() const { return m_share; }
    AccBusyButton *backButton() const { return m_back; }

Q_SIGNALS:
    void zoomChosen(qreal zoom);
    void printRequested();
    void shareRequested();
    void backRequested();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *heading();
    QWidget *documentCard(const QString &title);
    QWidget *zoomCard();
    void addActions(QBoxLayout *layout);

    bool m_compact;
    AccElidedLabel *m_title = nullptr;
    QComboBox *m_zoomBox = nullptr;
    QLabel *m_zoomHint = nullptr;
    AccBusyButton *m_print = nullptr;
    AccBusyButton *m_share = nullptr;
    AccBusyButton *m_back = nullptr;
};

// The strip over the pages: a "preview" badge with an eye, the document's
// title in bold on one line, and a grey badge with the zoom ("100%").
class PreviewHeader : public QWidget
{
    Q_OBJECT

public:
    explicit PreviewHeader(const QString &title, QWidget *parent = nullptr);

    void setZoom(qreal zoom);
    QString zoomText() const;
    AccElidedLabel *titleLabel() const { return m_title; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    AccElidedLabel *m_title = nullptr;
    QLabel *m_zoom = nullptr;
};

// The print preview page (AccPrintPreview::open shows it). It covers the
// window's content below the caption bar and keeps what it covers disabled,
// so no key or shortcut reaches the page underneath. It opens with the focus
// on itself, named "Preview: <title>" for screen readers, and hands it to the
// document's pages once they show (AccPdfPagesView::document()). While it shows, the
// window's close button (a QCloseEvent to the window) closes the preview and
// leaves the window open; the topmost preview answers when there are several.
//
// Compact below a window width of 600: the panel above the pages;
// otherwise beside them, at the start side. Its zoom starts at 100% with
// every visit; each zoom change builds the document again. Print and share
// each run once at a time, and either may run while the other does; their
// failures show in a snack bar, and nothing is shown once the page closed.
class AccPrintPreviewPage : public QWidget
{
    Q_OBJECT

public:
    static constexpr std::array<qreal, 7> zoomSteps{0.75, 1.0, 1.25, 1.5, 1.75, 2.0, 2.5};
    static constexpr qreal compactBelow = 600;

    // Opens over the content of `window` (a top-level widget) and builds the
    // document at once: through `shown` when given (the document with its
    // text for screen readers), else through `build`.
    AccPrintPreviewPage(QString title, AccPdfBuild build, QPageLayout pageFormat, QString jobName, QWidget *window,
                        AccPreviewBuild shown = {});
    ~AccPrintPreviewPage() override;

    // The topmost preview still open over `window`, or null.
    static AccPrintPreviewPage *current(const QWidget *window);
    // "75%": the zoom as a whole percentage, halves away from zero.
    static QString zoomLabel(qreal zoom);

    const QString &title() const { return m_title; }
    const QString &jobName() const { return m_jobName; }
    const QPageLayout &pageFormat() const { return m_pageFormat; }
    qreal zoom() const { return m_zoom; }
    bool isPrinting() const { return m_printing; }
    bool isSharing() const { return m_sharing; }
    bool isCompact() const { return m_compact; }
    bool isClosed() const { return m_closed; }

    // Sets the zoom and builds the document again (nothing when unchanged).
    void setZoom(qreal zoom);
    // The panel's actions: the system print dialog, and a saved copy. A
    // second start while one runs does nothing. Neither throws.
    QCoro::Task<> printDocument();
    QCoro::Task<> shareDocument();
    // The answer to the window's close button: the page closes.
    void onWindowClose();
    // Closes the page (the back button): the window's content comes back as
    // it was, closed() is emitted and the page is deleted later.
    void closePage();

    PrintSidebar *sidebar() const { return m_sidebar; }
    PreviewHeader *header() const { return m_header; }
    AccPdfPagesView *pagesView() const { return m_pages; }

Q_SIGNALS:
    // Once: when the page closes, or at the latest when it is destroyed.
    void closed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void cover();
    void disableCovered();
    void restoreCovered();
    void applyLayout(bool compact);
    QCoro::Task<> loadPreview();
    // Runs an action of the panel while `busy` is set (nothing when it is
    // already): a failure shows in a snack bar, and the flag is cleared,
    // while the page is still shown.
    QCoro::Task<> runAction(bool AccPrintPreviewPage::*busy, std::function<QCoro::Task<>()> action);
    QCoro::Task<> sendToPrinter();
    QCoro::Task<> sendCopy();
    void setBusy(bool AccPrintPreviewPage::*flag, bool busy);
    // Still shown after a wait: neither destroyed nor closed.
    static bool stillShown(const QPointer<AccPrintPreviewPage> &page);

    const QString m_title;
    const AccPdfBuild m_build;
    const AccPreviewBuild m_shown;
    const QPageLayout m_pageFormat;
    const QString m_jobName;

    qreal m_zoom = 1.0;
    bool m_printing = false;
    bool m_sharing = false;
    bool m_compact = false;
    bool m_closed = false;
    bool m_closedSignalled = false;
    int m_loadSequence = 0;

    QPointer<QWidget> m_window;
    QList<QPointer<QWidget>> m_disabled;
    QPointer<QWidget> m_focusBefore;
    QBoxLayout *m_layout = nullptr;
    PrintSidebar *m_sidebar = nullptr;
    QWidget *m_rule = nullptr;
    QWidget *m_main = nullptr;
    PreviewHeader *m_header = nullptr;
    AccPdfPagesView *m_pages = nullptr;
};
