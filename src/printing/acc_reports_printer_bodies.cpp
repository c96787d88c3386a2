#include "printing/acc_reports_printer.h"

#include <QHash>

AccReportsPrinter::Body AccReportsPrinter::bodyFor(const QString &kind)
{
    // The body builder of each report kind, by its slug.
    static const QHash<QString, Body> bodies;
    return bodies.value(kind);
}
