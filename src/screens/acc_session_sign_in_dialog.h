#pragma once

#include "widgets/acc_overlay_dialog.h"

#include <QString>

class AccLoginCard;
class AccLoginForm;
class QLabel;
class QPushButton;

// The sign-in over the shell once the service has ended the session: the
// login card over the dimmed window, titled "Session ended", with the text
// that the open work is kept, the fields of a sign-in (the login filled in,
// the focus in the password) and Cancel under the sign-in button.
//
// It signs nobody in itself: submitted() hands the texts as typed to the
// shell, which shows the run through form() (busy, failure) and closes the
// dialog once it has signed in. Cancel and Escape close it, except while a
// sign-in runs: a sign-in that went on after the dialog had closed would
// change the token under the work without the shell knowing why.
class AccSessionSignInDialog : public AccOverlayDialog
{
    Q_OBJECT

public:
    static constexpr int cardMaxWidth = 440;

    AccSessionSignInDialog(const QString &loginId, QWidget *parent);

    AccLoginForm *form() const { return m_form; }
    AccLoginCard *card() const { return m_card; }
    QLabel *titleLabel() const { return m_title; }
    QLabel *messageLabel() const { return m_message; }
    QPushButton *cancelButton() const { return m_cancel; }

    void reject() override;

Q_SIGNALS:
    void submitted(const QString &loginId, const QString &password);

protected:
    void coverChanged() override;
    void showEvent(QShowEvent *event) override;

private:
    void relabel();

    AccLoginCard *m_card = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_message = nullptr;
    AccLoginForm *m_form = nullptr;
    QPushButton *m_cancel = nullptr;
};
