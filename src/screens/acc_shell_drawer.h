#pragma once

#include <QPointer>
#include <QWidget>

// The drawer of narrow windows: the navigation panel slides in from the start
// edge of the reading direction over a dimmed screen. It covers its parent
// while it is open; a click on the dimmed part or Escape closes it.
class AccShellDrawer : public QWidget
{
    Q_OBJECT

public:
    // 0.86 of the window's width, at least 240 and at most 320.
    static int widthFor(int windowWidth);

    explicit AccShellDrawer(QWidget *parent);

    // Puts `panel` in the drawer (the drawer becomes its parent).
    void setPanel(QWidget *panel);
    QWidget *panelFrame() const { return m_frame; }

    bool isOpen() const { return isVisible(); }
    void openDrawer();
    void closeDrawer();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void place();

    QWidget *m_frame = nullptr;
};
