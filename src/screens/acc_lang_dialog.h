#pragma once

#include "l10n/acc_locale.h"

#include "widgets/acc_overlay_dialog.h"

#include <QList>

#include <optional>

class QAbstractButton;
class QFrame;
class QLabel;

// The language dialog: a small white panel over a dimmed window that lists the
// five languages in their own names, always in the order Arabic, Kurdish,
// Persian, Turkish, English, with the current one marked. Choosing a row
// closes the dialog with that language; Escape or a click beside the panel
// closes it with none. For the keyboard and screen readers: the dialog is
// named by its title, the rows are radio buttons with a focus ring, it opens
// with the focus on the current language, Up and Down move between the rows,
// and Enter or Space chooses one.
class LangDialog : public AccOverlayDialog
{
    Q_OBJECT

public:
    static constexpr int panelMaxWidth = 360;

    // Covers the window of `parent` while it is open.
    explicit LangDialog(AccLocale current, QWidget *parent = nullptr);

    AccLocale current() const { return m_current; }
    // The language chosen; none until a row is chosen.
    std::optional<AccLocale> choice() const { return m_choice; }
    // One checkable row per language in the fixed order; the current one is checked.
    const QList<QAbstractButton *> &rows() const { return m_rows; }
    QFrame *panel() const { return m_panel; }

protected:
    void coverChanged() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void choose(AccLocale locale);

    AccLocale m_current;
    std::optional<AccLocale> m_choice;
    QFrame *m_panel = nullptr;
    QLabel *m_title = nullptr;
    QList<QAbstractButton *> m_rows;
};
