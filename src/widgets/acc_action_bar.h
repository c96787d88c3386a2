#pragma once

#include "widgets/acc_action.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

class AccBusyButton;
class AccHost;
class QWidget;

// The actions of a page or a form outside a list: their runner and their
// buttons in one (AccActionRunner, AccActionButtons), with what the page's
// neighbours and tests read of them, by key and by the usual keys "save",
// "post" and "print". The page writes no accessor of its own for them.
//
//     m_actions = new AccActionBar(this, m_host.get());
//     connect(m_actions, &AccActionBar::changed, this, &Page::redraw);
//     AccBusyButton *save = m_actions->add({.key = QStringLiteral("save"), ...});
//     ...
//     AccActionBar *actions() const { return m_actions; }   // page->actions()->isSaving()
class AccActionBar : public AccActionButtons
{
    Q_OBJECT

public:
    // The runner belongs to `owner` (its reads end with it) and asks and
    // tells through `host`; the buttons are made on `buttonsParent` (the
    // owner when null).
    AccActionBar(QWidget *owner, AccHost *host, QWidget *buttonsParent = nullptr);

    AccActionRunner *runner() const { return m_runner; }
    // The task of `key` runs (after its question).
    bool isRunning(const QString &key) const;

    AccBusyButton *saveButton() const { return button(QStringLiteral("save")); }
    bool isSaving() const { return isRunning(QStringLiteral("save")); }
    QCoro::Task<> save() { return trigger(QStringLiteral("save")); }
    AccBusyButton *postButton() const { return button(QStringLiteral("post")); }
    bool isPosting() const { return isRunning(QStringLiteral("post")); }
    QCoro::Task<> post() { return trigger(QStringLiteral("post")); }
    AccBusyButton *printButton() const { return button(QStringLiteral("print")); }
    bool isPrinting() const { return isRunning(QStringLiteral("print")); }
    QCoro::Task<> print() { return trigger(QStringLiteral("print")); }

Q_SIGNALS:
    // An action started or ended.
    void changed();

private:
    AccActionBar(AccActionRunner *runner, QWidget *buttonsParent);

    AccActionRunner *m_runner;
};
