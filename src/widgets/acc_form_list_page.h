#pragma once

#include "core/acc_json.h"
#include "widgets/acc_data_table.h"
#include "widgets/acc_form_open_callback.h"
#include "widgets/acc_list_page.h"
#include "widgets/acc_sheet_actions.h"
#include "widgets/acc_sheets_holder.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <string_view>

#include <functional>
#include <optional>
#include <utility>

class AccBusyButton;
class QStackedWidget;

// A list page whose form shows in place of its list: a module page that
// sets up list() (its columns, load and actions) and then calls startList().
//
//   class AccTransfersPage : public AccFormListPage { ... };
//   AccTransfersPage::AccTransfersPage(...) : AccFormListPage(std::move(onFormOpenChanged), parent)
//   {
//       list()->setUp<AccTransfer>({
//           ...
//           .actions = {accPostAction<AccTransfer>(QStringLiteral("transfers"), post), ...},
//       });
//       startList();
//   }
//
// - showForm() tells the shell true before the form shows; closeForm() tells
//   it false, shows the list again and (unless told not to) reloads it; the
//   shell hears false too when the page goes, a form going with it being no
//   longer open work.
// - The list keeps its rows, page and selection while the form shows.
// - The list's actions (post, delete, print, open) are kit declarations
//   (AccAction, accPostAction, accDeleteDraftAction, accFetchThen): the list
//   runs them, asks, tells and keeps their buttons.
class AccFormListPage : public QWidget, public AccSheetsHolder
{
    Q_OBJECT

public:
    explicit AccFormListPage(AccFormOpenCallback onFormOpenChanged, QWidget *parent = nullptr);
    ~AccFormListPage() override;

    AccListPage *list() const { return m_list; }
    // The form shown in place of the list; null while the list shows.
    QWidget *form() const { return m_form; }
    bool isFormOpen() const { return m_form != nullptr; }

    // The task of the list's action `key` runs.
    bool isActing(const QString &key) const { return m_list->isRunning(key); }

    // The kit's document actions (accPostAction, accDeleteDraftAction,
    // accPrintAction, accEditAction) by their keys: their toolbar buttons
    // (null for an action the page does not declare), whether they run, and
    // a press of the toolbar button on the selected row (ends when its work
    // has; nothing for an undeclared action).
    AccBusyButton *postButton() const { return m_list->actionButton(QStringLiteral("post")); }
    AccBusyButton *deleteButton() const { return m_list->actionButton(QStringLiteral("delete")); }
    AccBusyButton *printButton() const { return m_list->actionButton(QStringLiteral("print")); }
    AccBusyButton *editButton() const { return m_list->actionButton(QStringLiteral("edit")); }
    bool isPosting() const { return isActing(QStringLiteral("post")); }
    bool isDeleting() const { return isActing(QStringLiteral("delete")); }
    bool isPrinting() const { return isActing(QStringLiteral("print")); }
    QCoro::Task<> postSelected() { return m_list->trigger(QStringLiteral("post")); }
    QCoro::Task<> deleteSelected() { return m_list->trigger(QStringLiteral("delete")); }
    QCoro::Task<> printSelected() { return m_list->trigger(QStringLiteral("print")); }
    // The print of `row`, as its icon in the actions column runs it.
    template <typename Row>
    QCoro::Task<> printRow(Row row)
    {
        return m_list->triggerOn(QStringLiteral("print"), std::move(row));
    }

protected:
    // A click on a row gives the table the keyboard; loads the list and
    // gives its table the keyboard. Called once, after list() is set up.
    void startList();

    // Tells the shell, then shows the form `make` builds (as a child of
    // `parent`) in place of the list. Nothing while a form shows. A detail
    // view (`shown`) keeps the shell's top bar.
    void showForm(const std::function<QWidget *(QWidget *parent)> &make,
                  AccFormOpenCallback::Shown shown = AccFormOpenCallback::Shown::form);
    // The shell hears the form's title (while the form shows).
    void tellFormTitle(const QString &title);
    // Tells the shell and shows the list again; the form goes once the call
    // that closes it (it may be the form's own) has returned.
    void closeForm(bool reload = true);
    // What a form is handed, each doing nothing once the page has gone: its
    // close (closeForm), the list's reload behind it, its title for the shell.
    std::function<void()> formCloser(bool reload = true);
    std::function<void()> listReloader();
    std::function<void(const QString &title)> titleTeller();

    // The list's spreadsheet buttons (see AccSheetsHolder): the page puts
    // sheets->buttons() (or the export button alone) among the list's
    // actions and the sheets in its setup. The export button is named
    // "<area>Export" when `area` is given.
    AccSheetActions *addSheets(AccSheetActions::Setup setup, const QString &area = {});

private:
    AccFormOpenCallback m_onFormOpenChanged;
    QStackedWidget *m_stack = nullptr;
    AccListPage *m_list = nullptr;
    QPointer<QWidget> m_form;
    AccFormOpenCallback::Shown m_formShown = AccFormOpenCallback::Shown::form;
};

// What the document lists (purchases, transfers, stock counts) show alike.
// A row's id as the list keeps it ("0" without one).
template <typename Row>
QString accDocumentRowId(const Row &row)
{
    return QString::number(row.id().value_or(0));
}
// The text of `row` under `key` as a cell shows it: trimmed, "—" when absent or blank.
QString accTextOrDash(const AccJsonObject &row, std::string_view key);
// How a question names a document: its number under `numberKey` (kept left
// to right), else its name in the current language, else nothing.
QString accDocumentSubject(const AccJsonObject &row, std::string_view numberKey);
// The status pill of a document: "<area>.statusDraft" in amber or "<area>.statusPosted" in green.
AccTableCell accDocumentStatusPill(bool draft, const QString &area);
// Both status pills, for a status column's `possibleCells`.
QList<AccTableCell> accDocumentStatusPills(const QString &area);
// Whether a document row is a draft: its "status" absent, null or "draft".
bool accIsDraftDocument(const AccJsonObject &row);
