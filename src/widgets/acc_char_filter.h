#pragma once

#include <QString>
#include <QValidator>

class QLineEdit;

// An input filter for a line edit: characters outside `allowed` are dropped
// from whatever is typed or pasted; the rest goes through unchanged, so
// pasting "2024/03/07" into a date field leaves "20240307".
//
//   AccCharFilter::install(edit, AccCharFilter::dateChars(), 10);
class AccCharFilter : public QValidator
{
    Q_OBJECT

public:
    // The characters of number fields and of date fields.
    static QString numberChars() { return QStringLiteral("0123456789.,"); }
    static QString dateChars() { return QStringLiteral("0123456789-"); }

    // `leadingMinus` also keeps a "-" that begins the text, so that a
    // negative figure written into the field keeps its sign when edited.
    explicit AccCharFilter(QString allowed, QObject *parent = nullptr, bool leadingMinus = false);

    // Lets only `allowed` into `edit`, and at most `maxLength` characters
    // when it is above 0 (typing into a full field adds nothing).
    static void install(QLineEdit *edit, const QString &allowed, int maxLength = 0, bool leadingMinus = false);

    QString allowed() const { return m_allowed; }
    State validate(QString &input, int &pos) const override;

private:
    QString m_allowed;
    bool m_leadingMinus;
};
