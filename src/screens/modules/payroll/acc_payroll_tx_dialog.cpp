/*
 * Edits one payroll money entry and keeps three things in step: the chosen currency, its rate and
 * the amount in IQD. Choosing a currency writes that currency's rate into the rate field, and a
 * change of currency, amount or rate ends in follow(), which redraws the figures. Nothing computed
 * is stored: the numbers are read again from the text of the fields each time they are needed. On
 * save checkedValues() either refuses, leaving a reason on screen, or returns the values to
 * submit.
 */
#include "screens/modules/payroll/acc_payroll_tx_dialog.h"

#include "core/acc_json_coercion.h"
#include "domain/value_objects/acc_currency_math.h"
#include "l10n/acc_l10n.h"
#include "screens/modules/payroll/acc_payroll_fields.h"
#include "screens/modules/payroll/acc_payroll_money.h"
#include "theme/acc_colors.h"
#include "theme/acc_icons.h"
#include "theme/acc_text.h"
#include "utils/acc_dates.h"
#include "utils/acc_number_format.h"
#include "utils/acc_typed_number.h"
#include "widgets/acc_date_field.h"
#include "widgets/acc_dialog_actions.h"
#include "widgets/acc_form_kit.h"
#include "widgets/acc_labeled_field.h"
#include "widgets/acc_number_edit.h"
#include "widgets/acc_snack_bar.h"
#include "widgets/acc_value_box.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

constexpr int txFieldGap = 10;
constexpr AccTextStyle captionStyle{11, 700, 0xFF6B7280, 0};

// Made without text: relabel() writes the captions, at the end of the constructor and on each
// change of language.
QLabel *caption()
{
    auto *label = new QLabel;
    captionStyle.applyTo(label);
    return label;
}

} // namespace

// The order of the steps matters: the widgets are built first, then the starting rate is written,
// then the signals are connected, and relabel() comes last because it writes to labels that must
// exist by then.
AccPayrollTxDialog::AccPayrollTxDialog(QWidget *parent, QList<AccJsonObject> currencies, QString defaultCode,
                                       QString titleKey, Submit submit)
    : AccSubmitDialog(parent, AccIcons::payments, dialogWidth, dialogMaxHeight, std::move(submit)),
      m_currencies(std::move(currencies)),
      m_titleKey(std::move(titleKey))
{
    setObjectName(QStringLiteral("accPayrollTxDialog"));
    auto *form = new QWidget;
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(txFieldGap);

    m_amount = AccFormKit::inlineNumberField();
    m_amountLabel = AccFormKit::labeledField(QString(), m_amount);
    // The refusal's line is kept: the dialog does not jump as it shows.
    m_amountLabel->reserveErrorLine();
    m_currency = accPayrollCurrencyBox(m_currencies, defaultCode);
    m_currencyLabel = AccFormKit::labeledField(QString(), accPayrollCurrencyShell(m_currency));
    auto *amountRow = new QHBoxLayout;
    amountRow->setSpacing(txFieldGap);
    amountRow->addWidget(m_amountLabel, 2, Qt::AlignTop);
    amountRow->addWidget(m_currencyLabel, 1, Qt::AlignTop);
    column->addLayout(amountRow);

    // The rate: typed for a foreign currency, shown for IQD.
    m_rate = AccFormKit::inlineNumberField();
    m_rateBox = AccFormKit::readOnlyValueBox(QString(), AccColors::text, 700);
    m_iqd = AccFormKit::readOnlyValueBox(QString(), AccColors::text, 800);
    m_rateCaption = caption();
    m_iqdCaption = caption();
    auto *figures = new QGridLayout;
    figures->setHorizontalSpacing(txFieldGap);
    figures->setVerticalSpacing(4);
    figures->addWidget(m_rateCaption, 0, 0);
    figures->addWidget(m_iqdCaption, 0, 1);
    figures->addWidget(m_rate, 1, 0);
    // The typed rate and the read-only rate share one grid cell; follow() shows exactly one of
    // them, so the column keeps its place when the currency changes.
    figures->addWidget(m_rateBox, 1, 0);
    figures->addWidget(m_iqd, 1, 1);
    figures->setColumnStretch(0, 1);
    figures->setColumnStretch(1, 1);
    column->addLayout(figures);

    m_date = AccFormKit::dateField(todayIso());
    m_date->setPickOnly();
    m_dateLabel = AccFormKit::labeledField(QString(), m_date);
    column->addWidget(m_dateLabel);
    m_notes = AccFormKit::multiLineTextField(nullptr, QString(), 2);
    m_notesLabel = AccFormKit::labeledField(QString(), m_notes);
    column->addWidget(m_notesLabel);
    setForm(form);

    // No signal is connected yet, so this call alone writes the rate of the starting currency and
    // fills in the first equivalent.
    applyCurrencyRate();
    connect(m_currency, &QComboBox::currentIndexChanged, this, [this] { applyCurrencyRate(); });
    connect(m_amount, &QLineEdit::textChanged, this, [this] { follow(); });
    // textEdited comes from the user's typing only, not from setText(), so a refusal stays until
    // the user changes the amount. The equivalent follows textChanged instead, which covers both.
    connect(m_amount, &QLineEdit::textEdited, this, [this] {
        m_amountRefusal.clear();
        accPayrollShowRefusal(m_amountLabel, m_amountRefusal);
    });
    connect(m_rate, &QLineEdit::textChanged, this, [this] { follow(); });
    relabel();
    accOnLocaleChanged(this, [this] { relabel(); });
}

QString AccPayrollTxDialog::rateText(const std::optional<AccJsonObject> &currency)
{
    // With no currency chosen the rate is 1. The text goes into the rate field and is later read
    // back as a typed number, so it must stay readable to accParseTypedNumber().
    const double rate = currency ? CurrencyMath::rateFromCurrencyMap(*currency) : 1.0;
    QString text = accNumberInputText(rate);
    if (!text.contains(u'.'))
        text += QStringLiteral(".0");
    return text;
}

std::optional<AccJsonObject> AccPayrollTxDialog::chosen() const
{
    // The row in the box is used as the index into m_currencies, so both must keep the same order.
    // An empty box has the index -1 and gives none.
    const int index = m_currency->currentIndex();
    if (index < 0 || index >= m_currencies.size())
        return std::nullopt;
    return m_currencies.at(index);
}

bool AccPayrollTxDialog::isIqd() const
{
    const std::optional<AccJsonObject> currency = chosen();
    // Having no currency at all counts as IQD, which lets the dialog work with an empty list. The
    // code is compared in upper case, so "iqd" matches too.
    const QString code = currency ? asString(*currency, "code").value_or(QString()) : QStringLiteral("IQD");
    return code.toUpper() == u"IQD";
}

void AccPayrollTxDialog::applyCurrencyRate()
{
    m_rate->setText(rateText(chosen()));
    // Called even though setText() may already have led here: setText() with an unchanged text
    // sends no signal. Going from IQD at "1.0" to a foreign currency at "1.0" would otherwise
    // leave the read-only box showing.
    follow();
}

double AccPayrollTxDialog::amountValue() const
{
    return accParseTypedNumber(m_amount->text()).value_or(0);
}

double AccPayrollTxDialog::rateValue() const
{
    // An unreadable, zero or negative rate becomes 1 here. Callers for which that would be a wrong
    // figure test the field's text first, as equivalentText() and checkedValues() do for a foreign
    // currency.
    const double rate = accParseTypedNumber(m_rate->text()).value_or(0);
    return rate > 0 ? rate : 1.0;
}

QString AccPayrollTxDialog::equivalentText() const
{
    // A foreign amount without a rate (blank, 0, unreadable) has no
    // equivalent yet: never the amount at the rate 1.
    if (!isIqd() && !(accParseTypedNumber(m_rate->text()).value_or(0) > 0))
        return accDash;
    // An IQD amount is taken as it is, without reading the rate. A foreign one is multiplied:
    // 1,500 at 1480.0 gives 2,220,000.
    const double iqd = isIqd() ? amountValue() : amountValue() * rateValue();
    return accFormatWholeAmount(iqd) + u' ' + accPayrollIqdSymbol;
}

void AccPayrollTxDialog::follow()
{
    const bool iqd = isIqd();
    m_rate->setVisible(!iqd);
    m_rateBox->setVisible(iqd);
    // The read-only box copies the text of the rate field, even while that field is hidden, so the
    // field stays the one source of the rate.
    m_rateBox->setText(accLtrIsolated(m_rate->text()));
    m_iqd->setText(accLtrIsolated(equivalentText()));
}

void AccPayrollTxDialog::relabel()
{
    setTitle(accT(m_titleKey));
    m_amountLabel->setLabel(accT(QStringLiteral("payroll.fieldAmount")));
    // The refusal is kept as a key and not as text, so an error already on screen changes its
    // language with the labels.
    accPayrollShowRefusal(m_amountLabel, m_amountRefusal);
    m_currencyLabel->setLabel(accT(QStringLiteral("payroll.fieldCurrency")));
    m_rateCaption->setText(accT(QStringLiteral("payroll.fieldExchangeRate")));
    m_iqdCaption->setText(accT(QStringLiteral("payroll.fieldEquivalentIqd")));
    m_dateLabel->setLabel(accT(QStringLiteral("payroll.fieldDate")));
    m_notesLabel->setLabel(accT(QStringLiteral("payroll.fieldNotes")));
}

std::optional<AccJsonObject> AccPayrollTxDialog::checkedValues()
{
    // A blank or unreadable amount arrives as 0, so the one test below covers those as well as
    // zero and negative amounts. The amount is checked before the rate: the message about the rate
    // appears only once the amount is good.
    const double amount = amountValue();
    m_amountRefusal = amount > 0 ? QString() : QStringLiteral("payroll.amountInvalid");
    accPayrollShowRefusal(m_amountLabel, m_amountRefusal);
    if (!m_amountRefusal.isEmpty())
        return std::nullopt;
    if (!isIqd() && !(accParseTypedNumber(m_rate->text()).value_or(0) > 0)) {
        showAccSnackBar(this, accT(QStringLiteral("payroll.rateInvalid")));
        return std::nullopt;
    }
    const std::optional<AccJsonObject> currency = chosen();
    const QString code = currency ? asString(*currency, "code").value_or(QString()) : QString();
    AccJsonObject values;
    values["amount"] = amount;
    values["entry_date"] = m_date->text().toStdString();
    values["notes"] = m_notes->toPlainText().trimmed().toStdString();
    values["currency_code"] = (code.isEmpty() ? QStringLiteral("IQD") : code).toStdString();
    // For a foreign currency the rate was just found to be above 0, so the fallback to 1 cannot
    // slip in. For IQD the hidden field still holds what applyCurrencyRate() wrote.
    values["exchange_rate"] = rateValue();
    return values;
}

QCoro::Task<std::optional<AccJsonObject>> showAccPayrollTxDialog(QWidget *context, QList<AccJsonObject> currencies,
                                                                 QString defaultCode, QString titleKey,
                                                                 AccSubmitDialog::Submit submit,
                                                                 AccBodySettle settle)
{
    // This function is no coroutine itself: the dialog is built and given its settle step at once,
    // before it is opened, and the returned task brings the result.
    auto *dialog = new AccPayrollTxDialog(context, std::move(currencies), std::move(defaultCode), std::move(titleKey),
                                          std::move(submit));
    dialog->setSettle(std::move(settle));
    return accOpenSubmitDialog(dialog, dialog->amountField());
}
