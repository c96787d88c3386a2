#include "screens/acc_placeholder_page.h"

#include "l10n/acc_l10n.h"
#include "screens/acc_page_updates.h"
#include "theme/acc_breakpoints.h"
#include "theme/acc_text.h"

#include <QLabel>
#include <QVBoxLayout>

#include <utility>

QWidget *AccPlaceholderPage::build(const AccPageContext &context, QWidget *parent)
{
    const std::optional<AccShellNavigation::Nav> nav = AccShellNavigation::navByKey(context.key);
    if (!nav)
        return new QWidget(parent);
    auto *page = new AccPlaceholderPage(*nav, parent);
    if (context.key == QLatin1String("dashboard")) {
        page->setBootError(context.bootError);
        if (context.updates) {
            QObject::connect(context.updates, &AccPageUpdates::bootChanged, page,
                             [page](const std::optional<BootstrapResult> &, const std::optional<QString> &error) {
                                 page->setBootError(error);
                             });
        }
    }
    return page;
}

AccPlaceholderPage::AccPlaceholderPage(AccShellNavigation::Nav nav, QWidget *parent)
    : QWidget(parent)
    , m_nav(std::move(nav))
{
    setObjectName(QStringLiteral("shellPage_") + m_nav.key);
    auto *column = new QVBoxLayout(this);
    const int padding = AccBreakpoints(AccBreakpoints::wideFrom).pagePadding();
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(8);
    auto *title = accStyledLabel(QString(), AccText::pageTitle, this);
    title->setObjectName(QStringLiteral("shellPageTitle"));
    title->setWordWrap(true);
    m_error = accStyledLabel(QString(), AccTextStyle{13, 600, AccColors::error, 0}, this);
    m_error->setObjectName(QStringLiteral("shellBootError"));
    m_error->setWordWrap(true);
    m_error->hide();
    column->addWidget(title);
    column->addWidget(m_error);
    column->addStretch(1);
    accOnLocaleChanged(title, [this, title] { title->setText(accT(m_nav.labelKey)); });
}

void AccPlaceholderPage::setBootError(const std::optional<QString> &error)
{
    m_error->setText(error.value_or(QString()));
    m_error->setVisible(error.has_value());
}
