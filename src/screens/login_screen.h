#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

class AccApi;
class AccCard;
class AccLanguageButton;
class AccLocaleController;
class AccSpinner;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;

// The sign-in screen: a card with the program's mark, its title, the login
// identifier and password fields, the failure text and the sign-in button;
// the language button floats in the top left corner.
//
// Enter in the identifier moves to the password; Enter in the password signs
// in like the button. Only one sign-in runs at a time: while it runs the
// button is disabled and Enter does nothing, so a late answer can never store
// another user's token behind the shell of the first.
class LoginScreen : public QWidget
{
    Q_OBJECT

public:
    static constexpr int cardMaxWidth = 520;
    static constexpr int buttonHeight = 52;
    // The restaurant's name when the service names none.
    static QString fallbackRestaurantName() { return QStringLiteral("Korvane"); }

    LoginScreen(AccApi &api, AccLocaleController &localeController, QWidget *parent = nullptr);
    ~LoginScreen() override;

    QLineEdit *loginIdField() const { return m_loginId; }
    QLineEdit *passwordField() const { return m_password; }
    QPushButton *signInButton() const { return m_button; }
    AccLanguageButton *languageButton() const { return m_languageButton; }
    // The failure of the last sign-in; empty when there is none.
    QString error() const { return m_error; }
    QLabel *errorLabel() const { return m_errorLabel; }
    bool isBusy() const { return m_busy; }
    AccSpinner *busySpinner() const { return m_spinner; }

    // Starts a sign-in with the texts as typed, unless one is running.
    void login();

Q_SIGNALS:
    // The sign-in succeeded; the receiver replaces this screen.
    void signedIn(const QString &restaurantName, const QStringList &permissions);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void alignPassword();
    void setBusy(bool busy);
    void setError(const QString &error);
    void relabel();
    QWidget *buildCard();

    AccApi &m_api;
    AccLocaleController &m_localeController;
    bool m_busy = false;
    QString m_error;

    QScrollArea *m_scroll = nullptr;
    AccCard *m_card = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_subtitle = nullptr;
    QLabel *m_loginIdLabel = nullptr;
    QLineEdit *m_loginId = nullptr;
    QLabel *m_passwordLabel = nullptr;
    QLineEdit *m_password = nullptr;
    QLabel *m_errorLabel = nullptr;
    QPushButton *m_button = nullptr;
    AccSpinner *m_spinner = nullptr;
    AccLanguageButton *m_languageButton = nullptr;
};
