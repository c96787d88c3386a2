#include "widgets/acc_page_scroll_area.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLayout>
#include <QMargins>

#include <algorithm>

namespace {

// Asks for the height its column needs at least at a width, not the height
// its parts would like: the parts that stretch (a body) count their least
// height, the others (a toolbar, filters) the height their width gives
// them. The area stretches it over the rest.
class AccPageScrollContent : public QWidget
{
public:
    using QWidget::QWidget;

    bool hasHeightForWidth() const override { return layout() != nullptr; }
    int heightForWidth(int width) const override
    {
        auto *column = qobject_cast<QBoxLayout *>(layout());
        if (!column)
            return layout() ? layout()->totalMinimumHeightForWidth(width) : 0;
        const QMargins margins = column->contentsMargins();
        const int inner = width - margins.left() - margins.right();
        int height = margins.top() + margins.bottom();
        int parts = 0;
        for (int i = 0; i < column->count(); ++i) {
            QLayoutItem *item = column->itemAt(i);
            if (item->isEmpty())
                continue;
            if (column->stretch(i) > 0)
                height += item->minimumSize().height();
            else
                height += item->hasHeightForWidth() ? item->heightForWidth(inner) : item->sizeHint().height();
            ++parts;
        }
        return height + std::max(0, parts - 1) * std::max(0, column->spacing());
    }
};

} // namespace

AccPageScrollArea::AccPageScrollArea(QWidget *parent) : QScrollArea(parent)
{
    setObjectName(QStringLiteral("accPageScroll"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    // Sideways too, in a window narrower than what the page needs at least.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    auto *content = new AccPageScrollContent;
    content->setAutoFillBackground(false);
    setWidget(content);
}

void AccPageScrollArea::keyPressEvent(QKeyEvent *event)
{
    // Page keys a control inside leaves unused go on to the page around it,
    // whose body they scroll (a report's sections); the column itself moves
    // with the wheel, its bars and the focus.
    if (event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown) {
        event->ignore();
        return;
    }
    QScrollArea::keyPressEvent(event);
}
