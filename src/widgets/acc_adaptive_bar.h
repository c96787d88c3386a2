#pragma once

#include <QList>
#include <QMargins>
#include <QRgb>
#include <QWidget>

#include <optional>

class AccWrapLayout;

// The background of an AccAdaptiveBar: a fill and, optionally, a 1-pixel line
// at its bottom.
struct AccBarDecoration
{
    QRgb fill = 0xFFFFFFFF;
    std::optional<QRgb> bottomLine = std::nullopt;
};

// A full-width bar with a leading and a trailing group of controls, at the
// top of the document forms. From an inner width of 720 on, with a trailing
// group: one row, the trailing group at the end (gaps of 8); narrower, all
// controls wrap with spacing 8, centred in each line.
//
//   auto *bar = new AccAdaptiveBar(this);
//   bar->setPadding(QMargins(8, 8, 8, 8));
//   bar->setDecoration(AccBarDecoration{AccColors::surface, AccColors::border});
//   bar->setGroups({back, title}, {save, post, print});
class AccAdaptiveBar : public QWidget
{
    Q_OBJECT

public:
    static constexpr int singleRowFrom = 720;

    explicit AccAdaptiveBar(QWidget *parent = nullptr);

    // The bar takes the controls.
    void setGroups(const QList<QWidget *> &leading, const QList<QWidget *> &trailing);
    void setPadding(const QMargins &padding);
    void setDecoration(std::optional<AccBarDecoration> decoration);
    AccWrapLayout *rowLayout() const { return m_layout; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    AccWrapLayout *m_layout = nullptr;
    std::optional<AccBarDecoration> m_decoration;
};
