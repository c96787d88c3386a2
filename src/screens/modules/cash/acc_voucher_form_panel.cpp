/*
 * Draws the voucher form and keeps it in step with an AccVoucherFormState, which holds the values.
 * Input goes to the state through its setters, called from the fields' signals and callbacks.
 * Results come back through two signals: `changed` runs redraw() over the choices and derived
 * boxes, `textChanged` runs syncText() for one text. Both reach straight into the widgets, so
 * buildFields() has to run first. relabel() fills the captions, at the start and after a language
 * change, and ends in a redraw. The panel only borrows the state, which must outlive its use here.
 */
#include "screens/modules/cash/acc_voucher_form_panel.h"

#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "theme/acc_colors.h"
#include "utils/acc_number_format.h"
#include "widgets/acc_accessibility.h"
#include "widgets/acc_date_field.h"
#include "widgets/acc_decorated_box.h"
#include "widgets/acc_elided_label.h"
#include "widgets/acc_form_kit.h"
#include "widgets/acc_form_lines.h"
#include "widgets/acc_kept_text.h"
#include "widgets/acc_labeled_field.h"
#include "widgets/acc_lookup_field.h"
#include "widgets/acc_lookup_resolvers.h"
#include "widgets/acc_number_edit.h"
#include "widgets/acc_picker_dialogs.h"
#include "widgets/acc_value_box.h"
#include "widgets/acc_value_box_lines.h"
#include "widgets/acc_wrap_layout.h"

#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

using Text = AccVoucherFormState::Text;
using Mode = AccVoucherPartyMode;

constexpr int kRowGap = 12;
constexpr int kFieldGap = 10;
constexpr int kBoxPadding = 12;

// The row of `row` (a chosen record) for a lookup field.
std::optional<AccJsonObject> chosen(const AccJsonObject *row)
{
    // The record is copied, so the field keeps no pointer into the state's rows; null becomes no
    // choice.
    return row ? std::optional<AccJsonObject>(*row) : std::nullopt;
}

void setValueColor(AccValueBox *box, QRgb color)
{
    AccTextStyle style = box->label()->style();
    // redraw() comes here at each change of the state, so an unchanged colour returns before the
    // label is styled again.
    if (style.color == color)
        return;
    style.color = color;
    box->label()->setStyle(style);
}

} // namespace

AccVoucherFormPanel::AccVoucherFormPanel(AccVoucherFormState *state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
{
    setObjectName(QStringLiteral("accVoucherFormPanel"));
    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);
    // The fields are page 0 of the stack and the message added below is page 1, the two indexes
    // redraw() switches between.
    m_stack->addWidget(buildFields());
    m_setupMessage = new QLabel;
    m_setupMessage->setObjectName(QStringLiteral("voucherSetupMessage"));
    m_setupMessage->setTextFormat(Qt::PlainText);
    m_setupMessage->setAlignment(Qt::AlignCenter);
    m_setupMessage->setWordWrap(true);
    m_setupMessage->setMinimumHeight(120);
    AccFormKit::valueStyle(AccColors::mutedText, 13, 600).applyTo(m_setupMessage);
    m_stack->addWidget(m_setupMessage);

    // Connected only now, because both handlers use widgets that buildFields() has just made.
    connect(m_state, &AccVoucherFormState::changed, this, &AccVoucherFormPanel::redraw);
    connect(m_state, &AccVoucherFormState::textChanged, this, &AccVoucherFormPanel::syncText);
    // Fills the inputs from the state. The amount in words and the payee are left out, since
    // syncText() only calls redraw() for them and relabel() below does that anyway.
    for (const Text which : {Text::date, Text::amount, Text::rate, Text::description})
        syncText(which);
    // Needed once here, as changeEvent() orders the rows only when the direction changes later.
    orderRows();
    relabel();
    accOnLocaleChanged(this, [this] { relabel(); });
}

// Makes one row and hands its layout back through `layout`, which lets buildFields() use a single
// variable for row after row. A row with `fixedRightToLeft` is also noted in m_fixedRows, whose
// direction orderRows() sets; other rows are mirrored with the widget as usual.
QWidget *AccVoucherFormPanel::row(QBoxLayout *&layout, bool fixedRightToLeft)
{
    auto *widget = new QWidget;
    layout = new QHBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kFieldGap);
    if (fixedRightToLeft)
        m_fixedRows << layout;
    return widget;
}

// The modes differ in their rows, display, matching, picker and setter. The switch fills in these
// parts and one field is built from them at the end. It starts without a value, because redraw()
// gives it the chosen record.
AccLookupField *AccVoucherFormPanel::buildPartyField(Mode mode)
{
    const AccVoucherSetup &setup = m_state->setup();
    const bool viewOnly = m_state->viewOnly();
    const bool expense = m_state->isExpense();
    AccLookupField::Display display;
    AccLookupField::Resolve resolve;
    AccLookupField::OpenPicker pick;
    QList<AccJsonObject> rows;
    std::function<void(const AccJsonObject *)> choose;
    switch (mode) {
    case Mode::general:
        rows = setup.types;
        display = &AccVoucherFormState::typeDisplay;
        resolve = [](const QList<AccJsonObject> &list, const QString &text) {
            return accResolveExpenseTypeByCodeOrName(list, text, accLanguage());
        };
        // `expense` is captured by value, as the picker opens long after this method has returned;
        // the types are read from the state at that moment.
        pick = [this, expense](QString query) {
            return expense ? showAccExpenseTypePickerDialog(this, m_state->setup().types, std::move(query))
                           : showAccReceiptTypePickerDialog(this, m_state->setup().types, std::move(query));
        };
        choose = [this](const AccJsonObject *row) { m_state->setType(row); };
        break;
    case Mode::supplier:
        rows = setup.suppliers;
        display = &accSupplierNameDisplay;
        resolve = &accResolveLookupByCodeOrName;
        pick = [this](QString query) {
            return showAccPurchaseSupplierPickerDialog(this, m_state->setup().suppliers, std::move(query));
        };
        choose = [this](const AccJsonObject *row) { m_state->setSupplier(row); };
        break;
    case Mode::customer:
        rows = setup.debtAccounts;
        display = &accDebtAccountNameDisplay;
        resolve = &accResolveDebtAccountByNameOrId;
        pick = [this](QString query) {
            return showAccDebtAccountPickerDialog(this, m_state->setup().debtAccounts, std::move(query));
        };
        choose = [this](const AccJsonObject *row) { m_state->setDebtAccount(row); };
        break;
    }
    // Replaces the picker chosen above, so a read-only field has no list to open.
    if (viewOnly)
        pick = [](QString) { return AccLookupField::noPick(); };
    // A cleared field passes null on, so the setter hears of a clearing as well as of a choice.
    // The pointer goes to the callback's argument and is sure to hold only during the call.
    auto *field = new AccLookupField(
        std::nullopt, rows,
        [choose](const std::optional<AccJsonObject> &row) { choose(row ? &*row : nullptr); }, display, resolve,
        pick);
    field->setObjectName(QStringLiteral("voucherParty%1").arg(int(mode)));
    return field;
}

// Builds the form from top to bottom. Captions are created empty because relabel() fills them, and
// boxes with derived values start with a placeholder until redraw() sets theirs.
QWidget *AccVoucherFormPanel::buildFields()
{
    const bool viewOnly = m_state->viewOnly();
    auto *fields = new QWidget;
    auto *column = new QVBoxLayout(fields);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kRowGap);

    // Date, then currency.
    QBoxLayout *layout = nullptr;
    QWidget *dateRow = row(layout, true);
    m_date = AccFormKit::dateField(m_state->text(Text::date));
    m_date->setObjectName(QStringLiteral("voucherDate"));
    // textChanged also fires for text set by code, so a date that was not typed reaches the state
    // too. syncText() compares before it writes, which keeps the two from calling each other
    // without end.
    connect(m_date->edit(), &QLineEdit::textChanged, this,
            [this](const QString &text) { m_state->setText(Text::date, text); });
    m_dateLabel = AccFormKit::labeledField(QString(), m_date);
    m_currency = new AccLookupField(
        chosen(m_state->currency()), m_state->setup().currencies,
        [this](const std::optional<AccJsonObject> &row) { m_state->setCurrency(row ? &*row : nullptr); },
        &accCurrencyCodeDisplay, &accResolveLookupByCodeOrName,
        [this, viewOnly](QString query) {
            if (viewOnly)
                return AccLookupField::noPick();
            return showAccPurchaseCurrencyPickerDialog(this, m_state->setup().currencies, std::move(query));
        });
    m_currency->setObjectName(QStringLiteral("voucherCurrency"));
    m_currencyLabel = AccFormKit::labeledField(QString(), m_currency);
    layout->addWidget(m_dateLabel, 1);
    layout->addWidget(m_currencyLabel, 1);
    column->addWidget(dateRow);

    // The cash account of the currency.
    m_cashAccount = AccFormKit::readOnlyValueBox(accDash, AccColors::mutedText);
    m_cashAccount->setObjectName(QStringLiteral("voucherCashAccount"));
    m_cashAccountLabel = AccFormKit::labeledField(QString(), m_cashAccount);
    column->addWidget(m_cashAccountLabel);

    // The party box.
    auto *box = new AccDecoratedBox(AccFormKit::fieldShellDecoration());
    box->setObjectName(QStringLiteral("voucherPartyBox"));
    auto *boxColumn = new QVBoxLayout(box);
    boxColumn->setContentsMargins(kBoxPadding, kBoxPadding, kBoxPadding, kBoxPadding);
    boxColumn->setSpacing(kRowGap);
    auto *options = new QWidget;
    options->setObjectName(QStringLiteral("voucherModes"));
    accSetAccessibleRole(options, QAccessible::Grouping);
    m_modeGroup = options;
    auto *optionsLayout = new AccWrapLayout(16, 6, options);
    // Keeps one option checked at a time. A mode's number serves as button id, as index into
    // m_modes and m_party and as part of the object names, so the enum's values must stay valid
    // indexes.
    auto *group = new QButtonGroup(this);
    for (const Mode mode : {Mode::supplier, Mode::general, Mode::customer}) {
        auto *option = new QRadioButton;
        option->setObjectName(QStringLiteral("voucherMode%1").arg(int(mode)));
        group->addButton(option, int(mode));
        optionsLayout->addWidget(option);
        m_modes[int(mode)] = option;
        // Also the option already chosen: choosing it again clears as a change does.
        connect(option, &QRadioButton::clicked, this, [this, mode] {
            // A read-only form keeps its mode, whatever reaches the option.
            if (m_state->viewOnly()) {
                // The click has already moved the mark, so it is put back on the state's mode.
                m_modes[int(m_state->mode())]->setChecked(true);
                return;
            }
            m_state->setMode(mode);
        });
        if (viewOnly) {
            // Greyed as every read-only field is, the chosen one still marked.
            option->setEnabled(false);
            option->setAttribute(Qt::WA_TransparentForMouseEvents);
            option->setFocusPolicy(Qt::NoFocus);
        }
    }
    boxColumn->addWidget(options);
    boxColumn->addWidget(accFormDivider(box));

    QWidget *partyRow = row(layout, true);
    // The party fields lie in one stack, of which redraw() shows the current mode's. It finds the
    // stack through a field's parent widget, so they must stay direct children of `partyFields`.
    auto *partyFields = new QWidget;
    auto *partyStack = new QStackedLayout(partyFields);
    partyStack->setContentsMargins(0, 0, 0, 0);
    for (const Mode mode : {Mode::supplier, Mode::general, Mode::customer}) {
        m_party[int(mode)] = buildPartyField(mode);
        partyStack->addWidget(m_party[int(mode)]);
    }
    m_partyLabel = AccFormKit::labeledField(QString(), partyFields);
    m_accountCode = AccFormKit::readOnlyValueBox(accDash);
    m_accountCode->setObjectName(QStringLiteral("voucherAccountCode"));
    m_accountCodeLabel = AccFormKit::labeledField(QString(), m_accountCode);
    // Shares of 3 to 2: of 500 pixels left after the gap, the party gets about 300 and the code
    // 200. The cost centre row uses the same shares, so the columns line up.
    layout->addWidget(m_partyLabel, 3);
    layout->addWidget(m_accountCodeLabel, 2);
    boxColumn->addWidget(partyRow);

    QWidget *centreRow = row(layout, true);
    m_costCentre = AccFormKit::readOnlyValueBox(m_state->restaurantName());
    m_costCentre->setObjectName(QStringLiteral("voucherCostCentre"));
    m_costCentreLabel = AccFormKit::labeledField(QString(), m_costCentre);
    // A constant text; unlike the name beside it, it is not read from the state.
    m_costCentreNo = AccFormKit::readOnlyValueBox(QStringLiteral("1"));
    m_costCentreNoLabel = AccFormKit::labeledField(QString(), m_costCentreNo);
    layout->addWidget(m_costCentreLabel, 3);
    layout->addWidget(m_costCentreNoLabel, 2);
    boxColumn->addWidget(centreRow);
    column->addWidget(box);

    // Amount, then the amount in words, in the language's own direction.
    QWidget *amountRow = row(layout, false);
    m_amount = AccFormKit::inlineNumberField();
    m_amount->setObjectName(QStringLiteral("voucherAmount"));
    m_amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_amount->setReadOnly(viewOnly);
    // textEdited fires for the user's edits only, so an amount written by syncText() does not come
    // back as an edit.
    connect(m_amount, &QLineEdit::textEdited, this, [this](const QString &text) { m_state->setText(Text::amount, text); });
    m_amountLabel = AccFormKit::labeledField(QString(), m_amount);
    m_amountLabel->setFixedWidth(amountWidth);
    m_amountWords = AccFormKit::readOnlyValueBox(accDash, AccColors::text, 600);
    // The box is sized for two lines and its label is capped at two below; change both together.
    accSetValueBoxLines(m_amountWords, 2);
    m_amountWords->setObjectName(QStringLiteral("voucherAmountWords"));
    m_amountWords->label()->setMaxLines(2);
    m_amountWordsLabel = AccFormKit::labeledField(QString(), m_amountWords);
    layout->addWidget(m_amountLabel);
    layout->addWidget(m_amountWordsLabel, 1);
    column->addWidget(amountRow);

    m_description = AccFormKit::multiLineTextField();
    m_description->setObjectName(QStringLiteral("voucherDescription"));
    m_description->setFixedHeight(descriptionHeight);
    m_description->setReadOnly(viewOnly);
    // QPlainTextEdit has no signal for typing alone, so this also runs when syncText() shows a
    // text. Both sides read the field with accKeptText(), so the comparison there sees the same
    // text that is stored here.
    connect(m_description, &QPlainTextEdit::textChanged, this,
            [this] { m_state->setText(Text::description, accKeptText(m_description)); });
    m_descriptionLabel = AccFormKit::labeledField(QString(), m_description);
    column->addWidget(m_descriptionLabel);

    // Exchange rate, then the IQD equivalent.
    QWidget *rateRow = row(layout, true);
    m_rate = AccFormKit::inlineNumberField();
    m_rate->setObjectName(QStringLiteral("voucherRate"));
    // Unlike the amount, the rate is not made read-only here: that depends on the currency too, so
    // redraw() decides it.
    connect(m_rate, &QLineEdit::textEdited, this, [this](const QString &text) { m_state->setText(Text::rate, text); });
    m_rateLabel = AccFormKit::labeledField(QString(), m_rate);
    m_equivalent = AccFormKit::readOnlyValueBox(QString());
    m_equivalent->setObjectName(QStringLiteral("voucherEquivalent"));
    m_equivalentLabel = AccFormKit::labeledField(QString(), m_equivalent);
    layout->addWidget(m_rateLabel, 1);
    layout->addWidget(m_equivalentLabel, 1);
    column->addWidget(rateRow);

    accSetFieldViewOnly(m_date, viewOnly);
    accSetFieldViewOnly(m_currency, viewOnly);
    for (AccLookupField *field : m_party)
        accSetFieldViewOnly(field, viewOnly);
    // A read-only line or text edit can still take the focus, so the focus policy is removed as
    // well and Tab passes these inputs by.
    if (viewOnly) {
        m_description->setFocusPolicy(Qt::NoFocus);
        m_amount->setFocusPolicy(Qt::NoFocus);
        m_rate->setFocusPolicy(Qt::NoFocus);
        for (QLineEdit *edit : {m_date->edit(), m_currency->lineEdit()})
            edit->setFocusPolicy(Qt::NoFocus);
        for (AccLookupField *field : m_party)
            field->lineEdit()->setFocusPolicy(Qt::NoFocus);
    }
    // Takes up spare height, so the rows stay together at the top.
    column->addStretch(1);
    return fields;
}

// Carries one text from the state into its field, and only when the two differ. This matters while
// typing: with a 5 typed before "00", field and state both hold "500", so the field is left alone.
// Writing it again would send the cursor of a line edit to the end.
void AccVoucherFormPanel::syncText(Text which)
{
    const QString value = m_state->text(which);
    switch (which) {
    case Text::date:
        if (m_date->edit()->text() != value)
            m_date->setText(value);
        break;
    case Text::amount:
        if (m_amount->text() != value)
            m_amount->setText(value);
        break;
    case Text::rate:
        if (m_rate->text() != value)
            m_rate->setText(value);
        break;
    case Text::description:
        if (accKeptText(m_description) != value)
            accShowKeptText(m_description, value);
        break;
    case Text::amountWords:
    case Text::payee:
        // Neither text has an input of its own to write to, so the derived boxes are drawn again
        // instead.
        redraw();
        break;
    }
}

// Takes the whole picture from the state and calls none of its setters, so it may run at any time
// after buildFields(), also several times in a row.
void AccVoucherFormPanel::redraw()
{
    // A missing part of the setup puts its message in place of the whole form. The fields are
    // still updated below, so they are right when the form comes back.
    const std::optional<QString> missing = m_state->setupMissingKey();
    m_stack->setCurrentIndex(missing ? 1 : 0);
    if (missing)
        m_setupMessage->setText(accT(*missing));

    const Mode mode = m_state->mode();
    // setChecked() does not emit `clicked`, so marking the option here does not run setMode()
    // again.
    m_modes[int(mode)]->setChecked(true);
    // Tab stops at the chosen option only; the arrows reach the others.
    if (!m_state->viewOnly()) {
        // A read-only form skips this, since it would undo the NoFocus its options got in
        // buildFields().
        for (QRadioButton *option : m_modes)
            option->setFocusPolicy(option == m_modes[int(mode)] ? Qt::StrongFocus : Qt::ClickFocus);
    }
    // The first field stands for all of them, as they share one parent. The cast holds only while
    // that parent's layout is the QStackedLayout made in buildFields().
    static_cast<QStackedLayout *>(m_party[0]->parentWidget()->layout())->setCurrentWidget(m_party[int(mode)]);
    // Every party field gets its record, not just the visible one, so a hidden field does not keep
    // a choice the state has dropped.
    m_party[int(Mode::general)]->setValue(chosen(m_state->type()));
    m_party[int(Mode::supplier)]->setValue(chosen(m_state->supplier()));
    m_party[int(Mode::customer)]->setValue(chosen(m_state->debtAccount()));
    m_currency->setValue(chosen(m_state->currency()));
    m_accountCode->setText(m_state->partyAccountCode());

    // The cash account: grey without a currency, red "—" without an account.
    if (!m_state->currency()) {
        m_cashAccount->setText(accDash);
        setValueColor(m_cashAccount, AccColors::mutedText);
    } else if (const AccJsonObject *account = m_state->linkedCashAccount()) {
        m_cashAccount->setText(AccCashByCurrency::displayLabel(account, accLanguage()));
        setValueColor(m_cashAccount, AccColors::primary);
    } else {
        m_cashAccount->setText(accDash);
        setValueColor(m_cashAccount, AccColors::error);
    }

    const QString words = m_state->text(Text::amountWords);
    m_amountWords->setText(words.isEmpty() ? accDash : words);
    // Decided at each redraw, because choosing another currency can lock or free the rate.
    m_rate->setReadOnly(m_state->viewOnly() || m_state->isIqd());
    // A figure and its code read left to right in either language.
    m_equivalent->setText(accLtrIsolated(m_state->equivalentText()));
    // The caption depends on the mode, so it is renewed here and not only when the language
    // changes.
    relabelParty();
}

// A receipt has a caption for each mode, an expense only two: there the supplier shares the
// caption of the general type, and only the debt account has its own.
void AccVoucherFormPanel::relabelParty()
{
    const Mode mode = m_state->mode();
    if (m_state->isExpense()) {
        m_partyLabel->setLabel(accT(mode == Mode::customer ? QStringLiteral("expenses.fieldDebtAccount")
                                                           : QStringLiteral("expenses.fieldTypeName")));
    } else {
        const char *key = mode == Mode::supplier ? "receipts.fieldSupplier"
            : mode == Mode::general               ? "receipts.fieldType"
                                                  : "receipts.fieldDebtAccount";
        m_partyLabel->setLabel(accT(QLatin1String(key)));
    }
}

void AccVoucherFormPanel::relabel()
{
    // Turns a short name into the state's full key and translates it. Hints bypass it and use
    // fixed keys.
    const auto label = [this](const char *name) { return accT(m_state->labelKey(name)); };
    m_dateLabel->setLabel(label("fieldDate"));
    m_currencyLabel->setLabel(label("fieldCurrency"));
    m_currency->setHint(accT(QStringLiteral("purchases.currencyLookupHint")));
    m_cashAccountLabel->setLabel(label("fieldCashAccount"));
    const bool expense = m_state->isExpense();
    m_modes[int(Mode::supplier)]->setText(label(expense ? "modeSupplierOnly" : "modeSupplier"));
    m_modes[int(Mode::general)]->setText(label("modeGeneral"));
    m_modes[int(Mode::customer)]->setText(label("modeCustomer"));
    m_modeGroup->setAccessibleName(label("fieldPartyType"));
    m_party[int(Mode::general)]->setHint(
        accT(expense ? QStringLiteral("expenses.searchHint") : QStringLiteral("receipts.typeLookupHint")));
    m_party[int(Mode::supplier)]->setHint(accT(QStringLiteral("suppliers.supplierLookupHint")));
    m_party[int(Mode::customer)]->setHint(accT(QStringLiteral("receipts.debtAccountLookupHint")));
    m_accountCodeLabel->setLabel(expense ? label("fieldTypeCode") : label("fieldAccountCode"));
    m_costCentreLabel->setLabel(label("fieldCostCenter"));
    m_costCentreNoLabel->setLabel(label("fieldCostCenterNo"));
    m_amountLabel->setLabel(label("fieldAmount"));
    m_amountWordsLabel->setLabel(label("fieldAmountWords"));
    m_descriptionLabel->setLabel(label("fieldDescription"));
    m_rateLabel->setLabel(label("fieldExchangeRate"));
    m_equivalentLabel->setLabel(label("fieldEquivalent"));
    // The type's name, the amount in words and the cash account follow the language.
    m_party[int(Mode::general)]->setValue(std::nullopt);
    // With the type emptied just before, the redraw() below sets a value that differs from the
    // field's, so the name appears in the new language. The state renews its own texts in between,
    // ahead of that redraw.
    m_state->followLanguage();
    // Called directly, so the boxes are redrawn even if followLanguage() signals no change.
    redraw();
}

// Keeps the order of the rows in m_fixedRows the same in both directions: the date, added before
// the currency, stands to its right in a left-to-right language as well. The amount row is not
// among them and turns with the language.
void AccVoucherFormPanel::orderRows()
{
    // A box laid out right to left in a right-to-left widget runs left to
    // right: so the first field stands at the right in either language.
    const QBoxLayout::Direction direction = isRightToLeft() ? QBoxLayout::LeftToRight : QBoxLayout::RightToLeft;
    // as_const keeps the loop from detaching the shared list; the layouts it points to are changed
    // all the same.
    for (QBoxLayout *layout : std::as_const(m_fixedRows))
        layout->setDirection(direction);
}

void AccVoucherFormPanel::changeEvent(QEvent *event)
{
    // The fixed rows have a direction set by hand, which Qt mirrors when the widget's direction
    // flips; without a new order here the first field would end up at the left.
    if (event->type() == QEvent::LayoutDirectionChange)
        orderRows();
    QWidget::changeEvent(event);
}
