#include "widgets/acc_warehouse_filter.h"

#include "core/acc_async.h"
#include "core/acc_json_coercion.h"
#include "domain/mappers/catalogue_mappers.h"
#include "domain/repositories/acc_inventory_repository.h"
#include "l10n/acc_l10n.h"
#include "widgets/acc_choice_list_dialog.h"

#include <QWidget>

void accPickWarehouseFilter(QWidget *page, AccRepositories repositories, QString titleKey, QString allKey,
                            std::function<void(AccWarehouseFilter chosen)> onChosen)
{
    accRun(
        page, [repositories] { return repositories.inventory().listWarehouses(); },
        [page, titleKey, allKey, onChosen](const QList<WarehouseEntity> &entities) {
            QList<AccJsonObject> warehouses;
            QList<AccChoiceEntry> entries{{accT(allKey), true}};
            for (const WarehouseEntity &entity : entities) {
                const AccJsonObject row = toDto(entity).json();
                warehouses << row;
                entries << AccChoiceEntry{asString(row, "code").value_or(QString()) + QStringLiteral(" — ") +
                                          asString(row, "name").value_or(QString())};
            }
            accRun(
                page, [page, titleKey, entries] { return showAccChoiceListDialog(page, accT(titleKey), entries); },
                [warehouses, onChosen](std::optional<int> chosen) {
                    if (!chosen)
                        return;
                    if (*chosen == 0)
                        return onChosen({});
                    const AccJsonObject &row = warehouses.at(*chosen - 1);
                    onChosen({asInt(row, "id"), asString(row, "name").value_or(QString())});
                },
                [](const QString &) {});
        },
        [](const QString &) {});
}
