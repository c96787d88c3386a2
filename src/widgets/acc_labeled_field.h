#pragma once

#include <QPalette>
#include <QString>
#include <QWidget>

#include <optional>

struct AccTextStyle;
class QLabel;
class QLineEdit;

// A field with its label above it: the label in the grey label style (10, or
// 9 when compact), a gap of 4 (3), then the field across the full width.
// Built by AccFormKit::labeledField; re-label it with setLabel().
//
// A line edit's placeholder cannot wrap: when the field's line edit (the
// field itself or the first one inside it) has a hint longer than its text
// area ("YYYY-MM-DD" in a narrow date field, "Type the supplier's code, then
// Enter…"), the hint reads whole on a line of its own under the field,
// wrapped, and the placeholder is not drawn (placeholderText() keeps it).
// Followed as the field's width, font or hint changes.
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
    // Keeps one line under the field for an error while none shows, so that
    // the form keeps its height as an error comes and goes (a dialog whose
    // buttons stay under the pointer while the user types).
    void reserveErrorLine();
    QLabel *errorWidget() const { return m_error; }
    QWidget *field() const { return m_field; }
    // The line that shows a hint too long for the field (none until one was).
    QLabel *hintWidget() const { return m_hint; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The red line under the field, made the first time.
    QLabel *errorLine();
    // A reserved error line's height: one line, or what the error shown
    // needs at the field's width.
    void fitErrorLine();
    // A wrapping line in `style` at `index` of the column (-1: last).
    QLabel *lineUnder(const AccTextStyle &style, const QString &name, int index);
    void queueHintFit();
    void fitHint();

    QLabel *m_label;
    QWidget *m_field;
    QLabel *m_error = nullptr;
    bool m_errorShown = false;
    bool m_errorReserved = false;
    QLineEdit *m_edit = nullptr;
    QLabel *m_hint = nullptr;
    // The edit's palette before its placeholder was made transparent.
    std::optional<QPalette> m_shownPalette;
    QString m_fittedHint;
    int m_fittedWidth = -1;
    bool m_fitQueued = false;
};
