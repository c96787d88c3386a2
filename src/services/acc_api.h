#pragma once

#include "core/acc_api_client.h"
#include "models/acc_actor.h"
#include "models/acc_app_update_status.h"
#include "services/api/auth_api.h"
#include "services/api/cash_api.h"
#include "services/api/customers_api.h"
#include "services/api/excel_api.h"
#include "services/api/inventory_api.h"
#include "services/api/purchases_api.h"
#include "services/api/reports_api.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

// The one facade over the accounting service, built at start-up and kept for
// the whole run. It holds the HTTP client, the endpoint groups that share it,
// the request language and the signed-in person's name.
//
// Most methods forward to one operation of one group; the groups are public
// too (pages call excel() and some of cash() directly). A forwarder neither
// catches nor changes a failure.
class AccApi
{
public:
    // Reads the service address from the preferences and builds the facade.
    // Throws AccFileException when the preferences cannot be read.
    static std::unique_ptr<AccApi> load();
    // A facade over the given address (resolved; a trailing "/" is dropped).
    static std::unique_ptr<AccApi> withBaseUrl(const QString &baseUrl);

    AccApi(const AccApi &) = delete;
    AccApi &operator=(const AccApi &) = delete;

    AccApiClient &client() { return m_client; }
    AuthApi &auth() { return m_auth; }
    ReportsApi &reports() { return m_reports; }
    PurchasesApi &purchases() { return m_purchases; }
    InventoryApi &inventory() { return m_inventory; }
    CustomersApi &customers() { return m_customers; }
    CashApi &cash() { return m_cash; }
    ExcelApi &excel() { return m_excel; }

    // The signed-in person's display name, printed on documents: none before
    // sign-in and after sign-out.
    const std::optional<QString> &createdByName() const { return m_createdByName; }

    // None signs out locally (the start-up does so).
    QCoro::Task<> saveToken(std::optional<QString> token);
    // The language code sent as "X-Acc-Locale" from now on (trimmed); a blank
    // code stops the header.
    void setRequestLocale(const QString &code);
    QCoro::Task<AccAppUpdateStatus> checkAppUpdate();

    // ---- Auth forwarders ----

    QCoro::Task<LoginResult> login(QString loginId, QString password);
    QCoro::Task<> logout();
    QCoro::Task<BootstrapResult> bootstrap();

    // ---- Reports forwarders ----

    // ---- Purchases forwarders ----

    // ---- Inventory forwarders ----

    // ---- Customers forwarders ----

    // ---- Cash forwarders ----

private:
    explicit AccApi(const QString &baseUrl);

    // Keeps the actor's name; a blank name leaves the last one, none clears it.
    void applyActorName(const std::optional<AccActor> &actor);

    // In order of construction: the client first, the sign-in group last.
    AccApiClient m_client;
    ReportsApi m_reports;
    PurchasesApi m_purchases;
    InventoryApi m_inventory;
    CustomersApi m_customers;
    CashApi m_cash;
    ExcelApi m_excel;
    AuthApi m_auth;
    std::optional<QString> m_createdByName;
};
