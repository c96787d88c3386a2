#include "screens/modules/suppliers/acc_supplier_statement_page.h"

#include "screens/acc_page_context.h"
#include "screens/modules/suppliers/acc_supplier_statement_state.h"
#include "widgets/acc_page_layout.h"

#include <QVBoxLayout>

#include <utility>

namespace {

QWidget *area(QWidget *parent)
{
    auto *widget = new QWidget(parent);
    auto *column = new QVBoxLayout(widget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    return widget;
}

} // namespace

AccSupplierStatementPage::AccSupplierStatementPage(AccRepositories repositories, QString restaurantName,
                                                   QWidget *parent)
    : QWidget(parent), m_restaurantName(std::move(restaurantName))
{
    setObjectName(QStringLiteral("shellPage_supplier_statement"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_frame = new AccPageLayout(this);
    m_frame->setHideToolbar(true);
    m_toolbarArea = area(m_frame);
    m_frame->setFilters(m_toolbarArea);
    m_statementArea = area(m_frame);
    m_frame->setBody(m_statementArea);
    column->addWidget(m_frame);

    m_state = new AccSupplierStatementState(std::move(repositories), this, this);
    connect(m_state, &AccSupplierStatementState::changed, this, &AccSupplierStatementPage::redraw);
    m_frame->setOnRetry([this] { m_state->loadList(false); });
    m_state->loadList();
}

void AccSupplierStatementPage::redraw()
{
    m_frame->setError(m_state->listError());
    m_frame->setLoading(m_state->loadingList());
}

QWidget *accSupplierStatementPage(const AccPageContext &context, QWidget *parent)
{
    return new AccSupplierStatementPage(context.repositories, context.restaurantName, parent);
}
