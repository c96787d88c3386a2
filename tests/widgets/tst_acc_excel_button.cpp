/*
 * Builds the export, import and template buttons through AccExcelHelper and checks their sizes,
 * labels, spinner and presses. The builder functions travel through the test data as values, so
 * one test body serves the three buttons. init() gives every row a new shown window and the
 * English locale, and cleanup() drops that window again. The spinner is judged from a grabbed
 * picture by counting pixels near the accent colour. The last test lays the looks out in a grid
 * and saves a picture per language.
 */
#include "l10n/acc_locale_controller.h"
#include "support/acc_pixels.h"
#include "theme/acc_colors.h"
#include "theme/acc_theme.h"
#include "widgets/acc_excel_helper.h"
#include "widgets/acc_program_look.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QtTest>

#include <functional>
#include <memory>

using ButtonBuilder = std::function<AccExcelButton *(bool busy, QWidget *context, bool enabled,
                                                     AccExcelHelper::Callback onPressed, bool compact)>;
// Qt Test stores a data column's values by metatype, so the function type has to be known to Qt
// before addColumn() and QFETCH can carry it.
Q_DECLARE_METATYPE(ButtonBuilder)

// The three toolbar buttons of the spreadsheet actions: sizes, labels, the
// spinner while busy, and when a press counts; pictures in Arabic and English.
class TestAccExcelButton : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void looks_data();
    void looks();
    void busyShowsATurningSpinner_data();
    void busyShowsATurningSpinner();
    void pressCountsOnlyWhenEnabled_data();
    void pressCountsOnlyWhenEnabled();
    void pictures_data();
    void pictures();

private:
    // The context handed to the builders; made anew by init() for each data row and null again
    // after cleanup().
    std::unique_ptr<QWidget> m_window;
};

namespace {

void addButtonRows()
{
    QTest::addColumn<ButtonBuilder>("build");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("arabic");
    // The address is wrapped in ButtonBuilder because a column checks the exact type of its value,
    // and a bare function pointer is a different type.
    QTest::newRow("export") << ButtonBuilder(&AccExcelHelper::exportButton) << "Export Excel"
                            << QStringLiteral("تصدير Excel");
    QTest::newRow("import") << ButtonBuilder(&AccExcelHelper::importButton) << "Import Excel"
                            << QStringLiteral("استيراد Excel");
    QTest::newRow("template") << ButtonBuilder(&AccExcelHelper::templateButton) << "Download template"
                              << QStringLiteral("تحميل النموذج");
}

// Pixels of the button's picture in the accent colour (the spinner's).
int accentPixels(QWidget *button)
{
    // The picture is in device pixels, so the count grows on a scaled screen; callers compare it
    // with zero or a low bound, not with an exact number.
    const QImage image = button->grab().toImage();
    // The OR below sets alpha to 255, so 0x00123456 is compared as 0xFF123456 and transparency
    // plays no part in the match.
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (accColourNear(image.pixel(x, y) | 0xFF000000u, AccColors::primary, 40))
                ++count;
    return count;
}

} // namespace

void TestAccExcelButton::initTestCase()
{
    accApplyProgramLook(qApp);
}

void TestAccExcelButton::init()
{
    // The locale controller is one shared instance, so a row must not rely on the language the row
    // before it left.
    AccLocaleController::instance()->setLocale(AccLocale::en);
    m_window = std::make_unique<QWidget>();
    m_window->resize(600, 200);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestAccExcelButton::cleanup()
{
    // Runs after a failed check too, when looks() may have returned with Arabic still set.
    m_window.reset();
    AccLocaleController::instance()->setLocale(AccLocale::en);
}

void TestAccExcelButton::looks_data()
{
    addButtonRows();
}

void TestAccExcelButton::looks()
{
    QFETCH(ButtonBuilder, build);
    QFETCH(QString, english);
    QFETCH(QString, arabic);

    // The two differ in the last argument alone, so the differences measured below come from the
    // compact flag.
    AccExcelButton *normal = build(false, m_window.get(), true, {}, false);
    AccExcelButton *compact = build(false, m_window.get(), true, {}, true);
    normal->show();
    compact->show();
    // Style fonts and sizes are settled when a widget is polished; forcing that here makes sure
    // the values read next are the final ones.
    normal->ensurePolished();
    compact->ensurePolished();
    QCOMPARE(normal->text(), english);
    QCOMPARE(normal->iconSize(), QSize(18, 18));
    QCOMPARE(normal->font().pixelSize(), 13);
    // The theme's outlined button: at least 40 high; the compact one at least 30.
    QCOMPARE(normal->minimumHeight(), AccTheme::buttonHeight);
    QCOMPARE(compact->iconSize(), QSize(15, 15));
    QCOMPARE(compact->font().pixelSize(), 11);
    QCOMPARE(compact->minimumHeight(), AccExcelButton::compactMinHeight);
    // Text sizes depend on the fonts of the machine, so the hints are compared with each other and
    // not with fixed numbers.
    QVERIFY(compact->sizeHint().height() < normal->sizeHint().height());
    QVERIFY(compact->sizeHint().width() < normal->sizeHint().width());
    QCOMPARE(accButtonKind(normal), AccButtonKind::outlined);

    // Re-labelled in place.
    AccLocaleController::instance()->setLocale(AccLocale::ar);
    // No event loop turn lies between the switch and this line: the new label must be set by the
    // time setLocale() returns.
    QCOMPARE(normal->text(), arabic);
    QCOMPARE(compact->text(), arabic);
}

void TestAccExcelButton::busyShowsATurningSpinner_data()
{
    addButtonRows();
}

void TestAccExcelButton::busyShowsATurningSpinner()
{
    QFETCH(ButtonBuilder, build);

    AccExcelButton *button = build(true, m_window.get(), true, {}, false);
    button->show();
    QVERIFY(button->isBusy());
    QVERIFY(button->isEnabled());
    // The arc's pixel count varies with its frame and the screen scale, hence a low bound.
    QVERIFY(accentPixels(button) > 10);
    // It turns: the picture changes over a few frames.
    const QImage first = button->grab().toImage();
    // The macro keeps processing events between its tries, which lets the animation advance;
    // comparing two grabs in a row would not.
    QTRY_VERIFY(button->grab().toImage() != first);

    // A spinner of the icon's size: the button keeps its size.
    const QSize busySize = button->sizeHint();
    // Taken before the flag changes. The zero count afterwards also shows that icon, text and
    // border hold no accent pixels, so the count above came from the spinner.
    button->setBusy(false);
    QCOMPARE(button->sizeHint(), busySize);
    QCOMPARE(accentPixels(button), 0);

    // Busy and disabled (what a page shows while its action runs): a grey arc.
    button->setBusy(true);
    button->setEnabled(false);
    QCOMPARE(accentPixels(button), 0);
}

void TestAccExcelButton::pressCountsOnlyWhenEnabled_data()
{
    QTest::addColumn<bool>("busy");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("presses");
    // The four rows cover both flags in full. The expected count follows `enabled` alone: a page
    // that wants to block a second press has to disable the button, as busy does not.
    QTest::newRow("idle") << false << true << 1;
    QTest::newRow("busy is not disabled") << true << true << 1;
    QTest::newRow("disabled") << false << false << 0;
    QTest::newRow("busy and disabled") << true << false << 0;
}

void TestAccExcelButton::pressCountsOnlyWhenEnabled()
{
    QFETCH(bool, busy);
    QFETCH(bool, enabled);
    QFETCH(int, presses);

    int pressed = 0;
    // The callback refers to a local counter, which is fine because no press is sent after this
    // function returns.
    AccExcelButton *button = AccExcelHelper::importButton(busy, m_window.get(), enabled, [&pressed] { ++pressed; });
    button->show();
    QCOMPARE(button->isEnabled(), enabled);
    QCOMPARE(button->isBusy(), busy);
    // Press and release are delivered before the call returns, so the counter can be read at once.
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(pressed, presses);
}

void TestAccExcelButton::pictures_data()
{
    QTest::addColumn<int>("locale");
    // The locale is stored as an int and cast back to AccLocale::Value in pictures().
    QTest::newRow("ar") << int(AccLocale::ar);
    QTest::newRow("en") << int(AccLocale::en);
}

void TestAccExcelButton::pictures()
{
    ACC_PICTURES_ONLY();
    QFETCH(int, locale);
    const AccLocale language(static_cast<AccLocale::Value>(locale));
    AccLocaleController::instance()->setLocale(language);

    // A toolbar card: a row per look, the three buttons in each.
    QWidget panel;
    panel.setAutoFillBackground(true);
    QPalette palette = panel.palette();
    palette.setColor(QPalette::Window, Qt::white);
    panel.setPalette(palette);
    auto *grid = new QGridLayout(&panel);
    grid->setContentsMargins(16, 16, 16, 16);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(12);
    const ButtonBuilder builders[] = {&AccExcelHelper::exportButton, &AccExcelHelper::importButton,
                                      &AccExcelHelper::templateButton};
    // The flags of one grid row; the name is the row's label and must stay Latin-1, as it is read
    // with fromLatin1().
    struct Look
    {
        const char *name;
        bool busy, enabled, compact;
    };
    const Look looks[] = {{"normal", false, true, false},
                          {"compact", false, true, true},
                          {"busy", true, true, false},
                          {"busy, compact", true, true, true},
                          {"busy, disabled", true, false, false},
                          {"disabled, compact", false, false, true}};
    int row = 0;
    for (const Look &look : looks) {
        grid->addWidget(new QLabel(QString::fromLatin1(look.name)), row, 0);
        // Column 0 holds the label. AlignLeading keeps a button at its own size instead of filling
        // the cell, and puts it on the right in Arabic.
        int column = 1;
        for (const ButtonBuilder &build : builders)
            grid->addWidget(build(look.busy, &panel, look.enabled, {}, look.compact), row, column++, Qt::AlignLeading);
        ++row;
    }
    // Columns 0 to 3 are in use; the empty fifth one takes up the 40 extra pixels of the panel, so
    // the buttons stay together.
    grid->setColumnStretch(4, 1);
    panel.resize(panel.sizeHint() + QSize(40, 0));
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QCOMPARE(panel.layoutDirection(), language.textDirection());

    const QImage image = panel.grab().toImage();
    QVERIFY(!image.isNull());
    // The data tag tells the files apart: the row "ar" is saved as excel_buttons_ar.png.
    const QString name = QStringLiteral("/excel_buttons_%1.png").arg(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(image.save(accTestOutputFolder() + name));
}

QTEST_MAIN(TestAccExcelButton)
#include "tst_acc_excel_button.moc"
