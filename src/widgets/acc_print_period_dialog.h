#pragma once

#include <QCoroTask>
#include <QString>
#include <QWidget>

#include <optional>

class AccDateField;
class AccLabeledField;

// The period a statement is printed for, as the user left it in the print
// dialog: two days as "yyyy-MM-dd", the last not before the first.
struct AccPrintPeriod
{
    QString from;
    QString to;

    friend bool operator==(const AccPrintPeriod &, const AccPrintPeriod &) = default;
};

// The label keys of a print period dialog: its title, the two fields and the
// Print button (the supplier statement's unless told otherwise).
struct AccPrintPeriodTexts
{
    QString titleKey = QStringLiteral("suppliers.printTitle");
    QString fromKey = QStringLiteral("suppliers.fieldFrom");
    QString toKey = QStringLiteral("suppliers.fieldTo");
    QString printKey = QStringLiteral("suppliers.print");
};

// The two period fields of the print dialog, 12 apart in a column at most
// 360 wide. Only the date picker writes them: a click on a field or on its
// calendar opens it at the field's date (today when it holds none).
class AccPrintPeriodView : public QWidget
{
    Q_OBJECT

public:
    AccPrintPeriodView(const QString &from, const QString &to, QWidget *parent = nullptr,
                         const AccPrintPeriodTexts &texts = {});

    AccDateField *fromField() const { return m_from; }
    AccDateField *toField() const { return m_to; }
    // Both dates as "yyyy-MM-dd" when both are dates and the last is not
    // before the first; none otherwise.
    std::optional<AccPrintPeriod> period() const;
    // Whether period() holds one; if not, the field at fault shows why ("Enter
    // a valid date", or "The end date is before the start date" under the
    // second). An empty field shows nothing.
    bool check();

private:
    AccDateField *m_from;
    AccDateField *m_to;
    AccLabeledField *m_fromLabel = nullptr;
    AccLabeledField *m_toLabel = nullptr;
};

// Asks over the window of `context` for the period of a statement print,
// starting from the calling page's period texts (the page's own fields never
// change). Gives the period when Print is pressed with both fields holding
// dates, the last not before the first (otherwise Print sends nothing and the
// field at fault says why; with a field empty Print does nothing), or none for Cancel, Escape or a
// click beside the dialog. The supplier and the debt account statements
// both print through it.
//
//   const std::optional<AccPrintPeriod> period = co_await showAccSupplierPrintDialog(this, from, to);
//   if (!self || !period) co_return;
QCoro::Task<std::optional<AccPrintPeriod>> showAccSupplierPrintDialog(QWidget *context, QString from, QString to);
// The same dialog with other texts (another statement's).
QCoro::Task<std::optional<AccPrintPeriod>> showAccPrintPeriodDialog(QWidget *context, QString from, QString to,
                                                                    AccPrintPeriodTexts texts);
