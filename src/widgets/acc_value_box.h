#pragma once

#include "theme/acc_text.h"
#include "widgets/acc_decorated_box.h"

class AccElidedLabel;

// A value shown in a box the size of a compact field: one line at the start
// side, cut with "…". Built by AccFormKit::readOnlyValueBox (read-only
// fill, red text) and AccFormKit::amountValueBox (plain or emphasised).
class AccValueBox : public AccDecoratedBox
{
    Q_OBJECT

public:
    AccValueBox(const QString &text, const AccBoxDecoration &decoration, const AccTextStyle &style,
                QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &text);
    AccElidedLabel *label() const { return m_label; }

private:
    AccElidedLabel *m_label;
};
