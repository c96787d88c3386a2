#include "widgets/acc_excel_button.h"

#include "l10n/acc_l10n.h"
#include "theme/acc_text.h"

namespace {

constexpr int compactPadX = 8;
constexpr int compactPadY = 4;
constexpr int border = 1;

// Only what differs from the theme's outlined button: the label's size and,
// when compact, the padding and height (style sheet heights count the
// content alone).
QString buttonStyleSheet(bool compact)
{
    if (!compact) {
        const AccTextStyle label{AccExcelButton::labelSizeNormal, 700, AccColors::text, 0};
        return QStringLiteral("QPushButton { %1 }").arg(label.fontCss());
    }
    const AccTextStyle label{AccExcelButton::labelSizeCompact, 700, AccColors::text, 0};
    return QStringLiteral("QPushButton { padding: %1px %2px; min-height: %3px; %4 }")
        .arg(compactPadY)
        .arg(compactPadX)
        .arg(AccExcelButton::compactMinHeight - 2 * compactPadY - 2 * border)
        .arg(label.fontCss());
}

} // namespace

AccExcelButton::AccExcelButton(char16_t glyph, QString labelKey, bool compact, QWidget *parent)
    : AccBusyButton(glyph, parent), m_labelKey(std::move(labelKey)), m_compact(compact)
{
    setStyleSheet(buttonStyleSheet(compact));
    setGlyphSize(compact ? iconSizeCompact : iconSizeNormal);
    accOnLocaleChanged(this, [this] { setText(accT(m_labelKey)); });
}
