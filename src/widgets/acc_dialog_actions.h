#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class AccSpinner;
class QPushButton;

// The buttons of a dialog's footer, at the end side: an outlined cancel
// button, then the filled confirm button, both compact. A button without a
// callback is disabled; give it one later with the setters (for example
// while a save runs: setOnConfirm({}) and back). While the confirm button is
// busy a small spinner takes the place of its text, the button keeping its
// width. Built by AccFormKit::dialogActions.
class AccDialogActions : public QWidget
{
    Q_OBJECT

public:
    AccDialogActions(const QString &cancelLabel, const QString &confirmLabel, std::function<void()> onCancel,
                     std::function<void()> onConfirm, QWidget *parent = nullptr);

    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *confirmButton() const { return m_confirm; }
    void setLabels(const QString &cancelLabel, const QString &confirmLabel);
    void setOnCancel(std::function<void()> onCancel);
    void setOnConfirm(std::function<void()> onConfirm);
    bool isConfirmBusy() const { return m_confirmBusy; }
    void setConfirmBusy(bool busy);
    AccSpinner *confirmSpinner() const { return m_confirmSpinner; }

private:
    QPushButton *m_cancel;
    QPushButton *m_confirm;
    AccSpinner *m_confirmSpinner;
    QString m_confirmLabel;
    bool m_confirmBusy = false;
    std::function<void()> m_onCancel;
    std::function<void()> m_onConfirm;
};
