/*
 * Tests the controller that holds the current language, stores the choice in the settings and
 * passes a change on to listeners, the layout direction, Qt's own texts and registered widgets.
 * setLocale() drives the effects checked here and does nothing when the language is already
 * current, so a test that wants a change has to start from another language. The signal and
 * direction tests build a controller of their own; the last test uses the shared instance(),
 * because accT() and accOnLocaleChanged() are given no controller.
 */
#include "l10n/acc_locale_controller.h"

#include "core/acc_settings.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

class TstAccLocaleController : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void storedLocale_data();
    void storedLocale();
    void sameLocaleWritesAndSignalsNothing();
    void otherLocaleSignalsOnceAndIsRemembered();
    void directionAndQtTextsFollowTheLanguage_data();
    void directionAndQtTextsFollowTheLanguage();
    void widgetsRelabelInPlace();

private:
    static QString stored();
    static void store(const QVariant &value);
};

QString TstAccLocaleController::stored()
{
    // An absent key gives an invalid QVariant, whose toString() is a null string, so a caller can
    // tell "nothing stored" from a stored empty text.
    return AccSettings::open()->value(AccLocaleController::preferenceKey()).toString();
}

// An invalid value stands for "no preference" and removes the key instead of writing it.
void TstAccLocaleController::store(const QVariant &value)
{
    const auto settings = AccSettings::open();
    if (value.isValid())
        settings->setValue(AccLocaleController::preferenceKey(), value);
    else
        settings->remove(AccLocaleController::preferenceKey());
    // Brings the change to the storage before the tested code opens the settings anew.
    settings->sync();
}

void TstAccLocaleController::init()
{
    // Qt Test calls init() before each data row too, so a language saved by one row cannot decide
    // the next.
    store(QVariant());
}

void TstAccLocaleController::storedLocale_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<AccLocale>("locale");
    QTest::newRow("absent") << QVariant() << AccLocale(AccLocale::ar);
    QTest::newRow("unknown") << QVariant(QStringLiteral("de")) << AccLocale(AccLocale::ar);
    // As text this is "7", which is no language code, so Arabic is expected.
    QTest::newRow("a number") << QVariant(7) << AccLocale(AccLocale::ar);
    QTest::newRow("Kurdish in capitals") << QVariant(QStringLiteral(" KU ")) << AccLocale(AccLocale::ku);
    QTest::newRow("Turkish") << QVariant(QStringLiteral("tr")) << AccLocale(AccLocale::tr);
}

void TstAccLocaleController::storedLocale()
{
    QFETCH(QVariant, value);
    QFETCH(AccLocale, locale);
    store(value);
    QCOMPARE(AccLocaleController::storedLocale(), locale);
}

void TstAccLocaleController::sameLocaleWritesAndSignalsNothing()
{
    AccLocaleController controller(AccLocale::fa);
    QSignalSpy spy(&controller, &AccLocaleController::changed);
    controller.setLocale(AccLocale::fa);
    QCOMPARE(spy.count(), 0);
    // Null, not merely empty: init() removed the key and setLocale() with the current language
    // must not write it back.
    QVERIFY(stored().isNull());
    QCOMPARE(controller.locale(), AccLocale(AccLocale::fa));
}

void TstAccLocaleController::otherLocaleSignalsOnceAndIsRemembered()
{
    AccLocaleController controller(AccLocale::ar);
    QSignalSpy spy(&controller, &AccLocaleController::changed);
    // The new language is current (and its texts in use) when the signal arrives.
    QString seenText;
    // Connected before setLocale(), since the lambda runs while the signal is being sent and
    // records what a listener can read at that moment.
    connect(&controller, &AccLocaleController::changed, this,
            [&] { seenText = controller.l10n().t(QStringLiteral("common.cancel")); });
    controller.setLocale(AccLocale::tr);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<AccLocale>(), AccLocale(AccLocale::tr));
    QCOMPARE(seenText, QStringLiteral("İptal"));
    QCOMPARE(controller.l10n().locale(), AccLocale(AccLocale::tr));
    QCOMPARE(stored(), QStringLiteral("tr"));
    QCOMPARE(AccLocaleController::storedLocale(), AccLocale(AccLocale::tr));
}

void TstAccLocaleController::directionAndQtTextsFollowTheLanguage_data()
{
    QTest::addColumn<AccLocale>("locale");
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<QString>("qtCancel");
    // Qt's own Arabic translation of its Cancel button.
    QTest::newRow("ar") << AccLocale(AccLocale::ar) << Qt::RightToLeft << QStringLiteral("ألغِ");
    // Kurdish: Kurdish labels, right to left, Qt's own texts in Arabic.
    QTest::newRow("ku") << AccLocale(AccLocale::ku) << Qt::RightToLeft << QStringLiteral("ألغِ");
    QTest::newRow("tr") << AccLocale(AccLocale::tr) << Qt::LeftToRight << QStringLiteral("İptal");
    QTest::newRow("en") << AccLocale(AccLocale::en) << Qt::LeftToRight << QStringLiteral("Cancel");
}

void TstAccLocaleController::directionAndQtTextsFollowTheLanguage()
{
    QFETCH(AccLocale, locale);
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(QString, qtCancel);
    // The starting language must differ from the row's, or setLocale() would return without
    // applying anything: the "en" row starts from Arabic, the others from English.
    AccLocaleController controller(locale == AccLocale::en ? AccLocale::ar : AccLocale::en);
    controller.setLocale(locale);
    QCOMPARE(QGuiApplication::layoutDirection(), direction);
    QDialogButtonBox buttons(QDialogButtonBox::Cancel);
    // The box is built after the change, so its button takes the text then in force. The "&" that
    // marks a shortcut key is removed before comparing.
    QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')), qtCancel);
}

void TstAccLocaleController::widgetsRelabelInPlace()
{
    AccLocaleController *controller = AccLocaleController::instance();
    QCOMPARE(AccLocaleController::instance(), controller);
    controller->setLocale(AccLocale::en);
    int calls = 0;
    auto label = std::make_unique<QLabel>();
    label->setProperty("typed", QStringLiteral("kept"));
    // The callback keeps a raw pointer, as the unique_ptr must stay outside to destroy the label
    // later in the test.
    accOnLocaleChanged(label.get(), [&calls, raw = label.get()] {
        ++calls;
        raw->setText(accT(QStringLiteral("common.recordCount"), {{QStringLiteral("n"), 3}}));
    });
    // Registering runs the callback once at once, so the label has its text without waiting for a
    // language change.
    QCOMPARE(calls, 1);
    QCOMPARE(label->text(), QStringLiteral("3 records"));

    controller->setLocale(AccLocale::ku);
    QCOMPARE(calls, 2);
    QCOMPARE(label->text(), QStringLiteral("3 تۆمار"));
    QCOMPARE(label->property("typed").toString(), QStringLiteral("kept"));
    controller->setLocale(AccLocale::ku);
    QCOMPARE(calls, 2);

    // Destroying the label must also end its registration; a later call would write through a
    // dangling pointer.
    label.reset();
    controller->setLocale(AccLocale::ar); // the destroyed owner is no longer called
    QCOMPARE(calls, 2);
    // The language did change although no callback ran. This is the program's own Cancel text,
    // which differs from Qt's Arabic one above.
    QCOMPARE(accT(QStringLiteral("common.cancel")), QStringLiteral("إلغاء"));
}

QTEST_MAIN(TstAccLocaleController)
#include "tst_acc_locale_controller.moc"
