#pragma once

#include <QPointer>
#include <QWidget>

class AccWindowDrag;
class QLabel;
class QToolButton;

// The window's own caption bar, 32 pixels high and always laid out left to
// right: the title "app.title" in the current language on the area that moves
// the window (a double click maximises or restores), then the minimise,
// maximise-or-restore and close buttons.
//
// A modal dialog over the window shows a caption bar of its own in the same
// place, whose target is the window below: the window's buttons stay its
// controls while the dialog is open (AccOverlayDialog).
class AccCaptionBar : public QWidget
{
    Q_OBJECT

public:
    static constexpr int barHeight = 32;
    static constexpr int buttonWidth = 46;
    static constexpr QRgb background = 0xFFF3F3F3;

    explicit AccCaptionBar(QWidget *parent = nullptr);

    QLabel *title() const { return m_title; }
    QToolButton *minimizeButton() const { return m_minimize; }
    QToolButton *maximizeButton() const { return m_maximize; }
    QToolButton *closeButton() const { return m_close; }

    // Shows the maximise or the restore glyph for the window's state.
    void syncWindowState();
    // The window the bar acts on: its own unless set.
    QWidget *target() const;
    void setTarget(QWidget *window);

protected:
    // Presses stay on the bar (a dialog below it must not take one as a
    // click beside its panel).
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QToolButton *addButton(char16_t glyph, const char *name);
    void toggleMaximized();
    void relabelButtons();

    QLabel *m_title = nullptr;
    QToolButton *m_minimize = nullptr;
    QToolButton *m_maximize = nullptr;
    QToolButton *m_close = nullptr;
    QPointer<QWidget> m_target;
    AccWindowDrag *m_drag = nullptr;
};
