/*
 * Shows a question as a panel with a title, an optional text and a row of choice buttons, and
 * records which button ended it. The constructor builds the whole panel, and setContent can add a
 * widget above the buttons afterwards. A click first asks the guard, if one is set, then stores
 * the button's index and accepts the dialog; a press beside the panel rejects it and stores no
 * choice. The panel is fitted through coverChanged(), at the end of construction and after a new
 * width limit.
 */
#include "widgets/acc_question_dialog.h"

#include "theme/acc_colors.h"
#include "theme/acc_icons.h"
#include "theme/acc_theme.h"
#include "utils/acc_number_format.h"

#include <QColor>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSize>
#include <QSizePolicy>
#include <QVBoxLayout>

namespace {

constexpr int questionPanelPadding = 24;
constexpr AccTextStyle textStyle{14, 400, AccColors::mutedText, 0};
// The circle of an offer card's glyph and the glyph in it.
constexpr int glyphCircle = 56;
constexpr int glyphSize = 30;

} // namespace

AccQuestionDialog::AccQuestionDialog(const AccQuestion &question, QWidget *parent) : AccOverlayDialog(parent)
{
    setObjectName(QStringLiteral("accQuestionDialog"));
    setWindowTitle(question.title);
    auto *outer = new QGridLayout(this);
    m_panel = new QFrame(this);
    m_panel->setObjectName(QStringLiteral("accQuestionPanel"));
    // The rule names the panel because a QLabel is a QFrame too: a bare QFrame rule would draw the
    // border round the labels inside as well.
    m_panel->setStyleSheet(QStringLiteral("QFrame#accQuestionPanel { background-color: %1; border: 1px solid %2;"
                                          " border-radius: %3px; }")
                               .arg(AccColors::css(AccColors::surface), AccColors::css(AccColors::border))
                               .arg(AccTheme::dialogRadius));
    m_panel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    outer->addWidget(m_panel, 0, 0, Qt::AlignCenter);

    auto *column = m_column = new QVBoxLayout(m_panel);
    // The bottom margin is 24 - 8 = 16, less than the 24 on the other sides.
    column->setContentsMargins(questionPanelPadding, questionPanelPadding, questionPanelPadding, questionPanelPadding - 8);
    column->setSpacing(12);
    // A glyph makes the question a card: title and text are centred and the buttons share the full
    // width equally. Without one, a stretch before the buttons pushes them to the end of the row.
    const bool card = question.glyph != 0;
    if (card) {
        m_glyph = new QLabel(m_panel);
        m_glyph->setObjectName(QStringLiteral("accQuestionGlyph"));
        m_glyph->setFixedSize(glyphCircle, glyphCircle);
        m_glyph->setAlignment(Qt::AlignCenter);
        m_glyph->setPixmap(accIconPixmap(question.glyph, AccColors::color(AccColors::primary), glyphSize));
        // The colour is written with its alpha, since the plain name of a QColor drops it and the
        // circle would come out solid. The radius is half the size, 56 / 2 = 28, which rounds the
        // square label into a circle.
        m_glyph->setStyleSheet(QStringLiteral("background-color: %1; border-radius: %2px;")
                                   .arg(AccColors::color(AccColors::withOpacity(AccColors::primary, 0.12))
                                            .name(QColor::HexArgb))
                                   .arg(glyphCircle / 2));
        column->addWidget(m_glyph, 0, Qt::AlignHCenter);
    }
    QLabel *title = m_title = accStyledLabel(question.title, AccTheme::dialogTitle, m_panel);
    title->setWordWrap(true);
    if (card)
        title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    if (!question.text.isEmpty()) {
        // Dates and codes inside right-to-left text keep their order.
        QLabel *text = accStyledLabel(accIsolateLtrRuns(question.text), textStyle, m_panel);
        text->setWordWrap(true);
        if (card)
            text->setAlignment(Qt::AlignCenter);
        column->addWidget(text);
    }
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    if (card)
        column->addSpacing(4);
    else
        row->addStretch(1);
    for (int i = 0; i < question.choices.size(); ++i) {
        auto *button = new QPushButton(question.choices.at(i), m_panel);
        // Buttons in a QDialog are auto-default otherwise, and Enter could press one that nobody
        // made the default; a caller picks one with setDefault.
        button->setAutoDefault(false);
        const bool main = i == question.choices.size() - 1;
        // The last choice is the main one: of three, index 2 is filled, while 0 and 1 are outlined
        // on a card and text buttons elsewhere.
        accSetButtonKind(button, main ? AccButtonKind::filled : card ? AccButtonKind::outlined : AccButtonKind::text);
        if (main)
            accSetButtonDestructive(button, question.destructive);
        if (main && card && question.lastGlyph != 0) {
            button->setIcon(accIcon(question.lastGlyph, Qt::white, 18));
            button->setIconSize(QSize(18, 18));
        }
        if (card)
            button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // When the guard refuses, the dialog stays open and the earlier choice stands. The index
        // is stored before accept(), so that it is there for whoever reacts to the dialog's end.
        connect(button, &QPushButton::clicked, this, [this, i] {
            if (m_guard && !m_guard(i))
                return;
            m_choice = i;
            accept();
        });
        row->addWidget(button, card ? 1 : 0);
        m_buttons << button;
    }
    column->addLayout(row);
    coverChanged();
}

// The layout makes the content a child of the panel, so the dialog deletes it. Further calls stack
// in call order, each widget landing just above the buttons: with title, text and button row the
// count is 3 and the content goes in at 2.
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
    // The panel is a direct child, so its geometry and the event's position are both in the
    // dialog's coordinates and compare without mapping.
    if (!m_panel->geometry().contains(event->position().toPoint()))
        reject();
    else
        AccOverlayDialog::mousePressEvent(event);
}
