#pragma once

#include "widgets/acc_dialog_shell.h"

#include <QCalendarWidget>
#include <QCoroTask>
#include <QDate>
#include <QLocale>

#include <optional>

class AccDialogActions;
class QLabel;
class QToolButton;

// Asks for a date between `first` and `last` (either may be invalid: no
// bound), starting at `initial` (today when invalid). Gives the chosen date,
// or nothing when the user cancels or the dialog goes away. The dialog opens
// over the window in the kit's dialog shell (title "Choose a date", Cancel
// and OK in the footer; Escape and the close button cancel at once). Month
// and day names follow the current language; every number is written with
// English digits.
QCoro::Task<std::optional<QDate>> showAccDatePicker(QWidget *parent, QDate initial, QDate first, QDate last);

// The month grid of the date picker: day numbers with English digits, the
// chosen day in a filled circle, today in a ring.
class AccCalendarGrid : public QCalendarWidget
{
    Q_OBJECT

public:
    explicit AccCalendarGrid(QWidget *parent = nullptr);

protected:
    void paintCell(QPainter *painter, const QRect &rect, QDate date) const override;
};

// The dialog behind showAccDatePicker (open it with open(); the chosen date is
// selectedDate() once accepted).
class AccDatePickerDialog : public AccDialogShell
{
    Q_OBJECT

public:
    AccDatePickerDialog(QDate initial, QDate first, QDate last, QLocale names, QWidget *parent = nullptr);

    QDate selectedDate() const;
    AccCalendarGrid *calendar() const { return m_calendar; }
    AccDialogActions *buttons() const { return m_buttons; }

    // "December 2026" and "Monday 14 December" in the dialog's language with
    // English digits.
    static QString monthTitle(const QLocale &names, int year, int month);
    static QString dayTitle(const QLocale &names, QDate date);

private:
    void refresh();
    void relabel();
    void showYearMenu();

    QLocale m_names;
    QLabel *m_headline = nullptr;
    QToolButton *m_monthButton = nullptr;
    QToolButton *m_previous = nullptr;
    QToolButton *m_next = nullptr;
    AccCalendarGrid *m_calendar = nullptr;
    AccDialogActions *m_buttons = nullptr;
};
