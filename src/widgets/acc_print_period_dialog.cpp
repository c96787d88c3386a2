/*
 * Asks for a print period in a question dialog that holds two date fields.
 * showAccPrintPeriodDialog puts the view into the dialog and makes check() the guard of the Print
 * button, then waits for the dialog to end and reads period() from the view. Both methods read the
 * same fields through normalizeIsoDateText, so the guard and the result follow one rule. The
 * dialog owns the view once it is set as content, so the view may be used only while the dialog
 * lives.
 */
#include "widgets/acc_print_period_dialog.h"

#include "l10n/acc_l10n.h"
#include "theme/acc_colors.h"
#include "theme/acc_icons.h"
#include "theme/acc_text.h"
#include "utils/acc_date_input.h"
#include "utils/acc_dates.h"
#include "widgets/acc_date_field.h"
#include "widgets/acc_dialog_end.h"
#include "widgets/acc_form_kit.h"
#include "widgets/acc_labeled_field.h"
#include "widgets/acc_question_dialog.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int contentWidth = 360;
constexpr int printIconSize = 18;
// The dialog's title is bold, not the alert's heavier weight.
constexpr AccTextStyle periodTitleStyle{16, 700, AccColors::text, 0};

AccDateField *periodField(const QString &text)
{
    AccDateField *field = AccFormKit::dateField();
    // Enter prints (the dialog's main button); a click or Space picks a day.
    field->setPickOnly(false);
    field->setText(text);
    return field;
}

} // namespace

AccPrintPeriodView::AccPrintPeriodView(const QString &from, const QString &to, QWidget *parent,
                                           const AccPrintPeriodTexts &texts)
    : QWidget(parent), m_from(periodField(from)), m_to(periodField(to))
{
    setObjectName(QStringLiteral("accSupplierPrintView"));
    setMaximumWidth(contentWidth);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    m_fromLabel = AccFormKit::labeledField(accT(texts.fromKey), m_from);
    m_toLabel = AccFormKit::labeledField(accT(texts.toKey), m_to);
    column->addWidget(m_fromLabel);
    column->addWidget(m_toLabel);
    for (AccDateField *field : {m_from, m_to})
        connect(field, &AccDateField::datePicked, this, [this] {
            // Both errors go, whichever field was picked: the message about reversed days stands
            // under the second field, though a new first day can cure it as well.
            m_fromLabel->setErrorText(std::nullopt);
            m_toLabel->setErrorText(std::nullopt);
        });
}

std::optional<AccPrintPeriod> AccPrintPeriodView::period() const
{
    const std::optional<QString> from = normalizeIsoDateText(m_from->text());
    const std::optional<QString> to = normalizeIsoDateText(m_to->text());
    if (!from || !to)
        return std::nullopt;
    // "yyyy-MM-dd" texts sort as their days.
    if (*to < *from)
        return std::nullopt;
    // Equal days pass and give a period of one day; the normalized texts are returned, not those
    // in the fields.
    return AccPrintPeriod{*from, *to};
}

bool AccPrintPeriodView::check()
{
    // Cleared before the early return below, so that no message of an earlier press stays when a
    // field is now empty.
    m_fromLabel->setErrorText(std::nullopt);
    m_toLabel->setErrorText(std::nullopt);
    // An empty field says nothing: Print waits for a day to be picked.
    if (m_from->text().isEmpty() || m_to->text().isEmpty())
        return false;
    bool dates = true;
    // The loop goes on after a fault, so two bad texts each get their own message.
    for (auto [field, label] : {std::pair(m_from, m_fromLabel), std::pair(m_to, m_toLabel)}) {
        if (!normalizeIsoDateText(field->text())) {
            label->setErrorText(accT(accDateInvalidKey()));
            dates = false;
        }
    }
    // With both texts readable, a missing period can only mean reversed days. Without the test of
    // dates, this message would also replace the one for an invalid second field.
    if (dates && !period())
        m_toLabel->setErrorText(accT(accPeriodReversedKey()));
    return period().has_value();
}

QCoro::Task<std::optional<AccPrintPeriod>> showAccSupplierPrintDialog(QWidget *context, QString from, QString to)
{
    return showAccPrintPeriodDialog(context, std::move(from), std::move(to), {});
}

QCoro::Task<std::optional<AccPrintPeriod>> showAccPrintPeriodDialog(QWidget *context, QString from, QString to,
                                                                    AccPrintPeriodTexts texts)
{
    const AccQuestion question{accT(texts.titleKey), QString(),
                               {accT(QStringLiteral("common.cancel")), accT(texts.printKey)}};
    // The dialog can be deleted while the coroutine is suspended; the QPointer then turns null
    // instead of dangling.
    const QPointer<AccQuestionDialog> dialog = new AccQuestionDialog(question, context);
    periodTitleStyle.applyTo(dialog->titleLabel());
    auto *view = new AccPrintPeriodView(from, to, nullptr, texts);
    dialog->setContent(view);
    // The dialog numbers its buttons in the order of the choices, so with Cancel at 0 this is 1,
    // and the last one is its main button.
    const int print = int(question.choices.size()) - 1;
    // Cancel passes unchecked, so faulty dates never hold the user in the dialog.
    dialog->setChoiceGuard([view, print](int choice) { return choice != print || view->check(); });
    QPushButton *printButton = dialog->buttons().constLast();
    // Enter anywhere in the dialog prints; Escape cancels (the dialog's own).
    printButton->setDefault(true);
    printButton->setIcon(accIcon(AccIcons::print, AccColors::color(AccColors::surface), printIconSize));
    printButton->setIconSize(QSize(printIconSize, printIconSize));

    const int result = co_await accOpenDialog(dialog);
    if (!dialog)
        co_return std::nullopt;
    // Taken while the dialog still holds the view, which is deleted with it.
    const std::optional<AccPrintPeriod> period = view->period();
    // The result alone is not enough: the Cancel button also ends the dialog through accept(), and
    // only the choice tells 0 from 1.
    const bool printing = result == QDialog::Accepted && dialog->choice() == print;
    dialog->deleteLater();
    if (!printing)
        co_return std::nullopt;
    co_return period;
}
