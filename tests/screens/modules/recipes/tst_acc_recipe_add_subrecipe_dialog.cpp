/*
 * Drives the dialog as a user would, with mouse clicks and typed text, and checks the line draft
 * that comes out of it. A test calls open(), usually goes through pick() to choose a recipe from
 * the table, types portions, then confirms or cancels; m_probe holds the opened dialog and reports
 * its result, its snack text and whether it has finished. The tests share one fixed recipe list,
 * while init() gives each its own window in English and cleanup() closes the dialog before that
 * window goes.
 */
#include "core/acc_json.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "models/acc_recipe.h"
#include "models/acc_recipe_line_draft.h"
#include "screens/modules/recipes/acc_recipe_add_subrecipe_dialog.h"
#include "support/acc_line_dialog_probe.h"
#include "support/acc_pixels.h"
#include "support/acc_scripted_questions.h"
#include "support/acc_test_runner.h"
#include "support/acc_typing.h"
#include "theme/acc_theme.h"
#include "utils/acc_number_format.h"
#include "widgets/acc_dialog_actions.h"
#include "widgets/acc_dialog_header.h"
#include "widgets/acc_dialog_shell.h"
#include "widgets/acc_elided_label.h"
#include "widgets/acc_program_look.h"
#include "widgets/acc_table_picker_dialog.h"

#include <QCoreApplication>
#include <QImage>
#include <QLineEdit>
#include <QList>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QToolButton>
#include <QVariant>
#include <QtTest>

#include <memory>
#include <optional>

// The sub-recipe line dialog: the recipe picked from the table (never the
// recipe in the form), the portions as typed, the deduct and cost previews,
// the line it gives, edited lines, closing, and pictures of the dialog.
class TestAccRecipeAddSubRecipeDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void pickedRecipeAndPreviews_data();
    void pickedRecipeAndPreviews();
    void portionsTyped_data();
    void portionsTyped();
    void recipeIsAskedFirst();
    void pickerLeavesOutTheCurrentRecipe();
    void editedLine_data();
    void editedLine();
    void editedLineWhoseRecipeIsGone();
    void closingReturnsNone_data();
    void closingReturnsNone();
    void followsTheLanguage();
    void pictures_data();
    void pictures();

private:
    // Without `edit` the dialog starts a new line; with it, the dialog opens on that line's recipe
    // and portions.
    AccRecipeAddSubRecipeDialog *open(std::optional<AccRecipeLineDraft> edit = std::nullopt);
    // Picks the recipe listed as `name` through the recipe table.
    bool pick(AccRecipeAddSubRecipeDialog *view, const QString &name);
    // Gives nullopt both when the dialog stays open and when it finishes without a line, so
    // callers verify the result before reading it.
    std::optional<AccRecipeLineDraft> addAndWait();
    AccDialogActions *actions() const { return m_probe.actions(); }

    // Filled once in initTestCase() and only read afterwards, so a change to one recipe reaches
    // every test that names it.
    QList<AccRecipe> m_recipes;
    // The window the dialog opens over; pick() finds the table picker by searching its children.
    std::unique_ptr<QWidget> m_window;
    AccLineDialogProbe<AccRecipeLineDraft, AccRecipeAddSubRecipeDialog> m_probe;
};

namespace {

// The id of "Tahini sauce" in the fixtures: it is in the list given to the dialog, which has to
// leave it out itself.
constexpr qint64 currentRecipeId = 5;

AccRecipe recipe(const char *json)
{
    // Fixtures go through AccRecipe::fromJson(), so odd values such as a quantity sent as text or
    // a null cost are read by the model and not set by hand.
    return AccRecipe::fromJson(AccJson::parse(json));
}

QString figure(const QString &text)
{
    // In the previews only the number is isolated left to right; the unit and "IQD" stay outside,
    // so expected texts are built from figure() plus plain text.
    return accLtrIsolated(text);
}

} // namespace

void TestAccRecipeAddSubRecipeDialog::initTestCase()
{
    accApplyProgramLook(qApp);
    // Each recipe stands for one case. Hummus has both costs, so 400 against 999 shows which one
    // is used; Garlic sauce has a null portion cost and a text quantity; Dough has a portion of 0;
    // Falafel plate is named by its menu item in two languages; Tahini sauce is the recipe in the
    // form; Pickles has no cost at all.
    m_recipes = {
        recipe(R"({"id": 1, "recipe_kind": "prep", "title": "Hummus", "yield_qty": 8, "yield_unit": "kg",
                   "portion_qty": 0.2, "portion_unit": "kg", "cost_per_portion": 400, "unit_cost": 999})"),
        recipe(R"({"id": 2, "recipe_kind": "prep", "title": "Garlic sauce", "yield_qty": 2, "yield_unit": "L",
                   "portion_qty": "0.05", "portion_unit": "l", "cost_per_portion": null, "unit_cost": 250})"),
        recipe(R"({"id": 3, "recipe_kind": "prep", "title": "Dough", "yield_qty": 5, "yield_unit": "kg",
                   "portion_qty": 0})"),
        recipe(R"({"id": 4, "recipe_kind": "menu", "menu_item": {"name_en": "Falafel plate", "name_ar": "صحن فلافل"},
                   "yield_qty": 10, "yield_unit": "plate", "portion_qty": 1, "portion_unit": "plate",
                   "cost_per_portion": 1234.56789})"),
        recipe(R"({"id": 5, "recipe_kind": "prep", "title": "Tahini sauce", "portion_qty": 0.1,
                   "portion_unit": "kg", "cost_per_portion": 300})"),
        recipe(R"({"id": 6, "recipe_kind": "prep", "title": "Pickles", "yield_qty": 3, "yield_unit": "kg",
                   "portion_qty": 0.1, "portion_unit": "kg"})"),
    };
}

void TestAccRecipeAddSubRecipeDialog::init()
{
    // The expected texts are English, and followsTheLanguage() and pictures() change the language,
    // which is shared by the whole program.
    AccLocaleController::instance()->setLocale(AccLocale::en);
    m_window = std::make_unique<QWidget>();
    m_window->resize(1200, 800);
    m_window->show();
    // isVisible() on a child is true only while its parents are shown, so the window must be up
    // before a dialog opens over it.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestAccRecipeAddSubRecipeDialog::cleanup()
{
    // The dialog goes first, while the window under it still exists. If closing fails, QVERIFY
    // returns here and the lines below are skipped; the next init() still replaces the window and
    // sets English.
    QVERIFY(m_probe.close());
    m_window.reset();
    AccLocaleController::instance()->setLocale(AccLocale::en);
}

AccRecipeAddSubRecipeDialog *TestAccRecipeAddSubRecipeDialog::open(std::optional<AccRecipeLineDraft> edit)
{
    // Passes the whole fixture list, current recipe included, and hands what the show function
    // returns to the probe, from which addAndWait() later gets the line.
    return m_probe.open(m_window.get(),
                        showAccRecipeAddSubRecipeDialog(m_window.get(), std::move(edit), currentRecipeId, m_recipes));
}

bool TestAccRecipeAddSubRecipeDialog::pick(AccRecipeAddSubRecipeDialog *view, const QString &name)
{
    QTest::mouseClick(view->pickButton(), Qt::LeftButton);
    AccTablePickerView *picker = nullptr;
    // The picker is looked up again on each poll, since it may not exist yet just after the click.
    if (!accWaitUntil([&] {
            picker = m_window->findChild<AccTablePickerView *>();
            return picker && picker->isVisible();
        }))
        return false;
    picker->searchField()->setText(name);
    // The search takes effect after a short pause. No row is clicked here, so the table must be
    // down to one row before selectPressed(), or the choice would not be certain.
    if (!accWaitUntil([&] { return !picker->isPausing() && picker->shownCount() == 1; }))
        return false;
    picker->selectPressed();
    // Success means the dialog itself shows the name, so `name` has to be written as the current
    // language shows it.
    return accWaitUntil([view, name] { return view->recipeText()->text() == name; });
}

std::optional<AccRecipeLineDraft> TestAccRecipeAddSubRecipeDialog::addAndWait()
{
    QTest::mouseClick(actions()->confirmButton(), Qt::LeftButton);
    // A refused confirm leaves the dialog open, so the wait fails and the caller gets nullopt.
    if (!m_probe.waitDone())
        return std::nullopt;
    return m_probe.line();
}

void TestAccRecipeAddSubRecipeDialog::pickedRecipeAndPreviews_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("portions");
    // `deduct` is written as number, one space, unit, because the test splits it at the space.
    QTest::addColumn<QString>("deduct"); // empty: no previews
    QTest::addColumn<QString>("cost");
    QTest::addColumn<qint64>("id");
    QTest::addColumn<QVariant>("unitCost"); // null: none

    // 2 portions of 0.2 kg take 0.4 kg and cost 2 × 400 = 800; using the unit cost of 999 would
    // give 1,998.
    QTest::newRow("cost per portion") << "Hummus" << "2" << "0.4 kg" << "800" << qint64(1) << QVariant(400.0);
    // 3 × 0.05 = 0.15 and 3 × 250 = 750. The portion's unit is sent as "l", yet the preview shows
    // "L".
    QTest::newRow("unit cost when the portion's cost is null, a portion sent as text")
        << "Garlic sauce" << "3" << "0.15 L" << "750" << qint64(2) << QVariant(250.0);
    QTest::newRow("no cost figures: a cost of 0, a line without a unit cost")
        << "Pickles" << "4" << "0.4 kg" << "0" << qint64(6) << QVariant();
    // With a portion of 0 there is no amount to deduct, and the cost preview hides along with it;
    // the line still carries 2 portions and no cost.
    QTest::newRow("portion 0: no previews, still added") << "Dough" << "2" << "" << "" << qint64(3) << QVariant();
    // The preview rounds 1234.56789 to 1,234.5679, but the line must keep the full value.
    QTest::newRow("four decimals of cost")
        << "Falafel plate" << "1" << "1 plate" << "1,234.5679" << qint64(4) << QVariant(1234.56789);
}

void TestAccRecipeAddSubRecipeDialog::pickedRecipeAndPreviews()
{
    QFETCH(QString, name);
    QFETCH(QString, portions);
    QFETCH(QString, deduct);
    QFETCH(QString, cost);
    QFETCH(qint64, id);
    QFETCH(QVariant, unitCost);
    AccRecipeAddSubRecipeDialog *view = open();
    QVERIFY(view);
    QCOMPARE(m_probe.shell()->title(), QStringLiteral("Add ready recipe"));
    QCOMPARE(view->portionsField()->text(), QStringLiteral("1"));
    QVERIFY(pick(view, name));
    QVERIFY(view->yieldLine()->isVisible());
    // Typed with no clear() before it: the figures hold only if the starting "1" is replaced, as 2
    // portions of Hummus give 0.4 kg and 12 would give 2.4 kg.
    accTypeText(view->portionsField(), portions);
    QCOMPARE(view->deductPreview()->isVisible(), !deduct.isEmpty());
    // The cost preview follows `deduct` and not `cost`: Pickles shows a cost of 0, while Dough
    // shows neither preview.
    QCOMPARE(view->costPreview()->isVisible(), !deduct.isEmpty());
    if (!deduct.isEmpty()) {
        const QStringList parts = deduct.split(QLatin1Char(' '));
        QCOMPARE(view->deductPreview()->text(), QStringLiteral("Deducted from stock: ") + figure(parts.at(0))
                                                    + QLatin1Char(' ') + parts.at(1));
        QCOMPARE(view->costPreview()->text(), QStringLiteral("Portions cost: ") + figure(cost) + QStringLiteral(" IQD"));
    }
    const std::optional<AccRecipeLineDraft> line = addAndWait();
    QVERIFY(line);
    // No cost and a cost of 0 are different results: Pickles previews 0, but its line must hold
    // nullopt.
    const std::optional<double> expectedCost =
        unitCost.isNull() ? std::nullopt : std::optional<double>(unitCost.toDouble());
    QCOMPARE(*line, AccRecipeLineDraft::subRecipe(id, name, portions.toDouble(), expectedCost));
}

void TestAccRecipeAddSubRecipeDialog::portionsTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QVariant>("portions"); // null: refused
    QTest::addColumn<QString>("refusal");

    // An unreadable text gets the field's own rule, not another page's text.
    const QString notAboveZero = QStringLiteral("Enter a quantity greater than zero");
    // A comma counts only as a thousands mark: "1,250" is 1250, while "1,5" is refused and not
    // read as 15 or 1.5.
    QTest::newRow("grouped thousands") << "1,250" << QVariant(1250.0) << QString();
    QTest::newRow("decimals") << "0.125" << QVariant(0.125) << QString();
    QTest::newRow("decimal comma") << "1,5" << QVariant() << notAboveZero;
    QTest::newRow("two points") << "1.2.3" << QVariant() << notAboveZero;
    QTest::newRow("empty") << "" << QVariant() << notAboveZero;
    QTest::newRow("zero") << "0" << QVariant() << notAboveZero;
}

void TestAccRecipeAddSubRecipeDialog::portionsTyped()
{
    QFETCH(QString, typed);
    QFETCH(QVariant, portions);
    QFETCH(QString, refusal);
    AccRecipeAddSubRecipeDialog *view = open();
    QVERIFY(view);
    QVERIFY(pick(view, QStringLiteral("Hummus")));
    // Empties the starting "1", so that the "empty" row really confirms an empty field.
    view->portionsField()->clear();
    accTypeText(view->portionsField(), typed);
    if (portions.isNull()) {
        // Read back from the field and not taken from `typed`, so the later check asks only that
        // the refusal leaves the text as it stood.
        const QString shown = view->portionsField()->text();
        QVERIFY(!view->deductPreview()->isVisible());
        QTest::mouseClick(actions()->confirmButton(), Qt::LeftButton);
        QCOMPARE(m_probe.snackText(), refusal);
        QVERIFY(!m_probe.isDone());
        // A refusal must lose nothing: the text stays for correcting and Hummus (id 1) stays
        // chosen.
        QCOMPARE(view->portionsField()->text(), shown);
        QCOMPARE(view->selected()->id(), std::optional<qint64>(1));
        return;
    }
    const std::optional<AccRecipeLineDraft> line = addAndWait();
    QVERIFY(line);
    QCOMPARE(line->qty(), portions.toDouble());
}

void TestAccRecipeAddSubRecipeDialog::recipeIsAskedFirst()
{
    AccRecipeAddSubRecipeDialog *view = open();
    QVERIFY(view);
    QCOMPARE(view->recipeText()->text(), QStringLiteral("Pick a recipe from the list"));
    QVERIFY(!view->yieldLine()->isVisible());
    // Neither a recipe nor portions: the recipe is asked for first.
    view->portionsField()->clear();
    QTest::mouseClick(actions()->confirmButton(), Qt::LeftButton);
    QCOMPARE(m_probe.snackText(), QStringLiteral("Select a ready recipe"));
    QVERIFY(!m_probe.isDone());
}

void TestAccRecipeAddSubRecipeDialog::pickerLeavesOutTheCurrentRecipe()
{
    AccRecipeAddSubRecipeDialog *view = open();
    QVERIFY(view);
    QList<qint64> ids;
    // A row without an id would appear as -1 and fail the comparison, instead of dropping out
    // unnoticed.
    for (const AccJsonObject &row : view->pickerRows())
        ids.append(AccRecipe(row).id().value_or(-1));
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    QCOMPARE(ids, (QList<qint64>{1, 2, 3, 4, 6}));
    QTest::mouseClick(view->pickButton(), Qt::LeftButton);
    AccTablePickerView *picker = nullptr;
    QVERIFY(accWaitUntil([&] {
        picker = m_window->findChild<AccTablePickerView *>();
        return picker && picker->isVisible();
    }));
    QCOMPARE(picker->shownCount(), 5);
    picker->searchField()->setText(QStringLiteral("Tahini"));
    // Until the pause ends the table still shows the 5 unfiltered rows, so the count is read only
    // afterwards; 0 then shows that searching does not bring the current recipe back.
    QVERIFY(accWaitUntil([&] { return !picker->isPausing(); }));
    QCOMPARE(picker->shownCount(), 0);
}

void TestAccRecipeAddSubRecipeDialog::editedLine_data()
{
    QTest::addColumn<double>("qty");
    QTest::addColumn<QString>("shown");
    // The field shows the edited quantity without a thousands mark, unlike the figures in the
    // previews.
    QTest::newRow("thousands, read back whole") << 1250.0 << "1250";
    QTest::newRow("six decimals, unrounded") << 0.123456 << "0.123456";
}

// An untouched edited line comes back as it was, with the recipe's cost.
void TestAccRecipeAddSubRecipeDialog::editedLine()
{
    QFETCH(double, qty);
    QFETCH(QString, shown);
    // The draft carries an outdated name and no cost, so the line coming back shows that both are
    // taken anew from recipe 1, while the quantity is kept exactly.
    AccRecipeAddSubRecipeDialog *view =
        open(AccRecipeLineDraft::subRecipe(1, QStringLiteral("Old name"), qty, std::nullopt));
    QVERIFY(view);
    QCOMPARE(m_probe.shell()->title(), QStringLiteral("Edit sub-recipe"));
    QCOMPARE(actions()->confirmButton()->text(), QStringLiteral("Add"));
    QCOMPARE(view->portionsField()->text(), shown);
    QVERIFY(view->portionsField()->hasFocus());
    QCOMPARE(view->recipeText()->text(), QStringLiteral("Hummus"));
    // The yield and portion lines are compared as plain text, with no figure() around the number.
    QCOMPARE(view->yieldLine()->text(), QStringLiteral("Batch yields: 8 kg"));
    QCOMPARE(view->portionLine()->text(), QStringLiteral("Portion: 0.2 kg"));
    const std::optional<AccRecipeLineDraft> line = addAndWait();
    QVERIFY(line);
    QCOMPARE(*line, AccRecipeLineDraft::subRecipe(1, QStringLiteral("Hummus"), qty, 400));
}

void TestAccRecipeAddSubRecipeDialog::editedLineWhoseRecipeIsGone()
{
    // No fixture has id 99. The dialog then asks for a recipe as if none had been chosen and drops
    // the stored name, but keeps the 3 portions.
    AccRecipeAddSubRecipeDialog *view = open(AccRecipeLineDraft::subRecipe(99, QStringLiteral("Old"), 3, 100));
    QVERIFY(view);
    QCOMPARE(view->selected(), std::nullopt);
    QCOMPARE(view->recipeText()->text(), QStringLiteral("Pick a recipe from the list"));
    QCOMPARE(view->portionsField()->text(), QStringLiteral("3"));
    QTest::mouseClick(actions()->confirmButton(), Qt::LeftButton);
    QCOMPARE(m_probe.snackText(), QStringLiteral("Select a ready recipe"));
    QVERIFY(!m_probe.isDone());
}

void TestAccRecipeAddSubRecipeDialog::closingReturnsNone_data()
{
    QTest::addColumn<bool>("closeButton");
    QTest::newRow("Cancel") << false;
    QTest::newRow("close button") << true;
}

void TestAccRecipeAddSubRecipeDialog::closingReturnsNone()
{
    QFETCH(bool, closeButton);
    AccRecipeAddSubRecipeDialog *view = open();
    QVERIFY(view);
    QVERIFY(pick(view, QStringLiteral("Hummus")));
    // A recipe chosen in the picker is no typed work (the portions are as
    // they were): the dialog closes without a question.
    AccScriptedQuestions questions;
    if (closeButton)
        QTest::mouseClick(m_probe.shell()->header()->closeButton(), Qt::LeftButton);
    else
        QTest::mouseClick(actions()->cancelButton(), Qt::LeftButton);
    // Waiting comes first, because a missing line means a cancelled dialog only once the dialog
    // has finished.
    QVERIFY(m_probe.waitDone());
    QCOMPARE(m_probe.line(), std::nullopt);
    QVERIFY(questions.asked().isEmpty());
}

void TestAccRecipeAddSubRecipeDialog::followsTheLanguage()
{
    AccRecipeAddSubRecipeDialog *view = open();
    QVERIFY(view);
    // Picked while still in English, as pick() compares the shown name; this is the only fixture
    // with a name in both languages.
    QVERIFY(pick(view, QStringLiteral("Falafel plate")));
    AccLocaleController::instance()->setLocale(AccLocale::ar);
    // Lets updates queued by the change of language run before the texts are read.
    QCoreApplication::processEvents();
    QCOMPARE(m_probe.shell()->title(), QStringLiteral("إضافة وصفة جاهزة"));
    QCOMPARE(view->recipeText()->text(), QStringLiteral("صحن فلافل"));
    // The unit is translated too: one portion of 1 plate reads "صحن".
    QCOMPARE(view->deductPreview()->text(),
             QStringLiteral("يُخصم من المخزون: ") + figure(QStringLiteral("1")) + QStringLiteral(" صحن"));
    QCOMPARE(actions()->confirmButton()->text(), QStringLiteral("إضافة"));
}

void TestAccRecipeAddSubRecipeDialog::pictures_data()
{
    QTest::addColumn<int>("locale");
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QString>("state"); // empty, chosen (a recipe and its previews) or edit
    for (const AccLocale language : {AccLocale(AccLocale::ar), AccLocale(AccLocale::en)}) {
        for (const bool wide : {true, false}) {
            for (const QString &state : {QStringLiteral("empty"), QStringLiteral("chosen"), QStringLiteral("edit")}) {
                // The tag also names the picture, as in recipe_add_subrecipe_ar_wide_empty.png, so
                // each of the 12 rows needs its own.
                const QString tag = QStringLiteral("%1_%2_%3")
                                        .arg(language.code(), wide ? QStringLiteral("wide") : QStringLiteral("narrow"),
                                             state);
                QTest::newRow(qPrintable(tag)) << int(language) << (wide ? QSize(1366, 768) : QSize(1024, 700))
                                               << state;
            }
        }
    }
}

// The dialog as the user sees it, saved as pictures to be looked at.
void TestAccRecipeAddSubRecipeDialog::pictures()
{
    ACC_PICTURES_ONLY();
    QFETCH(int, locale);
    QFETCH(QSize, window);
    QFETCH(QString, state);
    AccLocaleController::instance()->setLocale(static_cast<AccLocale::Value>(locale));
    m_window->resize(window);
    std::optional<AccRecipeLineDraft> edit;
    // Large figures test the layout: 1250 portions at 1234.56789 cost 1,543,209.8625.
    if (state == QLatin1String("edit"))
        edit = AccRecipeLineDraft::subRecipe(4, QStringLiteral("Falafel plate"), 1250, 1234.56789);
    AccRecipeAddSubRecipeDialog *view = open(edit);
    QVERIFY(view);
    if (state == QLatin1String("chosen")) {
        QVERIFY(pick(view, QStringLiteral("Hummus")));
        accTypeText(view->portionsField(), QStringLiteral("2.5"));
    }
    QCOMPARE(view->costPreview()->isVisible(), state != QLatin1String("empty"));
    // The panel grows to the recipe's lines and the previews (a frame or two
    // later): the body then fits without being squeezed or scrolled.
    AccDialogShell *dialog = m_probe.shell();
    QVERIFY(accWaitUntil([dialog] {
        const QWidget *content = dialog->scrollArea()->widget();
        // Wrapped text needs a height that depends on the width, and heightForWidth() gives -1 for
        // content without such a rule; the minimum hint then decides.
        const int needed = qMax(content->heightForWidth(content->width()), content->minimumSizeHint().height());
        return dialog->scrollArea()->viewport()->height() >= needed;
    }));
    // The panel keeps this width in both window sizes.
    QCOMPARE(dialog->panel()->width(), 520);
    QVERIFY(dialog->panel()->height() <= 440);
    const QString name = QStringLiteral("recipe_add_subrecipe_%1.png").arg(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(accSavePicture(dialog->grab().toImage(), name));
}

// Widgets need the QApplication that QTEST_MAIN creates; the .moc include follows because a
// Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(TestAccRecipeAddSubRecipeDialog)
#include "tst_acc_recipe_add_subrecipe_dialog.moc"
