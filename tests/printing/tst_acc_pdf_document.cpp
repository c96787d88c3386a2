#include "printing/acc_pdf_document.h"
#include "printing/acc_pdf_text.h"

#include "printing/acc_pdf_sample.h"
#include "printing/acc_pdf_tools.h"
#include "support/acc_pixels.h"

#include <QImage>
#include <QtTest>

// Written PDF files, checked with the poppler tools: pages, page size,
// embedded fonts, the text layer, and where the ink of the rendered page
// stands. The files and the rendered pages stay in $ACC_TEST_OUTPUT/pdf.
class TestAccPdfDocument : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void sample_data();
    void sample();
    void onePageWithoutBody();
    void textAcrossPages();
};

void TestAccPdfDocument::initTestCase()
{
    QVERIFY2(accPdfToolsPresent(), "poppler-utils is missing: run scripts/install-deps");
}

void TestAccPdfDocument::sample_data()
{
    QTest::addColumn<bool>("arabic");
    QTest::addColumn<bool>("landscape");
    QTest::newRow("ar-portrait") << true << false;
    QTest::newRow("ar-landscape") << true << true;
    QTest::newRow("en-portrait") << false << false;
    QTest::newRow("en-landscape") << false << true;
}

void TestAccPdfDocument::sample()
{
    QFETCH(bool, arabic);
    QFETCH(bool, landscape);
    const AccPdfSample sample = AccPdfSample::make(arabic);
    const AccPdfDocument document = sample.document(landscape, 120);
    const AccPdfLayout layout = document.layout();
    QVERIFY(layout.pageCount() >= 3);
    const QByteArray bytes = AccPdfDocument::toPdf(layout, sample.title);
    const QString name = QStringLiteral("sample-%1").arg(QString::fromLatin1(QTest::currentDataTag()));
    const QString path = accPdfWriteOutput(name + QStringLiteral(".pdf"), bytes);

    // Pages and page size (the writer rounds A4 to whole points).
    const QMap<QString, QString> info = accPdfInfo(path);
    QCOMPARE(info.value(QStringLiteral("Pages")).toInt(), layout.pageCount());
    QCOMPARE(info.value(QStringLiteral("Title")), sample.title);
    const QSizeF size = accPdfPageSize(path);
    const QSizeF expected = landscape ? QSizeF(842, 595) : QSizeF(595, 842);
    QVERIFY2(qAbs(size.width() - expected.width()) <= 1 && qAbs(size.height() - expected.height()) <= 1,
             qPrintable(info.value(QStringLiteral("Page size"))));

    // The three fonts, embedded, as subsets (the subset tag stands in the
    // font descriptors, and no font program is anywhere near a whole file).
    QStringList embedded;
    for (const AccPdfFontRow &row : accPdfFonts(path)) {
        if (row.embedded)
            embedded << row.name;
    }
    const QStringList fonts{QStringLiteral("NotoSansArabic-Regular"), QStringLiteral("NotoSansArabic-Bold"),
                            QStringLiteral("NotoSans-Regular")};
    const AccPdfSubsets subsets = accPdfSubsets(bytes);
    for (const QString &font : fonts) {
        QVERIFY2(embedded.contains(font), qPrintable(embedded.join(QLatin1Char(' '))));
        QVERIFY2(subsets.names.contains(font), qPrintable(subsets.names.join(QLatin1Char(' '))));
    }
    QVERIFY(subsets.largestProgram > 0);
    QVERIFY2(subsets.largestProgram < 100000, qPrintable(QString::number(subsets.largestProgram)));

    // The text layer.
    const QString words = accPdfWords(path);
    QVERIFY2(words.contains(accWithoutSpaces(AccPdfText::sanitize(sample.title))), qPrintable(words.left(400)));
    QVERIFY(words.contains(sample.amountShown));
    QVERIFY(words.contains(QStringLiteral("SKU-0120")));
    if (!arabic)
        QVERIFY(words.contains(QStringLiteral("Page%1/%1").arg(layout.pageCount())));

    // The rendered first page: the header starts at the right margin in
    // Arabic and at the left margin in English (72 dots per inch: a pixel is
    // a point).
    const QStringList pictures = accPdfRenderPages(path, accPdfOutputDirectory() + QLatin1Char('/') + name, 72);
    QCOMPARE(pictures.size(), layout.pageCount());
    const QImage first(pictures.first());
    QVERIFY(!first.isNull());
    const QRectF title = layout.items(0, AccPdfItem::Kind::text).at(1).textRect;
    const AccInkSpan ink = accInkSpan(first, title.toAlignedRect().adjusted(-4, -2, 4, 2), 0xFFFFFFFF);
    QVERIFY(!ink.isEmpty());
    const int pageWidth = first.width();
    if (arabic)
        QVERIFY2(qAbs(ink.last - (pageWidth - 24)) <= 2, qPrintable(QStringLiteral("%1").arg(ink.last)));
    else
        QVERIFY2(qAbs(ink.first - 24) <= 2, qPrintable(QStringLiteral("%1").arg(ink.first)));
}

void TestAccPdfDocument::onePageWithoutBody()
{
    // Nothing but a footer still makes one page, "1 / 1".
    AccPdfDocument document(AccPdfPageFormat::a4Portrait());
    const AccPdfStyle style(AccPdfFonts::regular(), 7);
    document.setFooter([style](int page, int pages) {
        return AccPdfText::ltr(QStringLiteral("%1 / %2").arg(page).arg(pages), style, AccPdfAlign::center);
    });
    const QString path = accPdfWriteOutput(QStringLiteral("one-page.pdf"), document.toPdf());
    QCOMPARE(accPdfInfo(path).value(QStringLiteral("Pages")), QStringLiteral("1"));
    QVERIFY(accPdfWords(path).contains(QStringLiteral("1/1")));
}

void TestAccPdfDocument::textAcrossPages()
{
    // Each page draws its own lines of a long text, once and in order.
    QString text;
    QString expected;
    for (int i = 1; i <= 150; ++i) {
        text += QStringLiteral("Line %1 مستودع\n").arg(i);
        expected += QStringLiteral("Line%1").arg(i);
    }
    AccPdfDocument document(AccPdfPageFormat::a4Portrait());
    document.add(AccPdfText::ltr(text.trimmed(), AccPdfStyle(AccPdfFonts::regular(), 8)));
    const QString path = accPdfWriteOutput(QStringLiteral("long-text.pdf"), document.toPdf());
    QVERIFY(accPdfInfo(path).value(QStringLiteral("Pages")).toInt() >= 2);
    QString words = accPdfWords(path);
    words.remove(QStringLiteral("مستودع"));
    QCOMPARE(words, expected);
}

QTEST_MAIN(TestAccPdfDocument)
#include "tst_acc_pdf_document.moc"
