/*
 * Prorates a discount and rounds it: 10 × 50 / 300 gives 1.67; a NaN input gives 0.
 */
#include "utils/acc_return_discount.h"

#include <cmath>

double accReturnDiscountShare(double discount, double returnedSubtotal, double invoiceSubtotal)
{
    if (!(discount > 0) || !(invoiceSubtotal > 0) || !(returnedSubtotal > 0))
        return 0;
    return std::round(discount * returnedSubtotal / invoiceSubtotal * 100) / 100;
}
