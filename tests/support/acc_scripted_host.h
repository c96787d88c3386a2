#pragma once

#include "widgets/acc_host.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <optional>

// A host for what runs without widgets (a form's state, an action runner) in
// a test that needs no window: it answers every question with the choice set
// here (the last one, yes, unless told otherwise) and records the questions,
// the texts told and the jobs opened. Jobs run over `over` when one is given
// (a print preview over a test window), else they are only counted.
//
//     AccScriptedHost host;
//     options.host = &host;
//     host.answer(0);                                  // cancel
//     QCOMPARE(host.told(), QStringList{"Saved"});
class AccScriptedHost final : public AccHost
{
public:
    explicit AccScriptedHost(QWidget *over = nullptr) : m_over(over) {}

    // The index of the choice to answer with; none: dismissed; unset: the last.
    void answer(std::optional<int> choice)
    {
        m_answer = choice;
        m_answerSet = true;
    }
    const QList<AccQuestion> &asked() const { return m_asked; }
    const QStringList &told() const { return m_told; }
    QString lastTold() const { return m_told.isEmpty() ? QString() : m_told.last(); }
    int opened() const { return m_opened; }
    void clear()
    {
        m_asked.clear();
        m_told.clear();
        m_opened = 0;
    }

    QCoro::Task<std::optional<int>> ask(AccQuestion question) override
    {
        m_asked.append(question);
        const std::optional<int> choice = m_answerSet ? m_answer : std::optional<int>(int(question.choices.size()) - 1);
        co_return choice;
    }
    void tell(const QString &text) override
    {
        if (!text.isEmpty())
            m_told.append(text);
    }
    QCoro::Task<> open(Job job) override
    {
        ++m_opened;
        const QPointer<QWidget> over = m_over;
        if (!over || !job)
            co_return;
        QCoro::Task<> opened = job(over);
        co_await std::move(opened);
    }

private:
    QPointer<QWidget> m_over;
    QList<AccQuestion> m_asked;
    QStringList m_told;
    int m_opened = 0;
    std::optional<int> m_answer;
    bool m_answerSet = false;
};
