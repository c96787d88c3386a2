#include "widgets/acc_dialog_save.h"

#include "l10n/acc_l10n.h"
#include "widgets/acc_dialog_actions.h"
#include "widgets/acc_dialog_saving.h"
#include "widgets/acc_dialog_shell.h"
#include "widgets/acc_form_kit.h"
#include "widgets/acc_host.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <utility>

AccDialogSave::AccDialogSave(AccDialogShell *dialog, AccAction<> save, Options options)
    : QObject(dialog), m_dialog(dialog), m_save(std::move(save)), m_options(options)
{
    if (m_save.key.isEmpty())
        m_save.key = QStringLiteral("save");
    if (!m_save.then) {
        // Stored: the dialog closes with its result, unless Cancel closed it
        // meanwhile.
        m_save.then = [dialog = QPointer<AccDialogShell>(dialog)] {
            if (dialog && dialog->isVisible())
                dialog->accept();
        };
    }
    AccHost *host = m_options.host;
    if (!host) {
        m_ownHost = std::make_unique<AccWidgetHost>(dialog);
        host = m_ownHost.get();
    }
    m_runner = new AccActionRunner(dialog, host);
    m_actions = AccFormKit::dialogActions(QString(), QString(), [this] { dismiss(); }, {});
    dialog->setActions(m_actions);
    dialog->setOnClose([this] { closeNow(); });
    connect(m_runner, &AccActionRunner::changed, this, &AccDialogSave::follow);
    follow();
    relabel();
    accOnLocaleChanged(this, [this] { relabel(); });
}

AccDialogSave::~AccDialogSave() = default;

QCoro::Task<> AccDialogSave::trigger()
{
    return m_runner->run(m_save);
}

bool AccDialogSave::busy() const
{
    return m_runner->isRunning(m_save.key);
}

void AccDialogSave::refresh()
{
    const bool pressable = m_runner->canStart(m_save.key, m_save.group) && (!m_save.enabled || m_save.enabled());
    m_actions->setOnConfirm(pressable ? std::function<void()>([this] { trigger(); }) : std::function<void()>());
}

void AccDialogSave::dismiss()
{
    if (busy())
        closeNow();
    else
        m_dialog->requestClose();
}

void AccDialogSave::closeNow()
{
    if (busy() && !m_options.cancelWhileSaving)
        return;
    accDismissDialog(m_dialog);
}

// The dialog as the save stands: its body locked, Cancel and the close
// button resting and the spinner turning while it runs; all given back when
// it has ended.
void AccDialogSave::follow()
{
    const bool running = busy();
    // Locking the body and resting Save and the close button would pass the
    // focus on as Tab does, to whatever control still takes it: from the
    // press on (Save rests already while its question is asked), it waits on
    // the panel, and goes back once the dialog has its answer (a saved dialog
    // closes meanwhile, one that failed stays). The dialog's own focus: its
    // window need not be the active one (a sign-in card may cover it).
    const bool underWay = running || !m_runner->canStart(m_save.key, m_save.group);
    QWidget *focused = m_dialog->focusWidget();
    if (underWay && !m_focusBefore && focused && m_dialog->isAncestorOf(focused) && focused != m_dialog->panel()) {
        m_focusBefore = focused;
        m_dialog->panel()->setFocus(Qt::OtherFocusReason);
    }
    const auto cancel = [this] { dismiss(); };
    const auto close = [this] { closeNow(); };
    if (QWidget *body = m_dialog->body())
        body->setEnabled(!running);
    m_actions->setOnCancel(running && !m_options.cancelWhileSaving ? std::function<void()>() : cancel);
    switch (m_options.look) {
    case Look::header:
        m_dialog->setLoading(running);
        m_dialog->setOnClose(running ? std::function<void()>() : close);
        break;
    case Look::button:
        m_actions->setConfirmBusy(running);
        m_dialog->setCloseEnabled(!running);
        break;
    }
    refresh();
    if (!underWay && m_focusBefore) {
        const QPointer<QWidget> before = std::exchange(m_focusBefore, nullptr);
        const QWidget *own = m_dialog->focusWidget();
        if (before && (!own || own == m_dialog->panel()) && before->isEnabled())
            before->setFocus(Qt::OtherFocusReason);
    }
}

void AccDialogSave::relabel()
{
    const QString saveKey = m_save.labelKey.isEmpty() ? QStringLiteral("common.save") : m_save.labelKey;
    const QString cancelKey = m_options.cancelKey.isEmpty() ? QStringLiteral("common.cancel") : m_options.cancelKey;
    m_actions->setLabels(accT(cancelKey), accT(saveKey));
}
