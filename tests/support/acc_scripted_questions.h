#pragma once

#include "widgets/acc_confirm.h"

#include <QList>

#include <optional>

// Answers the program's questions in a test (through AccQuestionSeam) with
// the choice set here, yes (1) unless told otherwise, and records them; the
// alert answers again once this is gone.
//
//     std::unique_ptr<AccScriptedQuestions> m_questions;   // made in init()
//     m_questions->answer(std::nullopt);                    // dismissed
//     QCOMPARE(m_questions->asked().first().title, ...);
class AccScriptedQuestions
{
public:
    AccScriptedQuestions()
    {
        AccQuestionSeam::setAnswerer([this](const AccQuestion &question) {
            m_asked.append(question);
            return m_answer;
        });
    }
    ~AccScriptedQuestions() { AccQuestionSeam::setAnswerer({}); }
    AccScriptedQuestions(const AccScriptedQuestions &) = delete;
    AccScriptedQuestions &operator=(const AccScriptedQuestions &) = delete;

    // The index of the choice to answer with; none: dismissed.
    void answer(std::optional<int> choice) { m_answer = choice; }
    const QList<AccQuestion> &asked() const { return m_asked; }
    void clearAsked() { m_asked.clear(); }

private:
    QList<AccQuestion> m_asked;
    std::optional<int> m_answer = 1;
};
