#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QPageLayout>
#include <QString>

#include <functional>

class QPrinter;
class QWidget;

// Builds a document's PDF bytes for a page format. A printer's build ignores
// the format and lays the document out on its own; it is called again for
// every show, print and share, so each copy is built afresh.
using AccPdfBuild = std::function<QCoro::Task<QByteArray>(QPageLayout)>;

// What is sent to the system print dialog: the job's name, the page format
// the dialog starts with, and the build that makes the document.
struct AccPrintJob
{
    QString name;
    QPageLayout pageLayout;
    AccPdfBuild build;
};

// The way to the system's printers. The program uses the system bridge; a
// test installs a fake one (and never opens a real dialog):
//
//   AccPrintBridge::setCurrent(&fake);   // ... and setCurrent(nullptr) after
//   co_await AccPrintBridge::current().print(this, std::move(job));
class AccPrintBridge
{
public:
    virtual ~AccPrintBridge() = default;

    // Asks for a printer over the window of `parent` and prints the job's
    // document on it; completes when it has been printed or the user
    // cancelled (a cancel is not reported). A failure throws.
    virtual QCoro::Task<> print(QWidget *parent, AccPrintJob job) = 0;

    // The bridge in use: the one installed, else the system's.
    static AccPrintBridge &current();
    // Installs `bridge` (not owned); null brings the system's back.
    static void setCurrent(AccPrintBridge *bridge);
};

// The system print dialog over a QPrinter named with the job's name and set
// to its page format. Once the user accepts, the document is built for the
// chosen paper and each page is drawn as a picture on a full page.
class AccSystemPrintBridge final : public AccPrintBridge
{
public:
    // Pages are drawn at the printer's resolution, at most this many dots an inch.
    static constexpr int maxDotsPerInch = 300;

    QCoro::Task<> print(QWidget *parent, AccPrintJob job) override;

    // Names the printer's job and sets its page format.
    static void preparePrinter(QPrinter &printer, const QString &jobName, const QPageLayout &pageLayout);
    // Prints every page of `pdf` on `printer`, each rendered at the printer's
    // resolution (at most maxDotsPerInch) and drawn over the whole paper,
    // keeping its proportions. Throws AccFileException when the bytes are
    // not a readable PDF or the printer fails.
    static void printPdf(QPrinter &printer, const QByteArray &pdf);
};
