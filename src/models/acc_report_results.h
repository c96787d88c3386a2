#pragma once

#include "models/acc_json_model.h"

// The answers of the reports, each kept whole: the pages, the dashboard and
// the printers read a report's summary, rows and totals from json().

class AccReportDailyResult final : public AccJsonModel
{
public:
    using AccJsonModel::AccJsonModel;
    static AccReportDailyResult fromJson(const AccJson &value) { return AccReportDailyResult(value); }
};

class AccReportSalesResult final : public AccJsonModel
{
public:
    using AccJsonModel::AccJsonModel;
    static AccReportSalesResult fromJson(const AccJson &value) { return AccReportSalesResult(value); }
};

class AccReportItemSalesResult final : public AccJsonModel
{
public:
    using AccJsonModel::AccJsonModel;
    static AccReportItemSalesResult fromJson(const AccJson &value) { return AccReportItemSalesResult(value); }
};

class AccReportPurchasesResult final : public AccJsonModel
{
public:
    using AccJsonModel::AccJsonModel;
    static AccReportPurchasesResult fromJson(const AccJson &value) { return AccReportPurchasesResult(value); }
};

class AccReportMaterialQuantitiesResult final : public AccJsonModel
{
public:
    using AccJsonModel::AccJsonModel;
    static AccReportMaterialQuantitiesResult fromJson(const AccJson &value)
    {
        return AccReportMaterialQuantitiesResult(value);
    }
};

class AccReportCashResult final : public AccJsonModel
{
public:
    using AccJsonModel::AccJsonModel;
    static AccReportCashResult fromJson(const AccJson &value) { return AccReportCashResult(value); }
};

// Hospitality, debt, waste, expenses by type, receipts by type and currency
// exchange.
class AccReportGenericResult final : public AccJsonModel
{
public:
    using AccJsonModel::AccJsonModel;
    static AccReportGenericResult fromJson(const AccJson &value) { return AccReportGenericResult(value); }
};
