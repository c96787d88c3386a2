/*
 * Measures, paints and hit-tests the content of table cells and picks the colours of their rows.
 * paint() branches on the kind of cell; texts and pills go through layoutFor(), which keeps
 * finished layouts in m_layouts under a key the caller chooses, so that a repaint just draws them.
 * A kept layout is checked against the width alone, so a caller whose text, font, line count or
 * alignment changes must use another key or call clear(). Drawing and hit-testing share placeX(),
 * actionRect() and checkBoxRect(), which keeps clicks in line with what is seen.
 */
#include "widgets/acc_table_cell_painter.h"

#include "theme/acc_icon_cache.h"
#include "theme/acc_icons.h"
#include "theme/acc_spinner.h"
#include "theme/acc_text.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr qreal disabledOpacity = 0.38;
constexpr QRgb actionHover = 0x141C1C1E; // the text colour at 8 %
constexpr int actionHoverRadius = 8;
constexpr qreal spinnerStroke = 2;
// A labelled action's fill: its colour at this share, more under the pointer.
constexpr qreal labeledTint = 0.14;
constexpr qreal labeledHoverTint = 0.22;

// The side `align` means in `direction`, as an absolute alignment (a text may
// be laid out in another direction than the table's).
Qt::Alignment horizontal(AccAlign align, Qt::LayoutDirection direction)
{
    const bool rtl = direction == Qt::RightToLeft;
    switch (align) {
    case AccAlign::start:
        return (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute;
    case AccAlign::center:
        return Qt::AlignHCenter;
    case AccAlign::end:
        return (rtl ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignAbsolute;
    }
    // Reached only with a value outside the enum.
    return Qt::AlignLeft | Qt::AlignAbsolute;
}

// A text in a left-to-right isolate (accLtrIsolated: amounts, codes) reads
// left to right also in a right-to-left table. Qt's bidi algorithm does not
// keep such an isolate together in a right-to-left paragraph, so the
// paragraph itself is laid out left to right. (Only the start is looked at:
// a cut text has lost its end.)
bool isLtrIsolate(const QString &text)
{
    return !text.isEmpty() && text.front() == QChar(0x2066);
}

// A character of a right-to-left script anywhere in `text`.
bool hasRightToLeft(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        const QChar::Direction direction = c.direction();
        return direction == QChar::DirR || direction == QChar::DirAL;
    });
}

// The first letter of `text` with a direction of its own reads right to
// left (an Arabic, Kurdish or Persian text, whatever follows it).
bool startsRightToLeft(const QString &text)
{
    // Digits, spaces and punctuation have no strong direction and are passed over: "12 kg" is
    // decided by its k, and "123" counts as left to right.
    for (const QChar c : text) {
        const QChar::Direction direction = c.direction();
        if (direction == QChar::DirR || direction == QChar::DirAL)
            return true;
        if (direction == QChar::DirL)
            return false;
    }
    return false;
}

// No cell shows more than this many characters a line (960 pixels of the
// narrowest glyphs), so a huge text from the service is never laid out whole.
constexpr int shownCharactersPerLine = 1000;

// Line breaks of a service text: spaces on one line, real breaks on several.
QString shapeBreaks(QString text, int lines)
{
    // Two lines keep at most 2000 characters. The product is taken in qsizetype, the type of
    // size(), and not in int.
    if (text.size() > qsizetype(shownCharactersPerLine) * lines) {
        text.truncate(qsizetype(shownCharactersPerLine) * lines);
        // The cut may fall inside a surrogate pair; the half left over is dropped, since alone it
        // is no valid character.
        if (text.back().isHighSurrogate())
            text.chop(1);
    }
    // Done before the loop, which would otherwise turn one "\r\n" into two breaks or two spaces.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // QTextLayout starts a new line at a line separator and not at "\n", so the breaks of a text
    // of several lines become that character.
    const QChar breakChar = lines <= 1 ? QChar(u' ') : QChar(QChar::LineSeparator);
    for (QChar &c : text)
        if (c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = breakChar;
    return text;
}

qreal devicePixelRatio(const QPainter *painter)
{
    // Icons are asked for at the density of the device painted on, so that they stay sharp on a
    // scaled screen; without a device the ratio is 1.
    return painter->device() ? painter->device()->devicePixelRatio() : 1.0;
}

QColor withOpacity(QRgb color, qreal opacity)
{
    QColor c = AccColors::color(color);
    // Replaces the alpha of the colour instead of scaling it.
    c.setAlphaF(opacity);
    return c;
}

} // namespace

AccRowLook accRowLook(int row, bool selected, bool active, bool hovered, const QColor &decoration)
{
    // A decorated row stays in tints of the error colour in every state, so that selecting or
    // hovering it does not hide the decoration, and it takes no stripe. In both halves the first
    // match wins: a selected row under the pointer looks selected.
    if (decoration.isValid()) {
        if (selected)
            return {withOpacity(AccColors::error, 0.22), withOpacity(AccColors::error, 0.45)};
        if (active)
            return {withOpacity(AccColors::error, 0.18), withOpacity(AccColors::error, 0.35)};
        if (hovered)
            return {withOpacity(AccColors::error, 0.16), {}};
        return {decoration, {}};
    }
    // Selected: the accent's tint within an accent outline, unlike the grey
    // of a hovered or striped row.
    if (selected)
        return {AccColors::color(0x1AE9252E), AccColors::color(0x66E9252E)};
    if (active)
        return {AccColors::color(0x0A2B2B2E), {}};
    if (hovered)
        return {AccColors::color(0xFFF1F5F9), {}};
    // Rows count from 0, so the second, fourth and so on are striped; the others get the default
    // look.
    if (row % 2 == 1)
        return {AccColors::color(0xFFF8FAFC), {}};
    return {};
}

AccTableCellPainter::AccTableCellPainter() = default;
AccTableCellPainter::~AccTableCellPainter() = default;

QFont AccTableCellPainter::font(qreal size, int weight)
{
    // Shared by all painters, since a font depends on nothing but its size and weight.
    static QHash<quint64, QFont> fonts;
    // The size in hundredths sits above the 16 bits of the weight: size 12 at weight 600 gives
    // 1200 and 600. Sizes that round to the same hundredth share a font.
    const quint64 fontKey = (quint64(qRound(size * 100)) << 16) | quint64(weight);
    auto found = fonts.constFind(fontKey);
    if (found == fonts.constEnd())
        found = fonts.insert(fontKey, AccText::font(size, weight));
    return *found;
}

int AccTableCellPainter::naturalTextWidth(const QString &text, const QFont &font)
{
    // A pixel to spare: the layout that paints the text rounds its own way.
    return text.isEmpty() ? 0 : int(std::ceil(QFontMetricsF(font).horizontalAdvance(text))) + 1;
}

int AccTableCellPainter::naturalWidth(const AccTableCell &cell)
{
    switch (cell.kind) {
    case AccCellKind::text:
        return naturalTextWidth(cell.text, font(cell.size, cell.weight));
    case AccCellKind::pill:
        // paintPill() draws nothing without a text, not even the icon, so such a pill needs no
        // width.
        if (cell.text.isEmpty())
            return 0;
        // Must add up the same parts as paintPill(); if this came out smaller, a pill in a column
        // of its natural width would have its text cut.
        return naturalTextWidth(cell.text, font(cell.size, cell.weight)) + 2 * pillPaddingX
               + (cell.glyph ? pillGlyph + pillGlyphGap : 0);
    case AccCellKind::actions:
        return actionsWidth(cell);
    case AccCellKind::checkBox:
        return checkArea;
    case AccCellKind::empty:
        break;
    }
    return 0;
}

void AccTableCellPainter::setDirection(Qt::LayoutDirection direction)
{
    if (m_direction == direction)
        return;
    m_direction = direction;
    // The layouts hold the side and paragraph direction they were made with, so none of them fits
    // the new direction.
    clear();
}

void AccTableCellPainter::clear()
{
    m_layouts.clear();
}

AccTableCellPainter::Layout AccTableCellPainter::makeLayout(const QString &text, const QFont &font, int width,
                                                            int lines, Qt::Alignment alignment, qreal lineHeight,
                                                            bool *overflows) const
{
    Layout made;
    // Kept so that layoutFor() and isElided() can tell whether the layout still fits its column.
    made.width = width;
    made.layout = std::make_shared<QTextLayout>(text, font);
    QTextLayout &layout = *made.layout;
    layout.setCacheEnabled(true); // keep the shaped glyphs: drawing again only paints
    QTextOption option;
    option.setTextDirection(isLtrIsolate(text) ? Qt::LeftToRight : m_direction);
    option.setAlignment(alignment);
    // Several lines break between words where they can, and inside a word that is wider than the
    // whole line. A single line is left to run past the width, which the check after the loop
    // notices.
    option.setWrapMode(lines <= 1 ? QTextOption::NoWrap : QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);

    bool over = false;
    qreal y = 0;
    int count = 0;
    layout.beginLayout();
    while (count < lines) {
        QTextLine line = layout.createLine();
        // The text is used up before the allowed number of lines.
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        const qreal step = lineHeight > 0 ? lineHeight : line.height();
        line.setPosition(QPointF(0, y + (step - line.height()) / 2));
        y += step;
        made.naturalWidth = std::max(made.naturalWidth, line.naturalTextWidth());
        ++count;
        // The last allowed line ends before the text does, so some of it would be lost.
        if (count == lines && line.textStart() + line.textLength() < text.size())
            over = true;
    }
    layout.endLayout();
    made.height = y;
    // Catches a single unwrapped line, which holds the whole text and so passes the test in the
    // loop.
    if (made.naturalWidth > width)
        over = true;
    if (overflows)
        *overflows = over;
    return made;
}

const AccTableCellPainter::Layout &AccTableCellPainter::layoutFor(quint64 key, const QString &text,
                                                                  const QFont &font, int width, int lines,
                                                                  Qt::Alignment alignment, qreal lineHeight)
{
    const auto found = m_layouts.constFind(key);
    // Another width counts as a miss, and the insert at the end replaces the entry under the same
    // key, so resizing a column piles up no old layouts. The reference returned is for use at
    // once: a later call may empty the map.
    if (found != m_layouts.constEnd() && found->width == width)
        return *found;
    // At capacity the whole map is emptied instead of choosing what to drop; cells still in view
    // are laid out again when next painted.
    if (m_layouts.size() >= layoutCapacity)
        m_layouts.clear();

    // `lines` is a public field of the cell, so a value set without withLines() can be out of
    // range.
    lines = std::clamp(lines, 1, 8);
    const QString shown = shapeBreaks(text, lines);
    bool overflows = false;
    Layout made = makeLayout(shown, font, width, lines, alignment, lineHeight, &overflows);
    if (overflows) {
        // Cut the last line with "…" and lay the text out once more.
        const QFontMetricsF metrics(font);
        QString cut;
        if (lines <= 1) {
            cut = metrics.elidedText(shown, Qt::ElideRight, width);
        } else {
            // The lines before the last stay as they were broken. If the last line starts at
            // character 14, the first 14 characters are kept and all the rest is shortened to one
            // width.
            const QTextLine last = made.layout->lineAt(made.layout->lineCount() - 1);
            QString tail = shown.mid(last.textStart());
            // The rest must end up on one line, so the breaks in it become spaces before it is
            // measured.
            tail.replace(QChar::LineSeparator, u' ');
            cut = shown.left(last.textStart()) + metrics.elidedText(tail, Qt::ElideRight, width);
        }
        // A text cut in a table of the other direction keeps "…" at its cut
        // end: a Latin name in a right-to-left table ("Erbil Fresh Pro…",
        // never "…Erbil Fresh Pro"), an Arabic one in a left-to-right table
        // ("…" on its left, where it was cut, not beside its start).
        if (m_direction == Qt::RightToLeft && !isLtrIsolate(cut) && !hasRightToLeft(cut))
            cut = QChar(0x2066) + cut + QChar(0x2069);
        else if (m_direction == Qt::LeftToRight && startsRightToLeft(cut))
            cut = QChar(0x2067) + cut + QChar(0x2069);
        // Cutting changes the text, and the marks added above may change its direction, so it is
        // laid out anew. Whether it overflows is not asked again; one cut is enough.
        made = makeLayout(cut, font, width, lines, alignment, lineHeight, nullptr);
        made.elided = true;
    }
    return *m_layouts.insert(key, made);
}

// Answers from the kept layouts alone: a text not yet painted or measured under this key and width
// counts as not cut.
bool AccTableCellPainter::isElided(quint64 key, int width) const
{
    const auto found = m_layouts.constFind(key);
    return found != m_layouts.constEnd() && found->width == width && found->elided;
}

int AccTableCellPainter::placeX(const QRect &box, int width, AccAlign align) const
{
    const bool rtl = m_direction == Qt::RightToLeft;
    switch (align) {
    case AccAlign::center:
        // Content wider than the box sticks out on both sides.
        return box.left() + (box.width() - width) / 2;
    case AccAlign::start:
        // QRect::right() is the last pixel inside, hence the + 1: in a box from 10 with width 100
        // it is 109, and content 28 wide starts at 110 − 28 = 82.
        return rtl ? box.right() + 1 - width : box.left();
    case AccAlign::end:
        return rtl ? box.left() : box.right() + 1 - width;
    }
    return box.left();
}

void AccTableCellPainter::paintText(QPainter *painter, const QRect &box, const QString &text, const QFont &font,
                                    const QColor &color, int lines, AccAlign align, quint64 key, qreal lineHeight)
{
    if (text.isEmpty() || box.width() <= 0)
        return;
    // The layout is as wide as the box and aligns its lines itself, so it is drawn from the left
    // edge whatever the alignment.
    const Layout &laid = layoutFor(key, text, font, box.width(), lines, horizontal(align, m_direction), lineHeight);
    painter->setPen(color);
    // Rounded to a whole pixel: a text 16 high in a box of 41 starts 13 down, not 12.5.
    const qreal top = std::round(box.top() + (box.height() - laid.height) / 2);
    laid.layout->draw(painter, QPointF(box.left(), top));
}

qreal AccTableCellPainter::textHeight(const QString &text, const QFont &font, int width, int lines, AccAlign align,
                                      quint64 key, qreal lineHeight)
{
    if (text.isEmpty() || width <= 0)
        return 0;
    // Uses the same layout as paintText(), so a text measured and then painted with the same key
    // and width is laid out once. The other arguments must match too, or the painting would show
    // the layout made for measuring.
    return layoutFor(key, text, font, width, lines, horizontal(align, m_direction), lineHeight).height;
}

// `key` matters for texts and pills, the last two arguments for actions. A `hoveredAction` that is
// no index, such as the −1 of actionAt(), highlights nothing.
void AccTableCellPainter::paint(QPainter *painter, const QRect &content, const AccTableCell &cell, AccAlign align,
                                quint64 key, int hoveredAction, int spinnerStep)
{
    switch (cell.kind) {
    case AccCellKind::empty:
        return;
    case AccCellKind::text:
        paintText(painter, content, cell.text, font(cell.size, cell.weight), AccColors::color(cell.color), cell.lines,
                  align, key);
        return;
    case AccCellKind::pill:
        paintPill(painter, content, cell, align, key);
        return;
    case AccCellKind::actions:
        paintActions(painter, content, cell, align, hoveredAction, spinnerStep);
        return;
    case AccCellKind::checkBox:
        paintCheckBox(painter, content, cell, align);
        return;
    }
}

void AccTableCellPainter::paintPill(QPainter *painter, const QRect &content, const AccTableCell &cell, AccAlign align,
                                    quint64 key)
{
    const int iconPart = cell.glyph ? pillGlyph + pillGlyphGap : 0;
    const int inner = content.width() - 2 * pillPaddingX - iconPart;
    if (cell.text.isEmpty() || inner <= 0)
        return;
    // Left aligned in either direction: the layout is as wide as the room there is, but the pill
    // shrinks to its text, and a right-aligned text would then lie outside it. With 84 of room and
    // a text 40.3 wide, the pill is 41 plus padding and icon.
    const Layout &laid = layoutFor(key, cell.text, font(cell.size, cell.weight), inner, 1,
                                   Qt::AlignLeft | Qt::AlignAbsolute, 0);
    const int textWidth = std::min(int(std::ceil(laid.naturalWidth)), inner);
    const int width = textWidth + 2 * pillPaddingX + iconPart;
    const int height = std::max(int(std::ceil(laid.height)), cell.glyph ? pillGlyph : 0) + 2 * pillPaddingY;
    const QRect pill(placeX(content, width, align), content.top() + (content.height() - height) / 2, width, height);
    // The icon at the start side of the reading direction, the text after it.
    const bool rightToLeft = m_direction == Qt::RightToLeft;
    // Right to left the icon is at the right end, so the text begins straight after the left
    // padding.
    const int textLeft = pill.left() + pillPaddingX + (rightToLeft ? 0 : iconPart);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(Qt::NoPen);
    painter->setBrush(AccColors::color(cell.background));
    // A radius of half the height makes the ends full half circles.
    painter->drawRoundedRect(QRectF(pill), height / 2.0, height / 2.0);
    painter->restore();
    if (cell.glyph) {
        const int iconLeft = rightToLeft ? pill.right() + 1 - pillPaddingX - pillGlyph : pill.left() + pillPaddingX;
        painter->drawPixmap(iconLeft, pill.top() + (height - pillGlyph) / 2,
                            AccIconCache::pixmap(cell.glyph, AccColors::color(cell.color), pillGlyph, false,
                                                 devicePixelRatio(painter)));
    }
    painter->setPen(AccColors::color(cell.color));
    // The height comes from the taller of text and icon; a text lower than the icon is centred
    // beside it.
    laid.layout->draw(painter, QPointF(textLeft, pill.top() + pillPaddingY
                                                     + std::floor((height - 2 * pillPaddingY - laid.height) / 2)));
}

int AccTableCellPainter::actionWidth(const AccTableAction &action)
{
    if (action.label.isEmpty())
        return actionSize;
    // paintLabeledAction() takes these parts off again to find the label's room, so both must
    // change together.
    return 2 * labeledPadding + labeledGlyph + labeledGap
           + naturalTextWidth(action.label, font(labeledTextSize, labeledTextWeight));
}

int AccTableCellPainter::actionsWidth(const AccTableCell &cell)
{
    int total = 0;
    for (const AccTableAction &action : cell.actions)
        total += actionWidth(action);
    // Gaps lie only between buttons: three buttons have two. The max() keeps an empty list at 0
    // instead of minus one gap.
    return total + std::max(0, int(cell.actions.size()) - 1) * actionGap;
}

// `index` must be that of an existing action.
QRect AccTableCellPainter::actionRect(const QRect &content, const AccTableCell &cell, AccAlign align, int index) const
{
    const int total = actionsWidth(cell);
    const int first = placeX(content, total, align);
    int step = 0;
    // Labelled buttons differ in width, so the ones before are added up.
    for (int i = 0; i < index; ++i)
        step += actionWidth(cell.actions.at(i)) + actionGap;
    const int width = actionWidth(cell.actions.at(index));
    // Right to left the row is filled from its right end. Take widths of 28 and 60, a gap of 4 and
    // 100 pixels of content: the total is 92, and at the start side the row begins at 8. The first
    // button is then at 8 + 92 − 28 = 72 and the second at 8 + 92 − 60 − 32 = 8.
    const int x = m_direction == Qt::RightToLeft ? first + total - width - step : first + step;
    return QRect(x, content.top() + (content.height() - actionSize) / 2, width, actionSize);
}

// Gives the index of disabled and busy actions as well, so the caller has to check whether the
// action takes clicks. Between two buttons the answer is −1.
int AccTableCellPainter::actionAt(const QRect &content, const AccTableCell &cell, AccAlign align,
                                  const QPoint &pos) const
{
    if (cell.kind != AccCellKind::actions)
        return -1;
    for (int i = 0; i < cell.actions.size(); ++i)
        if (actionRect(content, cell, align, i).contains(pos))
            return i;
    return -1;
}

void AccTableCellPainter::paintActions(QPainter *painter, const QRect &content, const AccTableCell &cell,
                                       AccAlign align, int hoveredAction, int spinnerStep)
{
    const qreal ratio = devicePixelRatio(painter);
    for (int i = 0; i < cell.actions.size(); ++i) {
        const AccTableAction &action = cell.actions.at(i);
        const QRect button = actionRect(content, cell, align, i);
        if (action.busy) {
            // The spinner in the middle of the button, which keeps its width.
            const qreal inset = (actionSize - spinnerSize + spinnerStroke) / 2.0;
            // Half of what a labelled button is wider than a square one, taken off at both sides,
            // so that the spinner's box stays square; it is 0 without a label.
            const qreal side = (button.width() - actionSize) / 2.0;
            const QRectF box = QRectF(button).adjusted(inset + side, inset, -inset - side, -inset);
            accPaintSpinnerArc(painter, box, spinnerStroke, AccColors::color(AccColors::primary), spinnerStep);
            // A busy action shows the spinner alone: no glyph or label, no hover tint and no
            // fading.
            continue;
        }
        if (!action.label.isEmpty()) {
            paintLabeledAction(painter, button, action, i == hoveredAction);
            continue;
        }
        // Saved for each action, so that the opacity of a disabled one does not fade those after
        // it.
        painter->save();
        if (i == hoveredAction && action.enabled) {
            painter->setRenderHint(QPainter::Antialiasing, true);
            painter->setPen(Qt::NoPen);
            painter->setBrush(AccColors::color(actionHover));
            painter->drawRoundedRect(QRectF(button), actionHoverRadius, actionHoverRadius);
        }
        if (!action.enabled)
            painter->setOpacity(disabledOpacity);
        const bool mirrored = action.mirrored && m_direction == Qt::RightToLeft;
        const QPixmap glyph = AccIconCache::pixmap(action.glyph, AccColors::color(action.color), actionGlyph, mirrored,
                                                   ratio);
        const int inset = (actionSize - actionGlyph) / 2;
        painter->drawPixmap(button.left() + inset, button.top() + inset, glyph);
        painter->restore();
    }
}

void AccTableCellPainter::paintLabeledAction(QPainter *painter, const QRect &button, const AccTableAction &action,
                                             bool hovered) const
{
    painter->save();
    if (!action.enabled)
        painter->setOpacity(disabledOpacity);
    const QColor color = AccColors::color(action.color);
    QColor tint = color;
    // Scales the colour's own alpha, so a translucent action gets a fainter tint: at 45 % the fill
    // is 0.45 × 0.14, about 6 %. A disabled action does not answer to the pointer.
    tint.setAlphaF(float(color.alphaF() * (hovered && action.enabled ? labeledHoverTint : labeledTint)));
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(Qt::NoPen);
    painter->setBrush(tint);
    painter->drawRoundedRect(QRectF(button), actionHoverRadius, actionHoverRadius);
    // The glyph at the start side, the label after it.
    const bool rightToLeft = m_direction == Qt::RightToLeft;
    const QPixmap glyph = AccIconCache::pixmap(action.glyph, color, labeledGlyph, action.mirrored && rightToLeft,
                                               devicePixelRatio(painter));
    const int glyphX = rightToLeft ? button.right() + 1 - labeledPadding - labeledGlyph : button.left() + labeledPadding;
    painter->drawPixmap(glyphX, button.top() + (button.height() - labeledGlyph) / 2, glyph);
    // The reverse of the sum in actionWidth(): what is left is the label's measured width.
    const int textWidth = button.width() - 2 * labeledPadding - labeledGlyph - labeledGap;
    const QRect text(rightToLeft ? button.left() + labeledPadding : glyphX + labeledGlyph + labeledGap, button.top(),
                     textWidth, button.height());
    // The painter's direction decides how drawText() orders a label of mixed scripts.
    painter->setLayoutDirection(m_direction);
    painter->setFont(font(labeledTextSize, labeledTextWeight));
    painter->setPen(color);
    painter->drawText(text, int(Qt::AlignCenter) | Qt::TextSingleLine, action.label);
    painter->restore();
}

// The whole click area, larger than the glyph inside it; naturalWidth() reserves the same width.
QRect AccTableCellPainter::checkBoxRect(const QRect &content, AccAlign align) const
{
    return QRect(placeX(content, checkArea, align), content.top() + (content.height() - checkArea) / 2, checkArea,
                 checkArea);
}

void AccTableCellPainter::paintCheckBox(QPainter *painter, const QRect &content, const AccTableCell &cell,
                                        AccAlign align)
{
    const QRect area = checkBoxRect(content, align);
    const char16_t glyph = cell.checked ? AccIcons::checkBox : AccIcons::checkBoxBlank;
    // The colours follow the state alone; the cell's own `color` is not used for a check box.
    const QRgb color = cell.checked ? AccColors::primary : AccColors::mutedText;
    painter->save();
    if (!cell.enabled)
        painter->setOpacity(disabledOpacity);
    const int inset = (checkArea - checkGlyph) / 2;
    painter->drawPixmap(area.left() + inset, area.top() + inset,
                        AccIconCache::pixmap(glyph, AccColors::color(color), checkGlyph, false, devicePixelRatio(painter)));
    painter->restore();
}
