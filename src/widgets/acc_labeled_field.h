#pragma once

#include <QWidget>

class QLabel;

// A field with its label above it: the label in the grey label style (10, or
// 9 when compact), a gap of 4 (3), then the field across the full width.
// Built by AccPurchaseUi::labeledField; re-label it with setLabel().
class AccLabeledField : public QWidget
{
    Q_OBJECT

public:
    AccLabeledField(const QString &label, QWidget *field, bool compact = false, QWidget *parent = nullptr);

    QString label() const;
    void setLabel(const QString &label);
    QLabel *labelWidget() const { return m_label; }
    QWidget *field() const { return m_field; }

private:
    QLabel *m_label;
    QWidget *m_field;
};
