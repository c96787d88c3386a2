#include "widgets/acc_form_body.h"

#include "theme/acc_icons.h"
#include "theme/acc_spinner.h"
#include "widgets/acc_busy_button.h"
#include "widgets/acc_empty_state.h"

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
    if (loading) {
        setCurrentWidget(m_spinner->parentWidget());
    } else if (error) {
        m_error->setMessage(*error);
        setCurrentWidget(m_error);
    } else {
        setCurrentWidget(m_content);
    }
}

AccBusyButton *accFormBarButton(char16_t glyph, AccButtonKind kind, QWidget *parent)
{
    auto *button = new AccBusyButton(glyph, parent);
    accSetButtonKind(button, kind);
    button->setCursor(Qt::PointingHandCursor);
    if (kind == AccButtonKind::filled) {
        button->setGlyphColors(Qt::white, Qt::white);
        button->setSpinnerColorKeptDisabled(true);
    }
    return button;
}
