#include "widgets/acc_question_dialog.h"

#include "theme/acc_colors.h"
#include "theme/acc_theme.h"
#include "utils/acc_number_format.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int panelPadding = 24;
constexpr AccTextStyle textStyle{14, 400, AccColors::mutedText, 0};

} // namespace

AccQuestionDialog::AccQuestionDialog(const AccQuestion &question, QWidget *parent) : AccOverlayDialog(parent)
{
    setObjectName(QStringLiteral("accQuestionDialog"));
    setWindowTitle(question.title);
    auto *outer = new QGridLayout(this);
    m_panel = new QFrame(this);
    m_panel->setObjectName(QStringLiteral("accQuestionPanel"));
    m_panel->setStyleSheet(QStringLiteral("QFrame#accQuestionPanel { background-color: %1; border: 1px solid %2;"
                                          " border-radius: %3px; }")
                               .arg(AccColors::css(AccColors::surface), AccColors::css(AccColors::border))
                               .arg(AccTheme::dialogRadius));
    m_panel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    outer->addWidget(m_panel, 0, 0, Qt::AlignCenter);

    auto *column = m_column = new QVBoxLayout(m_panel);
    column->setContentsMargins(panelPadding, panelPadding, panelPadding, panelPadding - 8);
    column->setSpacing(12);
    QLabel *title = m_title = accStyledLabel(question.title, AccTheme::dialogTitle, m_panel);
    title->setWordWrap(true);
    column->addWidget(title);
    if (!question.text.isEmpty()) {
        // Dates and codes inside right-to-left text keep their order.
        QLabel *text = accStyledLabel(accIsolateLtrRuns(question.text), textStyle, m_panel);
        text->setWordWrap(true);
        column->addWidget(text);
    }
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    row->addStretch(1);
    for (int i = 0; i < question.choices.size(); ++i) {
        auto *button = new QPushButton(question.choices.at(i), m_panel);
        button->setAutoDefault(false);
        const bool main = i == question.choices.size() - 1;
        accSetButtonKind(button, main ? AccButtonKind::filled : AccButtonKind::text);
        if (main)
            accSetButtonDestructive(button, question.destructive);
        connect(button, &QPushButton::clicked, this, [this, i] {
            if (m_guard && !m_guard(i))
                return;
            m_choice = i;
            accept();
        });
        row->addWidget(button);
        m_buttons << button;
    }
    column->addLayout(row);
    coverChanged();
}

void AccQuestionDialog::setContent(QWidget *content)
{
    // Above the row of buttons, which is the last item.
    m_column->insertWidget(m_column->count() - 1, content);
}

void AccQuestionDialog::setPanelMaxWidth(int width)
{
    m_panelMaxWidth = width;
    coverChanged();
}

void AccQuestionDialog::coverChanged()
{
    if (!m_panel)
        return;
    fitPanel(m_panel, m_panelMaxWidth);
}

void AccQuestionDialog::mousePressEvent(QMouseEvent *event)
{
    if (!m_panel->geometry().contains(event->position().toPoint()))
        reject();
    else
        AccOverlayDialog::mousePressEvent(event);
}
