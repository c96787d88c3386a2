#pragma once

#include "core/acc_json.h"
#include "data/repositories/acc_repositories.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringView>

#include <exception>
#include <optional>

class AccApi;
class QWidget;

// Which of the two classifications a types page and its forms keep: the
// expense categories and types, or the receipt ones. The receipt side is the
// expense side with the differences held here: its label family ("expense."
// or "receipt_type."), its requests (the expense side through the customers
// repository, the receipt side through the facade) and its category picker.
//
//   const AccTypesSide &side = AccTypesSide::receipt();
//   setTitle(side.label(u"addType"));                     // "receipt_type.addType"
//   co_await side.createType(repositories, body);         // POST receipt-types
class AccTypesSide
{
public:
    enum class Kind { expense, receipt };

    static const AccTypesSide &expense();
    static const AccTypesSide &receipt();

    Kind kind() const { return m_kind; }
    // "expense" or "receipt_type": the first part of the label keys.
    QString area() const;
    // The text of "<area>.<name>" in the current language.
    QString label(QStringView name) const;

    // Saves. Every refusal of the service reaches the caller as
    // AccApiException; the answer is not read (the page reloads instead).
    QCoro::Task<> createType(AccRepositories repositories, AccJsonObject body) const;
    QCoro::Task<> updateType(AccRepositories repositories, qint64 id, AccJsonObject body) const;
    QCoro::Task<> createCategory(AccRepositories repositories, AccJsonObject body) const;
    QCoro::Task<> updateCategory(AccRepositories repositories, qint64 id, AccJsonObject body) const;

    // The two lists of one load, asked one after the other: the categories,
    // then every type (active or not), in the order the service sends them.
    // A refusal of the categories still asks for the types; any other
    // failure of the categories ends the load there. `failure` is the first
    // failure (the categories' before the types'); a list whose request
    // failed is none.
    struct Lists
    {
        std::optional<QList<AccJsonObject>> categories;
        std::optional<QList<AccJsonObject>> types;
        std::exception_ptr failure;
    };
    QCoro::Task<Lists> loadLists(AccRepositories repositories) const;
    // One of the two lists read again (every type, or the categories).
    QCoro::Task<QList<AccJsonObject>> readList(AccRepositories repositories, bool types) const;
    QCoro::Task<> removeType(AccRepositories repositories, qint64 id) const;
    QCoro::Task<> removeCategory(AccRepositories repositories, qint64 id) const;
    // The spreadsheets of one kind (types or categories); `api` must outlive
    // the task. The stems: "expense-types", "receipt-categories"...
    QString sheetStem(bool types) const;
    QCoro::Task<QByteArray> exportList(AccApi &api, bool types) const;
    QCoro::Task<QByteArray> importTemplate(AccApi &api, bool types) const;
    QCoro::Task<AccJsonObject> importFile(AccApi &api, bool types, QString filePath) const;

    // The type picker of the side over `rows`, searching `initialQuery`.
    QCoro::Task<std::optional<AccJsonObject>> pickType(QWidget *context, QList<AccJsonObject> rows,
                                                       QString initialQuery) const;
    // The category picker of the side over `rows`, searching `initialQuery`.
    QCoro::Task<std::optional<AccJsonObject>> pickCategory(QWidget *context, QList<AccJsonObject> rows,
                                                           QString initialQuery) const;

private:
    explicit AccTypesSide(Kind kind) : m_kind(kind) {}

    Kind m_kind;
};
