#pragma once

#include "core/acc_json.h"
#include "screens/modules/reports/acc_report_format.h"

#include <QList>
#include <QRgb>
#include <QString>

class AccDataTable;
class AccStatChip;
class QLabel;
class QWidget;

// The pieces every report view is built of. A view is drawn afresh from the
// loaded report (and the language) whenever either changes; it keeps no
// state of its own.

// The tinted chips of a per-currency list (see accReportCurrencyTotals).
QList<AccStatChip *> accReportCurrencyTotalChips(const AccJson &list, QRgb color, char16_t glyph,
                                                 const QString &label, bool allowNegative = false,
                                                 bool compact = false);
// One tinted chip.
AccStatChip *accReportChip(const QString &label, const QString &value, QRgb color, char16_t glyph,
                           bool compact = false);
// The chips in a row that wraps, 12 apart; null without chips.
QWidget *accReportStatRow(const QList<AccStatChip *> &chips);
// The report's period line in the section style, 12 above what follows;
// null when the report names no period.
QWidget *accReportPeriodLine(const AccJsonObject &report);

// A report table: the columns as data, the rows, no selection. A table that
// scrolls itself fills its height (always with its vertical bar) and shows
// "reports.noData" without rows; one that does not takes its rows' height.
// The keyboard reaches it and moves its active row (a reading cursor).
AccDataTable *accReportTable(const QList<AccReportColumn> &columns, const QList<AccJsonObject> &rows,
                             bool scrolls);

// A titled section: the title (a heading for screen readers), the hint when
// given, 8 pixels and the table in a card; nothing at all without rows. The
// table is named by the title.
QList<QWidget *> accReportDetailSection(const QList<AccJsonObject> &rows, AccDataTable *table,
                                        const QString &title, const QString &hint = QString());
// The same of a report table of `columns` that takes its rows' height, titled
// with the label `titleKey`.
QList<QWidget *> accReportDetail(const QList<AccJsonObject> &rows, const QList<AccReportColumn> &columns,
                                 const char *titleKey, const QString &hint = QString());
// Adds a section to `target`, 16 pixels after what it holds already.
void accReportAppendSection(QList<QWidget *> &target, const QList<QWidget *> &section);
// The start of a sectioned view's body: the period line and the chips count
// as held, so that the first section comes 16 pixels below them.
QList<QWidget *> accReportBodyAfterHead();
// A grey note of the given size (a view's own hint), `below` pixels above what follows.
QLabel *accReportNote(const QString &text, qreal size, int below = 0);
// A title in the section style, a heading for screen readers.
QLabel *accReportTitle(const QString &text);
// A gap of `height` pixels.
QWidget *accReportGap(int height);

// The two shapes of a view. Flat: the period line, the chips, 8 pixels and
// one table that scrolls its rows itself (`gapOnlyUnderChips`: the 8 pixels
// only when there are chips). Sectioned: the period line, the chips and the
// sections, all in one vertical scroll.
QWidget *accReportFlatView(const AccJsonObject &report, const QList<AccStatChip *> &chips, AccDataTable *table,
                           bool gapOnlyUnderChips = false);
QWidget *accReportSectionedView(const AccJsonObject &report, const QList<AccStatChip *> &chips,
                                const QList<QWidget *> &sections);
