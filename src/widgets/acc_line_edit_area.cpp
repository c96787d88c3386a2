/*
 * Rebuilds the option a line edit is drawn with and asks its style for the contents, so that text
 * can be measured against the room it really has.
 */
#include "widgets/acc_line_edit_area.h"

#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

QRect accLineEditTextArea(const QLineEdit *edit)
{
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->contentsRect();
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    option.features = QStyleOptionFrame::None;
    constexpr int innerMargin = 2; // QLineEdit's own, beside its text
    // Contents 100 wide with text margins of 5 on each side leave 100 - 10 - 4 = 86.
    return edit->style()
        ->subElementRect(QStyle::SE_LineEditContents, &option, edit)
        .marginsRemoved(edit->textMargins())
        .adjusted(innerMargin, 0, -innerMargin, 0);
}
