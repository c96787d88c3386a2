#pragma once

#include "data/repositories/acc_repositories.h"
#include "models/acc_customer_models.h"
#include "screens/modules/suppliers/acc_supplier_fields.h"
#include "widgets/acc_list_page.h"
#include "widgets/acc_sheet_actions.h"
#include "widgets/acc_sheets_holder.h"

#include <QCoroTask>
#include <QList>

#include <functional>

#include <optional>

struct AccPageContext;

// The restaurant's suppliers with their balances: the kit's list page over
// every supplier (one load, no paging), narrowed at each keystroke by the
// search (name, code, phone, address). Suppliers are added and changed in the
// supplier form, deleted when the service allows it (a blocked one says why
// and sends nothing), and the list is exported, imported and its template
// downloaded as spreadsheets. Double click or Enter opens the marked supplier
// in the form. It reports no open work to the shell.
//
// Every action shows its failure's text (kit actions): a refused save the
// service's message (a mention of the code as the duplicate-code text), any
// other failure its short text; the list stays as it was.
class AccSuppliersPage : public AccListPage, public AccSheetsHolder
{
    Q_OBJECT

public:
    explicit AccSuppliersPage(AccRepositories repositories, QWidget *parent = nullptr);

    // Every supplier of the last load, whatever the search shows.
    const QList<AccSupplier> &suppliers() const { return m_suppliers; }
    // Whether a loaded supplier other than the one of `excludeId` uses `code`.
    bool isCodeDuplicate(const QString &code, std::optional<qint64> excludeId = std::nullopt) const;

    // The toolbar's and the rows' actions.
    QCoro::Task<> add();
    QCoro::Task<> edit(AccSupplier supplier);
    QCoro::Task<> deleteSupplier(AccSupplier supplier) { return deleteRow(supplier.json()); }

private:
    QList<AccTableColumn<AccSupplier>> columns();
    // Saves a new supplier (no id) or a changed one, then reloads; a failure
    // shows its text.
    QCoro::Task<> save(AccSupplierFields fields, std::optional<qint64> id);

    AccRepositories m_repositories;
    QList<AccSupplier> m_suppliers;
};

// The shell's builder of the "suppliers" page.
QWidget *accSuppliersPage(const AccPageContext &context, QWidget *parent);
