#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

// The answer to a yes/no question: yes (the confirm button), no (the cancel
// button) or none (dismissed: Escape or a click beside the alert).
enum class AccAnswer { yes, no, none };

// A question put to the user: a title, a text and the choices as button
// texts in order (the last one is the main action, drawn filled; in the
// error red when `destructive`).
struct AccQuestion
{
    QString title;
    QString text;
    QStringList choices;
    bool destructive = false;
    // A glyph gives the question the look of an offer card: the glyph in a
    // circle of the accent colour above the title, the title and the text
    // centred, and the choices side by side in equal widths, outlined but
    // for the last one, which is filled and carries `lastGlyph` when set.
    char16_t glyph = 0;
    char16_t lastGlyph = 0;
};

// Where the program's questions go. Normally to an alert over the window
// (AccQuestionDialog); a test sets an answerer that answers each question at
// once with the index of a choice, or none for a dismissal, and can record
// the questions it was asked:
//
//   AccQuestionSeam::setAnswerer([&](const AccQuestion &q) { asked << q.title; return 1; });
//   ...
//   AccQuestionSeam::setAnswerer({}); // back to the alert
class AccQuestionSeam
{
public:
    using Answerer = std::function<std::optional<int>(const AccQuestion &question)>;

    static void setAnswerer(Answerer answerer);
    static bool hasAnswerer();
};

// How many questions are open (asked and not yet answered), told as it
// changes: an action shows busy only once its question has been answered,
// also one its task asks itself.
class AccOpenQuestions : public QObject
{
    Q_OBJECT

public:
    static AccOpenQuestions *instance();
    int count() const { return m_count; }

Q_SIGNALS:
    void changed();

private:
    friend class AccQuestionAsked;
    AccOpenQuestions() = default;
    int m_count = 0;
};

// One open question, counted while it lives: a question's alert, or a dialog
// that asks for a choice before an action goes on (accOpenOver).
class AccQuestionAsked
{
public:
    AccQuestionAsked();
    ~AccQuestionAsked();
    AccQuestionAsked(const AccQuestionAsked &) = delete;
    AccQuestionAsked &operator=(const AccQuestionAsked &) = delete;
};

// Asks `question` over the window of `parent` and gives the index of the
// chosen choice, or none when it was dismissed (or the window went away).
QCoro::Task<std::optional<int>> accAsk(QWidget *parent, AccQuestion question);

// Asks a yes/no question: the alert with `title`, `text`, a `cancelLabel`
// button (no) and a `confirmLabel` button (yes), red when `destructive`.
// Every yes/no question of the program (deleting, posting, closing a work
// session) goes through it:
//
//   const AccAnswer answer = co_await accConfirm(this, accT(...), accT(...),
//       accT(QStringLiteral("common.cancel")), accT(QStringLiteral("common.delete")), true);
//   if (!self || answer != AccAnswer::yes) co_return;
QCoro::Task<AccAnswer> accConfirm(QWidget *parent, QString title, QString text, QString cancelLabel,
                                  QString confirmLabel, bool destructive = false);
