#pragma once

#include "screens/acc_login_form.h"

#include <QString>
#include <QStringList>
#include <QWidget>

class AccApi;
class AccLoginCard;
class AccLanguageButton;
class AccLocaleController;
class AccSpinner;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;

// The sign-in screen: a card with the program's mark, its title and the
// fields of a sign-in (AccLoginForm: the login identifier and password, the
// failure text and the sign-in button); the language button floats in the
// top left corner.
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
    static constexpr int buttonHeight = AccLoginForm::buttonHeight;
    // The restaurant's name when the service names none.
    static QString fallbackRestaurantName() { return QStringLiteral("Korvane"); }

    LoginScreen(AccApi &api, AccLocaleController &localeController, QWidget *parent = nullptr);
    ~LoginScreen() override;

    QLineEdit *loginIdField() const;
    QLineEdit *passwordField() const;
    QPushButton *signInButton() const;
    AccLanguageButton *languageButton() const { return m_languageButton; }
    // The failure of the last sign-in; empty when there is none.
    QString error() const;
    QLabel *errorLabel() const;
    bool isBusy() const;
    AccSpinner *busySpinner() const;

    // Starts a sign-in with the texts as typed, unless one is running.
    void login();

Q_SIGNALS:
    // The sign-in succeeded with the login identifier `loginId` (as typed);
    // the receiver replaces this screen.
    void signedIn(const QString &restaurantName, const QStringList &permissions, const QString &loginId);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void relabel();

    AccApi &m_api;
    AccLocaleController &m_localeController;

    QScrollArea *m_scroll = nullptr;
    AccLoginCard *m_card = nullptr;
    AccLoginForm *m_form = nullptr;
    AccLanguageButton *m_languageButton = nullptr;
};
