#pragma once

#include "support/acc_test_runner.h"
#include "widgets/acc_dialog_actions.h"
#include "widgets/acc_dialog_shell.h"
#include "widgets/acc_lookup_field.h"
#include "widgets/acc_snack_bar.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <memory>
#include <optional>

// Drives an add-line dialog in a test: opens it over a test window, finds
// its frame, its body (a `Body`) and its buttons, and keeps the line it gave.
//
//   AccLineDialogProbe<AccStockLineDraft, AccTransferAddLineView> probe;
//   AccTransferAddLineView *view = probe.open(window, showAccTransferAddLineDialog(window, api, ...));
//   QTest::mouseClick(probe.actions()->confirmButton(), Qt::LeftButton);
//   QVERIFY(probe.waitDone());
//   QCOMPARE(probe.line()->qty(), 2.0);
template <typename Line, typename Body>
class AccLineDialogProbe
{
public:
    // Keeps `dialog` (just started over `window`) and waits until its frame
    // shows; its body, or null when it did not show.
    Body *open(QWidget *window, QCoro::Task<std::optional<Line>> dialog)
    {
        m_window = window;
        m_outcome = std::make_shared<Outcome>();
        keep(std::move(dialog), m_outcome);
        AccDialogShell *frame = shell();
        if (!frame || !QTest::qWaitForWindowExposed(frame))
            return nullptr;
        QCoreApplication::processEvents();
        return frame->template findChild<Body *>();
    }

    // The visible frame that holds the body; null when none shows.
    AccDialogShell *shell() const
    {
        if (!m_window)
            return nullptr;
        const QList<AccDialogShell *> shells = m_window->template findChildren<AccDialogShell *>();
        for (AccDialogShell *frame : shells) {
            if (frame->isVisible() && frame->template findChild<Body *>())
                return frame;
        }
        return nullptr;
    }

    AccDialogActions *actions() const { return qobject_cast<AccDialogActions *>(shell()->actions()); }

    // The text of the snack bar over the dialog; empty when none shows.
    QString snackText() const
    {
        const AccSnackBar *bar = AccSnackBar::current(shell());
        return bar ? bar->text() : QString();
    }

    // Whether the dialog ended (true before any was opened), and its line.
    bool isDone() const { return m_outcome->done; }
    const std::optional<Line> &line() const { return m_outcome->line; }
    [[nodiscard]] bool waitDone() const
    {
        const std::shared_ptr<Outcome> outcome = m_outcome;
        return accWaitUntil([outcome] { return outcome->done; });
    }

    // Closes whatever frame is still open and waits for the dialog's end.
    [[nodiscard]] bool close() const
    {
        if (m_window) {
            const QList<AccDialogShell *> shells = m_window->template findChildren<AccDialogShell *>();
            for (AccDialogShell *frame : shells)
                frame->reject();
        }
        return waitDone();
    }

    // Erases the lookup field as the user would (dropping the item on show),
    // types `text` and presses Enter.
    static void choose(AccLookupField *field, const QString &text)
    {
        QLineEdit *edit = field->lineEdit();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }

private:
    struct Outcome
    {
        bool done = false;
        std::optional<Line> line;
    };

    static QCoro::Task<> keep(QCoro::Task<std::optional<Line>> dialog, std::shared_ptr<Outcome> outcome)
    {
        outcome->line = co_await std::move(dialog);
        outcome->done = true;
    }

    QPointer<QWidget> m_window;
    std::shared_ptr<Outcome> m_outcome = std::make_shared<Outcome>(Outcome{.done = true, .line = std::nullopt});
};
