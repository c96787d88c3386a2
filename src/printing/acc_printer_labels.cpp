/*
 * Looks up a printed label's text in a given locale and keeps the one program-wide list to which
 * printer label tables add themselves as they are constructed.
 */
#include "printing/acc_printer_labels.h"

#include "l10n/acc_strings_data.h"

namespace {

QList<AccPrinterLabelTableInfo> &tables()
{
    // Created on first use, so tables at namespace scope in other source files can register during
    // start-up whatever order those files are initialized in.
    static QList<AccPrinterLabelTableInfo> registered;
    return registered;
}

} // namespace

QString AccPrinterText::text(AccLocale locale) const
{
    return AccStringsData::instance().lookup(locale, QString::fromLatin1(m_key));
}

const QList<AccPrinterLabelTableInfo> &accPrinterLabelTables()
{
    return tables();
}

void accRegisterPrinterLabelTable(const QString &printer, std::span<const AccPrinterText> rows)
{
    tables().append({printer, rows, true});
}

void accRegisterPrinterLabelTable(const std::source_location &where, std::span<const AccPrinterText> rows)
{
    const QString file = QString::fromUtf8(where.file_name());
    tables().append({file.mid(file.lastIndexOf(QLatin1Char('/')) + 1) + QLatin1Char(':') + QString::number(where.line()),
                     rows, false});
}
