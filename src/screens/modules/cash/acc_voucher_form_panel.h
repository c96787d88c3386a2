#pragma once

#include "screens/modules/cash/acc_voucher_form_state.h"

#include <QWidget>

class AccDateField;
class AccLabeledField;
class AccNumberEdit;
class AccLookupField;
class AccValueBox;
class QBoxLayout;
class QLabel;
class QPlainTextEdit;
class QRadioButton;
class QStackedLayout;

// The fields of an expense or receipt voucher, drawn from `state` (which
// must outlive the panel), top to bottom: date and currency, the cash
// account of the currency, the party box (mode options, the party's name
// and account code, the cost centre and its number), amount and amount in
// words, description, exchange rate and IQD equivalent. The rows of date
// and currency, of the party's name and code, of the cost centre and of the
// rate keep their first field at the right in every language; the amount
// row follows the language. A view-only voucher takes no input, keyboard
// included. Without any list to choose a party from, a centred message
// stands in place of the fields. The mode options are one group for the
// keyboard and screen readers, named "Party type": Tab stops at the chosen
// option and the arrows choose another.
//
// The panel draws; the dialog (AccVoucherFormDialog) and the page
// (AccVoucherFormPage) around it hold the header and the footer.
class AccVoucherFormPanel : public QWidget
{
    Q_OBJECT

public:
    static constexpr int amountWidth = 160;
    static constexpr int descriptionHeight = 56;

    explicit AccVoucherFormPanel(AccVoucherFormState *state, QWidget *parent = nullptr);

    AccVoucherFormState *state() const { return m_state; }
    AccDateField *dateField() const { return m_date; }
    AccLookupField *currencyField() const { return m_currency; }
    AccValueBox *cashAccountBox() const { return m_cashAccount; }
    QRadioButton *modeOption(AccVoucherPartyMode mode) const { return m_modes[int(mode)]; }
    QWidget *modeGroup() const { return m_modeGroup; }
    // The name lookup of the mode shown now.
    AccLookupField *partyField() const { return m_party[int(m_state->mode())]; }
    AccLookupField *partyField(AccVoucherPartyMode mode) const { return m_party[int(mode)]; }
    AccLabeledField *partyLabel() const { return m_partyLabel; }
    AccValueBox *accountCodeBox() const { return m_accountCode; }
    AccNumberEdit *amountField() const { return m_amount; }
    AccValueBox *amountWordsBox() const { return m_amountWords; }
    QPlainTextEdit *descriptionField() const { return m_description; }
    AccNumberEdit *rateField() const { return m_rate; }
    AccValueBox *equivalentBox() const { return m_equivalent; }
    // The message shown in place of the fields; hidden while they show.
    QLabel *setupMessage() const { return m_setupMessage; }

protected:
    void changeEvent(QEvent *event) override;

private:
    QWidget *buildFields();
    AccLookupField *buildPartyField(AccVoucherPartyMode mode);
    QWidget *row(QBoxLayout *&layout, bool fixedRightToLeft);
    void redraw();
    void relabel();
    void relabelParty();
    void syncText(AccVoucherFormState::Text which);
    void orderRows();

    AccVoucherFormState *m_state;
    QStackedLayout *m_stack = nullptr;
    QLabel *m_setupMessage = nullptr;
    QList<QBoxLayout *> m_fixedRows;
    AccDateField *m_date = nullptr;
    AccLabeledField *m_dateLabel = nullptr;
    AccLookupField *m_currency = nullptr;
    AccLabeledField *m_currencyLabel = nullptr;
    AccValueBox *m_cashAccount = nullptr;
    AccLabeledField *m_cashAccountLabel = nullptr;
    QRadioButton *m_modes[3] = {};
    QWidget *m_modeGroup = nullptr;
    AccLookupField *m_party[3] = {};
    AccLabeledField *m_partyLabel = nullptr;
    AccValueBox *m_accountCode = nullptr;
    AccLabeledField *m_accountCodeLabel = nullptr;
    AccValueBox *m_costCentre = nullptr;
    AccLabeledField *m_costCentreLabel = nullptr;
    AccValueBox *m_costCentreNo = nullptr;
    AccLabeledField *m_costCentreNoLabel = nullptr;
    AccNumberEdit *m_amount = nullptr;
    AccLabeledField *m_amountLabel = nullptr;
    AccValueBox *m_amountWords = nullptr;
    AccLabeledField *m_amountWordsLabel = nullptr;
    QPlainTextEdit *m_description = nullptr;
    AccLabeledField *m_descriptionLabel = nullptr;
    AccNumberEdit *m_rate = nullptr;
    AccLabeledField *m_rateLabel = nullptr;
    AccValueBox *m_equivalent = nullptr;
    AccLabeledField *m_equivalentLabel = nullptr;
};
