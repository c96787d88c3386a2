#pragma once

#include "widgets/acc_busy_button.h"

#include <QString>

// A toolbar button of the spreadsheet actions (export, import, template):
// outlined, an icon and the label of `labelKey` in the current language.
// While busy a turning arc of the icon's size replaces the icon; busy alone
// does not disable the button (the page passes enabled false for that).
//
// Normal: icon 18, label 13, the theme's outlined button (40 high).
// Compact: icon 15, label 11, padding 8 across and 4 down, at least 30 high.
class AccExcelButton : public AccBusyButton
{
    Q_OBJECT

public:
    static constexpr int iconSizeNormal = 18;
    static constexpr int iconSizeCompact = 15;
    static constexpr int labelSizeNormal = 13;
    static constexpr int labelSizeCompact = 11;
    static constexpr int compactMinHeight = 30;

    AccExcelButton(char16_t glyph, QString labelKey, bool compact, QWidget *parent = nullptr);

    bool isCompact() const { return m_compact; }
    const QString &labelKey() const { return m_labelKey; }

private:
    QString m_labelKey;
    bool m_compact;
};
