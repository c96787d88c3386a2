/*
 * Builds the form in which an employee's name, phone, job title, salary, currency and hire date
 * are typed, and turns what was typed into request bodies. The constructor fills the fields from a
 * stored record, or with defaults when there is none. checkedValues() then reads them back as one
 * JSON object, or shows refusals and gives nothing. The two body builders take an object with
 * those same keys and differ in how they treat empty text: creating leaves the key out, while
 * updating can send null. showAccPayrollStaffDialog() puts the dialog together and opens it.
 */
#include "screens/modules/payroll/acc_payroll_staff_dialog.h"

#include "core/acc_json_coercion.h"
#include "l10n/acc_l10n.h"
#include "screens/modules/payroll/acc_payroll_fields.h"
#include "theme/acc_icons.h"
#include "utils/acc_dates.h"
#include "utils/acc_json_display.h"
#include "utils/acc_typed_number.h"
#include "widgets/acc_date_field.h"
#include "widgets/acc_dialog_actions.h"
#include "widgets/acc_form_kit.h"
#include "widgets/acc_labeled_field.h"
#include "widgets/acc_number_edit.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

constexpr int staffFieldGap = 10;

void putText(AccJsonObject &body, const char *key, const QString &text)
{
    body[key] = text.toStdString();
}

// The key is present either way, so an emptied field reaches the service as an explicit null and
// not as an absent key.
void putTextOrNull(AccJsonObject &body, const char *key, const QString &text)
{
    if (text.isEmpty())
        body[key] = nullptr;
    else
        putText(body, key, text);
}

// Salary and currency go together in both bodies. A salary that is missing or cannot be read as a
// number is sent as 0.
void putSalary(AccJsonObject &body, const AccJsonObject &values)
{
    body["monthly_salary"] = asDouble(values, "monthly_salary").value_or(0);
    putText(body, "salary_currency", accJsonTrimmed(values, "salary_currency"));
}

// Without a record, or when asString finds nothing under the key, the field starts empty.
QString storedText(const std::optional<AccJsonObject> &existing, std::string_view key)
{
    return existing ? asString(*existing, key).value_or(QString()) : QString();
}

// A stored salary as a typed one reads (no grouping, no needless zeros);
// text that is no number stays as it came, for the user to mend.
QString salaryText(const std::optional<AccJsonObject> &existing)
{
    if (!existing)
        return QString();
    const AccJson *salary = accJsonFind(*existing, "monthly_salary");
    // An absent or null salary leaves the field empty, which checkedValues() reads as 0.
    if (!salary || salary->is_null())
        return QString();
    if (const std::optional<double> number = asDouble(*salary))
        return accNumberInputText(*number);
    return asString(*salary).value_or(QString());
}

} // namespace

// Optional texts are sent only when something is left after trimming: a phone of "  " adds no
// "phone" key. Name, salary and currency are set in every case.
AccJsonObject accPayrollStaffCreateBody(const AccJsonObject &values)
{
    AccJsonObject body;
    putText(body, "name", accJsonTrimmed(values, "name"));
    for (const char *key : {"phone", "job_title"}) {
        if (const QString text = accJsonTrimmed(values, key); !text.isEmpty())
            putText(body, key, text);
    }
    putSalary(body, values);
    if (const QString hired = accJsonTrimmed(values, "hire_date"); !hired.isEmpty())
        putText(body, "hire_date", hired);
    return body;
}

// An emptied phone or hire date goes out as null here, where the create body would drop the key.
AccJsonObject accPayrollStaffUpdateBody(const AccJsonObject &values)
{
    AccJsonObject body;
    putText(body, "name", accJsonTrimmed(values, "name"));
    putTextOrNull(body, "phone", accJsonTrimmed(values, "phone"));
    putSalary(body, values);
    if (const QString job = accJsonTrimmed(values, "job_title"); !job.isEmpty())
        putText(body, "job_title", job);
    putTextOrNull(body, "hire_date", accJsonTrimmed(values, "hire_date"));
    return body;
}

// The record decides what the fields start with; the title comes separately as a key, kept so that
// relabel() can translate it again. Labels are created with empty text and get their wording from
// relabel() at the end.
AccPayrollStaffDialog::AccPayrollStaffDialog(QWidget *parent, QList<AccJsonObject> currencies, QString titleKey,
                                             std::optional<AccJsonObject> existing, Submit submit)
    : AccSubmitDialog(parent, AccIcons::badge, dialogWidth, dialogMaxHeight, std::move(submit)),
      m_titleKey(std::move(titleKey))
{
    setObjectName(QStringLiteral("accPayrollStaffDialog"));
    auto *form = new QWidget;
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(staffFieldGap);

    m_name = AccFormKit::inlineTextField();
    m_name->setText(storedText(existing, "name"));
    m_nameLabel = AccFormKit::labeledField(QString(), m_name);
    m_phone = AccFormKit::inlineTextField();
    m_phone->setText(storedText(existing, "phone"));
    m_phoneLabel = AccFormKit::labeledField(QString(), m_phone);
    m_job = AccFormKit::inlineTextField();
    m_job->setText(storedText(existing, "job_title"));
    m_jobLabel = AccFormKit::labeledField(QString(), m_job);
    column->addWidget(m_nameLabel);
    column->addWidget(m_phoneLabel);
    column->addWidget(m_jobLabel);

    m_salary = AccFormKit::inlineNumberField();
    m_salary->setText(salaryText(existing));
    m_salaryLabel = AccFormKit::labeledField(QString(), m_salary);
    // A stored currency the list lacks is offered by its code, and kept.
    const QString stored = storedText(existing, "salary_currency").toUpper();
    // The list is this dialog's own copy, so the added entry does not reach the caller. With IQD
    // and USD offered and "eur" stored, the code becomes "EUR", is not found, and is appended
    // before the box is built, so that it can be preselected.
    if (!stored.isEmpty() && accPayrollCurrencyIndex(currencies, stored) < 0) {
        AccJsonObject own;
        own["code"] = stored.toStdString();
        currencies.append(own);
    }
    m_currency = accPayrollCurrencyBox(currencies, stored.isEmpty() ? QStringLiteral("IQD") : stored);
    m_currencyLabel = AccFormKit::labeledField(QString(), accPayrollCurrencyShell(m_currency));
    auto *salaryRow = new QHBoxLayout;
    salaryRow->setSpacing(staffFieldGap);
    salaryRow->addWidget(m_salaryLabel, 2, Qt::AlignTop);
    salaryRow->addWidget(m_currencyLabel, 1, Qt::AlignTop);
    column->addLayout(salaryRow);

    // A new employee is hired today; a stored one without a date keeps none.
    m_hire = AccFormKit::dateField();
    m_hire->setPickOnly();
    m_hire->setText(existing ? formatApiDateOnly(storedText(existing, "hire_date"), QString()) : todayIso());
    m_hireLabel = AccFormKit::labeledField(QString(), m_hire);
    column->addWidget(m_hireLabel);
    setForm(form);

    // textEdited fires for the user's typing and not for setText(), so filling the fields above
    // does not trigger it. The stored key is cleared as well as the shown text; otherwise the next
    // relabel() would bring the old refusal back.
    connect(m_name, &QLineEdit::textEdited, this, [this] {
        m_nameRefusal.clear();
        accPayrollShowRefusal(m_nameLabel, m_nameRefusal);
    });
    connect(m_salary, &QLineEdit::textEdited, this, [this] {
        m_salaryRefusal.clear();
        accPayrollShowRefusal(m_salaryLabel, m_salaryRefusal);
    });
    // Must come after every label exists, since relabel() uses them all without a null check.
    relabel();
    accOnLocaleChanged(this, [this] { relabel(); });
}

// Refusals are held as translation keys, not as finished text, so one that is showing changes
// language along with the labels.
void AccPayrollStaffDialog::relabel()
{
    setTitle(accT(m_titleKey));
    m_nameLabel->setLabel(accT(QStringLiteral("payroll.fieldName")));
    m_phoneLabel->setLabel(accT(QStringLiteral("payroll.fieldPhone")));
    m_jobLabel->setLabel(accT(QStringLiteral("payroll.fieldJobTitle")));
    m_salaryLabel->setLabel(accT(QStringLiteral("payroll.fieldSalary")));
    m_currencyLabel->setLabel(accT(QStringLiteral("payroll.fieldCurrency")));
    m_hireLabel->setLabel(accT(QStringLiteral("payroll.fieldHireDate")));
    accPayrollShowRefusal(m_nameLabel, m_nameRefusal);
    accPayrollShowRefusal(m_salaryLabel, m_salaryRefusal);
}

// Gives the trimmed input when name and salary both pass, else nothing, with the refusals left
// showing. An empty name with a salary of "-5" marks both fields in one go.
std::optional<AccJsonObject> AccPayrollStaffDialog::checkedValues()
{
    const QString name = m_name->text().trimmed();
    const QString typed = m_salary->text().trimmed();
    // Empty input counts as 0 and is accepted, while text that does not parse gives no value and
    // is refused below.
    const std::optional<double> salary = typed.isEmpty() ? std::optional<double>(0) : accParseTypedNumber(typed);
    // Every refusal at once, each under its field.
    m_nameRefusal = name.isEmpty() ? QStringLiteral("payroll.nameRequired") : QString();
    // The test for a missing value comes first, so the comparison never dereferences an empty
    // optional.
    m_salaryRefusal = !salary || *salary < 0 ? QStringLiteral("payroll.salaryInvalid") : QString();
    accPayrollShowRefusal(m_nameLabel, m_nameRefusal);
    accPayrollShowRefusal(m_salaryLabel, m_salaryRefusal);
    // Past this return the salary is known to hold a number of 0 or more, which the dereference
    // below relies on.
    if (!m_nameRefusal.isEmpty() || !m_salaryRefusal.isEmpty())
        return std::nullopt;
    // A box with no current entry gives an empty code, which falls back to IQD below.
    const QString code = m_currency->currentData().toString();
    AccJsonObject values;
    // Empty phone, job title and hire date are kept as empty strings; whether such a key is
    // dropped or sent as null is left to the body builders.
    values["name"] = name.toStdString();
    values["phone"] = m_phone->text().trimmed().toStdString();
    values["job_title"] = m_job->text().trimmed().toStdString();
    values["monthly_salary"] = *salary;
    values["hire_date"] = m_hire->text().toStdString();
    values["salary_currency"] = (code.isEmpty() ? QStringLiteral("IQD") : code).toStdString();
    return values;
}

// The settle step is attached before the dialog opens, so it is in place by the first submit. The
// name field is passed along to the opener, and its task is returned as it is.
QCoro::Task<std::optional<AccJsonObject>> showAccPayrollStaffDialog(QWidget *context, QList<AccJsonObject> currencies,
                                                                    QString titleKey,
                                                                    std::optional<AccJsonObject> existing,
                                                                    AccSubmitDialog::Submit submit,
                                                                    AccBodySettle settle)
{
    auto *dialog = new AccPayrollStaffDialog(context, std::move(currencies), std::move(titleKey), std::move(existing),
                                             std::move(submit));
    dialog->setSettle(std::move(settle));
    return accOpenSubmitDialog(dialog, dialog->nameField());
}
