#pragma once

#include "core/acc_json.h"
#include "models/acc_purchase_line_draft.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>

// The figures of a purchase invoice from what its form holds: the chosen
// currency (null for none), the typed rate, the lines and the typed discount.
// A view for one reading: it keeps a reference to the lines.
//
// Money is held in IQD: each line's unit cost and the subtotal are IQD
// amounts. The discount is typed in the invoice's currency and read into IQD
// at the effective rate.
class AccPurchaseAmounts
{
public:
    AccPurchaseAmounts(const AccJsonObject *currency, QString rateText, const QList<AccPurchaseLineDraft> &lines,
                       QString discountText)
        : m_currency(currency), m_rateText(std::move(rateText)), m_lines(lines), m_discountText(std::move(discountText))
    {
    }

    // The currency's "code", trimmed, in its own letter case; "" without one.
    QString currencyCode() const;
    // A currency is chosen and it is IQD.
    bool isIqd() const;
    // The rate of the invoice: 1 for IQD; else the typed rate when it is a
    // number above 0; else the currency's own rate ("exchange_rate", or
    // "rate") when above 0; else 1. Without a currency the typed rate decides.
    double exchangeRate() const;
    // IQD to the invoice currency and back, at exchangeRate().
    double iqdToDisplay(double amountIqd) const;
    double displayToIqd(double amount) const;

    // Totals, all in IQD. The discount value reads as 0 when it is blank or
    // unreadable; the grand total and the discount to save are never below 0,
    // so the discount to save lies between 0 and the subtotal.
    double subtotal() const;
    double discountValueIqd() const;
    double grandTotal() const;
    double discountToSave() const;
    // What is wrong with the discount text, as a label key: neither blank nor
    // a number ("1,5") or below 0, "purchases.discountInvalid"; above the
    // subtotal (equal is allowed), "purchases.discountAboveSubtotal".
    std::optional<QString> discountProblem() const;
    // The discount, as typed, is the whole subtotal of an invoice with lines:
    // the invoice would be stored with a total of 0.
    bool discountTakesTheSubtotal() const;

    // An IQD amount in the invoice currency, "#,##0.##" with English digits:
    // line prices and totals.
    QString displayAmount(double amountIqd) const;
    // displayAmount, a blank and the currency code ("1,250.5 USD"); "—"
    // without a currency.
    QString footerAmount(double amountIqd) const;

private:
    double recordRate() const;

    const AccJsonObject *m_currency;
    QString m_rateText;
    const QList<AccPurchaseLineDraft> &m_lines;
    QString m_discountText;
};
