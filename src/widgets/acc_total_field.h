#pragma once

#include "widgets/acc_decorated_box.h"

class AccNumberEdit;
class QLabel;

// A total: a number field 36 pixels high on a light orange fill with a faint
// red frame, followed at its end by a suffix (the currency) in red. Built by
// AccFormKit::inlineTotalField.
class AccTotalField : public AccDecoratedBox
{
    Q_OBJECT

public:
    AccTotalField(bool readOnly, const QString &suffix, QWidget *parent = nullptr);

    AccNumberEdit *edit() const { return m_edit; }
    QString suffix() const;
    void setSuffix(const QString &suffix);

private:
    AccNumberEdit *m_edit;
    QLabel *m_suffix;
};
