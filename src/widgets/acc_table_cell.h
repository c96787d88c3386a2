#pragma once

#include "theme/acc_colors.h"

#include <QList>
#include <QString>

// What one cell of an AccDataTable shows: a description, not a widget. A
// column's `cell` function returns one for each row; the table keeps it and
// paints it (see AccDataTable).
//
//   accTextCell(unit.code(), AccColors::primary, 800)             // red, extra bold
//   accTextCell(QString::number(index + 1)).withWeight(700)
//   accTextCell(item.notes()).withLines(2).withSize(11)            // two lines, then "…"
//   accStatusChip(unit.isActive(), accT("common.active"), accT("common.inactive"))
//   accPillCell(accT("stockCounts.statusDraft"), 0xFFF59E0B)      // amber pill
//   accPillCell(accT("suppliers.payOnPurchaseShort"), 0xFF10B981, AccIcons::payments)
//   accActionsCell({{"edit", AccIcons::edit, AccColors::mutedText, accT("units.edit")},
//                   {"delete", AccIcons::deleteBin, AccColors::error, accT("common.delete")}})
//   accActionsCell({{.key = "post", .glyph = AccIcons::publish, .color = 0xFF2563EB,
//                    .tooltip = accT("posSales.post"), .label = accT("posSales.post")}})   // tonal, icon and text
//   accCheckBoxCell(selected.contains(shift.date()), postable)
//
// A click on an action or a check box is reported by the table with the row
// (AccDataTable::actionTriggered, AccDataTable::checkToggled) and is not a tap
// on the row.

// Where content sits in its cell; start and end follow the text direction.
enum class AccAlign { start, center, end };

enum class AccCellKind { empty, text, pill, actions, checkBox };

// A button of an actions cell: an icon button, 28 × 28 with a glyph of 17;
// with a label, a compact tonal button 28 high (a tint of `color`, a glyph of
// 15 and the label in `color`) as wide as its label needs.
struct AccTableAction
{
    QString key = {};                   // what a click reports ("edit", "delete", "print")
    char16_t glyph = 0;                 // an AccIcons code point
    QRgb color = AccColors::mutedText;  // may be translucent (a blocked delete at 45 %)
    QString tooltip = {};
    bool enabled = true;                // a disabled action is faded and takes no click
    bool busy = false;                  // a turning 16-pixel spinner instead of the glyph; takes no click
    bool mirrored = false;              // flipped in right-to-left layouts (arrows)
    QString label = {};                 // shown beside the glyph; also the accessible name without a tooltip

    bool operator==(const AccTableAction &other) const = default;
};

struct AccTableCell
{
    AccCellKind kind = AccCellKind::empty;
    QString text = {};            // text and pill: shown as plain text
    QRgb color = AccColors::text; // text colour (a pill's text and, faint, its fill)
    QRgb background = 0;          // pill fill
    int weight = 600;             // 100 … 900
    qreal size = 12;              // logical pixels
    int lines = 1;                // text: at most this many lines, the last cut with "…"
    char16_t glyph = 0;           // pill: an icon before the text (none: 0)
    QList<AccTableAction> actions = {};
    bool checked = false;         // check box
    bool enabled = true;          // check box: a disabled one is faded and takes no click

    AccTableCell withColor(QRgb value) const;
    AccTableCell withWeight(int value) const;
    AccTableCell withSize(qreal value) const;
    // 1 to 4 lines. The table's rows are as high as its cell with the most lines needs.
    AccTableCell withLines(int value) const;

    bool operator==(const AccTableCell &other) const = default;
};

// One line of text (size 12, weight 600 unless given), cut with "…" when it
// does not fit; the whole text then shows as the cell's tooltip. A text
// wrapped whole in a left-to-right isolate (accLtrIsolated: amounts, codes)
// reads left to right also in right-to-left layouts. A text past what a cell
// can show (accShownText) is kept cut, so that no cell lays out megabytes.
AccTableCell accTextCell(const QString &text, QRgb color = AccColors::text, int weight = 600);

// A fully rounded pill: `text` in weight 800, size 10 and `color`, on `color`
// at 12 % opacity, 8 pixels of padding beside the text and 2 above and below;
// with `glyph`, that icon (12 pixels, in `color`) before the text.
AccTableCell accPillCell(const QString &text, QRgb color, char16_t glyph = 0);

// The two-state pill of status columns: `activeLabel` in green 0xFF10B981
// when `active`, otherwise `inactiveLabel` in grey 0xFF6B7280.
AccTableCell accStatusChip(bool active, const QString &activeLabel, const QString &inactiveLabel);

// Buttons side by side, the first at the start side.
AccTableCell accActionsCell(const QList<AccTableAction> &actions);

// A compact check box (a 20-pixel glyph, 28-pixel click area).
AccTableCell accCheckBoxCell(bool checked, bool enabled = true);
