#pragma once

#include "core/acc_json.h"

#include <QCoroTask>
#include <QList>
#include <QPushButton>
#include <QString>

#include <functional>
#include <optional>

// A warehouse filter's value: none for all warehouses, else the chosen
// warehouse's id and name.
struct AccWarehouseFilter
{
    std::optional<qint64> id = std::nullopt;
    std::optional<QString> name = std::nullopt;
};

// The warehouse filter of the list pages: a button showing the chosen
// warehouse's name, or the text of `allKey`. A press reads every warehouse
// through `warehouses`, then offers, in the 320-wide choice list titled `titleKey`, `allKey`
// (bold) and each warehouse in the service's order as "code — name", named
// in the language on show (accReferenceText). Choosing sets the value (the
// button then names the warehouse in the language on show, also after a
// change of language) and emits chosen();
// closing the list changes nothing. While the warehouses are read the button
// rests (a second press does nothing); a failure to read them shows its text
// and opens nothing. The read ends with the page.
class AccWarehouseFilterButton : public QPushButton
{
    Q_OBJECT

public:
    // Reads every warehouse: the service's warehouse objects in its order.
    using Load = std::function<QCoro::Task<QList<AccJsonObject>>()>;

    AccWarehouseFilterButton(Load warehouses, QString titleKey, QString allKey, QWidget *parent = nullptr);

    const AccWarehouseFilter &value() const { return m_value; }
    // Sets the value without a choice (Clear: all warehouses); emits nothing.
    void setValue(AccWarehouseFilter value);
    // What a press does.
    void pick();
    bool isReading() const { return m_reading; }

Q_SIGNALS:
    void chosen(const AccWarehouseFilter &value);

private:
    void showValue();
    void setReading(bool reading);

    Load m_warehouses;
    QString m_titleKey;
    QString m_allKey;
    AccWarehouseFilter m_value;
    AccJson m_chosen; // the warehouse chosen from the list, with its names
    bool m_reading = false;
};
