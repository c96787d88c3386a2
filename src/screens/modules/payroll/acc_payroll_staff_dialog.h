#pragma once

#include "core/acc_json.h"
#include "widgets/acc_action.h"
#include "widgets/acc_submit_dialog.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

class AccDateField;
class AccLabeledField;
class AccNumberEdit;
class QComboBox;
class QLineEdit;

// The body of a new employee: "name", "phone" and "job_title" only when not
// empty, "monthly_salary", "salary_currency", "hire_date" only when not empty.
AccJsonObject accPayrollStaffCreateBody(const AccJsonObject &values);
// The body of a changed employee: "name", "phone" (null when empty),
// "monthly_salary", "salary_currency", "job_title" only when not empty (an
// emptied job title stays stored), "hire_date" (null when empty).
AccJsonObject accPayrollStaffUpdateBody(const AccJsonObject &values);

// An employee's master data: name, phone, job title, monthly salary with its
// currency, and the hire date (only the date picker writes it). Save keeps the
// dialog open, sending nothing, with "Enter the employee name" under a blank
// name and "Enter a valid salary" under a salary that does not read as a
// number or is below 0 (an empty salary is 0; each text goes when its field
// is edited); then it submits (AccSubmitDialog) the values "name", "phone",
// "job_title" (all trimmed), "monthly_salary" (a real), "hire_date" (trimmed)
// and "salary_currency" (a code; IQD with no currency to choose).
//
// A new employee starts in IQD (the first currency when IQD is not offered)
// and hired today; a stored one with its own values, its currency offered by
// its code when the list lacks it (so that an untouched save keeps it), and
// an empty hire date when it has none.
class AccPayrollStaffDialog : public AccSubmitDialog
{
    Q_OBJECT

public:
    static constexpr qreal dialogWidth = 420;
    static constexpr qreal dialogMaxHeight = 560;

    AccPayrollStaffDialog(QWidget *parent, QList<AccJsonObject> currencies, QString titleKey,
                          std::optional<AccJsonObject> existing, Submit submit);

    QLineEdit *nameField() const { return m_name; }
    QLineEdit *phoneField() const { return m_phone; }
    QLineEdit *jobField() const { return m_job; }
    AccNumberEdit *salaryField() const { return m_salary; }
    QComboBox *currencyBox() const { return m_currency; }
    AccDateField *hireField() const { return m_hire; }
    AccLabeledField *nameLabel() const { return m_nameLabel; }
    AccLabeledField *salaryLabel() const { return m_salaryLabel; }

protected:
    std::optional<AccJsonObject> checkedValues() override;

private:
    void relabel();

    QString m_titleKey;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_phone = nullptr;
    QLineEdit *m_job = nullptr;
    AccNumberEdit *m_salary = nullptr;
    QComboBox *m_currency = nullptr;
    AccDateField *m_hire = nullptr;
    AccLabeledField *m_nameLabel = nullptr;
    AccLabeledField *m_phoneLabel = nullptr;
    AccLabeledField *m_jobLabel = nullptr;
    AccLabeledField *m_salaryLabel = nullptr;
    AccLabeledField *m_currencyLabel = nullptr;
    AccLabeledField *m_hireLabel = nullptr;
    // The label keys of the refusals shown under the name and the salary
    // (empty: none).
    QString m_nameRefusal;
    QString m_salaryRefusal;
};

// Opens the dialog over the window of `context` (`existing`: the employee's
// record when editing) and waits for its end: the values submitted, or none.
QCoro::Task<std::optional<AccJsonObject>> showAccPayrollStaffDialog(QWidget *context, QList<AccJsonObject> currencies,
                                                                    QString titleKey,
                                                                    std::optional<AccJsonObject> existing,
                                                                    AccSubmitDialog::Submit submit,
                                                                    AccBodySettle settle = {});
