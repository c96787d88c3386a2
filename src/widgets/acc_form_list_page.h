#pragma once

#include "core/acc_json.h"
#include "screens/acc_page_context.h"
#include "widgets/acc_confirm.h"
#include "widgets/acc_data_table.h"
#include "widgets/acc_list_page.h"

#include <QCoroTask>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <string_view>

#include <functional>
#include <optional>

class AccBusyButton;
class QStackedWidget;

// A list page whose form shows in place of its list: a module page that
// builds its toolbar, sets up list() and then calls startList().
//
//   class AccTransfersPage : public AccFormListPage { ... };
//   AccTransfersPage::AccTransfersPage(...) : AccFormListPage(std::move(onFormOpenChanged), parent)
//   {
//       buildToolbar();
//       list()->setUp<AccTransfer>({...});
//       setRowButtons<AccTransfer>({{QStringLiteral("edit"), [this](const AccTransfer &row) { editRow(row); }}});
//       startList();
//   }
//
// - showForm() tells the shell true before the form shows; closeForm() tells
//   it false, shows the list again and (unless told not to) reloads it; the
//   shell hears false too when the page goes, a form going with it being no
//   longer open work.
// - The list keeps its rows, page and selection while the form shows.
// - actOnSelected() runs an action on a row (post, delete): the question,
//   the request with the action's name marked running, its done text, the
//   selection let go and the list reloaded. Actions exclude each other; a
//   failure shows its text and leaves the list as it was.
// - updateActions() is called whenever the selection, the rows shown or the
//   running action change.
class AccFormListPage : public QWidget
{
    Q_OBJECT

public:
    explicit AccFormListPage(AccFormOpenCallback onFormOpenChanged, QWidget *parent = nullptr);
    ~AccFormListPage() override;

    AccListPage *list() const { return m_list; }
    // The form shown in place of the list; null while the list shows.
    QWidget *form() const { return m_form; }
    bool isFormOpen() const { return m_form != nullptr; }

    // The action running (its name), if any.
    bool isActing() const { return !m_acting.isEmpty(); }
    bool isActing(const QString &name) const { return !m_acting.isEmpty() && m_acting == name; }

protected:
    // One action on one row.
    struct RowAction
    {
        // What isActing() knows it by ("post", "delete").
        QString name;
        AccQuestion question;
        std::function<QCoro::Task<>()> request;
        // The label key of the text shown when it is done.
        QString doneKey;
    };

    // The post and the delete of the records whose labels stand under `area`
    // ("transfers"): "<area>.post" asks "<area>.postConfirm" and tells
    // "<area>.postSuccess"; "common.delete" asks "<area>.deleteConfirm" (in the
    // error red) and tells "<area>.deleteSuccess".
    static RowAction postAction(const QString &area, std::function<QCoro::Task<>()> request);
    static RowAction deleteAction(const QString &area, std::function<QCoro::Task<>()> request);

    // The post of the selected row (rows of type Row, with id()): without
    // one, the text of `noneKey` (nothing when it is empty); else postAction
    // with `post` of the row's id.
    template <typename Row>
    QCoro::Task<> postSelectedRow(QString area, QString noneKey, std::function<QCoro::Task<>(qint64 id)> post)
    {
        const std::optional<Row> row = m_list->selectedRow<Row>();
        if (!row) {
            if (!noneKey.isEmpty())
                tell(noneKey);
            co_return;
        }
        const qint64 id = row->id().value_or(0);
        QCoro::Task<> posting = actOnSelected(postAction(area, [post, id] { return post(id); }));
        co_await std::move(posting);
    }
    // The delete of the selected row, a draft by `isDraft`: without one,
    // "<area>.selectRow"; for a row that is not a draft,
    // "<area>.cannotDeletePosted"; else deleteAction with `remove` of its id.
    template <typename Row>
    QCoro::Task<> deleteSelectedDraft(QString area, bool (*isDraft)(const AccJsonObject &row),
                                      std::function<QCoro::Task<>(qint64 id)> remove)
    {
        const std::optional<Row> row = m_list->selectedRow<Row>();
        if (!row) {
            tell(area + QStringLiteral(".selectRow"));
            co_return;
        }
        if (!isDraft(row->json())) {
            tell(area + QStringLiteral(".cannotDeletePosted"));
            co_return;
        }
        const qint64 id = row->id().value_or(0);
        QCoro::Task<> deleting = actOnSelected(deleteAction(area, [remove, id] { return remove(id); }));
        co_await std::move(deleting);
    }

    // The toolbar button of the action `name` on the selected row: usable
    // with a selection while no action runs, spinning while its own runs.
    void showActionButton(AccBusyButton *button, const QString &name) const;

    // What the page's buttons show follows the page (see above).
    virtual void updateActions() {}

    // Wires the page (the buttons follow it, a click on a row takes the
    // keyboard), loads the list and gives its table the keyboard. Called once,
    // after list() is set up.
    void startList();

    // The rows' own buttons by their action key, each called with the row.
    template <typename Row>
    void setRowButtons(QList<QPair<QString, std::function<void(const Row &row)>>> buttons)
    {
        connect(m_list->table(), &AccDataTable::actionTriggered, this,
                [this, buttons = std::move(buttons)](int index, const QString &action) {
                    const std::optional<Row> row = m_list->rowAt<Row>(index);
                    if (!row)
                        return;
                    for (const auto &[key, press] : buttons)
                        if (key == action)
                            return press(*row);
                });
    }

    // Tells the shell, then shows the form `make` builds (as a child of
    // `parent`) in place of the list. Nothing while a form shows.
    void showForm(const std::function<QWidget *(QWidget *parent)> &make);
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

    // Asks the action's question; on yes runs its request (see above).
    QCoro::Task<> actOnSelected(RowAction action);

private:
    // Shows the text of `key` in a snack bar.
    void tell(const QString &key);

    AccFormOpenCallback m_onFormOpenChanged;
    QStackedWidget *m_stack = nullptr;
    AccListPage *m_list = nullptr;
    QPointer<QWidget> m_form;
    QString m_acting;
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
// The status pill of a document: "<area>.statusDraft" in amber or "<area>.statusPosted" in green.
AccTableCell accDocumentStatusPill(bool draft, const QString &area);
