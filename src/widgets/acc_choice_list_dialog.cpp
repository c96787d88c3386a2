/*
 * Lays a column of full-width buttons into an AccQuestionDialog that has a title but no choices of
 * its own. A click stores the button's index in a shared slot and accepts the dialog; the
 * coroutine sleeps in accOpenDialog meanwhile and reads the slot when it wakes. A slot still empty
 * then means that nothing was chosen.
 */
#include "widgets/acc_choice_list_dialog.h"

#include "theme/acc_colors.h"
#include "theme/acc_text.h"
#include "theme/acc_theme.h"
#include "widgets/acc_confirm.h"
#include "widgets/acc_dialog_end.h"
#include "widgets/acc_question_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <memory>

namespace {

constexpr int kRowHeight = 40;
constexpr int kMaxListHeight = 360;

} // namespace

QCoro::Task<std::optional<int>> showAccChoiceListDialog(QWidget *context, QString title,
                                                        QList<AccChoiceEntry> entries, int panelWidth)
{
    const AccQuestion question{title, QString(), {}};
    // The dialog may be destroyed while the coroutine is suspended, so it is held weakly and
    // tested again after the wait.
    const QPointer<AccQuestionDialog> dialog = new AccQuestionDialog(question, context);
    dialog->setObjectName(QStringLiteral("accChoiceListDialog"));
    dialog->setPanelMaxWidth(panelWidth);
    // Shared between this coroutine and the click handlers, so it stays valid for whichever of
    // them lives longest.
    auto chosen = std::make_shared<std::optional<int>>();

    auto *list = new QWidget;
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (int i = 0; i < entries.size(); ++i) {
        auto *button = new QPushButton(list);
        button->setObjectName(QStringLiteral("accChoiceEntry"));
        // Qt makes push buttons in a QDialog auto-default, which would let Enter press an entry.
        button->setAutoDefault(false);
        button->setFixedHeight(kRowHeight);
        accSetButtonKind(button, AccButtonKind::text);
        auto *row = new QHBoxLayout(button);
        row->setContentsMargins(12, 0, 12, 0);
        QLabel *label = accStyledLabel(entries.at(i).text,
                                       AccTextStyle{.size = 13, .weight = entries.at(i).bold ? 700 : 600,
                                                    .color = AccColors::text},
                                       button);
        label->setTextFormat(Qt::PlainText);
        // Every entry at the layout's start side, whatever script it begins
        // with ("MAIN — المخزن الرئيسي" too).
        label->setAlignment(Qt::AlignVCenter | Qt::AlignAbsolute
                            | (dialog->layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft));
        // The label lies over the button; the mouse has to reach the button under it.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(label, 1);
        QObject::connect(button, &QPushButton::clicked, dialog, [dialog, chosen, i] {
            *chosen = i;
            dialog->accept();
        });
        column->addWidget(button);
    }
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("accChoiceListScroll"));
    list->setObjectName(QStringLiteral("accChoiceList"));
    // On the panel's white, not the window's grey.
    scroll->setStyleSheet(QStringLiteral("#accChoiceListScroll, #accChoiceList { background: transparent; }"));
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(list);
    // Three entries give 3 * 40 + 2 = 122 pixels; nine would give 362 and are held at 360, from
    // where the list scrolls.
    scroll->setMaximumHeight(std::min(kMaxListHeight, int(entries.size()) * kRowHeight + 2));
    dialog->setContent(scroll);

    co_await accOpenDialog(dialog);
    if (!dialog)
        co_return std::nullopt;
    // Deferred deletion lets handlers of the dialog that are still on the stack finish first.
    dialog->deleteLater();
    co_return *chosen;
}
