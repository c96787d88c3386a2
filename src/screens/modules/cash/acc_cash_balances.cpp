/*
 * Paints one row of short texts, as many as fit from the reading direction's start, followed by a
 * count of the others. New texts or a change of language drop the cached widths, which the size
 * hints and the fit computation measure again when they next need them. The wanted size follows
 * from the texts and fonts alone, while each paint works out from the width it really got how many
 * texts to draw.
 */
#include "screens/modules/cash/acc_cash_balances.h"

#include "l10n/acc_l10n.h"
#include "theme/acc_colors.h"
#include "theme/acc_text.h"
#include "utils/acc_number_format.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>

namespace {

const AccTextStyle kBalance{13, 800, AccColors::primary};
const AccTextStyle kRest{13, 700, AccColors::mutedText};
// A hint wider than any window: the row is cut to the width it gets.
constexpr int kWidestHint = 4096;

} // namespace

AccCashBalances::AccCashBalances(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("accCashBalances"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The font may change with the language: measured again.
    accOnLocaleChanged(this, [this] {
        setFont(kBalance.font());
        m_widths.clear();
        m_hintWidth.reset();
        updateGeometry();
        update();
    });
}

void AccCashBalances::setTexts(QStringList texts)
{
    m_texts = std::move(texts);
    m_widths.clear();
    m_hintWidth.reset();
    updateGeometry();
    update();
}

QString AccCashBalances::restText(qsizetype rest)
{
    return accT(QStringLiteral("cash.moreBalances"), {{QStringLiteral("n"), accLtrIsolated(QStringLiteral("+%1").arg(rest))}});
}

// The cache holds the widths of the first texts without gaps: with three known, asking for index 5
// measures 3, 4 and 5. `index` must be a position in m_texts.
int AccCashBalances::textWidth(qsizetype index) const
{
    if (index >= m_widths.size()) {
        const QFontMetrics metrics(font());
        for (qsizetype i = m_widths.size(); i <= index; ++i)
            m_widths.append(metrics.horizontalAdvance(m_texts.at(i)));
    }
    return m_widths.at(index);
}

int AccCashBalances::restWidth(qsizetype rest) const
{
    return QFontMetrics(kRest.font()).horizontalAdvance(restText(rest));
}

qsizetype AccCashBalances::shownCountAt(int width) const
{
    // Each balance that fits, with room after it for the count of those
    // after it; the loop ends within width / spacing steps.
    const int inner = width - 2 * sideMargin;
    // With texts 80 wide, a count 50 wide and a row of 208, inner is 200. The first of three ends
    // at 80 within a room of 136, the second would end at 174, so one is shown. At 276 wide all
    // three fit, since the last one needs no room for a count.
    int x = 0;
    for (qsizetype i = 0; i < m_texts.size(); ++i) {
        const qsizetype rest = m_texts.size() - i - 1;
        const int room = rest > 0 ? inner - spacing - restWidth(rest) : inner;
        const int end = x + textWidth(i);
        if (end > room)
            return i;
        x = end + spacing;
    }
    return m_texts.size();
}

QSize AccCashBalances::sizeHint() const
{
    // Adding stops once the sum passes the bound, so a very long list is not measured to its end
    // just for the hint.
    if (!m_hintWidth) {
        int width = 2 * sideMargin;
        for (qsizetype i = 0; i < m_texts.size() && width <= kWidestHint; ++i)
            width += (i > 0 ? spacing : 0) + textWidth(i);
        m_hintWidth = std::min(width, kWidestHint);
    }
    return QSize(*m_hintWidth, QFontMetrics(font()).height());
}

QSize AccCashBalances::minimumSizeHint() const
{
    const QSize hint = sizeHint();
    if (m_texts.isEmpty())
        return hint;
    return QSize(std::min(hint.width(), 2 * sideMargin + restWidth(m_texts.size())), hint.height());
}

void AccCashBalances::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect area = rect();
    const qsizetype shown = shownCountAt(area.width());
    const auto draw = [&](int x, int width, const QString &text) {
        // x counts from the reading start. Right to left, a box at 4 and 50 wide in a row of 200
        // lands at 146; AlignAbsolute keeps the painter from mirroring the alignment a second
        // time.
        const QRect box = QStyle::visualRect(layoutDirection(), area, QRect(x, 0, width, area.height()));
        painter.drawText(box, Qt::AlignAbsolute | Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    };
    painter.setFont(font());
    painter.setPen(kBalance.qcolor());
    // Codes and figures read left to right in either direction.
    painter.setLayoutDirection(Qt::LeftToRight);
    int x = sideMargin;
    for (qsizetype i = 0; i < shown; ++i) {
        draw(x, textWidth(i), m_texts.at(i));
        x += textWidth(i) + spacing;
    }
    if (shown == m_texts.size())
        return;
    const qsizetype rest = m_texts.size() - shown;
    painter.setFont(kRest.font());
    painter.setPen(kRest.qcolor());
    painter.setLayoutDirection(layoutDirection());
    draw(x, restWidth(rest), restText(rest));
}
