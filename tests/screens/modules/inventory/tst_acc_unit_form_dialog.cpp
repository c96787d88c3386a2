#include "core/acc_json_coercion.h"
#include "data/repositories/acc_repositories.h"
#include "l10n/acc_locale_controller.h"
#include "screens/modules/inventory/acc_unit_form_dialog.h"
#include "screens/modules/inventory/acc_units_state.h"
#include "support/acc_pixels.h"
#include "support/acc_scripted_questions.h"
#include "support/acc_service_bench.h"
#include "support/acc_typing.h"
#include "theme/acc_theme.h"
#include "widgets/acc_dialog_actions.h"
#include "widgets/acc_dialog_header.h"
#include "widgets/acc_program_look.h"
#include "widgets/acc_snack_bar.h"
#include "widgets/acc_switch.h"

#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include <memory>

// How an opened dialog ended.
struct DialogOutcome
{
    // Turns true once the awaited dialog has returned. Read saved only after that, because until
    // then it still holds its starting value.
    bool done = false;
    bool saved = false;
};

// The unit and warehouse dialog against the demo service: what it sends,
// the checks before any request, staying open and busy while it saves, and
// keeping the input when the save fails.
class TstAccUnitFormDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void newUnitIsCreated();
    void editedRowsAreUpdated_data();
    void editedRowsAreUpdated();
    void checksComeBeforeAnyRequest_data();
    void checksComeBeforeAnyRequest();
    void staysOpenAndBusyWhileSaving();
    void refusedSaveKeepsTheInput();
    void unreachableServiceShowsItsText();
    void closingSendsNothing_data();
    void closingSendsNothing();
    void pictures_data();
    void pictures();

private:
    // Loads the list of `kind` into m_state and opens the dialog for the row
    // `id` (none: a new row).
    AccUnitFormDialog *open(const AccUnitsKind &kind, std::optional<qint64> id = std::nullopt);
    // Gives an empty string both when the dialog is gone and when no bar is showing, so a test can
    // wait for text without checking the dialog first.
    QString snackText() const;
    void fill(const QStringList &fields);
    // Counts requests by verb alone, whatever their path, since the last clearRequests().
    int sent(QByteArrayView verb) const;

    std::unique_ptr<AccServiceBench> m_bench;
    std::unique_ptr<QWidget> m_window;
    // The dialog receives this object as a raw pointer, so it must stay alive until the dialog has
    // ended and its window is gone.
    std::unique_ptr<AccUnitsState> m_state;
    // Becomes null by itself when the dialog is destroyed, which lets cleanup() and snackText()
    // test it after the dialog has closed.
    QPointer<AccUnitFormDialog> m_dialog;
    // Shared with the running coroutine. If a test opens another dialog, the earlier coroutine
    // still writes to its own outcome and not to the new one.
    std::shared_ptr<DialogOutcome> m_outcome;
};

namespace {

// Both parameters are taken by value so that they live in the coroutine frame after open() has
// returned. saved is written before done, so whoever sees done set also sees the final answer.
QCoro::Task<> keep(QCoro::Task<bool> dialog, std::shared_ptr<DialogOutcome> outcome)
{
    outcome->saved = co_await std::move(dialog);
    outcome->done = true;
}

// Gives the compact text of the body. Tests compare it whole, so key order, explicit nulls and
// unexpected extra keys all count.
QByteArray bodyOf(const AccRecordedRequest &request)
{
    return QByteArray::fromStdString(request.json().dump());
}

} // namespace

void TstAccUnitFormDialog::initTestCase()
{
    accApplyProgramLook(qApp);
}

void TstAccUnitFormDialog::init()
{
    // The expected titles and messages are English literals, and pictures() changes this shared
    // setting, so it is set again before each test.
    AccLocaleController::instance()->setLocale(AccLocale::en);
    m_bench = std::make_unique<AccServiceBench>(AccServiceBenchOptions{.demo = true});
    m_window = std::make_unique<QWidget>();
    m_window->resize(1200, 800);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // Starts as already done because no dialog is open yet. Otherwise a test that ends before
    // open() would make cleanup() wait its full ten seconds and fail.
    m_outcome = std::make_shared<DialogOutcome>(DialogOutcome{.done = true});
}

void TstAccUnitFormDialog::cleanup()
{
    // A test that failed halfway may have left a save waiting for a held reply. Releasing it first
    // lets that save finish; a dialog that is not saving is rejected instead. Either way the
    // outcome can then become done.
    m_bench->standin().releaseHeld();
    if (m_dialog && !m_dialog->isSaving())
        m_dialog->reject();
    QVERIFY(accWaitUntil([this] { return m_outcome->done; }, 10000));
    // Requests still under way must end while the bench that answers them exists.
    QVERIFY(m_bench->settle());
    // The order matters: the window takes the dialog with it, then the state the dialog pointed to
    // can go, and the bench whose API the repositories use goes last.
    m_window.reset();
    m_state.reset();
    m_bench.reset();
}

AccUnitFormDialog *TstAccUnitFormDialog::open(const AccUnitsKind &kind, std::optional<qint64> id)
{
    const AccRepositories repositories = AccRepositories::load(m_bench->api());
    m_state = std::make_unique<AccUnitsState>(kind);
    m_state->setUnits(accRunTask(kind.load(repositories)));
    std::optional<AccJsonRecord> existing;
    // Without an id no row is picked, existing stays empty and the dialog opens for a new row. An
    // id that matches no row has the same effect on existing, but the callback below would still
    // send an update.
    for (const AccJsonRecord &row : m_state->units()) {
        if (id && asInt(row.json(), "id") == id)
            existing = row;
    }
    // Drops the requests made while loading the list, so later counts cover just what the dialog
    // itself sends.
    m_bench->standin().clearRequests();
    // The callback keeps this address, not a copy, so the kind passed to open() must outlive the
    // dialog.
    const AccUnitsKind *list = &kind;
    // The presence of an id decides between updating and creating. The id is captured by value
    // because the callback runs after open() has returned.
    AccUnitFormDialog::Save save = [list, repositories, id](AccJsonObject body) {
        return id ? list->update(repositories, *id, std::move(body)) : list->create(repositories, std::move(body));
    };
    // A fresh outcome with done false replaces the finished one from init(), which makes cleanup()
    // wait for this dialog.
    m_outcome = std::make_shared<DialogOutcome>();
    // The returned task is dropped on purpose: the coroutine keeps running without it. It runs at
    // once up to its first wait, which is why the dialog can be looked up on the next line.
    keep(showAccUnitFormDialog(m_window.get(), m_state.get(), existing, save), m_outcome);
    m_dialog = m_window->findChild<AccUnitFormDialog *>();
    // Key presses and focus checks need a window that is really on screen. A null result makes the
    // caller's QVERIFY fail instead of letting the test go on without a dialog.
    if (!m_dialog || !QTest::qWaitForWindowExposed(m_dialog))
        return nullptr;
    return m_dialog;
}

QString TstAccUnitFormDialog::snackText() const
{
    const AccSnackBar *bar = m_dialog ? AccSnackBar::current(m_dialog) : nullptr;
    return bar ? bar->text() : QString();
}

// Types over the code, English, Arabic, Kurdish (and department) fields; a
// null entry leaves a field as it is.
void TstAccUnitFormDialog::fill(const QStringList &fields)
{
    // The order here fixes the meaning of the positions in the data rows. The department field is
    // null for units and is skipped in the loop. A list may be shorter, which leaves the remaining
    // fields alone, but must not exceed five entries.
    QList<QLineEdit *> edits = {m_dialog->codeField(), m_dialog->nameEnField(), m_dialog->nameArField(),
                                m_dialog->nameKuField(), m_dialog->departmentField()};
    for (int i = 0; i < fields.size(); ++i) {
        // Null and empty differ here: QString() keeps the present text, while "" goes on and
        // clears the field.
        if (fields[i].isNull() || !edits[i])
            continue;
        // The old text is selected and deleted as a user would do it, so the field ends up empty
        // even when there is nothing new to type.
        edits[i]->setFocus();
        edits[i]->selectAll();
        QTest::keyClick(edits[i], Qt::Key_Delete);
        accTypeText(edits[i], fields[i]);
    }
}

int TstAccUnitFormDialog::sent(QByteArrayView verb) const
{
    int count = 0;
    for (const AccRecordedRequest &request : m_bench->standin().requests())
        count += request.verb == verb ? 1 : 0;
    return count;
}

void TstAccUnitFormDialog::newUnitIsCreated()
{
    QVERIFY(open(AccUnitsKind::units()));
    QCOMPARE(m_dialog->title(), QStringLiteral("New unit"));
    QVERIFY(m_dialog->codeField()->hasFocus());
    QVERIFY(!m_dialog->departmentField());
    QVERIFY(m_dialog->activeRow()->isChecked());
    // Blanks around the code and the Kurdish name, and the lower case code, are there to be
    // cleaned: the body expected below has "TBSP" and the trimmed name. The two untouched names
    // must arrive as null, not as empty strings.
    fill({QStringLiteral(" tbsp "), QString(), QString(), QStringLiteral(" کەوچکی گەورە ")});
    // Enter in a field does not save.
    QTest::keyClick(m_dialog->nameKuField(), Qt::Key_Return);
    // Lets queued work run, so that a save wrongly started by Enter would show up in the count
    // below.
    QCoreApplication::processEvents();
    QCOMPARE(m_bench->standin().count(), 0);
    QVERIFY(m_dialog->isVisible());

    m_dialog->actionsRow()->confirmButton()->click();
    QVERIFY(accWaitUntil([this] { return m_outcome->done; }));
    QVERIFY(m_outcome->saved);
    QCOMPARE(sent("POST"), 1);
    const AccRecordedRequest &post = m_bench->standin().last();
    QCOMPARE(post.path, QByteArray("/api/v1/accounting/units"));
    QCOMPARE(bodyOf(post), QByteArray(R"({"code":"TBSP","name":null,"name_ar":null,"name_ku":"کەوچکی گەورە",)"
                                      R"("sort_order":0,"is_active":true})"));
}

// Each row gives the text the form must show on opening, the text typed over it, whether the
// switch is clicked, and the exact body of the resulting PATCH.
void TstAccUnitFormDialog::editedRowsAreUpdated_data()
{
    QTest::addColumn<bool>("warehouses");
    QTest::addColumn<qint64>("id");
    QTest::addColumn<QStringList>("shown"); // code, English, Arabic, Kurdish, department
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<bool>("toggle");
    QTest::addColumn<QByteArray>("body");

    // Typing "g " over "G" must not count as a duplicate of the row's own code, and is sent as
    // "G". The cleared Kurdish name becomes null, and the click turns the active unit off.
    QTest::newRow("a unit, its code kept in another case")
        << false << qint64(5) << QStringList{"G", "Gram", "غرام", "گرام"} << QStringList{"g ", QString(), QString(), ""}
        << true
        << QByteArray(R"({"code":"G","name":"Gram","name_ar":"غرام","name_ku":null,"sort_order":5,"is_active":false})");
    // With nothing typed the body still carries every field. The department shown as an empty text
    // goes back as null.
    QTest::newRow("a warehouse without a department, unchanged")
        << true << qint64(1) << QStringList{"MAIN", "Main store", "المخزن الرئيسي", "کۆگای سەرەکی", ""} << QStringList{}
        << false
        << QByteArray(R"({"code":"MAIN","name":"Main store","name_ar":"المخزن الرئيسي","name_ku":"کۆگای سەرەکی",)"
                      R"("department":null,"sort_order":1,"is_active":true})");
    // Four null entries leave the names alone, and the blanks around the department are trimmed.
    // This row starts inactive, so one click sends is_active as true.
    QTest::newRow("a warehouse's department typed with blanks")
        << true << qint64(3) << QStringList{"BAR", "Drinks", "مخزن المشروبات", "کۆگای خواردنەوە", "البار"}
        << QStringList{QString(), QString(), QString(), QString(), "  صالة البار "} << true
        << QByteArray(R"({"code":"BAR","name":"Drinks","name_ar":"مخزن المشروبات","name_ku":"کۆگای خواردنەوە",)"
                      R"("department":"صالة البار","sort_order":3,"is_active":true})");
}

void TstAccUnitFormDialog::editedRowsAreUpdated()
{
    QFETCH(bool, warehouses);
    QFETCH(qint64, id);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, typed);
    QFETCH(bool, toggle);
    QFETCH(QByteArray, body);
    const AccUnitsKind &kind = warehouses ? AccUnitsKind::warehouses() : AccUnitsKind::units();
    QVERIFY(open(kind, id));
    QCOMPARE(m_dialog->title(), kind.label(u"edit"));
    QStringList fields = {m_dialog->codeField()->text(), m_dialog->nameEnField()->text(),
                          m_dialog->nameArField()->text(), m_dialog->nameKuField()->text()};
    if (warehouses)
        fields << m_dialog->departmentField()->text();
    // Checked before typing, so a wrongly loaded field is reported as such and not as a wrong
    // body.
    QCOMPARE(fields, shown);
    fill(typed);
    if (toggle)
        QTest::mouseClick(m_dialog->activeRow()->switchButton(), Qt::LeftButton);
    m_dialog->actionsRow()->confirmButton()->click();
    QVERIFY(accWaitUntil([this] { return m_outcome->done; }));
    QVERIFY(m_outcome->saved);
    QCOMPARE(sent("PATCH"), 1);
    const AccRecordedRequest &patch = m_bench->standin().last();
    // The path is built from the kind's area and the row's id; unit 5 gives
    // /api/v1/accounting/units/5.
    QCOMPARE(patch.path, QByteArray("/api/v1/accounting/") + kind.area().toUtf8() + '/' + QByteArray::number(id));
    QCOMPARE(bodyOf(patch), body);
}

void TstAccUnitFormDialog::checksComeBeforeAnyRequest_data()
{
    QTest::addColumn<bool>("warehouses");
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QString>("problem");

    // Both the code and the names are missing here, and the message about the code must win, which
    // fixes the order of the checks.
    QTest::newRow("an empty code before missing names") << false << QStringList{"  ", "", "", ""}
                                                        << QStringLiteral("Unit code is required");
    QTest::newRow("no name") << false << QStringList{"TBSP", " ", "", ""} << QStringLiteral("Enter at least one name");
    // " kg " must be trimmed and compared without regard to case to match the loaded "KG". It has
    // a name, so the missing name check cannot be what stops it.
    QTest::newRow("a loaded code in another case") << false << QStringList{" kg ", "Kilo", "", ""}
                                                   << QStringLiteral("This unit code is already in use");
    QTest::newRow("a loaded warehouse code, whatever the department")
        << true << QStringList{"bar", "", "بار", "", "آخر"} << QStringLiteral("This warehouse code is already in use");
}

void TstAccUnitFormDialog::checksComeBeforeAnyRequest()
{
    QFETCH(bool, warehouses);
    QFETCH(QStringList, typed);
    QFETCH(QString, problem);
    QVERIFY(open(warehouses ? AccUnitsKind::warehouses() : AccUnitsKind::units()));
    fill(typed);
    m_dialog->actionsRow()->confirmButton()->click();
    // Gives a request started by mistake the chance to reach the service before the count is
    // taken.
    QCoreApplication::processEvents();
    QCOMPARE(snackText(), problem);
    QCOMPARE(m_bench->standin().count(), 0);
    QVERIFY(m_dialog->isVisible() && !m_dialog->isSaving());
    // The cleaning applies to what is compared and sent; the field keeps the raw text, such as the
    // two blanks of the first row.
    QCOMPARE(m_dialog->codeField()->text(), typed.first());
}

void TstAccUnitFormDialog::staysOpenAndBusyWhileSaving()
{
    AccStandin &standin = m_bench->standin();
    QVERIFY(open(AccUnitsKind::units()));
    // The reply is held until releaseHeld(), which keeps the dialog in its saving state for as
    // long as the checks need.
    standin.script("POST", "/api/v1/accounting/units",
                   AccStandinReply::json(201, {{"unit", {{"id", 9}, {"code", "TBSP"}}}}).heldBack());
    fill({QStringLiteral("tbsp"), QStringLiteral("Tablespoon")});
    QPushButton *saveButton = m_dialog->actionsRow()->confirmButton();
    saveButton->click();
    // Waiting for the held reply proves that the POST has arrived, so the checks below see a save
    // that is truly under way.
    QVERIFY(accWaitUntil([&] { return standin.heldCount() == 1; }));
    QVERIFY(m_dialog->isSaving());
    QVERIFY(m_dialog->isLoading());
    QVERIFY(!saveButton->isEnabled());
    QVERIFY(!m_dialog->actionsRow()->cancelButton()->isEnabled());
    // Either having no close button or hiding it is accepted; what matters is that the user has
    // none to press.
    QVERIFY(!m_dialog->header()->closeButton() || !m_dialog->header()->closeButton()->isVisible());
    QVERIFY(!m_dialog->codeField()->isEnabled());

    // A second press, Escape and Enter do nothing while the save runs.
    m_dialog->save();
    QTest::keyClick(m_dialog, Qt::Key_Escape);
    QCoreApplication::processEvents();
    QVERIFY(m_dialog->isVisible());
    QCOMPARE(sent("POST"), 1);
    QVERIFY(!m_outcome->done);

    // The result of 1 confirms that a single reply was waiting, so the second save() call did not
    // queue another.
    QCOMPARE(standin.releaseHeld(), 1);
    QVERIFY(accWaitUntil([this] { return m_outcome->done; }));
    QVERIFY(m_outcome->saved);
    QCOMPARE(sent("POST"), 1);
}

// A save the service refuses keeps the dialog and what was typed, shows the
// service's text, and lets the user try again.
void TstAccUnitFormDialog::refusedSaveKeepsTheInput()
{
    QVERIFY(open(AccUnitsKind::units()));
    // Another user has just added "TBSP": the loaded list does not know it.
    AccStandin &standin = m_bench->standin();
    // Must come after open(). Added earlier, the code would be in the loaded list and the dialog's
    // own check would stop the save before the service could refuse it.
    standin.collection("units").insert({{"code", "TBSP"}, {"name", "Tablespoon"}});
    fill({QStringLiteral("tbsp"), QStringLiteral("Spoon"), QStringLiteral("ملعقة")});
    m_dialog->actionsRow()->confirmButton()->click();
    // Both conditions are needed: isSaving() alone could be false before the request has gone out,
    // and the count alone is reached while the reply is still pending.
    QVERIFY(accWaitUntil([this] { return sent("POST") == 1 && !m_dialog->isSaving(); }));
    QCoreApplication::processEvents();
    QCOMPARE(snackText(), QStringLiteral("رمز الوحدة مستخدم مسبقاً")); // the service's first code error
    QVERIFY(m_dialog->isVisible() && !m_outcome->done);
    QCOMPARE(m_dialog->codeField()->text(), QStringLiteral("tbsp"));
    QCOMPARE(m_dialog->nameArField()->text(), QStringLiteral("ملعقة"));
    QVERIFY(m_dialog->codeField()->isEnabled());
    QVERIFY(m_dialog->actionsRow()->confirmButton()->isEnabled());

    // One entry replaces the code and leaves the names typed before, so the second attempt also
    // shows that the form is still usable after the refusal.
    fill({QStringLiteral("tbsp2")});
    m_dialog->actionsRow()->confirmButton()->click();
    QVERIFY(accWaitUntil([this] { return m_outcome->done; }));
    QVERIFY(m_outcome->saved);
    QCOMPARE(sent("POST"), 2);
    QCOMPARE(standin.last().json()["code"], AccJson("TBSP2"));
}

void TstAccUnitFormDialog::unreachableServiceShowsItsText()
{
    QVERIFY(open(AccUnitsKind::warehouses(), 2));
    // Stopped after open(), because loading the list needs the service.
    m_bench->standin().stop();
    m_dialog->actionsRow()->confirmButton()->click();
    // The longer limit allows for a connection that takes its time to fail. The text is awaited
    // too, since saving may end just before the bar appears.
    QVERIFY(accWaitUntil([this] { return !m_dialog->isSaving() && !snackText().isEmpty(); }, 10000));
    QVERIFY(m_dialog->isVisible() && !m_outcome->done);
    // The message must speak of the failure, not of the row being edited. The bar's text is
    // printed when the check fails.
    QVERIFY2(!snackText().contains(QStringLiteral("Kitchen")), qPrintable(snackText()));
    QCOMPARE(m_dialog->codeField()->text(), QStringLiteral("KITCHEN"));
}

void TstAccUnitFormDialog::closingSendsNothing_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("cancel") << QStringLiteral("cancel");
    QTest::newRow("close button") << QStringLiteral("close");
    QTest::newRow("Escape") << QStringLiteral("escape");
}

void TstAccUnitFormDialog::closingSendsNothing()
{
    QFETCH(QString, how);
    QVERIFY(open(AccUnitsKind::units(), 1));
    // A changed code and name make the form hold unsaved work, which is what brings up the
    // question counted below.
    fill({QStringLiteral("KILO"), QStringLiteral("Kilo")});
    // Typed work is asked about before it goes, on Cancel as on Escape and
    // the close button: Discard (the second choice) lets the form close.
    AccScriptedQuestions questions;
    if (how == QLatin1String("cancel"))
        m_dialog->actionsRow()->cancelButton()->click();
    else if (how == QLatin1String("close"))
        m_dialog->header()->closeButton()->click();
    else
        QTest::keyClick(m_dialog, Qt::Key_Escape);
    QVERIFY(accWaitUntil([this] { return m_outcome->done; }));
    // Closing ends the dialog's task with false, so the opener can tell it from a save.
    QVERIFY(!m_outcome->saved);
    QCOMPARE(questions.asked().size(), 1);
    QCOMPARE(m_bench->standin().count(), 0);
}

void TstAccUnitFormDialog::pictures_data()
{
    // The locale travels as an int and pictures() casts it back. The row's tag also becomes part
    // of the picture's file name, so tags must stay unique.
    QTest::addColumn<int>("locale");
    QTest::addColumn<bool>("warehouses");
    QTest::addColumn<QSize>("window");
    for (const AccLocale language : {AccLocale::ar, AccLocale::en}) {
        const QByteArray code = language.code().toLatin1();
        QTest::addRow("warehouse_%s_wide", code.constData()) << int(language) << true << QSize(1280, 800);
        QTest::addRow("warehouse_%s_narrow", code.constData()) << int(language) << true << QSize(390, 700);
        QTest::addRow("unit_%s_wide", code.constData()) << int(language) << false << QSize(1280, 800);
    }
}

void TstAccUnitFormDialog::pictures()
{
    ACC_PICTURES_ONLY();
    QFETCH(int, locale);
    QFETCH(bool, warehouses);
    QFETCH(QSize, window);
    // Language and window size are set before open(), so the dialog is built and laid out under
    // them from the start.
    AccLocaleController::instance()->setLocale(AccLocale(static_cast<AccLocale::Value>(locale)));
    m_window->resize(window);
    QVERIFY(open(warehouses ? AccUnitsKind::warehouses() : AccUnitsKind::units(), warehouses ? 3 : 1));
    // The switch and a click anywhere on its row toggle it (the bar is inactive).
    const bool active = m_dialog->activeRow()->isChecked();
    // Warehouse 3 is inactive and unit 1 is active, so the pictures cover both positions of the
    // switch.
    QCOMPARE(active, !warehouses);
    QTest::mouseClick(m_dialog->activeRow()->switchButton(), Qt::LeftButton);
    QCOMPARE(m_dialog->activeRow()->isChecked(), !active);
    // The point lies near the row's corner instead of on the switch. This second toggle also
    // undoes the first, so the picture shows the state as loaded.
    QTest::mouseClick(m_dialog->activeRow(), Qt::LeftButton, {}, QPoint(4, 4));
    QCOMPARE(m_dialog->activeRow()->isChecked(), active);
    QCoreApplication::processEvents();
    // Every field fits the panel, the department last before the switch.
    QVERIFY(m_dialog->panel()->width() <= 480);
    const QImage image = m_dialog->grab().toImage();
    const QString name = QStringLiteral("unit_form_dialog_%1.png").arg(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(image.save(QDir(accTestOutputFolder()).filePath(name)));
    // The thumb: the accent red when on, white when off, at the end or the start side.
    AccSwitch *toggle = m_dialog->activeRow()->switchButton();
    const bool rtl = toggle->layoutDirection() == Qt::RightToLeft;
    // Finds the middle of the thumb at the left end, and the next line mirrors it to the right.
    // With a thumbSize of 16 and a width of 40, start would be 11 and end 29.
    const int start = 4 + AccSwitch::thumbSize / 2 - 1;
    const int end = toggle->width() - start;
    // The thumb sits on the right when exactly one of active and right-to-left holds: on in
    // English or off in Arabic. When both or neither hold it sits on the left.
    const QPoint thumb(active != rtl ? end : start, toggle->height() / 2);
    ACC_VERIFY_COLOUR(accPixelAt(image, m_dialog, toggle, thumb), active ? AccColors::primary : AccColors::surface);
}

QTEST_MAIN(TstAccUnitFormDialog)
#include "tst_acc_unit_form_dialog.moc"
