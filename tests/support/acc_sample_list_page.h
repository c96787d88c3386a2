/*
 * Sets up a generic list page for items through a table of columns and callbacks. The page's query
 * goes through the load callback to the paged service call, whose items and paging data come back
 * as the answer; the cell callbacks then turn each item into text, reading the language through
 * one shared lambda.
 */
#pragma once

#include "core/acc_json_coercion.h"
#include "l10n/acc_localized_name.h"
#include "theme/acc_colors.h"
#include "l10n/acc_locale_controller.h"
#include "models/acc_item.h"
#include "services/acc_api.h"
#include "widgets/acc_list_page.h"
#include "widgets/acc_table_cell.h"

#include <functional>

// A sample of the list page kit over the demo's stock items: three to a page,
// searched by the service, selection kept by the item's id.
inline AccListPage *accSampleItemsPage(AccApi &api, std::function<void(const AccItem &)> open = {},
                                       int perPage = 3)
{
    // Made without a parent, so the caller must give it one or delete it.
    auto *page = new AccListPage;
    // Asks the controller on each call instead of keeping a value, so cells built after a language
    // change use the new language.
    const auto locale = [] { return AccLocaleController::instance()->locale(); };
    page->setUp<AccItem>({
        .titleKey = QStringLiteral("nav.items"),
        .columns =
            {
                {.labelKey = QStringLiteral("common.rowNum"), .align = AccAlign::center, .width = 40, .minWidth = 36,
                 .resizable = false,
                 .cell = [](int i, const AccItem &) { return accTextCell(QString::number(i + 1)).withWeight(700); }},
                {.labelKey = QStringLiteral("items.colSku"), .width = 110, .minWidth = 80,
                 .cell = [](int, const AccItem &item) {
                     return accTextCell(item.sku().value_or(QString()), AccColors::primary, 800);
                 }},
                {.labelKey = QStringLiteral("items.colName"), .width = 220, .minWidth = 120,
                 .cell = [locale](int, const AccItem &item) {
                     return accTextCell(AccLocalizedName::resolveModel(item, locale()));
                 }},
                {.labelKey = QStringLiteral("items.colUnit"), .width = 120, .minWidth = 80,
                 .cell = [locale](int, const AccItem &item) {
                     // The unit is a nested object in the item's JSON; when asMap gives null, the
                     // cell stays blank.
                     const AccJsonObject *unit = asMap(item.json(), "unit");
                     return accTextCell(unit ? AccLocalizedName::resolve(*unit, locale()) : QString());
                 }},
                {.labelKey = QStringLiteral("items.colBarcode"), .width = 140, .minWidth = 90,
                 .cell = [](int, const AccItem &item) { return accTextCell(asString(item.json(), "barcode").value_or(QString())); }},
            },
        .load = [api = &api, perPage](AccListQuery query) {
            // Only the address of `api` is captured, so the service must outlive the page's loads.
            // Page number and search text come from the query, while the page size stays the one
            // fixed at creation.
            return accListAnswer(api->listItemsPaged({.page = query.page, .perPage = perPage, .q = query.search}),
                                 &AccItemsListResult::items, &AccItemsListResult::meta);
        },
        .rowId = [](const AccItem &item) { return QString::number(item.id().value_or(0)); },
        .open = std::move(open),
        .searchable = true,
        .addKey = QStringLiteral("common.add"),
        .onAdd = [] {},
    });
    return page;
}
