/*
 * Shows one employee's payroll for one month and carries out the changes to it: entries, edits,
 * the end of the employment and its reactivation. load fetches the record into m_answer, render
 * paints the header, the tiles and the entries from it, and followState shows the buttons that fit
 * the employment state. A change is sent from a dialog or directly, after which changed loads the
 * page again and tells the list through onSaved. When it is unclear whether a change was stored,
 * settleByDetail loads the record again and judges by what it finds.
 */
#include "screens/modules/payroll/acc_payroll_staff_detail_page.h"

#include "core/acc_json_coercion.h"
#include "core/acc_transport_exception.h"
#include "data/repositories/acc_record_matches.h"
#include "data/repositories/acc_written_record.h"
#include "domain/repositories/acc_customers_repository.h"
#include "domain/value_objects/acc_json_snapshot.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "l10n/acc_service_codes.h"
#include "printing/acc_payroll_printer.h"
#include "screens/modules/payroll/acc_payroll_end_dialog.h"
#include "screens/modules/payroll/acc_payroll_money.h"
#include "screens/modules/payroll/acc_payroll_print_dialog.h"
#include "screens/modules/payroll/acc_payroll_staff_dialog.h"
#include "widgets/acc_snack_bar.h"
#include "widgets/acc_summary_tiles.h"
#include "screens/modules/payroll/acc_payroll_tx_dialog.h"
#include "services/acc_api.h"
#include "theme/acc_colors.h"
#include "theme/acc_icons.h"
#include "theme/acc_text.h"
#include "utils/acc_dates.h"
#include "utils/acc_number_format.h"
#include "widgets/acc_action.h"
#include "widgets/acc_action_bar.h"
#include "widgets/acc_adaptive_bar.h"
#include "widgets/acc_busy_button.h"
#include "widgets/acc_content_card.h"
#include "widgets/acc_fill_hidden.h"
#include "widgets/acc_form_body.h"
#include "widgets/acc_host.h"
#include "widgets/acc_info_pill.h"
#include "widgets/acc_record_count.h"

#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QSet>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

constexpr char16_t kSouthWestArrow = 0xe0b5;
constexpr char16_t kMinusCircle = 0xe15d;
constexpr char16_t kStaffReceipt = 0xe8b0;
constexpr char16_t kEyeStruck = 0xe8f5;
// This colour and the payment colour serve both the tile of a total and the badges of its entries,
// so a figure and the entries behind it are seen to belong together.
constexpr QRgb kAdvance = 0xFFF59E0B;
constexpr QRgb kStaffPayment = 0xFF10B981;
constexpr QRgb kStaffOther = 0xFF6B7280;
// The group shared by the actions that write to the record; print just reads and stays outside it.
const QString kChange = QStringLiteral("change");
const QString kJoin = QStringLiteral("  ·  ");

struct TxType
{
    QString label;
    char16_t glyph;
    QRgb color;
};

// An unknown type still gets a full row: its code made readable, a neutral icon and grey. The
// label is translated at the moment of the call, so rows have to be built again after a change of
// language, as render does.
TxType txType(const QString &type)
{
    if (type == u"advance")
        return {accT(QStringLiteral("payroll.txAdvance")), kSouthWestArrow, kAdvance};
    if (type == u"deduction")
        return {accT(QStringLiteral("payroll.txDeduction")), kMinusCircle, AccColors::error};
    if (type == u"payment")
        return {accT(QStringLiteral("payroll.txPayment")), AccIcons::payments, kStaffPayment};
    return {accReadableCode(type), kStaffReceipt, kStaffOther};
}

// Turns a request with an answer into a task without one, the form the dialogs' send callbacks
// return. The request is taken by value so that it lives in this coroutine until it ends, and its
// exception passes through to the caller.
template <typename T>
QCoro::Task<> ignoringAnswer(QCoro::Task<T> request)
{
    co_await std::move(request);
}

QCoro::Task<> sendTransaction(AccRepositories repositories, qint64 id, AccJsonObject body)
{
    return ignoringAnswer(repositories.customers().addStaffTransaction(id, std::move(body)));
}

QCoro::Task<> sendEnd(AccRepositories repositories, qint64 id, AccJsonObject body)
{
    return ignoringAnswer(repositories.customers().endStaffEmployment(id, std::move(body)));
}

QCoro::Task<> sendUpdate(AccRepositories repositories, qint64 id, AccJsonObject body)
{
    return ignoringAnswer(repositories.customers().updateStaff(id, std::move(body)));
}

// The body of a payroll entry of `type` from the dialog's values.
AccJsonObject transactionBody(const QString &type, AccJsonObject values, int year, int month)
{
    AccJsonObject body;
    body["entry_type"] = type.toStdString();
    // `values` is a copy of its own because reading a missing key with [] inserts it; a field the
    // dialog left out therefore goes to the service as null.
    for (const char *key : {"amount", "currency_code", "exchange_rate", "entry_date"})
        body[key] = values[key];
    // Without a text the key is left out altogether and no empty note is sent.
    if (!asString(values, "notes").value_or(QString()).isEmpty())
        body["notes"] = values["notes"];
    // The period is the page's and is not worked out from "entry_date": an entry dated July 2 and
    // made on the page for June is sent with month 6.
    body["period_year"] = year;
    body["period_month"] = month;
    return body;
}

// The body of an end of employment from the dialog's values.
AccJsonObject endBody(AccJsonObject values)
{
    // Built field by field, so nothing else the dialog may hold gets into the request.
    AccJsonObject body;
    body["employment_status"] = values["employment_status"];
    body["end_date"] = values["end_date"];
    if (!asString(values, "separation_notes").value_or(QString()).isEmpty())
        body["separation_notes"] = values["separation_notes"];
    return body;
}

// The label has no parent yet; the layout it is added to gives it one.
QLabel *payrollLabel(const AccTextStyle &style, const QString &name)
{
    auto *label = new QLabel;
    label->setObjectName(name);
    // QLabel otherwise guesses the format, and a name or note that looks like HTML would be shown
    // formatted and not as typed.
    label->setTextFormat(Qt::PlainText);
    style.applyTo(label);
    return label;
}

// A pill as wide as its label needs: a layout beside a wrapping text would
// otherwise squeeze it.
void fitPill(AccInfoPill *pill, int labelSize, bool icon)
{
    // The label has to be set before this call, as its width is measured here, in the size the
    // caller names. A text 40 pixels wide gives a content width of 42, or 58 with an icon.
    const int text = QFontMetrics(AccText::font(labelSize, 700)).horizontalAdvance(pill->label()) + 2;
    pill->setContentWidth(text + (icon ? 16 : 0));
    pill->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

} // namespace

AccPayrollStaffDetailPage::AccPayrollStaffDetailPage(AccRepositories repositories, AccPayrollDetailOptions options,
                                                     QWidget *parent)
    : QWidget(parent),
      m_repositories(std::move(repositories)),
      m_options(std::move(options)),
      m_host(std::make_unique<AccWidgetHost>(this))
{
    accSetFormSurface(this, QStringLiteral("accPayrollStaffDetailPage"));
    m_body = new AccFormBody([this] { load(); }, this);
    auto *pageColumn = new QVBoxLayout(this);
    pageColumn->setContentsMargins(0, 0, 0, 0);
    pageColumn->addWidget(m_body);

    auto *content = new QVBoxLayout(m_body->content());
    content->setContentsMargins(12, 12, 12, 12);
    content->setSpacing(12);

    // The header card: the bar, the meta line, the notes, the tiles, the actions.
    auto *header = new QWidget;
    auto *headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(0, 0, 0, 0);
    headerColumn->setSpacing(10);
    m_back = accFormBackButton(QStringLiteral("payrollBack"), header);
    connect(m_back, &QPushButton::clicked, this, [this] {
        // The function is copied before it is called, since closing can delete this page, and
        // m_options with it, while the function is still running.
        if (const std::function<void()> close = m_options.onClose)
            close();
    });
    auto *titles = new QWidget;
    auto *titleColumn = new QVBoxLayout(titles);
    titleColumn->setContentsMargins(0, 0, 0, 0);
    titleColumn->setSpacing(2);
    m_caption = payrollLabel(AccTextStyle{11, 700, AccColors::mutedText, 0}, QStringLiteral("payrollCaption"));
    m_name = payrollLabel(AccTextStyle{18, 900, AccColors::text, 0}, QStringLiteral("payrollName"));
    m_period = payrollLabel(AccTextStyle{12, 600, AccColors::mutedText, 0}, QStringLiteral("payrollPeriod"));
    titleColumn->addWidget(m_caption);
    titleColumn->addWidget(m_name);
    titleColumn->addWidget(m_period);
    m_actions = new AccActionBar(this, m_host.get(), header);
    // The actions have to exist before the bar and the actions row below, which fetch their
    // buttons by key.
    buildActions();
    auto *bar = new AccAdaptiveBar;
    bar->setGroups({m_back, titles}, {button(QStringLiteral("edit")), button(QStringLiteral("print"))});
    headerColumn->addWidget(bar);

    auto *metaRow = new QHBoxLayout;
    metaRow->setSpacing(8);
    m_pill = new AccInfoPill;
    m_pill->setObjectName(QStringLiteral("payrollStatus"));
    m_meta = payrollLabel(AccTextStyle{12, 600, AccColors::mutedText, 0}, QStringLiteral("payrollMeta"));
    m_meta->setWordWrap(true);
    metaRow->addWidget(m_pill, 0, Qt::AlignVCenter);
    metaRow->addWidget(m_meta, 1);
    headerColumn->addLayout(metaRow);
    m_notes = payrollLabel(AccTextStyle{11, 600, AccColors::mutedText, 0}, QStringLiteral("payrollNotes"));
    m_notes->setWordWrap(true);
    headerColumn->addWidget(m_notes);
    m_tiles = new AccSummaryTiles;
    headerColumn->addWidget(m_tiles);
    auto *actionsRow = new QHBoxLayout;
    actionsRow->setSpacing(8);
    // The five share one row because followState shows either the first four or "reactivate",
    // never both.
    for (const char *key : {"end", "advance", "deduction", "payment", "reactivate"})
        actionsRow->addWidget(button(QString::fromLatin1(key)));
    actionsRow->addStretch(1);
    headerColumn->addLayout(actionsRow);
    content->addWidget(new AccContentCard(nullptr, header));

    // The transactions card, which scrolls under the header.
    auto *transactions = new QWidget;
    auto *txColumn = new QVBoxLayout(transactions);
    txColumn->setContentsMargins(0, 0, 0, 0);
    txColumn->setSpacing(8);
    auto *txHeader = new QHBoxLayout;
    m_txTitle = payrollLabel(AccText::section, QStringLiteral("payrollTxTitle"));
    m_count = new AccRecordCount;
    txHeader->addWidget(m_txTitle);
    txHeader->addStretch(1);
    txHeader->addWidget(m_count);
    txColumn->addLayout(txHeader);
    m_empty = payrollLabel(AccTextStyle{12, 600, AccColors::mutedText, 0}, QStringLiteral("payrollNoTx"));
    m_empty->setAlignment(Qt::AlignCenter);
    txColumn->addWidget(m_empty, 1);
    m_txScroll = new QScrollArea;
    m_txScroll->setFrameShape(QFrame::NoFrame);
    m_txScroll->setWidgetResizable(true);
    m_txList = new QWidget;
    m_txColumn = new QVBoxLayout(m_txList);
    m_txColumn->setContentsMargins(0, 0, 0, 0);
    m_txColumn->setSpacing(0);
    // This stretch stays the last item: renderTransactions inserts its rows from index 0, so they
    // come before it and keep to the top when there are few.
    m_txColumn->addStretch(1);
    m_txScroll->setWidget(m_txList);
    // Neither the viewport nor the list fills its background, so the card behind them shows
    // through.
    m_txScroll->viewport()->setAutoFillBackground(false);
    m_txList->setAutoFillBackground(false);
    txColumn->addWidget(m_txScroll, 1);
    content->addWidget(new AccContentCard(nullptr, transactions), 1);

    connect(m_actions, &AccActionBar::changed, this, [this] { followState(); });
    // A change of language paints the held answer again and needs no request.
    accOnLocaleChanged(this, [this] { render(); });
    // Comes last, when the widgets that loading touches exist. The task is not awaited, as load
    // starts at once and reports its result through its own callbacks.
    load();
}

AccPayrollStaffDetailPage::~AccPayrollStaffDetailPage() = default;

void AccPayrollStaffDetailPage::buildActions()
{
    // Makes the three entry actions. The type serves as the action's key, as part of its object
    // name and later as "entry_type" in the request, so renaming a key here would change what is
    // sent.
    const auto transaction = [this](const char *type, const char *labelKey, AccButtonKind kind) {
        const QString key = QString::fromLatin1(type);
        const QString label = QString::fromLatin1(labelKey);
        return AccAction<>{.key = key, .labelKey = label, .glyph = txType(key).glyph, .kind = kind,
                           .objectName = QStringLiteral("payroll_") + key, .group = kChange,
                           .refuse = [this]() -> std::optional<QString> {
                               // The button is hidden once the employment has ended, but trigger
                               // can still reach the action by its key; it then gets this text and
                               // no dialog.
                               if (isEmployed())
                                   return std::nullopt;
                               return accT(QStringLiteral("payroll.cannotTransactSeparated"));
                           },
                           .task = [this, key, label] { return addTransaction(key, label); }};
    };
    m_actions->add(AccAction<>{.key = QStringLiteral("edit"), .labelKey = QStringLiteral("payroll.editStaff"),
                               .glyph = AccIcons::edit, .objectName = QStringLiteral("payroll_edit"),
                               .group = kChange, .task = [this] { return editStaff(); }});
    // Copied for the fetch step of the print, which then needs nothing from the page.
    const AccRepositories repositories = m_repositories;
    const qint64 id = m_options.staffId;
    const AccPrintPeriod range = accPayrollMonthRange(m_options.periodYear, m_options.periodMonth);
    // Asks for the dates, fetches the report for them and prints it. The dialog starts with the
    // page's whole month, but the dates chosen there decide what is fetched. The action is off
    // while the page loads.
    m_actions->add(AccAction<>{
        .key = QStringLiteral("print"), .labelKey = QStringLiteral("payroll.printStaff"), .glyph = AccIcons::print,
        .objectName = QStringLiteral("payroll_print"),
        .enabled = [this] { return !m_loading; },
        .task = accAskFetchThen(
            this, [this, range] { return showAccPayrollStaffPrintDialog(this, range.from, range.to); },
            [repositories, id](const AccPrintPeriod &period) {
                return repositories.customers().getStaffReport(id, AccPeriod{period.from, period.to});
            },
            [this](JsonSnapshot report, AccPrintPeriod) { return printReport(report.toJson()); })});
    AccBusyButton *end = m_actions->add(AccAction<>{
        .key = QStringLiteral("end"), .labelKey = QStringLiteral("payroll.endEmployment"), .glyph = AccIcons::logout,
        .objectName = QStringLiteral("payroll_end"), .group = kChange, .task = [this] { return endEmployment(); }});
    end->setStyleSheet(QStringLiteral("QPushButton { color: %1; border-color: %1; }")
                           .arg(AccColors::color(AccColors::error).name()));
    end->setGlyphColors(AccColors::color(AccColors::error), AccColors::color(AccColors::error));
    m_actions->add(transaction("advance", "payroll.addAdvance", AccButtonKind::outlined));
    m_actions->add(transaction("deduction", "payroll.addDeduction", AccButtonKind::outlined));
    m_actions->add(transaction("payment", "payroll.addPayment", AccButtonKind::filled));
    // Reactivating has no dialog, just a question, so its settle step is given here, whereas the
    // other changes hand theirs to the dialog. It passes no sent values, because isEmployed alone
    // decides the outcome.
    m_actions->add(AccAction<>{
        .key = QStringLiteral("reactivate"), .labelKey = QStringLiteral("payroll.reactivate"),
        .glyph = AccIcons::undo, .kind = AccButtonKind::filled, .objectName = QStringLiteral("payroll_reactivate"),
        .group = kChange,
        .question = {.titleKey = QStringLiteral("payroll.reactivate"),
                     .textKey = QStringLiteral("payroll.confirmReactivate"),
                     .confirmKey = QStringLiteral("payroll.reactivate")},
        .task = [this] { return reactivate(); },
        .settle = [this] { return settleByDetail(SettleBy::reactivated, {}); }});
}

// ---- loading and showing ----------------------------------------------------------------

QCoro::Task<> AccPayrollStaffDetailPage::load()
{
    // Loads can overlap, for instance after a save and a retry. Each takes a ticket, and an answer
    // or error whose ticket is no longer current is dropped, so a slow older load cannot overwrite
    // a newer one.
    const quint64 ticket = m_loads.next();
    m_loading = true;
    // Cleared at the start because settleByDetail takes an error found after its load as a failure
    // of that load. m_answer is kept, so the earlier record remains until a new one has come.
    m_error.reset();
    m_body->showState(true, std::nullopt);
    // Lets the print action see m_loading and switch itself off.
    m_actions->refresh();
    const AccRepositories repositories = m_repositories;
    const qint64 id = m_options.staffId;
    const AccPayrollMonth month{m_options.periodYear, m_options.periodMonth};
    QCoro::Task<> running = accRun(
        this, [repositories, id, month] { return repositories.customers().getStaff(id, month); },
        [this, ticket](JsonSnapshot answer) {
            if (!m_loads.isCurrent(ticket))
                return;
            AccJsonObject json = answer.toJson();
            // Checked before any member changes, so an answer without an employee leaves the
            // earlier record and currencies as they were.
            if (!asMap(json, "staff"))
                throw AccFormatException(accT(QStringLiteral("payroll.staffMissing")));
            const AccJson *currencies = accJsonFind(json, "currencies");
            // An answer without a currency list keeps the one from an earlier load. An empty list
            // does replace it, and offeredCurrencies then gives IQD and USD.
            if (currencies && currencies->is_array())
                m_currencies = accPayrollObjects(json, "currencies");
            m_answer = std::move(json);
            // Reset before render, which ends in followState and a refresh of the actions: print
            // would otherwise still find the page loading and stay off.
            m_loading = false;
            render();
            m_body->showState(false, std::nullopt);
        },
        [this, ticket](const QString &text) {
            if (!m_loads.isCurrent(ticket))
                return;
            m_loading = false;
            // Kept beside the earlier m_answer, which a failed load does not clear; whoever needs
            // fresh data has to test m_error as well.
            m_error = text;
            m_body->showState(false, text);
            m_actions->refresh();
        });
    co_await std::move(running);
}

// Gives a copy, so a caller can keep the record while a later load replaces m_answer.
std::optional<AccJsonObject> AccPayrollStaffDetailPage::staff() const
{
    if (!m_answer)
        return std::nullopt;
    const AccJsonObject *staff = asMap(*m_answer, "staff");
    return staff ? std::optional<AccJsonObject>(*staff) : std::nullopt;
}

bool AccPayrollStaffDetailPage::isEmployed() const
{
    const std::optional<AccJsonObject> record = staff();
    const AccJson *employed = record ? accJsonFind(*record, "is_employed") : nullptr;
    // Only the boolean true counts. A missing record, a missing field, the number 1 or the text
    // "true" all mean not employed.
    return employed && employed->is_boolean() && employed->get<bool>();
}

QList<AccJsonObject> AccPayrollStaffDetailPage::offeredCurrencies() const
{
    return accPayrollCurrenciesOrDefault(m_currencies);
}

// Takes the id from the loaded record and not from the options, and throws when there is no record
// or no readable id. The callers ask for it first, so in that case no dialog opens and no request
// is sent.
qint64 AccPayrollStaffDetailPage::recordId() const
{
    const std::optional<AccJsonObject> record = staff();
    const std::optional<qint64> id = record ? asInt(*record, "id") : std::nullopt;
    if (!id)
        throw std::invalid_argument("The employee's record has no id.");
    return *id;
}

QString AccPayrollStaffDetailPage::txSubtitle(const AccJsonObject &tx)
{
    // An entry in USD with the rate "1500", an "amount_iqd" of 150000 and a note gives four parts:
    // the date, the rate, "150,000 د.ع" and the note. An entry in dinars gives just the date and
    // the note.
    QStringList parts;
    parts << formatApiDateOnly(asText(tx, "entry_date"), QString());
    // An entry without a currency code is treated like one in dinars and gets neither the rate nor
    // the equivalent.
    if (asText(tx, "currency_code").toUpper() != u"IQD" && accJsonFind(tx, "currency_code")) {
        if (const std::optional<QString> rate = asString(tx, "exchange_rate"))
            parts << accT(QStringLiteral("payroll.fieldExchangeRate")) + QStringLiteral(": ") + *rate;
        // The equivalent is the service's figure and is not calculated here. Null is left out
        // because accPayrollAmount would show it as 0.
        if (const AccJson *iqd = accJsonFind(tx, "amount_iqd"); iqd && !iqd->is_null())
            parts << accT(QStringLiteral("payroll.fieldEquivalentIqd")) + QStringLiteral(": ")
                    + accPayrollAmount(iqd, accPayrollIqdSymbol);
    }
    const QString notes = asText(tx, "notes").trimmed();
    if (!notes.isEmpty())
        parts << notes;
    // A note in the other script than the interface's keeps its own order.
    return accMixedDirectionLine(parts, QStringLiteral(" · "));
}

// Paints the whole page from m_answer, after a load as well as after a change of language. The
// fixed texts come first, as they need no record.
void AccPayrollStaffDetailPage::render()
{
    m_caption->setText(accT(QStringLiteral("payroll.staffDetails")));
    m_period->setText(accT(QStringLiteral("payroll.period")) + QStringLiteral(": ")
                      + accLtrIsolated(QStringLiteral("%1/%2").arg(m_options.periodMonth).arg(m_options.periodYear)));
    m_back->setToolTip(accT(QStringLiteral("payroll.backToList")));
    m_txTitle->setText(accT(QStringLiteral("payroll.transactions")));
    m_empty->setText(accT(QStringLiteral("payroll.noTransactions")));
    const std::optional<AccJsonObject> record = staff();
    // The language can change before the first answer has come; the headings are then translated
    // and followState keeps the change buttons hidden.
    if (!record) {
        followState();
        return;
    }
    m_name->setText(accIsolateLtrRuns(asText(*record, "name")));
    const QString status = accPayrollStatus(*record);
    const AccPayrollStatusLook look = accPayrollStatusLook(status, true);
    m_pill->setLabel(accT(look.labelKey));
    m_pill->setColors(look.text, look.background);
    m_pill->setIcon(status == u"resigned" ? AccIcons::logout : status == u"active" ? AccIcons::visibility : kEyeStruck);
    fitPill(m_pill, 11, true);

    // The pill follows "employment_status", while the end date, the separation notes and the
    // buttons follow "is_employed". These are two fields of the record, and nothing here brings
    // them into line.
    const bool employed = isEmployed();
    QStringList meta;
    if (const QString job = asText(*record, "job_title"); !job.isEmpty())
        meta << accT(QStringLiteral("payroll.colJobTitle")) + QStringLiteral(": ") + job;
    if (const std::optional<QString> hired = asString(*record, "hire_date"))
        meta << accT(QStringLiteral("payroll.colHireDate")) + QStringLiteral(": ") + formatApiDateOnly(*hired);
    if (const std::optional<QString> ended = asString(*record, "end_date"); ended && !employed)
        meta << accT(QStringLiteral("payroll.separatedBanner"), {{QStringLiteral("date"), formatApiDateOnly(*ended)}});
    m_meta->setText(accIsolateLtrRuns(meta.join(kJoin)));
    const QString notes = employed ? QString() : asText(*record, "separation_notes").trimmed();
    m_notes->setText(notes);
    // An empty label is hidden so that it leaves no gap between the meta line and the tiles.
    m_notes->setVisible(!notes.isEmpty());

    const QString symbol = accPayrollStaffSymbol(*record, m_currencies);
    const AccJsonObject summary = asMap(*record, "summary") ? *asMap(*record, "summary") : AccJsonObject();
    // The salary is shown in the employee's currency and the other four figures in the summary's,
    // which can differ: a salary of "500 $" may stand beside advances of "150,000 د.ع". Without a
    // symbol in the summary both are the same.
    const QString figures = accPayrollSummarySymbol(summary, symbol);
    const auto figure = [&summary](const char *key, const QString &shownIn) {
        return accLtrIsolated(accPayrollAmount(summary, key, shownIn));
    };
    m_tiles->setTiles({
        {accT(QStringLiteral("payroll.summarySalary")), figure("monthly_salary", symbol), AccColors::text},
        {accT(QStringLiteral("payroll.summaryAdvances")), figure("advances", figures), kAdvance},
        {accT(QStringLiteral("payroll.summaryDeductions")), figure("deductions", figures), AccColors::error},
        {accT(QStringLiteral("payroll.summaryPayments")), figure("payments", figures), kStaffPayment},
        {accT(QStringLiteral("payroll.summaryRemaining")), figure("remaining", figures), AccColors::primary, true},
    });
    // Passed on as the fallback for entries that carry no symbol of their own.
    renderTransactions(symbol);
    followState();
}

void AccPayrollStaffDetailPage::renderTransactions(const QString &staffSymbol)
{
    const QList<AccJsonObject> transactions = m_answer ? accPayrollObjects(*m_answer, "transactions") : QList<AccJsonObject>();
    accFillHidden(m_txList, [&] {
        // Deleted at once and not with deleteLater: old rows would otherwise still stand among the
        // new ones, and transactionRows would return both.
        for (QWidget *row : transactionRows())
            delete row;
        for (int i = 0; i < transactions.size(); ++i)
            m_txColumn->insertWidget(i, txRow(transactions.at(i), staffSymbol));
    });
    m_count->setCount(transactions.size());
    // Either the empty text or the scroll area is visible, so the one shown gets the card's free
    // height.
    m_empty->setVisible(transactions.isEmpty());
    m_txScroll->setVisible(!transactions.isEmpty());
}

// Finds the rows by the object name that txRow gives them. The row's style sheet uses the name as
// well, so the three have to change together.
QList<QWidget *> AccPayrollStaffDetailPage::transactionRows() const
{
    return m_txList->findChildren<QWidget *>(QStringLiteral("payrollTx"), Qt::FindDirectChildrenOnly);
}

QWidget *AccPayrollStaffDetailPage::txRow(const AccJsonObject &tx, const QString &staffSymbol)
{
    const TxType type = txType(asText(tx, "entry_type"));
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("payrollTx"));
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(4, 8, 4, 8);
    line->setSpacing(10);
    auto *badge = new QLabel;
    badge->setObjectName(QStringLiteral("payrollTxBadge"));
    badge->setFixedSize(36, 36);
    badge->setAlignment(Qt::AlignCenter);
    badge->setPixmap(accIconPixmap(type.glyph, AccColors::color(type.color), 20));
    // The type's own colour at 12 percent, used here behind the icon and below behind the chip's
    // label.
    badge->setStyleSheet(QStringLiteral("background: %1; border-radius: 8px;")
                             .arg(AccColors::css(AccColors::withOpacity(type.color, 0.12))));
    line->addWidget(badge, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto *first = new QHBoxLayout;
    auto *chip = new AccInfoPill;
    chip->setObjectName(QStringLiteral("payrollTxChip"));
    chip->setCompact(true);
    chip->setLabel(type.label);
    chip->setColors(type.color, AccColors::withOpacity(type.color, 0.12));
    // After setLabel, as the label is measured; 10 is the text size for this compact pill, against
    // 11 for the one in the header.
    fitPill(chip, 10, false);
    first->addWidget(chip);
    first->addStretch(1);
    // The entry's own symbol wins over the employee's, so an advance paid in dinars keeps its
    // symbol for someone with a salary in dollars.
    const QString symbol = asString(tx, "currency_symbol").value_or(staffSymbol);
    QLabel *amount = payrollLabel(AccTextStyle{13, 800, AccColors::text, 0}, QStringLiteral("payrollTxAmount"));
    amount->setText(accLtrIsolated(accPayrollAmount(tx, "amount", symbol)));
    first->addWidget(amount);
    texts->addLayout(first);
    QLabel *subtitle = payrollLabel(AccTextStyle{11, 600, AccColors::mutedText, 0}, QStringLiteral("payrollTxSubtitle"));
    subtitle->setWordWrap(true);
    subtitle->setText(txSubtitle(tx));
    texts->addWidget(subtitle);
    line->addLayout(texts, 1);
    // A thin rule between rows.
    row->setStyleSheet(QStringLiteral("QWidget#payrollTx { border-bottom: 1px solid %1; }").arg(AccColors::css(AccColors::border)));
    // Has the row draw the box of its style sheet, the border included. The sheet picks the row by
    // its object name, so the labels inside it get no border.
    row->setAttribute(Qt::WA_StyledBackground);
    return row;
}

// Before the first record all five buttons are hidden. Afterwards an employed person gets the end
// and the three entries, anyone else "reactivate". Edit and print are not touched here.
void AccPayrollStaffDetailPage::followState()
{
    const bool loaded = staff().has_value();
    const bool employed = isEmployed();
    for (const char *key : {"end", "advance", "deduction", "payment"})
        button(QString::fromLatin1(key))->setVisible(loaded && employed);
    button(QStringLiteral("reactivate"))->setVisible(loaded && !employed);
    m_actions->refresh();
}

// ---- actions ----------------------------------------------------------------------------

QCoro::Task<> AccPayrollStaffDetailPage::trigger(const QString &key)
{
    return m_actions->trigger(key);
}

AccBusyButton *AccPayrollStaffDetailPage::button(const QString &key) const
{
    return m_actions->button(key);
}

bool AccPayrollStaffDetailPage::isRunning(const QString &key) const
{
    return m_actions->isRunning(key);
}

// The common end of the changes. An empty `sent` means that the dialog was closed without saving,
// and nothing happens; any object, even one without fields, counts as saved.
QCoro::Task<> AccPayrollStaffDetailPage::changed(std::optional<AccJsonObject> sent)
{
    if (!sent)
        co_return;
    const QPointer<AccPayrollStaffDetailPage> self(this);
    showAccSnackBar(this, accT(QStringLiteral("common.saved")));
    QCoro::Task<> reloading = load();
    co_await std::move(reloading);
    // The page can be closed while it loads; its options are gone then, and nothing more may be
    // read from it.
    if (!self)
        co_return;
    // Runs even when the reload failed, because the change itself was stored and the list behind
    // is out of date. The function is copied first, as in the back button.
    if (const std::function<void()> saved = m_options.onSaved)
        saved();
}

// The texts are taken by value, since the coroutine still needs them after the caller has
// returned.
QCoro::Task<> AccPayrollStaffDetailPage::addTransaction(QString type, QString titleKey)
{
    const QPointer<AccPayrollStaffDetailPage> self(this);
    const AccRepositories repositories = m_repositories;
    // The id and the period are copied so that the send callback works without the page, which can
    // be closed while the dialog is open.
    const qint64 id = m_options.staffId;
    const int year = m_options.periodYear;
    const int month = m_options.periodMonth;
    const QString currency = asString(staff().value_or(AccJsonObject()), "salary_currency").value_or(QStringLiteral("IQD"));
    QCoro::Task<std::optional<AccJsonObject>> dialog = showAccPayrollTxDialog(
        this, offeredCurrencies(), currency, titleKey,
        [repositories, id, type, year, month](AccJsonObject values) {
            return sendTransaction(repositories, id, transactionBody(type, values, year, month));
        },
        [self, type, year, month](AccJsonObject values) {
            // The check needs the page, as it loads and compares the page's record. With the page
            // gone the result is unsure, which claims neither that the entry was stored nor that
            // it was lost.
            return self ? self->settleByDetail(SettleBy::entry, transactionBody(type, values, year, month))
                        : accSettledAs(AccSettled::unsure());
        });
    std::optional<AccJsonObject> sent = co_await std::move(dialog);
    if (!self)
        co_return;
    // Values and an empty result are both handed on; changed tells them apart.
    QCoro::Task<> after = changed(std::move(sent));
    co_await std::move(after);
}

QCoro::Task<> AccPayrollStaffDetailPage::endEmployment()
{
    const QPointer<AccPayrollStaffDetailPage> self(this);
    const AccRepositories repositories = m_repositories;
    // Read before the dialog opens, so a record without an id fails here and not after the user
    // has filled in the form.
    const qint64 id = recordId();
    QCoro::Task<std::optional<AccJsonObject>> dialog = showAccPayrollEndEmploymentDialog(
        this, [repositories, id](AccJsonObject values) { return sendEnd(repositories, id, endBody(values)); },
        [self](AccJsonObject values) {
            // Both callbacks build the body with endBody, so the check compares the record with
            // just the fields that were sent.
            return self ? self->settleByDetail(SettleBy::ended, endBody(values)) : accSettledAs(AccSettled::unsure());
        });
    std::optional<AccJsonObject> sent = co_await std::move(dialog);
    if (!self)
        co_return;
    QCoro::Task<> after = changed(std::move(sent));
    co_await std::move(after);
}

QCoro::Task<> AccPayrollStaffDetailPage::reactivate()
{
    const QPointer<AccPayrollStaffDetailPage> self(this);
    const qint64 id = recordId();
    QCoro::Task<JsonSnapshot> request = m_repositories.customers().reactivateStaff(id);
    // An exception from the request leaves the method here, so the saved notice cannot appear for
    // a reactivation that failed.
    co_await std::move(request);
    if (!self)
        co_return;
    // An empty object and not an empty optional: there are no values to pass on, but changed has
    // to treat this as saved.
    QCoro::Task<> after = changed(AccJsonObject());
    co_await std::move(after);
}

// Finds out whether a change reached the service by loading the record again and comparing it with
// `sent`. It works through load, so the page also shows the fresh record afterwards.
QCoro::Task<AccSettled> AccPayrollStaffDetailPage::settleByDetail(SettleBy by, AccJsonObject sent)
{
    const QPointer<AccPayrollStaffDetailPage> self(this);
    // What the page showed before: entries listed then were not made by this press.
    QSet<qint64> known;
    // Collected before the reload, which replaces m_answer. With entries 4 and 5 known and 4, 5
    // and 6 listed afterwards, 6 is the one that can be new, even if 5 has the same amount. An
    // entry without a readable id goes in as 0.
    for (const AccJsonObject &entry : accPayrollObjects(m_answer.value_or(AccJsonObject()), "transactions"))
        known.insert(asInt(entry, "id").value_or(0));
    QCoro::Task<> reloading = load();
    co_await std::move(reloading);
    // After a failed load m_answer still holds the earlier record, and judging by that could call
    // a stored change lost; hence unsure.
    if (!self || m_error || !m_answer)
        co_return AccSettled::unsure();
    const std::optional<AccJsonObject> held = staff();
    switch (by) {
    case SettleBy::entry:
        // A new entry is searched for in the list of transactions, whereas the next two cases
        // compare the employee's record itself.
        co_return accFindCreated(accPayrollObjects(*m_answer, "transactions"), accStaffEntryMatch(), sent, QString(),
                                 known)
            .settled;
    case SettleBy::ended:
        co_return accFindChanged(held, accStaffEndMatch(), sent).settled;
    case SettleBy::edited:
        co_return accFindChanged(held, accStaffMatch(), sent).settled;
    case SettleBy::reactivated:
        // There is no body to compare, so the state after the reload decides: employed again means
        // stored.
        co_return isEmployed() ? AccSettled::stored() : AccSettled::notStored(QStringLiteral("common.lostNotDone"));
    }
    // The four cases above each return; a value outside them gets the answer that claims nothing.
    co_return AccSettled::unsure();
}

QCoro::Task<> AccPayrollStaffDetailPage::editStaff()
{
    const QPointer<AccPayrollStaffDetailPage> self(this);
    const AccRepositories repositories = m_repositories;
    const qint64 id = recordId();
    // Opens the same dialog as for a new employee, here filled from a copy of the current record,
    // which a reload during the dialog does not change. accPayrollStaffUpdateBody builds the body
    // both for sending and for the later comparison.
    QCoro::Task<std::optional<AccJsonObject>> dialog = showAccPayrollStaffDialog(
        this, offeredCurrencies(), QStringLiteral("payroll.editStaff"), staff(),
        [repositories, id](AccJsonObject values) {
            return sendUpdate(repositories, id, accPayrollStaffUpdateBody(values));
        },
        [self](AccJsonObject values) {
            return self ? self->settleByDetail(SettleBy::edited, accPayrollStaffUpdateBody(values))
                        : accSettledAs(AccSettled::unsure());
        });
    std::optional<AccJsonObject> sent = co_await std::move(dialog);
    if (!self)
        co_return;
    QCoro::Task<> after = changed(std::move(sent));
    co_await std::move(after);
}

// The last step of the print action. It prints the report fetched for the dates asked for, not
// m_answer, so the paper can cover another period than the page.
QCoro::Task<> AccPayrollStaffDetailPage::printReport(AccJsonObject report)
{
    // A missing name is printed as an empty text and does not stop the print.
    const QString user = m_repositories.api().createdByName().value_or(QString());
    return AccPayrollPrinter::printStaffReport(this, accLanguage(), user, std::move(report), m_options.restaurantName);
}
