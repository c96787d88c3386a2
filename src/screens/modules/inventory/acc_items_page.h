#pragma once

#include "data/repositories/acc_repositories.h"
#include "models/acc_json_record.h"
#include "widgets/acc_list_page.h"
#include "widgets/acc_sheet_actions.h"
#include "widgets/acc_sheets_holder.h"

#include <QCoroTask>
#include <QSet>

#include <optional>
#include <utility>

// The retail-products setup: whether the restaurant runs one catalogue for
// point-of-sale products and stock, and what the two bulk operations could
// do. The flags count only when they are the JSON value true; the figures
// are truncated, 0 when missing. A failed request reads as the empty setup.
struct AccRetailSetup
{
    bool unifiedProducts = false;
    bool canLink = false;
    bool canCreate = false;
    int matchablePairs = 0;
    int menuWithoutRecipe = 0;

    static AccRetailSetup fromJson(const AccJsonObject &setup);
};

// The stock items: every item, active or not, in pages of 50 searched on the
// service (350 ms after the last key), created and edited in
// AccItemFormDialog, deleted where the service allows it, exchanged with
// spreadsheets, printed as the rows on screen, and, for a restaurant with one
// catalogue, tied to the point-of-sale menu (import from menu, link by
// barcode). Built for the navigation key "items".
//
// The units and the retail-products setup are fetched with the first load
// and kept for the page's life. Rows are not selected: a row is edited
// through its pencil and deleted through its bin (dimmed, with the reason,
// when the service does not allow it).
class AccItemsPage : public AccListPage, public AccSheetsHolder
{
    Q_OBJECT

public:
    static constexpr int perPage = 50;
    static constexpr int searchDelay = 350;

    AccItemsPage(AccRepositories repositories, QString restaurantName, QWidget *parent = nullptr);

    const QList<AccJsonObject> &units() const { return m_units; }
    const AccRetailSetup &setup() const { return m_setup; }
    bool isSetupLoaded() const { return m_setupLoaded; }
    // The rows on screen, in table order.
    QList<AccJsonObject> rows() const;

    AccBusyButton *importFromMenuButton() const { return actionButton(QStringLiteral("importFromMenu")); }
    AccBusyButton *linkByBarcodeButton() const { return actionButton(QStringLiteral("linkByBarcode")); }
    AccBusyButton *printButton() const { return actionButton(QStringLiteral("print")); }

    // The add button (none) and a row's pencil.
    QCoro::Task<> openForm(std::optional<AccJsonRecord> existing = std::nullopt);
    // A row's bin: the reason it cannot go, or the question, then the request.
    QCoro::Task<> deleteItem(AccJsonRecord item) { return deleteRow(item.json()); }
    // The bulk operations and the print, as their buttons run them.
    QCoro::Task<> linkByBarcode() { return trigger(QStringLiteral("linkByBarcode")); }
    QCoro::Task<> importFromMenu() { return trigger(QStringLiteral("importFromMenu")); }
    QCoro::Task<> printReport() { return trigger(QStringLiteral("print")); }

    // Applies what the first load fetched besides the rows.
    void takeSetup(QList<AccJsonObject> units, AccRetailSetup setup);

private:
    QList<AccTableColumn<AccJsonRecord>> columns();
    // Link by barcode and import from menu (`area`): nothing to do tells
    // "<key>None"; else the question, the request and the answer's figures
    // in "<key>Done", then page 1 again.
    AccAction<> bulkAction(const QString &area, char16_t glyph, QList<std::pair<const char *, const char *>> figures);

    AccRepositories m_repositories;
    QString m_restaurantName;
    QList<AccJsonObject> m_units;
    AccRetailSetup m_setup;
    bool m_setupLoaded = false;
    QList<AccJsonRecord> m_rows;
};
