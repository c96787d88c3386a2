/*
 * Swaps a list for a form and back inside one stacked widget, and supplies the texts and status
 * cells that document lists share. `m_form` is the state everything turns on: showForm() sets it,
 * closeForm() clears it, and their checks on it turn a second open or close into nothing. In both
 * directions the shell is told first and the stack changes after. Forms reach the page through
 * callbacks that hold a guarded pointer, so they may call back late.
 */
#include "widgets/acc_form_list_page.h"

#include "core/acc_json_coercion.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "l10n/acc_localized_name.h"
#include "utils/acc_number_format.h"
#include "widgets/acc_accessibility.h"
#include "widgets/acc_excel_button.h"
#include "widgets/acc_list_page.h"
#include "widgets/acc_sheet_actions.h"

#include <QApplication>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <utility>

AccFormListPage::AccFormListPage(AccFormOpenCallback onFormOpenChanged, QWidget *parent)
    : QWidget(parent), m_onFormOpenChanged(std::move(onFormOpenChanged))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(this);
    column->addWidget(m_stack);
    m_list = new AccListPage(m_stack);
    m_stack->addWidget(m_list);
}

// Sends false even when no form was open, so the callback must accept a false without a true
// before it.
AccFormListPage::~AccFormListPage()
{
    // The shell no longer counts a form of this page.
    m_onFormOpenChanged(false);
}

void AccFormListPage::startList()
{
    // qOverload picks the setFocus() without arguments, since QWidget also has one that takes a
    // focus reason.
    connect(m_list->table(), &AccDataTable::rowPressed, m_list->table(), qOverload<>(&QWidget::setFocus));
    m_list->reload();
    m_list->table()->setFocus();
}

AccSheetActions *AccFormListPage::addSheets(AccSheetActions::Setup setup, const QString &area)
{
    AccSheetActions *sheets = holdSheets(new AccSheetActions(this, std::move(setup), m_list->runner()));
    // Sheets may come without an export button, and then nothing is named. An area of "transfers"
    // gives "transfersExport".
    if (!area.isEmpty() && sheets->exportButton())
        sheets->exportButton()->setObjectName(area + QStringLiteral("Export"));
    return sheets;
}

// ---- the form in place ----------------------------------------------------------

void AccFormListPage::showForm(const std::function<QWidget *(QWidget *parent)> &make, AccFormOpenCallback::Shown shown)
{
    if (m_form)
        return;
    // Kept so that tellFormTitle() can repeat the same kind later; a title for a detail view would
    // otherwise report it as a form.
    m_formShown = shown;
    // The shell hears of the form before it shows.
    m_onFormOpenChanged(true, {}, shown);
    QWidget *form = make(m_stack);
    // Set only after `make` has returned, so a title told or a close asked for while the form is
    // being built does nothing.
    m_form = form;
    m_stack->addWidget(form);
    accShowPage(m_stack, form);
}

void AccFormListPage::tellFormTitle(const QString &title)
{
    if (m_form)
        m_onFormOpenChanged(true, title, m_formShown);
}

void AccFormListPage::closeForm(bool reload)
{
    if (!m_form)
        return;
    m_onFormOpenChanged(false);
    // The form may be the caller: it goes once its call has returned.
    QWidget *form = m_form;
    // Cleared before the focus and the stack change, so a closeForm() set off by those changes
    // stops at the check above.
    m_form = nullptr;
    // The focus goes straight back to the list's rows.
    if (QWidget *focus = QApplication::focusWidget(); focus && form->isAncestorOf(focus))
        focus->clearFocus();
    m_stack->setCurrentWidget(m_list);
    // Removing a page from the stack neither deletes it nor changes its parent, hence the hide and
    // the deferred delete that follow.
    m_stack->removeWidget(form);
    form->hide();
    form->deleteLater();
    m_list->table()->setFocus();
    if (reload)
        m_list->reload();
}

std::function<void()> AccFormListPage::formCloser(bool reload)
{
    // The pointer turns null when the page is destroyed, so a form whose work ends after that
    // calls into nothing instead of a dead page.
    return [self = QPointer<AccFormListPage>(this), reload] {
        if (self)
            self->closeForm(reload);
    };
}

std::function<void()> AccFormListPage::listReloader()
{
    return [self = QPointer<AccFormListPage>(this)] {
        if (self)
            self->m_list->reload();
    };
}

std::function<void(const QString &title)> AccFormListPage::titleTeller()
{
    return [self = QPointer<AccFormListPage>(this)](const QString &title) {
        if (self)
            self->tellFormTitle(title);
    };
}

QString accTextOrDash(const AccJsonObject &row, std::string_view key)
{
    const QString text = asString(row, key).value_or(QString()).trimmed();
    return text.isEmpty() ? accDash : text;
}

QString accDocumentSubject(const AccJsonObject &row, std::string_view numberKey)
{
    const QString number = asString(row, numberKey).value_or(QString()).trimmed();
    if (!number.isEmpty())
        return accLtrIsolated(number);
    const QString name = AccLocalizedName::resolve(row, accLanguage()).trimmed();
    // A dash from the resolver counts as no name, so a question does not end up naming a document
    // "—".
    return name == accDash ? QString() : name;
}

AccTableCell accDocumentStatusPill(bool draft, const QString &area)
{
    return draft ? accPillCell(accT(area + QStringLiteral(".statusDraft")), 0xFFF59E0B)
                 : accPillCell(accT(area + QStringLiteral(".statusPosted")), 0xFF10B981);
}

QList<AccTableCell> accDocumentStatusPills(const QString &area)
{
    return {accDocumentStatusPill(true, area), accDocumentStatusPill(false, area)};
}

bool accIsDraftDocument(const AccJsonObject &row)
{
    const AccJson *status = accJsonFind(row, "status");
    // The type is checked before the string is read, as get_ref needs a matching type. Any other
    // value, such as a number or "Draft" with a capital, counts as not a draft.
    return !status || status->is_null() || (status->is_string() && status->get_ref<const std::string &>() == "draft");
}
