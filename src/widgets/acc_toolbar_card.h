#pragma once

#include <QList>
#include <QWidget>

class AccCard;
class AccWrapLayout;

// The marker that tells an AccToolbarCard where its trailing group begins.
// It never shows.
class AccToolbarGap : public QWidget
{
    Q_OBJECT

public:
    explicit AccToolbarGap(QWidget *parent = nullptr);
};

// A card of toolbar controls in a leading and a trailing group. From an
// inner width of 720 on they share one row (gaps of 8, the trailing group at
// the end); narrower, all of them wrap with spacing 8, centred in each line.
//
// The trailing group begins after the first AccToolbarGap; without one, at
// the first AccRecordCount; without either there is none. Gap markers and
// fixed spacers (spacer()) are dropped.
//
//   auto *bar = new AccToolbarCard(this);
//   bar->setChildren({post, AccToolbarCard::spacer(8), print, count, AccToolbarCard::spacer(8), add});
class AccToolbarCard : public QWidget
{
    Q_OBJECT

public:
    static constexpr int singleRowFrom = 720;

    explicit AccToolbarCard(QWidget *parent = nullptr);

    // A fixed spacer of `width` pixels (only a width, no height, no content).
    static QWidget *spacer(int width);
    // Whether `widget` is a gap marker or a fixed spacer.
    static bool isSpacer(const QWidget *widget);

    // The controls in order (the card takes them; earlier ones are deleted).
    void setChildren(const QList<QWidget *> &children);
    // With the page padding at the sides and 14 above the card.
    void setPadded(bool padded);

    QList<QWidget *> leading() const { return m_leading; }
    QList<QWidget *> trailing() const { return m_trailing; }
    AccCard *card() const { return m_card; }
    AccWrapLayout *rowLayout() const { return m_layout; }

private:
    void updateMargins();

    AccCard *m_card = nullptr;
    AccWrapLayout *m_layout = nullptr;
    QList<QWidget *> m_leading;
    QList<QWidget *> m_trailing;
    QList<QWidget *> m_owned;
    bool m_padded = false;
};
