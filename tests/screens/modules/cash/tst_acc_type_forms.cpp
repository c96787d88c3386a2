/*
 * Drives the real form dialogs by keyboard and mouse inside a host window and checks what reaches
 * a demo service. For each data row init builds a new service and window, load hands the demo
 * lists to a forms object, and open starts a form as a coroutine and finds its dialog. A test then
 * types, clicks and waits for the shared m_formDone flag before it reads the recorded requests and
 * the reload count. Demo data has to be changed before load when the form should know of it. The
 * cleanup has to let a running form finish before the window and the service go.
 */
#include "core/acc_api_exception.h"
#include "core/acc_async.h"
#include "core/acc_json_coercion.h"
#include "data/repositories/acc_repositories.h"
#include "l10n/acc_locale_controller.h"
#include "screens/modules/cash/acc_type_category_field.h"
#include "screens/modules/cash/acc_type_form_dialog.h"
#include "screens/modules/cash/acc_type_forms.h"
#include "screens/modules/cash/acc_types_side.h"
#include "support/acc_pixels.h"
#include "support/acc_service_bench.h"
#include "support/acc_test_runner.h"
#include "support/acc_typing.h"
#include "theme/acc_theme.h"
#include "widgets/acc_dialog_actions.h"
#include "widgets/acc_dialog_header.h"
#include "widgets/acc_form_row.h"
#include "widgets/acc_labeled_field.h"
#include "widgets/acc_lookup_field.h"
#include "widgets/acc_lookup_resolvers.h"
#include "widgets/acc_program_look.h"
#include "widgets/acc_snack_bar.h"
#include "widgets/acc_switch.h"
#include "widgets/acc_table_picker_dialog.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

// The type and category forms of the types pages, driven from a host widget
// against the demo service: the bodies they send, the duplicate code test,
// the category field, the text of a refused save, and the dialog that stays
// open while it saves.
class TstAccTypeForms : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void bodies_data();
    void bodies();
    void duplicateCodes_data();
    void duplicateCodes();
    void saveErrorMessage_data();
    void saveErrorMessage();
    void typeFormNeedsACategory();
    void categoryField_data();
    void categoryField();
    void editingALetterDropsTheCategory();
    void unknownCategoryIsNotChosen();
    void savedFormClosesAndReloads();
    void refusedSaveKeepsTheInput();
    void oneRequestPerSave();
    void failuresShowTheirText();
    void pictures_data();
    void pictures();

private:
    // Loads the side's lists from the demo data into a new forms object.
    void load(const AccTypesSide &side);
    // Opens the type form (or the category form) for the row of `id` (none:
    // a new one) and waits for its dialog.
    AccTypeFormDialog *open(bool type, std::optional<qint64> id = std::nullopt);
    void fill(const QStringList &fields);
    QString dialogSnack() const;
    QString pageSnack() const;
    AccTablePickerView *picker() const;
    const AccTypesSide &side() const { return m_forms->side(); }

    // Declared before the window, so the window and its forms are destroyed before the service
    // they call, even without cleanup.
    std::unique_ptr<AccServiceBench> m_bench;
    std::unique_ptr<QWidget> m_window;
    // Not owned here: the forms object is created with the window as its first argument, and the
    // pointer reads as null once the object is gone.
    QPointer<AccTypeForms> m_forms;
    // A dialog can disappear while a test waits, so code that runs after a close tests this for
    // null first.
    QPointer<AccTypeFormDialog> m_dialog;
    // True means that no form is running. It is shared because the coroutine that sets it may
    // outlive the test step that started it.
    std::shared_ptr<bool> m_formDone;
    // Counts calls of the reload callback given to the forms, which is how a test sees that a save
    // asked for new lists.
    int m_reloads = 0;
};

namespace {

// Both parameters are taken by value because the coroutine goes on after the call returns, when
// references would dangle. A QCoro task starts at once, so the form has already run to its first
// suspension when this returns.
QCoro::Task<> keep(QCoro::Task<> form, std::shared_ptr<bool> done)
{
    co_await std::move(form);
    *done = true;
}

// The result is compared with literals byte by byte, so an expected body has to be written as
// AccJson dumps it, with the same key order and no spaces.
QByteArray bodyOf(const AccRecordedRequest &request)
{
    return QByteArray::fromStdString(request.json().dump());
}

// Copies the rows, so a later change in the service's collection stays unknown to a form already
// loaded. The refused save test depends on that.
QList<AccJsonObject> rowsOf(AccStandin &standin, const char *collection)
{
    QList<AccJsonObject> rows;
    for (const AccJson &row : standin.collection(collection).rows())
        rows.append(*asMap(row));
    return rows;
}

const AccTypesSide &sideOf(bool receipt)
{
    return receipt ? AccTypesSide::receipt() : AccTypesSide::expense();
}

} // namespace

void TstAccTypeForms::initTestCase()
{
    accApplyProgramLook(qApp);
}

// Runs before every data row, so a saved or inserted record never leaks into the next one.
void TstAccTypeForms::init()
{
    // Set again each time because the pictures test switches the language.
    AccLocaleController::instance()->setLocale(AccLocale::en);
    m_bench = std::make_unique<AccServiceBench>(AccServiceBenchOptions{.demo = true});
    m_window = std::make_unique<QWidget>();
    m_window->resize(1200, 800);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // Starts as true, since tests that open no form would otherwise make cleanup wait its full ten
    // seconds and fail.
    m_formDone = std::make_shared<bool>(true);
    m_reloads = 0;
}

// The order matters: a busy dialog ignores attempts to close it, so held replies go out first,
// then the save ends, then the dialog is rejected and its coroutine finishes. Only then may the
// window and the service be destroyed.
void TstAccTypeForms::cleanup()
{
    // A test that failed halfway may have left a reply held back, and the save waiting for it
    // would never end.
    m_bench->standin().releaseHeld();
    QVERIFY(accWaitUntil([this] { return !m_dialog || !m_dialog->isSaving(); }, 10000));
    if (m_dialog && m_dialog->isVisible())
        m_dialog->reject();
    QVERIFY(accWaitUntil([this] { return *m_formDone; }, 10000));
    QVERIFY(m_bench->settle());
    m_window.reset();
    m_bench.reset();
}

void TstAccTypeForms::load(const AccTypesSide &side)
{
    const bool expense = side.kind() == AccTypesSide::Kind::expense;
    // The callback only counts and returns a finished task. The lists stay as loaded, so a test
    // can tell a requested reload from changed contents.
    m_forms = new AccTypeForms(m_window.get(), side, AccRepositories::load(m_bench->api()), [this] {
        ++m_reloads;
        return accDone();
    });
    AccStandin &standin = m_bench->standin();
    m_forms->setLists(rowsOf(standin, expense ? "expense_categories" : "receipt_categories"),
                      rowsOf(standin, expense ? "expense_types" : "receipt_types"));
}

// Without an id, or with one that matches no row, existing stays empty and a new form opens.
// Returns null when no dialog appears, which fails the caller's QVERIFY.
AccTypeFormDialog *TstAccTypeForms::open(bool type, std::optional<qint64> id)
{
    std::optional<AccJsonObject> existing;
    for (const AccJsonObject &row : type ? m_forms->types() : m_forms->categories()) {
        if (id && asInt(row, "id") == id)
            existing.emplace(row);
    }
    // Cleared before the form starts, so the counts in the tests hold only what the dialog itself
    // sends.
    m_bench->standin().clearRequests();
    // A new flag instead of a reset one: a coroutine from an earlier form keeps its own copy and
    // cannot mark this form as finished.
    m_formDone = std::make_shared<bool>(false);
    keep(type ? m_forms->openTypeForm(existing) : m_forms->openCategoryForm(existing), m_formDone);
    // Can be looked up right away because the form's coroutine has run up to the point where it
    // waits for its dialog.
    m_dialog = m_window->findChild<AccTypeFormDialog *>();
    if (!m_dialog || !QTest::qWaitForWindowExposed(m_dialog))
        return nullptr;
    return m_dialog;
}

// Types over the code, English, Arabic and Kurdish fields; a null entry
// leaves a field as it is.
void TstAccTypeForms::fill(const QStringList &fields)
{
    // The order here gives the entries of a fields list their meaning. A shorter list leaves the
    // remaining fields alone, and a longer one would index past the end.
    const QList<QLineEdit *> edits = {m_dialog->codeField(), m_dialog->nameEnField(), m_dialog->nameArField(),
                                      m_dialog->nameKuField()};
    for (int i = 0; i < fields.size(); ++i) {
        // Null and empty differ: QString() skips the field, while "" clears it, which the bodies
        // test uses to turn a name into null.
        if (fields[i].isNull())
            continue;
        edits[i]->setFocus();
        edits[i]->selectAll();
        // Key events are used because QLineEdit's setText does not emit textEdited, so a form
        // listening for the user's edits would miss it.
        QTest::keyClick(edits[i], Qt::Key_Delete);
        accTypeText(edits[i], fields[i]);
    }
}

// Messages inside the dialog and on the page are read apart: a refused save has to speak where the
// user still is, a finished one on the page behind.
QString TstAccTypeForms::dialogSnack() const
{
    const AccSnackBar *bar = m_dialog ? AccSnackBar::current(m_dialog) : nullptr;
    return bar ? bar->text() : QString();
}

QString TstAccTypeForms::pageSnack() const
{
    const AccSnackBar *bar = AccSnackBar::current(m_window.get());
    return bar ? bar->text() : QString();
}

// A closed picker can still be a child of the window, so only a visible one counts as open.
AccTablePickerView *TstAccTypeForms::picker() const
{
    AccTablePickerView *view = m_window->findChild<AccTablePickerView *>();
    return view && view->isVisible() ? view : nullptr;
}

// An id of 0 stands for a new record and makes the request a POST. Any other id opens that row and
// expects a PATCH to its own path.
void TstAccTypeForms::bodies_data()
{
    QTest::addColumn<bool>("receipt");
    QTest::addColumn<bool>("type");
    QTest::addColumn<qint64>("id");
    QTest::addColumn<QStringList>("typed");   // code, English, Arabic, Kurdish
    QTest::addColumn<QString>("category");    // typed into the category field, then Enter
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QByteArray>("body");

    // " util " is trimmed and raised to UTIL, blank names become null, and "staff" finds category
    // 2 by its code. One name in any language is enough.
    QTest::newRow("a new expense type, a Kurdish name only, in another category")
        << false << true << qint64(0) << QStringList{" util ", "", "", " خزمەتگوزاری "} << QStringLiteral("staff")
        << QByteArray("POST /api/v1/accounting/expense-types")
        << QByteArray(R"({"code":"UTIL","name":null,"name_ar":null,"name_ku":"خزمەتگوزاری","category_id":2,)"
                      R"("is_active":true,"sort_order":0})");
    // The null first entry leaves the code alone and the missing ones leave the other names, so
    // they return as loaded. The sort order stays the text "7" and is not turned into a number.
    QTest::newRow("an edited expense type keeps a text sort order")
        << false << true << qint64(4) << QStringList{QString(), " Staff food "} << QString()
        << QByteArray("PATCH /api/v1/accounting/expense-types/4")
        << QByteArray(R"({"code":"EX-04","name":"Staff food","name_ar":"وجبات الموظفين","name_ku":"خواردنی کارمەندان",)"
                      R"("category_id":2,"is_active":true,"sort_order":"7"})");
    // Both the cleared English name and the blank Arabic one are sent as null. The body has no
    // category_id key at all, not even a null one.
    QTest::newRow("an edited expense category has no category")
        << false << false << qint64(3) << QStringList{"maint2", "", " "} << QString()
        << QByteArray("PATCH /api/v1/accounting/expense-categories/3")
        << QByteArray(R"({"code":"MAINT2","name":null,"name_ar":null,"name_ku":"چاککردنەوە","is_active":true,)"
                      R"("sort_order":0})");
    QTest::newRow("a new receipt category")
        << true << false << qint64(0) << QStringList{"gifts", "Gifts", "هدايا"} << QString()
        << QByteArray("POST /api/v1/accounting/receipt-categories")
        << QByteArray(R"({"code":"GIFTS","name":"Gifts","name_ar":"هدايا","name_ku":null,"is_active":true,)"
                      R"("sort_order":0})");
    // No name is typed, so the loaded texts go back unchanged and only category_id moves to 3,
    // found by "Other" in any letter case.
    QTest::newRow("an edited receipt type moved by its category's code")
        << true << true << qint64(1) << QStringList{} << QStringLiteral("Other")
        << QByteArray("PATCH /api/v1/accounting/receipt-types/1")
        << QByteArray(R"({"code":"RC-01","name":"طلبيات الحفلات","name_ar":"طلبيات الحفلات",)"
                      R"("name_ku":"داواکاریی ئاهەنگ","category_id":3,"is_active":true,"sort_order":0})");
}

void TstAccTypeForms::bodies()
{
    QFETCH(bool, receipt);
    QFETCH(bool, type);
    QFETCH(qint64, id);
    QFETCH(QStringList, typed);
    QFETCH(QString, category);
    QFETCH(QByteArray, target);
    QFETCH(QByteArray, body);
    // Has to come before load, which copies the rows into the form.
    if (!receipt && type && id == 4)
        (*m_bench->standin().collection("expense_types").find(4))["sort_order"] = "7";
    load(sideOf(receipt));
    QVERIFY(open(type, id ? std::optional<qint64>(id) : std::nullopt));
    fill(typed);
    // Category forms have no category field, so this block may run only for rows that name a
    // category.
    if (!category.isEmpty()) {
        QLineEdit *field = m_dialog->categoryField()->lookup()->lineEdit();
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        accTypeText(field, category);
        // Enter makes the lookup resolve the typed text. Until then the field holds only letters
        // and no category.
        QTest::keyClick(field, Qt::Key_Return);
    }
    // Enter in a field does not save.
    QTest::keyClick(m_dialog->nameKuField(), Qt::Key_Return);
    // Gives a save that was only queued the chance to start, so the zero below would catch it.
    QCoreApplication::processEvents();
    QCOMPARE(m_bench->standin().count(), 0);

    m_dialog->actionsRow()->confirmButton()->click();
    QVERIFY(accWaitUntil([this] { return *m_formDone; }));
    QCOMPARE(m_bench->standin().count(), 1);
    const AccRecordedRequest &sent = m_bench->standin().last();
    QCOMPARE(sent.verb + ' ' + sent.path, target);
    QCOMPARE(bodyOf(sent), body);
    QCOMPARE(m_reloads, 1);
}

// The message and the Save button are separate results: a blank code or three blank names disable
// Save without any message under the code.
void TstAccTypeForms::duplicateCodes_data()
{
    QTest::addColumn<bool>("type");
    QTest::addColumn<qint64>("id");
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QString>("message"); // none: no message
    QTest::addColumn<bool>("saves");

    const QString typeTaken = QStringLiteral("Another type already uses this code");
    // Matches the UTIL row that the test inserts before loading. Letter case and outer blanks are
    // ignored.
    QTest::newRow("a loaded code in other letter case")
        << true << qint64(0) << QStringList{"Util", "Utilities"} << typeTaken << false;
    // An inactive type still keeps its code.
    QTest::newRow("an inactive type's code") << true << qint64(0) << QStringList{" ex-06 ", "Ads"} << typeTaken << false;
    QTest::newRow("a type of another category") << true << qint64(0) << QStringList{"EX-05", "Gas"} << typeTaken << false;
    // The row being edited is left out of the comparison, otherwise no existing type could be
    // saved with its own code.
    QTest::newRow("the edited type's own code") << true << qint64(2) << QStringList{"ex-02 "} << QString() << true;
    QTest::newRow("a code with three blank names") << true << qint64(0) << QStringList{"NEW", " ", "", " "} << QString()
                                                   << false;
    QTest::newRow("a blank code") << true << qint64(0) << QStringList{"  ", "New"} << QString() << false;
    QTest::newRow("a category's code") << false << qint64(0) << QStringList{"staff", "Staff"}
                                       << QStringLiteral("Another category already uses this code") << false;
    // Types and categories are compared only with their own kind, so UTIL is free for a category.
    QTest::newRow("a type's code in the category form") << false << qint64(0) << QStringList{"UTIL", "Utilities"}
                                                        << QString() << true;
}

void TstAccTypeForms::duplicateCodes()
{
    QFETCH(bool, type);
    QFETCH(qint64, id);
    QFETCH(QStringList, typed);
    QFETCH(QString, message);
    QFETCH(bool, saves);
    m_bench->standin().collection("expense_types").insert({{"code", "UTIL"}, {"name", "Utilities"}, {"category_id", 3}});
    load(AccTypesSide::expense());
    QVERIFY(open(type, id ? std::optional<qint64>(id) : std::nullopt));
    fill(typed);
    // The message is there while typing, before a save is tried, because the form compares with
    // the lists it was given.
    QCOMPARE(m_dialog->codeLabel()->errorText().value_or(QString()), message);
    QCOMPARE(m_dialog->actionsRow()->confirmButton()->isEnabled(), saves);
    // A disabled Save sends nothing, also when pressed another way.
    m_dialog->save();
    QCoreApplication::processEvents();
    if (saves)
        QVERIFY(accWaitUntil([this] { return *m_formDone; }));
    QCOMPARE(m_bench->standin().count(), saves ? 1 : 0);
}

// A message that names the category or the type decides the text by itself, even against the kind
// of form being saved. A bare "code" in any letter case leaves it to the form, and other text is
// shown trimmed.
void TstAccTypeForms::saveErrorMessage_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("category");
    QTest::addColumn<QString>("shown");

    const QString typeText = QStringLiteral("Another type already uses this code");
    const QString categoryText = QStringLiteral("Another category already uses this code");
    // The flag says this is a type save, yet the category text is expected, because the phrase in
    // the answer is the more specific evidence.
    QTest::newRow("the Arabic category phrase in a type save") << QStringLiteral("رمز القسم مستخدم مسبقاً") << false
                                                               << categoryText;
    QTest::newRow("the Arabic type phrase") << QStringLiteral("رمز نوع المصروف مكرر") << false << typeText;
    QTest::newRow("the Arabic type phrase in a category save") << QStringLiteral("رمز نوع مكرر") << true << typeText;
    QTest::newRow("Code in a type save") << QStringLiteral("Code taken") << false << typeText;
    QTest::newRow("CODE in a category save") << QStringLiteral("The CODE has already been taken.") << true
                                             << categoryText;
    QTest::newRow("anything else, trimmed") << QStringLiteral("  Server error \n") << true
                                            << QStringLiteral("Server error");
}

void TstAccTypeForms::saveErrorMessage()
{
    QFETCH(QString, message);
    QFETCH(bool, category);
    QFETCH(QString, shown);
    AccJsonObject answer;
    answer["message"] = message.toStdString();
    // Built like a validation answer, status 422 with a message field, and needs no request.
    const AccApiException error(422, answer);
    QCOMPARE(accTypeSaveErrorMessage(AccTypesSide::expense(), error, category), shown);
    // The receipt side gives its own texts, the same in English.
    QCOMPARE(accTypeSaveErrorMessage(AccTypesSide::receipt(), error, category), shown);
}

void TstAccTypeForms::typeFormNeedsACategory()
{
    load(AccTypesSide::expense());
    // Empties only the categories and keeps the types, so the missing category is the only reason
    // for the refusal.
    m_forms->setLists({}, m_forms->types());
    // The open helper is bypassed because it expects a dialog, and here none may appear.
    m_formDone = std::make_shared<bool>(false);
    keep(m_forms->openTypeForm(), m_formDone);
    // Tested without waiting: the form's coroutine has to end in its first run, before anything is
    // shown.
    QVERIFY(*m_formDone);
    QVERIFY(!m_window->findChild<AccTypeFormDialog *>());
    QCOMPARE(pageSnack(), QStringLiteral("Add an expense category first"));

    // The category form always opens.
    QVERIFY(open(false));
    QCOMPARE(m_dialog->title(), QStringLiteral("New category"));
    QVERIFY(!m_dialog->categoryField());
}

// Enter accepts a full code or a full name in any language, or else a part that fits exactly one
// category. Whatever stays unclear opens the picker with the typed text as its search.
void TstAccTypeForms::categoryField_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("chosen"); // the code chosen on Enter; none: the picker opens
    QTest::addColumn<QString>("search"); // the picker's search

    QTest::newRow("a code in other letter case") << QStringLiteral("maint") << QStringLiteral("MAINT") << QString();
    QTest::newRow("an English name") << QStringLiteral(" staff COSTS ") << QStringLiteral("STAFF") << QString();
    QTest::newRow("a Kurdish name") << QStringLiteral("چاککردنەوە") << QStringLiteral("MAINT") << QString();
    // "operat" occurs only in "Operating costs", so it is enough to choose OPS. "costs" in the
    // next row also fits the staff category and settles nothing.
    QTest::newRow("a part of one category") << QStringLiteral("operat") << QStringLiteral("OPS") << QString();
    QTest::newRow("a part of two categories") << QStringLiteral("costs") << QString() << QStringLiteral("costs");
    QTest::newRow("nothing typed") << QString() << QString() << QString();
    // The text the field shows for a chosen category is neither a code nor a name, so typing it by
    // hand finds nothing and leads to the picker.
    QTest::newRow("a chosen category's text") << QStringLiteral("OPS — Operating costs") << QString()
                                              << QStringLiteral("OPS — Operating costs");
}

void TstAccTypeForms::categoryField()
{
    QFETCH(QString, typed);
    QFETCH(QString, chosen);
    QFETCH(QString, search);
    load(AccTypesSide::expense());
    // Type 5 starts in MAINT and the field is emptied first, so a category found afterwards can
    // only come from the typed text.
    QVERIFY(open(true, 5));
    AccLookupField *lookup = m_dialog->categoryField()->lookup();
    QCOMPARE(lookup->lineEdit()->text(), QStringLiteral("MAINT — Maintenance"));
    lookup->lineEdit()->setFocus();
    lookup->lineEdit()->selectAll();
    QTest::keyClick(lookup->lineEdit(), Qt::Key_Delete);
    accTypeText(lookup->lineEdit(), typed);
    QTest::keyClick(lookup->lineEdit(), Qt::Key_Return);
    if (!chosen.isEmpty()) {
        QVERIFY(!picker());
        QCOMPARE(asString(m_dialog->form().category.value(), "code"), chosen);
        // A choice replaces the typed part with the full text of code and name.
        QCOMPARE(lookup->lineEdit()->text(), accUnitDisplay(*m_dialog->form().category, AccLocale::en));
        QVERIFY(m_dialog->actionsRow()->confirmButton()->isEnabled());
        return;
    }
    AccTablePickerView *view = nullptr;
    // The condition also stores the view it finds, since the picker may appear only after some
    // turns of the event loop.
    QVERIFY(accWaitUntil([&] { return (view = picker()) != nullptr; }));
    QCOMPARE(view->query(), search);
    // Closing the picker without a choice leaves the field without a category.
    QTest::keyClick(view->searchField(), Qt::Key_Escape);
    QVERIFY(accWaitUntil([this] { return !picker(); }));
    QVERIFY(!m_dialog->form().category);
    QVERIFY(!m_dialog->actionsRow()->confirmButton()->isEnabled());
}

// Deleting one letter of a chosen category leaves the text as typed and no
// category, so Save waits for another choice, made here in the picker.
void TstAccTypeForms::editingALetterDropsTheCategory()
{
    load(AccTypesSide::receipt());
    QVERIFY(open(true, 3));
    QLineEdit *field = m_dialog->categoryField()->lookup()->lineEdit();
    QCOMPARE(field->text(), QStringLiteral("REFUND — Refunds"));
    QVERIFY(m_dialog->actionsRow()->confirmButton()->isEnabled());
    field->setFocus();
    // Puts the cursor at the end without selecting, so Backspace takes just the last letter and
    // not the whole text.
    field->end(false);
    QTest::keyClick(field, Qt::Key_Backspace);
    QCOMPARE(field->text(), QStringLiteral("REFUND — Refund"));
    QVERIFY(!m_dialog->form().category);
    QVERIFY(!m_dialog->actionsRow()->confirmButton()->isEnabled());

    QTest::mouseClick(m_dialog->categoryField()->lookup()->tableButton(), Qt::LeftButton);
    AccTablePickerView *view = nullptr;
    QVERIFY(accWaitUntil([&] { return (view = picker()) != nullptr; }));
    // The picker searches from the text as typed; cleared, it shows every category.
    QCOMPARE(view->query(), QStringLiteral("REFUND — Refund"));
    view->searchField()->clear();
    // The table follows the cleared search with a delay, and a row index means nothing before all
    // three categories are listed.
    QVERIFY(accWaitUntil([&] { return view->table()->rowCount() == 3; }));
    // Row 2 counts from 0 and is the third category, OTHER. Its id 3 has to arrive in the request
    // below.
    Q_EMIT view->table()->rowTapped(2);
    QVERIFY(accWaitUntil([this] { return m_dialog->form().category.has_value(); }));
    QCOMPARE(field->text(), QStringLiteral("OTHER — Other income"));
    QVERIFY(m_dialog->actionsRow()->confirmButton()->isEnabled());
    m_dialog->actionsRow()->confirmButton()->click();
    QVERIFY(accWaitUntil([this] { return *m_formDone; }));
    QCOMPARE(m_bench->standin().last().json()["category_id"], AccJson(3));
}

// A type whose category is not among the loaded ones opens with none chosen,
// not with the first one: a save would move it there unseen.
void TstAccTypeForms::unknownCategoryIsNotChosen()
{
    (*m_bench->standin().collection("expense_types").find(2))["category_id"] = 99;
    load(AccTypesSide::expense());
    QVERIFY(open(true, 2));
    QVERIFY(!m_dialog->form().category);
    QCOMPARE(m_dialog->categoryField()->lookup()->lineEdit()->text(), QString());
    QVERIFY(!m_dialog->actionsRow()->confirmButton()->isEnabled());
    // The code has no error, so the missing category alone is what disables Save.
    QVERIFY(!m_dialog->codeLabel()->errorText());

    // A new type starts with the first category.
    m_dialog->reject();
    // The first form has to finish before the next opens, or two dialogs could be children of the
    // window at once and the lookup might return the old one.
    QVERIFY(accWaitUntil([this] { return *m_formDone; }));
    QVERIFY(open(true));
    QCOMPARE(asString(m_dialog->form().category.value(), "code"), QStringLiteral("OPS"));
    QCOMPARE(m_dialog->title(), QStringLiteral("New type"));
    QVERIFY(m_dialog->activeRow()->isChecked());
    QCOMPARE(m_dialog->activeRow()->title(), QStringLiteral("Active"));
    QTest::mouseClick(m_dialog->activeRow()->switchButton(), Qt::LeftButton);
    QCOMPARE(m_dialog->activeRow()->title(), QStringLiteral("Inactive"));
}

void TstAccTypeForms::savedFormClosesAndReloads()
{
    load(AccTypesSide::expense());
    QVERIFY(open(false, 1));
    QCOMPARE(m_dialog->title(), QStringLiteral("Edit category"));
    QTest::mouseClick(m_dialog->activeRow()->switchButton(), Qt::LeftButton);
    m_dialog->actionsRow()->confirmButton()->click();
    QVERIFY(accWaitUntil([this] { return *m_formDone; }));
    // Either outcome counts as closed: already deleted, or hidden and still waiting for deletion.
    QVERIFY(!m_dialog || !m_dialog->isVisible());
    QCOMPARE(pageSnack(), QStringLiteral("Saved"));
    QCOMPARE(m_reloads, 1);
    // Reads the service's own row. The default of true makes the comparison fail if the key were
    // missing, so only a stored false passes.
    QCOMPARE(m_bench->standin().collection("expense_categories").find(1)->value("is_active", true), false);
}

// A save the service refuses (another user has just taken the code) keeps
// the dialog and what was typed, shows the form's text and reloads nothing.
void TstAccTypeForms::refusedSaveKeepsTheInput()
{
    load(AccTypesSide::receipt());
    AccStandin &standin = m_bench->standin();
    QVERIFY(open(false));
    // Inserted after the form was loaded, so its own duplicate test knows nothing of GIFTS and
    // Save stays enabled. Only the service can refuse.
    standin.collection("receipt_categories").insert({{"code", "GIFTS"}, {"name", "Gifts"}});
    fill({QStringLiteral("gifts"), QStringLiteral("Presents"), QStringLiteral("هدايا")});
    QVERIFY(m_dialog->actionsRow()->confirmButton()->isEnabled());
    m_dialog->actionsRow()->confirmButton()->click();
    // Both halves are needed: before the request has arrived the dialog may not be saving yet, and
    // afterwards the answer still has to be handled.
    QVERIFY(accWaitUntil([&] { return standin.count() == 1 && !m_dialog->isSaving(); }));
    QCoreApplication::processEvents();
    // The receipt side's service answers in Arabic.
    QCOMPARE(dialogSnack(), QStringLiteral("Another category already uses this code"));
    QVERIFY(m_dialog->isVisible() && !*m_formDone);
    // The field keeps the user's lower case spelling. Raising the code to capitals concerns the
    // body, not the input.
    QCOMPARE(m_dialog->codeField()->text(), QStringLiteral("gifts"));
    QCOMPARE(m_dialog->nameArField()->text(), QStringLiteral("هدايا"));
    QVERIFY(m_dialog->codeField()->isEnabled());
    QCOMPARE(m_reloads, 0);

    // The names typed before are still in place, so a new code alone makes the second save
    // succeed, and only that one causes a reload.
    fill({QStringLiteral("gifts-2")});
    m_dialog->actionsRow()->confirmButton()->click();
    QVERIFY(accWaitUntil([this] { return *m_formDone; }));
    QCOMPARE(standin.count(), 2);
    QCOMPARE(m_reloads, 1);
}

// While a save runs the dialog is busy: a second Save, Escape and a click
// outside do nothing, and one request goes out.
void TstAccTypeForms::oneRequestPerSave()
{
    load(AccTypesSide::expense());
    AccStandin &standin = m_bench->standin();
    QVERIFY(open(true, 1));
    // The reply is held back until releaseHeld, which keeps the save running for as long as the
    // test needs to disturb it.
    standin.script("PATCH", "/api/v1/accounting/expense-types/1",
                   AccStandinReply::json(200, {{"expense_type", {{"id", 1}}}}).heldBack());
    // A click outside the panel does not close the dialog.
    QTest::mouseClick(m_dialog, Qt::LeftButton, {}, QPoint(4, m_dialog->height() - 4));
    QCoreApplication::processEvents();
    QVERIFY(m_dialog->isVisible());

    QPushButton *save = m_dialog->actionsRow()->confirmButton();
    save->click();
    QVERIFY(accWaitUntil([&] { return standin.heldCount() == 1; }));
    QVERIFY(m_dialog->isSaving() && m_dialog->isLoading());
    QVERIFY(!save->isEnabled());
    QVERIFY(!m_dialog->codeField()->isEnabled());
    // Goes past the disabled button, so the dialog itself has to turn away a second save while one
    // is running.
    m_dialog->save();
    QTest::keyClick(m_dialog, Qt::Key_Escape);
    QTest::mouseClick(m_dialog, Qt::LeftButton, {}, QPoint(4, m_dialog->height() - 4));
    QCoreApplication::processEvents();
    QVERIFY(m_dialog->isVisible() && !*m_formDone);
    QCOMPARE(standin.count(), 1);

    QCOMPARE(standin.releaseHeld(), 1);
    QVERIFY(accWaitUntil([this] { return *m_formDone; }));
    // Counted again after the release, since a second save that had merely been queued would go
    // out only now.
    QCOMPARE(standin.count(), 1);
    QCOMPARE(m_reloads, 1);
}

void TstAccTypeForms::failuresShowTheirText()
{
    load(AccTypesSide::expense());
    QVERIFY(open(true, 3));
    // Stopped after the dialog is open, so the save meets a connection failure and not a refusal
    // with a message.
    m_bench->standin().stop();
    m_dialog->actionsRow()->confirmButton()->click();
    // An idle dialog alone proves nothing, because it is also idle before the save begins. Waiting
    // for a text as well shows that the failure was reported. Its wording is left open.
    QVERIFY(accWaitUntil([this] { return !m_dialog->isSaving() && !dialogSnack().isEmpty(); }, 10000));
    QVERIFY(m_dialog->isVisible() && !*m_formDone);
    QCOMPARE(m_dialog->codeField()->text(), QStringLiteral("EX-03"));
    QCOMPARE(m_reloads, 0);
}

void TstAccTypeForms::pictures_data()
{
    // The language travels as an int and is turned back into an AccLocale in the test.
    QTest::addColumn<int>("locale");
    QTest::addColumn<bool>("type");
    QTest::addColumn<QSize>("window");
    for (const AccLocale language : {AccLocale::ar, AccLocale::en}) {
        const QByteArray code = language.code().toLatin1();
        QTest::addRow("type_%s_wide", code.constData()) << int(language) << true << QSize(1366, 768);
        QTest::addRow("type_%s_narrow", code.constData()) << int(language) << true << QSize(560, 700);
        QTest::addRow("category_%s_wide", code.constData()) << int(language) << false << QSize(1024, 700);
    }
}

void TstAccTypeForms::pictures()
{
    ACC_PICTURES_ONLY();
    QFETCH(int, locale);
    QFETCH(bool, type);
    QFETCH(QSize, window);
    AccLocaleController::instance()->setLocale(AccLocale(static_cast<AccLocale::Value>(locale)));
    m_window->resize(window);
    // Makes "util" a duplicate for the type form. The category form needs no such row, because
    // "staff" is already among the demo categories.
    m_bench->standin().collection("expense_types").insert({{"code", "UTIL"}, {"name", "Utilities"}, {"category_id", 3}});
    load(AccTypesSide::expense());
    QVERIFY(open(type, 1));
    // The duplicate text under the code field.
    fill({type ? QStringLiteral("util") : QStringLiteral("staff")});
    QVERIFY(m_dialog->codeLabel()->errorText());
    QCoreApplication::processEvents();
    // Widths of 1366 and 1024 count as wide and 560 as narrow, where the labels have to stack
    // above their fields.
    const bool wide = window.width() > 700;
    if (type) {
        const QList<AccFormRow *> rows = m_dialog->findChildren<AccFormRow *>();
        // Guards the loop below, which would pass without checking anything if no rows were found.
        QCOMPARE(rows.size(), 3);
        // No gap under a row: the duplicate text under the code takes one line.
        for (const AccFormRow *row : rows) {
            QCOMPARE(row->isStacked(), !wide);
            QCOMPARE(row->height(), row->heightForWidth(row->width()));
        }
    }
    // An upper limit only: in the narrow window the panel has to be smaller than the 720 allowed
    // for a type.
    QVERIFY(m_dialog->panel()->width() <= (type ? 720 : 480));
    const QImage image = m_dialog->grab().toImage();
    // The data row's name becomes part of the file name, as in type_forms_type_ar_wide.png, so the
    // rows do not overwrite each other's pictures.
    const QString name = QStringLiteral("type_forms_%1.png").arg(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(accSavePicture(image, name));
}

// These tests show widgets, so they need the full QApplication that this macro creates.
QTEST_MAIN(TstAccTypeForms)
#include "tst_acc_type_forms.moc"
