#pragma once

#include <QDialog>
#include <QPixmap>
#include <QTimer>

// A frameless modal dialog that covers the window of its parent below the
// program's caption bar, with the window dimmed behind its content. It
// follows the window when that is resized or moved, and shows the window as
// it is now (an invoice behind its add-item dialog shows each line added).
// Subclasses lay their panel out in coverChanged(), which runs whenever the
// covered area changes.
//
// Open it with open() and await it through AccDialogEnd, never exec().
class AccOverlayDialog : public QDialog
{
    Q_OBJECT

public:
    // The dimming over the window behind the dialog, unless a dialog sets its own.
    static constexpr QRgb barrier = 0x8A000000;

    explicit AccOverlayDialog(QWidget *parent);

    // The window the dialog covers (the parent's window), or null.
    QWidget *coveredWindow() const;
    // The dimming of this dialog (`barrier` unless set).
    QRgb barrierColor() const { return m_barrier; }
    void setBarrierColor(QRgb color);

protected:
    // Called after the dialog has taken the covered area's size and place.
    virtual void coverChanged() {}
    // For coverChanged(): the dialog's layout keeps the window's dialog
    // margin on every side, and `panel` takes the width left, up to
    // `maxWidth`.
    void fitPanel(QWidget *panel, int maxWidth);

    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void coverParentWindow();
    // Draws the window below again (after it has repainted itself).
    void renewBackdrop();

    // The window below, drawn under the dimming: a see-through window would
    // show black where the window system does not compose.
    QPixmap m_backdrop;
    QRect m_backdropArea;
    // At most one drawing of the window below per interval, however often
    // it repaints (a turning spinner).
    QTimer m_renew;
    QRgb m_barrier = barrier;
};
