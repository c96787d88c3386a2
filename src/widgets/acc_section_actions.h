#pragma once

#include <QList>
#include <QWidget>

class AccWrapLayout;

// A section heading with controls beside it: from a width of 720 on, with
// controls, one row (the heading takes the free width, gaps of 8); narrower,
// the heading and the controls wrap with spacing 8, centred in each line.
class AccSectionActions : public QWidget
{
    Q_OBJECT

public:
    static constexpr int singleRowFrom = 720;

    AccSectionActions(QWidget *title, const QList<QWidget *> &actions, QWidget *parent = nullptr);
    AccWrapLayout *rowLayout() const { return m_layout; }

private:
    AccWrapLayout *m_layout = nullptr;
};
