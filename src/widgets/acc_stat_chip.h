#pragma once

#include <QPixmap>
#include <QRect>
#include <QRgb>
#include <QWidget>

class AccElidedLabel;
class QVBoxLayout;

// A statistic in a small card: an icon, a caption and its value, tinted in
// an accent colour (or white with a grey border). The compact chip has no
// icon, a column exactly 96 wide and is at least 108 wide.
//
//   auto *chip = new AccStatChip(this);
//   chip->setIcon(AccIcons::payments);
//   chip->setColor(AccColors::primary);
//   chip->setLabel(accT(QStringLiteral("dashboard.statSuppliers")));
//   chip->setValue(QString::number(count));
class AccStatChip : public QWidget
{
    Q_OBJECT

public:
    static constexpr int compactColumnWidth = 96;
    static constexpr int compactMinWidth = 108;

    explicit AccStatChip(QWidget *parent = nullptr);

    void setLabel(const QString &label);
    void setValue(const QString &value);
    void setTinted(bool tinted);
    void setIcon(char16_t glyph);
    void setColor(QRgb color);
    void setCompact(bool compact);

    QString label() const;
    QString value() const;
    bool isCompact() const { return m_compact; }
    // Whether the icon is shown (never in the compact chip).
    bool showsIcon() const { return !m_compact && m_glyph != 0; }
    // Where the icon is drawn, in the chip (meaningful while it is shown).
    QRect iconRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    class IconPlace;

    void rebuild();
    void textChanged();

    // The chip draws its icon itself in a place its row keeps for it, and
    // its texts sit in a column of that row: two widgets in all.
    IconPlace *m_iconPlace = nullptr;
    QVBoxLayout *m_column = nullptr;
    AccElidedLabel *m_label = nullptr;
    AccElidedLabel *m_value = nullptr;
    QPixmap m_icon;
    char16_t m_glyph = 0;
    QRgb m_color = 0xFFE9252E;
    bool m_tinted = true;
    bool m_compact = false;
};
