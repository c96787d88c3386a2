/*
 * Puts a hidden label at the top of a list's body and rewrites it from the list's shown query, row
 * ids and total after a change of rows, the end of a load or a language switch.
 */
#include "widgets/acc_list_range_line.h"

#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "theme/acc_colors.h"
#include "theme/acc_text.h"
#include "utils/acc_number_format.h"
#include "widgets/acc_list_page.h"
#include "widgets/acc_page_layout.h"

#include <QBoxLayout>
#include <QLabel>

QLabel *accAddListRangeLine(AccListPage *list, int rowsPerPage)
{
    auto *label = new QLabel(list->frame()->body());
    label->setObjectName(QStringLiteral("accListRangeLine"));
    label->setTextFormat(Qt::PlainText);
    AccTextStyle{12, 600, AccColors::mutedText, 0}.applyTo(label);
    label->setContentsMargins(4, 0, 4, 6);
    if (auto *column = qobject_cast<QBoxLayout *>(list->frame()->body()->layout()))
        column->insertWidget(0, label);
    label->hide();
    const auto update = [list, label, rowsPerPage] {
        const std::optional<AccListQuery> shown = list->shownQuery();
        const qint64 total = list->total().value_or(0);
        label->setVisible(shown && total > 0);
        if (!shown || total <= 0)
            return;
        // Rows before the shown page, widened to qint64 before multiplying: page 3 at 50 rows per
        // page gives 100, so 20 shown ids read as 101 to 120.
        const qint64 first = qint64(shown->page - 1) * rowsPerPage;
        const AccLabelParams params{{QStringLiteral("from"), accLtrIsolated(QString::number(first + 1))},
                                    {QStringLiteral("to"), accLtrIsolated(QString::number(first + list->shownIds().size()))},
                                    {QStringLiteral("total"), accLtrIsolated(QString::number(total))}};
        label->setText(accT(QStringLiteral("pagination.range"), params));
    };
    // The label is the context object of both connections, so they end with it and cannot run
    // update on a deleted label.
    QObject::connect(list, &AccListPage::shownChanged, label, update);
    QObject::connect(list, &AccListPage::loadEnded, label, update);
    accOnLocaleChanged(label, update);
    return label;
}
