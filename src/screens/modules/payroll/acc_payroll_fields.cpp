/*
 * Builds the currency drop-down shared by the payroll dialogs and shows or clears the refusal
 * under a field. The box lists the currencies in the given order, so an index from
 * accPayrollCurrencyIndex() is valid in both the list and the box.
 */
#include "screens/modules/payroll/acc_payroll_fields.h"

#include "core/acc_json_coercion.h"
#include "l10n/acc_l10n.h"
#include "theme/acc_text.h"
#include "widgets/acc_form_kit.h"
#include "widgets/acc_labeled_field.h"

#include <QComboBox>

#include <optional>

int accPayrollCurrencyIndex(const QList<AccJsonObject> &currencies, const QString &code)
{
    const QString wanted = code.toUpper();
    for (int i = 0; i < currencies.size(); ++i) {
        // A currency without a code compares as empty text, so it matches just an empty `code`.
        if (asString(currencies.at(i), "code").value_or(QString()).toUpper() == wanted)
            return i;
    }
    return -1;
}

QComboBox *accPayrollCurrencyBox(const QList<AccJsonObject> &currencies, const QString &wanted)
{
    auto *box = new QComboBox;
    box->setObjectName(QStringLiteral("accPayrollCurrency"));
    box->setFont(AccTextStyle{.size = 12, .weight = 600}.font());
    box->setFrame(false);
    for (const AccJsonObject &currency : currencies) {
        const QString code = asString(currency, "code").value_or(QString());
        const std::optional<QString> symbol = asString(currency, "symbol");
        box->addItem(symbol ? *symbol : code, code);
    }
    // No match gives -1, which qMax lifts to 0, the first entry.
    if (!currencies.isEmpty())
        box->setCurrentIndex(qMax(0, accPayrollCurrencyIndex(currencies, wanted)));
    return box;
}

QWidget *accPayrollCurrencyShell(QComboBox *box)
{
    return AccFormKit::fieldShell({box});
}

void accPayrollShowRefusal(AccLabeledField *field, const QString &key)
{
    field->setErrorText(key.isEmpty() ? std::nullopt : std::optional<QString>(accT(key)));
}
