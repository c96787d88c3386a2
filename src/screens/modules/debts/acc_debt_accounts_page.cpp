/*
 * Shows debt accounts in a searchable table and lets the user add, change, delete, import and
 * export them. A load brings the rows and the type labels together; the labels then feed the form
 * for adding or changing an account. The form's values pass through one of two body builders,
 * which serve both the save and the check made when a save's answer was lost. After a successful
 * save or an import the list is read again instead of being patched in memory. The constructor
 * must create the sheet actions before it sets up the list, and start the first load last.
 */
#include "screens/modules/debts/acc_debt_accounts_page.h"

#include "core/acc_json_coercion.h"
#include "core/acc_search_fold.h"
#include "data/repositories/acc_record_matches.h"
#include "data/repositories/acc_written_record.h"
#include "l10n/acc_l10n.h"
#include "screens/acc_page_context.h"
#include "screens/modules/debts/acc_debt_account_form_dialog.h"
#include "services/acc_api.h"
#include "theme/acc_colors.h"
#include "utils/acc_number_format.h"
#include "widgets/acc_page_layout.h"
#include "widgets/acc_snack_bar.h"

#include <QPointer>

#include <optional>

namespace {

// These values are laid out as 0xAARRGGBB, so the leading FF is full opacity and must stay when a
// colour is changed.
constexpr QRgb kCreditGreen = 0xFF10B981;
constexpr QRgb kActiveText = 0xFF15803D;
constexpr QRgb kActiveFill = 0xFFF0FDF4;
constexpr QRgb kInactiveText = 0xFFB45309;
constexpr QRgb kInactiveFill = 0xFFFFFBEB;

// The list answer has room for the accounts only, so the type labels leave through the shared map.
// The parameters are taken by value because the coroutine still needs them after it has been
// suspended.
QCoro::Task<AccListAnswer<AccDebtAccount>> loadDebtAccounts(AccRepositories repositories,
                                                            std::shared_ptr<AccTextMap> types)
{
    auto read = repositories.api().listDebtAccountsMeta();
    // Not const, so that the labels and the accounts can be moved out of it instead of copied.
    AccDebtAccountsListResult result = co_await read;
    *types = std::move(result.types);
    co_return AccListAnswer<AccDebtAccount>{std::move(result.accounts)};
}

// Gives no value back: an exception from the request passes through the co_await to the caller,
// and finishing normally means the account was created.
QCoro::Task<> createAccount(AccRepositories repositories, AccJsonObject body)
{
    auto create = repositories.api().createDebtAccount(std::move(body));
    co_await create;
}

QCoro::Task<> updateAccount(AccRepositories repositories, qint64 id, AccJsonObject body)
{
    auto update = repositories.api().updateDebtAccount(id, std::move(body));
    co_await update;
}

// Every account, active or not, as objects.
QCoro::Task<QList<AccJsonObject>> everyAccount(AccRepositories repositories)
{
    auto read = repositories.api().listDebtAccountsMeta();
    const AccDebtAccountsListResult result = co_await read;
    co_return accRecordObjects(result.accounts);
}

// A save whose answer was lost: the accounts read again, matched by the body
// the values made.
AccBodySettle settleAccount(AccRepositories repositories, std::optional<qint64> id)
{
    // Captures copies and not the page, so the check can still run when the page is gone.
    return [repositories, id](AccJsonObject values) {
        // The body is built just as the save built it: an id means a change, no id a new account.
        // If the save used another builder than this one, the comparison would look for values
        // that were never sent.
        AccJsonObject body = id ? accDebtAccountChangeBody(values) : accDebtAccountNewBody(values);
        return accSettleRecordWrite(everyAccount(repositories), accDebtAccountMatch(), std::move(body), id,
                                    repositories.api().createdByName().value_or(QString()));
    };
}

QCoro::Task<> deleteAccountById(AccRepositories repositories, qint64 id)
{
    auto remove = repositories.api().deleteDebtAccount(id);
    co_await remove;
}

QString debtTextOf(const AccDebtAccount &account, std::string_view key)
{
    return asString(account.json(), key).value_or(QString());
}

// The type as shown: the service's label of the account, else its key.
QString typeText(const AccDebtAccount &account)
{
    const std::optional<QString> label = asString(account.json(), "type_label");
    // Only a label that cannot be read falls back to the type key; an empty label is returned as
    // it is, and the type column then shows the dash.
    return label ? *label : debtTextOf(account, "type");
}

// An account without an id gives an empty row id, not "0".
QString debtAccountIdText(const AccDebtAccount &account)
{
    const std::optional<qint64> id = account.id();
    return id ? QString::number(*id) : QString();
}

// Both body builders read their texts through here, so a missing value and one of spaces alone
// both end as an empty string.
QString debtValueText(const AccJsonObject &values, std::string_view key)
{
    return asString(values, key).value_or(QString()).trimmed();
}

} // namespace

AccTableCell accDebtBalanceCell(const AccDebtAccount &account)
{
    const std::optional<double> balance = account.balance();
    if (!balance)
        return accTextCell(accDash, AccColors::text, 700);
    // The inner test is reached only for balances not above zero: 1500 is red, -250 is green, and
    // 0 falls through to the plain text colour.
    const QRgb color = *balance > 0 ? AccColors::error : *balance < 0 ? kCreditGreen : AccColors::text;
    // The isolation keeps the number and the currency sign in left-to-right order inside
    // right-to-left text.
    return accTextCell(accLtrIsolated(accFormatAmount(*balance) + QStringLiteral(" د.ع")), color, 700);
}

bool accDebtAccountMatches(const AccDebtAccount &account, const QString &search)
{
    // The query is folded in the same way as the fields below; folding only one side would lose
    // matches. A search of spaces alone trims to nothing and keeps every account.
    const QString query = accSearchFold(search.trimmed());
    if (query.isEmpty())
        return true;
    // The type is searched as the table shows it, so an account with a label is not found by its
    // type key unless the label holds that text too.
    return accSearchFold(debtTextOf(account, "name")).contains(query) || accSearchFold(typeText(account)).contains(query)
        || accSearchFold(debtTextOf(account, "notes")).contains(query);
}

AccJsonObject accDebtAccountNewBody(const AccJsonObject &values)
{
    // Name and type are sent even when empty. A name of "  Main " goes out as "Main", and notes of
    // three spaces leave the "notes" key out altogether.
    AccJsonObject body;
    body["name"] = debtValueText(values, "name").toStdString();
    body["type"] = debtValueText(values, "type").toStdString();
    const QString notes = debtValueText(values, "notes");
    if (!notes.isEmpty())
        body["notes"] = notes.toStdString();
    return body;
}

AccJsonObject accDebtAccountChangeBody(const AccJsonObject &values)
{
    AccJsonObject body;
    body["name"] = debtValueText(values, "name").toStdString();
    body["type"] = debtValueText(values, "type").toStdString();
    const QString notes = debtValueText(values, "notes");
    // A change must be able to clear old notes, so emptied notes are sent as an explicit null,
    // where the body of a new account just omits the key.
    if (notes.isEmpty())
        body["notes"] = nullptr;
    else
        body["notes"] = notes.toStdString();
    // A missing value, the text "true" or the number 1 all give false. The type is checked before
    // the value is read as a boolean.
    const AccJson *active = accJsonFind(values, "is_active");
    body["is_active"] = active && active->is_boolean() && active->get<bool>();
    return body;
}

AccDebtAccountsPage::AccDebtAccountsPage(AccRepositories repositories, QWidget *parent)
    : AccListPage(parent), m_repositories(std::move(repositories))
{
    setObjectName(QStringLiteral("accDebtAccountsPage"));
    // Taken from the member, because the parameter was moved from in the initializer list. The
    // sheet callbacks keep this pointer, so the api object has to outlive them.
    AccApi *api = &m_repositories.api();
    // Must come before setUp, which asks sheets() for its buttons.
    holdSheets(new AccSheetActions(this, {
        .exportStem = QStringLiteral("debt-accounts"),
        .exportList = [api] { return api->excel().exportDebtAccounts(); },
        .templateName = QStringLiteral("debt-accounts-import-template.xlsx"),
        .importTemplate = [api] { return api->excel().debtAccountsImportTemplate(); },
        .importFile = [api](QString path) { return api->excel().importDebtAccounts(std::move(path)); },
        .imported = [this] { reload(); },
    }));

    setUp<AccDebtAccount>({
        .titleKey = QStringLiteral("nav.debt_accounts"),
        .emptyKey = QStringLiteral("debt_accounts.empty"),
        .columns = columns(),
        .rowNumbers = true,
        .load = [this](AccListQuery) {
            // Each load gets a map of its own. If a second load starts while the first is still
            // waiting, the late first answer fills its own map and cannot overwrite the labels of
            // the second.
            m_latestTypes = std::make_shared<AccTextMap>();
            return loadDebtAccounts(m_repositories, m_latestTypes);
        },
        .onLoaded = [this](const QList<AccDebtAccount> &rows) {
            // Rows and labels are replaced in one step, so the form is offered the labels that
            // came with the accounts on screen. This relies on the rows being those of the load
            // started last, since m_latestTypes points to that load's map.
            m_accounts = rows;
            m_types = m_latestTypes ? *m_latestTypes : AccTextMap();
        },
        .rowId = debtAccountIdText,
        .keys = false,
        .open = [this](const AccDebtAccount &account) { edit(account); },
        .searchable = true,
        .localFilter = accDebtAccountMatches,
        .addKey = QStringLiteral("debt_accounts.add"),
        .onAdd = [this] { add(); },
        .actions = {sheets()->buttons()},
        .everyLoadFirst = true,
        .edit = [this](const AccDebtAccount &account) { edit(account); },
        .rowActions = {.editKey = QStringLiteral("debt_accounts.edit"),
                       .blockedKey = QStringLiteral("debt_accounts.deleteBlocked"),
                       .confirmKey = QStringLiteral("debt_accounts.confirmDelete"),
                       .deletedKey = QStringLiteral("debt_accounts.deleted"),
                       .name = [](const AccJsonObject &row) {
                           return asString(row, "name").value_or(QString()).trimmed();
                       },
                       .remove = [repositories = m_repositories](qint64 id) {
                           // Uses the copy of the repositories made in the capture, so the
                           // deletion does not reach back into the page.
                           return deleteAccountById(repositories, id);
                       },
                       .canDelete = accDeletableUnlessRefused},
    });
    // The export waits for accounts loaded, whatever the search shows.
    connect(this, &AccListPage::shownChanged, this, [this] { sheets()->update(isLoading(), !m_accounts.isEmpty()); });
    // The subtitle is set as translated text and not as a key, so it has to be looked up again
    // after a change of language.
    accOnLocaleChanged(this, [this] { frame()->setSubtitle(accT(QStringLiteral("debt_accounts.subtitle"))); });
    // Last, because the load uses the callbacks and the connection set up above.
    reload();
}

QList<AccTableColumn<AccDebtAccount>> AccDebtAccountsPage::columns() const
{
    return {
        {.labelKey = QStringLiteral("debt_accounts.fieldName"), .width = 180, .minWidth = 40,
         .cell = [](int, const AccDebtAccount &account) {
             const QString name = debtTextOf(account, "name");
             return accTextCell(name.isEmpty() ? accDash : name, AccColors::text, 700);
         }},
        {.labelKey = QStringLiteral("debt_accounts.fieldType"), .width = 110, .minWidth = 40,
         .cell = [](int, const AccDebtAccount &account) {
             const QString type = typeText(account);
             return accTextCell(type.isEmpty() ? accDash : type);
         }},
        {.labelKey = QStringLiteral("debt_accounts.colBalance"), .align = AccAlign::end, .width = 120, .minWidth = 40,
         .fitContent = true, .cell = [](int, const AccDebtAccount &account) { return accDebtBalanceCell(account); }},
        {.labelKey = QStringLiteral("debt_accounts.fieldNotes"), .width = 140, .minWidth = 40,
         .cell = [](int, const AccDebtAccount &account) {
             // Trimmed before the test, so notes made of spaces or line breaks show the dash and
             // not a cell that looks empty.
             const QString notes = debtTextOf(account, "notes").trimmed();
             return accTextCell(notes.isEmpty() ? accDash : notes, AccColors::mutedText);
         }},
        {.labelKey = QStringLiteral("debt_accounts.colStatus"), .align = AccAlign::center, .width = 88,
         .minWidth = 40, .fitContent = true,
         .cell = [](int, const AccDebtAccount &account) {
             const bool active = account.isActive();
             AccTableCell pill = accPillCell(
                 accT(active ? QStringLiteral("debt_accounts.statusActive") : QStringLiteral("debt_accounts.statusInactive")),
                 active ? kActiveText : kInactiveText);
             pill.background = active ? kActiveFill : kInactiveFill;
             return pill;
         },
         .possibleCells = [] {
             // Lists both states whatever the loaded rows hold. The labels are translated when
             // this is called, so they follow the current language; a new status text in the cell
             // above has to be added here too.
             return QList<AccTableCell>{
                 accPillCell(accT(QStringLiteral("debt_accounts.statusActive")), kActiveText),
                 accPillCell(accT(QStringLiteral("debt_accounts.statusInactive")), kInactiveText)};
         }},
    };
}

// g++ 12 may destroy a temporary inside a co_await expression twice: every
// awaited task is named first.

QCoro::Task<> AccDebtAccountsPage::add()
{
    // The page may be destroyed while the form is open. The QPointer then turns null, which a
    // plain `this` would not show.
    const QPointer<AccDebtAccountsPage> self(this);
    // The save callback works on this copy and so does not depend on the page's members.
    const AccRepositories repositories = m_repositories;
    QCoro::Task<bool> form = showAccDebtAccountFormDialog(
        this, QStringLiteral("debt_accounts.add"), m_types, std::nullopt,
        [repositories](AccJsonObject values) { return createAccount(repositories, accDebtAccountNewBody(values)); },
        settleAccount(repositories, std::nullopt));
    const bool done = co_await std::move(form);
    // The pointer is tested before saved(), which uses the page. A form that ends with false
    // leaves the list as it is, without a message or a reload.
    if (self && done)
        saved();
}

// Takes the account by value: a reload during the form may replace the rows, and a reference into
// them would then dangle.
QCoro::Task<> AccDebtAccountsPage::edit(AccDebtAccount account)
{
    const QPointer<AccDebtAccountsPage> self(this);
    const std::optional<qint64> id = account.id();
    // Without an id there is nothing to change.
    if (!id)
        co_return;
    const AccRepositories repositories = m_repositories;
    const qint64 accountId = *id;
    QCoro::Task<bool> form = showAccDebtAccountFormDialog(
        this, QStringLiteral("debt_accounts.edit"), m_types, account.json(),
        [repositories, accountId](AccJsonObject values) {
            // The id comes from the account that was opened and not from the form's values, so an
            // edit cannot move to another account.
            return updateAccount(repositories, accountId, accDebtAccountChangeBody(values));
        },
        settleAccount(repositories, accountId));
    const bool done = co_await std::move(form);
    if (self && done)
        saved();
}

// Reads everything again, so balances, type labels and the order of rows come from the service and
// not from the values typed.
void AccDebtAccountsPage::saved()
{
    showAccSnackBar(this, accT(QStringLiteral("common.saved")));
    reload();
}

QWidget *accDebtAccountsPage(const AccPageContext &context, QWidget *parent)
{
    return new AccDebtAccountsPage(context.repositories, parent);
}
