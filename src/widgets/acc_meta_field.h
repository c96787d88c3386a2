#pragma once

#include <QRgb>
#include <QString>
#include <QWidget>

#include <optional>

class AccElidedLabel;

// A figure with its label above it: the label in the grey label style at 10,
// a gap of 4, then the value in weight 800 (ink, or the given colour), both
// at the start side and cut with "…" when narrow. Headers and footers of the
// document forms show their figures with it.
//
//   auto *total = new AccMetaField(accT(QStringLiteral("purchases.colTotal")), amount, AccColors::primary);
//   total->setValue(accLtrIsolated(newAmount));
class AccMetaField : public QWidget
{
    Q_OBJECT

public:
    explicit AccMetaField(const QString &label = QString(), const QString &value = QString(),
                          std::optional<QRgb> valueColor = std::nullopt, QWidget *parent = nullptr);

    QString label() const;
    void setLabel(const QString &label);
    QString value() const;
    void setValue(const QString &value);
    QRgb valueColor() const;
    void setValueColor(std::optional<QRgb> color);

    AccElidedLabel *labelWidget() const { return m_label; }
    AccElidedLabel *valueWidget() const { return m_value; }

private:
    AccElidedLabel *m_label;
    AccElidedLabel *m_value;
};
