#include "core/acc_transport_exception.h"
#include "printing/acc_pdf_raster.h"
#include "printing/acc_pdf_sample.h"
#include "printing/acc_pdf_tools.h"
#include "printing/preview/acc_print_bridge.h"
#include "printing/preview/acc_print_preview.h"

#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>


// The real print path without its dialog: a document's pages rendered and
// printed on a QPrinter writing PDF, checked with pdfinfo and by comparing
// the printed pages with the document's; and the page pictures it is made of.
class TestAccPrintBridge : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void rasterReadsPagesOnWhite();
    void rasterRefusesWhatIsNotAPdf_data();
    void rasterRefusesWhatIsNotAPdf();
    void readerMissingFromTheFolderIsAFailure();

    void printerIsNamedAndSetToThePageFormat();
    void printsEveryPageOnAPdfPrinter_data();
    void printsEveryPageOnAPdfPrinter();
    void unreadableDocumentPrintsNothing();

private:
    QTemporaryDir m_dir;
};

namespace {

QByteArray sample(bool landscape, int rows, bool arabic = false)
{
    return AccPdfSample::make(arabic).document(landscape, rows).toPdf();
}

// How far two pictures of a page differ, seen from afar: both shrunk to a
// quarter (which evens out how dark thin rules and small text come out in a
// picture of a picture), the mean of the differences of their grey levels
// (0 to 255).
double distance(const QImage &a, const QImage &b)
{
    const auto afar = [](const QImage &image) {
        return image.scaled(image.size() / 4, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_Grayscale8);
    };
    const QImage left = afar(a);
    const QImage right = afar(b);
    double sum = 0;
    for (int y = 0; y < left.height(); ++y)
        for (int x = 0; x < left.width(); ++x)
            sum += qAbs(qGray(left.pixel(x, y)) - qGray(right.pixel(x, y)));
    return sum / (left.width() * left.height());
}

// The share of a picture's pixels that are dark (ink).
double inkShare(const QImage &image)
{
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    int dark = 0;
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x)
            if (qGray(grey.pixel(x, y)) < 160)
                ++dark;
    return double(dark) / (grey.width() * grey.height());
}

} // namespace

void TestAccPrintBridge::initTestCase()
{
    QVERIFY(m_dir.isValid());
    if (!accPdfToolsPresent())
        QSKIP("poppler-utils is missing (scripts/install-deps installs it)");
}

void TestAccPrintBridge::rasterReadsPagesOnWhite()
{
    const AccPdfRaster raster(sample(true, 20));
    QVERIFY(raster.pageCount() >= 2);
    QCOMPARE(raster.pageSize(0).toSize(), QSize(842, 595));
    const QImage page = raster.render(0, QSize(421, 298));
    QCOMPARE(page.size(), QSize(421, 298));
    QVERIFY(!page.hasAlphaChannel());
    // The margin is white, not transparent black; the page has ink.
    QCOMPARE(page.pixel(3, 3), qRgb(255, 255, 255));
    QVERIFY(inkShare(page) > 0.01);
    QVERIFY(raster.render(0, QSize()).isNull());
}

void TestAccPrintBridge::rasterRefusesWhatIsNotAPdf_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("an error page") << QByteArray("<html><body>502 Bad Gateway</body></html>");
    QTest::newRow("a cut PDF") << sample(false, 5).left(400);
}

void TestAccPrintBridge::rasterRefusesWhatIsNotAPdf()
{
    QFETCH(QByteArray, bytes);
    QVERIFY_THROWS_EXCEPTION(AccFileException, AccPdfRaster raster(bytes));
}

void TestAccPrintBridge::readerMissingFromTheFolderIsAFailure()
{
    // A failure with the loader's text (naming the file it looked for), which
    // the preview shows as it shows a document that cannot be read.
    const QTemporaryDir empty;
    QVERIFY(empty.isValid());
    try {
        accLoadPdfReader(empty.path());
        QFAIL("the PDF reader was loaded from a folder without it");
    } catch (const AccFileException &failure) {
        QVERIFY2(failure.text().contains(empty.path() + QStringLiteral("/acc_pdf_reader")), qPrintable(failure.text()));
    }
}

void TestAccPrintBridge::printerIsNamedAndSetToThePageFormat()
{
    QPrinter printer(QPrinter::HighResolution);
    AccSystemPrintBridge::preparePrinter(printer, QStringLiteral("inv-7"), AccPrintPreview::a4(QPageLayout::Landscape));
    QCOMPARE(printer.docName(), QStringLiteral("inv-7"));
    const QPageLayout layout = printer.pageLayout();
    QCOMPARE(layout.orientation(), QPageLayout::Landscape);
    QCOMPARE(layout.pageSize().id(), QPageSize::A4);
    const QMarginsF margins = layout.margins(QPageLayout::Point);
    for (const qreal margin : {margins.left(), margins.top(), margins.right(), margins.bottom()})
        QVERIFY(qAbs(margin - 56.69) < 0.5);
}

void TestAccPrintBridge::printsEveryPageOnAPdfPrinter_data()
{
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("arabic");
    QTest::addColumn<int>("resolution");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QSize>("pageSize");
    QTest::newRow("two landscape pages") << true << 20 << false << int(QPrinter::HighResolution) << 2
                                         << QSize(842, 595);
    QTest::newRow("three upright pages, Arabic") << false << 60 << true << int(QPrinter::HighResolution) << 3
                                                 << QSize(595, 842);
}

void TestAccPrintBridge::printsEveryPageOnAPdfPrinter()
{
    QFETCH(bool, landscape);
    QFETCH(int, rows);
    QFETCH(bool, arabic);
    QFETCH(int, resolution);
    QFETCH(int, pages);
    QFETCH(QSize, pageSize);
    const QByteArray document = sample(landscape, rows, arabic);
    const AccPdfRaster source(document);
    QCOMPARE(source.pageCount(), pages);

    const QString path = accPdfOutputDirectory() + QStringLiteral("/printed-%1.pdf")
                                                       .arg(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-'));
    QFile::remove(path);
    QPrinter printer(static_cast<QPrinter::PrinterMode>(resolution));
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    AccSystemPrintBridge::preparePrinter(printer, QStringLiteral("inv-7"),
                                         AccPrintPreview::a4(landscape ? QPageLayout::Landscape : QPageLayout::Portrait));
    AccSystemPrintBridge::printPdf(printer, document);

    const QMap<QString, QString> info = accPdfInfo(path);
    QCOMPARE(info.value(QStringLiteral("Pages")), QString::number(pages));
    QCOMPARE(accPdfPageSize(path).toSize(), pageSize);
    QCOMPARE(info.value(QStringLiteral("Title")), QStringLiteral("inv-7"));

    // Each printed page is the document's page, over the whole paper.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const AccPdfRaster printed(file.readAll());
    QCOMPARE(printed.pageCount(), pages);
    const QSize size = landscape ? QSize(1684, 1190) : QSize(1190, 1684);
    QImage blank(size, QImage::Format_RGB32);
    blank.fill(Qt::white);
    for (int page = 0; page < pages; ++page) {
        const QImage expected = source.render(page, size);
        const QImage actual = printed.render(page, size);
        // The same page in the same place at the same scale: far closer to
        // the document's page than a blank page or the page moved by 2%.
        QImage moved = blank;
        QPainter(&moved).drawImage(QPoint(size.width() / 50, size.height() / 50), expected);
        const double printedOff = distance(expected, actual);
        QVERIFY2(printedOff < distance(expected, blank) / 2.5 && printedOff < distance(expected, moved) / 2.5,
                 qPrintable(QStringLiteral("page %1 is %2 off").arg(page + 1).arg(printedOff)));
        QVERIFY(inkShare(actual) > 0.005);
    }
}

void TestAccPrintBridge::unreadableDocumentPrintsNothing()
{
    const QString path = m_dir.filePath(QStringLiteral("never.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    QVERIFY_THROWS_EXCEPTION(AccFileException,
                             AccSystemPrintBridge::printPdf(printer, QByteArray("<html>502 Bad Gateway</html>")));
    QVERIFY(!QFile::exists(path));
}

QTEST_MAIN(TestAccPrintBridge)
#include "tst_acc_print_bridge.moc"
