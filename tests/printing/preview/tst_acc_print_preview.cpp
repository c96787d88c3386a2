/*
 * Opens preview pages over real widget windows and checks what they show, count and hand on when a
 * build, a print or a share ends, fails or is held back. open() starts a page whose build is
 * buildSample(); that coroutine notes its calls in the BuildLog behind g_log and answers with a
 * cached sample, late or with a failure if the log says so. init() gives each test a fresh log and
 * done flag, and a test must fill in the log before it opens a page, since an undelayed build has
 * answered when open() returns.
 */
#include "l10n/acc_locale_controller.h"
#include "printing/acc_pdf_fonts.h"
#include "printing/acc_pdf_reading_order.h"
#include "printing/acc_pdf_sample.h"
#include "printing/acc_pdf_text.h"
#include "printing/acc_preview_job.h"
#include "printing/preview/acc_pdf_pages_view.h"
#include "printing/preview/acc_print_preview.h"
#include "printing/preview/acc_print_preview_page.h"
#include "printing/preview/acc_share_bridge.h"
#include "screens/acc_korvane_accounting_app.h"
#include "widgets/acc_caption_bar.h"
#include "support/acc_fake_print_bridges.h"
#include "support/acc_pixels.h"
#include "support/acc_screen_reader_ear.h"
#include "support/acc_scripted_file_dialogs.h"
#include "support/acc_settle.h"
#include "support/acc_test_runner.h"
#include "theme/acc_spinner.h"
#include "theme/acc_theme.h"
#include "widgets/acc_busy_button.h"
#include "widgets/acc_elided_label.h"
#include "widgets/acc_program_look.h"
#include "widgets/acc_snack_bar.h"

#include <QAccessible>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

#include <QCoroTimer>

#include <memory>
#include <stdexcept>

// The print preview against fake print and share bridges: when the document
// is built, the zoom and its page widths, the two layouts, print and share
// with their busy flags and failures, closing by the back button and by the
// window's close button; the save-a-copy bridge with scripted file dialogs;
// pictures in Arabic and English.
class TestAccPrintPreview : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    // Qt Test runs init() and cleanup() around each row of a data-driven test, not just around
    // each function, so no row sees the window or the counts of the row before.
    void init();
    void cleanup();

    void zoomLabels_data();
    void zoomLabels();
    void shareFileNames_data();
    void shareFileNames();
    void pageWidthRule_data();
    void pageWidthRule();

    void buildsOnOpenZoomPrintAndShare();
    void pagesAreShownAtTheAreasWidth_data();
    void pagesAreShownAtTheAreasWidth();
    void layoutFollowsTheWindowWidth_data();
    void layoutFollowsTheWindowWidth();
    void olderBuildAnsweringLateIsDropped();

    void twoQuickPrintsOpenOneDialog();
    void printAndShareRunTogether();
    void failingBuildShowsItsTextAndThePanelStaysUsable();
    void failingShareShowsOneSnackBarAndCanBeTriedAgain();
    void failingPrintShowsItsText();
    void closedPageShowsNothingAfterwards_data();
    void closedPageShowsNothingAfterwards();

    void backClosesAndGivesTheContentBack();
    void windowCloseClosesThePreviewFirst();
    void topmostPreviewAnswersTheCloseButton();
    void relabelsInPlace();
    void aScreenReaderReadsTheLaidOutText();

    void savedCopyIsTheDocument_data();
    void savedCopyIsTheDocument();
    void unwritableCopyShowsWhy();

    void pictures_data();
    void pictures();

private:
    // Opens a preview over `window` with the counting build; the task sets
    // m_openDone when open() completes.
    AccPrintPreviewPage *open(QWidget *window, const QString &jobName = QStringLiteral("inv-7"),
                              const QString &title = QStringLiteral("Purchase invoice INV-7"), bool landscape = false);
    // The window belongs to m_window; the pointer returned is good until the next plainWindow() or
    // cleanup().
    QWidget *plainWindow(int width, int height);

    // Held as a plain QWidget because some tests put the program's main window here instead of the
    // bare one from plainWindow().
    std::unique_ptr<QWidget> m_window;
    // The edit is a child of the window and dies with it, so the guarded pointer turns null
    // instead of dangling.
    QPointer<QLineEdit> m_content;
    // Shared with the openAndMark() coroutine, which may finish after the test has moved on; it
    // then writes to a flag that it keeps alive itself.
    std::shared_ptr<bool> m_openDone;
    QTemporaryDir m_dir;
};

namespace {

// What the build was asked, and what it answers.
struct BuildLog
{
    // Counts builds when they start, so a delayed build is already in here while `answered` still
    // lags behind.
    int calls = 0;
    // Builds that have answered (a document or a failure).
    int answered = 0;
    // One entry per call, in the order of the calls, so that a test can check the format of every
    // build.
    QList<QPageLayout> formats;
    // While set, each build throws this text instead of returning a document; it stays in force
    // until a test clears it.
    std::optional<QString> failure;
    bool arabic = false;
    bool landscape = false;
    // 60 upright rows fill three pages, the number that the page count and page rectangle checks
    // expect.
    int rows = 60;
    // Answers after this many milliseconds when not 0, one entry per call
    // (the last one for the calls after it).
    QList<int> delaysMs;
};

// The same three arguments give the same bytes for the whole run. Tests rely on that when they
// compare a shared or saved file with samplePdf(false, false, 60) byte for byte, and it spares
// laying out the sample again for each build.
QByteArray samplePdf(bool arabic, bool landscape, int rows)
{
    static QHash<QString, QByteArray> made;
    const QString key = QStringLiteral("%1-%2-%3").arg(arabic).arg(landscape).arg(rows);
    if (!made.contains(key))
        made.insert(key, AccPdfSample::make(arabic).document(landscape, rows).toPdf());
    return made.value(key);
}

// Both parameters are taken by value because the coroutine can be suspended long after its caller
// returned: its frame has to own the format and a share of the log. A build still waiting when
// cleanup() resets g_log therefore writes to its own log, not to the next test's.
QCoro::Task<QByteArray> buildSample(std::shared_ptr<BuildLog> log, QPageLayout format)
{
    // The number is taken before any wait, so it stays this build's own even when a later build
    // starts meanwhile.
    const int call = log->calls++;
    log->formats << format;
    if (!log->delaysMs.isEmpty()) {
        // With {400, 10} call 0 waits 400 ms and call 1 waits 10 ms; call 2 is past the end and
        // takes the last entry, 10 ms again.
        const int delay = log->delaysMs.value(call, log->delaysMs.constLast());
        if (delay > 0) {
            QTimer timer;
            timer.setSingleShot(true);
            timer.start(delay);
            // Without a delay this point is never reached and the build runs to its end inside the
            // call that started it, which is why tests may check the page's state right after
            // open().
            co_await timer;
        }
    }
    // Counted before the throw, so a failing build is one that has answered too.
    ++log->answered;
    // The text travels as UTF-8 in the exception, so Arabic messages come through to the page
    // unchanged.
    if (log->failure)
        throw std::runtime_error(log->failure->toStdString());
    co_return samplePdf(log->arabic, log->landscape, log->rows);
}

// Set between init() and cleanup() only; null outside a test.
std::shared_ptr<BuildLog> g_log;

// A build that ends well but with the wrong bytes, as when a server sends an error page in place
// of the report. No exception is thrown here, so the page has to notice it from the content.
QCoro::Task<QByteArray> notAPdf()
{
    co_return QByteArrayLiteral("<html>502 Bad Gateway</html>");
}

AccPdfBuild countingBuild()
{
    // The log is captured now rather than looked up at each call, so a page keeps counting in the
    // log of the test that opened it.
    std::shared_ptr<BuildLog> log = g_log;
    // The lambda only passes its arguments on and is no coroutine itself. Were it one, its
    // captures would live in the lambda object and not in the coroutine frame, and would be gone
    // if the build object were destroyed during a wait.
    return [log](QPageLayout format) { return buildSample(log, std::move(format)); };
}

// The task is dropped by its callers: a QCoro task starts at once and goes on running without its
// task object. `done` turns true only when the awaited open() has completed, which is how tests
// see that a preview has let its caller continue.
QCoro::Task<> openAndMark(QWidget *parent, AccPdfBuild build, QString jobName, QPageLayout format, QString title,
                          std::shared_ptr<bool> done)
{
    co_await AccPrintPreview::open(parent, std::move(build), std::move(jobName), std::move(format), std::move(title));
    *done = true;
}

QList<AccSnackBar *> snackBars(const QWidget *window)
{
    // Only visible bars count, so one that is hidden but still a child of the window does not
    // spoil a check for exactly one or none.
    QList<AccSnackBar *> shown;
    for (AccSnackBar *bar : window->findChildren<AccSnackBar *>())
        if (bar->isVisible())
            shown << bar;
    return shown;
}

// Acts as a user picking an entry. setCurrentIndex() alone does not emit activated(), which Qt
// keeps for choices made by the user, so it is emitted by hand; that also lets a test choose the
// entry that is already current.
void chooseZoom(AccPrintPreviewPage *page, int index)
{
    QComboBox *box = page->sidebar()->zoomBox();
    box->setCurrentIndex(index);
    Q_EMIT box->activated(index);
}

} // namespace

void TestAccPrintPreview::initTestCase()
{
    // The program's look is put on the application before any window exists, so sizes and colours
    // are measured with the real style.
    accApplyProgramLook(qApp);
    // The folder serves all tests of the class, so each file written into it needs a name of its
    // own.
    QVERIFY(m_dir.isValid());
}

void TestAccPrintPreview::init()
{
    // The locale controller is one object for the whole process, and a test that switched to
    // Arabic leaves it that way, so English labels are restored here.
    AccLocaleController::instance()->setLocale(AccLocale::en);
    g_log = std::make_shared<BuildLog>();
    // A new flag rather than resetting the old one: a preview left open by an earlier test still
    // holds the old flag and cannot set this one.
    m_openDone = std::make_shared<bool>(false);
}

void TestAccPrintPreview::cleanup()
{
    // The window goes first, while g_log is still set, so nothing that reacts to its destruction
    // finds the log missing.
    m_window.reset();
    g_log.reset();
}

// A second call in the same test replaces m_window and so destroys the first window with all its
// children.
QWidget *TestAccPrintPreview::plainWindow(int width, int height)
{
    m_window = std::make_unique<QWidget>();
    auto *layout = new QVBoxLayout(m_window.get());
    m_content = new QLineEdit(m_window.get());
    layout->addWidget(m_content);
    layout->addStretch(1);
    m_window->resize(width, height);
    m_window->show();
    // The edit gets the focus so that a preview has something to take it from and give it back to.
    // The focus becomes real only once the window is active, so tests that check it wait for that
    // first.
    m_content->setFocus();
    return m_window.get();
}

AccPrintPreviewPage *TestAccPrintPreview::open(QWidget *window, const QString &jobName, const QString &title,
                                                bool landscape)
{
    // The coroutine runs up to its first wait within this call, so the page already exists when
    // current() is asked on the next line. With several previews over one window the result is the
    // newest, topmost one.
    openAndMark(window, countingBuild(), jobName, AccPrintPreview::a4(landscape ? QPageLayout::Landscape : QPageLayout::Portrait),
                title, m_openDone);
    return AccPrintPreviewPage::current(window);
}

// ---- rules -------------------------------------------------------------------

void TestAccPrintPreview::zoomLabels_data()
{
    QTest::addColumn<qreal>("zoom");
    QTest::addColumn<QString>("label");
    // One label for each entry of zoomSteps, in the same order; a step added there without a label
    // here runs past the end of this list.
    const QStringList steps{"75%", "100%", "125%", "150%", "175%", "200%", "250%"};
    for (size_t i = 0; i < AccPrintPreviewPage::zoomSteps.size(); ++i)
        QTest::addRow("step %s", qPrintable(steps.at(i))) << AccPrintPreviewPage::zoomSteps[i] << steps.at(i);
    // 0.125 is 12.5 percent and gives 13%.
    QTest::newRow("half rounds up") << 0.125 << "13%";
    // 0.334 is 33.4 percent and gives 33%.
    QTest::newRow("below half rounds down") << 0.334 << "33%";
}

// Pure text rule, tested without a page; the header and the zoom box are compared with such labels
// in the tests that open one.
void TestAccPrintPreview::zoomLabels()
{
    QFETCH(qreal, zoom);
    QFETCH(QString, label);
    QCOMPARE(AccPrintPreviewPage::zoomLabel(zoom), label);
}

void TestAccPrintPreview::shareFileNames_data()
{
    QTest::addColumn<QString>("jobName");
    QTest::addColumn<QString>("job");
    QTest::addColumn<QString>("file");
    // A name that is empty once trimmed falls back to a fixed word, so neither the print job nor
    // the file goes without a name.
    QTest::newRow("blanks") << "   " << "document" << "document.pdf";
    QTest::newRow("empty") << "" << "document" << "document.pdf";
    QTest::newRow("blanks around") << " inv-7 " << "inv-7" << "inv-7.pdf";
    QTest::newRow("tab and line") << "\tWASTE-12\n" << "WASTE-12" << "WASTE-12.pdf";
    // Trimming touches the ends only; blanks between other characters belong to the name.
    QTest::newRow("blank inside kept") << "supplier- 4" << "supplier- 4" << "supplier- 4.pdf";
}

// Checks the naming rule twice: as plain functions, then through a real page, so that a page
// passing on the raw name instead of the trimmed one is caught too.
void TestAccPrintPreview::shareFileNames()
{
    QFETCH(QString, jobName);
    QFETCH(QString, job);
    QFETCH(QString, file);
    QCOMPARE(AccPrintPreview::effectiveJobName(jobName), job);
    QCOMPARE(AccPrintPreview::shareFileName(jobName), file);

    // What the page hands on when printing and sharing.
    AccFakePrintBridge printer;
    AccFakeShareBridge sharer;
    AccPrintPreviewPage *page = open(plainWindow(900, 700), jobName);
    // accRunTask() is given the page's own tasks here instead of clicks on the buttons, so the
    // records of the bridges can be read straight after it.
    accRunTask(page->printDocument());
    accRunTask(page->shareDocument());
    QCOMPARE(printer.jobs().size(), 1);
    QCOMPARE(printer.jobs().constFirst().name, job);
    QCOMPARE(sharer.shares().size(), 1);
    QCOMPARE(sharer.shares().constFirst().fileName, file);
}

// The rule the rows pin down is the area less 56, held between 320 and 860, and only then
// multiplied by the zoom. For 300 at 1.5, 244 is raised to 320 and gives 480; zooming before the
// limits would give 366.
void TestAccPrintPreview::pageWidthRule_data()
{
    QTest::addColumn<qreal>("area");
    QTest::addColumn<qreal>("zoom");
    QTest::addColumn<int>("width");
    QTest::newRow("300 at 1.0: the least") << 300.0 << 1.0 << 320;
    QTest::newRow("300 at 1.5") << 300.0 << 1.5 << 480;
    QTest::newRow("1200 at 1.0: the most") << 1200.0 << 1.0 << 860;
    // 1200 less 56 is 1144, cut to 860, and 860 times 2.5 is 2150: the upper limit holds for the
    // unzoomed page, so a zoomed page may be wider than the area and has to be scrolled.
    QTest::newRow("1200 at 2.5") << 1200.0 << 2.5 << 2150;
    QTest::newRow("600 at 1.0: less 56") << 600.0 << 1.0 << 544;
    QTest::newRow("600 at 0.75") << 600.0 << 0.75 << 408;
    // 376 less 56 is 320 exactly, and 916 less 56 is 860 exactly, so these two rows stand on the
    // limits, where an error of one pixel in the margin shows.
    QTest::newRow("376 at 1.0: just the least") << 376.0 << 1.0 << 320;
    QTest::newRow("916 at 1.0: just the most") << 916.0 << 1.0 << 860;
}

void TestAccPrintPreview::pageWidthRule()
{
    QFETCH(qreal, area);
    QFETCH(qreal, zoom);
    QFETCH(int, width);
    QCOMPARE(AccPdfPagesView::pageWidth(area, zoom), width);
}

// ---- building and showing ----------------------------------------------------

void TestAccPrintPreview::buildsOnOpenZoomPrintAndShare()
{
    AccFakePrintBridge printer;
    AccFakeShareBridge sharer;
    AccPrintPreviewPage *page = open(plainWindow(1100, 800));
    QVERIFY(page);
    // From here on the count goes up by one for each act that needs a document: 1 for opening, 2
    // and 3 for two zoom changes, 4 for the print and 5 for the share.
    QCOMPARE(g_log->calls, 1);
    QCOMPARE(page->header()->zoomText(), QStringLiteral("100%"));
    QCOMPARE(page->sidebar()->zoomBox()->currentText(), QStringLiteral("100%"));
    // No waiting is needed: without a delay in the log the build has ended inside open().
    QCOMPARE(page->pagesView()->state(), AccPdfPagesView::State::pages);
    QCOMPARE(page->pagesView()->pageCount(), 3);

    // The seven steps, in order, each by its label.
    QStringList offered;
    for (int i = 0; i < page->sidebar()->zoomBox()->count(); ++i)
        offered << page->sidebar()->zoomBox()->itemText(i);
    QCOMPARE(offered, QStringList({"75%", "100%", "125%", "150%", "175%", "200%", "250%"}));

    chooseZoom(page, 0);
    QCOMPARE(page->zoom(), 0.75);
    QCOMPARE(g_log->calls, 2);
    QCOMPARE(page->header()->zoomText(), QStringLiteral("75%"));
    QCOMPARE(page->pagesView()->zoom(), 0.75);
    // The same step again is no change.
    chooseZoom(page, 0);
    // Still 2, although activated() was emitted again: the page compares the chosen step with its
    // zoom before it builds.
    QCOMPARE(g_log->calls, 2);
    chooseZoom(page, 6);
    QCOMPARE(g_log->calls, 3);
    QCOMPARE(page->header()->zoomText(), QStringLiteral("250%"));

    page->sidebar()->printButton()->click();
    // Printing ends through the event loop, so the flag is polled; the counts below are read only
    // after it has dropped.
    QTRY_VERIFY(!page->isPrinting());
    QCOMPARE(g_log->calls, 4);
    QCOMPARE(printer.printed().size(), 1);
    page->sidebar()->shareButton()->click();
    QTRY_VERIFY(!page->isSharing());
    QCOMPARE(g_log->calls, 5);
    QCOMPARE(sharer.shares().size(), 1);
    // The bytes shared are the build's answer itself, not something rendered or written again.
    QCOMPARE(sharer.shares().constFirst().pdf, samplePdf(false, false, 60));

    // Every build is handed the page's page format; a cancelled print builds nothing.
    for (const QPageLayout &format : std::as_const(g_log->formats))
        QVERIFY(format.isEquivalentTo(AccPrintPreview::a4()));
    // Makes the fake print dialog answer as if cancelled. The count stays at 5, so the document is
    // built only after the dialog was accepted.
    printer.setAccepting(false);
    page->sidebar()->printButton()->click();
    QTRY_VERIFY(!page->isPrinting());
    QCOMPARE(g_log->calls, 5);
    // A cancelled print is no failure and shows no message.
    QVERIFY(snackBars(m_window.get()).isEmpty());
    // Neither printing, sharing nor zooming ends the preview, so whoever awaits open() is still
    // waiting.
    QVERIFY(!*m_openDone);
}

void TestAccPrintPreview::pagesAreShownAtTheAreasWidth_data()
{
    QTest::addColumn<int>("windowWidth");
    QTest::addColumn<int>("zoomIndex");
    QTest::addColumn<int>("areaWidth");
    QTest::addColumn<int>("pageWidth");
    // Narrow windows put the pages under the panel, across the window.
    QTest::newRow("300 at 1.0") << 300 << 1 << 300 << 320;
    // Index 3 is 150%, as the steps start with 75% at index 0.
    QTest::newRow("300 at 1.5") << 300 << 3 << 300 << 480;
    // Wide ones beside the panel and its rule.
    const int beside = PrintSidebar::wideWidth + 1;
    // The panel's width and one pixel for its rule are added, so that exactly 1200 remain for the
    // pages.
    QTest::newRow("1200 at 1.0") << 1200 + beside << 1 << 1200 << 860;
    QTest::newRow("1200 at 2.5") << 1200 + beside << 6 << 1200 << 2150;
}

// Ties the width rule to the rectangles really laid out, with the panel beside or above the pages.
void TestAccPrintPreview::pagesAreShownAtTheAreasWidth()
{
    QFETCH(int, windowWidth);
    QFETCH(int, zoomIndex);
    QFETCH(int, areaWidth);
    QFETCH(int, pageWidth);
    AccPrintPreviewPage *page = open(plainWindow(windowWidth, 900));
    chooseZoom(page, zoomIndex);
    // The view gets its final width when the layout has run, so it is awaited before the
    // rectangles are read.
    QTRY_COMPARE(page->pagesView()->width(), areaWidth);
    const QList<QRect> rects = page->pagesView()->pageRects();
    QCOMPARE(rects.size(), 3);
    for (const QRect &rect : rects) {
        QCOMPARE(rect.width(), pageWidth);
        // A4 upright (595 by 842 points in the file): as high as its proportions make it.
        QCOMPARE(rect.height(), qRound(pageWidth * 842.0 / 595.0));
    }
    // 16 apart, 16 from the top, at least 20 from the sides, centred.
    QCOMPARE(rects.at(0).top(), AccPdfPagesView::endPadding);
    // QRect::bottom() is the last row inside the rectangle, hence the extra 1. With 320 by 453
    // pages the first spans 16 to 468 and the second starts at 485, and 485 - 468 - 1 is 16.
    QCOMPARE(rects.at(1).top() - rects.at(0).bottom() - 1, AccPdfPagesView::pageGap);
    const QWidget *canvas = page->pagesView()->scrollArea()->widget();
    QVERIFY(rects.at(0).left() >= AccPdfPagesView::sidePadding);
    // Compares the free space on the left with that on the right; an odd number of spare pixels
    // cannot be split evenly, so a difference of 1 is allowed.
    QVERIFY(qAbs(rects.at(0).left() - (canvas->width() - rects.at(0).right() - 1)) <= 1);
    // The canvas ends right after the last page's padding, so scrolling to the end shows no
    // further empty space.
    QCOMPARE(canvas->height(), rects.constLast().bottom() + 1 + AccPdfPagesView::endPadding);
}

void TestAccPrintPreview::layoutFollowsTheWindowWidth_data()
{
    // The two rows sit on either side of the limit: 600 itself is already wide.
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("compact");
    QTest::newRow("599: compact") << 599 << true;
    QTest::newRow("600: wide") << 600 << false;
}

void TestAccPrintPreview::layoutFollowsTheWindowWidth()
{
    QFETCH(int, width);
    QFETCH(bool, compact);
    AccFakePrintBridge printer;
    // The print is held so that it is still running when the window is resized further down.
    printer.hold();
    AccPrintPreviewPage *page = open(plainWindow(width, 760));
    QCOMPARE(page->isCompact(), compact);
    QTRY_VERIFY(page->sidebar()->isVisible());
    const QRect panel = page->sidebar()->geometry();
    // The header's parent holds the header and the pages, so its rectangle stands for everything
    // beside or below the panel.
    const QRect main = page->header()->parentWidget()->geometry();
    if (compact) {
        QCOMPARE(panel.width(), width);
        QVERIFY(main.top() > panel.bottom());
        QCOMPARE(page->sidebar()->titleLabel()->maxLines(), 4);
        QVERIFY(!page->sidebar()->zoomHint());
        // Print, share and back side by side.
        const int printY = page->sidebar()->printButton()->y();
        QCOMPARE(page->sidebar()->shareButton()->y(), printY);
        QCOMPARE(page->sidebar()->backButton()->y(), printY);
    } else {
        QCOMPARE(panel.width(), PrintSidebar::wideWidth);
        QCOMPARE(panel.left(), 0);
        QVERIFY(main.left() > panel.right());
        QCOMPARE(page->sidebar()->titleLabel()->maxLines(), 6);
        QVERIFY(page->sidebar()->zoomHint());
        // Print over share, across the panel; back at its foot.
        QVERIFY(page->sidebar()->shareButton()->y() > page->sidebar()->printButton()->y());
        QCOMPARE(page->sidebar()->printButton()->width(), page->sidebar()->shareButton()->width());
        QVERIFY(page->sidebar()->backButton()->geometry().bottom() > panel.height() - 40);
    }

    // Crossing 600 swaps the layout and keeps the zoom and a running print.
    chooseZoom(page, 3);
    page->sidebar()->printButton()->click();
    QVERIFY(page->isPrinting());
    // Read after the click, so that a build started by the print is not taken for one caused by
    // the resize.
    const int calls = g_log->calls;
    // Goes to the other side of the limit in both rows: 599 grows to 900 and 600 shrinks to 420.
    m_window->resize(compact ? 900 : 420, 760);
    QTRY_COMPARE(page->isCompact(), !compact);
    QCOMPARE(page->sidebar()->zoomBox()->currentText(), QStringLiteral("150%"));
    QVERIFY(page->sidebar()->printButton()->isBusy());
    // The busy state has to survive the swap; a button that came back enabled would let a second
    // print start beside the first.
    QVERIFY(!page->sidebar()->printButton()->isEnabled());
    QCOMPARE(g_log->calls, calls);
    printer.release();
    QTRY_VERIFY(page->sidebar()->printButton()->isEnabled());
}

void TestAccPrintPreview::olderBuildAnsweringLateIsDropped()
{
    // The first build answers after 400 ms and the second 10 ms after it starts, so the answers
    // arrive in the opposite order of the requests.
    g_log->delaysMs = {400, 10};
    AccPrintPreviewPage *page = open(plainWindow(900, 700));
    QCOMPARE(page->pagesView()->state(), AccPdfPagesView::State::building);
    QVERIFY(page->pagesView()->findChild<AccSpinner *>()->isVisible());
    chooseZoom(page, 5);
    QTRY_COMPARE(page->pagesView()->state(), AccPdfPagesView::State::pages);
    QCOMPARE(page->pagesView()->zoom(), 2.0);
    // The first build ends later and changes nothing.
    QVERIFY(accWaitUntil([] { return g_log->answered == 2; }));
    QCOMPARE(g_log->calls, 2);
    QCOMPARE(page->pagesView()->zoom(), 2.0);
    // 900 less the 269 of the panel and its rule leaves 631 for the pages; less 56 that is 575,
    // within the limits, and doubled 1150.
    QCOMPARE(page->pagesView()->pageRects().constFirst().width(), AccPdfPagesView::pageWidth(900 - 269, 2.0));
}

// ---- print and share -----------------------------------------------------------

void TestAccPrintPreview::twoQuickPrintsOpenOneDialog()
{
    AccFakePrintBridge printer;
    printer.hold();
    AccPrintPreviewPage *page = open(plainWindow(900, 700));
    AccBusyButton *print = page->sidebar()->printButton();
    print->click();
    // QAbstractButton::click() does nothing on a disabled button, so this click is stopped by the
    // button.
    print->click();
    // The direct call goes past the disabled button and has to be stopped by the page's own busy
    // check.
    page->printDocument();
    QCOMPARE(printer.jobs().size(), 1);
    QCOMPARE(printer.openDialogs(), 1);
    QVERIFY(page->isPrinting());
    QVERIFY(print->isBusy());
    QVERIFY(!print->isEnabled());
    // Lets the held dialog finish; until then the busy flag must not drop.
    printer.release();
    QTRY_VERIFY(!page->isPrinting());
    QVERIFY(!print->isBusy());
    QVERIFY(print->isEnabled());
    QCOMPARE(printer.printed().size(), 1);
    // Once done it prints again.
    print->click();
    QTRY_COMPARE(printer.printed().size(), 2);
}

void TestAccPrintPreview::printAndShareRunTogether()
{
    AccFakePrintBridge printer;
    AccFakeShareBridge sharer;
    // Both ends are held, so that the two jobs surely overlap and the test decides which one ends
    // first.
    printer.hold();
    sharer.hold();
    AccPrintPreviewPage *page = open(plainWindow(900, 700));
    page->sidebar()->printButton()->click();
    // A running print locks its own button only.
    QVERIFY(page->sidebar()->shareButton()->isEnabled());
    page->sidebar()->shareButton()->click();
    // The second click meets a share that is already running and must not open another dialog.
    page->sidebar()->shareButton()->click();
    QVERIFY(page->isPrinting());
    QVERIFY(page->isSharing());
    QCOMPARE(printer.openDialogs(), 1);
    QCOMPARE(sharer.openDialogs(), 1);
    QCOMPARE(sharer.shares().size(), 1);
    // Share ends first; print keeps running.
    sharer.release();
    QTRY_VERIFY(!page->isSharing());
    QVERIFY(page->isPrinting());
    printer.release();
    QTRY_VERIFY(!page->isPrinting());
    // One build to show, one to share, one to print: each its own.
    QCOMPARE(g_log->calls, 3);
}

void TestAccPrintPreview::failingBuildShowsItsTextAndThePanelStaysUsable()
{
    AccFakePrintBridge printer;
    AccFakeShareBridge sharer;
    // Set before open(), because the first build has already failed when open() returns.
    g_log->failure = QStringLiteral("The report could not be made: no rows");
    AccPrintPreviewPage *page = open(plainWindow(900, 700));
    QCOMPARE(page->pagesView()->state(), AccPdfPagesView::State::failed);
    QCOMPARE(page->pagesView()->failureText(), *g_log->failure);
    auto *text = page->pagesView()->findChild<QLabel *>(QStringLiteral("accPdfPagesFailure"));
    QVERIFY(text->isVisible());
    // The text can come from outside the program; as plain text, any markup in it is shown and not
    // interpreted.
    QCOMPARE(text->textFormat(), Qt::PlainText);

    // The panel works: zoom builds again, print and share try and say why not.
    QVERIFY(page->sidebar()->zoomBox()->isEnabled());
    chooseZoom(page, 2);
    // Zooming after a failure tries again, so a passing fault does not force the user to leave the
    // preview.
    QCOMPARE(g_log->calls, 2);
    page->sidebar()->shareButton()->click();
    QTRY_VERIFY(!page->isSharing());
    QCOMPARE(snackBars(m_window.get()).size(), 1);
    QCOMPARE(snackBars(m_window.get()).constFirst()->text(), *g_log->failure);
    // The share builds its document before it hands anything to the bridge, so a failed build
    // never reaches it.
    QVERIFY(sharer.shares().isEmpty());
    page->sidebar()->printButton()->click();
    QTRY_VERIFY(!page->isPrinting());
    // Still one bar after a second failure: the new message takes the place of the old one instead
    // of stacking on it.
    QCOMPARE(snackBars(m_window.get()).size(), 1);
    QVERIFY(printer.printed().isEmpty());

    // A build that answers bytes that are not a PDF is a failure too.
    const AccPdfBuild junk = [](QPageLayout) { return notAPdf(); };
    // Uses openAndMark() directly, since open() always takes the counting build; the separate flag
    // leaves m_openDone to the first page.
    openAndMark(m_window.get(), junk, QString(), AccPrintPreview::a4(), QStringLiteral("x"), std::make_shared<bool>(false));
    AccPrintPreviewPage *other = AccPrintPreviewPage::current(m_window.get());
    // The second preview lies over the first, and current() gives the newer one.
    QVERIFY(other != page);
    QCOMPARE(other->pagesView()->state(), AccPdfPagesView::State::failed);
    QCOMPARE(other->pagesView()->failureText(), QStringLiteral("The document is not a PDF file that can be read"));
}

void TestAccPrintPreview::failingShareShowsOneSnackBarAndCanBeTriedAgain()
{
    AccFakeShareBridge sharer;
    AccPrintPreviewPage *page = open(plainWindow(900, 700));
    // Applies to the next share alone, so the second try below goes through.
    sharer.failNext(QStringLiteral("/home/u/Documents/inv-7.pdf: Permission denied"));
    page->sidebar()->shareButton()->click();
    QTRY_VERIFY(!page->isSharing());
    const QList<AccSnackBar *> bars = snackBars(m_window.get());
    QCOMPARE(bars.size(), 1);
    QCOMPARE(bars.constFirst()->text(), QStringLiteral("/home/u/Documents/inv-7.pdf: Permission denied"));
    QVERIFY(page->sidebar()->shareButton()->isEnabled());
    QVERIFY(!page->sidebar()->shareButton()->isBusy());

    page->sidebar()->shareButton()->click();
    QTRY_VERIFY(!page->isSharing());
    // The fake records the failed try as well as the good one, hence 2.
    QCOMPARE(sharer.shares().size(), 2);
    // The bar of the first try is still showing; the successful one adds none.
    QCOMPARE(snackBars(m_window.get()).size(), 1);
}

void TestAccPrintPreview::failingPrintShowsItsText()
{
    AccFakePrintBridge printer;
    AccPrintPreviewPage *page = open(plainWindow(900, 700));
    printer.failNext(QStringLiteral("The printer could not start printing"));
    page->sidebar()->printButton()->click();
    QTRY_VERIFY(!page->isPrinting());
    QCOMPARE(snackBars(m_window.get()).size(), 1);
    QCOMPARE(snackBars(m_window.get()).constFirst()->text(), QStringLiteral("The printer could not start printing"));
    QVERIFY(page->sidebar()->printButton()->isEnabled());
    page->sidebar()->printButton()->click();
    // Only finished prints are counted here, so the failed one before it leaves the count at 1.
    QTRY_COMPARE(printer.printed().size(), 1);
}

// All four combinations of job and ending, since success and failure reach the closed page by
// different ways.
void TestAccPrintPreview::closedPageShowsNothingAfterwards_data()
{
    QTest::addColumn<bool>("sharing");
    QTest::addColumn<bool>("failing");
    QTest::newRow("print fails") << false << true;
    QTest::newRow("print ends") << false << false;
    QTest::newRow("share fails") << true << true;
    QTest::newRow("share ends") << true << false;
}

void TestAccPrintPreview::closedPageShowsNothingAfterwards()
{
    QFETCH(bool, sharing);
    QFETCH(bool, failing);
    AccFakePrintBridge printer;
    AccFakeShareBridge sharer;
    // The cast gives both branches the common base type; the two fakes are unrelated classes
    // otherwise and the conditional would not compile.
    AccFakeBridgeGate &gate = sharing ? static_cast<AccFakeBridgeGate &>(sharer) : printer;
    gate.hold();
    // Armed now, but the failure only comes out when the gate is released, by then after the page
    // has closed.
    if (failing)
        gate.failNext(QStringLiteral("late failure"));
    // A guarded pointer, because the page deletes itself during the test and that is checked
    // below.
    QPointer<AccPrintPreviewPage> page = open(plainWindow(900, 700));
    (sharing ? page->sidebar()->shareButton() : page->sidebar()->printButton())->click();
    QCOMPARE(gate.openDialogs(), 1);
    page->sidebar()->backButton()->click();
    QVERIFY(page->isClosed());
    QVERIFY(!page->isVisible());
    // The caller of open() goes on at once and is not kept waiting by a dialog that is still open.
    QTRY_VERIFY(*m_openDone);
    // The job ends only now, with its page already closed; whatever follows it must cope with
    // that.
    gate.release();
    QTRY_COMPARE(gate.openDialogs(), 0);
    QTRY_VERIFY(!page);
    // One more round of events gives a message that was posted late the chance to appear before
    // none is expected.
    QCoreApplication::processEvents();
    QVERIFY(snackBars(m_window.get()).isEmpty());
}

// ---- closing -------------------------------------------------------------------

void TestAccPrintPreview::backClosesAndGivesTheContentBack()
{
    QWidget *window = plainWindow(900, 700);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // The edit must really have the focus before the preview opens, or there would be nothing for
    // it to give back.
    QTRY_VERIFY(m_content->hasFocus());
    QPointer<AccPrintPreviewPage> page = open(window);
    // The page covers the window and nothing under it takes keys.
    QCOMPARE(page->geometry(), window->rect());
    // Disabling the content keeps keys and the Tab order away from it; covering it alone would
    // not.
    QVERIFY(!m_content->isEnabled());
    QVERIFY(!m_content->hasFocus());
    QVERIFY(!*m_openDone);
    page->sidebar()->backButton()->click();
    QTRY_VERIFY(*m_openDone);
    QVERIFY(m_content->isEnabled());
    // The focus returns after the content is enabled again, since a disabled widget cannot take
    // it.
    QTRY_VERIFY(m_content->hasFocus());
    QTRY_VERIFY(!page);
    QVERIFY(!AccPrintPreviewPage::current(window));
    // A later visit starts at 100% again.
    chooseZoom(open(window), 4);
    // The preview set to 175% is still open below this one, and the new page starts with a zoom of
    // its own.
    AccPrintPreviewPage *again = open(window);
    QCOMPARE(again->zoom(), 1.0);
}

void TestAccPrintPreview::windowCloseClosesThePreviewFirst()
{
    auto app = std::make_unique<KorvaneAccountingApp>(*AccLocaleController::instance());
    // Kept with its own type for the caption bar and the body, since m_window takes over ownership
    // as a plain QWidget.
    KorvaneAccountingApp *window = app.get();
    m_window = std::move(app);
    m_content = new QLineEdit(window->body());
    window->body()->layout()->addWidget(m_content);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QPointer<AccPrintPreviewPage> page = open(window);
    // Under the caption bar, which stays uncovered.
    QCOMPARE(page->geometry().top(), window->captionBar()->geometry().bottom() + 1);
    QVERIFY(window->captionBar()->isEnabled());

    QCloseEvent close;
    // Sent directly, the event only asks the window for its answer. A refused event means that the
    // close was used up by the preview.
    QApplication::sendEvent(window, &close);
    QVERIFY(!close.isAccepted());
    QVERIFY(window->isVisible());
    QTRY_VERIFY(*m_openDone);
    QVERIFY(m_content->isEnabled());
    QTRY_VERIFY(!page);

    // The caption bar's close button, while another preview shows.
    *m_openDone = false;
    page = open(window);
    window->captionBar()->closeButton()->click();
    QVERIFY(window->isVisible());
    QTRY_VERIFY(*m_openDone);
    QTRY_VERIFY(!page);

    // With no preview the window closes.
    QCloseEvent next;
    QApplication::sendEvent(window, &next);
    // Accepting the event does not hide the window, since that is done by QWidget::close(), so the
    // real close is called after it.
    QVERIFY(next.isAccepted());
    QVERIFY(window->close());
    QVERIFY(!window->isVisible());
}

void TestAccPrintPreview::topmostPreviewAnswersTheCloseButton()
{
    QWidget *window = plainWindow(900, 700);
    auto firstDone = std::make_shared<bool>(false);
    // The first preview gets its own flag, as open() uses m_openDone for the second; this way the
    // test can tell which of the two has ended.
    openAndMark(window, countingBuild(), QStringLiteral("a"), AccPrintPreview::a4(), QStringLiteral("first"), firstDone);
    QPointer<AccPrintPreviewPage> first = AccPrintPreviewPage::current(window);
    QPointer<AccPrintPreviewPage> second = open(window);
    QVERIFY(first != second);
    // A preview under another one is disabled just like ordinary content.
    QVERIFY(!first->isEnabled());

    QCloseEvent close;
    QApplication::sendEvent(window, &close);
    QVERIFY(!close.isAccepted());
    QTRY_VERIFY(*m_openDone);
    QVERIFY(!*firstDone);
    QCOMPARE(AccPrintPreviewPage::current(window), first.data());
    QVERIFY(first->isEnabled());
    // The content stays disabled while the first preview still covers it; closing the second
    // enables only the layer directly below.
    QVERIFY(!m_content->isEnabled());

    QCloseEvent again;
    QApplication::sendEvent(window, &again);
    QVERIFY(!again.isAccepted());
    QTRY_VERIFY(*firstDone);
    QVERIFY(m_content->isEnabled());
    QTRY_VERIFY(!first && !second);
}

void TestAccPrintPreview::relabelsInPlace()
{
    AccPrintPreviewPage *page = open(plainWindow(1000, 760));
    chooseZoom(page, 2);
    // Remembered so that the change of language can be shown to build nothing.
    const int calls = g_log->calls;
    QCOMPARE(page->sidebar()->printButton()->text(), QStringLiteral("Print"));
    QCOMPARE(page->sidebar()->shareButton()->text(), QStringLiteral("Share PDF"));
    QCOMPARE(page->sidebar()->backButton()->text(), QStringLiteral("Back"));
    // In English the panel stands left of the pages; the check after the switch expects the
    // reverse.
    QVERIFY(page->sidebar()->geometry().left() < page->header()->parentWidget()->geometry().left());

    // The labels are compared right after this call, so they change within it; only the new
    // positions need the event loop and are awaited.
    AccLocaleController::instance()->setLocale(AccLocale::ar);
    QCOMPARE(page->sidebar()->printButton()->text(), QStringLiteral("طباعة"));
    QCOMPARE(page->sidebar()->shareButton()->text(), QStringLiteral("مشاركة PDF"));
    QCOMPARE(page->sidebar()->backButton()->text(), QStringLiteral("رجوع"));
    QCOMPARE(page->sidebar()->zoomHint()->text(), QStringLiteral("اختر نسبة التكبير لمعاينة أوضح للوثيقة"));
    // The panel moves to the right; zoom and document stay.
    QTRY_VERIFY(page->sidebar()->geometry().left() > page->header()->parentWidget()->geometry().left());
    QCOMPARE(page->header()->zoomText(), QStringLiteral("125%"));
    QCOMPARE(g_log->calls, calls);
    QCOMPARE(page->pagesView()->state(), AccPdfPagesView::State::pages);
}

// ---- the save-a-copy bridge --------------------------------------------------------

namespace {

// A right-to-left page: a title, then a row of a label, an amount and a
// name (drawn right to left); a gap too tall for the rest of the page, left
// out at the top of the next, and a text on that second page.
AccPdfDocument arabicLines()
{
    const AccPdfStyle style(AccPdfFonts::regular(), 10);
    // A4 is 842 points high, so 794 remain between the two margins. The gap below takes 770, and
    // the title and the row need more than the 24 left over, so the gap falls on the page break.
    AccPdfDocument document(AccPdfPageFormat::a4Portrait(QMarginsF(24, 24, 24, 24)));
    document.setDirection(Qt::RightToLeft);
    document.setTitle(QStringLiteral("سند قبض"));
    document.add({AccPdfText::text(QStringLiteral("سند قبض رقم 7"), style),
                  AccPdf::row({AccPdfText::text(QStringLiteral("المبلغ"), style).expanded(),
                               AccPdfText::ltr(QStringLiteral("1.000000"), style).expanded(),
                               AccPdfText::text(QStringLiteral("مورد الخضار"), style).expanded()}),
                  AccPdf::gap(770), AccPdfText::text(QStringLiteral("الصفحة الثانية"), style)});
    return document;
}

// The job is taken by value, so the coroutine owns it after the caller's local variable is gone.
QCoro::Task<> openJob(QWidget *window, AccPreviewJob job)
{
    co_await AccPreviewJob::open(window, std::move(job));
}

} // namespace

// The preview reads the text the program laid out, in logical order (the
// amount's digits as written, the row's cells first to last), page by page
// through a text interface, with a caret that the keyboard moves line by line
// and page by page; the preview's panels are named.
void TestAccPrintPreview::aScreenReaderReadsTheLaidOutText()
{
    // The reading order is checked without a window first, so a fault in it is told apart from one
    // in the accessible view. Cells are joined by tabs and lines by line feeds, and the gap leaves
    // no line behind.
    const QStringList pages = accPdfReadingText(arabicLines().layout());
    QCOMPARE(pages.size(), 2);
    QCOMPARE(pages.at(0), QStringLiteral("سند قبض رقم 7\nالمبلغ\t1.000000\tمورد الخضار"));
    QCOMPARE(pages.at(1), QStringLiteral("الصفحة الثانية"));

    QWidget *window = plainWindow(1100, 800);
    // Keyboard focus needs an active window; an exposed one is not enough.
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    AccPreviewJob job;
    job.name = QStringLiteral("receipt-7");
    job.title = QStringLiteral("Receipt 7");
    // The job takes the function itself, so the document is made when the preview asks for it.
    job.document = &arabicLines;
    openJob(window, job);
    AccPrintPreviewPage *page = AccPrintPreviewPage::current(window);
    QVERIFY(page);
    QCOMPARE(QAccessible::queryAccessibleInterface(page)->text(QAccessible::Name), QStringLiteral("Preview: Receipt 7"));
    QCOMPARE(QAccessible::queryAccessibleInterface(page->sidebar())->text(QAccessible::Name),
             QStringLiteral("Print options"));
    QCOMPARE(QAccessible::queryAccessibleInterface(page->sidebar()->zoomBox())->text(QAccessible::Name),
             QStringLiteral("Zoom"));
    QTRY_COMPARE(page->pagesView()->state(), AccPdfPagesView::State::pages);

    // The document has the focus and reads as the pages' text.
    QWidget *document = page->pagesView()->document();
    QTRY_VERIFY(document->hasFocus());
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(document);
    QCOMPARE(face->role(), QAccessible::Document);
    QCOMPARE(face->text(QAccessible::Name), QStringLiteral("Receipt 7"));
    QAccessibleTextInterface *text = face->textInterface();
    QVERIFY(text);
    // Each page is headed by its number, and a blank line parts it from the page before; the caret
    // steps below count these lines too.
    const QString expected = QStringLiteral("Page 1\n") + pages.at(0) + QStringLiteral("\n\nPage 2\n") + pages.at(1);
    QCOMPARE(text->text(0, text->characterCount()), expected);
    QCOMPARE(text->cursorPosition(), 0);

    // Created after the document has the focus, so that only the caret moves made by the four keys
    // below are counted.
    AccScreenReaderEar ear;
    int start = 0;
    int end = 0;
    QTest::keyClick(document, Qt::Key_Down);
    // The caret starts on "Page 1"; the first Down goes to the title, this one to the row.
    QTest::keyClick(document, Qt::Key_Down);
    QCOMPARE(text->textAtOffset(text->cursorPosition(), QAccessible::LineBoundary, &start, &end).trimmed(),
             QStringLiteral("المبلغ\t1.000000\tمورد الخضار"));
    // Goes to the heading of the next page, not to its first line of text.
    QTest::keyClick(document, Qt::Key_PageDown);
    QCOMPARE(text->textAtOffset(text->cursorPosition(), QAccessible::LineBoundary, &start, &end).trimmed(),
             QStringLiteral("Page 2"));
    // One line up from "Page 2" is the blank line between the pages, which reads as empty.
    QTest::keyClick(document, Qt::Key_Up);
    QCOMPARE(text->textAtOffset(text->cursorPosition(), QAccessible::LineBoundary, &start, &end).trimmed(),
             QString());
    // Two Down, one Page Down and one Up: one event for each key, so a reader hears every step
    // once.
    QCOMPARE(ear.namesOf(QAccessible::TextCaretMoved).size(), 4);
    QCOMPARE(ear.heard().constLast().cursor, text->cursorPosition());
}

void TestAccPrintPreview::savedCopyIsTheDocument_data()
{
    QTest::addColumn<QString>("jobName");
    QTest::addColumn<QString>("offered");
    QTest::addColumn<bool>("cancel");
    QTest::newRow("blanks") << "  " << "document.pdf" << false;
    QTest::newRow("trimmed") << " inv-7 " << "inv-7.pdf" << false;
    // A slash would be read as a folder, so it becomes a dash in the suggested name.
    QTest::newRow("separators made safe") << "MFG-a/b" << "MFG-a-b.pdf" << false;
    QTest::newRow("cancelled") << "inv-7" << "inv-7.pdf" << true;
}

void TestAccPrintPreview::savedCopyIsTheDocument()
{
    QFETCH(QString, jobName);
    QFETCH(QString, offered);
    QFETCH(bool, cancel);
    // No fake share bridge here: the program's own one runs, and only its file dialog is answered
    // by the script.
    AccScriptedFileDialogs dialogs;
    // The row's tag is part of the name, since m_dir is shared: the cancelled row must not find a
    // file saved by an earlier row.
    const QString target = m_dir.filePath(QStringLiteral("copy-%1.pdf").arg(QTest::currentDataTag()));
    if (cancel)
        dialogs.cancelSave();
    else
        dialogs.answerSave(target);
    AccPrintPreviewPage *page = open(plainWindow(900, 700), jobName);
    page->sidebar()->shareButton()->click();
    QTRY_VERIFY(!page->isSharing());
    QCOMPARE(dialogs.saveRequests().size(), 1);
    const AccSaveFileRequest request = dialogs.saveRequests().constFirst();
    QCOMPARE(request.suggestedName, offered);
    QCOMPARE(request.extensions, QStringList{QStringLiteral("pdf")});
    QCOMPARE(request.title, QStringLiteral("Share PDF"));
    // Saving and cancelling are both silent; a message is for failures only.
    QVERIFY(snackBars(m_window.get()).isEmpty());
    QFile file(target);
    QCOMPARE(file.exists(), !cancel);
    if (!cancel) {
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), samplePdf(false, false, 60));
    }
}

void TestAccPrintPreview::unwritableCopyShowsWhy()
{
    AccScriptedFileDialogs dialogs;
    // Neither of the two folders exists, so the file cannot be opened for writing, and the bridge
    // is not expected to create them.
    const QString target = m_dir.filePath(QStringLiteral("missing/folder/inv-7.pdf"));
    dialogs.answerSave(target);
    AccPrintPreviewPage *page = open(plainWindow(900, 700));
    page->sidebar()->shareButton()->click();
    QTRY_VERIFY(!page->isSharing());
    QCOMPARE(snackBars(m_window.get()).size(), 1);
    // The path stands first, in the platform's own notation and followed by a colon, so the user
    // sees which file the reason belongs to.
    QVERIFY(snackBars(m_window.get()).constFirst()->text().startsWith(QDir::toNativeSeparators(target) + u':'));
    QVERIFY(!QFile::exists(target));
    QVERIFY(page->sidebar()->shareButton()->isEnabled());
}

// ---- pictures ------------------------------------------------------------------

void TestAccPrintPreview::pictures_data()
{
    // The language passes through the table as a number and is turned back into an AccLocale in
    // the test.
    QTest::addColumn<int>("locale");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<QString>("failure");
    QTest::newRow("en-wide") << int(AccLocale::en) << QSize(1280, 800) << false << QString();
    QTest::newRow("ar-wide") << int(AccLocale::ar) << QSize(1280, 800) << false << QString();
    QTest::newRow("en-narrow") << int(AccLocale::en) << QSize(380, 760) << false << QString();
    QTest::newRow("ar-narrow") << int(AccLocale::ar) << QSize(380, 760) << false << QString();
    QTest::newRow("ar-wide-landscape-busy") << int(AccLocale::ar) << QSize(1100, 720) << true << QString();
    QTest::newRow("ar-narrow-failed") << int(AccLocale::ar) << QSize(380, 760) << false
                                      << QStringLiteral("تعذّر إعداد التقرير: الخادم غير متاح حالياً (502)");
    QTest::newRow("en-wide-failed") << int(AccLocale::en) << QSize(1100, 720) << false
                                    << QStringLiteral("The report could not be made: the service is not available (502)");
}

void TestAccPrintPreview::pictures()
{
    ACC_PICTURES_ONLY();
    QFETCH(int, locale);
    QFETCH(QSize, size);
    QFETCH(bool, landscape);
    QFETCH(QString, failure);
    const AccLocale language(static_cast<AccLocale::Value>(locale));
    AccLocaleController::instance()->setLocale(language);
    const bool ar = language == AccLocale::ar;
    // The log is filled in before open(), because the build reads it at once.
    g_log->arabic = ar;
    g_log->landscape = landscape;
    g_log->rows = landscape ? 30 : 60;
    if (!failure.isEmpty())
        g_log->failure = failure;

    auto app = std::make_unique<KorvaneAccountingApp>(*AccLocaleController::instance());
    KorvaneAccountingApp *window = app.get();
    m_window = std::move(app);
    window->resize(size);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const QString title = ar ? QStringLiteral("كشف حساب المورد — شركة النور للتجارة العامة والمقاولات، من 2025-01-01 "
                                              "إلى 2025-03-31")
                             : QStringLiteral("Supplier statement — Al Noor General Trading and Contracting Co., "
                                              "2025-01-01 to 2025-03-31");
    AccPrintPreviewPage *page = open(window, QStringLiteral("supplier-4"), title, landscape);
    AccFakePrintBridge printer;
    AccFakeShareBridge sharer;
    // The landscape row shows the two states that pass quickly, a running print and the message of
    // a failed share, so the print is held until the picture is taken.
    if (landscape) {
        printer.hold();
        page->sidebar()->printButton()->click();
        sharer.failNext(ar ? QStringLiteral("تعذّر حفظ الملف: لا توجد مساحة كافية على القرص")
                           : QStringLiteral("The file could not be saved: no space left on the device"));
        page->sidebar()->shareButton()->click();
        QTRY_VERIFY(!page->isSharing());
    }
    // The row decides the state waited for: with a failure text the pages never appear.
    QTRY_COMPARE(page->pagesView()->state(),
                 failure.isEmpty() ? AccPdfPagesView::State::pages : AccPdfPagesView::State::failed);
    // Nothing may still be moving when the picture is grabbed, or it would differ from run to run.
    QVERIFY(accLookSettled(window));

    // The panel at the start side in wide windows, above the pages in narrow ones.
    const QRect panel = page->sidebar()->geometry();
    const QRect main = page->header()->parentWidget()->geometry();
    if (page->isCompact())
        QVERIFY(main.top() > panel.bottom());
    else if (ar)
        QVERIFY(panel.left() > main.right());
    else
        QVERIFY(panel.right() < main.left());
    const QImage image = window->grab().toImage();
    const QString name = QStringLiteral("print_preview_%1.png").arg(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(image.save(QDir(accTestOutputFolder()).filePath(name)));
    if (!failure.isEmpty()) {
        // The text stands in the grey area, whole.
        const auto *text = page->pagesView()->findChild<QLabel *>(QStringLiteral("accPdfPagesFailure"));
        QVERIFY(text->isVisible());
        QCOMPARE(text->text(), failure);
        // The label's rectangle is mapped into the view, so a text running out of the visible area
        // fails.
        QVERIFY(page->pagesView()->rect().contains(QRect(text->mapTo(page->pagesView(), QPoint()), text->size())));
        // A wrapped text needs at least this height at its width; less would cut off its last
        // lines.
        QVERIFY(text->height() >= text->heightForWidth(text->width()));
        ACC_VERIFY_COLOUR(accPixelAt(image, window, page->pagesView(), QPoint(4, 4)), AccPdfPagesView::background);
        // There are no pages to look at after a failure, and the print is held in the landscape
        // row only, which has no failure.
        return;
    }
    // The preview's grey ground beside the first page, the page's white, the accent print button.
    const QRect first = page->pagesView()->pageRects().constFirst();
    const QWidget *canvas = page->pagesView()->scrollArea()->widget();
    // Subtracting (8, -40) gives a point 8 left of the page and 40 below its top, inside the side
    // padding of at least 20.
    ACC_VERIFY_COLOUR(accPixelAt(image, window, canvas, first.topLeft() - QPoint(8, -40)), AccPdfPagesView::background);
    // White in the page's own margin.
    ACC_VERIFY_COLOUR(accPixelAt(image, window, canvas, first.topLeft() + QPoint(10, 40)), 0xFFFFFFFF);
    AccBusyButton *print = page->sidebar()->printButton();
    // Close to the left edge at half height, where the label does not cover the button's colour.
    ACC_VERIFY_COLOUR(accPixelAt(image, window, print, QPoint(6, print->height() / 2)), AccColors::primary);

    // Ends the held print while the fakes still live; they go at the end of this function, before
    // cleanup() drops the window. In the other rows nothing is held.
    printer.release();
    QTRY_VERIFY(!page->isPrinting());
}

QTEST_MAIN(TestAccPrintPreview)
#include "tst_acc_print_preview.moc"
