/*
 * Opens the login screen's language picker, chooses or cancels in it by mouse and keyboard, and
 * checks what that does to the screen, the stored preference and accessibility events. The service
 * bench is signed out and unreachable, so no result depends on a service's answer. The locale
 * controller is one process-wide instance, so each test sets its own starting locale before it
 * opens the dialog through openDialog(). The dialog leaves the screen's children only after the
 * event loop turns, which is why the tests poll for its absence.
 */
#include "core/acc_settings.h"
#include "l10n/acc_locale_controller.h"
#include "screens/acc_lang_dialog.h"
#include "screens/acc_language_button.h"
#include "screens/acc_login_screen.h"
#include "services/acc_api.h"
#include "support/acc_screen_reader_ear.h"
#include "support/acc_service_bench.h"
#include "support/acc_typing.h"
#include "widgets/acc_accessibility.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

// The language button on the login screen and its dialog.
class TstAccLanguageButton : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void dialogListsTheLanguagesWithTheCurrentMarked_data();
    void dialogListsTheLanguagesWithTheCurrentMarked();
    void choosingRelabelsAndRedirectsAtOnce_data();
    void choosingRelabelsAndRedirectsAtOnce();
    void closingWithoutAChoiceChangesNothing_data();
    void closingWithoutAChoiceChangesNothing();
    void keyboardAndScreenReader();

private:
    // Clicks the login screen's language button and returns the dialog it opens.
    LangDialog *openDialog();

    // Declared before the screen so that it is destroyed after it: the screen is built over this
    // bench's api().
    std::unique_ptr<AccServiceBench> m_bench;
    std::unique_ptr<LoginScreen> m_screen;
};

namespace {

AccLocaleController &controller()
{
    return *AccLocaleController::instance();
}

} // namespace

// Qt Test calls this before every data row, not just once per test function, so each row gets a
// new bench and screen.
void TstAccLanguageButton::init()
{
    // The controller outlives the rows, so the locale an earlier row chose would otherwise still
    // be set when this screen is built.
    controller().setLocale(AccLocale::en);
    m_bench = std::make_unique<AccServiceBench>(AccServiceBenchOptions{.signedIn = false, .reachable = false});
    m_screen = std::make_unique<LoginScreen>(m_bench->api(), controller());
    m_screen->resize(800, 700);
    m_screen->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_screen.get()));
}

// Runs after a failed test too, which may have left its dialog open. The dialog is a child of the
// screen, so it is rejected and waited out before the screen goes, and the screen goes before the
// bench it uses.
void TstAccLanguageButton::cleanup()
{
    if (auto *dialog = m_screen->findChild<LangDialog *>())
        dialog->reject();
    QTRY_VERIFY(!m_screen->findChild<LangDialog *>());
    m_screen.reset();
    m_bench.reset();
}

// Looks for the dialog straight after click(), without waiting, so the click itself has to create
// it. Null means either that no dialog appeared or that it was not exposed in time; callers check
// for it before going on.
LangDialog *TstAccLanguageButton::openDialog()
{
    m_screen->languageButton()->click();
    auto *dialog = m_screen->findChild<LangDialog *>();
    if (dialog && !QTest::qWaitForWindowExposed(dialog))
        return nullptr;
    return dialog;
}

void TstAccLanguageButton::dialogListsTheLanguagesWithTheCurrentMarked_data()
{
    // A value streamed into a row must have exactly the column's type, which is why the
    // enumerators below are wrapped in AccLocale(...).
    QTest::addColumn<AccLocale>("current");
    QTest::addColumn<QString>("title");
    QTest::newRow("Arabic") << AccLocale(AccLocale::ar) << QStringLiteral("اختر اللغة");
    QTest::newRow("Kurdish") << AccLocale(AccLocale::ku) << QStringLiteral("زمان هەڵبژێرە");
    QTest::newRow("Persian") << AccLocale(AccLocale::fa) << QStringLiteral("انتخاب زبان");
    QTest::newRow("Turkish") << AccLocale(AccLocale::tr) << QStringLiteral("Dil seçin");
    QTest::newRow("English") << AccLocale(AccLocale::en) << QStringLiteral("Choose language");
}

void TstAccLanguageButton::dialogListsTheLanguagesWithTheCurrentMarked()
{
    QFETCH(AccLocale, current);
    QFETCH(QString, title);
    controller().setLocale(current);
    // The screen already exists when the locale changes, so this also checks that the tooltip
    // follows a change in place.
    QCOMPARE(m_screen->languageButton()->toolTip(), title);

    LangDialog *dialog = openDialog();
    QVERIFY(dialog);
    QVERIFY(dialog->isModal());
    // findChild() without a name takes the first label it meets, so the title has to come before
    // any other label in the dialog.
    QCOMPARE(dialog->findChild<QLabel *>()->text(), title);
    // Each language is listed under its own name, whichever one is current, so the same list holds
    // for all the data rows.
    const QStringList names{QStringLiteral("العربية"), QStringLiteral("کوردی"), QStringLiteral("فارسی"),
                            QStringLiteral("Türkçe"), QStringLiteral("English")};
    QStringList shown;
    for (QAbstractButton *row : dialog->rows()) {
        shown << row->text();
        // Compared in both directions: the row at the current locale's index must be checked and
        // each other row must not be.
        QCOMPARE(row->isChecked(), row == dialog->rows().at(current.index()));
    }
    // Comparing whole lists also catches a missing, extra or misplaced row, and index() relies on
    // that order.
    QCOMPARE(shown, names);
    QVERIFY(dialog->panel()->width() <= LangDialog::panelMaxWidth);
    // The dialog covers the window it belongs to.
    QCOMPARE(dialog->geometry(), m_screen->geometry());
}

void TstAccLanguageButton::choosingRelabelsAndRedirectsAtOnce_data()
{
    QTest::addColumn<AccLocale>("from");
    QTest::addColumn<AccLocale>("chosen");
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("subtitle");
    QTest::newRow("English to Arabic") << AccLocale(AccLocale::en) << AccLocale(AccLocale::ar) << Qt::RightToLeft
                                       << QStringLiteral("تسجيل الدخول") << QStringLiteral("محاسبة ومخزون");
    QTest::newRow("Arabic to Turkish") << AccLocale(AccLocale::ar) << AccLocale(AccLocale::tr) << Qt::LeftToRight
                                       << QStringLiteral("Giriş yap") << QStringLiteral("Muhasebe ve stok");
    QTest::newRow("English to Kurdish") << AccLocale(AccLocale::en) << AccLocale(AccLocale::ku) << Qt::RightToLeft
                                        << QStringLiteral("چوونەژوورەوە") << QStringLiteral("ژمێریاری و کۆگا");
    QTest::newRow("Persian to English") << AccLocale(AccLocale::fa) << AccLocale(AccLocale::en) << Qt::LeftToRight
                                        << QStringLiteral("Sign in") << QStringLiteral("Accounting & inventory");
    // Choosing the language already in use still accepts the dialog, but must not announce a
    // change.
    QTest::newRow("the current one") << AccLocale(AccLocale::fa) << AccLocale(AccLocale::fa) << Qt::RightToLeft
                                     << QStringLiteral("ورود") << QStringLiteral("حسابداری و انبار");
}

void TstAccLanguageButton::choosingRelabelsAndRedirectsAtOnce()
{
    QFETCH(AccLocale, from);
    QFETCH(AccLocale, chosen);
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(QString, button);
    QFETCH(QString, subtitle);
    controller().setLocale(from);
    QTest::keyClicks(m_screen->loginIdField(), QStringLiteral("sara@example.com"));
    // This text holds Arabic letters, which QTest::keyClicks cannot send because it converts each
    // character to Latin-1.
    accTypeText(m_screen->passwordField(), QStringLiteral("سر123"));
    // Kept to prove later that the field is still the same object, not a rebuilt one with its text
    // copied over.
    QLineEdit *loginId = m_screen->loginIdField();
    // Created after the starting locale is set, so it counts only what the choice causes.
    QSignalSpy changed(&controller(), &AccLocaleController::changed);

    LangDialog *dialog = openDialog();
    QVERIFY(dialog);
    QSignalSpy finished(dialog, &QDialog::finished);
    QTest::mouseClick(dialog->rows().at(chosen.index()), Qt::LeftButton);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.constFirst().at(0).toInt(), int(QDialog::Accepted));

    // The button's task resumes on the next turn of the event loop.
    QTRY_VERIFY(!m_screen->findChild<LangDialog *>());
    QCOMPARE(controller().locale(), chosen);
    // English to Arabic gives one signal; Persian to Persian gives none.
    QCOMPARE(changed.count(), from == chosen ? 0 : 1);
    QCOMPARE(AccSettings::open()->value(AccLocaleController::preferenceKey()).toString(), chosen.code());
    // Re-labelled and re-directed in place, typed text kept.
    QCOMPARE(m_screen->layoutDirection(), direction);
    QCOMPARE(m_screen->signInButton()->text(), button);
    // The subtitle is searched for by its text among all the screen's labels.
    bool subtitleShown = false;
    for (const QLabel *label : m_screen->findChildren<QLabel *>())
        subtitleShown = subtitleShown || label->text() == subtitle;
    QVERIFY(subtitleShown);
    QCOMPARE(m_screen->loginIdField(), loginId);
    QCOMPARE(loginId->text(), QStringLiteral("sara@example.com"));
    // The identifier field keeps its left-to-right direction even when the screen turns
    // right-to-left.
    QCOMPARE(loginId->layoutDirection(), Qt::LeftToRight);
    QCOMPARE(m_screen->passwordField()->text(), QStringLiteral("سر123"));
}

void TstAccLanguageButton::closingWithoutAChoiceChangesNothing_data()
{
    QTest::addColumn<bool>("escape"); // else a click beside the panel
    QTest::newRow("escape") << true;
    QTest::newRow("click beside the panel") << false;
}

void TstAccLanguageButton::closingWithoutAChoiceChangesNothing()
{
    QFETCH(bool, escape);
    controller().setLocale(AccLocale::tr);
    QSignalSpy changed(&controller(), &AccLocaleController::changed);
    LangDialog *dialog = openDialog();
    QVERIFY(dialog);
    QSignalSpy finished(dialog, &QDialog::finished);
    // The dialog covers the whole window, so the point (3, 3), close to its top-left corner, is on
    // the dialog but beside the panel.
    if (escape)
        QTest::keyClick(dialog, Qt::Key_Escape);
    else
        QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(3, 3));
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.constFirst().at(0).toInt(), int(QDialog::Rejected));
    // Read before the wait at the end, while the dialog still exists.
    QVERIFY(!dialog->choice());
    QCOMPARE(changed.count(), 0);
    QCOMPARE(controller().locale(), AccLocale(AccLocale::tr));
    QTRY_VERIFY(!m_screen->findChild<LangDialog *>());
}

// Named by its title, opening on the current language, its rows radio
// buttons that Up and Down go through with a ring on the focused one, Enter
// choosing; a running screen reader then hears the new window title, hints
// and tooltips.
void TstAccLanguageButton::keyboardAndScreenReader()
{
    accInstallAccessibility();
    controller().setLocale(AccLocale::ar);
    // Keyboard focus is only reported inside an active window, so the screen and then the dialog
    // are waited for before focus is checked.
    m_screen->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_screen.get()));
    LangDialog *dialog = openDialog();
    QVERIFY(dialog);
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    QCOMPARE(QAccessible::queryAccessibleInterface(dialog)->text(QAccessible::Name), QStringLiteral("اختر اللغة"));
    QAbstractButton *arabic = dialog->rows().at(AccLocale(AccLocale::ar).index());
    // The cast gives both sides the same type, which the comparison macro needs.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(arabic));
    for (QAbstractButton *row : dialog->rows()) {
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(row);
        QCOMPARE(face->role(), QAccessible::RadioButton);
        QCOMPARE(face->text(QAccessible::Name), row->text());
        QCOMPARE(face->state().checked, row == arabic);
    }
    // From Arabic at index 0, two Downs pass Kurdish and reach Persian at index 2. Focus moves
    // each time, so the second key goes to whichever widget has it by then. The dialog must stay
    // open, as moving is not choosing.
    QTest::keyClick(arabic, Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QAbstractButton *persian = dialog->rows().at(AccLocale(AccLocale::fa).index());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(persian));
    QVERIFY(dialog->isVisible());
    // The ring: the focused row's edge in the text colour, an unfocused row's not.
    const auto edge = [](QAbstractButton *row) { return qGray(row->grab().toImage().pixel(1, row->height() / 2)); };
    // The sample is the grey level, 0 to 255, of the pixel at x = 1 halfway down the row. Below
    // 100 counts as the dark ring and above 200 as a plain light edge; the message prints the
    // value on failure.
    QVERIFY2(edge(persian) < 100, qPrintable(QString::number(edge(persian))));
    QVERIFY(edge(dialog->rows().at(AccLocale(AccLocale::en).index())) > 200);

    AccScreenReaderEar ear;
    // The path is Persian, Kurdish, Arabic, Arabic again, Kurdish, Persian, Turkish. If Up wrapped
    // from the first row to the last, the three Downs would not end on Turkish, so the locale
    // checked below also proves the stop at the top.
    QTest::keyClick(persian, Qt::Key_Up);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up); // held at the first
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_VERIFY(!m_screen->findChild<LangDialog *>());
    QCOMPARE(controller().locale(), AccLocale(AccLocale::tr));
    QTRY_VERIFY(ear.told(m_screen.get(), QAccessible::NameChanged));
    // An empty placeholder leaves no hint to announce, so the event is required only when there is
    // one.
    QVERIFY(ear.told(m_screen->loginIdField(), QAccessible::DescriptionChanged)
            || m_screen->loginIdField()->placeholderText().isEmpty());
    QVERIFY(ear.told(m_screen->languageButton(), QAccessible::DescriptionChanged));
}

QTEST_MAIN(TstAccLanguageButton)
#include "tst_acc_language_button.moc"
