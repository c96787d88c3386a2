#pragma once

#include "data/repositories/acc_repositories.h"

#include <QString>

#include <functional>
#include <optional>

class QWidget;

// A warehouse filter's value: none for all warehouses, else the chosen
// warehouse's id and name.
struct AccWarehouseFilter
{
    std::optional<qint64> id = std::nullopt;
    std::optional<QString> name = std::nullopt;
};

// The warehouse filter of the list pages: reads every warehouse, then offers,
// in the 320-wide choice list titled `titleKey`, `allKey` (bold) and each
// warehouse in the service's order as "code — name" (a missing code as an
// empty text). Choosing tells `onChosen` the new value; closing the list
// tells nothing. A failure to read the warehouses opens nothing and says
// nothing. Nothing is told once `page` is gone.
void accPickWarehouseFilter(QWidget *page, AccRepositories repositories, QString titleKey, QString allKey,
                            std::function<void(AccWarehouseFilter chosen)> onChosen);
