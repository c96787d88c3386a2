/*
 * Computes how tall a form's header may be beside the parts below it, and how tall a table is for
 * a given number of rows.
 */
#include "widgets/acc_form_header_height.h"

#include "widgets/acc_data_table.h"

#include <algorithm>

int accFormHeaderHeight(int natural, int formHeight, int belowHeader, int floor)
{
    natural = std::max(natural, 0);
    if (formHeight <= 0)
        return natural;
    const int left = formHeight - belowHeader;
    // With natural 300, belowHeader 400 and floor 72, a form of 600 leaves 200 and gets it; a form
    // of 450 leaves 50 and gets 72. Capping the floor at natural keeps the lower bound from
    // passing the upper one, which std::clamp requires.
    return std::clamp(left, std::min(std::max(floor, 0), natural), natural);
}

int accLinesTableHeight(const AccDataTable *table, int lines)
{
    if (!table)
        return 0;
    // The rows' lines and the table's frame.
    return table->headerHeight() + lines * table->bodyRowHeight() + 2;
}
