#pragma once

#include "core/acc_json.h"
#include "theme/acc_text.h"

#include <QWidget>

// A per-currency amount list as one text ("250,000 د.ع · $12.5"), always laid
// out left to right, on at most `maxLines` lines with an ellipsis where it
// does not fit. Pages use " · " with two lines or a line break with four.
class AccCurrencyAmountText : public QWidget
{
    Q_OBJECT

public:
    explicit AccCurrencyAmountText(QWidget *parent = nullptr);

    void setAmounts(const AccJson &amounts);
    void setTextStyle(const AccTextStyle &style);
    void setTextAlign(Qt::Alignment align);
    void setMaxLines(int lines);
    void setSeparator(const QString &separator);

    // The whole text, before any ellipsis.
    QString text() const { return m_text; }
    // The lines as drawn at `width`.
    QStringList lines(int width) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void rebuild();

    AccJson m_amounts;
    AccTextStyle m_style = AccText::body;
    Qt::Alignment m_align = Qt::AlignLeading;
    int m_maxLines = 2;
    QString m_separator = QStringLiteral(" · ");
    QString m_text;
};
