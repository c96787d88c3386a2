#pragma once

#include "core/acc_json.h"
#include "screens/modules/suppliers/acc_supplier_fields.h"

#include <QCoroTask>
#include <QWidget>

#include <functional>
#include <optional>

class AccElidedLabel;
class AccLabeledField;
class AccSwitchRow;
class QLineEdit;
class QPlainTextEdit;

// Tells whether another supplier already uses a code (as typed).
using AccSupplierCodeTest = std::function<bool(const QString &code)>;

// The body of the supplier form: name, code, phone, a two-line address and
// the pay-on-purchase switch, prefilled from the supplier being changed. It
// checks the name and the code on every keystroke: while the name is blank
// or the code is another supplier's (the red line under the code says so),
// the form cannot be saved. It sends nothing itself. Open it through
// showAccSupplierFormDialog.
class AccSupplierFormDialog : public QWidget
{
    Q_OBJECT

public:
    static constexpr qreal maxWidth = 480;
    static constexpr qreal maxHeight = 560;

    AccSupplierFormDialog(AccSupplierCodeTest isCodeDuplicate, const std::optional<AccJsonObject> &existing,
                          QWidget *parent = nullptr);

    QLineEdit *nameField() const { return m_name; }
    QLineEdit *codeField() const { return m_code; }
    QLineEdit *phoneField() const { return m_phone; }
    QPlainTextEdit *addressField() const { return m_address; }
    AccSwitchRow *payOnPurchaseRow() const { return m_payOnPurchase; }
    // The red line under the code, shown while the code is a duplicate.
    AccElidedLabel *duplicateLine() const { return m_duplicate; }

    bool nameEmpty() const;
    bool codeDuplicate() const;
    bool canSave() const { return !nameEmpty() && !codeDuplicate(); }
    // The entered fields, trimmed.
    AccSupplierFields fields() const;

Q_SIGNALS:
    // The name or the code changed: canSave() may have changed.
    void checksChanged();

private:
    void relabel();
    void recheck();

    AccSupplierCodeTest m_isCodeDuplicate;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_code = nullptr;
    QLineEdit *m_phone = nullptr;
    QPlainTextEdit *m_address = nullptr;
    AccSwitchRow *m_payOnPurchase = nullptr;
    AccElidedLabel *m_duplicate = nullptr;
    AccLabeledField *m_nameLabel = nullptr;
    AccLabeledField *m_codeLabel = nullptr;
    AccLabeledField *m_phoneLabel = nullptr;
    AccLabeledField *m_addressLabel = nullptr;
};

// Opens the supplier form over the window of `context`, titled with the
// label `titleKey` ("suppliers.add" or "suppliers.edit"), and gives the
// entered fields when the user saves, or none when the form is closed
// otherwise (Cancel, the close button, Escape). `existing` is the supplier
// to change, none for a new one; `isCodeDuplicate` is asked on every change
// of the code (the caller leaves the supplier itself out of its test). A
// click beside the form does not close it.
//
//   const std::optional<AccSupplierFields> fields = co_await showAccSupplierFormDialog(
//       this, [this](const QString &code) { return m_list.isCodeDuplicate(code); },
//       QStringLiteral("suppliers.add"));
//   if (!self || !fields) co_return;
QCoro::Task<std::optional<AccSupplierFields>>
showAccSupplierFormDialog(QWidget *context, AccSupplierCodeTest isCodeDuplicate, QString titleKey,
                          std::optional<AccJsonObject> existing = std::nullopt);
