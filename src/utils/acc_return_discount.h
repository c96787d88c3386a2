#pragma once

// The part of an invoice's discount that a return carries: the discount in
// the proportion of the returned lines' subtotal to the invoice's subtotal;
// 0 without a discount or a subtotal; to the cent. The list, the read-only return and
// its print all give this figure.
double accReturnDiscountShare(double discount, double returnedSubtotal, double invoiceSubtotal);
