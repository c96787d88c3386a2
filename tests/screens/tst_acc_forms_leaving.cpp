#include "core/acc_json.h"
#include "data/repositories/acc_repositories.h"
#include "l10n/acc_locale_controller.h"
#include "models/acc_purchase_line_draft.h"
#include "models/acc_stock_count_line_draft.h"
#include "models/acc_stock_line_draft.h"
#include "printing/preview/acc_print_preview_page.h"
#include "screens/acc_history_kind.h"
#include "screens/acc_page_factory.h"
#include "screens/modules/history/acc_history_detail.h"
#include "screens/modules/inventory/acc_stock_count_form_page.h"
#include "screens/modules/inventory/acc_transfer_form_page.h"
#include "screens/modules/production/acc_stock_issue_form_page.h"
#include "screens/modules/production/acc_stock_issue_form_state.h"
#include "screens/modules/purchases/acc_purchase_form_page.h"
#include "screens/modules/recipes/acc_recipe_form_page.h"
#include "support/acc_form_test_bench.h"
#include "support/acc_issue_test_helpers.h"
#include "support/acc_page_bench.h"
#include "support/acc_scripted_questions.h"
#include "support/acc_table_clicks.h"
#include "support/acc_test_runner.h"
#include "theme/acc_theme.h"
#include "widgets/acc_busy_button.h"
#include "widgets/acc_confirm.h"
#include "widgets/acc_data_table.h"
#include "widgets/acc_document_form_page.h"
#include "widgets/acc_form_list_page.h"
#include "widgets/acc_list_page.h"
#include "widgets/acc_program_look.h"
#include "widgets/acc_snack_bar.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QtTest>

#include <functional>
#include <optional>
#include <vector>

// Leaving a document form and pressing its top bar, on every document form
// the page factory makes: Back and Escape do the same on each (store, ask or
// leave), and every action its bar shows for a stored record of one line
// does something when pressed once (opens its dialog or preview, asks,
// sends, or tells why not): none does nothing.
namespace {

using Change = std::function<void(AccDocumentFormPage *form)>;

struct FormRow
{
    const char *name;
    const char *key;
    // The collection of the stand-in that holds its records.
    const char *collection;
    Change change;
    // With that change, what leaving does: the question asked (none: "") and
    // whether a reason is told (a store refused).
    const char *question;
    bool told;
};

QList<FormRow> formRows()
{
    return {
        {"purchase", "purchases", "purchases",
         [](AccDocumentFormPage *form) {
             qobject_cast<AccPurchaseFormPage *>(form)->state()->applyAddedLine(
                 AccPurchaseLineDraft(3, QStringLiteral("CHK-01"), QStringLiteral("Whole chicken"), 2, 1000,
                                      QStringLiteral("kg")));
         },
         "Back to list", false},
        {"transfer", "transfers", "transfers",
         [](AccDocumentFormPage *form) {
             qobject_cast<AccTransferFormPage *>(form)->state()->applyLineFromDialog(
                 AccStockLineDraft(3, QStringLiteral("CHK-01"), QStringLiteral("Whole chicken"), 2, std::nullopt),
                 std::nullopt, std::nullopt);
         },
         "", true},
        {"stock count", "stock_counts", "stock_counts",
         [](AccDocumentFormPage *form) {
             qobject_cast<AccStockCountFormPage *>(form)->state()->placeLine(
                 AccStockCountLineDraft(3, QStringLiteral("CHK-01"), QStringLiteral("Whole chicken"), 0, 2,
                                        std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt),
                 std::nullopt);
         },
         "", true},
        {"waste issue", "waste_issue", "waste_issues",
         [](AccDocumentFormPage *form) {
             accPutWasteLine(
                 qobject_cast<AccStockIssueFormPage *>(form)->state(),
                 AccStockLineDraft(3, QStringLiteral("CHK-01"), QStringLiteral("Whole chicken"), 2, std::nullopt), false);
         },
         "Discard your changes?", true},
        {"manufacturing issue", "manufacturing_issue", "manufacturing_issues",
         [](AccDocumentFormPage *form) {
             qobject_cast<AccStockIssueFormPage *>(form)->state()->setNotesText(QStringLiteral("kept?"));
         },
         "Discard your changes?", false},
        {"recipe", "recipes", "recipes",
         [](AccDocumentFormPage *form) {
             qobject_cast<AccRecipeFormPage *>(form)->state()->setText(AccRecipeFormState::Text::notes,
                                                                      QStringLiteral("kept?"));
         },
         "Discard your changes?", false},
    };
}

std::optional<FormRow> formRow(const QString &key)
{
    for (const FormRow &row : formRows()) {
        if (key == QLatin1String(row.key))
            return row;
    }
    return std::nullopt;
}

// The document form shown in `page`, once it is ready; null when none is.
QPointer<AccDocumentFormPage> shownForm(QWidget *page)
{
    auto *list = qobject_cast<AccFormListPage *>(page);
    if (!list)
        list = page->findChild<AccFormListPage *>();
    auto *form = list ? qobject_cast<AccDocumentFormPage *>(list->form()) : nullptr;
    return form && form->isVisible() && form->ready() ? form : nullptr;
}

// The id of the first draft of `collection` that has lines, its lines cut
// down to the first one; 0 when there is none.
qint64 oneLineDraft(AccStandin &standin, const char *collection)
{
    for (AccJson &row : standin.collection(collection).rows()) {
        const bool draft = !row.contains("status") || row["status"] == "draft";
        if (!draft || !row.contains("lines") || !row["lines"].is_array() || row["lines"].empty())
            continue;
        const AccJson first = row["lines"][0];
        row["lines"] = AccJson::array({first});
        return row["id"].get<qint64>();
    }
    return 0;
}

// Opens the stored record `id` of the list page by a double click on its row.
QPointer<AccDocumentFormPage> openStored(AccPageBench &bench, QWidget *page, qint64 id)
{
    auto *list = page->findChild<AccListPage *>();
    if (!list || !accWaitUntil([&] { return bench.settle(200) && !list->isLoading(); }, 20000))
        return nullptr;
    const int row = int(list->shownIds().indexOf(QString::number(id)));
    if (row < 0)
        return nullptr;
    accDoubleClickTableRow(list->table(), row);
    QPointer<AccDocumentFormPage> form;
    accWaitUntil([&] { return bench.settle(200) && (form = shownForm(page)); }, 20000);
    return form;
}

// Whatever a press opened over the window: dialogs (rejected) and a print
// preview (closed); whether there was any.
bool closeWhatOpened(QWidget *window)
{
    bool any = false;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<QDialog *>(top); dialog && dialog->isVisible()) {
            dialog->reject();
            any = true;
        }
    }
    if (AccPrintPreviewPage *preview = AccPrintPreviewPage::current(window)) {
        preview->closePage();
        any = true;
    }
    return any;
}

// The buttons of the form's top bar that show, Back aside, by object name.
QList<QPointer<AccBusyButton>> barButtons(AccDocumentFormPage *form)
{
    QWidget *bar = form->backButton()->parentWidget();
    while (bar && !bar->objectName().endsWith(QLatin1String("FormTopBar")))
        bar = bar->parentWidget();
    QList<QPointer<AccBusyButton>> buttons;
    if (!bar)
        return buttons;
    for (AccBusyButton *button : bar->findChildren<AccBusyButton *>()) {
        if (button != form->backButton() && button->isVisible())
            buttons << button;
    }
    return buttons;
}

QString told(QWidget *over)
{
    const AccSnackBar *bar = AccSnackBar::current(over);
    return bar ? bar->text() : QString();
}

} // namespace

class TstAccFormsLeaving : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        accApplyProgramLook(qApp);
        AccLocaleController::instance()->setLocale(AccLocale::en);
    }

    void backAndEscapeAlike_data();
    void backAndEscapeAlike();
    void everyBarActionDoesSomething_data();
    void everyBarActionDoesSomething();
    void storedViewsLeaveOnEscape_data();
    void storedViewsLeaveOnEscape();
};

void TstAccFormsLeaving::backAndEscapeAlike_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<bool>("escape");
    for (const FormRow &row : formRows()) {
        for (const bool changed : {false, true}) {
            for (const bool escape : {false, true}) {
                QTest::addRow("%s, %s, %s", row.name, changed ? "changed" : "untouched", escape ? "escape" : "back")
                    << QString::fromLatin1(row.key) << changed << escape;
            }
        }
    }
}

// A new form of each kind left untouched closes at once; with a change it
// asks (forms that drop what they hold) or stores it, whose refusal is told
// and keeps the form (forms that store on leaving), by Back and Escape alike.
void TstAccFormsLeaving::backAndEscapeAlike()
{
    QFETCH(QString, key);
    QFETCH(bool, changed);
    QFETCH(bool, escape);
    const FormRow row = *formRow(key);
    AccScriptedQuestions questions;
    questions.answer(0);
    AccPageBench bench({.demo = true}, {1366, 768});
    const AccRepositories repositories = AccRepositories::load(bench.api());
    QWidget *page = bench.host(AccPageFactory::build({.key = key, .repositories = repositories}, nullptr));
    QVERIFY(bench.settle());
    QPushButton *add = nullptr;
    for (QPushButton *candidate : page->findChildren<QPushButton *>(QStringLiteral("accPageAdd")))
        if (candidate->isVisible())
            add = candidate;
    QVERIFY(add);
    QTest::mouseClick(add, Qt::LeftButton);
    QPointer<AccDocumentFormPage> form;
    QVERIFY(accWaitUntil([&] { return bench.settle(200) && (form = shownForm(page)); }, 20000));
    if (changed)
        row.change(form);
    bench.standin().clearRequests();

    if (escape)
        QTest::keyClick(form, Qt::Key_Escape);
    else
        QTest::mouseClick(form->backButton(), Qt::LeftButton);
    QVERIFY(bench.settle());
    QCoreApplication::processEvents();
    const bool closed = !shownForm(page);
    if (!changed) {
        QVERIFY(closed);
        QVERIFY(questions.asked().isEmpty());
    } else {
        QVERIFY(!closed);
        QCOMPARE(questions.asked().size(), *row.question ? 1 : 0);
        if (*row.question)
            QCOMPARE(questions.asked().first().title, QString::fromLatin1(row.question));
        QCOMPARE(!told(form).isEmpty(), row.told);
    }
    // Nothing was stored: the store was refused, or not tried.
    QVERIFY(accWriteRequests(bench.standin()).isEmpty());
}

void TstAccFormsLeaving::everyBarActionDoesSomething_data()
{
    QTest::addColumn<QString>("key");
    for (const FormRow &row : formRows())
        QTest::newRow(row.name) << QString::fromLatin1(row.key);
}

// A stored record of one line: each action its top bar shows, pressed once,
// opens its dialog or its preview, asks (answered Cancel), sends (a read of
// what it prints or exports included), or tells why not; Add item opens its
// dialog though a line is there already.
void TstAccFormsLeaving::everyBarActionDoesSomething()
{
    QFETCH(QString, key);
    const FormRow row = *formRow(key);
    AccScriptedQuestions questions;
    questions.answer(0);
    AccPageBench bench({.demo = true}, {1366, 768});
    const qint64 id = oneLineDraft(bench.standin(), row.collection);
    QVERIFY(id > 0);
    const AccRepositories repositories = AccRepositories::load(bench.api());
    QWidget *page = bench.host(AccPageFactory::build({.key = key, .repositories = repositories}, nullptr));
    QPointer<AccDocumentFormPage> form = openStored(bench, page, id);
    QVERIFY(form);
    QStringList names;
    for (const QPointer<AccBusyButton> &button : barButtons(form))
        names << button->objectName();
    QVERIFY(!names.isEmpty());

    for (const QString &name : std::as_const(names)) {
        if (!form && !(form = openStored(bench, page, id)))
            QFAIL(qPrintable(QStringLiteral("%1 cannot be opened again before %2").arg(key, name)));
        AccBusyButton *button = form->findChild<AccBusyButton *>(name);
        QVERIFY2(button && button->isVisible(), qPrintable(name));
        if (!button->isEnabled()) {
            // Resting on a record of one line: it says why by its look alone.
            continue;
        }
        delete AccSnackBar::current(form);
        bench.standin().clearRequests();
        questions.clearAsked();
        QTest::mouseClick(button, Qt::LeftButton);
        bool opened = false;
        const bool acted = accWaitUntil(
            [&] {
                opened = opened || closeWhatOpened(bench.window());
                return opened || !questions.asked().isEmpty() || bench.standin().count() > 0 || !form || !shownForm(page)
                       || !told(form).isEmpty();
            },
            20000);
        QVERIFY2(acted, qPrintable(QStringLiteral("%1 of %2 did nothing").arg(name, key)));
        QVERIFY(accWaitUntil(
            [&] { return bench.settle(200) && !closeWhatOpened(bench.window()) && (!form || !form->busy()); },
            20000));
        if (form && !shownForm(page))
            form = nullptr;
    }
}

void TstAccFormsLeaving::storedViewsLeaveOnEscape_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("collection");
    QTest::newRow("purchase") << int(AccHistoryKind::purchases) << "purchases";
    QTest::newRow("stock count") << int(AccHistoryKind::stockCounts) << "stock_counts";
    QTest::newRow("manufacturing issue") << int(AccHistoryKind::manufacturing) << "manufacturing_issues";
    QTest::newRow("waste issue") << int(AccHistoryKind::waste) << "waste_issues";
    // Vouchers open from the history's own row, as they are listed.
    QTest::newRow("expense voucher") << int(AccHistoryKind::expenses) << "expenses";
    QTest::newRow("receipt voucher") << int(AccHistoryKind::receipts) << "receipts";
}

// The history's view-only form of each stored document kind: its Print
// opens the preview, and Escape leaves as Back does, asking nothing.
void TstAccFormsLeaving::storedViewsLeaveOnEscape()
{
    QFETCH(int, kind);
    QFETCH(QString, collection);
    AccScriptedQuestions questions;
    questions.answer(0);
    AccPageBench bench({.demo = true}, {1366, 768});
    const bool fetched = accHistoryFetches(AccHistoryKind(kind));
    const std::vector<AccJson> &rows = bench.standin().collection(qPrintable(collection)).rows();
    const AccJson listed = fetched || rows.empty() ? AccJson() : rows.front();
    const qint64 id = fetched ? oneLineDraft(bench.standin(), qPrintable(collection))
                              : (listed.contains("id") ? listed["id"].get<qint64>() : 0);
    QVERIFY(id > 0);
    const AccRepositories repositories = AccRepositories::load(bench.api());
    const AccJson record = fetched ? accRunTask(accHistoryFetch(repositories, AccHistoryKind(kind), id)) : listed;
    int closed = 0;
    QWidget *view = bench.host(AccPageFactory::buildDocumentView(
        AccHistoryKind(kind), {.repositories = repositories, .restaurantName = QStringLiteral("Korvane"), .id = id, .record = record,
                               .onClose = [&] { ++closed; }},
        nullptr));
    auto *form = qobject_cast<AccDocumentFormPage *>(view);
    if (!form)
        form = view->findChild<AccDocumentFormPage *>();
    QVERIFY(form);
    QVERIFY(accWaitUntil([&] { return bench.settle(200) && form->ready(); }, 20000));
    QVERIFY(form->viewOnly());
    for (const QPointer<AccBusyButton> &button : barButtons(form)) {
        if (!button->isEnabled())
            continue;
        bench.standin().clearRequests();
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY2(accWaitUntil(
                     [&] {
                         return closeWhatOpened(bench.window()) || !questions.asked().isEmpty() || !told(form).isEmpty()
                                || bench.standin().count() > 0;
                     },
                     20000),
                 qPrintable(button->objectName()));
        QVERIFY(accWaitUntil(
            [&] { return bench.settle(200) && !closeWhatOpened(bench.window()) && !form->busy(); }, 20000));
    }
    bench.standin().clearRequests();
    QTest::keyClick(form, Qt::Key_Escape);
    QVERIFY(accWaitUntil([&] { return closed == 1; }));
    QVERIFY(questions.asked().isEmpty());
    QVERIFY(accWriteRequests(bench.standin()).isEmpty());
}

QTEST_MAIN(TstAccFormsLeaving)
#include "tst_acc_forms_leaving.moc"
