#pragma once

#include "core/acc_json.h"
#include "widgets/acc_field_shell.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QEvent;
class QLineEdit;
class QToolButton;

// A reference typed by its code or name: a compact field in which the user
// types and presses Enter, with a grey table button at its end that opens
// the caller's picker dialog (acc_picker_dialogs.h).
//
// Enter with an empty field opens the picker with an empty search. Otherwise
// `resolve` looks the trimmed text up in `rows`: a row found is chosen at
// once; none opens the picker with the text as its search. The table button
// opens the picker with the trimmed text. Choosing a row writes its `display`
// text into the field and tells `onChanged`; a closed picker changes nothing.
//
// The field does not keep a choice by itself: the owner stores what
// `onChanged` reports and passes it back with setValue(), which writes the
// new value's display text (empty for none). While a value is set, the first
// edit after which the trimmed text is no longer its display text reports
// none; while there is none, typing reports nothing. The none reported for
// such an edit, passed back while it is reported, leaves the text as the
// user typed it: typing "xy" over a chosen "Erbil Fresh Produce", or a new
// code over a selected "S-003", keeps every key typed, and Enter or the
// table button search from that text. A change of language writes the
// value's display text in the new language, unless the user has typed over
// it.
//
//   m_warehouse = new AccLookupField(
//       m_warehouseRow, m_warehouses,
//       [this](const std::optional<AccJsonObject> &row) { m_warehouseRow = row; m_warehouse->setValue(row); },
//       [](const AccJsonObject &row) { return accWarehouseNameDisplay(row, accLanguage()); },
//       [](const QList<AccJsonObject> &rows, const QString &text) {
//           return accResolveWarehouseByCodeOrName(rows, text, accLanguage());
//       },
//       [this](QString query) { return showAccPurchaseWarehousePickerDialog(this, m_warehouses, std::move(query)); },
//       accT(QStringLiteral("purchases.warehouseLookupHint")));
class AccLookupField : public AccFieldShell
{
    Q_OBJECT

public:
    using OnChanged = std::function<void(const std::optional<AccJsonObject> &row)>;
    using Display = std::function<QString(const AccJsonObject &row)>;
    using Resolve = std::function<std::optional<AccJsonObject>(const QList<AccJsonObject> &rows, const QString &text)>;
    // Opens the picker with the given search and gives the row chosen in it.
    using OpenPicker = std::function<QCoro::Task<std::optional<AccJsonObject>>(QString initialQuery)>;
    // What a picker that must not open gives (a view-only form): nothing.
    static QCoro::Task<std::optional<AccJsonObject>> noPick();

    // `controller`: a line edit of the caller, shown in the field as it
    // comes (its text is not changed at the start) and handed back to its
    // former parent when the field goes. Without one the field makes its own,
    // filled with the display text of `value`.
    AccLookupField(std::optional<AccJsonObject> value, QList<AccJsonObject> rows, OnChanged onChanged,
                   Display display, Resolve resolve, OpenPicker openPicker, const QString &hint = QString(),
                   QLineEdit *controller = nullptr, QWidget *parent = nullptr);
    ~AccLookupField() override;

    const std::optional<AccJsonObject> &value() const { return m_value; }
    // A new value from the owner: when it differs from the current one, the
    // text becomes its display text (empty for none), unless it already is.
    // onChanged is not told.
    void setValue(const std::optional<AccJsonObject> &value);
    // Writes the current value's display text (empty for none) back into the
    // field: after the owner refused a row the user chose, whose text the
    // field shows. onChanged is not told.
    void revert();
    const QList<AccJsonObject> &rows() const { return m_rows; }
    void setRows(QList<AccJsonObject> rows);
    void setHint(const QString &hint);

    QLineEdit *lineEdit() const { return m_edit; }
    // The "…" over the cut end of a chosen name too long for the field (shown
    // while the field is not being typed in), and the side it is on.
    QWidget *cutMark() const { return m_cutMark; }
    QToolButton *tableButton() const { return m_table; }
    bool ownsController() const { return m_ownsController; }
    // Whether a picker opened by the field is on show; the field opens no
    // second one meanwhile.
    bool isPicking() const { return m_picking; }

    // What Enter does, and what the table button does.
    void submit();
    void openTable();
    // Opens the picker with `initialQuery` and applies the row chosen.
    QCoro::Task<> pick(QString initialQuery);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onEdited();
    void apply(const AccJsonObject &row);
    // Writes a display text into the field and remembers it. A field not
    // being typed in shows the text from its start, as it does when the
    // focus leaves it: a long name shows its beginning, not its end.
    void showText(const QString &text);
    // A chosen name cut by the field's width shows "…" where it is cut,
    // while the field is not being typed in.
    void updateCutMark();

    QLineEdit *m_edit = nullptr;
    QToolButton *m_table = nullptr;
    bool m_ownsController;
    QPointer<QWidget> m_controllerParent;
    std::optional<AccJsonObject> m_value;
    QList<AccJsonObject> m_rows;
    OnChanged m_onChanged;
    Display m_display;
    Resolve m_resolve;
    OpenPicker m_openPicker;
    bool m_picking = false;
    // onChanged is being told of the none an edit made (setValue() keeps the
    // typed text then).
    bool m_reportingEdit = false;
    // The display text the field last wrote.
    QString m_shownText;
    QPointer<QWidget> m_cutMark;
};
