/*
 * Shows a page's name as a wrapping title above empty space. The builder looks the context's key
 * up in the shell's navigation, and the entry it finds supplies both the object name and the
 * translated title.
 */
#include "screens/acc_placeholder_page.h"

#include "l10n/acc_l10n.h"
#include "theme/acc_breakpoints.h"
#include "theme/acc_text.h"

#include <QLabel>
#include <QVBoxLayout>

#include <utility>

QWidget *AccPlaceholderPage::build(const AccPageContext &context, QWidget *parent)
{
    const std::optional<AccShellNavigation::Nav> nav = AccShellNavigation::navByKey(context.key);
    // A key the navigation does not know still gets a widget, an empty one, so the caller has no
    // null to handle.
    if (!nav)
        return new QWidget(parent);
    return new AccPlaceholderPage(*nav, parent);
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
    column->addWidget(title);
    column->addStretch(1);
    // The label is created without text; its name is set here, from the label key kept in m_nav.
    accOnLocaleChanged(title, [this, title] { title->setText(accT(m_nav.labelKey)); });
}
