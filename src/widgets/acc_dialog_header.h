#pragma once

#include <QPointF>
#include <QWidget>

#include <functional>

class AccElidedLabel;
class AccSpinner;
class QLabel;
class QToolButton;

// The dark strip at the top of a dialog frame (AccDialogShell): in reading
// order a drag handle (while draggable), the dialog's icon, the title taking
// the free width, a small white spinner while loading, and a close button
// when the dialog has a close action. While draggable it shows the grab
// cursor and reports mouse drags that start anywhere on it except on the
// close button.
class AccDialogHeader : public QWidget
{
    Q_OBJECT

public:
    // A drag starts once the mouse moved this far with the button held.
    static constexpr qreal dragSlop = 2;

    AccDialogHeader(const QString &title, char16_t icon, QWidget *parent = nullptr);

    QString title() const;
    void setTitle(const QString &title);
    void setIcon(char16_t icon);
    bool isLoading() const { return m_loading; }
    void setLoading(bool loading);
    // Shows the close button, which calls `onClose`; none hides it.
    void setOnClose(std::function<void()> onClose);
    // The close button stays shown but rests (while a save runs).
    void setCloseEnabled(bool enabled);
    bool isDraggable() const { return m_draggable; }
    void setDraggable(bool draggable);

    QToolButton *closeButton() const { return m_close; }
    AccSpinner *spinner() const { return m_spinner; }
    AccElidedLabel *titleLabel() const { return m_title; }

Q_SIGNALS:
    void dragStarted();
    void dragMoved(QPointF delta);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QLabel *m_handle;
    QLabel *m_icon;
    AccElidedLabel *m_title;
    AccSpinner *m_spinner;
    QToolButton *m_close;
    std::function<void()> m_onClose;
    bool m_loading = false;
    bool m_draggable = false;
    bool m_pressed = false;
    bool m_dragging = false;
    QPointF m_last;
};
