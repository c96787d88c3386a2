/*
 * Shows a modal search over returnable invoices and hands the chosen row back to a waiting
 * coroutine. Each search checks the dates, asks the repository and stores the answer in members;
 * refresh() then brings the widgets in line with those members. Every load takes a new ticket, and
 * an answer counts only while its ticket is current and the dialog is open. The selection is held
 * as an invoice id and turned into a row index when needed. The constructor does not load: the
 * opening function shows the dialog, starts the first load, waits for the end and then reads the
 * choice.
 */
#include "screens/modules/purchases/acc_purchase_reversal_picker_dialog.h"

#include "core/acc_json_coercion.h"
#include "core/acc_async.h"
#include "domain/mappers/acc_purchase_mappers.h"
#include "domain/repositories/acc_purchases_repository.h"
#include "l10n/acc_l10n.h"
#include "screens/modules/purchases/acc_purchase_reversal_catalog.h"
#include "theme/acc_icons.h"
#include "theme/acc_theme.h"
#include "utils/acc_date_input.h"
#include "utils/acc_dates.h"
#include "utils/acc_json_display.h"
#include "utils/acc_number_format.h"
#include "widgets/acc_data_table.h"
#include "widgets/acc_dialog_actions.h"
#include "widgets/acc_elided_label.h"
#include "widgets/acc_form_kit.h"
#include "widgets/acc_table_picker_dialog.h"
#include "widgets/acc_wrap_layout.h"

#include <QCoroSignal>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int searchWidth = 240;
constexpr int pickerDateWidth = 130;
constexpr qreal smallTextSize = 10;

// The columns of the picker's table.
QList<AccTableColumn<AccPurchase>> pickerColumns()
{
    using Cells = AccTablePickerCells;
    using Catalog = AccPurchaseReversalCatalog;
    return {
        {.labelKey = QStringLiteral("purchases.colInvoiceNo"), .width = 120, .minWidth = 88,
         .fitContent = true, .cell = [](int, const AccPurchase &row) {
             return Cells::text(asString(row.json(), "invoice_no").value_or(QString()), AccColors::primary, 800);
         }},
        {.labelKey = QStringLiteral("purchases.colDate"), .width = 96, .minWidth = 72,
         .fitContent = true, .cell = [](int, const AccPurchase &row) {
             // An absent date is a null pointer here and is replaced by an empty JSON value for
             // the formatter.
             const AccJson *date = accJsonFind(row.json(), "invoice_date");
             return Cells::text(accLtrIsolated(formatApiDateOnly(date ? *date : AccJson())));
         }},
        {.labelKey = QStringLiteral("purchases.colSupplier"), .width = 140, .minWidth = 96,
         .cell = [](int, const AccPurchase &row) { return Cells::text(Catalog::nameOf(row, "supplier")); }},
        {.labelKey = QStringLiteral("purchases.colWarehouse"), .width = 120, .minWidth = 80,
         .cell = [](int, const AccPurchase &row) { return Cells::text(accReferenceText(row.json(), "warehouse")); }},
        {.labelKey = QStringLiteral("purchases.colTotal"), .align = AccAlign::end, .width = 100, .minWidth = 72,
         .fitContent = true, .cell = [](int, const AccPurchase &row) {
             return Cells::text(accLtrIsolated(AccPurchaseReversalPickerDialog::formatRowTotal(row)), std::nullopt,
                                800);
         }},
        {.labelKey = QStringLiteral("purchases.colStatus"), .width = 100, .minWidth = 72,
         .fitContent = true, .cell = [](int, const AccPurchase &row) {
             // The status stays optional, so that the label and the colour functions decide
             // themselves what an absent one looks like.
             const std::optional<QString> status = asString(row.json(), "status");
             return Cells::text(Catalog::statusLabel(status), Catalog::statusColor(status), 800);
         },
         .possibleCells = [] {
             // The same three statuses as in the page's list, but without the draft label, since
             // this column shows the status of the invoice itself.
             QList<AccTableCell> cells;
             for (const char *status : {"posted", "partially_reversed", "reversed"})
                 cells.append(Cells::text(Catalog::statusLabel(QString::fromLatin1(status)), std::nullopt, 800));
             return cells;
         }},
    };
}

// A button in a cell as high as the labelled `field`, centred on its input,
// so that it lines up with the fields of its row.
QWidget *besideField(QPushButton *button, const QWidget *field)
{
    auto *cell = new QWidget;
    auto *column = new QVBoxLayout(cell);
    // Half the height difference goes below the button, and the stretch takes up the label's
    // height above. With a field of 36 and a button of 28, for example, the gap would be (36 - 28)
    // / 2 = 4.
    const int gap = (AccTheme::inlineFieldHeight - AccTheme::compactButtonHeight) / 2;
    column->setContentsMargins(0, 0, 0, gap);
    column->setSpacing(0);
    column->addStretch(1);
    column->addWidget(button);
    // The height is read once, so the field must already have its label and input when it is
    // passed in.
    cell->setFixedHeight(field->sizeHint().height());
    return cell;
}

// The dialog's body: as tall as the dialog lets it be, whatever the rows, so
// that the table fills the height and scrolls its rows itself.
class TallBody : public QWidget
{
public:
    explicit TallBody(qreal height) : m_height(int(height)) {}
    // The width still follows the content; only the height is replaced. The fraction is cut off on
    // construction, so 705.6 becomes 705.
    QSize sizeHint() const override { return {QWidget::sizeHint().width(), m_height}; }
    // QWidget would otherwise answer from its layout, and a height computed from the width could
    // then take the place of the fixed one above.
    bool hasHeightForWidth() const override { return false; }

private:
    int m_height;
};

} // namespace

// maxHeight is used twice: as the limit of the shell and as the height the body asks for. The
// search text must be in place before the first load, which the caller starts with reload().
AccPurchaseReversalPickerDialog::AccPurchaseReversalPickerDialog(QWidget *parent, AccRepositories repositories,
                                                                 const QString &initialQuery, qreal width,
                                                                 qreal maxHeight)
    : AccDialogShell(parent, accLabel("purchaseReversal.invoicePickerTitle"), AccIcons::receiptLong, nullptr, nullptr,
                     {}, width, true, maxHeight)
    , m_repositories(std::move(repositories))
{
    setObjectName(QStringLiteral("accPurchaseReversalPicker"));
    setBarrierColor(dimming);

    m_search = AccFormKit::inlineTextField(nullptr, accLabel("purchaseReversal.searchHint"));
    m_search->setText(initialQuery);
    m_from = AccFormKit::dateField(todayIso());
    m_to = AccFormKit::dateField(todayIso());
    m_apply = new QPushButton(accLabel("movements.applyFilters"));
    AccFormKit::compactButtonStyle(m_apply);
    accSetButtonKind(m_apply, AccButtonKind::tonal);
    m_clear = new QPushButton(accLabel("movements.clearFilters"));
    AccFormKit::compactButtonStyle(m_clear);
    accSetButtonKind(m_clear, AccButtonKind::text);

    auto *searchField = AccFormKit::labeledField(accLabel("purchaseReversal.fieldInvoice"), m_search);
    searchField->setFixedWidth(searchWidth);
    auto *fromField = AccFormKit::labeledField(accLabel("movements.filterFrom"), m_from);
    fromField->setFixedWidth(pickerDateWidth);
    auto *toField = AccFormKit::labeledField(accLabel("movements.filterTo"), m_to);
    toField->setFixedWidth(pickerDateWidth);

    auto *filters = new QWidget;
    auto *filterRow = new AccWrapLayout(10, 8, filters);
    filterRow->setContentsMargins(0, 0, 0, 0);
    filterRow->addWidget(searchField);
    filterRow->addWidget(fromField);
    filterRow->addWidget(toField);
    filterRow->addWidget(besideField(m_apply, fromField));
    filterRow->addWidget(besideField(m_clear, fromField));

    m_error = new AccElidedLabel(AccFormKit::labelStyle(smallTextSize).withColor(AccColors::error));
    m_error->setMaxLines(2);
    // A hidden widget takes no room in the layout, so the line costs no height until there is an
    // error.
    m_error->setVisible(false);
    m_count = new AccElidedLabel(AccFormKit::labelStyle(smallTextSize));

    m_table = new AccDataTable;
    m_table->setObjectName(QStringLiteral("accReversalPickerTable"));
    m_table->setColumns(pickerColumns());
    m_table->setEmptyText(accLabel("purchaseReversal.empty"));
    m_table->setScrollable(true);
    m_table->setMinimumHeight(120);

    auto *body = new TallBody(maxHeight);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(filters);
    column->addSpacing(10);
    column->addWidget(m_error);
    column->addWidget(m_count);
    column->addSpacing(8);
    // The only stretch in this column, so the table gets the height the filters and the text lines
    // leave over.
    column->addWidget(m_table, 1);
    setBody(body);

    m_footer = AccFormKit::dialogActions(
        accLabel("purchases.close"), accLabel("purchases.itemPickerSelect"), [this] { reject(); },
        [this] { selectPressed(); });
    setActions(m_footer);
    setOnClose([this] { reject(); });
    // Its filters are a search, no typed work: Escape closes it at once.
    setAsksBeforeDiscarding(false);

    connect(m_search, &QLineEdit::returnPressed, this, &AccPurchaseReversalPickerDialog::reload);
    connect(m_from->edit(), &QLineEdit::returnPressed, this, &AccPurchaseReversalPickerDialog::reload);
    connect(m_to->edit(), &QLineEdit::returnPressed, this, &AccPurchaseReversalPickerDialog::reload);
    connect(m_apply, &QPushButton::clicked, this, &AccPurchaseReversalPickerDialog::reload);
    connect(m_clear, &QPushButton::clicked, this, &AccPurchaseReversalPickerDialog::clearFilters);
    // The index comes from the table, so it is checked against m_rows before use. A click stores
    // only the id; refresh() finds the row again and marks it.
    connect(m_table, &AccDataTable::rowTapped, this, [this](int index) {
        if (index < 0 || index >= m_rows.size())
            return;
        // A row without an id cannot be told from the others: it is chosen
        // by a double click or as the only row.
        if (const std::optional<qint64> id = m_rows.at(index).id()) {
            m_selectedId = id;
            refresh();
        }
    });
    // Chooses the row directly, without going through the selected id, which is why it also works
    // for a row that has none.
    connect(m_table, &AccDataTable::rowDoubleTapped, this, [this](int index) {
        if (index >= 0 && index < m_rows.size())
            select(m_rows.at(index));
    });
    // finished is emitted for accept and reject alike. From then on load() and select() do nothing
    // and late answers are dropped.
    connect(this, &QDialog::finished, this, [this] { m_closed = true; });
    // The dialog starts with no rows and with m_loading true, so this first refresh() already
    // shows it as loading and keeps Apply and Clear disabled until a load ends.
    showRows();
    refresh();
}

AccPurchaseReversalPickerDialog::~AccPurchaseReversalPickerDialog() = default;

// Searches by id each time instead of storing an index, which would point at another row after new
// rows arrive. With the same id twice, the first row wins.
int AccPurchaseReversalPickerDialog::selectedIndex() const
{
    if (!m_selectedId)
        return -1;
    for (int index = 0; index < m_rows.size(); ++index) {
        if (m_rows.at(index).id() == m_selectedId)
            return index;
    }
    return -1;
}

// `valid` is only ever lowered, never raised, so one flag can be passed through both date fields;
// the caller has to start it as true. An empty field leaves it as it was.
std::optional<QString> AccPurchaseReversalPickerDialog::dateValue(const AccDateField *field, bool &valid)
{
    if (field->text().isEmpty())
        return std::nullopt;
    const std::optional<QString> date = field->isoDate();
    valid = valid && date.has_value();
    return date;
}

QCoro::Task<> AccPurchaseReversalPickerDialog::load()
{
    if (m_closed)
        co_return;
    // Taken before the dates are checked, so a search stopped by a bad date also voids the load
    // before it, whose late answer could otherwise wipe out the error text.
    const quint64 load = m_loads.next();
    m_loading = true;
    m_errorText.reset();
    // Dropped at the start, not on success, so a failed load that keeps its rows is left with none
    // selected.
    m_selectedId.reset();
    refresh();

    bool valid = true;
    const std::optional<QString> from = dateValue(m_from, valid);
    const std::optional<QString> to = dateValue(m_to, valid);
    if (!valid) {
        // Nothing is asked with a date that is not one.
        m_errorText = accT(accDateInvalidKey());
        m_loading = false;
        refresh();
        co_return;
    }
    // ISO dates have a fixed width with the year first, so comparing them as text gives date
    // order: day 09 sorts before day 10 of the same month. Equal dates pass and search a single
    // day.
    if (from && to && *to < *from) {
        m_errorText = accT(accPeriodReversedKey());
        m_loading = false;
        refresh();
        co_return;
    }
    // A text of blanks only counts as empty and is left out of the query, like an empty date.
    const QString search = m_search->text().trimmed();
    const AccPurchasesForReversalQuery query{
        .scope = QStringLiteral("reversible"),
        .from = from,
        .to = to,
        .search = search.isEmpty() ? std::nullopt : std::optional<QString>(search),
    };
    // A later load voids this one; a closed dialog takes nothing. A failure
    // keeps the rows and shows its text.
    const auto current = [this, load] { return !m_closed && m_loads.isCurrent(load); };
    // Named first: g++ 12 destroys a temporary of a co_await expression twice.
    QCoro::Task<> run = accRun(
        this,
        [repositories = m_repositories, query] { return repositories.purchases().listPurchasesForReversal(query); },
        [this, current](QList<PurchaseEntity> entities) {
            // A voided load leaves m_loading alone as well: the flag now belongs to the newer
            // load, which is still running.
            if (!current())
                return;
            m_rows.clear();
            for (const PurchaseEntity &entity : entities)
                m_rows.append(toDto(entity));
            // The table gets the rows before refresh() sets the selected row and the count, so
            // that both refer to the rows on display.
            showRows();
            m_loading = false;
            refresh();
        },
        [this, current](const QString &text) {
            if (!current())
                return;
            // m_rows is not touched, so the earlier rows and their count stay on screen beside the
            // error.
            m_errorText = text;
            m_loading = false;
            refresh();
        });
    // Awaiting the run here means that load() finishes only after one of the handlers above has
    // had its turn.
    co_await std::move(run);
}

// The task is not awaited: QCoro starts it at once and lets it run on after its handle is dropped.
// The scope has to be set before load() is called, and lasts until this method returns.
void AccPurchaseReversalPickerDialog::reload()
{
    // Its read ends with the dialog.
    const AccRequestScope::Use use(AccRequestScope::of(this));
    load();
}

// Setting the fields starts no load, since only Enter is connected to one; the single reload() at
// the end sees all three new values.
void AccPurchaseReversalPickerDialog::clearFilters()
{
    m_from->setText(todayIso());
    m_to->setText(todayIso());
    m_search->clear();
    reload();
}

// With three rows and no selection nothing happens and the dialog stays open; with exactly one
// row, that row is taken even if it has no id.
void AccPurchaseReversalPickerDialog::selectPressed()
{
    const int index = selectedIndex();
    if (index >= 0)
        select(m_rows.at(index));
    else if (m_rows.size() == 1)
        select(m_rows.constFirst());
}

void AccPurchaseReversalPickerDialog::select(const AccPurchase &row)
{
    if (m_closed)
        return;
    // Stored before accept(), because closing wakes the opener, which reads choice(). The copy
    // also makes the result independent of m_rows, where `row` usually lives.
    m_choice = row;
    accept();
}

void AccPurchaseReversalPickerDialog::showRows()
{
    m_table->setRows(m_rows);
}

// Sets the widgets from the members, so a change of state means changing the members first and
// calling this after. It does not pass on the rows; showRows() does that.
void AccPurchaseReversalPickerDialog::refresh()
{
    const int selected = selectedIndex();
    // An id that no longer matches a row is forgotten, so it cannot select something again after a
    // later load.
    if (selected < 0)
        m_selectedId.reset();
    m_table->setSelectedRow(selected);
    m_count->setText(accTn(QStringLiteral("purchaseReversal.catalogCount"), m_rows.size()));
    m_error->setText(m_errorText.value_or(QString()));
    m_error->setVisible(m_errorText.has_value());
    m_apply->setEnabled(!m_loading);
    m_clear->setEnabled(!m_loading);
    setLoading(m_loading);
}

// An absent total counts as 0. A total of 1500 with the code "USD" reads "1,500 USD".
QString AccPurchaseReversalPickerDialog::formatRowTotal(const AccPurchase &row)
{
    const double total = asDouble(row.json(), "total").value_or(0);
    const QString code = asString(row.json(), "currency_code").value_or(QStringLiteral("IQD"));
    return AccPurchaseReversalState::formatMoney(code, total);
}

// The text and the repositories are taken by value, because the coroutine's frame must keep them
// beyond the caller's expression. `context` is a plain pointer and is used only before the first
// wait.
QCoro::Task<std::optional<AccPurchase>> showAccPurchaseReversalInvoicePickerDialog(QWidget *context,
                                                                                   QString initialQuery,
                                                                                   AccRepositories repositories)
{
    QWidget *window = context ? context->window() : nullptr;
    if (!window)
        co_return std::nullopt;
    // Measured once, at opening: a window of 1000 by 800 gives a width of 940 and a height limit
    // of 720.
    const QSize size = window->size();
    // The dialog can be destroyed together with its window during the wait; the guarded pointer
    // then turns null and the result is none.
    const QPointer<AccPurchaseReversalPickerDialog> dialog = new AccPurchaseReversalPickerDialog(
        context, std::move(repositories), initialQuery, size.width() * 0.94, size.height() * 0.9);
    // Set up before the dialog opens, so that its end is being watched from the start.
    AccDialogEnd end(dialog);
    dialog->open();
    dialog->reload();
    co_await qCoro(&end, &AccDialogEnd::ended);
    std::optional<AccPurchase> choice;
    if (dialog) {
        choice = dialog->choice();
        // Deleted later rather than at once, as this code may be resuming from inside one of the
        // dialog's own signals.
        dialog->deleteLater();
    }
    co_return choice;
}
