#include "l10n/acc_locale_controller.h"
#include "theme/acc_icons.h"
#include "theme/acc_spinner.h"
#include "theme/acc_theme.h"
#include "widgets/acc_pagination_bar.h"
#include "widgets/acc_program_look.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <limits>

namespace {

// Where a chevron drawn on `image` points: the side on which its tip (the
// ink of the middle row) lies, compared with the ink of its top rows. Ink is
// dark and opaque.
Qt::Edge pointing(const QImage &image)
{
    const auto meanInkX = [&](int fromY, int toY) {
        qreal sum = 0;
        int count = 0;
        for (int y = fromY; y <= toY; ++y)
            for (int x = 0; x < image.width(); ++x)
                if (const QRgb p = image.pixel(x, y); qAlpha(p) > 128 && qGray(p) < 128)
                    sum += x, ++count;
        return count ? sum / count : -1.0;
    };
    const int h = image.height();
    const qreal middle = meanInkX(h / 2 - 1, h / 2 + 1);
    const qreal top = meanInkX(0, h / 2 - 4);
    return middle < top ? Qt::LeftEdge : Qt::RightEdge;
}

} // namespace

// The page switcher: its page lists, when it shows, what it reports and
// where its chevrons point.
class TestAccPaginationBar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        accApplyProgramLook(qApp);
        AccLocaleController::instance()->setLocale(AccLocale::en);
    }
    void cleanup() { AccLocaleController::instance()->setLocale(AccLocale::en); }

    void pageList_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("lastPage");
        QTest::addColumn<QList<int>>("expected");
        constexpr int e = AccPaginationBar::ellipsis;
        QTest::newRow("7 pages, page 4") << 4 << 7 << QList<int>{1, 2, 3, 4, 5, 6, 7};
        QTest::newRow("10, page 1") << 1 << 10 << QList<int>{1, 2, e, 10};
        QTest::newRow("10, page 3") << 3 << 10 << QList<int>{1, 2, 3, 4, e, 10};
        QTest::newRow("10, page 4") << 4 << 10 << QList<int>{1, e, 3, 4, 5, e, 10};
        QTest::newRow("10, page 7") << 7 << 10 << QList<int>{1, e, 6, 7, 8, e, 10};
        QTest::newRow("10, page 8") << 8 << 10 << QList<int>{1, e, 7, 8, 9, 10};
        QTest::newRow("10, page 10") << 10 << 10 << QList<int>{1, e, 9, 10};
        QTest::newRow("one page") << 1 << 1 << QList<int>{1};
        // Figures no list has: held within 1 … lastPage, nothing overflows.
        constexpr int most = std::numeric_limits<int>::max();
        constexpr int least = std::numeric_limits<int>::min();
        QTest::newRow("int limit") << most << most << QList<int>{1, e, most - 1, most};
        QTest::newRow("next to the int limit") << most - 1 << most << QList<int>{1, e, most - 2, most - 1, most};
        QTest::newRow("page past the last") << most << 10 << QList<int>{1, e, 9, 10};
        QTest::newRow("page 0") << 0 << 10 << QList<int>{1, 2, e, 10};
        QTest::newRow("lowest page") << least << 10 << QList<int>{1, 2, e, 10};
        QTest::newRow("no pages") << 0 << 0 << QList<int>{1};
        QTest::newRow("negative last page") << least << least << QList<int>{1};
    }
    void pageList()
    {
        QFETCH(int, page);
        QFETCH(int, lastPage);
        QFETCH(QList<int>, expected);
        QCOMPARE(AccPaginationBar::pageList(page, lastPage), expected);
        AccPaginationBar bar;
        bar.setFigures(page, lastPage, 500);
        QCOMPARE(bar.shownEntries(), expected);
        QCOMPARE(bar.pageButtons().size(), expected.count(AccPaginationBar::ellipsis) ? expected.size() - expected.count(AccPaginationBar::ellipsis) : expected.size());
        QVERIFY(bar.page() >= 1 && bar.page() <= bar.lastPage());
        // Each number fits its button, however many digits it has.
        for (QPushButton *button : bar.pageButtons()) {
            button->ensurePolished();
            QVERIFY2(button->width() >= button->fontMetrics().horizontalAdvance(button->text()),
                     qPrintable(button->text()));
        }
    }

    // One page without records: nothing; one page of 12: both steps
    // disabled and page 1 current.
    void visibility()
    {
        QWidget host;
        auto *bar = new AccPaginationBar(&host);
        bar->setFigures(1, 1, 0);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QVERIFY(!bar->isVisible());
        bar->setFigures(1, 1, 12);
        QVERIFY(bar->isVisible());
        QVERIFY(!bar->previousButton()->isEnabled());
        QVERIFY(!bar->nextButton()->isEnabled());
        QCOMPARE(bar->pageButtons().size(), 1);
        QCOMPARE(bar->pageButtons().first()->property("accCurrent").toBool(), true);
    }

    // Steps report page ± 1 and a page button its number; the current page,
    // a step at an end and everything while loading report nothing, and the
    // spinner follows next while loading.
    void requests()
    {
        QWidget host;
        host.resize(900, 80);
        auto *bar = new AccPaginationBar(&host);
        bar->setGeometry(0, 0, 900, 80);
        bar->setFigures(4, 10, 480);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QSignalSpy asked(bar, &AccPaginationBar::pageRequested);
        QTest::mouseClick(bar->previousButton(), Qt::LeftButton);
        QTest::mouseClick(bar->nextButton(), Qt::LeftButton);
        QPushButton *last = bar->pageButtons().last();
        QPushButton *current = nullptr;
        for (QPushButton *button : bar->pageButtons())
            if (button->property("accCurrent").toBool())
                current = button;
        QVERIFY(current);
        QTest::mouseClick(last, Qt::LeftButton);
        QTest::mouseClick(current, Qt::LeftButton);
        QCOMPARE(asked.size(), 3);
        QCOMPARE(asked.at(0).at(0).toInt(), 3);
        QCOMPARE(asked.at(1).at(0).toInt(), 5);
        QCOMPARE(asked.at(2).at(0).toInt(), 10);

        QVERIFY(!bar->showsSpinner());
        bar->setLoading(true);
        QVERIFY(bar->spinner()->isVisible());
        QTest::mouseClick(bar->previousButton(), Qt::LeftButton);
        QTest::mouseClick(bar->nextButton(), Qt::LeftButton);
        QTest::mouseClick(last, Qt::LeftButton);
        QCOMPARE(asked.size(), 3);
        QCoreApplication::processEvents();
        QVERIFY(bar->spinner()->mapTo(bar, QPoint(0, 0)).x() > bar->nextButton()->geometry().right());

        bar->setLoading(false);
        bar->setFigures(10, 10, 480);
        QVERIFY(!bar->nextButton()->isEnabled());
        bar->setFigures(1, 10, 480);
        QVERIFY(!bar->previousButton()->isEnabled());
    }

    // Each chevron points where its button leads: previous toward the start
    // edge, next toward the end edge, in both directions; the previous
    // button stands at the start edge.
    void chevrons_data()
    {
        QTest::addColumn<int>("locale");
        QTest::newRow("en") << int(AccLocale::en);
        QTest::newRow("ar") << int(AccLocale::ar);
    }
    void chevrons()
    {
        QFETCH(int, locale);
        const AccLocale language(static_cast<AccLocale::Value>(locale));
        // Built in the other language: the change of direction turns the chevrons.
        AccLocaleController::instance()->setLocale(language == AccLocale::ar ? AccLocale::en : AccLocale::ar);
        QWidget host;
        auto *bar = new AccPaginationBar(&host);
        bar->setGeometry(0, 0, 900, 80);
        bar->setFigures(2, 3, 30);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        AccLocaleController::instance()->setLocale(language);
        QCoreApplication::processEvents();
        const bool rtl = language.textDirection() == Qt::RightToLeft;
        const Qt::Edge start = rtl ? Qt::RightEdge : Qt::LeftEdge;
        const Qt::Edge end = rtl ? Qt::LeftEdge : Qt::RightEdge;
        const QImage previous = accIconPixmap(bar->previousGlyph(), Qt::black, 48).toImage();
        const QImage next = accIconPixmap(bar->nextGlyph(), Qt::black, 48).toImage();
        QCOMPARE(pointing(previous), start);
        QCOMPARE(pointing(next), end);
        // What the buttons show on screen, and where the chevrons sit: before
        // the label for previous, after it for next.
        const auto chevron = [](QPushButton *button) {
            return button->findChild<QWidget *>(QStringLiteral("accPageChevron"));
        };
        const auto label = [](QPushButton *button) {
            return button->findChild<QWidget *>(QStringLiteral("accPageStepLabel"));
        };
        const QImage shown = host.grab().toImage();
        const auto drawn = [&](QPushButton *button) {
            QWidget *glyph = chevron(button);
            const qreal ratio = shown.devicePixelRatio();
            return shown.copy(QRect(glyph->mapTo(&host, QPoint(0, 0)) * ratio, glyph->size() * ratio));
        };
        QCOMPARE(pointing(drawn(bar->previousButton())), start);
        QCOMPARE(pointing(drawn(bar->nextButton())), end);
        const auto before = [rtl](QWidget *a, QWidget *b) {
            return rtl ? a->mapToGlobal(QPoint()).x() > b->mapToGlobal(QPoint()).x()
                       : a->mapToGlobal(QPoint()).x() < b->mapToGlobal(QPoint()).x();
        };
        QVERIFY(before(chevron(bar->previousButton()), label(bar->previousButton())));
        QVERIFY(before(label(bar->nextButton()), chevron(bar->nextButton())));
        const bool previousAtStart = rtl ? bar->previousButton()->x() > bar->nextButton()->x()
                                         : bar->previousButton()->x() < bar->nextButton()->x();
        QVERIFY(previousAtStart);
    }
};

QTEST_MAIN(TestAccPaginationBar)
#include "tst_acc_pagination_bar.moc"
