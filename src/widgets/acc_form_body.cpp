/*
 * Stacks a spinner page, an error page and an empty content page, and shows one of them by the
 * loading flag and the error it is given. The owner lays out its own page with placeUnder() and
 * fills the content with setSections(); each installs a layout, so each is meant for one call. The
 * free functions make the back button, the top bar and its buttons in one look and colour the page
 * behind them.
 */
#include "widgets/acc_form_body.h"

#include "theme/acc_colors.h"
#include "theme/acc_icons.h"
#include "theme/acc_spinner.h"
#include "widgets/acc_adaptive_bar.h"
#include "widgets/acc_busy_button.h"
#include "widgets/acc_empty_state.h"
#include "widgets/acc_form_lines.h"
#include "widgets/acc_snack_bar.h"

#include <QVBoxLayout>

AccFormBody::AccFormBody(std::function<void()> retry, QWidget *parent) : QStackedWidget(parent)
{
    auto *loading = new QWidget(this);
    auto *centre = new QVBoxLayout(loading);
    m_spinner = new AccSpinner(loading);
    centre->addWidget(m_spinner, 0, Qt::AlignCenter);
    addWidget(loading);
    m_error = new AccEmptyState(this);
    m_error->setIcon(AccIcons::errorOutline);
    m_error->setTone(AccEmptyTone::error);
    m_error->setAction(std::move(retry));
    addWidget(m_error);
    m_content = new QWidget(this);
    addWidget(m_content);
}

void AccFormBody::showState(bool loading, const std::optional<QString> &error)
{
    // Loading is tested first, so a retry shows the spinner even while the last error is still
    // set.
    if (loading) {
        // The stack holds the spinner's parent as its page, not the spinner itself, and
        // setCurrentWidget() accepts only a page of the stack.
        setCurrentWidget(m_spinner->parentWidget());
    } else if (error) {
        m_error->setMessage(*error);
        setCurrentWidget(m_error);
    } else {
        setCurrentWidget(m_content);
    }
}

void AccFormBody::placeUnder(QWidget *topBar)
{
    // The layout goes on the widget around the body, not on the body, so the body must have been
    // given a parent.
    auto *column = new QVBoxLayout(parentWidget());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(topBar);
    column->addWidget(this, 1);
}

QWidget *AccFormBody::setSections(QWidget *header, QWidget *lines, QWidget *footer)
{
    // Made whether or not there is a header, so the caller gets the rule back in both cases.
    QWidget *divider = accFormDivider(m_content);
    m_sections = new QVBoxLayout(m_content);
    m_sections->setContentsMargins(0, 0, 0, 0);
    m_sections->setSpacing(0);
    // A form whose header stands above the body (in place of the top bar)
    // passes none here, and has no divider.
    if (header) {
        m_sections->addWidget(header);
        m_sections->addWidget(divider);
    } else {
        // The rule is a child of the content but in no layout here; left visible, it would appear
        // over the sections.
        divider->hide();
    }
    m_sections->addWidget(lines, 1);
    // A form without a footer passes none.
    if (footer) {
        m_sections->addWidget(footer);
        // What a message must not cover: the footer's fields and totals.
        accKeepClearOfSnackBar(footer);
    }
    return divider;
}

AccBusyButton *accFormBackButton(const QString &name, QWidget *parent)
{
    auto *back = new AccBusyButton(AccIcons::arrowBack, parent);
    back->setObjectName(name);
    back->setMirroredRightToLeft(true);
    back->setCursor(Qt::PointingHandCursor);
    return back;
}

AccAdaptiveBar *accFormTopBar(const QString &name, QWidget *parent)
{
    auto *bar = new AccAdaptiveBar(parent);
    bar->setObjectName(name);
    bar->setPadding(QMargins(12, 8, 12, 8));
    bar->setDecoration(AccBarDecoration{AccColors::surface, AccColors::border});
    return bar;
}

void accSetFormSurface(QWidget *page, const QString &name)
{
    page->setObjectName(name);
    // A QWidget subclass does not paint a style sheet's background by itself; this attribute makes
    // Qt paint it.
    page->setAttribute(Qt::WA_StyledBackground);
    // The "#name" selector confines the background to the widget of that name; a bare rule would
    // pass it on to the children as well.
    page->setStyleSheet(QStringLiteral("#%1 { background: %2; }").arg(name, AccColors::css(AccColors::surface)));
}

AccBusyButton *accFormBarButton(char16_t glyph, AccButtonKind kind, QWidget *parent)
{
    auto *button = new AccBusyButton(glyph, parent);
    accSetButtonKind(button, kind);
    button->setCursor(Qt::PointingHandCursor);
    // The other kinds keep the glyph and spinner colours that AccBusyButton gives them.
    if (kind == AccButtonKind::filled) {
        button->setGlyphColors(Qt::white, Qt::white);
        button->setSpinnerColorKeptDisabled(true);
    }
    return button;
}
