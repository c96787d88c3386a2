/*
 * Three independent helpers for dialogs that show values: one fills a column with rows of two, one
 * lets a value box grow over several lines, and one installs an event filter that rejects a dialog
 * on a press beside its panel.
 */
#include "widgets/acc_detail_layout.h"

#include "theme/acc_theme.h"
#include "widgets/acc_dialog_shell.h"
#include "widgets/acc_elided_label.h"
#include "widgets/acc_value_box.h"

#include <QBoxLayout>
#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QObject>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Rejects its dialog on a left press outside the dialog's panel.
class OutsidePress : public QObject
{
public:
    // The dialog it watches is also its parent, so the filter is deleted with it.
    explicit OutsidePress(AccDialogShell *dialog) : QObject(dialog), m_dialog(dialog) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_dialog && event->type() == QEvent::MouseButtonPress) {
            const auto *press = static_cast<QMouseEvent *>(event);
            if (press->button() == Qt::LeftButton && !m_dialog->panel()->geometry().contains(press->position().toPoint())) {
                m_dialog->reject();
                // Consumed, so that the rejected dialog does not handle the press as well.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<AccDialogShell> m_dialog;
};

} // namespace

void accAddPairedRows(QVBoxLayout *column, const QList<QWidget *> &fields, int gap)
{
    for (qsizetype i = 0; i < fields.size(); i += 2) {
        auto *row = new QHBoxLayout;
        row->setSpacing(gap);
        row->addWidget(fields.at(i), 1);
        // The filler has the same stretch as a field, so an odd last field keeps half the width:
        // five fields give two full rows and one with a filler.
        row->addWidget(i + 1 < fields.size() ? fields.at(i + 1) : new QWidget, 1);
        column->addLayout(row);
    }
}

void accSetDetailValueLines(AccValueBox *box, int lines, int minHeight)
{
    // Two lines is the least: a request for 1 still gives 2.
    box->label()->setMaxLines(std::max(2, lines));
    box->layout()->setContentsMargins(AccTheme::inlineFieldPaddingX, AccTheme::inlineFieldPaddingY,
                                      AccTheme::inlineFieldPaddingX, AccTheme::inlineFieldPaddingY);
    if (auto *row = qobject_cast<QBoxLayout *>(box->layout()))
        row->setAlignment(box->label(), Qt::AlignTop);
    box->setMinimumHeight(std::max(AccTheme::inlineFieldHeight, minHeight));
    // A height limit set earlier would stop the box from growing with its text.
    box->setMaximumHeight(QWIDGETSIZE_MAX);
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
}

void accCloseOnOutsidePress(AccDialogShell *dialog)
{
    dialog->installEventFilter(new OutsidePress(dialog));
}
