#pragma once

#include <QString>
#include <QWidget>

class AccNumberEdit;
class QComboBox;

// A recipe quantity with its unit in one field: the quantity (a typed
// number: "1,500" is 1500, "1,5" is unreadable and framed in red), a thin divider and a 72-px menu of the recipe units
// without "portion", each shown by its label. A unit the menu does not list
// (a stored "portion") shows as one more entry with its label, so that it is
// kept until the user picks another.
//
//   auto *batch = new AccRecipeQtyUnitInput(this);
//   connect(batch, &AccRecipeQtyUnitInput::qtyEdited, state, ...);
//   connect(batch, &AccRecipeQtyUnitInput::unitChosen, state, ...);
//   batch->show(state->text(...), state->yieldUnit());
class AccRecipeQtyUnitInput : public QWidget
{
    Q_OBJECT

public:
    static constexpr int unitMenuWidth = 72;

    explicit AccRecipeQtyUnitInput(QWidget *parent = nullptr);

    AccNumberEdit *qtyEdit() const { return m_qty; }
    // Whether the quantity is typed but unreadable.
    bool invalid() const;
    QComboBox *unitMenu() const { return m_units; }
    // The unit the menu shows.
    QString unit() const;

    // Writes the quantity (unless it is the text shown) and the unit.
    void showValues(const QString &qty, const QString &unit);
    // The unit labels in the current language.
    void relabel();
    void setReadOnly(bool readOnly);

Q_SIGNALS:
    void qtyEdited(const QString &text);
    void unitChosen(const QString &unit);

private:
    void fillUnits(const QString &unit);
    void markInvalid();

    AccNumberEdit *m_qty = nullptr;
    QComboBox *m_units = nullptr;
};
