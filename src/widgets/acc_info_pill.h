#pragma once

#include <QRgb>
#include <QWidget>

#include <optional>

// A small fully rounded label with an icon (none when compact), one line cut
// with "…". Without a width it is as narrow as its content; with one, its
// content is exactly that wide.
//
//   auto *pill = new AccInfoPill(this);
//   pill->setIcon(AccIcons::info);
//   pill->setColors(AccColors::primary, AccColors::withOpacity(AccColors::primary, 0.08));
//   pill->setLabel(accT(QStringLiteral("purchases.posted")));
class AccInfoPill : public QWidget
{
    Q_OBJECT

public:
    explicit AccInfoPill(QWidget *parent = nullptr);

    QString label() const { return m_label; }
    void setLabel(const QString &label);
    void setIcon(char16_t glyph);
    void setColors(QRgb foreground, QRgb background);
    void setCompact(bool compact);
    void setContentWidth(std::optional<int> width);
    bool showsIcon() const { return !m_compact && m_glyph != 0; }
    // The label as drawn (cut with "…" when it does not fit).
    QString shownLabel() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateToolTip();
    QFont labelFont() const;
    QMargins padding() const;
    int iconPart() const;

    QString m_label;
    char16_t m_glyph = 0;
    QRgb m_foreground = 0xFF1C1C1E;
    QRgb m_background = 0xFFF3F4F6;
    bool m_compact = false;
    std::optional<int> m_width;
};
