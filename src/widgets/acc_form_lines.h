#pragma once

#include "core/acc_json.h"
#include "core/acc_search_fold.h"
#include "theme/acc_text.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class AccDataTable;
class AccDateField;
class AccElidedLabel;
class AccLabeledField;
class AccLookupField;
class AccWrapLayout;
class QHBoxLayout;
class QLabel;
class QObject;
class QPushButton;
class QStackedWidget;
class QWidget;

// The shared pieces of a document form with lines (a header of fields above a
// lines table that a search narrows and the arrow keys walk).

// ---- the lines a search shows ------------------------------------------------------

// The positions of the lines whose code or name holds `search` (trimmed, in
// its search form: any case, any of the Arabic-script spellings accSearchFold
// folds); every line while the search is blank. A line has sku() and name().
template <typename Line>
QList<int> accLinesMatching(const QList<Line> &lines, const QString &search)
{
    const QString needle = accSearchFold(search.trimmed());
    QList<int> visible;
    for (int i = 0; i < lines.size(); ++i) {
        const Line &line = lines.at(i);
        if (needle.isEmpty() || accSearchFold(line.sku()).contains(needle)
            || accSearchFold(line.name()).contains(needle))
            visible.append(i);
    }
    return visible;
}

// Where the line at `selected` stands among the `visible` rows; none when no
// line is selected or the search hides it.
std::optional<int> accVisiblePlace(const QList<int> &visible, std::optional<int> selected);

// The row an arrow key moves to among `count` rows from `place`: down (`step`
// above 0) from none goes to the first row, up from none to the last; it
// stops at either end.
int accSteppedPlace(std::optional<int> place, int count, int step);

// ---- the header fields -------------------------------------------------------------

// Header fields a row for the width they share: 3 from 720, 2 from 480, else 1.
int accFormHeaderColumnsFor(int width);

// Sets each of `fields` to its share of `width`, `columns` a row with `gap`
// between them (the wrap layout around them places them).
void accSetFieldColumns(const QList<AccLabeledField *> &fields, int width, int columns, int gap);

// Puts each of `fields` under an (empty) label into `layout`; returns the
// labelled fields in order, for relabel() and the widths.
QList<AccLabeledField *> accAddLabeledFields(AccWrapLayout *layout, const QList<QWidget *> &fields);

// A lookup or a date that can be read but not changed while `viewOnly`: no
// typing and no picker.
void accSetFieldViewOnly(AccLookupField *field, bool viewOnly);
void accSetFieldViewOnly(AccDateField *field, bool viewOnly);

// A form's warehouse field: a code or a name typed (names in the current
// language), or a row picked in the warehouse table, which opens on
// `warehouses()` over `page` unless `viewOnly()` holds. `onChosen` gets the
// warehouse, or none when the field was cleared.
AccLookupField *accWarehouseLookupField(QWidget *page,
                                        std::function<void(const std::optional<AccJsonObject> &)> onChosen,
                                        std::function<QList<AccJsonObject>()> warehouses,
                                        std::function<bool()> viewOnly);

// The one-pixel rule between the header and the lines.
QWidget *accFormDivider(QWidget *parent);

// ---- the lines block ---------------------------------------------------------------

// The heading of the lines: the accent bar and the title at the start, the
// keyboard hint (`hintSize` px, cut with an ellipsis when short of room) at
// the end.
QHBoxLayout *accLinesHeading(QWidget *parent, QLabel **title, AccElidedLabel **hint, int hintSize);

// A full-width banner tinted in the warning red named `name`: `glyph` in red,
// then the wrapping text in `style` (its colour is the error red); its row
// layout takes a button at its end.
QWidget *accWarningBanner(const QString &name, char16_t glyph, AccTextStyle style, int verticalMargin,
                          QLabel **text, QWidget *parent);

// The lines area while there is no line yet: `icon` above a centred wrapping
// text in `textStyle` and a filled add button, in the middle of the height.
QWidget *accNoLinesBox(QLabel *icon, const AccTextStyle &textStyle, QLabel **text, QPushButton **add,
                       QWidget *parent);
// The plain icon of that box: `glyph`, 48 px, in the accent at half strength.
QLabel *accNoLinesIcon(char16_t glyph);

// Makes `table` the lines table of a form: inside its block, scrolling
// itself, taking the keyboard and handing its keys to `keys` first.
void accSetUpLinesTable(AccDataTable *table, QObject *keys);

// A centred plain text in the lines area: the search hid every line.
QLabel *accNoMatchLabel(const AccTextStyle &style, bool wrap, QWidget *parent);

// Shows `shown` in the lines area (the table, no line yet or no match); the
// table keeps the keyboard when it was the one holding it.
void accShowLinesPart(QStackedWidget *area, QWidget *shown, QWidget *table);
