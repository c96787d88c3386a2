#pragma once

#include "core/acc_async.h"
#include "core/acc_json.h"
#include "core/acc_settled.h"
#include "l10n/acc_l10n.h"
#include "theme/acc_icons.h"
#include "theme/acc_theme.h"
#include "widgets/acc_host.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

class AccBusyButton;
class QWidget;

// Actions: what a button of a page does, declared once. The kit makes the
// button, relabels it when the language changes, keeps it resting while the
// action cannot start, turns it while the action runs, refuses a second
// press meanwhile, runs the task through accRun in the page's request scope
// and shows the done text or the failure's text (G4). A page writes no busy
// flag, no catch block and no print-by-id of its own.
//
// A press goes: refuse (a text to tell instead, e.g. "Posted invoices cannot
// be deleted") → the question, when there is one (no: nothing more) → the
// task, the button turning → its done text (doneKey, or the text the task's
// answer gives) → then (let the selection go, reload the list). A failure of
// the task shows its text and skips the rest.
//
// A write whose answer was lost (AccOutcomeUnknownException) is settled
// before anything more, the button still turning: the action's `settle`
// reads what the service now holds (AccSettled). Stored: "Saved as
// RCV-00022." (the number it gives; else the done text) and the press goes
// on as after its answer (then, and what the settle hands on). Not stored:
// told so; the next press sends it once. Unsure (the read failed, several
// records match, or no settle is declared): told so, and the next press of
// the action asks first ("This may already be stored as RCV-00022. Save
// again?"). Shown: the page has read it again.
//
// Actions of a list act on a row (AccAction<Row>): a toolbar button on the
// selected row (resting without one), an icon in each row's actions column
// (inRows) on its own row. Actions of a page (AccAction<>) take no row:
//
//     list()->setUp<AccTransfer>({
//         ...
//         .actions = {
//             accPostAction<AccTransfer>(QStringLiteral("transfers"),
//                                        [repos](AccTransfer row) { return repos.inventory().postTransfers({*row.id()}); }),
//             AccAction<AccTransfer>{
//                 .key = QStringLiteral("print"), .labelKey = QStringLiteral("transfers.print"),
//                 .glyph = AccIcons::print, .inRows = true,
//                 .task = accFetchThen(this, [repos](AccTransfer row) { return repos.inventory().getTransfer(*row.id()); },
//                                      [this](TransferEntity transfer) { return preview(transfer); })},
//             m_sheets->exportButton(),                    // any widget
//             AccAction<>{.key = QStringLiteral("link"), .labelKey = QStringLiteral("items.linkByBarcode"),
//                         .question = {.titleKey = QStringLiteral("items.linkByBarcode"),
//                                      .textKey = QStringLiteral("items.linkByBarcodeConfirm")},
//                         .answer = [repos] { return accAnswerText(repos.api().linkRetailProductsByBarcode(), linkedText); }},
//         },
//     });
//
// Outside a list, AccActionRunner runs declarations for any owner through
// its host, and AccActionButtons keeps a bar of buttons in step with it; a
// page or form declares its actions on an AccActionBar (acc_action_bar.h),
// the two in one. Every button of a list (toolbar, row icons, the pencil and
// the bin, the spreadsheet buttons) runs on the list's own runner.

// What an action asks before it runs, as label keys read at the press. An
// action without a title asks nothing.
struct AccActionQuestion
{
    QString titleKey = {};
    QString textKey = {};
    // The values of the text's placeholders ("{count}").
    AccLabelParams textParams = {};
    // The text counts this many (its plural form, accTn).
    std::optional<qint64> count = std::nullopt;
    // The document it acts on (its number, or its name where it has none),
    // on a line of its own under the text.
    QString subject = {};
    // The confirm button; the title when empty. Cancel is "common.cancel".
    QString confirmKey = {};
    // The confirm button in the error red (deleting).
    bool destructive = false;

    bool asked() const { return !titleKey.isEmpty(); }
    // The question in the current language.
    AccQuestion question() const;
};

// How an action's button looks: a form bar's button (a filled one white on
// the accent), the small button of a crowded toolbar, or the size of the
// spreadsheet buttons beside it.
enum class AccActionLook { bar, compact, sheet };

namespace AccActionDetail {

// A function of the row, or of nothing for a page's action. What runs later
// takes the row by value (a coroutine's reference would dangle).
template <typename Row, typename Result>
struct Of
{
    using now = std::function<Result(const Row &row)>;
    using later = std::function<Result(Row row)>;
};
template <typename Result>
struct Of<void, Result>
{
    using now = std::function<Result()>;
    using later = std::function<Result()>;
};

QCoro::Task<QString> withoutText(QCoro::Task<> task);

} // namespace AccActionDetail

// One action. Row void: an action of the page; else an action on one row of
// a list of Row (the selected one, or the row whose icon was pressed).
template <typename Row = void>
struct AccAction
{
    // What the action is known by: isRunning(), a row icon's key.
    QString key = {};
    // The button's text (a row icon's tooltip) and its glyph (AccIcons).
    QString labelKey = {};
    char16_t glyph = 0;
    AccButtonKind kind = AccButtonKind::outlined;
    AccActionLook look = AccActionLook::bar;
    // The button's object name (for the page's own look and its tests).
    QString objectName = {};
    // Where an action on a row shows: a toolbar button for the selected row,
    // an icon in each row's actions column.
    bool toolbar = true;
    bool inRows = false;
    // A toolbar press with no row selected tells this (when set).
    QString noneKey = {};
    // What the question names: the row's document number, or its name where
    // it has none (in a list, the list's `subject` unless set).
    typename AccActionDetail::Of<Row, QString>::now subject = {};

    // Whether the button may be pressed now (besides a selected row and no
    // run of the action or its group); always when not set.
    typename AccActionDetail::Of<Row, bool>::now enabled = {};
    // Actions of one group exclude each other: while one of them asks or
    // runs, none of the others starts and their buttons rest.
    QString group = {};
    // Checked first: a text to tell instead of running ("" tells nothing and
    // stops too); none goes on.
    typename AccActionDetail::Of<Row, std::optional<QString>>::now refuse = {};
    AccActionQuestion question = {};
    // The question made at the press once the refusal let it go, in place of
    // `question` (its figures read then, from what the refusal checked).
    typename AccActionDetail::Of<Row, AccActionQuestion>::now asking = {};
    // The work. Its requests start with the page's request scope current.
    // Either a task, or one that answers with the text to tell once done
    // (built from the service's answer, see accAnswerText).
    typename AccActionDetail::Of<Row, QCoro::Task<>>::later task = {};
    typename AccActionDetail::Of<Row, QCoro::Task<QString>>::later answer = {};
    // Reads what the service holds once the task's write lost its answer,
    // and says how the write stands (see above). Its reads start in the
    // page's request scope; a failure of its own leaves the write unsure.
    // An action of a list that `reloads` reads the list again when it has
    // none.
    typename AccActionDetail::Of<Row, QCoro::Task<AccSettled>>::later settle = {};
    // Told when the task has ended well (unless the answer gave a text).
    QString doneKey = {};
    // An action of a list: once done, the selection goes and the list
    // reloads (a posted or deleted row).
    bool reloads = false;
    // Once done (after the done text): what else follows.
    typename AccActionDetail::Of<Row, void>::now then = {};
    // The text of a failure (the service's own refusal texts); accErrorText
    // when not set.
    std::function<QString(std::exception_ptr failure)> failureText = {};
};

// A settle that has nothing to read: `settled` at once.
QCoro::Task<AccSettled> accSettledAs(AccSettled settled);

// What settles a dialog's write of `body` whose answer was lost (see
// AccAction::settle); the dialog hands it the body it sent.
using AccBodySettle = std::function<QCoro::Task<AccSettled>(AccJsonObject body)>;
// What `settle` makes of `body`; unsure without a settle.
QCoro::Task<AccSettled> accSettleBody(const AccBodySettle &settle, AccJsonObject body);

// The action on `row`: what the runner runs for a press.
template <typename Row>
AccAction<> accActionOn(const AccAction<Row> &action, Row row)
{
    AccAction<> bound{.key = action.key, .labelKey = action.labelKey, .glyph = action.glyph, .kind = action.kind,
                      .look = action.look, .objectName = action.objectName, .noneKey = action.noneKey,
                      .group = action.group, .question = action.question, .doneKey = action.doneKey,
                      .failureText = action.failureText};
    if (action.subject && bound.question.asked())
        bound.question.subject = action.subject(row);
    if (action.enabled)
        bound.enabled = [f = action.enabled, row] { return f(row); };
    if (action.refuse)
        bound.refuse = [f = action.refuse, row] { return f(row); };
    if (action.asking)
        bound.asking = [f = action.asking, row] { return f(row); };
    if (action.task)
        bound.task = [f = action.task, row] { return f(row); };
    if (action.answer)
        bound.answer = [f = action.answer, row] { return f(row); };
    if (action.settle)
        bound.settle = [f = action.settle, row] { return f(row); };
    if (action.then)
        bound.then = [f = action.then, row] { f(row); };
    return bound;
}

// What the button of an action on rows looks like (no row bound).
template <typename Row>
AccAction<> accActionLooks(const AccAction<Row> &action)
{
    return {.key = action.key, .labelKey = action.labelKey, .glyph = action.glyph, .kind = action.kind,
            .look = action.look, .objectName = action.objectName, .group = action.group};
}

// The done text of an answer: awaits `request` and gives `text` of its
// value.
//
//     .answer = [api] { return accAnswerText(api->linkRetailProductsByBarcode(), linkedText); },
template <typename T, typename Text>
QCoro::Task<QString> accAnswerText(QCoro::Task<T> request, Text text)
{
    T value = co_await std::move(request);
    co_return text(value);
}

namespace AccActionDetail {

template <typename T, typename Text>
QCoro::Task<QString> keepAnswer(QCoro::Task<T> request, Text text, std::shared_ptr<std::optional<T>> into)
{
    T value = co_await std::move(request);
    QString told = text ? text(std::as_const(value)) : QString();
    *into = std::move(value);
    co_return told;
}

} // namespace AccActionDetail

// Makes `task`'s answer reach the action's follow-up: the action runs
// `task`, tells `text` of its value (the done text when `text` is not set or
// gives ""), then hands the value to `then`. Sets the action's answer and
// then (a failure, as always, skips both).
//
//     AccAction<> post{.key = QStringLiteral("post"), ...};
//     accThenAnswer<AccPosPosted>(post, [repos, dates] { return accPosPostShifts(repos, dates, false); },
//                                 [](const AccPosPosted &posted) { return posted.text; },
//                                 [this](AccPosPosted posted) { if (posted.taken) load(); });
template <typename T>
void accThenAnswer(AccAction<> &action, std::function<QCoro::Task<T>()> task, std::function<QString(const T &)> text,
                   std::function<void(T)> then)
{
    // One press at a time runs an action: one slot carries its answer.
    auto slot = std::make_shared<std::optional<T>>();
    action.task = {};
    action.answer = [task = std::move(task), text = std::move(text), slot] {
        slot->reset();
        return AccActionDetail::keepAnswer<T>(task(), text, slot);
    };
    action.then = [then = std::move(then), slot] {
        std::optional<T> value = std::exchange(*slot, std::nullopt);
        if (value && then)
            then(std::move(*value));
    };
}

namespace AccActionDetail {

template <typename Record, typename Use>
QCoro::Task<> fetchThen(QPointer<QObject> owner, QCoro::Task<Record> fetching, Use use)
{
    Record record = co_await std::move(fetching);
    if (!owner)
        co_return;
    if constexpr (std::is_void_v<std::invoke_result_t<Use &, Record>>) {
        use(std::move(record));
    } else {
        auto used = use(std::move(record));
        co_await std::move(used);
    }
}

template <typename Choice, typename Fetch, typename Use>
QCoro::Task<> askFetchThen(QPointer<QObject> owner, QCoro::Task<std::optional<Choice>> asking, Fetch fetch, Use use)
{
    std::optional<Choice> choice = co_await std::move(asking);
    if (!owner || !choice)
        co_return;
    // Started after the wait for the answer: in the owner's scope again.
    auto fetching = accInScope(owner, [&fetch, &choice] {
        if constexpr (std::is_invocable_v<Fetch &, Choice &>)
            return fetch(*choice);
        else
            return fetch();
    });
    auto record = co_await std::move(fetching);
    if (!owner)
        co_return;
    auto used = use(std::move(record), std::move(*choice));
    co_await std::move(used);
}

} // namespace AccActionDetail

// A task that fetches a stored record, then hands it to `use` (the printer's
// preview, the form) only while `owner` lives; the action stays busy until
// `use` has ended (the preview has closed; `use` may also return nothing).
// The fetch starts when the task does, in the page's request scope: print-by-id
// and open-by-id of a list's rows.
//
//     .task = accFetchThen(this, [repos](AccPurchase row) { return repos.purchases().getPurchase(row.id().value_or(0)); },
//                          [this](PurchaseEntity purchase) { return printInvoice(toDto(purchase)); }),
template <typename Fetch, typename Use>
auto accFetchThen(QObject *owner, Fetch fetch, Use use)
{
    return [owner = QPointer<QObject>(owner), fetch = std::move(fetch), use = std::move(use)](auto... row) {
        return AccActionDetail::fetchThen(owner, fetch(std::move(row)...), use);
    };
}

// As accFetchThen, with a choice made first (the lines or the period to
// print): `ask` gives it (none: the user cancelled, nothing is fetched), then
// the record is fetched in the owner's request scope (`fetch` may take the
// choice after the row) and `use` gets both. The action is busy from the
// press, the dialog included.
//
//     .task = accAskFetchThen(this, [this] { return showPrintOptionsDialog(this); },
//                             [repos](AccStockCount row) { return repos.inventory().getStockCount(*row.id()); },
//                             [this](StockCountEntity count, Filter filter) { return printCount(count, filter); }),
template <typename Ask, typename Fetch, typename Use>
auto accAskFetchThen(QObject *owner, Ask ask, Fetch fetch, Use use)
{
    return [owner = QPointer<QObject>(owner), ask = std::move(ask), fetch = std::move(fetch),
            use = std::move(use)](auto... row) {
        const auto fetchRow = [fetch, row...](auto &...choice) -> decltype(fetch(row..., choice...)) {
            return fetch(row..., choice...);
        };
        return AccActionDetail::askFetchThen(owner, ask(), fetchRow, use);
    };
}

// Runs actions for an owner: the GET requests of their tasks belong to the
// owner (they end with it), their questions and texts go to the host. A
// child of the owner.
//
//     m_runner = new AccActionRunner(this, m_host.get());
//     m_runner->run(accPostAction ... );     // or through AccActionButtons
class AccActionRunner : public QObject
{
    Q_OBJECT

public:
    AccActionRunner(QObject *owner, AccHost *host);

    // Runs `action` (see above); ends when it has. Nothing while the action
    // (by its key) or another of its group asks or runs, nor while its
    // `enabled` says no, whoever calls it. Never throws.
    QCoro::Task<> run(AccAction<> action);

    // The task of `key` runs (after its question).
    bool isRunning(const QString &key) const { return m_running.contains(key); }
    // The keys of every task that runs.
    QSet<QString> runningKeys() const { return m_running; }
    // Its button turns: the task runs and no question is open (one the task
    // asks itself keeps the button resting, not turning).
    bool isBusy(const QString &key) const;
    // An action of `group` asks or runs.
    bool isGroupBusy(const QString &group) const { return !group.isEmpty() && m_groups.contains(group); }
    // Whether an action of `key` in `group` may start now.
    bool canStart(const QString &key, const QString &group) const;
    // A write of `key` lost its answer and may be stored: its next press
    // asks first, naming these (none when nothing could be read).
    bool isUnsure(const QString &key) const { return m_unsure.contains(key); }

    AccHost *host() const { return m_host; }

Q_SIGNALS:
    // An action started or ended.
    void changed();

private:
    void release(const QString &key, const QString &group);
    // Reads how a write of `action` whose answer was lost stands; never
    // throws.
    QCoro::Task<AccSettled> settle(AccAction<> action);

    QObject *m_owner;
    AccHost *m_host;
    QSet<QString> m_asking;
    QSet<QString> m_running;
    QHash<QString, int> m_groups;
    // The actions whose last write may be stored, with what it may be.
    QHash<QString, QStringList> m_unsure;
};

// The button of an action: its glyph, kind and look, its label in the
// current language, parented to `parent`. It does nothing by itself.
AccBusyButton *accActionButton(const AccAction<> &action, QWidget *parent);

// A bar of page actions (a form's top bar, a page's toolbar): makes their
// buttons, runs a press through the runner and keeps every button resting
// while its action cannot start and turning while it runs. refresh() reads
// the actions' `enabled` again (the page calls it when what they test
// changed).
class AccActionButtons : public QObject
{
    Q_OBJECT

public:
    AccActionButtons(AccActionRunner *runner, QWidget *parent);

    AccBusyButton *add(AccAction<> action);
    // An action made again at each press (its question's values read then,
    // in the language shown); its button rests besides while `pressable`
    // says no, though a run still goes on to the action's refusal.
    AccBusyButton *add(std::function<AccAction<>()> make, std::function<bool()> pressable = {});
    AccBusyButton *button(const QString &key) const;
    // Runs the action `key` as a press of its button does.
    QCoro::Task<> trigger(const QString &key);
    void refresh();

private:
    struct Entry
    {
        AccAction<> action;
        AccBusyButton *button;
        std::function<AccAction<>()> make = {};
        std::function<bool()> pressable = {};
    };

    AccActionRunner *m_runner;
    QWidget *m_parent;
    QList<Entry> m_entries;
};

// The post and the draft delete of a document list, whose labels stand under
// `area` ("transfers"): in one group, so that they exclude each other, each
// with the selected row, asked, then told, the selection let go and the list
// reloaded.
// The buttons are named "<area>Post" and "<area>Delete".
// - Post (filled, "<area>.post") asks "<area>.postConfirm" about the one
//   selected row and tells "<area>.postSuccess"; with nothing selected,
//   `noneKey` (when set).
// Both questions name the row (the list's `subject`) under their text.
// - Delete ("common.delete") tells "<area>.cannotDeletePosted" for a row
//   that `isDraft` does not take, else asks "<area>.deleteConfirm" in the
//   error red and tells "<area>.deleteSuccess"; with nothing selected,
//   "<area>.selectRow".
template <typename Row>
AccAction<Row> accPostAction(const QString &area, std::function<QCoro::Task<>(Row row)> post, QString noneKey = {})
{
    const QString postKey = area + QStringLiteral(".post");
    return {.key = QStringLiteral("post"), .labelKey = postKey, .glyph = AccIcons::publish,
            .kind = AccButtonKind::filled, .objectName = area + QStringLiteral("Post"), .noneKey = std::move(noneKey), .group = QStringLiteral("document"),
            .question = {.titleKey = postKey, .textKey = area + QStringLiteral(".postConfirm")},
            .task = std::move(post), .doneKey = area + QStringLiteral(".postSuccess"), .reloads = true};
}

template <typename Row>
AccAction<Row> accDeleteDraftAction(const QString &area, std::function<bool(const Row &row)> isDraft,
                                    std::function<QCoro::Task<>(Row row)> remove)
{
    const QString deleteKey = QStringLiteral("common.delete");
    return {.key = QStringLiteral("delete"), .labelKey = deleteKey, .glyph = AccIcons::deleteBin,
            .objectName = area + QStringLiteral("Delete"), .noneKey = area + QStringLiteral(".selectRow"), .group = QStringLiteral("document"),
            .refuse = [isDraft = std::move(isDraft), area](const Row &row) -> std::optional<QString> {
                if (isDraft(row))
                    return std::nullopt;
                return accT(area + QStringLiteral(".cannotDeletePosted"));
            },
            .question = {.titleKey = deleteKey, .textKey = area + QStringLiteral(".deleteConfirm"), .destructive = true},
            .task = std::move(remove), .doneKey = area + QStringLiteral(".deleteSuccess"), .reloads = true};
}

// The print of a document list's row ("<area>.print" with the print glyph,
// named "<area>Print"), in the toolbar and in each row; `task` fetches what
// it prints and opens the preview (accFetchThen, accAskFetchThen).
template <typename Row>
AccAction<Row> accPrintAction(const QString &area, std::function<QCoro::Task<>(Row row)> task, QString noneKey = {})
{
    return {.key = QStringLiteral("print"), .labelKey = area + QStringLiteral(".print"), .glyph = AccIcons::print,
            .objectName = area + QStringLiteral("Print"), .inRows = true, .noneKey = std::move(noneKey),
            .task = std::move(task)};
}

// The form of a document list's row ("<area>.edit" with the edit glyph,
// named "<area>Edit"), in the toolbar and in each row: `open` shows it in
// place of the list.
template <typename Row>
AccAction<Row> accEditAction(const QString &area, std::function<void(const Row &row)> open)
{
    return {.key = QStringLiteral("edit"), .labelKey = area + QStringLiteral(".edit"), .glyph = AccIcons::edit,
            .objectName = area + QStringLiteral("Edit"), .inRows = true,
            .task = [open = std::move(open)](Row row) {
                open(row);
                return accDone();
            }};
}
