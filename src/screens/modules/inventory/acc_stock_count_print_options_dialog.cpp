/*
 * Lets the user pick which lines of a stock count to print, and gives the pick to a waiting
 * coroutine. The view keeps the current filter in step with its radio buttons; the dialog function
 * puts that view in a question dialog, waits for it to close, and reads the filter before the
 * dialog is deleted.
 */
#include "screens/modules/inventory/acc_stock_count_print_options_dialog.h"

#include "l10n/acc_l10n.h"
#include "theme/acc_colors.h"
#include "theme/acc_icons.h"
#include "widgets/acc_dialog_end.h"
#include "widgets/acc_question_dialog.h"

#include <QButtonGroup>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int countPrintIconSize = 18;

} // namespace

AccStockCountPrintOptionsView::AccStockCountPrintOptionsView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("accStockCountPrintOptions"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto *group = new QButtonGroup(this);
    for (const AccStockCountPrintFilter filter : kAccStockCountPrintFilters) {
        auto *choice = new QRadioButton(accT(accStockCountPrintFilterLabelKey(filter)), this);
        // Checked before the connection below is made, so this first setting doesn't run the
        // handler; `m_selected` already holds that filter.
        choice->setChecked(filter == m_selected);
        group->addButton(choice);
        column->addWidget(choice);
        connect(choice, &QRadioButton::toggled, this, [this, filter](bool checked) {
            // A change of radio toggles two buttons, one off and one on; just the one switched on
            // may set the filter.
            if (checked)
                m_selected = filter;
        });
        m_choices << choice;
    }
}

QRadioButton *AccStockCountPrintOptionsView::choice(AccStockCountPrintFilter filter) const
{
    // The filter's numeric value is the index, so kAccStockCountPrintFilters must list the filters
    // in the order of their enum values. A value outside the list gives null.
    return m_choices.value(int(filter));
}

QCoro::Task<std::optional<AccStockCountPrintFilter>> showAccStockCountPrintOptionsDialog(QWidget *context)
{
    const AccQuestion question{accT(QStringLiteral("stockCounts.printFilterTitle")), QString(),
                               {accT(QStringLiteral("common.cancel")), accT(QStringLiteral("stockCounts.print"))}};
    // The dialog can be destroyed while the coroutine waits. This guard turns null then, and
    // `options` must not be touched before it has been checked.
    const QPointer<AccQuestionDialog> dialog = new AccQuestionDialog(question, context);
    auto *options = new AccStockCountPrintOptionsView;
    dialog->setContent(options);
    QPushButton *print = dialog->buttons().constLast();
    print->setIcon(accIcon(AccIcons::print, AccColors::color(AccColors::surface), countPrintIconSize));
    print->setIconSize(QSize(countPrintIconSize, countPrintIconSize));

    const int result = co_await accOpenDialog(dialog);
    if (!dialog)
        co_return std::nullopt;
    const AccStockCountPrintFilter chosen = options->selectedFilter();
    // The labels are given as Cancel, Print, so index 1 is Print. Accepting the dialog isn't
    // enough without that choice.
    const bool printing = result == QDialog::Accepted && dialog->choice() == 1;
    dialog->deleteLater();
    if (!printing)
        co_return std::nullopt;
    co_return chosen;
}
