/*
 * Builds the plain values that describe table cells. The free functions fill in the fields their
 * kind of cell uses and leave the others at their defaults, while the with…() methods change a
 * copy, so that calls can be chained and the original cell stays as it was.
 */
#include "widgets/acc_table_cell.h"

#include "core/acc_text_limits.h"

#include <algorithm>

namespace {

constexpr QRgb activeGreen = 0xFF10B981;
constexpr qreal pillFillOpacity = 0.12;

// Scales the alpha the colour already has: an opaque 255 at 0.12 becomes 31, and a translucent
// colour gets fainter still.
QRgb faint(QRgb color, qreal opacity)
{
    return qRgba(qRed(color), qGreen(color), qBlue(color), qRound(qAlpha(color) * opacity));
}

} // namespace

AccTableCell AccTableCell::withColor(QRgb value) const
{
    AccTableCell copy = *this;
    copy.color = value;
    return copy;
}

AccTableCell AccTableCell::withWeight(int value) const
{
    AccTableCell copy = *this;
    copy.weight = value;
    return copy;
}

AccTableCell AccTableCell::withSize(qreal value) const
{
    AccTableCell copy = *this;
    copy.size = value;
    return copy;
}

AccTableCell AccTableCell::withLines(int value) const
{
    AccTableCell copy = *this;
    // Out-of-range counts are pulled in: 0 becomes 1 and 9 becomes 4.
    copy.lines = std::clamp(value, 1, 4);
    return copy;
}

AccTableCell accTextCell(const QString &text, QRgb color, int weight)
{
    AccTableCell cell;
    cell.kind = AccCellKind::text;
    cell.text = accShownText(text);
    cell.color = color;
    cell.weight = weight;
    return cell;
}

AccTableCell accPillCell(const QString &text, QRgb color, char16_t glyph)
{
    AccTableCell cell;
    cell.kind = AccCellKind::pill;
    cell.text = accShownText(text);
    cell.glyph = glyph;
    cell.color = color;
    // Worked out once, here: a later withColor() changes the text colour and leaves this fill.
    cell.background = faint(color, pillFillOpacity);
    cell.weight = 800;
    cell.size = 10;
    return cell;
}

AccTableCell accStatusChip(bool active, const QString &activeLabel, const QString &inactiveLabel)
{
    return active ? accPillCell(activeLabel, activeGreen) : accPillCell(inactiveLabel, AccColors::mutedText);
}

AccTableCell accActionsCell(const QList<AccTableAction> &actions)
{
    AccTableCell cell;
    cell.kind = AccCellKind::actions;
    cell.actions = actions;
    return cell;
}

AccTableCell accCheckBoxCell(bool checked, bool enabled)
{
    AccTableCell cell;
    cell.kind = AccCellKind::checkBox;
    cell.checked = checked;
    cell.enabled = enabled;
    return cell;
}
