/*
 * Sends the requests and label keys of a coded list to its units or its warehouses side, chosen by
 * the one enum value the object was built with. The two shared instances hold nothing else, so one
 * instance serves pages, dialogs and running tasks alike. Reading and writing rows goes through
 * the inventory repository in coroutines of this class, while the spreadsheet calls pass on the
 * task of the Excel API.
 */
#include "screens/modules/inventory/acc_units_kind.h"

#include "domain/mappers/acc_catalogue_mappers.h"
#include "domain/repositories/acc_inventory_repository.h"
#include "l10n/acc_l10n.h"
#include "services/acc_api.h"
#include "services/api/acc_excel_api.h"
#include "theme/acc_icons.h"

const AccUnitsKind &AccUnitsKind::units()
{
    // Built at the first call and kept until the program ends, which lets pages, states and
    // coroutines hold its address without owning it.
    static const AccUnitsKind kind(List::units);
    return kind;
}

const AccUnitsKind &AccUnitsKind::warehouses()
{
    static const AccUnitsKind kind(List::warehouses);
    return kind;
}

QString AccUnitsKind::area() const
{
    return m_list == List::units ? QStringLiteral("units") : QStringLiteral("warehouses");
}

QString AccUnitsKind::label(QStringView name) const
{
    // The text is looked up at the moment of the call, so a caller that shows it must ask again
    // after a change of language.
    return accT(area() + QLatin1Char('.') + name.toString());
}

char16_t AccUnitsKind::icon() const
{
    return m_list == List::units ? AccIcons::straighten : AccIcons::warehouse;
}

qreal AccUnitsKind::dialogMaxHeight() const
{
    return m_list == List::units ? 520 : 560;
}

QString AccUnitsKind::templateFileName() const
{
    return area() + QStringLiteral("-import-template.xlsx");
}

QCoro::Task<QList<AccJsonRecord>> AccUnitsKind::load(AccRepositories repositories) const
{
    QList<AccJsonRecord> rows;
    if (m_list == List::units) {
        const QList<UnitEntity> units = co_await repositories.inventory().listUnits();
        for (const UnitEntity &unit : units)
            rows.append(AccJsonRecord(toDto(unit).json()));
    } else {
        const QList<WarehouseEntity> warehouses = co_await repositories.inventory().listWarehouses();
        for (const WarehouseEntity &warehouse : warehouses)
            rows.append(AccJsonRecord(toDto(warehouse).json()));
    }
    co_return rows;
}

QCoro::Task<> AccUnitsKind::create(AccRepositories repositories, AccJsonObject body) const
{
    // Awaited here, not returned: the by-value `repositories` lives in this coroutine's frame and
    // so lasts until the request has ended.
    if (m_list == List::units)
        co_await repositories.inventory().createUnit(std::move(body));
    else
        co_await repositories.inventory().createWarehouse(std::move(body));
}

QCoro::Task<> AccUnitsKind::update(AccRepositories repositories, qint64 id, AccJsonObject body) const
{
    if (m_list == List::units)
        co_await repositories.inventory().updateUnit(id, std::move(body));
    else
        co_await repositories.inventory().updateWarehouse(id, std::move(body));
}

QCoro::Task<> AccUnitsKind::remove(AccRepositories repositories, qint64 id) const
{
    if (m_list == List::units)
        co_await repositories.inventory().deleteUnit(id);
    else
        co_await repositories.inventory().deleteWarehouse(id);
}

QCoro::Task<QByteArray> AccUnitsKind::exportList(AccApi &api) const
{
    return m_list == List::units ? api.excel().exportUnits() : api.excel().exportWarehouses();
}

QCoro::Task<QByteArray> AccUnitsKind::importTemplate(AccApi &api) const
{
    return m_list == List::units ? api.excel().unitsImportTemplate() : api.excel().warehousesImportTemplate();
}

QCoro::Task<AccJsonObject> AccUnitsKind::importFile(AccApi &api, QString filePath) const
{
    // The conditional evaluates one branch, so the path is moved from once.
    return m_list == List::units ? api.excel().importUnits(std::move(filePath))
                                 : api.excel().importWarehouses(std::move(filePath));
}
