#pragma once

// Every mapper between the service's records and the domain entities:
// toEntity (record to entity), toDto (entity to record), toEntities (a list of
// records) and toSnapshot (a record kept whole).

#include "domain/mappers/acc_dto_writer.h"
#include "domain/mappers/cash_mappers.h"
#include "domain/mappers/catalogue_mappers.h"
#include "domain/mappers/customer_mappers.h"
#include "domain/mappers/purchase_mappers.h"
#include "domain/mappers/report_mappers.h"
#include "domain/mappers/session_mappers.h"
#include "domain/mappers/stock_mappers.h"
