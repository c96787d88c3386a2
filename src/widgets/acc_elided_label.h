#pragma once

#include "theme/acc_text.h"

#include <QString>
#include <QStringList>
#include <QWidget>

// Plain text in a text style on one line (or up to maxLines() lines, wrapped
// at word boundaries), the last line cut with "…" when the text does not fit.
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
    // At most this many lines (1 to 6; 1 by default). Above one the label
    // is as high as the lines its text takes at its width.
    int maxLines() const { return m_maxLines; }
    void setMaxLines(int lines);
    // Whether the text is cut at the current width.
    bool isElided() const;
    // The lines shown at `width` (the last one cut with "…" when needed).
    QStringList shownLines(int width) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return m_maxLines > 1; }
    int heightForWidth(int width) const override;

protected:
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateToolTip();
    qreal lineHeight() const;

    AccTextStyle m_style;
    QString m_text;
    int m_maxLines = 1;
};
