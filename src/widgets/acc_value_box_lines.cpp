/*
 * Switches a value box between one fixed line and a height that grows with the wrapped text. The
 * label's line limit, the height limits, the size policy and the margins change together.
 */
#include "widgets/acc_value_box_lines.h"

#include "theme/acc_theme.h"
#include "widgets/acc_elided_label.h"
#include "widgets/acc_value_box.h"

#include <QLayout>
#include <QSizePolicy>
#include <QWidget>

void accSetValueBoxLines(AccValueBox *box, int lines)
{
    AccElidedLabel *label = box->label();
    label->setMaxLines(lines);
    QLayout *layout = box->layout();
    // Reads the limit back from the label rather than trusting `lines`.
    if (label->maxLines() == 1) {
        box->setFixedHeight(AccTheme::inlineFieldHeight);
        box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        layout->setContentsMargins(AccTheme::inlineFieldPaddingX, 0, AccTheme::inlineFieldPaddingX, 0);
        return;
    }
    // At least a field's height; taller by the lines the text takes.
    constexpr int paddingY = 6;
    box->setMinimumHeight(AccTheme::inlineFieldHeight);
    // Lifts the maximum left by setFixedHeight(), without which the box could not grow.
    box->setMaximumHeight(QWIDGETSIZE_MAX);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    box->setSizePolicy(policy);
    layout->setContentsMargins(AccTheme::inlineFieldPaddingX, paddingY, AccTheme::inlineFieldPaddingX, paddingY);
    box->updateGeometry();
}
