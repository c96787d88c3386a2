#pragma once

#include "core/acc_async.h"
#include "data/repositories/acc_repositories.h"
#include "models/acc_purchase.h"
#include "widgets/acc_dialog_shell.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

class AccDataTable;
class AccDateField;
class AccDialogActions;
class AccElidedLabel;
class QLineEdit;
class QPushButton;

// The picker of the purchase returns page: the posted invoices that can
// still be returned (the service's scope "reversible"), found by invoice
// number or supplier and by invoice date, in a table; it closes with the row
// chosen (as listed, not the whole invoice) or none.
//
// It opens on the page's search text and today in both dates, and loads at
// once; Apply, Enter in a field and Clear (today in both dates, no search)
// load again. Loads are numbered: only the latest answer counts. A failed
// load shows its text in red and keeps the rows it had, with none selected. A
// date that is typed must be one; an empty date is left out of the request.
// A click selects a row (by its id), a double click chooses it; Select
// chooses the selected row, else the only row, else nothing.
//
// Open it through showAccPurchaseReversalInvoicePickerDialog.
class AccPurchaseReversalPickerDialog : public AccDialogShell
{
    Q_OBJECT

public:
    // The dimming behind it: black at 38 %.
    static constexpr QRgb dimming = 0x61000000;

    AccPurchaseReversalPickerDialog(QWidget *parent, AccRepositories repositories, const QString &initialQuery,
                                    qreal width, qreal maxHeight);
    ~AccPurchaseReversalPickerDialog() override;

    QLineEdit *searchField() const { return m_search; }
    AccDateField *fromField() const { return m_from; }
    AccDateField *toField() const { return m_to; }
    QPushButton *applyButton() const { return m_apply; }
    QPushButton *clearButton() const { return m_clear; }
    AccElidedLabel *errorLine() const { return m_error; }
    AccElidedLabel *countLine() const { return m_count; }
    AccDataTable *table() const { return m_table; }
    AccDialogActions *footer() const { return m_footer; }

    const QList<AccPurchase> &rows() const { return m_rows; }
    bool loading() const { return m_loading; }
    const std::optional<QString> &errorText() const { return m_errorText; }
    // The selected row's index in rows(); -1 with none.
    int selectedIndex() const;
    // The row the dialog closed with.
    const std::optional<AccPurchase> &choice() const { return m_choice; }

    // Loads the rows for the search text and the dates. Never throws.
    QCoro::Task<> load();
    // load(), its read ending with the dialog (Apply, Enter, Clear).
    void reload();
    // Today in both dates, no search text, then a load.
    void clearFilters();
    // The Select button.
    void selectPressed();
    // Closes the dialog with `row`.
    void select(const AccPurchase &row);

    // A row's total as stored, in its "currency_code" as sent ("IQD" when
    // absent): "#,##0.##", a blank and the code.
    static QString formatRowTotal(const AccPurchase &row);

private:
    void refresh();
    void showRows();
    // A date field's value for the request: none when empty; false in
    // `valid` when the text is not a date.
    static std::optional<QString> dateValue(const AccDateField *field, bool &valid);

    AccRepositories m_repositories;
    QLineEdit *m_search = nullptr;
    AccDateField *m_from = nullptr;
    AccDateField *m_to = nullptr;
    QPushButton *m_apply = nullptr;
    QPushButton *m_clear = nullptr;
    AccElidedLabel *m_error = nullptr;
    AccElidedLabel *m_count = nullptr;
    AccDataTable *m_table = nullptr;
    AccDialogActions *m_footer = nullptr;

    QList<AccPurchase> m_rows;
    bool m_loading = true;
    std::optional<QString> m_errorText;
    std::optional<qint64> m_selectedId;
    std::optional<AccPurchase> m_choice;
    AccLoadTicket m_loads;
    bool m_closed = false;
};

// Opens the picker over the window of `context`, 94 % of its width wide and
// at most 90 % of its height high, with `initialQuery` as the search text,
// and gives the chosen row, or none when it was closed without one (or
// `context` is gone).
QCoro::Task<std::optional<AccPurchase>> showAccPurchaseReversalInvoicePickerDialog(QWidget *context,
                                                                                   QString initialQuery,
                                                                                   AccRepositories repositories);
