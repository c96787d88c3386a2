#pragma once

#include <QLayout>
#include <QRect>
#include <QSpacerItem>

// An empty item that counts the layout passes of the layout it is put in:
// each pass places every item. A box whose children are shown one by one
// while it is shown is laid out once per child, so the count grows with the
// number of children; a box filled at once is laid out a few times.
//
//   auto *probe = accLayoutProbe(box->layout());   // the layout owns it
//   page->reload();
//   QVERIFY(probe->passes() <= 4);
class AccLayoutProbe : public QSpacerItem
{
public:
    AccLayoutProbe() : QSpacerItem(0, 0) {}

    // Not empty, so that the layout places it like its other items.
    bool isEmpty() const override { return false; }
    void setGeometry(const QRect &rect) override
    {
        ++m_passes;
        QSpacerItem::setGeometry(rect);
    }
    int passes() const { return m_passes; }
    void reset() { m_passes = 0; }

private:
    int m_passes = 0;
};

inline AccLayoutProbe *accLayoutProbe(QLayout *layout)
{
    auto *probe = new AccLayoutProbe;
    layout->addItem(probe);
    return probe;
}
