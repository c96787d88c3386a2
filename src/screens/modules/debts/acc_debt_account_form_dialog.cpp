/*
 * Lets the user enter or change a debt account and runs the caller's save with what was entered.
 * The constructor builds the fields from the existing account, if there is one, and gives the save
 * action its rule, its task and its failure text. The values of each save are stored before the
 * request goes out, so that a lost answer is settled against what was sent. Texts that depend on
 * the language are set apart from the fields, and a coroutine opens the dialog, waits for its end
 * and tells whether it was accepted.
 */
#include "screens/modules/debts/acc_debt_account_form_dialog.h"

#include "core/acc_api_exception.h"
#include "core/acc_async.h"
#include "core/acc_json_coercion.h"
#include "core/acc_settled.h"
#include "l10n/acc_l10n.h"
#include "theme/acc_icons.h"
#include "theme/acc_text.h"
#include "widgets/acc_dialog_end.h"
#include "widgets/acc_dialog_save.h"
#include "widgets/acc_form_kit.h"
#include "widgets/acc_labeled_field.h"
#include "widgets/acc_switch.h"

#include <QComboBox>
#include <QCoroSignal>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>

#include <exception>
#include <optional>

namespace {

// These keys are what is stored and sent; the user sees the labels that typeLabel gives for them.
const QString kPerson = QStringLiteral("person");
const QString kCompany = QStringLiteral("company");
const QString kOwner = QStringLiteral("owner");

} // namespace

// The shell starts with an empty title, which relabel sets at the end. The arguments are moved
// into the members, so the body must read m_types and m_existing, not the parameters.
AccDebtAccountFormDialog::AccDebtAccountFormDialog(QWidget *parent, QString titleKey, AccTextMap types,
                                                   std::optional<AccJsonObject> existing, Save save,
                                                   AccBodySettle settle)
    : AccDialogShell(parent, QString(), AccIcons::accountBalanceWallet, nullptr, nullptr, {}, dialogWidth, false,
                     dialogMaxHeight)
    , m_titleKey(std::move(titleKey))
    , m_types(std::move(types))
    , m_existing(std::move(existing))
    , m_save(std::move(save))
    , m_settle(std::move(settle))
{
    setObjectName(QStringLiteral("accDebtAccountFormDialog"));
    m_form = new QWidget;
    auto *column = new QVBoxLayout(m_form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(fieldGap);

    m_name = AccFormKit::inlineTextField();
    m_name->setText(m_existing ? asString(*m_existing, "name").value_or(QString()) : QString());
    m_nameLabel = AccFormKit::labeledField(QString(), m_name);
    column->addWidget(m_nameLabel);

    m_type = new QComboBox;
    m_type->setObjectName(QStringLiteral("accDebtAccountType"));
    m_type->setFont(AccTextStyle{.size = 12, .weight = 600}.font());
    m_type->setFrame(false);
    // Entries get only their key here; relabel gives them their text and finds it by that key.
    for (const QString &key : typeOptions(m_types))
        m_type->addItem(QString(), key);
    // A start type missing from the box would give -1, which is raised to the first entry.
    m_type->setCurrentIndex(qMax(0, m_type->findData(startType(m_types, m_existing))));
    m_typeLabel = AccFormKit::labeledField(QString(), AccFormKit::fieldShell({m_type}));
    column->addWidget(m_typeLabel);

    m_notes = AccFormKit::multiLineTextField(nullptr, QString(), 2);
    m_notes->setPlainText(m_existing ? asString(*m_existing, "notes").value_or(QString()) : QString());
    m_notesLabel = AccFormKit::labeledField(QString(), m_notes);
    column->addWidget(m_notesLabel);

    // For a new account m_active stays null, which relabel and values() both check.
    if (m_existing) {
        // Active unless the service stored the boolean false.
        const AccJson *active = accJsonFind(*m_existing, "is_active");
        // A stored false turns the switch off; a missing value, null or the number 0 leaves it on.
        m_active = new AccSwitchRow(QString(), !(active && active->is_boolean() && !active->get<bool>()));
        column->addWidget(m_active);
    }
    setBody(m_form);

    m_saveAction = new AccDialogSave(this, {.enabled = [this] { return canSave(); },
                                            .task = [this] {
                                                // Kept before the save starts, because settle
                                                // compares against these values and not against the
                                                // fields. A second try replaces those of the first.
                                                m_sent.emplace(values());
                                                return m_save(accSent(m_sent));
                                            },
                                            .settle = [this] { return accSettleBody(m_settle, accSent(m_sent)); },
                                            .failureText = [](std::exception_ptr failure) {
                                                // The message of a refusal is shown when it has one;
                                                // a blank message, or a failure of another kind,
                                                // falls back to the general error text.
                                                const std::optional<AccApiException> refusal = accApiRefusal(failure);
                                                const QString message = refusal ? refusal->message().trimmed() : QString();
                                                return message.isEmpty() ? accErrorText(failure) : message;
                                            }});
    // Whether Save is enabled hangs on the name alone, so only this field has to ask for a new
    // check.
    connect(m_name, &QLineEdit::textChanged, m_saveAction, &AccDialogSave::refresh);
    relabel();
    accOnLocaleChanged(this, [this] { relabel(); });
}

// The list returned is never empty, since the three built-in keys step in when the service sent no
// types; startType relies on this.
QStringList AccDebtAccountFormDialog::typeOptions(const AccTextMap &types)
{
    return types.isEmpty() ? QStringList{kPerson, kCompany, kOwner} : types.keys();
}

QString AccDebtAccountFormDialog::typeLabel(const AccTextMap &types, const QString &key)
{
    // The service's label wins even for a built-in key: if it names "owner", the translated text
    // below is not used.
    if (const std::optional<QString> label = types.value(key))
        return *label;
    if (key == kOwner)
        return accT(QStringLiteral("debt_accounts.typeOwner"));
    if (key == kCompany)
        return accT(QStringLiteral("debt_accounts.typeCompany"));
    // Also reached by a key that is neither built in nor labelled by the service.
    return accT(QStringLiteral("debt_accounts.typePerson"));
}

QString AccDebtAccountFormDialog::startType(const AccTextMap &types, const std::optional<AccJsonObject> &existing)
{
    const QStringList options = typeOptions(types);
    const QString stored = existing ? asString(*existing, "type").value_or(QString()) : QString();
    // A stored type the service still offers is kept, so that saving an
    // untouched account never changes its type.
    if (!stored.isEmpty() && options.contains(stored))
        return stored;
    // Reached for a new account, or when the stored type is no longer offered. With the options
    // "bank" and "person" and a stored "shop" the form starts on "person"; with "bank" and "staff"
    // it starts on "bank".
    if (options.contains(kPerson) || options.isEmpty())
        return kPerson;
    return options.first();
}

// Changes texts only, so a change of language keeps what was typed and chosen. The type keys stay
// in the item data, and the selection with them.
void AccDebtAccountFormDialog::relabel()
{
    setTitle(accT(m_titleKey));
    // The star marks the name as required, the same rule that canSave checks.
    m_nameLabel->setLabel(accT(QStringLiteral("debt_accounts.fieldName")) + QStringLiteral(" *"));
    m_typeLabel->setLabel(accT(QStringLiteral("debt_accounts.fieldType")));
    m_notesLabel->setLabel(accT(QStringLiteral("debt_accounts.fieldNotes")));
    for (int i = 0; i < m_type->count(); ++i)
        m_type->setItemText(i, typeLabel(m_types, m_type->itemData(i).toString()));
    if (m_active)
        m_active->setTitle(accT(QStringLiteral("debt_accounts.fieldActive")));
}

// Reads the fields at the moment of the call. Name and notes are trimmed, so " Ali " goes out as
// "Ali".
AccJsonObject AccDebtAccountFormDialog::values() const
{
    AccJsonObject values;
    values["name"] = m_name->text().trimmed().toStdString();
    const QString type = m_type->currentData().toString();
    // An entry without a key is sent as "person", so the type is never empty.
    values["type"] = (type.isEmpty() ? kPerson : type).toStdString();
    values["notes"] = m_notes->toPlainText().trimmed().toStdString();
    values["is_active"] = m_active ? m_active->isChecked() : true;
    return values;
}

// A name of spaces alone counts as empty, in line with the trimming in values().
bool AccDebtAccountFormDialog::canSave() const
{
    return !m_name->text().trimmed().isEmpty();
}

AccDialogActions *AccDebtAccountFormDialog::actionsRow() const
{
    return m_saveAction->actionsRow();
}

bool AccDebtAccountFormDialog::isSaving() const
{
    return m_saveAction->busy();
}

// Goes through the save action instead of calling m_save, so that the action's own checks apply.
void AccDebtAccountFormDialog::save()
{
    m_saveAction->trigger();
}

QCoro::Task<bool> showAccDebtAccountFormDialog(QWidget *context, QString titleKey, AccTextMap types,
                                               std::optional<AccJsonObject> existing,
                                               AccDebtAccountFormDialog::Save save, AccBodySettle settle)
{
    // The dialog can be destroyed with its parent while the coroutine waits; the QPointer then
    // turns null instead of dangling.
    const QPointer<AccDebtAccountFormDialog> dialog(new AccDebtAccountFormDialog(
        context, std::move(titleKey), std::move(types), std::move(existing), std::move(save), std::move(settle)));
    // Set up before open(), so that an end of the dialog cannot come before something listens for
    // it.
    AccDialogEnd end(dialog);
    dialog->open();
    dialog->nameField()->setFocus();
    const int result = co_await qCoro(&end, &AccDialogEnd::ended);
    // Deleted only if it still exists, and through the event loop, since the dialog's own code may
    // still be running when the wait ends.
    if (dialog)
        dialog->deleteLater();
    co_return result == QDialog::Accepted;
}
