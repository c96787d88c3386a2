#pragma once

#include "theme/acc_decor.h"
#include "theme/acc_text.h"
#include "widgets/acc_date_field.h"
#include "widgets/acc_dialog_actions.h"
#include "widgets/acc_dialog_shell.h"
#include "widgets/acc_dual_choice_selector.h"
#include "widgets/acc_field_shell.h"
#include "widgets/acc_labeled_field.h"
#include "widgets/acc_number_edit.h"
#include "widgets/acc_stat_panel.h"
#include "widgets/acc_total_field.h"
#include "widgets/acc_value_box.h"

#include <QList>
#include <QString>
#include <QToolButton>

#include <functional>
#include <optional>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The form kit: compact controls and the one dialog frame from which every
// data-entry dialog and form is built. Every member is a static builder that
// returns a ready widget (or a style) computed only from its arguments; the
// caller owns what it gets and keeps it up to date through the widget's own
// setters (a new label on a change of language, a new value, read-only).
//
// Compact controls are 36 pixels high, as wide as their parent lets them be,
// framed by a grey 1-pixel border with corners of 10. Texts are the labels of
// the calling page, already translated.
//
//   auto *form = new QVBoxLayout(body);
//   m_name = AccFormKit::inlineTextField(nullptr, accT(QStringLiteral("suppliers.fieldNameHint")));
//   m_nameField = AccFormKit::labeledField(accT(QStringLiteral("suppliers.fieldName")), m_name);
//   form->addWidget(m_nameField);
//   m_qty = AccFormKit::inlineNumberField();
//   m_date = AccFormKit::dateField(todayIso());
struct AccFormKit
{
    // Values: the application font at `size` and `weight`, in `color` (ink
    // when none), line height 1.
    static AccTextStyle valueStyle(std::optional<QRgb> color = std::nullopt, qreal size = 12, int weight = 600);
    // Field labels: `size`, weight 700, grey, line height 1.2.
    static AccTextStyle labelStyle(qreal size);

    // Gives `edit` the look of a line edit inside a field shell: no frame, no
    // fill, `hint` as its placeholder in grey.
    static void inlineInputDecoration(QLineEdit *edit, const QString &hint = QString());
    // White (the read-only fill when `readOnly`), a grey 1-pixel border,
    // corners of 10.
    static AccBoxDecoration fieldShellDecoration(bool readOnly = false);
    // The frame of a compact field holding `children` in a row, the first one
    // stretched (a line edit with inlineInputDecoration, then its buttons).
    static AccFieldShell *fieldShell(const QList<QWidget *> &children, bool readOnly = false);

    // A compact single-line text field: `controller` (a new QLineEdit when
    // null) framed as a field shell, its text in valueStyle(), `hint` in grey.
    // A read-only field (setReadOnly, also later) has the read-only fill.
    // Returns `controller`.
    static QLineEdit *inlineTextField(QLineEdit *controller = nullptr, const QString &hint = QString(),
                                      bool readOnly = false);
    // A compact multi-line text field: `controller` (a new QPlainTextEdit
    // when null) framed like inlineTextField, `visibleLines` lines high (more
    // text scrolls), `hint` in grey. Enter starts a new line.
    static QPlainTextEdit *multiLineTextField(QPlainTextEdit *controller = nullptr, const QString &hint = QString(),
                                              int visibleLines = 2);
    // A compact number field: takes 0-9 "." "," only, reads through
    // accParseTypedNumber and is filled through accNumberInputText.
    static AccNumberEdit *inlineNumberField(AccNumberEdit *controller = nullptr, const QString &hint = QString(),
                                            bool readOnly = false);
    // A total: a number field on a light orange fill with a faint red frame
    // and `suffix` (the currency) in red at its end; its text weight 800.
    static AccTotalField *inlineTotalField(bool readOnly, const QString &suffix);
    // A typed date field with its calendar button (see AccDateField).
    static AccDateField *dateField(const QString &text = QString());

    // `label` in labelStyle(10) (9 when compact), a gap of 4 (3), then
    // `child` across the full width.
    static AccLabeledField *labeledField(const QString &label, QWidget *child, bool compact = false);
    // A read-only value in a read-only field shell: one line at the start,
    // cut with "…", weight `valueWeight`, in `valueColor` or the accent red.
    static AccValueBox *readOnlyValueBox(const QString &text, std::optional<QRgb> valueColor = std::nullopt,
                                         int valueWeight = 800);
    // An amount in a box the size of a field, weight 800: ink on white, or
    // (emphasised, for grand totals) red on a light red fill with a red frame.
    static AccValueBox *amountValueBox(const QString &text, bool emphasized = false);
    // The trailing button of a field (open a picker, clear): 36 by 36, an
    // icon of 18 in `color` (ink when none), calling `onPressed`.
    static QToolButton *suffixIconButton(char16_t icon, std::function<void()> onPressed,
                                         std::optional<QRgb> color = std::nullopt);
    // A segmented choice between `options` showing `value` (see
    // AccDualChoiceSelector: a click reports the option's value to
    // `onChanged`; the owner sets the new value).
    static AccDualChoiceSelector *dualChoiceSelector(const QVariant &value, const QList<AccDualChoiceOption> &options,
                                                     std::function<void(const QVariant &)> onChanged);
    // Makes `button` a compact one: 32 high, small inner spacing, its text
    // 11 bold; filled (the accent red) or outlined.
    static void compactButtonStyle(QPushButton *button, bool filled = false);
    // The footer row of a dialog: an outlined `cancelLabel` button and a
    // filled `confirmLabel` button at the end side; a button without a
    // callback is disabled.
    static AccDialogActions *dialogActions(const QString &cancelLabel, const QString &confirmLabel,
                                           std::function<void()> onCancel, std::function<void()> onConfirm);
    // The dialog frame over the window of `parent` (see AccDialogShell).
    static AccDialogShell *dialogShell(QWidget *parent, const QString &title, char16_t icon, QWidget *body,
                                       QWidget *actions, std::function<void()> onClose, qreal maxWidth,
                                       bool loading = false, qreal maxHeight = AccDialogShell::defaultMaxHeight);
    // A small titled card of label and value rows (statRow).
    static AccStatPanel *statPanel(const QString &title, const QList<QWidget *> &rows);
    static AccStatRow *statRow(const QString &label, const QString &value, bool highlight = false);
};
