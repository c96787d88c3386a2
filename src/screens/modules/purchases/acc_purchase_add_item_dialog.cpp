/*
 * Lets the user enter one purchase line and hands it on priced in IQD. Choosing an item requests
 * its purchase figures, which fill the side panel and, on a new line, suggest the price. A typed
 * quantity or price recalculates the total and a typed total recalculates the price; m_syncing
 * keeps one from setting off the other. Confirm goes through confirmProblem, duplicateQuestion and
 * addLine in that order. A new line goes to the callback, if there is one, and the form empties
 * for the next item; otherwise lineChosen closes the dialog.
 */
#include "screens/modules/purchases/acc_purchase_add_item_dialog.h"

#include "core/acc_json_coercion.h"
#include "core/acc_async.h"
#include "domain/repositories/acc_inventory_repository.h"
#include "domain/repositories/acc_purchases_repository.h"
#include "domain/value_objects/acc_currency_math.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "l10n/acc_localized_name.h"
#include "screens/acc_kit_sources.h"
#include "screens/modules/purchases/acc_purchase_form_state.h"
#include "theme/acc_icons.h"
#include "theme/acc_theme.h"
#include "utils/acc_number_format.h"
#include "utils/acc_typed_number.h"
#include "widgets/acc_dialog_save.h"
#include "widgets/acc_labeled_field.h"
#include "widgets/acc_line_dialog.h"
#include "widgets/acc_line_item_view.h"
#include "widgets/acc_lookup_field.h"
#include "widgets/acc_lookup_resolvers.h"
#include "widgets/acc_picker_dialogs.h"
#include "widgets/acc_form_kit.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QSizePolicy>

#include <cmath>
#include <memory>

namespace {

constexpr qreal addItemMaxWidth = 680;
constexpr qreal addItemMaxHeight = 600;
// The dimming behind this dialog: black at 38%.
constexpr QRgb dialogBarrier = 0x61000000;
constexpr QRgb noteGreen = 0xFF10B981;
constexpr int addItemFieldGap = 12;

// A statistics figure: a number as it is; a text trimmed and without its
// commas ("1,250.5"); blank, "—" and "-" are none, as is text that does not read.
std::optional<double> statFigure(const AccJsonObject &stats, const char *key)
{
    const AccJson *value = accJsonFind(stats, key);
    if (!value || value->is_null())
        return std::nullopt;
    // Numbers are taken before the text handling, so the comma and dash rules below apply to the
    // other kinds of value only.
    if (value->is_number())
        return asDouble(*value);
    QString text = asString(*value).value_or(QString()).trimmed();
    text.remove(QLatin1Char(','));
    if (text.isEmpty() || text == accDash || text == QStringLiteral("-"))
        return std::nullopt;
    bool ok = false;
    const double number = text.toDouble(&ok);
    // Qt also reads "inf" and "nan" as numbers; neither may reach the price suggestion or the
    // panel.
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

// A typed number for the live calculation: blank counts as 0, text that does
// not read as none.
std::optional<double> liveNumber(const AccNumberEdit *edit)
{
    // A cleared field therefore gives a total of 0 while the user types, whereas unreadable text
    // empties the total.
    if (edit->text().trimmed().isEmpty())
        return 0.0;
    return edit->value();
}

// "#,##0.##", reading left to right; "—" for none.
QString formatDisplay(const std::optional<double> &value)
{
    return value ? accLineQuantityText(*value) : accDash;
}

// The label of the item's unit: "—" when the row has no unit.
QString unitLabelOf(const AccJsonObject &item)
{
    const AccJsonObject *unit = asMap(item, "unit");
    return unit ? AccPurchaseFormState::formatUnitMap(*unit, accLanguage()) : accDash;
}

QLabel *noteLabel(QRgb color)
{
    auto *label = new QLabel;
    // Plain text keeps characters such as "<" in a translated note from being taken as markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    AccTextStyle{10, 600, color, 1.3}.applyTo(label);
    return label;
}

QFrame *addItemDivider()
{
    auto *line = new QFrame;
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: %1;").arg(AccColors::color(AccColors::border).name()));
    return line;
}

} // namespace

// ---- statistics ------------------------------------------------------------------

std::optional<double> AccPurchaseAddItemDialog::ItemPurchaseStats::suggestedUnitPrice() const
{
    // The first price above 0 wins, in this order. With no last price, an average of 1200 and a
    // first price of 1000, the suggestion is 1200; a last price of 0 is passed over in the same
    // way.
    for (const std::optional<double> &price : {lastPurchasePrice, avgPurchasePrice, firstPurchasePrice, avgCost}) {
        if (price && *price > 0)
            return price;
    }
    return std::nullopt;
}

AccPurchaseAddItemDialog::ItemPurchaseStats AccPurchaseAddItemDialog::ItemPurchaseStats::fromJson(
    const AccJsonObject &stats)
{
    // A missing or unreadable key leaves its figure empty, not 0. Prices are kept in IQD as they
    // arrive and converted only when shown or suggested.
    return {.lastPurchaseQty = statFigure(stats, "last_purchase_qty"),
            .lastPurchasePrice = statFigure(stats, "last_purchase_price"),
            .firstPurchasePrice = statFigure(stats, "first_purchase_price"),
            .avgPurchasePrice = statFigure(stats, "avg_purchase_price"),
            .avgCost = statFigure(stats, "avg_cost"),
            .availableQty = statFigure(stats, "available_qty")};
}

QString AccPurchaseAddItemDialog::formatInput(double value, bool iqd)
{
    if (!std::isfinite(value))
        return QString();
    // Negative zero also equals 0, so it is written "0" and not "-0".
    const auto whole = [](double x) { return x == 0 ? QStringLiteral("0") : QString::number(x, 'f', 0); };
    // Amounts below 1000 in a currency other than IQD drop their trailing zeros, so 12.5 gives
    // "12.5". IQD and larger amounts take the path at the end: whole ones without decimals, others
    // with exactly two, so 1234.5 gives "1234.50".
    if (!iqd && std::abs(value) < 1000) {
        // Rounding to four decimals first removes the small remainders of a division or
        // conversion: 3.00004 becomes 3 and is written "3".
        const double brought = QString::number(value, 'f', 4).toDouble();
        if (brought == std::trunc(brought))
            return whole(brought);
        QString text = QString::number(brought, 'f', 2);
        // The text has two decimals here, so the loop stops at the point at the latest and cannot
        // eat zeros of the whole part: 10.004 goes from "10.00" to "10." and then to "10".
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
        // A small negative such as -0.004 is rounded to "-0.00" and trimmed to "-0", which is
        // shown as "0".
        return text == QStringLiteral("-0") ? QStringLiteral("0") : text;
    }
    if (value == std::trunc(value))
        return whole(value);
    return QString::number(value, 'f', 2);
}

// ---- the dialog's body -----------------------------------------------------------

AccPurchaseAddItemDialog::AccPurchaseAddItemDialog(AccRepositories repositories, QList<AccJsonObject> items,
                                                   qint64 warehouseId, QString currencyCode, double exchangeRate,
                                                   std::optional<AccPurchaseLineDraft> editLine,
                                                   LineCallback onAddAndContinue, ItemTest isItemOnInvoice,
                                                   QWidget *parent)
    : AccLineItemView(parent)
    , m_repositories(std::move(repositories))
    , m_items(std::move(items))
    , m_warehouseId(warehouseId)
    , m_currencyCode(std::move(currencyCode))
    , m_exchangeRate(exchangeRate)
    , m_editLine(std::move(editLine))
    , m_onAddAndContinue(std::move(onAddAndContinue))
    , m_isItemOnInvoice(std::move(isItemOnInvoice))
{
    setObjectName(QStringLiteral("accPurchaseAddItem"));
    if (m_editLine) {
        std::optional<AccJsonObject> row = accLineItemById(m_items, m_editLine->itemId());
        // An item the form did not load: what the line knows of it.
        if (!row) {
            // Holds just what the lookup and the line need: the id, the code and the name. There
            // is no unit in it, so unitLabelOf gives "—" for such a row.
            const AccJson known = {{"id", m_editLine->itemId()},
                                   {"sku", m_editLine->sku().toStdString()},
                                   {"name", m_editLine->name().toStdString()}};
            // Copies the object out, because `known` ends with this block.
            row.emplace(known.get_ref<const AccJsonObject &>());
        }
        // Set before the lookup field is made, which takes item() as its first value.
        setInitialItem(std::move(row));
        m_gift = m_editLine->isGift();
        // The figures stored in the line fill the panel until the request at the end of the
        // constructor answers; the ones a line does not carry show "—" until then.
        m_stats = ItemPurchaseStats{.lastPurchaseQty = m_editLine->lastPurchaseQty(),
                                    .lastPurchasePrice = m_editLine->lastPurchasePrice(),
                                    .avgPurchasePrice = m_editLine->avgPurchasePrice()};
    }

    setItemField(new AccLookupField(
                     item(), m_items, [this](const std::optional<AccJsonObject> &row) { chooseItem(row); },
                     accItemSkuDisplay, accResolveItemBySkuOrName,
                     [this](QString query) { return openItemPicker(std::move(query)); }),
                 QStringLiteral("purchases.colItemCode"));
    m_giftBox = new QCheckBox;
    // Ticked before the toggled signal is connected, so opening a gift line does not run setGift.
    m_giftBox->setChecked(m_gift);
    AccFormKit::labelStyle(11).withColor(AccColors::text).applyTo(m_giftBox);
    m_qty = AccFormKit::inlineNumberField();
    m_price = AccFormKit::inlineNumberField();
    m_total = AccFormKit::inlineTotalField(m_gift, m_currencyCode);
    m_totalHint = noteLabel(AccColors::mutedText);
    m_autoFilled = noteLabel(noteGreen);
    // The note's line stays reserved while it is hidden: the dialog keeps its
    // size, and Confirm its place under the pointer, as a typed price drops it.
    QSizePolicy reserved = m_autoFilled->sizePolicy();
    reserved.setRetainSizeWhenHidden(true);
    m_autoFilled->setSizePolicy(reserved);

    // The entries as they open: a new line at 0, an edited one as it is
    // (written so that confirming it untouched changes nothing).
    if (m_editLine) {
        m_qty->setText(accNumberInputText(m_editLine->qty()));
        m_price->setText(accNumberInputText(iqdToDisplay(m_editLine->unitCostIqd())));
        totalEdit()->setText(accNumberInputText(iqdToDisplay(m_editLine->totalIqd())));
    } else {
        // The price stays blank on a new line. The live calculation counts that as 0, which agrees
        // with the total written here.
        m_qty->setText(QStringLiteral("0"));
        totalEdit()->setText(QStringLiteral("0"));
    }

    auto *form = new QWidget(this);
    form->setObjectName(QStringLiteral("accPurchaseAddItemForm"));
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(addItemFieldGap);
    // Labels are made without text here and in the figures below; relabel() is the one place that
    // words them, so a new field needs its line there too.
    m_qtyLabel = AccFormKit::labeledField(QString(), m_qty);
    m_priceLabel = AccFormKit::labeledField(QString(), m_price);
    m_totalLabel = AccFormKit::labeledField(QString(), m_total);
    auto *qtyAndPrice = new QHBoxLayout;
    qtyAndPrice->setSpacing(addItemFieldGap);
    qtyAndPrice->addWidget(m_qtyLabel, 1);
    qtyAndPrice->addWidget(m_priceLabel, 1);
    column->addWidget(itemRow());
    column->addWidget(descriptionRow());
    column->addWidget(m_giftBox);
    column->addLayout(qtyAndPrice);
    column->addWidget(m_totalLabel);
    column->addWidget(m_totalHint);
    column->addWidget(m_autoFilled);

    m_available = AccFormKit::statRow(QString(), accDash);
    m_reserved = AccFormKit::statRow(QString(), QStringLiteral("0"));
    m_lastQty = AccFormKit::statRow(QString(), accDash);
    m_lastPrice = AccFormKit::statRow(QString(), accDash);
    m_avgPrice = AccFormKit::statRow(QString(), accDash, true);
    m_firstPrice = AccFormKit::statRow(QString(), accDash);
    m_avgCost = AccFormKit::statRow(QString(), accDash);
    m_panel = AccFormKit::statPanel(
        QString(), {m_available, m_reserved, addItemDivider(), m_lastQty, m_lastPrice, m_avgPrice, m_firstPrice, m_avgCost});

    setParts(form, m_panel);

    // The fields listen only now: the texts written above start nothing.
    connect(m_qty, &QLineEdit::textChanged, this, &AccPurchaseAddItemDialog::syncTotalFromQtyPrice);
    connect(m_price, &QLineEdit::textChanged, this, &AccPurchaseAddItemDialog::syncTotalFromQtyPrice);
    connect(totalEdit(), &QLineEdit::textChanged, this, &AccPurchaseAddItemDialog::syncPriceFromTotal);
    // A price or total the user types is no longer the filled-in one.
    for (QLineEdit *typed : {static_cast<QLineEdit *>(m_price), static_cast<QLineEdit *>(totalEdit())}) {
        // textEdited comes from the user's typing and not from setText, so filling in the
        // suggested price or the calculated total does not count as a price of the user's own.
        connect(typed, &QLineEdit::textEdited, this, [this] {
            m_priceFilled = false;
            refresh();
        });
    }
    connect(m_giftBox, &QCheckBox::toggled, this, &AccPurchaseAddItemDialog::setGift);

    refresh();
    accOnLocaleChanged(this, [this] { relabel(); });
    // The figures are refreshed without applying the suggestion: an edited line keeps its price.
    if (m_editLine)
        startItemStats(false);
}

AccNumberEdit *AccPurchaseAddItemDialog::totalEdit() const
{
    return m_total->edit();
}

QList<AccStatRow *> AccPurchaseAddItemDialog::statRows() const
{
    // In the order of the panel, without its divider.
    return {m_available, m_reserved, m_lastQty, m_lastPrice, m_avgPrice, m_firstPrice, m_avgCost};
}

void AccPurchaseAddItemDialog::relabel()
{
    // Changes wording only; what the user typed and the figures are left alone.
    m_giftBox->setText(accT(QStringLiteral("purchases.fieldGift")));
    m_qtyLabel->setLabel(accT(QStringLiteral("purchases.purchaseUnitQty")));
    m_priceLabel->setLabel(accT(QStringLiteral("purchases.purchaseUnitPrice")));
    m_totalLabel->setLabel(accT(QStringLiteral("purchases.totalPurchasePrice")));
    m_totalHint->setText(accT(QStringLiteral("purchases.totalEditableHint")));
    m_autoFilled->setText(accT(QStringLiteral("purchases.priceAutoFilled")));
    m_panel->setTitle(accT(QStringLiteral("purchases.fieldWarehouse")));
    m_available->setLabel(accT(QStringLiteral("purchases.stockAvailable")));
    m_reserved->setLabel(accT(QStringLiteral("purchases.stockReserved")));
    m_lastQty->setLabel(accT(QStringLiteral("purchases.lastPurchaseQty")));
    m_lastPrice->setLabel(accT(QStringLiteral("purchases.colLastPurchase")));
    m_avgPrice->setLabel(accT(QStringLiteral("purchases.avgPurchasePrice")));
    m_firstPrice->setLabel(accT(QStringLiteral("purchases.firstPurchasePrice")));
    m_avgCost->setLabel(accT(QStringLiteral("stockCounts.colAvgCost")));
}

void AccPurchaseAddItemDialog::showStats()
{
    // Without figures an empty set is shown, which puts "—" in each row written here. Quantities
    // go out as they are, prices through the currency conversion.
    const ItemPurchaseStats none;
    const ItemPurchaseStats &stats = m_stats ? *m_stats : none;
    m_available->setValue(formatDisplay(stats.availableQty));
    m_lastQty->setValue(formatDisplay(stats.lastPurchaseQty));
    m_lastPrice->setValue(formatDisplayIqd(stats.lastPurchasePrice));
    m_avgPrice->setValue(formatDisplayIqd(stats.avgPurchasePrice));
    m_firstPrice->setValue(formatDisplayIqd(stats.firstPurchasePrice));
    m_avgCost->setValue(formatDisplayIqd(stats.avgCost));
}

void AccPurchaseAddItemDialog::refresh()
{
    // Draws the state without writing to the quantity, price or total, so the slots of those
    // fields can call it without starting another calculation.
    showItemName();
    showStats();
    m_price->setReadOnly(m_gift);
    totalEdit()->setReadOnly(m_gift);
    // Only while the price is the one filled in: a retyped price is the user's.
    const bool autoFilled = m_priceFilled && m_stats && m_stats->suggestedUnitPrice() && !m_gift;
    // isVisibleTo tells whether the note would show within the dialog, also before the dialog is
    // on screen, where isVisible would be false.
    if (autoFilled != m_autoFilled->isVisibleTo(this))
        m_autoFilled->setVisible(autoFilled);
}

// ---- choosing the item and its figures -------------------------------------------

void AccPurchaseAddItemDialog::itemChosen()
{
    // On a new line a chosen item sets the quantity back to 0 and lets the coming answer fill the
    // price. On an edited line quantity and price stay and only the figures are read again.
    // Dropping the item leaves the quantity as it is.
    m_priceFilled = false;
    refresh();
    if (!isEditing() && item())
        writeField(m_qty, QStringLiteral("0"));
    startItemStats(!isEditing());
}

void AccPurchaseAddItemDialog::startItemStats(bool applySuggested)
{
    // Without an item there is nothing to ask for, so the old figures are cleared from the panel
    // too.
    if (!item()) {
        m_stats.reset();
        // An answer still under way is for the item dropped.
        dropFigures();
        refresh();
        return;
    }
    const AccPurchaseItemStatsQuery query{.itemId = accLineItemId(*item()), .warehouseId = m_warehouseId};
    // The request holds copies of the repositories and the query, so it does not read them from
    // the dialog. Whether the suggestion applies is settled when the request starts, not when it
    // answers.
    loadFigures(
        [repositories = m_repositories, query] { return repositories.purchases().getPurchaseItemStats(query); },
        [this, applySuggested](JsonSnapshot answer) {
            m_stats = ItemPurchaseStats::fromJson(answer.json());
            if (applySuggested) {
                applySuggestedUnitPrice(*m_stats);
                // Only a quantity left blank while the answer was under way becomes 0; one typed
                // in the meantime is kept and goes into the total below.
                if (!isEditing() && m_qty->text().trimmed().isEmpty())
                    writeField(m_qty, QStringLiteral("0"));
            }
            refresh();
            if (applySuggested)
                syncTotalFromQtyPrice();
        },
        // The figures shown stay; only the busy state ends.
        [](std::exception_ptr) {});
}

// Puts the suggested price into the price field in the invoice's currency and marks it as filled
// in. A gift keeps its price of 0, and without a price above 0 the field is left as it stands.
void AccPurchaseAddItemDialog::applySuggestedUnitPrice(const ItemPurchaseStats &stats)
{
    const std::optional<double> suggested = stats.suggestedUnitPrice();
    if (m_gift || !suggested || *suggested <= 0)
        return;
    // Shortened as a typed amount would be: 2.3456 in a currency other than IQD is written "2.35".
    const QString text = formatInput(iqdToDisplay(*suggested), iqd());
    if (m_price->text().trimmed() != text)
        m_price->setText(text);
    // Set even when the field already held this text. The note itself appears with the refresh()
    // that both callers bring about afterwards.
    m_priceFilled = true;
}

void AccPurchaseAddItemDialog::setGift(bool gift)
{
    // The box may differ when the call does not come from it. Its signal is held back so that
    // ticking it here does not call this method again.
    if (m_giftBox->isChecked() != gift) {
        const QSignalBlocker block(m_giftBox);
        m_giftBox->setChecked(gift);
    }
    // Nothing may be rewritten when the state is already right, or a repeated call would replace
    // the price and total the user typed.
    if (m_gift == gift)
        return;
    m_gift = gift;
    refresh();
    if (gift) {
        // m_gift is already true at this point, so the slots behind both fields return at once and
        // the zeros set off no calculation.
        writeField(m_price, QStringLiteral("0"));
        writeField(totalEdit(), QStringLiteral("0"));
    } else if (m_stats) {
        // Leaving the gift state brings the suggestion back, also on an edited line. Without
        // figures, or without a price above 0 among them, the price stays at 0 until the user
        // types one.
        applySuggestedUnitPrice(*m_stats);
        syncTotalFromQtyPrice();
    }
}

// ---- quantity, price and total ---------------------------------------------------

void AccPurchaseAddItemDialog::writeField(AccNumberEdit *edit, const QString &text)
{
    // Writing the same text again would move the cursor to the end and drop the selection under
    // the user's hands.
    if (edit->text() != text)
        edit->setText(text);
}

void AccPurchaseAddItemDialog::syncTotalFromQtyPrice()
{
    // Writing the total sends textChanged, which would call syncPriceFromTotal and overwrite the
    // price being typed. Outside IQD, 3 × 0.333 is shown as "1", and dividing that back would turn
    // the typed 0.333 into "0.33".
    if (m_syncing || m_gift)
        return;
    m_syncing = true;
    const std::optional<double> qty = liveNumber(m_qty);
    const std::optional<double> price = liveNumber(m_price);
    // A quantity or price that does not read gives no total, never a silent 0;
    // nor does a total beyond what an amount may be.
    const bool tooLarge = qty && price && !accWithinAmountLimit(*qty * *price);
    // Quantity 3 at 2.5 gives "7.50" in IQD and "7.5" in another currency. An empty total also
    // keeps unitPrice() from using a figure left from earlier entries.
    writeField(totalEdit(), qty && price && !tooLarge ? formatInput(*qty * *price, iqd()) : QString());
    // Called for a product within the limit too, which removes the mark left by an earlier one.
    showTotalTooLarge(tooLarge);
    m_syncing = false;
    refresh();
}

void AccPurchaseAddItemDialog::showTotalTooLarge(bool tooLarge)
{
    // The mark on the field and the text at its label change together, so neither is left behind
    // when the amount fits again.
    accSetFieldError(totalEdit(), tooLarge);
    if (m_totalLabel)
        m_totalLabel->setErrorText(tooLarge ? std::optional<QString>(accT(QStringLiteral("common.amountTooLarge")))
                                        : std::nullopt);
}

// Derives the price shown from a typed total, the reverse of syncTotalFromQtyPrice and under the
// same m_syncing guard.
void AccPurchaseAddItemDialog::syncPriceFromTotal()
{
    if (m_syncing || m_gift)
        return;
    m_syncing = true;
    const std::optional<double> qty = liveNumber(m_qty);
    // With a quantity of 0, blank or unreadable there is nothing to divide by, so the price stays
    // as it is.
    if (qty && *qty > 0) {
        const std::optional<double> total = liveNumber(totalEdit());
        // A total of 10 for 3 shows "3.33", while the line later takes the exact 10 / 3. Changing
        // the quantity afterwards starts from the price shown: 4 × 3.33 makes the total 13.32.
        writeField(m_price, total ? formatInput(*total / *qty, iqd()) : QString());
        showTotalTooLarge(false);
    }
    m_syncing = false;
    refresh();
}

// ---- confirming and closing ------------------------------------------------------

std::optional<QString> AccPurchaseAddItemDialog::confirmProblem()
{
    // Gives the first problem in the order item, quantity, price, limit. The quantity has to pass
    // before unitPrice() is called, which divides by it.
    if (!item())
        return accT(QStringLiteral("purchases.itemRequired"));
    const std::optional<double> qty = m_qty->value();
    if (!qty || !std::isfinite(*qty) || *qty <= 0)
        return accT(QStringLiteral("purchases.qtyRequired"));
    const std::optional<double> price = unitPrice(*qty);
    if (!price || !std::isfinite(*price) || *price < 0)
        return accT(QStringLiteral("purchases.costRequired"));
    // Tested again here because typing a total clears the mark without checking the amount. The
    // field is marked as well as the text given, so the user sees which entry is meant.
    if (!accWithinAmountLimit(*qty * *price)) {
        showTotalTooLarge(true);
        return accT(QStringLiteral("common.amountTooLarge"));
    }
    return std::nullopt;
}

std::optional<double> AccPurchaseAddItemDialog::unitPrice(double qty) const
{
    // `qty` must be above 0; confirmProblem() sees to that before either caller relies on the
    // result. A gift costs 0 whatever the fields hold.
    if (m_gift)
        return 0.0;
    // The total decides the unit cost whenever it holds an amount of 0 or
    // more, so the shortened text of the price field never reaches the line.
    const std::optional<double> total = totalEdit()->value();
    // With a total of 10 and a quantity of 3 the cost is 3.3333…, so the line comes to 10 again,
    // where the shown "3.33" would make 9.99. A blank, unreadable or negative total falls back to
    // the price field.
    return total && *total >= 0 ? std::optional<double>(*total / qty) : m_price->value();
}

AccActionQuestion AccPurchaseAddItemDialog::duplicateQuestion() const
{
    // An empty question means there is nothing to ask. That holds for an edited line, which may
    // keep its own item, and when no test was given.
    const std::optional<AccJsonObject> &chosen = item();
    if (!chosen || isEditing() || !m_isItemOnInvoice || !m_isItemOnInvoice(accLineItemId(*chosen)))
        return {};
    return {.titleKey = QStringLiteral("purchases.addItemTitle"),
            .textKey = QStringLiteral("purchases.duplicateItemConfirm"),
            .confirmKey = QStringLiteral("purchases.duplicateItemYes")};
}

void AccPurchaseAddItemDialog::addLine()
{
    // The item may have gone while the question was open.
    if (!item() || confirmProblem())
        return;
    // confirmProblem() has just passed, so both values are there and the fallbacks of 0 are not
    // reached.
    const double qty = m_qty->value().value_or(0);
    const double price = unitPrice(qty).value_or(0);
    // The callback belongs to the form and may close this dialog, so `self` is tested before
    // anything more is done with it.
    const QPointer<AccPurchaseAddItemDialog> self(this);
    // The line is complete before it is handed on: the price goes from the invoice's currency to
    // IQD, the name is the one of the current language, and last price, average price and last
    // quantity travel along for a later edit.
    const AccPurchaseLineDraft line(
        accLineItemId(*item()), asString(*item(), "sku").value_or(QString()),
        AccLocalizedName::resolve(*item(), accLanguage()), qty, displayToIqd(price), unitLabelOf(*item()), m_gift,
        m_stats ? m_stats->lastPurchasePrice : std::nullopt, m_stats ? m_stats->avgPurchasePrice : std::nullopt,
        m_stats ? m_stats->lastPurchaseQty : std::nullopt);
    if (!isEditing() && m_onAddAndContinue) {
        m_onAddAndContinue(line);
        if (self)
            resetFormForNextItem();
    } else {
        // An edited line, or a new one without a callback, ends the dialog: the opener's slot
        // stores the line and accepts.
        Q_EMIT lineChosen(line);
    }
}

void AccPurchaseAddItemDialog::resetFormForNextItem()
{
    // Set directly and not through setGift(false), which would fill in the suggested price of the
    // item just added while its figures are still held.
    m_gift = false;
    {
        const QSignalBlocker block(m_giftBox);
        m_giftBox->setChecked(false);
    }
    // The item goes, and with it its figures and any answer still under way.
    chooseItem(std::nullopt);
    // Held during the three writes so that none of them starts a calculation for the others; the
    // fields end as in a newly opened dialog, with 0, 0 and a blank price.
    m_syncing = true;
    writeField(m_qty, QStringLiteral("0"));
    writeField(totalEdit(), QStringLiteral("0"));
    writeField(m_price, QString());
    m_syncing = false;
    refresh();
    // Back to the item, where a new line also starts when the dialog opens.
    itemField()->lineEdit()->setFocus();
}

void AccPurchaseAddItemDialog::closeDialog()
{
    // Clearing the focus first lets the field being edited handle its focus-out while the dialog
    // still stands.
    if (QWidget *focused = QApplication::focusWidget())
        focused->clearFocus();
    // The opener has tied this signal to reject, so no line is chosen.
    Q_EMIT closeRequested();
}

// ---- the item table --------------------------------------------------------------

QCoro::Task<QHash<qint64, double>> AccPurchaseAddItemDialog::loadWarehouseQtyMap()
{
    // The read ends with the dialog; when it fails the table opens without
    // quantities.
    const AccRepositories repositories = m_repositories;
    // Named first: g++ 12 destroys a temporary of a co_await expression twice.
    QCoro::Task<std::optional<QList<InventoryStockEntity>>> reading =
        accValueOrNone(accInScope(this, [&] { return repositories.inventory().listInventory(m_warehouseId); }));
    const std::optional<QList<InventoryStockEntity>> stock = co_await std::move(reading);
    // From here on only locals are used, as the dialog may have closed during the wait. A failed
    // read leaves the map empty.
    QHash<qint64, double> quantities;
    for (const InventoryStockEntity &row : stock.value_or(QList<InventoryStockEntity>())) {
        // Rows without an item are skipped and a missing quantity counts as 0. Should an item come
        // twice, the later row replaces the earlier one; the quantities are not added up.
        if (row.itemId())
            quantities.insert(*row.itemId(), row.qty().value_or(0));
    }
    co_return quantities;
}

QCoro::Task<std::optional<AccJsonObject>> AccPurchaseAddItemDialog::openItemPicker(QString query)
{
    // The quantities are read before the picker opens, and the dialog can close during that wait.
    // `query` is taken by value so that it lasts across it.
    const QPointer<AccPurchaseAddItemDialog> self(this);
    const QHash<qint64, double> quantities = co_await loadWarehouseQtyMap();
    if (!self)
        co_return std::nullopt;
    co_return co_await showAccPurchaseItemPickerDialog(this, m_items, std::move(query),
                                                       accItemSearch(m_repositories.api()), quantities);
}

// ---- money -----------------------------------------------------------------------

bool AccPurchaseAddItemDialog::iqd() const
{
    // Besides the conversion, this decides how formatInput writes amounts.
    return CurrencyMath::isIqd(m_currencyCode);
}

double AccPurchaseAddItemDialog::iqdToDisplay(double amountIqd) const
{
    // The line and the figures are in IQD, the typed fields in the invoice's currency. Crossings
    // in this class go through this method and displayToIqd, with the rate given at opening.
    return CurrencyMath::iqdToDisplay(m_currencyCode, amountIqd, m_exchangeRate);
}

double AccPurchaseAddItemDialog::displayToIqd(double amount) const
{
    return CurrencyMath::displayToIqd(m_currencyCode, amount, m_exchangeRate);
}

QString AccPurchaseAddItemDialog::formatDisplayIqd(const std::optional<double> &amountIqd) const
{
    // A missing amount stays "—" and is not converted, so it cannot be mistaken for a price of 0.
    return amountIqd ? formatDisplay(iqdToDisplay(*amountIqd)) : accDash;
}

// ---- opening ---------------------------------------------------------------------

QCoro::Task<std::optional<AccPurchaseLineDraft>>
showAccPurchaseAddItemDialog(QWidget *context, QString currencyCode, std::optional<AccPurchaseLineDraft> editLine,
                             AccPurchaseAddItemDialog::ItemTest isItemOnInvoice, QList<AccJsonObject> items,
                             AccPurchaseAddItemDialog::LineCallback onAddAndContinue, double exchangeRate,
                             AccRepositories repositories, qint64 warehouseId)
{
    auto *view = new AccPurchaseAddItemDialog(std::move(repositories), std::move(items), warehouseId,
                                              std::move(currencyCode), exchangeRate, std::move(editLine),
                                              std::move(onAddAndContinue), std::move(isItemOnInvoice));
    // The callbacks below can be called when the body has already gone, so they hold it through
    // this pointer and test it first.
    const QPointer<AccPurchaseAddItemDialog> body(view);
    const QPointer<AccDialogShell> dialog = AccFormKit::dialogShell(
        context, QString(), AccIcons::addBox, view, nullptr, {}, addItemMaxWidth, false, addItemMaxHeight);
    dialog->setBarrierColor(dialogBarrier);
    // Shared between this coroutine and the slot below, so the chosen line does not depend on the
    // dialog still being there when it is read at the end.
    const auto chosen = std::make_shared<std::optional<AccPurchaseLineDraft>>();
    // Closing through the shell takes the same way as closeDialog(), so the focus is cleared
    // before the dialog is rejected.
    dialog->setOnClose([body] {
        if (body)
            body->closeDialog();
    });
    QObject::connect(view, &AccPurchaseAddItemDialog::closeRequested, dialog, &QDialog::reject);
    QObject::connect(view, &AccPurchaseAddItemDialog::lineChosen, dialog,
                     [shell = dialog.data(), chosen](const AccPurchaseLineDraft &line) {
                         // Stored before accept(), which ends the dialog and with it the wait that
                         // precedes reading the result.
                         chosen->emplace(line);
                         shell->accept();
                     });
    accBindLineLoading(dialog, view);
    // Confirm refuses with the first problem, asks about an item already on
    // the invoice, then hands the line on; the dialog stays open for the next
    // line or closes with the chosen one (lineChosen).
    new AccDialogSave(dialog,
                      {.labelKey = QStringLiteral("purchases.confirmLine"),
                       .refuse = [body]() -> std::optional<QString> {
                           // With the body gone this gives a text and not none, since none would
                           // mean that there is no problem and let the save go on.
                           return body ? body->confirmProblem() : std::optional<QString>(QString());
                       },
                       .asking = [body] { return body ? body->duplicateQuestion() : AccActionQuestion(); },
                       // The line is handed on once the press has ended and
                       // the form takes input again (the next line's focus).
                       .task = [] { return accDone(); },
                       .then = [body] {
                           if (body)
                               body->addLine();
                       }},
                      {.look = AccDialogSave::Look::button, .cancelKey = QStringLiteral("purchases.close")});
    accOnLocaleChanged(dialog, [shell = dialog.data()] { shell->setTitle(accT(QStringLiteral("purchases.addItemTitle"))); });

    // A new line starts at the item, an edited one at its quantity.
    QWidget *focus = view->isEditing() ? static_cast<QWidget *>(view->qtyField()) : view->itemField()->lineEdit();
    // Waits until the dialog ends, whether accepted or rejected.
    co_await accRunLineDialog(dialog, focus);
    // None after a cancel, and also after adding new lines through the callback, which has
    // received them one by one by then.
    co_return *chosen;
}
