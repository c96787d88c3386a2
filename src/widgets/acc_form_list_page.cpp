#include "widgets/acc_form_list_page.h"

#include "core/acc_async.h"
#include "core/acc_json_coercion.h"
#include "l10n/acc_l10n.h"
#include "theme/acc_snack_bar.h"
#include "widgets/acc_busy_button.h"

#include <QStackedWidget>
#include <QVBoxLayout>

#include <exception>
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

AccFormListPage::~AccFormListPage()
{
    // The shell no longer counts a form of this page.
    m_onFormOpenChanged(false);
}

void AccFormListPage::startList()
{
    connect(m_list->table(), &AccDataTable::rowTapped, m_list->table(), qOverload<>(&QWidget::setFocus));
    connect(m_list, &AccListPage::selectionChanged, this, [this] { updateActions(); });
    connect(m_list, &AccListPage::shownChanged, this, [this] { updateActions(); });
    updateActions();
    m_list->reload();
    m_list->table()->setFocus();
}

// ---- the form in place ----------------------------------------------------------

void AccFormListPage::showForm(const std::function<QWidget *(QWidget *parent)> &make)
{
    if (m_form)
        return;
    // The shell hears of the form before it shows.
    m_onFormOpenChanged(true);
    QWidget *form = make(m_stack);
    m_form = form;
    m_stack->addWidget(form);
    m_stack->setCurrentWidget(form);
}

void AccFormListPage::tellFormTitle(const QString &title)
{
    if (m_form)
        m_onFormOpenChanged(true, title);
}

void AccFormListPage::closeForm(bool reload)
{
    if (!m_form)
        return;
    m_onFormOpenChanged(false);
    // The form may be the caller: it goes once its call has returned.
    QWidget *form = m_form;
    m_form = nullptr;
    m_stack->setCurrentWidget(m_list);
    m_stack->removeWidget(form);
    form->hide();
    form->deleteLater();
    m_list->table()->setFocus();
    if (reload)
        m_list->reload();
}

std::function<void()> AccFormListPage::formCloser(bool reload)
{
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

// ---- actions on the selected row ---------------------------------------------------

void AccFormListPage::showActionButton(AccBusyButton *button, const QString &name) const
{
    button->setEnabled(!m_list->selectedId().isEmpty() && !isActing());
    button->setBusy(isActing(name));
}

void AccFormListPage::tell(const QString &key)
{
    showAccSnackBar(this, accT(key));
}

AccFormListPage::RowAction AccFormListPage::postAction(const QString &area, std::function<QCoro::Task<>()> request)
{
    const QString post = accT(area + QStringLiteral(".post"));
    return {.name = QStringLiteral("post"),
            .question = {.title = post,
                         .text = accT(area + QStringLiteral(".postConfirm")),
                         .choices = {accT(QStringLiteral("common.cancel")), post}},
            .request = std::move(request),
            .doneKey = area + QStringLiteral(".postSuccess")};
}

AccFormListPage::RowAction AccFormListPage::deleteAction(const QString &area, std::function<QCoro::Task<>()> request)
{
    const QString remove = accT(QStringLiteral("common.delete"));
    return {.name = QStringLiteral("delete"),
            .question = {.title = remove,
                         .text = accT(area + QStringLiteral(".deleteConfirm")),
                         .choices = {accT(QStringLiteral("common.cancel")), remove},
                         .destructive = true},
            .request = std::move(request),
            .doneKey = area + QStringLiteral(".deleteSuccess")};
}

QCoro::Task<> AccFormListPage::actOnSelected(RowAction action)
{
    if (isActing())
        co_return;
    QPointer<AccFormListPage> self(this);
    AccAnswer answer = AccAnswer::none;
    try {
        QCoro::Task<AccAnswer> asking =
            accConfirm(this, action.question.title, action.question.text, action.question.choices.value(0),
                       action.question.choices.value(1), action.question.destructive);
        answer = co_await std::move(asking);
    } catch (...) {
    }
    // Another action may have started while the question was open.
    if (!self || answer != AccAnswer::yes || isActing())
        co_return;
    m_acting = action.name;
    updateActions();
    std::exception_ptr failure;
    try {
        QCoro::Task<> sending = action.request();
        co_await std::move(sending);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    m_acting.clear();
    if (failure) {
        // The selection and the list stay as they were.
        updateActions();
        showAccSnackBar(this, accErrorText(failure));
        co_return;
    }
    showAccSnackBar(this, accT(action.doneKey));
    m_list->setSelectedId(QString());
    updateActions();
    m_list->reload();
}

QString accTextOrDash(const AccJsonObject &row, std::string_view key)
{
    const QString text = asString(row, key).value_or(QString()).trimmed();
    return text.isEmpty() ? QStringLiteral("—") : text;
}

AccTableCell accDocumentStatusPill(bool draft, const QString &area)
{
    return draft ? accPillCell(accT(area + QStringLiteral(".statusDraft")), 0xFFF59E0B)
                 : accPillCell(accT(area + QStringLiteral(".statusPosted")), 0xFF10B981);
}
