#pragma once

#include "screens/acc_shell_navigation.h"

#include <QAbstractButton>
#include <QStringList>

// One entry of the shell's navigation panel: the page's icon and name (at
// most two lines, cut with "…"). The selected entry is drawn in the accent
// colour, an entry under the pointer darker, the others muted.
class AccShellSidebarItem : public QAbstractButton
{
    Q_OBJECT

public:
    static constexpr int iconSize = 20;

    explicit AccShellSidebarItem(AccShellNavigation::Nav nav, QWidget *parent = nullptr);

    const AccShellNavigation::Nav &nav() const { return m_nav; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    bool isHovered() const { return m_hovered; }
    // The colour of icon and text in the current state.
    QRgb foreground() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    int textWidth(int width) const;
    // The name broken into at most two lines for `width`, the last one cut.
    QStringList lines(int width) const;

    AccShellNavigation::Nav m_nav;
    bool m_selected = false;
    bool m_hovered = false;
};
