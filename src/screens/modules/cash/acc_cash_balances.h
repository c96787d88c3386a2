#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

#include <optional>

// The cash page's row of balances ("IQD: 1,250,000   USD: 350.5"): one
// widget that paints the texts in list order from the reading direction's
// start, so that however many accounts there are it is laid out once and
// draws only what fits. Balances that do not fit are counted at the row's
// end ("+18 more"). Each balance reads left to right in either direction.
//
//   auto *balances = new AccCashBalances(toolbar);
//   balances->setTexts({"IQD: 1,250,000", "USD: 350.5"});
class AccCashBalances : public QWidget
{
    Q_OBJECT

public:
    static constexpr int spacing = 14;
    static constexpr int sideMargin = 4;

    explicit AccCashBalances(QWidget *parent = nullptr);

    void setTexts(QStringList texts);
    const QStringList &texts() const { return m_texts; }
    // How many balances the row shows at its present width; the rest are
    // counted.
    qsizetype shownCount() const { return shownCountAt(width()); }
    // The count of `rest` balances that do not fit ("+18 more").
    static QString restText(qsizetype rest);

    // As wide as every balance (up to a bound: a longer row never fits a
    // window and is cut anyway); at least as wide as the count of them all.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qsizetype shownCountAt(int width) const;
    // The width of text `index`, measured once, when first needed.
    int textWidth(qsizetype index) const;
    int restWidth(qsizetype rest) const;

    QStringList m_texts;
    mutable QList<int> m_widths;
    mutable std::optional<int> m_hintWidth;
};
