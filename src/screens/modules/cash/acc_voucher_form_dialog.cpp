/*
 * Runs the expense or receipt voucher form as a modal dialog and hands the stored voucher to the
 * awaiting caller. The form state checks and stores, the panel draws that state, and the save
 * action joins the two. A save can end the dialog in two ways: its answer arrives and is kept in
 * m_saved before accept(), or the answer is lost and settleSave finds the stored voucher through
 * the state. accOpenVoucherFormDialog reads the result once the dialog has ended and then lets it
 * be deleted.
 */
#include "screens/modules/cash/acc_voucher_form_dialog.h"

#include "l10n/acc_l10n.h"
#include "utils/acc_number_format.h"
#include "screens/modules/cash/acc_voucher_form_panel.h"
#include "theme/acc_icons.h"
#include "widgets/acc_action.h"
#include "widgets/acc_dialog_end.h"
#include "widgets/acc_dialog_save.h"
#include "widgets/acc_host.h"
#include "widgets/acc_snack_bar.h"

#include <QDialog>
#include <QPointer>
#include <QString>

#include <optional>
#include <utility>

namespace {

// The dialog's host: its questions and previews over the dialog, its texts
// in a snack bar over the dialog while it shows, else over the window it
// covered (a text told as the dialog closes).
class AccVoucherDialogHost final : public AccHost
{
public:
    explicit AccVoucherDialogHost(QDialog *dialog) : m_dialog(dialog), m_host(dialog) {}

    QCoro::Task<std::optional<int>> ask(AccQuestion question) override { return m_host.ask(std::move(question)); }
    QCoro::Task<> open(Job job) override { return m_host.open(std::move(job)); }
    void tell(const QString &text) override
    {
        // A text can arrive after the dialog is destroyed, so the guarded pointer is checked
        // before it is used.
        if (!m_dialog || text.isEmpty())
            return;
        // Once accept() has hidden the dialog, a bar on it would not be seen, so the parent window
        // carries the text. A dialog without a parent stays the anchor even when hidden.
        QWidget *anchor = m_dialog->isVisible() || !m_dialog->parentWidget() ? m_dialog.data() : m_dialog->parentWidget();
        showAccSnackBar(anchor, text);
    }

private:
    QPointer<QDialog> m_dialog;
    AccWidgetHost m_host;
};

} // namespace

AccVoucherFormDialog::AccVoucherFormDialog(QWidget *parent, AccRepositories repositories,
                                           AccVoucherFormState::Options options)
    : AccDialogShell(parent, QString(), AccIcons::receiptLong, nullptr, nullptr, {}, dialogWidth)
    , m_host(std::make_unique<AccVoucherDialogHost>(this))
{
    setObjectName(QStringLiteral("accVoucherFormDialog"));
    // This dialog is for editing, whatever the caller's options say.
    options.viewOnly = false;
    if (!options.host)
        options.host = m_host.get();
    // Taken before `options` is moved from below, so that the save action tells its texts to the
    // same host as the form.
    AccHost *host = options.host;
    m_state = new AccVoucherFormState(std::move(repositories), std::move(options), this);
    m_panel = new AccVoucherFormPanel(m_state);
    setBody(m_panel);
    m_saveAction = new AccDialogSave(this, saveAction(), {.look = AccDialogSave::Look::button, .host = host});
    // The title comes from m_state, so the first relabel has to wait until the state exists.
    relabel();
    accOnLocaleChanged(this, [this] { relabel(); });
}

AccVoucherFormDialog::~AccVoucherFormDialog() = default;

// Puts the action together from three parts: `refuse` stops an invalid form with its problem's
// text before anything is sent, the answer handler keeps the voucher and closes the dialog, and
// `settle` takes over when the answer was lost.
AccAction<> AccVoucherFormDialog::saveAction()
{
    AccAction<> action{
        .key = QStringLiteral("save"),
        .refuse = [this]() -> std::optional<QString> {
            if (const std::optional<QString> problem = m_state->problem())
                return accT(*problem);
            return std::nullopt;
        }};
    accThenAnswer<AccVoucherSaved>(
        action, [this] { return m_state->store(); },
        [](const AccVoucherSaved &) { return QString(); },
        [this](AccVoucherSaved saved) {
            // Stored, yet unread: the caller reloads instead of offering a
            // print, and nobody enters the voucher a second time. Told once
            // the dialog has closed (the host outlives it).
            const QString unread = saved.record ? QString() : accT(m_state->labelKey("savedUnread"));
            AccHost *host = m_saveAction->host();
            // The order matters: `unread` is worked out before `saved` is moved from, and m_saved
            // is set before accept(), because the waiting caller reads savedResult() as soon as
            // the dialog has ended.
            m_saved = std::move(saved);
            accept();
            if (!unread.isEmpty())
                host->tell(unread);
        });
    action.settle = [this] { return settleSave(); };
    return action;
}

// Looks for the voucher among the stored ones. When it is found, the outcome is made quiet and
// given a `then` that closes the dialog with that record; the other outcomes are returned as they
// came.
QCoro::Task<AccSettled> AccVoucherFormDialog::settleSave()
{
    // The dialog may be gone when the coroutine resumes, so nothing after the co_await touches
    // `this`; the closure goes through this guarded pointer.
    const QPointer<AccVoucherFormDialog> self(this);
    QCoro::Task<AccWrittenRecord> finding = m_state->findStored();
    AccWrittenRecord found = co_await std::move(finding);
    if (found.settled.outcome == AccSettled::Outcome::stored) {
        // The stored voucher is the dialog's result, as its answer would
        // have been; the list names its number.
        const QString told = found.settled.numbers.isEmpty()
            ? QString()
            : accT(QStringLiteral("common.savedAs"), {{QStringLiteral("number"), accLtrIsolated(found.settled.numbers.first())}});
        found.settled.quiet = true;
        // Runs after this coroutine may have ended, so the record and the text are captured by
        // value.
        found.settled.then = [self, record = std::move(found.record), told] {
            if (!self)
                return;
            self->m_saved = AccVoucherSaved{.record = record, .told = told};
            self->accept();
        };
    }
    co_return found.settled;
}

AccDialogActions *AccVoucherFormDialog::actionsRow() const
{
    return m_saveAction->actionsRow();
}

AccActionRunner *AccVoucherFormDialog::runner() const
{
    return m_saveAction->runner();
}

QCoro::Task<> AccVoucherFormDialog::save()
{
    return m_saveAction->trigger();
}

bool AccVoucherFormDialog::busy() const
{
    return m_saveAction->busy();
}

void AccVoucherFormDialog::coverChanged()
{
    // At a height of 1000 the limit becomes 720. It is set before the base class handles the
    // change, so that the base works with the new limit.
    setMaxHeight(height() * heightShare);
    AccDialogShell::coverChanged();
}

void AccVoucherFormDialog::relabel()
{
    setTitle(accT(m_state->titleKey()));
}

QCoro::Task<std::optional<AccVoucherSaved>> accOpenVoucherFormDialog(QWidget *context, AccRepositories repositories,
                                                                      AccVoucherFormState::Options options)
{
    // Held by a guarded pointer because the parent window can be destroyed during the wait and
    // takes the dialog with it; that ends as closed without saving.
    const QPointer<AccVoucherFormDialog> dialog(
        new AccVoucherFormDialog(context, std::move(repositories), std::move(options)));
    const int result = co_await accOpenDialog(dialog);
    if (!dialog)
        co_return std::nullopt;
    // Copied out before the dialog is scheduled for deletion. Any result but Accepted counts as
    // not saved.
    std::optional<AccVoucherSaved> saved = result == QDialog::Accepted ? dialog->savedResult() : std::nullopt;
    dialog->deleteLater();
    co_return saved;
}

namespace {

// Gathers the arguments both kinds share. It sets neither `host` nor `viewOnly`, since the
// dialog's constructor settles these itself.
AccVoucherFormState::Options voucherOptions(AccVoucherKind kind, QString restaurantName, QList<AccJsonObject> types,
                                            QList<AccJsonObject> currencies, QList<AccJsonObject> suppliers,
                                            QList<AccJsonObject> debtAccounts, AccCashByCurrency::Index cashByCurrency,
                                            std::optional<AccJsonObject> initialRecord)
{
    AccVoucherFormState::Options options;
    options.kind = kind;
    options.restaurantName = std::move(restaurantName);
    options.setup = {.types = std::move(types), .currencies = std::move(currencies), .suppliers = std::move(suppliers),
                     .debtAccounts = std::move(debtAccounts), .cashByCurrency = std::move(cashByCurrency)};
    if (initialRecord)
        options.initialRecord = std::move(*initialRecord);
    return options;
}

} // namespace

QCoro::Task<std::optional<AccVoucherSaved>> showAccExpenseFormDialog(
    QWidget *context, AccRepositories repositories, QString restaurantName, QList<AccJsonObject> expenseTypes,
    QList<AccJsonObject> currencies, QList<AccJsonObject> suppliers, QList<AccJsonObject> debtAccounts,
    AccCashByCurrency::Index cashByCurrency, std::optional<AccJsonObject> initialRecord)
{
    // The task of the inner coroutine is returned as it is. That coroutine takes its parameters by
    // value, so the moved lists live in its frame and the caller may drop its own at once.
    return accOpenVoucherFormDialog(
        context, std::move(repositories),
        voucherOptions(AccVoucherKind::expense, std::move(restaurantName), std::move(expenseTypes),
                       std::move(currencies), std::move(suppliers), std::move(debtAccounts),
                       std::move(cashByCurrency), std::move(initialRecord)));
}

QCoro::Task<std::optional<AccVoucherSaved>> showAccReceiptFormDialog(
    QWidget *context, AccRepositories repositories, QString restaurantName, QList<AccJsonObject> receiptTypes,
    QList<AccJsonObject> currencies, QList<AccJsonObject> suppliers, QList<AccJsonObject> debtAccounts,
    AccCashByCurrency::Index cashByCurrency, std::optional<AccJsonObject> initialRecord)
{
    // Differs from the expense dialog in the kind and in the list that fills `types`.
    return accOpenVoucherFormDialog(
        context, std::move(repositories),
        voucherOptions(AccVoucherKind::receipt, std::move(restaurantName), std::move(receiptTypes),
                       std::move(currencies), std::move(suppliers), std::move(debtAccounts),
                       std::move(cashByCurrency), std::move(initialRecord)));
}
