/*
 * Collects how and when an employment ended, with notes, and hands them as JSON to the submit
 * callback of AccSubmitDialog. The constructor creates the widgets with empty labels, relabel()
 * fills them at once and again on a change of language, and checkedValues() turns the fields into
 * the values or holds the submit back by returning none. The date error is set by checkedValues()
 * and cleared as soon as the user types or picks a date.
 */
#include "screens/modules/payroll/acc_payroll_end_dialog.h"

#include "l10n/acc_l10n.h"
#include "theme/acc_colors.h"
#include "theme/acc_icons.h"
#include "theme/acc_text.h"
#include "utils/acc_date_input.h"
#include "utils/acc_dates.h"
#include "widgets/acc_date_field.h"
#include "widgets/acc_dialog_actions.h"
#include "widgets/acc_form_kit.h"
#include "widgets/acc_labeled_field.h"

#include <QButtonGroup>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

} // namespace

AccPayrollEndDialog::AccPayrollEndDialog(QWidget *parent, Submit submit)
    : AccSubmitDialog(parent, AccIcons::logout, dialogWidth, dialogMaxHeight, std::move(submit))
{
    setObjectName(QStringLiteral("accPayrollEndDialog"));
    auto *form = new QWidget;
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_resigned = new QRadioButton;
    m_terminated = new QRadioButton;
    for (QRadioButton *choice : {m_resigned, m_terminated}) {
        AccText::body.applyTo(choice);
        column->addWidget(choice);
    }
    auto *group = new QButtonGroup(form);
    group->addButton(m_resigned);
    group->addButton(m_terminated);
    // One choice is checked from the start, so checkedValues() needs to test just one button.
    m_resigned->setChecked(true);
    column->addSpacing(8);

    m_date = AccFormKit::dateField(todayIso());
    m_dateLabel = AccFormKit::labeledField(QString(), m_date);
    column->addWidget(m_dateLabel);
    column->addSpacing(10);
    m_notes = AccFormKit::multiLineTextField(nullptr, QString(), 3);
    m_notesLabel = AccFormKit::labeledField(QString(), m_notes);
    column->addWidget(m_notesLabel);
    setForm(form, QStringLiteral("payroll.endEmployment"));

    // Ending an employment is drawn in the warning red.
    actionsRow()->confirmButton()->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; border-color: %1; color: white; }")
            .arg(AccColors::color(AccColors::error).name()));
    // textEdited comes from typing, not from a text set by code, so a picked date needs the
    // connection below.
    connect(m_date->edit(), &QLineEdit::textEdited, this, [this] { m_dateLabel->setErrorText(std::nullopt); });
    connect(m_date, &AccDateField::datePicked, this, [this] { m_dateLabel->setErrorText(std::nullopt); });
    relabel();
    accOnLocaleChanged(this, [this] { relabel(); });
}

void AccPayrollEndDialog::relabel()
{
    setTitle(accT(QStringLiteral("payroll.endEmploymentTitle")));
    m_resigned->setText(accT(QStringLiteral("payroll.endTypeResigned")));
    m_terminated->setText(accT(QStringLiteral("payroll.endTypeTerminated")));
    m_dateLabel->setLabel(accT(QStringLiteral("payroll.fieldEndDate")));
    // The error is stored as finished text and must be translated again, but only when one is
    // shown: setting it regardless would mark a good date as wrong.
    if (m_dateLabel->errorText())
        m_dateLabel->setErrorText(accT(accDateInvalidKey()));
    m_notesLabel->setLabel(accT(QStringLiteral("payroll.fieldSeparationNotes")));
}

std::optional<AccJsonObject> AccPayrollEndDialog::checkedValues()
{
    // Left before isoDate() is asked, so a blank date puts no error under the field.
    if (m_date->text().isEmpty())
        return std::nullopt;
    const std::optional<QString> date = m_date->isoDate();
    if (!date) {
        m_dateLabel->setErrorText(accT(accDateInvalidKey()));
        return std::nullopt;
    }
    m_dateLabel->setErrorText(std::nullopt);
    AccJsonObject values;
    values["employment_status"] = m_terminated->isChecked() ? "terminated" : "resigned";
    values["end_date"] = date->toStdString();
    // toStdString() gives UTF-8, so notes in Arabic script keep their letters.
    values["separation_notes"] = m_notes->toPlainText().trimmed().toStdString();
    return values;
}

QCoro::Task<std::optional<AccJsonObject>> showAccPayrollEndEmploymentDialog(QWidget *context,
                                                                            AccSubmitDialog::Submit submit,
                                                                            AccBodySettle settle)
{
    auto *dialog = new AccPayrollEndDialog(context, std::move(submit));
    // Has to be in place before the dialog opens and can submit.
    dialog->setSettle(std::move(settle));
    return accOpenSubmitDialog(dialog);
}
