#pragma once

#include "theme/acc_card.h"
#include "theme/acc_theme.h"

#include <QList>
#include <QString>

#include <functional>

class AccLabeledField;
class AccWrapLayout;
class QPushButton;
class QVBoxLayout;

// The filter bar of a list page: a card whose controls wrap onto more lines
// when the window is narrow, each field under its label. The labels and the
// Apply and Clear buttons follow the language by themselves.
//
//     auto *bar = new AccFilterBar(QStringLiteral("accMovementsFilters"));
//     bar->addField(QStringLiteral("movements.filterFrom"), m_from, 130);
//     bar->addWidget(m_warehouse);
//     bar->addApplyClear(QStringLiteral("movements.applyFilters"), [this] { applyFilters(); },
//                        QStringLiteral("movements.clearFilters"), [this] { clearFilters(); });
//     ... .filters = bar ...
//     bar->setBusy(list->isLoading());          // Apply and Clear rest while a load runs
class AccFilterBar : public AccCard
{
    Q_OBJECT

public:
    explicit AccFilterBar(const QString &objectName, QWidget *parent = nullptr);

    // `field` under the label of `labelKey`, `width` wide (0: as wide as it
    // wants), the label small when `compact`; the labelled field is returned.
    AccLabeledField *addField(const QString &labelKey, QWidget *field, int width = 0, bool compact = false);
    // A control without a label (a chip, a choice button).
    void addWidget(QWidget *widget);
    // A full-width widget above the wrapping row of fields (a heading, a
    // search field), under those added before it; 10 pixels apart.
    void addAbove(QWidget *widget);
    // A full-width widget under the wrapping row, 10 pixels apart. Its own
    // height does not depend on how the row wraps, nor the row's on it (a
    // row of controls shown in a mode, whose texts change while it shows).
    void addBelow(QWidget *widget);
    // A button of `kind` labelled by `labelKey` (with `glyph` before its
    // text when given) that runs `onClick`; it follows the language. A
    // double click on it (as on Apply and Clear) is one press: the second
    // press of the double click does nothing, so Apply reads once.
    QPushButton *addButton(const QString &labelKey, AccButtonKind kind, std::function<void()> onClick,
                           char16_t glyph = 0);
    // The controls of each line sit on its bottom edge (fields under labels
    // beside buttons without one).
    void alignBottoms();
    // Apply (filled) and Clear (a text button) at the end. Enter in a date
    // field of the bar applies, as the button does.
    void addApplyClear(const QString &applyKey, std::function<void()> apply, const QString &clearKey,
                       std::function<void()> clear);

    QPushButton *applyButton() const { return m_apply; }
    QPushButton *clearButton() const { return m_clear; }
    QList<AccLabeledField *> fields() const;
    // Apply and Clear rest while the list loads.
    void setBusy(bool busy);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void relabel();
    // Enter in the field, when it is a date field, presses Apply.
    void applyOnEnter(AccLabeledField *labeled);

    QVBoxLayout *m_column = nullptr;
    int m_above = 0;
    AccWrapLayout *m_row = nullptr;
    QList<QPair<AccLabeledField *, QString>> m_fields;
    QList<QPair<QPushButton *, QString>> m_buttons;
    QPushButton *m_apply = nullptr;
    QPushButton *m_clear = nullptr;
    QString m_applyKey;
    QString m_clearKey;
};
