#include "printing/acc_statement_document.h"

#include "core/acc_json_coercion.h"
#include "core/acc_transport_exception.h"
#include "l10n/acc_service_codes.h"
#include "printing/acc_pdf_fonts.h"
#include "printing/acc_pdf_numbers.h"
#include "printing/acc_pdf_table.h"
#include "printing/acc_pdf_text.h"
#include "printing/acc_printed_value.h"
#include "printing/acc_printer_labels.h"
#include "utils/acc_clock.h"
#include "utils/acc_statement_figures.h"
#include "utils/acc_number_format.h"

#include <array>
#include <cstddef>
#include <cmath>
#include <optional>
#include <utility>

namespace {

// ---- labels ------------------------------------------------------------------------

enum class Label {
    supplierTitle,
    debtTitle,
    supplierPreviewTitle,
    periodTo,
    allPeriod,
    opening,
    totalDebit,
    totalCredit,
    closing,
    colDate,
    colType,
    colRef,
    colDebit,
    colCredit,
    openingRow,
    page,
    typeOpening,
    typePurchase,
    typePurchaseReturn,
    typePayment,
    typeDebtSale,
    typeDebtPayment,
    typeDebtExpense,
    typeAdjustment,
    partyPerson,
    partyCompany,
    partyOwner,
    count
};

const AccPrinterLabelTable<Label> kLabels("statement", {{
    accPrintedLabel("printed.statement.supplierTitle"),
    accPrintedLabel("printed.statement.debtTitle"),
    accPrintedLabel("printed.statement.supplierPreviewTitle"),
    accPrintedLabel("printed.periodTo"),
    accPrintedLabel("printed.statement.allPeriod"),
    accPrintedLabel("printed.statement.opening"),
    accScreenLabel("suppliers.totalDebit"),
    accScreenLabel("suppliers.totalCredit"),
    accScreenLabel("suppliers.colBalance"),
    accScreenLabel("suppliers.fieldDate"),
    accScreenLabel("suppliers.colType"),
    accPrintedLabel("printed.description"),
    accScreenLabel("suppliers.colDebit"),
    accScreenLabel("suppliers.colCredit"),
    accPrintedLabel("printed.statement.openingRow"),
    accPrintedLabel("printed.metaPage"),
    accPrintedLabel("printed.statement.typeOpening"),
    accPrintedLabel("printed.statement.typePurchase"),
    accPrintedLabel("printed.statement.typePurchaseReturn"),
    accScreenLabel("suppliers.typePayment"),
    accPrintedLabel("printed.statement.typeDebtSale"),
    accPrintedLabel("printed.statement.typeDebtPayment"),
    accScreenLabel("debt_statement.typeExpense"),
    accScreenLabel("suppliers.typeAdjustment"),
    accScreenLabel("debt_accounts.typePerson"),
    accScreenLabel("debt_accounts.typeCompany"),
    accScreenLabel("debt_accounts.typeOwner"),
}});

struct TypeLabel
{
    const char *type;
    Label label;
};

const std::array<TypeLabel, 5> kSupplierTypes = {{
    {"opening", Label::typeOpening},
    {"purchase", Label::typePurchase},
    {"purchase_return", Label::typePurchaseReturn},
    {"payment", Label::typePayment},
    {"adjustment", Label::typeAdjustment},
}};

const std::array<TypeLabel, 5> kDebtTypes = {{
    {"opening", Label::typeOpening},
    {"sale", Label::typeDebtSale},
    {"payment", Label::typeDebtPayment},
    {"expense", Label::typeDebtExpense},
    {"adjustment", Label::typeAdjustment},
}};

// The kinds of debt account, by the key of their "type".
const std::array<TypeLabel, 3> kDebtAccountTypes = {{
    {"person", Label::partyPerson},
    {"company", Label::partyCompany},
    {"owner", Label::partyOwner},
}};

// The statement's texts in one language.
class Labels
{
public:
    Labels(AccLocale locale, AccStatementKind kind) : m_labels(kLabels, locale), m_kind(kind) {}

    QString operator()(Label label) const { return m_labels(label); }
    QString title() const { return m_labels(supplier() ? Label::supplierTitle : Label::debtTitle); }
    // The preview's title: a shorter Arabic one for a supplier, the
    // document's own for a debt account.
    QString previewTitle() const { return m_labels(supplier() ? Label::supplierPreviewTitle : Label::debtTitle); }
    // The name of an entry type; a type the statement does not know (the
    // case counts) made readable, as the screens show it.
    QString typeLabel(const QString &type) const
    {
        return (supplier() ? find(kSupplierTypes, type) : find(kDebtTypes, type)).value_or(accReadableCode(type));
    }
    // The name of a debt account's kind ("person", "company", "owner"), or
    // none for another key.
    std::optional<QString> accountTypeLabel(const QString &type) const { return find(kDebtAccountTypes, type); }

private:
    template <std::size_t N>
    std::optional<QString> find(const std::array<TypeLabel, N> &table, const QString &type) const
    {
        for (const TypeLabel &entry : table) {
            if (type == QLatin1String(entry.type))
                return m_labels(entry.label);
        }
        return std::nullopt;
    }

    bool supplier() const { return m_kind == AccStatementKind::supplier; }

    AccPrinterLabels<Label> m_labels;
    AccStatementKind m_kind;
};

// ---- reading the statement -------------------------------------------------------------

const QString kIqdSymbol = QStringLiteral("د.ع");

[[noreturn]] void unreadable(const QString &what)
{
    throw AccFormatException(QStringLiteral("The statement cannot be printed: %1.").arg(what));
}

const auto &present = accPresentValue;
const auto &printed = accPrintedValue;

// The party of the statement: the supplier, which must be an object; for a
// debt account the first of "account", "debt_account" and "supplier" that is
// there, an empty party unless it is an object.
AccJsonObject partyOf(const AccStatementPrint &print)
{
    if (print.kind == AccStatementKind::supplier) {
        const AccJson *supplier = accJsonFind(print.statement, "supplier");
        const AccJsonObject *object = supplier ? asMap(*supplier) : nullptr;
        if (!object)
            unreadable(QStringLiteral("it has no supplier"));
        return *object;
    }
    for (const char *key : {"account", "debt_account", "supplier"}) {
        if (const AccJson *party = present(print.statement, key)) {
            const AccJsonObject *object = asMap(*party);
            return object ? *object : AccJsonObject();
        }
    }
    return {};
}

// "Name — code" of a supplier; "Name — kind" of a debt account, the kind
// being its "type_label", else the name of its "type" in the document's
// language; the name alone when neither names it (a type's key is never
// printed).
QString partyLine(const Labels &labels, AccStatementKind kind, const AccJsonObject &party)
{
    const QString name = printed(present(party, "name"));
    if (kind == AccStatementKind::supplier) {
        const QString shown = name.isEmpty() ? accDash : name;
        const AccJson *code = present(party, "code");
        return code ? shown + QStringLiteral(" — ") + printed(code) : shown;
    }
    QString kindText = printed(present(party, "type_label")).trimmed();
    if (kindText.isEmpty())
        kindText = labels.accountTypeLabel(printed(present(party, "type")).trimmed()).value_or(QString());
    return kindText.isEmpty() ? name : name + QStringLiteral(" — ") + kindText;
}

// Checks what the document reads of the statement and gives its entries.
QList<AccJsonObject> entriesOf(const AccJsonObject &statement)
{
    const AccJson *list = present(statement, "transactions");
    const char *key = "transactions";
    if (!list) {
        list = present(statement, "entries");
        key = "entries";
    }
    if (!list)
        return {};
    if (!list->is_array())
        unreadable(QStringLiteral("its %1 are not a list").arg(QLatin1String(key)));
    QList<AccJsonObject> entries;
    for (const AccJson &element : *list) {
        const AccJsonObject *entry = asMap(element);
        if (!entry)
            unreadable(QStringLiteral("one of its %1 is not an object").arg(QLatin1String(key)));
        entries.append(*entry);
    }
    return entries;
}

AccJsonObject summaryOf(const AccJsonObject &statement)
{
    const AccJson *summary = present(statement, "summary");
    if (!summary)
        return {};
    const AccJsonObject *object = asMap(*summary);
    if (!object)
        unreadable(QStringLiteral("its summary is not an object"));
    return *object;
}

// A plain figure must be a number (or a text of one) when it is there.
void checkFigures(const AccJsonObject &object, std::initializer_list<const char *> keys, const QString &where)
{
    for (const char *key : keys) {
        const AccJson *value = present(object, key);
        if (value && !asDouble(*value))
            unreadable(QStringLiteral("%1 \u201c%2\u201d is not a number").arg(where, QLatin1String(key)));
    }
}

AccStatementCurrency displayOf(const QString &code)
{
    const QString upper = code.trimmed().toUpper();
    if (upper == QLatin1String("USD"))
        return AccStatementCurrency::usd;
    if (upper == QLatin1String("EUR"))
        return AccStatementCurrency::eur;
    return AccStatementCurrency::iqd;
}

// ---- the document ------------------------------------------------------------------

constexpr QRgb kMainText = 0xFF1C1C1E;
constexpr QRgb kSecondaryText = 0xFF374151;
constexpr QRgb kLabelText = 0xFF6B7280;
constexpr QRgb kAccent = 0xFFE9252E;
constexpr QRgb kGrid = 0xFFE5E7EB;
constexpr QRgb kTableHeader = 0xFFF1F5F9;
constexpr QRgb kShaded = 0xFFF8FAFC;
constexpr int kRowsPerTable = 24;
constexpr double kNoOpeningBelow = 0.0001;

struct Styles
{
    AccPdfStyle title{AccPdfFonts::bold(), 14, kMainText};
    AccPdfStyle party{AccPdfFonts::bold(), 10, kMainText};
    AccPdfStyle brand{AccPdfFonts::regular(), 8.5, kSecondaryText};
    AccPdfStyle meta{AccPdfFonts::regular(), 8, kSecondaryText};
    AccPdfStyle statLabel{AccPdfFonts::bold(), 8.5, kLabelText};
    AccPdfStyle statAmount{AccPdfFonts::bold(), 11, kMainText};
    AccPdfStyle headerCell{AccPdfFonts::bold(), 8.5, kMainText};
    AccPdfStyle cell{AccPdfFonts::regular(), 8, kMainText};
    AccPdfStyle footer{AccPdfFonts::regular(), 8, kLabelText};
};

// Everything the document shows, read once.
struct StatementData
{
    Labels labels;
    AccStatementCurrency display;
    QString iqdSymbol;
    QString partyLine;
    QString brand;
    QString user;
    QString printedAt;
    QString from;
    QString to;
    AccJsonObject summary;
    QList<AccJsonObject> entries;

    QString symbol(AccStatementCurrency currency) const
    {
        return currency == AccStatementCurrency::iqd ? iqdSymbol : accStatementCurrencySign(currency);
    }
    QString money(const AccStatementAmount &amount) const { return accStatementMoney(amount.value, symbol(amount.currency)); }
    AccStatementAmount summaryFigure(const char *figure) const
    {
        return accStatementSummaryAmount(summary, QLatin1String(figure), display);
    }
};

QString symbolFor(const AccJsonObject &statement, const AccJsonObject &party)
{
    for (const AccJson *value : {present(statement, "currency_symbol"), present(party, "currency_symbol")}) {
        if (value)
            return printed(value);
    }
    return kIqdSymbol;
}

StatementData read(const AccStatementPrint &print)
{
    const AccJsonObject party = partyOf(print);
    const Labels labels(print.locale, print.kind);
    StatementData data{labels, displayOf(print.displayCode), symbolFor(print.statement, party),
                       partyLine(labels, print.kind, party), print.restaurantName, print.userName.trimmed(),
                       AccClock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm")), {}, {}, summaryOf(print.statement),
                       entriesOf(print.statement)};
    if (data.user.isEmpty())
        data.user = accDash;
    data.from = printed(present(data.summary, "from")).trimmed();
    data.to = printed(present(data.summary, "to")).trimmed();
    checkFigures(data.summary, {"opening_balance", "total_debit", "total_credit", "closing_balance"},
                 QStringLiteral("its summary's"));
    for (const AccJsonObject &entry : std::as_const(data.entries))
        checkFigures(entry, {"debit", "credit", "balance"}, QStringLiteral("an entry's"));
    return data;
}

AccPdfElement periodLine(const StatementData &data, const Styles &styles)
{
    if (data.from.isEmpty() && data.to.isEmpty())
        return AccPdfText::text(data.labels(Label::allPeriod), styles.meta, AccPdfAlign::right);
    if (data.from.isEmpty() || data.to.isEmpty())
        return AccPdfText::ltr(data.from.isEmpty() ? data.to : data.from, styles.meta, AccPdfAlign::right);
    // Right to left: the end, the word, the start; read from the left, the
    // start comes first.
    return AccPdf::row({AccPdfText::ltr(data.to, styles.meta, AccPdfAlign::right),
                        AccPdfText::text(QLatin1Char(' ') + data.labels(Label::periodTo) + QLatin1Char(' '),
                                         styles.meta, AccPdfAlign::center),
                        AccPdfText::ltr(data.from, styles.meta, AccPdfAlign::right)});
}

AccPdfElement header(const StatementData &data, const Styles &styles)
{
    const AccPdfElement who =
        AccPdf::column({AccPdfText::text(data.labels.title(), styles.title, AccPdfAlign::right).tag(QStringLiteral("title")),
                        AccPdf::gap(4),
                        AccPdfText::text(data.partyLine, styles.party, AccPdfAlign::right).tag(QStringLiteral("party")),
                        AccPdfText::text(data.brand, styles.brand, AccPdfAlign::right).tag(QStringLiteral("brand"))})
            .expanded();
    const AccPdfElement when =
        AccPdf::column({AccPdfText::ltr(data.printedAt, styles.meta, AccPdfAlign::right).tag(QStringLiteral("printedAt")),
                        AccPdfText::ltr(data.user, styles.meta, AccPdfAlign::right).tag(QStringLiteral("user")),
                        AccPdf::gap(2), periodLine(data, styles).tag(QStringLiteral("period"))});
    const AccPdfElement band = AccPdf::box(AccPdf::row({who, AccPdf::gap(12), when}).crossAlign(AccPdfAlign::top))
                                   .padding(QMarginsF(4, 10, 4, 10))
                                   .border(1.2, kGrid, AccPdfSide::bottom);
    return AccPdf::column({band, AccPdf::gap(4)});
}

// One summary figure: an accent bar at the right, its label above the amount.
AccPdfElement stat(const Styles &styles, const QString &label, const QString &amount)
{
    const AccPdfElement bar = AccPdf::box(AccPdf::gap(0)).width(2).height(30).fill(kAccent);
    const AccPdfElement texts =
        AccPdf::column({AccPdfText::text(label, styles.statLabel, AccPdfAlign::right), AccPdf::gap(2),
                        AccPdfText::ltr(amount, styles.statAmount, AccPdfAlign::right).tag(QStringLiteral("amount"))});
    return AccPdf::box(AccPdf::row({bar, AccPdf::gap(6), texts.expanded()})).padding(QMarginsF(6, 4, 6, 4));
}

AccPdfElement summaryRow(const StatementData &data, const Styles &styles)
{
    struct Figure
    {
        Label label;
        const char *key;
    };
    // From the right.
    const std::array<Figure, 4> figures = {{{Label::closing, "closing_balance"},
                                            {Label::totalCredit, "total_credit"},
                                            {Label::totalDebit, "total_debit"},
                                            {Label::opening, "opening_balance"}}};
    QList<AccPdfElement> cells;
    for (const Figure &figure : figures) {
        if (!cells.isEmpty())
            cells << AccPdf::gap(8);
        cells << stat(styles, data.labels(figure.label), data.money(data.summaryFigure(figure.key)))
                     .tag(QString::fromLatin1(figure.key))
                     .expanded();
    }
    return AccPdf::row(cells).crossAlign(AccPdfAlign::top).tag(QStringLiteral("summary"));
}

AccPdfCell textCell(const QString &text, const Styles &styles)
{
    return AccPdfText::text(text, styles.cell, AccPdfAlign::right);
}

AccPdfCell figureCell(const StatementData &data, const AccStatementAmount &amount, const Styles &styles)
{
    if (amount.value == 0)
        return textCell(accDash, styles);
    return AccPdfElement(AccPdfText::ltr(data.money(amount), styles.cell, AccPdfAlign::right));
}

// Whether an entry is the answer's own brought-forward row: an "opening"
// entry that moves nothing.
bool isBroughtForward(const StatementData &data, const AccJsonObject &entry)
{
    const AccJson *type = present(entry, "entry_type");
    return type && printed(type) == QLatin1String("opening")
           && accStatementRowAmount(entry, QStringLiteral("debit"), data.display).value == 0
           && accStatementRowAmount(entry, QStringLiteral("credit"), data.display).value == 0;
}

// The balance brought forward: the summary's opening balance in the display
// currency; when the summary has it only in IQD, the balance of the answer's
// own brought-forward entry in the display currency (as the statement page
// shows that entry), else the IQD figure.
AccStatementAmount broughtForward(const StatementData &data)
{
    const AccStatementAmount opening = data.summaryFigure("opening_balance");
    if (opening.currency == data.display)
        return opening;
    for (const AccJsonObject &entry : data.entries) {
        if (!isBroughtForward(data, entry))
            continue;
        const AccStatementAmount balance = accStatementRowAmount(entry, QStringLiteral("balance"), data.display);
        if (balance.currency == data.display)
            return balance;
        break;
    }
    return opening;
}

QList<AccPdfTable::Row> tableRows(const StatementData &data, const Styles &styles)
{
    QList<AccPdfTable::Row> rows;
    const AccPdfCell dash = textCell(accDash, styles);
    const AccJson *from = present(data.summary, "from");
    const AccStatementAmount opening = broughtForward(data);
    const bool openingRow = from && std::abs(opening.value) > kNoOpeningBelow;
    if (openingRow) {
        rows.append({{AccPdfElement(AccPdfText::ltr(data.money(opening), styles.cell, AccPdfAlign::right)),
                      AccPdfElement(AccPdfText::ltr(accDash, styles.cell, AccPdfAlign::right)),
                      AccPdfElement(AccPdfText::ltr(accDash, styles.cell, AccPdfAlign::right)),
                      textCell(data.labels(Label::openingRow), styles).withFill(kShaded), dash.withFill(kShaded),
                      textCell(printed(from), styles).withFill(kShaded)},
                     std::nullopt});
    }
    int number = 0;
    for (const AccJsonObject &entry : data.entries) {
        const auto side = [&](const char *name) {
            return accStatementRowAmount(entry, QLatin1String(name), data.display);
        };
        const AccJson *type = present(entry, "entry_type");
        // A brought-forward entry of the answer's own repeats the opening row.
        if (openingRow && isBroughtForward(data, entry))
            continue;
        QString description = printed(present(entry, "reference_label"));
        if (description.isEmpty())
            description = printed(present(entry, "notes"));
        const AccJson *date = present(entry, "entry_date");
        // The second, fourth … entry is shaded.
        const bool shaded = ++number % 2 == 0;
        rows.append({{figureCell(data, side("balance"), styles), figureCell(data, side("credit"), styles),
                      figureCell(data, side("debit"), styles), textCell(description.isEmpty() ? accDash : description, styles),
                      textCell(type ? data.labels.typeLabel(printed(type)) : accDash, styles),
                      textCell(date ? printed(date) : accDash, styles)},
                     shaded ? std::optional<QRgb>(kShaded) : std::nullopt});
    }
    return rows;
}

// The entries in tables of at most 24 rows; the heading row on the first.
QList<AccPdfElement> tables(const StatementData &data, const Styles &styles)
{
    const QList<AccPdfTable::Row> rows = tableRows(data, styles);
    QList<AccPdfElement> blocks;
    int chunk = 0;
    for (qsizetype first = 0; first < rows.size() || (first == 0 && rows.isEmpty()); first += kRowsPerTable) {
        AccPdfTable table({AccPdfColumn::relative(1.0), AccPdfColumn::relative(0.9), AccPdfColumn::relative(0.9),
                           AccPdfColumn::relative(1.4), AccPdfColumn::relative(0.9), AccPdfColumn::relative(0.85)});
        table.setBorder(0.5, kGrid)
            .setVerticalAlign(AccPdfAlign::top)
            .setHeaderFill(kTableHeader)
            .setHeaderPadding(4, 2)
            .setCellPadding(4, 2)
            .setTag(QStringLiteral("entries-%1").arg(++chunk));
        if (first == 0) {
            table.setHeader({data.labels(Label::closing), data.labels(Label::colCredit), data.labels(Label::colDebit),
                             data.labels(Label::colRef), data.labels(Label::colType), data.labels(Label::colDate)},
                            styles.headerCell);
        }
        for (qsizetype i = first; i < qMin(rows.size(), first + kRowsPerTable); ++i)
            table.addRow(rows.at(i).cells, rows.at(i).fill);
        if (!blocks.isEmpty())
            blocks << AccPdf::gap(8);
        blocks << table.element();
        if (rows.isEmpty())
            break;
    }
    return blocks;
}

AccPdfDocument build(const StatementData &data)
{
    const Styles styles;
    AccPdfDocument document(AccPdfPageFormat::a4Landscape(QMarginsF(28, 20, 28, 24)));
    document.setDirection(Qt::RightToLeft);
    document.setTitle(data.labels.title());
    document.setHeader([data, styles](int, int) { return header(data, styles); });
    const QString page = data.labels(Label::page);
    document.setFooter([page, styles](int number, int) {
        return AccPdf::column({AccPdf::gap(6), AccPdfText::text(page + QLatin1Char(' ') + QString::number(number),
                                                                styles.footer, AccPdfAlign::center)});
    });
    document.add(AccPdf::gap(8));
    document.add(summaryRow(data, styles));
    document.add(AccPdf::gap(12));
    document.add(tables(data, styles));
    return document;
}

QString jobNameOf(const AccStatementPrint &print)
{
    const AccJsonObject party = partyOf(print);
    const AccJson *id = present(party, "id");
    if (print.kind == AccStatementKind::supplier)
        return QStringLiteral("supplier-") + printed(id);
    return id ? QStringLiteral("debt-") + printed(id) : QStringLiteral("debt-account");
}

} // namespace

AccPreviewJob accStatementJob(AccStatementPrint print)
{
    AccPreviewJob job;
    job.name = jobNameOf(print);
    job.title = Labels(print.locale, print.kind).previewTitle();
    job.landscape = true;
    job.document = [print = std::move(print)] { return accStatementDocument(print); };
    return job;
}

AccPdfDocument accStatementDocument(const AccStatementPrint &print)
{
    return build(read(print));
}

QString accStatementMoney(double value, const QString &symbol)
{
    return AccPdfNumbers::whole(value) + QLatin1Char(' ') + symbol;
}
