/*
 * Builds a card with a vertical column, in which a wrapping row of controls stands between the
 * widgets added above and below it. Fields and buttons are stored beside their translation keys,
 * so that a change of language rewrites their texts in place. Apply and Clear are optional: their
 * pointers stay null until addApplyClear(), and the code shared with bars that lack them tests for
 * that. Enter in a date field reaches Apply whichever of the two was added first.
 */
#include "widgets/acc_filter_bar.h"

#include "l10n/acc_l10n.h"
#include "theme/acc_theme.h"
#include "widgets/acc_busy_button.h"
#include "widgets/acc_date_field.h"
#include "widgets/acc_labeled_field.h"
#include "widgets/acc_wrap_layout.h"

#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

AccFilterBar::AccFilterBar(const QString &objectName, QWidget *parent) : AccCard(parent)
{
    setObjectName(objectName);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(14, 12, 14, 12);
    m_column->setSpacing(10);
    auto *fields = new QWidget(this);
    m_row = new AccWrapLayout(12, 10, fields);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_column->addWidget(fields);
    accOnLocaleChanged(this, [this] { relabel(); });
}

void AccFilterBar::addAbove(QWidget *widget)
{
    widget->setParent(this);
    // m_above counts the widgets already above the row and so is also the row's index: the first
    // goes in at 0, the second at 1, and each pushes the row one place down.
    m_column->insertWidget(m_above++, widget);
}

void AccFilterBar::addBelow(QWidget *widget)
{
    widget->setParent(this);
    m_column->addWidget(widget);
}

AccLabeledField *AccFilterBar::addField(const QString &labelKey, QWidget *field, int width, bool compact)
{
    auto *labeled = new AccLabeledField(accT(labelKey), field, compact, m_row->parentWidget());
    if (width > 0)
        labeled->setFixedWidth(width);
    m_fields.append({labeled, labelKey});
    m_row->addWidget(labeled);
    applyOnEnter(labeled);
    return labeled;
}

// Returns early while there is no Apply button; addApplyClear() calls it again for the fields
// added before. With one addApplyClear() call, each date field is therefore connected once, either
// when it is added or in that loop. Calling it twice for one field would make Enter click twice.
void AccFilterBar::applyOnEnter(AccLabeledField *labeled)
{
    auto *date = qobject_cast<AccDateField *>(labeled->field());
    if (!date || !m_apply)
        return;
    connect(date->edit(), &QLineEdit::returnPressed, this, [this] {
        // While setBusy(true) keeps Apply disabled, Enter does nothing either.
        if (m_apply && m_apply->isEnabled())
            m_apply->click();
    });
}

void AccFilterBar::addWidget(QWidget *widget)
{
    widget->setParent(m_row->parentWidget());
    m_row->addWidget(widget);
}

QPushButton *AccFilterBar::addButton(const QString &labelKey, AccButtonKind kind, std::function<void()> onClick,
                                     char16_t glyph)
{
    QPushButton *button = glyph ? new AccBusyButton(glyph, this) : new QPushButton(this);
    // In a QDialog a push button is auto-default unless told otherwise, and could then take the
    // Enter key meant for a field.
    button->setAutoDefault(false);
    accSetButtonKind(button, kind);
    button->setText(accT(labelKey));
    button->installEventFilter(this);
    connect(button, &QPushButton::clicked, this, std::move(onClick));
    m_buttons.append({button, labelKey});
    m_row->addWidget(button);
    return button;
}

void AccFilterBar::alignBottoms()
{
    m_row->setBottomInLine(true);
}

void AccFilterBar::addApplyClear(const QString &applyKey, std::function<void()> apply, const QString &clearKey,
                                 std::function<void()> clear)
{
    m_applyKey = applyKey;
    m_clearKey = clearKey;
    m_apply = new QPushButton(this);
    m_apply->setAutoDefault(false);
    accSetButtonKind(m_apply, AccButtonKind::filled);
    m_apply->installEventFilter(this);
    connect(m_apply, &QPushButton::clicked, this, std::move(apply));
    m_clear = new QPushButton(this);
    m_clear->setAutoDefault(false);
    accSetButtonKind(m_clear, AccButtonKind::text);
    m_clear->installEventFilter(this);
    connect(m_clear, &QPushButton::clicked, this, std::move(clear));
    m_row->addWidget(m_apply);
    m_row->addWidget(m_clear);
    // These fields were added while m_apply was null, so their Enter key is not connected yet.
    for (const auto &[field, key] : std::as_const(m_fields))
        applyOnEnter(field);
    // The two new buttons have no text until this call.
    relabel();
}

// Qt delivers a double click as press, release, double-click, release, and a button takes the
// double-click event for another press. Swallowing it leaves the button up, so the last release
// emits no second clicked(). It works for the buttons on which this filter was installed.
bool AccFilterBar::eventFilter(QObject *watched, QEvent *event)
{
    // The second press of a double click on a button: the first one acted.
    if (event->type() == QEvent::MouseButtonDblClick && qobject_cast<QPushButton *>(watched))
        return true;
    return AccCard::eventFilter(watched, event);
}

QList<AccLabeledField *> AccFilterBar::fields() const
{
    QList<AccLabeledField *> fields;
    for (const auto &[field, key] : m_fields)
        fields.append(field);
    return fields;
}

// Buttons made by addButton() stay enabled.
void AccFilterBar::setBusy(bool busy)
{
    if (m_apply)
        m_apply->setEnabled(!busy);
    if (m_clear)
        m_clear->setEnabled(!busy);
}

void AccFilterBar::relabel()
{
    for (const auto &[field, key] : std::as_const(m_fields))
        field->setLabel(accT(key));
    for (const auto &[button, key] : std::as_const(m_buttons))
        button->setText(accT(key));
    if (m_apply)
        m_apply->setText(accT(m_applyKey));
    if (m_clear)
        m_clear->setText(accT(m_clearKey));
}
