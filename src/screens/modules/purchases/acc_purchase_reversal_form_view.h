#pragma once

#include "core/acc_json.h"
#include "widgets/acc_action.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

class AccActionButtons;
class AccActionRunner;
class AccBusyButton;
class AccDataTable;
class AccDecoratedBox;
class AccDualChoiceSelector;
class AccElidedLabel;
class AccLabeledField;
class AccMetaField;
class AccPurchaseReversalHeader;
class AccPurchaseReversalState;
class QBoxLayout;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

// The return form of the purchase returns page, drawn from its
// AccPurchaseReversalState: the invoice's header, the return settings (mode,
// date, notes), the invoice's lines with a quantity field per line that can
// still be returned (partial mode only), and the footer with the return
// summary and Save. There is no Post here: a saved draft is posted from the
// catalog.
//
// Below 600 wide the header and settings scroll on their own and take at most
// two thirds of the height above the footer; from 600 on they take their
// natural height, unless the window is too short for eight lines below them:
// then they scroll in what the lines leave. The settings stand in one row from 720 wide, the footer's
// figures and Save from 720 too.
class AccPurchaseReversalFormView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int narrowWidth = 600;
    static constexpr int rowWidth = 720;
    // The least height of a top block that gives way to the lines.
    static constexpr int headerFloor = 72;

    // Save is `save`, run on `runner`.
    AccPurchaseReversalFormView(AccPurchaseReversalState *form, AccActionRunner *runner, AccAction<> save,
                                QWidget *parent = nullptr);

    // For tests and pictures.
    AccPurchaseReversalHeader *header() const { return m_header; }
    AccDualChoiceSelector *modeSelector() const { return m_mode; }
    QLineEdit *dateField() const { return m_date; }
    QLineEdit *notesField() const { return m_notes; }
    AccDataTable *linesTable() const { return m_lines; }
    QPushButton *fillAllButton() const { return m_fillAll; }
    // The quantity field of the line with `lineId`; null when it has none.
    QLineEdit *qtyField(qint64 lineId) const;
    AccMetaField *summaryLines() const { return m_summaryLines; }
    AccMetaField *summaryAmount() const { return m_summaryAmount; }
    AccBusyButton *saveButton() const;
    QScrollArea *topScroll() const { return m_topScroll; }
    // The settings stand in one row.
    bool settingsInOneRow() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void redraw();
    void relabel();
    // Gives the table the open invoice's lines again when they or the mode changed.
    void showLines();
    void putQtyCells();
    void showQtyText(qint64 lineId);
    // The settings in one row or one under the other, by the card's width.
    void arrangeSettings();
    // The share of the height the header and settings take, by the width.
    void arrange();

    QPointer<AccPurchaseReversalState> m_form;
    QWidget *m_topBlock = nullptr;
    QScrollArea *m_topScroll = nullptr;
    AccPurchaseReversalHeader *m_header = nullptr;
    AccDecoratedBox *m_settings = nullptr;
    QBoxLayout *m_settingsRow = nullptr;
    AccLabeledField *m_modeField = nullptr;
    AccLabeledField *m_dateField = nullptr;
    AccLabeledField *m_notesField = nullptr;
    AccDualChoiceSelector *m_mode = nullptr;
    QLineEdit *m_date = nullptr;
    QLineEdit *m_notes = nullptr;
    AccElidedLabel *m_linesTitle = nullptr;
    QPushButton *m_fillAll = nullptr;
    AccDataTable *m_lines = nullptr;
    AccMetaField *m_summaryLines = nullptr;
    AccMetaField *m_summaryAmount = nullptr;
    AccActionButtons *m_buttons = nullptr;
    QVBoxLayout *m_column = nullptr;
    QHash<qint64, QPointer<QLineEdit>> m_qtyEdits;

    // What the lines table shows, to give it new rows only on a change.
    QList<AccJsonObject> m_shownLines;
    bool m_shownPartial = false;
    bool m_linesShown = false;
};
