/*
 * Packs the supplier's invoice number, the due date and free notes into one multi-line text, and
 * takes such a text apart again. Composing writes labels in the current language, while reading
 * tries the labels of every language, so a text saved under one language still reads under
 * another. Both directions share the same two label keys and must agree on the "label: value" line
 * form.
 */
#include "screens/modules/purchases/acc_purchase_notes.h"

#include "l10n/acc_l10n.h"
#include "l10n/acc_locale.h"
#include "l10n/acc_strings_data.h"

#include <QStringList>

namespace {

const QString kInvoiceNoKey = QStringLiteral("purchases.fieldSupplierInvoiceNo");
const QString kDueDateKey = QStringLiteral("purchases.fieldDueDate");

// The labels of `key` in all five languages, each once.
QStringList labelsInEveryLanguage(const QString &key)
{
    QStringList labels;
    const AccStringsData &strings = AccStringsData::instance();
    for (const AccLocale locale : AccLocale::all()) {
        if (!strings.hasText(locale, key))
            continue;
        const QString label = strings.lookup(locale, key);
        // An empty label would match any line that starts with a colon.
        if (!label.isEmpty() && !labels.contains(label))
            labels.append(label);
    }
    return labels;
}

// The value after "<label>:" when `piece` starts so with one of `labels`.
std::optional<QString> labelledValue(const QString &piece, const QStringList &labels)
{
    for (const QString &label : labels) {
        // The colon must follow the label directly, so a longer word that merely begins with a
        // label does not match. A line with nothing after the colon yields an empty string, not
        // none, and so still counts as labelled.
        if (piece.startsWith(label) && piece.mid(label.size()).startsWith(QLatin1Char(':')))
            return piece.mid(label.size() + 1).trimmed();
    }
    return std::nullopt;
}

} // namespace

AccPurchaseNotes AccPurchaseNotes::read(const QString &stored)
{
    AccPurchaseNotes read;
    if (stored.trimmed().isEmpty())
        return read;
    const QStringList invoiceNoLabels = labelsInEveryLanguage(kInvoiceNoKey);
    const QStringList dueDateLabels = labelsInEveryLanguage(kDueDateKey);
    QStringList freeNotes;
    // Each line is trimmed and blank ones are dropped; when a label occurs twice, the later line
    // wins.
    for (const QString &rawPiece : stored.split(QLatin1Char('\n'))) {
        const QString piece = rawPiece.trimmed();
        if (std::optional<QString> invoiceNo = labelledValue(piece, invoiceNoLabels))
            read.supplierInvoiceNo = std::move(invoiceNo);
        else if (std::optional<QString> dueDate = labelledValue(piece, dueDateLabels))
            read.dueDate = std::move(dueDate);
        else if (!piece.isEmpty())
            freeNotes.append(piece);
    }
    if (!freeNotes.isEmpty())
        read.notes = freeNotes.join(QLatin1Char('\n'));
    return read;
}

QString AccPurchaseNotes::compose(const QString &supplierInvoiceNo, const QString &dueDate,
                                  const QString &invoiceDate, const QString &notes)
{
    QStringList parts;
    const QString invoiceNo = supplierInvoiceNo.trimmed();
    if (!invoiceNo.isEmpty())
        parts << accT(kInvoiceNoKey) + QStringLiteral(": ") + invoiceNo;
    const QString due = dueDate.trimmed();
    // The dates are compared as text, so both must be written in the same format for an equal due
    // date to be left out.
    if (!due.isEmpty() && due != invoiceDate)
        parts << accT(kDueDateKey) + QStringLiteral(": ") + due;
    const QString freeNotes = notes.trimmed();
    if (!freeNotes.isEmpty())
        parts << freeNotes;
    return parts.join(QLatin1Char('\n'));
}
