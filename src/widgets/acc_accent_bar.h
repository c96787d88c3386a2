#pragma once

#include <QWidget>

// The short upright bar in the accent colour, corners of 2, that stands
// before a page's title or a section's heading.
//
//   row->addWidget(new AccAccentBar(18, this), 0, Qt::AlignVCenter);
class AccAccentBar : public QWidget
{
    Q_OBJECT

public:
    static constexpr int thickness = 4;

    // `height` tall, 4 wide.
    explicit AccAccentBar(int height, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
