#pragma once

#include <QString>
#include <QWidget>

class AccSpinner;
class QLabel;
class QLineEdit;
class QPushButton;

// The fields of a sign-in, as the login card and the sign-in over the shell
// show them: the login identifier (typed left to right in every language),
// the password (dots starting where the language starts its lines), the
// failure text in red and the filled sign-in button, which shows a spinner
// instead of its label while a sign-in runs.
//
// Enter in the identifier moves to the password; Enter in the password and
// the button ask for the sign-in (submitted()), unless one is running.
class AccLoginForm : public QWidget
{
    Q_OBJECT

public:
    static constexpr int buttonHeight = 52;

    explicit AccLoginForm(QWidget *parent = nullptr);

    QLineEdit *loginIdField() const { return m_loginId; }
    QLineEdit *passwordField() const { return m_password; }
    QPushButton *signInButton() const { return m_button; }
    QLabel *errorLabel() const { return m_errorLabel; }
    AccSpinner *busySpinner() const { return m_spinner; }

    // The failure of the last sign-in; empty when there is none.
    QString error() const { return m_error; }
    void setError(const QString &error);
    bool isBusy() const { return m_busy; }
    void setBusy(bool busy);

Q_SIGNALS:
    void submitted();

protected:
    void changeEvent(QEvent *event) override;

private:
    void alignPassword();
    void relabel();

    bool m_busy = false;
    QString m_error;
    QLabel *m_loginIdLabel = nullptr;
    QLineEdit *m_loginId = nullptr;
    QLabel *m_passwordLabel = nullptr;
    QLineEdit *m_password = nullptr;
    QLabel *m_errorLabel = nullptr;
    QPushButton *m_button = nullptr;
    AccSpinner *m_spinner = nullptr;
};
