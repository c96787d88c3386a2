#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <QWidget>

class AccApi;
class AccLanguageButton;
class AccLocaleController;
class QLabel;
class QPushButton;

// The page after a successful sign-in: the restaurant's name and a sign-out.
class AccSignedInPage : public QWidget
{
    Q_OBJECT

public:
    AccSignedInPage(AccApi &api, AccLocaleController &localeController, QString restaurantName,
                    QStringList permissions, QWidget *parent = nullptr);

    const QString &restaurantName() const { return m_restaurantName; }
    const QStringList &permissions() const { return m_permissions; }
    QLabel *nameLabel() const { return m_name; }
    QPushButton *signOutButton() const { return m_signOut; }

    // Signs out (which never fails because of the service), then emits signedOut().
    void signOut();

Q_SIGNALS:
    void signedOut();

private:
    QCoro::Task<> runSignOut();

    AccApi &m_api;
    QString m_restaurantName;
    QStringList m_permissions;
    QLabel *m_name = nullptr;
    QPushButton *m_signOut = nullptr;
};
