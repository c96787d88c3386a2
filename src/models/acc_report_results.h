#pragma once

#include "models/acc_tagged_record.h"

// The answers of the reports, each kept whole: the pages, the dashboard and
// the printers read a report's summary, rows and totals from json().
using AccReportDailyResult = AccTaggedRecord<struct AccReportDailyTag>;
using AccReportSalesResult = AccTaggedRecord<struct AccReportSalesTag>;
using AccReportItemSalesResult = AccTaggedRecord<struct AccReportItemSalesTag>;
using AccReportPurchasesResult = AccTaggedRecord<struct AccReportPurchasesTag>;
using AccReportMaterialQuantitiesResult = AccTaggedRecord<struct AccReportMaterialQuantitiesTag>;
using AccReportCashResult = AccTaggedRecord<struct AccReportCashTag>;
// Hospitality, debt, waste, expenses by type, receipts by type and currency
// exchange.
using AccReportGenericResult = AccTaggedRecord<struct AccReportGenericTag>;
