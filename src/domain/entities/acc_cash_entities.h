#pragma once

#include "domain/entities/acc_entity_with_extra.h"
#include "domain/value_objects/acc_json_snapshot.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <utility>

// One cash account in its currency. Its other keys ("code",
// "opening_balance" ...) stay in extra().
class CashAccountEntity : public EntityWithExtra
{
public:
    CashAccountEntity(std::optional<qint64> id, QString name, std::optional<double> balance,
                      std::optional<QString> currencyCode, bool isActive, bool isDefault,
                      AccJsonObject extra)
        : EntityWithExtra(std::move(extra))
        , m_id(id)
        , m_name(std::move(name))
        , m_balance(balance)
        , m_currencyCode(std::move(currencyCode))
        , m_isActive(isActive)
        , m_isDefault(isDefault)
    {
    }

    const std::optional<qint64> &id() const { return m_id; }
    // Empty when the service names none.
    const QString &name() const { return m_name; }
    const std::optional<double> &balance() const { return m_balance; }
    const std::optional<QString> &currencyCode() const { return m_currencyCode; }
    bool isActive() const { return m_isActive; }
    bool isDefault() const { return m_isDefault; }

private:
    std::optional<qint64> m_id;
    QString m_name;
    std::optional<double> m_balance;
    std::optional<QString> m_currencyCode;
    bool m_isActive;
    bool m_isDefault;
};

// The cash accounts and the currencies in which new accounts may be opened.
class CashSetupEntity
{
public:
    CashSetupEntity(QList<CashAccountEntity> accounts, QList<JsonSnapshot> availableCurrencies)
        : m_accounts(std::move(accounts))
        , m_availableCurrencies(std::move(availableCurrencies))
    {
    }

    const QList<CashAccountEntity> &accounts() const { return m_accounts; }
    const QList<JsonSnapshot> &availableCurrencies() const { return m_availableCurrencies; }

private:
    QList<CashAccountEntity> m_accounts;
    QList<JsonSnapshot> m_availableCurrencies;
};

// One currency with its rate: the number of Iraqi dinars for one unit.
class CurrencyEntity : public EntityWithExtra
{
public:
    CurrencyEntity(std::optional<QString> code, std::optional<QString> name,
                   std::optional<double> rate, bool isDefault, AccJsonObject extra)
        : EntityWithExtra(std::move(extra))
        , m_code(std::move(code))
        , m_name(std::move(name))
        , m_rate(rate)
        , m_isDefault(isDefault)
    {
    }

    const std::optional<QString> &code() const { return m_code; }
    const std::optional<QString> &name() const { return m_name; }
    const std::optional<double> &rate() const { return m_rate; }
    bool isDefault() const { return m_isDefault; }

private:
    std::optional<QString> m_code;
    std::optional<QString> m_name;
    std::optional<double> m_rate;
    bool m_isDefault;
};

// The currencies with their rates, and the whole answer for the keys beside
// them ("base_currency", "exchange_currencies", "pos_usd_rate" ...).
class ExchangeRatesEntity
{
public:
    ExchangeRatesEntity(QList<CurrencyEntity> currencies, JsonSnapshot raw)
        : m_currencies(std::move(currencies))
        , m_raw(std::move(raw))
    {
    }

    const QList<CurrencyEntity> &currencies() const { return m_currencies; }
    const JsonSnapshot &raw() const { return m_raw; }

private:
    QList<CurrencyEntity> m_currencies;
    JsonSnapshot m_raw;
};
