/*
 * Turns the accepted report results into a ReportEntity through one template that stores the
 * toSnapshot() of the whole answer, with a compile-time flag per result type deciding what it
 * accepts.
 */
#pragma once

#include "domain/entities/acc_report_entity.h"
#include "domain/mappers/acc_dto_writer.h"
#include "models/acc_report_results.h"

// The report answers, each kept whole as a ReportEntity.

template<class Record>
inline constexpr bool accIsReportResult = false;
template<>
inline constexpr bool accIsReportResult<AccReportDailyResult> = true;
template<>
inline constexpr bool accIsReportResult<AccReportSalesResult> = true;
template<>
inline constexpr bool accIsReportResult<AccReportItemSalesResult> = true;
template<>
inline constexpr bool accIsReportResult<AccReportPurchasesResult> = true;
template<>
inline constexpr bool accIsReportResult<AccReportMaterialQuantitiesResult> = true;
template<>
inline constexpr bool accIsReportResult<AccReportCashResult> = true;
template<>
inline constexpr bool accIsReportResult<AccReportGenericResult> = true;

// Without the constraint this overload would match the argument of any toEntity call; a new report
// type needs its own true specialization above.
template<class Report>
    requires accIsReportResult<Report>
ReportEntity toEntity(const Report &report)
{
    return ReportEntity(toSnapshot(report));
}
