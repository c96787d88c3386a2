#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QNetworkReply;

// The requests an owner (a page, a dialog, the shell) has started, so that
// reading them ends with the owner.
//
// A scope is a child of its owner and dies with it. The GET requests that the
// client starts while a scope is current (see Use) belong to it and are
// aborted when it dies. Writes (POST, PUT, PATCH, DELETE) are never aborted:
// the service may have acted on them already, and their answers are awaited
// to the end.
//
// The abort reaches nobody: the task that awaited an aborted request is
// resumed later from the event loop, never inside the owner's destructor, and
// fails there with AccNetworkException (OperationCanceledError); the owner's
// guard after the wait finds the owner gone and returns. The task's requests
// that follow one answered while the scope was current belong to the scope too
// (the client makes it current again when it resumes the task).
class AccRequestScope : public QObject
{
    Q_OBJECT

public:
    ~AccRequestScope() override;

    // The scope of `owner`, made on first use as its child.
    static AccRequestScope *of(QObject *owner);

    // The scope that requests started now belong to; null when there is none.
    static AccRequestScope *current();

    // Makes a scope current while it lives, and the one before it afterwards.
    // Hold it around the start of a task, never inside a coroutine (it would
    // stay current while the coroutine waits):
    //     void Page::reload()
    //     {
    //         const AccRequestScope::Use use(AccRequestScope::of(this));
    //         loadRows(); // a coroutine: its GETs end with the page
    //     }
    class Use
    {
    public:
        explicit Use(AccRequestScope *scope);
        ~Use();
        Use(const Use &) = delete;
        Use &operator=(const Use &) = delete;

    private:
        QPointer<AccRequestScope> m_previous;
    };

    // The client hands over each GET it starts while this scope is current.
    void adopt(QNetworkReply *reply);
    // Whether `reply` was aborted because its scope died.
    static bool abortedWithScope(const QNetworkReply *reply);

    // GETs of this scope still running.
    int running() const;

private:
    explicit AccRequestScope(QObject *owner);

    QList<QPointer<QNetworkReply>> m_replies;
};
