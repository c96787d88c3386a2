/*
 * Builds the column of a list page inside a scroll area and passes the toolbar's settings on to
 * the toolbar. The body area is a stack of three pages: the loading and error setters only store
 * their state, and updateShown() then picks the page from it. Margins depend on the page padding,
 * the filters and the hidden toolbar together, so updateMargins() works them all out again
 * whenever one of these changes.
 */
#include "widgets/acc_page_layout.h"

#include "theme/acc_breakpoints.h"
#include "theme/acc_colors.h"
#include "theme/acc_icons.h"
#include "theme/acc_spinner.h"
#include "widgets/acc_empty_state.h"
#include "widgets/acc_page_scroll_area.h"
#include "widgets/acc_page_toolbar.h"

#include <QSizePolicy>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// The body area: it takes what the toolbar and the filters leave, down to
// its own least height (never a height its width would give it), so that
// the filters keep theirs.
class AccPageBodyArea : public QWidget
{
public:
    using QWidget::QWidget;
    bool hasHeightForWidth() const override { return false; }
};

} // namespace

AccPageLayout::AccPageLayout(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("accPageLayout"));
    auto *frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    // The page scrolls only when the window is too short for the toolbar,
    // the whole filters and the body's least height.
    m_scroll = new AccPageScrollArea(this);
    frame->addWidget(m_scroll);
    QWidget *content = m_scroll->content();
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_toolbar = new AccPageToolbar(content);
    column->addWidget(m_toolbar);

    m_filterArea = new QWidget(content);
    auto *filterLayout = new QVBoxLayout(m_filterArea);
    filterLayout->setSpacing(0);
    m_filterArea->hide();
    column->addWidget(m_filterArea);

    m_bodyArea = new AccPageBodyArea(content);
    m_bodyArea->setObjectName(QStringLiteral("accPageBodyArea"));
    auto *bodyLayout = new QVBoxLayout(m_bodyArea);
    m_stack = new QStackedWidget(m_bodyArea);
    bodyLayout->addWidget(m_stack);
    // The stretch does more than share out the spare height: the scroll content counts a
    // stretching part at its minimum height and the others at the height their width needs.
    // Without it the page would start to scroll too early.
    column->addWidget(m_bodyArea, 1);

    // The spinner and the error state ask for no room of their own: the
    // body's least height is the page's body's.
    m_spinnerPage = new QWidget(m_stack);
    m_spinnerPage->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    auto *spinnerLayout = new QVBoxLayout(m_spinnerPage);
    m_spinner = new AccSpinner(m_spinnerPage);
    m_spinner->setColor(AccColors::color(AccColors::primary));
    spinnerLayout->addWidget(m_spinner, 0, Qt::AlignCenter);
    m_stack->addWidget(m_spinnerPage);

    m_error = new AccEmptyState(m_stack);
    m_error->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_error->setIcon(AccIcons::errorOutline);
    m_error->setTone(AccEmptyTone::error);
    m_stack->addWidget(m_error);

    m_body = new QWidget(m_stack);
    m_stack->addWidget(m_body);

    updateMargins();
    updateShown();
    AccBreakpoints::watch(this, [this](AccBreakpoints) { updateMargins(); });
}

void AccPageLayout::setTitle(const QString &title)
{
    m_toolbar->setTitle(title);
}

void AccPageLayout::setSubtitle(const QString &subtitle)
{
    m_toolbar->setSubtitle(subtitle);
}

void AccPageLayout::setSearchShown(bool shown)
{
    m_toolbar->setSearchShown(shown);
}

void AccPageLayout::setOnRefresh(std::function<void()> onRefresh)
{
    m_toolbar->setOnRefresh(std::move(onRefresh));
}

void AccPageLayout::setAddLabel(std::optional<QString> label)
{
    m_toolbar->setAddLabel(std::move(label));
}

void AccPageLayout::setOnAdd(std::function<void()> onAdd)
{
    m_toolbar->setOnAdd(std::move(onAdd));
}

void AccPageLayout::setActions(const QList<QWidget *> &actions)
{
    m_toolbar->setActions(actions);
}

void AccPageLayout::setRecordCount(std::optional<qint64> count)
{
    m_toolbar->setRecordCount(count);
}

void AccPageLayout::setFilters(QWidget *filters)
{
    if (filters == m_filters)
        return;
    // The old filters are destroyed at once, so the caller must not use them again. The check
    // above keeps a repeated call with the same widget from deleting it; null takes the filters
    // away and hides their area.
    delete m_filters;
    m_filters = filters;
    if (filters)
        m_filterArea->layout()->addWidget(filters);
    m_filterArea->setVisible(filters != nullptr);
    updateMargins();
}

void AccPageLayout::setBody(QWidget *body)
{
    if (body == m_body || !body)
        return;
    m_stack->removeWidget(m_body);
    delete m_body;
    m_body = body;
    m_stack->addWidget(body);
    // Removing the page on show makes the stack turn to another one, so the choice is made again
    // here. While loading, the new body waits behind the spinner.
    updateShown();
}

void AccPageLayout::setLoading(bool loading)
{
    m_loading = loading;
    updateShown();
}

void AccPageLayout::setError(std::optional<QString> error)
{
    m_errorText = std::move(error);
    if (m_errorText)
        m_error->setMessage(*m_errorText);
    updateShown();
}

void AccPageLayout::setOnRetry(std::function<void()> onRetry)
{
    m_onRetry = std::move(onRetry);
    m_error->setAction(m_onRetry);
}

void AccPageLayout::setHideToolbar(bool hide)
{
    m_hideToolbar = hide;
    m_toolbar->setVisible(!hide);
    updateMargins();
}

void AccPageLayout::setCompactActions(bool compact)
{
    m_toolbar->setCompact(compact);
}

AccPageLayout::Shown AccPageLayout::shown() const
{
    // Loading wins over an error, and the error is kept meanwhile: after setLoading(false) it
    // shows again unless setError() cleared it. An error with an empty text still counts as one.
    return m_loading ? Shown::spinner : m_errorText ? Shown::error : Shown::body;
}

QLineEdit *AccPageLayout::searchField() const
{
    return m_toolbar->searchField();
}

QWidget *AccPageLayout::bodyArea() const
{
    return m_bodyArea;
}

void AccPageLayout::updateShown()
{
    switch (shown()) {
    case Shown::spinner:
        m_stack->setCurrentWidget(m_spinnerPage);
        break;
    case Shown::error:
        m_stack->setCurrentWidget(m_error);
        break;
    case Shown::body:
        m_stack->setCurrentWidget(m_body);
        break;
    }
}

void AccPageLayout::updateMargins()
{
    const int pad = AccBreakpoints::of(this).pagePadding();
    const bool filters = m_filters != nullptr;
    m_filterArea->layout()->setContentsMargins(pad, m_hideToolbar ? 14 : 0, pad, 0);
    // The first visible part takes the 14 on top that the hidden toolbar would have given. With
    // the toolbar hidden, filters get 14 and the body 8 below them, and a body without filters
    // gets 14; with the toolbar shown these are 0, 8 and 0.
    const int top = filters ? 8 : m_hideToolbar ? 14 : 0;
    m_bodyArea->layout()->setContentsMargins(pad, top, pad, pad);
}
