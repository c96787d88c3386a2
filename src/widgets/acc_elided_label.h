#pragma once

#include "theme/acc_text.h"

#include <QString>
#include <QWidget>

// One line of plain text in a text style, cut with "…" when it does not fit.
// It starts at the reading direction's start edge (right in right-to-left
// layouts) and keeps the whole text as its tooltip while it is cut.
class AccElidedLabel : public QWidget
{
    Q_OBJECT

public:
    explicit AccElidedLabel(const AccTextStyle &style, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    const AccTextStyle &style() const { return m_style; }
    void setStyle(const AccTextStyle &style);
    // Whether the text is cut at the current width.
    bool isElided() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateToolTip();

    AccTextStyle m_style;
    QString m_text;
};
