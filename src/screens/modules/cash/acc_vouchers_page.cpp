/*
 * Shows the cash vouchers of a period in a list with filters, a detail dialog and an export. The
 * filter controls are read in one place, which checks the dates and gives a map of names and
 * values; the list page keeps that map and hands it back to the loader, which turns it into the
 * request. The export reads the controls again and builds its request through the same conversion,
 * so list and export understand the filters alike. The constructor must build the sheet actions
 * and the filter controls before it starts the first load.
 */
#include "screens/modules/cash/acc_vouchers_page.h"

#include "core/acc_json.h"
#include "core/acc_json_coercion.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "screens/acc_page_context.h"
#include "screens/modules/cash/acc_voucher_detail_dialog.h"
#include "screens/modules/cash/acc_voucher_display.h"
#include "services/acc_api.h"
#include "theme/acc_colors.h"
#include "theme/acc_icons.h"
#include "theme/acc_text.h"
#include "utils/acc_dates.h"
#include "utils/acc_display_text.h"
#include "utils/acc_number_format.h"
#include "widgets/acc_action.h"
#include "widgets/acc_data_table.h"
#include "widgets/acc_date_field.h"
#include "widgets/acc_excel_button.h"
#include "widgets/acc_filter_bar.h"
#include "widgets/acc_form_kit.h"
#include "widgets/acc_page_layout.h"
#include "widgets/acc_period_filters.h"
#include "widgets/acc_sheet_actions.h"
#include "widgets/acc_table_cell.h"

#include <QComboBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVariant>

#include <algorithm>
#include <optional>
#include <string_view>

namespace {

// The filter names of the list query.
const QString kType = QStringLiteral("type");
// This name and the next are only looked up here; the map that accPeriodFilters returns has to use
// the same ones, or the dates would drop out of the request unnoticed.
const QString kFrom = QStringLiteral("from");
const QString kTo = QStringLiteral("to");
// Not a filter but the key of the view action, shared by its definition, the opening of a row and
// viewButton.
const QString kView = QStringLiteral("view");

// A filter's value as the requests take it: none when blank.
std::optional<QString> given(const QMap<QString, QString> &filters, const QString &name)
{
    // A name missing from the map yields an empty string, so a missing filter and a blank one are
    // both left out.
    const QString value = filters.value(name);
    return value.isEmpty() ? std::nullopt : std::optional<QString>(value);
}

// Used by the list and by the export; a new filter added here reaches both.
AccVouchersQuery vouchersQuery(const QMap<QString, QString> &filters)
{
    return {.from = given(filters, kFrom), .to = given(filters, kTo), .type = given(filters, kType)};
}

// Not a coroutine itself: it passes on the task of accListAnswer, which is told by member pointer
// where the rows sit in the result. Of the query only the filters are used.
QCoro::Task<AccListAnswer<AccVoucher>> loadVoucherRows(AccApi *api, AccListQuery query)
{
    return accListAnswer(api->cash().listVouchers(vouchersQuery(query.filters)), &AccVouchersListResult::vouchers);
}

// The voucher by which the selection is kept: receipts and payments are
// numbered apart, so its type goes with its id and number; a voucher
// without either is told apart by its whole content.
QString voucherId(const AccVoucher &voucher)
{
    // A receipt with id "7" and number "12" becomes "receipt|7|12", a payment with the same two
    // "payment|7|12". A missing part stays empty but keeps its separator, as in "receipt|7|", so
    // an id cannot be taken for a number.
    const std::optional<QString> id = asString(voucher.json(), "id");
    const std::optional<QString> number = asString(voucher.json(), "voucher_no");
    if (!id && !number)
        return QString::fromStdString(AccJson(voucher.json()).dump());
    return asString(voucher.json(), "voucher_type").value_or(QString()) + u'|' + id.value_or(QString()) + u'|'
        + number.value_or(QString());
}

// A missing value and one of spaces alone both show as the dash.
QString trimmedOrDash(const AccVoucher &voucher, std::string_view key)
{
    const QString text = asString(voucher.json(), key).value_or(QString()).trimmed();
    return text.isEmpty() ? accDash : text;
}

QList<AccTableColumn<AccVoucher>> voucherColumns()
{
    using Column = AccTableColumn<AccVoucher>;
    // The cells capture these two lambdas by copy, because they run long after this function has
    // returned; a reference to the locals would dangle.
    const auto text = [](const QString &value) { return accTextCell(value); };
    // Numbers, dates and amounts are isolated as left-to-right text, so that their parts keep
    // their order within a right-to-left language.
    const auto figure = [](const QString &value, QRgb color = AccColors::text, int weight = 600) {
        return accTextCell(accLtrIsolated(value), color, weight);
    };
    return {
        Column{.labelKey = QStringLiteral("vouchers.colNo"), .width = 120, .minWidth = 40,
               .fitContent = true, .cell = [figure](int, const AccVoucher &v) {
                   return figure(AccVoucherDisplay::number(v.json()), AccColors::primary, 800);
               }},
        Column{.labelKey = QStringLiteral("vouchers.colDate"), .width = 96, .minWidth = 40,
               .fitContent = true, .cell = [figure](int, const AccVoucher &v) {
                   // Only an absent date gives the dash here; a date that is present, whatever its
                   // JSON type, is left to formatApiDateOnly.
                   const AccJson *date = accJsonFind(v.json(), "voucher_date");
                   return figure(date ? formatApiDateOnly(*date) : accDash);
               }},
        Column{.labelKey = QStringLiteral("vouchers.colType"), .align = AccAlign::center, .width = 80, .minWidth = 40,
               .fitContent = true, .cell = [](int, const AccVoucher &v) {
                   // Label and colour come from the display type, not from the raw "voucher_type";
                   // the amount column takes its colour from the same key, so the two match in
                   // each row.
                   const QString type = AccVoucherDisplay::displayTypeKey(v.json());
                   return accPillCell(AccVoucherDisplay::typeLabel(type), AccVoucherDisplay::typeColor(type));
               },
               .possibleCells = [] {
                   // The pills are built at each call, so their labels are looked up anew.
                   // "return" is a display type only: the type filter offers just receipt and
                   // payment.
                   QList<AccTableCell> cells;
                   for (const char *name : {"receipt", "payment", "return"}) {
                       const QString type = QString::fromLatin1(name);
                       cells.append(
                           accPillCell(AccVoucherDisplay::typeLabel(type), AccVoucherDisplay::typeColor(type)));
                   }
                   return cells;
               }},
        Column{.labelKey = QStringLiteral("vouchers.colAmount"), .align = AccAlign::end, .width = 100, .minWidth = 40,
               .fitContent = true, .cell = [figure](int, const AccVoucher &v) {
                   const QRgb color = AccVoucherDisplay::typeColor(AccVoucherDisplay::displayTypeKey(v.json()));
                   return figure(AccVoucherDisplay::amountText(v.json()), color, 800);
               }},
        Column{.labelKey = QStringLiteral("vouchers.colCashAccount"), .width = 130, .minWidth = 40,
               .cell = [text](int, const AccVoucher &v) {
                   // The language is asked for when the cell is made, not when the columns are, so
                   // cells made after a change of language use the new one.
                   return text(AccVoucherDisplay::cashAccountText(v.json(), accLanguage()));
               }},
        Column{.labelKey = QStringLiteral("vouchers.colParty"), .width = 110, .minWidth = 40,
               .cell = [text](int, const AccVoucher &v) { return text(trimmedOrDash(v, "party_name")); }},
        Column{.labelKey = QStringLiteral("vouchers.colNotes"), .width = 120, .minWidth = 40,
               .cell = [text](int, const AccVoucher &v) {
                   return text(accFormatVoucherNotesForDisplay(asString(v.json(), "notes").value_or(QString())));
               }},
        Column{.labelKey = QStringLiteral("vouchers.colCreatedBy"), .width = 90, .minWidth = 40,
               .cell = [text](int, const AccVoucher &v) {
                   return text(accDisplayActorName(asString(v.json(), "created_by_name").value_or(QString())));
               }},
    };
}

// The detail dialog of `voucher`, titled with its display type.
QCoro::Task<> showDetails(QWidget *page, const AccVoucher &voucher)
{
    // The label is worked out once and copied into the callback, which returns it whatever
    // argument it gets.
    const QString label = AccVoucherDisplay::typeLabel(AccVoucherDisplay::displayTypeKey(voucher.json()));
    return showAccVoucherDetailDialog(page, [label](const QString &) { return label; }, voucher.json());
}

} // namespace

AccVouchersPage::AccVouchersPage(AccRepositories repositories, QWidget *parent)
    : AccListPage(parent), m_repositories(std::move(repositories))
{
    setObjectName(QStringLiteral("shellPage_vouchers"));
    // Taken from the member, since the parameter has been moved from by now; the load function
    // keeps this pointer.
    AccApi *api = &m_repositories.api();
    // Has to come before setUp, which uses sheets() for the export button and for the page itself.
    // The export counts as ready only while readFilters accepts the dates.
    holdSheets(new AccSheetActions(this, {
        .exportStem = QStringLiteral("vouchers"),
        .exportList = [this] { return exportRequest(); },
        .exportReady = [this] { return readFilters().has_value(); },
    }));
    // Evaluating these arguments runs buildFilters, which creates the filter controls used below.
    // Opening a row triggers the view action by its key, so it runs the same task as the action's
    // button.
    setUp<AccVoucher>({
        .titleKey = QStringLiteral("nav.vouchers"),
        .emptyKey = QStringLiteral("vouchers.empty"),
        .columns = voucherColumns(),
        .rowNumbers = true,
        .load = [api](AccListQuery query) { return loadVoucherRows(api, std::move(query)); },
        .rowId = voucherId,
        .open = [this](const AccVoucher &row) { triggerOn(kView, row); },
        .actions = {AccAction<AccVoucher>{.key = kView, .labelKey = QStringLiteral("vouchers.view"),
                                          .glyph = AccIcons::visibility, .inRows = true,
                                          .task = [this](AccVoucher voucher) { return showDetails(this, voucher); }},
                    sheets()->exportButton()},
        .filters = buildFilters(),
        .sheets = sheets(),
        .pagesOnlyWhenSeveral = true,
        .everyLoadFirst = true,
    });
    // Ties the busy state of the filter bar to the load, at each change of what the list shows.
    connect(this, &AccListPage::shownChanged, this, [this] { m_filters->setBusy(isLoading()); });
    accOnLocaleChanged(this, [this] { relabel(); });
    table()->setFocus();
    // Comes last because it reads the filter controls and needs the finished list; it starts the
    // first load, with both dates at today.
    applyFilters();
}

AccVouchersPage::~AccVouchersPage() = default;

// The type box is left without entries here; relabel fills it, since their texts depend on the
// language.
QWidget *AccVouchersPage::buildFilters()
{
    m_filters = new AccFilterBar(QStringLiteral("accVouchersFilters"));
    m_from = AccFormKit::dateField(todayIso());
    m_to = AccFormKit::dateField(todayIso());
    m_typeBox = new QComboBox;
    m_typeBox->setObjectName(QStringLiteral("accVouchersType"));
    m_typeBox->setFont(AccTextStyle{.size = 12, .weight = 600}.font());
    m_typeBox->setFrame(false);
    m_filters->addField(QStringLiteral("vouchers.filterFrom"), m_from, 140);
    m_filters->addField(QStringLiteral("vouchers.filterTo"), m_to, 140);
    m_filters->addField(QStringLiteral("vouchers.filterType"), AccFormKit::fieldShell({m_typeBox}), 160);
    m_filters->addApplyClear(QStringLiteral("vouchers.applyFilters"), [this] { applyFilters(); },
                             QStringLiteral("vouchers.clearFilters"), [this] { clearFilters(); });
    return m_filters;
}

void AccVouchersPage::relabel()
{
    // Read before clear() drops it, and as the entry's data rather than its text, which differs
    // between languages.
    const QVariant chosen = m_typeBox->currentData();
    // Keeps clearing and refilling from signalling changes of choice that the user never made.
    const QSignalBlocker quiet(m_typeBox);
    m_typeBox->clear();
    // "All types" carries an empty string, which readFilters leaves out of the map.
    m_typeBox->addItem(accT(QStringLiteral("vouchers.filterAllTypes")), QString());
    m_typeBox->addItem(accT(QStringLiteral("vouchers.typeReceipt")), QStringLiteral("receipt"));
    m_typeBox->addItem(accT(QStringLiteral("vouchers.typePayment")), QStringLiteral("payment"));
    // With "payment" chosen findData gives 2 and the choice survives; a value not found gives -1,
    // which is raised to 0, all types.
    m_typeBox->setCurrentIndex(std::max(0, m_typeBox->findData(chosen)));
    frame()->setSubtitle(accT(QStringLiteral("vouchers.subtitle")));
}

QPushButton *AccVouchersPage::applyButton() const
{
    return m_filters->applyButton();
}

QPushButton *AccVouchersPage::clearButton() const
{
    return m_filters->clearButton();
}

QPushButton *AccVouchersPage::viewButton() const
{
    return actionButton(kView);
}

std::optional<QMap<QString, QString>> AccVouchersPage::readFilters()
{
    // Empty when the dates are refused, and then the type is not added either, so callers get a
    // whole set of filters or none.
    std::optional<QMap<QString, QString>> filters =
        accPeriodFilters(this, m_from, m_to);
    // With "receipt" chosen the map gains type = receipt; with all types it has no such key, and
    // the request goes without a type.
    const QString type = m_typeBox->currentData().toString();
    if (filters && !type.isEmpty())
        filters->insert(kType, type);
    return filters;
}

void AccVouchersPage::applyFilters()
{
    // Refused dates leave the list and its last applied filters as they are.
    if (const std::optional<QMap<QString, QString>> filters = readFilters())
        AccListPage::applyFilters(*filters);
}

// Resets the controls first, then applies them like a press of Apply. Today is worked out anew, so
// a page left open past midnight moves to the new day.
void AccVouchersPage::clearFilters()
{
    m_typeBox->setCurrentIndex(0);
    m_from->setText(todayIso());
    m_to->setText(todayIso());
    applyFilters();
}

// Reads the controls rather than the filters the list holds, so the file can differ from the rows
// on screen until Apply is pressed.
QCoro::Task<QByteArray> AccVouchersPage::exportRequest()
{
    // The filters as typed when the export starts, applied or not.
    return m_repositories.api().excel().exportVouchers(
        vouchersQuery(readFilters().value_or(QMap<QString, QString>())));
}

QWidget *accVouchersPage(const AccPageContext &context, QWidget *parent)
{
    return new AccVouchersPage(context.repositories, parent);
}
