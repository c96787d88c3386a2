/*
 * Builds the supplier form and runs it as a dialog that hands back what was entered. The
 * constructor fills the inputs from the supplier being changed, then each edit of the name or the
 * code goes through recheck(), which updates the duplicate line and emits checksChanged.
 * showAccSupplierFormDialog listens to that signal to switch the save button, and its save
 * callback copies fields() into a result shared with the waiting coroutine. The labels are created
 * empty and get their texts in relabel(), so a change of language leaves the typed values alone.
 */
#include "screens/modules/suppliers/acc_supplier_form_dialog.h"

#include "core/acc_json_coercion.h"
#include "l10n/acc_l10n.h"
#include "theme/acc_icons.h"
#include "theme/acc_theme.h"
#include "widgets/acc_dialog_actions.h"
#include "widgets/acc_elided_label.h"
#include "widgets/acc_form_kit.h"
#include "widgets/acc_kept_text.h"
#include "widgets/acc_line_dialog.h"
#include "widgets/acc_switch.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// Between two fields, and between the code and its duplicate line.
constexpr int supplierFieldGap = 12;
constexpr int duplicateGap = 4;
constexpr AccTextStyle duplicateStyle{11, 600, AccColors::error, 1.3};

// Gives an empty text both for a new supplier and for a row without a readable value under the
// key, so the constructor can prefill every field the same way.
QString existingText(const std::optional<AccJsonObject> &existing, std::string_view key)
{
    return existing ? asString(*existing, key).value_or(QString()) : QString();
}

} // namespace

AccSupplierFormDialog::AccSupplierFormDialog(AccSupplierCodeTest isCodeDuplicate,
                                             const std::optional<AccJsonObject> &existing, QWidget *parent)
    : QWidget(parent), m_isCodeDuplicate(std::move(isCodeDuplicate))
{
    setObjectName(QStringLiteral("accSupplierForm"));
    m_name = AccFormKit::inlineTextField();
    m_name->setObjectName(QStringLiteral("accSupplierName"));
    accShowKeptText(m_name, existingText(existing, "name"));
    m_code = AccFormKit::inlineTextField();
    m_code->setObjectName(QStringLiteral("accSupplierCode"));
    accShowKeptText(m_code, existingText(existing, "code"));
    m_phone = AccFormKit::inlineTextField();
    m_phone->setObjectName(QStringLiteral("accSupplierPhone"));
    accShowKeptText(m_phone, existingText(existing, "phone"));
    m_address = AccFormKit::multiLineTextField(nullptr, QString(), 2);
    m_address->setObjectName(QStringLiteral("accSupplierAddress"));
    accShowKeptText(m_address, existingText(existing, "address"));
    // Only the JSON value true: a pay-on-purchase supplier pays from the cash
    // account at every posting, so nothing else switches it on.
    const AccJson *pay = existing ? accJsonFind(*existing, "pay_on_purchase") : nullptr;
    // The null test comes first because accJsonFind gives a pointer, and is_boolean() comes before
    // get<bool>() so that a number or a text under the key is never read as a bool.
    m_payOnPurchase = new AccSwitchRow(QString(), pay && pay->is_boolean() && pay->get<bool>());
    m_payOnPurchase->setObjectName(QStringLiteral("accSupplierPayOnPurchase"));
    m_duplicate = new AccElidedLabel(duplicateStyle);
    m_duplicate->setMaxLines(3);

    m_nameLabel = AccFormKit::labeledField(QString(), m_name);
    m_codeLabel = AccFormKit::labeledField(QString(), m_code);
    m_phoneLabel = AccFormKit::labeledField(QString(), m_phone);
    m_addressLabel = AccFormKit::labeledField(QString(), m_address);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_nameLabel);
    column->addSpacing(supplierFieldGap);
    column->addWidget(m_codeLabel);
    // The gap of 12 between code and phone is split around the duplicate line: 4 above it and 12 -
    // 4 = 8 below. While the line is hidden the two parts still add up to 12, the same as between
    // the other fields.
    column->addSpacing(duplicateGap);
    column->addWidget(m_duplicate);
    column->addSpacing(supplierFieldGap - duplicateGap);
    column->addWidget(m_phoneLabel);
    column->addSpacing(supplierFieldGap);
    column->addWidget(m_addressLabel);
    column->addSpacing(supplierFieldGap - 4);
    column->addWidget(m_payOnPurchase);

    // Connected after the fields are prefilled, so the prefilling itself does not run the checks.
    // The recheck() at the end of the constructor does it once, when all the widgets it touches
    // exist.
    connect(m_name, &QLineEdit::textChanged, this, &AccSupplierFormDialog::recheck);
    connect(m_code, &QLineEdit::textChanged, this, &AccSupplierFormDialog::recheck);
    accOnLocaleChanged(this, [this] { relabel(); });
    recheck();
}

// Every text of the form that depends on the language is set here. A new label needs its line here
// too, or it stays empty.
void AccSupplierFormDialog::relabel()
{
    m_nameLabel->setLabel(accT(QStringLiteral("suppliers.fieldName")));
    m_codeLabel->setLabel(accT(QStringLiteral("suppliers.fieldCode")));
    m_phoneLabel->setLabel(accT(QStringLiteral("suppliers.fieldPhone")));
    m_addressLabel->setLabel(accT(QStringLiteral("suppliers.fieldAddress")));
    m_payOnPurchase->setTitle(accT(QStringLiteral("suppliers.payOnPurchase")));
    m_payOnPurchase->setSubtitle(accT(QStringLiteral("suppliers.payOnPurchaseHint")));
    m_duplicate->setText(accT(QStringLiteral("suppliers.codeDuplicate")));
}

bool AccSupplierFormDialog::nameEmpty() const
{
    // A name of blanks only counts as empty, in line with fields(), which trims what it returns.
    return m_name->text().trimmed().isEmpty();
}

bool AccSupplierFormDialog::codeDuplicate() const
{
    // An empty function means there is no test, and then no code is a duplicate. The code is
    // trimmed before the test, so " A1 " is asked about as "A1".
    return m_isCodeDuplicate && m_isCodeDuplicate(m_code->text().trimmed());
}

AccSupplierFields AccSupplierFormDialog::fields() const
{
    // The values are matched to the members of AccSupplierFields by position: name, code, phone,
    // address, switch. The first four are all texts, so swapping two of them would still compile
    // and save them under the wrong keys.
    return {accKeptText(m_name).trimmed(), accKeptText(m_code).trimmed(), accKeptText(m_phone).trimmed(),
            accKeptText(m_address).trimmed(), m_payOnPurchase->isChecked()};
}

// The signal goes out on every call, even when the outcome of the checks is the same as before.
// Listeners therefore read canSave() again instead of counting on a change.
void AccSupplierFormDialog::recheck()
{
    const bool duplicate = codeDuplicate();
    m_duplicate->setVisible(duplicate);
    accSetFieldError(m_code, duplicate);
    Q_EMIT checksChanged();
}

// The test, the title key and the existing supplier are taken by value because the coroutine goes
// on after the caller's expression has ended, when references to temporaries would no longer hold.
QCoro::Task<std::optional<AccSupplierFields>>
showAccSupplierFormDialog(QWidget *context, AccSupplierCodeTest isCodeDuplicate, QString titleKey,
                          std::optional<AccJsonObject> existing)
{
    auto *view = new AccSupplierFormDialog(std::move(isCodeDuplicate), existing);
    // Shared between the save callback and this coroutine, so the result can still be read when
    // the view is gone. It holds none until the callback stores the fields.
    const auto saved = std::make_shared<std::optional<AccSupplierFields>>();
    AccDialogShell *dialog = accLineDialogShell(context, view, AccIcons::localShipping, titleKey,
                                                AccSupplierFormDialog::maxWidth, AccSupplierFormDialog::maxHeight,
                                                [body = QPointer(view), saved] {
                                                    // The checks are asked again at the moment of
                                                    // saving, not only through the state of the button.
                                                    // The guarded pointer turns null when the view is
                                                    // destroyed, and in both cases nothing is stored.
                                                    if (!body || !body->canSave())
                                                        return false;
                                                    *saved = body->fields();
                                                    return true;
                                                });
    // Save is enabled only while the checks pass.
    QPushButton *save = qobject_cast<AccDialogActions *>(dialog->actions())->confirmButton();
    const auto follow = [view, save] { save->setEnabled(view->canSave()); };
    QObject::connect(view, &AccSupplierFormDialog::checksChanged, save, follow);
    // The constructor ran its first recheck() before this connection existed, so the button is set
    // once by hand. A new supplier with a blank name thus starts with saving disabled.
    follow();
    co_await accRunLineDialog(dialog, view->nameField());
    // Only the shared result is read after the wait, never the view or the dialog. It is still
    // none if the callback stored nothing.
    co_return *saved;
}
