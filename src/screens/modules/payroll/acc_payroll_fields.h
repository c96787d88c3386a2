#pragma once

#include "core/acc_json.h"

#include <QList>
#include <QString>

class AccLabeledField;
class QComboBox;
class QWidget;

// The currency drop-down of the payroll dialogs: `currencies` in their
// order, each shown by its "symbol" (its "code" without one), the code as
// the entry's data. The first currency whose code matches `wanted`, ignoring
// case, is chosen; else the first one; an empty list offers nothing.
QComboBox *accPayrollCurrencyBox(const QList<AccJsonObject> &currencies, const QString &wanted);
// The drop-down in its field frame, as the dialogs place it.
QWidget *accPayrollCurrencyShell(QComboBox *box);
// The index of the first currency whose code is `code`, ignoring case; -1
// when none is.
int accPayrollCurrencyIndex(const QList<AccJsonObject> &currencies, const QString &code);

// The refusal under a dialog's field: the text of the label `key` in the
// current language, none for an empty key.
void accPayrollShowRefusal(AccLabeledField *field, const QString &key);
