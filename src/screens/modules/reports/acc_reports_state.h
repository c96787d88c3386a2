#pragma once

#include "core/acc_async.h"
#include "core/acc_json.h"
#include "data/repositories/acc_repositories.h"
#include "l10n/acc_locale.h"
#include "models/acc_queries.h"
#include "screens/modules/reports/acc_report_kind.h"
#include "services/api/acc_excel_api.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

// What the reports page holds, without a widget: the chosen report, its
// filters, the rows the lookups offer and the last report loaded.
//
// Every load takes the kind and the filters as they stand when it starts and
// is numbered: only the answer of the latest load is applied, so a lookup
// chosen while a load runs never leaves the answer of the earlier filters on
// show. A load, an export or a print first sets the language the service
// answers in (the interface language). The typed dates are checked before
// anything is sent: "2025-3-5" goes out as 2025-03-05, an empty date is left
// out, and a text that is no calendar date sends nothing and tells
// "movements.dateRequired".
//
// The held report remembers its kind. Export asks the service afresh with the
// current filters whenever a report is held; print hands the held report to
// the printer only when it is of the chosen kind (after a kind change whose
// load failed, the held report is the earlier kind's).
class AccReportsState : public QObject
{
    Q_OBJECT

public:
    // The payment filters of the purchases report.
    static inline const QString paymentAll = QStringLiteral("all");
    static inline const QString paymentCredit = QStringLiteral("credit");
    static inline const QString paymentPaid = QStringLiteral("paid");

    AccReportsState(AccRepositories repositories, QObject *parent = nullptr);

    AccReportKind kind() const { return m_kind; }
    QString slug() const { return accReportSlug(m_kind); }

    // ---- what the content area shows --------------------------------------------------
    bool loading() const { return m_loading; }
    const std::optional<QString> &error() const { return m_error; }
    // The report of the last load that succeeded, and its kind.
    const std::optional<AccJsonObject> &data() const { return m_data; }
    std::optional<AccReportKind> dataKind() const { return m_dataKind; }
    // Counts the reports received, so that a view is drawn once per report.
    quint64 dataRevision() const { return m_dataRevision; }
    // A report of the chosen kind is held (the view can draw it; print may run).
    bool holdsChosenKind() const { return m_data && m_dataKind == m_kind; }
    bool canExport() const { return !m_loading && m_data.has_value(); }
    bool canPrint() const { return !m_loading && holdsChosenKind(); }

    // ---- filters ------------------------------------------------------------------------
    const QString &fromText() const { return m_fromText; }
    const QString &toText() const { return m_toText; }
    // As typed; nothing loads until the next load.
    void setFromText(const QString &text) { m_fromText = text; }
    void setToText(const QString &text) { m_toText = text; }

    const std::optional<QString> &station() const { return m_station; }
    const QList<AccJsonObject> &stationOptions() const { return m_stationOptions; }
    bool includePayments() const { return m_includePayments; }
    const QString &purchasePayment() const { return m_purchasePayment; }
    const std::optional<AccJsonObject> &supplier() const { return m_supplier; }
    const std::optional<AccJsonObject> &debtAccount() const { return m_debtAccount; }
    const std::optional<AccJsonObject> &expenseType() const { return m_expenseType; }
    const std::optional<AccJsonObject> &receiptType() const { return m_receiptType; }

    // The rows each lookup offers, read once in the page's life.
    const QList<AccJsonObject> &suppliers() const { return m_suppliers; }
    const QList<AccJsonObject> &debtAccounts() const { return m_debtAccounts; }
    const QList<AccJsonObject> &expenseTypes() const { return m_expenseTypes; }
    const QList<AccJsonObject> &receiptTypes() const { return m_receiptTypes; }

    // Each setter stores the filter and loads.
    void setStation(std::optional<QString> station);
    void setIncludePayments(bool include);
    void setPurchasePayment(const QString &payment);
    void setSupplier(std::optional<AccJsonObject> row);
    void setDebtAccount(std::optional<AccJsonObject> row);
    void setExpenseType(std::optional<AccJsonObject> row);
    void setReceiptType(std::optional<AccJsonObject> row);

    // ---- what the buttons do ------------------------------------------------------------
    // Loads the chosen report with the filters as they stand.
    void load();
    // Another report: the filters it does not offer are dropped (the period,
    // the payments choice of the debt report and the station options stay),
    // then it loads. The report on show changes nothing.
    void selectKind(AccReportKind kind);
    // Today in both dates; the first of this month to today. Each loads.
    void setToday();
    void setThisMonth();

    // The query of the export of the chosen report with the filters as they
    // stand, in the interface language (which the service is told too);
    // none, told, when a date is no date.
    std::optional<AccReportExportQuery> exportQuery();
    QCoro::Task<QByteArray> exportReport();
    // Sets the language the service answers in to the interface language.
    void applyRequestLocale();

Q_SIGNALS:
    void changed();
    // The date texts were written by the state (a shortcut, a tidied date).
    void periodTextChanged();
    // A short text for the snack bar.
    void told(const QString &text);

private:
    // What one load asks for, fixed when it starts.
    struct Request
    {
        AccReportKind kind;
        AccPeriod period;
        std::optional<QString> station;
        bool includePayments;
        QString purchasePayment;
        std::optional<qint64> supplierId;
        std::optional<qint64> debtAccountId;
        std::optional<qint64> expenseTypeId;
        std::optional<qint64> receiptTypeId;
    };

    // The period of the date texts, tidied and written back; none (told,
    // the text's label key kept in m_periodProblem) when either is no date or
    // the last day is before the first.
    std::optional<AccPeriod> checkedPeriod();
    QCoro::Task<AccJsonObject> fetch(Request request);
    static QCoro::Task<AccJsonObject> reportRequest(AccRepositories repositories, Request request);
    QCoro::Task<> ensureList(AccReportKind kind);
    void applied(quint64 load, AccReportKind kind, AccJsonObject report);

    AccRepositories m_repositories;
    AccLoadTicket m_loads;
    AccReportKind m_kind = AccReportKind::daily;
    std::optional<AccJsonObject> m_data;
    std::optional<AccReportKind> m_dataKind;
    quint64 m_dataRevision = 0;
    std::optional<QString> m_error;
    bool m_loading = false;

    QString m_fromText;
    QString m_toText;
    QString m_periodProblem;
    std::optional<QString> m_station;
    QList<AccJsonObject> m_stationOptions;
    bool m_includePayments = true;
    QString m_purchasePayment = paymentAll;
    std::optional<AccJsonObject> m_supplier;
    std::optional<AccJsonObject> m_debtAccount;
    std::optional<AccJsonObject> m_expenseType;
    std::optional<AccJsonObject> m_receiptType;
    QList<AccJsonObject> m_suppliers;
    QList<AccJsonObject> m_debtAccounts;
    QList<AccJsonObject> m_expenseTypes;
    QList<AccJsonObject> m_receiptTypes;
};

// The expense or receipt type a typed text names: the first row whose code
// is the text, else the first whose name in `language` is, else one found as
// a supplier is (accResolveLookupByCodeOrName). Case and surrounding blanks
// do not count; an empty text names none.
std::optional<AccJsonObject> accReportResolveType(const QList<AccJsonObject> &rows, const QString &text,
                                                  AccLocale language);
