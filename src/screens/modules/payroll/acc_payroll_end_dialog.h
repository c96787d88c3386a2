#pragma once

#include "core/acc_json.h"
#include "widgets/acc_action.h"
#include "widgets/acc_submit_dialog.h"

#include <QCoroTask>

#include <optional>

class AccDateField;
class AccLabeledField;
class QLabel;
class QPlainTextEdit;
class QRadioButton;

// The end of an employment: resignation (at start) or termination, the end
// date (typed or picked, today at start) and the reason. Confirming does
// nothing while the date is blank, and shows "Enter a valid date" under it
// while it is no date; then it submits (AccSubmitDialog) the texts
// "employment_status" ("resigned" or "terminated"), "end_date" (yyyy-MM-dd)
// and "separation_notes" (trimmed, possibly empty).
class AccPayrollEndDialog : public AccSubmitDialog
{
    Q_OBJECT

public:
    static constexpr qreal dialogWidth = 400;
    static constexpr qreal dialogMaxHeight = 520;

    AccPayrollEndDialog(QWidget *parent, Submit submit);

    QRadioButton *resignedChoice() const { return m_resigned; }
    QRadioButton *terminatedChoice() const { return m_terminated; }
    AccDateField *dateField() const { return m_date; }
    AccLabeledField *dateLabel() const { return m_dateLabel; }
    QPlainTextEdit *notesField() const { return m_notes; }

protected:
    std::optional<AccJsonObject> checkedValues() override;

private:
    void relabel();

    QRadioButton *m_resigned = nullptr;
    QRadioButton *m_terminated = nullptr;
    AccDateField *m_date = nullptr;
    AccLabeledField *m_dateLabel = nullptr;
    QPlainTextEdit *m_notes = nullptr;
    AccLabeledField *m_notesLabel = nullptr;
};

// Opens the dialog over the window of `context` and waits for its end: the
// values submitted, or none.
QCoro::Task<std::optional<AccJsonObject>> showAccPayrollEndEmploymentDialog(QWidget *context,
                                                                            AccSubmitDialog::Submit submit,
                                                                            AccBodySettle settle = {});
