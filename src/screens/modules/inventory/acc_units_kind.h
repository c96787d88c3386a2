#pragma once

#include "core/acc_json.h"
#include "data/repositories/acc_repositories.h"
#include "models/acc_json_record.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringView>

class AccApi;

// Which of the two coded lists a page or a dialog keeps: the units of measure
// or the warehouses. The warehouses page is the units page with the
// differences held here: its label family ("units." or "warehouses."), the
// department a warehouse has, the dialog's icon and height, and the requests.
//
//   const AccUnitsKind &kind = AccUnitsKind::warehouses();
//   setTitle(kind.label(u"title"));                       // "warehouses.title"
//   const QList<AccJsonRecord> rows = co_await kind.load(repositories);
class AccUnitsKind
{
public:
    enum class List { units, warehouses };

    static const AccUnitsKind &units();
    static const AccUnitsKind &warehouses();

    List list() const { return m_list; }
    // "units" or "warehouses": the first part of the label keys and the
    // stem of the export's file name.
    QString area() const;
    // The text of "<area>.<name>" in the current language.
    QString label(QStringView name) const;
    // Warehouses have a department: an optional free text.
    bool hasDepartment() const { return m_list == List::warehouses; }
    // The dialog's icon (a ruler, a warehouse) and its greatest height.
    char16_t icon() const;
    qreal dialogMaxHeight() const;
    // "units-import-template.xlsx", "warehouses-import-template.xlsx".
    QString templateFileName() const;

    // Requests. The rows come through the inventory repository's entity form
    // and back, in the order the service sent them. Every failure of the
    // service reaches the caller as AccApiException.
    QCoro::Task<QList<AccJsonRecord>> load(AccRepositories repositories) const;
    QCoro::Task<> create(AccRepositories repositories, AccJsonObject body) const;
    QCoro::Task<> update(AccRepositories repositories, qint64 id, AccJsonObject body) const;
    QCoro::Task<> remove(AccRepositories repositories, qint64 id) const;
    // The spreadsheets (the service builds and reads them). `api` must
    // outlive the task.
    QCoro::Task<QByteArray> exportList(AccApi &api) const;
    QCoro::Task<QByteArray> importTemplate(AccApi &api) const;
    QCoro::Task<AccJsonObject> importFile(AccApi &api, QString filePath) const;

private:
    explicit AccUnitsKind(List list) : m_list(list) {}

    List m_list;
};
