#pragma once

#include <QWidget>

class QBoxLayout;

// Two fields of a form on one row: side by side with equal widths and 14
// pixels between them when the row is at least 600 wide, else one above the
// other with 12 between them.
class AccFormRow : public QWidget
{
    Q_OBJECT

public:
    static constexpr int wideFrom = 600;
    static constexpr int sideGap = 14;
    static constexpr int stackGap = 12;

    AccFormRow(QWidget *first, QWidget *second, QWidget *parent = nullptr);

    bool isStacked() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void arrange(int width);

    QBoxLayout *m_layout;
};
