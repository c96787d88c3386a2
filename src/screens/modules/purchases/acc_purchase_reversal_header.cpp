/*
 * Draws the invoice being returned as a card: status chip, number and a change button on top, four
 * figures under a divider. The constructor only builds the widgets; relabel() alone fills in their
 * texts, from the invoice last set, and serves both a new invoice and a change of language. The
 * figures' widths follow the card's width, so they are shared out after each fill and each resize.
 */
#include "screens/modules/purchases/acc_purchase_reversal_header.h"

#include "core/acc_json_coercion.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "screens/modules/purchases/acc_purchase_reversal_catalog.h"
#include "theme/acc_icons.h"
#include "theme/acc_text.h"
#include "utils/acc_dates.h"
#include "utils/acc_json_display.h"
#include "utils/acc_number_format.h"
#include "widgets/acc_busy_button.h"
#include "widgets/acc_elided_label.h"
#include "widgets/acc_form_kit.h"
#include "widgets/acc_meta_field.h"
#include "widgets/acc_wrap_layout.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int reversalPadding = 14;
constexpr int figureGap = 16;
constexpr qreal titleSize = 18;

// Fill and border are the same colour at 12 and 45 percent, so the chip needs just the one status
// colour.
AccBoxDecoration chipLook(QRgb color)
{
    AccBoxDecoration look;
    look.fill = AccColors::withOpacity(color, 0.12);
    look.borderColor = AccColors::withOpacity(color, 0.45);
    look.borderWidth = 1;
    look.radius = 999;
    return look;
}

QString orDash(const QString &text)
{
    return text.isEmpty() ? accDash : text;
}

} // namespace

AccPurchaseReversalHeader::AccPurchaseReversalHeader(QWidget *parent)
    : AccDecoratedBox(AccDecor::card(), parent)
{
    setObjectName(QStringLiteral("accReversalHeader"));

    // Grey is a placeholder; relabel() replaces it with the colour of the status before the
    // constructor ends.
    m_chip = new AccDecoratedBox(chipLook(AccColors::mutedText));
    m_chipLabel = new QLabel;
    // Shows the label literally; by default a QLabel would render text that looks like markup.
    m_chipLabel->setTextFormat(Qt::PlainText);
    auto *chipRow = new QHBoxLayout(m_chip);
    chipRow->setContentsMargins(12, 4, 12, 4);
    chipRow->addWidget(m_chipLabel);
    // Keeps the chip at the size of its text, whatever room the row has.
    m_chip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    // A copy, so the smaller size stays with this title and does not touch the shared page title
    // style.
    AccTextStyle titleStyle = AccText::pageTitle;
    titleStyle.size = titleSize;
    m_title = new AccElidedLabel(titleStyle);
    m_title->setObjectName(QStringLiteral("accReversalTitle"));
    // Wrapped, the title asks for its whole width (cut with "…" beyond the line).
    m_title->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_change = new AccBusyButton(AccIcons::arrowBack);
    // The arrow points back, which is the other direction in a right-to-left layout.
    m_change->setMirroredRightToLeft(true);
    AccFormKit::compactButtonStyle(m_change);
    connect(m_change, &QPushButton::clicked, this, &AccPurchaseReversalHeader::changeInvoiceRequested);

    m_topRow = new QWidget;
    m_top = new AccWrapLayout(10, 8, m_topRow);
    m_top->setContentsMargins(0, 0, 0, 0);
    m_top->setCentredInLine(true);
    // The row's test is the header's own width, paddings included.
    m_top->setSingleRowFrom(singleRowWidth - 2 * reversalPadding);
    m_top->addWidget(m_chip);
    m_top->addWidget(m_title);
    m_top->addTrailingWidget(m_change);
    m_top->setExpanding(m_title);

    auto *divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);

    auto *figures = new QWidget;
    auto *figureRow = new AccWrapLayout(figureGap, 10, figures);
    figureRow->setContentsMargins(0, 0, 0, 0);
    // relabel() fills these by index: date, supplier, warehouse, total. shareFigures() also counts
    // on four figures with three gaps, so another figure means changing both.
    for (int i = 0; i < 4; ++i) {
        auto *figure = new AccMetaField;
        m_figures.append(figure);
        figureRow->addWidget(figure);
    }
    // The last figure is the total, the one to stand out.
    m_figures.last()->setValueColor(AccColors::primary);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(reversalPadding, reversalPadding, reversalPadding, reversalPadding);
    column->setSpacing(12);
    column->addWidget(m_topRow);
    column->addWidget(divider);
    column->addWidget(figures);
    // As high as its lines need at the width it gets.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);

    connect(AccLocaleController::instance(), &AccLocaleController::changed, this, [this] { relabel(); });
    // Runs before an invoice has been set, so relabel() has to manage with missing fields.
    relabel();
}

// The invoice is kept, so a later change of language can redraw the card without the caller.
void AccPurchaseReversalHeader::setInvoice(const AccPurchase &invoice)
{
    m_invoice = invoice;
    relabel();
}

void AccPurchaseReversalHeader::relabel()
{
    const AccJsonObject &json = m_invoice.json();
    m_title->setText(orDash(accJsonTrimmed(json, "invoice_no")));

    const std::optional<QString> status = asString(json, "status");
    // Looked up first, since the chip's decoration and its text style are both built from it.
    m_chipColor = AccPurchaseReversalCatalog::statusColor(status);
    m_chip->setDecoration(chipLook(m_chipColor));
    m_chipLabel->setText(AccPurchaseReversalCatalog::statusLabel(status));
    AccTextStyle chipStyle{11, 800, m_chipColor, 0};
    chipStyle.applyTo(m_chipLabel);
    m_change->setText(accT(QStringLiteral("purchaseReversal.changeInvoice")));

    // Warehouse and supplier can be absent, which gives a null pointer; each then becomes an empty
    // text and is shown as a dash.
    const AccJsonObject *warehouse = asMap(json, "warehouse");
    // Named as every other page names a warehouse: "CODE — name" in the
    // language on show.
    const QString warehouseText = warehouse ? accReferenceText(*warehouse, accLanguage()) : QString();
    const AccJsonObject *supplier = asMap(json, "supplier");
    const AccJson *date = accJsonFind(json, "invoice_date");
    m_figures[0]->setLabel(accT(QStringLiteral("purchases.colDate")));
    // A missing date is passed on as an empty JSON value, since there is nothing to dereference.
    // The isolation keeps the date's parts in order inside right-to-left text.
    m_figures[0]->setValue(accLtrIsolated(formatApiDateOnly(date ? *date : AccJson())));
    m_figures[1]->setLabel(accT(QStringLiteral("purchases.colSupplier")));
    m_figures[1]->setValue(orDash(supplier ? accJsonTrimmed(*supplier, "name") : QString()));
    m_figures[2]->setLabel(accT(QStringLiteral("purchases.colWarehouse")));
    m_figures[2]->setValue(orDash(warehouseText));
    m_figures[3]->setLabel(accT(QStringLiteral("purchases.colTotal")));
    m_figures[3]->setValue(accLtrIsolated(AccPurchaseReversalCatalog::formatRowTotal(m_invoice)));
    shareFigures();
}

QString AccPurchaseReversalHeader::title() const
{
    return m_title->text();
}

QString AccPurchaseReversalHeader::chipText() const
{
    return m_chipLabel->text();
}

// Asks the layout about the row's present width, so the answer needs no stored flag.
bool AccPurchaseReversalHeader::isSingleRow() const
{
    return m_top->isSingleRow(m_topRow->width());
}

// A fixed share does not follow the card by itself, so it is worked out again for the new width.
void AccPurchaseReversalHeader::resizeEvent(QResizeEvent *event)
{
    AccDecoratedBox::resizeEvent(event);
    shareFigures();
}

void AccPurchaseReversalHeader::shareFigures()
{
    // Wide: four equal parts of one line; narrow: each as wide as it needs.
    const bool wide = width() >= singleRowWidth;
    // Takes off both paddings and the three gaps: at a width of 800 that is 800 - 28 - 48 = 724,
    // so 181 each. The division rounds down, as shares rounded up could exceed the line and push
    // the last figure onto a second one.
    const int share = (width() - 2 * reversalPadding - 3 * figureGap) / 4;
    for (AccMetaField *figure : std::as_const(m_figures)) {
        if (wide) {
            figure->setFixedWidth(share);
        } else {
            // Releases both limits that setFixedWidth() set, or a card made narrow would keep the
            // shares of the wide one.
            figure->setMinimumWidth(0);
            figure->setMaximumWidth(QWIDGETSIZE_MAX);
        }
    }
}
