#pragma once

#include "models/acc_purchase.h"
#include "widgets/acc_decorated_box.h"

#include <QList>
#include <QRgb>

class AccBusyButton;
class AccElidedLabel;
class AccMetaField;
class AccWrapLayout;
class QLabel;

// The header of the invoice open for a return: a white bordered card with
// its status chip, its number as the title and the change-invoice button,
// a thin divider, then its date, supplier, warehouse ("code name") and
// total (converted as list rows are, see
// AccPurchaseReversalCatalog::formatRowTotal).
//
// From 720 pixels wide the chip, the title (taking the free width, cut with
// "…") and the button stand on one line and the four figures share one line
// equally; narrower, both wrap.
class AccPurchaseReversalHeader : public AccDecoratedBox
{
    Q_OBJECT

public:
    static constexpr int singleRowWidth = 720;

    explicit AccPurchaseReversalHeader(QWidget *parent = nullptr);

    // Shows `invoice` (again after a change of language).
    void setInvoice(const AccPurchase &invoice);

    // What it shows, for tests and pictures.
    QString title() const;
    QString chipText() const;
    QRgb chipColor() const { return m_chipColor; }
    AccBusyButton *changeButton() const { return m_change; }
    const QList<AccMetaField *> &figures() const { return m_figures; }
    // The chip, the title and the button stand on one line.
    bool isSingleRow() const;

Q_SIGNALS:
    // The change-invoice button: close the invoice without saving.
    void changeInvoiceRequested();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void relabel();
    void shareFigures();

    AccDecoratedBox *m_chip = nullptr;
    QLabel *m_chipLabel = nullptr;
    QRgb m_chipColor = 0;
    AccElidedLabel *m_title = nullptr;
    AccBusyButton *m_change = nullptr;
    AccWrapLayout *m_top = nullptr;
    QWidget *m_topRow = nullptr;
    QList<AccMetaField *> m_figures;
    AccPurchase m_invoice;
};
