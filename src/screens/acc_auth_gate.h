#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>

class AccApi;
class AccLocaleController;
class AccShellScreen;
class LoginScreen;
class QVBoxLayout;

// The home screen: a spinner while it gets ready, then the login screen. A
// successful sign-in replaces the login screen by the signed-in page; signing
// out there brings back a fresh, empty login screen, and signing in there as
// another person a fresh signed-in page.
class AccAuthGate : public QWidget
{
    Q_OBJECT

public:
    AccAuthGate(AccApi &api, AccLocaleController &localeController, QWidget *parent = nullptr);

    bool isLoading() const { return m_loading; }
    // The page on show: the spinner page, the login screen or the signed-in page.
    QWidget *currentPage() const { return m_page; }
    // The login screen when it is on show, else null.
    LoginScreen *loginScreen() const;
    // The signed-in page when it is on show, else null.
    AccShellScreen *shell() const;

private:
    void showLogin();
    void showSignedIn(const QString &restaurantName, const QStringList &permissions, const QString &loginId);
    // The page after sign-in, with its way back to the login screen.
    QWidget *buildShell(const QString &restaurantName, const QStringList &permissions, const QString &loginId);
    void setPage(QWidget *page);

    AccApi &m_api;
    AccLocaleController &m_localeController;
    bool m_loading = true;
    QVBoxLayout *m_layout = nullptr;
    QPointer<QWidget> m_page;
};
