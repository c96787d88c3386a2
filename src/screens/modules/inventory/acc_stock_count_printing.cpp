/*
 * Prints one stored stock count in three steps: the filter dialog opens over the host, the count
 * is fetched by its id, and the printer is then opened over the same host as a job.
 * accAskFetchThen chains the steps, and the task it gives for `id` is handed to the caller.
 */
#include "screens/modules/inventory/acc_stock_count_printing.h"

#include "domain/entities/acc_stock_entities.h"
#include "domain/repositories/acc_inventory_repository.h"
#include "l10n/acc_locale_controller.h"
#include "models/acc_stock_count_print_filter.h"
#include "printing/acc_stock_count_printer.h"
#include "screens/modules/inventory/acc_stock_count_print_options_dialog.h"
#include "screens/modules/inventory/acc_stock_count_records.h"
#include "services/acc_api.h"
#include "widgets/acc_action.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

QCoro::Task<> accPrintStockCount(QObject *owner, AccHost *host, AccRepositories repositories, qint64 id,
                                 QString restaurantName)
{
    const auto print = accAskFetchThen(
        owner,
        [host] {
            // The dialog function is wrapped in a std::function with its full type, which spells
            // out the optional filter as the result that accOpenOver passes back.
            std::function<QCoro::Task<std::optional<AccStockCountPrintFilter>>(QWidget *)> dialog =
                [](QWidget *over) { return showAccStockCountPrintOptionsDialog(over); };
            return accOpenOver(host, std::move(dialog));
        },
        [repositories](qint64 stored) { return repositories.inventory().getStockCount(stored); },
        [host, repositories, name = std::move(restaurantName)](StockCountEntity count,
                                                               AccStockCountPrintFilter filter) {
            // The job holds its own copy of the record, filter, language and user name, taken once
            // the count has arrived, so it needs nothing from this lambda when it runs.
            AccHost::Job job = [json = accStockCountRecord(count), filter, locale = accLanguage(),
                                createdBy = repositories.api().createdByName(), name](QWidget *over) {
                return AccStockCountPrinter::printCount(over, json, filter, locale, createdBy, name);
            };
            return host->open(std::move(job));
        });
    return print(id);
}
