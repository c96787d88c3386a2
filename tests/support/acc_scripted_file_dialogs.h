#pragma once

#include "widgets/acc_file_dialogs.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

// Answers the program's file dialogs from a script while it lives, and
// records what each dialog was asked. Answers are taken in order; a dialog
// with no answer left is cancelled. `whileOpen` runs while a dialog is "on
// screen", before it answers (to close a page meanwhile, say).
//
//   AccScriptedFileDialogs dialogs;
//   dialogs.answerSave(dir.filePath(QStringLiteral("out.xlsx")));
//   dialogs.cancelOpen();
//   ...
//   QCOMPARE(dialogs.saveRequests().constFirst().suggestedName, QStringLiteral("a.xlsx"));
class AccScriptedFileDialogs
{
public:
    AccScriptedFileDialogs()
    {
        AccFileDialogs::setSaveAnswerer([this](const AccSaveFileRequest &request) {
            m_saveRequests << request;
            return next(m_saveAnswers);
        });
        AccFileDialogs::setOpenAnswerer([this](const AccOpenFileRequest &request) {
            m_openRequests << request;
            return next(m_openAnswers);
        });
    }

    ~AccScriptedFileDialogs()
    {
        AccFileDialogs::setSaveAnswerer({});
        AccFileDialogs::setOpenAnswerer({});
    }

    AccScriptedFileDialogs(const AccScriptedFileDialogs &) = delete;
    AccScriptedFileDialogs &operator=(const AccScriptedFileDialogs &) = delete;

    void answerSave(const QString &path) { m_saveAnswers << std::optional<QString>(path); }
    void cancelSave() { m_saveAnswers << std::optional<QString>(); }
    void answerOpen(const QString &path) { m_openAnswers << std::optional<QString>(path); }
    void cancelOpen() { m_openAnswers << std::optional<QString>(); }
    void whileOpen(std::function<void()> action) { m_whileOpen = std::move(action); }

    const QList<AccSaveFileRequest> &saveRequests() const { return m_saveRequests; }
    const QList<AccOpenFileRequest> &openRequests() const { return m_openRequests; }

private:
    std::optional<QString> next(QList<std::optional<QString>> &answers)
    {
        if (m_whileOpen)
            m_whileOpen();
        return answers.isEmpty() ? std::nullopt : answers.takeFirst();
    }

    QList<std::optional<QString>> m_saveAnswers;
    QList<std::optional<QString>> m_openAnswers;
    QList<AccSaveFileRequest> m_saveRequests;
    QList<AccOpenFileRequest> m_openRequests;
    std::function<void()> m_whileOpen;
};
