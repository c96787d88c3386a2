#pragma once

#include <QDialog>
#include <QPixmap>
#include <QTimer>

class AccCaptionBar;

// A frameless modal dialog that covers the window of its parent, with the
// window dimmed behind its content. It follows the window when that is
// resized or moved, and shows the window as it is now (an invoice behind its
// add-item dialog shows each line added). Subclasses lay their panel out in
// coverChanged(), which runs whenever the covered area changes, within
// contentsRect().
//
// Over a window with the program's caption bar the dialog puts a caption bar
// of its own in the same place, undimmed, acting on the program's window:
// its buttons, its dragging and its double click stay the window's while the
// dialog blocks the window below (a dialog over a dialog does the same).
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
    // The program's window below every dialog open over it (the covered
    // window when that is no such dialog), or null.
    QWidget *mainWindow() const;
    // The caption bar over the covered window's caption bar; null over a
    // window without one.
    AccCaptionBar *captionBar() const { return m_caption; }
    // The dimming of this dialog (`barrier` unless set).
    QRgb barrierColor() const { return m_barrier; }
    void setBarrierColor(QRgb color);
    // The window below has repainted: it is drawn under the dimming again
    // once the renewal interval has passed.
    bool backdropDue() const { return m_renew.isActive(); }

protected:
    // Called after the dialog has taken the covered area's size and place.
    virtual void coverChanged() {}
    // For coverChanged(): the dialog's layout keeps the window's dialog
    // margin on every side, and `panel` takes the width left, up to
    // `maxWidth`.
    void fitPanel(QWidget *panel, int maxWidth);

    void showEvent(QShowEvent *event) override;
    // The window system's close (Alt+F4 while the dialog is active) closes
    // the program's window, as its caption's close button does.
    void closeEvent(QCloseEvent *event) override;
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
    AccCaptionBar *m_caption = nullptr;
};
