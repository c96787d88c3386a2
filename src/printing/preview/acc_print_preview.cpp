/*
 * Lays a preview page over the window of the caller's widget and suspends the caller until that
 * page closes. A helper object in the coroutine's frame turns the page's closing or destruction
 * into one signal, which open() awaits. The other functions give the page format and names that go
 * with a preview.
 */
#include "printing/preview/acc_print_preview.h"

#include "printing/acc_pdf_page_format.h"
#include "printing/preview/acc_print_preview_page.h"

#include <QCoroSignal>
#include <QObject>
#include <QPageSize>
#include <QWidget>

namespace {

// Reports once that a preview closed: when it says so, or when it is
// destroyed first. A waiting task awaits this, not the page, whose own
// signals cannot wake anyone once it is gone.
class AccPreviewEnd : public QObject
{
    Q_OBJECT

public:
    explicit AccPreviewEnd(AccPrintPreviewPage *page)
    {
        connect(page, &AccPrintPreviewPage::closed, this, &AccPreviewEnd::settle);
        connect(page, &QObject::destroyed, this, &AccPreviewEnd::settle);
    }

Q_SIGNALS:
    void ended();

private:
    void settle()
    {
        // A page that closes and is then destroyed arrives here twice; only the first counts.
        if (m_done)
            return;
        m_done = true;
        Q_EMIT ended();
    }

    bool m_done = false;
};

} // namespace

QCoro::Task<> AccPrintPreview::open(QWidget *parent, Build build, QString jobName, QPageLayout pageFormat,
                                    QString title, AccPreviewBuild shown)
{
    if (!parent)
        co_return;
    auto *page = new AccPrintPreviewPage(std::move(title), std::move(build), std::move(pageFormat), std::move(jobName),
                                         parent->window(), std::move(shown));
    // Connected before control returns to the event loop, so a close by the user cannot be missed.
    AccPreviewEnd end(page);
    co_await qCoro(&end, &AccPreviewEnd::ended);
}

QPageLayout AccPrintPreview::a4(QPageLayout::Orientation orientation)
{
    // The margins are handed over in points, matching the unit given to the layout.
    const QMarginsF margins = AccPdfPageFormat::defaultMargins();
    return QPageLayout(QPageSize(QPageSize::A4), orientation, margins, QPageLayout::Point);
}

QString AccPrintPreview::effectiveJobName(const QString &jobName)
{
    const QString trimmed = jobName.trimmed();
    return trimmed.isEmpty() ? QStringLiteral("document") : trimmed;
}

QString AccPrintPreview::shareFileName(const QString &jobName)
{
    return effectiveJobName(jobName) + QStringLiteral(".pdf");
}

#include "acc_print_preview.moc"
