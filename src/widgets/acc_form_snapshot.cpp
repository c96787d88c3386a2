#include "widgets/acc_form_snapshot.h"

#include "widgets/acc_dual_choice_selector.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

// The typed text of an editable text input of type Edit; false when
// `widget` is none, or read-only.
template <typename Edit, typename Text>
bool typedText(const QWidget *widget, Text text, QString *value, bool *filled)
{
    const auto *edit = qobject_cast<const Edit *>(widget);
    if (!edit || edit->isReadOnly())
        return false;
    *value = text(edit);
    *filled = !value->trimmed().isEmpty();
    return true;
}

// The value of one input; false when `widget` is none.
bool valueOf(const QWidget *widget, QString *value, bool *filled)
{
    if (qobject_cast<const QLineEdit *>(widget))
        return typedText<QLineEdit>(widget, [](const QLineEdit *e) { return e->text(); }, value, filled);
    if (qobject_cast<const QPlainTextEdit *>(widget))
        return typedText<QPlainTextEdit>(widget, [](const QPlainTextEdit *e) { return e->toPlainText(); }, value, filled);
    if (qobject_cast<const QTextEdit *>(widget))
        return typedText<QTextEdit>(widget, [](const QTextEdit *e) { return e->toPlainText(); }, value, filled);
    if (qobject_cast<const QAbstractSpinBox *>(widget))
        return typedText<QAbstractSpinBox>(widget, [](const QAbstractSpinBox *e) { return e->text(); }, value, filled);
    if (const auto *box = qobject_cast<const QComboBox *>(widget)) {
        *value = QString::number(box->currentIndex()) + QLatin1Char('\n') + box->currentText();
        *filled = box->currentIndex() >= 0;
        return true;
    }
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget)) {
        if (!button->isCheckable())
            return false;
        *value = button->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
        *filled = button->isChecked();
        return true;
    }
    if (const auto *choice = qobject_cast<const AccDualChoiceSelector *>(widget)) {
        *value = choice->value().toString();
        *filled = choice->value().isValid();
        return true;
    }
    return false;
}

} // namespace

AccFormSnapshot::AccFormSnapshot(const QWidget *root)
{
    if (!root)
        return;
    const QWidget *window = root->window();
    const QList<QWidget *> children = root->findChildren<QWidget *>();
    for (const QWidget *child : children) {
        // A picker or question opened from the form is a window of its own:
        // its inputs are not the form's.
        if (!child->isEnabled() || child->window() != window)
            continue;
        Value entry;
        entry.input = child;
        if (valueOf(child, &entry.value, &entry.filled))
            m_values.insert(child, entry);
    }
}

bool AccFormSnapshot::differsFrom(const AccFormSnapshot &before) const
{
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it) {
        const auto earlier = before.m_values.constFind(it.key());
        // The same address may hold another input since: only a live one
        // that was there then is compared.
        const bool same = earlier != before.m_values.cend() && earlier->input && earlier->input == it->input;
        if (same ? earlier->value != it->value : it->filled)
            return true;
    }
    return false;
}
