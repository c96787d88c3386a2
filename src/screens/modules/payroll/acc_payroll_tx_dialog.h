#pragma once

#include "core/acc_json.h"
#include "widgets/acc_action.h"
#include "widgets/acc_submit_dialog.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

class AccDateField;
class AccLabeledField;
class AccNumberEdit;
class AccValueBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;

// An advance, a deduction or a salary payment: the amount with its currency
// and rate, the amount in IQD (following what is typed), the date (only the
// date picker writes it, today at start) and notes. The caller gives the
// title and adds the entry type and the pay period to what it submits.
//
// The currency starts at the one of `defaultCode` (ignoring case), else the
// first offered; with none offered the dialog works in IQD. Choosing a
// currency writes its rate ("1480.0"; IQD "1.0", shown read-only). Amount
// and rate are read as typed numbers ("1,500" is 1500).
//
// Save keeps the dialog open, sending nothing, with "Enter a valid amount
// greater than zero" under an amount that is not above 0 (blank, 0, negative
// or unreadable; the text goes when the amount is edited); a foreign
// currency whose rate is not above 0 (or unreadable) shows "Invalid exchange
// rate". Then it submits (AccSubmitDialog) the values
// "amount" (a real), "entry_date" and "notes" (trimmed, possibly empty),
// "currency_code" (IQD with none chosen) and "exchange_rate" (a real above 0).
class AccPayrollTxDialog : public AccSubmitDialog
{
    Q_OBJECT

public:
    static constexpr qreal dialogWidth = 420;
    static constexpr qreal dialogMaxHeight = 540;

    AccPayrollTxDialog(QWidget *parent, QList<AccJsonObject> currencies, QString defaultCode, QString titleKey,
                       Submit submit);

    // The rate text a currency gives: its rate (1 for IQD) with at least one
    // decimal ("1480.0", "1.0", "1.25").
    static QString rateText(const std::optional<AccJsonObject> &currency);

    AccNumberEdit *amountField() const { return m_amount; }
    AccLabeledField *amountLabel() const { return m_amountLabel; }
    QComboBox *currencyBox() const { return m_currency; }
    AccNumberEdit *rateField() const { return m_rate; }
    AccValueBox *rateBox() const { return m_rateBox; }
    AccValueBox *iqdBox() const { return m_iqd; }
    AccDateField *dateField() const { return m_date; }
    QPlainTextEdit *notesField() const { return m_notes; }
    bool isIqd() const;
    // The IQD amount as shown ("2,220,000 د.ع").
    QString equivalentText() const;

protected:
    std::optional<AccJsonObject> checkedValues() override;

private:
    std::optional<AccJsonObject> chosen() const;
    void applyCurrencyRate();
    void follow();
    double amountValue() const;
    double rateValue() const;
    void relabel();

    QList<AccJsonObject> m_currencies;
    QString m_titleKey;
    AccNumberEdit *m_amount = nullptr;
    QComboBox *m_currency = nullptr;
    AccNumberEdit *m_rate = nullptr;
    AccValueBox *m_rateBox = nullptr;
    AccValueBox *m_iqd = nullptr;
    AccDateField *m_date = nullptr;
    QPlainTextEdit *m_notes = nullptr;
    AccLabeledField *m_amountLabel = nullptr;
    AccLabeledField *m_currencyLabel = nullptr;
    AccLabeledField *m_dateLabel = nullptr;
    AccLabeledField *m_notesLabel = nullptr;
    QLabel *m_rateCaption = nullptr;
    QLabel *m_iqdCaption = nullptr;
    // The label key of the refusal under the amount (empty: none).
    QString m_amountRefusal;
};

// Opens the dialog over the window of `context` and waits for its end: the
// values submitted, or none.
QCoro::Task<std::optional<AccJsonObject>> showAccPayrollTxDialog(QWidget *context, QList<AccJsonObject> currencies,
                                                                 QString defaultCode, QString titleKey,
                                                                 AccSubmitDialog::Submit submit,
                                                                 AccBodySettle settle = {});
