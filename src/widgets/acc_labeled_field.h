#pragma once

#include <QWidget>

#include <optional>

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
    // A red line under the field (none: hidden), such as a service's refusal
    // of what the field holds.
    void setErrorText(const std::optional<QString> &text);
    std::optional<QString> errorText() const;
    QLabel *errorWidget() const { return m_error; }
    QWidget *field() const { return m_field; }

private:
    QLabel *m_label;
    QWidget *m_field;
    QLabel *m_error = nullptr;
};
