/*
 * Builds one window holding the themed buttons, fields, card and snack bar, grabs it as a picture
 * and reads single pixels from it to check borders and fills. The program look is applied once
 * before any widget exists, and the gallery then runs for Arabic, right to left, and English, left
 * to right. Each run saves its picture for viewing. Focus matters throughout: the window has to be
 * active before a field shows its focus border, so both the gallery and the text position test go
 * through the same helper.
 */
#include "support/acc_pixels.h"
#include "theme/acc_card.h"
#include "theme/acc_spinner.h"
#include "theme/acc_theme.h"
#include "utils/acc_number_format.h"
#include "widgets/acc_currency_amount_text.h"
#include "widgets/acc_program_look.h"
#include "widgets/acc_snack_bar.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

// Renders the controls of the theme in Arabic and English to PNG files (for a
// person to look at) and checks their sizes and colours in the pictures.
class TestAccThemeGallery : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void gallery_data();
    void gallery();
    void fieldStatesKeepTextInPlace();
};

namespace {

// Filled by position from a braced list, so the order of the members must match both lists in
// textsFor. All are strings, and a swap would compile without complaint.
struct Texts
{
    QString title, subtitle, buttons, fields, save, cancel, retry, disabled, hint, typed, wrong, cardTitle, cardBody,
        cardLabel, snack;
};

Texts textsFor(const QString &language)
{
    // One amount serves both languages, so a negative number with an Arabic currency sign is seen
    // inside a right-to-left and a left-to-right sentence.
    const QString amount = accLtrIsolated(accFormatAmount(-1250000.5) + QStringLiteral(" د.ع"));
    if (language == QLatin1String("ar"))
        return {QStringLiteral("المظهر"), QStringLiteral("الأزرار والحقول والبطاقات"), QStringLiteral("الأزرار"),
                QStringLiteral("الحقول"), QStringLiteral("حفظ"), QStringLiteral("إلغاء"),
                QStringLiteral("إعادة المحاولة"), QStringLiteral("معطّل"), QStringLiteral("بحث…"),
                QStringLiteral("مورد المطبخ"), QStringLiteral("abc"), QStringLiteral("رصيد الصندوق"),
                QStringLiteral("الرصيد الحالي ") + amount, QStringLiteral("آخر تحديث 1:30 م"),
                QStringLiteral("تم الحفظ")};
    return {QStringLiteral("Theme"), QStringLiteral("Buttons, fields and cards"), QStringLiteral("Buttons"),
            QStringLiteral("Fields"), QStringLiteral("Save"), QStringLiteral("Cancel"), QStringLiteral("Retry"),
            QStringLiteral("Disabled"), QStringLiteral("Search…"), QStringLiteral("Kitchen supplier"),
            QStringLiteral("abc"), QStringLiteral("Cash balance"), QStringLiteral("Current balance ") + amount,
            QStringLiteral("Last update 1:30 PM"), QStringLiteral("Saved")};
}

// Shows `window`, makes it the active one and gives `focus` the keyboard.
bool showActive(QWidget *window, QWidget *focus)
{
    window->show();
    // The steps depend on each other: a window must be on screen before it can become active, and
    // a widget has keyboard focus only while its window is active. Each wait runs the event loop
    // and gives up after a timeout, which the caller sees as false.
    if (!QTest::qWaitForWindowExposed(window))
        return false;
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window))
        return false;
    focus->setFocus();
    return QTest::qWaitFor([focus] { return focus->hasFocus(); });
}

} // namespace

void TestAccThemeGallery::initTestCase()
{
    // Comes before any widget is made, so the windows of every test take the look from the start.
    accApplyProgramLook(qApp);
    QVERIFY(QFontInfo(AccText::body.font()).family() == AccText::family());
}

void TestAccThemeGallery::gallery_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("ar") << QStringLiteral("ar");
    QTest::newRow("en") << QStringLiteral("en");
}

void TestAccThemeGallery::gallery()
{
    QFETCH(QString, language);
    const Texts t = textsFor(language);
    // The direction belongs to the application and outlasts the window, so each row sets it
    // explicitly; otherwise the English row would inherit right to left from the Arabic one.
    QApplication::setLayoutDirection(language == QLatin1String("ar") ? Qt::RightToLeft : Qt::LeftToRight);

    // Lives on the stack and owns the widgets and layouts created below, which are freed with it
    // when the function ends.
    QWidget window;
    window.setWindowTitle(QStringLiteral("gallery"));
    window.resize(720, 560);
    auto *page = new QVBoxLayout(&window);
    page->setContentsMargins(20, 20, 20, 20);
    page->setSpacing(12);
    page->addWidget(accStyledLabel(t.title, AccText::pageTitle, &window));
    page->addWidget(accStyledLabel(t.subtitle, AccText::pageSubtitle, &window));

    page->addWidget(accStyledLabel(t.buttons, AccText::section, &window));
    auto *buttons = new QHBoxLayout;
    auto *filled = new QPushButton(t.save, &window);
    accSetButtonKind(filled, AccButtonKind::filled);
    // No kind is set here: the outlined look is what a plain button gets, and the pixel checks
    // below rely on that default.
    auto *outlined = new QPushButton(t.cancel, &window);
    auto *text = new QPushButton(t.retry, &window);
    accSetButtonKind(text, AccButtonKind::text);
    auto *disabled = new QPushButton(t.disabled, &window);
    accSetButtonKind(disabled, AccButtonKind::filled);
    disabled->setEnabled(false);
    auto *spinner = new AccSpinner(&window);
    // The list's type is written out because the elements are pointers to different classes, from
    // which none could be deduced.
    for (QWidget *w : std::initializer_list<QWidget *>{filled, outlined, text, disabled, spinner})
        buttons->addWidget(w);
    buttons->addStretch(1);
    page->addLayout(buttons);

    page->addWidget(accStyledLabel(t.fields, AccText::section, &window));
    auto *fields = new QHBoxLayout;
    auto *normal = new QLineEdit(&window);
    normal->setPlaceholderText(t.hint);
    auto *focused = new QLineEdit(t.typed, &window);
    auto *wrong = new QLineEdit(t.wrong, &window);
    accSetFieldError(wrong, true);
    for (QLineEdit *edit : {normal, focused, wrong})
        fields->addWidget(edit);
    page->addLayout(fields);

    auto *card = new AccCard(&window);
    auto *cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(16, 14, 16, 14);
    cardLayout->addWidget(accStyledLabel(t.cardTitle, AccText::section, card));
    cardLayout->addWidget(accStyledLabel(t.cardBody, AccText::body, card));
    cardLayout->addWidget(accStyledLabel(t.cardLabel, AccText::label, card));
    auto *amounts = new AccCurrencyAmountText(card);
    // One amount is a JSON number and the other a text, so the widget is fed both forms, along
    // with a row that is a payment.
    amounts->setAmounts(accJsonParse(
        R"([{"currency_code":"IQD","amount":1250000},{"currency_code":"USD","amount":"99.5","direction":"payment"}])"));
    cardLayout->addWidget(amounts);
    page->addWidget(card);
    page->addStretch(1);

    QVERIFY(showActive(&window, focused));
    // Shown before the grab so that it appears in the picture; the button passed in also leads it
    // to this window, whose size its position is checked against.
    AccSnackBar *snack = showAccSnackBar(filled, t.snack);
    QVERIFY(snack);
    // Lets pending layout and paint events run, so the grab and the geometry checks see the
    // settled window.
    QCoreApplication::processEvents();

    const QImage image = window.grab().toImage();
    const QString folder = accTestOutputFolder();
    // The language in the name keeps the second row from overwriting the first one's picture.
    QVERIFY(image.save(folder + QStringLiteral("/theme_gallery_%1.png").arg(language)));

    // Buttons: 40 high; the filled one red with its label in white.
    for (QPushButton *button : {filled, outlined, text})
        QCOMPARE(button->height(), AccTheme::buttonHeight);
    // Sampled at mid-width, three rows down: past the border and above the label, so the pixel
    // shows the plain fill.
    ACC_VERIFY_COLOUR(accPixelAt(image, &window, filled, {filled->width() / 2, 3}), AccColors::primary);
    ACC_VERIFY_COLOUR(accPixelAt(image, &window, outlined, {outlined->width() / 2, 0}), AccColors::border);
    // Just inside its border the outlined button shows the page colour, so it has no fill of its
    // own.
    ACC_VERIFY_COLOUR(accPixelAt(image, &window, outlined, {outlined->width() / 2, 3}), AccColors::scaffold);
    ACC_VERIFY_COLOUR(accPixelAt(image, &window, text, {text->width() / 2, 3}), AccColors::scaffold);

    // Fields: white with a hairline border; focus and error draw their colour.
    ACC_VERIFY_COLOUR(accPixelAt(image, &window, normal, {normal->width() / 2, 0}), AccColors::border);
    ACC_VERIFY_COLOUR(accPixelAt(image, &window, normal, {normal->width() / 2, 4}), AccColors::surface);
    // The focus border covers rows 0 and 1, while the error border further down covers row 0 only
    // and leaves row 1 white.
    ACC_VERIFY_COLOUR(accPixelAt(image, &window, focused, {focused->width() / 2, 0}), AccColors::primary);
    ACC_VERIFY_COLOUR(accPixelAt(image, &window, focused, {focused->width() / 2, 1}), AccColors::primary);
    ACC_VERIFY_COLOUR(accPixelAt(image, &window, wrong, {wrong->width() / 2, 0}), AccColors::error);
    ACC_VERIFY_COLOUR(accPixelAt(image, &window, wrong, {wrong->width() / 2, 1}), AccColors::surface);

    // The card: white, hairline border.
    ACC_VERIFY_COLOUR(accPixelAt(image, &window, card, {card->width() / 2, 0}), AccColors::border);
    // Four rows above the lower edge is past the border and inside the bottom margin of 14, where
    // no label can be hit.
    ACC_VERIFY_COLOUR(accPixelAt(image, &window, card, {card->width() / 2, card->height() - 4}), AccColors::surface);

    // The snack bar: 320 wide, centred, 20 above the bottom, dark.
    QCOMPARE(snack->width(), AccTheme::snackBarWidth);
    // Coordinates are relative to the window: at the width of 720 set above, (720 - 320) / 2 =
    // 200.
    QCOMPARE(snack->x(), (window.width() - AccTheme::snackBarWidth) / 2);
    // QRect::bottom() is the last row inside the rectangle, one less than top plus height, hence
    // the 1. In a window 560 high the bar ends at 540.
    QCOMPARE(snack->geometry().bottom() + 1, window.height() - 20);
    ACC_VERIFY_COLOUR(accPixelAt(image, &window, snack, {snack->width() / 2, 3}), AccColors::snackBar);
    QCOMPARE(snack->text(), t.snack);
}

void TestAccThemeGallery::fieldStatesKeepTextInPlace()
{
    // The wider focus border must not move the text.
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *a = new QLineEdit(QStringLiteral("x"), &window);
    auto *b = new QLineEdit(QStringLiteral("y"), &window);
    layout->addWidget(a);
    layout->addWidget(b);
    // The second field takes the focus, so the first can be measured in its unfocused state.
    QVERIFY(showActive(&window, b));
    // The top of the text cursor's rectangle stands in for the height at which the text is drawn.
    const int unfocused = a->inputMethodQuery(Qt::ImCursorRectangle).toRect().top();
    a->setFocus();
    QTRY_VERIFY(a->hasFocus());
    QCOMPARE(a->inputMethodQuery(Qt::ImCursorRectangle).toRect().top(), unfocused);
    // One field is now focused and the other is not, so equal heights show that the border's width
    // does not change the field's size.
    QCOMPARE(a->height(), b->height());
}

QTEST_MAIN(TestAccThemeGallery)
#include "tst_acc_theme_gallery.moc"
