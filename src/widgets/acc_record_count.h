#pragma once

#include <QLabel>
#include <QString>

// The chip that tells how many records a list holds: "{n} records" (or the
// text of another label key with "{n}", "{n} invoices") with the count as a
// plain whole number (never grouped), in the plural form the count takes in
// the current language ("1 record").
//
//   auto *count = new AccRecordCount(this);
//   count->setCount(rows.size());
class AccRecordCount : public QLabel
{
    Q_OBJECT

public:
    explicit AccRecordCount(QWidget *parent = nullptr, qint64 count = 0);

    qint64 count() const { return m_count; }
    void setCount(qint64 count);
    void setLabelKey(const QString &key);

private:
    void relabel();

    qint64 m_count;
    QString m_key = QStringLiteral("common.recordCount");
};
