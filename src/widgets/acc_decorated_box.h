#pragma once

#include "theme/acc_decor.h"

#include <QWidget>

// A box painted with an AccBoxDecoration (fill, border, rounded corners; no
// shadow). Its children are laid out on it as on any widget.
class AccDecoratedBox : public QWidget
{
    Q_OBJECT

public:
    explicit AccDecoratedBox(const AccBoxDecoration &decoration, QWidget *parent = nullptr);

    const AccBoxDecoration &decoration() const { return m_decoration; }
    void setDecoration(const AccBoxDecoration &decoration);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    AccBoxDecoration m_decoration;
};
