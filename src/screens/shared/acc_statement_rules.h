#pragma once

#include "core/acc_json.h"

#include <QDate>
#include <QString>

#include <optional>

// The rules of a party's statement (a supplier's, a debt account's), without
// widgets: the period and its shortcuts, and the name of its workbook (its
// figures: acc_statement_figures.h).

// ---- period ------------------------------------------------------------------------

// A period of whole days, first to last.
struct AccStatementPeriod
{
    QDate first;
    QDate last;

    friend bool operator==(const AccStatementPeriod &, const AccStatementPeriod &) = default;
};

// From the first of today's month to today.
AccStatementPeriod accThisMonthPeriod(QDate today);
// The whole month before today's (in January: December of the year before).
AccStatementPeriod accLastMonthPeriod(QDate today);

// Whether the two typed texts stand for `period` (read by parseLenientIsoDate,
// so "20260601" counts as 2026-06-01). Marks the period's shortcut.
bool accPeriodShows(const QString &from, const QString &to, const AccStatementPeriod &period);

// Why a typed period cannot be loaded, as a label key: "common.dateInvalid"
// when either text is not exactly yyyy-MM-dd of a real date (blanks around
// allowed), "common.periodReversed" when the last day lies before the
// first. None when it may be loaded (one same day included).
std::optional<QString> accStatementPeriodProblem(const QString &from, const QString &to);

// ---- export ----------------------------------------------------------------------------

// The name a statement's workbook is offered under:
// "<stem>-<name>-<from>-<to>.xlsx" (stem "supplier-statement", say), where
// <name> is the party's trimmed "name" with \ / : * ? " < > | each made "-"
// and every run of blanks one "-", else (nothing left) the party's id.
// "Al/Noor  Co:" gives "Al-Noor-Co-".
QString accStatementExportFileName(const QString &stem, const AccJsonObject &party, const QString &from,
                                   const QString &to);
