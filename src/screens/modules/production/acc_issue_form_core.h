#pragma once

#include "core/acc_json.h"
#include "data/repositories/acc_repositories.h"
#include "screens/modules/production/acc_issue_form_support.h"
#include "widgets/acc_host.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

// What the manufacturing and the waste issue forms hold alike, without
// widgets: the set-up they offer (warehouses, items), the chosen warehouse
// and its stock, the date and notes as typed, the selected line, whether the
// line dialog is open, and where they ask and tell. Each form's state adds
// its lines, its header of its own and its tasks.
class AccIssueFormCore : public QObject
{
    Q_OBJECT

public:
    // A line quantity may stand this much above the available quantity.
    static constexpr double qtyTolerance = 0.0001;

    bool viewOnly() const { return m_viewOnly; }
    bool loading() const { return m_setup->loading(); }
    // Why the form cannot show, in the current language; none when it can.
    std::optional<QString> errorText() const { return m_setup->errorText(); }
    bool ready() const { return !loading() && !errorText(); }

    const QString &dateText() const { return m_dateText; }
    void setDateText(const QString &text);
    const QString &notesText() const { return m_notesText; }
    void setNotesText(const QString &text);

    const QList<AccJsonObject> &warehouses() const { return m_setup->warehouses(); }
    const QList<AccJsonObject> &items() const { return m_setup->items(); }
    const std::optional<AccJsonObject> &selectedWarehouse() const { return m_warehouse; }

    const QHash<qint64, double> &availableQtyByItemId() const { return m_stock->quantities(); }
    bool stockLoading() const { return m_stock->loading(); }
    // Reads the stock of the chosen warehouse again; only the latest
    // request's answer applies.
    void reloadAvailableQty();

    std::optional<int> selectedLineIndex() const { return m_selectedLine; }
    // A tap: selects the line, or clears the selection when it is the one
    // selected. Nothing in the view-only form.
    void tapLine(int index);
    void setSelectedLineIndex(std::optional<int> index);
    // Whether the line dialog is open (or a new line's figures are read).
    bool addingLine() const { return m_addingLine; }
    // The lines the form holds.
    virtual int lineCount() const = 0;

Q_SIGNALS:
    // Anything shown may have changed: draw again.
    void changed();

protected:
    // `noSetupKey` is told when the set-up holds no warehouse or no item.
    AccIssueFormCore(AccRepositories repositories, const AccIssueFormOptions &options, const QString &noSetupKey,
                     QObject *parent);
    ~AccIssueFormCore() override;

    // A new warehouse from the lookup (none: cleared): the set-up's
    // warehouse of that id, else the map itself. The lines stay; the
    // selection goes and the stock of the new warehouse is read.
    void takeWarehouse(const std::optional<AccJsonObject> &warehouse);
    AccHost *host() const;
    void tell(const QString &text) const;

    AccRepositories m_repositories;
    AccIssueSetupReader *m_setup = nullptr;
    AccIssueStock *m_stock = nullptr;
    std::optional<AccJsonObject> m_warehouse;
    QString m_dateText;
    QString m_notesText;
    std::optional<int> m_selectedLine;
    bool m_addingLine = false;

private:
    bool m_viewOnly = false;
    AccHost *m_host = nullptr;
};
