/*
 * Drives the demo program through its accessibility interfaces and through key events sent to the
 * focused widget, and compares names, roles, values and focus with what is shown. Tests of whole
 * screens begin with `start`, which puts a signed-out gate over a fresh bench; the two tests of
 * single widgets build a window of their own. `walk` gathers names, while `press` and `tabUntil`
 * move the focus. Steps inside a test lean on the focus the step before left behind, so their
 * order matters. The language is shared through one controller, which `init` and `cleanup` set to
 * English.
 */
#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "printing/preview/acc_pdf_pages_view.h"
#include "printing/preview/acc_print_preview_page.h"
#include "screens/acc_auth_gate.h"
#include "screens/acc_lang_dialog.h"
#include "screens/acc_login_screen.h"
#include "screens/acc_shell_screen.h"
#include "screens/modules/cash/acc_voucher_form_panel.h"
#include "screens/modules/purchases/acc_purchase_add_item_dialog.h"
#include "screens/modules/purchases/acc_purchase_form_page.h"
#include "screens/modules/purchases/acc_purchase_form_state.h"
#include "screens/modules/purchases/acc_purchases_page.h"
#include "screens/modules/reports/acc_report_kind.h"
#include "screens/modules/reports/acc_reports_screen.h"
#include "support/acc_pixels.h"
#include "support/acc_screen_reader_ear.h"
#include "support/acc_service_bench.h"
#include "support/acc_standin_demo.h"
#include "support/acc_table_clicks.h"
#include "support/acc_test_runner.h"
#include "support/acc_typing.h"
#include "theme/acc_colors.h"
#include "theme/acc_text.h"
#include "theme/acc_theme.h"
#include "widgets/acc_caption_bar.h"
#include "widgets/acc_data_table.h"
#include "widgets/acc_dialog_shell.h"
#include "widgets/acc_elided_label.h"
#include "widgets/acc_filter_bar.h"
#include "widgets/acc_labeled_field.h"
#include "widgets/acc_lookup_field.h"
#include "widgets/acc_number_edit.h"
#include "widgets/acc_pagination_bar.h"
#include "widgets/acc_program_look.h"
#include "widgets/acc_question_dialog.h"
#include "widgets/acc_snack_bar.h"
#include "widgets/acc_summary_tiles.h"
#include "widgets/acc_switch.h"
#include "widgets/acc_table_picker_dialog.h"
#include "widgets/acc_value_box.h"

#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QToolButton>
#include <QtTest>

#include <memory>

// What a screen reader and a keyboard meet: every control named in the
// current language, painted figures readable, messages announced, Enter
// pressing the focused button, and a purchase entered by keys alone.
class TstAccAccessibility : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void screensNameEveryControl_data();
    void screensNameEveryControl();
    void keyboardAloneToASavedPurchase();
    void kitPiecesReadAndPress();
    void focusRingOnButtons();
    void formsNameEveryFieldByItsLabel();
    void keyboardWalk();
    void focusGoesStraightWhereItBelongs();

private:
    void start();
    // Signs in with the demo account and waits for the shell.
    bool signIn();
    // Null before `start` and while the gate shows another page, such as the login card, so tests
    // poll it to learn that the sign-in went through.
    AccShellScreen *shell() const { return m_gate ? qobject_cast<AccShellScreen *>(m_gate->currentPage()) : nullptr; }

    // Declared before `m_gate` because the gate is built on this bench's `api()`: members are
    // destroyed in reverse order, so the gate goes first here as it does in `cleanup`.
    std::unique_ptr<AccServiceBench> m_bench;
    std::unique_ptr<AccAuthGate> m_gate;
};

namespace {

QString nameOf(QObject *object)
{
    // Null for a null object or one without an accessible interface; such an object then reads as
    // an empty name instead of crashing the test.
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(object);
    return face ? face->text(QAccessible::Name) : QString();
}

QString describe(QAccessibleInterface *face)
{
    // An interface need not stand for a QObject; the parts a widget paints itself may have none.
    // The numeric role is then what is left to identify it in a failure message.
    QObject *object = face->object();
    return object ? QString::fromLatin1(object->metaObject()->className()) + QLatin1Char('#') + object->objectName()
                  : QStringLiteral("role %1").arg(int(face->role()));
}

// Walks the shown part of the accessibility tree under `face`: every text
// field and button without a name goes to `unnamed`; every name to `names`.
void walk(QAccessibleInterface *face, QStringList &unnamed, QStringList &names, int depth = 0)
{
    // The depth limit stops the recursion should the tree ever lead back to itself. An invisible
    // node ends its whole branch, so hidden pages and closed panels count neither as unnamed nor
    // among the names.
    if (!face || depth > 80 || face->state().invisible)
        return;
    // Roles a user acts on or enters. Other roles may stay unnamed, since a plain container
    // without a name is no obstacle, but their children are still walked.
    static const QSet<QAccessible::Role> needNames{QAccessible::Button,    QAccessible::CheckBox,
                                                   QAccessible::RadioButton, QAccessible::EditableText,
                                                   QAccessible::ComboBox,  QAccessible::SpinBox,
                                                   QAccessible::PageTab,   QAccessible::Table};
    // Trimmed, so that a name of blanks counts as missing.
    const QString name = face->text(QAccessible::Name).trimmed();
    if (needNames.contains(face->role()) && name.isEmpty())
        unnamed << describe(face);
    if (!name.isEmpty())
        names << name;
    // A table's cells are read through the table (their own test).
    if (face->role() == QAccessible::Table)
        return;
    // Children come after their parent, so `names` follows the order of the tree. A null child is
    // caught by the check at the top.
    for (int i = 0; i < face->childCount(); ++i)
        walk(face->child(i), unnamed, names, depth + 1);
}

// The unnamed controls shown in `root`, and all its names.
QStringList unnamedIn(QWidget *root, QStringList *names = nullptr)
{
    // `walk` appends to its lists, so both start empty here and a call reports its own walk alone.
    QStringList unnamed;
    QStringList all;
    walk(QAccessible::queryAccessibleInterface(root), unnamed, all);
    // Replaces the caller's list instead of adding to it. A test can pass the same list before and
    // after a language change and then check that an old word is gone.
    if (names)
        *names = all;
    return unnamed;
}

// Presses `key` on whatever has the focus; the focus is never lost nor on a
// scroll area.
bool press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // Asks for the focus anew at the start of a press, so the key goes where a user's key would
    // go, not to a widget the test has picked.
    QWidget *focus = QApplication::focusWidget();
    if (!focus)
        return false;
    QTest::keyClick(focus, key, modifiers);
    // The focus may move in posted events, for instance when a dialog closes, so they are
    // delivered before it is looked at again.
    QCoreApplication::processEvents();
    // False if the key left the focus nowhere or on a scroll area, which has nothing to read or
    // press. Since callers wrap this in QVERIFY, a lost focus fails at the key that lost it.
    focus = QApplication::focusWidget();
    return focus && !qobject_cast<QScrollArea *>(focus);
}

// Tab until `reached` holds (at most 300 presses).
template <typename Reached>
bool tabUntil(Reached reached, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // The bound ends the search when the target is not in the Tab chain, where the focus would go
    // round for ever.
    for (int i = 0; i < 300; ++i) {
        // Checked before the key is sent, so a focus already in place costs no press. The first
        // call may pass null, when nothing has the focus, so `reached` has to cope with that.
        if (reached(QApplication::focusWidget()))
            return true;
        if (!press(Qt::Key_Tab, modifiers))
            return false;
    }
    // The loop looks before a press, so the widget reached by the 300th press is looked at here.
    return reached(QApplication::focusWidget());
}

// The inputs shown under `root` whose screen reader name is not the label
// of their labelled field (or is empty, outside one).
QStringList inputsNotNamedByLabel(QWidget *root)
{
    // Entries read `objectName=name`, so a failing comparison shows both which input is wrong and
    // what a screen reader would have said.
    QStringList wrong;
    for (QWidget *widget : root->findChildren<QWidget *>()) {
        // `isVisibleTo` alone would accept inputs inside a `root` that is itself hidden;
        // `isVisible` asks that they are really on the screen.
        if (!widget->isVisibleTo(root) || !widget->isVisible())
            continue;
        const bool input = qobject_cast<QLineEdit *>(widget) || qobject_cast<QComboBox *>(widget)
                           || qobject_cast<QPlainTextEdit *>(widget) || qobject_cast<QAbstractSpinBox *>(widget)
                           || qobject_cast<AccSwitch *>(widget);
        // The line edit inside an editable combo box is part of that box, which is tested in its
        // own right, so it is not asked for a name of its own.
        if (!input || qobject_cast<QComboBox *>(widget->parentWidget()))
            continue;
        AccLabeledField *labelled = nullptr;
        // Climbs from the parent up to and including `root`, and stops at the nearest labelled
        // field. With a top-level `root` the parent is null and the climb ends there in the same
        // way.
        for (QWidget *up = widget->parentWidget(); up && up != root->parentWidget() && !labelled; up = up->parentWidget())
            labelled = qobject_cast<AccLabeledField *>(up);
        const QString name = nameOf(widget);
        // Inside a labelled field the name must equal the label exactly: with the label "Notes", a
        // name "Notes field" is reported. Outside one, a name that is not blank will do.
        if (labelled ? name != labelled->label() : name.trimmed().isEmpty())
            wrong << widget->objectName() + QLatin1Char('=') + name;
    }
    return wrong;
}

// Where the focus is, as a walk reports it: its class, object name and the
// name a screen reader reads.
QString focusNow()
{
    // Nothing focused is a valid answer here, since this text is for the log and must not stop the
    // test.
    QWidget *focus = QApplication::focusWidget();
    if (!focus)
        return QStringLiteral("(nothing)");
    return QString::fromLatin1(focus->metaObject()->className()) + QLatin1Char('#') + focus->objectName()
           + QStringLiteral(" \"") + nameOf(focus) + QLatin1Char('"');
}

bool typeKeys(const QString &text)
{
    // The text goes to the focused widget, whatever it is. Typing is thereby also a check that the
    // step before brought the focus to the right field, as the text would otherwise miss it.
    QWidget *focus = QApplication::focusWidget();
    if (!focus)
        return false;
    accTypeText(focus, text);
    return true;
}

} // namespace

void TstAccAccessibility::initTestCase()
{
    // Done once for the whole run; the look belongs to the application, so windows made later by
    // the tests share it.
    accApplyProgramLook(qApp);
}

void TstAccAccessibility::init()
{
    // Tests compare with English literals or with `accT`, which follows the language of the
    // moment, so a test must not inherit the language of the one before.
    AccLocaleController::instance()->setLocale(AccLocale::en);
}

void TstAccAccessibility::cleanup()
{
    // Null after the tests that make their own window and do not call `start`.
    if (m_bench) {
        m_bench->standin().releaseHeld();
        QVERIFY(m_bench->settle());
    }
    // The gate was built on the bench's `api()`, so it goes first. The events it leaves behind are
    // delivered next, while the bench is still there, and the bench goes last.
    m_gate.reset();
    QCoreApplication::processEvents();
    m_bench.reset();
    // `keyboardWalk` ends in Turkish, and a failed check can leave a test in Arabic; the
    // controller outlives the gate, so it is set back by hand.
    AccLocaleController::instance()->setLocale(AccLocale::en);
}

void TstAccAccessibility::start()
{
    // Not signed in, so the gate opens on its login card and the test passes through it as a user
    // does.
    m_bench = std::make_unique<AccServiceBench>(AccServiceBenchOptions{.demo = true, .signedIn = false});
    m_gate = std::make_unique<AccAuthGate>(m_bench->api(), *AccLocaleController::instance());
    m_gate->resize(1366, 768);
    m_gate->show();
    // Qt reports a focus widget for the active window, so without activation `focusWidget()` could
    // stay null and `press` would fail at the first key.
    m_gate->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_gate.get()));
    // The card may come after the window itself, so tests may use `loginScreen()` once this wait
    // is over.
    QVERIFY(accWaitUntil([this] { return m_gate->loginScreen(); }));
}

bool TstAccAccessibility::signIn()
{
    // For tests whose subject lies behind the login: types straight into the two fields instead of
    // walking there by Tab. It returns the outcome, which the caller has to check with QVERIFY.
    LoginScreen *login = m_gate->loginScreen();
    accTypeText(login->loginIdField(), QString::fromLatin1(kAccDemoLogin));
    accTypeText(login->passwordField(), QString::fromLatin1(kAccDemoPassword));
    QTest::keyClick(login->passwordField(), Qt::Key_Return);
    // The second half runs once the shell is there. If the shell does not appear within 20
    // seconds, the result is false and nothing is settled.
    return accWaitUntil([this] { return shell(); }, 20000) && m_bench->settle();
}

void TstAccAccessibility::screensNameEveryControl_data()
{
    // `locale` is the language the screens are built in, `other` the one switched to and back from
    // midway. The two rows mirror each other, so both directions of the switch are covered.
    QTest::addColumn<AccLocale>("locale");
    QTest::addColumn<AccLocale>("other");
    // The values are wrapped in `AccLocale` because a data row takes the type of what is streamed
    // into it, and that must match the column's type.
    QTest::newRow("en") << AccLocale(AccLocale::en) << AccLocale(AccLocale::ar);
    QTest::newRow("ar") << AccLocale(AccLocale::ar) << AccLocale(AccLocale::en);
}

// The login card, the shell with its dashboard, a list page, the invoice
// form and its add-item dialog: nothing unnamed, figures readable, names in
// the language of the moment.
void TstAccAccessibility::screensNameEveryControl()
{
    QFETCH(AccLocale, locale);
    QFETCH(AccLocale, other);
    // Overrides the English of `init` before the gate exists, so the screens are built in this
    // language and not translated afterwards.
    AccLocaleController::instance()->setLocale(locale);
    start();
    LoginScreen *login = m_gate->loginScreen();
    // The list is joined to one string and compared with an empty one, so a failure prints the
    // offenders instead of a count.
    QCOMPARE(unnamedIn(m_gate.get()).join(u'|'), QString());
    QCOMPARE(nameOf(login->loginIdField()), accT(QStringLiteral("login.loginId")));
    QCOMPARE(nameOf(login->passwordField()), accT(QStringLiteral("login.password")));
    // The card gives its first field the focus by itself; `start` does not click or tab.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(login->loginIdField()));

    // A refused sign-in is announced.
    accTypeText(login->loginIdField(), QString::fromLatin1(kAccDemoLogin));
    accTypeText(login->passwordField(), QStringLiteral("wrong"));
    QTest::keyClick(login->passwordField(), Qt::Key_Return);
    // The refusal comes back from the service, so the text is awaited; an empty error means there
    // is no answer yet.
    QVERIFY(accWaitUntil([login] { return !login->error().isEmpty(); }, 10000));
    QAccessibleInterface *error = QAccessible::queryAccessibleInterface(login->errorLabel());
    // The alert role is what lets a screen reader speak the message although the focus stays
    // elsewhere.
    QCOMPARE(error->role(), QAccessible::AlertMessage);
    QCOMPARE(error->text(QAccessible::Name), login->error());

    // Cleared first, since typing would otherwise add to "wrong" and the password would be refused
    // again. The login name is not typed again: the card has kept it.
    login->passwordField()->clear();
    accTypeText(login->passwordField(), QString::fromLatin1(kAccDemoPassword));
    QTest::keyClick(login->passwordField(), Qt::Key_Return);
    QVERIFY(accWaitUntil([this] { return shell(); }, 20000));
    QVERIFY(m_bench->settle());
    // The field that had the focus leaves the screen together with the login card, so the shell
    // has to find the focus a new place, and one that is not a scroll area.
    QVERIFY(QApplication::focusWidget());
    QVERIFY(!qobject_cast<QScrollArea *>(QApplication::focusWidget()));

    // The shell and its dashboard: every figure reads whole.
    QStringList names;
    QCOMPARE(unnamedIn(m_gate.get(), &names).join(u'|'), QString());
    // Asked for by the current key, so the test follows the page the shell opens on.
    QWidget *dashboard = shell()->hostedPage(shell()->currentKey());
    QVERIFY(dashboard);
    int figures = 0;
    for (AccElidedLabel *label : dashboard->findChildren<AccElidedLabel *>()) {
        if (!label->isVisible() || label->text().isEmpty())
            continue;
        // The name is compared with the full text, as the label may paint a shortened one in a
        // narrow tile.
        QCOMPARE(nameOf(label), label->text());
        QCOMPARE(QAccessible::queryAccessibleInterface(label)->role(), QAccessible::StaticText);
        ++figures;
    }
    // Guards the loop itself: with no visible label it would pass without having compared
    // anything.
    QVERIFY(figures >= 4);
    QWidget *card = dashboard->findChild<QWidget *>(QStringLiteral("dashboardCash"));
    QVERIFY(card);
    // The card is found as a plain QWidget, so its button role, its name and its press action must
    // come from its accessible interface.
    QAccessibleInterface *cardFace = QAccessible::queryAccessibleInterface(card);
    QCOMPARE(cardFace->role(), QAccessible::Button);
    QVERIFY(!cardFace->text(QAccessible::Name).isEmpty());
    QVERIFY(cardFace->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));

    // A change of language renames in place.
    const QString refreshBefore = accT(QStringLiteral("common.refresh"));
    // `refreshBefore` had to be fetched above, because `accT` answers in the current language and
    // after this line would give the new word.
    AccLocaleController::instance()->setLocale(other);
    QCoreApplication::processEvents();
    // `names` now holds the second walk alone, so the two checks below show that the new word is
    // there and the old one has gone.
    QCOMPARE(unnamedIn(m_gate.get(), &names).join(u'|'), QString());
    QVERIFY(names.contains(accT(QStringLiteral("common.refresh"))));
    QVERIFY(!names.contains(refreshBefore));
    AccLocaleController::instance()->setLocale(locale);
    QCoreApplication::processEvents();

    // A list page: its table named by its title, the current page selected.
    shell()->navigateTo(QStringLiteral("purchases"));
    QVERIFY(m_bench->settle());
    auto *purchases = qobject_cast<AccPurchasesPage *>(shell()->hostedPage(QStringLiteral("purchases")));
    QVERIFY(purchases);
    QVERIFY(m_bench->settle());
    QCOMPARE(unnamedIn(m_gate.get()).join(u'|'), QString());
    AccDataTable *table = purchases->findChild<AccDataTable *>();
    QVERIFY(table);
    // The table has no label beside it; it borrows the page's title, so a user who tabs into it
    // hears which list it is.
    QCOMPARE(nameOf(table), accT(QStringLiteral("nav.purchases")));

    // The invoice form: every field named, the totals readable.
    purchases->openForm();
    AccPurchaseFormPage *form = nullptr;
    // The assignment inside the condition keeps the form once it is found, and the `&&` keeps
    // `state()` from being called on null. The form counts as open when its state has finished
    // loading, not when the widget appears.
    QVERIFY(accWaitUntil([&] { return (form = purchases->findChild<AccPurchaseFormPage *>()) && !form->state()->loading(); },
                         20000));
    QCOMPARE(unnamedIn(m_gate.get()).join(u'|'), QString());
    for (AccValueBox *total : {form->subtotalBox(), form->grandTotalBox()}) {
        QStringList totalNames;
        unnamedIn(total, &totalNames);
        // A box may spread its caption and its figure over several names, so they are joined and
        // searched for the figure instead of compared for equality.
        QVERIFY2(totalNames.join(QLatin1Char(' ')).contains(total->text()), qPrintable(total->text()));
    }

    // The add-item dialog.
    form->state()->setWarehouse(&form->state()->warehouses().front());
    // Set through the state to get to the dialog quickly; the keyboard test enters the same fields
    // by their codes. `front()` needs lists that are not empty, which holds because the form has
    // loaded the demo data.
    form->state()->setSupplier(&form->state()->suppliers().front());
    form->state()->setCurrency(&form->state()->currencies().front());
    QCoreApplication::processEvents();
    QTest::mouseClick(form->addItemButton(), Qt::LeftButton);
    AccDialogShell *dialog = nullptr;
    QVERIFY(accWaitUntil([&] { return (dialog = form->findChild<AccDialogShell *>()) != nullptr; }));
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    // Walks the dialog itself, so a control behind it cannot be the cause of a failure here.
    QCOMPARE(unnamedIn(dialog).join(u'|'), QString());
    // Closed before the test ends, so that `cleanup` does not take the gate down under an open
    // dialog.
    dialog->done(0);
}

// From the login card to a saved purchase with Tab, Shift+Tab, Enter,
// arrows and Escape: the focus is always on something that is not a scroll
// area.
void TstAccAccessibility::keyboardAloneToASavedPurchase()
{
    start();
    // Relies on the login field having the focus from the start; nothing here puts it there.
    QVERIFY(typeKeys(QString::fromLatin1(kAccDemoLogin)));
    QVERIFY(press(Qt::Key_Tab));
    QVERIFY(typeKeys(QString::fromLatin1(kAccDemoPassword)));
    QVERIFY(press(Qt::Key_Tab));
    // Pins the Tab order of the card: login name, password, then the sign-in button, with no stop
    // between them.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(m_gate->loginScreen()->signInButton()));
    QVERIFY(press(Qt::Key_Return));
    QVERIFY(accWaitUntil([this] { return shell(); }, 20000));
    QVERIFY(m_bench->settle());
    QVERIFY(QApplication::focusWidget());

    // The purchases entry of the sidebar, by Shift+Tab.
    const auto isNav = [](const QWidget *widget) {
        return widget && widget->objectName() == QLatin1String("nav_purchases");
    };
    // Backwards, as the focus in the fresh shell is expected past the sidebar; going forwards
    // would lead through the page first.
    QVERIFY(tabUntil(isNav, Qt::ShiftModifier));
    QVERIFY(press(Qt::Key_Return));
    QVERIFY(m_bench->settle());
    QCOMPARE(shell()->currentKey(), QStringLiteral("purchases"));
    auto *purchases = qobject_cast<AccPurchasesPage *>(shell()->hostedPage(QStringLiteral("purchases")));
    QVERIFY(purchases);
    const int before = m_bench->standin().collection("purchases").rows().size();

    // New invoice.
    QVERIFY(tabUntil([](const QWidget *widget) { return widget && widget->objectName() == QLatin1String("accPageAdd"); }));
    QVERIFY(press(Qt::Key_Return));
    AccPurchaseFormPage *form = nullptr;
    QVERIFY(accWaitUntil([&] { return (form = purchases->findChild<AccPurchaseFormPage *>()) && !form->state()->loading(); },
                         20000));
    // The warehouse and the supplier by their codes.
    QVERIFY(tabUntil([form](const QWidget *widget) { return widget == form->warehouseField()->lineEdit(); }));
    // Return makes the lookup turn the typed code into a record. The wait below is on the state,
    // since the text alone does not show that a record was found.
    QVERIFY(typeKeys(QStringLiteral("MAIN")));
    QVERIFY(press(Qt::Key_Return));
    QVERIFY(accWaitUntil([form] { return form->state()->warehouse() != nullptr; }, 10000));
    QVERIFY(tabUntil([form](const QWidget *widget) { return widget == form->supplierField()->lineEdit(); }));
    QVERIFY(typeKeys(QStringLiteral("S-002")));
    QVERIFY(press(Qt::Key_Return));
    QVERIFY(accWaitUntil([form] { return form->state()->supplier() != nullptr; }, 10000));
    // The form may already have a currency, from its defaults or from the choices above. It is
    // then left alone, and the walk continues from the supplier.
    if (!form->state()->currency()) {
        QVERIFY(tabUntil([form](const QWidget *widget) { return widget == form->currencyField()->lineEdit(); }));
        QVERIFY(typeKeys(QStringLiteral("IQD")));
        QVERIFY(press(Qt::Key_Return));
        QVERIFY(accWaitUntil([form] { return form->state()->currency() != nullptr; }, 10000));
    }

    // One line through the add-item dialog, closed with Escape.
    QVERIFY(tabUntil([form](const QWidget *widget) {
        // The form offers two buttons for adding a line, and either is a fair way in; whichever
        // Tab meets first is taken.
        return widget && (widget == form->addItemButton() || widget == form->noLinesAddButton());
    }));
    QVERIFY(press(Qt::Key_Return));
    AccDialogShell *dialog = nullptr;
    QVERIFY(accWaitUntil([&] { return (dialog = form->findChild<AccDialogShell *>()) != nullptr; }));
    // The dialog must be the active window before keys are sent, or `focusWidget()` could still
    // answer for the form behind it.
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    // The dialog has to put the focus in a text field by itself; the item's code is typed there
    // with no Tab before it.
    QVERIFY(accWaitUntil([] { return qobject_cast<QLineEdit *>(QApplication::focusWidget()); }));
    QVERIFY(typeKeys(QStringLiteral("COLA-01")));
    QVERIFY(press(Qt::Key_Return));
    QVERIFY(m_bench->settle());
    auto *view = dialog->findChild<AccPurchaseAddItemDialog *>();
    QVERIFY(view);
    // The item's details load after its code is entered, so the quantity is not approached until
    // the dialog has them.
    QVERIFY(accWaitUntil([view] { return !view->isLoading(); }));
    QVERIFY(tabUntil([view](const QWidget *widget) { return widget == static_cast<QWidget *>(view->qtyField()); }));
    QVERIFY(typeKeys(QStringLiteral("3")));
    QVERIFY(tabUntil([](const QWidget *widget) {
        return widget && widget->objectName() == QLatin1String("accDialogConfirm");
    }));
    QVERIFY(press(Qt::Key_Return));
    // Confirming adds the line but leaves the dialog open for the next item, which is why Escape
    // follows.
    QVERIFY(accWaitUntil([form] { return form->state()->lines().size() == 1; }, 10000));
    QVERIFY(press(Qt::Key_Escape));
    QVERIFY(accWaitUntil([dialog] { return !dialog->isVisible(); }));
    // `press` fails when nothing has the focus, so the Tab walk below must wait until the form has
    // it back.
    QVERIFY(accWaitUntil([] { return QApplication::focusWidget() != nullptr; }));

    // The lines by arrows, then Save.
    QVERIFY(tabUntil([form](const QWidget *widget) { return widget == form->linesTable(); }));
    QVERIFY(press(Qt::Key_Down));
    // The first Down in a table just entered selects row 0, and the form's state has to follow the
    // table's selection. Tab then has to leave the table for Save.
    QCOMPARE(form->state()->selectedLineIndex(), std::optional<int>(0));
    QVERIFY(tabUntil([form](const QWidget *widget) { return widget == form->saveButton(); }));
    QVERIFY(press(Qt::Key_Return));
    // One more row than `before` means the purchase was stored once. With 12 rows before, 13 is
    // awaited; a second save would not be taken for success if it came before the count was read.
    QVERIFY(accWaitUntil([&] { return int(m_bench->standin().collection("purchases").rows().size()) == before + 1; },
                         20000));
    QVERIFY(m_bench->settle());
    // Saving changes what the page shows, which is another moment when the focus could be lost
    // with a widget that goes away.
    QVERIFY(QApplication::focusWidget());
    QVERIFY(!qobject_cast<QScrollArea *>(QApplication::focusWidget()));
}

// The kit's pieces one by one: the caption's buttons, the pagination, Enter
// on buttons, painted texts and the snack bar.
void TstAccAccessibility::kitPiecesReadAndPress()
{
    // The window stands on the stack and owns the pieces made with `new`, so they go with it at
    // the end of the test. No bench or gate is needed, as the pieces do not ask the service for
    // anything here.
    QWidget window;
    auto *column = new QVBoxLayout(&window);
    auto *caption = new AccCaptionBar(&window);
    column->addWidget(caption);
    auto *pages = new AccPaginationBar(&window);
    // The first figure is the current page: the button at index 1 is expected to read "Page 2" and
    // to be the selected one.
    pages->setFigures(2, 5, 100);
    column->addWidget(pages);
    auto *label = new AccElidedLabel(AccTextStyle{13, 400, AccColors::text, 0}, &window);
    label->setText(QStringLiteral("Grand total 1,250,000 IQD for the whole of a long invoice"));
    // Far too narrow for the sentence, which forces the label to shorten what it paints;
    // `isElided` confirms it below.
    label->setFixedWidth(60);
    column->addWidget(label);
    auto *tiles = new AccSummaryTiles(&window);
    tiles->setTiles({{QStringLiteral("Paid"), QStringLiteral("1,500"), AccColors::text},
                     {QStringLiteral("Due"), QStringLiteral("250"), AccColors::error, true}});
    column->addWidget(tiles);
    auto *push = new QPushButton(QStringLiteral("Confirm"), &window);
    auto *tool = new QToolButton(&window);
    // The button has no text, so the tooltip is the one place its name can come from.
    tool->setToolTip(QStringLiteral("Refresh"));
    column->addWidget(push);
    column->addWidget(tool);
    auto *field = new QLineEdit(&window);
    // The wrapper ties its label to `field`, so the bare line edit gets its name without being
    // given one here.
    auto *labeled = new AccLabeledField(QStringLiteral("Notes"), field, false, &window);
    column->addWidget(labeled);
    window.resize(900, 500);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    // Names follow the language; an icon button is named by its tooltip.
    QCOMPARE(unnamedIn(&window).join(u'|'), QString());
    QCOMPARE(nameOf(caption->minimizeButton()), QStringLiteral("Minimize window"));
    QCOMPARE(nameOf(caption->closeButton()), QStringLiteral("Close window"));
    QCOMPARE(nameOf(tool), QStringLiteral("Refresh"));
    QCOMPARE(nameOf(field), QStringLiteral("Notes"));
    QCOMPARE(labeled->labelWidget()->buddy(), static_cast<QWidget *>(field));
    // The name must be derived from the label when it is asked for or kept in step with it, not
    // copied once when the wrapper was built.
    labeled->setLabel(QStringLiteral("Remarks"));
    QCOMPARE(nameOf(field), QStringLiteral("Remarks"));
    QCOMPARE(nameOf(pages->previousButton()), QStringLiteral("Previous"));
    QCOMPARE(nameOf(pages->pageButtons().at(1)), QStringLiteral("Page 2"));
    // The current page reads as selected, not as disabled.
    QAccessibleInterface *current = QAccessible::queryAccessibleInterface(pages->pageButtons().at(1));
    QVERIFY(current->state().selected);
    // The current page's button does nothing when pressed, but a disabled one would be skipped or
    // read as unavailable, and the user would not learn which page is shown.
    QVERIFY(!current->state().disabled);
    QVERIFY(!QAccessible::queryAccessibleInterface(pages->pageButtons().at(0))->state().selected);
    AccLocaleController::instance()->setLocale(AccLocale::ar);
    // Read straight after the change with no events delivered between, so the pieces have to
    // rename themselves inside `setLocale`.
    QCOMPARE(nameOf(caption->minimizeButton()), QStringLiteral("تصغير النافذة"));
    QCOMPARE(nameOf(pages->nextButton()), QStringLiteral("التالي"));
    QCOMPARE(nameOf(pages->pageButtons().at(1)), QStringLiteral("صفحة 2"));
    // The tooltip was this test's own literal, so the change of language does not touch it.
    // Setting it again shows that the name follows the tooltip.
    tool->setToolTip(QStringLiteral("تحديث"));
    QCOMPARE(nameOf(tool), QStringLiteral("تحديث"));
    AccLocaleController::instance()->setLocale(AccLocale::en);

    // Painted text reads whole, even cut; each tile on its own.
    QVERIFY(label->isElided());
    // The full sentence is expected, not the shortened text that fits into 60 pixels.
    QCOMPARE(nameOf(label), label->text());
    QAccessibleInterface *tilesFace = QAccessible::queryAccessibleInterface(tiles);
    QStringList tileNames;
    for (int i = 0; i < tilesFace->childCount(); ++i)
        tileNames << tilesFace->child(i)->text(QAccessible::Name);
    // One child a tile, in the order they were set, each with title and value together, so that a
    // figure is not heard without its meaning.
    QCOMPARE(tileNames, (QStringList{QStringLiteral("Paid: 1,500"), QStringLiteral("Due: 250")}));

    // Enter and the keypad's Enter press the focused button, once while held.
    struct Case
    {
        // A button with the key pressed on it. The cases cover a push button, an icon button with
        // the keypad's Enter, and a button of the pagination.
        QAbstractButton *button;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    for (const Case &press : {Case{push, Qt::Key_Return, Qt::NoModifier}, Case{tool, Qt::Key_Enter, Qt::KeypadModifier},
                              Case{pages->nextButton(), Qt::Key_Return, Qt::NoModifier}}) {
        press.button->setFocus();
        QSignalSpy clicked(press.button, &QAbstractButton::clicked);
        // A full click, press and release, counts as one. The lone press after it is the key going
        // down and staying down, which counts as the second.
        QTest::keyClick(press.button, press.key, press.modifiers);
        QTest::keyEvent(QTest::Press, press.button, press.key, press.modifiers);
        // The last argument marks the event as an auto-repeat, as sent while a key is held. A
        // button that took it for a new press would give 3 clicks instead of 2, and a held Enter
        // could save a form again and again.
        QKeyEvent repeat(QEvent::KeyPress, press.key, press.modifiers, QString(), true);
        QApplication::sendEvent(press.button, &repeat);
        QCOMPARE(clicked.count(), 2);
    }
    // Not with a modifier held.
    push->setFocus();
    QSignalSpy clicked(push, &QAbstractButton::clicked);
    QTest::keyClick(push, Qt::Key_Return, Qt::ControlModifier);
    // Ctrl+Enter is left free for other uses and must not press the button as plain Enter does.
    QCOMPARE(clicked.count(), 0);

    // The snack bar is an alert, read as it shows.
    AccSnackBar *bar = showAccSnackBar(&window, QStringLiteral("Saved"));
    QAccessibleInterface *barFace = QAccessible::queryAccessibleInterface(bar);
    // Checked without any wait: role and text have to be right from the moment the bar is shown,
    // since that is when a screen reader asks for them.
    QCOMPARE(barFace->role(), QAccessible::AlertMessage);
    QCOMPARE(barFace->text(QAccessible::Name), QStringLiteral("Saved"));
}

// A filled and an outlined button with the focus, beside the same without.
void TstAccAccessibility::focusRingOnButtons()
{
    QWidget window;
    // Limited to the window by its object name. A rule for every QWidget would reach the buttons
    // too and change the look under test.
    window.setStyleSheet(QStringLiteral("QWidget#ringWindow { background: white; }"));
    window.setObjectName(QStringLiteral("ringWindow"));
    auto *row = new QHBoxLayout(&window);
    QList<QPushButton *> buttons;
    // Two of each kind, so indices 0 and 1 are filled, 2 and 3 outlined. The second of a pair
    // takes the focus, and on the filled pair the first is the sample without it.
    for (const AccButtonKind kind : {AccButtonKind::filled, AccButtonKind::filled, AccButtonKind::outlined,
                                     AccButtonKind::outlined}) {
        auto *button = new QPushButton(QStringLiteral("Save"), &window);
        accSetButtonKind(button, kind);
        row->addWidget(button);
        buttons << button;
    }
    window.resize(480, 80);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Taken before the focus arrives. A ring that made the button larger would push its neighbours
    // about whenever the focus moved.
    const QSize unfocused = buttons.at(1)->size();
    buttons.at(1)->setFocus();
    QCoreApplication::processEvents();
    const QImage filled = window.grab().toImage();
    // The ring is drawn in the text colour on the filled button's edge, and
    // the button keeps its size.
    QCOMPARE(buttons.at(1)->size(), unfocused);
    // The point is the middle of the top edge: for a button 100 wide it is (50, 0). The middle
    // keeps clear of the corners, where rounding would mix in the background.
    ACC_VERIFY_COLOUR(accPixelAt(filled, &window, buttons.at(1), {buttons.at(1)->width() / 2, 0}), AccColors::text);
    ACC_VERIFY_COLOUR(accPixelAt(filled, &window, buttons.at(0), {buttons.at(0)->width() / 2, 0}), AccColors::primary);
    // Moves the focus away from the filled button, so the second picture shows the ring on the
    // outlined one.
    buttons.at(3)->setFocus();
    QCoreApplication::processEvents();
    const QImage outlined = window.grab().toImage();
    ACC_VERIFY_COLOUR(accPixelAt(outlined, &window, buttons.at(3), {buttons.at(3)->width() / 2, 0}), AccColors::text);
    QVERIFY(accSavePicture(filled, QStringLiteral("focus_ring_filled.png")));
    QVERIFY(accSavePicture(outlined, QStringLiteral("focus_ring_outlined.png")));
}

// The reports' tables focusable and named by their sections' headings; every
// field of the reports' filters, the expense voucher and the stock item named
// by its label (menus, lookups, the switch among them).
void TstAccAccessibility::formsNameEveryFieldByItsLabel()
{
    start();
    QVERIFY(signIn());
    shell()->navigateTo(QStringLiteral("reports"));
    auto *reports = qobject_cast<AccReportsScreen *>(shell()->hostedPage(QStringLiteral("reports")));
    QVERIFY(reports);
    QVERIFY(accWaitUntil([reports] { return reports->view() && reports->view()->isVisible(); }, 20000));
    QStringList headings;
    // Headings are picked by their accessible role and not by their looks, so a section title that
    // is only drawn large would leave its table without a match.
    for (QLabel *label : reports->view()->findChildren<QLabel *>())
        if (QAccessible::queryAccessibleInterface(label)->role() == QAccessible::Heading)
            headings << label->text();
    const QList<AccDataTable *> tables = reports->view()->findChildren<AccDataTable *>();
    // The number of tables on the report the screen opens with. It has to change when a section
    // with a table is added to that report or taken out.
    QCOMPARE(tables.size(), 7);
    for (AccDataTable *table : tables) {
        // Strong focus takes both Tab and click; without the Tab part a keyboard user could not
        // enter a table to read its rows.
        QCOMPARE(table->focusPolicy(), Qt::StrongFocus);
        QVERIFY2(headings.contains(nameOf(table)), qPrintable(nameOf(table)));
    }
    QCOMPARE(inputsNotNamedByLabel(reports->filterBar()).join(u'|'), QString());
    // A menu reads as its label, its choice as its value.
    QAccessibleInterface *kind = QAccessible::queryAccessibleInterface(reports->kindMenu());
    QCOMPARE(kind->role(), QAccessible::ComboBox);
    QCOMPARE(kind->text(QAccessible::Name), accT(QStringLiteral("reports.pickReport")));
    // Name and value are kept apart: the name says what the menu is for, and the value is the
    // choice, which changes while the name stays.
    QCOMPARE(kind->text(QAccessible::Value), reports->kindMenu()->currentText());
    reports->chooseKind(AccReportKind::purchases);
    QVERIFY(m_bench->settle());
    // Read through the same interface as before, so the value must be live, and the menu must
    // survive the change of report.
    QCOMPARE(kind->text(QAccessible::Value), accT(QStringLiteral("reports.typePurchases")));
    // Checked again because the filters depend on the report: the supplier lookup of the next line
    // belongs to this one.
    QCOMPARE(inputsNotNamedByLabel(reports->filterBar()).join(u'|'), QString());
    QCOMPARE(nameOf(reports->supplierField()->lineEdit()), accT(QStringLiteral("reports.filterSupplier")));

    // The expense voucher, in each of its party modes.
    shell()->navigateTo(QStringLiteral("expenses"));
    QVERIFY(m_bench->settle());
    QWidget *expenses = shell()->hostedPage(QStringLiteral("expenses"));
    auto *add = expenses->findChild<QPushButton *>(QStringLiteral("accPageAdd"));
    QVERIFY(add);
    // Focus and Return instead of a click, so the panel is opened as a keyboard user would open
    // it.
    add->setFocus();
    QVERIFY(press(Qt::Key_Return));
    AccVoucherFormPanel *voucher = nullptr;
    QVERIFY(accWaitUntil([&] { return (voucher = m_gate->findChild<AccVoucherFormPanel *>()) && voucher->isVisible(); },
                         20000));
    QVERIFY(m_bench->settle());
    for (const AccVoucherPartyMode mode :
         {AccVoucherPartyMode::supplier, AccVoucherPartyMode::general, AccVoucherPartyMode::customer}) {
        // The party field's label changes with the mode, so its name is compared with the label of
        // the moment. Customer comes last and stays chosen for the checks that follow.
        voucher->modeOption(mode)->click();
        QCOMPARE(inputsNotNamedByLabel(voucher).join(u'|'), QString());
        QCOMPARE(nameOf(voucher->partyField()->lineEdit()), voucher->partyLabel()->label());
    }
    // Its party type: a named group whose Tab stop is the chosen option.
    QAccessibleInterface *group = QAccessible::queryAccessibleInterface(voucher->modeGroup());
    QCOMPARE(group->role(), QAccessible::Grouping);
    QCOMPARE(group->text(QAccessible::Name), accT(QStringLiteral("expenses.fieldPartyType")));
    QCOMPARE(voucher->modeOption(AccVoucherPartyMode::customer)->focusPolicy(), Qt::StrongFocus);
    // An option that is not chosen takes the focus by click but not by Tab. The group is thus one
    // stop in the Tab chain, and the arrows move inside it.
    QCOMPARE(voucher->modeOption(AccVoucherPartyMode::general)->focusPolicy(), Qt::ClickFocus);
    // The dialog has to hold the focus before the option is given it, otherwise a late change of
    // window could take it away again.
    QVERIFY(accWaitUntil([voucher] { return voucher->window()->isAncestorOf(QApplication::focusWidget()); }));
    voucher->modeOption(AccVoucherPartyMode::customer)->setFocus();
    QTest::keyClick(voucher->modeOption(AccVoucherPartyMode::customer), Qt::Key_Left);
    // Either neighbour is accepted: what matters is that the arrow moves the choice away from
    // customer, not the order in which the options stand.
    QVERIFY(voucher->modeOption(AccVoucherPartyMode::general)->isChecked()
            || voucher->modeOption(AccVoucherPartyMode::supplier)->isChecked());
    auto *dialog = qobject_cast<AccDialogShell *>(voucher->window());
    QVERIFY(dialog);
    // The panel carries the dialog's title as its name, so a screen reader entering it says which
    // dialog has opened.
    QCOMPARE(nameOf(dialog->panel()), dialog->title());
    dialog->done(0);

    // The stock item, its "active" switch included.
    shell()->navigateTo(QStringLiteral("items"));
    QVERIFY(m_bench->settle());
    add = shell()->hostedPage(QStringLiteral("items"))->findChild<QPushButton *>(QStringLiteral("accPageAdd"));
    QVERIFY(add);
    QTest::mouseClick(add, Qt::LeftButton);
    AccSwitch *active = nullptr;
    // Looked up below the gate and asked to be visible, since the switch may be found before its
    // dialog is on the screen.
    QVERIFY(accWaitUntil([&] { return (active = m_gate->findChild<AccSwitch *>()) && active->isVisible(); }, 20000));
    // The switch's top-level window is the item's dialog, which saves the test from knowing the
    // dialog's class.
    QWidget *item = active->window();
    QCOMPARE(inputsNotNamedByLabel(item).join(u'|'), QString());
    QCOMPARE(nameOf(active), accT(QStringLiteral("items.fieldActive")));
    qobject_cast<QDialog *>(item)->done(0);
}

// The keyboard alone, as a screen reader user goes: sign in, the reports,
// the last table of the daily report read row by row, a supplier picked from
// the picker by Down and Enter, the print preview read, a change of
// language; where the focus is after each step is logged.
void TstAccAccessibility::keyboardWalk()
{
    start();
    QVERIFY(typeKeys(QString::fromLatin1(kAccDemoLogin)));
    QVERIFY(press(Qt::Key_Tab));
    QVERIFY(typeKeys(QString::fromLatin1(kAccDemoPassword)));
    // Return in the password field signs in by itself; the other keyboard test goes on to the
    // button.
    QVERIFY(press(Qt::Key_Return));
    QVERIFY(accWaitUntil([this] { return shell(); }, 20000));
    QVERIFY(m_bench->settle());
    qInfo("signed in: %s", qPrintable(focusNow()));

    // The reports, from the sidebar.
    QVERIFY(tabUntil([](const QWidget *widget) { return widget && widget->objectName() == QLatin1String("nav_reports"); },
                     Qt::ShiftModifier));
    // From here on the walk is one chain: a step starts from the focus that the last one left, and
    // the log lines show that trail when a step fails.
    QVERIFY(press(Qt::Key_Return));
    auto *reports = qobject_cast<AccReportsScreen *>(shell()->hostedPage(QStringLiteral("reports")));
    QVERIFY(reports);
    QVERIFY(accWaitUntil([reports] { return reports->view() && reports->view()->isVisible(); }, 20000));
    qInfo("reports open: %s", qPrintable(focusNow()));
    QVERIFY(tabUntil([reports](const QWidget *widget) { return reports->isAncestorOf(widget); }));
    // The first stop inside the reports has to be the menu that picks the report, since the rest
    // of the screen depends on it.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(reports->kindMenu()));
    qInfo("Tab into the reports: %s", qPrintable(focusNow()));

    // PageDown from the filters scrolls the report.
    QVERIFY(tabUntil([reports](const QWidget *widget) { return widget == reports->todayButton(); }));
    QScrollBar *body = qobject_cast<QScrollArea *>(reports->view())->verticalScrollBar();
    // Without something to scroll, the two checks below could not show that the keys work.
    QVERIFY(body->maximum() > 0);
    // The focus is on a button of the filters, outside the scrolled body, so the key has to be
    // passed on to the report instead of being lost.
    QVERIFY(press(Qt::Key_PageDown));
    QVERIFY(body->value() > 0);
    QVERIFY(press(Qt::Key_PageUp));
    QCOMPARE(body->value(), 0);

    // Tab reaches each report table in turn; the last one is read row by row.
    const QList<AccDataTable *> tables = reports->view()->findChildren<AccDataTable *>();
    QList<AccDataTable *> reached;
    QVERIFY(tabUntil([&](QWidget *widget) {
        // The condition also keeps a record: a table is noted the first time the focus lands on
        // it, so passing it again does not add it twice.
        if (auto *table = qobject_cast<AccDataTable *>(widget); table && !reached.contains(table))
            reached << table;
        return widget == tables.constLast();
    }));
    // Compared as lists, so the order counts too: Tab must visit the tables in the order they are
    // found in the view, with none left out.
    QCOMPARE(reached, tables);
    AccDataTable *last = tables.constLast();
    QAccessibleInterface *lastFace = QAccessible::queryAccessibleInterface(last);
    QStringList heard;
    QVERIFY(press(Qt::Key_Down));
    // The focused child of the table is what a screen reader speaks after the key; its name is
    // read before the next Down moves it on.
    heard << lastFace->focusChild()->text(QAccessible::Name);
    // Stops at the last row, whose index is one less than the count: from row 0 of a table with 5
    // rows it presses Down 4 times, up to row 4.
    while (last->activeRow() < last->rowCount() - 1) {
        QVERIFY(press(Qt::Key_Down));
        heard << lastFace->focusChild()->text(QAccessible::Name);
    }
    QVERIFY(press(Qt::Key_Home));
    QCOMPARE(last->activeRow(), 0);
    QVERIFY(press(Qt::Key_End));
    QCOMPARE(last->activeRow(), last->rowCount() - 1);
    QVERIFY(body->value() > 0); // the row came into view
    qInfo("last table \"%s\" (%s), its rows read: %s", qPrintable(nameOf(last)), qPrintable(focusNow()),
          qPrintable(heard.join(" / ")));

    // The purchases report, chosen from the menu; a supplier picked from the
    // picker: Enter on the empty lookup, Down into the table, Enter.
    QVERIFY(tabUntil([reports](const QWidget *widget) { return widget == reports->kindMenu(); }, Qt::ShiftModifier));
    // Each report loads as the menu passes it; the focus waits for the menu,
    // and a screen reader hears each choice.
    AccScreenReaderEar ear;
    // Steps down until the index equals the report's place in the enumeration, so the menu has to
    // list the reports in that order at least as far as purchases.
    while (reports->kindMenu()->currentIndex() < int(AccReportKind::purchases)) {
        QVERIFY(press(Qt::Key_Down));
        QVERIFY(ear.told(reports->kindMenu(), QAccessible::DescriptionChanged));
        // Emptied after each step, so an announcement from the last choice cannot stand in for a
        // missing one.
        ear.clear();
        QVERIFY(m_bench->settle());
        // Loading a report may take the focus off the menu for a while; the next Down has to wait
        // until it is back, or it would go elsewhere.
        QVERIFY(accWaitUntil([reports] { return QApplication::focusWidget() == reports->kindMenu(); }));
    }
    // The supplier filter belongs to the purchases report and stays hidden until that one is
    // shown; Tab would pass it by.
    QVERIFY(accWaitUntil([reports] { return !reports->supplierField()->isHidden(); }));
    QVERIFY(m_bench->settle());
    QVERIFY(tabUntil([reports](const QWidget *widget) { return widget == reports->supplierField()->lineEdit(); }));
    QVERIFY(press(Qt::Key_Return));
    AccTablePickerView *picker = nullptr;
    QVERIFY(accWaitUntil([&] { return (picker = m_gate->findChild<AccTablePickerView *>()) && picker->isVisible(); }));
    // The picker opens with the focus in its search field, and Down from there moves into the
    // table, where a row can be taken with Enter.
    QVERIFY(accWaitUntil([picker] { return picker->searchField()->hasFocus(); }));
    qInfo("picker open: %s", qPrintable(focusNow()));
    QVERIFY(press(Qt::Key_Down));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(picker->table()));
    qInfo("Down: %s, row %d", qPrintable(focusNow()), picker->selectedIndex());
    QVERIFY(press(Qt::Key_Return));
    // The lookup must hold a record, not just show its text.
    QVERIFY(accWaitUntil([reports] { return reports->supplierField()->value().has_value(); }));
    QVERIFY(m_bench->settle());
    qInfo("picked \"%s\": %s", qPrintable(reports->supplierField()->lineEdit()->text()), qPrintable(focusNow()));

    // The print preview: its document takes the focus and reads its text.
    QVERIFY(accWaitUntil([reports] { return reports->printButton()->isEnabled(); }));
    // Tab skips a disabled button, so the wait above is needed for this walk to find it.
    QVERIFY(tabUntil([reports](const QWidget *widget) { return widget == reports->printButton(); }));
    QVERIFY(press(Qt::Key_Return));
    AccPrintPreviewPage *preview = nullptr;
    QVERIFY(accWaitUntil([&] { return (preview = AccPrintPreviewPage::current(m_gate.get())) != nullptr; }));
    QVERIFY(accWaitUntil([preview] { return preview->pagesView()->document()->hasFocus(); }, 20000));
    // The text offered for reading has to be that of the report just chosen, so its title is
    // looked for.
    QVERIFY(preview->pagesView()->readingText().contains(accT(QStringLiteral("reports.typePurchases"))));
    qInfo("preview: %s", qPrintable(focusNow()));
    QVERIFY(press(Qt::Key_Escape));
    QVERIFY(accWaitUntil([this] { return !AccPrintPreviewPage::current(m_gate.get()); }));
    // Closing gives the focus back to the button that opened the preview, so the user goes on from
    // the same place.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(reports->printButton()));
    qInfo("preview closed: %s", qPrintable(focusNow()));

    // The language: the dialog opens on the current one, Down and Enter.
    QVERIFY(tabUntil([](const QWidget *widget) { return widget && widget->objectName() == QLatin1String("accLanguageButton"); }));
    QVERIFY(press(Qt::Key_Return));
    LangDialog *languages = nullptr;
    QVERIFY(accWaitUntil([&] { return (languages = m_gate->findChild<LangDialog *>()) && languages->isVisible(); }));
    // The dialog has to put the focus on one of its rows; a key sent earlier would go to whatever
    // had it before.
    QVERIFY(accWaitUntil([languages] { return languages->rows().contains(QApplication::focusWidget()); }));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(languages->rows().constLast())); // English
    qInfo("language dialog: %s", qPrintable(focusNow()));
    QVERIFY(press(Qt::Key_Up)); // Turkish
    QVERIFY(press(Qt::Key_Return));
    QVERIFY(accWaitUntil([] { return AccLocaleController::instance()->locale() == AccLocale(AccLocale::tr); }));
    // The dialog may be deleted once it closes. The guarded pointer turns null then, where the
    // plain one would dangle while the wait still asks it.
    const QPointer<LangDialog> closing(languages);
    QVERIFY(accWaitUntil([closing] { return !closing || !closing->isVisible(); }));
    QVERIFY(accWaitUntil([] { return QApplication::focusWidget() != nullptr; }));
    // Compared by object name, so it holds even if the change of language has built the button
    // anew.
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("accLanguageButton"));
    qInfo("language changed: %s", qPrintable(focusNow()));
}

// Opening a row, leaving its form, New and Save: the focus goes straight to
// where it belongs, never on the way through the sidebar (whose first entry a
// screen reader would read out) nor a dialog's close button; the row saved
// stays the selected one.
void TstAccAccessibility::focusGoesStraightWhereItBelongs()
{
    start();
    QVERIFY(signIn());
    // Object names of the widgets that took the focus, in order. Looking at the focus at the end
    // would miss a short stop on the way, which a screen reader would already have begun to read.
    QStringList passed;
    connect(qApp, &QApplication::focusChanged, this, [&passed](QWidget *, QWidget *now) {
        // A moment with no focus leaves no entry, as there is nothing to be read out then.
        if (now)
            passed << now->objectName();
    });
    // Picks the unwanted stops out of `passed`: from `nav_purchases` and `accPageAdd` it returns
    // `nav_purchases`. An empty string means the focus took no detour.
    const auto strays = [&passed] {
        QStringList found;
        for (const QString &name : std::as_const(passed))
            if (name.startsWith(QLatin1String("nav_")) || name == QLatin1String("accDialogClose"))
                found << name;
        return found.join(u'|');
    };

    // A document opened from its row and left again; New.
    shell()->navigateTo(QStringLiteral("purchases"));
    QVERIFY(m_bench->settle());
    auto *purchases = qobject_cast<AccPurchasesPage *>(shell()->hostedPage(QStringLiteral("purchases")));
    QVERIFY(purchases);
    AccDataTable *rows = purchases->findChild<AccDataTable *>();
    rows->setFocus();
    // Forgets the stops made by navigating and by setting the focus, so the log below shows the
    // opening of the row alone.
    passed.clear();
    QVERIFY(press(Qt::Key_Down));
    QVERIFY(press(Qt::Key_Return));
    AccPurchaseFormPage *form = nullptr;
    QVERIFY(accWaitUntil([&] { return (form = purchases->findChild<AccPurchaseFormPage *>()) && !form->state()->loading(); },
                         20000));
    qInfo("row opened: %s; passed %s", qPrintable(focusNow()), qPrintable(passed.join(u',')));
    // Opening moves the focus into the form, so the user does not have to look for it from the
    // list.
    QVERIFY(form->isAncestorOf(QApplication::focusWidget()));
    // Back, by Tab and Enter.
    QVERIFY(tabUntil([](const QWidget *widget) { return widget && widget->objectName().endsWith(QLatin1String("FormBack")); }));
    QVERIFY(press(Qt::Key_Return));
    // A draft with lines asks first: leave, by keys.
    AccQuestionDialog *question = nullptr;
    QVERIFY(accWaitUntil([&] { return (question = m_gate->findChild<AccQuestionDialog *>()) && question->isVisible(); }));
    // The last button of the question is the one that leaves the form.
    QVERIFY(tabUntil([question](const QWidget *widget) { return widget == question->buttons().constLast(); }));
    // The form may be deleted on the way out, so the wait watches it through a guarded pointer:
    // gone or hidden, either will do.
    const QPointer<AccPurchaseFormPage> opened(form);
    QVERIFY(press(Qt::Key_Return));
    QVERIFY(accWaitUntil([opened] { return !opened || !opened->isVisible(); }, 20000));
    QVERIFY(m_bench->settle());
    // Back on the table the row was opened from, so the next arrow key goes on through the list.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(rows));
    QVERIFY(tabUntil([](const QWidget *widget) { return widget && widget->objectName() == QLatin1String("accPageAdd"); }));
    passed.clear();
    // Reset because the wait below succeeds as soon as `form` is set; the old pointer would end it
    // at once.
    form = nullptr;
    QVERIFY(press(Qt::Key_Return));
    QVERIFY(accWaitUntil([&] {
        // Goes through all the forms because the one just left may still exist, hidden. Taking the
        // first child found could return that one.
        for (AccPurchaseFormPage *page : purchases->findChildren<AccPurchaseFormPage *>())
            if (page->isVisible() && !page->state()->loading())
                form = page;
        return form != nullptr;
    }, 20000));
    QVERIFY(form->isAncestorOf(QApplication::focusWidget()));
    QCOMPARE(strays(), QString());
    const QPointer<AccPurchaseFormPage> created(form);
    QVERIFY(tabUntil([](const QWidget *widget) { return widget && widget->objectName().endsWith(QLatin1String("FormBack")); }));
    QVERIFY(press(Qt::Key_Return));
    // No question this time, since the new invoice has no lines to lose.
    QVERIFY(accWaitUntil([created] { return !created || !created->isVisible(); }, 20000));
    QVERIFY(m_bench->settle());

    // A debt account saved from its dialog: Save keeps the focus in the
    // dialog until it closes; the list's selection is the account saved.
    shell()->navigateTo(QStringLiteral("debt_accounts"));
    QVERIFY(m_bench->settle());
    QWidget *accounts = shell()->hostedPage(QStringLiteral("debt_accounts"));
    AccDataTable *accountRows = accounts->findChild<AccDataTable *>();
    // With a second row present, a selection that moves can be told from one that had nowhere to
    // go.
    QVERIFY(accountRows->rowCount() > 1);
    // The first account selected.
    QVERIFY(accClickTableRow(accountRows, 0));
    QCOMPARE(accountRows->selectedRows(), QSet<int>{0});
    QVERIFY(tabUntil([](const QWidget *widget) { return widget && widget->objectName() == QLatin1String("accPageAdd"); }));
    QVERIFY(press(Qt::Key_Return));
    AccDialogShell *dialog = nullptr;
    QVERIFY(accWaitUntil([&] { return (dialog = m_gate->findChild<AccDialogShell *>()) && dialog->isVisible(); }));
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    qInfo("account dialog: %s", qPrintable(focusNow()));
    // Stops at once if the dialog has opened with the focus in its first text field, and otherwise
    // goes on to the next one.
    QVERIFY(tabUntil([](const QWidget *widget) { return qobject_cast<const QLineEdit *>(widget); }));
    QVERIFY(typeKeys(QStringLiteral("Crate Supplies 24")));
    QVERIFY(tabUntil([](const QWidget *widget) { return widget && widget->objectName() == QLatin1String("accDialogConfirm"); }));
    // Cleared right before Save, so the Tab walk through the dialog does not count.
    passed.clear();
    const QPointer<AccDialogShell> saving(dialog);
    QVERIFY(press(Qt::Key_Return));
    QVERIFY(accWaitUntil([saving] { return !saving || !saving->isVisible(); }, 20000));
    qInfo("passed while saving: %s", qPrintable(passed.join(u',')));
    QVERIFY(m_bench->settle());
    // Checked after the bench has settled, so that focus moves made while the list reloads are
    // included.
    QCOMPARE(strays(), QString());
    qInfo("account saved: %s", qPrintable(focusNow()));
    const QSet<int> selected = accountRows->selectedRows();
    QCOMPARE(selected.size(), 1);
    QStringList cells;
    // Where the new account lands in the list is not fixed, so the selected row is searched for
    // the typed name. Before the save row 0 was selected, and keeping that index could leave a
    // different account chosen.
    for (int column = 0; column < accountRows->columnCount(); ++column)
        cells << accountRows->cellAt(*selected.cbegin(), column).text;
    QVERIFY2(cells.contains(QStringLiteral("Crate Supplies 24")), qPrintable(cells.join(u'|')));
}

// Makes the `main` that creates the application object used as `qApp`. The moc include after it is
// needed because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(TstAccAccessibility)
#include "tst_acc_accessibility.moc"
