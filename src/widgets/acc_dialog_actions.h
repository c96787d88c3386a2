#pragma once

#include <QWidget>

#include <functional>

class QPushButton;

// The buttons of a dialog's footer, at the end side: an outlined cancel
// button, then the filled confirm button, both compact. A button without a
// callback is disabled; give it one later with the setters (for example
// while a save runs: setOnConfirm({}) and back). Built by
// AccPurchaseUi::dialogActions.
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

private:
    QPushButton *m_cancel;
    QPushButton *m_confirm;
    std::function<void()> m_onCancel;
    std::function<void()> m_onConfirm;
};
