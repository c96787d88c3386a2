#pragma once

#include "widgets/acc_form_snapshot.h"
#include "widgets/acc_overlay_dialog.h"

#include <QCoroTask>
#include <QMargins>
#include <QPointF>
#include <QPointer>

#include <functional>

class AccDialogHeader;
class QScrollArea;
class QVBoxLayout;

// The frame of every data-entry dialog: a white panel with corners of 12
// over the dimmed window, holding a dark header (drag handle, icon, title,
// spinner while loading, close button), the body, which scrolls when it is
// taller than the room left, and a light footer holding the actions
// (AccFormKit::dialogActions) across its width.
//
// Width: `maxWidth`, at most the window's width less its dialog insets;
// height: as short as the content allows, at most `maxHeight` and 88% of the
// window's height (94% below 600 wide). On windows 900 wide or more the panel
// starts centred and the user drags it by its header anywhere, even out of
// the window (starting a drag closes the lists of every AccSearchSelect and
// takes the focus from the focused control); on narrower windows it sits
// centred within the insets and does not move. Crossing 900 while open
// switches between the two and centres the panel again.
//
// The close button and Escape call `onClose`; without it there is no close
// button and Escape does nothing (a dialog that is saving keeps its place).
// When the form holds changes (an input holds another value than when the
// user first touched the dialog), they first ask "Discard your changes?"
// (Keep editing, Discard) and close only on Discard; a form without changes
// closes at once. A picker, whose search is no typed work, sets
// setAsksBeforeDiscarding(false).
// Nothing opens the dialog with the focus in a field: the panel holds it,
// named by the title for screen readers; focus a field yourself after open()
// if the form wants it.
//
// Open it with open() and await it (accOpenDialog, AccDialogEnd); delete it
// with deleteLater() when done:
//
//   QPointer<AccDialogShell> dialog = AccFormKit::dialogShell(this, title, AccIcons::payments, body,
//                                                                actions, {}, 560);
//   dialog->setOnClose([dialog] { dialog->reject(); });
//   const int result = co_await accOpenDialog(dialog);
//   if (!self || !dialog) co_return;
//   dialog->deleteLater();
class AccDialogShell : public AccOverlayDialog
{
    Q_OBJECT

public:
    static constexpr int radius = 12;
    static constexpr qreal defaultMaxHeight = 400;

    AccDialogShell(QWidget *parent, const QString &title, char16_t icon, QWidget *body, QWidget *actions,
                   std::function<void()> onClose, qreal maxWidth, bool loading = false,
                   qreal maxHeight = defaultMaxHeight);

    QString title() const;
    void setTitle(const QString &title);
    void setIcon(char16_t icon);
    // The body's content, placed in the scrolling area with bodyMargins()
    // (14 on every side). A new body replaces the old one, which is deleted.
    QWidget *body() const { return m_body; }
    void setBody(QWidget *body);
    QMargins bodyMargins() const;
    void setBodyMargins(const QMargins &margins);
    // The footer's content (no footer without one); a new one replaces the
    // old one, which is deleted.
    QWidget *actions() const { return m_actions; }
    void setActions(QWidget *actions);
    bool hasOnClose() const { return bool(m_onClose); }
    void setOnClose(std::function<void()> onClose);
    // False: the close button stays shown but rests and Escape does nothing
    // (a dialog whose Save shows it is busy).
    bool isCloseEnabled() const { return m_closeEnabled; }
    void setCloseEnabled(bool enabled);
    // What Escape and the close button do: ask first when the form holds
    // changes, then `onClose`.
    void requestClose();
    // Whether the user has changed the form's inputs since first touching
    // the dialog (false for a dialog that does not ask).
    bool hasChanges() const;
    bool asksBeforeDiscarding() const { return m_asks; }
    void setAsksBeforeDiscarding(bool asks) { m_asks = asks; }
    // The form as it stands now counts as unchanged (after the dialog
    // filled it by itself).
    void markUnchanged();
    bool isLoading() const;
    void setLoading(bool loading);
    qreal maxWidth() const { return m_maxWidth; }
    void setMaxWidth(qreal maxWidth);
    qreal maxHeight() const { return m_maxHeight; }
    void setMaxHeight(qreal maxHeight);

    // Whether the panel can be dragged (the covered window is 900 or wider).
    bool isDraggable() const { return m_wide; }
    // How far the user dragged the panel from the centre.
    QPointF dragOffset() const { return m_offset; }
    QWidget *panel() const { return m_panel; }
    AccDialogHeader *header() const { return m_header; }
    QWidget *footer() const { return m_footer; }
    QScrollArea *scrollArea() const { return m_scroll; }

protected:
    void coverChanged() override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QCoro::Task<> askBeforeClosing();
    void startDrag();
    void dragBy(QPointF delta);
    void relayout();
    void scheduleRelayout();
    int contentHeight(int panelWidth) const;

    QWidget *m_panel = nullptr;
    AccDialogHeader *m_header = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_content = nullptr;
    QVBoxLayout *m_contentLayout = nullptr;
    QWidget *m_footer = nullptr;
    QPointer<QWidget> m_body;
    QPointer<QWidget> m_actions;
    std::function<void()> m_onClose;
    qreal m_maxWidth;
    qreal m_maxHeight;
    bool m_wide = false;
    bool m_known = false;
    bool m_relayoutPending = false;
    QPointF m_offset;
    // The form when the user first touched the dialog (a key, a press, a
    // wheel turn in it); the dialog may fill it by itself before that.
    AccFormSnapshot m_baseline;
    bool m_touched = false;
    bool m_asks = true;
    bool m_closeEnabled = true;
    bool m_askingToDiscard = false;
};
