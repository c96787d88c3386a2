/*
 * Lists the cash accounts and opens the account form to add or change one. The constructor gives
 * the list kit its columns, tools and callbacks and ends with the first reload. Each load reads
 * the accounts and the free currencies in one call, and showLoaded() takes both over together, for
 * the Add button and the row of balances. add() and edit() wait for the form and reload after a
 * save, so the rows shown come from a load and are not patched here.
 */
#include "screens/modules/cash/acc_cash_page.h"

#include "core/acc_json_coercion.h"
#include "domain/entities/acc_cash_entities.h"
#include "domain/mappers/acc_cash_mappers.h"
#include "domain/repositories/acc_cash_repository.h"
#include "l10n/acc_l10n.h"
#include "screens/acc_page_context.h"
#include "screens/modules/cash/acc_cash_account_form_dialog.h"
#include "screens/modules/cash/acc_cash_balances.h"
#include "screens/modules/cash/acc_cash_figures.h"
#include "services/acc_api.h"
#include "theme/acc_colors.h"
#include "theme/acc_icons.h"
#include "utils/acc_number_format.h"
#include "widgets/acc_action.h"
#include "widgets/acc_page_layout.h"
#include "widgets/acc_page_toolbar.h"
#include "widgets/acc_snack_bar.h"
#include "widgets/acc_table_cell.h"

#include <QPointer>
#include <QPushButton>

namespace {

const QString kCashEdit = QStringLiteral("edit");

// One load: the accounts in the service's order; the free currencies go to
// `available`.
QCoro::Task<AccListAnswer<AccCashAccount>> loadAccounts(AccRepositories repositories,
                                                        std::shared_ptr<QList<AccJsonRecord>> available)
{
    // Both parameters are taken by value, so the coroutine keeps its own copy of the bundle and a
    // share of the list while it waits.
    const CashSetupEntity setup = co_await repositories.cash().getCashSetup();
    AccListAnswer<AccCashAccount> answer;
    for (const CashAccountEntity &account : setup.accounts())
        answer.rows.append(toDto(account));
    // The list answer has room for the rows only, so the currencies travel beside it in the shared
    // list.
    for (const JsonSnapshot &currency : setup.availableCurrencies())
        available->append(AccJsonRecord(currency.toJson()));
    co_return answer;
}

// The row's identity for the list kit; an account without an id gives an empty text.
QString accountIdText(const AccCashAccount &account)
{
    const std::optional<qint64> id = account.id();
    return id ? QString::number(*id) : QString();
}

} // namespace

AccCashPage::AccCashPage(AccRepositories repositories, QWidget *parent)
    : AccListPage(parent), m_repositories(std::move(repositories))
{
    setObjectName(QStringLiteral("shellPage_cash"));
    // The parameter was moved from in the initializer list, so the body reads the member.
    AccApi *api = &m_repositories.api();
    holdSheets(new AccSheetActions(this, {
        .exportStem = QStringLiteral("cash-accounts"),
        .exportList = [api] { return api->excel().exportCashAccounts(); },
    }));

    // Created before the tools, which take the pointer, and before the first load, whose result is
    // written into it.
    m_balances = new AccCashBalances(this);

    const AccRepositories bundle = m_repositories;
    QList<AccListTool<AccCashAccount>> tools = {
        AccAction<AccCashAccount>{.key = kCashEdit,
                                  .labelKey = QStringLiteral("cash.edit"),
                                  .glyph = AccIcons::edit,
                                  .inRows = true,
                                  .noneKey = QStringLiteral("cash.selectToEdit"),
                                  .answer = [this](AccCashAccount account) { return edit(std::move(account)); }},
        sheets()->buttons(),
        m_balances,
    };
    setUp<AccCashAccount>({
        .titleKey = QStringLiteral("nav.cash"),
        .emptyKey = QStringLiteral("cash.empty"),
        .columns = columns(),
        .rowNumbers = true,
        .load = [this, bundle](AccListQuery) {
            // Each load gets a list of its own. Were one list shared, a slow earlier load could
            // still append its currencies to those of a later one; this way it fills a list that
            // the page no longer points to.
            m_latestAvailable = std::make_shared<QList<AccJsonRecord>>();
            return loadAccounts(bundle, m_latestAvailable);
        },
        .onLoaded = [this](const QList<AccCashAccount> &rows) { showLoaded(rows); },
        .rowId = accountIdText,
        .open = [this](const AccCashAccount &account) { triggerOn(kCashEdit, account); },
        .addKey = QStringLiteral("cash.add"),
        .onAdd = [this] { add(); },
        .actions = std::move(tools),
        .sheets = sheets(),
        .everyLoadFirst = true,
        .refreshFirst = true,
    });
    // Add rests until a load has shown that a currency is free; showLoaded() then sets it after
    // each load.
    frame()->toolbar()->addButton()->setEnabled(false);
    accOnLocaleChanged(this, [this] { frame()->setSubtitle(accT(QStringLiteral("cash.subtitle"))); });
    // Comes last, when the callbacks, the toolbar and the balances that a load uses are in place.
    reload();
}

QList<AccTableColumn<AccCashAccount>> AccCashPage::columns() const
{
    return {
        {.labelKey = QStringLiteral("cash.colCode"), .width = 80, .minWidth = 40,
         .fitContent = true, .cell = [](int, const AccCashAccount &account) {
             const QString code = asString(account.json(), "code").value_or(QString()).trimmed();
             return accTextCell(code.isEmpty() ? accDash : code, AccColors::primary, 800);
         }},
        {.labelKey = QStringLiteral("cash.colName"), .width = 160, .minWidth = 40,
         .cell = [](int, const AccCashAccount &account) { return accTextCell(account.name().value_or(QString())); }},
        {.labelKey = QStringLiteral("cash.colBalance"), .align = AccAlign::end, .width = 110, .minWidth = 40,
         .fitContent = true, .cell = [](int, const AccCashAccount &account) {
             return accTextCell(accCashBalanceText(account.json()), AccColors::primary, 800);
         }},
        {.labelKey = QStringLiteral("cash.colOpening"), .align = AccAlign::end, .width = 100, .minWidth = 40,
         .fitContent = true, .cell = [](int, const AccCashAccount &account) {
             const AccJson *opening = accJsonFind(account.json(), "opening_balance");
             // An absent opening balance is passed on as an empty value, which reads as 0.
             return accTextCell(accCashMoneyText(opening ? *opening : AccJson()));
         }},
        {.labelKey = QStringLiteral("cash.colCurrency"), .align = AccAlign::center, .width = 56, .minWidth = 40,
         .fitContent = true, .cell = [](int, const AccCashAccount &account) {
             // Shown as stored apart from the trimming, while the balance row uses
             // accCashCurrencyCode() and so shows capitals.
             const QString code = account.currencyCode().value_or(QString()).trimmed();
             return accTextCell(code.isEmpty() ? QStringLiteral("IQD") : code);
         }},
        {.labelKey = QStringLiteral("cash.colDefault"), .align = AccAlign::center, .width = 72, .minWidth = 40,
         .fitContent = true, .cell = [](int, const AccCashAccount &account) {
             if (!account.isDefault())
                 return accTextCell(accDash, AccColors::mutedText);
             return accPillCell(accT(QStringLiteral("cash.defaultYes")), AccColors::primary);
         }},
    };
}

void AccCashPage::showLoaded(const QList<AccCashAccount> &accounts)
{
    // Rows and currencies are replaced together, so the Add button and the accounts shown belong
    // to the same load.
    m_accounts = accounts;
    m_available = m_latestAvailable ? *m_latestAvailable : QList<AccJsonRecord>();
    frame()->toolbar()->addButton()->setEnabled(!m_available.isEmpty());

    QStringList texts;
    texts.reserve(m_accounts.size());
    for (const AccCashAccount &account : m_accounts)
        texts.append(accCashChipText(account.json()));
    m_balances->setTexts(std::move(texts));
    // Without accounts the row is hidden, so it takes no room in the toolbar.
    m_balances->setVisible(!m_accounts.isEmpty());
}

QStringList AccCashPage::balanceTexts() const
{
    return m_balances->texts();
}

// g++ 12 may destroy a temporary inside a co_await expression twice: every
// argument of an awaited call is built in a named local first.

QCoro::Task<> AccCashPage::add()
{
    // add() can be called without the button, so the rule that a free currency is needed is
    // checked here as well.
    if (m_available.isEmpty()) {
        showAccSnackBar(this, accT(QStringLiteral("cash.allCurrenciesUsed")));
        co_return;
    }
    // The page may be destroyed while the dialog is open. The guarded pointer is tested right
    // after the wait, before any member is touched.
    const QPointer<AccCashPage> self(this);
    const std::optional<AccJsonObject> none;
    const bool saved = co_await showAccCashAccountFormDialog(this, m_repositories, none);
    if (!self || !saved)
        co_return;
    showAccSnackBar(this, accT(QStringLiteral("cash.createSuccess")));
    reload();
}

QCoro::Task<QString> AccCashPage::edit(AccCashAccount account)
{
    const QPointer<AccCashPage> self(this);
    // A copy of the account's JSON, since a reload during the wait may replace the rows it came
    // from.
    const std::optional<AccJsonObject> existing = account.json();
    const bool saved = co_await showAccCashAccountFormDialog(this, m_repositories, existing);
    if (!self || !saved)
        co_return QString();
    // The rows are read again because a save may change more than the edited row, for example
    // which account carries the Default mark. The text is returned rather than shown here; an
    // empty one stands for a form closed without saving.
    reload();
    co_return accT(QStringLiteral("cash.updateSuccess"));
}

QWidget *accCashPage(const AccPageContext &context, QWidget *parent)
{
    return new AccCashPage(context.repositories, parent);
}
