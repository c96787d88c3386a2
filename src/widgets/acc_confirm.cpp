/*
 * Puts questions to the user as coroutines and counts the ones that are open. accConfirm builds a
 * two-choice question and hands it to accAsk, which takes the answer from the installed answerer
 * or else opens a dialog and waits for it. The counting object lives in accAsk's coroutine frame,
 * so it covers the wait as well.
 */
#include "widgets/acc_confirm.h"

#include "l10n/acc_l10n.h"
#include "widgets/acc_dialog_end.h"
#include "widgets/acc_discard_question.h"
#include "widgets/acc_question_dialog.h"

#include <QPointer>

namespace {

AccQuestionSeam::Answerer &answerer()
{
    static AccQuestionSeam::Answerer seam;
    return seam;
}

} // namespace

AccQuestionAsked::AccQuestionAsked()
{
    // Counted before the signal, so that a listener reading count() gets the new number.
    ++AccOpenQuestions::instance()->m_count;
    Q_EMIT AccOpenQuestions::instance()->changed();
}

AccQuestionAsked::~AccQuestionAsked()
{
    --AccOpenQuestions::instance()->m_count;
    Q_EMIT AccOpenQuestions::instance()->changed();
}

AccOpenQuestions *AccOpenQuestions::instance()
{
    // Not destroyed at exit, so questions that end late can still count themselves out.
    static AccOpenQuestions *questions = new AccOpenQuestions;
    return questions;
}

void AccQuestionSeam::setAnswerer(Answerer replacement)
{
    answerer() = std::move(replacement);
}

bool AccQuestionSeam::hasAnswerer()
{
    return bool(answerer());
}

AccQuestion accDiscardQuestion()
{
    return AccQuestion{.title = accT(QStringLiteral("common.discardChanges")),
                       .text = QString(),
                       .choices = {accT(QStringLiteral("common.keepEditing")), accT(QStringLiteral("common.discard"))},
                       .destructive = true};
}

QCoro::Task<std::optional<int>> accAsk(QWidget *parent, AccQuestion question)
{
    const AccQuestionAsked asked;
    if (const AccQuestionSeam::Answerer &seam = answerer()) {
        const std::optional<int> choice = seam(question);
        // An index outside the choices, such as 2 for two choices, counts as a dismissal.
        if (choice && (*choice < 0 || *choice >= question.choices.size()))
            co_return std::nullopt;
        co_return choice;
    }
    QPointer<AccQuestionDialog> dialog = new AccQuestionDialog(question, parent);
    const int result = co_await accOpenDialog(dialog);
    if (!dialog)
        co_return std::nullopt;
    const std::optional<int> choice = dialog->choice();
    dialog->deleteLater();
    // A choice counts only when the dialog was accepted.
    co_return result == QDialog::Accepted ? choice : std::nullopt;
}

QCoro::Task<AccAnswer> accConfirm(QWidget *parent, QString title, QString text, QString cancelLabel,
                                  QString confirmLabel, bool destructive)
{
    AccQuestion question{std::move(title), std::move(text), {std::move(cancelLabel), std::move(confirmLabel)},
                         destructive};
    const std::optional<int> choice = co_await accAsk(parent, std::move(question));
    if (!choice)
        co_return AccAnswer::none;
    // The choices were listed as cancel, then confirm, so index 1 is yes and 0 is no.
    co_return *choice == 1 ? AccAnswer::yes : AccAnswer::no;
}
