#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// The band across the top of the shell while the service has ended the
// session and the sign-in over the shell is closed: the text that the open
// work is kept and a button that opens the sign-in again.
class AccSessionEndedBar : public QWidget
{
    Q_OBJECT

public:
    explicit AccSessionEndedBar(QWidget *parent = nullptr);

    QLabel *messageLabel() const { return m_message; }
    QPushButton *signInButton() const { return m_signIn; }

Q_SIGNALS:
    void signInRequested();

private:
    QLabel *m_message = nullptr;
    QPushButton *m_signIn = nullptr;
};
