#pragma once

#include "widgets/acc_field_shell.h"

#include <QCoroTask>
#include <QDate>

#include <functional>
#include <optional>

class QLineEdit;
class QToolButton;

// A typed date: a compact field that takes only the digits 0-9 and "-", at
// most 10 characters, with the hint "YYYY-MM-DD" and a red calendar button
// at its end. When it loses the focus, a text that reads as a date
// (normalizeIsoDateText) is rewritten as "yyyy-MM-dd" ("2024-3-7" becomes
// "2024-03-07"); other text stays as typed, and forms refuse it through
// isoDate(). A stored date given in another form (setText("12/06/2026"),
// "2026-06-12T10:00:00Z") shows as "yyyy-MM-dd". The field is wide enough for
// its whole hint. The button opens the date picker from 2000-01-01 to
// 2100-01-01 at the field's date ("20240307" counts too); on today when it
// holds none, and also when it holds a text that is no calendar day, the
// field then marked invalid.
//
//   auto *date = AccFormKit::dateField(todayIso());
//   const std::optional<QString> sent = date->isoDate();
//   if (!sent) { refuse(accT(QStringLiteral("expenses.dateRequired"))); return; }
class AccDateField : public AccFieldShell
{
    Q_OBJECT

public:
    static constexpr int maxLength = 10;
    static QDate firstDate() { return QDate(2000, 1, 1); }
    static QDate lastDate() { return QDate(2100, 1, 1); }

    explicit AccDateField(const QString &text = QString(), QWidget *parent = nullptr);

    QLineEdit *edit() const { return m_edit; }
    QToolButton *calendarButton() const { return m_calendar; }
    // The trimmed text as typed.
    QString text() const;
    void setText(const QString &text);
    // The date as "yyyy-MM-dd", or none when the text does not read as one
    // (an empty field included).
    std::optional<QString> isoDate() const;
    // Opens the date picker; the chosen day is written into the field.
    QCoro::Task<> pickDate();
    // What the calendar button does instead of pickDate() (a page that picks
    // the day through its own state); none: pickDate().
    void setPicker(std::function<void()> picker);
    // Makes a field that only the picker (and setText) writes: no typing, any
    // text and length kept as given, and a click on the text (or Space in it,
    // and Enter when `enterPicks`) opens the picker too. Without `enterPicks`
    // Enter goes on to the field's dialog (whose main button it presses).
    void setPickOnly(bool enterPicks = true);
    bool pickOnly() const { return m_pickOnly; }

Q_SIGNALS:
    // A day was chosen with the date picker and written into the field.
    void datePicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void normalize();
    void openPicker();

    QLineEdit *m_edit;
    QToolButton *m_calendar;
    bool m_pickOnly = false;
    bool m_enterPicks = true;
    std::function<void()> m_picker;
};
