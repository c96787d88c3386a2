#pragma once

#include "core/acc_async.h"
#include "core/acc_json.h"
#include "widgets/acc_dialog_shell.h"
#include "widgets/acc_form_with_panel.h"
#include "widgets/acc_line_dialog.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>

#include <exception>
#include <memory>
#include <optional>
#include <utility>

class AccLabeledField;
class AccLookupField;
class AccValueBox;

// The body of a dialog that enters one document line of an item (a
// purchase's add-item, a transfer's and a stock count's add-line): the item
// field with its label, the item's name under it, the rest of the form and a
// panel of figures beside it or under it (AccFormWithPanel).
//
// - The item: chooseItem() takes the row the item field chose (none when the
//   user typed over it), shows it in the field and its name in the name box
//   ("—" without one), in the language on show: the name follows a change
//   of language.
// - The item's figures: loadFigures() runs their read through accRun in the
//   view's request scope (the read ends with the dialog). Only the answer of
//   the latest read is applied, to `apply`; a failure of the latest goes to
//   `failed`; dropFigures() voids the reads under way. isLoading() and
//   loadingChanged() are the dialog's busy state (accShowLineDialog binds
//   them).
//
// A subclass makes its item field, hands it over once, then lays out the
// two labelled rows with the rest of its form:
//
//   m_itemField = accLineItemField(this, search, item(), items, quantities,
//                                  [this](const std::optional<AccJsonObject> &row) { chooseItem(row); });
//   setItemField(m_itemField, QStringLiteral("transfers.fieldItem"));
//   column->addWidget(itemRow());
//   column->addWidget(descriptionRow());
class AccLineItemView : public AccFormWithPanel
{
    Q_OBJECT

public:
    AccLookupField *itemField() const { return m_itemField; }
    AccValueBox *descriptionBox() const { return m_description; }
    const std::optional<AccJsonObject> &item() const { return m_item; }
    // The figures' read is under way.
    bool isLoading() const { return m_loading; }

Q_SIGNALS:
    // The figures' read started or ended.
    void loadingChanged(bool loading);

protected:
    explicit AccLineItemView(QWidget *parent = nullptr);

    // The item as the dialog opens (an edited line's), before the field is made.
    void setInitialItem(const std::optional<AccJsonObject> &row);
    // Takes the item field, labelled `itemLabelKey`, and makes the name row.
    void setItemField(AccLookupField *field, const QString &itemLabelKey);
    AccLabeledField *itemRow() const { return m_itemRow; }
    AccLabeledField *descriptionRow() const { return m_descriptionRow; }

    // `row` becomes the item (none drops it): the field shows it, the name
    // box its name.
    void chooseItem(const std::optional<AccJsonObject> &row);
    // Called after chooseItem() has taken a row or none.
    virtual void itemChosen() {}
    // Writes the item's name again (after a change of language).
    void showItemName();

    template <typename Start, typename Apply, typename Failed>
    void loadFigures(Start start, Apply apply, Failed failed)
    {
        const quint64 load = m_figures.next();
        setLoading(true);
        accRun(
            this, std::move(start),
            [this, load, apply = std::move(apply)](auto answer) {
                if (!m_figures.isCurrent(load))
                    return;
                setLoading(false);
                apply(std::move(answer));
            },
            [this, load, failed = std::move(failed)](std::exception_ptr failure) {
                if (!m_figures.isCurrent(load))
                    return;
                setLoading(false);
                failed(failure);
            });
    }
    void dropFigures();

private:
    void setLoading(bool loading);

    std::optional<AccJsonObject> m_item;
    AccLookupField *m_itemField = nullptr;
    AccValueBox *m_description = nullptr;
    AccLabeledField *m_itemRow = nullptr;
    AccLabeledField *m_descriptionRow = nullptr;
    AccLoadTicket m_figures;
    bool m_loading = false;
};

// Keeps `dialog` busy while `view` reads its figures.
void accBindLineLoading(AccDialogShell *dialog, AccLineItemView *view);

// How a line dialog's frame looks: its glyph (AccIcons), the label of its
// title, and its greatest size.
struct AccLineDialogFrame
{
    char16_t icon = 0;
    QString titleKey = {};
    qreal maxWidth = 640;
    qreal maxHeight = 360;
};

// Opens `view` (an AccLineItemView whose save() gives the line, or none after
// telling why) in a line dialog over the window of `context`, Cancel and
// Save in its footer, busy while the view reads its figures, the focus in
// `focus`; gives the saved line, or none when it was closed without one.
//
//   auto *view = new AccTransferAddLineView(...);
//   QCoro::Task<std::optional<AccStockLineDraft>> dialog = accShowLineDialog<AccStockLineDraft>(
//       context, view, {AccIcons::swapHoriz, QStringLiteral("transfers.addLineTitle"), 640, 360}, focus);
//   co_return co_await std::move(dialog);
template <typename Line, typename View>
QCoro::Task<std::optional<Line>> accShowLineDialog(QWidget *context, View *view, AccLineDialogFrame frame,
                                                   QWidget *focus)
{
    const auto saved = std::make_shared<std::optional<Line>>();
    AccDialogShell *dialog = accLineDialogShell(context, view, frame.icon, frame.titleKey, frame.maxWidth,
                                                frame.maxHeight, [body = QPointer<View>(view), saved] {
                                                    if (body)
                                                        *saved = body->save();
                                                    return saved->has_value();
                                                });
    accBindLineLoading(dialog, view);
    co_await accRunLineDialog(dialog, focus);
    co_return *saved;
}
