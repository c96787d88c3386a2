/*
 * Turns one report map into a preview job, and later into a document. job() settles the name and
 * title at once but stores the building as a closure; when called, that runs buildDocument(),
 * which lays the frame first and then adds the body bodyFor() picks for the kind. The remaining
 * helpers serve such bodies: table(), summaryChips() and section() make elements, while rows(),
 * object() and value() read the map. Reading is strict about structure and lenient about values: a
 * wrong container throws, a missing value ends as a dash or 0. Nothing is kept between calls but
 * two constant empty values.
 */
#include "printing/acc_reports_printer.h"

#include "core/acc_json_coercion.h"
#include "core/acc_transport_exception.h"
#include "printing/acc_list_report_frame.h"
#include "printing/acc_pdf_numbers.h"
#include "printing/acc_pdf_style.h"
#include "printing/acc_pdf_table.h"
#include "printing/acc_pdf_text.h"
#include "utils/acc_number_format.h"

#include <utility>

namespace {

using Key = AccReportsPrinter::Labels::Key;

QString keyText(std::string_view key)
{
    // A string_view need not end in a null character, so the length is passed along.
    return QString::fromUtf8(key.data(), qsizetype(key.size()));
}

// The side texts stand at: the right in a right-to-left document.
AccPdfAlign readingSide(const AccReportsPrinter::Labels &labels)
{
    // Goes through pwDir(), as the frame and the table mirroring do, so texts and columns cannot
    // disagree about the side.
    return AccReportsPrinter::pwDir(labels.locale()) == Qt::RightToLeft ? AccPdfAlign::right : AccPdfAlign::left;
}

// A body cell: Arabic script in its own direction, anything else left to
// right, both at the reading side.
AccPdfElement cellText(const QString &text, const AccPdfStyle &style, AccPdfAlign side)
{
    // Direction and alignment are chosen apart: in a right-to-left document "1,234.5" still runs
    // left to right but stands at the right edge, in line with the Arabic cells of its column.
    return AccPdfText::containsArabic(text) ? AccPdfText::text(text, style, side) : AccPdfText::ltr(text, style, side);
}

} // namespace

// ---- entry and document -----------------------------------------------------

QCoro::Task<> AccReportsPrinter::printReport(QWidget *context, bool includePayments, QString kind, AccLocale locale,
                                             std::optional<QString> userName, AccJsonObject report,
                                             QString restaurantName)
{
    // The parameters are values, not references, because a coroutine can outlive its caller's
    // temporaries while the preview is open.
    co_await AccPreviewJob::open(context, job(includePayments, kind, locale, userName, report, restaurantName));
}

AccPreviewJob AccReportsPrinter::job(bool includePayments, const QString &kind, AccLocale locale,
                                     const std::optional<QString> &userName, const AccJsonObject &report,
                                     const QString &restaurantName)
{
    // The file name only reads the period; a period that cannot be read
    // fails the build, which the preview shows.
    QString start;
    if (const AccJsonObject *period = asMap(report, "period"))
        start = asString(*period, "from").value_or(QString()).trimmed();

    AccPreviewJob job;
    job.name = kind + u'-' + (start.isEmpty() ? QStringLiteral("report") : start);
    job.title = Labels(locale).titleForKind(kind);
    job.landscape = true;
    // Everything is captured by copy: the closure runs after job() has returned, when the
    // references it was given may be gone. An exception from the build therefore surfaces where
    // the closure is called, not here.
    job.document = [includePayments, kind, locale, userName, report, restaurantName] {
        return buildDocument(includePayments, kind, locale, userName, report, restaurantName);
    };
    return job;
}

AccPdfDocument AccReportsPrinter::buildDocument(bool includePayments, const QString &kind, AccLocale locale,
                                                const std::optional<QString> &userName, const AccJsonObject &report,
                                                const QString &restaurantName)
{
    const Fonts fonts{AccPdfFonts::regular(), AccPdfFonts::bold()};
    const Labels labels(locale);
    // The frame comes before the body, so a "period" of the wrong type throws before a body is
    // looked up, even for an unknown kind.
    AccPdfDocument document = frame(labels, kind, report, userName, restaurantName);
    // An unknown kind gives an empty std::function, which tests false here; calling it would throw
    // std::bad_function_call.
    if (const Body body = bodyFor(kind)) {
        document.add(body(fonts, labels, report, includePayments));
    } else {
        document.add(AccPdfText::text(labels(Key::unsupported), AccPdfStyle(fonts.regular, 8), readingSide(labels))
                         .tag(QStringLiteral("unsupported")));
    }
    return document;
}

AccPdfDocument AccReportsPrinter::frame(const Labels &labels, const QString &kind, const AccJsonObject &report,
                                        const std::optional<QString> &userName, const QString &restaurantName)
{
    // This reference points into the report or at object()'s static empty map, so it stays valid
    // for the whole call. With the empty map both ends of the period line become dashes.
    const AccJsonObject &period = object(report, "period");
    const Qt::LayoutDirection direction = pwDir(labels.locale());
    return accListReportDocument({
        .restaurantName = restaurantName,
        .title = labels.titleForKind(kind),
        .createdByName = userName.value_or(QString()),
        .userLabel = labels(Key::metaUser),
        .pageLabel = labels(Key::metaPage),
        .filterLine = labels.periodLine(value(period, "from"), value(period, "to")),
        .filterTag = QStringLiteral("period"),
        .filterDirection = direction,
        .direction = direction,
    });
}

// ---- tables, chips and sections ---------------------------------------------

QList<AccPdfElement> AccReportsPrinter::table(const Fonts &fonts, const Labels &labels, const QStringList &headers,
                                              const QList<AccJsonObject> &rows, const RowBuilder &build,
                                              const QString &tag)
{
    // Without rows the headers are not printed and build is never called. The changed tag lets the
    // dash be told from a real table.
    if (rows.isEmpty()) {
        return {AccPdfText::text(accDash, AccPdfStyle(fonts.regular, 8), AccPdfAlign::center)
                    .tag(tag + QStringLiteral("#empty"))};
    }
    const AccPdfStyle regular8(fonts.regular, 8);
    const AccPdfStyle bold8(fonts.bold, 8);
    const AccPdfAlign side = readingSide(labels);

    // The number of columns comes from the headers alone, so build must return one text per
    // header, in the same order.
    AccPdfTable table(QList<AccPdfColumn>(headers.size(), AccPdfColumn::relative(1)));
    table.setBorder(0.4).setHeaderFill(0xFFE8E8E8).setHeaderPadding(4, 5).setCellPadding(4);
    // Headers and cells stay in reading order in both directions; mirroring alone puts the first
    // one at the right edge. Reversing the lists as well would undo it.
    table.setMirrored(pwDir(labels.locale()) == Qt::RightToLeft);
    // A block of rows on each page under its own heading, never a row alone
    // at either side of a break.
    table.setHeaderOnEveryPage().setRowsKeptAtBreak(rowsKeptAtBreak);
    table.setHeader(headers, bold8);
    for (int index = 0; index < rows.size(); ++index) {
        // The index counts from 0 through the whole list and does not restart after a page break,
        // so a line number made from it runs on across pages.
        const QStringList texts = build(rows.at(index), index);
        QList<AccPdfCell> cells;
        cells.reserve(texts.size());
        for (const QString &text : texts)
            cells << cellText(text, regular8, side);
        table.addRow(cells);
    }
    return {table.setTag(tag)};
}

AccPdfElement AccReportsPrinter::summaryChips(const AccPdfFont &bold, const Labels &labels,
                                              const QList<std::pair<QString, QString>> &pairs)
{
    const AccPdfStyle bold8(bold, 8);
    QList<AccPdfElement> chips;
    // Pairs become chips in the order given, and none is dropped for a blank text; leaving one out
    // is up to the caller.
    for (const auto &[label, text] : pairs)
        chips << AccPdfText::labelValueInline(label, bold8, text).padding(4, 0);
    // In reading order from the reading start, as the columns of the tables
    // under them run.
    Q_UNUSED(labels)
    return AccPdf::wrap(chips, 0, 4).mainAlign(AccPdfAlign::start).tag(QStringLiteral("chips"));
}

QList<AccPdfElement> AccReportsPrinter::section(const AccPdfFont &bold, const Labels &labels, const QString &title,
                                                const QList<AccPdfElement> &blocks)
{
    QList<AccPdfElement> section{AccPdfText::text(title, AccPdfStyle(bold, 8), readingSide(labels))
                                     .tag(QStringLiteral("section"))
                                     .keepWithNext(),
                                 AccPdf::gap(4)};
    // The blocks are appended flat rather than nested, so a table inside a section remains an
    // element of its own in the list returned.
    section << blocks;
    return section;
}

// ---- reading the report -----------------------------------------------------

QList<AccJsonObject> AccReportsPrinter::rows(const AccJsonObject &map, std::string_view key)
{
    const AccJson *list = accJsonFind(map, key);
    // A missing key and an explicit null both mean no rows, which table() then shows as a dash.
    if (!list || list->is_null())
        return {};
    // Returning no rows here would print a dash, as if the report had no data, so a wrong type
    // stops the build instead.
    if (!list->is_array()) {
        throw AccFormatException(
            QStringLiteral("The report cannot be printed: its \"%1\" is not a list.").arg(keyText(key)));
    }
    QList<AccJsonObject> objects;
    objects.reserve(qsizetype(list->size()));
    for (const AccJson &row : *list) {
        // One bad row fails the whole list; skipping it would print a table that lacks a row
        // without saying so.
        if (!row.is_object()) {
            throw AccFormatException(QStringLiteral("The report cannot be printed: a row of its \"%1\" is not an object.")
                                         .arg(keyText(key)));
        }
        // The row is copied into the result, so the list does not depend on the map staying alive.
        objects << row.get_ref<const AccJsonObject &>();
    }
    return objects;
}

const AccJsonObject &AccReportsPrinter::object(const AccJsonObject &map, std::string_view key)
{
    // A static gives the missing case something to refer to after the return. In the other case
    // the reference points into the map, so the caller must keep that map alive and must not pass
    // a temporary.
    static const AccJsonObject empty;
    const AccJson *found = accJsonFind(map, key);
    if (!found || found->is_null())
        return empty;
    if (!found->is_object()) {
        throw AccFormatException(
            QStringLiteral("The report cannot be printed: its \"%1\" is not an object.").arg(keyText(key)));
    }
    return found->get_ref<const AccJsonObject &>();
}

const AccJson &AccReportsPrinter::value(const AccJsonObject &map, std::string_view key)
{
    static const AccJson null;
    // Missing and null look the same to the caller, and no type is checked; fmt() and trimOrDash()
    // take the result as it is. The lifetime rule of object() holds here too.
    const AccJson *found = accJsonFind(map, key);
    return found ? *found : null;
}

// ---- value texts --------------------------------------------------------------

QString AccReportsPrinter::fmt(const AccJson &value)
{
    return AccPdfNumbers::upTo2(AccPdfNumbers::read(value));
}

QString AccReportsPrinter::money(const AccJson &value, const AccJsonObject &row)
{
    // Trimming comes before the test, so a symbol of blanks counts as none and the code is tried.
    // With 1234.5, a blank symbol and the code "USD" the cell reads "1,234.5 USD"; with neither it
    // reads "1,234.5".
    QString mark = asString(row, "currency_symbol").value_or(QString()).trimmed();
    if (mark.isEmpty())
        mark = asString(row, "currency_code").value_or(QString()).trimmed();
    const QString amount = fmt(value);
    return mark.isEmpty() ? amount : amount + u' ' + mark;
}

QString AccReportsPrinter::trimOrDash(const AccJson &value)
{
    // Null and text made of blanks both come down to an empty string here, so one test covers
    // them.
    const QString text = asString(value).value_or(QString()).trimmed();
    return text.isEmpty() ? accDash : text;
}

Qt::LayoutDirection AccReportsPrinter::pwDir(AccLocale locale)
{
    // The language alone decides; the report's content has no say, and single cells choose their
    // own text direction in cellText().
    return locale.textDirection();
}
